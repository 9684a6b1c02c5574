// The vocabulary of the step messages, the step marks read from the journal
// and the message list with its summary of the job orders each step reached.

#include "core/dataset.h"
#include "messages/messagelist.h"
#include "messages/steps.h"
#include "tests/messages/messagesfixture.h"

#include <QTest>

namespace {

// Stores a message and its one relation to a record, and returns the message id. The time is the
// same for all messages, so no test here can tell them apart by it. By default the message is
// outgoing and belongs to a declaration; the tests change relation or direction to get rows that
// must be left out or still count.
int journal(MessagesFixture &f, const QString &actionCode, const QString &processType, const QString &jobOrder, int status,
            int recordId, const QString &relation = QStringLiteral("DECL"), const QString &inOut = QStringLiteral("GIDEN"))
{
    const int m = f.insert("VLQ_Message", {{"MessageType", "IMPEXP"}, {"ActionCode", actionCode}, {"processType", processType},
                                           {"InOut", inOut}, {"Status", status}, {"HVTJobOrderID", jobOrder},
                                           {"MessageTime", QDateTime(QDate(2024, 3, 15), QTime(10, 30))}});
    f.insert("VLQ_MessageRelation", {{"MessageID", m}, {"RelationType", relation}, {"RelationRecordId", recordId}});
    return m;
}

} // namespace

class TestMessageList : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void actionCodes_data();
    void actionCodes();
    void captions_data();
    void captions();
    void marks();
    void summary_data();
    void summary();
    void listOfThePreDeclaration();
};

void TestMessageList::actionCodes_data()
{
    QTest::addColumn<QString>("messageType");
    QTest::addColumn<QString>("actionCode");
    QTest::newRow("T") << "ST" << "T";
    QTest::newRow("2") << "S2" << "CPC";
    QTest::newRow("6") << "S6" << "CDI";
    QTest::newRow("7") << "S7" << "SC";
    QTest::newRow("export registration") << "TESCIL" << "T";
    QTest::newRow("export closure") << "KAPAMA" << "K";
    QTest::newRow("proof of exit") << "INTAC" << "IN";
    QTest::newRow("cancel") << "IPTAL" << "DC";
    // A type without a code gives an empty string, not the type itself.
    QTest::newRow("unknown") << "S5" << "";
}

void TestMessageList::actionCodes()
{
    QFETCH(QString, messageType);
    QFETCH(QString, actionCode);
    QCOMPARE(steps::actionCodeOf(messageType), actionCode);
}

void TestMessageList::captions_data()
{
    QTest::addColumn<QString>("actionCode");
    QTest::addColumn<QString>("processType");
    QTest::addColumn<QString>("caption");
    QTest::addColumn<QString>("summaryName");
    // The code alone does not decide the caption: T is a step for IM and the export registration
    // for EX, so the process type is always passed along.
    QTest::newRow("T import") << "T" << "IM" << "STEP T" << "Step T";
    QTest::newRow("T export") << "T" << "EX" << "İHRACAT BEYANNAME TESCİLİ" << "Tescil";
    QTest::newRow("CPC") << "CPC" << "IM" << "REJİM KODU BİLDİRİMİ" << "Step 2";
    QTest::newRow("PAP") << "PAP" << "IM" << "İZİN BAŞVURU" << "Step 5";
    // Caption and summary name are independent. PCN has neither, R has only a caption, and DECL
    // and CBFEE have only a summary name.
    QTest::newRow("PCN has neither") << "PCN" << "IM" << "" << "";
    QTest::newRow("CDI") << "CDI" << "IM" << "İTHALAT BEYANNAME TESCİLİ" << "Step 6";
    QTest::newRow("SC") << "SC" << "IM" << "İTHALAT BEYANNAME KAPANIŞ" << "Step 7";
    QTest::newRow("R import") << "R" << "IM" << "REDRESE" << "";
    QTest::newRow("K export") << "K" << "EX" << "İHRACAT BEYANNAME KAPANIŞ" << "Kapama";
    QTest::newRow("IN export") << "IN" << "EX" << "İNTAÇ BİLGİSİ" << "İntaç";
    QTest::newRow("DC") << "DC" << "DC" << "BEYANNAME İPTAL" << "";
    QTest::newRow("DECL") << "DECL" << "DC" << "" << "Beyanname";
    QTest::newRow("CBFEE") << "CBFEE" << "CF" << "" << "Fatura";
    QTest::newRow("incoming job order") << "JU" << "IM" << "İŞ EMRİ GÜNCELLEME" << "";
    QTest::newRow("incoming payment") << "GPI" << "" << "ÖDEME BİLGİSİ" << "";
}

void TestMessageList::captions()
{
    QFETCH(QString, actionCode);
    QFETCH(QString, processType);
    QFETCH(QString, caption);
    QFETCH(QString, summaryName);
    QCOMPARE(steps::ActionCodeStr(actionCode, processType), caption);
    // The longest captions here, such as İTHALAT BEYANNAME TESCİLİ, have exactly 25 characters, so
    // a longer wording fails.
    QVERIFY(caption.size() <= 25);
    QCOMPARE(steps::summaryName(actionCode, processType), summaryName);
}

void TestMessageList::marks()
{
    MessagesFixture f;
    const int pd = f.preDeclaration("NCTS", "NCTS");
    journal(f, "CDI", "IM", "J1", 10, pd);                  // refused: never a mark
    journal(f, "T", "EX", "J1", 1, pd, "PDECL", "GELEN");   // export registration, either direction
    journal(f, "CPC", "IM", "J1", 1, pd + 1);               // another pre-declaration
    journal(f, "POK", "IM", "J1", 1, pd, "INV");            // not a pre-declaration relation
    // The whole set is compared, so a mark from any of the other three messages would fail the
    // test. The one that counts shows that a PDECL relation and an incoming message are both
    // accepted.
    QCOMPARE(steps::stepMarks(pd), QSet<QString>{QStringLiteral("StepTStr")});
    QCOMPARE(steps::StatusStr(1), QStringLiteral("BAŞARILI"));
    QCOMPARE(steps::StatusStr(10), QStringLiteral("HATA"));
    // A status other than the two known ones, or an empty value, gives an empty text and is not
    // taken for an error.
    QCOMPARE(steps::StatusStr(2), QString());
    QCOMPARE(steps::StatusStr(QVariant()), QString());
}

void TestMessageList::summary_data()
{
    QTest::addColumn<QList<ListedMessage>>("messages");
    QTest::addColumn<QStringList>("jobOrders");
    QTest::addColumn<QStringList>("lines");
    // The values follow the order of the fields of ListedMessage, so a change in that order must
    // be made here too.
    auto m = [](const char *inOut, const char *code, const char *type, const char *jo, int status) {
        return ListedMessage{QString::fromUtf8(inOut), QString::fromUtf8(code), QString::fromUtf8(type), QString::fromUtf8(jo), status};
    };
    // J1 is sent twice but counted once, so J1 and J2 make 2, and J3, which no T message reached,
    // stands in the brackets.
    QTest::newRow("T reached two of three")
        << QList<ListedMessage>{m("GIDEN", "T", "IM", "J1", 1), m("GIDEN", "T", "IM", "J2", 1), m("GIDEN", "T", "IM", "J1", 1)}
        << QStringList{"J1", "J2", "J3"} << QStringList{"Step T (T) = 2  (J3)"};
    // J1 and J2 make the count of 2, but J2 was refused with status 10, so it is listed as missing
    // next to J3.
    QTest::newRow("a refused message counts but its job order is missing")
        << QList<ListedMessage>{m("GIDEN", "CPC", "IM", "J1", 1), m("GIDEN", "CPC", "IM", "J2", 10)}
        << QStringList{"J1", "J2", "J3"} << QStringList{"Step 2 (CPC) = 2  (J2,J3)"};
    // Both job orders were reached, so there are no brackets; the two spaces that come before them
    // stay at the end of the line and are part of the comparison.
    QTest::newRow("incoming messages are not counted")
        << QList<ListedMessage>{m("GELEN", "J", "IM", "J1", 1), m("GIDEN", "CDI", "IM", "J1", 1), m("GIDEN", "CDI", "IM", "J2", 1)}
        << QStringList{"J1", "J2"} << QStringList{"Step 6 (CDI) = 2  "};
    // DECL and POK are sent once for the whole pre-declaration, so they name no missing job
    // orders, although POK carries only J1. T goes out for each job order and therefore lists J2.
    QTest::newRow("once per pre-declaration, in the order of appearance")
        << QList<ListedMessage>{m("GIDEN", "DECL", "DC", "", 1), m("GIDEN", "T", "IM", "J1", 1), m("GIDEN", "POK", "IM", "J1", 1)}
        << QStringList{"J1", "J2"} << QStringList{"Beyanname (DECL) = 1  ", "Step T (T) = 1  (J2)", "Step 5 (POK) = 1  "};
}

void TestMessageList::summary()
{
    QFETCH(QList<ListedMessage>, messages);
    QFETCH(QStringList, jobOrders);
    QFETCH(QStringList, lines);
    // The head is the same for all cases but for the number of job orders, which is that of the
    // list passed in and not of the job orders found in the messages.
    const QStringList head{QStringLiteral("İş Emri Sayısı: ") + QString::number(jobOrders.size()), "-------------------------",
                           "Bağımsız İş Emirleri İçin", "Giden Tekil Mesaj Sayısı", ""};
    QCOMPARE(messageSummary(messages, jobOrders), head + lines);
}

void TestMessageList::listOfThePreDeclaration()
{
    MessagesFixture f;
    const int pd = f.preDeclaration("NCTS", "NCTS");
    const int first = journal(f, "T", "IM", "J1", 1, pd);
    journal(f, "CPC", "IM", "J1", 10, pd, "PDECL");
    journal(f, "CBFEE", "CF", "", 1, pd, "CBFEE");
    journal(f, "PAP", "IM", "J1", 1, pd, "INV"); // an invoice's relation: not listed
    journal(f, "T", "IM", "J9", 1, pd + 7);
    f.insert("VLQ_MessageReturn", {{"MessageID", first}, {"errorCode", "E1"}, {"errorDescription", "Açıklama"}});

    Dataset list(f.db(), QStringLiteral("AQVLQ_Message"));
    setupMessageList(list);
    list.open({pd});
    // The relations DECL, PDECL and CBFEE of this pre-declaration are listed. The INV relation
    // with the same record number and the message of record pd + 7 are not.
    QCOMPARE(list.recordCount(), 3);
    QCOMPARE(list.value(0, "ActionCodeStr").toString(), QStringLiteral("STEP T"));
    QCOMPARE(list.value(0, "StatusStr").toString(), QStringLiteral("BAŞARILI"));
    QCOMPARE(list.value(1, "RelationType").toString(), QStringLiteral("PDECL"));
    QCOMPARE(list.value(1, "StatusStr").toString(), QStringLiteral("HATA"));
    // CBFEE has no caption, yet its row stays in the list with an empty text.
    QCOMPARE(list.value(2, "ActionCodeStr").toString(), QString());
    QCOMPARE(list.caption("HVTJobOrderID"), QStringLiteral("HVT İş Emri No"));
    // listedMessages() turns the rows of the open list into the input of messageSummary(), in the
    // same order, so the second entry is the CPC message.
    QCOMPARE(listedMessages(list).at(1).actionCode, QStringLiteral("CPC"));

    Dataset errors(f.db(), QStringLiteral("AQVLQ_MessageReturn"));
    setupMessageErrors(errors);
    // The errors are opened by the id of one message, not by the pre-declaration.
    errors.open({first});
    QCOMPARE(errors.recordCount(), 1);
    QCOMPARE(errors.caption("errorDescription"), QStringLiteral("Hata Tanımı"));
}

QTEST_MAIN(TestMessageList)
#include "tst_messagelist.moc"
