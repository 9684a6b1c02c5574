/*
 * Writes the permission rows of an invoice's lines to the database in two ways and builds the
 * spreadsheet model that one of them reads back. copy() builds a single INSERT from the chosen
 * fields and runs it for each ticked target line. columns() fixes the cell order that
 * exportModel() writes and load() reads by position, so the three must change together. load()
 * matches sheet rows to invoice lines by number, then updates or adds a permission row. Both
 * writers hold one TransactionGuard up to commit(), so an exception on the way keeps none of their
 * rows.
 */
#include "invoices/permissionexchange.h"

#include "core/datamodule.h"
#include "core/dataset.h"
#include "core/entry/entrybinder.h"
#include "core/turkish.h"

#include <QSqlQuery>
#include <QStandardItemModel>

namespace {

// A date text of a cell or box as it is stored; ok false when it is no date.
QVariant dateValue(const QString &text, bool *ok)
{
    // A text that is no date and an empty result both come back as a null QVariant. copy() goes by
    // the null alone, while load() also reads ok and stops the import on false.
    const QVariant v = EntryBinder::parse(text, EntryBinder::DateTime, ok);
    return *ok && !v.isNull() ? DM1->TovanDB.bindValue(Database::parseDateTime(v)) : QVariant();
}

// Decides which texts copy() sends through dateValue(). A further date field has to be named here
// and in the dateFields and dateCells of load(), or its text is stored unparsed.
bool isDateField(const QString &f)
{
    return f == u"applicationDate" || f == u"applicationResultDate" || f == u"permissionValidFrom"
           || f == u"permissionValidTo";
}

} // namespace

namespace PermissionCopy {

// The names serve both as keys looked up in the chosen hash and as column names put straight into
// the INSERT, so each has to be a column of VLQ_PermissionInformation. copy() walks this list and
// not the hash, so a key outside it is ignored.
QStringList fields()
{
    return {QStringLiteral("applicationStatus"), QStringLiteral("applicationCode"),   QStringLiteral("appliedAuthority"),
            QStringLiteral("applicationDate"),   QStringLiteral("applicantName"),     QStringLiteral("applicationResultDate"),
            QStringLiteral("permissionDocNo"),   QStringLiteral("permissionValidFrom"), QStringLiteral("permissionValidTo")};
}

int copy(const QHash<QString, QString> &chosen, int sourceLineId, const QList<int> &ticked, int invoiceLineCount)
{
    if (sourceLineId <= 0 || invoiceLineCount <= 1)
        return 0;
    // The three lists grow in step because the values are bound by position. Slot 0 is the target
    // line, filled in by the loop below. With just applicationCode chosen, each list holds two
    // entries and the statement binds "?, ?".
    QStringList cols{QStringLiteral("InvoiceLineID")};
    QStringList marks{QStringLiteral("?")};
    QVariantList values{QVariant()};
    for (const QString &f : fields()) {
        if (!chosen.contains(f))
            continue;
        const QString text = chosen.value(f);
        QVariant v;
        if (isDateField(f)) {
            bool ok = false;
            v = dateValue(text, &ok);
        } else {
            v = text;
        }
        // A null value drops its column from the statement, so the new row gets the column's
        // database default there.
        if (v.isNull())
            continue;
        cols << f;
        marks << QStringLiteral("?");
        values << v;
    }
    const QString sql = QStringLiteral("INSERT INTO VLQ_PermissionInformation (%1, basvuruGonderildi, sonucGonderildi, deleted) "
                                       "VALUES (%2, 0, 0, 0)")
                            .arg(cols.join(QStringLiteral(", ")), marks.join(QStringLiteral(", ")));
    Database &db = DM1->TovanDB;
    int written = 0;
    TransactionGuard tx(db);
    for (int line : ticked) {
        if (line == sourceLineId || line <= 0)
            continue;
        values[0] = line;
        // This is an insert even where the target line already has permission rows; those stay as
        // they are beside the new one.
        db.insert(sql, values);
        ++written;
    }
    tx.commit();
    return written;
}

} // namespace PermissionCopy

namespace PermissionSheet {

// load() addresses its cells by index in this list: 0, 1 and 8 for the key, 3, 4 and 6 for texts,
// 5, 7, 9 and 10 for dates. Inserting or moving a column shifts these without a compile error.
// Column 2 and the four from 11 on are exported but not read back.
QList<Column> columns()
{
    return {{QStringLiteral("line_No"), QStringLiteral("Fatura Satır No")},
            {QStringLiteral("applicationCode"), QStringLiteral("Kodu")},
            {QStringLiteral("applicationCodeStr"), QStringLiteral("Başvuru Adı")},
            {QStringLiteral("applicationStatusStr"), QStringLiteral("Durum")},
            {QStringLiteral("appliedAuthority"), QStringLiteral("Başvurulan Yer")},
            {QStringLiteral("applicationDate"), QStringLiteral("Başvuru Tarihi")},
            {QStringLiteral("applicantName"), QStringLiteral("Başvuran Kişi")},
            {QStringLiteral("applicationResultDate"), QStringLiteral("Red/Kabul Tarihi")},
            {QStringLiteral("permissionDocNo"), QStringLiteral("İzin Doc.No")},
            {QStringLiteral("permissionValidFrom"), QStringLiteral("Başlangıç Tarihi")},
            {QStringLiteral("permissionValidTo"), QStringLiteral("Süre Sonu")},
            {QStringLiteral("basvuruGonderildiStr"), QStringLiteral("Başvuru Mesaj")},
            {QStringLiteral("basvuruGonderilmeZamani"), QStringLiteral("Başvuru Gönderilme Zamanı")},
            {QStringLiteral("sonucGonderildiStr"), QStringLiteral("Sonuç Mesaj")},
            {QStringLiteral("sonucGonderilmeZamani"), QStringLiteral("Sonuç Gönderilme Zamanı")}};
}

bool isDateColumn(const QString &f)
{
    // The two send times count as dates for the export alone. They stay out of isDateField()
    // because neither copy() nor load() writes them.
    return isDateField(f) || f == u"basvuruGonderilmeZamani" || f == u"sonucGonderilmeZamani";
}

QStandardItemModel *exportModel(const Dataset &list, QObject *parent)
{
    const QList<Column> cols = columns();
    auto *m = new QStandardItemModel(list.recordCount(), int(cols.size()), parent);
    for (int c = 0; c < cols.size(); ++c)
        m->setHeaderData(c, Qt::Horizontal, cols.at(c).caption);
    for (int r = 0; r < list.recordCount(); ++r) {
        for (int c = 0; c < cols.size(); ++c) {
            const QString &f = cols.at(c).field;
            QVariant v = list.value(r, f);
            // A null cell is left unset so that it shows blank; converting it first would turn a
            // null line number into 0.
            if (v.isNull())
                continue;
            if (isDateColumn(f))
                v = Database::parseDateTime(v);
            else if (f == u"line_No")
                v = v.toInt();
            else
                v = v.toString();
            m->setData(m->index(r, c), v, Qt::EditRole);
        }
    }
    return m;
}

QString statusOfText(const QString &text)
{
    // The whole trimmed, upper-cased text has to match, hence the spellings with and without
    // Turkish letters. "RED" gives "00", but "RED 5" matches nothing.
    const QString t = TrUpperCase(text.trimmed());
    for (const char16_t *s : {u"REDDEDİLDİ", u"REDDEDILDI", u"RED", u"RET"})
        if (t == QStringView(s))
            return QStringLiteral("00");
    for (const char16_t *s : {u"BAŞVURULDU", u"BASVURULDU", u"BAŞVURU", u"BASVURU"})
        if (t == QStringView(s))
            return QStringLiteral("10");
    for (const char16_t *s : {u"ONAYLANDI", u"ONAY", u"X"})
        if (t == QStringView(s))
            return QStringLiteral("20");
    // An unknown word ends here as well, and load() then leaves the status column out of its
    // UPDATE. No text leads to "30", so a sheet cannot set that status.
    return {};
}

Result load(int invoiceId, const QList<SheetRow> &rows, bool deleteFirst)
{
    Database &db = DM1->TovanDB;
    // The invoice's lines by their number.
    QHash<int, int> lineIds;
    {
        QSqlQuery q = db.exec(QStringLiteral("SELECT line_No, InvoiceLineID FROM VLQ_InvoiceLine WITH(NOLOCK) "
                                             "WHERE InvoiceID = %1 AND ISNULL(deleted, 0) = 0 ORDER BY InvoiceLineID")
                                  .arg(invoiceId));
        while (q.next())
            if (!lineIds.contains(q.value(0).toInt()))
                lineIds.insert(q.value(0).toInt(), q.value(1).toInt());
    }
    Result r;
    TransactionGuard tx(db);
    // The subquery has no deleted filter, so the permission rows of the invoice's deleted lines go
    // too, although lineIds holds live lines only. The delete belongs inside the transaction: a
    // bad row further down then undoes it.
    if (deleteFirst)
        r.deleted = db.execute(QStringLiteral("DELETE FROM VLQ_PermissionInformation WHERE InvoiceLineID IN "
                                              "(SELECT InvoiceLineID FROM VLQ_InvoiceLine WHERE InvoiceID = %1)")
                                   .arg(invoiceId));
    static const QStringList dateFields = {QStringLiteral("applicationDate"), QStringLiteral("applicationResultDate"),
                                           QStringLiteral("permissionValidFrom"), QStringLiteral("permissionValidTo")};
    // Positions in columns(), paired by index with dateFields: cell 9 goes to permissionValidFrom.
    // Both arrays need their entries in the same order.
    static const int dateCells[] = {5, 7, 9, 10};
    for (const SheetRow &row : rows) {
        // A row may hold fewer cells than the sheet has columns; positions past its end read as
        // empty instead of indexing out of range.
        auto cell = [&](int i) { return i < row.cells.size() ? row.cells.at(i) : QString(); };
        const QString lineText = cell(0).trimmed(), code = cell(1).trimmed(), docNo = cell(8);
        if (lineText.isEmpty() || code.isEmpty() || docNo.isEmpty()) {
            ++r.skipped;
            continue;
        }
        // The line number is read as a number ("12", also "12,0").
        bool ok = false;
        const double n = TrFormat::parseNumber(lineText, &ok);
        // A fraction is refused: 12.5 becomes 12 as an int and no longer compares equal, while
        // "12,0" passes as 12.
        if (!ok || n != double(int(n)))
            throw Error(QStringLiteral("Satır %1: \"Fatura Satır No\" sayı değil: %2").arg(row.number).arg(lineText));
        const auto line = lineIds.constFind(int(n));
        if (line == lineIds.cend()) {
            ++r.skipped;
            continue;
        }
        // These four are written whatever the cells hold, so an empty authority or applicant cell
        // overwrites the stored text. Status and dates join only when the sheet gives them, so a
        // blank there keeps the stored value. Each entry added to sets needs its value at the same
        // position in values.
        QStringList sets{QStringLiteral("applicationCode = ?"), QStringLiteral("appliedAuthority = ?"),
                         QStringLiteral("applicantName = ?"), QStringLiteral("permissionDocNo = ?")};
        QVariantList values{code, cell(4), cell(6), docNo};
        const QString status = statusOfText(cell(3));
        if (!status.isEmpty()) {
            sets << QStringLiteral("applicationStatus = ?");
            values << status;
        }
        for (int d = 0; d < 4; ++d) {
            const QString text = cell(dateCells[d]).trimmed();
            if (text.isEmpty())
                continue;
            const QVariant v = dateValue(text, &ok);
            if (!ok)
                throw Error(QStringLiteral("Satır %1: \"%2\" tarih değil: %3")
                                .arg(row.number)
                                .arg(columns().at(dateCells[d]).caption, text));
            sets << dateFields.at(d) + QStringLiteral(" = ?");
            values << v;
        }
        // The lookup ignores the deleted flag and the UPDATE below sets it to 0, so a matching row
        // that was marked deleted comes back. Rows added earlier in this load are found as well:
        // two sheet rows with the same line, code and document number count as one added and one
        // updated, and the later one's values win.
        QVariant id = db.scalar(QStringLiteral("SELECT TOP 1 PermissionInformationID FROM VLQ_PermissionInformation "
                                               "WHERE InvoiceLineID = %1 AND applicationCode = ? AND permissionDocNo = ? "
                                               "ORDER BY PermissionInformationID")
                                    .arg(*line),
                                {code, docNo});
        if (id.isNull()) {
            // A bare row with cleared send marks is enough here, since new and existing rows both
            // go through the UPDATE below. That UPDATE does not touch the marks, so an existing
            // row keeps its own.
            id = db.insert(QStringLiteral("INSERT INTO VLQ_PermissionInformation (InvoiceLineID, basvuruGonderildi, "
                                          "sonucGonderildi, deleted) VALUES (%1, 0, 0, 0)")
                               .arg(*line));
            ++r.added;
        } else {
            ++r.updated;
        }
        db.execute(QStringLiteral("UPDATE VLQ_PermissionInformation SET %1, deleted = 0 WHERE PermissionInformationID = %2")
                       .arg(sets.join(QStringLiteral(", ")))
                       .arg(id.toLongLong()),
                   values);
    }
    tx.commit();
    return r;
}

} // namespace PermissionSheet
