// The message log's filters on a fixture journal, the record each message
// belongs to, and the history of one record.

#include "core/dataset.h"
#include "core/db/schema.h"
#include "core/journal.h"
#include "core/journalkeys.h"
#include "core/turkish.h"
#include "messages/mesajgunlugu.h"
#include "tests/support/fixturedb.h"

#include <QtTest>

using namespace MesajGunlugu;

namespace {

// Builds the column list, the question marks and the binds in one pass over the map, so the nth
// value stands for the nth column; QVariantMap runs in key order, not in the order written by the
// caller. Table and column names go into the statement as they are and only values are bound, so
// pass fixed names. An empty map would give a statement without columns, which SQLite rejects.
int insert(FixtureDb &fx, const QString &table, const QVariantMap &values)
{
    QStringList cols, marks;
    QVariantList binds;
    for (auto it = values.cbegin(); it != values.cend(); ++it) {
        cols << it.key();
        marks << QStringLiteral("?");
        binds << it.value();
    }
    return int(fx.db().insert(
        QStringLiteral("INSERT INTO %1 (%2) VALUES (%3)").arg(table, cols.join(u','), marks.join(u',')), binds));
}

// Stores the row with a time of its own, 09:00 on the given day of March 2024, and then writes the
// keys taken from the same XML. Both texts go in through one arg() call, which replaces the places
// in a single pass, so a number such as "10%" is not read as a place again. Without a guid the
// invGUID element is there but empty.
int message(FixtureDb &fx, int day, const QString &inOut, int status, const QString &action, const QString &type,
            const QString &reqId, const QString &invoiceNo, const QString &guid = {})
{
    const QString xml = QStringLiteral("<ImpExpInterface>\n  <invoice>\n    <invoiceNo>%1</invoiceNo>\n"
                                       "    <invGUID>%2</invGUID>\n  </invoice>\n</ImpExpInterface>")
                            .arg(invoiceNo, guid);
    const int id = insert(fx, QStringLiteral("VLQ_Message"),
                          {{"MessageType", "IMPEXP"}, {"ActionCode", action}, {"processType", type}, {"InOut", inOut},
                           {"Status", status}, {"webServiceReqId", reqId}, {"MessageXML", xml},
                           {"MessageTime", QDateTime(QDate(2024, 3, day), QTime(9, 0))}});
    JournalKeys::writeKeys(fx.db(), id, xml); // as the journal's writer stores a message
    return id;
}

// A message written by the journal's writer on the given day of March 2024.
int journalled(FixtureDb &fx, int day, const QString &xml)
{
    // The writer's call takes no time, so the fixture's clock must be set before it for the
    // message to fall on the wanted day.
    fx.ports.clock->value = QDateTime(QDate(2024, 3, day), QTime(9, 0));
    return MesajKaydetEPostaId(QStringLiteral("IMPEXP"), QStringLiteral("J"), QStringLiteral("R"), QStringLiteral("IM"),
                               QStringLiteral("GIDEN"), QString(), xml, QStringLiteral("OK"), 0, QStringLiteral("JO"), 1);
}

// Takes the same steps as a caller of the log: columns set up, statement set, then opened with the
// parameters built for that statement. The sql and params of one Sorgu belong together, as the
// filter decides both. The caller's own dataset comes back, so the call can stand inside ids().
Dataset &openLog(Dataset &log, const Filtre &f)
{
    const Sorgu q = logSql(f);
    setupLog(log);
    log.setSql(q.sql);
    log.open(q.params);
    return log;
}

// Keeps the order of the rows and any repeated id, so a comparison checks the sort and shows a
// message listed twice as well as a missing one.
QList<int> ids(const Dataset &ds)
{
    QList<int> out;
    for (int r = 0; r < ds.recordCount(); ++r)
        out << ds.value(r, QStringLiteral("MessageID")).toInt();
    return out;
}

} // namespace

// Qt Test calls each private slot as a test and feeds it the rows of the slot with the same name
// and the ending _data. Each test makes its own FixtureDb, and a test with data makes it anew for
// each row, so no message is carried over from one case to the next.
class TestMesajGunlugu : public QObject {
    Q_OBJECT
private slots:
    void filters_data();
    void filters();
    void keyFilters_data();
    void keyFilters();
    void keyFiltersReadThroughTheirIndex_data();
    void keyFiltersReadThroughTheirIndex();
    void keyFillCutOffIsDoneAgain();
    void belonging();
    void history();
};

void TestMesajGunlugu::filters_data()
{
    // Direction 0 takes both ways, 1 GELEN and 2 GIDEN; status 0 takes both outcomes, 1 the
    // messages with Status 1 and 2 those with Status 10 here. The numbers expected are places in
    // the list built by filters(), not database ids.
    QTest::addColumn<int>("direction");
    QTest::addColumn<int>("status");
    QTest::addColumn<QString>("requestId");
    QTest::addColumn<QString>("processType"); // as typed: upper-cased by Turkish rules like the boxes do
    QTest::addColumn<QString>("actionCode");
    QTest::addColumn<QString>("invoiceNo");
    QTest::addColumn<QString>("invGuid");
    QTest::addColumn<QList<int>>("expected"); // message numbers 1..6, newest first

    QTest::newRow("incoming, default") << 1 << 0 << "" << "" << "" << "" << "" << QList<int>{5, 4, 2, 1};
    QTest::newRow("outgoing") << 2 << 0 << "" << "" << "" << "" << "" << QList<int>{3};
    QTest::newRow("all, with errors") << 0 << 2 << "" << "" << "" << "" << "" << QList<int>{2};
    QTest::newRow("all, successful") << 0 << 1 << "" << "" << "" << "" << "" << QList<int>{5, 4, 3, 1};
    // A request id replaces the dates, the direction and the status: message 6 is of January,
    // GELEN and with Status 1, yet it is found under March, outgoing and with errors. The spaces
    // around R6 show that the typed text is trimmed. The next row shows that the action code still
    // counts: message 6 has I, so J finds nothing.
    QTest::newRow("request id outside the dates") << 2 << 2 << " R6 " << "" << "" << "" << "" << QList<int>{6};
    QTest::newRow("request id and another action") << 0 << 0 << "R6" << "" << "J" << "" << "" << QList<int>{};
    QTest::newRow("process type typed small") << 0 << 0 << "" << "ex" << "" << "" << "" << QList<int>{4};
    // Turkish upper-casing turns i into İ, while the stored code is a plain I, so the filter must
    // accept both letters. The code is compared whole: message 2 has IU and is not expected.
    QTest::newRow("action code typed i") << 0 << 0 << "" << "" << "i" << "" << "" << QList<int>{5, 4, 1};
    // The typed text becomes FATİ and must still find FATI-7, stored with the plain I.
    QTest::newRow("invoice number typed with i") << 0 << 0 << "" << "" << "" << "fati" << "" << QList<int>{1};
    QTest::newRow("invoice number prefix") << 0 << 0 << "" << "" << "" << "FAT" << "" << QList<int>{1};
    QTest::newRow("GUID typed small") << 0 << 0 << "" << "" << "" << "" << "ab1" << QList<int>{1};
    // "cdi" becomes CDİ, while the message holds CDI9, so a GUID prefix is looked up with either
    // letter too.
    QTest::newRow("GUID typed with i") << 0 << 0 << "" << "" << "" << "" << "cdi" << QList<int>{2};
    QTest::newRow("quote") << 0 << 0 << "" << "" << "" << "a'b" << "" << QList<int>{2};
    QTest::newRow("percent literal") << 0 << 0 << "" << "" << "" << "10%" << "" << QList<int>{3};
    // Read as a pattern, 1% would take the 10% of message 3; read as text, no invoice number
    // begins with it.
    QTest::newRow("percent is no wildcard") << 0 << 0 << "" << "" << "" << "1%" << "" << QList<int>{};
    QTest::newRow("underscore is no wildcard") << 0 << 0 << "" << "" << "" << "x_" << "" << QList<int>{4};
    // The C++ text "[z]\\" is [z] and one backslash; upper-cased, it is the beginning of [Z]\Y1 in
    // message 5.
    QTest::newRow("bracket and backslash") << 0 << 0 << "" << "" << "" << "[z]\\" << "" << QList<int>{5};
}

void TestMesajGunlugu::filters()
{
    QFETCH(int, direction);
    QFETCH(int, status);
    QFETCH(QString, requestId);
    QFETCH(QString, processType);
    QFETCH(QString, actionCode);
    QFETCH(QString, invoiceNo);
    QFETCH(QString, invGuid);
    QFETCH(QList<int>, expected);

    FixtureDb fx;
    // The 0 in front makes the place in the list equal to the message number. A braced list is
    // evaluated from left to right, so the messages are also inserted in the order of their
    // numbers. Message 6 has no XML and lies before the start date, so only its request id can
    // bring it up.
    const QList<int> m{
        0,
        message(fx, 10, "GELEN", 1, "I", "IM", "R1", "FATI-7", "AB12"),
        message(fx, 11, "GELEN", 10, "IU", "IM", "R2", "A'B", "CDI9"), // a GUID as the firm writes it
        message(fx, 12, "GIDEN", 1, "J", "IM", "R3", "10%"),
        message(fx, 13, "GELEN", 1, "I", "EX", "R4", "X_1"),
        message(fx, 14, "GELEN", 1, "I", "IM", "R5", "[Z]\\Y1"),
        insert(fx, "VLQ_Message", {{"ActionCode", "I"}, {"processType", "IM"}, {"InOut", "GELEN"}, {"Status", 1},
                                   {"webServiceReqId", "R6"}, {"MessageTime", QDateTime(QDate(2024, 1, 1), QTime(8, 0))}}),
    };
    // In the list of no case: its date is before the start and it has no request id. XY1 and 1X
    // would fit x_ and 1% if those were read as patterns.
    insert(fx, "VLQ_Message", {{"ActionCode", "I"}, {"processType", "IM"}, {"InOut", "GELEN"}, {"Status", 1},
                               {"MessageXML", "<invoiceNo>XY1</invoiceNo><invoiceNo>1X</invoiceNo>"},
                               {"MessageTime", QDateTime(QDate(2024, 2, 1), QTime(8, 0))}});

    Filtre f;
    f.start = QDate(2024, 3, 1);
    // Message 5 is of 09:00 on this very day and is expected, so the end date must cover the whole
    // day.
    f.end = QDate(2024, 3, 14);
    f.direction = direction;
    f.status = status;
    f.requestId = requestId;
    // The filter is given these four texts already upper-cased, while the request id goes in as
    // typed.
    f.processType = TrUpperCase(processType);
    f.actionCode = TrUpperCase(actionCode);
    f.invoiceNo = TrUpperCase(invoiceNo);
    f.invGuid = TrUpperCase(invGuid);
    const Sorgu q = logSql(f);
    Dataset log(fx.db(), QStringLiteral("AQVLQ_Message"));
    setupLog(log);
    log.setSql(q.sql);
    log.open(q.params);
    QList<int> want;
    for (int i : expected)
        want << m.at(i);
    QCOMPARE(ids(log), want);
}

void TestMesajGunlugu::keyFilters_data()
{
    QTest::addColumn<QString>("invoiceNo");
    QTest::addColumn<QString>("invGuid");
    QTest::addColumn<QList<int>>("expected"); // 1 the job order, 2 one invoice, 3 written before the keys; newest first

    // Job order 1 has AAAA1111 and message 2 has AAAA9999, so one prefix finds both, and the
    // message of 12 March comes before that of 11 March.
    QTest::newRow("first GUID of a job order and of another message") << "" << "aaaa" << QList<int>{2, 1};
    QTest::newRow("second GUID of a job order") << "" << "BBBB" << QList<int>{1};
    QTest::newRow("whole GUID") << "" << "AAAA9999" << QList<int>{2};
    QTest::newRow("longer than the GUID") << "" << "AAAA99990" << QList<int>{};
    QTest::newRow("GUID of a message written before the keys") << "" << "CCCC" << QList<int>{3};
    // F-10 begins both F-100 of message 1 and F-1000 of message 3, but neither F-200 nor F-300.
    QTest::newRow("invoice numbers, one written before the keys") << "F-10" << "" << QList<int>{1, 3};
    QTest::newRow("invoice number and GUID of one message") << "F-3" << "AAAA" << QList<int>{2};
    // Both filters must hold for the same message: F-300 is in message 2 and CCCC3333 in message
    // 3, so the result is empty.
    QTest::newRow("invoice number and GUID of different messages") << "F-3" << "CCCC" << QList<int>{};
    QTest::newRow("a GUID is no invoice number") << "AAAA" << "" << QList<int>{};
    // This text does occur in the XML of message 3, so a search through the raw text would find
    // it; the keys hold the content of elements only.
    QTest::newRow("an element's content only") << "" << "3333</invGUID>" << QList<int>{};
}

void TestMesajGunlugu::keyFilters()
{
    QFETCH(QString, invoiceNo);
    QFETCH(QString, invGuid);
    QFETCH(QList<int>, expected);

    FixtureDb fx;
    // A message of an older build: the journal then had no keys.
    const int older = insert(fx, QStringLiteral("VLQ_Message"),
                             {{"ActionCode", "I"}, {"InOut", "GELEN"}, {"Status", 1},
                              {"MessageXML", "<invoice><invGUID>CCCC3333</invGUID><invoiceNo>F-1000</invoiceNo></invoice>"},
                              {"MessageTime", QDateTime(QDate(2024, 3, 10), QTime(9, 0))}});
    // The order matters: the old message is stored first, then the table is dropped and the
    // upgrade makes it again and fills it from the stored XML. The two journalled messages come
    // afterwards, as their writer needs the table.
    fx.db().exec(QStringLiteral("DROP TABLE VLQ_MessageKey"));
    Schema::createAndUpgrade(fx.db());
    const QList<int> m{
        0,
        journalled(fx, 11, QStringLiteral("<jobOrder><invoice><invoiceNo>F-100</invoiceNo><invGUID>AAAA1111</invGUID>"
                                          "</invoice><invoice><invoiceNo>F-200</invoiceNo><invGUID>BBBB2222</invGUID>"
                                          "</invoice></jobOrder>")),
        journalled(fx, 12, QStringLiteral("<invoice><invoiceNo>F-300</invoiceNo><invGUID>AAAA9999</invGUID></invoice>")),
        older,
    };
    // The writer's answer is used as a message id below, so a call that stored nothing has to stop
    // the test here.
    QVERIFY(m.at(1) > 0 && m.at(2) > 0);

    Filtre f;
    f.start = QDate(2024, 3, 1);
    f.end = QDate(2024, 3, 31);
    f.direction = 0;
    f.invoiceNo = TrUpperCase(invoiceNo);
    f.invGuid = TrUpperCase(invGuid);
    Dataset log(fx.db(), QStringLiteral("AQVLQ_Message"));
    QList<int> want;
    for (int i : expected)
        want << m.at(i);
    QCOMPARE(ids(openLog(log, f)), want);
}

void TestMesajGunlugu::keyFillCutOffIsDoneAgain()
{
    // A start that created the key table but did not finish filling it (the
    // server runs the fill in its own transaction, after the table) must not
    // leave the older messages unfindable: the next start fills them.
    FixtureDb fx;
    const int older = insert(fx, QStringLiteral("VLQ_Message"),
                             {{"ActionCode", "I"}, {"InOut", "GELEN"}, {"Status", 1},
                              {"MessageXML", "<invoice><invGUID>CCCC3333</invGUID></invoice>"},
                              {"MessageTime", QDateTime(QDate(2024, 3, 10), QTime(9, 0))}});
    // The table stays and only its rows go, which is how a start cut off before the fill leaves
    // the database.
    fx.db().exec(QStringLiteral("DELETE FROM VLQ_MessageKey"));
    Schema::createAndUpgrade(fx.db());
    Filtre f;
    f.start = QDate(2024, 3, 1);
    f.end = QDate(2024, 3, 31);
    f.direction = 0;
    f.invGuid = QStringLiteral("CCCC");
    Dataset log(fx.db(), QStringLiteral("AQVLQ_Message"));
    QCOMPARE(ids(openLog(log, f)), QList<int>{older});
    // Once filled, a start finds nothing to do.
    QCOMPARE(fx.db().scalar(QStringLiteral("SELECT COUNT(*) FROM VLQ_MessageKey")).toInt(), 1);
    const qint64 before = fx.db().statementCount();
    Schema::createAndUpgrade(fx.db());
    // The limit leaves room for the schema's own checks at a start, so the test does not hang on
    // their exact number.
    QVERIFY(fx.db().statementCount() - before < 20);
}

void TestMesajGunlugu::keyFiltersReadThroughTheirIndex_data()
{
    QTest::addColumn<QString>("invoiceNo");
    QTest::addColumn<QString>("invGuid");
    QTest::newRow("GUID") << "" << "AB12";
    QTest::newRow("GUID typed with i: two forms") << "" << "CDİ";
    QTest::newRow("invoice number") << "F-1" << "";
    QTest::newRow("both") << "F-1" << "AB12";
}

void TestMesajGunlugu::keyFiltersReadThroughTheirIndex()
{
    // Over a journal of years the log must not read every message of the
    // dates (or the stored requests) to find a GUID or an invoice number: the
    // messages come from the keys' index, each by its id.
    QFETCH(QString, invoiceNo);
    QFETCH(QString, invGuid);
    FixtureDb fx;
    Filtre f;
    f.start = QDate(2021, 1, 1);
    f.end = QDate(2024, 3, 31);
    f.direction = 0;
    f.invoiceNo = invoiceNo;
    f.invGuid = invGuid;
    const Sorgu q = logSql(f);
    // SQLite only describes how it would run the statement, so no messages are needed. The same
    // parameters are bound as for the real query, and the fourth column of each plan row is the
    // readable step.
    QSqlQuery plan = fx.db().exec(QStringLiteral("EXPLAIN QUERY PLAN ") + q.sql, q.params);
    QStringList steps;
    while (plan.next())
        steps << plan.value(3).toString();
    const QString all = steps.join(u'\n');
    // The steps are compared as whole texts, so the aliases M and K, the index name and the order
    // of its columns are part of what is checked. A change to any of them in the log's statement
    // or in the schema must be followed here.
    QVERIFY2(steps.contains(QStringLiteral("SEARCH M USING INTEGER PRIMARY KEY (rowid=?)")), qPrintable(all));
    // The beginning of a value is searched as a range between two bounds on KeyValue within one
    // KeyName, which lets the index go straight to the matching keys.
    QVERIFY2(steps.contains(QStringLiteral("SEARCH K USING INDEX MKKEYVALUE_IDX (KeyName=? AND KeyValue>? AND KeyValue<?)")),
             qPrintable(all));
    // SCAN means that SQLite walks through a whole table or index, and AUTOMATIC that it builds a
    // temporary index for this one query. Neither may appear in any step, and a failure prints the
    // whole plan.
    for (const QString &step : std::as_const(steps))
        QVERIFY2(!step.startsWith(u"SCAN") && !step.contains(u"AUTOMATIC"), qPrintable(all));
}

// Covers a message with two relations, one whose related record does not exist and two without a
// relation. The first must give one row for each relation, and the others must stay in the log
// with one row each.
void TestMesajGunlugu::belonging()
{
    FixtureDb fx;
    const int invoice = insert(fx, "VLQ_Invoice", {{"invGUID", "G-1"}, {"InvoiceNo", "F1"}});
    const int pd = insert(fx, "VLQ_PreDeclaration", {{"PreDeclarationYear", 2024}, {"PreDeclarationNo", 42}, {"CreateTime", QDateTime(QDate(2024, 3, 1), QTime(8, 0))}});
    const int both = message(fx, 10, "GIDEN", 1, "T", "IM", "R1", "F1");
    insert(fx, "VLQ_MessageRelation", {{"MessageID", both}, {"RelationType", "PDECL"}, {"RelationRecordId", pd}});
    insert(fx, "VLQ_MessageRelation", {{"MessageID", both}, {"RelationType", "INV"}, {"RelationRecordId", invoice}});
    const int gone = message(fx, 11, "GELEN", 10, "DECL", "IM", "R2", "F2");
    // No invoice has this id, so the relation has a type but no record behind it.
    insert(fx, "VLQ_MessageRelation", {{"MessageID", gone}, {"RelationType", "INV"}, {"RelationRecordId", invoice + 50}});
    const int alone = message(fx, 12, "GELEN", 1, "AP", "IM", "R3", "F3");
    const int exported = message(fx, 12, "GIDEN", 10, "T", "EX", "R4", "F4");

    Filtre f;
    f.start = f.end = QDate(2024, 3, 10);
    f.end = QDate(2024, 3, 12);
    f.direction = 0;
    const Sorgu q = logSql(f);
    Dataset log(fx.db(), QStringLiteral("AQVLQ_Message"));
    setupLog(log);
    log.setSql(q.sql);
    log.open(q.params);

    QStringList rows;
    for (int r = 0; r < log.recordCount(); ++r)
        rows << QStringList{log.value(r, "MessageID").toString(), log.value(r, "InOutStr").toString(),
                            log.value(r, "ActionCodeStr").toString(), log.value(r, "StatusStr").toString(),
                            log.value(r, "MesajAidiyetStr").toString(), log.value(r, "MesajAidiyetAnahtarStr").toString()}
                    .join(u'|');
    rows.sort(); // the two rows of one message come in no fixed order
    // Without a relation both belonging columns show a dash. The action AP has no caption, so its
    // place between the bars stays empty.
    QStringList want{QStringLiteral("%1|==>||BAŞARILI|-|-").arg(alone),
                     QStringLiteral("%1|<==|İHRACAT BEYANNAME TESCİLİ|HATA|-|-").arg(exported),
                     QStringLiteral("%1|==>|TOVAN BEYANNAME|HATA|FATURA|").arg(gone),
                     QStringLiteral("%1|<==|STEP T|BAŞARILI|FATURA|invGUID: G-1").arg(both),
                     QStringLiteral("%1|<==|STEP T|BAŞARILI|ÖN BEYANNAME|NO: VLQ-2024-000042").arg(both)};
    want.sort();
    QCOMPARE(rows, want);
    QCOMPARE(log.caption("MesajAidiyetAnahtarStr"), QStringLiteral("Aidiyet Anahtar"));
    QVERIFY(messageXml(fx.db(), alone).contains(u"<invoiceNo>F3</invoiceNo>"));
}

void TestMesajGunlugu::history()
{
    FixtureDb fx;
    // Inserted before the earlier message, so the order of the ids is the opposite of the order of
    // the times. The expected result, first and then later, can thus come only from a sort by
    // time, oldest first, unlike the log.
    const int later = message(fx, 12, "GIDEN", 1, "JU", "IM", "R2", "F1");
    const int first = message(fx, 10, "GIDEN", 1, "CBFEE", "IM", "R1", "F1");
    const int other = message(fx, 11, "GELEN", 1, "AP", "IM", "R3", "F1");
    insert(fx, "VLQ_MessageRelation", {{"MessageID", later}, {"RelationType", "JO"}, {"RelationRecordId", 5}});
    insert(fx, "VLQ_MessageRelation", {{"MessageID", first}, {"RelationType", "JO"}, {"RelationRecordId", 5}});
    // The same record number under another relation type: a history that looked at the number
    // alone would list this message twice for record 5.
    insert(fx, "VLQ_MessageRelation", {{"MessageID", first}, {"RelationType", "PDECL"}, {"RelationRecordId", 5}});
    insert(fx, "VLQ_MessageRelation", {{"MessageID", other}, {"RelationType", "INV"}, {"RelationRecordId", 5}});
    Dataset h(fx.db(), QStringLiteral("AQVLQ_Message"));
    setupHistory(h);
    // The statement comes from setupHistory(), so no setSql() is needed; the parameters are the
    // relation type and then the record id. The same dataset is opened again below with other
    // values.
    h.open({QStringLiteral("JO"), 5});
    // The parentheses keep the comma in the braces from being taken as one between arguments of
    // the QCOMPARE macro.
    QCOMPARE(ids(h), (QList<int>{first, later}));
    QCOMPARE(h.value(0, "ActionCodeStr").toString(), QStringLiteral("HİZMET BEDELİ"));
    QCOMPARE(h.value(1, "ActionCodeStr").toString(), QStringLiteral("İŞ EMRİ GÜNCELLEME"));
    h.open({QStringLiteral("INV"), 5});
    QCOMPARE(ids(h), QList<int>{other});
    QCOMPARE(h.value(0, "ActionCodeStr").toString(), QString()); // a redress answer has no caption
    h.open({QStringLiteral("INV"), 6});
    QVERIFY(h.isEmpty());
}

QTEST_MAIN(TestMesajGunlugu)
#include "tst_mesajgunlugu.moc"
