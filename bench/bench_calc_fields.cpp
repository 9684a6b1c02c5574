// Every named query that has calculated fields, opened with them and without
// them over generated data of realistic shape (100,000 invoice lines, job-order
// lines, pre-declarations and report rows by default). A query whose statement
// selects one parent's rows is widened to every parent ("col = :Param" becomes
// "col = col"); the report queries keep their user, who owns all report rows.
// Calculated values are filled when first read, a block of rows at a time:
// the opening with them reads the first row's values, as a grid that shows
// the list does; then a read of every row's values (a sort's, an export's or
// a scroll's) is timed too. Each is set against its bare side (see bareNs):
// the statements the program ran, through the sqlite3 library, and the
// calculation in plain C++. Each query is opened a few times; the best
// processor times count (the opening without calculated fields is printed
// beside them). The read of every row is timed also for a list of the
// query's first quarter of rows, over the same data: its time per row set
// against the whole list's is the growth (1.00 where the cost grows with the
// list; a cost that grows with the square of the list shows about 4, and the
// bare side, replaying the same statements, would not tell it). Prints one
// line per query, the worst growth, and, last, the worst ratio of the
// openings and the reads of every row.
//
//   bench_calc_fields [rows] [rounds] [query name]
// At four times the data: bench_calc_fields 400000.

#include "bench/barereplay.h"
#include "bench/benchclock.h"
#include "core/calc/providers.h"
#include "core/datamodule.h"
#include "core/db/schema.h"
#include "tests/support/fixture_records.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QRegularExpression>
#include <cctype>
#include <cmath>
#include <cstdio>
#include <functional>
#include <sqlite3.h>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace {

constexpr int ReportUser = 7;

// Inserts generated rows straight through the library, one prepared
// statement per table; required columns a table gets no value for get a
// neutral one.
class Filler {
public:
    explicit Filler(sqlite3 *db) : m_db(db) {}

    using Row = QVariantMap;
    void rows(const QString &table, int count, const std::function<Row(int)> &make)
    {
        const Schema::Table *t = Schema::findTable(table);
        if (!t)
            die(QStringLiteral("unknown table ") + table);
        for (int i = 0; i < count; ++i) {
            Row r = make(i);
            for (const Schema::Column &c : t->columns) {
                if (c.required && c.type != Schema::Type::Identity && !r.contains(c.name))
                    r.insert(c.name, c.isText() ? QVariant(QString()) : QVariant(0));
            }
            insert(*t, r);
        }
    }

private:
    [[noreturn]] static void die(const QString &why)
    {
        std::fprintf(stderr, "%s\n", qPrintable(why));
        std::exit(1);
    }

    void insert(const Schema::Table &t, const Row &r)
    {
        const QString key = t.name + u':' + r.keys().join(u',');
        sqlite3_stmt *&st = m_statements[key];
        if (!st) {
            QStringList marks;
            for (const QString &c : r.keys()) {
                if (!t.column(c))
                    die(QStringLiteral("unknown column %1.%2").arg(t.name, c));
                marks << QStringLiteral("?");
            }
            const QByteArray sql = QStringLiteral("INSERT INTO %1 (%2) VALUES (%3)")
                                       .arg(t.name, r.keys().join(u','), marks.join(u','))
                                       .toUtf8();
            if (sqlite3_prepare_v2(m_db, sql.constData(), -1, &st, nullptr) != SQLITE_OK)
                die(QString::fromUtf8(sqlite3_errmsg(m_db)));
        }
        int i = 1;
        for (const QVariant &v : r) {
            if (v.isNull())
                sqlite3_bind_null(st, i);
            else if (v.typeId() == QMetaType::Int || v.typeId() == QMetaType::LongLong || v.typeId() == QMetaType::Bool)
                sqlite3_bind_int64(st, i, v.toLongLong());
            else if (v.typeId() == QMetaType::Double)
                sqlite3_bind_double(st, i, v.toDouble());
            else
                sqlite3_bind_text(st, i, v.toString().toUtf8().constData(), -1, SQLITE_TRANSIENT);
            ++i;
        }
        if (sqlite3_step(st) != SQLITE_DONE)
            die(QString::fromUtf8(sqlite3_errmsg(m_db)));
        sqlite3_reset(st);
    }

public:
    ~Filler()
    {
        for (sqlite3_stmt *st : std::as_const(m_statements))
            sqlite3_finalize(st);
    }

private:
    sqlite3 *m_db;
    QHash<QString, sqlite3_stmt *> m_statements;
};

QString code(const char *prefix, int n) { return QString::fromLatin1(prefix) + QString::number(n); }
QString when(int day) { return Database::dateTimeText(QDateTime(QDate(2024, 1, 1).addDays(day % 365), QTime(8 + day % 9, day % 60))); }

void generate(Database &db, int n)
{
    sqlite3 *raw = db.sqliteHandle();
    sqlite3_exec(raw, "BEGIN", nullptr, nullptr, nullptr);
    {
        Filler f(raw);
        const int invoices = n / 10, jobOrders = n / 10, parts = 20000, countries = 200, users = 50;
        f.rows(u"ULKELER"_qs, countries, [](int i) { return Filler::Row{{"KODU", code("C", i)}, {"ADI", code("Ülke ", i)}}; });
        f.rows(u"KULLANICI"_qs, users, [](int i) { return Filler::Row{{"LOGONADI", code("U", i)}, {"ADISOYADI", code("Kullanıcı ", i)}}; });
        for (const char *t : {"VLQ_ISBIRIMLERI", "VLQ_BEYANTURLERI", "VLQ_HATTURLERI", "VLQ_MASRAFTIPLERI", "VLQ_URETIMYERLERI",
                              "VLQ_OLCUBIRIMLERI", "VLQ_OPERASYONGRUPLARI", "VLQ_GELISGONDERIMAMACI", "VLQ_FIYATLANDIRMAKOSULLARI"})
            f.rows(QLatin1String(t), n / 10, [](int i) { return Filler::Row{{"KODU", code("K", i)}, {"ADI", code("Ad ", i)}, {"IPTAL", i % 2}}; });
        f.rows(u"VLQ_MUHATAPTURLERI"_qs, 2, [](int i) { return Filler::Row{{"KODU", i ? "SA" : "AL"}, {"ADI", i ? "Satıcı" : "Alıcı"}, {"IPTAL", 0}}; });
        f.rows(u"OZELIZINLER"_qs, 20, [](int i) { return Filler::Row{{"KODU", code("Z", i)}, {"ADI", code("İzin ", i)}}; });
        f.rows(u"TASIMASEKILLERI"_qs, 9, [](int i) { return Filler::Row{{"KODU", code("", i)}, {"ADI", code("Taşıma ", i)}}; });
        f.rows(u"ODEMEARACLARI"_qs, 9, [](int i) { return Filler::Row{{"KODU", code("", i)}, {"ADI", code("Ödeme ", i)}}; });
        f.rows(u"OZELLIKLER"_qs, 9, [](int i) { return Filler::Row{{"KODU", code("", i)}, {"ADI", code("Özellik ", i)}}; });
        f.rows(u"VLQ_MasterData"_qs, parts, [](int i) {
            return Filler::Row{{"PARCAKODU", code("P", i)}, {"KUNDENMATERIAL", code("KM", i)}, {"GTIP", "8703.23.19"},
                               {"COO", code("C", i % 200)}, {"AMBARGOLU", i % 13 ? "" : "X"},
                               {"BIRLESTIRILMESIN", i % 11 ? "" : "X"}, {"IHRBEYANTIPI", i % 3 ? "" : "MD"},
                               {"IHRBEYANNO", code("B", i)}};
        });
        f.rows(u"VLQ_Sepet"_qs, 1000, [](int i) { return Filler::Row{{"PARCAKODU", code("T5", i)}, {"GTIP", "8471.30"}}; });
        f.rows(u"VLQ_Invoice"_qs, invoices, [](int i) {
            return Filler::Row{{"InvoiceNo", code("F", i)}, {"invGUID", code("G", i + 1)}, {"InvoiceType", i % 5 ? "IM" : "EX"},
                               {"InvoiceDate", when(i)}, {"messageTime", when(i)}, {"paymentType", code("", i % 9)},
                               {"paymentBankCode", i % 2 ? "B1" : ""}, {"ATRDURUMU", i % 4}, {"IHRBEYANTIPI", i % 4 ? "" : "FT"},
                               {"billOfLading", "34BL001"}, {"deleted", 0}};
        });
        f.rows(u"VLQ_Partners"_qs, invoices * 2, [](int i) {
            return Filler::Row{{"InvoiceID", i / 2 + 1}, {"partnerType", i % 2 ? "SA" : "AL"}, {"addrNo", code("A", i)},
                               {"addrName", code("Firma ", i % 5000)}, {"addrSreet", "Cadde"}, {"addrCtry", "DE"},
                               {"addrRelation", i % 3 ? "6" : ""}};
        });
        f.rows(u"VLQ_InvAddCosts"_qs, invoices, [&](int i) { return Filler::Row{{"InvoiceID", i + 1}, {"type", code("K", i % (n / 10))}}; });
        f.rows(u"VLQ_FaturaBelgeler"_qs, invoices, [](int i) {
            return Filler::Row{{"InvoiceID", i + 1}, {"Varligi", i % 2 ? "V" : "S"}, {"BasvuruSonucuBeklenecek", i % 2}};
        });
        f.rows(u"VLQ_InvoiceLine"_qs, n, [](int l) {
            // Part numbers: most in the master data, some by the customer's
            // material number, some basket parts, some unknown.
            const int p = (l * 7) % 24000;
            const QString item = l % 17 == 0 ? code("T5", l % 1000) : p < 20000 ? code("P", p) : code("KM", p - 20000);
            return Filler::Row{{"InvoiceID", l / 10 + 1}, {"line_No", l % 10 + 1}, {"itemNo", item}, {"coo", code("C", l % 3)},
                               {"hsCode", "870323191000"}, {"quantity", l % 50 + 1.5}, {"amount", 12.5 * (l % 40)},
                               {"delNoteNo", code("D", l % 20000)}, {"VINNUMBER", code("V", l)}, {"deleted", l % 50 == 0 ? 1 : 0}};
        });
        f.rows(u"VLQ_KalemBelgeler"_qs, n, [](int l) { return Filler::Row{{"InvoiceLineID", l + 1}, {"Varligi", "Y"}}; });
        f.rows(u"VLQ_PermissionInformation"_qs, n, [](int l) {
            return Filler::Row{{"InvoiceLineID", l + 1}, {"applicationCode", code("Z", l % 20)},
                               {"applicationStatus", l % 2 ? "10" : "20"}, {"basvuruGonderildi", l % 2}, {"deleted", 0}};
        });
        f.rows(u"VLQ_IhrBeyan"_qs, 20000, [](int i) {
            return Filler::Row{{"IRSALIYENO", code("D", i)}, {"PARCANO", code("P", (i * 7) % 24000)}, {"IHRBEYANTIPI", "LST"},
                               {"IHRBEYANNO", code("E", i)}, {"IHRBEYANTARIHI", when(i)}};
        });
        f.rows(u"VLQ_JobOrder"_qs, jobOrders, [](int j) {
            return Filler::Row{{"HVTJobOrderID", code("J", j)}, {"processType", j % 3 ? "IM" : "EX"}, {"deleted", 0}};
        });
        f.rows(u"VLQ_joPartners"_qs, jobOrders, [](int j) {
            return Filler::Row{{"JobOrderID", j + 1}, {"partnerType", j % 2 ? "SA" : "AL"}, {"addrRelation", "6"}};
        });
        f.rows(u"VLQ_Redrese"_qs, jobOrders / 4, [](int r) {
            return Filler::Row{{"JobOrderID", r * 4 + 1}, {"Tipi", r % 2}, {"Statu", r % 3 ? 1 : 0}, {"RedreseGelisZamani", when(r)}};
        });
        f.rows(u"VLQ_JobOrderLine"_qs, n, [](int l) {
            return Filler::Row{{"JobOrderID", l / 10 + 1}, {"jobOrderLine", l % 10 + 1}, {"invGUID", code("G", l / 10 + 1)},
                               {"line_No", l % 10 + 1}, {"removedLine", 0},
                               {"urgentFlag", l % 9 == 0 ? 1 : 0}, {"deleted", 0}};
        });
        f.rows(u"VLQ_BWH"_qs, n / 5, [](int b) {
            return Filler::Row{{"InvoiceLineID", b * 5 + 1}, {"PreDeclarationLineID", b * 5 + 2}, {"damagedMaterial", b % 2 ? "1" : "0"},
                               {"urgentFlag", "0"}, {"deleted", b % 10 == 0 ? 1 : 0}};
        });
        f.rows(u"DOSYALAR"_qs, n / 10, [](int d) {
            return Filler::Row{{"DOSYAYIL", 2024}, {"DOSYANO", d + 1}, {"TESCILNO", code("24340100IM", d)}, {"TESCILTARIHI", when(d)}};
        });
        f.rows(u"FTDEKONT"_qs, n / 10, [](int d) { return Filler::Row{{"FTDSIRANO", d + 1}}; });
        f.rows(u"FTFATURA"_qs, n / 10, [](int d) {
            return Filler::Row{{"FTFATURASERI", "A"}, {"FTFATURANO", d + 1}, {"EFATURATYPE", d % 3}, {"EFATURAINVOICEID", code("E", d)}};
        });
        f.rows(u"VLQ_PreDeclaration"_qs, n, [&](int p) {
            return Filler::Row{{"PreDeclarationYear", 2024}, {"PreDeclarationNo", p + 1}, {"SorumluPersonelID", p % users + 1},
                               {"TovanDosyaID", p % 3 ? p % (n / 10) + 1 : 0}, {"TovanDekontID", p % 4 ? 0 : p % (n / 10) + 1},
                               {"TovanFaturaID", p % 5 ? 0 : p % (n / 10) + 1}};
        });
        f.rows(u"VLQ_PreDeclarationLine"_qs, n, [](int l) {
            return Filler::Row{{"PreDeclarationID", l + 1}, {"InvoiceLineID", l + 1}, {"jobOrderLineID", l + 1},
                               {"lineFOCFlag", l % 2 ? "1" : "0"}, {"Birlestirilmesin", l % 7 == 0 ? 1 : 0}};
        });
        // Journal: every pre-declaration has a few accepted step messages.
        const char *steps[] = {"T", "CPC", "PAP", "DECL", "BWH", "SC"};
        f.rows(u"VLQ_Message"_qs, n * 2, [&](int m) {
            return Filler::Row{{"ActionCode", steps[m % 6]}, {"InOut", m % 3 ? "GIDEN" : "GELEN"},
                               {"HVTJobOrderID", code("J", (m / 2) / 10)}, {"Status", m % 5 ? 1 : 0}, {"MessageTime", when(m)}};
        });
        f.rows(u"VLQ_MessageRelation"_qs, n * 2, [](int m) {
            return Filler::Row{{"MessageID", m + 1}, {"RelationType", m % 2 ? "DECL" : "PDECL"}, {"RelationRecordId", m / 2 + 1}};
        });
        f.rows(u"VLQ_Alarm"_qs, n, [](int a) { return Filler::Row{{"IlgiTipi", a % 10}, {"AlarmGelisZamani", when(a)}}; });
        f.rows(u"VLQ_AlarmEtkilenen"_qs, n, [](int a) { return Filler::Row{{"AlarmID", a / 10 + 1}, {"EtkilenenTuru", a % 4}}; });
        f.rows(u"VLQ_RoyaltiLisans"_qs, n, [&](int r) { return Filler::Row{{"YUKLEYENKULLANICI", r % users + 1}}; });
        f.rows(u"VLQ_DIIBBakiyeRapor"_qs, n, [](int d) {
            return Filler::Row{{"KullaniciID", ReportUser}, {"SatirKodu", code("S", d)}, {"BelgeKapali", d % 2},
                               {"GTIPUyumlu", d % 3 ? 1 : 0}, {"BBSKalacakMiktar", 10.0 + d % 7},
                               {"IslemYapilacakToplamMiktar", d % 10 ? 100.0 : 0.0}};
        });
        f.rows(u"VLQ_ParcaVergiRapor"_qs, n, [](int r) {
            return Filler::Row{{"KullaniciID", ReportUser}, {"IsBirimi", code("K", r % 50)}, {"MenseiUlke", code("C", r % 200)},
                               {"TicaretYapilanUlke", code("C", (r + 1) % 200)}, {"BeyannameKalemMenseiUlke", code("C", r % 150)},
                               {"TarifeMenseiUlke", code("C", r % 100)}, {"CIKISULKEKODU", code("C", r % 90)},
                               {"GIDECEGIULKEKODU", code("C", r % 80)}, {"SINIRDAKITASIMASEKLIKODU", code("", r % 9)},
                               {"DAHILITASIMASEKLIKODU", code("", (r + 3) % 9)}, {"ODEMEARACIKODU", code("", r % 9)},
                               {"BEDELLIBEDELSIZ", code("", r % 9)}, {"HATDURUMU", r % 6}};
        });
    }
    sqlite3_exec(raw, "COMMIT", nullptr, nullptr, nullptr);
    sqlite3_exec(raw, "ANALYZE", nullptr, nullptr, nullptr);
}

// The named query's statement over every parent: "col = :Param" becomes
// "col = col"; the report user's parameter stays and is bound.
QString widened(const NamedQueryDef &def, QVariantMap &binds)
{
    QString sql = QString::fromUtf8(def.sql);
    const QString param = QString::fromLatin1(def.param);
    if (param.isEmpty())
        return sql;
    if (param == u"KullaniciID") {
        binds.insert(param, ReportUser);
        return sql;
    }
    static const QRegularExpression eq(QStringLiteral(R"(([\w.]+)\s*=\s*:(\w+))"));
    return sql.replace(eq, QStringLiteral("\\1 = \\1"));
}

// Opens the query; with a provider, also times a read of every calculated
// value of every row afterwards (an export's or a sort's reading) into *allNs.
// The times are the thread's processor time. With `recorded`, the statements
// of the opening and of the read of every row are kept.
qint64 openNs(Database &db, const QString &sql, const QVariantMap &binds, std::shared_ptr<CalcProvider> provider, int *rows,
              qint64 *statements, qint64 *allNs = nullptr, QList<barereplay::Recorded> *opening = nullptr,
              QList<barereplay::Recorded> *all = nullptr, int *calcFields = nullptr)
{
    Dataset ds(db, QStringLiteral("bench"), sql);
    for (auto it = binds.cbegin(); it != binds.cend(); ++it)
        ds.setParam(it.key(), it.value());
    const int calcCount = provider ? int(provider->fields().size()) : 0;
    if (calcFields)
        *calcFields = calcCount;
    ds.setCalcProvider(std::move(provider));
    const qint64 before = db.statementCount();
    QList<barereplay::Recorded> *into = opening;
    if (opening)
        db.setStatementObserver([&](const QString &s, const Binds &b) { into->append({s, b}); });
    benchclock::Watch t;
    t.restart();
    ds.open();
    if (calcCount && ds.recordCount())
        ds.value(0, ds.columnCount() - 1);
    const qint64 ns = t.elapsed().cpu;
    *rows = ds.recordCount();
    *statements = db.statementCount() - before;
    if (allNs) {
        into = all;
        t.restart();
        const int first = ds.columnCount() - calcCount;
        for (int r = 0; r < ds.recordCount(); ++r) {
            for (int c = first; c < ds.columnCount(); ++c)
                ds.value(r, c);
        }
        *allNs = t.elapsed().cpu;
    }
    db.setStatementObserver({});
    return ns;
}

// One calculated value as the bare side makes it.
struct BareValue {
    enum Kind { Null, Text, Number } kind = Null;
    std::string text;
    double number = 0;
};

// The bare calculation of a list whose calculated values come from the row's
// own values alone (no look-up statement): the columns it reads, found by
// name in the list's statement, and the values of one row computed from
// them in plain C++, as the program's provider computes them. The values of
// a row are written over the ones before (kept only for the check against
// the program).
struct BareCalc {
    std::vector<const char *> columns;
    std::function<void(sqlite3_stmt *, const int *at, std::vector<BareValue> &out)> row;
};

// A stored flag as the program reads one: a non-zero number, or a text other
// than empty, "0" and "false" after trimming, in any case.
bool bareFlag(sqlite3_stmt *st, int c)
{
    if (c < 0)
        return false;
    switch (sqlite3_column_type(st, c)) {
    case SQLITE_NULL: return false;
    case SQLITE_INTEGER: return sqlite3_column_int64(st, c) != 0;
    default: break;
    }
    const char *v = reinterpret_cast<const char *>(sqlite3_column_text(st, c));
    std::string_view s(v ? v : "");
    while (!s.empty() && std::isspace(static_cast<unsigned char>(s.front())))
        s.remove_prefix(1);
    while (!s.empty() && std::isspace(static_cast<unsigned char>(s.back())))
        s.remove_suffix(1);
    if (s.empty() || s == "0")
        return false;
    if (s.size() != 5)
        return true;
    for (size_t i = 0; i < 5; ++i) {
        if (std::tolower(static_cast<unsigned char>(s[i])) != "false"[i])
            return true;
    }
    return false;
}

std::string_view bareText(sqlite3_stmt *st, int c)
{
    if (c < 0)
        return {};
    const char *v = reinterpret_cast<const char *>(sqlite3_column_text(st, c));
    return v ? std::string_view(v, size_t(sqlite3_column_bytes(st, c))) : std::string_view();
}

void setText(BareValue &v, std::string_view text)
{
    v.kind = BareValue::Text;
    v.text.assign(text);
}

// A whole number's text from a list: out of range, null or not a number gives
// the empty text.
void setByInteger(BareValue &v, sqlite3_stmt *st, int c, std::initializer_list<const char *> texts)
{
    v.kind = BareValue::Text;
    v.text.clear();
    if (c < 0 || sqlite3_column_type(st, c) == SQLITE_NULL)
        return;
    const qint64 i = sqlite3_column_int64(st, c);
    if (i >= 0 && i < qint64(texts.size()))
        v.text.assign(*(texts.begin() + i));
}

// The bare calculations of the lists without look-ups, by query.
const BareCalc *bareCalcFor(const QString &query)
{
    static const BareCalc iptal{{"IPTAL"}, [](sqlite3_stmt *st, const int *at, std::vector<BareValue> &out) {
                                    setText(out[0], bareFlag(st, at[0]) ? "İptal" : "Geçerli");
                                }};
    static const BareCalc documents{
        {"BasvuruSonucuBeklenecek", "Varligi"}, [](sqlite3_stmt *st, const int *at, std::vector<BareValue> &out) {
            setText(out[0], bareFlag(st, at[0]) ? "EVET" : "HAYIR");
            const std::string_view v = bareText(st, at[1]);
            setText(out[1], v == "V" ? "Verildi" : v == "S" ? "Sonradan Verilecek" : v == "Y" ? "Belge Yok" : "");
        }};
    static const BareCalc bwh{{"damagedMaterial", "urgentFlag"}, [](sqlite3_stmt *st, const int *at, std::vector<BareValue> &out) {
                                  setText(out[0], bareText(st, at[0]) == "1" ? "HASARLI" : "-");
                                  setText(out[1], bareText(st, at[1]) == "1" ? "ACİL" : "-");
                              }};
    static const BareCalc diib{{"BelgeKapali", "GTIPUyumlu", "BBSKalacakMiktar", "IslemYapilacakToplamMiktar"},
                               [](sqlite3_stmt *st, const int *at, std::vector<BareValue> &out) {
                                   out[0].kind = BareValue::Null;
                                   if (bareFlag(st, at[0]))
                                       setText(out[0], "KAPALI");
                                   out[1].kind = BareValue::Null;
                                   if (!bareFlag(st, at[1]))
                                       setText(out[1], "UYUMSUZ");
                                   const double kalacak = at[2] < 0 ? 0 : sqlite3_column_double(st, at[2]);
                                   const double toplam = at[3] < 0 ? 0 : sqlite3_column_double(st, at[3]);
                                   const double share = toplam == 0.0 ? 0 : kalacak / (toplam / 100.0);
                                   out[2].kind = toplam == 0.0 || !std::isfinite(share) ? BareValue::Null : BareValue::Number;
                                   out[2].number = std::nearbyint(share * 100.0) / 100.0;
                               }};
    static const BareCalc alarm{{"IlgiTipi"}, [](sqlite3_stmt *st, const int *at, std::vector<BareValue> &out) {
                                    if (at[0] >= 0 && sqlite3_column_type(st, at[0]) != SQLITE_NULL
                                        && sqlite3_column_int64(st, at[0]) == 9)
                                        setText(out[0], "Genel");
                                    else
                                        setByInteger(out[0], st, at[0], {"Fatura", "İş Emri", "Redrese"});
                                }};
    static const BareCalc etkilenen{{"EtkilenenTuru"}, [](sqlite3_stmt *st, const int *at, std::vector<BareValue> &out) {
                                        setByInteger(out[0], st, at[0], {"İş Emri", "Ön Beyanname", "Tovan Beyanname"});
                                    }};
    static const QHash<QString, const BareCalc *> byQuery = {
        {u"AQVLQ_IsBirimleri"_qs, &iptal},          {u"AQVLQ_BeyanTurleri"_qs, &iptal},
        {u"AQVLQ_HatTurleri"_qs, &iptal},           {u"AQVLQ_MasrafTipleri"_qs, &iptal},
        {u"AQVLQ_UretimYerleri"_qs, &iptal},        {u"AQVLQ_MuhatapTurleri"_qs, &iptal},
        {u"AQVLQ_FiyatlandirmaKosullari"_qs, &iptal}, {u"AQVLQ_OlcuBirimleri"_qs, &iptal},
        {u"AQVLQ_OperasyonGruplari"_qs, &iptal},    {u"AQVLQ_GelisGonderimAmaci"_qs, &iptal},
        {u"AQVLQ_FaturaBelgeler"_qs, &documents},   {u"AQVLQ_KalemBelgeler"_qs, &documents},
        {u"AQVLQ_BWH"_qs, &bwh},                    {u"AQVLQ_DIIBBakiyeRapor"_qs, &diib},
        {u"AQVLQ_Alarm"_qs, &alarm},                {u"AQVLQ_AlarmEtkilenen"_qs, &etkilenen},
    };
    return byQuery.value(query);
}

// The bare side of a calculated list: the same statements through the
// sqlite3 library (the list's own read, then the look-ups of its calculated
// fields), every value read, and the calculation in plain C++. A list with
// look-ups: each look-up's rows kept in a hash table by their first column,
// and for every calculated value of every listed row one probe of a table by
// the row's first value, the value found copied. A list without look-ups
// (`calc`): each row's values computed from its own columns while it is
// read. Both for the rows whose values the program computed. With `kept`,
// the values of every computed row are appended to it (for the check against
// the program's values). Returns the processor time.
qint64 bareNs(Database &db, const QList<barereplay::Recorded> &statements, int calcFields, int calculatedRows,
              const BareCalc *calc = nullptr, std::vector<BareValue> *kept = nullptr)
{
    benchclock::Watch t;
    t.restart();
    barereplay::Replayer replayer(db);
    const std::vector<barereplay::Statement> loaded = replayer.load(statements);
    std::vector<std::string> keys; // the first value of every listed row
    std::vector<std::unordered_map<std::string, std::string>> lookups;
    std::vector<BareValue> values(static_cast<size_t>(calcFields));
    std::vector<int> at;
    const auto text = [](sqlite3_stmt *st, int c) {
        const char *v = reinterpret_cast<const char *>(sqlite3_column_text(st, c));
        return std::string(v ? v : "", size_t(sqlite3_column_bytes(st, c)));
    };
    for (size_t i = 0; i < loaded.size(); ++i) {
        if (i == 0) {
            int row = 0;
            replayer.each(loaded[i], [&](sqlite3_stmt *st) {
                const int columns = sqlite3_column_count(st);
                if (calc && row < calculatedRows) {
                    if (at.empty()) {
                        for (const char *name : calc->columns) {
                            int found = -1;
                            for (int c = 0; c < columns && found < 0; ++c) {
                                if (sqlite3_stricmp(sqlite3_column_name(st, c), name) == 0)
                                    found = c;
                            }
                            at.push_back(found);
                        }
                    }
                    calc->row(st, at.data(), values);
                    if (kept)
                        kept->insert(kept->end(), values.begin(), values.end());
                }
                ++row;
                keys.push_back(text(st, 0));
                for (int c = 1; c < columns; ++c)
                    sqlite3_column_text(st, c);
            });
            continue;
        }
        std::unordered_map<std::string, std::string> &table = lookups.emplace_back();
        replayer.each(loaded[i], [&](sqlite3_stmt *st) {
            const int columns = sqlite3_column_count(st);
            for (int c = 1; c < columns - 1; ++c)
                sqlite3_column_text(st, c);
            table.emplace(text(st, 0), text(st, columns - 1));
        });
    }
    std::string value;
    qint64 found = 0;
    for (size_t r = 0; r < keys.size() && r < size_t(calculatedRows); ++r) {
        const std::string &key = keys[r];
        for (int f = 0; f < calcFields && !lookups.empty(); ++f) {
            const auto &table = lookups[size_t(f) % lookups.size()];
            const auto it = table.find(key);
            if (it != table.end()) {
                value = it->second;
                ++found;
            }
        }
    }
    const qint64 ns = t.elapsed().cpu;
    return found < 0 ? 0 : ns;
}

// Whether the bare calculation gives the program's values: every calculated
// value of every row, the same text or number, null where the program's is.
// Prints the first difference.
bool sameAsProgram(Database &db, const QString &name, const QString &sql, const QVariantMap &binds, const BareCalc &calc)
{
    Dataset ds(db, QStringLiteral("check"), sql);
    for (auto it = binds.cbegin(); it != binds.cend(); ++it)
        ds.setParam(it.key(), it.value());
    std::shared_ptr<CalcProvider> provider = calcProviderFor(name);
    const int fields = int(provider->fields().size());
    ds.setCalcProvider(std::move(provider));
    QList<barereplay::Recorded> statements;
    db.setStatementObserver([&](const QString &s, const Binds &b) { statements.append({s, b}); });
    ds.open();
    db.setStatementObserver({});
    std::vector<BareValue> bare;
    bareNs(db, statements.mid(0, 1), fields, ds.recordCount(), &calc, &bare);
    const int first = ds.columnCount() - fields;
    for (int r = 0; r < ds.recordCount(); ++r) {
        for (int f = 0; f < fields; ++f) {
            const QVariant v = ds.value(r, first + f);
            const BareValue &b = bare[size_t(r) * size_t(fields) + size_t(f)];
            const bool same = !v.isValid() || v.isNull() ? b.kind == BareValue::Null
                              : v.typeId() == QMetaType::Double ? b.kind == BareValue::Number && b.number == v.toDouble()
                                                                : b.kind == BareValue::Text && b.text == v.toString().toStdString();
            if (!same) {
                std::fprintf(stderr, "%s row %d field %s: program \"%s\", bare \"%s\" (%g)\n", qPrintable(name), r,
                             qPrintable(ds.fieldNameAt(first + f)), qPrintable(v.toString()), b.text.c_str(), b.number);
                return false;
            }
        }
    }
    return true;
}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    const int n = argc > 1 ? std::max(1000, QByteArray(argv[1]).toInt()) : 100000;
    const int rounds = argc > 2 ? std::max(1, QByteArray(argv[2]).toInt()) : 3;
    const QString only = argc > 3 ? QString::fromLocal8Bit(argv[3]) : QString();
    RecordsFixture f;
    Database &db = f.db();
    QElapsedTimer t;
    t.start();
    generate(db, n);
    std::printf("generated %d rows per main table in %.1f s\n", n, t.elapsed() / 1000.0);
    f.dm->Show_InvoiceCalculated = true; // the costly invoice columns too

    double worst = 0, worstGrowth = 0;
    QString worstName, worstGrowthName;
    for (const NamedQueryDef &def : TDM1::namedQueries()) {
        const QString name = QString::fromLatin1(def.name);
        if (!calcProviderFor(name) || (!only.isEmpty() && name != only))
            continue;
        QVariantMap binds;
        const QString sql = widened(def, binds);
        const BareCalc *bareCalc = bareCalcFor(name);
        if (bareCalc && !sameAsProgram(db, name, sql, binds, *bareCalc))
            return 1;
        qint64 plain = std::numeric_limits<qint64>::max(), calc = plain, all = plain, bareOpen = plain, bareAll = plain;
        qint64 statements = 0, unused = 0;
        int rows = 0, rowsCalc = 0, calcFields = 0;
        for (int r = 0; r < rounds; ++r) {
            plain = std::min(plain, openNs(db, sql, binds, nullptr, &rows, &unused));
            qint64 allNs = 0;
            QList<barereplay::Recorded> opening, reading;
            const qint64 c = openNs(db, sql, binds, calcProviderFor(name), &rowsCalc, &statements, &allNs, &opening, &reading,
                                    &calcFields);
            calc = std::min(calc, c);
            all = std::min(all, c + allNs);
            // The opening computes the values of its first block of rows only.
            bareOpen = std::min(bareOpen, bareNs(db, opening, calcFields, std::min(rowsCalc, Dataset::CalcBlock), bareCalc));
            bareAll = std::min(bareAll, bareNs(db, opening + reading, calcFields, rowsCalc, bareCalc));
        }
        // The quarter list: the same statement cut to its first rows.
        qint64 quarterAll = std::numeric_limits<qint64>::max();
        int quarterRows = 0;
        const bool grows = rowsCalc >= 4000;
        for (int r = 0; grows && r < rounds; ++r) {
            qint64 allNs = 0, unusedStatements = 0;
            const qint64 open = openNs(db, QStringLiteral("SELECT * FROM (%1) AS Q LIMIT %2").arg(sql).arg(rowsCalc / 4), binds,
                                       calcProviderFor(name), &quarterRows, &unusedStatements, &allNs);
            quarterAll = std::min(quarterAll, open + allNs);
        }
        const double growth = grows && quarterRows > 0 && quarterAll > 0
                                  ? (double(all) / rowsCalc) / (double(quarterAll) / quarterRows) : 0;
        const double openRatio = double(calc) / double(std::max<qint64>(bareOpen, 1));
        const double allRatio = double(all) / double(std::max<qint64>(bareAll, 1));
        const double ratio = std::max(openRatio, allRatio);
        std::printf("%-32s rows %7d  plain %8.1f ms  calculated %8.1f ms  bare %8.1f ms  ratio %5.2f  statements %lld  "
                    "opening and every row's calculated values %8.1f ms  bare %8.1f ms  ratio %5.2f\n",
                    def.name, rows, plain / 1e6, calc / 1e6, bareOpen / 1e6, openRatio, static_cast<long long>(statements),
                    all / 1e6, bareAll / 1e6, allRatio);
        if (grows)
            std::printf("%-32s a quarter of the rows %7d  every row's calculated values %8.1f ms  growth per row %5.2f\n",
                        def.name, quarterRows, quarterAll / 1e6, growth);
        if (growth > worstGrowth) {
            worstGrowth = growth;
            worstGrowthName = name;
        }
        if (ratio > worst) {
            worst = ratio;
            worstName = name;
        }
    }
    std::printf("worst growth: %s %.2f\n", qPrintable(worstGrowthName), worstGrowth);
    std::printf("worst: %s\n", qPrintable(worstName));
    std::printf("ratio %.2f\n", worst);
    return 0;
}
