// Loaders of the parts master data and of the export lists.

#include "core/calc/batch.h"
#include "core/datamodule.h"
#include "core/fonksiyonlar.h"
#include "core/records/recordio.h"
#include "core/records/records.h"

#include <algorithm>
#include <span>
#include <vector>

using namespace recordio;

namespace {

// The columns of VLQ_MasterData and the fields they fill, with the NULL
// rules of the records.
struct MasterDataField {
    const char *column;
    void (*set)(TVLQMasterDataType &, const QVariant &);
};

QString textOf(const QVariant &v)
{
    return v.isNull() ? QString() : v.toString();
}

#define TEXT(c, f) MasterDataField{c, [](TVLQMasterDataType &o, const QVariant &v) { o.f = textOf(v); }}
#define DATE(c, f)                                                                                                     \
    MasterDataField{c, [](TVLQMasterDataType &o, const QVariant &v) {                                                \
                        o.f = v.isNull() ? QDateTime() : Database::parseDateTime(v);                                   \
                    }}
#define FLAG(c, f) MasterDataField{c, [](TVLQMasterDataType &o, const QVariant &v) { o.f = textOf(v) == u"X"; }}

const QList<MasterDataField> &masterDataFields()
{
    static const QList<MasterDataField> fields = {
    TEXT("PARCAKODU", PARCAKODU),
    TEXT("PARCATANIMIORJ", PARCATANIMIORJ),
    TEXT("PARCATANIMITR", PARCATANIMITR),
    TEXT("GTIP", GTIP),
    TEXT("TICARITANIMI", TICARITANIMI),
    TEXT("COO", COO),
    TEXT("IHRBEYANTIPI", BEYANTIPI),
    TEXT("IHRBEYANNO", BEYANNO),
    DATE("IHRBEYANTARIHI", BEYANTARIHI),
    TEXT("KISITLAMALAR", KISITLAMALAR),
    FLAG("DIIBYAPILMAYACAK", DIIBYAPILMAYACAK),
    FLAG("DIIBVAR", DIIBVAR),
    TEXT("GOZETIMBELGESINO", GOZETIMBELGESINO),
    DATE("GOZETIMBELGESITARIHI", GOZETIMBELGESITARIHI),
    TEXT("GOZETIMGRUBU", GOZETIMGRUBU),
    TEXT("ACIKLAMA1", ACIKLAMA1),
    TEXT("ACIKLAMA2", ACIKLAMA2),
    TEXT("KUNDENMATERIAL", KUNDENMATERIAL),
    DATE("EKLEMETARIH", EKLEMETARIH),
    TEXT("IRISKAPSAMIESYA", IRISKAPSAMIESYA),
    TEXT("TAHLIL", TAHLIL),
    TEXT("GOZETIM", GOZETIM),
    TEXT("OLCUAYAR", OLCUAYAR),
    TEXT("KAYITBELGESI", KAYITBELGESI),
    TEXT("ZIRAIKARANTINAGIDATEMAS", ZIRAIKARANTINAGIDATEMAS),
    TEXT("IHTISASTEBLIG", IHTISASTEBLIG),
    TEXT("YETKILIITHALATCI", YETKILIITHALATCI),
    TEXT("GAZYAZISIGEREKENLER", GAZYAZISIGEREKENLER),
    TEXT("MENSEIBELGESIGEREKENLER", MENSEIBELGESIGEREKENLER),
    TEXT("BANDROLGEREKENLER", BANDROLGEREKENLER),
    TEXT("ISGUM", ISGUM),
    TEXT("HARITABILGISIICERENLER", HARITABILGISIICERENLER),
    TEXT("IMEIKAYDIGEREKENLER", IMEIKAYDIGEREKENLER),
    TEXT("ASKERIESYAKAPSAMIPARCALAR", ASKERIESYAKAPSAMIPARCALAR),
    TEXT("TAREKSTEBLIG", TAREKSTEBLIG),
    TEXT("TAREKSNO", TAREKSNO),
    DATE("TAREKSTARIH", TAREKSTARIH),
    TEXT("TAREKSIZINKODU", TAREKSIZINKODU),
    TEXT("ZQKGTIP", ZQKGTIP),
    TEXT("QJVTP", QJVTP),
    FLAG("KKDFMUAFPARCALAR", KKDFMUAFPARCALAR),
    FLAG("DAMPING", DAMPING),
    TEXT("DAMPINGULKELER", DAMPINGULKELER),
    FLAG("EKMALIYUKUMLULUK", EKMALIYUKUMLULUK),
    FLAG("KOTA", KOTA),
    FLAG("AMBARGOLU", AMBARGOLU),
    TEXT("IRISNO", IRISNO),
    DATE("IRISTARIH", IRISTARIH),
    DATE("GECERLILIKTARIH", GECERLILIKTARIH),
    FLAG("ITKIBDENETLEME", ITKIBDENETLEME),
    TEXT("SATIRKODU", SATIRKODU),
    TEXT("DIIBISMI", DIIBISMI),
    TEXT("SATIRKODU2", SATIRKODU2),
    TEXT("DIIBISMI2", DIIBISMI2),
    TEXT("LISTENUMARASI", LISTENUMARASI),
    DATE("DEGISTIRMETARIHI", DEGISTIRMETARIHI),
    TEXT("ONCEKIGTIP", ONCEKIGTIP),
    FLAG("NKIST", NKIST),
    FLAG("AKTIFPARCA", AKTIFPARCA),
    FLAG("BIRLESTIRILMESIN", BIRLESTIRILMESIN),
    TEXT("ACIKLAMA44", ACIKLAMA44),
    FLAG("ZORUNLUDIIB", ZORUNLUDIIB),
        MasterDataField{"KDVORANI", [](TVLQMasterDataType &o, const QVariant &v) { o.KDVORANI = v.toDouble(); }},
    };
    return fields;
}

#undef TEXT
#undef DATE
#undef FLAG

// A found part: the fields of the given columns (field, value) filled.
void finishMasterData(TVLQMasterDataType &o)
{
    o.SEPETKG = 0;
    o.found = true;
}

} // namespace

void MasterDataGetir(const QString &partCode, TVLQMasterDataType &out)
{
    out.found = false;
    if (partCode.trimmed().isEmpty())
        return;
    if (partCode.startsWith(QLatin1String("T5"))) {
        auto q = read(QStringLiteral("SELECT * FROM VLQ_Sepet WHERE PARCAKODU = ?"), {partCode});
        if (q->isEmpty())
            return;
        TVLQMasterDataType basket;
        basket.PARCAKODU = str(*q, QStringLiteral("PARCAKODU"));
        basket.GTIP = str(*q, QStringLiteral("GTIP"));
        basket.TICARITANIMI = str(*q, QStringLiteral("TICARITANIMI"));
        basket.KDVORANI = number(*q, QStringLiteral("KDVORANI"));
        basket.SEPETKG = number(*q, QStringLiteral("SEPETKG"));
        basket.AKTIFPARCA = true;
        basket.found = true;
        out = basket;
        return;
    }
    auto q = read(QStringLiteral("SELECT * FROM VLQ_MasterData WHERE PARCAKODU = ?"), {partCode});
    if (q->isEmpty())
        q = read(QStringLiteral("SELECT * FROM VLQ_MasterData WHERE KUNDENMATERIAL = ?"), {partCode});
    if (q->isEmpty())
        return;
    const int row = q->currentRow();
    for (const MasterDataField &f : masterDataFields())
        f.set(out, q->value(row, QLatin1String(f.column)));
    finishMasterData(out);
}

namespace {
// The columns of one statement's rows by name, each name looked up once.
class ColumnIndex {
public:
    QStringList names;
    QVariant get(const QVariantList &row, const char *name) const
    {
        auto it = m_at.constFind(name);
        if (it == m_at.cend()) {
            int at = -1;
            for (int i = 0; i < names.size() && at < 0; ++i) {
                if (names[i].compare(QLatin1String(name), Qt::CaseInsensitive) == 0)
                    at = i;
            }
            it = m_at.insert(name, at);
        }
        return *it >= 0 ? row.value(*it) : QVariant();
    }

private:
    mutable QHash<const char *, int> m_at;
};

// Runs sql once per chunk of keys: "%1" in it becomes the table K of the
// chunk's keys (column KeyText, bound values), so that the database matches
// the codes by its own rules, as "PARCAKODU = ?" does, and every row comes
// back with the code it was asked for.
void eachKeyChunk(const QString &sql, const QSet<QString> &keys,
                  const std::function<void(const Database::RawRow &, const ColumnIndex &)> &fn)
{
    Database &db = DM1->TovanDB;
    for (const calc::KeyChunk &c : calc::keyChunks(db.dialect(), sql, keys)) {
        ColumnIndex index;
        db.forEachRaw(c.sql, c.binds, [&](const Database::RawRow &row) { fn(row, index); }, &index.names);
    }
}

// A part code with its first eight UTF-16 units held as two numbers: codes
// sorted by these, and by their whole texts only where these are equal, are
// in the order of QString's "<", the order keyChunks gives a set.
struct PartKey {
    quint64 high = 0, low = 0;
    const QString *code = nullptr;
    qsizetype at = 0; // the code's place among the caller's
    PartKey(const QString &c, qsizetype place) : code(&c), at(place)
    {
        const qsizetype n = std::min<qsizetype>(c.size(), 8);
        for (qsizetype u = 0; u < n; ++u)
            (u < 4 ? high : low) |= quint64(c.at(u).unicode()) << (48 - 16 * (u % 4));
    }
    bool operator<(const PartKey &o) const
    {
        if (high != o.high)
            return high < o.high;
        if (low != o.low)
            return low < o.low;
        return *code < *o.code;
    }
    bool sameCode(const PartKey &o) const { return high == o.high && low == o.low && *code == *o.code; }
};

// The caller's codes that are not blank, each with its place among them.
template <typename Codes>
std::vector<PartKey> partKeys(const Codes &codes)
{
    std::vector<PartKey> keys;
    keys.reserve(size_t(codes.size()));
    qsizetype at = 0;
    for (const QString &p : codes) {
        if (!std::all_of(p.cbegin(), p.cend(), [](QChar c) { return c.isSpace(); }))
            keys.emplace_back(p, at);
        ++at;
    }
    return keys;
}
using PartPlaces = std::span<const PartKey>;

// Whether UTF-8 bytes are plain ASCII.
bool isAsciiText(QByteArrayView utf8)
{
    return std::all_of(utf8.cbegin(), utf8.cend(), [](char b) { return uchar(b) < 0x80; });
}

// The codes of one look-up, sorted, and the first row found for each. A
// row's code (its first column) is found among them without a copy of its
// text where it can be: the rows mostly come in the order of the codes, so
// the code of the row before and the few after it are tried first.
class PartRows {
public:
    // others: the texts met that are none of the codes, shared by the look-ups of one call.
    PartRows(const QStringList &codes, QSet<QString> &others)
        : m_codes(codes), m_found(size_t(codes.size()), 0), m_others(others)
    {
    }
    bool found(qsizetype i) const { return m_found[size_t(i)] != 0; }
    // The place among the codes of the row's code the first time it is
    // met; Again when met before, Other for a text that is none of the codes
    // (then in *other, the first time it is met).
    static constexpr qsizetype Again = -1, Other = -2;
    qsizetype first(const Database::RawRow &row, QString *other)
    {
        const qsizetype i = indexOf(row);
        if (i < 0) {
            // Not one of the codes asked for: taken as the database gives it.
            const QString text = row.text(0);
            if (m_others.contains(text))
                return Again;
            m_others.insert(text);
            *other = text;
            return Other;
        }
        m_last = i;
        if (m_found[size_t(i)])
            return Again;
        m_found[size_t(i)] = 1;
        return i;
    }

private:
    qsizetype indexOf(const Database::RawRow &row) const
    {
        const QByteArrayView bytes = row.utf8(0);
        if (!bytes.isEmpty() && isAsciiText(bytes)) {
            // Plain ASCII bytes read as Latin-1 are the text itself.
            const QLatin1StringView ascii(bytes.data(), bytes.size());
            const qsizetype end = std::min(m_codes.size(), m_last + 1 + Ahead);
            for (qsizetype i = std::max<qsizetype>(m_last, 0); i < end; ++i) {
                if (m_codes.at(i) == ascii)
                    return i;
            }
        }
        const QString text = row.text(0);
        const auto it = std::lower_bound(m_codes.cbegin(), m_codes.cend(), text);
        return it != m_codes.cend() && *it == text ? qsizetype(it - m_codes.cbegin()) : -1;
    }

    static constexpr qsizetype Ahead = 8;
    const QStringList &m_codes;
    std::vector<char> m_found;
    qsizetype m_last = -1;
    QSet<QString> &m_others;
};
} // namespace

namespace {
// The look-ups of MasterDataGetir for many parts at once: basket parts
// ("T5...") in VLQ_Sepet, the others by part code, then by the customer's
// material number, each part once. Each statement reads K.KeyText and then
// the given columns (of S or of M); take(code, places, row, columns) gets
// the first row of each part found, in that order, with the places of the
// caller's codes that are that code. Without basket columns basket parts
// are not looked up.
using PartFn = std::function<void(const QString &, PartPlaces, const Database::RawRow &, const ColumnIndex &)>;
void eachPart(std::vector<PartKey> keys, const QString &basketColumns, const QString &columns, const PartFn &take)
{
    // Sorted once, a code met twice next to itself: each statement's codes
    // are these in this order, each once.
    std::sort(keys.begin(), keys.end());
    QStringList basket, parts;
    std::vector<PartPlaces> basketPlaces, partPlaces;
    for (size_t i = 0; i < keys.size();) {
        size_t j = i + 1;
        while (j < keys.size() && keys[j].sameCode(keys[i]))
            ++j;
        const QString &code = *keys[i].code;
        const bool isBasket = code.startsWith(QLatin1String("T5"));
        (isBasket ? basket : parts).append(code);
        (isBasket ? basketPlaces : partPlaces).push_back(PartPlaces(keys.data() + i, j - i));
        i = j;
    }
    Database &db = DM1->TovanDB;
    QSet<QString> others;
    const auto each = [&](const QString &sql, const QStringList &codes, const std::vector<PartPlaces> &places,
                          PartRows &rows) {
        for (const calc::KeyChunk &c : calc::sortedKeyChunks(db.dialect(), sql, codes, 1)) {
            ColumnIndex index;
            QString other;
            db.forEachRaw(c.sql, c.binds, [&](const Database::RawRow &row) {
                const qsizetype i = rows.first(row, &other);
                if (i >= 0)
                    take(codes.at(i), places[size_t(i)], row, index);
                else if (i == PartRows::Other)
                    take(other, {}, row, index);
            }, &index.names);
        }
    };
    if (!basketColumns.isEmpty()) {
        PartRows rows(basket, others);
        each(QStringLiteral("SELECT K.KeyText, %1 FROM %2 JOIN VLQ_Sepet AS S WITH(NOLOCK) "
                            "ON S.PARCAKODU = K.KeyText")
                 .arg(basketColumns, QStringLiteral("%1")),
             basket, basketPlaces, rows);
    }
    PartRows byCode(parts, others);
    each(QStringLiteral("SELECT K.KeyText, %1 FROM %2 JOIN VLQ_MasterData AS M WITH(NOLOCK) "
                        "ON M.PARCAKODU = K.KeyText")
             .arg(columns, QStringLiteral("%1")),
         parts, partPlaces, byCode);
    // The parts not found by their code, by the customer's material number.
    QStringList rest;
    std::vector<PartPlaces> restPlaces;
    for (qsizetype i = 0; i < parts.size(); ++i) {
        if (!byCode.found(i)) {
            rest.append(parts.at(i));
            restPlaces.push_back(partPlaces[size_t(i)]);
        }
    }
    PartRows byMaterial(rest, others);
    each(QStringLiteral("SELECT K.KeyText, %1 FROM %2 JOIN VLQ_MasterData AS M WITH(NOLOCK) "
                        "ON M.KUNDENMATERIAL = K.KeyText")
             .arg(columns, QStringLiteral("%1")),
         rest, restPlaces, byMaterial);
}
} // namespace

QHash<QString, TVLQMasterDataType> MasterDataGetirToplu(const QSet<QString> &partCodes, const QStringList &columns)
{
    QHash<QString, TVLQMasterDataType> out;
    out.reserve(partCodes.size());
    QString list = QStringLiteral("M.*");
    if (!columns.isEmpty()) {
        list = QStringLiteral("M.PARCAKODU, M.KUNDENMATERIAL");
        for (const QString &c : columns)
            list += QStringLiteral(", M.") + c;
    }
    // The fields the columns fill, found once: both statements read the same list.
    QList<QPair<const MasterDataField *, int>> filled;
    bool mapped = false;
    eachPart(partKeys(partCodes), QStringLiteral("S.GTIP, S.TICARITANIMI, S.KDVORANI, S.SEPETKG"), list,
             [&](const QString &code, PartPlaces, const Database::RawRow &row, const ColumnIndex &index) {
                 // Filled where it is kept: the record is large.
                 TVLQMasterDataType &md = out.emplace(code).value();
                 if (code.startsWith(QLatin1String("T5"))) {
                     md.PARCAKODU = code;
                     md.GTIP = row.text(1);
                     md.TICARITANIMI = row.text(2);
                     md.KDVORANI = row.real(3);
                     md.SEPETKG = row.real(4);
                     md.AKTIFPARCA = true;
                     md.found = true;
                     return;
                 }
                 if (!mapped) {
                     mapped = true;
                     for (const MasterDataField &f : masterDataFields()) {
                         for (int i = 0; i < index.names.size(); ++i) {
                             if (index.names[i].compare(QLatin1String(f.column), Qt::CaseInsensitive) == 0)
                                 filled.append({&f, i});
                         }
                     }
                 }
                 for (const auto &f : filled)
                     f.first->set(md, row.value(f.second));
                 finishMasterData(md);
             });
    return out;
}

namespace {
// The part codes of each part found, as ParcaKodlariGetirToplu reads them.
void eachPartCodes(std::vector<PartKey> keys, const std::function<void(const QString &, PartPlaces, const TPartCodes &)> &fn)
{
    // Many parts share a tariff code and an origin: one text for each.
    Database::TextCache tariffs, origins;
    eachPart(std::move(keys), QStringLiteral("S.GTIP"),
             QStringLiteral("M.GTIP, M.COO, M.SATIRKODU, M.SATIRKODU2, M.IHRBEYANNO, M.ZORUNLUDIIB"),
             [&](const QString &code, PartPlaces places, const Database::RawRow &row, const ColumnIndex &) {
                 TPartCodes p;
                 p.found = true;
                 p.GTIP = row.text(1, tariffs);
                 if (!code.startsWith(QLatin1String("T5"))) { // a basket part has its tariff code only
                     p.COO = row.text(2, origins);
                     p.SATIRKODU = row.text(3);
                     p.SATIRKODU2 = row.text(4);
                     p.BEYANNO = row.text(5);
                     p.ZORUNLUDIIB = row.text(6) == u"X";
                 }
                 fn(code, places, p);
             });
}
} // namespace

QHash<QString, TPartCodes> ParcaKodlariGetirToplu(const QSet<QString> &partCodes)
{
    QHash<QString, TPartCodes> out;
    out.reserve(partCodes.size());
    eachPartCodes(partKeys(partCodes),
                  [&](const QString &code, PartPlaces, const TPartCodes &p) { out.insert(code, p); });
    return out;
}

void ParcaKodlariGetirListe(const QStringList &partCodes, const std::function<void(qsizetype at, const TPartCodes &codes)> &fn)
{
    eachPartCodes(partKeys(partCodes), [&](const QString &, PartPlaces places, const TPartCodes &p) {
        for (const PartKey &k : places)
            fn(k.at, p);
    });
}

void IhrBeyanGetir(const QString &deliveryNoteNo, const QString &partNo, TVLQIhrBeyanDataType &out)
{
    auto q = read(QStringLiteral("SELECT * FROM VLQ_IhrBeyan WHERE IRSALIYENO = ? AND PARCANO = ?"), {deliveryNoteNo, partNo});
    if (q->isEmpty()) {
        out.found = false;
        return;
    }
    out.IRSALIYENO = str(*q, QStringLiteral("IRSALIYENO"));
    out.PARCANO = str(*q, QStringLiteral("PARCANO"));
    out.IHRBEYANTIPI = str(*q, QStringLiteral("IHRBEYANTIPI"));
    out.IHRBEYANNO = str(*q, QStringLiteral("IHRBEYANNO"));
    out.IHRBEYANTARIHI = date(*q, QStringLiteral("IHRBEYANTARIHI"));
    out.ACIKLAMA = str(*q, QStringLiteral("ACIKLAMA"));
    out.ISIBITTI = boolean(*q, QStringLiteral("ISIBITTI"));
    out.YUKLEMEZAMANI = date(*q, QStringLiteral("YUKLEMEZAMANI"));
    out.found = true;
}

bool IhracatKontrolVar(const QString &partCode)
{
    return !read(QStringLiteral("SELECT * FROM VLQ_IhrKontrol WHERE PARCAKODU = ?"), {partCode})->isEmpty();
}

QSet<QString> IhracatKontrolListesindekiler(const QSet<QString> &partCodes)
{
    QSet<QString> out;
    eachKeyChunk(QStringLiteral("SELECT DISTINCT K.KeyText FROM %1 JOIN VLQ_IhrKontrol AS C WITH(NOLOCK) "
                                "ON C.PARCAKODU = K.KeyText"),
                 partCodes,
                 [&](const Database::RawRow &row, const ColumnIndex &) { out.insert(row.text(0)); });
    return out;
}

QSet<QString> AmbargoluParcalar(const QSet<QString> &partCodes)
{
    // Basket parts carry no embargo.
    QSet<QString> out;
    eachPart(partKeys(partCodes), QString(), QStringLiteral("M.AMBARGOLU"),
             [&](const QString &code, PartPlaces, const Database::RawRow &row, const ColumnIndex &) {
                 if (row.text(1) == u"X")
                     out.insert(code);
             });
    return out;
}

bool MasrafFirmaGetir(const QString &code, QString &name, QString &taxOffice, QString &taxNumber)
{
    name.clear();
    taxOffice.clear();
    taxNumber.clear();
    if (code.isEmpty())
        return false;
    auto q = read(QStringLiteral("SELECT * FROM FTMASRAFFIRMA WHERE KOD1 = ?"), {code});
    if (q->isEmpty())
        return false;
    name = str(*q, QStringLiteral("ADI"));
    taxOffice = str(*q, QStringLiteral("VERGIDAIRESI"));
    taxNumber = str(*q, QStringLiteral("VERGINO"));
    return true;
}

bool UsdKurlariGetir(double &buying, double &selling, const QDate &date)
{
    // The rates of that calendar day, to its very end.
    auto q = read(QStringLiteral("SELECT KURID,KURTARIHI,ALIS01,SATIS01,ALIS12,SATIS12 FROM KURLAR WHERE ")
                  + TarihAraligiSql(QStringLiteral("KURTARIHI"), date, date));
    if (q->isEmpty()) {
        buying = 0;
        selling = 0;
        return false;
    }
    buying = number(*q, QStringLiteral("ALIS01"));
    selling = number(*q, QStringLiteral("SATIS01"));
    return true;
}
