// The parts master-data import at the size of the operating firm's files:
// 100,000 parts of 63 columns from an .xlsx file and from a ";"-separated
// text file, into an empty table and again as updates of every part. Each
// import is timed against reading the same file with the project's reader
// and writing its cells with bare prepared inserts (or updates) in one
// transaction, in the same run. Prints the times (wall clock and the
// process's processor time), the ratios and the peak memory of the imports
// after 50,000 and after 100,000 rows; the last line is the worst ratio.
// The ratios are taken on processor time, which other work on a busy
// machine does not inflate; the wall-clock times are printed beside them.
//
//   bench_master_import [rows] [xlsx|text] [rounds, default 2]
// At four times the data: bench_master_import 400000.

#include "core/db/database.h"
#include "core/db/schema.h"
#include "core/import/textreader.h"
#include "core/xlsx/spreadsheetreader.h"
#include "referencedata/imports/masterdataimport.h"
#include "tests/support/sheetwriter.h"

#include <QCoreApplication>
#include <QDate>
#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>
#include <cstdio>
#include <sqlite3.h>
#include <functional>
#include <memory>
#include <sys/resource.h>

namespace {

constexpr int Columns = 63;

// Peak resident memory in kB since the last reset (Linux), else -1.
long peakKb()
{
    QFile f(QStringLiteral("/proc/self/status"));
    if (!f.open(QIODevice::ReadOnly))
        return -1;
    for (const QByteArray &line : f.readAll().split('\n')) {
        if (line.startsWith("VmHWM:"))
            return line.mid(6).trimmed().split(' ').value(0).toLong();
    }
    return -1;
}

// Processor time of the process (user and system) in seconds.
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

void resetPeak()
{
    QFile f(QStringLiteral("/proc/self/clear_refs"));
    if (f.open(QIODevice::WriteOnly))
        f.write("5");
}

enum class CellKind { Text, Number, Date, Flag };

CellKind kindOf(int col) // 1-based
{
    switch (col) {
    case 9: case 14: case 20: case 38: case 49: case 50: case 57:
        return CellKind::Date;
    case 10:
        return CellKind::Number;
    case 12: case 16: case 42: case 43: case 45: case 46: case 47: case 51: case 59: case 60: case 61: case 63:
        return CellKind::Flag;
    default:
        return CellKind::Text;
    }
}

// The most characters each file column's table column holds (0: no limit):
// the generated texts are cut to it, as the operating firm's files are.
int sizeOf(int col) // 1-based
{
    static const QList<int> sizes = [] {
        QList<int> out;
        const Schema::Table *table = Schema::findTable(QStringLiteral("VLQ_MasterData"));
        for (const Import::Column &c : MasterDataImport::columns(QString(), false).columns) {
            const Schema::Column *declared = table ? table->column(c.field) : nullptr;
            out << (declared && declared->isVarchar() ? declared->size : 0);
        }
        return out;
    }();
    return sizes.value(col - 1);
}

QVariant generatedCell(int row, int col, int pass);

// The cell of a part: texts of several lengths with Turkish letters, dates,
// VAT rates with decimals, flags; the pass number changes the values so the
// update pass writes new ones.
QVariant cell(int row, int col, int pass)
{
    const QVariant v = generatedCell(row, col, pass);
    const int size = sizeOf(col);
    if (size > 0 && v.typeId() == QMetaType::QString && v.toString().size() > size)
        return v.toString().left(size);
    return v;
}

QVariant generatedCell(int row, int col, int pass)
{
    if (col == 1)
        return QStringLiteral("P%1").arg(row, 7, 10, QLatin1Char('0'));
    switch (kindOf(col)) {
    case CellKind::Date:
        return QDate(2020, 1, 1).addDays((row * 7 + col + pass) % 1500);
    case CellKind::Number:
        return (row + pass) % 3 == 0 ? 18.0 : 8.5;
    case CellKind::Flag:
        return (row + col + pass) % 4 == 0 ? QStringLiteral("X") : QString();
    case CellKind::Text:
        break;
    }
    if (col == 4)
        return QStringLiteral("8703%1").arg((row * 13 + pass) % 100000000, 8, 10, QLatin1Char('0'));
    if (col % 5 == 0)
        return QStringLiteral("Parça açıklaması %1 ığüşöç İĞÜŞÖÇ %2").arg(row % 997).arg(pass);
    return QStringLiteral("D%1-%2").arg(col).arg((row + pass) % 10007);
}

QString textCell(int row, int col, int pass)
{
    const QVariant v = cell(row, col, pass);
    switch (v.typeId()) {
    case QMetaType::QDate: return v.toDate().toString(QStringLiteral("dd.MM.yyyy"));
    case QMetaType::Double: return QString::number(v.toDouble()).replace(u'.', u',');
    default: return v.toString();
    }
}

void writeText(const QString &file, int rows, int pass)
{
    QFile f(file);
    if (!f.open(QIODevice::WriteOnly))
        std::exit(1);
    f.write("\xEF\xBB\xBF");
    f.write(MasterDataImport::fileColumns().join(u';').toUtf8() + ";\r\n");
    QByteArray buf;
    for (int r = 1; r <= rows; ++r) {
        QStringList cells;
        for (int c = 1; c <= Columns; ++c)
            cells << textCell(r, c, pass);
        buf += cells.join(u';').toUtf8() + ";\r\n";
        if (buf.size() > (1 << 20)) {
            f.write(buf);
            buf.clear();
        }
    }
    f.write(buf);
}

void writeSheet(const QString &file, int rows, int pass)
{
    writeTestSheet(
        file, rows + 1,
        [pass](int r) {
            QVariantList cells;
            if (r == 1) {
                for (const QString &c : MasterDataImport::fileColumns())
                    cells << c;
                return cells;
            }
            for (int c = 1; c <= Columns; ++c) {
                QVariant v = cell(r - 1, c, pass);
                if (v.typeId() == QMetaType::QString && v.toString().isEmpty())
                    v = QVariant();
                cells << v;
            }
            return cells;
        },
        true);
}

// The baseline: the file read with the project's reader, every row's 63
// cells bound as texts to one sqlite3 prepared statement, one transaction.
Timing bare(Database &db, bool sheet, const QString &file, bool update)
{
    const QStringList names = MasterDataImport::fileColumns();
    QString sql;
    if (update) {
        QStringList sets;
        for (int c = 1; c < Columns; ++c)
            sets << names[c] + QStringLiteral(" = ?");
        sql = QStringLiteral("UPDATE VLQ_MasterData SET %1 WHERE PARCAKODU = ?").arg(sets.join(u", "));
    } else {
        QStringList marks;
        for (int c = 0; c < Columns; ++c)
            marks << QStringLiteral("?");
        sql = QStringLiteral("INSERT INTO VLQ_MasterData (%1) VALUES (%2)").arg(names.join(u", "), marks.join(u", "));
    }
    QElapsedTimer t;
    t.start();
    const double cpu0 = cpuSeconds();
    sqlite3 *raw = db.sqliteHandle();
    sqlite3_exec(raw, "BEGIN", nullptr, nullptr, nullptr);
    {
        sqlite3_stmt *q = nullptr;
        if (sqlite3_prepare16_v2(raw, sql.utf16(), int(sql.size() * 2), &q, nullptr) != SQLITE_OK) {
            std::fprintf(stderr, "bare prepare failed: %s\n", sqlite3_errmsg(raw));
            std::exit(1);
        }
        auto bind = [&](int at, const QString &cell) {
            if (cell.isNull())
                sqlite3_bind_null(q, at);
            else
                sqlite3_bind_text16(q, at, cell.utf16(), int(cell.size() * 2), SQLITE_STATIC);
        };
        auto write = [&](const QStringList &cells) {
            if (update) {
                for (int c = 1; c < Columns; ++c)
                    bind(c, cells.value(c));
                bind(Columns, cells.value(0));
            } else {
                for (int c = 0; c < Columns; ++c)
                    bind(c + 1, cells.value(c));
            }
            if (sqlite3_step(q) != SQLITE_DONE) {
                std::fprintf(stderr, "bare statement failed: %s\n", sqlite3_errmsg(raw));
                std::exit(1);
            }
            sqlite3_reset(q);
        };
        if (sheet) {
            SpreadsheetReader::read(file, 2, [&](const SheetRow &r) {
                write(r.cells);
                return true;
            });
        } else {
            TextReader::read(file, [&](int n, const QString &line) {
                if (n > 1)
                    write(TextReader::split(line, u';', false));
                return true;
            });
        }
        sqlite3_finalize(q);
    }
    sqlite3_exec(raw, "COMMIT", nullptr, nullptr, nullptr);
    return Timing{t.elapsed() / 1000.0, cpuSeconds() - cpu0};
}

struct Measured {
    Timing time;
    long peakHalf = -1;
    long peakAll = -1;
    int added = 0, updated = 0;
};

Measured ours(Database &db, bool sheet, const QString &file, int rows)
{
    Measured m;
    resetPeak();
    QElapsedTimer t;
    t.start();
    const double cpu0 = cpuSeconds();
    const auto progress = [&](const Import::Progress &p) {
        if (m.peakHalf < 0 && p.rows >= rows / 2)
            m.peakHalf = peakKb();
    };
    const QString upload = QStringLiteral("0123456789ABCDEF0123456789ABCDEF");
    const Import::Result r = sheet ? MasterDataImport::importSheet(db, file, 2, upload, false, false, progress)
                                   : MasterDataImport::importText(db, file, upload, false, false, progress);
    m.time = Timing{t.elapsed() / 1000.0, cpuSeconds() - cpu0};
    m.peakAll = peakKb();
    m.added = r.added;
    m.updated = r.updated;
    if (!r.refused.isEmpty())
        std::fprintf(stderr, "refused %lld rows, first: %s\n", (long long)r.refused.size(),
                     qPrintable(r.refused.first().text));
    return m;
}

// A new database file: inserts measured into it do not reuse the pages of
// rows deleted before.
void freshDatabase(std::unique_ptr<Database> &db, const QTemporaryDir &dir)
{
    static int n = 0;
    db.reset();
    db = std::make_unique<Database>();
    db->openSqlite(dir.filePath(QStringLiteral("bench%1.db").arg(++n)));
    Schema::createAndUpgrade(*db);
}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    const int rows = argc > 1 ? std::max(1000, atoi(argv[1])) : 100000;
    const int rounds = argc > 3 ? std::max(1, atoi(argv[3])) : 2;
    QTemporaryDir dir;

    const QString xlsx1 = dir.filePath(QStringLiteral("md1.xlsx")), xlsx2 = dir.filePath(QStringLiteral("md2.xlsx"));
    const QString txt1 = dir.filePath(QStringLiteral("md1.csv")), txt2 = dir.filePath(QStringLiteral("md2.csv"));
    QElapsedTimer gen;
    gen.start();
    writeSheet(xlsx1, rows, 0);
    writeSheet(xlsx2, rows, 1);
    writeText(txt1, rows, 0);
    writeText(txt2, rows, 1);
    std::printf("generated %d parts x %d columns in %.1f s (xlsx %.1f MB, text %.1f MB)\n", rows, Columns,
                gen.elapsed() / 1000.0, QFile(xlsx1).size() / 1048576.0, QFile(txt1).size() / 1048576.0);

    double worst = 0;
    const QString only = argc > 2 ? QString::fromLocal8Bit(argv[2]) : QString();
    for (const bool sheet : {true, false}) {
        if (!only.isEmpty() && only != QLatin1String(sheet ? "xlsx" : "text"))
            continue;
        const char *kind = sheet ? "xlsx" : "text";
        const QString first = sheet ? xlsx1 : txt1, second = sheet ? xlsx2 : txt2;
        // Each measurement is taken twice, the two sides in turn first, and
        // the better of the two counts, so that a burst of other work on the
        // machine does not decide a ratio.
        Timing bareInsert{1e9, 1e9}, bareUpdate{1e9, 1e9};
        Measured insert, update;
        insert.time = update.time = Timing{1e9, 1e9};
        auto keepBest = [](Timing &best, const Timing &t) {
            if (t.cpu < best.cpu)
                best = t;
        };
        for (int round = 0; round < rounds; ++round) {
            const bool bareFirst = round % 2 == 0;
            // Into an empty table, each in a database of its own.
            std::unique_ptr<Database> bareDb, ourDb;
            for (int side = 0; side < 2; ++side) {
                if ((side == 0) == bareFirst) {
                    freshDatabase(bareDb, dir);
                    keepBest(bareInsert, bare(*bareDb, sheet, first, false));
                } else {
                    freshDatabase(ourDb, dir);
                    const Measured m = ours(*ourDb, sheet, first, rows);
                    if (m.time.cpu < insert.time.cpu)
                        insert = m;
                }
            }
            bareDb.reset();
            // Every part again, with new values (and back).
            for (int side = 0; side < 2; ++side) {
                const QString &file = side == 0 ? second : first; // the table holds the other file's values
                if ((side == 0) == bareFirst) {
                    keepBest(bareUpdate, bare(*ourDb, sheet, file, true));
                } else {
                    const Measured m = ours(*ourDb, sheet, file, rows);
                    if (m.time.cpu < update.time.cpu)
                        update = m;
                }
            }
        }
        if (insert.added != rows || update.updated != rows) {
            std::fprintf(stderr, "%s: added %d, updated %d of %d\n", kind, insert.added, update.updated, rows);
            return 1;
        }
        const double ri = insert.time.cpu / bareInsert.cpu, ru = update.time.cpu / bareUpdate.cpu;
        std::printf("%s insert: import %.2f s (cpu %.2f s), reader + bare inserts %.2f s (cpu %.2f s), ratio %.2f\n",
                    kind, insert.time.wall, insert.time.cpu, bareInsert.wall, bareInsert.cpu, ri);
        std::printf("%s update: import %.2f s (cpu %.2f s), reader + bare updates %.2f s (cpu %.2f s), ratio %.2f\n",
                    kind, update.time.wall, update.time.cpu, bareUpdate.wall, bareUpdate.cpu, ru);
        std::printf("%s insert peak memory: %ld kB at %d rows, %ld kB at %d rows\n", kind, insert.peakHalf, rows / 2,
                    insert.peakAll, rows);
        std::printf("%s update peak memory: %ld kB at %d rows, %ld kB at %d rows\n", kind, update.peakHalf, rows / 2,
                    update.peakAll, rows);
        worst = std::max({worst, ri, ru});
    }
    std::printf("ratio %.2f\n", worst);
    return 0;
}
