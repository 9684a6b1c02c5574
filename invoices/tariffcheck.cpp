/*
 * Compares the tariff codes on invoice lines with those of the parts master data and turns the
 * differences into a text report. readInvoices() loads the invoices with their lines, report()
 * builds the text as a list of lines, and write() puts that list on disk through writeReport().
 * report() reaches the master data only through the lookup it is given, and masterDataPart() has
 * the fitting signature.
 */
#include "invoices/tariffcheck.h"

#include "core/datamodule.h"
#include "core/records/records.h"
#include "core/records/rules.h"
#include "core/entry/entrybinder.h"

#include <QFile>
#include <QSaveFile>

namespace TariffCheck {

QStringList report(const QList<Invoice> &invoices, const PartLookup &lookup)
{
    QStringList out;
    for (const Invoice &inv : invoices) {
        out << QStringLiteral("Fatura No : ") + inv.invoiceNo + QStringLiteral("  Fatura Tarihi : ")
                   + EntryBinder::dateText(inv.invoiceDate, EntryBinder::DateTime) + QStringLiteral(" Fatura GUID : ")
                   + inv.invGUID;
        out << QString(82, u'=');
        bool any = false;
        for (const Line &l : inv.lines) {
            const Part part = lookup(l.itemNo);
            const QString hs = NoktalariSil2(l.hsCode);
            const QString md = NoktalariSil2(part.gtip);
            // Two empty codes compare equal, so the emptiness test is what keeps such a line in
            // the report instead of passing it as a match.
            if (part.found && hs == md && !hs.isEmpty())
                continue;
            any = true;
            out << QStringLiteral("Fatura Sıra        : ") + l.lineNo;
            out << QStringLiteral("Plaka No           : ") + inv.billOfLading;
            out << QStringLiteral("Parça Kodu         : ") + l.itemNo + QStringLiteral("  ");
            out << QStringLiteral("HVT GTİP           : ") + hs;
            if (!part.found) {
                out << QStringLiteral("MD GTİP            : ");
                out << QStringLiteral("Uyarı              : Faturanın bu kalemi MasterData'da bulunamadı.");
                out << QString(20, u'-');
                continue;
            }
            out << QStringLiteral("MD GTİP            : ") + md;
            // The warnings are tested separately: with both codes empty the first two appear
            // together. The third needs both codes filled, and they differ by then because equal
            // ones were skipped above.
            if (md.isEmpty())
                out << QStringLiteral("Uyarı              : MD GTİP bilgisi yok.");
            if (hs.isEmpty())
                out << QStringLiteral("Uyarı              : HVT GTİP bilgisi yok.");
            if (!md.isEmpty() && !hs.isEmpty())
                out << QStringLiteral("Uyarı              : Bu fatura kaleminin HVT GTİP bilgisi MasterData GTIP bilgisinden farklıdır!");
            out << QString(21, u'-');
        }
        // Also reached for an invoice without lines, as nothing set the flag.
        if (!any)
            out << QStringLiteral("Bu faturayua ait GTİP bilgilerinde herhangi bir sorun bulunamadı.");
        out << QString() << QString();
    }
    return out;
}

Part masterDataPart(const QString &itemNo)
{
    TVLQMasterDataType md;
    MasterDataGetir(itemNo, md);
    return {md.found, md.found ? md.GTIP : QString()};
}

QList<Invoice> readInvoices(const QList<int> &invoiceIds)
{
    QList<Invoice> out;
    // An empty list would give "IN ()", which SQL Server rejects.
    if (invoiceIds.isEmpty())
        return out;
    QStringList ids;
    for (int id : invoiceIds)
        ids << QString::number(id);
    Database &db = DM1->TovanDB;
    QSqlQuery q = db.exec(QStringLiteral("SELECT I.InvoiceID, I.InvoiceNo, I.InvoiceDate, I.invGUID, I.billOfLading "
                                         "FROM VLQ_Invoice AS I WITH(NOLOCK) WHERE (I.InvoiceID IN (%1)) "
                                         "AND ((I.deleted <> 1) or (I.deleted is null)) ORDER BY I.InvoiceID")
                              .arg(ids.join(u',')));
    // Maps InvoiceID to the position in the result, so the second query's rows find their invoice.
    // Lines of an invoice that the first query left out as deleted have no entry and are dropped.
    QHash<int, int> index;
    while (q.next()) {
        index.insert(q.value(0).toInt(), int(out.size()));
        out.append({q.value(1).toString(), q.value(2), q.value(3).toString(), q.value(4).toString(), {}});
    }
    QSqlQuery l = db.exec(QStringLiteral("SELECT InvoiceID, line_No, itemNo, hsCode FROM VLQ_InvoiceLine WITH(NOLOCK) "
                                         "WHERE InvoiceID IN (%1) AND ((deleted <> 1) or (deleted is null)) "
                                         "ORDER BY InvoiceID, line_No")
                              .arg(ids.join(u',')));
    while (l.next()) {
        const auto it = index.constFind(l.value(0).toInt());
        if (it != index.cend())
            out[*it].lines.append({l.value(1).toString(), l.value(2).toString(), l.value(3).toString()});
    }
    return out;
}

// The name is appended directly, so the folder must end with its separator.
QString write(const QString &folder, const QStringList &report)
{
    return writeReport(folder + QStringLiteral("FMD_GTIP_Kontrol.txt"), report);
}

QString writeReport(const QString &name, const QStringList &report)
{
    // QSaveFile writes to a temporary file and replaces the target only in commit(), so a failed
    // write leaves an earlier report intact.
    QSaveFile f(name);
    if (!f.open(QIODevice::WriteOnly))
        return {};
    f.write(report.join(QStringLiteral("\r\n")).toUtf8());
    f.write("\r\n");
    if (!f.commit())
        return {};
    return name;
}

} // namespace TariffCheck
