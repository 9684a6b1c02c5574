#pragma once
// What the declaration and broker-fee packages read of the declaration
// product: every table of one declaration file read once, its rows grouped by
// the item or parent they belong to, and the look-ups the builders need
// (names of codes, addresses, one day's rates), each read once per call.
// Statements bind values; record ids enter them as integers.

#include "core/dataset.h"
#include "core/kur.h"
#include "core/money.h"

#include <QDateTime>
#include <QHash>
#include <QList>
#include <QSet>
#include <QString>
#include <memory>
#include <vector>

namespace declsource {

// Column positions of one read table by the name a caller used, so that a
// name asked for again is found at once. The builders ask by literal names:
// such a name is found by the address and length of its text, without
// hashing it; any other name by its text.
class SourceTable;

class ColumnCache {
public:
    int index(const SourceTable &table, const QString &column);
    // The column of a literal name asked for before; null for any other name.
    const int *knownLiteral(const QString &column) const
    {
        if (m_literals.empty() || column.isEmpty() || const_cast<QString &>(column).data_ptr().d_ptr())
            return nullptr;
        const size_t mask = m_literals.size() - 1;
        for (size_t i = slotOf(column.constData(), mask);; i = (i + 1) & mask) {
            const Slot &s = m_literals[i];
            // The same text at the same place, of the same length: the same name.
            if (s.name.constData() == column.constData() && s.name.size() == column.size())
                return &s.index;
            if (s.name.isNull())
                return nullptr;
        }
    }
    void clear();

private:
    struct Slot {
        QString name;
        int index = -1;
    };
    static size_t slotOf(const QChar *text, size_t mask)
    {
        return (quintptr(text) * 0x9E3779B97F4A7C15ull >> 32) & mask;
    }
    std::vector<Slot> m_literals; // open addressing by the text's address
    qsizetype m_used = 0;
    QHash<QString, int> m_byName;
};

// One row of a read table; a row that does not exist reads as NULL
// everywhere. NULL gives an empty text, 0, the zero amount, an invalid date
// or false; so does a column the table does not have.
class SourceRow {
public:
    SourceRow() = default;
    SourceRow(const SourceTable *table, int row) : m_table(table), m_row(row) {}
    bool exists() const { return m_table && m_row >= 0; }
    bool has(const QString &column) const;
    QVariant value(const QString &column) const;
    bool isNull(const QString &column) const;
    QString str(const QString &column) const;
    int integer(const QString &column) const;
    qint64 int64(const QString &column) const;
    double number(const QString &column) const;
    Money money(const QString &column) const;
    QDateTime date(const QString &column) const;
    bool boolean(const QString &column) const;

private:
    const SourceTable *m_table = nullptr;
    int m_row = -1;
};

// The rows of one statement, fully fetched, optionally grouped by a column.
// On the embedded database the rows are kept as the library gives them,
// each value in its stored kind, and a value is made only of what is asked
// for; it is the value a Dataset of the same statement holds (NULL as a null
// text, a date-time column's text as its date-time). On the server the rows
// are a Dataset's.
class SourceTable {
public:
    // Rows point at their table: it stays where it was read.
    SourceTable() = default;
    SourceTable(const SourceTable &) = delete;
    SourceTable &operator=(const SourceTable &) = delete;

    void read(const QString &sql, const Binds &binds = {}, const QString &groupColumn = {});
    // The rows kept as a Dataset on both databases, for the routines that
    // take one (dataset()).
    void readDataset(const QString &sql, const Binds &binds = {});
    int size() const { return m_ds ? m_ds->recordCount() : m_rows; }
    bool isEmpty() const { return size() == 0; }
    SourceRow row(int i) const { return i >= 0 && i < size() ? SourceRow(this, i) : SourceRow(); }
    SourceRow first() const { return row(0); }
    // The rows whose group column holds the key, in the statement's order.
    QList<SourceRow> rowsOf(qint64 key) const;
    SourceRow firstOf(qint64 key) const;
    // The Dataset of readDataset() (and of read() on the server); null otherwise.
    const Dataset *dataset() const { return m_ds.get(); }

private:
    friend class SourceRow;
    friend class ColumnCache;
    // A column's position by its name in any case, -1 when the table has none.
    int fieldIndex(const QString &column) const;
    int column(const QString &name) const
    {
        if (const int *known = m_columns.knownLiteral(name))
            return *known;
        return m_columns.index(*this, name);
    }
    QVariant value(int row, int column) const;
    void readEmbedded(const QString &sql, const Binds &binds);

    std::unique_ptr<Dataset> m_ds; // SQL Server
    // The embedded database: every row's values, row after row. They are
    // kept in blocks that never move, small enough to come from the heap's
    // free memory, so a large read neither copies nor maps fresh pages as
    // it grows.
    struct Cell {
        qint64 data = 0; // the whole number, the number's bits or the address of the text's bytes
        qint32 size = 0; // the text's or blob's bytes
        qint32 type = 0; // as the library names it (SQLITE_INTEGER ... SQLITE_NULL)
        const char *bytes() const { return reinterpret_cast<const char *>(data); }
    };
    static constexpr qsizetype BlockCells = 2048;
    static constexpr qsizetype TextBlock = 32 * 1024;
    const Cell *cell(int row, int column) const
    {
        if (column < 0 || column >= m_width)
            return nullptr;
        const qsizetype i = qsizetype(row) * m_width + column;
        return &m_cells[size_t(i / BlockCells)][i % BlockCells];
    }
    Cell &newCell();
    const char *keep(const char *bytes, qsizetype size);
    QString text(const Cell &c) const { return QString::fromUtf8(c.bytes(), c.size); }
    // A text column's value: rows that repeat a text read before share one
    // text (codes, units and currencies repeat row after row, or in turns
    // such as the taxes and documents of each item).
    QString sharedText(int column, const Cell &c) const;
    int m_rows = 0;
    int m_width = 0;
    qsizetype m_cellCount = 0;
    std::vector<std::unique_ptr<Cell[]>> m_cells;
    std::vector<std::unique_ptr<char[]>> m_text;
    char *m_textAt = nullptr;
    qsizetype m_textLeft = 0;
    QHash<QString, int> m_names; // upper-case name -> the first column of it
    std::vector<char> m_dates;   // per column: declared datetime
    // Per date-time column: the last text made into a value, and its value.
    mutable std::vector<std::pair<QByteArray, QVariant>> m_lastDates;
    // Per column: the last few texts made, each with the bytes it was made
    // of; a new one takes the place of the oldest.
    struct LastText {
        const char *bytes = nullptr;
        qint32 size = -1;
        QString text;
    };
    static constexpr size_t TextSlots = 8;
    mutable std::vector<LastText> m_lastTexts;
    mutable std::vector<quint8> m_nextText; // per column: the slot to take next

    QHash<qint64, QList<int>> m_groups;
    mutable ColumnCache m_columns;
};

// An address of the declaration product (ADRES).
struct Address {
    bool found = false;
    QString adi, cadde, postaKodu, ilIlce, ulkeKodu, vergiDairesi, vergiNo, firmaReferans;
};

// Look-ups made once per call: a name, an address or a day's rates asked
// for again comes from memory.
class Lookups {
public:
    // The name of a code in a code table (KodAdiGetir).
    QString name(const QString &table, const QString &code);
    // Reads the addresses of many ids in a few statements.
    void prefetchAddresses(const QSet<int> &ids);
    // An address by id; not found for an id below 1 or without a row.
    const Address &address(int id);
    // The name of an address (AdresAdiGetir) and its tax number as
    // VergiNoGetir gives it ("x" when blank, empty without a row).
    QString addressName(int id) { return address(id).adi; }
    QString taxNumber(int id);
    // The rates of a day of KURLAR, read without the NOLOCK hint; an invalid
    // date has none.
    const Kur::GunKurlari &rates(const QDate &day);

private:
    QHash<QString, QHash<QString, QString>> m_names; // table -> code -> name
    // The names asked for last, in the slot the texts' places choose: a
    // code read again is mostly the same text (shared by the rows).
    struct RecentName {
        QString table, code, name;
    };
    std::vector<RecentName> m_recentNames;
    QHash<int, Address> m_addresses;
    QHash<QDate, Kur::GunKurlari> m_rates;
};

enum class SourceState {
    Read,
    NoFile, // the file has no DOSYALAR row
    NoForm, // the file has no declaration form (BEYANNAME1)
};

// A declaration file with everything its package reads.
struct DeclarationSource {
    int dosyaId = 0;
    int preDeclarationId = 0;

    SourceTable file;      // DOSYALAR
    SourceTable form;      // BEYANNAME1
    SourceTable activity;  // FAALIYETRAPOREK
    SourceTable approved;  // the accepted answer: DOSYACEVAP with CEVAPTURU 2 and ONAYLI
    SourceTable faxInvoices; // FATURA rows with FAXFATURATAKIBI
    SourceTable otherParties; // DIGERGONDERICIALICILAR
    SourceTable guarantee;  // TEMINAT
    SourceTable representative; // KULLANICI of the registering broker
    SourceTable summaries;  // OZETBEYAN
    SourceTable summaryDocs;      // OBTASIMASENETLERI by OZETBEYANID
    SourceTable summaryDocLines;  // OBTSTASIMASENEDISATIRLARI by TASIMASENETID
    SourceTable summaryLines;     // TASIMASENEDISATIRLARI by OZETBEYANID
    SourceTable overseas;   // YURTDISITUTARDETAY
    SourceTable inland;     // YURTICITUTARDETAY
    SourceTable unionMessage; // EBIRLIKMESAJ, newest first
    SourceTable value;      // GUMRUKKIYMETLER
    SourceTable valueItems; // KIYMETKALEMLER in KIYMETKALEMNO order

    SourceTable items;      // KALEMLER in KALEMSIRANO order
    SourceTable brands;     // MARKA by KALEMID
    SourceTable itemPayments; // KALEMODEMESEKLI by KALEMID
    SourceTable itemOverseas; // KALEMYURTDISITUTARDETAY by KALEMID
    SourceTable itemInland;   // KALEMYURTICITUTARDETAY by KALEMID
    SourceTable openings;     // TCGBACMA by KALEMID
    SourceTable documents;    // BELGELER by KALEMID
    SourceTable questions;    // TARIFESORUSU by KALEMID
    SourceTable declaredTaxes; // KALEMGIDENVERGILER by KALEMID
    SourceTable complementary; // TAMAMLAYICIBILGILER by KALEMID
    SourceTable containers;    // KONTEYNER by KALEMID
    SourceTable itemAnswers;   // KALEMCEVAP of the accepted answer
    SourceTable assessedTaxes; // KALEMVERGILER by KALEMCEVAPID
    SourceTable tariffMessages; // KALEMTARIFEMESAJLARI by KALEMCEVAPID

    // The first non-empty business unit of the pre-declaration's lines.
    QString businessCode;
    // The additional-VAT exemption switches of the declaration product's settings.
    bool ikdv11799 = false;
    bool ikdv11973 = false;

    Lookups lookups;

    // The item row of an item id, also of an item outside the file (read then).
    SourceRow item(int kalemId);
    // The accepted answer's row of an item, by its KALEMSIRANO.
    SourceRow itemAnswer(int kalemSiraNo) const;

private:
    QHash<int, int> m_itemRows;
    QHash<int, int> m_answerRows;
    std::vector<std::unique_ptr<SourceTable>> m_extraItems;

    friend SourceState readDeclarationSource(int, int, DeclarationSource &);
};

// Reads the file, then its form, then all else it holds; stops at the first
// of the two that is missing. A failing statement throws DbError.
SourceState readDeclarationSource(int dosyaId, int preDeclarationId, DeclarationSource &source);

} // namespace declsource
