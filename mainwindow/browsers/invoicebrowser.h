#pragma once
// The invoice browser's criteria, their checks and the statements built from
// them. No widgets here: the tab reads its controls into InvoiceCriteria.

#include "mainwindow/browsers/sqlparts.h"

#include <QDate>
#include <QString>
#include <optional>

struct InvoiceCriteria {
    enum Sort { ByInvoiceNo = 0, ByInvoiceDate = 1, ByArrival = 2 };

    QDate start;
    QDate end;
    int imEx = 0; // 0 Import, 1 Export
    int sort = ByArrival;
    bool showDeleted = false;
    bool atrCopyOnly = false;

    QString guid;          // starts with
    QString erpNo;         // starts with
    QString deliveryNote;  // equal
    QString invoiceNos;    // memo, starts with
    QString billOfLading;  // memo, equal
    QString vins;          // memo, equal
    QString btbForms;      // memo, starts with
    QString tpsApprovals;  // memo, starts with
    QString paymentGroups; // memo, starts with
    QString itemNos;       // memo, equal
    QString mdTariffs;     // memo, master-data tariff codes

    // FaturaDoluKriterVar: a key criterion lifts the date range and its checks.
    bool FaturaDoluKriterVar() const;
};

// Why a query was refused and which control gets the focus.
struct QueryRefusal {
    enum Focus { None, StartDate, RangeSwitch };
    QString message;
    Focus focus = None;
};

namespace InvoiceBrowser {
extern const QString MsgRangeTooLong;
extern const QString MsgStartAfterEnd;

std::optional<QueryRefusal> validate(const InvoiceCriteria &c);
// The invoices (for AQVLQ_Invoice).
BuiltQuery mainQuery(const InvoiceCriteria &c);
// The lines of the invoices that mainQuery lists, deleted lines left out.
BuiltQuery lineQuery(const InvoiceCriteria &c);
}
