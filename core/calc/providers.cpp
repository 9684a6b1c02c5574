/*
 * Fills the calculated columns of the grids: calcProviderFor picks a provider by query name, and
 * that provider works in two stages. prepare finds the list's columns, gathers the ids and texts
 * of the rows being computed and reads the related tables in batches into hashes. compute then
 * builds one row's values from that row and those hashes, without a statement of its own. prepare
 * therefore has to run before compute and again for a new block of rows, dropping what the last
 * block left. Look-ups by text are stored under the row's own text, so compute finds them by plain
 * equality.
 */
#include "core/calc/providers.h"

#include "core/calc/batch.h"
#include "core/calc/calctexts.h"
#include "core/datamodule.h"
#include "core/records/records.h"
#include "core/records/rules.h"

#include <QHash>
#include <map>

using namespace calc;

namespace {

const QString Deleted = QStringLiteral("deletedStr");

// A date-time as the grids show it: the date alone at midnight, else with the time.
QString dateTimeText(const QDateTime &t)
{
    // An invalid date-time has no parts to format, so it is answered with an empty text before the
    // midnight test.
    if (!t.isValid())
        return {};
    // 5 March 2024 at 00:00:00 shows as 05.03.2024, at 14:30:00 as 05.03.2024 14:30:00. A real
    // time of exactly midnight cannot be told from a date stored without a time and loses its
    // zeros too.
    return t.time() == QTime(0, 0) ? t.toString(QStringLiteral("dd.MM.yyyy")) : t.toString(QStringLiteral("dd.MM.yyyy HH:mm:ss"));
}
const QString Tahliye = QStringLiteral("Tahliye edildi");
// The partner type as the database matched it against 'AL' and 'SA' (the
// rows are restricted to those two), so a stored "al" or "AL " counts exactly
// when the column's collation says it equals the code.
const QString PartnerKind = QStringLiteral("CASE WHEN partnerType = 'AL' THEN 'AL' ELSE 'SA' END AS partnerKind");

// ------------------------------------------------------------------ reading by index

class ListProvider;

// A data column of the list whose values a provider computes: found by its
// name once for each block of rows (prepare) and read by its index for every
// row. A column the list lacks reads as null.
class ListColumn {
public:
    // Registers the new object's address with its owner, which is how ListProvider::prepare
    // reaches it. Declaring a ListColumn member with this as owner is all a provider has to do to
    // have its index kept up to date.
    ListColumn(ListProvider *owner, QString name);
    // A copy would not be registered with the owner, so its index would stay at whatever it was
    // when copied, while prepare went on updating the original.
    ListColumn(const ListColumn &) = delete;
    ListColumn &operator=(const ListColumn &) = delete;
    const QString name;
    // Stays -1 until the first prepare, and becomes the dataset's answer for the name after that.
    // It belongs to the dataset last prepared; reading another dataset with it may hit a different
    // column.
    int index = -1;
};

// A provider that reads its list's rows through ListColumns and puts its
// values by slot numbers found when it is made.
class ListProvider : public Provider {
public:
    explicit ListProvider(QStringList fields) : Provider(std::move(fields)) {}
    // The registered pointers lead to members of this very object. A copied provider would carry
    // pointers to the columns of its source and refresh those instead of its own, so copying is
    // ruled out.
    ListProvider(const ListProvider &) = delete;
    ListProvider &operator=(const ListProvider &) = delete;
    // Finds the columns in the list being computed; a provider with
    // look-ups of its own calls it first.
    void prepare(const Dataset &ds) override
    {
        // Covers the columns of the most derived class too, since they registered themselves in
        // this same list. Overriding prepare without calling this version leaves the indexes at -1
        // or at those of an earlier dataset.
        for (ListColumn *c : m_listColumns)
            c->index = ds.fieldIndex(c->name);
    }

protected:
    using Provider::num;
    using Provider::txt;
    using Provider::val;
    using Provider::yes;
    // Overloads for a ListColumn, reading by the index that prepare stored. Functions declared
    // here would hide the same names in Provider, so the using lines above keep the versions by
    // column name and the ones for Rows callable.
    static QVariant val(const Dataset &ds, int row, const ListColumn &c) { return ds.value(row, c.index); }
    static QString txt(const Dataset &ds, int row, const ListColumn &c)
    {
        const QVariant v = ds.value(row, c.index);
        return v.isNull() ? QString() : v.toString();
    }
    static int num(const Dataset &ds, int row, const ListColumn &c)
    {
        // Null is turned into 0 explicitly, which lets compute treat a missing id and a stored 0
        // alike with one "> 0" test. Where 0 is a valid code of its own, val has to be used
        // instead.
        const QVariant v = ds.value(row, c.index);
        return v.isNull() ? 0 : v.toInt();
    }
    static bool yes(const Dataset &ds, int row, const ListColumn &c) { return Dataset::isTrue(ds.value(row, c.index)); }
    // The slot of a calculated field (of two equal names the last, as set()
    // finds it); -1 for a field the provider does not have.
    int slotOf(const QString &field) const { return int(fields().lastIndexOf(field)); }
    // A slot outside the row's values, -1 included, is skipped silently. Providers that serve two
    // queries rely on this: InvoiceLineProvider has no MDhsCodeStr in its second form, so that
    // slot is -1 there and the value simply goes nowhere.
    static void put(QVariantList &values, int slot, const QVariant &v)
    {
        if (slot >= 0 && slot < values.size())
            values[slot] = v;
    }

private:
    friend class ListColumn;
    // Not owned. The pointers lead to members of the derived provider, or to columns it holds by
    // unique_ptr, and those are destroyed before this vector; nothing may follow the pointers
    // during destruction.
    std::vector<ListColumn *> m_listColumns;
};

ListColumn::ListColumn(ListProvider *owner, QString name) : name(std::move(name))
{
    // The owner's vector must already exist at this point. It does, because members of the base
    // class ListProvider are constructed before the members of the derived class, where the
    // columns are declared.
    owner->m_listColumns.push_back(this);
}

// The columns of a look-up's result by name, found at its first row: each
// chunk of a statement is read as a result of its own, with the same
// columns. Values by the name's position in the list given.
class LookupColumns {
public:
    LookupColumns(std::initializer_list<const char *> names)
    {
        for (const char *n : names)
            m_names << QString::fromLatin1(n);
        m_at.assign(size_t(m_names.size()), -1);
    }
    void find(const Rows &rows, int row)
    {
        // Names are resolved again at row 0 even if the address is unchanged: the Rows object of
        // the next chunk may lie where the previous one lay, so the pointer alone does not show
        // that a new result has begun. Later rows of the same result return here at once.
        if (row != 0 && &rows == m_rows)
            return;
        m_rows = &rows;
        for (qsizetype k = 0; k < m_names.size(); ++k)
            m_at[size_t(k)] = rows.fieldIndex(m_names[k]);
    }
    // k is the position in the list given to the constructor, not in the SELECT. Inserting a name
    // in the middle of that list shifts the later positions, so the numbers in the row function
    // have to be changed with it. k is not checked against the list's length.
    QVariant val(const Rows &rows, int row, int k) const { return rows.value(row, m_at[size_t(k)]); }
    QString txt(const Rows &rows, int row, int k) const { return rows.text(row, m_at[size_t(k)]); }
    int num(const Rows &rows, int row, int k) const
    {
        const QVariant v = val(rows, row, k);
        return v.isNull() ? 0 : v.toInt();
    }

private:
    QStringList m_names;
    std::vector<int> m_at;
    // Kept for comparison only and not read through, since the result it points to may be gone
    // once its chunk has been read.
    const Rows *m_rows = nullptr;
};

// ------------------------------------------------------------------ parts

// The part of an item number: basket parts ("T5...") from VLQ_Sepet, others
// from VLQ_MasterData by part code and then by the customer's material number.
class PartLookup {
public:
    // load fills this by position in a braced list, so the order of the members is part of the
    // contract: moving basket before ambargolu, for example, would compile and swap the two flags.
    struct Part {
        QString gtip;
        QString coo;
        bool ambargolu = false;
        bool basket = false;
        bool found = false;
        QString beyanTipi;
        QString beyanNo;
        QDateTime beyanTarihi;
        QString hsCode; // the tariff number without its dots
    };

    // Replaces the previous parts completely, so a pointer handed out by find before this call
    // must not be used after it. Item numbers that match nothing get no entry, which is what find
    // reports as null.
    void load(const QSet<QString> &itemNos)
    {
        m_parts.clear();
        QSet<QString> basket, others;
        for (const QString &i : itemNos) {
            // Blank item numbers are left out of the keys, so they cannot match a master-data row
            // that has a blank code.
            if (i.trimmed().isEmpty())
                continue;
            (i.startsWith(QLatin1String("T5")) ? basket : others).insert(i);
        }
        LookupColumns sepet{"KeyText", "GTIP"};
        eachByKey(QStringLiteral("SELECT K.KeyText, S.GTIP FROM %1 JOIN VLQ_Sepet AS S WITH(NOLOCK) ON S.PARCAKODU = K.KeyText"),
                  basket, [&](const Rows &ds, int r) {
                       sepet.find(ds, r);
                       const QString code = sepet.txt(ds, r, 0);
                       // When several rows match one item number, the first one read is kept. The
                       // statement has no ORDER BY, so which row that is rests with the database.
                       if (!m_parts.contains(code)) {
                           const QString gtip = sepet.txt(ds, r, 1);
                           // Basket parts get a tariff number only: the origin stays empty,
                           // ambargolu false and the declaration fields blank. compute uses the
                           // basket flag to leave the origin columns alone for them.
                           m_parts.insert(code, {gtip, {}, false, true, true, {}, {}, {}, NoktalariSil2(gtip)});
                       }
                   });
        auto fromMasterData = [&](const QString &keyColumn, const QSet<QString> &keys) {
            LookupColumns md{"KeyText", "GTIP", "COO", "AMBARGOLU", "IHRBEYANTIPI", "IHRBEYANNO", "IHRBEYANTARIHI"};
            // The two-argument arg replaces both places in one pass, and the "%1" it puts in is
            // not replaced again. With PARCAKODU the text ends in "FROM %1 JOIN VLQ_MasterData AS
            // M WITH(NOLOCK) ON M.PARCAKODU = K.KeyText", and the %1 left over is where eachByKey
            // puts its key table.
            eachByKey(QStringLiteral("SELECT K.KeyText, M.GTIP, M.COO, M.AMBARGOLU, M.IHRBEYANTIPI, M.IHRBEYANNO, "
                                     "M.IHRBEYANTARIHI FROM %1 JOIN VLQ_MasterData AS M WITH(NOLOCK) ON M.%2 = K.KeyText")
                          .arg(QStringLiteral("%1"), keyColumn),
                      keys, [&](const Rows &ds, int r) {
                           md.find(ds, r);
                           const QString code = md.txt(ds, r, 0);
                           if (!m_parts.contains(code)) {
                               const QString gtip = md.txt(ds, r, 1);
                               // Only an exact "X" sets the embargo flag; a null or another text
                               // leaves it false. The declaration date is parsed here once, so the
                               // readers of a Part get a QDateTime and not the raw column value.
                               m_parts.insert(code, {gtip, md.txt(ds, r, 2), md.txt(ds, r, 3) == u"X", false, true,
                                                     md.txt(ds, r, 4), md.txt(ds, r, 5),
                                                     Database::parseDateTime(md.val(ds, r, 6)), NoktalariSil2(gtip)});
                           }
                       });
        };
        fromMasterData(QStringLiteral("PARCAKODU"), others);
        // The second search is limited to what the first did not find. For items A and B, where A
        // is a PARCAKODU and B is not, missing becomes {B}; a part code thus wins over an equal
        // customer material number. The test works in memory because entries are stored under
        // KeyText, the text as the rows hold it.
        QSet<QString> missing;
        for (const QString &i : std::as_const(others)) {
            if (!m_parts.contains(i))
                missing.insert(i);
        }
        fromMasterData(QStringLiteral("KUNDENMATERIAL"), missing);
    }

    // The part of an item number; null where none was found.
    const Part *find(const QString &itemNo) const
    {
        // The pointer leads into the hash and stays good until the next load. An empty or blank
        // item number was not loaded, so it gives null without a test by the caller.
        const auto it = m_parts.constFind(itemNo);
        return it == m_parts.cend() ? nullptr : &*it;
    }
    // The origin codes of the parts found in the master data.
    QSet<QString> origins() const
    {
        // A set, so that an origin shared by many parts is looked up once when a provider asks
        // codeNames for the country names. It has to be called after load.
        QSet<QString> codes;
        for (const Part &p : m_parts) {
            if (!p.basket && !p.coo.isEmpty())
                codes.insert(p.coo);
        }
        return codes;
    }

private:
    QHash<QString, Part> m_parts;
};

// Counts of non-deleted VLQ_BWH rows by a key column.
QSet<int> bwhKeys(const QString &keyColumn, const QSet<int> &ids, bool onlyActive)
{
    // Collects the ids that have at least one VLQ_BWH row, not how many there are. With
    // onlyActive, rows marked deleted are left out; the "is null" branch is needed because in SQL
    // a null compared with <> 1 is not true and the row would be lost.
    QSet<int> with;
    // %1 and %2 are filled here, and the "%1" put in for %2 remains for the id list. For
    // InvoiceLineID the text becomes "SELECT DISTINCT InvoiceLineID FROM VLQ_BWH WITH(NOLOCK)
    // WHERE InvoiceLineID IN (%1)", followed by the deleted condition if asked for.
    eachById(QStringLiteral("SELECT DISTINCT %1 FROM VLQ_BWH WITH(NOLOCK) WHERE %1 IN (%2)%3")
                 .arg(keyColumn, QStringLiteral("%1"),
                      onlyActive ? QStringLiteral(" AND ((deleted <> 1) or (deleted is null))") : QString()),
             ids, [&](const Rows &ds, int r) { with.insert(num(ds, r, keyColumn)); });
    return with;
}

// ------------------------------------------------------------------ simple yes/no and code texts

class IptalProvider : public ListProvider {
public:
    IptalProvider() : ListProvider({QStringLiteral("IPTALSTR")}) {}
    // The text depends on the row alone, so the inherited prepare, which finds the column, is
    // sufficient.
    void compute(const Dataset &ds, int row, QVariantList &v) override { put(v, m_sIptal, iptalStr(yes(ds, row, m_iptal))); }

private:
    ListColumn m_iptal{this, QStringLiteral("IPTAL")};
    // Slots are found once, while the provider is made. This works in a member initializer because
    // the base class has already received the field list by then; the same holds for the slot
    // members of the other providers.
    const int m_sIptal = slotOf(QStringLiteral("IPTALSTR"));
};

// Shows the name of the partner type and the tax relation. The names of all distinct type codes in
// the block come from one codeNames call, and the result replaces the old hash as a whole, so no
// clear is needed.
class PartnersProvider : public ListProvider {
public:
    PartnersProvider() : ListProvider({QStringLiteral("partnerTypeStr"), QStringLiteral("addrRelationStr")}) {}
    void prepare(const Dataset &ds) override
    {
        ListProvider::prepare(ds);
        m_names = codeNames(QStringLiteral("VLQ_MUHATAPTURLERI"), textsOf(ds, m_type.name));
    }
    void compute(const Dataset &ds, int row, QVariantList &v) override
    {
        // A code without a row in the code table is absent from the hash, and value then returns
        // an empty text.
        put(v, m_sType, m_names.value(txt(ds, row, m_type)));
        // A missing relation does not give an empty text: addrRelationStr answers "Vergi İlişkili"
        // for whatever is not "6", an empty text included.
        put(v, m_sRelation, addrRelationStr(txt(ds, row, m_relation)));
    }

private:
    QHash<QString, QString> m_names;
    ListColumn m_type{this, QStringLiteral("partnerType")};
    ListColumn m_relation{this, QStringLiteral("addrRelation")};
    const int m_sType = slotOf(QStringLiteral("partnerTypeStr"));
    const int m_sRelation = slotOf(QStringLiteral("addrRelationStr"));
};

// The same scheme as for the partner types, with the additional-cost codes named from
// VLQ_FIYATLANDIRMAKOSULLARI. prepare must find the columns before it collects the codes, so the
// base call stands first.
class InvAddCostsProvider : public ListProvider {
public:
    InvAddCostsProvider() : ListProvider({QStringLiteral("typeStr")}) {}
    void prepare(const Dataset &ds) override
    {
        ListProvider::prepare(ds);
        m_names = codeNames(QStringLiteral("VLQ_FIYATLANDIRMAKOSULLARI"), textsOf(ds, m_type.name));
    }
    void compute(const Dataset &ds, int row, QVariantList &v) override { put(v, m_sType, m_names.value(txt(ds, row, m_type))); }

private:
    QHash<QString, QString> m_names;
    ListColumn m_type{this, QStringLiteral("type")};
    const int m_sType = slotOf(QStringLiteral("typeStr"));
};

// Both texts come from the row itself. The flag always gives one of two words, while an unknown
// Varligi code gives an empty text.
class DocumentsProvider : public ListProvider {
public:
    DocumentsProvider() : ListProvider({QStringLiteral("BasvuruSonucuBeklenecekStr"), QStringLiteral("VarligiStr")}) {}
    void compute(const Dataset &ds, int row, QVariantList &v) override
    {
        put(v, m_sBekle, yes(ds, row, m_bekle) ? QStringLiteral("EVET") : QStringLiteral("HAYIR"));
        put(v, m_sVarligi, varligiStr(txt(ds, row, m_varligi)));
    }

private:
    ListColumn m_bekle{this, QStringLiteral("BasvuruSonucuBeklenecek")};
    ListColumn m_varligi{this, QStringLiteral("Varligi")};
    const int m_sBekle = slotOf(QStringLiteral("BasvuruSonucuBeklenecekStr"));
    const int m_sVarligi = slotOf(QStringLiteral("VarligiStr"));
};

// The flags are compared as the text "1" and not through yes, so a null or some other stored value
// shows "-", even one that would count as true elsewhere.
class BwhProvider : public ListProvider {
public:
    BwhProvider() : ListProvider({QStringLiteral("damagedMaterialStr"), QStringLiteral("urgentFlagStr")}) {}
    void compute(const Dataset &ds, int row, QVariantList &v) override
    {
        put(v, m_sDamaged, txt(ds, row, m_damaged) == u"1" ? QStringLiteral("HASARLI") : QStringLiteral("-"));
        put(v, m_sUrgent, txt(ds, row, m_urgent) == u"1" ? QStringLiteral("ACİL") : QStringLiteral("-"));
    }

private:
    ListColumn m_damaged{this, QStringLiteral("damagedMaterial")};
    ListColumn m_urgent{this, QStringLiteral("urgentFlag")};
    const int m_sDamaged = slotOf(QStringLiteral("damagedMaterialStr"));
    const int m_sUrgent = slotOf(QStringLiteral("urgentFlagStr"));
};

class DiibProvider : public ListProvider {
public:
    DiibProvider()
        : ListProvider({QStringLiteral("BelgeKapaliStr"), QStringLiteral("GTIPUyumluStr"), QStringLiteral("KullanimYuzdesi")})
    {
    }
    void compute(const Dataset &ds, int row, QVariantList &v) override
    {
        // A mark for one state only: for an open document nothing is put, and the slot keeps what
        // the caller passed in. The next field is the mirror case and is written only when the
        // flag is not true.
        if (yes(ds, row, m_kapali))
            put(v, m_sKapali, QStringLiteral("KAPALI"));
        if (!yes(ds, row, m_uyumlu))
            put(v, m_sUyumlu, QStringLiteral("UYUMSUZ"));
        // A null amount converts to 0. A remaining 50 of 200 gives 25; a total that is null or 0
        // gives a null percentage, so the cell stays empty and does not show 0.
        put(v, m_sYuzde, kullanimYuzdesi(val(ds, row, m_kalacak).toDouble(), val(ds, row, m_toplam).toDouble()));
    }

private:
    ListColumn m_kapali{this, QStringLiteral("BelgeKapali")};
    ListColumn m_uyumlu{this, QStringLiteral("GTIPUyumlu")};
    ListColumn m_kalacak{this, QStringLiteral("BBSKalacakMiktar")};
    ListColumn m_toplam{this, QStringLiteral("IslemYapilacakToplamMiktar")};
    const int m_sKapali = slotOf(QStringLiteral("BelgeKapaliStr"));
    const int m_sUyumlu = slotOf(QStringLiteral("GTIPUyumluStr"));
    const int m_sYuzde = slotOf(QStringLiteral("KullanimYuzdesi"));
};

// Names the application code from OZELIZINLER and turns the status and the two message flags into
// texts. Only the name needs the database, so it is the only thing prepare loads; the status texts
// come from a fixed mapping.
class PermissionProvider : public ListProvider {
public:
    PermissionProvider()
        : ListProvider({QStringLiteral("applicationCodeStr"), QStringLiteral("applicationStatusStr"),
                        QStringLiteral("basvuruGonderildiStr"), QStringLiteral("sonucGonderildiStr")})
    {
    }
    void prepare(const Dataset &ds) override
    {
        ListProvider::prepare(ds);
        m_names = codeNames(QStringLiteral("OZELIZINLER"), textsOf(ds, m_code.name));
    }
    void compute(const Dataset &ds, int row, QVariantList &v) override
    {
        put(v, m_sCode, m_names.value(txt(ds, row, m_code)));
        put(v, m_sStatus, applicationStatusStr(txt(ds, row, m_status)));
        put(v, m_sBasvuru, yes(ds, row, m_basvuru) ? QStringLiteral("Gönderildi") : QStringLiteral("-"));
        put(v, m_sSonuc, yes(ds, row, m_sonuc) ? QStringLiteral("Gönderildi") : QStringLiteral("-"));
    }

private:
    QHash<QString, QString> m_names;
    ListColumn m_code{this, QStringLiteral("applicationCode")};
    ListColumn m_status{this, QStringLiteral("applicationStatus")};
    ListColumn m_basvuru{this, QStringLiteral("basvuruGonderildi")};
    ListColumn m_sonuc{this, QStringLiteral("sonucGonderildi")};
    const int m_sCode = slotOf(QStringLiteral("applicationCodeStr"));
    const int m_sStatus = slotOf(QStringLiteral("applicationStatusStr"));
    const int m_sBasvuru = slotOf(QStringLiteral("basvuruGonderildiStr"));
    const int m_sSonuc = slotOf(QStringLiteral("sonucGonderildiStr"));
};

// Driven by the table in names(): an entry there yields the calculated field, the column to read
// and the code table that names it. A further coded column needs just one more entry, with no
// change to prepare or compute.
class ParcaVergiRaporProvider : public ListProvider {
    struct Name {
        const char *field;
        const char *column;
        const char *table;
    };
    static const std::vector<Name> &names()
    {
        static const std::vector<Name> n = {
            {"IsBirimiStr", "IsBirimi", "VLQ_ISBIRIMLERI"},
            {"MenseiUlkeStr", "MenseiUlke", "ULKELER"},
            {"TicaretYapilanUlkeStr", "TicaretYapilanUlke", "ULKELER"},
            {"BeyannameKalemMenseiUlkeStr", "BeyannameKalemMenseiUlke", "ULKELER"},
            {"TarifeMenseiUlkeStr", "TarifeMenseiUlke", "ULKELER"},
            {"CIKISULKEKODUSTR", "CIKISULKEKODU", "ULKELER"},
            {"GIDECEULKEKODUSTR", "GIDECEGIULKEKODU", "ULKELER"},
            {"SINIRDAKITASIMASEKLI", "SINIRDAKITASIMASEKLIKODU", "TASIMASEKILLERI"},
            {"DAHILITASIMASEKLI", "DAHILITASIMASEKLIKODU", "TASIMASEKILLERI"},
            {"ODEMEARACI", "ODEMEARACIKODU", "ODEMEARACLARI"},
            {"BEDELLIBEDELSIZADI", "BEDELLIBEDELSIZ", "OZELLIKLER"},
        };
        return n;
    }
    static QStringList allFields()
    {
        QStringList f;
        for (const Name &n : names())
            f << QLatin1String(n.field);
        // HATDURUMUStr is added apart because its texts come from a fixed list in hatDurumuStr and
        // not from a code table, so it has no entry in names().
        return f << QStringLiteral("HATDURUMUStr");
    }
    // One coded column: its slot, its column and the code table's names.
    struct Coded {
        int slot;
        // Held by pointer because a ListColumn cannot be copied and its owner remembers its
        // address. The vector may move its elements while growing; the column itself then stays
        // where it is.
        std::unique_ptr<ListColumn> column;
        QString table;
        // Points into m_tables and is set anew by each prepare. Null until the first one, in which
        // case compute puts an empty text.
        const QHash<QString, QString> *names = nullptr;
    };

public:
    ParcaVergiRaporProvider() : ListProvider(allFields())
    {
        for (const Name &n : names())
            m_coded.push_back({slotOf(QLatin1String(n.field)), std::make_unique<ListColumn>(this, QLatin1String(n.column)),
                               QLatin1String(n.table)});
    }
    void prepare(const Dataset &ds) override
    {
        ListProvider::prepare(ds);
        m_tables.clear();
        // Codes are gathered per table before anything is read. Six columns refer to ULKELER, so
        // their codes form one set and the table is queried for all of them together instead of
        // once per column.
        QHash<QString, QSet<QString>> codes;
        for (const Coded &c : m_coded)
            codes[c.table].unite(textsOf(ds, c.column->name));
        for (auto it = codes.cbegin(); it != codes.cend(); ++it)
            m_tables.insert(it.key(), codeNames(it.key(), it.value()));
        // The pointers are taken in a loop of their own, after the last insert: a QHash may move
        // its values when it grows, and a pointer taken while the tables were still being added
        // could be left dangling.
        for (Coded &c : m_coded) {
            const auto t = m_tables.constFind(c.table);
            c.names = t == m_tables.cend() ? nullptr : &*t;
        }
    }
    void compute(const Dataset &ds, int row, QVariantList &v) override
    {
        for (const Coded &c : m_coded)
            put(v, c.slot, c.names ? c.names->value(txt(ds, row, *c.column)) : QString());
        put(v, m_sHat, hatDurumuStr(val(ds, row, m_hat)));
    }

private:
    std::vector<Coded> m_coded;
    QHash<QString, QHash<QString, QString>> m_tables;
    ListColumn m_hat{this, QStringLiteral("HATDURUMU")};
    const int m_sHat = slotOf(QStringLiteral("HATDURUMUStr"));
};

// Passes the raw value with val and not num, because 0 is a valid code here: num would turn a null
// into 0 and show "Fatura" for a row that has no type.
class AlarmProvider : public ListProvider {
public:
    AlarmProvider() : ListProvider({QStringLiteral("IlgiTipiStr")}) {}
    void compute(const Dataset &ds, int row, QVariantList &v) override { put(v, m_sTipi, ilgiTipiStr(val(ds, row, m_tipi))); }

private:
    ListColumn m_tipi{this, QStringLiteral("IlgiTipi")};
    const int m_sTipi = slotOf(QStringLiteral("IlgiTipiStr"));
};

// As with the alarm type, the value is handed over unconverted so that null stays different from
// code 0, which means "İş Emri".
class AlarmEtkilenenProvider : public ListProvider {
public:
    AlarmEtkilenenProvider() : ListProvider({QStringLiteral("EtkilenenTuruStr")}) {}
    void compute(const Dataset &ds, int row, QVariantList &v) override
    {
        put(v, m_sTuru, etkilenenTuruStr(val(ds, row, m_turu)));
    }

private:
    ListColumn m_turu{this, QStringLiteral("EtkilenenTuru")};
    const int m_sTuru = slotOf(QStringLiteral("EtkilenenTuruStr"));
};

// Shows the name of the uploading user. prepare reads the names of the distinct positive user ids
// of the block in one go; a null or 0 id, or an id without a KULLANICI row, finds nothing in the
// hash and gives an empty text.
class RoyaltiProvider : public ListProvider {
public:
    RoyaltiProvider() : ListProvider({QStringLiteral("YUKLEYENKULLANICIStr")}) {}
    void prepare(const Dataset &ds) override
    {
        ListProvider::prepare(ds);
        m_names.clear();
        LookupColumns c{"KULLANICIID", "ADISOYADI"};
        eachById(QStringLiteral("SELECT KULLANICIID, ADISOYADI FROM KULLANICI WITH(NOLOCK) WHERE KULLANICIID IN (%1)"),
                 idsOf(ds, m_user.name), [&](const Rows &r, int i) {
                     c.find(r, i);
                     m_names.insert(c.num(r, i, 0), c.txt(r, i, 1));
                 });
    }
    void compute(const Dataset &ds, int row, QVariantList &v) override
    {
        put(v, m_sUser, m_names.value(num(ds, row, m_user)));
    }

private:
    QHash<int, QString> m_names;
    ListColumn m_user{this, QStringLiteral("YUKLEYENKULLANICI")};
    const int m_sUser = slotOf(QStringLiteral("YUKLEYENKULLANICIStr"));
};

// ------------------------------------------------------------------ invoices

class InvoiceProvider : public ListProvider {
public:
    InvoiceProvider()
        : ListProvider({QStringLiteral("ATRDURUMUStr"), QStringLiteral("paymentInfoStr"), Deleted, QStringLiteral("bwhStr"),
                        QStringLiteral("AliciKoduStr"), QStringLiteral("AliciAdiStr"), QStringLiteral("AliciUlkeStr"),
                        QStringLiteral("SaticiKoduStr"), QStringLiteral("SaticiAdiStr"), QStringLiteral("SaticiUlkeStr"),
                        QStringLiteral("cooStr")})
    {
    }

    void prepare(const Dataset &ds) override
    {
        ListProvider::prepare(ds);
        // Cleared before the switch below is tested, so that turning the display off cannot leave
        // the values of an earlier block behind.
        m_bwh.clear();
        m_partner.clear();
        m_coo.clear();
        // Decides for the whole block whether the related tables are read. The answer is
        // remembered in m_show, so compute follows the state prepare saw, even if the option
        // changes in between. Without a data module the option counts as off.
        m_show = DM1 && DM1->Show_InvoiceCalculated;
        if (!m_show)
            return;
        const QSet<int> ids = idsOf(ds, m_id.name);
        LookupColumns b{"InvoiceID"};
        eachById(QStringLiteral("SELECT DISTINCT IL.InvoiceID FROM VLQ_BWH AS BWH WITH(NOLOCK) JOIN VLQ_InvoiceLine AS IL "
                                "WITH(NOLOCK) ON IL.InvoiceLineID = BWH.InvoiceLineID WHERE IL.InvoiceID IN (%1)"),
                 ids, [&](const Rows &r, int i) {
                     b.find(r, i);
                     m_bwh.insert(b.num(r, i, 0));
                 });
        LookupColumns p{"InvoiceID", "partnerKind", "addrNo", "addrName", "addrSreet", "addrCtry"};
        // The ORDER BY makes the choice below repeatable: for one invoice and one kind, the
        // partner with the lowest PartnersID is read first and later ones are ignored. An invoice
        // id belongs to one chunk, so ordering within a statement is enough.
        eachById(QStringLiteral("SELECT PartnersID,InvoiceID,%2,addrNo,addrName,addrSreet,addrCtry FROM VLQ_partners "
                                "WITH(NOLOCK) WHERE InvoiceID IN (%1) AND partnerType IN ('AL','SA') ORDER BY PartnersID")
                     .arg(QStringLiteral("%1"), PartnerKind),
                 ids, [&](const Rows &r, int i) {
                     p.find(r, i);
                     // The second half of the key is the kind computed by the statement, "AL" or
                     // "SA", and not the stored partnerType. compute can therefore search with its
                     // own constants, whatever case or trailing blanks the column holds.
                     const auto key = qMakePair(p.num(r, i, 0), p.txt(r, i, 1));
                     if (m_partner.contains(key))
                         return;
                     m_partner.insert(key, {p.txt(r, i, 2), p.txt(r, i, 3) + u' ' + p.txt(r, i, 4), p.txt(r, i, 5)});
                 });
        LookupColumns c{"InvoiceID", "coo"};
        eachById(QStringLiteral("SELECT DISTINCT InvoiceID, coo FROM VLQ_InvoiceLine WITH(NOLOCK) WHERE InvoiceID IN (%1)"), ids,
                 [&](const Rows &r, int i) {
                     c.find(r, i);
                     // DISTINCT makes the length of this list the number of different origins on
                     // the invoice. A line without an origin adds an empty entry of its own, so an
                     // invoice with origins DE and null has two entries.
                     m_coo[c.num(r, i, 0)] << c.txt(r, i, 1);
                 });
    }

    void compute(const Dataset &ds, int row, QVariantList &v) override
    {
        // These three texts need only the row's own columns and are put before the test of m_show,
        // so they appear even when the related data is switched off.
        put(v, m_sAtr, atrDurumuStr(val(ds, row, m_atr)));
        put(v, m_sPayment, paymentText(txt(ds, row, m_paymentType), txt(ds, row, m_bankCode)));
        put(v, m_sDeleted, deletedStr(yes(ds, row, m_deleted)));
        const int id = num(ds, row, m_id);
        if (!m_show || id <= 0)
            return;
        if (m_bwh.contains(id))
            put(v, m_sBwh, Tahliye);
        // One lambda serves buyer and seller; the last three parameters are slots, not values. If
        // the invoice has no partner of that kind, its three fields are left as the caller passed
        // them.
        auto partner = [&](const QString &type, int code, int name, int country) {
            const auto it = m_partner.constFind(qMakePair(id, type));
            if (it == m_partner.cend())
                return;
            put(v, code, it->code);
            put(v, name, it->name);
            put(v, country, it->country);
        };
        partner(Alici, m_sAliciKodu, m_sAliciAdi, m_sAliciUlke);
        partner(Satici, m_sSaticiKodu, m_sSaticiAdi, m_sSaticiUlke);
        const auto coos = m_coo.constFind(id);
        if (coos == m_coo.cend())
            return;
        // A single origin is shown by its code, several as "Çok". For DE on all lines the cell
        // reads DE; for DE and FR it reads "Çok".
        if (coos->size() == 1)
            put(v, m_sCoo, coos->first());
        else if (coos->size() > 1)
            put(v, m_sCoo, QStringLiteral("Çok"));
    }

private:
    struct Partner {
        QString code;
        QString name;
        QString country;
    };
    // Must equal the two texts that the CASE in PartnerKind produces, since both become part of
    // the same hash key.
    const QString Alici = QStringLiteral("AL");
    const QString Satici = QStringLiteral("SA");
    bool m_show = false;
    QSet<int> m_bwh;
    QHash<QPair<int, QString>, Partner> m_partner;
    QHash<int, QStringList> m_coo;
    ListColumn m_atr{this, QStringLiteral("ATRDURUMU")};
    ListColumn m_paymentType{this, QStringLiteral("paymentType")};
    ListColumn m_bankCode{this, QStringLiteral("paymentBankCode")};
    ListColumn m_deleted{this, QStringLiteral("deleted")};
    ListColumn m_id{this, QStringLiteral("InvoiceID")};
    const int m_sAtr = slotOf(QStringLiteral("ATRDURUMUStr"));
    const int m_sPayment = slotOf(QStringLiteral("paymentInfoStr"));
    const int m_sDeleted = slotOf(Deleted);
    const int m_sBwh = slotOf(QStringLiteral("bwhStr"));
    const int m_sAliciKodu = slotOf(QStringLiteral("AliciKoduStr"));
    const int m_sAliciAdi = slotOf(QStringLiteral("AliciAdiStr"));
    const int m_sAliciUlke = slotOf(QStringLiteral("AliciUlkeStr"));
    const int m_sSaticiKodu = slotOf(QStringLiteral("SaticiKoduStr"));
    const int m_sSaticiAdi = slotOf(QStringLiteral("SaticiAdiStr"));
    const int m_sSaticiUlke = slotOf(QStringLiteral("SaticiUlkeStr"));
    const int m_sCoo = slotOf(QStringLiteral("cooStr"));
};

// Serves two lists of invoice lines that differ in a few fields. m_second is fixed when the
// provider is made and selects both the field list and the extra look-up: the first form offers
// the tariff number, the second the warehouse mark.
class InvoiceLineProvider : public ListProvider {
public:
    explicit InvoiceLineProvider(bool second)
        : ListProvider(second ? QStringList{QStringLiteral("MDcooStr"), QStringLiteral("cooNameStr"), Deleted, QStringLiteral("bwhStr")}
                              : QStringList{Deleted, QStringLiteral("MDhsCodeStr"), QStringLiteral("MDcooStr"), QStringLiteral("cooNameStr")}),
          m_second(second)
    {
    }

    void prepare(const Dataset &ds) override
    {
        ListProvider::prepare(ds);
        m_parts.load(textsOf(ds, m_itemNo.name));
        // Needs the parts loaded just before, since the country codes come from them and not from
        // the rows. Reversing the two lines would name the origins of the previous block.
        m_countries = codeNames(QStringLiteral("ULKELER"), m_parts.origins());
        m_bwh.clear();
        // Only the second form has a bwhStr field, so the first is spared the statement; its set
        // stays empty.
        if (m_second)
            m_bwh = bwhKeys(QStringLiteral("InvoiceLineID"), idsOf(ds, m_lineId.name), true);
    }

    void compute(const Dataset &ds, int row, QVariantList &v) override
    {
        put(v, m_sDeleted, deletedStr(yes(ds, row, m_deleted)));
        const QString itemNo = txt(ds, row, m_itemNo);
        if (!itemNo.trimmed().isEmpty()) {
            if (const PartLookup::Part *p = m_parts.find(itemNo)) {
                if (!m_second)
                    put(v, m_sHsCode, p->hsCode);
                // Parts from the basket table carry no origin, so the origin fields are not
                // touched for them. For a master-data part both are written, the name as an empty
                // text if ULKELER does not know the code.
                if (!p->basket) {
                    put(v, m_sCoo, p->coo);
                    const auto country = m_countries.constFind(p->coo);
                    // Writes to the shared data module as a side effect, so DM1 must exist when a
                    // row with a master-data part is computed. The flag is overwritten per such
                    // row and afterwards tells about the last one only.
                    DM1->DegerBulundu = country != m_countries.cend();
                    put(v, m_sCooName, DM1->DegerBulundu ? *country : QString());
                }
            }
        }
        if (m_second && m_bwh.contains(num(ds, row, m_lineId)))
            put(v, m_sBwh, QStringLiteral("Tahliye geldi"));
    }

private:
    bool m_second;
    PartLookup m_parts;
    QHash<QString, QString> m_countries;
    QSet<int> m_bwh;
    ListColumn m_deleted{this, QStringLiteral("deleted")};
    ListColumn m_itemNo{this, QStringLiteral("itemNo")};
    ListColumn m_lineId{this, QStringLiteral("InvoiceLineID")};
    const int m_sDeleted = slotOf(Deleted);
    const int m_sHsCode = slotOf(QStringLiteral("MDhsCodeStr"));
    const int m_sCoo = slotOf(QStringLiteral("MDcooStr"));
    const int m_sCooName = slotOf(QStringLiteral("cooNameStr"));
    const int m_sBwh = slotOf(QStringLiteral("bwhStr"));
};

// MDhsCodeStr and MDAmbargoluStr of the part of each row (invoice lines and
// job-order line selections).
class PartFieldsProvider : public ListProvider {
public:
    // extra lets a derived provider add fields of its own behind the two part fields;
    // JoJoLProvider uses it. Slots are found by name, so the order does not matter to the code
    // here.
    explicit PartFieldsProvider(QStringList extra = {})
        : ListProvider(QStringList{QStringLiteral("MDhsCodeStr"), QStringLiteral("MDAmbargoluStr")} + extra)
    {
    }
    void prepare(const Dataset &ds) override
    {
        ListProvider::prepare(ds);
        m_parts.load(textsOf(ds, m_itemNo.name));
    }
    void compute(const Dataset &ds, int row, QVariantList &v) override
    {
        // An empty item number and an unknown one both give null, and both part fields then stay
        // as passed in. A known part gets one of the two embargo texts, so an unset field means
        // "no part found", not "no embargo".
        const PartLookup::Part *p = m_parts.find(txt(ds, row, m_itemNo));
        if (!p)
            return;
        put(v, m_sHsCode, p->hsCode);
        put(v, m_sAmbargolu, p->ambargolu ? QStringLiteral("Ambargolu") : QStringLiteral("Ambargosuz"));
    }

protected:
    PartLookup m_parts;
    ListColumn m_itemNo{this, QStringLiteral("itemNo")};

private:
    const int m_sHsCode = slotOf(QStringLiteral("MDhsCodeStr"));
    const int m_sAmbargolu = slotOf(QStringLiteral("MDAmbargoluStr"));
};

// ------------------------------------------------------------------ job orders

class JobOrderProvider : public ListProvider {
public:
    JobOrderProvider()
        : ListProvider({QStringLiteral("paymentTypeStr"), QStringLiteral("SaticilarStr"), Deleted,
                        QStringLiteral("rdc_AciklamaStr"), QStringLiteral("decl_statuStr"), QStringLiteral("rdc_statuStr")})
    {
    }

    void prepare(const Dataset &ds) override
    {
        ListProvider::prepare(ds);
        m_payments.clear();
        m_invoices.clear();
        m_partners.clear();
        m_redress.clear();
        const QSet<int> ids = idsOf(ds, m_id.name);
        QSet<int> invoiceIds;
        LookupColumns l{"JobOrderID", "paymentType", "paymentBankCode", "InvoiceID"};
        // The LEFT JOIN keeps lines whose invoice is missing. Such a line arrives with an empty
        // payment type and bank code, so jobOrderPaymentStr treats it as a payment still
        // outstanding and the job order shows "-".
        eachById(QStringLiteral("SELECT JL.JobOrderID,JL.JobOrderLineID,JL.invGUID,I.InvoiceID,I.paymentType,I.paymentBankCode "
                                "FROM VLQ_JobOrderLine AS JL WITH(NOLOCK) LEFT JOIN VLQ_Invoice AS I WITH(NOLOCK) "
                                "ON JL.invGUID = I.invGUID WHERE JL.JobOrderID IN (%1) "
                                "AND ((JL.deleted <> 1) or (JL.deleted is null)) ORDER BY JL.JobOrderLineID"),
                 ids, [&](const Rows &r, int i) {
                     l.find(r, i);
                     const int jo = l.num(r, i, 0);
                     m_payments[jo] << qMakePair(l.txt(r, i, 1), l.txt(r, i, 2));
                     // A line without an invoice gives a null InvoiceID, read as 0, and is kept
                     // out of both sets. invoiceIds gathers the invoices of all job orders for the
                     // next statement, which is why the lines have to be read first.
                     const int inv = l.num(r, i, 3);
                     if (inv > 0) {
                         m_invoices[jo].insert(inv);
                         invoiceIds.insert(inv);
                     }
                 });
        LookupColumns p{"InvoiceID", "partnerKind", "addrNo", "addrName", "addrSreet"};
        eachById(QStringLiteral("SELECT DISTINCT InvoiceID,%2,addrNo,addrName,addrSreet FROM VLQ_Partners WITH(NOLOCK) "
                                "WHERE partnerType IN ('SA','AL') AND InvoiceID IN (%1)")
                     .arg(QStringLiteral("%1"), PartnerKind),
                 invoiceIds, [&](const Rows &r, int i) {
                     p.find(r, i);
                     // Partners are kept as lists of number, name and street, in this order;
                     // compute compares the whole list and shows positions 1 and 2.
                     m_partners[qMakePair(p.num(r, i, 0), p.txt(r, i, 1))]
                         << QStringList{p.txt(r, i, 2), p.txt(r, i, 3), p.txt(r, i, 4)};
                 });
        LookupColumns d{"JobOrderID", "Tipi", "Statu"};
        eachById(QStringLiteral("SELECT JobOrderID,Tipi,Statu,RedreseGelisZamani FROM VLQ_Redrese WITH(NOLOCK) "
                                "WHERE JobOrderID IN (%1) ORDER BY RedreseGelisZamani DESC"),
                 ids, [&](const Rows &r, int i) {
                     d.find(r, i);
                     const int jo = d.num(r, i, 0);
                     // The statement delivers the newest arrival first, so the first row of a job
                     // order is its latest one and the older ones are skipped. Changing the sort
                     // order would change which entry is shown.
                     if (!m_redress.contains(jo))
                         m_redress.insert(jo, qMakePair(d.num(r, i, 1), d.num(r, i, 2)));
                 });
    }

    void compute(const Dataset &ds, int row, QVariantList &v) override
    {
        const int id = num(ds, row, m_id);
        // A job order without undeleted lines has no entry, and the empty list that value returns
        // leads to "Ödemesiz".
        put(v, m_sPayment, jobOrderPaymentStr(m_payments.value(id)));
        const QSet<int> invoices = m_invoices.value(id);
        if (!invoices.isEmpty()) {
            // For an import ("IM") the sellers are of interest; for whatever other process type,
            // an empty one included, the buyers are taken.
            const QString type = txt(ds, row, m_processType) == u"IM" ? QStringLiteral("SA") : QStringLiteral("AL");
            // Brings the partners of all invoices together and removes repeats. Two invoices with
            // the same number, name and street give one entry, shown as "name - street"; a
            // difference in just one of the three already makes it two and shows "ÇOKLU
            // SATICI/ALICI".
            QSet<QStringList> distinct;
            for (int inv : invoices) {
                for (const QStringList &p : m_partners.value(qMakePair(inv, type)))
                    distinct.insert(p);
            }
            if (distinct.size() == 1)
                put(v, m_sSaticilar, QString(distinct.cbegin()->at(1) + QStringLiteral(" - ") + distinct.cbegin()->at(2)));
            else if (distinct.size() > 1)
                put(v, m_sSaticilar, QStringLiteral("ÇOKLU SATICI/ALICI"));
        }
        put(v, m_sDeleted, deletedStr(yes(ds, row, m_deleted)));
        const auto it = m_redress.constFind(id);
        if (it != m_redress.cend()) {
            const bool answered = it->second != 0;
            // first is Tipi and second is Statu, both read with null as 0. Tipi decides which
            // status field is written: 1 and 0 give "DC Geldi" and decl_statuStr 0, while 0 and 1
            // give "Redrese Cevaplandı" and rdc_statuStr 1. The other status field stays unset.
            if (it->first != 0) {
                put(v, m_sAciklama, answered ? QStringLiteral("DC Cevaplandı") : QStringLiteral("DC Geldi"));
                put(v, m_sDeclStatu, answered ? 1 : 0);
            } else {
                put(v, m_sAciklama, answered ? QStringLiteral("Redrese Cevaplandı") : QStringLiteral("Redrese Geldi"));
                put(v, m_sRdcStatu, answered ? 1 : 0);
            }
        }
    }

private:
    QHash<int, QList<QPair<QString, QString>>> m_payments;
    QHash<int, QSet<int>> m_invoices;
    QHash<QPair<int, QString>, QList<QStringList>> m_partners;
    QHash<int, QPair<int, int>> m_redress;
    ListColumn m_id{this, QStringLiteral("JobOrderID")};
    ListColumn m_processType{this, QStringLiteral("processType")};
    ListColumn m_deleted{this, QStringLiteral("deleted")};
    const int m_sPayment = slotOf(QStringLiteral("paymentTypeStr"));
    const int m_sSaticilar = slotOf(QStringLiteral("SaticilarStr"));
    const int m_sDeleted = slotOf(Deleted);
    const int m_sAciklama = slotOf(QStringLiteral("rdc_AciklamaStr"));
    const int m_sDeclStatu = slotOf(QStringLiteral("decl_statuStr"));
    const int m_sRdcStatu = slotOf(QStringLiteral("rdc_statuStr"));
};

// Adds the invoice number and four flag texts to job-order lines. The number is found through the
// invoice's GUID, which the database compares, so the hash is keyed by the GUID text as it stands
// in the row.
class JobOrderLineProvider : public ListProvider {
public:
    JobOrderLineProvider()
        : ListProvider({QStringLiteral("InvoiceNoStr"), QStringLiteral("RedreseIleCikarildiStr"), QStringLiteral("removedLineStr"),
                        QStringLiteral("urgentFlagStr"), Deleted})
    {
    }
    void prepare(const Dataset &ds) override
    {
        ListProvider::prepare(ds);
        m_invoiceNo.clear();
        LookupColumns c{"KeyText", "InvoiceNo"};
        eachByKey(QStringLiteral("SELECT K.KeyText, I.InvoiceID, I.InvoiceNo FROM %1 JOIN VLQ_Invoice AS I WITH(NOLOCK) "
                                 "ON I.invGUID = K.KeyText ORDER BY I.InvoiceID"),
                  textsOf(ds, m_guid.name), [&](const Rows &r, int i) {
                       c.find(r, i);
                       const QString g = c.txt(r, i, 0);
                       // Several invoices may carry the same GUID; sorted by InvoiceID, the one
                       // with the lowest id is read first and stays.
                       if (!m_invoiceNo.contains(g))
                           m_invoiceNo.insert(g, c.txt(r, i, 1));
                   });
    }
    void compute(const Dataset &ds, int row, QVariantList &v) override
    {
        // A row whose line id is null or 0 gets no invoice number at all, even if its GUID is
        // known. With an id but an unknown GUID, an empty text is written.
        if (num(ds, row, m_lineId) > 0)
            put(v, m_sInvoiceNo, m_invoiceNo.value(txt(ds, row, m_guid)));
        put(v, m_sRedrese, yes(ds, row, m_redrese) ? QStringLiteral("EVET") : QStringLiteral("-"));
        put(v, m_sRemoved, yes(ds, row, m_removed) ? QStringLiteral("Çıkarıldı") : QStringLiteral("Çıkarılmadı"));
        put(v, m_sUrgent, yes(ds, row, m_urgent) ? QStringLiteral("Acil") : QStringLiteral("Acil Değil"));
        put(v, m_sDeleted, deletedStr(yes(ds, row, m_deleted)));
    }

private:
    QHash<QString, QString> m_invoiceNo;
    ListColumn m_guid{this, QStringLiteral("invGUID")};
    ListColumn m_lineId{this, QStringLiteral("JobOrderLineID")};
    ListColumn m_redrese{this, QStringLiteral("RedreseIleCikarildi")};
    ListColumn m_removed{this, QStringLiteral("removedLine")};
    ListColumn m_urgent{this, QStringLiteral("urgentFlag")};
    ListColumn m_deleted{this, QStringLiteral("deleted")};
    const int m_sInvoiceNo = slotOf(QStringLiteral("InvoiceNoStr"));
    const int m_sRedrese = slotOf(QStringLiteral("RedreseIleCikarildiStr"));
    const int m_sRemoved = slotOf(QStringLiteral("removedLineStr"));
    const int m_sUrgent = slotOf(QStringLiteral("urgentFlagStr"));
    const int m_sDeleted = slotOf(Deleted);
};

class JobOrderLine2Provider : public ListProvider {
public:
    JobOrderLine2Provider()
        : ListProvider({QStringLiteral("addrNoStr"), QStringLiteral("addrCtryStr"), QStringLiteral("addrNameStr"),
                        QStringLiteral("addrAdresStr"), QStringLiteral("VINNUMBERStr"), QStringLiteral("ENGINENUMBERStr"),
                        QStringLiteral("itemNoStr"), QStringLiteral("hvthsCodeStr"), QStringLiteral("mdhsCodeStr"),
                        QStringLiteral("billOfLadingStr"), QStringLiteral("InvoiceNoStr"), QStringLiteral("paymentTypeStr"),
                        QStringLiteral("removedLineStr"), QStringLiteral("urgentFlagStr"), Deleted, QStringLiteral("bwhSTR")})
    {
    }

    // The look-ups build on each other: invoices give the ids for the partners, invoice lines give
    // the item numbers for the parts, and the parts are then attached to the lines. Only the
    // warehouse marks at the end are independent of what was read before them.
    void prepare(const Dataset &ds) override
    {
        ListProvider::prepare(ds);
        m_invoice.clear();
        m_partner.clear();
        m_line.clear();
        m_bwh.clear();
        const QSet<QString> guids = textsOf(ds, m_guid.name);
        QSet<int> invoiceIds;
        LookupColumns c{"KeyText", "InvoiceID", "InvoiceType", "InvoiceNo", "paymentType", "paymentBankCode", "billOfLading"};
        eachByKey(QStringLiteral("SELECT K.KeyText, I.InvoiceID, I.InvoiceType, I.InvoiceNo, I.paymentType, I.paymentBankCode, "
                                 "I.billOfLading FROM %1 JOIN VLQ_Invoice AS I WITH(NOLOCK) ON I.invGUID = K.KeyText "
                                 "ORDER BY I.InvoiceID "),
                  guids, [&](const Rows &r, int i) {
                       c.find(r, i);
                       const QString g = c.txt(r, i, 0);
                       // Keeps the invoice with the lowest InvoiceID per GUID. The early return
                       // also keeps the ids of the skipped invoices out of invoiceIds, so no
                       // partners are fetched for them.
                       if (m_invoice.contains(g))
                           return;
                       const int id = c.num(r, i, 1);
                       invoiceIds.insert(id);
                       const QString type = c.txt(r, i, 2);
                       // The partner to show is settled here from the invoice type: IM gives "SA",
                       // EX gives "AL", and another type an empty text, for which compute shows no
                       // partner. The payment text is also formed once per invoice and not again
                       // for each row.
                       m_invoice.insert(g, {id, type == u"IM" ? QStringLiteral("SA") : type == u"EX" ? QStringLiteral("AL") : QString(),
                                            c.txt(r, i, 3), paymentText(c.txt(r, i, 4), c.txt(r, i, 5)), c.txt(r, i, 6)});
                   });
        LookupColumns p{"InvoiceID", "partnerKind", "addrNo", "addrCtry", "addrName", "addrSreet", "addrCity"};
        eachById(QStringLiteral("SELECT PartnersID, InvoiceID, %2, addrNo, addrCtry, addrName, addrSreet, addrCity "
                                "FROM VLQ_Partners WITH(NOLOCK) WHERE partnerType IN ('SA','AL') AND InvoiceID IN (%1) "
                                "ORDER BY PartnersID")
                     .arg(QStringLiteral("%1"), PartnerKind),
                 invoiceIds, [&](const Rows &r, int i) {
                     p.find(r, i);
                     const auto key = qMakePair(p.num(r, i, 0), p.txt(r, i, 1));
                     if (!m_partner.contains(key))
                         m_partner.insert(key, {p.txt(r, i, 2), p.txt(r, i, 3), p.txt(r, i, 4), p.txt(r, i, 5) + u' ' + p.txt(r, i, 6)});
                 });
        QSet<QString> items;
        LookupColumns l{"KeyText", "line_No", "itemNo", "VINNUMBER", "ENGINENUMBER", "hsCode"};
        eachByKey(QStringLiteral("SELECT K.KeyText, IL.InvoiceLineID, IL.line_No, IL.hsCode, IL.itemNo, IL.VINNUMBER, "
                                 "IL.ENGINENUMBER FROM %1 JOIN VLQ_Invoice AS I WITH(NOLOCK) ON I.invGUID = K.KeyText "
                                 "JOIN VLQ_InvoiceLine AS IL WITH(NOLOCK) ON IL.InvoiceID = I.InvoiceID ORDER BY IL.InvoiceLineID"),
                  guids, [&](const Rows &r, int i) {
                       l.find(r, i);
                       // Lines are identified by GUID and line number, which is what a job-order
                       // line knows about them. If the pair occurs more than once, the lowest
                       // InvoiceLineID wins, because the rows are sorted by it.
                       const auto key = qMakePair(l.txt(r, i, 0), l.num(r, i, 1));
                       if (m_line.contains(key))
                           return;
                       const QString item = l.txt(r, i, 2);
                       items.insert(item);
                       // The part is still null here: the item numbers are only being collected,
                       // and the parts are loaded once the whole set is known.
                       m_line.insert(key, {l.txt(r, i, 3), l.txt(r, i, 4), item, l.txt(r, i, 5), nullptr});
                   });
        m_parts.load(items);
        // Must follow load, which rebuilds the hash these pointers lead into. They stay usable in
        // compute because m_parts is not loaded again before the next prepare, and that one clears
        // m_line as well.
        for (Line &line : m_line)
            line.part = m_parts.find(line.itemNo);
        LookupColumns b{"KeyText", "line_No"};
        eachByKey(QStringLiteral("SELECT DISTINCT K.KeyText, IL.line_No FROM %1 JOIN VLQ_Invoice AS I WITH(NOLOCK) "
                                 "ON I.invGUID = K.KeyText JOIN VLQ_InvoiceLine AS IL WITH(NOLOCK) ON I.InvoiceID = IL.InvoiceID "
                                 "JOIN VLQ_BWH AS BWH WITH(NOLOCK) ON BWH.InvoiceLineID = IL.InvoiceLineID "
                                 "WHERE ((BWH.deleted <> 1) or (BWH.deleted is null))"),
                  guids, [&](const Rows &r, int i) {
                       b.find(r, i);
                       m_bwh.insert(qMakePair(b.txt(r, i, 0), b.num(r, i, 1)));
                   });
    }

    void compute(const Dataset &ds, int row, QVariantList &v) override
    {
        const QString guid = txt(ds, row, m_guid);
        const int lineNo = num(ds, row, m_lineNo);
        // An empty GUID was not among the keys that were looked up, so it is answered as not found
        // without searching. The rest of the block then leaves the invoice, partner and line
        // fields untouched.
        const auto inv = guid.isEmpty() ? m_invoice.cend() : m_invoice.constFind(guid);
        if (inv != m_invoice.cend()) {
            const Invoice &i = *inv;
            const auto p = i.partnerKind.isEmpty() ? m_partner.cend() : m_partner.constFind(qMakePair(i.id, i.partnerKind));
            if (p != m_partner.cend()) {
                put(v, m_sAddrNo, p->no);
                put(v, m_sAddrCtry, p->country);
                put(v, m_sAddrName, p->name);
                put(v, m_sAddrAdres, p->address);
            }
            // Searched only below a found invoice, but independently of the partner: a line can be
            // shown without a partner and the reverse.
            const auto l = m_line.constFind(qMakePair(guid, lineNo));
            if (l != m_line.cend()) {
                put(v, m_sVin, l->vin);
                put(v, m_sEngine, l->engine);
                put(v, m_sItemNo, l->itemNo);
                // Two tariff numbers stand side by side: hvthsCodeStr is the one on the invoice
                // line itself, mdhsCodeStr the one of the part in basket or master data, without
                // its dots.
                put(v, m_sHvtHsCode, l->hsCode);
                if (l->part)
                    put(v, m_sMdHsCode, l->part->hsCode);
            }
            put(v, m_sBillOfLading, i.billOfLading);
            put(v, m_sInvoiceNo, i.number);
            put(v, m_sPayment, i.payment);
        }
        put(v, m_sRemoved, yes(ds, row, m_removed) ? QStringLiteral("Çıkarıldı") : QStringLiteral("Çıkarılmadı"));
        put(v, m_sUrgent, yes(ds, row, m_urgent) ? QStringLiteral("Acil") : QStringLiteral("Acil Değil"));
        put(v, m_sDeleted, deletedStr(yes(ds, row, m_deleted)));
        // Stands outside the invoice block, since the marks were read by a statement of their own.
        // A null line number reads as 0 and is refused here.
        if (!guid.isEmpty() && lineNo > 0 && m_bwh.contains(qMakePair(guid, lineNo)))
            put(v, m_sBwh, Tahliye);
    }

private:
    struct Invoice {
        int id;
        QString partnerKind; // the partner shown: the seller of an import, the buyer of an export
        QString number;
        QString payment;
        QString billOfLading;
    };
    struct Partner {
        QString no;
        QString country;
        QString name;
        QString address;
    };
    struct Line {
        QString vin;
        QString engine;
        QString itemNo;
        QString hsCode;
        const PartLookup::Part *part; // in m_parts; null where none was found
    };
    QHash<QString, Invoice> m_invoice;
    QHash<QPair<int, QString>, Partner> m_partner;
    QHash<QPair<QString, int>, Line> m_line;
    QSet<QPair<QString, int>> m_bwh;
    PartLookup m_parts;
    ListColumn m_guid{this, QStringLiteral("invGUID")};
    ListColumn m_lineNo{this, QStringLiteral("line_No")};
    ListColumn m_removed{this, QStringLiteral("removedLine")};
    ListColumn m_urgent{this, QStringLiteral("urgentFlag")};
    ListColumn m_deleted{this, QStringLiteral("deleted")};
    const int m_sAddrNo = slotOf(QStringLiteral("addrNoStr"));
    const int m_sAddrCtry = slotOf(QStringLiteral("addrCtryStr"));
    const int m_sAddrName = slotOf(QStringLiteral("addrNameStr"));
    const int m_sAddrAdres = slotOf(QStringLiteral("addrAdresStr"));
    const int m_sVin = slotOf(QStringLiteral("VINNUMBERStr"));
    const int m_sEngine = slotOf(QStringLiteral("ENGINENUMBERStr"));
    const int m_sItemNo = slotOf(QStringLiteral("itemNoStr"));
    const int m_sHvtHsCode = slotOf(QStringLiteral("hvthsCodeStr"));
    const int m_sMdHsCode = slotOf(QStringLiteral("mdhsCodeStr"));
    const int m_sBillOfLading = slotOf(QStringLiteral("billOfLadingStr"));
    const int m_sInvoiceNo = slotOf(QStringLiteral("InvoiceNoStr"));
    const int m_sPayment = slotOf(QStringLiteral("paymentTypeStr"));
    const int m_sRemoved = slotOf(QStringLiteral("removedLineStr"));
    const int m_sUrgent = slotOf(QStringLiteral("urgentFlagStr"));
    const int m_sDeleted = slotOf(Deleted);
    const int m_sBwh = slotOf(QStringLiteral("bwhSTR"));
};

// Extends the part fields with the invoice's numbers and the line's quantities. Both overrides
// call the version of PartFieldsProvider: in prepare first, because it finds the columns, in
// compute last, where the order is free since the fields differ.
class JoJoLProvider : public PartFieldsProvider {
public:
    JoJoLProvider()
        : PartFieldsProvider({QStringLiteral("InvoiceNoStr"), QStringLiteral("BTBFormNoStr"), QStringLiteral("paymentTypeStr"),
                              QStringLiteral("quantityStr"), QStringLiteral("nWeightStr"), QStringLiteral("gWeightStr"),
                              QStringLiteral("amountStr")})
    {
    }

    void prepare(const Dataset &ds) override
    {
        PartFieldsProvider::prepare(ds);
        m_invoice.clear();
        m_line.clear();
        QSet<int> invoiceIds;
        LookupColumns c{"KeyText", "InvoiceID", "InvoiceNo", "BTBFormNo", "paymentType"};
        eachByKey(QStringLiteral("SELECT K.KeyText, I.InvoiceID, I.InvoiceNo, I.BTBFormNo, I.paymentType FROM %1 "
                                 "JOIN VLQ_Invoice AS I WITH(NOLOCK) ON I.invGUID = K.KeyText ORDER BY I.InvoiceID "),
                  textsOf(ds, m_guid.name), [&](const Rows &r, int i) {
                       c.find(r, i);
                       const QString g = c.txt(r, i, 0);
                       if (m_invoice.contains(g))
                           return;
                       const int id = c.num(r, i, 1);
                       invoiceIds.insert(id);
                       m_invoice.insert(g, {id, c.txt(r, i, 2), c.txt(r, i, 3), c.txt(r, i, 4)});
                   });
        LookupColumns l{"InvoiceID", "line_No", "quantity", "nWeight", "gWeight", "amount"};
        // Read by InvoiceID and not by GUID, so the invoices have to be known first. Rows come
        // sorted by InvoiceLineID, and the first one of an invoice and line number is kept.
        eachById(QStringLiteral("SELECT InvoiceLineID, InvoiceID, line_No, nWeight, gWeight, quantity,amount FROM VLQ_InvoiceLine "
                                "WITH(NOLOCK) WHERE InvoiceID IN (%1) ORDER BY InvoiceLineID"),
                 invoiceIds, [&](const Rows &r, int i) {
                     l.find(r, i);
                     const auto key = qMakePair(l.num(r, i, 0), l.num(r, i, 1));
                     if (!m_line.contains(key))
                         m_line.insert(key, {l.val(r, i, 2).toDouble(), l.val(r, i, 3).toDouble(), l.val(r, i, 4).toDouble(),
                                             l.val(r, i, 5).toDouble()});
                 });
    }

    void compute(const Dataset &ds, int row, QVariantList &v) override
    {
        // Invoice data is shown only for rows that belong to a job order. The part fields below
        // the block do not depend on it and are filled for other rows too.
        if (num(ds, row, m_jobOrderId) > 0) {
            const auto inv = m_invoice.constFind(txt(ds, row, m_guid));
            if (inv != m_invoice.cend()) {
                put(v, m_sInvoiceNo, inv->number);
                put(v, m_sBtb, inv->btbFormNo);
                // Shows the stored payment type code as it is, unlike JobOrderLine2Provider, whose
                // field of the same name holds the text made by paymentText.
                put(v, m_sPayment, inv->paymentType);
                const auto l = m_line.constFind(qMakePair(inv->id, num(ds, row, m_lineNo)));
                if (l != m_line.cend()) {
                    put(v, m_sQuantity, l->quantity);
                    put(v, m_sNWeight, l->nWeight);
                    put(v, m_sGWeight, l->gWeight);
                    put(v, m_sAmount, l->amount);
                }
            }
        }
        PartFieldsProvider::compute(ds, row, v);
    }

private:
    struct Invoice {
        int id;
        QString number;
        QString btbFormNo;
        QString paymentType;
    };
    struct Line {
        double quantity;
        double nWeight;
        double gWeight;
        double amount;
    };
    QHash<QString, Invoice> m_invoice;
    QHash<QPair<int, int>, Line> m_line;
    ListColumn m_guid{this, QStringLiteral("invGUID")};
    ListColumn m_jobOrderId{this, QStringLiteral("JobOrderID")};
    ListColumn m_lineNo{this, QStringLiteral("line_No")};
    const int m_sInvoiceNo = slotOf(QStringLiteral("InvoiceNoStr"));
    const int m_sBtb = slotOf(QStringLiteral("BTBFormNoStr"));
    const int m_sPayment = slotOf(QStringLiteral("paymentTypeStr"));
    const int m_sQuantity = slotOf(QStringLiteral("quantityStr"));
    const int m_sNWeight = slotOf(QStringLiteral("nWeightStr"));
    const int m_sGWeight = slotOf(QStringLiteral("gWeightStr"));
    const int m_sAmount = slotOf(QStringLiteral("amountStr"));
};

// Export-declaration data of an invoice line: the exporter-declaration list,
// then the invoice, then the part's master data.
class PdInvoiceLineProvider : public ListProvider {
public:
    // Three fields that are filled from one source together. The sources are asked in a fixed
    // order in compute, and one counts as an answer only if its declaration type is not empty.
    PdInvoiceLineProvider()
        : ListProvider({QStringLiteral("ihrBeyanTipiStr"), QStringLiteral("ihrBeyanNoStr"), QStringLiteral("ihrBeyanTarihiStr")})
    {
    }

    void prepare(const Dataset &ds) override
    {
        ListProvider::prepare(ds);
        m_list.clear();
        m_invoice.clear();
        QSet<QStringList> pairs;
        // Collects pairs and therefore walks the rows itself, as textsOf gathers one column only.
        // The range is the block being computed, limited by the number of records in case it
        // reaches past the end.
        for (int r = ds.calcFromRow(); r < ds.calcToRow() && r < ds.recordCount(); ++r) {
            const QString n = ds.value(r, m_delNoteNo.index).toString();
            // A row without a delivery note cannot be in the list and is skipped. An empty item
            // number is kept in the pair, as the note alone decides whether to ask.
            if (!n.isEmpty())
                pairs.insert({n, ds.value(r, m_itemNo.index).toString()});
        }
        LookupColumns c{"Key1", "Key2", "IHRBEYANTIPI", "IHRBEYANNO", "IHRBEYANTARIHI"};
        eachByKeys(QStringLiteral("SELECT K.Key1, K.Key2, B.IHRBEYANTIPI, B.IHRBEYANNO, B.IHRBEYANTARIHI FROM %1 "
                                  "JOIN VLQ_IhrBeyan AS B ON B.IRSALIYENO = K.Key1 AND B.PARCANO = K.Key2 ORDER BY B.IHRBEYANID"),
                   pairs, [&](const Rows &r, int i) {
                       c.find(r, i);
                       const auto key = qMakePair(c.txt(r, i, 0), c.txt(r, i, 1));
                       // The first declaration by IHRBEYANID is kept per pair of delivery note and
                       // item. The values stay QVariants, so that the type can be tested for
                       // emptiness and the date parsed only when it is shown.
                       if (!m_list.contains(key))
                           m_list.insert(key, {c.val(r, i, 2), c.val(r, i, 3), c.val(r, i, 4)});
                   });
        LookupColumns inv{"InvoiceID", "IHRBEYANTIPI", "IHRBEYANNO", "IHRBEYANTARIHI"};
        eachById(QStringLiteral("SELECT InvoiceID,IHRBEYANTIPI,IHRBEYANNO,IHRBEYANTARIHI FROM VLQ_Invoice WITH(NOLOCK) "
                                "WHERE InvoiceID IN (%1)"),
                 idsOf(ds, m_invoiceId.name), [&](const Rows &r, int i) {
                     inv.find(r, i);
                     m_invoice.insert(inv.num(r, i, 0), {inv.val(r, i, 1), inv.val(r, i, 2), inv.val(r, i, 3)});
                 });
        // The parts are loaded for all rows, although they are the last resort, because which rows
        // will need them is known only in compute.
        m_parts.load(textsOf(ds, m_itemNo.name));
    }

    void compute(const Dataset &ds, int row, QVariantList &v) override
    {
        auto show = [&](const QVariant &type, const QVariant &no, const QVariant &date) {
            put(v, m_sTipi, type.isNull() ? QString() : type.toString());
            put(v, m_sNo, no.isNull() ? QString() : no.toString());
            put(v, m_sTarihi, Database::parseDateTime(date));
        };
        const QString itemNo = txt(ds, row, m_itemNo);
        const auto listed = m_list.constFind(qMakePair(txt(ds, row, m_delNoteNo), itemNo));
        if (listed != m_list.cend()) {
            // A listed declaration is put even when its type is empty; the search then goes on.
            // With an empty type and number 123, the cell keeps 123 unless the invoice or the part
            // has a type, in which case their three values replace it.
            show(listed->at(0), listed->at(1), listed->at(2));
            if (!listed->at(0).toString().isEmpty())
                return;
        }
        const auto inv = m_invoice.constFind(num(ds, row, m_invoiceId));
        // An invoice counts only with a type. One that has just a number or a date is passed over
        // without being shown, unlike an entry of the list above.
        if (inv != m_invoice.cend() && !inv->at(0).toString().isEmpty()) {
            show(inv->at(0), inv->at(1), inv->at(2));
            return;
        }
        const PartLookup::Part *p = m_parts.find(itemNo);
        if (p && !p->beyanTipi.isEmpty()) {
            put(v, m_sTipi, p->beyanTipi);
            put(v, m_sNo, p->beyanNo);
            // Already a QDateTime, parsed while the parts were loaded, so it does not pass through
            // show, which parses raw column values.
            put(v, m_sTarihi, p->beyanTarihi);
        }
    }

private:
    QHash<QPair<QString, QString>, QVariantList> m_list;
    QHash<int, QVariantList> m_invoice;
    PartLookup m_parts;
    ListColumn m_delNoteNo{this, QStringLiteral("delNoteNo")};
    ListColumn m_itemNo{this, QStringLiteral("itemNo")};
    ListColumn m_invoiceId{this, QStringLiteral("InvoiceID")};
    const int m_sTipi = slotOf(QStringLiteral("ihrBeyanTipiStr"));
    const int m_sNo = slotOf(QStringLiteral("ihrBeyanNoStr"));
    const int m_sTarihi = slotOf(QStringLiteral("ihrBeyanTarihiStr"));
};

// ------------------------------------------------------------------ pre-declarations

class PreDeclarationLineProvider : public ListProvider {
public:
    // Serves the two lists of pre-declaration lines. The second shows the warehouse mark, the
    // first the two merge marks; the other nine fields are common. Slots that a form lacks are -1,
    // but compute also tests m_second to avoid the work.
    explicit PreDeclarationLineProvider(bool second)
        : ListProvider(second ? QStringList{QStringLiteral("InvoiceLineStr"), QStringLiteral("InvoiceNoStr"),
                                            QStringLiteral("invGUIDStr"), QStringLiteral("itemNoStr"), QStringLiteral("paymentTypeStr"),
                                            QStringLiteral("jobOrderLineStr"), QStringLiteral("HVTJobOrderIDStr"),
                                            QStringLiteral("JobOrderIDStr"), QStringLiteral("lineFOCFlagStr"), QStringLiteral("bwhStr")}
                              : QStringList{QStringLiteral("InvoiceLineStr"), QStringLiteral("InvoiceNoStr"),
                                            QStringLiteral("invGUIDStr"), QStringLiteral("itemNoStr"), QStringLiteral("paymentTypeStr"),
                                            QStringLiteral("jobOrderLineStr"), QStringLiteral("HVTJobOrderIDStr"),
                                            QStringLiteral("JobOrderIDStr"), QStringLiteral("lineFOCFlagStr"),
                                            QStringLiteral("BirlestirilmesinStr"), QStringLiteral("MDBirleştirilmesinStr")}),
          m_second(second)
    {
    }

    void prepare(const Dataset &ds) override
    {
        ListProvider::prepare(ds);
        m_invoiceLines.clear();
        m_jobOrderLines.clear();
        m_bwh.clear();
        m_noMerge.clear();
        LookupColumns il{"InvoiceLineID", "line_No", "InvoiceNo", "invGUID", "itemNo", "paymentType"};
        // The LEFT JOIN returns an invoice line even if its invoice is missing; its number, GUID
        // and payment type are then empty while line and item number are still shown.
        eachById(QStringLiteral("SELECT IL.InvoiceLineID, IL.line_No, IL.itemNo, I.InvoiceNo, I.invGUID, I.paymentType "
                                "FROM VLQ_InvoiceLine AS IL WITH(NOLOCK) LEFT JOIN VLQ_Invoice AS I WITH(NOLOCK) "
                                "ON I.InvoiceID = IL.InvoiceID WHERE IL.InvoiceLineID IN (%1)"),
                 idsOf(ds, m_invoiceLineId.name), [&](const Rows &r, int i) {
                     il.find(r, i);
                     m_invoiceLines.insert(il.num(r, i, 0), {il.txt(r, i, 1), il.txt(r, i, 2), il.txt(r, i, 3),
                                                             il.txt(r, i, 4), il.txt(r, i, 5)});
                 });
        LookupColumns jl{"JobOrderLineID", "jobOrderLine", "HVTJobOrderID", "JobOrderID"};
        eachById(QStringLiteral("SELECT JOL.JobOrderLineID, JOL.jobOrderLine, JO.JobOrderID, JO.HVTJobOrderID "
                                "FROM VLQ_JobOrderLine AS JOL WITH(NOLOCK) LEFT JOIN VLQ_JobOrder AS JO WITH(NOLOCK) "
                                "ON JO.JobOrderID = JOL.JobOrderID WHERE JOL.JobOrderLineID IN (%1)"),
                 idsOf(ds, m_jobOrderLineId.name), [&](const Rows &r, int i) {
                     jl.find(r, i);
                     const QString jobOrderId = jl.txt(r, i, 3);
                     // The second form keeps the job order id as text, the first as a number. "42"
                     // becomes 42, and the empty text of a line without a job order becomes 0 in
                     // the first form but stays empty in the second.
                     m_jobOrderLines.insert(jl.num(r, i, 0), {jl.txt(r, i, 1), jl.txt(r, i, 2),
                                                              m_second ? QVariant(jobOrderId) : QVariant(jobOrderId.toInt())});
                 });
        if (m_second) {
            m_bwh = bwhKeys(QStringLiteral("PreDeclarationLineID"), idsOf(ds, m_id.name), true);
        } else {
            QSet<QString> items;
            // The item numbers come from the invoice lines read above, not from the rows of the
            // list, so this part has to follow that look-up.
            for (const InvoiceLine &l : std::as_const(m_invoiceLines)) {
                if (!l.itemNo.trimmed().isEmpty())
                    items.insert(l.itemNo);
            }
            QSet<QString> seen;
            LookupColumns md{"KeyText", "BIRLESTIRILMESIN"};
            eachByKey(QStringLiteral("SELECT K.KeyText, M.BIRLESTIRILMESIN FROM %1 JOIN VLQ_MASTERDATA AS M WITH(NOLOCK) "
                                     "ON M.PARCAKODU = K.KeyText"),
                      items, [&](const Rows &r, int i) {
                           md.find(r, i);
                           const QString code = md.txt(r, i, 0);
                           // The first master-data row of an item decides, marked or not, and seen
                           // remembers that it has been judged. If the first row is blank and a
                           // second one says X, the item is not added; testing m_noMerge alone
                           // would let the second row in.
                           if (!seen.contains(code)) {
                               seen.insert(code);
                               // Upper-cased before the comparison, so a stored "x" counts as well
                               // as "X".
                               if (md.txt(r, i, 1).toUpper() == u"X")
                                   m_noMerge.insert(code);
                           }
                       });
        }
    }

    void compute(const Dataset &ds, int row, QVariantList &v) override
    {
        // Carries the item number from the invoice-line part to the merge mark at the end; it
        // stays empty when the row has no invoice line or the line was not found.
        QString itemNo;
        const int invoiceLineId = num(ds, row, m_invoiceLineId);
        if (invoiceLineId > 0) {
            const auto it = m_invoiceLines.constFind(invoiceLineId);
            if (it != m_invoiceLines.cend()) {
                put(v, m_sInvoiceLine, it->lineNo);
                put(v, m_sInvoiceNo, it->invoiceNo);
                put(v, m_sGuid, it->guid);
                put(v, m_sItemNo, it->itemNo);
                put(v, m_sPayment, it->paymentType);
                itemNo = it->itemNo;
            }
        }
        const int jolId = num(ds, row, m_jobOrderLineId);
        // Independent of the invoice line: a row may have one, both or neither, and the fields of
        // a missing side are left as passed in.
        if (jolId > 0) {
            const auto it = m_jobOrderLines.constFind(jolId);
            if (it != m_jobOrderLines.cend()) {
                put(v, m_sJobOrderLine, it->line);
                put(v, m_sHvtJobOrderId, it->hvtJobOrderId);
                put(v, m_sJobOrderId, it->jobOrderId);
            }
        }
        const int id = num(ds, row, m_id);
        if (id > 0)
            put(v, m_sFoc, lineFOCFlagStr(txt(ds, row, m_foc)));
        if (m_second) {
            // No test for id > 0 is needed: the set was built from positive ids, so the 0 of a
            // null id is not in it.
            if (m_bwh.contains(id))
                put(v, m_sBwh, Tahliye);
        } else {
            put(v, m_sBirlestirilmesin, yes(ds, row, m_birlestirilmesin) ? QStringLiteral("X") : QString());
            // The row's own merge flag and that of the part's master data go into separate fields,
            // so a grid can show a difference between them. Both write an empty text when the mark
            // is not set.
            put(v, m_sMdBirlestirilmesin, !itemNo.trimmed().isEmpty() && m_noMerge.contains(itemNo) ? QStringLiteral("X") : QString());
        }
    }

private:
    struct InvoiceLine {
        QString lineNo;
        QString invoiceNo;
        QString guid;
        QString itemNo;
        QString paymentType;
    };
    struct JobOrderLine {
        QString line;
        QString hvtJobOrderId;
        QVariant jobOrderId; // the second list shows it as stored, the first as a number
    };
    bool m_second;
    QHash<int, InvoiceLine> m_invoiceLines;
    QHash<int, JobOrderLine> m_jobOrderLines;
    QSet<int> m_bwh;
    QSet<QString> m_noMerge;
    ListColumn m_invoiceLineId{this, QStringLiteral("InvoiceLineID")};
    ListColumn m_jobOrderLineId{this, QStringLiteral("jobOrderLineID")};
    ListColumn m_id{this, QStringLiteral("PreDeclarationLineID")};
    ListColumn m_foc{this, QStringLiteral("lineFOCFlag")};
    ListColumn m_birlestirilmesin{this, QStringLiteral("Birlestirilmesin")};
    const int m_sInvoiceLine = slotOf(QStringLiteral("InvoiceLineStr"));
    const int m_sInvoiceNo = slotOf(QStringLiteral("InvoiceNoStr"));
    const int m_sGuid = slotOf(QStringLiteral("invGUIDStr"));
    const int m_sItemNo = slotOf(QStringLiteral("itemNoStr"));
    const int m_sPayment = slotOf(QStringLiteral("paymentTypeStr"));
    const int m_sJobOrderLine = slotOf(QStringLiteral("jobOrderLineStr"));
    const int m_sHvtJobOrderId = slotOf(QStringLiteral("HVTJobOrderIDStr"));
    const int m_sJobOrderId = slotOf(QStringLiteral("JobOrderIDStr"));
    const int m_sFoc = slotOf(QStringLiteral("lineFOCFlagStr"));
    const int m_sBwh = slotOf(QStringLiteral("bwhStr"));
    const int m_sBirlestirilmesin = slotOf(QStringLiteral("BirlestirilmesinStr"));
    const int m_sMdBirlestirilmesin = slotOf(QStringLiteral("MDBirleştirilmesinStr"));
};

class PreDeclarationProvider : public ListProvider {
    static QStringList allFields()
    {
        // The step fields come from the table in calctexts.cpp, so an action code added there gets
        // its field here without a change. They stand first, followed by the fields that have a
        // slot member of their own.
        return stepFields()
               + QStringList{QStringLiteral("EksikPaketSrt"), QStringLiteral("SorumluPersonelAdi"),
                             QStringLiteral("TovanDekontNo"), QStringLiteral("TovanDosyaIDStr"), QStringLiteral("tescilNoStr"),
                             QStringLiteral("tescilTarihiStr"), QStringLiteral("TovanFaturaIDStr"),
                             QStringLiteral("PreDeclarationNoStr"), QStringLiteral("bwhStr")};
    }

public:
    PreDeclarationProvider() : ListProvider(allFields()) {}

    void prepare(const Dataset &ds) override
    {
        ListProvider::prepare(ds);
        m_steps.clear();
        m_jobOrders.clear();
        m_users.clear();
        m_dekont.clear();
        m_dosya.clear();
        m_fatura.clear();
        const QSet<int> ids = idsOf(ds, m_id.name);
        LookupColumns st{"RelationRecordID", "ActionCode", "InOut", "HVTJobOrderID"};
        // Reads the journal of accepted messages: the condition M.Status = 1 also drops relations
        // whose message is missing, since their Status is null. The steps of one record are
        // gathered in a list, because one pre-declaration usually has several.
        eachById(QStringLiteral("SELECT MR.RelationRecordID,M.ActionCode,M.InOut,M.HVTJobOrderID FROM VLQ_MessageRelation AS MR "
                                "WITH(NOLOCK) LEFT JOIN VLQ_Message AS M WITH(NOLOCK) ON MR.MessageID = M.MessageID "
                                "WHERE (MR.RelationType = 'DECL' OR MR.RelationType = 'PDECL') AND M.Status = 1 "
                                "AND MR.RelationRecordID IN (%1) ORDER BY MR.MessageRelationID"),
                 ids, [&](const Rows &r, int i) {
                     st.find(r, i);
                     m_steps[st.num(r, i, 0)] << JournalStep{st.txt(r, i, 1), st.txt(r, i, 2), st.txt(r, i, 3)};
                 });
        // Job orders are needed only to judge whether a package is missing, and that is asked only
        // for pre-declarations with steps. Narrowing the ids keeps the three-table join to those.
        QSet<int> withSteps;
        for (auto it = m_steps.cbegin(); it != m_steps.cend(); ++it)
            withSteps.insert(it.key());
        LookupColumns jo{"PreDeclarationID", "HVTJobOrderID"};
        eachById(QStringLiteral("SELECT DISTINCT PDL.PreDeclarationID, JO.HVTJobOrderID FROM VLQ_PreDeclarationLine AS PDL "
                                "WITH(NOLOCK) LEFT JOIN VLQ_JobOrderLine AS JOL WITH(NOLOCK) ON JOL.JobOrderLineID = "
                                "PDL.jobOrderLineID LEFT JOIN VLQ_JobOrder AS JO WITH(NOLOCK) ON JO.JobOrderID = JOL.JobOrderID "
                                "WHERE PDL.PreDeclarationID IN (%1)"),
                 withSteps, [&](const Rows &r, int i) {
                     jo.find(r, i);
                     // DISTINCT gives each job order once per pre-declaration, however many of its
                     // lines refer to it. eksikPaket compares the length of this list with its
                     // counts, so repeats would make complete steps look incomplete.
                     m_jobOrders[jo.num(r, i, 0)] << jo.txt(r, i, 1);
                 });
        LookupColumns us{"KULLANICIID", "ADISOYADI"};
        eachById(QStringLiteral("SELECT KULLANICIID, ADISOYADI FROM KULLANICI WITH(NOLOCK) WHERE KULLANICIID IN (%1)"),
                 idsOf(ds, m_user.name), [&](const Rows &r, int i) {
                     us.find(r, i);
                     m_users.insert(us.num(r, i, 0), us.txt(r, i, 1));
                 });
        LookupColumns de{"FTDEKONTID", "FTDSIRANO"};
        eachById(QStringLiteral("SELECT FTDEKONTID,FTDSIRANO,FTDTARIH FROM FTDEKONT WITH(NOLOCK) WHERE FTDEKONTID IN (%1)"),
                 idsOf(ds, m_dekontId.name), [&](const Rows &r, int i) {
                     de.find(r, i);
                     m_dekont.insert(de.num(r, i, 0), de.num(r, i, 1));
                 });
        LookupColumns fi{"DOSYAID", "DOSYAYIL", "DOSYANO", "TESCILNO", "TESCILTARIHI"};
        eachById(QStringLiteral("SELECT DOSYAID,DOSYAYIL,DOSYANO,TESCILNO,TESCILTARIHI,CIKISTAKIARACINKIMLIGI FROM DOSYALAR "
                                "WITH(NOLOCK) WHERE DOSYAID IN (%1)"),
                 idsOf(ds, m_dosyaId.name), [&](const Rows &r, int i) {
                     fi.find(r, i);
                     const QDateTime t = Database::parseDateTime(fi.val(r, i, 4));
                     // The display texts are formed while reading: year 2024 and number 15 are
                     // kept as 2024/000015, and the registration time has already gone through
                     // dateTimeText. compute only copies them.
                     m_dosya.insert(fi.num(r, i, 0),
                                    {evrakNoFormatla(fi.num(r, i, 1), fi.num(r, i, 2)), fi.txt(r, i, 3), dateTimeText(t)});
                 });
        LookupColumns fa{"FTFATURAID", "FTFATURASERI", "FTFATURANO", "EFATURATYPE", "EFATURAINVOICEID"};
        eachById(QStringLiteral("SELECT FTFATURAID,FTFATURASERI,FTFATURANO,FTFATURATARIHI,EFATURATYPE,EFATURAINVOICEID FROM "
                                "FTFATURA WITH(NOLOCK) WHERE FTFATURAID IN (%1)"),
                 idsOf(ds, m_faturaId.name), [&](const Rows &r, int i) {
                     fa.find(r, i);
                     // The type is passed as a raw value because tovanFaturaStr itself decides how
                     // to treat a null; the result is the finished invoice number, stored per
                     // invoice id.
                     m_fatura.insert(fa.num(r, i, 0),
                                     tovanFaturaStr(fa.txt(r, i, 1), fa.txt(r, i, 2), fa.val(r, i, 3), fa.txt(r, i, 4)));
                 });
        m_bwh.clear();
        LookupColumns b{"PreDeclarationID"};
        // VLQ_BWH refers to lines, so the join leads from there to the pre-declaration. One
        // undeleted entry on one line is enough to mark the whole pre-declaration.
        eachById(QStringLiteral("SELECT DISTINCT PDL.PreDeclarationID FROM VLQ_BWH AS BWH WITH(NOLOCK) JOIN VLQ_PreDeclarationLine "
                                "AS PDL WITH(NOLOCK) ON PDL.PreDeclarationLineID = BWH.PreDeclarationLineID WHERE "
                                "PDL.PreDeclarationID IN (%1) AND ((BWH.deleted <> 1) or (BWH.deleted is null))"),
                 ids, [&](const Rows &r, int i) {
                     b.find(r, i);
                     m_bwh.insert(b.num(r, i, 0));
                 });
    }

    void compute(const Dataset &ds, int row, QVariantList &v) override
    {
        const int id = num(ds, row, m_id);
        if (id > 0) {
            const auto found = m_steps.constFind(id);
            if (found != m_steps.cend()) {
                for (const JournalStep &s : *found) {
                    const QString f = stepField(s.actionCode);
                    // Set by field name and not by slot, because the field follows from the
                    // message's action code. Codes without a field are skipped, and repeated
                    // messages of one code just write the same X again.
                    if (!f.isEmpty())
                        set(v, f, QStringLiteral("X"));
                }
                // Uses the same accepted steps as the marks. If CPC went out for one of two job
                // orders, Step2Str and EksikPaketSrt both show X.
                if (!found->isEmpty() && eksikPaket(*found, m_jobOrders.value(id)))
                    put(v, m_sEksik, QStringLiteral("X"));
            }
            if (m_bwh.contains(id))
                put(v, m_sBwh, Tahliye);
        }
        const int user = num(ds, row, m_user);
        // An unknown user id writes an empty text, whereas an unknown voucher or file id further
        // down leaves its fields untouched.
        if (user > 0)
            put(v, m_sUser, m_users.value(user));
        const int dekont = num(ds, row, m_dekontId);
        if (dekont > 0) {
            const auto d = m_dekont.constFind(dekont);
            if (d != m_dekont.cend())
                put(v, m_sDekont, *d);
        }
        const int dosya = num(ds, row, m_dosyaId);
        if (dosya > 0) {
            const auto d = m_dosya.constFind(dosya);
            if (d != m_dosya.cend()) {
                put(v, m_sDosya, d->number);
                put(v, m_sTescilNo, d->tescilNo);
                put(v, m_sTescilTarihi, d->tescilTarihi);
            }
        }
        const int fatura = num(ds, row, m_faturaId);
        if (fatura > 0)
            put(v, m_sFatura, m_fatura.value(fatura));
        // Put for every row, even one without an id, since it depends on nothing but the row's own
        // year and number; nulls enter as 0.
        put(v, m_sNo, ReferansNoOlustur2(num(ds, row, m_year), num(ds, row, m_no)));
    }

private:
    struct File {
        QString number;
        QString tescilNo;
        QString tescilTarihi;
    };
    QHash<int, QList<JournalStep>> m_steps;
    QHash<int, QStringList> m_jobOrders;
    QHash<int, QString> m_users;
    QHash<int, int> m_dekont;
    QHash<int, File> m_dosya;
    QHash<int, QString> m_fatura;
    QSet<int> m_bwh;
    ListColumn m_id{this, QStringLiteral("PreDeclarationID")};
    ListColumn m_user{this, QStringLiteral("SorumluPersonelID")};
    ListColumn m_dekontId{this, QStringLiteral("TovanDekontID")};
    ListColumn m_dosyaId{this, QStringLiteral("TovanDosyaID")};
    ListColumn m_faturaId{this, QStringLiteral("TovanFaturaID")};
    ListColumn m_year{this, QStringLiteral("PreDeclarationYear")};
    ListColumn m_no{this, QStringLiteral("PreDeclarationNo")};
    const int m_sEksik = slotOf(QStringLiteral("EksikPaketSrt"));
    const int m_sBwh = slotOf(QStringLiteral("bwhStr"));
    const int m_sUser = slotOf(QStringLiteral("SorumluPersonelAdi"));
    const int m_sDekont = slotOf(QStringLiteral("TovanDekontNo"));
    const int m_sDosya = slotOf(QStringLiteral("TovanDosyaIDStr"));
    const int m_sTescilNo = slotOf(QStringLiteral("tescilNoStr"));
    const int m_sTescilTarihi = slotOf(QStringLiteral("tescilTarihiStr"));
    const int m_sFatura = slotOf(QStringLiteral("TovanFaturaIDStr"));
    const int m_sNo = slotOf(QStringLiteral("PreDeclarationNoStr"));
};

} // namespace

// Makes a new provider on each call. Providers keep column indexes and looked-up data of the list
// they last prepared, so one object must not be shared by two lists that are in use together. An
// unknown name gives null, meaning no calculated fields, and the caller has to test for it.
std::shared_ptr<CalcProvider> calcProviderFor(const QString &queryName)
{
    // These queries need nothing but the cancelled/valid text, so they share one provider class.
    // The set is built on the first call and then kept.
    static const QSet<QString> codeTables = {
        u"AQVLQ_IsBirimleri"_qs,    u"AQVLQ_BeyanTurleri"_qs,    u"AQVLQ_HatTurleri"_qs,
        u"AQVLQ_MasrafTipleri"_qs,  u"AQVLQ_UretimYerleri"_qs,   u"AQVLQ_MuhatapTurleri"_qs,
        u"AQVLQ_FiyatlandirmaKosullari"_qs, u"AQVLQ_OlcuBirimleri"_qs, u"AQVLQ_OperasyonGruplari"_qs,
        u"AQVLQ_GelisGonderimAmaci"_qs,
    };
    if (codeTables.contains(queryName))
        return std::make_shared<IptalProvider>();
    const QString &n = queryName;
    if (n == u"AQVLQ_Invoice")
        return std::make_shared<InvoiceProvider>();
    // Two queries may share a class when their rows have the columns it reads; a column that one
    // of them lacks would read as null and not fail.
    if (n == u"AQVLQ_Partners" || n == u"AQVLQ_joPartners")
        return std::make_shared<PartnersProvider>();
    if (n == u"AQVLQ_InvAddCosts")
        return std::make_shared<InvAddCostsProvider>();
    // false and true choose the form of the provider, and with it the field list. Swapping them
    // would offer the wrong fields for the query, so the flag must stay matched to the name.
    if (n == u"AQVLQ_InvoiceLine")
        return std::make_shared<InvoiceLineProvider>(false);
    if (n == u"AQVLQ_InvoiceLine2")
        return std::make_shared<InvoiceLineProvider>(true);
    if (n == u"AQVLQ_Inv_InvLines")
        return std::make_shared<PartFieldsProvider>();
    if (n == u"AQVLQ_JobOrder")
        return std::make_shared<JobOrderProvider>();
    if (n == u"AQVLQ_JobOrderLine")
        return std::make_shared<JobOrderLineProvider>();
    if (n == u"AQVLQ_JobOrderLine2")
        return std::make_shared<JobOrderLine2Provider>();
    if (n == u"AQVLQ_Jo_JoL")
        return std::make_shared<JoJoLProvider>();
    if (n == u"AQVLQ_pdInvoiceLine")
        return std::make_shared<PdInvoiceLineProvider>();
    if (n == u"AQVLQ_FaturaBelgeler" || n == u"AQVLQ_KalemBelgeler")
        return std::make_shared<DocumentsProvider>();
    if (n == u"AQVLQ_BWH")
        return std::make_shared<BwhProvider>();
    if (n == u"AQVLQ_DIIBBakiyeRapor")
        return std::make_shared<DiibProvider>();
    if (n == u"AQVLQ_PermissionInformation" || n == u"AQVLQ_PermissionInformationALL")
        return std::make_shared<PermissionProvider>();
    if (n == u"AQVLQ_ParcaVergiRapor")
        return std::make_shared<ParcaVergiRaporProvider>();
    // The same two-form scheme as for invoice lines: false gives the merge marks, true the
    // warehouse mark and the job order id as text.
    if (n == u"AQVLQ_PreDeclarationLine")
        return std::make_shared<PreDeclarationLineProvider>(false);
    if (n == u"AQVLQ_PreDeclarationLine2")
        return std::make_shared<PreDeclarationLineProvider>(true);
    if (n == u"AQVLQ_PreDeclaration")
        return std::make_shared<PreDeclarationProvider>();
    if (n == u"AQVLQ_Alarm")
        return std::make_shared<AlarmProvider>();
    if (n == u"AQVLQ_AlarmEtkilenen")
        return std::make_shared<AlarmEtkilenenProvider>();
    if (n == u"AQVLQ_RoyaltiLisans")
        return std::make_shared<RoyaltiProvider>();
    return nullptr;
}
