/*
 * Checks how SQL Server statements are made to run on SQLite. SqlAdapter::toSqlite() is compared
 * text against text, while the DATEADD amounts go through Database::scalar() on a temporary SQLite
 * file, so that rewriting and calculation are tested together.
 */
#include "core/db/database.h"
#include "core/db/sqladapter.h"

#include <QTemporaryDir>
#include <QTest>

class TestSqlAdapter : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void rewrites_data();
    void rewrites();
    void dateAddAmounts_data();
    void dateAddAmounts();
};

void TestSqlAdapter::rewrites_data()
{
    QTest::addColumn<QString>("tsql");
    QTest::addColumn<QString>("sqlite");
    QTest::newRow("nolock") << "SELECT * FROM VLQ_Invoice WITH(NOLOCK) WHERE InvoiceID = 1"
                            << "SELECT * FROM VLQ_Invoice WHERE InvoiceID = 1";
    QTest::newRow("nolock spaced, lower case") << "select * from A with ( nolock ), B WITH(NOLOCK)"
                                               << "select * from A, B";
    // Date literals become text with milliseconds, since SQLite compares such values as strings
    // and one fixed format keeps their order correct; {d} gets midnight.
    QTest::newRow("ts literal") << "SELECT 1 WHERE d >= {ts '2024-01-31 10:00:00'}"
                                << "SELECT 1 WHERE d >= '2024-01-31 10:00:00.000'";
    QTest::newRow("d literal") << "SELECT 1 WHERE d < {d '2024-02-01'}"
                               << "SELECT 1 WHERE d < '2024-02-01 00:00:00.000'";
    QTest::newRow("isnull") << "SELECT ISNULL(a, 0), isnull (b,'') FROM T"
                            << "SELECT IFNULL(a, 0), IFNULL(b,'') FROM T";
    // Unquoted, hour would be read by SQLite as a column name.
    QTest::newRow("dateadd") << "SELECT 1 WHERE Zaman < DATEADD(hour, -2, GETDATE())"
                             << "SELECT 1 WHERE Zaman < DATEADD('hour', -2, GETDATE())";
    QTest::newRow("top") << "SELECT TOP 5 * FROM T ORDER BY a"
                         << "SELECT * FROM T ORDER BY a LIMIT 5";
    QTest::newRow("top distinct, parenthesised") << "SELECT DISTINCT TOP (1) a FROM T;"
                                                 << "SELECT DISTINCT a FROM T LIMIT 1;";
    // LIMIT has to land before the parenthesis that closes the subquery, not at the end of the
    // statement.
    QTest::newRow("top in subquery") << "SELECT a, (SELECT TOP 1 b FROM U WHERE U.x = T.x ORDER BY b) FROM T"
                                     << "SELECT a, (SELECT b FROM U WHERE U.x = T.x ORDER BY b LIMIT 1) FROM T";
    QTest::newRow("owner prefix") << "SELECT * FROM [dbo].VLQ_Alarm JOIN dbo.KULLANICI ON 1=1"
                                  << "SELECT * FROM VLQ_Alarm JOIN KULLANICI ON 1=1";
    // Idioms inside quotes stay as they are, and the doubled quote in 'it''s' does not end the
    // literal.
    QTest::newRow("literals untouched") << "SELECT 'WITH(NOLOCK) TOP 5 ISNULL( dbo.x' FROM T WITH(NOLOCK) WHERE a = 'it''s'"
                                        << "SELECT 'WITH(NOLOCK) TOP 5 ISNULL( dbo.x' FROM T WHERE a = 'it''s'";
    QTest::newRow("words containing idioms") << "SELECT STOP_5, topx, MYISNULL(a) FROM T"
                                             << "SELECT STOP_5, topx, MYISNULL(a) FROM T";
    QTest::newRow("nothing to do") << "UPDATE T SET a = ? WHERE id = ?" << "UPDATE T SET a = ? WHERE id = ?";
}

void TestSqlAdapter::rewrites()
{
    QFETCH(QString, tsql);
    QFETCH(QString, sqlite);
    QCOMPARE(SqlAdapter::toSqlite(tsql), sqlite);
}

void TestSqlAdapter::dateAddAmounts_data()
{
    QTest::addColumn<QString>("part");
    QTest::addColumn<qint64>("amount");
    QTest::addColumn<QString>("result"); // empty: refused
    QTest::newRow("days back") << "day" << qint64(-31) << "2023-12-31 10:00:00.000";
    QTest::newRow("hours") << "hh" << qint64(-2) << "2024-01-31 08:00:00.000";
    // February has no 31st, so the result is its last day, the 29th in 2024.
    QTest::newRow("month end") << "month" << qint64(1) << "2024-02-29 10:00:00.000";
    QTest::newRow("largest int of hours") << "hour" << qint64(2147483647) << "";
    // One more than the largest 32-bit int. The date itself would be valid, about 68 years on, so
    // it is the amount that is refused.
    QTest::newRow("beyond int") << "second" << qint64(2147483648LL) << "";
    // This is -2^40, whose low 32 bits are zero: cut to an int it would pass as 0 minutes.
    QTest::newRow("far below int") << "minute" << qint64(-1099511627776LL) << "";
    QTest::newRow("largest 64-bit") << "day" << qint64(9223372036854775807LL) << "";
    // Written as a subtraction because 9223372036854775808 does not fit a signed 64-bit literal.
    QTest::newRow("smallest 64-bit") << "hour" << qint64(-9223372036854775807LL - 1) << "";
    // 2024 + 8000 = 10024 is too late; in the next row 2024 - 2024 = 0 is too early.
    QTest::newRow("past year 9999") << "year" << qint64(8000) << "";
    QTest::newRow("before year 1") << "yyyy" << qint64(-2024) << "";
}

void TestSqlAdapter::dateAddAmounts()
{
    QFETCH(QString, part);
    QFETCH(qint64, amount);
    QFETCH(QString, result);
    QTemporaryDir dir;
    Database db;
    db.openSqlite(dir.filePath(QStringLiteral("t.db")));
    // The part is a bare word in the SQL and cannot be bound; the amount can.
    const QString sql = QStringLiteral("SELECT DATEADD(%1, ?, '2024-01-31 10:00:00.000')").arg(part);
    if (result.isEmpty()) {
        QVERIFY_THROWS_EXCEPTION(DbError, db.scalar(sql, {amount}));
    } else {
        QCOMPARE(db.scalar(sql, {amount}).toString(), result);
    }
}

QTEST_GUILESS_MAIN(TestSqlAdapter)
#include "tst_sqladapter.moc"
