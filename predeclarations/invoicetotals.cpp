/*
 * Compares, invoice by invoice, the amounts of a pre-declaration's lines with the invoice's own
 * gross total and writes the result as a text file. show() is the entry point: collect() reads and
 * groups the data, text() lays it out with currencyText() for the amounts, and the finished file
 * is handed to Ports::openWritten().
 */
#include "predeclarations/invoicetotals.h"

#include "core/db/database.h"
#include "core/ports/ports.h"
#include "core/ports/openwritten.h"

#include <QFile>
#include <QHash>
#include <QSqlQuery>
#include <stdexcept>

namespace InvoiceTotals {

const QString FileName = QStringLiteral("OnBeyannameFaturaTutarlari.txt");

// Returns one total per invoice number, in the order in which the invoices first appear in
// lineOrder. Lines without a live invoice line are left out.
QList<InvoiceTotal> collect(Database &db, int preDeclarationId, const QList<int> &lineOrder)
{
    struct LineInvoice {
        int invoiceId = 0;
        QString invoiceNo;
        Money gross;
        Money amount;
    };
    QHash<int, LineInvoice> byLine;
    {
        // The test for null is needed because in SQL "deleted <> 1" is not true for a null, and
        // such rows would drop out.
        QSqlQuery q = db.exec(QStringLiteral(
            "SELECT PDL.PreDeclarationLineID, PDL.amount, I.InvoiceID, I.InvoiceNo, I.grossAmount "
            "FROM VLQ_PreDeclarationLine AS PDL WITH(NOLOCK) "
            "JOIN VLQ_InvoiceLine AS IL WITH(NOLOCK) ON IL.InvoiceLineID = PDL.InvoiceLineID "
            "JOIN VLQ_Invoice AS I WITH(NOLOCK) ON I.InvoiceID = IL.InvoiceID "
            "WHERE PDL.PreDeclarationID = %1 AND PDL.InvoiceLineID > 0 "
            "AND ((IL.deleted <> 1) or (IL.deleted is null)) AND ((I.deleted <> 1) or (I.deleted is null))")
                                  .arg(preDeclarationId));
        while (q.next())
            byLine.insert(q.value(0).toInt(), {q.value(2).toInt(), q.value(3).toString(), Money::fromVariant(q.value(4)),
                                               Money::fromVariant(q.value(1))});
    }
    QHash<int, int> realLines;
    {
        // Counts all undeleted lines of each invoice concerned, including those that are not part
        // of this pre-declaration.
        QSqlQuery q = db.exec(QStringLiteral(
            "SELECT IL.InvoiceID, COUNT(*) AS TOPLAM FROM VLQ_InvoiceLine AS IL WITH(NOLOCK) "
            "WHERE ((IL.deleted <> 1) or (IL.deleted is null)) AND IL.InvoiceID IN (SELECT L.InvoiceID FROM "
            "VLQ_InvoiceLine AS L WITH(NOLOCK) JOIN VLQ_PreDeclarationLine AS PDL WITH(NOLOCK) ON "
            "PDL.InvoiceLineID = L.InvoiceLineID WHERE PDL.PreDeclarationID = %1) GROUP BY IL.InvoiceID")
                                  .arg(preDeclarationId));
        while (q.next())
            realLines.insert(q.value(0).toInt(), q.value(1).toInt());
    }
    QList<InvoiceTotal> totals;
    QHash<QString, int> index;
    // With lineOrder 7, 3, 9, where 7 and 9 belong to invoice A and 3 to B, the result is A with
    // two lines, then B with one. An id given twice would be counted twice.
    for (int lineId : lineOrder) {
        const auto it = byLine.constFind(lineId);
        if (it == byLine.cend())
            continue;
        auto at = index.constFind(it->invoiceNo);
        if (at == index.cend()) {
            InvoiceTotal t;
            t.invoiceNo = it->invoiceNo;
            t.grossAmount = it->gross;
            t.invoiceLines = realLines.value(it->invoiceId);
            // Stores the position and not a pointer, because the list may move its elements as it
            // grows.
            at = index.insert(it->invoiceNo, int(totals.size()));
            totals << t;
        }
        InvoiceTotal &t = totals[*at];
        ++t.preDeclLines;
        t.linesAmount += it->amount;
    }
    return totals;
}

// Drops trailing zeros and uses a decimal comma: 1250.5000 becomes "1250,5" and 100.0000 becomes
// "100". The zeros before the point survive because the loop stops at the point.
QString currencyText(Money m)
{
    QString s = m.toString(4);
    while (s.endsWith(u'0'))
        s.chop(1);
    if (s.endsWith(u'.'))
        s.chop(1);
    s.replace(u'.', u',');
    return s;
}

QString text(const QString &preDeclarationNoStr, const QList<InvoiceTotal> &totals)
{
    QStringList l;
    l << QStringLiteral("ÖN BEYANNAME NO . . : ") + preDeclarationNoStr;
    l << QStringLiteral("TOPLAM FATURA SAYISI: ") + QString::number(totals.size());
    l << QString();
    for (const InvoiceTotal &t : totals) {
        l << QStringLiteral("Fatura No: ") + t.invoiceNo;
        l << QStringLiteral("Fatura Gerçek Kalem Sayısı . . . . : ") + QString::number(t.invoiceLines)
                + QStringLiteral("  Fatura Toplam Tutar(GrossAmount): ") + currencyText(t.grossAmount);
        l << QStringLiteral("Faturanın Ön Beyanname Kalem Sayısı: ") + QString::number(t.preDeclLines)
                + QStringLiteral("  Kalemler Toplam Tutar . . . . . : ") + currencyText(t.linesAmount);
        l << QStringLiteral("FARK: ") + currencyText(t.difference());
        l << QStringLiteral("-----------------------------");
    }
    return l.join(QStringLiteral("\r\n")) + QStringLiteral("\r\n");
}

// Returns the path written, or an empty string if there are no totals; in that case no file is
// touched.
QString show(Database &db, const QString &folder, int preDeclarationId, const QString &preDeclarationNoStr,
             const QList<int> &lineOrder)
{
    const QList<InvoiceTotal> totals = collect(db, preDeclarationId, lineOrder);
    if (totals.isEmpty())
        return {};
    // The folder is joined as it is, so it has to end with a separator.
    const QString name = folder + FileName;
    QFile f(name);
    if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate))
        throw std::runtime_error(QStringLiteral("HATA: %1 yazılamadı: %2").arg(name, f.errorString()).toStdString());
    f.write(text(preDeclarationNoStr, totals).toUtf8());
    // Closed before it is opened for viewing, so that the buffered text is on disk by then.
    f.close();
    Ports::openWritten(name);
    return name;
}

} // namespace InvoiceTotals
