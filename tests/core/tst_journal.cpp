/*
 * Drives the journal's MesajKaydet functions and reads their rows back with plain SQL, so the
 * tests judge what was stored and not just what was returned. A message becomes one VLQ_Message
 * row, its answer lines go to VLQ_MessageReturn and its links to business records go to
 * VLQ_MessageRelation. The functions take no database argument, so the ports and the fixture have
 * to be alive before one of them is called. Separate tests cover reuse of a message id, failure
 * halfway through, cutting to column width, and the search keys that JournalKeys picks out of
 * message text.
 */
#include "core/journal.h"
#include "core/journalkeys.h"
#include "tests/support/fixture_records.h"
#include "tests/support/scriptedports.h"

#include <QTest>

namespace {
const QString Xml = QStringLiteral("<ImpExpInterface/>");

// One VLQ_Message row as read back. message() fills it by position, so the field order here and
// the column order of its SELECT must change together.
struct Stored {
    int status;
    QString type, action, reqId, process, inOut, jo, xml, response;
    int user;
    QDateTime time;
};

// Reads the row with the given MessageID. With no such row the status is -1, which matches neither
// 1 nor 10, so a missing message fails the status comparison instead of passing as an empty one.
Stored message(RecordsFixture &f, int id)
{
    auto q = f.db().exec(QStringLiteral("SELECT Status, MessageType, ActionCode, webServiceReqId, processType, InOut, "
                                        "HVTJobOrderID, MessageXML, ResponseXML, insert_user, MessageTime FROM VLQ_Message "
                                        "WHERE MessageID = ?"),
                         {id});
    if (!q.next())
        return {-1, {}, {}, {}, {}, {}, {}, {}, {}, 0, {}};
    return {q.value(0).toInt(), q.value(1).toString(), q.value(2).toString(), q.value(3).toString(),
            q.value(4).toString(), q.value(5).toString(), q.value(6).toString(), q.value(7).toString(),
            q.value(8).toString(), q.value(9).toInt(), Database::parseDateTime(q.value(10))};
}

// Gives the answer lines as "code|description" in the order of their ids. Comparing the whole list
// therefore checks order and number as well as text. It does not filter by message, so it suits
// tests where the expected lines are the whole table.
QStringList returns(RecordsFixture &f)
{
    QStringList r;
    auto q = f.db().exec(QStringLiteral("SELECT errorCode, errorDescription FROM VLQ_MessageReturn ORDER BY MessageReturnID"));
    while (q.next())
        r << q.value(0).toString() + u'|' + q.value(1).toString();
    return r;
}

// Gives each link as "message id|relation type|record id" in id order, for example "1|DECL|42" for
// message 1 linked to record 42 of type DECL.
QStringList relations(RecordsFixture &f)
{
    QStringList r;
    auto q = f.db().exec(QStringLiteral("SELECT MessageID, RelationType, RelationRecordId FROM VLQ_MessageRelation "
                                        "ORDER BY MessageRelationID"));
    while (q.next())
        r << QStringLiteral("%1|%2|%3").arg(q.value(0).toString(), q.value(1).toString(), q.value(2).toString());
    return r;
}
} // namespace

// The tests that write build their own ports and fixture as locals, so no rows carry over from one
// test or data row to the next.
class TestJournal : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void answer_data();
    void answer();
    void answerVariants_data();
    void answerVariants();
    void email_data();
    void email();
    void reuseMessageId();
    void failureInsideOwnTransaction_data();
    void failureInsideOwnTransaction();
    void failureWithoutOwnTransactionKeepsRows();
    void valuesCutToColumnWidth();
    void searchKeys_data();
    void searchKeys();
};

// Status 1 needs the result to be exactly "OK". The last three rows show that an empty text,
// another case or a trailing blank gives 10, the same as a refusal.
void TestJournal::answer_data()
{
    QTest::addColumn<QString>("result");
    QTest::addColumn<QStringList>("errors");
    QTest::addColumn<int>("status");
    QTest::newRow("accepted") << "OK" << QStringList() << 1;
    QTest::newRow("refused, three errors in order") << "ERROR" << QStringList{"E1|Birinci", "E2|İkinci", "E3|Üçüncü"} << 10;
    QTest::newRow("empty result") << "" << QStringList() << 10;
    QTest::newRow("lower case ok") << "ok" << QStringList() << 10;
    QTest::newRow("OK with a blank") << "OK " << QStringList() << 10;
}

// Checks every stored column of one answered message, together with its return lines and its
// relation.
void TestJournal::answer()
{
    QFETCH(QString, result);
    QFETCH(QStringList, errors);
    QFETCH(int, status);
    ScriptedPorts ports;
    RecordsFixture f;
    JournalAnswer a{result, {}};
    // Splits at the first bar only: "E2|İkinci" becomes code E2 and description İkinci, and a
    // further bar would stay in the description. returns() joins the parts the same way, so the
    // test data can serve as the expected value too.
    for (const QString &e : errors)
        a.errors << JournalError{e.section(u'|', 0, 0), e.section(u'|', 1)};

    QVERIFY(MesajKaydetCevap(QStringLiteral("IMPEXP"), QStringLiteral("T"), QStringLiteral("0123456789ABCDEF0123456789ABCDEF"),
                             QStringLiteral("IM"), QStringLiteral("GIDEN"), QStringLiteral("J1"), Xml, a,
                             QStringLiteral("DECL"), 42));
    QCOMPARE(f.count(QStringLiteral("VLQ_Message")), 1);
    // MesajKaydetCevap reports only success, so the id is fetched from the table. The count of 1
    // just above makes this lookup unambiguous.
    const int id = f.db().scalar(QStringLiteral("SELECT MessageID FROM VLQ_Message")).toInt();
    const Stored m = message(f, id);
    QCOMPARE(m.status, status);
    QCOMPARE(m.type, QStringLiteral("IMPEXP"));
    QCOMPARE(m.action, QStringLiteral("T"));
    QCOMPARE(m.reqId, QStringLiteral("0123456789ABCDEF0123456789ABCDEF"));
    QCOMPARE(m.process, QStringLiteral("IM"));
    QCOMPARE(m.inOut, QStringLiteral("GIDEN"));
    QCOMPARE(m.jo, QStringLiteral("J1"));
    QCOMPARE(m.xml, Xml);
    // Qt treats a null and an empty QString as equal, so this holds for both a NULL and an empty
    // ResponseXML.
    QCOMPARE(m.response, QString());
    // The user id is not among the arguments; it comes from the surroundings the test sets up. The
    // 42 passed in is the record id and shows up in the relation below.
    QCOMPARE(m.user, 7);
    // The time comes from the scripted clock, which is why an exact comparison is possible after
    // the trip through the database.
    QCOMPARE(m.time, ports.clock->value);
    QCOMPARE(returns(f), errors);
    QCOMPARE(relations(f), QStringList{QStringLiteral("%1|DECL|42").arg(id)});
}

void TestJournal::answerVariants_data()
{
    QTest::addColumn<int>("variant");
    QTest::newRow("MesajKaydetCevapW") << 0;
    QTest::newRow("MesajKaydetCevap2") << 1;
    QTest::newRow("MesajKaydetCevapId") << 2;
}

// The three entry points must leave the same rows for the same refusal: both errors in order, one
// relation and status 10. MesajKaydetCevapId returns the message id instead of a bool, so success
// there means a value above 0, and its extra 0 argument asks for a new message.
void TestJournal::answerVariants()
{
    QFETCH(int, variant);
    ScriptedPorts ports;
    RecordsFixture f;
    const JournalAnswer a{QStringLiteral("ERROR"), {{"E1", "a"}, {"E2", "b"}}};
    const QString g = QStringLiteral("IMPEXP"), x = QStringLiteral("DECL"), r = QStringLiteral("R"), p = QStringLiteral("DC"),
                  d = QStringLiteral("GIDEN");
    bool ok = false;
    if (variant == 0)
        ok = MesajKaydetCevapW(g, x, r, p, d, QString(), Xml, a, QStringLiteral("DECL"), 5);
    else if (variant == 1)
        ok = MesajKaydetCevap2(g, QStringLiteral("CBFEE"), r, QStringLiteral("CF"), d, QString(), Xml, a, QStringLiteral("DECL"), 5);
    else
        ok = MesajKaydetCevapId(g, x, r, p, d, QString(), Xml, a, 0, QStringLiteral("DECL"), 5) > 0;
    QVERIFY(ok);
    QCOMPARE(returns(f), (QStringList{"E1|a", "E2|b"}));
    QCOMPARE(f.count(QStringLiteral("VLQ_MessageRelation")), 1);
    QCOMPARE(f.count(QStringLiteral("VLQ_Message"), QStringLiteral("Status = 10")), 1);
}

void TestJournal::email_data()
{
    QTest::addColumn<int>("variant");
    QTest::newRow("MesajKaydetEPosta") << 0;
    QTest::newRow("MesajKaydetEPostaW") << 1;
    QTest::newRow("MesajKaydetEPosta2") << 2;
    QTest::newRow("MesajKaydetEPostaId") << 3;
}

// The e-mail functions take the result as plain text and no error list, yet one return line is
// still written, with a fixed description. Success of the Id variant again means an id above 0.
void TestJournal::email()
{
    QFETCH(int, variant);
    ScriptedPorts ports;
    RecordsFixture f;
    const QString g = QStringLiteral("IMPEXP"), a = QStringLiteral("CPC"), r = QStringLiteral("R"), p = QStringLiteral("IM"),
                  d = QStringLiteral("GIDEN"), ok = QStringLiteral("OK");
    bool written = false;
    switch (variant) {
    case 0: written = MesajKaydetEPosta(g, a, r, p, d, QStringLiteral("J1"), Xml, ok, QStringLiteral("DECL"), 9); break;
    case 1: written = MesajKaydetEPostaW(g, a, r, p, d, QString(), Xml, ok, QStringLiteral("DECL"), 9); break;
    case 2: written = MesajKaydetEPosta2(g, a, r, p, d, QString(), Xml, ok, QStringLiteral("DECL"), 9); break;
    default: written = MesajKaydetEPostaId(g, a, r, p, d, QString(), Xml, ok, 0, QStringLiteral("DECL"), 9) > 0; break;
    }
    QVERIFY(written);
    QCOMPARE(returns(f), QStringList{QStringLiteral("OK|e-Posta ile Gönderildi")});
    QCOMPARE(f.count(QStringLiteral("VLQ_Message"), QStringLiteral("Status = 1")), 1);
    QCOMPARE(f.count(QStringLiteral("VLQ_MessageRelation")), 1);
}

// Passing the id of an existing message attaches another record to it instead of writing a second
// message. This lets one sent message belong to several records.
void TestJournal::reuseMessageId()
{
    ScriptedPorts ports;
    RecordsFixture f;
    const QString g = QStringLiteral("IMPEXP"), a = QStringLiteral("PAP"), r = QStringLiteral("R"), p = QStringLiteral("IM"),
                  d = QStringLiteral("GIDEN"), ok = QStringLiteral("OK");
    const int id = MesajKaydetEPostaId(g, a, r, p, d, QString(), Xml, ok, 0, QStringLiteral("DECL"), 3);
    QVERIFY(id > 0);
    // The same id comes back and only the relation table grows: still one message and one return
    // line, but now links to DECL 3 and INV 11.
    QCOMPARE(MesajKaydetEPostaId(g, a, r, p, d, QString(), Xml, ok, id, QStringLiteral("INV"), 11), id);
    QCOMPARE(f.count(QStringLiteral("VLQ_Message")), 1);
    QCOMPARE(f.count(QStringLiteral("VLQ_MessageReturn")), 1);
    QCOMPARE(relations(f), (QStringList{QStringLiteral("%1|DECL|3").arg(id), QStringLiteral("%1|INV|11").arg(id)}));

    const JournalAnswer answer{QStringLiteral("OK"), {}};
    // With 0 as the id, a new message is written although its contents match the first one, so
    // equal contents alone do not lead to reuse.
    const int second = MesajKaydetCevapId(g, a, r, p, d, QString(), Xml, answer, 0, QStringLiteral("DECL"), 3);
    QVERIFY(second > id);
    QCOMPARE(MesajKaydetCevapId(g, a, r, p, d, QString(), Xml, answer, second, QStringLiteral("INV"), 12), second);
    QCOMPARE(f.count(QStringLiteral("VLQ_Message")), 2);
    QCOMPARE(f.count(QStringLiteral("VLQ_MessageRelation"), QStringLiteral("MessageID = %1").arg(second)), 2);
}

void TestJournal::failureInsideOwnTransaction_data()
{
    QTest::addColumn<int>("variant");
    QTest::newRow("MesajKaydetCevapW") << 0;
    QTest::newRow("MesajKaydetEPosta2") << 1;
}

// For these variants a refused relation must take the message and its return lines with it.
void TestJournal::failureInsideOwnTransaction()
{
    QFETCH(int, variant);
    ScriptedPorts ports;
    RecordsFixture f;
    // The trigger makes only the relation insert fail. In SQLite, RAISE(ABORT) undoes the failing
    // statement but leaves earlier ones and an open transaction in place, so the zero counts below
    // depend on the journal function rolling back.
    f.db().exec(QStringLiteral("CREATE TRIGGER relation_fails BEFORE INSERT ON VLQ_MessageRelation "
                               "BEGIN SELECT RAISE(ABORT, 'relation refused'); END"));
    const JournalAnswer a{QStringLiteral("ERROR"), {{"E1", "a"}}};
    const bool ok = variant == 0
                        ? MesajKaydetCevapW(QStringLiteral("IMPEXP"), QStringLiteral("DECL"), QStringLiteral("R"),
                                            QStringLiteral("DC"), QStringLiteral("GIDEN"), QString(), Xml, a,
                                            QStringLiteral("DECL"), 1)
                        : MesajKaydetEPosta2(QStringLiteral("IMPEXP"), QStringLiteral("CBFEE"), QStringLiteral("R"),
                                             QStringLiteral("CF"), QStringLiteral("GIDEN"), QString(), Xml,
                                             QStringLiteral("OK"), QStringLiteral("DECL"), 1);
    QVERIFY(!ok);
    QCOMPARE(f.count(QStringLiteral("VLQ_Message")), 0);
    QCOMPARE(f.count(QStringLiteral("VLQ_MessageReturn")), 0);
    // A transaction left open would take in later writes on this connection, so the function has
    // to end its own even when it fails.
    QVERIFY(!f.db().inTransaction());
}

// The counterpart of the test above: these two variants do not undo earlier inserts. Failure is
// reported as false or as id 0, but each call leaves its message behind, which makes two messages
// and no relation.
void TestJournal::failureWithoutOwnTransactionKeepsRows()
{
    ScriptedPorts ports;
    RecordsFixture f;
    f.db().exec(QStringLiteral("CREATE TRIGGER relation_fails BEFORE INSERT ON VLQ_MessageRelation "
                               "BEGIN SELECT RAISE(ABORT, 'relation refused'); END"));
    QVERIFY(!MesajKaydetEPosta(QStringLiteral("IMPEXP"), QStringLiteral("T"), QStringLiteral("R"), QStringLiteral("IM"),
                               QStringLiteral("GIDEN"), QStringLiteral("J1"), Xml, QStringLiteral("OK"),
                               QStringLiteral("DECL"), 1));
    QCOMPARE(MesajKaydetEPostaId(QStringLiteral("IMPEXP"), QStringLiteral("T"), QStringLiteral("R"), QStringLiteral("IM"),
                                 QStringLiteral("GIDEN"), QStringLiteral("J1"), Xml, QStringLiteral("OK"), 0,
                                 QStringLiteral("DECL"), 1),
             0);
    QCOMPARE(f.count(QStringLiteral("VLQ_Message")), 2);
    QCOMPARE(f.count(QStringLiteral("VLQ_MessageRelation")), 0);
}

// Each value is longer than its column takes, and the surplus is dropped without the call failing:
// "IMPEXP7" is stored as "IMPEXP", 40 letters of request id become 32, and a description of 500
// becomes 400. SQLite does not enforce declared VARCHAR lengths, so the engine itself would not do
// this.
void TestJournal::valuesCutToColumnWidth()
{
    ScriptedPorts ports;
    RecordsFixture f;
    const JournalAnswer a{QStringLiteral("ERROR"), {{QStringLiteral("CODE12345"), QString(500, u'x')}}};
    QVERIFY(MesajKaydetCevap(QStringLiteral("IMPEXP7"), QStringLiteral("CBFEE1"), QString(40, u'A'), QStringLiteral("IMX"),
                             QStringLiteral("GIDEN2"), QString(35, u'J'), Xml, a, QStringLiteral("PDECL1"), 1));
    const Stored m = message(f, f.db().scalar(QStringLiteral("SELECT MessageID FROM VLQ_Message")).toInt());
    QCOMPARE(m.type, QStringLiteral("IMPEXP"));
    QCOMPARE(m.action, QStringLiteral("CBFEE"));
    QCOMPARE(m.reqId, QString(32, u'A'));
    QCOMPARE(m.process, QStringLiteral("IM"));
    QCOMPARE(m.inOut, QStringLiteral("GIDEN"));
    QCOMPARE(m.jo, QString(30, u'J'));
    QCOMPARE(returns(f), QStringList{QStringLiteral("CODE1234|") + QString(400, u'x')});
    QCOMPARE(f.count(QStringLiteral("VLQ_MessageRelation"), QStringLiteral("RelationType = 'PDECL'")), 1);
}

// Each row pairs a text with the keys expected from it. The texts need not be well-formed XML,
// since a stored message may be cut off in the middle.
void TestJournal::searchKeys_data()
{
    QTest::addColumn<QString>("xml");
    QTest::addColumn<QStringList>("keys"); // name=value, GUIDs first

    // All GUID keys precede the invoice numbers: G1 and G2 come first even though F1 stands before
    // G1 in the text.
    QTest::newRow("a job order's invoices")
        << "<jobOrder><invoice><invoiceNo>F1</invoiceNo><invGUID>G1</invGUID></invoice>"
           "<invoice><invoiceNo>F2</invoiceNo><invGUID>G2</invGUID></invoice></jobOrder>"
        << QStringList{"invGUID=G1", "invGUID=G2", "invoiceNo=F1", "invoiceNo=F2"};
    QTest::newRow("a value repeated is one key") << "<invGUID>G1</invGUID><line><invGUID>G1</invGUID></line>"
                                                 << QStringList{"invGUID=G1"};
    // Duplicates are judged by name and value together, so X counts once under each name.
    QTest::newRow("the same value under both names") << "<invoiceNo>X</invoiceNo><invGUID>X</invGUID>"
                                                     << QStringList{"invGUID=X", "invoiceNo=X"};
    QTest::newRow("empty and self-closed give none") << "<invGUID></invGUID><invGUID/><invoiceNo />"
                                                     << QStringList{};
    // Matching ignores case, but the key carries the one fixed spelling of the name, so a search
    // needs to know only that spelling.
    QTest::newRow("the name in any case") << "<INVGUID>G1</INVGUID><InvoiceNO>F1</InvoiceNO>"
                                          << QStringList{"invGUID=G1", "invoiceNo=F1"};
    // Only the bare tag counts. A longer name on either side does not match, and neither does a
    // tag with an attribute.
    QTest::newRow("other elements of a like name") << "<invGUIDs>G1</invGUIDs><oldinvoiceNo>F1</oldinvoiceNo>"
                                                      "<invoiceNo x=\"1\">F2</invoiceNo>"
                                                   << QStringList{};
    // Nothing is trimmed or unescaped, so a search value has to be in the same escaped form as the
    // message text.
    QTest::newRow("content as stored, blanks and entities kept") << "<invoiceNo> A&amp;B </invoiceNo>"
                                                                  << QStringList{"invoiceNo= A&amp;B "};
    QTest::newRow("content to the end of a cut text") << "<invGUID>G1" << QStringList{"invGUID=G1"};
    QTest::newRow("the tag at the very end") << "<a/><invGUID>" << QStringList{};
    // Lower-casing İ can give two code units instead of one. Positions found in a lower-cased copy
    // would then no longer fit the original text, and the value would come out shifted.
    QTest::newRow("Turkish letters") << "<invoiceNo>FATİ-ı</invoiceNo>" << QStringList{"invoiceNo=FATİ-ı"};
    // The row tests cutting only while ValueWidth is below 120; with a larger width the expected
    // key would be longer than the text supplies.
    QTest::newRow("cut to the column") << "<invGUID>" + QString(120, u'A') + "</invGUID>"
                                       << QStringList{"invGUID=" + QString(JournalKeys::ValueWidth, u'A')};
}

// keysOf works on the text alone, so this test needs neither ports nor fixture.
void TestJournal::searchKeys()
{
    QFETCH(QString, xml);
    QFETCH(QStringList, keys);
    QStringList found;
    for (const JournalKeys::Key &k : JournalKeys::keysOf(xml))
        found << k.name + u'=' + k.value;
    QCOMPARE(found, keys);
}

// No widgets are used, so a core application without a GUI is enough. The moc file is included
// because the Q_OBJECT class is declared in a .cpp file.
QTEST_GUILESS_MAIN(TestJournal)
#include "tst_journal.moc"
