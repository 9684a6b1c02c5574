#include "core/db/database.h"

#include <QFile>
#include <QSqlRecord>
#include <QTemporaryDir>
#include <QTest>

class TestDatabase : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void init();
    void cleanup() { m_db.reset(); m_dir.reset(); }
    void foreignKeysAreEnforced();
    void busyTimeoutLetsTwoProgramsShareTheFile();
    void insertReturnsIdentity();
    void transactionGuard();
    void dateTimesBindAsOneTextForm();
    void adaptedIdiomsRunOnSqlite_data();
    void adaptedIdiomsRunOnSqlite();
    void failingStatementCarriesDriverText();
    void fileThatIsNoDatabaseFailsToOpen();

private:
    std::unique_ptr<QTemporaryDir> m_dir;
    std::unique_ptr<Database> m_db;
};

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
    QCOMPARE(m_db->scalar("PRAGMA foreign_keys").toInt(), 1);
    QVERIFY_THROWS_EXCEPTION(DbError, m_db->exec("INSERT INTO C (PID) VALUES (?)", {42}));
}

void TestDatabase::busyTimeoutLetsTwoProgramsShareTheFile()
{
    QVERIFY(m_db->scalar("PRAGMA busy_timeout").toInt() >= 5000);
    Database second;
    second.openSqlite(m_dir->filePath("t.db"));
    m_db->begin();
    m_db->insert("INSERT INTO P (Ad) VALUES (?)", {"a"});
    // A reader is not blocked by the other program's open transaction.
    QCOMPARE(second.scalar("SELECT COUNT(*) FROM P").toInt(), 0);
    m_db->commit();
    QCOMPARE(second.scalar("SELECT COUNT(*) FROM P").toInt(), 1);
}

void TestDatabase::insertReturnsIdentity()
{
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
    QVERIFY_THROWS_EXCEPTION(DbError, ([this] { m_db->begin(); m_db->begin(); }()));
    m_db->rollback();
}

void TestDatabase::dateTimesBindAsOneTextForm()
{
    const QDateTime t(QDate(2024, 2, 29), QTime(23, 5, 1, 7));
    m_db->insert("INSERT INTO P (Ad, Zaman) VALUES (?, ?)", {"a", t});
    m_db->insert("INSERT INTO P (Ad, Zaman) VALUES (?, ?)", {"b", QDate(2024, 3, 1)});
    QCOMPARE(m_db->scalar("SELECT Zaman FROM P WHERE Ad = 'a'").toString(), QStringLiteral("2024-02-29 23:05:01.007"));
    QCOMPARE(Database::parseDateTime(m_db->scalar("SELECT Zaman FROM P WHERE Ad = 'a'")), t);
    // Comparisons with bound values and with T-SQL literals agree.
    QCOMPARE(m_db->scalar("SELECT COUNT(*) FROM P WHERE Zaman >= ?", {QDateTime(QDate(2024, 2, 29), QTime(23, 5))}).toInt(), 2);
    QCOMPARE(m_db->scalar("SELECT COUNT(*) FROM P WHERE Zaman < {ts '2024-03-01 00:00:00'}").toInt(), 1);
    QCOMPARE(m_db->scalar("SELECT Ad FROM P WHERE Zaman >= {d '2024-03-01'}").toString(), QStringLiteral("b"));
}

void TestDatabase::adaptedIdiomsRunOnSqlite_data()
{
    QTest::addColumn<QString>("sql");
    QTest::addColumn<QString>("expected");
    QTest::newRow("concat skips null") << "SELECT CONCAT('a', NULL, 1, 'b')" << "a1b";
    QTest::newRow("isnull") << "SELECT ISNULL(NULL, 'yok')" << "yok";
    QTest::newRow("dateadd day") << "SELECT DATEADD(day, -10, '2024-03-05 10:00:00.000')" << "2024-02-24 10:00:00.000";
    QTest::newRow("dateadd hour") << "SELECT DATEADD(hour, -2, {ts '2024-03-05 01:00:00'})" << "2024-03-04 23:00:00.000";
    QTest::newRow("top") << "SELECT TOP 1 Ad FROM P WITH(NOLOCK) ORDER BY Ad DESC" << "c";
    QTest::newRow("getdate format") << "SELECT LENGTH(GETDATE())" << "23";
}

void TestDatabase::adaptedIdiomsRunOnSqlite()
{
    QFETCH(QString, sql);
    QFETCH(QString, expected);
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

void TestDatabase::fileThatIsNoDatabaseFailsToOpen()
{
    const QString file = m_dir->filePath("bozuk.db");
    QFile f(file);
    QVERIFY(f.open(QIODevice::WriteOnly));
    f.write(QByteArray(4096, 'x'));
    f.close();
    Database db;
    QVERIFY_THROWS_EXCEPTION(DbError, db.openSqlite(file));
    QCOMPARE(QFileInfo(file).size(), 4096);
}

QTEST_GUILESS_MAIN(TestDatabase)
#include "tst_database.moc"
