#include "core/db/sqladapter.h"

#include <QTest>

class TestSqlAdapter : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void rewrites_data();
    void rewrites();
};

void TestSqlAdapter::rewrites_data()
{
    QTest::addColumn<QString>("tsql");
    QTest::addColumn<QString>("sqlite");
    QTest::newRow("nolock") << "SELECT * FROM VLQ_Invoice WITH(NOLOCK) WHERE InvoiceID = 1"
                            << "SELECT * FROM VLQ_Invoice WHERE InvoiceID = 1";
    QTest::newRow("nolock spaced, lower case") << "select * from A with ( nolock ), B WITH(NOLOCK)"
                                               << "select * from A, B";
    QTest::newRow("ts literal") << "SELECT 1 WHERE d >= {ts '2024-01-31 10:00:00'}"
                                << "SELECT 1 WHERE d >= '2024-01-31 10:00:00.000'";
    QTest::newRow("d literal") << "SELECT 1 WHERE d < {d '2024-02-01'}"
                               << "SELECT 1 WHERE d < '2024-02-01 00:00:00.000'";
    QTest::newRow("isnull") << "SELECT ISNULL(a, 0), isnull (b,'') FROM T"
                            << "SELECT IFNULL(a, 0), IFNULL(b,'') FROM T";
    QTest::newRow("dateadd") << "SELECT 1 WHERE Zaman < DATEADD(hour, -2, GETDATE())"
                             << "SELECT 1 WHERE Zaman < DATEADD('hour', -2, GETDATE())";
    QTest::newRow("top") << "SELECT TOP 5 * FROM T ORDER BY a"
                         << "SELECT * FROM T ORDER BY a LIMIT 5";
    QTest::newRow("top distinct, parenthesised") << "SELECT DISTINCT TOP (1) a FROM T;"
                                                 << "SELECT DISTINCT a FROM T LIMIT 1;";
    QTest::newRow("top in subquery") << "SELECT a, (SELECT TOP 1 b FROM U WHERE U.x = T.x ORDER BY b) FROM T"
                                     << "SELECT a, (SELECT b FROM U WHERE U.x = T.x ORDER BY b LIMIT 1) FROM T";
    QTest::newRow("owner prefix") << "SELECT * FROM [dbo].VLQ_Alarm JOIN dbo.KULLANICI ON 1=1"
                                  << "SELECT * FROM VLQ_Alarm JOIN KULLANICI ON 1=1";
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

QTEST_GUILESS_MAIN(TestSqlAdapter)
#include "tst_sqladapter.moc"
