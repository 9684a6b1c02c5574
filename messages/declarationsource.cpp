/*
 * Reads a declaration file and the rows under it into memory and gives them back as rows whose
 * columns are read by name. readDeclarationSource fills the tables, grouping child rows by their
 * parent's id so that rowsOf and firstOf need no query. A SourceTable holds a Dataset (m_ds) or,
 * for SQLite, its own cells and text blocks, which SourceRow's readers use directly where they
 * can. A row only points at its table, so the table must stay in place and unchanged while rows
 * are in use. Lookups fetches names, addresses and rates on demand and keeps them.
 */
#include "messages/declarationsource.h"

#include "core/datamodule.h"
#include "core/fonksiyonlar_db.h"
#include "core/records/recordio.h"

#include <bit>
#include <cstring>
#include <sqlite3.h>

namespace declsource {

// ---------------------------------------------------------------- rows

int ColumnCache::index(const SourceTable &table, const QString &column)
{
    // A literal's text (no shared header) stays where it is for the whole
    // run; any other text may be freed and its place reused.
    if (column.isEmpty() || const_cast<QString &>(column).data_ptr().d_ptr()) {
        // These names are found by their content. An index of -1 is kept as well, so a column that
        // does not exist is not searched for again.
        auto it = m_byName.constFind(column);
        if (it == m_byName.cend())
            it = m_byName.insert(column, table.fieldIndex(column));
        return *it;
    }
    if (const int *known = knownLiteral(column))
        return *known;
    // A name not asked for before.
    if (2 * (m_used + 1) > qsizetype(m_literals.size())) {
        // Keeps the table at most half full, so that probing always meets a free slot. The first
        // name makes 64 slots and the 33rd doubles them to 128; sizes stay powers of two, which
        // the masks need. It must run before the mask below is taken, as an empty table has none.
        std::vector<Slot> old = std::exchange(m_literals, std::vector<Slot>(std::max<size_t>(64, 2 * m_literals.size())));
        m_used = 0;
        for (Slot &s : old) {
            // A null name marks a free slot; empty names never get here, as they take the branch
            // by content above.
            if (s.name.isNull())
                continue;
            // The larger mask changes a name's slot, so every entry is placed anew and counted
            // again.
            const size_t mask = m_literals.size() - 1;
            size_t i = slotOf(s.name.constData(), mask);
            while (!m_literals[i].name.isNull())
                i = (i + 1) & mask;
            m_literals[i] = std::move(s);
            ++m_used;
        }
    }
    const size_t mask = m_literals.size() - 1;
    // Looks only for a free slot, since knownLiteral has found no entry for this name. The slot
    // comes from the address of the text, not from its characters.
    for (size_t i = slotOf(column.constData(), mask);; i = (i + 1) & mask) {
        Slot &s = m_literals[i];
        if (s.name.isNull()) {
            s.name = column;
            s.index = table.fieldIndex(column);
            ++m_used;
            return s.index;
        }
    }
}

// The indexes hold for the columns of one statement, so they must go when the table is read again.
void ColumnCache::clear()
{
    m_literals.clear();
    m_used = 0;
    m_byName.clear();
}

// A row that does not exist gives an invalid QVariant, which counts as null, so the typed readers
// return their empty or zero value for it.
QVariant SourceRow::value(const QString &column) const
{
    if (!exists())
        return {};
    return m_table->value(m_row, m_table->column(column));
}

// Tells a column that is not in the result from one that is there but null, which isNull does not.
bool SourceRow::has(const QString &column) const
{
    if (!exists())
        return false;
    return m_table->column(column) >= 0;
}

// The values kept as the library gave them are read without making a value
// of them where the answer is plain; anything else goes through the value.
bool SourceRow::isNull(const QString &column) const
{
    // Without a Dataset the cells are the table's own. A missing column and a stored null give the
    // same answer.
    if (m_table && m_row >= 0 && !m_table->m_ds) {
        const SourceTable::Cell *c = m_table->cell(m_row, m_table->column(column));
        return !c || c->type == SQLITE_NULL;
    }
    return value(column).isNull();
}

QString SourceRow::str(const QString &column) const
{
    if (m_table && m_row >= 0 && !m_table->m_ds) {
        const int i = m_table->column(column);
        const SourceTable::Cell *c = m_table->cell(m_row, i);
        if (!c || c->type == SQLITE_NULL)
            return {};
        // Text of a date-time column is left to value, which makes a date-time of it first;
        // numbers and blobs go that way too.
        if (c->type == SQLITE_TEXT && !m_table->m_dates[size_t(i)])
            return m_table->sharedText(i, *c);
    }
    const QVariant v = value(column);
    return v.isNull() ? QString() : v.toString();
}

int SourceRow::integer(const QString &column) const
{
    if (m_table && m_row >= 0 && !m_table->m_ds) {
        const SourceTable::Cell *c = m_table->cell(m_row, m_table->column(column));
        if (!c || c->type == SQLITE_NULL)
            return 0;
        if (c->type == SQLITE_INTEGER)
            return int(c->data);
    }
    const QVariant v = value(column);
    return v.isNull() ? 0 : v.toInt();
}

// The reader for whole numbers beyond the range of int; SourceTable::read takes its group keys
// through it.
qint64 SourceRow::int64(const QString &column) const
{
    if (m_table && m_row >= 0 && !m_table->m_ds) {
        const SourceTable::Cell *c = m_table->cell(m_row, m_table->column(column));
        if (!c || c->type == SQLITE_NULL)
            return 0;
        if (c->type == SQLITE_INTEGER)
            return c->data;
    }
    const QVariant v = value(column);
    return v.isNull() ? 0 : v.toLongLong();
}

double SourceRow::number(const QString &column) const
{
    if (m_table && m_row >= 0 && !m_table->m_ds) {
        const SourceTable::Cell *c = m_table->cell(m_row, m_table->column(column));
        if (!c || c->type == SQLITE_NULL)
            return 0.0;
        if (c->type == SQLITE_INTEGER)
            return double(c->data);
        // The cell keeps the bits of the double in its integer field, so they are reinterpreted
        // and not converted.
        if (c->type == SQLITE_FLOAT)
            return std::bit_cast<double>(c->data);
    }
    const QVariant v = value(column);
    return v.isNull() ? 0.0 : v.toDouble();
}

Money SourceRow::money(const QString &column) const
{
    // Whole numbers are scaled without passing through a double: 12 becomes raw 120000. Text and
    // blobs are left to Money::fromVariant.
    if (m_table && m_row >= 0 && !m_table->m_ds) {
        const SourceTable::Cell *c = m_table->cell(m_row, m_table->column(column));
        if (!c || c->type == SQLITE_NULL)
            return {};
        // As Money::fromVariant makes them of a whole number and a number.
        if (c->type == SQLITE_INTEGER)
            return Money::fromRaw(c->data * Money::Scale);
        if (c->type == SQLITE_FLOAT)
            return Money::fromDouble(std::bit_cast<double>(c->data));
    }
    return Money::fromVariant(value(column));
}

// The value may already be a date-time or still be text; parseDateTime takes both, and null gives
// an invalid QDateTime.
QDateTime SourceRow::date(const QString &column) const
{
    const QVariant v = value(column);
    return v.isNull() ? QDateTime() : Database::parseDateTime(v);
}

// Anything but null, blank text, "0" and "false" in any case counts as true, so "1", "-1" and "E"
// are all true.
bool SourceRow::boolean(const QString &column) const
{
    const QVariant v = value(column);
    if (v.isNull())
        return false;
    const QString s = v.toString().trimmed().toLower();
    return !(s.isEmpty() || s == u"0" || s == u"false");
}

// ---------------------------------------------------------------- tables

void SourceTable::read(const QString &sql, const Binds &binds, const QString &groupColumn)
{
    // Groups and column indexes belong to the statement before and would point at wrong rows and
    // columns.
    m_groups.clear();
    m_columns.clear();
    Database &db = DM1->TovanDB;
    if (db.isSqlite()) {
        // An empty m_ds is what tells the other methods to use the table's own cells, so it has to
        // be reset before they are filled.
        m_ds.reset();
        readEmbedded(sql, binds);
    } else {
        m_ds = recordio::read(sql, binds);
    }
    if (groupColumn.isEmpty())
        return;
    // Needs the rows in place, as the key is read through SourceRow. Rows keep the statement's
    // order within a group, and rows with a null key gather under 0.
    for (int i = 0; i < size(); ++i)
        m_groups[row(i).int64(groupColumn)].append(i);
}

// Uses a Dataset on SQLite as well and makes no groups, so rowsOf and firstOf find nothing in such
// a table. While m_ds is set it goes before any cells kept from an earlier read.
void SourceTable::readDataset(const QString &sql, const Binds &binds)
{
    m_groups.clear();
    m_columns.clear();
    m_ds = recordio::read(sql, binds);
}

void SourceTable::readEmbedded(const QString &sql, const Binds &binds)
{
    // The cell count and the blocks must be reset together, because newCell opens a block only
    // when the count reaches a multiple of BlockCells.
    m_rows = 0;
    m_cellCount = 0;
    m_cells.clear();
    m_text.clear();
    m_textAt = nullptr;
    m_textLeft = 0;
    m_names.clear();
    m_dates.clear();
    m_lastDates.clear();
    // The entries point at bytes inside m_text, so they may not outlive the blocks cleared above.
    m_lastTexts.clear();
    m_nextText.clear();
    m_width = 0;
    QStringList columns;
    bool typesRead = false;
    DM1->TovanDB.forEachRaw(
        sql, binds,
        [&](const Database::RawRow &row) {
            // The column names must be filled in by the time the first row arrives; the width and
            // the date flags are taken once from there.
            if (!typesRead) {
                // Date-time columns as the statement declares them.
                m_width = int(columns.size());
                m_dates.assign(size_t(m_width), 0);
                for (int i = 0; i < m_width; ++i)
                    m_dates[size_t(i)] = row.isDateTimeColumn(i);
                typesRead = true;
            }
            for (int i = 0; i < m_width; ++i) {
                sqlite3_value *v = row.libraryValue(i);
                Cell &c = newCell();
                c.type = sqlite3_value_type(v);
                switch (c.type) {
                case SQLITE_INTEGER:
                    c.data = sqlite3_value_int64(v);
                    break;
                case SQLITE_FLOAT:
                    c.data = std::bit_cast<qint64>(sqlite3_value_double(v));
                    break;
                case SQLITE_NULL:
                    break;
                default: {
                    // SQLite may hand out a null pointer for a blob without bytes, so a null is a
                    // failure only for text or for a blob with a size.
                    const char *t = c.type == SQLITE_BLOB ? static_cast<const char *>(sqlite3_value_blob(v))
                                                          : reinterpret_cast<const char *>(sqlite3_value_text(v));
                    // Asked after the text, because fetching the text may convert the value and so
                    // change its length.
                    c.size = sqlite3_value_bytes(v);
                    if (!t && (c.type != SQLITE_BLOB || c.size > 0)) // missing only when its copy found no memory
                        throw DbError(QString::fromUtf8(sqlite3_errstr(SQLITE_NOMEM)));
                    // SQLite's own bytes do not last beyond the row, so the cell stores the
                    // address of a copy held in m_text.
                    c.data = qint64(reinterpret_cast<quintptr>(keep(t, c.size)));
                    break;
                }
                }
            }
            // Counted only after all cells of the row are stored, so a row broken off by an error
            // is not among the rows.
            ++m_rows;
        },
        &columns);
    // Repeated for a result without rows, where the callback never ran; the columns can then still
    // be found by name.
    m_width = int(columns.size());
    m_dates.resize(size_t(m_width), 0);
    m_lastDates.resize(size_t(m_width));
    m_lastTexts.resize(size_t(m_width) * TextSlots);
    m_nextText.assign(size_t(m_width), 0);
    // A name finds the first column of it in any case, as a Dataset finds it.
    for (int i = m_width - 1; i >= 0; --i)
        m_names.insert(columns.at(i).toUpper(), i);
}

SourceTable::Cell &SourceTable::newCell()
{
    // Cells come row after row, so the cell of a row and column has the number row × m_width +
    // column. Full blocks are never moved, and a reference to a cell stays good while more are
    // added.
    const qsizetype at = m_cellCount++ % BlockCells;
    if (at == 0)
        m_cells.push_back(std::make_unique<Cell[]>(size_t(BlockCells)));
    return m_cells.back()[at];
}

const char *SourceTable::keep(const char *bytes, qsizetype size)
{
    if (size == 0)
        return ""; // an empty text, not a missing one
    // What is left of the current block is given up, and a text longer than TextBlock gets a block
    // of its own size. Earlier blocks stay where they are, so the addresses in the cells hold
    // until m_text is cleared.
    if (size > m_textLeft) {
        const qsizetype block = std::max(size, TextBlock);
        m_text.push_back(std::make_unique_for_overwrite<char[]>(size_t(block)));
        m_textAt = m_text.back().get();
        m_textLeft = block;
    }
    char *at = m_textAt;
    // No terminating zero is added; the size in the cell is what ends the text.
    std::memcpy(at, bytes, size_t(size));
    m_textAt += size;
    m_textLeft -= size;
    return at;
}

QString SourceTable::sharedText(int column, const Cell &c) const
{
    // Each column keeps its last TextSlots different texts, so that rows repeating one share a
    // single QString. Reading changes this cache although the method is const, so two threads must
    // not read the same table at once.
    LastText *const texts = &m_lastTexts[size_t(column) * TextSlots];
    for (size_t i = 0; i < TextSlots; ++i) {
        const LastText &t = texts[i];
        // Sizes are compared first, so memcmp never reads past the shorter text; the same address
        // needs no comparison of bytes.
        if (t.size == c.size && (t.bytes == c.bytes() || std::memcmp(t.bytes, c.bytes(), size_t(c.size)) == 0))
            return t.text;
    }
    quint8 &next = m_nextText[size_t(column)];
    LastText &oldest = texts[next];
    // The slots are replaced in turn, whether or not the one replaced was used recently.
    next = quint8((next + 1) % TextSlots);
    oldest.bytes = c.bytes();
    oldest.size = c.size;
    oldest.text = text(c);
    return oldest.text;
}

// Gives -1 for an unknown name in the table's own cells; the upper-case form matches the keys made
// in readEmbedded.
int SourceTable::fieldIndex(const QString &column) const
{
    if (m_ds)
        return m_ds->fieldIndex(column);
    return m_names.value(column.toUpper(), -1);
}

QVariant SourceTable::value(int row, int column) const
{
    if (m_ds)
        return m_ds->value(row, column);
    const Cell *c = row >= 0 && row < m_rows ? cell(row, column) : nullptr;
    if (!c)
        return {};
    switch (c->type) {
    case SQLITE_INTEGER:
        return QVariant(c->data);
    case SQLITE_FLOAT:
        return QVariant(std::bit_cast<double>(c->data));
    case SQLITE_NULL:
        // A stored null becomes a null of string type, while a missing row or cell gives an
        // invalid QVariant; isNull is true for both.
        return QVariant(QMetaType::fromType<QString>());
    case SQLITE_BLOB: // an empty one as the library gives it: no bytes at all
        return QVariant(c->size ? QByteArray(c->bytes(), c->size) : QByteArray());
    default:
        break;
    }
    if (!m_dates[size_t(column)])
        return QVariant(sharedText(column, *c));
    // A date-time column's text, made into its date-time once for the rows
    // that repeat it.
    auto &[last, date] = m_lastDates[size_t(column)];
    const QByteArrayView bytes(c->bytes(), c->size);
    // One date is remembered per column, so only a text that differs from the one read before is
    // parsed. A text that is no date is kept as text, and the caller gets it unchanged.
    if (!date.isValid() || bytes != QByteArrayView(last)) {
        const QString t = text(*c);
        const QDateTime dt = Database::parseDateTime(t);
        last = bytes.toByteArray();
        date = dt.isValid() ? QVariant(dt) : QVariant(t);
    }
    return date;
}

// Needs a table read with a group column. An unknown key gives an empty list, and the rows
// returned point back at this table.
QList<SourceRow> SourceTable::rowsOf(qint64 key) const
{
    QList<SourceRow> rows;
    const auto it = m_groups.constFind(key);
    if (it == m_groups.cend())
        return rows;
    rows.reserve(it->size());
    for (int i : *it)
        rows.append(SourceRow(this, i));
    return rows;
}

SourceRow SourceTable::firstOf(qint64 key) const
{
    const auto it = m_groups.constFind(key);
    // For an unknown key the row returned does not exist, so its readers give empty values and the
    // caller needs no test first.
    return it == m_groups.cend() || it->isEmpty() ? SourceRow() : SourceRow(this, it->first());
}

// ---------------------------------------------------------------- look-ups

QString Lookups::name(const QString &table, const QString &code)
{
    if (code.isEmpty())
        return {};
    constexpr size_t RecentSlots = 64;
    if (m_recentNames.empty())
        m_recentNames.resize(RecentSlots);
    // The addresses of the two texts choose one of 64 slots through the top six bits of the
    // product. That is only a guess at where the name is: the comparison by content below decides,
    // so a reused address cannot bring a wrong name.
    RecentName &recent = m_recentNames[size_t(((quintptr(table.constData()) ^ quintptr(code.constData()) >> 3)
                                               * 0x9E3779B97F4A7C15ull)
                                              >> 58)];
    static_assert(RecentSlots == 64, "six bits choose the slot");
    if (recent.table == table && recent.code == code && !recent.code.isEmpty())
        return recent.name;
    QHash<QString, QString> &codes = m_names[table];
    auto it = codes.constFind(code);
    if (it == codes.cend()) {
        // Whether the code was found is not kept. The returned name is stored either way, so a
        // code is looked up once per table.
        bool found = false;
        it = codes.insert(code, KodAdiGetir(table, code, found));
    }
    recent = {table, code, *it};
    return *it;
}

void Lookups::prefetchAddresses(const QSet<int> &ids)
{
    QList<int> wanted;
    for (int id : ids)
        if (id > 0 && !m_addresses.contains(id))
            wanted.append(id);
    // A QSet has no fixed order; sorting gives the same ids the same statements each time.
    std::sort(wanted.begin(), wanted.end());
    constexpr int Chunk = 500;
    // Long lists are split: 1200 new ids make three statements, of 500, 500 and 200 ids.
    for (qsizetype from = 0; from < wanted.size(); from += Chunk) {
        QStringList list;
        for (qsizetype i = from; i < qMin(wanted.size(), from + Chunk); ++i) {
            list << QString::number(wanted[i]);
            // The empty entry also keeps an id without a row from being asked for again, and lets
            // address rely on an entry being there.
            m_addresses.insert(wanted[i], Address()); // not found unless read below
        }
        SourceTable q;
        q.read(QStringLiteral("SELECT ADRESID,ADI,CADDE,POSTAKODU,ILILCE,ULKEKODU,VERGIDAIRESI,VERGINO,"
                              "FIRMAREFERANS FROM ADRES WITH(NOLOCK) WHERE ADRESID IN (%1)")
                   .arg(list.join(u',')));
        for (int r = 0; r < q.size(); ++r) {
            const SourceRow row = q.row(r);
            const int id = row.integer(QStringLiteral("ADRESID"));
            Address &a = m_addresses[id];
            if (a.found)
                continue; // the first row of an id
            a.found = true;
            a.adi = row.str(QStringLiteral("ADI"));
            a.cadde = row.str(QStringLiteral("CADDE"));
            a.postaKodu = row.str(QStringLiteral("POSTAKODU"));
            a.ilIlce = row.str(QStringLiteral("ILILCE"));
            a.ulkeKodu = row.str(QStringLiteral("ULKEKODU"));
            a.vergiDairesi = row.str(QStringLiteral("VERGIDAIRESI"));
            a.vergiNo = row.str(QStringLiteral("VERGINO"));
            a.firmaReferans = row.str(QStringLiteral("FIRMAREFERANS"));
        }
    }
}

// Ids below 1 share one empty address with `found` unset. Other ids are read when first asked for;
// ids collected beforehand through prefetchAddresses cost no statement of their own here.
const Address &Lookups::address(int id)
{
    static const Address none;
    if (id < 1)
        return none;
    if (!m_addresses.contains(id))
        prefetchAddresses({id});
    return m_addresses[id];
}

QString Lookups::taxNumber(int id)
{
    const Address &a = address(id);
    if (!a.found)
        return {};
    // Three answers: empty when there is no such address, "x" when the address has a blank tax
    // number, else the number as stored, spaces included.
    return a.vergiNo.trimmed().isEmpty() ? QStringLiteral("x") : a.vergiNo;
}

const Kur::GunKurlari &Lookups::rates(const QDate &day)
{
    auto it = m_rates.find(day);
    // An invalid day gets empty rates without a query, and they are kept like the others.
    if (it == m_rates.end())
        it = m_rates.insert(day, day.isValid() ? Kur::gunKurlari(day, false) : Kur::GunKurlari());
    return *it;
}

// ---------------------------------------------------------------- the source

SourceRow DeclarationSource::item(int kalemId)
{
    const auto it = m_itemRows.constFind(kalemId);
    if (it != m_itemRows.cend())
        return items.row(*it);
    // An item of another file: read on its own.
    auto t = std::make_unique<SourceTable>();
    t->read(QStringLiteral("SELECT * FROM KALEMLER WITH(NOLOCK) WHERE KALEMID = %1").arg(kalemId));
    const SourceRow row = t->first();
    // The row points at its table, so the table is kept for as long as the source. The pointer in
    // the list may move, but the table itself does not.
    m_extraItems.push_back(std::move(t));
    return row;
}

// Goes by the item's number in the declaration (KALEMSIRANO), not by its KALEMID as item does.
SourceRow DeclarationSource::itemAnswer(int kalemSiraNo) const
{
    const auto it = m_answerRows.constFind(kalemSiraNo);
    return it == m_answerRows.cend() ? SourceRow() : itemAnswers.row(*it);
}

namespace {

// "SELECT * FROM <table> WITH(NOLOCK) WHERE <column> IN (<sub>)"
QString childrenOf(const QString &table, const QString &column, const QString &sub, bool nolock = true)
{
    // The four texts are put in together, so a percent sign inside one of them is not taken for a
    // place marker.
    return QStringLiteral("SELECT * FROM %1%2 WHERE %3 IN (%4)")
        .arg(table, nolock ? QStringLiteral(" WITH(NOLOCK)") : QString(), column, sub);
}

} // namespace

SourceState readDeclarationSource(int dosyaId, int preDeclarationId, DeclarationSource &s)
{
    // Expects a new DeclarationSource: the row indexes and businessCode are added to and not
    // cleared. When the file or its form is missing, the function returns early and the tables
    // further down are not read.
    s.dosyaId = dosyaId;
    s.preDeclarationId = preDeclarationId;
    const QString id = QString::number(dosyaId);
    const QString byFile = QStringLiteral(" WITH(NOLOCK) WHERE DOSYAID = ") + id;

    s.file.readDataset(QStringLiteral("SELECT * FROM DOSYALAR") + byFile);
    if (s.file.isEmpty())
        return SourceState::NoFile;
    s.form.read(QStringLiteral("SELECT * FROM BEYANNAME1") + byFile);
    if (s.form.isEmpty())
        return SourceState::NoForm;

    // The declaration product's settings: the two additional-VAT switches.
    {
        SourceTable settings;
        settings.read(QStringLiteral("SELECT * FROM SABITLER"));
        // A null or blank setting counts as switched off.
        s.ikdv11799 = settings.first().boolean(QStringLiteral("IKDV_2018_11799_KONTROL"));
        s.ikdv11973 = settings.first().boolean(QStringLiteral("IKDV_2018_11973_KONTROL"));
    }
    // The business unit: the first non-empty one of the lines' invoice lines.
    {
        SourceTable lines;
        lines.read(QStringLiteral("SELECT L.InvoiceLineID, IL.businessUnitCodeReceived FROM VLQ_PreDeclarationLine L "
                                  "WITH(NOLOCK) LEFT JOIN VLQ_InvoiceLine IL WITH(NOLOCK) ON IL.InvoiceLineID = "
                                  "L.InvoiceLineID AND ")
                   + recordio::notDeleted(QStringLiteral("IL"))
                   + QStringLiteral(" WHERE L.PreDeclarationID = %1").arg(preDeclarationId));
        // Stops at the first code that is not empty. The deleted-row condition stands in the join,
        // so a line whose invoice line is deleted still comes through, with a null code, and is
        // passed over.
        for (int i = 0; i < lines.size() && s.businessCode.isEmpty(); ++i) {
            const SourceRow r = lines.row(i);
            if (r.integer(QStringLiteral("InvoiceLineID")) > 0)
                s.businessCode = r.str(QStringLiteral("businessUnitCodeReceived"));
        }
    }

    // Points into s.file, which therefore must not be read again before the addresses are gathered
    // at the end.
    const SourceRow f = s.file.first();
    s.activity.read(QStringLiteral("SELECT * FROM FAALIYETRAPOREK") + byFile);
    s.approved.read(QStringLiteral("SELECT * FROM DOSYACEVAP") + byFile
                    + QStringLiteral(" AND CEVAPTURU = 2 AND ONAYLI = 1"));
    s.faxInvoices.read(QStringLiteral("SELECT * FROM FATURA") + byFile + QStringLiteral(" AND FAXFATURATAKIBI = 1"));
    s.otherParties.read(QStringLiteral("SELECT * FROM DIGERGONDERICIALICILAR") + byFile);
    s.guarantee.read(QStringLiteral("SELECT * FROM TEMINAT") + byFile);
    // The user's code is text from the database and is bound as a parameter; the file's own id
    // goes into the statements as digits.
    s.representative.read(QStringLiteral("SELECT * FROM KULLANICI WITH(NOLOCK) WHERE WSKULLANICI = ?"),
                          {f.str(QStringLiteral("TESCILEGIDENBILGEKODU"))});
    s.summaries.read(QStringLiteral("SELECT * FROM OZETBEYAN") + byFile);
    if (!s.summaries.isEmpty()) {
        const QString summaryIds = QStringLiteral("SELECT OZETBEYANID FROM OZETBEYAN") + byFile;
        s.summaryDocs.read(childrenOf(QStringLiteral("OBTASIMASENETLERI"), QStringLiteral("OZETBEYANID"), summaryIds),
                           {}, QStringLiteral("OZETBEYANID"));
        // Two levels down: the lines of the transport documents of the file's summaries, grouped
        // by document, so rowsOf takes a TASIMASENETID here and not an OZETBEYANID.
        s.summaryDocLines.read(
            childrenOf(QStringLiteral("OBTSTASIMASENEDISATIRLARI"), QStringLiteral("TASIMASENETID"),
                       QStringLiteral("SELECT TASIMASENETID FROM OBTASIMASENETLERI WITH(NOLOCK) WHERE OZETBEYANID IN (")
                           + summaryIds + u')'),
            {}, QStringLiteral("TASIMASENETID"));
        s.summaryLines.read(
            childrenOf(QStringLiteral("TASIMASENEDISATIRLARI"), QStringLiteral("OZETBEYANID"), summaryIds), {},
            QStringLiteral("OZETBEYANID"));
    }
    s.overseas.read(QStringLiteral("SELECT * FROM YURTDISITUTARDETAY") + byFile);
    s.inland.read(QStringLiteral("SELECT * FROM YURTICITUTARDETAY") + byFile);
    // The highest KACINCI comes first, so first() gives the latest by that number.
    s.unionMessage.read(QStringLiteral("SELECT * FROM EBIRLIKMESAJ") + byFile + QStringLiteral(" ORDER BY KACINCI DESC"));
    s.value.read(QStringLiteral("SELECT * FROM GUMRUKKIYMETLER") + byFile);
    // Only the first value row has its items read; without one, valueItems stays unread.
    if (!s.value.isEmpty())
        s.valueItems.read(QStringLiteral("SELECT * FROM KIYMETKALEMLER WITH(NOLOCK) WHERE GUMRUKKIYMETID = %1 ORDER BY "
                                         "KIYMETKALEMNO")
                              .arg(s.value.first().integer(QStringLiteral("GUMRUKKIYMETID"))));

    // The items and, one statement per table, the rows of all of them.
    s.items.read(QStringLiteral("SELECT * FROM KALEMLER") + byFile + QStringLiteral(" ORDER BY KALEMSIRANO"));
    // Lets item find a row of this file by its KALEMID without a query.
    for (int i = 0; i < s.items.size(); ++i)
        s.m_itemRows.insert(s.items.row(i).integer(QStringLiteral("KALEMID")), i);
    if (!s.items.isEmpty()) {
        const QString itemIds = QStringLiteral("SELECT KALEMID FROM KALEMLER") + byFile;
        const QString kalemId = QStringLiteral("KALEMID");
        // The rows are grouped by KALEMID, so rowsOf with an item's id gives that item's rows. The
        // items are chosen by a subquery and not by a list of ids, which keeps the statement the
        // same length for any number of items.
        auto children = [&](SourceTable &t, const char *table, bool nolock = true) {
            t.read(childrenOf(QString::fromLatin1(table), kalemId, itemIds, nolock), {}, kalemId);
        };
        children(s.brands, "MARKA");
        children(s.itemPayments, "KALEMODEMESEKLI");
        children(s.itemOverseas, "KALEMYURTDISITUTARDETAY");
        children(s.itemInland, "KALEMYURTICITUTARDETAY");
        children(s.openings, "TCGBACMA");
        children(s.documents, "BELGELER");
        children(s.questions, "TARIFESORUSU");
        // Read without the NOLOCK hint, which would let rows not yet committed through.
        children(s.declaredTaxes, "KALEMGIDENVERGILER", false);
        children(s.complementary, "TAMAMLAYICIBILGILER");
        children(s.containers, "KONTEYNER");
    }
    if (!s.approved.isEmpty()) {
        // Only the first approved answer is followed; the item answers, taxes and messages below
        // all hang on its id.
        const QString answerId = QString::number(s.approved.first().integer(QStringLiteral("DOSYACEVAPID")));
        s.itemAnswers.read(QStringLiteral("SELECT * FROM KALEMCEVAP WITH(NOLOCK) WHERE DOSYACEVAPID = ") + answerId);
        for (int i = 0; i < s.itemAnswers.size(); ++i) {
            const int no = s.itemAnswers.row(i).integer(QStringLiteral("KALEMSIRANO"));
            // The first row of an item number is kept and later ones with the same number are
            // passed over.
            if (!s.m_answerRows.contains(no))
                s.m_answerRows.insert(no, i);
        }
        if (!s.itemAnswers.isEmpty()) {
            const QString answerIds =
                QStringLiteral("SELECT KALEMCEVAPID FROM KALEMCEVAP WITH(NOLOCK) WHERE DOSYACEVAPID = ") + answerId;
            // Both tables are grouped by KALEMCEVAPID, the id of the row that itemAnswer returns,
            // not by the item's own id.
            s.assessedTaxes.read(childrenOf(QStringLiteral("KALEMVERGILER"), QStringLiteral("KALEMCEVAPID"), answerIds),
                                 {}, QStringLiteral("KALEMCEVAPID"));
            s.tariffMessages.read(
                childrenOf(QStringLiteral("KALEMTARIFEMESAJLARI"), QStringLiteral("KALEMCEVAPID"), answerIds), {},
                QStringLiteral("KALEMCEVAPID"));
        }
    }

    // Every address the package names, in one read.
    QSet<int> addresses;
    for (const char *c : {"GONDERICIADRESID", "DIGERGONDERICIADRESID", "ALICIADRESID", "DIGERALICIADRESID",
                          "MALIMUSAVIRADRESID", "BEYANSAHIBIADRESID", "SORUMLUADRESID"})
        addresses << f.integer(QString::fromLatin1(c));
    addresses << s.activity.first().integer(QStringLiteral("DAMPINGFIRMAID"))
              << s.activity.first().integer(QStringLiteral("TASIYICIFIRMAID"));
    for (int i = 0; i < s.otherParties.size(); ++i)
        addresses << s.otherParties.row(i).integer(QStringLiteral("GONDERICIALICIID"));
    for (int i = 0; i < s.items.size(); ++i)
        addresses << s.items.row(i).integer(QStringLiteral("IMALATCIID"));
    // Ids of zero, which null columns give, are dropped in there. Later calls of address and
    // taxNumber for these ids are then answered from memory.
    s.lookups.prefetchAddresses(addresses);
    return SourceState::Read;
}

} // namespace declsource
