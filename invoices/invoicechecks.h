#pragma once
// The checks and tools of the invoice window: the master-data check of the
// lines ("MD_Kontrol.txt"), the problem tariff-code list as a text file
// ("Sorunlu GTIP Listesi.txt") and the swap of the invoice number with the
// ERP invoice number. The reports are built from plain values and a part
// look-up, so they are tested without the window.

#include "core/records/records.h"

#include <QDateTime>
#include <QList>
#include <QString>
#include <QStringList>
#include <functional>

class Dataset;

namespace InvoiceChecks {

struct Header {
    QString invoiceNo;
    QVariant invoiceDate;
    QString invGUID;
    QString billOfLading;
};

struct Line {
    QString lineNo;
    QString itemNo;
    QString hsCode;
    QString coo;
    QString iprLine;
};

using PartLookup = std::function<TVLQMasterDataType(const QString &itemNo)>;

// The header and the listed lines of the invoice window's queries, in list order.
Header header(const Dataset &invoice);
QList<Line> lines(const Dataset &invoiceLines);
// The parts of the lines read at once (MasterDataGetir's rules).
PartLookup masterData(const QList<Line> &lines);

// "(number/date) ", the number alone without a date, empty without both.
QString datedReference(const QString &number, const QDateTime &date);

QStringList masterDataReport(const Header &h, const QList<Line> &lines, const PartLookup &lookup);
QStringList problemTariffReport(const Header &h, const QList<Line> &lines, const PartLookup &lookup);

// The swap of InvoiceNo and INVOICEREFERENCEERP: empty when allowed, else
// the refusal text.
QString swapRefusal(const QString &invoiceType, const QString &invoiceNo, const QString &erpNo);
const QString &swapQuestion();
const QString &swapDone();

} // namespace InvoiceChecks
