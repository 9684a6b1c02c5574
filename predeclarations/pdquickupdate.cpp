/*
 * Holds the lines of one pre-declaration as an editable grid in memory and mirrors each edit to
 * the database within a transaction that the constructor opens. The constructor finds column
 * places and kinds, checks the update statements and calls load(), which lays the rows out in
 * blocks: stored columns first, calculated ones after. setValue() is the way every edit goes, bulk
 * edits included: convert, compare, update the database, then the row in memory. Nothing becomes
 * permanent until commit(); rollback(), or destruction without a commit, drops the edits. Once the
 * transaction has ended, further edits are refused. leave() picks between the two from the user's
 * answer.
 */
#include "predeclarations/pdquickupdate.h"

#include "core/dataset.h"
#include "core/db/database.h"
#include "core/ports/ports.h"
#include "core/records/records.h"
#include "core/turkish.h"

#include <QHash>
#include <QSet>
#include <QSqlError>

namespace {

// The order is part of the contract: load() selects these columns in this order and reads
// InvoiceLineID and jobOrderLineID by position (2 and 3). A new column may go in only behind those
// two, or the positions must change as well.
const QStringList &storedColumns()
{
    static const QStringList c = {
        QStringLiteral("PreDeclarationLineID"), QStringLiteral("PreDeclarationID"), QStringLiteral("InvoiceLineID"),
        QStringLiteral("jobOrderLineID"), QStringLiteral("KalemDigerID"), QStringLiteral("KalemSiraNo"),
        QStringLiteral("lineFOCFlag"), QStringLiteral("coo"), QStringLiteral("hsCode"), QStringLiteral("quantity"),
        QStringLiteral("unit"), QStringLiteral("amount"), QStringLiteral("nWeight"), QStringLiteral("gWeight"),
        QStringLiteral("statisticalQuantity"), QStringLiteral("statisticalUom"), QStringLiteral("TempStockExpiryDate"),
        QStringLiteral("TempStockExpiryNumber"), QStringLiteral("TSA"), QStringLiteral("TransferQuantitiy"),
        QStringLiteral("numberPlate"), QStringLiteral("TicariTanim"), QStringLiteral("RedreseIleCikarildi"),
        QStringLiteral("Birlestirilmesin")};
    return c;
}

bool isNumber(const QString &c)
{
    static const QSet<QString> n = {QStringLiteral("KalemSiraNo"), QStringLiteral("quantity"), QStringLiteral("amount"),
                                    QStringLiteral("nWeight"), QStringLiteral("gWeight"),
                                    QStringLiteral("statisticalQuantity"), QStringLiteral("TransferQuantitiy")};
    return n.contains(c);
}

// What an editable column holds; found once for each column.
enum ColumnKind : char { TextColumn, NumberColumn, FlagColumn, DateColumn };

// Any column not named here or in isNumber() counts as text, so a new editable number, flag or
// date column must be added, or its input is stored unconverted.
ColumnKind columnKind(const QString &column)
{
    if (column == u"TempStockExpiryDate")
        return DateColumn;
    if (column == u"TSA" || column == u"Birlestirilmesin")
        return FlagColumn;
    return isNumber(column) ? NumberColumn : TextColumn;
}

// A value as the column stores it: numbers from their Turkish text, the
// date at midnight, the flags as 0/1, empty texts of numbers and dates NULL.
QVariant stored(const QString &column, ColumnKind kind, const QVariant &v)
{
    // A missing value becomes NULL for every kind, flags included.
    if (v.isNull())
        return {};
    if (kind == DateColumn) {
        // copyExpiry() passes a plain QDate, which gets midnight here; a QDateTime below keeps its
        // time of day.
        if (v.typeId() == QMetaType::QDate)
            return QDateTime(v.toDate(), QTime(0, 0));
        if (v.typeId() == QMetaType::QDateTime)
            return v;
        const QString t = v.toString().trimmed();
        if (t.isEmpty())
            return {};
        const QDate d = TrFormat::parseDate(t);
        // setValue() converts before it writes, so this exception leaves both the database and the
        // row in memory as they were.
        if (!d.isValid())
            throw DbError(QStringLiteral("'%1' geçerli bir tarih değil").arg(t));
        return QDateTime(d, QTime(0, 0));
    }
    if (kind == FlagColumn)
        return v.toBool() ? 1 : 0;
    if (kind == NumberColumn) {
        if (v.typeId() == QMetaType::QString) {
            const QString t = v.toString().trimmed();
            // Cleared number text means NULL, not 0; same() then treats a change from 0 to empty
            // as a real edit.
            if (t.isEmpty())
                return {};
            bool ok = false;
            const double d = TrFormat::parseNumber(t, &ok);
            if (!ok)
                throw DbError(QStringLiteral("'%1' geçerli bir sayı değil").arg(t));
            // The item number is a whole number, so typed fractions are rounded: text that parses
            // to 2.6 is stored as 3. Values that are not text skip this and go through as given.
            return column == u"KalemSiraNo" ? QVariant(qRound(d)) : QVariant(d);
        }
        return v;
    }
    // Empty text stays an empty text here and is not turned into NULL, unlike for numbers and
    // dates.
    return v.toString();
}

// A number as toDouble() gives it; the kinds the lines hold are read directly.
double numberOf(const QVariant &v)
{
    // Each case casts the raw storage to exactly the type the switch has just established; a case
    // with a different pointer type would read wrong bytes.
    switch (v.typeId()) {
    case QMetaType::Double:
        return *static_cast<const double *>(v.constData());
    case QMetaType::LongLong:
        return double(*static_cast<const qlonglong *>(v.constData()));
    case QMetaType::Int:
        return *static_cast<const int *>(v.constData());
    default:
        return v.toDouble();
    }
}

// Decides whether an edit changes anything. NULL equals only NULL, so going from NULL to 0 or to
// an empty text counts as a change and is written.
bool same(ColumnKind kind, const QVariant &a, const QVariant &b)
{
    if (a.isNull() || b.isNull())
        return a.isNull() == b.isNull();
    // qFuzzyCompare is relative and of no use next to zero, hence the shift by 1.0. For 0 and
    // 1e-13 the shifted values differ by about one part in 1e13 and count as equal; 0 and 0.001
    // still differ.
    if (kind == NumberColumn || kind == FlagColumn)
        return qFuzzyCompare(1.0 + numberOf(a), 1.0 + numberOf(b));
    if (kind == DateColumn)
        return Database::parseDateTime(a) == Database::parseDateTime(b);
    return a.toString() == b.toString();
}

// Dates up to the end of 1899 are shown as empty, as are invalid ones; 01.01.1900 is the first
// date that appears.
QString dateText(const QVariant &v)
{
    const QDateTime dt = Database::parseDateTime(v);
    return dt.isValid() && dt.date().year() > 1899 ? TrFormat::date(dt.date()) : QString();
}

} // namespace

const QString PDQuickUpdate::SaveQuestion = QStringLiteral("Yapılan değişiklikler Kaydedilsin mi?");
const QString PDQuickUpdate::CloseQuestion = QStringLiteral("Yapılan değişiklikler kaydedilmeden Kapatılacaktır!");
// Answering no to this question discards the edits and still closes, whereas no to CloseQuestion
// keeps the window open.
const QString PDQuickUpdate::CloseBoxQuestion = QStringLiteral("Yapılan değişiklikler kaydedililecektir!");
const QString PDQuickUpdate::CopyDone = QStringLiteral("Kopyalama işlemi başarı ile tamamlandı!");
const QString PDQuickUpdate::CopyFailed = QStringLiteral("Kopyalama başarısız oldu, tekrar deneyiniz!");
const QString PDQuickUpdate::WrongDate = QStringLiteral("Yanlış tarih girişi tekrar deneyiniz!");
const QString PDQuickUpdate::PrefixHelp = QStringLiteral(
    "BİLGİ: Bu kutucuğa bilgi girişi yapıldığında, Fatura No bilgisi sadece girilen bu ifadeyle başlayan kayıtlara "
    "geçici IM/EX süre sonu bilgisi kopyalanacaktır.");

// The list of columns setValue() accepts. A column's place here is also its place in
// m_editColumns, m_editKinds and m_update, which the constructor fills in the same order. The
// names are put straight into the UPDATE text, so they must be real columns of
// VLQ_PreDeclarationLine and also appear in storedColumns().
const QStringList &PDQuickUpdate::editableColumns()
{
    static const QStringList c = {
        QStringLiteral("KalemSiraNo"), QStringLiteral("hsCode"), QStringLiteral("quantity"), QStringLiteral("amount"),
        QStringLiteral("gWeight"), QStringLiteral("nWeight"), QStringLiteral("coo"), QStringLiteral("numberPlate"),
        QStringLiteral("unit"), QStringLiteral("statisticalQuantity"), QStringLiteral("statisticalUom"),
        QStringLiteral("TempStockExpiryDate"), QStringLiteral("TSA"), QStringLiteral("TransferQuantitiy"),
        QStringLiteral("Birlestirilmesin")};
    return c;
}

// load() appends its values in exactly this order. The three ihrBeyan columns must stay next to
// each other, because load() fills them as type, type + 1 and type + 2.
const QStringList &PDQuickUpdate::calculatedColumns()
{
    static const QStringList c = {
        QStringLiteral("InvoiceLineStr"), QStringLiteral("InvoiceNoStr"), QStringLiteral("invGUIDStr"),
        QStringLiteral("itemNoStr"), QStringLiteral("billOfLadingStr"), QStringLiteral("ihrBeyanTipiStr"),
        QStringLiteral("ihrBeyanNoStr"), QStringLiteral("ihrBeyanTarihiStr"), QStringLiteral("BirlestirilmesinStr"),
        QStringLiteral("jobOrderLineStr"), QStringLiteral("HVTJobOrderIDStr"), QStringLiteral("IPRCertificateStr"),
        QStringLiteral("IPRLineStr")};
    return c;
}

// A column without an entry is shown under its own name.
QString PDQuickUpdate::caption(const QString &column)
{
    static const QHash<QString, QString> c = {
        {QStringLiteral("InvoiceLineStr"), QStringLiteral("Fatura SN")},
        {QStringLiteral("InvoiceNoStr"), QStringLiteral("Fatura No")},
        {QStringLiteral("invGUIDStr"), QStringLiteral("Tekil Fatura No")},
        {QStringLiteral("itemNoStr"), QStringLiteral("Malzeme No")},
        {QStringLiteral("billOfLadingStr"), QStringLiteral("Konşimento/Plaka No")},
        {QStringLiteral("ihrBeyanTipiStr"), QStringLiteral("İhr.Beyan Tipi")},
        {QStringLiteral("ihrBeyanNoStr"), QStringLiteral("İhr.Beyan No")},
        {QStringLiteral("ihrBeyanTarihiStr"), QStringLiteral("İhr.Beyan Tarihi")},
        {QStringLiteral("BirlestirilmesinStr"), QStringLiteral("Birleştirme")},
        {QStringLiteral("jobOrderLineStr"), QStringLiteral("İş Emri Sıra No")},
        {QStringLiteral("HVTJobOrderIDStr"), QStringLiteral("İş Emri No")},
        {QStringLiteral("IPRCertificateStr"), QStringLiteral("DİİB No")},
        {QStringLiteral("IPRLineStr"), QStringLiteral("DİİB Satır No")},
        {QStringLiteral("KalemSiraNo"), QStringLiteral("Kalem Sıra No")},
        {QStringLiteral("hsCode"), QStringLiteral("G.T.İ.P. Numarası")},
        {QStringLiteral("quantity"), QStringLiteral("Miktarı")},
        {QStringLiteral("amount"), QStringLiteral("Tutarı")},
        {QStringLiteral("gWeight"), QStringLiteral("Bürüt Ağırlığı")},
        {QStringLiteral("nWeight"), QStringLiteral("Net Ağırlığı")},
        {QStringLiteral("coo"), QStringLiteral("Menşe")},
        {QStringLiteral("numberPlate"), QStringLiteral("Tır Plaka Numarası")},
        {QStringLiteral("unit"), QStringLiteral("Birimi")},
        {QStringLiteral("statisticalQuantity"), QStringLiteral("İstatistiki Miktar")},
        {QStringLiteral("statisticalUom"), QStringLiteral("İstatistiki Ölçü Birimi")},
        {QStringLiteral("TempStockExpiryDate"), QStringLiteral("Geçici IM/EX Süre Sonu")},
        {QStringLiteral("TSA"), QStringLiteral("Geçici Depolama Alanı")},
        {QStringLiteral("TransferQuantitiy"), QStringLiteral("TRIM/NCTS Transfer Miktarı")},
        {QStringLiteral("Birlestirilmesin"), QStringLiteral("Birleştirilmesin")}};
    return c.value(column, column);
}

PDQuickUpdate::PDQuickUpdate(Database &db, int preDeclarationId) : m_db(db), m_id(preDeclarationId)
{
    // Must come before any columnIndex() call, which searches this list. Stored columns lead, so a
    // stored column's place in a row equals its place in the select list.
    m_columns = storedColumns() + calculatedColumns();
    // Where setValue() finds its columns, found once: an edit of every line
    // looks them up per line.
    for (const QString &c : editableColumns()) {
        m_editColumns.push_back(columnIndex(c));
        m_editKinds.push_back(columnKind(c));
    }
    m_idColumn = columnIndex(QStringLiteral("PreDeclarationLineID"));
    m_noMergeTextColumn = columnIndex(QStringLiteral("BirlestirilmesinStr"));
    // Opened before the first write, so that a rollback also takes back the TransferQuantitiy
    // values set next. That update does not set m_changed, so on its own it causes no question in
    // leave().
    m_tx = std::make_unique<TransactionGuard>(db);
    m_db.execute(QStringLiteral("UPDATE VLQ_PreDeclarationLine SET TransferQuantitiy = quantity WHERE PreDeclarationID = %1")
                     .arg(m_id));
    m_cpcCode = m_db.scalar(QStringLiteral("SELECT cpcCode FROM VLQ_PreDeclaration WHERE PreDeclarationID = %1").arg(m_id))
                    .toString();
    // Each editable column's update is checked once here, so that a column
    // the database lacks shows at opening, not at the first edit; the edits
    // then run through the connection, which keeps the prepared statement.
    for (const QString &c : editableColumns()) {
        const QString sql = QStringLiteral("UPDATE VLQ_PreDeclarationLine SET %1 = ? WHERE PreDeclarationLineID = ?").arg(c);
        QSqlQuery q(m_db.handle());
        // If this throws, the destructor does not run, but the already built m_tx member is still
        // destroyed and ends the transaction.
        if (!q.prepare(m_db.adapt(sql)))
            throw DbError(q.lastError().text() + u'\n' + m_db.adapt(sql));
        m_update.push_back(sql);
    }
    load();
}

PDQuickUpdate::~PDQuickUpdate()
{
    m_update.clear();
    try {
        m_tx.reset();
    } catch (...) {
        // the connection is gone: nothing left to roll back
    }
}

// Gives -1 for an unknown column; callers check for it before indexing a row.
int PDQuickUpdate::columnIndex(const QString &column) const
{
    return int(m_columns.indexOf(column));
}

// A row out of range or an unknown column gives an empty value instead of an error, so matches()
// and copyExpiry() need no checks of their own.
QVariant PDQuickUpdate::value(int row, const QString &column) const
{
    const int c = columnIndex(column);
    if (row < 0 || row >= rowCount() || c < 0)
        return {};
    return line(row)[c];
}

int PDQuickUpdate::lineId(int row) const
{
    if (row < 0 || row >= rowCount() || m_idColumn < 0)
        return 0;
    const QVariant &id = line(row)[m_idColumn];
    return Dataset::wholeNumber(id);
}

void PDQuickUpdate::reload()
{
    load();
}

// Rebuilds all rows in two passes: the first reads the lines with their invoice and job order, the
// second fills in the exporter declaration once the delivery notes and parts are known. It runs on
// the connection that holds the transaction, so a reload shows edits not yet committed. Pointers
// from line() are invalid afterwards.
void PDQuickUpdate::load()
{
    m_blocks.clear();
    m_rowCount = 0;
    QStringList select;
    for (const QString &c : storedColumns())
        select << QStringLiteral("L.") + c;
    // The left joins keep lines that have no invoice or job order. The extra columns are read
    // below as offsets from n, from n for line_No to n + 12 for IPRLine, so a change in the select
    // list must be followed there.
    QSqlQuery q = m_db.exec(
        QStringLiteral("SELECT %1, IL.line_No, I.InvoiceNo, I.invGUID, IL.itemNo, I.billOfLading, IL.delNoteNo, "
                       "I.IHRBEYANTIPI, I.IHRBEYANNO, I.IHRBEYANTARIHI, JOL.jobOrderLine, JO.HVTJobOrderID, "
                       "JOL.IPRCertificate, JOL.IPRLine "
                       "FROM VLQ_PreDeclarationLine L "
                       "LEFT JOIN VLQ_InvoiceLine IL ON L.InvoiceLineID > 0 AND IL.InvoiceLineID = L.InvoiceLineID "
                       "LEFT JOIN VLQ_Invoice I ON I.InvoiceID = IL.InvoiceID "
                       "LEFT JOIN VLQ_JobOrderLine JOL ON L.jobOrderLineID > 0 AND JOL.JobOrderLineID = L.jobOrderLineID "
                       "LEFT JOIN VLQ_JobOrder JO ON JO.JobOrderID = JOL.JobOrderID "
                       "WHERE L.PreDeclarationID = %2 ORDER BY L.KalemSiraNo, L.lineFOCFlag, L.PreDeclarationLineID")
            .arg(select.join(u", "))
            .arg(m_id));
    const int n = int(storedColumns().size());
    // Values the second pass needs but the grid does not show as they are.
    struct Extra {
        QString delNote, itemNo, invType, invNo;
        QVariant invDate;
    };
    std::vector<Extra> extra;
    QSet<QString> notes, items;
    while (q.next()) {
        // A new block starts at row 0 and then after every LinesPerBlock rows; reserving its full
        // size up front keeps the appends from moving the values already in it.
        if (m_rowCount % LinesPerBlock == 0) {
            m_blocks.emplace_back();
            m_blocks.back().reserve(LinesPerBlock * m_columns.size());
        }
        // The line's values go straight to their place in the block.
        QList<QVariant> &row = m_blocks.back();
        const qsizetype first = row.size();
        for (int c = 0; c < n; ++c)
            row << q.value(c);
        // An invoice counts only when the line names one and the joined InvoiceNo is not NULL.
        // Otherwise the line gets no invoice line number and takes no part in the search for an
        // exporter declaration.
        const bool invoice = q.value(2).toInt() > 0 && !q.value(n + 1).isNull();
        const bool job = q.value(3).toInt() > 0 && !q.value(n + 9).isNull();
        // Follows calculatedColumns() one by one. The three empty values hold the places of the
        // exporter declaration's type, number and date until the second pass.
        row << (invoice ? q.value(n) : QVariant()) << q.value(n + 1) << q.value(n + 2) << q.value(n + 3)
            << q.value(n + 4) << QVariant() << QVariant() << QVariant()
            << (row.at(first + storedColumns().indexOf(QStringLiteral("Birlestirilmesin"))).toBool() ? QStringLiteral("X") : QString())
            << (job ? q.value(n + 9) : QVariant()) << (job ? q.value(n + 10) : QVariant())
            << (job ? q.value(n + 11) : QVariant()) << (job ? q.value(n + 12) : QVariant());
        Extra e{q.value(n + 5).toString(), q.value(n + 3).toString(), q.value(n + 6).toString(),
                q.value(n + 7).toString(), q.value(n + 8)};
        if (invoice) {
            notes << e.delNote;
            items << e.itemNo;
        }
        // Lines without an invoice get an empty entry, so that extra[r] keeps belonging to row r.
        extra.push_back(invoice ? e : Extra{});
        Q_ASSERT(row.size() - first == m_columns.size());
        ++m_rowCount;
    }
    q.finish();
    // The exporter declaration: its own row by delivery note and part, else
    // the invoice's, else the part's master data.
    QHash<QPair<QString, QString>, QVariantList> declarations;
    const QList<QString> noteList(notes.cbegin(), notes.cend());
    // Splits the delivery notes so that no statement carries more than 500 parameters: 1200 notes
    // give three statements with 500, 500 and 200.
    for (qsizetype from = 0; from < noteList.size(); from += 500) {
        const QList<QString> chunk = noteList.mid(from, 500);
        QStringList marks;
        QVariantList binds;
        for (const QString &s : chunk) {
            marks << QStringLiteral("?");
            binds << s;
        }
        QSqlQuery d = m_db.exec(QStringLiteral("SELECT IRSALIYENO, PARCANO, IHRBEYANTIPI, IHRBEYANNO, IHRBEYANTARIHI "
                                               "FROM VLQ_IhrBeyan WITH(NOLOCK) WHERE IRSALIYENO IN (%1)")
                                    .arg(marks.join(u',')),
                                binds);
        while (d.next()) {
            const auto key = qMakePair(d.value(0).toString(), d.value(1).toString());
            // When a delivery note and part occur more than once, the first row read is kept.
            if (!declarations.contains(key))
                declarations.insert(key, {d.value(2), d.value(3), d.value(4)});
        }
    }
    // Null and empty texts are equal in a QSet, so this removes both; with no part codes left, the
    // master data is not queried at all.
    items.remove(QString());
    const QHash<QString, TVLQMasterDataType> parts = items.isEmpty()
        ? QHash<QString, TVLQMasterDataType>()
        : MasterDataGetirToplu(items, {QStringLiteral("PARCAKODU"), QStringLiteral("IHRBEYANTIPI"), QStringLiteral("IHRBEYANNO"),
                                       QStringLiteral("IHRBEYANTARIHI")});
    const int type = columnIndex(QStringLiteral("ihrBeyanTipiStr"));
    for (int r = 0; r < m_rowCount; ++r) {
        const Extra &e = extra[size_t(r)];
        QVariant *row = line(r);
        const auto found = declarations.constFind(qMakePair(e.delNote, e.itemNo));
        // The null check shuts out lines without an invoice or delivery note, whose key could
        // otherwise meet a declaration with an empty one.
        if (found != declarations.cend() && !e.delNote.isNull()) {
            row[type] = found->at(0);
            row[type + 1] = found->at(1);
            row[type + 2] = dateText(found->at(2));
        }
        // The type decides whether a source counts, and its three values are taken together. If
        // the declaration row has a number but no type and the invoice has a type, the invoice's
        // type, number and date replace all three; if no later source has a type, the
        // declaration's number and date stay.
        if (row[type].toString().isEmpty() && !e.invType.isEmpty()) {
            row[type] = e.invType;
            row[type + 1] = e.invNo;
            row[type + 2] = dateText(e.invDate);
        }
        if (row[type].toString().isEmpty()) {
            const auto part = parts.constFind(e.itemNo);
            if (part != parts.cend() && part->found && !part->BEYANTIPI.isEmpty()) {
                row[type] = part->BEYANTIPI;
                row[type + 1] = part->BEYANNO;
                row[type + 2] = dateText(part->BEYANTARIHI);
            }
        }
    }
}

// Returns true only when a value was written; a column that is not editable, a bad row, an ended
// transaction or an unchanged value gives false. Text that does not parse as a number or date
// throws DbError.
bool PDQuickUpdate::setValue(int row, const QString &column, const QVariant &value)
{
    const int e = int(editableColumns().indexOf(column));
    // Two different indexes: e is the place among the editable columns and selects kind and
    // statement, c is the place in the row.
    const int c = e < 0 ? -1 : m_editColumns[size_t(e)];
    if (e < 0 || c < 0 || row < 0 || row >= rowCount() || !m_tx)
        return false;
    const ColumnKind kind = ColumnKind(m_editKinds[size_t(e)]);
    const QVariant v = stored(column, kind, value);
    QVariant *r = line(row);
    if (same(kind, r[c], v))
        return false;
    // One list of values for every edit, its two values replaced each time
    // (the statement's copy of it is gone by the next edit).
    if (m_editValues.size() != 2)
        m_editValues = {QVariant(), QVariant()};
    m_editValues[0] = v;
    m_editValues[1] = lineId(row);
    m_db.execute(m_update[size_t(e)], Binds(m_editValues));
    // Memory follows only after the statement has succeeded, so a failed update leaves the row
    // showing the old value.
    r[c] = v;
    // The shown mark is otherwise derived only in load(), so it has to be kept in step with the
    // flag here.
    if (column == u"Birlestirilmesin")
        r[m_noMergeTextColumn] = v.toBool() ? QStringLiteral("X") : QString();
    m_changed = true;
    return true;
}

// Dropping the guard afterwards makes a second call do nothing and makes setValue() refuse edits.
// If the commit throws, the guard is kept.
void PDQuickUpdate::commit()
{
    if (!m_tx)
        return;
    m_tx->commit();
    m_tx.reset();
}

// Only the database goes back; the rows in memory keep the edited values until the next load().
void PDQuickUpdate::rollback()
{
    m_tx.reset();
}

// Three years less one day, so that the start day counts: 15.03.2024 gives 14.03.2027, and
// 29.02.2024 gives 27.02.2027.
QDate PDQuickUpdate::proposedExpiry(const QDate &today)
{
    // QDate::addYears moves 29 February to 28 February.
    return today.addYears(3).addDays(-1);
}

// Sets the date on every line whose invoice number starts with the trimmed prefix,
// case-sensitively; an empty prefix fits all lines. The result counts the fitting lines, including
// those that already had this date and for which setValue() sent no update.
int PDQuickUpdate::copyExpiry(const QDate &date, const QString &prefix)
{
    const QString p = prefix.trimmed();
    int written = 0;
    for (int r = 0; r < rowCount(); ++r) {
        if (!p.isEmpty() && !value(r, QStringLiteral("InvoiceNoStr")).toString().startsWith(p))
            continue;
        setValue(r, QStringLiteral("TempStockExpiryDate"), date);
        ++written;
    }
    m_changed = true;
    return written;
}

// Row numbers out of range are passed over by setValue(). The grid counts as changed afterwards
// even if every line already had the mark.
void PDQuickUpdate::setNoMerge(const QList<int> &rows, bool noMerge)
{
    for (int r : rows)
        setValue(r, QStringLiteral("Birlestirilmesin"), noMerge);
    m_changed = true;
}

// All criteria must hold; an empty one is ignored, the others need the exact, case-sensitive text.
// The plate is compared with the invoice's billOfLading, not with the line's own numberPlate.
bool PDQuickUpdate::matches(int row, const Filter &f) const
{
    const auto eq = [&](const QString &want, const char *column) {
        return want.isEmpty() || value(row, QString::fromLatin1(column)).toString() == want;
    };
    return eq(f.invoiceNo, "InvoiceNoStr") && eq(f.plate, "billOfLadingStr") && eq(f.hsCode, "hsCode")
        && eq(f.coo, "coo") && eq(f.itemNo, "itemNoStr") && eq(f.lineCode, "IPRLineStr");
}

// Returns whether the window may close; the only false is a declined CloseQuestion, which leaves
// the transaction open for more edits. An exception from commit() passes through to the caller.
bool PDQuickUpdate::leave(Leave how)
{
    Dialogs &d = Ports::dialogs();
    switch (how) {
    case Leave::Save:
        if (d.confirm(SaveQuestion))
            commit();
        else
            rollback();
        return true;
    case Leave::Close:
        // Asks only when there are edits that would be lost; after a commit or rollback m_tx is
        // empty and closing goes ahead without a question.
        if (m_changed && m_tx) {
            if (!d.confirm(CloseQuestion))
                return false;
        }
        rollback();
        return true;
    case Leave::CloseBox:
        // With nothing changed no question is asked, and the rollback then undoes just the
        // constructor's TransferQuantitiy update.
        if (m_changed && m_tx && d.confirm(CloseBoxQuestion))
            commit();
        else
            rollback();
        return true;
    }
    return true;
}
