/*
 * Holds the lines of one invoice as an editable table model and carries out quick corrections on
 * them: single cells, distributed amounts and weights, copies between columns and a spreadsheet
 * import. start reads the lines inside a transaction that stays open until commit or rollback,
 * unless the caller had already opened one. Changes to lines go through write, which updates the
 * database first and then the held rows in m_rows and the looked-up values in m_calc; both use the
 * same row index. Bulk commands and importFile then read the lines again, while a single cell
 * relies on what write has done.
 */
#include "invoices/quickupdate.h"

#include "core/dataset.h"
#include "core/ports/ports.h"
#include "core/records/records.h"
#include "core/records/rules.h"
#include "core/turkish.h"
#include "core/xlsx/spreadsheetreader.h"
#include "invoices/distribution.h"

#include <QBrush>
#include <QColor>
#include <QSet>

#include <algorithm>
#include <cstring>

namespace {

// bulk puts this text on a new line below the error's own message.
const QString FobFailure = QStringLiteral("Dağıtım işlemi başarısız oldu, tekrar deneyiniz!");
const QString CopyFailure = QStringLiteral("Kopyalama başarısız oldu, tekrar deneyiniz!");
const QString CopyDone = QStringLiteral("Kopyalama işlemi başarı ile tamamlandı!");
const QString DistributionDone = QStringLiteral("Dağıtma işlemi başarı ile tamamlandı!");

// The data fields read, the key first; the calculated ones are not in it.
const QStringList &dataFields()
{
    // reload builds its SELECT from this list and the constructor its map of positions, so both
    // follow a change made here. lineId relies on InvoiceLineID staying at position 0.
    static const QStringList f{QStringLiteral("InvoiceLineID"), QStringLiteral("line_No"), QStringLiteral("itemNo"),
                               QStringLiteral("hsCode"), QStringLiteral("amount"), QStringLiteral("amountCIF"),
                               QStringLiteral("quantity"), QStringLiteral("unit"), QStringLiteral("gWeight"),
                               QStringLiteral("nWeight"), QStringLiteral("coo"),
                               QStringLiteral("businessUnitCodeReceived"), QStringLiteral("itemDesc"),
                               QStringLiteral("UnitPrice"), QStringLiteral("statisticalQuantity"),
                               QStringLiteral("statisticalUoM"), QStringLiteral("lineFOCFlag"), QStringLiteral("VATRATE"),
                               QStringLiteral("VATRATETYPE")};
    return f;
}

// A field without an entry, such as InvoiceLineID, gets its own name back from caption().
const QHash<QString, QString> &captions()
{
    static const QHash<QString, QString> c{
        {QStringLiteral("line_No"), QStringLiteral("Kalem No")},
        {QStringLiteral("itemNo"), QStringLiteral("Malzeme No")},
        {QStringLiteral("hsCode"), QStringLiteral("GTİP Numarası")},
        {QStringLiteral("MDhsCodeStr"), QStringLiteral("MD GTİP Numarası")},
        {QStringLiteral("amount"), QStringLiteral("Kalem Tutarı")},
        {QStringLiteral("amountCIF"), QStringLiteral("Kalem (CIF) Tutarı")},
        {QStringLiteral("quantity"), QStringLiteral("Kalem Miktarı")},
        {QStringLiteral("unit"), QStringLiteral("Miktar Ölçü Birimi")},
        {QStringLiteral("gWeight"), QStringLiteral("Kalem Brüt Ağırlık")},
        {QStringLiteral("nWeight"), QStringLiteral("Kalem Net Ağırlık")},
        {QStringLiteral("coo"), QStringLiteral("Menşe")},
        {QStringLiteral("coostr"), QStringLiteral("Menşe Adı")},
        {QStringLiteral("MDcooStr"), QStringLiteral("MD Menşe")},
        {QStringLiteral("cooNameStr"), QStringLiteral("MD Menşe Adı")},
        {QStringLiteral("businessUnitCodeReceived"), QStringLiteral("İş Birimi Kodu (alınan)")},
        {QStringLiteral("itemDesc"), QStringLiteral("Malzeme Tanımı")},
        {QStringLiteral("UnitPrice"), QStringLiteral("Malzeme Birim Fiyatı")},
        {QStringLiteral("statisticalQuantity"), QStringLiteral("İstatistiki Miktar")},
        {QStringLiteral("statisticalUoM"), QStringLiteral("İstatistiki Ölçü Birimi")},
        {QStringLiteral("lineFOCFlag"), QStringLiteral("Bedelsiz Kalem")},
        {QStringLiteral("VATRATE"), QStringLiteral("KDV Oranı")},
        {QStringLiteral("VATRATETYPE"), QStringLiteral("KDV Oranı Tipi")}};
    return c;
}

// These fields come from m_calc, not from the row read. flags() leaves them read-only, and setCell
// refuses them because fieldColumn does not know them.
bool isCalculated(const QString &f)
{
    return f == u"MDhsCodeStr" || f == u"coostr" || f == u"MDcooStr" || f == u"cooNameStr";
}

// An amount as the lines store it: the text of Money::toString(4), written
// straight from its ten-thousandths (a bulk operation writes one per line).
QVariant moneyValue(Money m)
{
    // The digits are written from the end of the buffer backwards. Raw 12345 splits into whole 1
    // and fraction 2345, and becomes "1.2345".
    const std::int64_t raw = m.raw();
    const bool negative = raw < 0;
    // Unsigned subtraction also gives the right magnitude for the smallest 64-bit value, whose
    // negation does not fit a signed integer.
    const quint64 magnitude = negative ? quint64(0) - quint64(raw) : quint64(raw);
    // The longest text has 19 digits, a point and a sign, so 32 characters are enough.
    char16_t text[32];
    int at = 32;
    quint64 fraction = magnitude % quint64(Money::Scale), whole = magnitude / quint64(Money::Scale);
    for (int i = 0; i < 4; ++i) {
        text[--at] = char16_t(u'0' + fraction % 10);
        fraction /= 10;
    }
    text[--at] = u'.';
    // The loop runs at least once, so a value below one keeps its leading zero: raw 500 becomes
    // "0.0500".
    do {
        text[--at] = char16_t(u'0' + whole % 10);
        whole /= 10;
    } while (whole);
    if (negative)
        text[--at] = u'-';
    // QString copies the characters, so the result does not depend on the local buffer.
    return QString(reinterpret_cast<const QChar *>(text + at), 32 - at);
}

// The ten columns of an import row, by position (0-based), and the grid
// captions that move a column when the sheet's heading row has them.
enum ImportColumn { ColLine, ColItem, ColHs, ColMdHs, ColAmount, ColQuantity, ColUnit, ColGross, ColNet, ColOrigin };
// The position of a caption here is the ImportColumn value it belongs to. The texts equal those in
// captions(), because the import finds a heading of an exported sheet by its exact text.
const QStringList &importCaptions()
{
    static const QStringList c{QStringLiteral("Kalem No"),         QStringLiteral("Malzeme No"),
                               QStringLiteral("GTİP Numarası"),    QStringLiteral("MD GTİP Numarası"),
                               QStringLiteral("Kalem Tutarı"),     QStringLiteral("Kalem Miktarı"),
                               QStringLiteral("Miktar Ölçü Birimi"), QStringLiteral("Kalem Brüt Ağırlık"),
                               QStringLiteral("Kalem Net Ağırlık"), QStringLiteral("Menşe")};
    return c;
}

// Whether a held value is the one a reading makes of a row's column (see
// Database::forEach): the same kind and the same value. An empty or not
// plain ASCII text is made again.
bool stillHeld(const QVariant &held, const Database::RawRow &row, int c)
{
    // In the branches below the held type is checked before constData is read as that type; the
    // cast is valid only then.
    switch (row.kind(c)) {
    case Database::RawRow::Integer:
        return held.typeId() == QMetaType::LongLong && *static_cast<const qlonglong *>(held.constData()) == row.integer(c);
    case Database::RawRow::Real: {
        if (held.typeId() != QMetaType::Double)
            return false;
        const double d = row.real(c);
        // Compared byte for byte: 0.0 and -0.0 count as different, and a NaN with the same bits
        // counts as unchanged, where == would say the opposite.
        return std::memcmp(held.constData(), &d, sizeof d) == 0;
    }
    case Database::RawRow::Null:
        return !held.isValid();
    case Database::RawRow::Text: {
        if (held.typeId() != QMetaType::QString)
            return false;
        const QString &text = *static_cast<const QString *>(held.constData());
        const QByteArrayView bytes = row.utf8(c);
        // Sizes can be compared because a plain ASCII text has one UTF-16 unit per byte. The loop
        // gives up at the first byte of 0x80 or more.
        if (bytes.isEmpty() || text.size() != bytes.size())
            return false;
        const QChar *t = text.constData();
        for (qsizetype i = 0; i < bytes.size(); ++i) {
            const uchar b = uchar(bytes[i]);
            if (b >= 0x80 || t[i].unicode() != b)
                return false;
        }
        return true;
    }
    default:
        // A kind not handled above is made again rather than compared.
        return false;
    }
}

} // namespace

// The header is a snapshot. The distributions later work with the totals copied here, not with
// what the invoice holds by then.
QuickUpdate::Header QuickUpdate::readHeader(const Dataset &invoice)
{
    Header h;
    h.invoiceId = invoice.integer(QStringLiteral("InvoiceID"));
    h.invoiceNo = invoice.text(QStringLiteral("InvoiceNo"));
    h.invoiceDate = invoice.field(QStringLiteral("InvoiceDate"));
    h.invGUID = invoice.text(QStringLiteral("invGUID"));
    h.gWeight = Money::fromVariant(invoice.field(QStringLiteral("gWeight")));
    h.nWeight = Money::fromVariant(invoice.field(QStringLiteral("nWeight")));
    h.numberOfPackages = invoice.text(QStringLiteral("numberOfPackages"));
    h.totAmount = Money::fromVariant(invoice.field(QStringLiteral("totAmount")));
    h.grossAmount = Money::fromVariant(invoice.field(QStringLiteral("grossAmount")));
    h.invoiceType = invoice.text(QStringLiteral("InvoiceType"));
    return h;
}

// The grid's columns in display order, which differs from the order of dataFields(). A model
// column must therefore be turned into its field name before it is looked up in m_rows.
const QStringList &QuickUpdate::columns()
{
    static const QStringList c{QStringLiteral("line_No"),  QStringLiteral("itemNo"),     QStringLiteral("hsCode"),
                               QStringLiteral("MDhsCodeStr"), QStringLiteral("amount"),  QStringLiteral("amountCIF"),
                               QStringLiteral("quantity"), QStringLiteral("unit"),       QStringLiteral("gWeight"),
                               QStringLiteral("nWeight"),  QStringLiteral("coo"),        QStringLiteral("coostr"),
                               QStringLiteral("MDcooStr"), QStringLiteral("cooNameStr"),
                               QStringLiteral("businessUnitCodeReceived"), QStringLiteral("itemDesc"),
                               QStringLiteral("UnitPrice"), QStringLiteral("statisticalQuantity"),
                               QStringLiteral("statisticalUoM"), QStringLiteral("lineFOCFlag"),
                               QStringLiteral("VATRATE"),  QStringLiteral("VATRATETYPE")};
    return c;
}

// Decides how a value is treated throughout the class: these fields are compared as Money, stored
// as text with four decimals, shown right-aligned and given out as numbers for editing. Other
// fields, VATRATE among them, are compared as plain text.
bool QuickUpdate::isAmountField(const QString &f)
{
    return f == u"amount" || f == u"amountCIF" || f == u"quantity" || f == u"gWeight" || f == u"nWeight"
        || f == u"UnitPrice" || f == u"statisticalQuantity";
}

QString QuickUpdate::caption(const QString &field) { return captions().value(field, field); }

QuickUpdate::QuickUpdate(Database &db, QObject *parent) : QAbstractTableModel(parent), m_db(db)
{
    // The positions are fixed once here, since reload selects the same fields in the same order at
    // each reading.
    m_fields = dataFields();
    for (int i = 0; i < m_fields.size(); ++i)
        m_fieldIndex.insert(m_fields.at(i), i);
}

// Changes not committed are undone. A transaction the caller had open before start is left to the
// caller. The database must outlive this object.
QuickUpdate::~QuickUpdate()
{
    if (m_ownTransaction && m_db.inTransaction())
        m_db.rollback();
}

// Must come before the other operations, since it sets the invoice and the rights they work with
// and reads the lines.
void QuickUpdate::start(const Header &header, bool fullRights)
{
    m_header = header;
    m_fullRights = fullRights;
    m_changed = false;
    // A transaction already open is joined without owning it; commit and rollback of this class
    // then leave it alone.
    if (!m_db.inTransaction()) {
        m_db.begin();
        m_ownTransaction = true;
    }
    // The names must be there before reload, which fills the origin columns from this map.
    m_countries.clear();
    m_db.forEach(QStringLiteral("SELECT KODU, ADI FROM ULKELER WITH(NOLOCK)"), {},
                 [this](const QVariantList &r) { m_countries.insert(r.value(0).toString(), r.value(1).toString()); });
    reload();
}

void QuickUpdate::reload()
{
    // m_rows and m_calc change size below, so views must not read the model until endResetModel.
    beginResetModel();
    const QString sql = QStringLiteral("SELECT %1 FROM VLQ_InvoiceLine WITH(NOLOCK) WHERE InvoiceID = ? AND "
                                       "(deleted <> 1 or deleted is null) ORDER BY line_No")
                            .arg(m_fields.join(QStringLiteral(", ")));
    // The first reading, and any reading from a database other than SQLite, builds the rows from
    // nothing.
    if (m_rows.empty() || !m_db.isSqlite()) {
        m_rows.clear();
        m_db.forEach(sql, Binds{m_header.invoiceId}, [this](const QVariantList &r) { m_rows.push_back(r); });
    } else {
        // Read again over the rows held: an operation changes a few columns
        // of the lines, so each value a line still has is kept as it is and
        // only the others are made again, as a first reading makes them.
        size_t n = 0;
        // Rows are matched by position, not by key. If a line has disappeared, the rows after it
        // are compared with their former neighbours, differ, and are made again.
        m_db.forEachRaw(sql, Binds{m_header.invoiceId}, [&](const Database::RawRow &row) {
            const int count = row.count();
            if (n == m_rows.size())
                m_rows.emplace_back();
            QVariantList &held = m_rows[n++];
            // A row just added is still empty and is filled as a whole here.
            if (held.size() != count) {
                held.clear();
                for (int c = 0; c < count; ++c)
                    held.append(row.value(c));
                return;
            }
            for (int c = 0; c < count; ++c) {
                // std::as_const keeps the comparison from detaching the list, so a row without
                // changes costs no copy.
                if (!stillHeld(std::as_const(held)[c], row, c))
                    held[c] = row.value(c);
            }
        });
        // Drops what is left of a longer former reading: with 10 rows held and 8 read, n is 8 and
        // the last two go.
        m_rows.resize(n);
    }
    // The lookup below writes by index, so m_calc must have its full size first.
    m_calc.assign(m_rows.size(), Calc{});
    computeCalculated(0, int(m_rows.size()));
    endResetModel();
}

// Fills m_calc for the rows from `from` up to but not including `to`. The part codes are collected
// first and looked up in one call, which answers with positions in that list: with from 5,
// position 2 belongs to row 7.
void QuickUpdate::computeCalculated(int from, int to)
{
    const int item = m_fieldIndex.value(QStringLiteral("itemNo"));
    const int coo = m_fieldIndex.value(QStringLiteral("coo"));
    QStringList parts;
    parts.reserve(to - from);
    for (int r = from; r < to; ++r) {
        const QVariantList &row = m_rows[size_t(r)];
        parts.append(row.value(item).toString());
        Calc &c = m_calc[size_t(r)];
        // Reset first, so that a part without master data shows empty columns instead of the
        // values of the part the line had before.
        c = Calc{};
        c.cooName = m_countries.value(row.value(coo).toString());
    }
    // Only the tariff code and origin are shown: the parts' codes, not their
    // whole master data; each tariff code is cleaned once.
    QHash<QString, QString> cleaned;
    ParcaKodlariGetirListe(parts, [&](qsizetype at, const TPartCodes &md) {
        Calc &c = m_calc[size_t(from + at)];
        c.found = true;
        auto it = cleaned.constFind(md.GTIP);
        if (it == cleaned.cend())
            it = cleaned.insert(md.GTIP, NoktalariSil2(md.GTIP));
        c.mdHsCode = *it;
        // For a part number beginning with T5 only the tariff code is taken; its two master-data
        // origin columns stay empty.
        if (!parts.at(at).startsWith(QLatin1String("T5"))) {
            c.mdCoo = md.COO;
            c.mdCooName = m_countries.value(md.COO);
        }
    });
}

// Ends only a transaction that start began. The ownership mark is cleared in either case, so the
// destructor cannot roll back a transaction opened by someone else later.
void QuickUpdate::commit()
{
    if (m_ownTransaction && m_db.inTransaction())
        m_db.commit();
    m_ownTransaction = false;
}

// The held lines are not read again here; they show the undone values until the next reading.
void QuickUpdate::rollback()
{
    if (m_ownTransaction && m_db.inTransaction())
        m_db.rollback();
    m_ownTransaction = false;
}

bool QuickUpdate::inTransaction() const { return m_ownTransaction && m_db.inTransaction(); }

// The answer -1 means that the field is not read from the table: it is calculated or unknown.
int QuickUpdate::fieldColumn(const QString &field) const { return m_fieldIndex.value(field, -1); }

// The one way to read a field whether it is stored or calculated. A row out of range or an unknown
// name gives an invalid value instead of an error.
QVariant QuickUpdate::value(int row, const QString &field) const
{
    if (row < 0 || row >= lineCount())
        return {};
    const int col = fieldColumn(field);
    if (col >= 0)
        return m_rows[size_t(row)].value(col);
    if (isCalculated(field)) {
        const Calc &c = m_calc[size_t(row)];
        if (field == u"MDhsCodeStr")
            return c.mdHsCode;
        if (field == u"MDcooStr")
            return c.mdCoo;
        if (field == u"cooNameStr")
            return c.mdCooName;
        // Only coostr is left here, since isCalculated lets four names through and three are
        // handled above.
        return c.cooName;
    }
    return {};
}

// Gives the key that write puts into its WHERE clause; 0 stands for a row that does not exist.
int QuickUpdate::lineId(int row) const
{
    // InvoiceLineID is the first field read.
    if (row < 0 || row >= lineCount() || m_rows[size_t(row)].isEmpty())
        return 0;
    // The key as read is a whole number: taken where the value holds it.
    const QVariant &id = std::as_const(m_rows[size_t(row)])[0];
    return Dataset::wholeNumber(id);
}

// Added up as Money, so the total does not pick up the rounding drift of summed doubles. The field
// must be one that is read; for another the column is -1 and the rows give invalid values.
Money QuickUpdate::footer(const QString &field) const
{
    Money s;
    const int col = fieldColumn(field);
    for (const QVariantList &r : m_rows)
        s += Money::fromVariant(r.value(col));
    return s;
}

// The row must exist. The answer is true for a part without master data and also for one whose
// master data yields an empty code.
bool QuickUpdate::noMasterTariff(int row) const { return m_calc[size_t(row)].mdHsCode.isEmpty(); }

// Compares texts: the line's code as stored against the master code after NoktalariSil2. A line
// with a code but no master code is a mismatch too, so data() asks noMasterTariff first.
bool QuickUpdate::tariffMismatch(int row) const
{
    return value(row, QStringLiteral("hsCode")).toString() != m_calc[size_t(row)].mdHsCode;
}

// Without full rights an origin can be filled in but not replaced. setCell and flags both ask
// here, so the view and the write agree.
bool QuickUpdate::originEditable(int row) const
{
    return m_fullRights || value(row, QStringLiteral("coo")).toString().isEmpty();
}

// Writes to the database first and to the held rows after it. A DbError leaves the function before
// m_rows is touched, so memory does not take over a value the database refused. In a Change, the
// row must be a valid index, and fields and values must run in parallel.
void QuickUpdate::write(const std::vector<Change> &changes)
{
    if (changes.empty())
        return;
    {
        // release is reached only after all statements have gone through, and the block ends
        // before the held rows are changed.
        Savepoint sp(m_db, QStringLiteral("HizliGuncelleme"));
        // The lines of a bulk operation change the same columns: each
        // statement's text is built once.
        const QStringList *lastFields = nullptr;
        const QString *sql = nullptr;
        // One list of values for every line, its values replaced each time
        // (the statement's copy of it is gone by the next line).
        QVariantList values;
        for (const Change &c : changes) {
            // Lists that share their storage compare equal without a look at the names, which is
            // why the bulk operations share them between lines.
            if (!lastFields || *lastFields != c.fields) {
                auto it = m_updateTexts.constFind(c.fields);
                if (it == m_updateTexts.constEnd()) {
                    QStringList sets;
                    for (const QString &f : c.fields)
                        sets << f + QStringLiteral(" = ?");
                    // The fields gWeight and nWeight give "UPDATE VLQ_InvoiceLine SET gWeight =
                    // ?,nWeight = ? WHERE InvoiceLineID = ?". The text is kept in m_updateTexts
                    // for later calls.
                    it = m_updateTexts.insert(
                        c.fields,
                        QStringLiteral("UPDATE VLQ_InvoiceLine SET %1 WHERE InvoiceLineID = ?").arg(sets.join(u',')));
                }
                lastFields = &c.fields;
                // Fetched again after a possible insert, because inserting into the hash can move
                // its values and leave an older pointer dangling.
                sql = &it.value();
            }
            const qsizetype n = c.values.size();
            values.resize(n + 1);
            for (qsizetype i = 0; i < n; ++i)
                values[i] = c.values.at(i);
            // The key goes last, to match the final placeholder in the WHERE clause.
            values[n] = lineId(c.row);
            m_db.execute(*sql, Binds(values));
        }
        sp.release();
    }
    // Start values that the first change replaces. Changes on rows 7, 3 and 9 end as first 3 and
    // last 9.
    int first = lineCount(), last = -1;
    bool partChanged = false;
    const int coo = fieldColumn(QStringLiteral("coo"));
    // The columns of the changed fields, found again only where a line
    // changes other fields than the line before.
    const QStringList *lastFields = nullptr;
    std::vector<int> columns;
    bool originChanged = false;
    for (const Change &c : changes) {
        if (!lastFields || *lastFields != c.fields) {
            lastFields = &c.fields;
            columns.clear();
            originChanged = false;
            // The names must be fields that are read; a calculated one would give column -1, which
            // is no valid position in the row.
            for (const QString &f : c.fields) {
                columns.push_back(fieldColumn(f));
                partChanged = partChanged || f == u"itemNo";
                originChanged = originChanged || f == u"coo";
            }
        }
        QVariantList &r = m_rows[size_t(c.row)];
        for (size_t i = 0; i < columns.size(); ++i)
            r[columns[i]] = c.values.at(qsizetype(i));
        // The origin's name needs no master data.
        if (originChanged)
            m_calc[size_t(c.row)].cooName = m_countries.value(r.value(coo).toString());
        first = std::min(first, c.row);
        last = std::max(last, c.row);
    }
    // A new part number brings other master data. The lookup covers the whole span from first to
    // last, unchanged rows in between included.
    if (partChanged)
        computeCalculated(first, last + 1);
    m_changed = true;
    // The signal covers all columns, because one changed field can also alter calculated columns
    // and the text colour of the row.
    Q_EMIT dataChanged(index(first, 0), index(last, columnCount() - 1));
}

// True means that the cell now holds the value, even when nothing had to be written; false means
// refused, unreadable or failed in the database. Calculated fields are refused through the column
// -1.
bool QuickUpdate::setCell(int row, const QString &field, const QVariant &v)
{
    if (row < 0 || row >= lineCount() || fieldColumn(field) < 0 || field == u"line_No" || field == u"InvoiceLineID")
        return false;
    if (field == u"coo" && !originEditable(row))
        return false;
    QVariant stored = v;
    if (isAmountField(field)) {
        Money m;
        // Numbers are taken directly, other values through their text. An empty text counts as 0,
        // not as null.
        const int type = v.typeId();
        if (type == QMetaType::Double || type == QMetaType::Int || type == QMetaType::LongLong) {
            m = Money::fromDouble(v.toDouble());
        } else {
            bool ok = true;
            const QString t = v.toString().trimmed();
            const double d = t.isEmpty() ? 0 : TrFormat::parseNumber(t, &ok);
            if (!ok)
                return false;
            m = Money::fromDouble(d);
        }
        // A null is written even when the amounts compare equal, so a 0 typed into an empty cell
        // is stored as "0.0000".
        if (m == money(row, field) && !value(row, field).isNull())
            return true;
        stored = moneyValue(m);
    } else if (v.toString() == value(row, field).toString()) {
        return true;
    }
    try {
        // One line changes here, so write's update of the held row is enough and the lines are not
        // read again.
        write({Change{row, {field}, {stored}}});
    } catch (const DbError &e) {
        Ports::dialogs().error(e.text());
        return false;
    }
    Q_EMIT linesChanged();
    return true;
}

// Runs op and shows a DbError together with the failure text. op calls finished as its last step,
// so the success message appears only if write did not throw, and it appears before the lines are
// read again. Exceptions of other types are not caught here.
void QuickUpdate::bulk(const QString &failure, const std::function<void()> &op)
{
    try {
        op();
    } catch (const DbError &e) {
        Ports::dialogs().error(e.text() + u'\n' + failure);
    }
    // In every case the lines are read again, so the grid shows them as they
    // now stand, other users' changes included.
    reload();
    Q_EMIT linesChanged();
}

void QuickUpdate::finished(const QString &text)
{
    // Set here as well, because write returns early without setting it when no line had to change.
    m_changed = true;
    Ports::dialogs().information(text);
}

// Distribution::fob gets the line amounts and the invoice's gross amount, and its result is read
// by the same row positions. Only lines whose amount differs from the result are written.
void QuickUpdate::distributeFob()
{
    QList<Money> amounts;
    amounts.reserve(lineCount());
    const int amountColumn = fieldColumn(QStringLiteral("amount"));
    for (const QVariantList &row : m_rows)
        amounts << Money::fromVariant(row.value(amountColumn));
    const Distribution::FobResult res = Distribution::fob(amounts, m_header.grossAmount);
    // Ends before bulk, so nothing is written, read again or signalled.
    if (res.outcome == Distribution::Outcome::NotNeeded) {
        Ports::dialogs().information(Distribution::NoNeedText);
        return;
    }
    bulk(FobFailure, [&] {
        // A refusal is thrown as a DbError so that bulk reports it in the same way as a failed
        // statement, and nothing is written.
        if (res.outcome == Distribution::Outcome::Refused)
            throw DbError(res.error);
        std::vector<Change> changes;
        changes.reserve(m_rows.size());
        const QStringList amount{QStringLiteral("amount")}; // shared by every line's change
        for (int r = 0; r < lineCount(); ++r)
            if (res.amounts.at(r) != amounts.at(r))
                changes.push_back({r, amount, {moneyValue(res.amounts.at(r))}});
        write(changes);
        finished(DistributionDone);
    });
}

// Works like distributeFob, but for two columns at once, with the line amounts and the header's
// totals passed along.
void QuickUpdate::distributeWeights()
{
    QList<Money> amounts, gross, net;
    for (int r = 0; r < lineCount(); ++r) {
        amounts << money(r, QStringLiteral("amount"));
        gross << money(r, QStringLiteral("gWeight"));
        net << money(r, QStringLiteral("nWeight"));
    }
    const Distribution::WeightResult res = Distribution::weights(amounts, gross, net, m_header.gWeight,
                                                                 m_header.nWeight, m_header.grossAmount);
    if (res.outcome == Distribution::Outcome::NotNeeded) {
        Ports::dialogs().information(Distribution::NoNeedText);
        return;
    }
    bulk(CopyFailure, [&] {
        if (res.outcome == Distribution::Outcome::Refused)
            throw DbError(res.error);
        std::vector<Change> changes;
        for (int r = 0; r < lineCount(); ++r) {
            // Gross and net are compared separately: a line whose net weight alone changed gets an
            // UPDATE of nWeight only, and a line with neither changed gets none.
            Change c{r, {}, {}};
            if (res.gross.at(r) != gross.at(r)) {
                c.fields << QStringLiteral("gWeight");
                c.values << moneyValue(res.gross.at(r));
            }
            if (res.net.at(r) != net.at(r)) {
                c.fields << QStringLiteral("nWeight");
                c.values << moneyValue(res.net.at(r));
            }
            if (!c.fields.isEmpty())
                changes.push_back(c);
        }
        write(changes);
        finished(DistributionDone);
    });
}

// A line with gross 5 and net 4 gets gross 4. Lines whose two weights already agree cause no
// statement.
void QuickUpdate::copyNetToGross()
{
    bulk(CopyFailure, [&] {
        std::vector<Change> changes;
        for (int r = 0; r < lineCount(); ++r)
            if (money(r, QStringLiteral("gWeight")) != money(r, QStringLiteral("nWeight")))
                changes.push_back({r, {QStringLiteral("gWeight")}, {moneyValue(money(r, QStringLiteral("nWeight")))}});
        write(changes);
        finished(CopyDone);
    });
}

// The mirror of copyNetToGross: a line with gross 5 and net 4 gets net 5.
void QuickUpdate::copyGrossToNet()
{
    bulk(CopyFailure, [&] {
        std::vector<Change> changes;
        for (int r = 0; r < lineCount(); ++r)
            if (money(r, QStringLiteral("gWeight")) != money(r, QStringLiteral("nWeight")))
                changes.push_back({r, {QStringLiteral("nWeight")}, {moneyValue(money(r, QStringLiteral("gWeight")))}});
        write(changes);
        finished(CopyDone);
    });
}

// The text is parsed before the user is asked, so the question is only put for a readable number.
// An empty text ends the command without a message.
void QuickUpdate::copyGross(const QString &text)
{
    if (text.isEmpty())
        return;
    bool ok = false;
    const double v = TrFormat::parseNumber(text, &ok);
    if (!ok) {
        Ports::dialogs().error(QStringLiteral("HATA: Brüt ağırlık bilgisi sayısal bir değer değildir! -> ") + text);
        return;
    }
    if (!Ports::dialogs().confirm(
            text + QStringLiteral(" Brüt ağırlık bilgisi tüm fatura kalemlerine birebir kopyalanacaktır. Onaylıyor musunuz?")))
        return;
    // Converted once, so the lines are compared with, and receive, the same Money value.
    const Money weight = Money::fromDouble(v);
    bulk(CopyFailure, [&] {
        std::vector<Change> changes;
        for (int r = 0; r < lineCount(); ++r)
            if (money(r, QStringLiteral("gWeight")) != weight)
                changes.push_back({r, {QStringLiteral("gWeight")}, {moneyValue(weight)}});
        write(changes);
        finished(CopyDone);
    });
}

// Without full rights only empty origins are filled. For lines with "", "DE" and "FR" and the
// origin "DE", the first line changes; with full rights the third changes too. An empty origin
// with full rights clears the lines.
void QuickUpdate::copyOrigin(const QString &origin)
{
    bulk(CopyFailure, [&] {
        std::vector<Change> changes;
        for (int r = 0; r < lineCount(); ++r) {
            const QString coo = value(r, QStringLiteral("coo")).toString();
            if ((coo.isEmpty() || m_fullRights) && coo != origin)
                changes.push_back({r, {QStringLiteral("coo")}, {origin}});
        }
        write(changes);
        finished(QStringLiteral("Kopyalama işlemi tamamlandı!"));
    });
}

void QuickUpdate::basketWeights()
{
    if (!Ports::dialogs().question(QStringLiteral("Bu işlem T5 parça kodu ile başlayan parçalara \"Sepet Data\" verisi "
                                                  "üzerinden ağırlık hesaplaması yapacaktır. Onaylıyor musunuz?")))
        return;
    bulk(CopyFailure, [&] {
        // A set, so a part used on many lines is asked for once.
        QSet<QString> parts;
        for (int r = 0; r < lineCount(); ++r) {
            const QString p = value(r, QStringLiteral("itemNo")).toString();
            if (p.startsWith(QLatin1String("T5")))
                parts.insert(p);
        }
        const QHash<QString, TVLQMasterDataType> md = MasterDataGetirToplu(parts);
        std::vector<Change> changes;
        for (int r = 0; r < lineCount(); ++r) {
            const auto it = md.constFind(value(r, QStringLiteral("itemNo")).toString());
            const Money quantity = money(r, QStringLiteral("quantity"));
            // Lines without master data, or with a quantity of zero or less, keep their weights.
            if (it == md.constEnd() || quantity <= Money())
                continue;
            // The result goes into both gross and net. It is not compared with the held weights,
            // so a matching line is written even when they are already equal.
            const Money w = Distribution::times4(quantity, it->SEPETKG);
            changes.push_back({r, {QStringLiteral("gWeight"), QStringLiteral("nWeight")}, {moneyValue(w), moneyValue(w)}});
        }
        write(changes);
        finished(QStringLiteral("İşlem Tamamlandı."));
    });
}

// Works in three steps: the sheet is read into pending, one Change per grid row; values equal to
// the line's own are dropped; the rest is written in one call. Nothing is written during the
// reading, so an unreadable number far down the sheet leaves the earlier rows unwritten too. It
// shows no dialog; the outcome carries the error text or the counts.
QuickUpdate::ImportOutcome QuickUpdate::importSheet(const QString &file, int firstRow, const ImportFields &fields,
                                                    const ProgressFn &progress)
{
    ImportOutcome out;
    // A heading row above the first row places the columns by the grid's
    // captions (an export of an "EX" invoice has its CIF column among
    // them); without one the ten columns stand in their order.
    QList<int> at{ColLine, ColItem, ColHs, ColMdHs, ColAmount, ColQuantity, ColUnit, ColGross, ColNet, ColOrigin};
    // Sheet rows find their line by line_No, not by position. If two lines carry the same number,
    // the first one in the grid receives the values.
    QHash<int, int> byLine;
    for (int r = 0; r < lineCount(); ++r) {
        const int n = value(r, QStringLiteral("line_No")).toInt();
        if (!byLine.contains(n))
            byLine.insert(n, r);
    }
    std::vector<Change> pending(m_rows.size()); // by grid row
    std::vector<char> met(m_rows.size(), 0);
    QList<int> order;                           // the rows met, in their order
    int emptyRun = 0;
    // A column beyond the end of a short row gives an empty text.
    auto cell = [&](const SheetRow &row, int column) { return row.cells.value(at.at(column)).trimmed(); };
    // Gives the same answer as testing cell() for emptiness, without making a trimmed copy.
    auto blank = [&](const SheetRow &row, int column) {
        const qsizetype i = at.at(column);
        if (i < 0 || i >= row.cells.size())
            return true;
        for (const QChar ch : row.cells.at(i)) {
            if (!ch.isSpace())
                return false;
        }
        return true;
    };
    // Returns true only when v was set. A text that is no number throws, which ends the whole
    // import, with the row and column named in the message.
    auto number = [&](const SheetRow &row, int column, const QString &label, Money &v) {
        const QString t = cell(row, column);
        if (t.isEmpty())
            return false; // a blank cell keeps the line's value
        bool ok = false;
        const double d = TrFormat::parseNumber(t, &ok);
        if (!ok)
            throw SpreadsheetError(QStringLiteral("Satır %1: %2 sütunundaki \"%3\" sayısal bir değer değildir!")
                                       .arg(row.number)
                                       .arg(label, t));
        v = Money::fromDouble(d);
        return true;
    };
    try {
        // Starts one row above the first data row to see a heading, but not before row 1: firstRow
        // 5 starts at 4, firstRow 1 at 1.
        SpreadsheetReader::read(file, std::max(1, firstRow - 1), [&](const SheetRow &row) {
            if (row.number < firstRow) {
                // A caption that is found moves its own column; the others keep their default
                // position. The cell must equal the caption exactly.
                for (int c = 0; c < importCaptions().size(); ++c) {
                    const int i = int(row.cells.indexOf(importCaptions().at(c)));
                    if (i >= 0)
                        at[c] = i;
                }
                return true;
            }
            // Only the ten import columns count; a row with text elsewhere is still empty.
            bool empty = true;
            for (int c = 0; c < at.size() && empty; ++c)
                empty = blank(row, c);
            // Returning false stops the reading at the third consecutive empty row. One or two
            // empty rows are passed over, and a filled row starts the count again.
            if (empty)
                return ++emptyRun < 3;
            emptyRun = 0;
            ++out.rowsRead;
            if (progress && out.rowsRead % 200 == 0)
                progress(out.rowsRead);
            const QString lineText = cell(row, ColLine);
            // Such a row is passed over without a note, though it has been counted in rowsRead.
            if (lineText.isEmpty())
                return true;
            bool ok = false;
            const double lineNo = TrFormat::parseNumber(lineText, &ok);
            // A number with a fraction is refused: 12.5 differs from its whole part 12.
            if (!ok || lineNo != double(qint64(lineNo)))
                throw SpreadsheetError(QStringLiteral("Satır %1: Kalem No sütunundaki \"%2\" bir kalem numarası değildir!")
                                           .arg(row.number)
                                           .arg(lineText));
            const auto it = byLine.constFind(int(lineNo));
            if (it == byLine.constEnd()) {
                // An unknown number does not stop the import; importFile lists it at the end.
                out.unmatched << QStringLiteral("Satır %1: %2").arg(row.number).arg(lineText);
                return true;
            }
            const int r = it.value();
            Change &c = pending[size_t(r)];
            // A line met twice in the sheet enters order once; its Change goes on collecting.
            if (!met[size_t(r)]) {
                met[size_t(r)] = 1;
                c.row = r;
                order << r;
            }
            // Keeps one entry per field, so for a line met twice the later sheet row replaces the
            // earlier value.
            auto put = [&](const QString &field, const QVariant &v) {
                const qsizetype i = c.fields.indexOf(field);
                if (i >= 0)
                    c.values[i] = v;
                else {
                    c.fields << field;
                    c.values << v;
                }
            };
            // A text cell is taken even when blank, so an empty origin in the sheet empties the
            // line's origin; a blank weight leaves the weight alone.
            if (fields.origin)
                put(QStringLiteral("coo"), cell(row, ColOrigin));
            Money w;
            // Weights are held as their ten-thousandths until the line's own are compared.
            if (fields.gross && number(row, ColGross, QStringLiteral("Brüt Ağırlık"), w))
                put(QStringLiteral("gWeight"), qint64(w.raw()));
            if (fields.net && number(row, ColNet, QStringLiteral("Net Ağırlık"), w))
                put(QStringLiteral("nWeight"), qint64(w.raw()));
            // Part number and tariff code need full rights; without them the choice is ignored
            // without a message.
            if (m_fullRights && fields.itemNo)
                put(QStringLiteral("itemNo"), cell(row, ColItem));
            if (m_fullRights && fields.hsCode)
                put(QStringLiteral("hsCode"), cell(row, ColHs));
            return true;
        });
    } catch (const SpreadsheetError &e) {
        out.error = e.text();
        return out;
    }
    // Only the cells whose value differs from the line's are written. Lines
    // that change the same fields share one list of them.
    std::vector<Change> changes;
    QStringList sharedFields;
    for (int r : order) {
        const Change &c = pending[size_t(r)];
        Change d{r, {}, {}};
        for (int i = 0; i < c.fields.size(); ++i) {
            const QString &f = c.fields.at(i);
            if (isAmountField(f)) {
                // Only the two weights reach this branch, held as raw integers by put. Raw 25000
                // is compared as 2.5 and, if it differs, stored as "2.5000".
                const Money m = Money::fromRaw(c.values.at(i).toLongLong());
                if (money(r, f) != m) {
                    d.fields << f;
                    d.values << moneyValue(m);
                }
            } else if (value(r, f).toString() != c.values.at(i).toString()) {
                d.fields << f;
                d.values << c.values.at(i);
            }
        }
        if (!d.fields.isEmpty()) {
            if (d.fields == sharedFields)
                d.fields = sharedFields;
            else
                sharedFields = d.fields;
            // Counted before the move below empties d.
            out.cellsChanged += int(d.fields.size());
            changes.push_back(std::move(d));
        }
    }
    try {
        // One call for all lines, so a single savepoint covers the whole import.
        write(changes);
    } catch (const DbError &e) {
        out.error = e.text();
        // The count was made before the write, which has now failed.
        out.cellsChanged = 0;
        return out;
    }
    // Counts lines with at least one differing value, not the lines found in the sheet.
    out.linesChanged = int(changes.size());
    out.ok = true;
    m_changed = true;
    return out;
}

// Runs importSheet and reports its outcome. The lines are read again on failure too, and before
// the message, so the grid behind the dialog is already up to date.
void QuickUpdate::importFile(const QString &file, int firstRow, const ImportFields &fields, const ProgressFn &progress)
{
    const ImportOutcome r = importSheet(file, firstRow, fields, progress);
    reload();
    Q_EMIT linesChanged();
    if (!r.ok) {
        Ports::dialogs().error(QStringLiteral("HATA: ") + r.error
                               + QStringLiteral("\nYükleme yapılmadı; dosyadan hiçbir değer yazılmadı."));
        return;
    }
    QString text = QStringLiteral("Yükleme tamamlanmıştır.");
    // At most 20 unmatched rows are listed: with 25 the message shows the first 20 and then "...".
    if (!r.unmatched.isEmpty())
        text += QStringLiteral("\nFaturada bulunmayan kalem numaraları atlandı:\n") + r.unmatched.mid(0, 20).join(u'\n')
              + (r.unmatched.size() > 20 ? QStringLiteral("\n...") : QString());
    Ports::dialogs().information(text);
}

// A table has no child rows, so a valid parent gets 0, here and in columnCount.
int QuickUpdate::rowCount(const QModelIndex &parent) const { return parent.isValid() ? 0 : lineCount(); }

int QuickUpdate::columnCount(const QModelIndex &parent) const { return parent.isValid() ? 0 : int(columns().size()); }

QVariant QuickUpdate::data(const QModelIndex &index, int role) const
{
    if (!index.isValid())
        return {};
    // Model columns follow columns(), not the positions in m_rows, so the lookup goes through the
    // field name.
    const QString &f = columns().at(index.column());
    switch (role) {
    case Qt::DisplayRole: {
        const QVariant v = value(index.row(), f);
        // A null amount stays blank, which keeps it apart from an entered 0.
        if (isAmountField(f))
            return v.isNull() ? QString() : TrFormat::amount(Money::fromVariant(v).toDouble());
        return v;
    }
    case Qt::EditRole: {
        const QVariant v = value(index.row(), f);
        // Amounts as numbers: the export writes them as number cells.
        if (isAmountField(f))
            return v.isNull() ? QVariant() : QVariant(Money::fromVariant(v).toDouble());
        return v;
    }
    case Qt::ForegroundRole:
        // This test must come first: a line with a tariff code but no master code would also pass
        // as a mismatch and turn red.
        if (noMasterTariff(index.row()))
            return QBrush(Qt::darkGreen);
        if (tariffMismatch(index.row()))
            return QBrush(Qt::red);
        return QBrush(Qt::black);
    case Qt::TextAlignmentRole:
        if (isAmountField(f))
            return int(Qt::AlignRight | Qt::AlignVCenter);
        return {};
    // Gives the field's name, so a caller can tell the column without knowing its position;
    // headerData answers this role in the same way.
    case Qt::UserRole:
        return f;
    default:
        return {};
    }
}

// Emits nothing itself, since write sends dataChanged when a value has really changed.
bool QuickUpdate::setData(const QModelIndex &index, const QVariant &value, int role)
{
    if (!index.isValid() || role != Qt::EditRole)
        return false;
    return setCell(index.row(), columns().at(index.column()), value);
}

// Must agree with the refusals in setCell, so that a view does not open an editor for a value that
// would be rejected.
Qt::ItemFlags QuickUpdate::flags(const QModelIndex &index) const
{
    if (!index.isValid())
        return Qt::NoItemFlags;
    Qt::ItemFlags fl = Qt::ItemIsEnabled | Qt::ItemIsSelectable;
    const QString &f = columns().at(index.column());
    if (f == u"line_No" || isCalculated(f) || (f == u"coo" && !originEditable(index.row())))
        return fl;
    return fl | Qt::ItemIsEditable;
}

// Row headers, and roles not handled here, are left to the base class.
QVariant QuickUpdate::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (orientation == Qt::Horizontal && section >= 0 && section < columns().size()) {
        if (role == Qt::DisplayRole)
            return caption(columns().at(section));
        if (role == Qt::UserRole)
            return columns().at(section);
    }
    return QAbstractTableModel::headerData(section, orientation, role);
}
