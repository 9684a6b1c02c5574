#pragma once
// The job-order browser's criteria, checks and statements, and the line
// conditions it hands on to the windows that work on its selection.

#include "mainwindow/browsers/invoicebrowser.h" // QueryRefusal
#include "mainwindow/browsers/sqlparts.h"
#include "core/joborderlineconditions.h"

#include <QDate>
#include <QSet>
#include <QString>
#include <optional>

struct JobOrderCriteria {
    enum Sort { ByJobOrderDate = 0, ByArrival = 1 };

    QDate start;
    QDate end;
    bool rangeOff = false;
    int imEx = 0;
    int sort = ByArrival;
    bool showDeleted = false;

    QString jobOrderNo;    // contains
    QString billOfLading;  // memo "Plaka (Konşimento No)"
    QString regimes;       // memo "Rejim"
    QString addresses;     // memo seller/buyer address code
    QString invoiceNos;    // memo "Fatura No"
    QString surveillance;  // memo "Gözetim Belge No"
    QString itemNos;       // memo "Malzeme Numarası"
    QString iprLines;      // memo "DIIB Satır Kodu"
    QString tariffs;       // memo "G.T.İ.P (HVT)"

    // IsEmriDoluKriterVar: a typed job-order number or the range switched off.
    bool IsEmriDoluKriterVar() const;
    bool allMemosEmpty() const;
};

namespace JobOrderBrowser {
extern const QString MsgNoCriterion;
extern const QString MsgNoRights;
extern const QString MsgInvoiceMemoEmpty;
extern const QString MsgNoJobOrderListed;
extern const QString MsgAllInvoicesListed;

std::optional<QueryRefusal> validate(const JobOrderCriteria &c);
BuiltQuery mainQuery(const JobOrderCriteria &c);
BuiltQuery lineQuery(const JobOrderCriteria &c);
// The address label of the criteria for the IM/EX choice.
QString addressCaption(int imEx);

// "[ ? ]": the refusal or the report of the typed invoice numbers that no
// listed line carries.
struct InvoiceCheck {
    bool refused = false;
    QString message;
};
InvoiceCheck checkInvoiceNumbers(const QString &memo, int listedJobOrders, const QSet<QString> &listedInvoiceNos);
}
