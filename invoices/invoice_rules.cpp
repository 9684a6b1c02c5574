/*
 * Most answers follow from the text of the invoice type: typeIndex decides between import and
 * export, and caption, operationGroupFor and the two enabling rules build on it. The presets are
 * maps keyed by column name for a new row. highestLineNo supplies the number that newLinePresets
 * raises by one. It reads through the database passed in, while invoiceOfLine goes through DM1.
 */
#include "invoices/invoice_rules.h"

#include "core/datamodule.h"
#include "core/entry/entrydialog.h"
#include "core/money.h"

namespace InvoiceRules {

QVariantMap newInvoicePresets(const QDate &today, const QString &guid, const QString &bankCode)
{
    const QDateTime day(today, QTime(0, 0));
    return {{"InvoiceDate", day},
            {"customsDate", day},
            {"deleted", 0},
            {"fromCustomer", 0},
            {"InvoiceType", "IM"},
            {"manuelInvoice", "0"},
            {"focFlag", "1"},
            {"invGUID", guid},
            {"company", "1402"},
            {"plant", "1521"},
            {"operationGroup", "4"},
            {"paymentBankCode", bankCode},
            {"paymentBankBranchCode", ""},
            {"ATRDURUMU", 0}};
}

QVariantMap newLinePresets(int invoiceId, int highestUsed)
{
    QVariantMap p{{"InvoiceID", invoiceId}, {"line_No", highestUsed + 1}, {"lineFOCFlag", "0"}, {"deleted", 0}};
    for (const char *flag : {"iprOrNot", "subjectToHandling", "banderolePartsExist", "rdCenterDocUsage",
                             "exemptionCommitment", "imeiPartsExist", "navigationExists", "rulvantoExists",
                             "mapCommanderShip", "ozonePermission"})
        p.insert(QString::fromLatin1(flag), QStringLiteral("0"));
    return p;
}

int highestLineNo(Database &db, int invoiceId)
{
    // MAX over no rows is NULL, which toInt turns into 0.
    return db.scalar(QStringLiteral("SELECT MAX(line_No) FROM VLQ_InvoiceLine WITH(NOLOCK) WHERE InvoiceID = %1").arg(invoiceId))
        .toInt();
}

QString caption(const QString &invoiceType, bool isNew)
{
    return (typeIndex(invoiceType) == 0 ? QStringLiteral("İthalat Faturası ") : QStringLiteral("İhracat Faturası "))
        + EntryDialog::modeWord(isNew);
}

int typeIndex(const QString &invoiceType)
{
    // Spaces are cut but case counts: "IM " gives 0, while "im", an empty type and "EX" give 1.
    return invoiceType.trimmed() == u"IM" ? 0 : 1;
}

QString typeOfIndex(int index)
{
    // An index of -1, as for no choice, also gives EX.
    return index == 0 ? QStringLiteral("IM") : QStringLiteral("EX");
}

QString operationGroupFor(const QString &invoiceType)
{
    return typeIndex(invoiceType) == 0 ? QStringLiteral("4") : QString();
}

bool exportOnlyEnabled(const QString &invoiceType)
{
    return typeIndex(invoiceType) == 1;
}

bool shipNameEnabled(const QString &invoiceType)
{
    return typeIndex(invoiceType) == 0;
}

bool zeroHighlighted(const QVariant &value)
{
    return Money::fromVariant(value).isZero();
}

bool emptyHighlighted(const QVariant &value)
{
    return value.toString().trimmed().isEmpty();
}

QString listCaption(const QString &invoiceType, const QString &what, bool isNew)
{
    return EntryDialog::direction(invoiceType) + u' ' + what + u' ' + EntryDialog::modeWord(isNew);
}

QString lineViewCaption(const QString &invoiceType)
{
    return EntryDialog::direction(invoiceType) + QStringLiteral(" Fatura Kalem Görme...");
}

QString lineQuestion(const QVariant &lineNo, bool restoring)
{
    return lineNo.toString()
        + (restoring ? QStringLiteral(" nolu Fatura Kalemini Gerimi almak istiyor sunuz ?")
                     : QStringLiteral(" nolu Fatura Kalemini Silmek İstiyor musunuz ?"));
}

std::optional<CellColour> masterDataColour(const QString &masterValue, const QString &lineValue)
{
    // Tested before the comparison, so two blank values give green and not "equal". After that,
    // "TR " against "TR" gives no colour and "TR" against "DE" gives red.
    if (masterValue.trimmed().isEmpty())
        return CellColour{QColor(0x00, 0x80, 0x00), MasterDataBackground};
    if (masterValue.trimmed() != lineValue.trimmed())
        return CellColour{QColor(0xFF, 0x00, 0x00), MasterDataBackground};
    return std::nullopt;
}

InvoiceContext invoiceOfLine(int invoiceLineId)
{
    InvoiceContext c;
    // The inner join yields no row for a line whose invoice is missing, just as for an unknown id.
    // The context then keeps its defaults, so test found before using the other fields.
    QSqlQuery q = DM1->TovanDB.exec(QStringLiteral("SELECT I.InvoiceID, I.InvoiceNo, I.InvoiceType, I.fromCustomer "
                                                   "FROM VLQ_InvoiceLine AS IL WITH(NOLOCK) "
                                                   "INNER JOIN VLQ_Invoice AS I WITH(NOLOCK) ON I.InvoiceID = IL.InvoiceID "
                                                   "WHERE IL.InvoiceLineID = %1")
                                        .arg(invoiceLineId));
    if (q.next()) {
        c.found = true;
        c.invoiceId = q.value(0).toInt();
        c.invoiceNo = q.value(1).toString();
        c.invoiceType = q.value(2).toString();
        // NULL reads as 0, so an invoice without the flag counts as not received.
        c.fromCustomer = q.value(3).toInt() == 1;
    }
    return c;
}

} // namespace InvoiceRules
