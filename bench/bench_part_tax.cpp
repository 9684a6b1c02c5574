// The per-part tax report over 20,000 and over 40,000 part lines: registered
// import declarations of 20 items, each item with four part lines that came
// from a pre-declaration, three declared taxes per item and an approved
// answer on every other declaration. Each size runs on a fresh database; the
// report runs `rounds` times (another user each time, so every run writes
// into an empty share of the work table) and the best run counts.
//
// Prints, per size, the time of the run (wall clock and processor time), the
// processor time per part line, the statements the run issued and the rows
// it wrote; beside it, as the raw baseline of the same process, the
// selection read and the same full-width rows the report wrote inserted
// through the direct insert path in one transaction, and the report's time
// over that baseline. The per-line ratio is the processor time per part line
// at 40,000 over that at 20,000 (the run stays linear when it is near 1).
// The last line is the worse of the two ratios: the report over its baseline
// at 40,000 part lines and the per-line ratio.
//
//   bench_part_tax [part lines of the smaller size, default 20000] [rounds, default 2]

#include "core/datamodule.h"
#include "core/db/database.h"
#include "core/db/schema.h"
#include "reports/parcavergi.h"

#include <QCoreApplication>
#include <QDate>
#include <QDateTime>
#include <QElapsedTimer>
#include <QSqlError>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <sys/resource.h>

namespace {

constexpr int PartsPerItem = 4;
constexpr int ItemsPerFile = 20;
const QDate Day(2024, 3, 15);

double cpuSeconds()
{
    rusage u{};
    getrusage(RUSAGE_SELF, &u);
    return u.ru_utime.tv_sec + u.ru_stime.tv_sec + (u.ru_utime.tv_usec + u.ru_stime.tv_usec) / 1e6;
}

struct Timing {
    double wall = 0;
    double cpu = 0;
};

// One prepared insert, run once per row.
class Insert {
public:
    Insert(Database &db, const QString &sql)
        : m_db(db)
        , m_q(db.handle())
    {
        if (!m_q.prepare(db.adapt(sql)))
            fail(sql);
    }
    void operator()(const QVariantList &values)
    {
        for (int i = 0; i < values.size(); ++i)
            m_q.bindValue(i, m_db.bindValue(values[i]));
        if (!m_q.exec())
            fail(m_q.lastQuery());
    }

private:
    void fail(const QString &sql)
    {
        std::fprintf(stderr, "statement failed: %s\n%s\n", qPrintable(sql), qPrintable(m_q.lastError().text()));
        std::exit(1);
    }
    Database &m_db;
    QSqlQuery m_q;
};

// Declarations, items, part lines with their invoice and pre-declaration
// lines, and the items' taxes; ids are given so the rows link by number.
void generate(Database &db, int partLines)
{
    const int items = partLines / PartsPerItem;
    const int files = (items + ItemsPerFile - 1) / ItemsPerFile;
    const QDateTime registered(Day, QTime(0, 0));
    TransactionGuard tx(db);
    Insert invoice(db, u"INSERT INTO VLQ_Invoice (InvoiceID, InvoiceNo, invGUID, InvoiceType, InvoiceDate, "
                       "billOfLading, deleted) VALUES (1, 'F-1', 'G-F-1', 'IM', ?, '34AB12', 0)"_qs);
    invoice({QDateTime(QDate(2024, 3, 1), QTime(0, 0))});
    Insert preDecl(db, u"INSERT INTO VLQ_PreDeclaration (PreDeclarationID, PreDeclarationType, PreDeclarationYear, "
                       "PreDeclarationNo, CreateTime) VALUES (1, 'İTHALAT (IM)', 2024, 1, ?)"_qs);
    preDecl({QDateTime(QDate(2024, 3, 1), QTime(9, 0))});

    Insert file(db, u"INSERT INTO DOSYALAR (DOSYAID, DOSYAYIL, DOSYANO, TESCILNO, TESCILTARIHI, BEYANTURU, "
                    "REJIMKODU) VALUES (?, 2024, ?, ?, ?, 'IM', '4000')"_qs);
    Insert answer(db, u"INSERT INTO DOSYACEVAP (DOSYACEVAPID, DOSYAID, ONAYLI, CEVAPTURU, FATURANINDOVIZALISI, "
                      "FATURANINDOVIZSATISI) VALUES (?, ?, 1, 2, 30.5, 31.25)"_qs);
    Insert itemAnswer(db, u"INSERT INTO KALEMCEVAP (KALEMCEVAPID, DOSYACEVAPID, KALEMSIRANO) VALUES (?, ?, ?)"_qs);
    Insert approvedTax(db, u"INSERT INTO KALEMVERGILER (KALEMCEVAPID, VERGIKODU, TUTARI, VERGIMATRAHI, VERGININORANI, "
                           "TIPI, TANIMI) VALUES (?, ?, ?, ?, ?, '1', ?)"_qs);
    Insert item(db, u"INSERT INTO KALEMLER (KALEMID, DOSYAID, KALEMSIRANO, FATURATUTARI, FATURADK, GTIP, NAVLUNTUTARI, "
                    "SIGORTATUTARI, CIFDOLAR, ISTATISTIKIKIYMET) VALUES (?, ?, ?, ?, 'EUR', '8703.23.19.10.00', ?, ?, "
                    "?, ?)"_qs);
    Insert part(db, u"INSERT INTO KALEMDIGER (KALEMDIGERID, KALEMID, STOKKODU, FATURATUTARI, STOKPARCAADETI) "
                    "VALUES (?, ?, ?, ?, 1)"_qs);
    Insert line(db, u"INSERT INTO VLQ_InvoiceLine (InvoiceLineID, InvoiceID, line_No, itemNo, deleted) "
                    "VALUES (?, 1, ?, ?, 0)"_qs);
    Insert pdl(db, u"INSERT INTO VLQ_PreDeclarationLine (PreDeclarationLineID, PreDeclarationID, InvoiceLineID, "
                   "KalemDigerID, nWeight, gWeight) VALUES (?, 1, ?, ?, 2, 3)"_qs);
    Insert tax(db, u"INSERT INTO KALEMGIDENVERGILER (KALEMID, VERGIKODU, MIKTAR, VERGIMATRAHI, ORAN, TIPI, ACIKLAMA) "
                   "VALUES (?, ?, ?, ?, ?, '1', ?)"_qs);

    int kd = 0;
    for (int f = 1; f <= files; ++f) {
        file({f, f, QStringLiteral("24340100IM%1").arg(f, 6, 10, QLatin1Char('0')), registered});
        const bool approved = f % 2 == 0;
        if (approved)
            answer({f, f});
        for (int s = 1; s <= ItemsPerFile; ++s) {
            const int k = (f - 1) * ItemsPerFile + s;
            if (k > items)
                break;
            double total = 0;
            QList<double> amounts;
            for (int p = 0; p < PartsPerItem; ++p) {
                amounts << 10.0 + (k * 7 + p * 13) % 97 + 0.01 * ((k + p) % 100);
                total += amounts.last();
            }
            item({k, f, s, total, 100.01 + k % 50, 7.03, total * 1.1, total * 1.2});
            for (int p = 0; p < PartsPerItem; ++p) {
                ++kd;
                part({kd, k, QStringLiteral("P%1").arg(kd % 5000), amounts[p]});
                line({kd, kd, QStringLiteral("P%1").arg(kd % 5000)});
                pdl({kd, kd, kd});
            }
            const double customs = total * 0.1 + 0.03, vat = total * 0.2 + 0.39, extra = 0.33;
            tax({k, u"10"_qs, customs, total, 10.0, u"GV"_qs});
            tax({k, u"40"_qs, vat, total + customs, 18.0, u"KDV"_qs});
            tax({k, u"59"_qs, extra, total, 1.0, u"İGV"_qs});
            if (approved) {
                itemAnswer({k, f, s});
                approvedTax({k, u"10"_qs, customs, total, 10.0, u"GV"_qs});
                approvedTax({k, u"40"_qs, vat + 1, total + customs, 18.0, u"KDV"_qs});
            }
        }
    }
    tx.commit();
}

// The report's rows as written (every column but the identity), to be
// written again by the baseline.
struct Written {
    QStringList columns;
    QList<QVariantList> rows;
};

Written written(Database &db, int user)
{
    Database::Result r = db.readAll(u"SELECT * FROM VLQ_ParcaVergiRapor WHERE KullaniciID = ?"_qs, Binds{user});
    Written w;
    const int id = int(r.columns.indexOf(u"ParcaVergiRaporID"_qs));
    for (int c = 0; c < r.columns.size(); ++c) {
        if (c != id)
            w.columns << r.columns[c];
    }
    for (QVariantList &row : r.rows) {
        if (id >= 0)
            row.removeAt(id);
        w.rows << row;
    }
    return w;
}

// The raw baseline: the selection read to its end and the same full-width
// rows written with the database's direct insert path, in one transaction.
Timing bare(Database &db, const Written &rows, int user)
{
    QList<QVariantList> mine = rows.rows;
    const int owner = int(rows.columns.indexOf(u"KullaniciID"_qs));
    for (QVariantList &r : mine)
        r[owner] = user;
    QElapsedTimer t;
    t.start();
    const double cpu0 = cpuSeconds();
    ParcaVergi::Kriter k;
    k.baslangic = Day;
    k.bitis = Day;
    const ParcaVergi::Secim s = ParcaVergi::secim(k);
    TransactionGuard tx(db);
    QList<int> ids;
    {
        QSqlQuery q(db.handle());
        q.prepare(db.adapt(s.sql));
        if (!q.exec()) {
            std::fprintf(stderr, "bare selection failed\n");
            std::exit(1);
        }
        while (q.next())
            ids << q.value(0).toInt();
    }
    for (qsizetype from = 0; from < mine.size(); from += 500)
        db.insertRows(u"VLQ_ParcaVergiRapor"_qs, rows.columns, mine.mid(from, 500));
    tx.commit();
    if (ids.size() != mine.size()) {
        std::fprintf(stderr, "bare: %lld part lines, %lld rows\n", (long long)ids.size(), (long long)mine.size());
        std::exit(1);
    }
    return {t.nsecsElapsed() / 1e9, cpuSeconds() - cpu0};
}

struct Measure {
    Timing best{1e9, 1e9};
    Timing bareBest{1e9, 1e9};
    ParcaVergi::Sonuc result;
};

Measure measure(int partLines, int rounds)
{
    // The report reads through the data module's connection, as in the
    // program.
    QTemporaryDir dir;
    TDM1 dm;
    DM1 = &dm;
    Database &db = dm.TovanDB;
    db.openSqlite(dir.filePath(u"valdrest.db"_qs));
    Schema::createDeclarationProductTables(db);
    Schema::createAndUpgrade(db);
    generate(db, partLines);

    Measure m;
    for (int r = 0; r < rounds; ++r) {
        ParcaVergi::Kriter k;
        k.baslangic = Day;
        k.bitis = Day;
        ParcaVergi::Rapor report(db, 100 + r);
        QElapsedTimer t;
        t.start();
        const double cpu0 = cpuSeconds();
        m.result = report.calistir(k);
        const Timing run{t.nsecsElapsed() / 1e9, cpuSeconds() - cpu0};
        if (run.cpu < m.best.cpu)
            m.best = run;
        const Timing plain = bare(db, written(db, 100 + r), 200 + r);
        if (plain.cpu < m.bareBest.cpu)
            m.bareBest = plain;
    }
    if (m.result.yazilan != partLines) {
        std::fprintf(stderr, "%d part lines, %d rows written\n", partLines, m.result.yazilan);
        std::exit(1);
    }
    dm.DataModuleDestroy();
    DM1 = nullptr;
    return m;
}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    const int small = std::max(PartsPerItem * ItemsPerFile, argc > 1 ? std::atoi(argv[1]) : 20000);
    const int rounds = argc > 2 ? std::max(1, std::atoi(argv[2])) : 2;
    double perLine[2] = {0, 0};
    double overBare = 0;
    for (int n = 0; n < 2; ++n) {
        const int lines = small * (n + 1);
        const Measure m = measure(lines, rounds);
        perLine[n] = m.best.cpu / lines;
        overBare = m.best.cpu / m.bareBest.cpu;
        std::printf("%d part lines: report %.2f s wall, %.2f s cpu, %.1f us cpu per part line, %lld statements, "
                    "%.1f per 1,000 part lines, %d rows; bare selection and full-width inserts %.2f s cpu "
                    "(report/bare %.2f)\n",
                    lines, m.best.wall, m.best.cpu, perLine[n] * 1e6, (long long)m.result.okumalar,
                    m.result.okumalar * 1000.0 / lines, m.result.yazilan, m.bareBest.cpu, overBare);
        std::fflush(stdout);
    }
    const double linear = perLine[1] / perLine[0];
    std::printf("report/bare at %d part lines %.2f (goal <= 1.50); per part line %d/%d %.2f (goal <= 1.15)\n",
                small * 2, overBare, small * 2, small, linear);
    std::printf("ratio %.2f\n", std::max(overBare, linear));
    return 0;
}
