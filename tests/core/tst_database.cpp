#include "core/config.h"
#include "core/db/database.h"
#include "core/db/sqlserver.h"

#include <QFile>
#include <QFileInfo>
#include <QSqlQuery>
#include <sys/stat.h>
#include <QSqlRecord>
#include <QTemporaryDir>
#include <QTest>

class TestDatabase : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void init();
    // The order matters: the connection has to let go of t.db before QTemporaryDir deletes the
    // folder around it.
    void cleanup() { m_db.reset(); m_dir.reset(); }
    void foreignKeysAreEnforced();
    void busyTimeoutLetsTwoProgramsShareTheFile();
    void insertReturnsIdentity();
    void transactionGuard();
    void savepointUndoesOnlyItsPart();
    void dateTimesBindAsOneTextForm();
    void dateTimeTexts_data();
    void dateTimeTexts();
    void storedDateTextsRead_data();
    void storedDateTextsRead();
    void adaptedIdiomsRunOnSqlite_data();
    void adaptedIdiomsRunOnSqlite();
    void failingStatementCarriesDriverText();
    void failedWriteTexts_data();
    void failedWriteTexts();
    void repeatedWritesTakeEachRunsValues();
    void repeatedWriteStoresEachValueAsGiven_data();
    void repeatedWriteStoresEachValueAsGiven();
    void schemaChangesReachRepeatedWrites();
    void closeLeavesNoStatementBehind();
    void repeatedReadsNestAndFollowTheSchema();
    void readAllGivesEveryValueAsStored();
    void readAllRowsOfNullsAndValues();
    void fileThatIsNoDatabaseFailsToOpen();
    void failedCommitLeavesNoTransactionOpen();
    void newDatabaseFilesAreOwnerOnly();
    void sqlServerSessionAndStatementTimeouts();
    void sqlServerTimeoutText_data();
    void sqlServerTimeoutText();
    void sqlServerConnectionSendsTheTimeouts();
    void rowsReadInPlace_data();
    void rowsReadInPlace();
    void rowTextsSharedByColumn();

private:
    std::unique_ptr<QTemporaryDir> m_dir;
    std::unique_ptr<Database> m_db;
};

// Runs before each test and each data row, so identities start at 1 again and no row can see
// another's data.
void TestDatabase::init()
{
    m_dir = std::make_unique<QTemporaryDir>();
    m_db = std::make_unique<Database>();
    m_db->openSqlite(m_dir->filePath("t.db"));
    m_db->exec("CREATE TABLE P (PID INTEGER PRIMARY KEY AUTOINCREMENT, Ad VARCHAR(20), Zaman DATETIME)");
    m_db->exec("CREATE TABLE C (CID INTEGER PRIMARY KEY AUTOINCREMENT, PID INT REFERENCES P(PID))");
}

void TestDatabase::foreignKeysAreEnforced()
{
    // SQLite leaves foreign keys off unless a connection turns them on, so openSqlite must do so
    // each time it opens a file.
    QCOMPARE(m_db->scalar("PRAGMA foreign_keys").toInt(), 1);
    QVERIFY_THROWS_EXCEPTION(DbError, m_db->exec("INSERT INTO C (PID) VALUES (?)", {42}));
}

void TestDatabase::busyTimeoutLetsTwoProgramsShareTheFile()
{
    QVERIFY(m_db->scalar("PRAGMA busy_timeout").toInt() >= 5000);
    Database second;
    second.openSqlite(m_dir->filePath("t.db"));
    m_db->begin();
    // Still uncommitted: the second connection reads 0 rows without waiting, and 1 after the
    // commit.
    m_db->insert("INSERT INTO P (Ad) VALUES (?)", {"a"});
    // A reader is not blocked by the other program's open transaction.
    QCOMPARE(second.scalar("SELECT COUNT(*) FROM P").toInt(), 0);
    m_db->commit();
    QCOMPARE(second.scalar("SELECT COUNT(*) FROM P").toInt(), 1);
}

void TestDatabase::insertReturnsIdentity()
{
    // The identity belongs to the table just written. P gives 1 and then 2; the first row of C
    // gives 1 again, not P's last number.
    QCOMPARE(m_db->insert("INSERT INTO P (Ad) VALUES (?)", {"a"}), 1);
    QCOMPARE(m_db->insert("INSERT INTO P (Ad) VALUES (:ad)", QVariantMap{{"ad", "b"}}), 2);
    QCOMPARE(m_db->insert("INSERT INTO C (PID) VALUES (?)", {2}), 1);
}

void TestDatabase::transactionGuard()
{
    {
        TransactionGuard outer(*m_db);
        m_db->insert("INSERT INTO P (Ad) VALUES ('x')");
        {
            TransactionGuard inner(*m_db); // joins the open transaction
            // Inserted inside the joined guard, whose commit leaves the decision to the outer one.
            // The outer guard ends without a commit, so both 'x' and 'y' are gone and the count is
            // 0.
            m_db->insert("INSERT INTO P (Ad) VALUES ('y')");
            inner.commit(); // does not commit the outer unit
        }
        QVERIFY(m_db->inTransaction());
    } // no commit: everything rolls back
    QVERIFY(!m_db->inTransaction());
    QCOMPARE(m_db->scalar("SELECT COUNT(*) FROM P").toInt(), 0);
    {
        TransactionGuard g(*m_db);
        m_db->insert("INSERT INTO P (Ad) VALUES ('z')");
        g.commit();
    }
    QCOMPARE(m_db->scalar("SELECT COUNT(*) FROM P").toInt(), 1);
    // The second begin() throws because transactions do not nest. The first one is still open
    // then, so the rollback below is needed to leave the connection clean.
    QVERIFY_THROWS_EXCEPTION(DbError, ([this] { m_db->begin(); m_db->begin(); }()));
    m_db->rollback();
}

void TestDatabase::savepointUndoesOnlyItsPart()
{
    QVERIFY_THROWS_EXCEPTION(DbError, Savepoint(*m_db, "imp")); // no transaction open
    TransactionGuard tx(*m_db);
    m_db->insert("INSERT INTO P (Ad) VALUES ('before')");
    {
        // The same name is used for both savepoints in turn, so undoing this one must also remove
        // it.
        Savepoint failed(*m_db, "imp");
        m_db->insert("INSERT INTO P (Ad) VALUES ('half')");
    } // not released: the part is undone
    {
        Savepoint ok(*m_db, "imp");
        m_db->insert("INSERT INTO P (Ad) VALUES ('after')");
        ok.release();
    }
    QVERIFY(m_db->inTransaction());
    tx.commit();
    // 'half' was undone and 'after' kept, while the transaction around them went on and was
    // committed.
    QCOMPARE(m_db->scalar("SELECT GROUP_CONCAT(Ad, ',') FROM P").toString(), QStringLiteral("before,after"));
    // A transaction is open here, so the error can only come from the name. A savepoint's name
    // becomes part of the statement text and cannot be bound as a value, so it has to be checked.
    TransactionGuard again(*m_db);
    QVERIFY_THROWS_EXCEPTION(DbError, Savepoint(*m_db, "x; DROP TABLE P"));
}

void TestDatabase::dateTimesBindAsOneTextForm()
{
    const QDateTime t(QDate(2024, 2, 29), QTime(23, 5, 1, 7));
    m_db->insert("INSERT INTO P (Ad, Zaman) VALUES (?, ?)", {"a", t});
    // A plain date is stored as midnight in the same long form, "2024-03-01 00:00:00.000". With
    // one fixed width, comparing the texts gives the order of the times.
    m_db->insert("INSERT INTO P (Ad, Zaman) VALUES (?, ?)", {"b", QDate(2024, 3, 1)});
    QCOMPARE(m_db->scalar("SELECT Zaman FROM P WHERE Ad = 'a'").toString(), QStringLiteral("2024-02-29 23:05:01.007"));
    QCOMPARE(Database::parseDateTime(m_db->scalar("SELECT Zaman FROM P WHERE Ad = 'a'")), t);
    // Comparisons with bound values and with T-SQL literals agree.
    QCOMPARE(m_db->scalar("SELECT COUNT(*) FROM P WHERE Zaman >= ?", {QDateTime(QDate(2024, 2, 29), QTime(23, 5))}).toInt(), 2);
    // Row b lies exactly on the limit and must not count as earlier, so only row a of 29 February
    // is left.
    QCOMPARE(m_db->scalar("SELECT COUNT(*) FROM P WHERE Zaman < {ts '2024-03-01 00:00:00'}").toInt(), 1);
    QCOMPARE(m_db->scalar("SELECT Ad FROM P WHERE Zaman >= {d '2024-03-01'}").toString(), QStringLiteral("b"));
}

// The form is year, month, day, then the time with three digits of milliseconds, each part padded
// with zeros. Years have at least four digits: 987 becomes "0987", 10000 keeps five, and -5 gives
// "-0005".
void TestDatabase::dateTimeTexts_data()
{
    QTest::addColumn<QDateTime>("value");
    QTest::addColumn<QString>("text");
    QTest::newRow("midnight") << QDateTime(QDate(2024, 3, 15), QTime(0, 0)) << "2024-03-15 00:00:00.000";
    QTest::newRow("milliseconds") << QDateTime(QDate(2024, 2, 29), QTime(23, 5, 1, 7)) << "2024-02-29 23:05:01.007";
    QTest::newRow("last instant") << QDateTime(QDate(9999, 12, 31), QTime(23, 59, 59, 999)) << "9999-12-31 23:59:59.999";
    QTest::newRow("zero date") << QDateTime(QDate(1899, 12, 30), QTime(0, 0)) << "1899-12-30 00:00:00.000";
    QTest::newRow("short year") << QDateTime(QDate(987, 6, 5), QTime(4, 3, 2, 10)) << "0987-06-05 04:03:02.010";
    QTest::newRow("first year") << QDateTime(QDate(1, 1, 1), QTime(0, 0)) << "0001-01-01 00:00:00.000";
    QTest::newRow("five-digit year") << QDateTime(QDate(10000, 1, 1), QTime(0, 0)) << "10000-01-01 00:00:00.000";
    QTest::newRow("year before Christ") << QDateTime(QDate(-5, 3, 4), QTime(1, 2, 3, 4)) << "-0005-03-04 01:02:03.004";
    // The clock reading is written without conversion to local time, and the text does not tell
    // that it was UTC.
    QTest::newRow("UTC kept as given") << QDateTime(QDate(2024, 1, 2), QTime(3, 4), Qt::UTC) << "2024-01-02 03:04:00.000";
    QTest::newRow("invalid") << QDateTime() << QString();
}

void TestDatabase::dateTimeTexts()
{
    QFETCH(QDateTime, value);
    QFETCH(QString, text);
    const QString got = Database::dateTimeText(value);
    QCOMPARE(got, text);
    // QCOMPARE takes a null and an empty QString as equal, so nullness is compared on its own. An
    // invalid time must give a null text, which is stored as NULL.
    QCOMPARE(got.isNull(), text.isNull());
}

void TestDatabase::storedDateTextsRead_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QDateTime>("expected");
    const QDate d(2024, 2, 29);
    QTest::newRow("stored form") << "2024-02-29 13:45:07.089" << QDateTime(d, QTime(13, 45, 7, 89));
    QTest::newRow("no milliseconds") << "2024-02-29 13:45:07" << QDateTime(d, QTime(13, 45, 7));
    QTest::newRow("T between") << "2024-02-29T13:45:07.500" << QDateTime(d, QTime(13, 45, 7, 500));
    QTest::newRow("T, no milliseconds") << "2024-02-29T00:00:00" << QDateTime(d, QTime(0, 0));
    QTest::newRow("minutes only") << "2024-02-29 23:59" << QDateTime(d, QTime(23, 59));
    QTest::newRow("blanks around") << "  2024-02-29 13:45:07.089 " << QDateTime(d, QTime(13, 45, 7, 89));
    QTest::newRow("day only") << "2024-02-29" << QDateTime(d, QTime(0, 0));
    QTest::newRow("no such day") << "2023-02-29 10:00:00.000" << QDateTime();
    // A valid day with an impossible time falls back to the start of that day, while an impossible
    // day, as in the row for 2023-02-29, makes the whole value invalid.
    QTest::newRow("no such hour") << "2024-02-29 24:00:00.000" << QDateTime(d, QTime(0, 0));
    QTest::newRow("letters") << "2024-0A-29 10:00:00.000" << QDateTime();
    QTest::newRow("empty") << "" << QDateTime();
}

void TestDatabase::storedDateTextsRead()
{
    QFETCH(QString, text);
    QFETCH(QDateTime, expected);
    const QDateTime got = Database::parseDateTime(text);
    // Validity is compared first; for an invalid value there is nothing further to compare.
    QCOMPARE(got.isValid(), expected.isValid());
    if (expected.isValid()) {
        QCOMPARE(got, expected);
        // Stored texts carry no zone, so they are read as local time.
        QCOMPARE(got.timeSpec(), Qt::LocalTime);
    }
}

void TestDatabase::adaptedIdiomsRunOnSqlite_data()
{
    QTest::addColumn<QString>("sql");
    QTest::addColumn<QString>("expected");
    // Unlike SQLite's || operator, which gives NULL as soon as one side is NULL, CONCAT skips it
    // and writes the number 1 as text.
    QTest::newRow("concat skips null") << "SELECT CONCAT('a', NULL, 1, 'b')" << "a1b";
    QTest::newRow("isnull") << "SELECT ISNULL(NULL, 'yok')" << "yok";
    // Ten days back from 5 March 2024 crosses the leap day: five days reach 29 February, five more
    // reach the 24th. The result has the stored text form.
    QTest::newRow("dateadd day") << "SELECT DATEADD(day, -10, '2024-03-05 10:00:00.000')" << "2024-02-24 10:00:00.000";
    QTest::newRow("dateadd hour") << "SELECT DATEADD(hour, -2, {ts '2024-03-05 01:00:00'})" << "2024-03-04 23:00:00.000";
    // TOP 1 has to become a limit applied after the sorting, and the lock hint has to go, since
    // SQLite knows neither.
    QTest::newRow("top") << "SELECT TOP 1 Ad FROM P WITH(NOLOCK) ORDER BY Ad DESC" << "c";
    // "2024-03-05 10:00:00.000" has 23 characters: ten for the day, one blank and twelve for the
    // time.
    QTest::newRow("getdate format") << "SELECT LENGTH(GETDATE())" << "23";
}

void TestDatabase::adaptedIdiomsRunOnSqlite()
{
    QFETCH(QString, sql);
    QFETCH(QString, expected);
    // The order a, c, b keeps the largest name away from both ends, so TOP 1 cannot find "c" by
    // insertion order. The dbo. prefix must be taken off the table name for SQLite as well.
    for (const char *ad : {"a", "c", "b"})
        m_db->insert("INSERT INTO dbo.P (Ad) VALUES (?)", {ad});
    QCOMPARE(m_db->scalar(sql).toString(), expected);
}

void TestDatabase::failingStatementCarriesDriverText()
{
    try {
        m_db->exec("SELECT NoSuchColumn FROM P");
        QFAIL("no error");
    } catch (const DbError &e) {
        QVERIFY2(e.text().contains("NoSuchColumn"), qPrintable(e.text()));
    }
}

void TestDatabase::failedWriteTexts_data()
{
    QTest::addColumn<QString>("sql");
    QTest::addColumn<QVariantList>("values");
    QTest::addColumn<QString>("expected");
    // The statement itself is valid and fails only when it runs, hence "fetch row" and not
    // "execute statement".
    QTest::newRow("constraint") << "INSERT INTO C (PID) VALUES (?)" << QVariantList{42}
                                << "Unable to fetch row\nFOREIGN KEY constraint failed";
    QTest::newRow("no such column, no values") << "UPDATE P SET Yok = 1"
                                               << QVariantList{} << "Unable to execute statement\nno such column: Yok";
    // The same mistake as in the row above, but with a bound value the statement's text follows
    // the message as a third line.
    QTest::newRow("no such column, values") << "UPDATE P SET Yok = ?" << QVariantList{1}
                                            << "Unable to execute statement\nno such column: Yok\nUPDATE P SET Yok = ?";
    // One value too few and one too many are both refused with the same text, without touching the
    // row.
    QTest::newRow("too few values") << "UPDATE P SET Ad = ? WHERE PID = ?" << QVariantList{1} << "Parameter count mismatch";
    QTest::newRow("too many values") << "UPDATE P SET Ad = ?" << QVariantList{1, 2} << "Parameter count mismatch";
    // The text is refused as a whole. SQLite has no error to report at that point, which is why
    // its part reads "not an error". Neither the update nor the delete may have run.
    QTest::newRow("two statements") << "UPDATE P SET Ad = 'a'; DELETE FROM P" << QVariantList{}
                                    << "Unable to execute multiple statements at a time\nnot an error";
}

void TestDatabase::failedWriteTexts()
{
    QFETCH(QString, sql);
    QFETCH(QVariantList, values);
    QFETCH(QString, expected);
    m_db->insert("INSERT INTO P (Ad) VALUES ('a')");
    // The second run meets whatever the first one left behind.
    for (int run = 0; run < 2; ++run) {
        try {
            m_db->execute(sql, values);
            QFAIL("no error");
        } catch (const DbError &e) {
            QCOMPARE(e.text(), expected);
        }
    }
    // The single row "a" is unchanged, so no failing text did part of its work in either run.
    QCOMPARE(m_db->scalar("SELECT GROUP_CONCAT(Ad) FROM P").toString(), QStringLiteral("a"));
    // In the constraint case this is the very text that failed twice. It must work again with a
    // valid parent, and the failures have used up no identity.
    QCOMPARE(m_db->insert("INSERT INTO C (PID) VALUES (?)", {1}), 1);
}

void TestDatabase::repeatedWritesTakeEachRunsValues()
{
    const QString add = QStringLiteral("INSERT INTO P (Ad, Zaman) VALUES (:ad, :zaman)");
    // A named value may be given with or without its colon; both spellings reach the same mark.
    QCOMPARE(m_db->insert(add, QVariantMap{{"ad", "a"}, {":zaman", QDateTime(QDate(2024, 2, 29), QTime(8, 0))}}), 1);
    // A null QString is stored as NULL, shown as "-" below, and not as an empty text.
    QCOMPARE(m_db->insert(add, QVariantMap{{"ad", QString()}, {"zaman", QDate(2024, 3, 1)}}), 2);
    // Zaman must become NULL here. If the statement kept the value of the run before, the row
    // would read 3=c@2024-03-01 instead of 3=c@-.
    QCOMPARE(m_db->insert(add, QVariantMap{{"ad", "c"}, {"zaman", QVariant()}}), 3);
    QCOMPARE(m_db->scalar("SELECT GROUP_CONCAT(PID || '=' || IFNULL(Ad, '-') || '@' || IFNULL(Zaman, '-'), ';') FROM P")
                 .toString(),
             QStringLiteral("1=a@2024-02-29 08:00:00.000;2=-@2024-03-01 00:00:00.000;3=c@-"));
    const QString rename = QStringLiteral("UPDATE P SET Ad = ? WHERE PID >= ?");
    // execute returns the number of rows changed: rows 2 and 3 here, then row 3 alone, then none,
    // which is no error.
    QCOMPARE(m_db->execute(rename, {"x", 2}), 2);
    QCOMPARE(m_db->execute(rename, {"y", 3}), 1);
    QCOMPARE(m_db->execute(rename, {"z", 9}), 0);
    QCOMPARE(m_db->scalar("SELECT GROUP_CONCAT(Ad, ',') FROM P").toString(), QStringLiteral("a,x,y"));
    // A failed insert does not change the identity the next one gives.
    QVERIFY_THROWS_EXCEPTION(DbError, m_db->insert("INSERT INTO C (PID) VALUES (?)", {42}));
    QCOMPARE(m_db->insert("INSERT INTO C (PID) VALUES (?)", {3}), 1);
    // P has three rows, so its next identity is 4. The inserts into C in between have not
    // disturbed it.
    QCOMPARE(m_db->insert(add, QVariantMap{{"ad", "d"}, {"zaman", QVariant()}}), 4);
    // Every run is counted and seen, as the driver's runs are.
    QStringList seen;
    // value(0) gives an empty QVariant when a statement has no values, so the observer can look at
    // any statement.
    m_db->setStatementObserver([&](const QString &sql, const Binds &b) { seen << sql + u'|' + b.list.value(0).toString(); });
    // The counter runs on from the connection's earlier work, so only the difference is compared.
    const qint64 before = m_db->statementCount();
    m_db->execute(rename, {"w", 4});
    m_db->execute(rename, {"v", 4});
    QCOMPARE(m_db->statementCount() - before, 2);
    QCOMPARE(seen, QStringList({rename + "|w", rename + "|v"}));
}

// The expected text is SQLite's storage class and the hex of the value. hex() takes a number as
// its text, so the integer 42 reads 3432, the codes of "4" and "2", and 2.5 reads 322E35.
void TestDatabase::repeatedWriteStoresEachValueAsGiven_data()
{
    QTest::addColumn<QVariant>("value");
    QTest::addColumn<QString>("stored"); // typeof:hex
    QTest::newRow("Turkish letters") << QVariant(QStringLiteral("şğüöçıİ")) << "text:C59FC49FC3BCC3B6C3A7C4B1C4B0";
    QTest::newRow("signs of three bytes") << QVariant(QStringLiteral("€ ₺")) << "text:E282AC20E282BA";
    QTest::newRow("outside the basic plane") << QVariant(QStringLiteral("a𝄞")) << "text:61F09D849E";
    // The lone second half 0xDC00 is joined with the "a" after it: 0x10000 + 0x61 gives U+10061,
    // whose four bytes are F0 90 81 A1. Two characters become one.
    QTest::newRow("broken pair") << QVariant(QString(QChar(0xDC00)) + u'a') << "text:F09081A1"; // as the library reads it
    // Empty but not null, so it stays a text of no length; the next row is the null one.
    QTest::newRow("empty text") << QVariant(QString(u""_qs)) << "text:";
    QTest::newRow("null text") << QVariant(QString()) << "null:";
    QTest::newRow("no value") << QVariant() << "null:";
    QTest::newRow("whole number") << QVariant(42) << "integer:3432";
    QTest::newRow("large whole number") << QVariant(qint64(5000000000)) << "integer:35303030303030303030";
    // Above the largest signed 32-bit number, so it must be bound as 64 bits or it would turn
    // negative.
    QTest::newRow("unsigned") << QVariant(4000000000u) << "integer:34303030303030303030";
    QTest::newRow("number") << QVariant(2.5) << "real:322E35";
    QTest::newRow("negative whole number") << QVariant(qint64(-7)) << "integer:2D37";
    // A QVariant with a type but no value counts as NULL. Binding by type alone would store 0.
    QTest::newRow("number without a value") << QVariant(QMetaType::fromType<double>()) << "null:";
    QTest::newRow("whole number without a value") << QVariant(QMetaType::fromType<int>()) << "null:";
    QTest::newRow("large whole number without a value") << QVariant(QMetaType::fromType<qlonglong>()) << "null:";
    QTest::newRow("true") << QVariant(true) << "integer:31";
    QTest::newRow("false") << QVariant(false) << "integer:30";
    QTest::newRow("date") << QVariant(QDate(2024, 2, 29)) << "text:323032342D30322D32392030303A30303A30302E303030";
    // The length is given because the second byte is zero and would otherwise end the literal.
    QTest::newRow("bytes") << QVariant(QByteArray("\x01\x00\xff", 3)) << "blob:0100FF";
}

void TestDatabase::repeatedWriteStoresEachValueAsGiven()
{
    QFETCH(QVariant, value);
    QFETCH(QString, stored);
    // X has no declared type, so SQLite converts nothing on storing and typeof shows what was
    // really bound.
    m_db->exec("CREATE TABLE V (ID INTEGER PRIMARY KEY, X)");
    m_db->exec("INSERT INTO V (ID, X) VALUES (1, 'a'), (2, 'b')");
    const QString set = QStringLiteral("UPDATE V SET X = ? WHERE ID = ?");
    const auto read = [&](int id) {
        return m_db->scalar("SELECT typeof(X) || ':' || hex(X) FROM V WHERE ID = ?", {id}).toString();
    };
    // The text run just before, the same text built again, and the text
    // after a run with one value too few.
    QCOMPARE(m_db->execute(set, {"x", 1}), 1);
    QCOMPARE(m_db->execute(set, {value, 1}), 1);
    QCOMPARE(read(1), stored);
    // The text is equal but sits in another string object, so a kept statement must be found by
    // content and not by address.
    QCOMPARE(m_db->execute(QStringLiteral("UPDATE V SET X = ? ") + QStringLiteral("WHERE ID = ?"), {value, 2}), 1);
    QCOMPARE(read(2), stored);
    try {
        // The failed run leaves the statement with one value at most. The next runs must bind both
        // marks anew and not inherit anything from it.
        m_db->execute(set, {value});
        QFAIL("no error");
    } catch (const DbError &e) {
        QCOMPARE(e.text(), QStringLiteral("Parameter count mismatch"));
    }
    QCOMPARE(m_db->execute(set, {"y", 1}), 1);
    // 79 is the code of "y".
    QCOMPARE(read(1), QStringLiteral("text:79"));
    QCOMPARE(m_db->execute(set, {value, 1}), 1);
    QCOMPARE(read(1), stored);
    QCOMPARE(read(2), stored);
}

void TestDatabase::schemaChangesReachRepeatedWrites()
{
    const QString add = QStringLiteral("INSERT INTO P (Ad) VALUES (?)");
    m_db->insert(add, {"a"});
    // C goes first because it refers to P.
    m_db->exec("DROP TABLE C");
    m_db->exec("DROP TABLE P");
    try {
        m_db->insert(add, {"b"});
        QFAIL("no error");
    } catch (const DbError &e) {
        QCOMPARE(e.text(), QStringLiteral("Unable to execute statement\nno such table: P\n") + add);
    }
    // The columns come in another order than before. The insert still has to put "b" into Ad, so a
    // statement prepared for the old table cannot simply be used again.
    m_db->exec("CREATE TABLE P (Ad VARCHAR(20), PID INTEGER PRIMARY KEY AUTOINCREMENT)");
    QCOMPARE(m_db->insert(add, {"b"}), 1);
    QCOMPARE(m_db->scalar("SELECT Ad FROM P WHERE PID = 1").toString(), QStringLiteral("b"));
}

void TestDatabase::closeLeavesNoStatementBehind()
{
    const QString file = m_dir->filePath("t.db");
    m_db->insert("INSERT INTO P (Ad) VALUES (?)", {"a"});
    m_db->execute("UPDATE P SET Ad = ?", {"b"});
    // SQLite does not really close a connection while a prepared statement is left on it, so any
    // kept statement must be finalized first. The missing log file is the proof.
    m_db->close();
    // The last connection to close folds its log into the file and removes it.
    QVERIFY(!QFileInfo::exists(file + "-wal"));
    QVERIFY_THROWS_EXCEPTION(DbError, m_db->execute("UPDATE P SET Ad = ?", {"c"}));
    // Another file of another shape under the same statements.
    const QString other = m_dir->filePath("u.db");
    m_db->openSqlite(other);
    m_db->exec("CREATE TABLE P (X INT, Ad VARCHAR(20), PID INTEGER PRIMARY KEY)");
    m_db->exec("INSERT INTO P (X, Ad, PID) VALUES (7, 'p', 5)");
    // The same text as before the close, now against a table whose Ad is the second column of
    // three.
    QCOMPARE(m_db->execute("UPDATE P SET Ad = ?", {"c"}), 1);
    // The largest PID in this file is 5, so the new row gets 6.
    QCOMPARE(m_db->insert("INSERT INTO P (Ad) VALUES (?)", {"d"}), 6);
    // The row "d" has no X, so X || Ad is NULL there and GROUP_CONCAT leaves it out.
    QCOMPARE(m_db->scalar("SELECT GROUP_CONCAT(X || Ad, ',') FROM P").toString(), QStringLiteral("7c"));
}

void TestDatabase::repeatedReadsNestAndFollowTheSchema()
{
    for (const char *ad : {"a", "b"})
        m_db->insert("INSERT INTO P (Ad) VALUES (?)", {ad});
    const QString names = QStringLiteral("SELECT Ad FROM P WHERE PID >= ? ORDER BY PID");
    QStringList pairs;
    m_db->forEach(names, {1}, [&](const QVariantList &outer) {
        // Both loops run the same text at once, so the inner one needs a cursor of its own. The
        // outer loop sees a and b, the inner one from PID 2 on only b, which gives "ab" and "bb".
        // With a shared cursor the outer loop would lose its place.
        m_db->forEach(names, {2}, [&](const QVariantList &inner) { pairs << outer[0].toString() + inner[0].toString(); });
    });
    QCOMPARE(pairs, QStringList({"ab", "bb"}));
    // A reader that gives up in the middle leaves nothing half read behind.
    struct Stop {};
    // The exception must pass through forEach unchanged, and the statement must be reset on the
    // way. The full read below would otherwise not start at the first row.
    QVERIFY_THROWS_EXCEPTION(Stop, m_db->forEach(names, {1}, [](const QVariantList &) { throw Stop(); }));
    QCOMPARE(m_db->readAll(names, {1}).rows.size(), size_t(2));
    QCOMPARE(m_db->readAll(names, {}).rows.size(), size_t(0)); // an unbound mark is NULL
    const QString all = QStringLiteral("SELECT * FROM P ORDER BY PID");
    QCOMPARE(m_db->readAll(all, {}).columns, QStringList({"PID", "Ad", "Zaman"}));
    // The star in the text now stands for four columns. The repeated read must take the column
    // names again, and the rows already there show the default 7.
    m_db->exec("ALTER TABLE P ADD COLUMN Yeni INT DEFAULT 7");
    const Database::Result r = m_db->readAll(all, {});
    QCOMPARE(r.columns, QStringList({"PID", "Ad", "Zaman", "Yeni"}));
    QCOMPARE(r.rows.at(1).at(3).toInt(), 7);
}

void TestDatabase::readAllGivesEveryValueAsStored()
{
    // Texts first all distinct, then repeating, in and out of order, long
    // and Turkish; a date-time column with distinct dates, then repeated
    // ones, texts that are no date, empty texts and NULLs.
    const auto name = [](int i) -> QVariant {
        // Rows 49, 99, 149 and so on are NULL, in both columns, as when() uses the same rule.
        if (i % 50 == 49)
            return QVariant();
        // Empty but not null, at 50, 101, 152 and so on; the reader has to keep it apart from
        // NULL.
        if (i % 51 == 50)
            return QString("");
        if (i < 300)
            return QStringLiteral("k%1").arg(i);
        // From row 300 on the texts repeat. The k texts run from k0 to k7, all of which the
        // distinct part has already given.
        switch (i % 4) {
        case 0:
            return QStringLiteral("ÇĞİÖŞÜ çğıöşü");
        case 1:
            return QString(QString(300, u'x') + QString::number(i % 2));
        case 2:
            return QStringLiteral("k%1").arg(i % 7);
        default:
            return QStringLiteral("k%1").arg(i % 7 + 1);
        }
    };
    const auto when = [](int i) -> QVariant {
        if (i % 50 == 49) // a row of NULLs only
            return QVariant();
        // 3661 seconds are one hour, one minute and one second, so each part of the time changes
        // from row to row.
        if (i < 300)
            return Database::dateTimeText(QDateTime(QDate(2024, 1, 1), QTime(10, 0)).addSecs(i * 3661));
        // Dates with and without milliseconds, a word, an empty text and a NULL follow each other
        // in one date-time column, so the type has to be decided for each value and not once for
        // the column.
        const QVariant forms[] = {QStringLiteral("2024-02-29 13:45:07.089"), QStringLiteral("2024-02-29 13:45:07"),
                                  QStringLiteral("yarın"), QString(""), QVariant(), QStringLiteral("2024-02-29 13:45:07")};
        return forms[i % 6];
    };
    // The first 300 rows hold the distinct texts, the other 600 the repeating ones.
    const int count = 900;
    QList<QVariantList> rows;
    for (int i = 0; i < count; ++i)
        rows << QVariantList{name(i), when(i)};
    m_db->insertRows("P", {"Ad", "Zaman"}, rows);
    const Database::Result r = m_db->readAll("SELECT Ad, Zaman FROM P ORDER BY PID", {});
    QCOMPARE(r.rows.size(), size_t(count));
    for (int i = 0; i < count; ++i) {
        const QVariantList &row = r.rows[size_t(i)];
        QCOMPARE(row.size(), 2);
        const QVariant ad = name(i), zaman = when(i);
        // The type is QString even for NULL, which comes back as a null text.
        QCOMPARE(row[0].typeId(), int(QMetaType::QString));
        QCOMPARE(row[0].isNull(), ad.isNull());
        QCOMPARE(row[0].toString(), ad.toString());
        if (zaman.isNull()) {
            QVERIFY(row[1].isNull());
            continue;
        }
        const QDateTime dt = Database::parseDateTime(zaman);
        if (dt.isValid()) {
            QCOMPARE(row[1].typeId(), int(QMetaType::QDateTime));
            QCOMPARE(row[1].toDateTime(), dt);
        } else {
            QCOMPARE(row[1].typeId(), int(QMetaType::QString));
            QCOMPARE(row[1].toString(), zaman.toString());
            // An empty text in a date-time column is no date, but it is no NULL either.
            QVERIFY(!row[1].isNull());
        }
    }
}

void TestDatabase::readAllRowsOfNullsAndValues()
{
    // Rows of only NULLs, of only values and of one value, in turn: a NULL
    // is a null text in every column, each value keeps its own type, and a
    // kept row takes new values and more columns as any list does.
    m_db->exec("CREATE TABLE W (ID INTEGER PRIMARY KEY, A INT, B REAL, C VARCHAR(10), D BLOB, E DATETIME)");
    const QVariant n;
    // One value for each column type. The bytes are given with their length of 2, since the first
    // one is zero.
    const QVariantList full{7, 2.5, QStringLiteral("Ç"), QByteArray("\0b", 2),
                            Database::dateTimeText(QDateTime(QDate(2024, 3, 1), QTime(9, 30)))};
    const QList<QVariantList> rows{{n, n, n, n, n}, full, {n, n, n, n, n}, {n, n, QStringLiteral("x"), n, n}, full,
                                   {n, n, n, n, n}};
    m_db->insertRows("W", {"A", "B", "C", "D", "E"}, rows);
    Database::Result r = m_db->readAll("SELECT A, B, C, D, E FROM W ORDER BY ID", {}, 2);
    QCOMPARE(r.rows.size(), size_t(rows.size()));
    // Whole numbers come back as 64 bits although the column is declared INT.
    const int types[] = {QMetaType::LongLong, QMetaType::Double, QMetaType::QString, QMetaType::QByteArray,
                         QMetaType::QDateTime};
    for (qsizetype i = 0; i < rows.size(); ++i) {
        const QVariantList &row = r.rows[size_t(i)];
        QCOMPARE(row.size(), 5);
        for (int c = 0; c < 5; ++c) {
            const QVariant &v = row[c];
            if (rows[i][c].isNull()) {
                // NULL has the same form in the number and blob columns as in the text column.
                QCOMPARE(v.typeId(), int(QMetaType::QString));
                QVERIFY(v.isNull());
                QVERIFY(v.toString().isNull());
            } else {
                QCOMPARE(v.typeId(), types[c]);
                QVERIFY(!v.isNull());
            }
        }
    }
    QCOMPARE(r.rows[1][0].toLongLong(), 7);
    QCOMPARE(r.rows[1][1].toDouble(), 2.5);
    QCOMPARE(r.rows[1][2].toString(), QStringLiteral("Ç"));
    QCOMPARE(r.rows[1][3].toByteArray(), QByteArray("\0b", 2));
    QCOMPARE(r.rows[1][4].toDateTime(), QDateTime(QDate(2024, 3, 1), QTime(9, 30)));
    QCOMPARE(r.rows[3][2].toString(), QStringLiteral("x"));
    // A reference into the result, so the changes go to the stored row itself. It grows from five
    // values to seven, at the indexes 5 and 6.
    QVariantList &kept = r.rows[0];
    kept[2] = QStringLiteral("yeni");
    kept << QString(100, u'z') << 3;
    QCOMPARE(kept[2].toString(), QStringLiteral("yeni"));
    QCOMPARE(kept[5].toString(), QString(100, u'z'));
    // Another row of NULLs. Rows may share their NULL values inside, but writing to row 0 must not
    // show here.
    QVERIFY(r.rows[2][2].isNull());
    // QVariantList shares its data until one side is written to. The write to row 5 must detach it
    // and leave the copy with its NULL.
    const QVariantList copy = r.rows[5];
    r.rows[5][0] = 1;
    QVERIFY(copy[0].isNull());
}

void TestDatabase::fileThatIsNoDatabaseFailsToOpen()
{
    const QString file = m_dir->filePath("bozuk.db");
    QFile f(file);
    QVERIFY(f.open(QIODevice::WriteOnly));
    // SQLite does not look at a file's content when it opens it, only at the first access.
    // openSqlite must therefore touch the file itself for the error to come from the opening.
    f.write(QByteArray(4096, 'x'));
    f.close();
    Database db;
    QVERIFY_THROWS_EXCEPTION(DbError, db.openSqlite(file));
    // The failed opening has neither emptied nor extended the file.
    QCOMPARE(QFileInfo(file).size(), 4096);
}

void TestDatabase::failedCommitLeavesNoTransactionOpen()
{
    // A deferred foreign key fails only at the commit.
    m_db->exec("CREATE TABLE D (DID INTEGER PRIMARY KEY, PID INT REFERENCES P(PID) DEFERRABLE INITIALLY DEFERRED)");
    {
        TransactionGuard tx(*m_db);
        // Row 99 of P does not exist, but the check waits for the commit, so this statement
        // passes.
        m_db->exec("INSERT INTO D (DID, PID) VALUES (1, 99)");
        // SQLite keeps the transaction open when a commit fails on a deferred key. It has to be
        // rolled back before the error is passed on, or the later insert would sit in it unseen.
        QVERIFY_THROWS_EXCEPTION(DbError, tx.commit());
        QVERIFY(!m_db->inTransaction());
    }
    // The connection is in no transaction: what follows is stored at once,
    // and another program sees it.
    m_db->insert("INSERT INTO P (Ad) VALUES (?)", {"sonra"});
    Database other;
    other.openSqlite(m_dir->filePath("t.db"));
    QCOMPARE(other.scalar("SELECT COUNT(*) FROM P WHERE Ad = 'sonra'").toInt(), 1);
    // The row of the failed commit was rolled back, not stored later with the next write.
    QCOMPARE(other.scalar("SELECT COUNT(*) FROM D").toInt(), 0);
    TransactionGuard again(*m_db); // a new transaction begins without complaint
    again.commit();
}

void TestDatabase::newDatabaseFilesAreOwnerOnly()
{
    // Under this mask a new file would normally be readable by everybody, so owner-only
    // permissions must come from openSqlite. The mask belongs to the whole process and is set back
    // at the end.
    const mode_t previous = ::umask(022);
    const QString file = m_dir->filePath("yeni.db");
    {
        Database db;
        db.openSqlite(file);
        db.exec("CREATE TABLE X (A INT)");
        // The log and shared-memory files exist only while the database is in use, so they are
        // looked at after a write and before db is closed.
        db.exec("INSERT INTO X VALUES (1)");
        const auto others = QFileDevice::ReadGroup | QFileDevice::WriteGroup | QFileDevice::ReadOther
            | QFileDevice::WriteOther;
        for (const QString &f : QStringList{file, file + "-wal", file + "-shm"}) {
            QVERIFY2(QFileInfo::exists(f), qPrintable(f));
            QCOMPARE(QFileInfo(f).permissions() & others, QFileDevice::Permissions());
        }
    }
    ::umask(previous);
}

void TestDatabase::sqlServerSessionAndStatementTimeouts()
{
    // Sent once when the connection opens: a statement blocked by another
    // session's lock ends after the command time-out.
    QCOMPARE(SqlServer::sessionStatements(), QStringList{"SET LOCK_TIMEOUT 120000"});
    // Each statement runs with its own time-out, else the command time-out.
    QCOMPARE(SqlServer::statementTimeout(45), 45);
    // 0 stands for no time-out of the statement's own. 120 seconds is the same limit as the 120000
    // milliseconds sent for locks.
    QCOMPARE(SqlServer::statementTimeout(0), 120);
    // The time-out goes through the ODBC statement handle; a driver that
    // has none (SQLite here) is left alone.
    QSqlQuery q(m_db->handle());
    QVERIFY(q.prepare("SELECT 1"));
    QVERIFY(!SqlServer::setQueryTimeout(q, 45));
}

// Time-outs come under different codes: "0" from the driver, HYT00 as SQLSTATE, and 1222 as the
// server's own number for a lock. Error 208 must not be taken for one.
void TestDatabase::sqlServerTimeoutText_data()
{
    QTest::addColumn<QString>("driverText");
    QTest::addColumn<QString>("databaseText");
    QTest::addColumn<QString>("code");
    QTest::addColumn<bool>("timeout");
    QTest::newRow("driver's query time-out") << "QODBC: Unable to execute statement"
                                             << "[FreeTDS][SQL Server]Query timeout expired" << "0" << true;
    QTest::newRow("sqlstate HYT00") << "QODBC: Unable to execute statement" << "[unixODBC]Timeout expired" << "HYT00"
                                    << true;
    QTest::newRow("server's lock time-out")
        << "QODBC: Unable to execute statement"
        << "[FreeTDS][SQL Server]Lock request time out period exceeded." << "1222" << true;
    QTest::newRow("another error") << "QODBC: Unable to execute statement"
                                   << "[FreeTDS][SQL Server]Invalid object name 'X'." << "208" << false;
}

void TestDatabase::sqlServerTimeoutText()
{
    QFETCH(QString, driverText);
    QFETCH(QString, databaseText);
    QFETCH(QString, code);
    QFETCH(bool, timeout);
    const QSqlError e(driverText, databaseText, QSqlError::StatementError, code);
    const QString text = SqlServer::timeoutText(e, 45);
    if (!timeout) {
        // An empty answer means that the error is no time-out.
        QCOMPARE(text, QString());
        return;
    }
    // The seconds in the message are the limit passed in, and the database's own text follows on a
    // line of its own.
    QCOMPARE(text, "HATA: Veritabanı komutu 45 saniyede tamamlanamadı ve durduruldu. Kullanılan kayıtlar başka bir "
                   "kullanıcının işlemi tarafından kilitli olabilir; biraz sonra yeniden deneyiniz.\n"
                       + databaseText);
}

void TestDatabase::sqlServerConnectionSendsTheTimeouts()
{
#ifndef FAKEODBC_DRIVER
    // FAKEODBC_DRIVER is set when the tests are built; without it the test is skipped and does not
    // count as passed.
    QSKIP("built without ODBC");
#else
    // A stand-in driver plays the server and writes down what it is sent.
    const QString log = m_dir->filePath("odbc.log");
    // Set before the connection opens, so that the driver's log also holds the session's first
    // statements.
    qputenv("FAKEODBC_LOG", QFile::encodeName(log));
    ConnectionConfig c;
    c.driver = ConnectionConfig::Driver::SqlServer;
    c.odbcDriver = QStringLiteral(FAKEODBC_DRIVER);
    c.server = QStringLiteral("db01");
    c.database = QStringLiteral("TOVAN");
    c.user = QStringLiteral("valdrest");
    {
        // The inner block closes the connection before the log is read.
        Database db;
        db.openOdbc(odbcConnectionString(c, AuthMode::SqlLogin));
        QCOMPARE(db.dialect(), Dialect::SqlServer);
        // The third argument is this statement's own time-out; the two after it give none and run
        // with 120.
        db.exec("SELECT KODU FROM VLQ_PLANT", {}, 45);
        db.execute("UPDATE VLQ_PLANT SET ADI = ? WHERE KODU = ?", {"Ad", "P1"});
        try {
            db.exec("WAITFOR DELAY '00:10:00'");
            QFAIL("a statement that ran out of time passed");
        } catch (const DbError &e) {
            // The message names 120 seconds, the limit in force for this statement, and not the 45
            // of an earlier one.
            QCOMPARE(e.text(), "HATA: Veritabanı komutu 120 saniyede tamamlanamadı ve durduruldu. Kullanılan kayıtlar "
                               "başka bir kullanıcının işlemi tarafından kilitli olabilir; biraz sonra yeniden "
                               "deneyiniz.\n[FakeODBC][SQL Server]Query timeout expired");
        }
    }
    qunsetenv("FAKEODBC_LOG");
    QFile f(log);
    QVERIFY(f.open(QIODevice::ReadOnly));
    QStringList sent = QString::fromUtf8(f.readAll()).split(u'\n', Qt::SkipEmptyParts);
    // What the driver's own probing sent before the session began is not ours.
    while (!sent.isEmpty() && sent.first() != u"timeout 120")
        sent.removeFirst();
    // A time-out stands before each statement, the session's own included. After the statement
    // with 45 the next one sends 120 again, so no limit carries over.
    QCOMPARE(sent, (QStringList{"timeout 120", "exec SET LOCK_TIMEOUT 120000", "timeout 45", "exec SELECT KODU FROM VLQ_PLANT",
                                "timeout 120", "exec UPDATE VLQ_PLANT SET ADI = ? WHERE KODU = ?", "timeout 120",
                                "exec WAITFOR DELAY '00:10:00'"}));
#endif
}

void TestDatabase::rowsReadInPlace_data()
{
    QTest::addColumn<QString>("expression");
    QTest::newRow("whole number") << "42";
    // This is 2 to the power of 53, plus 1, which a double cannot hold; a detour through one would
    // give an even number.
    QTest::newRow("large whole number") << "9007199254740993";
    QTest::newRow("fraction") << "2.5";
    QTest::newRow("null") << "NULL";
    QTest::newRow("empty text") << "''";
    QTest::newRow("turkish text") << "'Çiğdem İĞÜŞÖ'";
    QTest::newRow("number as text") << "'12'";
    // Three bytes, the first of them zero, so the length must come from the database and not from
    // a search for the end.
    QTest::newRow("blob") << "X'00FF41'";
}

// A row read in place gives what forEach gives, and converts as QVariant does.
void TestDatabase::rowsReadInPlace()
{
    QFETCH(QString, expression);
    // The constant 7 in the second column shows that the column index is honoured whatever the
    // first one holds.
    const QString sql = QStringLiteral("SELECT %1, 7").arg(expression);
    QVariant expected;
    QStringList expectedColumns, columns;
    // forEach sets the standard: its value, type and column names are what the raw row is compared
    // with.
    m_db->forEach(sql, {}, [&](const QVariantList &row) { expected = row.at(0); }, &expectedColumns);
    int rows = 0;
    Database::TextCache cache;
    m_db->forEachRaw(sql, {}, [&](const Database::RawRow &row) {
        ++rows;
        QCOMPARE(row.value(0), expected);
        QCOMPARE(row.value(0).typeId(), expected.typeId());
        QCOMPARE(row.isNull(0), expected.isNull());
        // Conversion follows QVariant: NULL and texts that are no number give 0, the text '12'
        // gives 12, and 2.5 is rounded to 3, not cut to 2.
        QCOMPARE(row.integer(0), expected.toLongLong());
        const QString text = expected.isNull() ? QString() : expected.toString();
        QCOMPARE(row.text(0), text);
        QCOMPARE(row.text(0).isNull(), text.isNull());
        // Taken a second time through the cache, the text must be the same, and NULL must stay
        // apart from the empty text.
        QCOMPARE(row.text(0, cache), text);
        QCOMPARE(row.text(0, cache).isNull(), text.isNull());
        QCOMPARE(row.integer(1), 7);
    }, &columns);
    // The comparisons above run only inside the callback, so this makes sure that it was called,
    // and just once.
    QCOMPARE(rows, 1);
    QCOMPARE(columns, expectedColumns);
}

// Texts taken through a cache come back as read, row after row, whatever
// the texts seen before them.
void TestDatabase::rowTextsSharedByColumn()
{
    // Neighbours share beginnings, differ in length and return after a gap. A cache that compared
    // only the first letters or the length would answer "ab" for "a" or "abc".
    const QStringList texts = {"ab", "a", "", "ab", "abc", "a", "Ğ", "", "ab"};
    for (const QString &t : texts)
        m_db->insert("INSERT INTO P (Ad) VALUES (?)", {t});
    m_db->insert("INSERT INTO P (Ad) VALUES (NULL)");
    QStringList read;
    QList<bool> nulls;
    // One cache serves the whole loop; a new one for each row would have nothing to share.
    Database::TextCache cache;
    m_db->forEachRaw("SELECT Ad FROM P ORDER BY PID", {}, [&](const Database::RawRow &row) {
        const QString t = row.text(0, cache);
        read << t;
        nulls << t.isNull();
    });
    QCOMPARE(read, texts + QStringList{QString()});
    // The lists compare equal even if an empty text came back null, so the nulls are counted: only
    // the last row, not the two empty ones.
    QCOMPARE(nulls.count(true), 1);
    QVERIFY(nulls.last());
}

QTEST_GUILESS_MAIN(TestDatabase)
#include "tst_database.moc"
