#include "reports/parcavergi.h"

#include "core/calc/batch.h"
#include "core/dataset.h"
#include "core/db/schema.h"
#include "core/fonksiyonlar.h"
#include "core/kur.h"
#include "core/records/records.h"

#include <QHash>
#include <QRegularExpression>
#include <QSet>
#include <QSqlError>
#include <QSqlQuery>
#include <array>
#include <deque>
#include <memory>
#include <optional>
#include <vector>

// ---------------------------------------------------------------- the pool

void KalanVergiEkle(TVergiler &pool, int kalemSira, const QString &vergiKodu, const QString &aciklama, Currency matrah,
                    double oran, Currency tutar, const QString &tipi)
{
    for (TVergi &v : pool) {
        if (v.KalemSira == kalemSira && v.VergiKodu == vergiKodu && v.Tipi == tipi) {
            v.Matrah += matrah;
            v.Tutar += tutar;
            return;
        }
    }
    pool.append(TVergi{kalemSira, vergiKodu, aciklama, matrah, oran, tutar, tipi});
}

void KalanVergiDus(TVergiler &pool, int kalemSira, const QString &vergiKodu, Currency matrah, Currency tutar,
                   const QString &tipi)
{
    for (TVergi &v : pool) {
        if (v.KalemSira == kalemSira && v.VergiKodu == vergiKodu && v.Tipi == tipi) {
            v.Matrah -= matrah;
            v.Tutar -= tutar;
            return;
        }
    }
}

TVergi KalanVergiVer(const TVergiler &pool, int kalemSira, const QString &vergiKodu, const QString &tipi)
{
    for (const TVergi &v : pool) {
        if (v.KalemSira == kalemSira && v.VergiKodu == vergiKodu && v.Tipi == tipi)
            return v;
    }
    TVergi none;
    none.KalemSira = kalemSira;
    none.VergiKodu = vergiKodu;
    none.Tipi = tipi;
    return none;
}

namespace ParcaVergi {

// ---------------------------------------------------------------- codes and captions

const QStringList &vergiKodlari()
{
    return Schema::taxCodes();
}

QString vergiBasligi(const QString &code)
{
    static const QHash<QString, QString> stems = {
        {u"10"_qs, u"10 GV"_qs},           {u"19"_qs, u"19 GV Nih.Kul."_qs}, {u"20"_qs, u"20 Damp.KV"_qs},
        {u"29"_qs, u"29 Çev.Kat.Pay"_qs},  {u"32"_qs, u"32 Tem.Ant.Geç."_qs}, {u"33"_qs, u"33 Antid.KDV"_qs},
        {u"36"_qs, u"36 EMY Tem."_qs},     {u"37"_qs, u"37 EMY ÖTV"_qs},      {u"38"_qs, u"38 EMY KDV"_qs},
        {u"39"_qs, u"39 EMY"_qs},          {u"40"_qs, u"40 KDV"_qs},          {u"46"_qs, u"46 KDV Tem."_qs},
        {u"49"_qs, u"49 KDV NK"_qs},       {u"50"_qs, u"50 ÖTV Lis.II"_qs},   {u"51"_qs, u"51 ÖTV Lis.III"_qs},
        {u"52"_qs, u"52 ÖTV Lis.IV"_qs},   {u"59"_qs, u"59 İGV"_qs},          {u"60"_qs, u"60 TRT Band.Tic."_qs},
        {u"69"_qs, u"69 TKF NK"_qs},       {u"70"_qs, u"70 TKF"_qs},          {u"89"_qs, u"89 DV"_qs},
        {u"91"_qs, u"91 Gec.Zammı"_qs},    {u"93"_qs, u"93 ÖTV Liste I"_qs},  {u"95"_qs, u"95 ÖİV"_qs},
        {u"991"_qs, u"991 KKDF"_qs},
    };
    return stems.value(code);
}

QString kolonBasligi(const QString &column)
{
    static const QList<QPair<QString, QString>> parts = {
        {u"V_MATRAH_"_qs, u"Matrah"_qs}, {u"V_ORAN_"_qs, u"Oran"_qs}, {u"V_TUTAR_"_qs, u"Tutar"_qs}, {u"V_TIPI_"_qs, u"Tipi"_qs}};
    for (const auto &[prefix, word] : parts) {
        if (!column.startsWith(prefix))
            continue;
        const QString code = column.mid(prefix.size());
        const QString stem = vergiBasligi(code);
        if (stem.isEmpty())
            return {};
        if (code == u"19")
            return stem + word; // "19 GV Nih.Kul.Matrah"
        if (code == u"51" && word == u"Matrah")
            return stem + u' ' + word + u' '; // "51 ÖTV Lis.III Matrah "
        return stem + u' ' + word;
    }
    return {};
}

const QStringList &vergiGruplari()
{
    static const QStringList groups = {u"IGV Raporu"_qs,
                                       u"EMV Raporu"_qs,
                                       u"IGV + EMV Raporu"_qs,
                                       u"10 Gümrük Vergisi R."_qs,
                                       u"19 G.V. Nihai Kullanım"_qs,
                                       u"20 Antidamping"_qs,
                                       u"29 Çevre Katkı Payı"_qs,
                                       u"36 EMY-Teminat"_qs,
                                       u"40 KDV Raporu"_qs,
                                       u"49 KDV(Nihai Kul.)"_qs,
                                       u"50 ÖTV Liste II"_qs,
                                       u"52 ÖTV Raporu"_qs,
                                       u"60 Bandrol Raporu"_qs,
                                       u"89 Damga Vergisi"_qs,
                                       u"93 ÖTV Liste I"_qs,
                                       u"991 KKDF Raporu"_qs,
                                       u"Tüm Vergiler Raporu"_qs};
    return groups;
}

QStringList vergiGrubuKodlari(int index)
{
    static const QList<QStringList> codes = {{u"59"_qs, u"46"_qs}, {u"39"_qs, u"38"_qs},
                                             {u"59"_qs, u"46"_qs, u"39"_qs, u"38"_qs},
                                             {u"10"_qs}, {u"19"_qs}, {u"20"_qs}, {u"29"_qs}, {u"36"_qs}, {u"40"_qs},
                                             {u"49"_qs}, {u"50"_qs}, {u"52"_qs}, {u"60"_qs}, {u"89"_qs}, {u"93"_qs},
                                             {u"991"_qs}, {}};
    return codes.value(index);
}

Currency kdv(Currency x, double rate)
{
    return x.mulR2(rate / 100.0);
}

// ---------------------------------------------------------------- selection

namespace {

QString kindCondition(Beyannameler b)
{
    switch (b) {
    case Beyannameler::ImTrim: return u"(D.BEYANTURU = 'IM' OR D.REJIMKODU = 'TRIM')"_qs;
    case Beyannameler::An: return u"(D.BEYANTURU = 'AN')"_qs;
    case Beyannameler::Ithalat: return u"(D.BEYANTURU = 'IM' OR D.BEYANTURU = 'AN' OR D.REJIMKODU = 'TRIM')"_qs;
    case Beyannameler::Ihracat: return u"(D.BEYANTURU = 'EX' OR D.REJIMKODU = 'TREX')"_qs;
    case Beyannameler::Tumu: return {};
    }
    return {};
}

const QString FromClause =
    u"FROM KALEMDIGER AS KD WITH(NOLOCK) "
    "LEFT JOIN KALEMLER AS K WITH(NOLOCK) ON K.KALEMID = KD.KALEMID "
    "LEFT JOIN DOSYALAR AS D WITH(NOLOCK) ON D.DOSYAID = K.DOSYAID "
    "LEFT JOIN VLQ_PreDeclarationLine AS PD WITH(NOLOCK) ON PD.KalemDigerID = KD.KALEMDIGERID "_qs;

} // namespace

Secim secim(const Kriter &k)
{
    QStringList where;
    QVariantList binds;
    if (k.tescilNo.trimmed().isEmpty()) {
        where << TarihAraligiSql(u"D.TESCILTARIHI"_qs, k.baslangic, k.bitis);
        const QString kind = kindCondition(k.beyannameler);
        if (!kind.isEmpty())
            where << kind;
    }
    if (!k.parcaKodu.isEmpty()) {
        where << u"KD.STOKKODU = ?"_qs;
        binds << k.parcaKodu;
    }
    if (!k.gtip.isEmpty()) {
        where << u"K.GTIP = ?"_qs;
        binds << k.gtip;
    }
    if (!k.tescilNo.isEmpty()) {
        where << u"D.TESCILNO = ?"_qs;
        binds << k.tescilNo;
    }
    Secim s;
    s.sql = u"SELECT KD.KALEMDIGERID, K.KALEMID, K.KALEMSIRANO, D.DOSYAID, PD.PreDeclarationLineID "_qs + FromClause;
    if (!where.isEmpty())
        s.sql += u"WHERE "_qs + where.join(u" AND "_qs) + u' ';
    s.sql += u"ORDER BY D.DOSYAID,K.KALEMSIRANO,KD.KALEMDIGERID"_qs;
    s.binds = binds;
    return s;
}

// ---------------------------------------------------------------- the run

namespace {

// The columns a report row writes, in the order of the insert statement.
const QStringList &rowColumns()
{
    static const QStringList cols = [] {
        QStringList c = {
            u"KullaniciID"_qs, u"IsBirimi"_qs, u"FaturaSira"_qs, u"IrsaliyeNo"_qs, u"VINNUMBER"_qs, u"ENGINENUMBER"_qs,
            u"PRODUCTIONNUMBER"_qs, u"Plaka"_qs, u"FaturaNo"_qs, u"FaturaTarihi"_qs, u"FaturaTeslimSekli"_qs,
            u"TicaretYapilanUlke"_qs, u"KAPADETI"_qs, u"Tedarikci"_qs, u"FaturaNavlunNo"_qs, u"FaturaNavlunTarihi"_qs,
            u"FaturaSigortaNo"_qs, u"FaturaSigortaTarihi"_qs, u"IhracatciBeyanTipi"_qs, u"IhracatciBeyanNo"_qs,
            u"IhracatciBeyanTarihi"_qs, u"MenseiUlke"_qs, u"BeyannameKalemMenseiUlke"_qs, u"TarifeMenseiUlke"_qs,
            u"BeyannameKalemUluslararasiAnlasmaKodu"_qs, u"MuafiyetKodu1"_qs, u"MuafiyetKodu2"_qs, u"MuafiyetKodu3"_qs,
            u"MuafiyetKodu4"_qs, u"MuafiyetKodu5"_qs, u"BeyannameNo"_qs, u"BeyannameTarihi"_qs, u"VergiMakbuzlariNo"_qs,
            u"VERGIMAKBUZLARIALINMAZAMANI"_qs, u"INTACTARIHI"_qs, u"HATDURUMU"_qs, u"GONDERILENGUMRUKKODU"_qs,
            u"ALICISATICIILISKISIKODU"_qs, u"CIKISULKEKODU"_qs, u"GIDECEGIULKEKODU"_qs, u"TALIMATNO"_qs,
            u"BasitUsulKodu"_qs, u"BEYANTURU"_qs, u"REJIMKODU"_qs, u"SINIRDAKITASIMASEKLIKODU"_qs,
            u"DAHILITASIMASEKLIKODU"_qs, u"TESLIMYERI"_qs, u"ODEMEARACIKODU"_qs, u"KalemSiraNo"_qs, u"GTIP"_qs,
            u"TicariTanimi"_qs, u"BeyannameKalemSATIRKODU"_qs, u"ParcaNo"_qs, u"BEDELLIBEDELSIZ"_qs,
            u"KALEMISLEMNITELIGI"_qs, u"ESYAGERIGELMESEBEBI"_qs, u"ESYAGERIGELMESEBEBIACIKLAMASI"_qs,
            u"KAPKONTEYNERMARKASI"_qs, u"KAPCINSI"_qs, u"KalemOdemeSekli"_qs, u"DOSYANO"_qs, u"DolarAlis"_qs,
            u"DolarSatis"_qs, u"ParcaRejimKodu"_qs, u"FaturaninDovizAlisi"_qs, u"FaturaninDovizSatisi"_qs,
            u"BeyannameKalemTutariTL"_qs, u"ParcaTutariTL"_qs, u"HIZMETFATURANO"_qs, u"HIZMETFATURATARIHI"_qs,
            u"BEYANNAMEDEKONTNO"_qs, u"BEYANNAMEDEKONTTARIHI"_qs, u"B300REFERANSI"_qs, u"B300TARIH"_qs,
            u"B300VARLIGI"_qs, u"B301REFERANSI"_qs, u"B301TARIH"_qs, u"B301VARLIGI"_qs, u"B302REFERANSI"_qs,
            u"B302TARIH"_qs, u"B302VARLIGI"_qs, u"B538REFERANSI"_qs, u"B538TARIH"_qs, u"B538VARLIGI"_qs,
            u"BEYANBELGE"_qs, u"OZETBEYANNO"_qs, u"OZETBEYANTARIHI"_qs, u"OZETBEYANSIRANO"_qs, u"OZETBEYANKAPADETI"_qs,
            u"BeyannameKalemTutari"_qs, u"BeyannameKalemDoviz"_qs, u"BeyannameKalemNavlun"_qs,
            u"BeyannameKalemNavlunDoviz"_qs, u"BeyannameKalemSigorta"_qs, u"BeyannameKalemSigortaDoviz"_qs,
            u"BeyannameKalemYurtDisi"_qs, u"BeyannameKalemYurtDisiDoviz"_qs, u"BeyannameKalemYurtIci"_qs,
            u"BKCIFDOLAR"_qs, u"ISTATISTIKIKIYMET"_qs, u"Miktar"_qs, u"MiktarBirimi"_qs, u"ParcaTutari"_qs,
            u"ParcaDovizi"_qs, u"BrutKG"_qs, u"NetKG"_qs, u"ParcaNavlun"_qs, u"ParcaSigorta"_qs, u"ParcaYurtDisi"_qs,
            u"ParcaYurtIci"_qs, u"ParcaCIFDOLAR"_qs, u"PARCAISTATISTIKIKIYMET"_qs,
            u"BeyannameKalemIndirilemeyecekKDV"_qs, u"ParcaIndirilemeyecekKDV"_qs, u"ParcaIndirilebilirKDV"_qs,
            u"VergiKodu"_qs, u"VergiAdi"_qs};
        for (const QString &code : Schema::taxCodes())
            for (const Schema::Column &col : Schema::taxCodeColumnDeclarations(code))
                c << col.name;
        return c;
    }();
    return cols;
}

int colIndex(const QString &name)
{
    static const QHash<QString, int> index = [] {
        QHash<QString, int> h;
        const QStringList &cols = rowColumns();
        for (int i = 0; i < cols.size(); ++i)
            h.insert(cols[i], i);
        return h;
    }();
    const int i = index.value(name, -1);
    Q_ASSERT(i >= 0);
    return i;
}

// The column's slot in a row, looked up once per name.
#define COL(name) ([]() -> int { static const int i = colIndex(QStringLiteral(name)); return i; }())

// The text columns of the work table with their lengths (slot, length), so
// a long text is cut as the server's column holds it instead of failing the
// insert.
const std::vector<std::pair<int, int>> &textLengths()
{
    static const std::vector<std::pair<int, int>> lengths = [] {
        std::vector<std::pair<int, int>> out;
        if (const Schema::Table *t = Schema::findTable(u"VLQ_ParcaVergiRapor"_qs)) {
            for (int i = 0; i < rowColumns().size(); ++i) {
                const Schema::Column *c = t->column(rowColumns()[i]);
                if (c && c->isVarchar() && c->size > 0)
                    out.emplace_back(i, c->size);
            }
        }
        return out;
    }();
    return lengths;
}

using Row = QVariantList;

bool isDate(const QDateTime &d)
{
    // A date is written only when it is above the zero date.
    static const QDateTime zero(QDate(1899, 12, 30), QTime(0, 0));
    return d.isValid() && d > zero;
}

void setDate(QVariant *row, int slot, const QDateTime &d)
{
    if (isDate(d))
        row[slot] = d;
}

// A text into its cell; a NULL stays an empty cell, which is written as
// NULL all the same.
void setText(QVariant *row, int slot, QString &&t)
{
    if (!t.isNull())
        row[slot] = std::move(t);
}

QVariant money(Currency m) { return m.toDouble(); }

// The type of a cell's value, null for an empty cell, read without a call
// into the library (QVariant::isValid and typeId make one per cell).
const QtPrivate::QMetaTypeInterface *typeOf(const QVariant &v)
{
    return v.data_ptr().typeInterface();
}

// One value of a block's read. On the embedded database it is taken
// straight from the library's row: a whole number, a real, a text, a
// date-time (a text of a column declared datetime that reads as one) or
// NULL; anything else (a blob, and every value on SQL Server) is kept as
// the QVariant the read gives.
struct Cell {
    enum Kind : quint8 { Null, Integer, Real, Text, DateTime, Other };
    Kind kind = Null;
    union {
        qint64 i = 0;
        double d;
        const QDateTime *t;    // kept by the result
        const QVariant *other; // kept by the result
    };
    QString s;
};

// The value of a cell as the database's reads give it (a NULL as a null text).
QVariant variantOf(const Cell &x)
{
    switch (x.kind) {
    case Cell::Null: return QVariant(QMetaType::fromType<QString>());
    case Cell::Integer: return QVariant(x.i);
    case Cell::Real: return QVariant(x.d);
    case Cell::Text: return QVariant(x.s);
    case Cell::DateTime: return QVariant(*x.t);
    case Cell::Other: break;
    }
    return *x.other;
}

// Values of a result read by row and column position.
template <class Self>
class Reading {
public:
    QString s(int row, int c) const
    {
        const Cell &x = self().cell(row, c);
        if (x.kind == Cell::Text)
            return x.s;
        if (x.kind == Cell::Null)
            return {};
        const QVariant v = variantOf(x);
        return v.isNull() ? QString() : v.toString();
    }
    int i(int row, int c) const
    {
        const Cell &x = self().cell(row, c);
        if (x.kind == Cell::Integer)
            return int(x.i);
        if (x.kind == Cell::Null)
            return 0;
        const QVariant v = variantOf(x);
        return v.isNull() ? 0 : v.toInt();
    }
    double d(int row, int c) const
    {
        const Cell &x = self().cell(row, c);
        if (x.kind == Cell::Real)
            return x.d;
        if (x.kind == Cell::Integer)
            return double(x.i);
        if (x.kind == Cell::Null)
            return 0.0;
        const QVariant v = variantOf(x);
        return v.isNull() ? 0.0 : v.toDouble();
    }
    Currency m(int row, int c) const
    {
        const Cell &x = self().cell(row, c);
        if (x.kind == Cell::Integer)
            return Money::fromRaw(x.i * Money::Scale);
        if (x.kind == Cell::Real)
            return Money::fromDouble(x.d);
        return Money::fromVariant(variantOf(x));
    }
    QDateTime t(int row, int c) const
    {
        const Cell &x = self().cell(row, c);
        if (x.kind == Cell::DateTime)
            return *x.t;
        if (x.kind == Cell::Null)
            return {};
        const QVariant v = variantOf(x);
        return v.isNull() ? QDateTime() : Database::parseDateTime(v);
    }
    bool isNull(int row, int c) const
    {
        const Cell &x = self().cell(row, c);
        return x.kind == Cell::Null || (x.kind == Cell::Other && variantOf(x).isNull());
    }
    // The value as the read gives it.
    QVariant v(int row, int c) const { return variantOf(self().cell(row, c)); }
    qint64 key(int row, int c) const
    {
        const Cell &x = self().cell(row, c);
        return x.kind == Cell::Integer ? x.i : variantOf(x).toLongLong();
    }
    // The distinct ids of a column, 0 (no id) left out.
    QSet<int> ids(int c) const
    {
        QSet<int> out;
        for (int r = 0; r < self().count(); ++r)
            out.insert(i(r, c));
        out.remove(0);
        return out;
    }
    // The first row of each key, in the result's order.
    QHash<qint64, int> firstBy(const QString &col) const
    {
        QHash<qint64, int> h;
        const int c = self().position(col);
        for (int r = 0; r < self().count(); ++r) {
            const qint64 k = key(r, c);
            if (!h.contains(k))
                h.insert(k, r);
        }
        return h;
    }
    QHash<qint64, QList<int>> allBy(const QString &col) const
    {
        QHash<qint64, QList<int>> h;
        const int c = self().position(col);
        for (int r = 0; r < self().count(); ++r)
            h[key(r, c)].append(r);
        return h;
    }

protected:
    static const Cell &none()
    {
        static const Cell n;
        return n;
    }

private:
    const Self &self() const { return *static_cast<const Self *>(this); }
};

// A fetched result read by column position. The places that read a column
// find its position once (POS below): every block loads a result with the
// same statement, so the position holds for all of them. The rows are kept
// as cells one after the other, with no grid around them.
class Result : public Reading<Result> {
public:
    // Moved, never copied: the cells point into the result's own stores.
    Result() = default;
    Result(Result &&) = default;
    Result &operator=(Result &&) = default;
    Result(const Result &) = delete;
    Result &operator=(const Result &) = delete;
    // rows: the rows expected, if known.
    void load(Database &db, const QString &sql, qsizetype rows = 0)
    {
        clear();
        if (!db.isSqlite()) {
            Database::Result r = db.readAll(sql, {}, 0, 180);
            m_columns = r.columns;
            m_width = int(m_columns.size());
            m_cells.resize(r.rows.size() * size_t(m_width));
            size_t at = 0;
            for (const QVariantList &row : r.rows) {
                for (int c = 0; c < m_width; ++c, ++at) {
                    m_cells[at].kind = Cell::Other;
                    m_cells[at].other = &m_others.emplace_back(row.value(c));
                }
            }
            m_rows = int(r.rows.size());
            return;
        }
        // Sorted results repeat a date-time in consecutive rows: the last
        // text of each date column and its cell are kept.
        std::vector<Cell> lastDate;
        // Codes, units and countries repeat from row to row: one text each.
        // A column whose texts hardly repeat (part numbers, names) is read
        // plainly once that shows, instead of keeping each of its texts.
        struct Shared {
            Database::TextCache cache;
            int seen = 0;
            bool plain = false;
        };
        std::vector<Shared> shared;
        db.forEachRaw(
            sql, {},
            [&](const Database::RawRow &row) {
                if (m_rows == 0) {
                    m_width = row.count();
                    lastDate.resize(size_t(m_width));
                    shared.resize(size_t(m_width));
                    m_cells.reserve(size_t(std::max<qsizetype>(rows, 1)) * size_t(m_width));
                }
                for (int c = 0; c < m_width; ++c) {
                    Cell &x = m_cells.emplace_back();
                    switch (row.kind(c)) {
                    case Database::RawRow::Integer:
                        x.kind = Cell::Integer;
                        x.i = row.integer(c);
                        break;
                    case Database::RawRow::Real:
                        x.kind = Cell::Real;
                        x.d = row.real(c);
                        break;
                    case Database::RawRow::Null:
                        break;
                    case Database::RawRow::Text:
                        if (row.isDateTimeColumn(c)) {
                            Cell &last = lastDate[size_t(c)];
                            QString text = row.text(c);
                            if (last.kind == Cell::Null || last.s != text) {
                                const QDateTime t = Database::parseDateTime(text);
                                last.kind = t.isValid() ? Cell::DateTime : Cell::Text;
                                if (t.isValid())
                                    last.t = &m_dates.emplace_back(t);
                                last.s = std::move(text);
                            }
                            x = last;
                        } else {
                            x.kind = Cell::Text;
                            Shared &sh = shared[size_t(c)];
                            if (sh.plain) {
                                x.s = row.text(c);
                            } else {
                                x.s = row.text(c, sh.cache);
                                if (++sh.seen == 64 && sh.cache.size() > 48) {
                                    sh.plain = true;
                                    sh.cache.clear();
                                }
                            }
                        }
                        break;
                    default:
                        x.kind = Cell::Other;
                        x.other = &m_others.emplace_back(row.value(c));
                        break;
                    }
                }
                ++m_rows;
            },
            &m_columns);
        m_width = int(m_columns.size());
    }
    // No statement ran: no columns and no rows.
    void clear()
    {
        m_columns.clear();
        m_cells.clear();
        m_others.clear();
        m_dates.clear();
        m_width = 0;
        m_rows = 0;
    }
    int count() const { return m_rows; }
    // The position of a column (in any case), -1 when the result lacks it.
    int position(const QString &col) const
    {
        for (int c = 0; c < m_columns.size(); ++c) {
            if (m_columns[c].compare(col, Qt::CaseInsensitive) == 0)
                return c;
        }
        return -1;
    }
    const Cell &cell(int row, int c) const
    {
        if (row < 0 || c < 0 || row >= m_rows || c >= m_width)
            return none();
        return m_cells[size_t(row) * size_t(m_width) + size_t(c)];
    }

private:
    QStringList m_columns;
    std::vector<Cell> m_cells;
    // Where the cells' other values and date-times stay while the result is kept.
    std::deque<QVariant> m_others;
    std::deque<QDateTime> m_dates;
    int m_width = 0;
    int m_rows = 0;
};

// The position of a result's column, found at the first read of this place.
#define POS(res, name)                                                                                                 \
    ([&]() -> int {                                                                                                    \
        static const int at = (res).position(QStringLiteral(name));                                                     \
        return at;                                                                                                     \
    }())

// The condition that a column holds one of the ids (sorted, no repeats): a
// run of three or more consecutive ids as a range, the others listed
// ("K.KALEMID BETWEEN 1 AND 250 OR K.KALEMID IN (300,302)"). A block's ids
// are mostly such runs, so the statement stays short instead of listing a
// thousand numbers for the database to read and look up one by one.
QString parcaVergiIdCondition(const QString &column, const QList<int> &all)
{
    QStringList terms, single;
    for (qsizetype i = 0; i < all.size();) {
        qsizetype j = i;
        while (j + 1 < all.size() && qint64(all[j + 1]) == qint64(all[j]) + 1)
            ++j;
        if (j - i >= 2) {
            terms << u"%1 BETWEEN %2 AND %3"_qs.arg(column).arg(all[i]).arg(all[j]);
        } else {
            for (qsizetype k = i; k <= j; ++k)
                single << QString::number(all[k]);
        }
        i = j + 1;
    }
    if (!single.isEmpty())
        terms << column + u" IN ("_qs + single.join(u',') + u')';
    return u'(' + terms.join(u" OR "_qs) + u')';
}

// The rows of a statement whose "<column> IN (%1)" is to hold the ids;
// nothing runs for no ids. The statements order their rows by an expression
// of an id ("ORDER BY <id> + 0"): ordered by a plain indexed column, the
// embedded database walks the whole table (or index) in that order once per
// block as soon as the ids form a few runs, instead of looking the block's
// ids up and sorting the few rows it found. When the ids form one run and
// the rows are ordered by the very column that holds them, the range is
// walked on that column's index in its order, which is the order asked for,
// so the rows need no sorting: there the plain column is ordered by.
void loadByIds(Result &r, Database &db, const QString &sql, const QSet<int> &ids)
{
    if (ids.isEmpty()) {
        r.clear();
        return;
    }
    static const QRegularExpression in(u"([A-Za-z_][A-Za-z0-9_.]*) IN \\(%1\\)"_qs);
    const QRegularExpressionMatch m = in.match(sql);
    Q_ASSERT(m.hasMatch());
    const QString column = m.captured(1);
    QList<int> all(ids.cbegin(), ids.cend());
    std::sort(all.begin(), all.end());
    QString text = sql;
    if (all.size() >= 3 && qint64(all.last()) - all.first() + 1 == all.size()) {
        const QString byExpression = u"ORDER BY "_qs + column + u" + 0"_qs;
        if (const qsizetype at = text.indexOf(byExpression); at > m.capturedEnd())
            text.replace(at, byExpression.size(), u"ORDER BY "_qs + column);
    }
    text.replace(m.capturedStart(), m.capturedLength(), parcaVergiIdCondition(column, all));
    r.load(db, text, ids.size());
}

// The pre-declaration lines of a block with their part lines, invoice lines
// (NULL when the line is missing or deleted), items (NULL when missing) and
// the items' files with the files' dollar rates and activity reports: a row
// per pre-declaration line. The item's and the file's columns are read once
// per item and file, not once per part line.
class PartLines : public Reading<PartLines> {
public:
    void load(Database &db, const QSet<int> &preDeclarationLineIds)
    {
        loadByIds(m_parts, db,
                  select(partColumns())
                      + u"FROM VLQ_PreDeclarationLine AS PD WITH(NOLOCK) "
                        "JOIN KALEMDIGER AS KD WITH(NOLOCK) ON KD.KALEMDIGERID = PD.KalemDigerID "
                        "LEFT JOIN VLQ_InvoiceLine AS IL WITH(NOLOCK) ON IL.InvoiceLineID = PD.InvoiceLineID "
                        "AND ((IL.deleted <> 1) or (IL.deleted is null)) "
                        "WHERE PD.PreDeclarationLineID IN (%1)"_qs,
                  preDeclarationLineIds);
        const int partItem = int(names(partColumns()).indexOf(u"KDKALEMID"_qs));
        loadByIds(m_items, db, select(itemColumns()) + u"FROM KALEMLER AS K WITH(NOLOCK) WHERE K.KALEMID IN (%1)"_qs,
                  m_parts.ids(partItem));
        const int itemFile = int(names(itemColumns()).indexOf(u"KDOSYAID"_qs));
        loadByIds(m_files, db,
                  select(fileColumns())
                      + u"FROM DOSYALAR AS D WITH(NOLOCK) "
                        "LEFT JOIN KURLAR AS DKUR WITH(NOLOCK) ON DKUR.KURTARIHI = D.TESCILTARIHI "
                        "LEFT JOIN FAALIYETRAPOREK AS FR WITH(NOLOCK) ON FR.DOSYAID = D.DOSYAID "
                        "WHERE D.DOSYAID IN (%1)"_qs,
                  m_items.ids(itemFile));
        const QHash<qint64, int> itemRow = m_items.firstBy(u"KALEMID"_qs);
        const QHash<qint64, int> fileRow = m_files.firstBy(u"DOSYAID"_qs);
        m_itemOf.assign(size_t(m_parts.count()), -1);
        m_fileOf.assign(size_t(m_parts.count()), -1);
        for (int r = 0; r < m_parts.count(); ++r) {
            const int item = itemRow.value(m_parts.i(r, partItem), -1);
            m_itemOf[size_t(r)] = item;
            if (item >= 0)
                m_fileOf[size_t(r)] = fileRow.value(m_items.i(item, itemFile), -1);
        }
    }
    int count() const { return m_parts.count(); }
    // The row itself when it has its invoice line, else -1.
    int invoiceLine(int row) const
    {
        static const int at = position(u"ILINVOICELINEID"_qs);
        return row >= 0 && m_parts.i(row, at) != 0 ? row : -1;
    }
    // The position of a column of the part line, the item or the file; the
    // same for every block, also one that read nothing.
    int position(const QString &col) const
    {
        static const QStringList lists[3] = {names(partColumns()), names(itemColumns()), names(fileColumns())};
        for (int t = 0; t < 3; ++t) {
            for (int c = 0; c < lists[t].size(); ++c) {
                if (lists[t][c].compare(col, Qt::CaseInsensitive) == 0)
                    return t * Span + c;
            }
        }
        return -1;
    }
    const Cell &cell(int row, int c) const
    {
        if (c < Span)
            return m_parts.cell(row, c);
        if (row < 0 || size_t(row) >= m_itemOf.size())
            return none();
        if (c < 2 * Span)
            return m_items.cell(m_itemOf[size_t(row)], c - Span);
        return m_files.cell(m_fileOf[size_t(row)], c - 2 * Span);
    }

private:
    static constexpr int Span = 1000;
    static const QStringList &partColumns()
    {
        static const QStringList c = {
            u"PD.PreDeclarationLineID"_qs, u"PD.InvoiceLineID"_qs, u"PD.JobOrderLineID"_qs, u"PD.nWeight"_qs,
            u"PD.gWeight"_qs, u"KD.KALEMID AS KDKALEMID"_qs, u"KD.STOKKODU"_qs, u"KD.STOKPARCAADETI"_qs,
            u"KD.STOKPARCAOLCUBIRIMI"_qs, u"KD.FATURATUTARI AS KDFATURATUTARI"_qs, u"KD.TALIMATNO"_qs,
            u"IL.InvoiceLineID AS ILINVOICELINEID"_qs, u"IL.InvoiceID"_qs, u"IL.line_No"_qs,
            u"IL.businessUnitCodeReceived"_qs, u"IL.delNoteNo"_qs, u"IL.VINNUMBER"_qs, u"IL.ENGINENUMBER"_qs,
            u"IL.PRODUCTIONNUMBER"_qs, u"IL.itemNo"_qs};
        return c;
    }
    static const QStringList &itemColumns()
    {
        static const QStringList c = {
            u"K.KALEMID"_qs, u"K.DOSYAID AS KDOSYAID"_qs, u"K.KALEMSIRANO"_qs, u"K.GTIP"_qs, u"K.MENSEIULKEKODU"_qs,
            u"K.TARIFEMENSEIULKEKODU"_qs, u"K.FATURATUTARI AS KFATURATUTARI"_qs, u"K.FATURADK"_qs,
            u"K.NAVLUNTUTARI"_qs, u"K.NAVLUNDK"_qs, u"K.SIGORTATUTARI"_qs, u"K.SIGORTADK"_qs,
            u"K.YURTDISIHARCAMALARTUTARI"_qs, u"K.YURTDISIHARCAMALARDK"_qs, u"K.YURTICIHARCAMALARTUTARI"_qs,
            u"K.TICARITANIMI"_qs, u"K.ULUSLARARASIANLASMAKODU"_qs, u"K.ALTREJIM1KODU"_qs, u"K.ALTREJIM2KODU"_qs,
            u"K.ALTREJIM3KODU"_qs, u"K.ALTREJIM4KODU"_qs, u"K.ALTREJIM5KODU"_qs, u"K.CIFDOLAR"_qs,
            u"K.SATIRKODU"_qs, u"K.BEDELLIBEDELSIZ"_qs, u"K.KALEMISLEMNITELIGI"_qs, u"K.ESYAGERIGELMESEBEBI"_qs,
            u"K.ESYAGERIGELMESEBEBIACIKLAMASI"_qs, u"K.KAPKONTEYNERMARKASI"_qs, u"K.KAPCINSI"_qs,
            u"K.ISTATISTIKIKIYMET"_qs};
        return c;
    }
    static const QStringList &fileColumns()
    {
        static const QStringList c = {
            u"D.DOSYAID"_qs, u"D.DOSYAYIL"_qs, u"D.DOSYANO"_qs, u"D.BEYANTURU"_qs, u"D.REJIMKODU"_qs,
            u"D.TESCILNO"_qs, u"D.TESCILTARIHI"_qs, u"D.BASITUSULKODU"_qs, u"D.ALICISATICIILISKISIKODU"_qs,
            u"D.CIKISULKEKODU"_qs, u"D.GIDECEGIULKEKODU"_qs, u"D.GONDERILENGUMRUKKODU"_qs,
            u"D.SINIRDAKITASIMASEKLIKODU"_qs, u"D.DAHILITASIMASEKLIKODU"_qs, u"D.TESLIMYERI"_qs,
            u"D.ODEMEARACIKODU"_qs, u"DKUR.ALIS01"_qs, u"DKUR.SATIS01"_qs, u"FR.HATDURUMU"_qs,
            u"FR.VERGIMAKBUZLARIALINMAZAMANI"_qs, u"FR.VERGIMAKBUZLARINO"_qs, u"FR.INTACTARIHI"_qs};
        return c;
    }
    // The names the columns come back with: the alias, else the column.
    static QStringList names(const QStringList &columns)
    {
        QStringList out;
        for (const QString &c : columns) {
            const qsizetype as = c.indexOf(u" AS "_qs);
            out << (as >= 0 ? c.mid(as + 4) : c.mid(c.indexOf(u'.') + 1));
        }
        return out;
    }
    static QString select(const QStringList &columns) { return u"SELECT "_qs + columns.join(u", "_qs) + u' '; }

    Result m_parts, m_items, m_files;
    std::vector<int> m_itemOf, m_fileOf;
};

struct SelRow {
    int kalemDiger = 0;
    int kalem = 0;
    int kalemSira = 0;
    int dosya = 0;
    int pdl = 0;
};

// The first declared-tax row of an item and code: its rate and amount.
struct DeclaredTax {
    double oran = 0;
    Currency miktar;
    bool found = false;
};

struct Receipt {
    int id = 0;
    QString no;
    QDateTime date;
};

struct Exporter {
    int id = 0;
    QString tipi, no;
    QDateTime tarih;
};

// What one block of items reads, table by table, with the row of each key.
struct Block {
    PartLines det; // by pre-declaration line, with the part line and the invoice line
    Result inv, seller, costs, jolById, payments, answers, itemAnswers, approvedTaxes, declaredTaxes,
        foreign, documents, services, summaries, closings, closedSummaries;
    QHash<qint64, int> detByPdl, invById, sellerByInv, jolByIdRow, answerByFile, foreignByItem,
        closingByItem, closedSummaryByFile, summaryByInvoiceLine;
    QHash<qint64, QList<int>> costsByInv, paymentsByItem, approvedByItemAnswer, declaredByItem, documentsByItem;
    QHash<qint64, int> itemAnswerByKey;              // DOSYACEVAPID * 100000 + KALEMSIRANO
    QHash<QPair<int, int>, int> serviceByFile;       // (DOSYAYIL, DOSYANO)
    QHash<QPair<QString, int>, QString> cpcByInvoiceLine; // (invGUID, line_No) of the newest job order
    QHash<QString, Receipt> receipts;                // by registration number
    QHash<QString, int> closedFileByRegistration;
    QHash<QStringList, Exporter> exporters;          // (delivery note, part) as asked
};

} // namespace

Rapor::Rapor(Database &db, int kullaniciId) : m_db(db), m_kullanici(kullaniciId) {}

void Rapor::kullaniciSatirlariniSil()
{
    m_db.exec(u"DELETE FROM VLQ_ParcaVergiRapor WHERE KullaniciID = %1"_qs.arg(m_kullanici));
}


namespace {

constexpr int Freight = 0, Insurance = 1, ForeignCosts = 2, DomesticCosts = 3, CifDollars = 4, StatisticalValue = 5;

class Run {
public:
    Run(Database &db, int user, const Kriter &k) : m_db(db), m_user(user), m_k(k) {}

    void loadBlock(const std::vector<SelRow> &rows, size_t from, size_t to);
    // The first handled row of an item: its taxes into the pool and its non-deductible VAT.
    void setUpItem(int det);
    // The common columns of a row (ParcaSatiriDoldur) with the item's and the part's amounts.
    void fillRow(QVariant *row, const SelRow &sel, int det, int pdl);
    // The columns of a row that come from its item and declaration file.
    void fillItem(QVariant *row, int det, int kalemId);
    // The tax columns of a row, from the pool.
    void writeTaxes(QVariant *row);
    // The rounding remainders of the item, onto its last written row.
    void correct(QVariant *row);
    // The master data's exporter declaration of a part; null when it has none.
    const Exporter *partDeclaration(const QString &part) const
    {
        const auto it = m_partDeclarations.constFind(part);
        return it == m_partDeclarations.cend() ? nullptr : &*it;
    }

    Block b;
    TVergiler Vergiler, KalanVergiler;
    // The tax code column of each of Vergiler's entries (-1: a code without columns).
    std::vector<int> vergiKolonlari;
    int lastKalem = 0;
    int lastKalemDiger = 0;
    double share = 0;
    DecimalValue shareDigits; // the share's decimal form, found once per part line
    Currency itemAmount, partAmount; // the invoice amounts of the part line's item and of the part line
    int groupParts = 1;

private:
    Currency nonDeductibleVat(int det);
    DeclaredTax declaredTax(int kalemId, const QString &code) const;
    Currency derived(int kalemId, const QString &code, double vatRate, Currency added, Currency base, Currency &tax) const;
    Currency inLira(int det, Currency amount, double rate);

    Database &m_db;
    int m_user;
    const Kriter &m_k;
    Currency m_itemKdv;
    Currency m_totals[6];
    Currency m_sums[6];
    // The item columns of the item filled last (cell and value), and the
    // row they are filled in.
    int m_cachedKalem = -1;
    int m_amountsKalem = -1;
    Currency m_itemAmounts[6];
    std::vector<std::pair<int, QVariant>> m_itemValues;
    Row m_itemRow;
    // The master data's exporter declaration of the parts found so far, and
    // every part asked for: a part is read once per run, not once per block
    // it appears in (the master data does not change during the run).
    QHash<QString, Exporter> m_partDeclarations;
    QSet<QString> m_askedParts;
    double m_rate = 0;
    DecimalValue m_rateDigits;
    bool m_rateDigitsSet = false;
};

void Run::loadBlock(const std::vector<SelRow> &rows, size_t from, size_t to)
{
    QSet<int> pdls;
    for (size_t i = from; i < to; ++i) {
        if (rows[i].pdl > 0)
            pdls.insert(rows[i].pdl);
    }
    // Every read of the block is made again below: the reads keep their
    // room from block to block, the rest starts empty.
    {
        Block next;
        next.det = std::move(b.det);
        for (Result Block::*read : {&Block::inv, &Block::seller, &Block::costs, &Block::jolById, &Block::payments,
                                    &Block::answers, &Block::itemAnswers, &Block::approvedTaxes, &Block::declaredTaxes,
                                    &Block::foreign, &Block::documents, &Block::services, &Block::summaries,
                                    &Block::closings, &Block::closedSummaries})
            next.*read = std::move(b.*read);
        b = std::move(next);
    }
    m_cachedKalem = -1;
    m_amountsKalem = -1;
    b.det.load(m_db, pdls);
    b.detByPdl = b.det.firstBy(u"PreDeclarationLineID"_qs);

    // The invoice lines' invoices, sellers, additional costs and job-order lines.
    QSet<int> invIds, jolIds;
    for (int r = 0; r < b.det.count(); ++r) {
        if (const int id = b.det.i(r, POS(b.det, "JobOrderLineID")); id > 0)
            jolIds.insert(id);
        if (b.det.invoiceLine(r) >= 0)
            invIds.insert(b.det.i(r, POS(b.det, "InvoiceID")));
    }
    loadByIds(b.inv, m_db,
              u"SELECT InvoiceID, InvoiceNo, InvoiceDate, invGUID, billOfLading, incotermCode, pBFtradeCountry, "
              "numberofPackages, IHRBEYANTIPI, IHRBEYANNO, IHRBEYANTARIHI FROM VLQ_Invoice WITH(NOLOCK) "
              "WHERE InvoiceID IN (%1) AND ((deleted <> 1) or (deleted is null))"_qs,
              invIds);
    b.invById = b.inv.firstBy(u"InvoiceID"_qs);
    QSet<int> found;
    for (int r = 0; r < b.inv.count(); ++r)
        found.insert(b.inv.i(r, POS(b.inv, "InvoiceID")));
    loadByIds(b.seller, m_db,
              u"SELECT InvoiceID, addrName FROM VLQ_Partners WITH(NOLOCK) WHERE InvoiceID IN (%1) "
              "AND partnerType = 'SA' AND ((deleted <> 1) or (deleted is null)) ORDER BY PartnersID + 0"_qs,
              found);
    b.sellerByInv = b.seller.firstBy(u"InvoiceID"_qs);
    loadByIds(b.costs, m_db,
              u"SELECT InvoiceID, type, belgeNo, belgeTarihi FROM VLQ_InvAddCosts WITH(NOLOCK) WHERE InvoiceID IN (%1) "
              "AND ((deleted <> 1) or (deleted is null)) ORDER BY InvaddCostsID + 0"_qs,
              found);
    b.costsByInv = b.costs.allBy(u"InvoiceID"_qs);
    loadByIds(b.jolById, m_db,
              u"SELECT JobOrderLineID, cpcCode FROM VLQ_JobOrderLine WITH(NOLOCK) WHERE JobOrderLineID IN (%1)"_qs, jolIds);
    b.jolByIdRow = b.jolById.firstBy(u"JobOrderLineID"_qs);
    // A line without its job-order line takes the line of the newest job
    // order with the invoice's GUID and the line's number.
    QSet<QString> guids;
    for (int r = 0; r < b.det.count(); ++r) {
        if (b.det.i(r, POS(b.det, "JobOrderLineID")) != 0)
            continue;
        const int il = b.det.invoiceLine(r);
        const int inv = il < 0 ? -1 : b.invById.value(b.det.i(il, POS(b.det, "InvoiceID")), -1);
        if (inv >= 0 && !b.inv.s(inv, POS(b.inv, "invGUID")).isEmpty())
            guids.insert(b.inv.s(inv, POS(b.inv, "invGUID")));
    }
    {
        QHash<QPair<QString, int>, QDateTime> newest;
        calc::eachByKey(u"SELECT K.KeyText, JL.line_No, JL.cpcCode, J.JobOrderDate FROM %1 "
                        "JOIN VLQ_JobOrderLine AS JL WITH(NOLOCK) ON JL.invGUID = K.KeyText "
                        "LEFT JOIN VLQ_JobOrder AS J WITH(NOLOCK) ON JL.JobOrderID = J.JobOrderID "
                        "WHERE ((JL.deleted <> 1) or (JL.deleted is null)) AND ((J.deleted <> 1) or (J.deleted is null))"_qs,
                        guids, [&](const Dataset &q, int r) {
                            const QPair<QString, int> key{calc::txt(q, r, u"KeyText"_qs), calc::num(q, r, u"line_No"_qs)};
                            const QDateTime when = Database::parseDateTime(q.value(r, u"JobOrderDate"_qs));
                            if (!newest.contains(key) || when > newest.value(key)) {
                                newest.insert(key, when);
                                b.cpcByInvoiceLine.insert(key, calc::txt(q, r, u"cpcCode"_qs));
                            }
                        });
    }

    // Items and files.
    QSet<int> items, files, fileNos;
    QSet<QString> registrations, parts;
    for (int r = 0, lastItem = 0; r < b.det.count(); ++r) {
        parts.insert(b.det.s(r, POS(b.det, "STOKKODU")));
        // The part lines of an item follow each other: its item's and file's
        // keys are taken once.
        const int item = b.det.i(r, POS(b.det, "KALEMID"));
        if (r > 0 && item == lastItem)
            continue;
        lastItem = item;
        items.insert(item);
        files.insert(b.det.i(r, POS(b.det, "DOSYAID")));
        fileNos.insert(b.det.i(r, POS(b.det, "DOSYANO")));
        if (const QString reg = b.det.s(r, POS(b.det, "TESCILNO")); !reg.isEmpty())
            registrations.insert(reg);
    }
    items.remove(0);
    files.remove(0);
    fileNos.remove(0);
    // Only the exporter's declaration is taken from the master data, of the
    // parts no earlier block asked for.
    QSet<QString> fresh;
    for (const QString &part : std::as_const(parts)) {
        if (!m_askedParts.contains(part))
            fresh.insert(part);
    }
    parts = std::move(fresh);
    if (!parts.isEmpty()) {
        const QHash<QString, TVLQMasterDataType> found = MasterDataGetirToplu(
            parts, {QStringLiteral("IHRBEYANTIPI"), QStringLiteral("IHRBEYANNO"), QStringLiteral("IHRBEYANTARIHI")});
        for (auto it = found.cbegin(); it != found.cend(); ++it) {
            if (it->found && !it->BEYANTIPI.isEmpty())
                m_partDeclarations.insert(it.key(), Exporter{0, it->BEYANTIPI, it->BEYANNO, it->BEYANTARIHI});
        }
        m_askedParts.unite(parts);
    }

    loadByIds(b.payments, m_db,
              u"SELECT KALEMID, ODEMESEKLIKODU FROM KALEMODEMESEKLI WITH(NOLOCK) WHERE KALEMID IN (%1) "
              "ORDER BY KALEMODEMESEKLIID + 0"_qs,
              items);
    b.paymentsByItem = b.payments.allBy(u"KALEMID"_qs);
    loadByIds(b.answers, m_db,
              u"SELECT DOSYACEVAPID, DOSYAID, FATURANINDOVIZALISI, FATURANINDOVIZSATISI FROM DOSYACEVAP WITH(NOLOCK) "
              "WHERE DOSYAID IN (%1) AND ONAYLI = 1 AND CEVAPTURU = 2 ORDER BY DOSYACEVAPID + 0"_qs,
              files);
    b.answerByFile = b.answers.firstBy(u"DOSYAID"_qs);
    QSet<int> answerIds;
    for (auto it = b.answerByFile.cbegin(); it != b.answerByFile.cend(); ++it)
        answerIds.insert(b.answers.i(it.value(), POS(b.answers, "DOSYACEVAPID")));
    loadByIds(b.itemAnswers, m_db,
              u"SELECT KALEMCEVAPID, DOSYACEVAPID, KALEMSIRANO FROM KALEMCEVAP WITH(NOLOCK) WHERE DOSYACEVAPID IN (%1) "
              "ORDER BY KALEMCEVAPID + 0"_qs,
              answerIds);
    QSet<int> itemAnswerIds;
    for (int r = 0; r < b.itemAnswers.count(); ++r) {
        const qint64 key = qint64(b.itemAnswers.i(r, POS(b.itemAnswers, "DOSYACEVAPID"))) * 100000 + b.itemAnswers.i(r, POS(b.itemAnswers, "KALEMSIRANO"));
        if (!b.itemAnswerByKey.contains(key)) {
            b.itemAnswerByKey.insert(key, r);
            itemAnswerIds.insert(b.itemAnswers.i(r, POS(b.itemAnswers, "KALEMCEVAPID")));
        }
    }
    // The taxes are taken item (answer) by item in their order.
    loadByIds(b.approvedTaxes, m_db,
              u"SELECT KALEMCEVAPID, TIPI, VERGIKODU, TANIMI, VERGININORANI, TUTARI, VERGIMATRAHI FROM KALEMVERGILER "
              "WITH(NOLOCK) WHERE KALEMCEVAPID IN (%1) ORDER BY KALEMCEVAPID + 0, KALEMVERGIID"_qs,
              itemAnswerIds);
    b.approvedByItemAnswer = b.approvedTaxes.allBy(u"KALEMCEVAPID"_qs);
    loadByIds(b.declaredTaxes, m_db,
              u"SELECT KALEMID, TIPI, VERGIKODU, ACIKLAMA, ORAN, MIKTAR, VERGIMATRAHI FROM KALEMGIDENVERGILER "
              "WITH(NOLOCK) WHERE KALEMID IN (%1) ORDER BY KALEMID + 0, KALEMGIDENVERGIID"_qs,
              items);
    b.declaredByItem = b.declaredTaxes.allBy(u"KALEMID"_qs);
    loadByIds(b.foreign, m_db,
              u"SELECT KALEMID, GOZETIMTUTARI, KALEMKAYITBELGEFARKI FROM KALEMYURTDISITUTARDETAY WITH(NOLOCK) "
              "WHERE KALEMID IN (%1) ORDER BY KALEMYURTDISITUTARDETAYID + 0"_qs,
              items);
    b.foreignByItem = b.foreign.firstBy(u"KALEMID"_qs);
    loadByIds(b.documents, m_db,
              u"SELECT KALEMID, BELGEKODU, BELGEADI, REFERANSI, TAMAMLAMATARIHI, VARLIGI FROM BELGELER WITH(NOLOCK) "
              "WHERE KALEMID IN (%1) ORDER BY BELGEID + 0"_qs,
              items);
    b.documentsByItem = b.documents.allBy(u"KALEMID"_qs);

    // The files' service invoices and receipts.
    loadByIds(b.services, m_db,
              u"SELECT FTDOSYAYIL, FTDOSYANO, EFATURAINVOICEID, FTFATURATARIHI FROM FTFATURA WITH(NOLOCK) "
              "WHERE FTDOSYANO IN (%1) AND FTIPTAL <> 1 AND FTISLEMDISI <> 1 ORDER BY FTFATURAID + 0"_qs,
              fileNos);
    for (int r = 0; r < b.services.count(); ++r) {
        const QPair<int, int> key{b.services.i(r, POS(b.services, "FTDOSYAYIL")), b.services.i(r, POS(b.services, "FTDOSYANO"))};
        if (!b.serviceByFile.contains(key))
            b.serviceByFile.insert(key, r);
    }
    calc::eachByKey(u"SELECT K.KeyText, DK.FTDEKONTID, DK.FTDSIRANO, DK.FTDTARIH FROM %1 "
                    "JOIN FTDEKONT AS DK WITH(NOLOCK) ON DK.FTDTESCILNO = K.KeyText WHERE DK.FTDIPTAL <> 1"_qs,
                    registrations, [&](const Dataset &q, int r) {
                        const QString reg = calc::txt(q, r, u"KeyText"_qs);
                        const int id = calc::num(q, r, u"FTDEKONTID"_qs);
                        auto it = b.receipts.find(reg);
                        if (it == b.receipts.end() || id < it->id)
                            b.receipts.insert(reg, Receipt{id, calc::txt(q, r, u"FTDSIRANO"_qs),
                                                           Database::parseDateTime(q.value(r, u"FTDTARIH"_qs))});
                    });

    // Summary declarations: the registrations of type "SD" of the invoice
    // line's pre-declarations of type 9999; for a file whose regime closes a
    // bonded-warehouse declaration ("..71"), the summary declaration of the
    // declaration it closes.
    QSet<int> summaryLines, closingItems;
    for (size_t i = from; i < to; ++i) {
        const SelRow &s = rows[i];
        const int det = s.pdl > 0 ? b.detByPdl.value(s.pdl, -1) : -1;
        if (b.det.invoiceLine(det) < 0)
            continue;
        const int line = b.det.i(det, POS(b.det, "InvoiceLineID"));
        if (b.det.s(det, POS(b.det, "REJIMKODU")).mid(2, 2) != u"71")
            summaryLines.insert(line);
        else if (s.kalemDiger > 0)
            closingItems.insert(s.kalem);
    }
    loadByIds(b.summaries, m_db,
              u"SELECT PDL.InvoiceLineID, RI.registrationNumber, RI.registrationDate, RI.registrationLineNo, "
              "RI.registrationPackageCount FROM VLQ_PreDeclarationLine AS PDL WITH(NOLOCK) "
              "JOIN VLQ_PreDeclaration AS P WITH(NOLOCK) ON P.PreDeclarationID = PDL.PreDeclarationID "
              "JOIN VLQ_RegistrationInfo AS RI WITH(NOLOCK) ON RI.PreDeclarationLineID = PDL.PreDeclarationLineID "
              "WHERE PDL.InvoiceLineID IN (%1) AND P.PreDeclarationType = '9999' AND RI.registrationType = 'SD' "
              "AND RI.registrationNumber <> '' ORDER BY PDL.PreDeclarationLineID + 0, RI.registrationInfoID"_qs,
              summaryLines);
    b.summaryByInvoiceLine = b.summaries.firstBy(u"InvoiceLineID"_qs);
    loadByIds(b.closings, m_db,
              u"SELECT KALEMID, ACILACAKBEYANNAMENUMARASI FROM TCGBACMA WITH(NOLOCK) WHERE KALEMID IN (%1) "
              "AND ACILACAKBEYANNAMENUMARASI <> '' ORDER BY TCGBACMAID + 0"_qs,
              closingItems);
    b.closingByItem = b.closings.firstBy(u"KALEMID"_qs);
    QSet<QString> closed;
    for (auto it = b.closingByItem.cbegin(); it != b.closingByItem.cend(); ++it)
        closed.insert(b.closings.s(it.value(), POS(b.closings, "ACILACAKBEYANNAMENUMARASI")));
    calc::eachByKey(u"SELECT K.KeyText, D.DOSYAID FROM %1 JOIN DOSYALAR AS D WITH(NOLOCK) ON D.TESCILNO = K.KeyText"_qs, closed,
                    [&](const Dataset &q, int r) {
                        const QString reg = calc::txt(q, r, u"KeyText"_qs);
                        const int id = calc::num(q, r, u"DOSYAID"_qs);
                        if (!b.closedFileByRegistration.contains(reg) || id < b.closedFileByRegistration.value(reg))
                            b.closedFileByRegistration.insert(reg, id);
                    });
    QSet<int> closedFiles;
    for (auto it = b.closedFileByRegistration.cbegin(); it != b.closedFileByRegistration.cend(); ++it)
        closedFiles.insert(it.value());
    loadByIds(b.closedSummaries, m_db,
              u"SELECT DOSYAID, OZETBEYANNO, OZETBEYANTARIHI FROM OZETBEYAN WITH(NOLOCK) WHERE DOSYAID IN (%1) "
              "AND OZETBEYANNO <> '' ORDER BY OZETBEYANID + 0"_qs,
              closedFiles);
    b.closedSummaryByFile = b.closedSummaries.firstBy(u"DOSYAID"_qs);

    // Exporter declarations by the lines' delivery notes and parts.
    QSet<QStringList> wanted;
    for (int r = 0; r < b.det.count(); ++r) {
        if (b.det.invoiceLine(r) < 0)
            continue;
        const QString note = b.det.s(r, POS(b.det, "delNoteNo")), item = b.det.s(r, POS(b.det, "itemNo"));
        if (!note.isEmpty() && !item.isEmpty())
            wanted.insert({note, item});
    }
    calc::eachByKeys(u"SELECT K.Key1, K.Key2, B.IHRBEYANID, B.IHRBEYANTIPI, B.IHRBEYANNO, B.IHRBEYANTARIHI FROM %1 "
                     "JOIN VLQ_IhrBeyan AS B WITH(NOLOCK) ON B.IRSALIYENO = K.Key1 AND B.PARCANO = K.Key2"_qs,
                     wanted, [&](const Dataset &q, int r) {
                         const QStringList key{calc::txt(q, r, u"Key1"_qs), calc::txt(q, r, u"Key2"_qs)};
                         const int id = calc::num(q, r, u"IHRBEYANID"_qs);
                         auto it = b.exporters.find(key);
                         if (it == b.exporters.end() || id < it->id)
                             b.exporters.insert(key, Exporter{id, calc::txt(q, r, u"IHRBEYANTIPI"_qs),
                                                              calc::txt(q, r, u"IHRBEYANNO"_qs),
                                                              Database::parseDateTime(q.value(r, u"IHRBEYANTARIHI"_qs))});
                     });
}

DeclaredTax Run::declaredTax(int kalemId, const QString &code) const
{
    for (int r : b.declaredByItem.value(kalemId)) {
        if (b.declaredTaxes.s(r, POS(b.declaredTaxes, "VERGIKODU")) == code)
            return DeclaredTax{b.declaredTaxes.d(r, POS(b.declaredTaxes, "ORAN")), b.declaredTaxes.m(r, POS(b.declaredTaxes, "MIKTAR")), true};
    }
    return {};
}

// GidenVergiHesapla: the tax of a code on a base (with the taxes it builds
// on), and the VAT on that tax.
Currency Run::derived(int kalemId, const QString &code, double vatRate, Currency added, Currency base, Currency &tax) const
{
    const DeclaredTax t = declaredTax(kalemId, code);
    if (!t.found) {
        tax = Currency();
        return Currency();
    }
    tax = (added + base).mulR2(t.oran / 100.0);
    return tax.mulR2(vatRate / 100.0);
}

// An amount of the item's foreign-cost currency in lira.
Currency Run::inLira(int det, Currency amount, double rate)
{
    const QString invoiceCurrency = b.det.s(det, POS(b.det, "FATURADK"));
    const QString costCurrency = b.det.s(det, POS(b.det, "YURTDISIHARCAMALARDK"));
    if (rate > 0 && invoiceCurrency == costCurrency)
        return Money::fromDouble(amount.toDouble() * rate);
    Currency tl, usd, eur;
    DovizCevir(b.det.s(det, POS(b.det, "BEYANTURU")), costCurrency, tl, b.det.t(det, POS(b.det, "TESCILTARIHI")).date(), amount, usd, eur);
    return tl;
}

// KalemIndirilemeyecekKDVHesapla.
Currency Run::nonDeductibleVat(int det)
{
    const int kalemId = b.det.i(det, POS(b.det, "KALEMID"));
    const int answer = b.answerByFile.value(b.det.i(det, POS(b.det, "DOSYAID")), -1);
    const double rate = answer < 0 ? 0.0 : b.answers.d(answer, POS(b.answers, "FATURANINDOVIZSATISI"));
    const int foreign = b.foreignByItem.value(kalemId, -1);
    const Currency surveillance = foreign < 0 ? Currency() : b.foreign.m(foreign, POS(b.foreign, "GOZETIMTUTARI"));
    const Currency difference = foreign < 0 ? Currency() : b.foreign.m(foreign, POS(b.foreign, "KALEMKAYITBELGEFARKI"));
    Currency G, D;
    if (surveillance > Currency())
        G = inLira(det, surveillance, rate);
    if (difference > Currency())
        D = inLira(det, difference, rate);
    const double s = declaredTax(kalemId, u"40"_qs).oran;

    Currency total, t10, t59, t60, ignored;
    // Surveillance and document difference with the taxes derived from them.
    if (G > Currency())
        total += kdv(G, s);
    if (D > Currency())
        total += kdv(D, s);
    const Currency base = G + D;
    if (base > Currency()) {
        total += derived(kalemId, u"10"_qs, s, Currency(), base, t10);
        total += derived(kalemId, u"59"_qs, s, Currency(), base, t59);
        total += derived(kalemId, u"60"_qs, s, t10 + t59, base, t60);
        for (const char *code : {"93", "50", "51", "52"})
            total += derived(kalemId, QString::fromLatin1(code), s, t10 + t59 + t60, base, ignored);
    }
    // Antidumping.
    const Currency A = declaredTax(kalemId, u"20"_qs).miktar;
    if (A > Currency()) {
        total += kdv(A, s);
        total += derived(kalemId, u"60"_qs, s, Currency(), A, t60);
        for (const char *code : {"93", "50", "51", "52"})
            total += derived(kalemId, QString::fromLatin1(code), s, t60, A, ignored);
    }
    // Additional financial obligation, unless a decree exempts the item.
    const Currency E = declaredTax(kalemId, u"39"_qs).miktar;
    QString reference;
    for (int r : b.documentsByItem.value(kalemId)) {
        if (b.documents.s(r, POS(b.documents, "BELGEKODU")) == u"0301" && b.documents.s(r, POS(b.documents, "VARLIGI")) != u"Y") {
            reference = b.documents.s(r, POS(b.documents, "REFERANSI"));
            break;
        }
    }
    const QString origin = b.det.s(det, POS(b.det, "MENSEIULKEKODU"));
    const QString tariffOrigin = b.det.s(det, POS(b.det, "TARIFEMENSEIULKEKODU"));
    const bool exempt = (m_k.kontrol11799 && UlkeListesiKontrol(reference, origin, tariffOrigin))
        || (m_k.kontrol11973 && AbdGtipKontrol(b.det.s(det, POS(b.det, "GTIP")), origin, tariffOrigin));
    if (!exempt && E > Currency()) {
        total += kdv(E, s);
        total += derived(kalemId, u"60"_qs, s, Currency(), E, t60);
        for (const char *code : {"93", "50", "51", "52"})
            total += derived(kalemId, QString::fromLatin1(code), s, t60, E, ignored);
    }
    return total;
}

void Run::setUpItem(int det)
{
    Vergiler.clear();
    KalanVergiler.clear();
    m_itemKdv = nonDeductibleVat(det);
    const int kalemSira = b.det.i(det, POS(b.det, "KALEMSIRANO"));
    int itemAnswer = 0;
    const int answer = b.answerByFile.value(b.det.i(det, POS(b.det, "DOSYAID")), -1);
    if (answer >= 0) {
        const qint64 key = qint64(b.answers.i(answer, POS(b.answers, "DOSYACEVAPID"))) * 100000 + kalemSira;
        const int r = b.itemAnswerByKey.value(key, -1);
        if (r >= 0)
            itemAnswer = b.itemAnswers.i(r, POS(b.itemAnswers, "KALEMCEVAPID"));
    }
    const QStringList kept = vergiGrubuKodlari(m_k.vergiGrubu);
    auto keep = [&](const QString &code) { return kept.isEmpty() || kept.contains(code); };
    if (itemAnswer >= 1) {
        const Result &t = b.approvedTaxes;
        for (int r : b.approvedByItemAnswer.value(itemAnswer)) {
            const QString code = t.s(r, POS(t, "VERGIKODU"));
            if (keep(code))
                KalanVergiEkle(KalanVergiler, kalemSira, code, t.s(r, POS(t, "TANIMI")), t.m(r, POS(t, "VERGIMATRAHI")),
                               t.d(r, POS(t, "VERGININORANI")), t.m(r, POS(t, "TUTARI")), t.s(r, POS(t, "TIPI")));
        }
    } else {
        const Result &t = b.declaredTaxes;
        for (int r : b.declaredByItem.value(b.det.i(det, POS(b.det, "KALEMID")))) {
            const QString code = t.s(r, POS(t, "VERGIKODU"));
            if (keep(code))
                KalanVergiEkle(KalanVergiler, kalemSira, code, t.s(r, POS(t, "ACIKLAMA")), t.m(r, POS(t, "VERGIMATRAHI")),
                               t.d(r, POS(t, "ORAN")), t.m(r, POS(t, "MIKTAR")), t.s(r, POS(t, "TIPI")));
        }
    }
    Vergiler = KalanVergiler;
    vergiKolonlari.clear();
    for (const TVergi &e : std::as_const(Vergiler))
        vergiKolonlari.push_back(int(Schema::taxCodes().indexOf(e.VergiKodu)));
    for (Currency &s : m_sums)
        s = Currency();
}

QString documentDateText(const QDateTime &d)
{
    if (!isDate(d))
        return {};
    return d.time() == QTime(0, 0) ? TrFormat::date(d.date()) : TrFormat::dateTime(d);
}

// The columns of the item and its declaration file (see itemCells): the
// declaration's codes and dates, the item's payments, the file's number,
// dollar rates, service invoice and receipt, the item's documents.
void Run::fillItem(QVariant *row, int det, int kalemId)
{
    const PartLines &d = b.det;
    // The declaration file and item.
    setText(row, COL("MenseiUlke"), d.s(det, POS(d, "MENSEIULKEKODU")));
    setText(row, COL("BeyannameKalemMenseiUlke"), d.s(det, POS(d, "MENSEIULKEKODU")));
    setText(row, COL("TarifeMenseiUlke"), d.s(det, POS(d, "TARIFEMENSEIULKEKODU")));
    setText(row, COL("BeyannameKalemUluslararasiAnlasmaKodu"), d.s(det, POS(d, "ULUSLARARASIANLASMAKODU")));
    setText(row, COL("MuafiyetKodu1"), d.s(det, POS(d, "ALTREJIM1KODU")));
    setText(row, COL("MuafiyetKodu2"), d.s(det, POS(d, "ALTREJIM2KODU")));
    setText(row, COL("MuafiyetKodu3"), d.s(det, POS(d, "ALTREJIM3KODU")));
    setText(row, COL("MuafiyetKodu4"), d.s(det, POS(d, "ALTREJIM4KODU")));
    setText(row, COL("MuafiyetKodu5"), d.s(det, POS(d, "ALTREJIM5KODU")));
    setText(row, COL("BeyannameNo"), d.s(det, POS(d, "TESCILNO")));
    setDate(row, COL("BeyannameTarihi"), d.t(det, POS(d, "TESCILTARIHI")));
    setText(row, COL("VergiMakbuzlariNo"), d.s(det, POS(d, "VERGIMAKBUZLARINO")));
    setDate(row, COL("VERGIMAKBUZLARIALINMAZAMANI"), d.t(det, POS(d, "VERGIMAKBUZLARIALINMAZAMANI")));
    setDate(row, COL("INTACTARIHI"), d.t(det, POS(d, "INTACTARIHI")));
    if (!d.isNull(det, POS(d, "HATDURUMU")))
        row[COL("HATDURUMU")] = d.v(det, POS(d, "HATDURUMU"));
    // The columns of the same name: their cells and positions, found once.
    static const std::vector<std::pair<int, int>> same = [&d] {
        std::vector<std::pair<int, int>> out;
        for (const char *name : {"GONDERILENGUMRUKKODU", "ALICISATICIILISKISIKODU", "CIKISULKEKODU", "GIDECEGIULKEKODU",
                                 "BEYANTURU", "REJIMKODU", "SINIRDAKITASIMASEKLIKODU",
                                 "DAHILITASIMASEKLIKODU", "TESLIMYERI", "ODEMEARACIKODU", "BEDELLIBEDELSIZ",
                                 "KALEMISLEMNITELIGI", "ESYAGERIGELMESEBEBI", "ESYAGERIGELMESEBEBIACIKLAMASI",
                                 "KAPKONTEYNERMARKASI", "KAPCINSI"}) {
            const QString n = QString::fromLatin1(name);
            out.emplace_back(colIndex(n), d.position(n));
        }
        return out;
    }();
    for (const auto &[cell, at] : same)
        setText(row, cell, d.s(det, at));
    setText(row, COL("BasitUsulKodu"), d.s(det, POS(d, "BASITUSULKODU")));
    row[COL("KalemSiraNo")] = d.i(det, POS(d, "KALEMSIRANO"));
    setText(row, COL("GTIP"), d.s(det, POS(d, "GTIP")));
    setText(row, COL("TicariTanimi"), d.s(det, POS(d, "TICARITANIMI")));
    setText(row, COL("BeyannameKalemSATIRKODU"), d.s(det, POS(d, "SATIRKODU")));
    QStringList payments;
    for (int r : b.paymentsByItem.value(kalemId))
        payments << b.payments.s(r, POS(b.payments, "ODEMESEKLIKODU"));
    row[COL("KalemOdemeSekli")] = payments.join(u',');
    row[COL("DOSYANO")] = EvrakNoFormatla2(d.i(det, POS(d, "DOSYAYIL")), d.i(det, POS(d, "DOSYANO")));
    if (!d.isNull(det, POS(d, "ALIS01")))
        row[COL("DolarAlis")] = d.d(det, POS(d, "ALIS01"));
    if (!d.isNull(det, POS(d, "SATIS01")))
        row[COL("DolarSatis")] = d.d(det, POS(d, "SATIS01"));

    // The file's service invoice and the declaration's receipt.
    const QPair<int, int> fileKey{d.i(det, POS(d, "DOSYAYIL")), d.i(det, POS(d, "DOSYANO"))};
    if (const int sv = b.serviceByFile.value(fileKey, -1); sv >= 0) {
        setText(row, COL("HIZMETFATURANO"), b.services.s(sv, POS(b.services, "EFATURAINVOICEID")));
        setDate(row, COL("HIZMETFATURATARIHI"), b.services.t(sv, POS(b.services, "FTFATURATARIHI")));
    }
    if (const auto rc = b.receipts.constFind(d.s(det, POS(d, "TESCILNO"))); rc != b.receipts.cend()) {
        row[COL("BEYANNAMEDEKONTNO")] = rc->no;
        setDate(row, COL("BEYANNAMEDEKONTTARIHI"), rc->date);
    }

    // The item's documents.
    QStringList others;
    struct Group {
        const char *code;
        int ref, date, present;
    };
    static const Group groups[] = {
        {"0300", COL("B300REFERANSI"), COL("B300TARIH"), COL("B300VARLIGI")},
        {"0301", COL("B301REFERANSI"), COL("B301TARIH"), COL("B301VARLIGI")},
        {"0302", COL("B302REFERANSI"), COL("B302TARIH"), COL("B302VARLIGI")},
        {"0538", COL("B538REFERANSI"), COL("B538TARIH"), COL("B538VARLIGI")},
    };
    for (int r : b.documentsByItem.value(kalemId)) {
        const QString code = b.documents.s(r, POS(b.documents, "BELGEKODU"));
        bool taken = false;
        for (const Group &g : groups) {
            if (code != QLatin1String(g.code))
                continue;
            if (row[g.ref].toString().isEmpty()) {
                row[g.ref] = b.documents.s(r, POS(b.documents, "REFERANSI"));
                setDate(row, g.date, b.documents.t(r, POS(b.documents, "TAMAMLAMATARIHI")));
                row[g.present] = b.documents.s(r, POS(b.documents, "VARLIGI"));
                taken = true;
            }
            break;
        }
        if (!taken)
            others << u"["_qs + code + u"-"_qs + b.documents.s(r, POS(b.documents, "BELGEADI")) + u" - "_qs
                          + b.documents.s(r, POS(b.documents, "REFERANSI")) + u" - "_qs
                          + documentDateText(b.documents.t(r, POS(b.documents, "TAMAMLAMATARIHI"))) + u" - "_qs
                          + b.documents.s(r, POS(b.documents, "VARLIGI")) + u" ]"_qs;
    }
    row[COL("BEYANBELGE")] = others.join(u", "_qs);
}

void Run::fillRow(QVariant *row, const SelRow &sel, int det, int pdlRow)
{
    const PartLines &d = b.det;
    row[COL("KullaniciID")] = m_user;

    // The invoice line, its invoice, seller, costs and job-order line.
    const int il = d.invoiceLine(pdlRow);
    const int inv = il < 0 ? -1 : b.invById.value(d.i(il, POS(d, "InvoiceID")), -1);
    const QString beyanTuru = d.s(det, POS(d, "BEYANTURU"));
    if (il >= 0) {
        setText(row, COL("IsBirimi"), d.s(il, POS(d, "businessUnitCodeReceived")));
        row[COL("FaturaSira")] = d.i(il, POS(d, "line_No"));
        setText(row, COL("IrsaliyeNo"), d.s(il, POS(d, "delNoteNo")));
        setText(row, COL("VINNUMBER"), d.s(il, POS(d, "VINNUMBER")));
        setText(row, COL("ENGINENUMBER"), d.s(il, POS(d, "ENGINENUMBER")));
        setText(row, COL("PRODUCTIONNUMBER"), d.s(il, POS(d, "PRODUCTIONNUMBER")));
        if (inv >= 0) {
            setText(row, COL("Plaka"), b.inv.s(inv, POS(b.inv, "billOfLading")));
            setText(row, COL("FaturaNo"), b.inv.s(inv, POS(b.inv, "InvoiceNo")));
            setDate(row, COL("FaturaTarihi"), b.inv.t(inv, POS(b.inv, "InvoiceDate")));
            setText(row, COL("FaturaTeslimSekli"), b.inv.s(inv, POS(b.inv, "incotermCode")));
            setText(row, COL("TicaretYapilanUlke"), b.inv.s(inv, POS(b.inv, "pBFtradeCountry")));
            row[COL("KAPADETI")] = b.inv.i(inv, POS(b.inv, "numberofPackages"));
            const int invoiceId = b.inv.i(inv, POS(b.inv, "InvoiceID"));
            if (const int seller = b.sellerByInv.value(invoiceId, -1); seller >= 0)
                setText(row, COL("Tedarikci"), b.seller.s(seller, POS(b.seller, "addrName")));
            bool freight = false, insurance = false;
            for (int c : b.costsByInv.value(invoiceId)) {
                const QString type = b.costs.s(c, POS(b.costs, "type"));
                if (type == u"FREIGHT" && !freight) {
                    freight = true;
                    if (const QString no = b.costs.s(c, POS(b.costs, "belgeNo")); !no.isEmpty())
                        row[COL("FaturaNavlunNo")] = no;
                    setDate(row, COL("FaturaNavlunTarihi"), b.costs.t(c, POS(b.costs, "belgeTarihi")));
                } else if (type == u"INSURANCE" && !insurance) {
                    insurance = true;
                    if (const QString no = b.costs.s(c, POS(b.costs, "belgeNo")); !no.isEmpty())
                        row[COL("FaturaSigortaNo")] = no;
                    setDate(row, COL("FaturaSigortaTarihi"), b.costs.t(c, POS(b.costs, "belgeTarihi")));
                }
            }
        }
        // The job-order line's procedure code.
        const int jolId = d.i(pdlRow, POS(d, "JobOrderLineID"));
        if (jolId > 0) {
            if (const int j = b.jolByIdRow.value(jolId, -1); j >= 0)
                setText(row, COL("ParcaRejimKodu"), b.jolById.s(j, POS(b.jolById, "cpcCode")));
        } else if (jolId == 0 && inv >= 0) {
            const QPair<QString, int> key{b.inv.s(inv, POS(b.inv, "invGUID")), d.i(il, POS(d, "line_No"))};
            if (b.cpcByInvoiceLine.contains(key))
                row[COL("ParcaRejimKodu")] = b.cpcByInvoiceLine.value(key);
        }
    }

    // The exporter's declaration: the list, else the invoice, else the master data.
    const QString stokKodu = d.s(det, POS(d, "STOKKODU"));
    if (beyanTuru != u"EX") {
        const QString note = il >= 0 ? d.s(il, POS(d, "delNoteNo")) : QString();
        const QString item = il >= 0 ? d.s(il, POS(d, "itemNo")) : QString();
        const auto ex = note.isEmpty() || item.isEmpty() ? b.exporters.cend()
                                                         : b.exporters.constFind(QStringList{note, item});
        const Exporter *md = nullptr;
        if (ex != b.exporters.cend()) {
            row[COL("IhracatciBeyanTipi")] = ex->tipi;
            row[COL("IhracatciBeyanNo")] = ex->no;
            setDate(row, COL("IhracatciBeyanTarihi"), ex->tarih);
        } else if (inv >= 0 && !b.inv.s(inv, POS(b.inv, "IHRBEYANTIPI")).isEmpty()) {
            setText(row, COL("IhracatciBeyanTipi"), b.inv.s(inv, POS(b.inv, "IHRBEYANTIPI")));
            setText(row, COL("IhracatciBeyanNo"), b.inv.s(inv, POS(b.inv, "IHRBEYANNO")));
            setDate(row, COL("IhracatciBeyanTarihi"), b.inv.t(inv, POS(b.inv, "IHRBEYANTARIHI")));
        } else if ((md = partDeclaration(stokKodu))) {
            row[COL("IhracatciBeyanTipi")] = md->tipi;
            row[COL("IhracatciBeyanNo")] = md->no;
            setDate(row, COL("IhracatciBeyanTarihi"), md->tarih);
        }
    }

    // The columns of the item and its declaration file: the same on every
    // part line of the item, so filled once per item (into a row of their
    // own) and copied onto each of its part lines.
    const int kalemId = d.i(det, POS(d, "KALEMID"));
    if (kalemId <= 0 || kalemId != m_cachedKalem) {
        if (m_itemRow.isEmpty())
            m_itemRow = Row(rowColumns().size());
        fillItem(m_itemRow.data(), det, kalemId);
        m_itemValues.clear();
        QVariant *const item = m_itemRow.data();
        for (qsizetype c = 0; c < m_itemRow.size(); ++c) {
            QVariant &v = item[c];
            if (typeOf(v)) {
                m_itemValues.emplace_back(int(c), v);
                v = QVariant();
            }
        }
        m_cachedKalem = kalemId;
    }
    for (const auto &[cell, value] : m_itemValues)
        row[cell] = value;
    setText(row, COL("TALIMATNO"), d.s(det, POS(d, "TALIMATNO")));
    row[COL("ParcaNo")] = stokKodu;

    // The item's and the part's amounts.
    // The item's six amounts, read once per item.
    if (kalemId <= 0 || kalemId != m_amountsKalem) {
        const Currency values[6] = {d.m(det, POS(d, "NAVLUNTUTARI")), d.m(det, POS(d, "SIGORTATUTARI")),
                                    d.m(det, POS(d, "YURTDISIHARCAMALARTUTARI")), d.m(det, POS(d, "YURTICIHARCAMALARTUTARI")),
                                    d.m(det, POS(d, "CIFDOLAR")), d.m(det, POS(d, "ISTATISTIKIKIYMET"))};
        std::copy(std::begin(values), std::end(values), m_itemAmounts);
        m_amountsKalem = kalemId;
    }
    if (kalemId != lastKalem) {
        const Currency *values = m_itemAmounts;
        row[COL("BeyannameKalemTutari")] = money(itemAmount);
        setText(row, COL("BeyannameKalemDoviz"), d.s(det, POS(d, "FATURADK")));
        row[COL("BeyannameKalemNavlun")] = money(values[Freight]);
        setText(row, COL("BeyannameKalemNavlunDoviz"), d.s(det, POS(d, "NAVLUNDK")));
        row[COL("BeyannameKalemSigorta")] = money(values[Insurance]);
        setText(row, COL("BeyannameKalemSigortaDoviz"), d.s(det, POS(d, "SIGORTADK")));
        row[COL("BeyannameKalemYurtDisi")] = money(values[ForeignCosts]);
        setText(row, COL("BeyannameKalemYurtDisiDoviz"), d.s(det, POS(d, "YURTDISIHARCAMALARDK")));
        row[COL("BeyannameKalemYurtIci")] = money(values[DomesticCosts]);
        row[COL("BKCIFDOLAR")] = money(values[CifDollars]);
        row[COL("ISTATISTIKIKIYMET")] = money(values[StatisticalValue]);
        for (int i = 0; i < 6; ++i)
            m_totals[i] = values[i];
    }
    if (sel.kalemDiger != lastKalemDiger) {
        row[COL("Miktar")] = d.d(det, POS(d, "STOKPARCAADETI"));
        setText(row, COL("MiktarBirimi"), d.s(det, POS(d, "STOKPARCAOLCUBIRIMI")));
        row[COL("ParcaTutari")] = money(partAmount);
        setText(row, COL("ParcaDovizi"), d.s(det, POS(d, "FATURADK")));
        row[COL("BrutKG")] = d.d(pdlRow, POS(d, "gWeight"));
        row[COL("NetKG")] = d.d(pdlRow, POS(d, "nWeight"));
        const Currency *item = m_itemAmounts;
        static const int cells[6] = {COL("ParcaNavlun"), COL("ParcaSigorta"), COL("ParcaYurtDisi"),
                                     COL("ParcaYurtIci"), COL("ParcaCIFDOLAR"), COL("PARCAISTATISTIKIKIYMET")};
        for (int i = 0; i < 6; ++i) {
            const Currency part = item[i].mulR2(shareDigits);
            row[cells[i]] = money(part);
            m_sums[i] += part;
        }
    }

    // The approved answer's rates and the lira amounts.
    if (const int answer = b.answerByFile.value(d.i(det, POS(d, "DOSYAID")), -1); answer >= 0) {
        const double buying = b.answers.d(answer, POS(b.answers, "FATURANINDOVIZALISI"));
        const double selling = b.answers.d(answer, POS(b.answers, "FATURANINDOVIZSATISI"));
        row[COL("FaturaninDovizAlisi")] = buying;
        row[COL("FaturaninDovizSatisi")] = selling;
        const double rate = beyanTuru == u"EX" ? buying : selling;
        // The rate's decimal form, found again only when the rate changes.
        if (!m_rateDigitsSet || rate != m_rate) {
            m_rate = rate;
            m_rateDigits = decimalOf(rate);
            m_rateDigitsSet = true;
        }
        const Currency itemAmount = Money::fromVariant(row[COL("BeyannameKalemTutari")]);
        const Currency partAmount = Money::fromVariant(row[COL("ParcaTutari")]);
        if (itemAmount > Currency())
            row[COL("BeyannameKalemTutariTL")] = money(itemAmount.mulR2(m_rateDigits));
        if (partAmount > Currency())
            row[COL("ParcaTutariTL")] = money(partAmount.mulR2(m_rateDigits));
    }


    // The summary declaration.
    if (il >= 0) {
        if (d.s(det, POS(d, "REJIMKODU")).mid(2, 2) != u"71") {
            const int line = d.i(il, POS(d, "InvoiceLineID"));
            if (const int sm = b.summaryByInvoiceLine.value(line, -1); sm >= 0) {
                setText(row, COL("OZETBEYANNO"), b.summaries.s(sm, POS(b.summaries, "registrationNumber")));
                setDate(row, COL("OZETBEYANTARIHI"), b.summaries.t(sm, POS(b.summaries, "registrationDate")));
                row[COL("OZETBEYANSIRANO")] = b.summaries.i(sm, POS(b.summaries, "registrationLineNo"));
                row[COL("OZETBEYANKAPADETI")] = b.summaries.i(sm, POS(b.summaries, "registrationPackageCount"));
            }
        } else if (sel.kalemDiger > 0) {
            if (const int cl = b.closingByItem.value(kalemId, -1); cl >= 0) {
                const QString reg = b.closings.s(cl, POS(b.closings, "ACILACAKBEYANNAMENUMARASI"));
                const int file = b.closedFileByRegistration.value(reg, -1);
                if (const int sm = b.closedSummaryByFile.value(file, -1); file >= 0 && sm >= 0) {
                    setText(row, COL("OZETBEYANNO"), b.closedSummaries.s(sm, POS(b.closedSummaries, "OZETBEYANNO")));
                    setDate(row, COL("OZETBEYANTARIHI"), b.closedSummaries.t(sm, POS(b.closedSummaries, "OZETBEYANTARIHI")));
                }
            }
        }
    }
}

void Run::writeTaxes(QVariant *row)
{
    static const std::vector<std::array<int, 4>> cells = [] {
        std::vector<std::array<int, 4>> out;
        for (const QString &code : Schema::taxCodes())
            out.push_back({colIndex(u"V_MATRAH_"_qs + code), colIndex(u"V_ORAN_"_qs + code),
                           colIndex(u"V_TUTAR_"_qs + code), colIndex(u"V_TIPI_"_qs + code)});
        return out;
    }();
    // The pool holds one entry per item, code and type, in Vergiler's order:
    // Vergiler's entry i is the pool's entry i.
    for (qsizetype i = 0; i < Vergiler.size(); ++i) {
        const TVergi &e = std::as_const(Vergiler)[i];
        const int c = vergiKolonlari[size_t(i)];
        if (c < 0)
            continue; // a code without columns stays in the pool untouched
        Currency matrah = e.Matrah.mulR2(shareDigits);
        Currency tutar = e.Tutar.mulR2(shareDigits);
        TVergi &rest = KalanVergiler[i];
        rest.Matrah -= matrah;
        rest.Tutar -= tutar;
        if (rest.Tutar < Money::fromRaw(4000)) {
            tutar += rest.Tutar;
            matrah += rest.Matrah;
            rest.Matrah = Currency();
            rest.Tutar = Currency();
        }
        row[cells[size_t(c)][0]] = money(matrah);
        row[cells[size_t(c)][1]] = e.Oran;
        row[cells[size_t(c)][2]] = money(tutar);
        row[cells[size_t(c)][3]] = e.Tipi;
        if (e.VergiKodu == u"40") {
            const Currency partKdv = m_itemKdv.mulR2(shareDigits);
            row[COL("BeyannameKalemIndirilemeyecekKDV")] = money(m_itemKdv);
            row[COL("ParcaIndirilemeyecekKDV")] = money(partKdv);
            row[COL("ParcaIndirilebilirKDV")] = money(tutar - partKdv);
        }
    }
}

void Run::correct(QVariant *row)
{
    static const int cells[6] = {COL("ParcaNavlun"), COL("ParcaSigorta"), COL("ParcaYurtDisi"),
                                 COL("ParcaYurtIci"), COL("ParcaCIFDOLAR"), COL("PARCAISTATISTIKIKIYMET")};
    for (int i = 0; i < 6; ++i)
        row[cells[i]] = money(Money::fromVariant(row[cells[i]]) + m_totals[i] - m_sums[i]);
}

// The report rows, written in blocks through the database's direct insert
// path; a text longer than its column is cut as the server's column holds it
// instead of failing the insert. A row to write gives its filled cells' values
// to the block (which keeps only them) and is handed out again empty, so a run
// keeps a few rows of the work table's width, some 240 values each, instead of
// a whole block of them.
class Writer {
public:
    // The embedded database binds a block's filled cells as they are; the
    // server's insert spreads every row to the table's whole width first,
    // so its blocks stay small.
    explicit Writer(Database &db) : m_db(db), m_blockRows(db.isSqlite() ? 2000 : 500) { m_block.reserve(m_blockRows); }
    // An empty row of the work table's width.
    Row take()
    {
        if (m_free.empty())
            return Row(rowColumns().size());
        Row row = std::move(m_free.back());
        m_free.pop_back();
        return row;
    }
    void write(Row &&row)
    {
        static const std::vector<int> limits = [] {
            std::vector<int> out(size_t(rowColumns().size()), 0);
            for (const auto &[i, len] : textLengths())
                out[size_t(i)] = len;
            return out;
        }();
        if (m_filled.size() <= size_t(m_rows))
            m_filled.emplace_back();
        std::vector<int> &filled = m_filled[size_t(m_rows)];
        filled.clear();
        QVariant *const cells = row.data();
        for (int c = 0; c < int(limits.size()); ++c) {
            const QtPrivate::QMetaTypeInterface *type = typeOf(cells[c]);
            if (!type)
                continue;
            filled.push_back(c);
            if (limits[size_t(c)] > 0 && type == QMetaType::fromType<QString>().iface()) {
                const QString &t = *static_cast<const QString *>(cells[c].constData());
                if (t.size() > limits[size_t(c)])
                    cells[c] = t.left(limits[size_t(c)]);
            }
        }
        // The block's rows are kept from block to block with their room.
        if (m_rows == m_block.size())
            m_block.emplace_back();
        Row &values = m_block[m_rows];
        // The values of the row that used this place a block before are
        // replaced where they are.
        values.resize(qsizetype(filled.size()));
        QVariant *const out = values.data();
        for (size_t i = 0; i < filled.size(); ++i)
            out[i] = std::move(cells[filled[i]]); // leaves the cell empty
        m_free.push_back(std::move(row));
        ++m_rows;
        ++m_count;
        if (m_rows >= m_blockRows)
            flush();
    }
    void flush()
    {
        if (m_rows < m_block.size())
            m_block.resize(m_rows);
        m_db.insertFilledRows(u"VLQ_ParcaVergiRapor"_qs, rowColumns(), m_block, m_filled);
        m_rows = 0;
    }
    qint64 count() const { return m_count; }

private:
    Database &m_db;
    const qsizetype m_blockRows;
    QList<Row> m_block;                     // the filled cells' values of each row of the block
    qsizetype m_rows = 0;                   // the rows of the block in use
    std::vector<std::vector<int>> m_filled; // and the cells they fill
    std::vector<Row> m_free;
    qint64 m_count = 0;
};

} // namespace

Sonuc Rapor::calistir(const Kriter &k, const Ilerleme &ilerleme)
{
    const qint64 statementsBefore = m_db.statementCount();
    Sonuc sonuc;
    TransactionGuard tx(m_db);
    kullaniciSatirlariniSil();

    // The selection, in the loop's order.
    std::vector<SelRow> rows;
    {
        auto take = [&rows](const QVariantList &v) {
            SelRow r;
            r.kalemDiger = v[0].toInt();
            r.kalem = v[1].toInt();
            r.kalemSira = v[2].toInt();
            r.dosya = v[3].toInt();
            r.pdl = v[4].isNull() ? 0 : v[4].toInt();
            rows.push_back(r);
        };
        const Secim s = secim(k);
        if (m_db.isSqlite()) {
            // Read straight from the library, row by row, each id as the
            // library holds it.
            auto id = [](const Database::RawRow &row, int c) { return int(row.integer(c)); };
            m_db.forEachRaw(s.sql, Binds(s.binds), [&](const Database::RawRow &row) {
                rows.push_back(SelRow{id(row, 0), id(row, 1), id(row, 2), id(row, 3), id(row, 4)});
            });
        } else {
            QSqlQuery q = m_db.exec(s.sql, Binds(s.binds), 180);
            QVariantList v;
            while (q.next()) {
                v = {q.value(0), q.value(1), q.value(2), q.value(3), q.value(4)};
                take(v);
            }
        }
    }
    sonuc.toplam = int(rows.size());

    Writer writer(m_db);
    Run run(m_db, m_kullanici, k);
    std::vector<Row> pending; // the written rows of the item at hand
    auto flush = [&](bool correct) {
        if (correct && !pending.empty())
            run.correct(pending.back().data());
        for (Row &r : pending)
            writer.write(std::move(r));
        pending.clear();
    };

    size_t blockEnd = 0;
    int itemOfAmount = -1;
    bool stop = false;
    for (size_t i = 0; i < rows.size() && !stop; ++i) {
        if (i == blockEnd) {
            // The next block: whole items, at least the block size of part lines.
            size_t end = std::min(rows.size(), i + size_t(std::max(m_blok, 1)));
            while (end < rows.size() && rows[end].kalem == rows[end - 1].kalem)
                ++end;
            run.loadBlock(rows, i, end);
            blockEnd = end;
            itemOfAmount = -1;
        }
        const SelRow &sel = rows[i];
        // A new run of one item: the number of its part lines gives the
        // shares when the item has no invoice amount to divide by.
        if (i == 0 || rows[i - 1].kalem != sel.kalem) {
            QSet<int> parts;
            for (size_t j = i; j < rows.size() && rows[j].kalem == sel.kalem; ++j)
                parts.insert(rows[j].kalemDiger);
            run.groupParts = std::max(1, int(parts.size()));
        }
        const int det = sel.pdl > 0 ? run.b.detByPdl.value(sel.pdl, -1) : -1;
        const int pdl = det;
        if (sel.pdl > 0 && det >= 0 && pdl >= 0) {
            const int kalemId = run.b.det.i(det, POS(run.b.det, "KALEMID"));
            // The item's amount is read once per item.
            if (kalemId <= 0 || kalemId != itemOfAmount) {
                run.itemAmount = run.b.det.m(det, POS(run.b.det, "KFATURATUTARI"));
                itemOfAmount = kalemId;
            }
            run.partAmount = run.b.det.m(det, POS(run.b.det, "KDFATURATUTARI"));
            const Currency itemAmount = run.itemAmount, partAmount = run.partAmount;
            run.share = itemAmount.isZero() ? 1.0 / run.groupParts : partAmount.toDouble() / itemAmount.toDouble();
            run.shareDigits = decimalOf(run.share);
            if (kalemId != run.lastKalem)
                run.setUpItem(det);
            if (run.Vergiler.isEmpty()) {
                if (k.tumParcalarDahil) {
                    Row row = writer.take();
                    run.fillRow(row.data(), sel, det, pdl);
                    row[COL("VergiKodu")] = u"-"_qs;
                    row[COL("VergiAdi")] = u"-"_qs;
                    pending.push_back(std::move(row));
                }
            } else {
                Row row = writer.take();
                run.fillRow(row.data(), sel, det, pdl);
                run.writeTaxes(row.data());
                pending.push_back(std::move(row));
            }
            run.lastKalemDiger = sel.kalemDiger;
            run.lastKalem = kalemId;
        }
        // The item is finished when the next row belongs to another one.
        const bool finished = i + 1 == rows.size() || rows[i + 1].kalem != sel.kalem;
        if (finished)
            flush(true);
        ++sonuc.taranan;
        if (ilerleme && !ilerleme(sonuc.taranan, sonuc.toplam)) {
            stop = i + 1 < rows.size();
            sonuc.durduruldu = stop;
            break;
        }
    }
    flush(false); // a stopped run keeps the rows of its unfinished item
    writer.flush();
    tx.commit();
    sonuc.yazilan = int(writer.count());
    sonuc.yazmalar = writer.count();
    sonuc.okumalar = m_db.statementCount() - statementsBefore;
    return sonuc;
}

} // namespace ParcaVergi
