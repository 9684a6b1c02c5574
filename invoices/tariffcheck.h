#pragma once
// The check of the selected invoices' tariff codes against the parts
// master data, written as the text file "FMD_GTIP_Kontrol.txt" of the
// program folder: per invoice a header, a line of "=", a block per problem
// line (the part missing from the master data, or the line's and the master
// data's codes differing or both empty; codes compared without their dots)
// or the note that nothing was found, then two empty lines.

#include <QDateTime>
#include <QList>
#include <QString>
#include <QStringList>
#include <functional>

namespace TariffCheck {

struct Line {
    QString lineNo;
    QString itemNo;
    QString hsCode;
};

struct Invoice {
    QString invoiceNo;
    QVariant invoiceDate;
    QString invGUID;
    QString billOfLading;
    QList<Line> lines; // the live lines, in their order
};

struct Part {
    bool found = false;
    QString gtip;
};
using PartLookup = std::function<Part(const QString &itemNo)>;

QStringList report(const QList<Invoice> &invoices, const PartLookup &lookup);
// The master data of a part (MasterDataGetir).
Part masterDataPart(const QString &itemNo);
// The invoices of the ids, each with its live lines, read from the database.
QList<Invoice> readInvoices(const QList<int> &invoiceIds);
// Writes the report as "FMD_GTIP_Kontrol.txt" into the folder (UTF-8, CRLF)
// and returns the file's name; an empty name when it could not be written.
QString write(const QString &folder, const QStringList &report);
// Writes report lines as a text file of that name (UTF-8, CRLF); the
// name, or an empty name when it could not be written.
QString writeReport(const QString &name, const QStringList &report);

} // namespace TariffCheck
