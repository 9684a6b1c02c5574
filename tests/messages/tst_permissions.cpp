// Permission messages: one row sent from the permission window against the
// fake peer (application, approval, cancel, refusals), the marks each
// accepted answer leaves and the journal's relations.

#include "core/datamodule.h"
#include "invoices/permissioninfo.h"
#include "core/entry/radiogroup.h"
#include "invoices/formPermissionInformation.h"
#include "invoices/formPermissionStatus.h"
#include "invoices/formPermissionTools.h"
#include "invoices/permissionexchange.h"
#include "messages/permissionstep.h"
#include "predeclarations/permissionprocess.h"

#include <QAction>
#include <QApplication>
#include <QItemSelectionModel>
#include <QMenu>
#include <QPushButton>
#include <QTableView>
#include "tests/messages/permissionfixture.h"

#include <QRegularExpression>
#include <QTest>

namespace {

// Reads the complete row and hands it to Permission::rowFrom through a small adapter that looks
// values up by column name. For an id that does not exist the record stays empty and each lookup
// gives an invalid QVariant.
TVLQPermissionInformationType loadRow(PermissionFixture &f, int id)
{
    struct Source : Permission::RowSource {
        QSqlRecord r;
        QVariant value(const QString &c) const override { return r.value(c); }
    } s;
    QSqlQuery q = f.db().exec(QStringLiteral("SELECT * FROM VLQ_PermissionInformation WHERE PermissionInformationID = %1").arg(id));
    if (q.next())
        s.r = q.record();
    return Permission::rowFrom(s);
}

// Sends the row as the permission window opened from the pre-declaration
// does, and posts the marks it is given back.
Permission::Marks sendRow(PermissionFixture &f, int id, bool preview = true, int pd = -1, int jo = -1, bool saved = true)
{
    Permission::RowSender sender;
    QStringList previews;
    sender.preview = [&](const QString &) { return preview; };
    Permission::RowSender::Input in;
    in.row = loadRow(f, id);
    // The id is cleared only after loading, so the row differs from a saved one in nothing but the
    // missing key.
    if (!saved)
        in.row.PermissionInformationID = 0; // typed, never posted
    // -1 stands for the fixture's own ids. 0 is passed on as it is, which lets a test say that
    // there is no pre-declaration or no job order.
    in.preDeclarationId = pd < 0 ? f.pd : pd;
    in.jobOrderId = jo < 0 ? f.jo : jo;
    in.invoiceType = QStringLiteral("IM");
    const Permission::Marks m = sender.send(in);
    // send() returns the marks and this helper writes them, as the window would. The marks the
    // tests read after a row was sent therefore come from this UPDATE, and an unchanged result
    // leaves the row alone.
    if (m.changed)
        f.db().execute(QStringLiteral("UPDATE VLQ_PermissionInformation SET basvuruGonderildi = ?, basvuruGonderilmeZamani = ?, "
                                      "sonucGonderildi = ?, sonucGonderilmeZamani = ? WHERE PermissionInformationID = %1")
                           .arg(id),
                       {int(m.basvuruGonderildi), f.db().bindValue(m.basvuruGonderilmeZamani), int(m.sonucGonderildi),
                        f.db().bindValue(m.sonucGonderilmeZamani)});
    return m;
}

// A posted body without the indentation between its elements.
QString body(PermissionFixture &f, int i)
{
    // Removes white space only where it stands between two tags, so tests can search for
    // neighbouring elements as one string, such as a lineNo directly followed by its jobOrderLine.
    // Text inside an element is not touched. The index counts requests in the order they were
    // posted.
    static const QRegularExpression indentation(QStringLiteral(">\\s+<"));
    return QString::fromUtf8(f.peer->requests.at(i).body).replace(indentation, QStringLiteral("><"));
}

// Step 5 of the fixture's pre-declaration with the status the permission
// window returns; online without the preview, offline through the e-mail.
struct Step5 {
    PermissionFixture &f;
    // The constructor runs the whole step, and the scripted window stays a member so that a test
    // can read the status texts from the object afterwards.
    ScriptedMessageUi ui;
    QList<TMessageOffLineType> offline;
    Step5(PermissionFixture &fixture, const QString &status, const QString &jobOrder = QStringLiteral("Tümü"),
          bool runFlag = true)
        : f(fixture)
    {
        // The dialog replacement is installed for all callers, not just for this run, so it is
        // taken out again after step5 and does not reach the next test.
        setPermissionDialog([status](QWidget *) { return status; });
        std::unique_ptr<StepSender> sender;
        // The sender is chosen when the object is built, so a test that wants the offline path has
        // to clear CalismaTipi before it creates a Step5.
        if (f.dm().CalismaTipi)
            sender = std::make_unique<OnlineSender>(ui, true);
        else
            sender = std::make_unique<OfflineSender>(ui);
        StepRun run;
        run.pd = f.current(f.pd);
        run.reference = QStringLiteral("VLQ-2024-000015");
        run.jobOrder = jobOrder;
        run.runFlag = runFlag;
        run.ui = &ui;
        run.sender = sender.get();
        step5(run);
        setPermissionDialog({});
    }
};

} // namespace

class TestPermissions : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void actionCodes_data();
    void actionCodes();
    void rowCycleAgainstPeer();
    void rowGoesTheStepMessagesWay();
    void rowRefusals_data();
    void rowRefusals();
    void rowJobOrderComesFromItsJobOrderLine_data();
    void rowJobOrderComesFromItsJobOrderLine();
    void rowElement_data();
    void rowElement();
    void stepCycleOnline();
    void stepRefusedAnswerLeavesRows();
    void stepFindings_data();
    void stepFindings();
    void stepNothingWaiting_data();
    void stepNothingWaiting();
    void stepOffline_data();
    void stepOffline();
    void statusWindowLists_data();
    void statusWindowLists();
    void statusWindowMenu();
    void informationWindow_data();
    void informationWindow();
    void permitStatuses();
    void permitCopy();
    void permitCopyAllOrNothing();
    void copyFields_data();
    void copyFields();
    void sheetStatusTexts_data();
    void sheetStatusTexts();
    void sheetLoad();
    void sheetBadCells_data();
    void sheetBadCells();
    void sheetRoundTrip();
};

// "50" is also what the status window returns when nothing was confirmed. Its empty action code
// means that there is no message to send.
void TestPermissions::actionCodes_data()
{
    QTest::addColumn<QString>("status");
    QTest::addColumn<QString>("code");
    QTest::newRow("rejected") << "00" << "PRJ";
    QTest::newRow("applied") << "10" << "PAP";
    QTest::newRow("approved") << "20" << "POK";
    QTest::newRow("cancelled") << "30" << "PCN";
    QTest::newRow("nothing chosen") << "50" << "";
}

void TestPermissions::actionCodes()
{
    QFETCH(QString, status);
    QFETCH(QString, code);
    QCOMPARE(Permission::actionCode(status), code);
}

// Takes one row through its life. marks() gives two digits, the application mark first and the
// result mark second, and the row goes from 00 to 10 with the application, stays at 10 on the
// refused repeat, reaches 11 with the approval and ends at 01 after the cancel.
void TestPermissions::rowCycleAgainstPeer()
{
    PermissionFixture f;
    const int id = f.permission(f.lineA1, QStringLiteral("10"));
    // The clock is set to a known moment so that the time stored with the application mark can be
    // compared exactly.
    f.fx->ports.clock->value = QDateTime(QDate(2024, 3, 15), QTime(10, 30));

    // The application.
    f.accept();
    // A row that is to go out needs two things lined up beforehand: the peer's accepting answer
    // and a yes to the question in the window.
    f.dialogs().answers.enqueue(true);
    QVERIFY(sendRow(f, id).changed);
    QCOMPARE(f.marks(id), QStringLiteral("10"));
    QCOMPARE(Database::parseDateTime(f.column(id, QStringLiteral("basvuruGonderilmeZamani"))),
             QDateTime(QDate(2024, 3, 15), QTime(10, 30)));
    QCOMPARE(f.dialogs().last(), QStringLiteral("Mesajınız başarılı bir şekilde gönderilmiştir."));
    QVERIFY(body(f, 0).contains(QStringLiteral("<actionCode>PAP</actionCode>")));
    QVERIFY(body(f, 0).contains(QStringLiteral("<jobOrderId>J1</jobOrderId>")));
    QVERIFY(body(f, 0).contains(QStringLiteral("<invGUID>G-A</invGUID>")));
    QVERIFY(body(f, 0).contains(QStringLiteral("<lineNo>1</lineNo><jobOrderLine>10</jobOrderLine>")));
    QVERIFY(!body(f, 0).contains(QStringLiteral("permissionDocNo")));

    // Sent once: the application is not sent again while marked.
    f.dialogs().answers.enqueue(true);
    // No peer answer is prepared this time. The question is still answered with yes, but the mark
    // stops the row before anything is posted, and the request count stays at 1.
    QVERIFY(!sendRow(f, id).changed);
    QCOMPARE(f.dialogs().last(),
             QStringLiteral("Başvuru paketi daha önce gönderildi, Tekrar göndermek istiyorsanız işareti kaldırınız..."));
    QCOMPARE(f.peer->requests.size(), 1);

    // The approval recorded, then its result sent.
    f.db().execute(QStringLiteral("UPDATE VLQ_PermissionInformation SET applicationStatus = '20', permissionDocNo = 'D-9', "
                                  "applicationResultDate = ? WHERE PermissionInformationID = %1")
                       .arg(id),
                   {f.db().bindValue(QDateTime(QDate(2024, 3, 10), QTime(0, 0)))});
    f.fx->ports.clock->value = QDateTime(QDate(2024, 3, 16), QTime(8, 0));
    f.accept();
    f.dialogs().answers.enqueue(true);
    QVERIFY(sendRow(f, id).changed);
    QCOMPARE(f.marks(id), QStringLiteral("11"));
    QVERIFY(body(f, 1).contains(QStringLiteral("<actionCode>POK</actionCode>")));
    QVERIFY(body(f, 1).contains(QStringLiteral("<permissionDocNo>D-9</permissionDocNo>")));

    // The cancel goes out as "PCN" with the document number "İPTAL" and
    // clears the application mark, so step 5 offers it again.
    f.db().execute(QStringLiteral("UPDATE VLQ_PermissionInformation SET applicationStatus = '30' WHERE PermissionInformationID = %1").arg(id));
    f.accept();
    f.dialogs().answers.enqueue(true);
    QVERIFY(sendRow(f, id).changed);
    // The cancel touches only the application mark. The result mark left by the approval stays, so
    // 11 turns into 01. The message carries "İPTAL" although the row itself still holds D-9.
    QCOMPARE(f.marks(id), QStringLiteral("01"));
    QVERIFY(body(f, 2).contains(QStringLiteral("<actionCode>PCN</actionCode>")));
    QVERIFY(body(f, 2).contains(QStringLiteral("<permissionDocNo>İPTAL</permissionDocNo>")));

    const QString inv = QString::number(f.invoiceA), pd = QString::number(f.pd);
    // Each of the three accepted messages leaves two relations, one to the pre-declaration and one
    // to the invoice. The refused repeat in between has left none.
    QCOMPARE(f.relations(), (QStringList{u"PAP:DECL=" + pd, u"PAP:INV=" + inv, u"POK:DECL=" + pd, u"POK:INV=" + inv,
                                         u"PCN:DECL=" + pd, u"PCN:INV=" + inv}));
}

void TestPermissions::rowGoesTheStepMessagesWay()
{
    // The row's request takes the one send path of the step messages: the
    // import/export call in place gets the very text that is journalled.
    PermissionFixture f;
    const int id = f.permission(f.lineA1, QStringLiteral("10"));
    QList<QByteArray> posted;
    // With this call installed the sender hands over the message text here and the fixture's peer
    // is bypassed. That is why no peer answer is prepared and the request list must stay empty.
    OnlineSender::setImpExpCall([&](const QByteArray &text) {
        posted << text;
        JournalAnswer answer;
        answer.result = QStringLiteral("OK");
        return answer;
    });
    f.dialogs().answers.enqueue(true);
    QVERIFY(sendRow(f, id).changed);
    QVERIFY(f.peer->requests.isEmpty());
    QCOMPARE(posted.size(), 1);
    // The query needs no condition because the one send above wrote the only journal row.
    // Comparing the full text shows that the journal keeps exactly what went out.
    QCOMPARE(QString::fromUtf8(posted.first()), f.db().scalar(QStringLiteral("SELECT MessageXML FROM VLQ_Message")).toString());
    QVERIFY(posted.first().contains("<actionCode>PAP</actionCode>"));
    QCOMPARE(f.dialogs().last(), QStringLiteral("Mesajınız başarılı bir şekilde gönderilmiştir."));
}

// sentMarks packs both marks into one number: 11 means application and result already sent, 0
// means neither. An empty answer means that the refusal must come before the peer is asked; only
// the last row gets as far as a request.
void TestPermissions::rowRefusals_data()
{
    QTest::addColumn<QString>("status");
    QTest::addColumn<int>("sentMarks"); // basvuru*10 + sonuc
    QTest::addColumn<int>("pd");        // -1: the fixture's
    QTest::addColumn<int>("jo");
    QTest::addColumn<bool>("saved");
    QTest::addColumn<QByteArray>("answer"); // empty: nothing is asked of the peer
    QTest::addColumn<QString>("text");
    QTest::newRow("not from a pre-declaration")
        << "10" << 0 << 0 << -1 << true << QByteArray()
        << "HATA: İzin gönderilemez; bu ekran sadece ön beyanname ekranından açıldığında izin gönderilebilir!";
    QTest::newRow("no job order") << "10" << 0 << -1 << 0 << true << QByteArray()
                                  << "HATA: İzin gönderilemez; iş emri belirlenmemiş!";
    QTest::newRow("row not saved") << "10" << 0 << -1 << -1 << false << QByteArray()
                                   << "Bu faturaya ait izin bilgilerine ulaşılamıyor?";
    QTest::newRow("approval before application")
        << "20" << 0 << -1 << -1 << true << QByteArray()
        << "Başvuru paketi daha önce gönderilmediği için, onay paketi gönderilemez ...";
    QTest::newRow("approval sent before") << "20" << 11 << -1 << -1 << true << QByteArray()
                                          << "Onay paketi daha önce gönderildi, tekrar göndermek için işareti kaldır...";
    QTest::newRow("refused answer") << "10" << 0 << -1 << -1 << true << QByteArray("ER")
                                    << "HATA: paket gönderilemedi!";
}

void TestPermissions::rowRefusals()
{
    QFETCH(QString, status);
    QFETCH(int, sentMarks);
    QFETCH(int, pd);
    QFETCH(int, jo);
    QFETCH(bool, saved);
    QFETCH(QByteArray, answer);
    QFETCH(QString, text);
    PermissionFixture f;
    const int id = f.permission(f.lineA1, status, {{"basvuruGonderildi", sentMarks / 10}, {"sonucGonderildi", sentMarks % 10}});
    // A yes is queued only when both ids are given. A missing pre-declaration or job order is
    // expected to be refused without a question, so an answer would be left over in those two
    // rows.
    if (pd != 0 && jo != 0)
        f.dialogs().answers.enqueue(true);
    if (!answer.isEmpty())
        f.peer->reply(MessagesFixture::answer(answer, {{"E1", "Hatalı"}}));
    QVERIFY(!sendRow(f, id, true, pd, jo, saved).changed);
    QCOMPARE(f.dialogs().last(), text);
    QCOMPARE(f.peer->requests.size(), answer.isEmpty() ? 0 : 1);
    // A refusal leaves no trace, wherever it comes from. The marks are as they were set up, and
    // even the request that the peer answered with "ER" is not journalled.
    QCOMPARE(f.marks(id), QString::number(sentMarks / 10) + QString::number(sentMarks % 10));
    QCOMPARE(f.count(QStringLiteral("VLQ_Message")), 0);
}

// The job order a row goes out with is the one of its invoice line's
// job-order line, whatever job order the opening window named; a line with
// no live job-order line (or whose job order is deleted) is refused with the
// job-order message.
void TestPermissions::rowJobOrderComesFromItsJobOrderLine_data()
{
    QTest::addColumn<QString>("setup");
    QTest::addColumn<QString>("text"); // empty: sent
    const QString noJobOrder = QStringLiteral("Bu faturaya ait bir iş emri atanmadığından izin bilgileri gönderilemez?");
    QTest::newRow("window names another job order") << "other window" << "";
    QTest::newRow("line without a job-order line") << "no line" << noJobOrder;
    QTest::newRow("job-order line deleted") << "line deleted" << noJobOrder;
    QTest::newRow("job order deleted") << "job order deleted" << noJobOrder;
}

// J2 is created only to be named by the window. In the accepted case the message must still say
// J1, because that is the job order behind the invoice line's own job-order line.
void TestPermissions::rowJobOrderComesFromItsJobOrderLine()
{
    QFETCH(QString, setup);
    QFETCH(QString, text);
    PermissionFixture f;
    const int other = f.jobOrder(QStringLiteral("J2"));
    int line = f.lineA1;
    // Each refused case breaks the link at another place: the new third invoice line has no
    // job-order line at all, the second case deletes the job-order line, and the third deletes the
    // job order above an intact line.
    if (setup == u"no line")
        line = f.invoiceLine(f.invoiceA, 3);
    else if (setup == u"line deleted")
        f.db().execute(QStringLiteral("UPDATE VLQ_JobOrderLine SET deleted = 1 WHERE line_No = 1"));
    else if (setup == u"job order deleted")
        f.db().execute(QStringLiteral("UPDATE VLQ_JobOrder SET deleted = 1 WHERE JobOrderID = %1").arg(f.jo));
    const int id = f.permission(line, QStringLiteral("10"));
    // The peer's answer and the yes are queued in all cases, so a missing check would show as a
    // message that goes out and not as a test that hangs on an absent answer.
    f.accept();
    f.dialogs().answers.enqueue(true);
    const bool sent = sendRow(f, id, true, -1, other).changed;
    QCOMPARE(sent, text.isEmpty());
    if (!text.isEmpty()) {
        QCOMPARE(f.dialogs().last(), text);
        QCOMPARE(f.peer->requests.size(), 0);
        return;
    }
    QVERIFY(body(f, 0).contains(QStringLiteral("<jobOrderId>J1</jobOrderId>")));
    QVERIFY(body(f, 0).contains(QStringLiteral("<lineNo>1</lineNo><jobOrderLine>10</jobOrderLine>")));
}

// The element is compared as one exact string, so its order and the fields left out are checked
// along with the values. Dates carry seconds and the offset from UTC but no milliseconds, and a
// date that is not set drops the whole element.
void TestPermissions::rowElement_data()
{
    QTest::addColumn<QString>("status");
    QTest::addColumn<bool>("withDate");
    QTest::addColumn<QString>("element");
    const QString head = QStringLiteral("<permissionInformation><applicationStatus>%1</applicationStatus><appliedAuthority>TSE"
                                        "</appliedAuthority>");
    QTest::newRow("application, dates without milliseconds")
        << "10" << true
        << head.arg(u"10") + u"<applicationDate>2024-03-01T09:15:30+03:00</applicationDate><applicationCode>TRK1</applicationCode>"
               "<applicantName>ALİ VELİ</applicantName></permissionInformation>";
    QTest::newRow("application date not set") << "10" << false
                                              << head.arg(u"10") + u"<applicationCode>TRK1</applicationCode><applicantName>ALİ "
                                                                   "VELİ</applicantName></permissionInformation>";
    // The result fields appear here only because the status is a rejection. The application rows
    // have the same document number and end date in the table and must not show them. The result
    // date and the start date are absent because the row has no values for them.
    QTest::newRow("rejection: result values, each when set")
        << "00" << false
        << head.arg(u"00") + u"<applicationCode>TRK1</applicationCode><applicantName>ALİ VELİ</applicantName>"
                             "<permissionDocNo>D-1</permissionDocNo><permissionValidTo>2024-12-31T00:00:00+03:00"
                             "</permissionValidTo></permissionInformation>";
}

void TestPermissions::rowElement()
{
    QFETCH(QString, status);
    QFETCH(bool, withDate);
    QFETCH(QString, element);
    PermissionFixture f;
    QVariantMap more{{"permissionDocNo", "D-1"}, {"permissionValidTo", QDateTime(QDate(2024, 12, 31), QTime(0, 0))}};
    // An invalid QVariant overrides the fixture's default date and stores the column as empty,
    // which is different from leaving the key out.
    if (!withDate)
        more.insert(QStringLiteral("applicationDate"), QVariant());
    const int id = f.permission(f.lineA1, status, more);
    // A rejection goes out every time: it sets no mark.
    for (int i = 0; i < (status == u"00" ? 2 : 1); ++i) {
        f.accept();
        f.dialogs().answers.enqueue(true);
        sendRow(f, id);
        QVERIFY2(body(f, i).contains(element), qPrintable(body(f, i)));
    }
    // An application leaves its mark, while a rejection stays at 00 even after being sent twice.
    QCOMPARE(f.marks(id), status == u"10" ? QStringLiteral("10") : QStringLiteral("00"));
}

// Takes two invoices through application, approval and cancel with step 5. Rows are picked by
// status and mark and grouped into one request per invoice, so a1 and a2 travel together in the
// message for invoice A and b1 goes alone in the one for B.
void TestPermissions::stepCycleOnline()
{
    PermissionFixture f;
    // A second invoice of the same job order: two requests, one invoice each.
    const int invoiceB = f.invoice(QStringLiteral("B"));
    const int lineB1 = f.invoiceLine(invoiceB, 1);
    f.pdLine(f.pd, lineB1, f.jobOrderLine(f.jo, 3, QStringLiteral("G-B")), 3);
    const int a1 = f.permission(f.lineA1, QStringLiteral("10"));
    const int a2 = f.permission(f.lineA2, QStringLiteral("10"));
    const int b1 = f.permission(lineB1, QStringLiteral("10"));
    // Shares the invoice line of a1 but is already approved. It must stay at 00 while the
    // applications go out.
    const int other = f.permission(f.lineA1, QStringLiteral("20")); // not this status

    // Two answers are needed because the three waiting rows make two messages, one for each
    // invoice.
    f.accept(2);
    { Step5 s(f, QStringLiteral("10")); QCOMPARE(s.ui.statuses.first(), QStringLiteral("2 adet mesaj hazırlanacak")); }
    QCOMPARE(f.peer->requests.size(), 2);
    QVERIFY(body(f, 0).contains(QStringLiteral("<invGUID>G-A</invGUID>")));
    QCOMPARE(body(f, 0).count(QStringLiteral("<invoice>")), 1);
    QCOMPARE(body(f, 0).count(QStringLiteral("<permissionInformation>")), 2);
    QVERIFY(body(f, 1).contains(QStringLiteral("<invGUID>G-B</invGUID>")));
    QVERIFY(body(f, 1).contains(QStringLiteral("<actionCode>PAP</actionCode>")));
    QCOMPARE((QStringList{f.marks(a1), f.marks(a2), f.marks(b1), f.marks(other)}),
             (QStringList{"10", "10", "10", "00"}));
    QCOMPARE(Database::parseDateTime(f.column(a1, QStringLiteral("basvuruGonderilmeZamani"))),
             f.fx->ports.clock->value);

    // Sent rows are not offered again for the same status.
    { Step5 s(f, QStringLiteral("10")); }
    // No answer was prepared for this run. All applications now carry their mark, so nothing is
    // picked and the count stays at 2.
    QCOMPARE(f.peer->requests.size(), 2);

    // The approval recorded on a1, then its result sent.
    f.db().execute(QStringLiteral("UPDATE VLQ_PermissionInformation SET applicationStatus = '20', permissionDocNo = 'D-1', "
                                  "applicationResultDate = ?, permissionValidFrom = ?, permissionValidTo = ? "
                                  "WHERE PermissionInformationID IN (%1, %2)")
                       .arg(a1)
                       .arg(other),
                   {f.db().bindValue(QDateTime(QDate(2024, 3, 5), QTime())),
                    f.db().bindValue(QDateTime(QDate(2024, 3, 5), QTime())),
                    f.db().bindValue(QDateTime(QDate(2024, 12, 31), QTime()))});
    f.accept();
    { Step5 s(f, QStringLiteral("20")); }
    QCOMPARE(f.peer->requests.size(), 3);
    QVERIFY(body(f, 2).contains(QStringLiteral("<actionCode>POK</actionCode>")));
    QVERIFY(body(f, 2).contains(QStringLiteral("<permissionDocNo>D-1</permissionDocNo>")));
    // a1 goes from 10 to 11. The other row goes from 00 to 01: step 5 sends an approval whose
    // application was not sent before, where sending a single row refuses it.
    QCOMPARE((QStringList{f.marks(a1), f.marks(a2), f.marks(b1), f.marks(other)}),
             (QStringList{"11", "10", "10", "01"}));

    // The cancel: "İPTAL" as document number, the application mark cleared,
    // no result mark, so the next step 5 offers it again.
    f.db().execute(QStringLiteral("UPDATE VLQ_PermissionInformation SET applicationStatus = '30' WHERE PermissionInformationID = %1").arg(b1));
    // Two answers are prepared because the same cancel goes out twice below. It leaves b1 at 00
    // with its status unchanged, so the next run picks it again.
    f.accept(2);
    { Step5 s(f, QStringLiteral("30")); }
    QVERIFY(body(f, 3).contains(QStringLiteral("<actionCode>PCN</actionCode>")));
    QVERIFY(body(f, 3).contains(QStringLiteral("<permissionDocNo>İPTAL</permissionDocNo>")));
    QCOMPARE(f.marks(b1), QStringLiteral("00"));
    { Step5 s(f, QStringLiteral("30")); }
    // The five requests are two applications, one approval and two cancels.
    QCOMPARE(f.peer->requests.size(), 5);

    const QString pd = QString::number(f.pd), a = QString::number(f.invoiceA), b = QString::number(invoiceB);
    // The entries follow the order of sending: applications for A and B, the approval for A, then
    // the cancel for B twice. The repeated cancel gets relations of its own and does not reuse the
    // first ones.
    QCOMPARE(f.relations(), (QStringList{u"PAP:DECL=" + pd, u"PAP:INV=" + a, u"PAP:DECL=" + pd, u"PAP:INV=" + b,
                                         u"POK:DECL=" + pd, u"POK:INV=" + a, u"PCN:DECL=" + pd, u"PCN:INV=" + b,
                                         u"PCN:DECL=" + pd, u"PCN:INV=" + b}));
}

// A refused message is reported twice, first with the code and text of the peer's answer and then
// with the general failure text. The row stays unmarked, so step 5 will pick it up again.
void TestPermissions::stepRefusedAnswerLeavesRows()
{
    PermissionFixture f;
    const int a1 = f.permission(f.lineA1, QStringLiteral("10"));
    f.peer->reply(MessagesFixture::answer("ER", {{"E9", "Reddedildi"}}));
    { Step5 s(f, QStringLiteral("10")); }
    QCOMPARE(f.marks(a1), QStringLiteral("00"));
    QVERIFY(f.dialogs().texts().contains(QStringLiteral("E9   Reddedildi")));
    QCOMPARE(f.dialogs().last(), QStringLiteral("HATA: paket gönderilemedi!"));
    QCOMPARE(f.count(QStringLiteral("VLQ_Message")), 0);
}

void TestPermissions::stepFindings_data()
{
    QTest::addColumn<QString>("status");
    QTest::addColumn<QVariantMap>("row");
    QTest::addColumn<QString>("findings");
    QTest::addColumn<bool>("send");
    // The closing question comes once, after all findings. An empty findings text means that no
    // question is asked at all.
    const QString q = QStringLiteral("\r\nHatalara rağmen mesajı göndermek istiyormusunuz?");
    QTest::newRow("application date of 30.12.2000")
        << "10" << QVariantMap{{"applicationDate", QDateTime(QDate(2000, 12, 30), QTime())}}
        << "\r\nİzin : <applicationDate> başvuru tarihi eksik" + q << true;
    QTest::newRow("application without result fields: no finding")
        << "10" << QVariantMap{} << QString() << true;
    // All five gaps must be listed in this order in a single box. The result date, the document
    // number and the validity dates are demanded here because the row is an approval; the
    // application row above lacks them too and gives no finding.
    QTest::newRow("approval without result fields, declined")
        << "20" << QVariantMap{{"applicantName", QString()}}
        << "\r\nİzin : <applicantName> başvuranın adı eksik\r\nİzin : <applicationResultDate> red/kabul tarihi eksik"
           "\r\nİzin : <permissionDocNo> belge no eksik\r\nİzin : <permissionValidFrom> izin başlangıç tarihi eksik"
           "\r\nİzin : <permissionValidTo> izin süre sonu eksik" + q
        << false;
}

void TestPermissions::stepFindings()
{
    QFETCH(QString, status);
    QFETCH(QVariantMap, row);
    QFETCH(QString, findings);
    QFETCH(bool, send);
    PermissionFixture f;
    // Chosen so that both outcomes end at 10. An application starts at 0 and gets its mark by
    // being sent, while the declined approval starts with the application mark and must keep it
    // without gaining a result mark.
    row.insert(QStringLiteral("basvuruGonderildi"), status == u"10" ? 0 : 1);
    const int id = f.permission(f.lineA1, status, row);
    if (!findings.isEmpty())
        f.dialogs().answers.enqueue(send);
    if (send)
        f.accept();
    { Step5 s(f, status); }
    if (!findings.isEmpty()) {
        QCOMPARE(f.dialogs().shown.first().kind, QStringLiteral("confirm"));
        QCOMPARE(f.dialogs().shown.first().text, findings);
    }
    QCOMPARE(f.peer->requests.size(), send ? 1 : 0);
    // Sent: the application mark; declined: the row as it was.
    QCOMPARE(f.marks(id), QStringLiteral("10"));
    // The date of 30.12.2000 counts as not set. Sending in spite of the finding must leave the
    // element out and not pass that day on.
    if (send)
        QVERIFY(!body(f, 0).contains(QStringLiteral("<applicationDate>2000")));
}

// The two rows stop at different points. "50" from the window ends the step before any status text
// is shown, while J2 gets as far as counting and reports 0 messages.
void TestPermissions::stepNothingWaiting_data()
{
    QTest::addColumn<QString>("status");
    QTest::addColumn<QString>("jobOrder");
    QTest::addColumn<QStringList>("statuses");
    QTest::newRow("window cancelled") << "50" << "Tümü" << QStringList{};
    QTest::newRow("chosen job order has none waiting") << "10" << "J2" << QStringList{"0 adet mesaj hazırlanacak"};
}

void TestPermissions::stepNothingWaiting()
{
    QFETCH(QString, status);
    QFETCH(QString, jobOrder);
    QFETCH(QStringList, statuses);
    PermissionFixture f;
    f.jobOrder(QStringLiteral("J2"));
    f.permission(f.lineA1, QStringLiteral("10"));
    { Step5 s(f, status, jobOrder, false); QCOMPARE(s.ui.statuses, statuses); }
    QVERIFY(f.dialogs().shown.isEmpty()); // no confirmation
    QCOMPARE(f.peer->requests.size(), 0);
}

// Offline, the journal depends on the user's word that the mail went. A confirmed cancel is
// related to the pre-declaration only, while the same cancel sent online also gets a relation to
// the invoice.
void TestPermissions::stepOffline_data()
{
    QTest::addColumn<QString>("status");
    QTest::addColumn<bool>("confirmed");
    QTest::addColumn<QString>("marks");
    QTest::addColumn<QStringList>("relations");
    QTest::newRow("application, mail confirmed") << "10" << true << "10" << QStringList{"PAP:DECL", "PAP:INV"};
    QTest::newRow("application, mail not confirmed") << "10" << false << "00" << QStringList{};
    QTest::newRow("cancel, mail confirmed: DECL only") << "30" << true << "00" << QStringList{"PCN:DECL"};
}

void TestPermissions::stepOffline()
{
    QFETCH(QString, status);
    QFETCH(bool, confirmed);
    QFETCH(QString, marks);
    QFETCH(QStringList, relations);
    PermissionFixture f;
    f.dm().CalismaTipi = false;
    // A cancel starts with the application mark set, because otherwise it could not be seen
    // whether sending clears it.
    const int id = f.permission(f.lineA1, status, {{"basvuruGonderildi", status == u"30" ? 1 : 0}});
    f.dialogs().answers.enqueue(confirmed); // "TAMAM" after the mail went
    { Step5 s(f, status); }
    QCOMPARE(f.fx->ports.mail->sent.size(), 1);
    const QStringList attached = f.fx->ports.mail->sent.first().attachments;
    QCOMPARE(attached.size(), 1);
    // The file name ends in the action code and not in the status, so an application is written as
    // qjv_J1_1_PAP.xml and a cancel as qjv_J1_1_PCN.xml.
    QVERIFY(attached.first().endsWith(QStringLiteral("qjv_J1_1_") + Permission::actionCode(status) + QStringLiteral(".xml")));
    // The file is deleted whether or not the user confirms; the port still holds its path, which
    // is enough for the checks above.
    QVERIFY(!QFile::exists(attached.first()));
    QCOMPARE(f.peer->requests.size(), 0);
    // For the cancel a confirmed mail clears the mark, 10 to 00, and an unconfirmed one would
    // leave 10. The other status takes its expected value from the table.
    const QString expected = status == u"30" ? (confirmed ? QStringLiteral("00") : QStringLiteral("10")) : marks;
    QCOMPARE(f.marks(id), expected);
    QStringList kinds;
    // The ids after the equals sign differ with the fixture's data, so only the action code and
    // the kind of relation are kept.
    for (const QString &r : f.relations())
        kinds << r.section(u'=', 0, 0);
    QCOMPARE(kinds, relations);
    if (confirmed)
        QCOMPARE(f.dialogs().last(), QStringLiteral("Mesajınız başarılı bir şekilde gönderilmiştir."));
}

// The expected counts come from the seven rows set up in the test. Rejected, applied and cancelled
// each have one row still to be sent; the only live approval has its result sent already. The last
// item shows five: all seven without the deleted one and the one on the redressed line.
void TestPermissions::statusWindowLists_data()
{
    QTest::addColumn<int>("item");
    QTest::addColumn<int>("rows");
    QTest::addColumn<bool>("okEnabled");
    QTest::addColumn<QString>("sonuc");
    QTest::newRow("rejected, result not sent") << 0 << 1 << true << "00";
    QTest::newRow("applied, application not sent (default)") << 1 << 1 << true << "10";
    QTest::newRow("approved, none waiting") << 2 << 0 << false << "50";
    QTest::newRow("cancel") << 3 << 1 << true << "30";
    // This list mixes statuses, so there is no single one to hand back. Its confirm button stays
    // disabled although rows are shown, and the window returns "50".
    QTest::newRow("every row, never confirmed") << 4 << 5 << false << "50";
}

void TestPermissions::statusWindowLists()
{
    QFETCH(int, item);
    QFETCH(int, rows);
    QFETCH(bool, okEnabled);
    QFETCH(QString, sonuc);
    PermissionFixture f;
    f.permission(f.lineA1, QStringLiteral("00"));
    f.permission(f.lineA1, QStringLiteral("10"));
    f.permission(f.lineA2, QStringLiteral("10"), {{"basvuruGonderildi", 1}});
    f.permission(f.lineA2, QStringLiteral("20"), {{"basvuruGonderildi", 1}, {"sonucGonderildi", 1}});
    f.permission(f.lineA2, QStringLiteral("30"));
    f.permission(f.lineA2, QStringLiteral("20"), {{"deleted", 1}});
    // A line taken out by a redress is not listed.
    const int out = f.invoiceLine(f.invoiceA, 3);
    f.pdLine(f.pd, out, f.jobOrderLine(f.jo, 3, QStringLiteral("G-A")), 3, {{"RedreseIleCikarildi", 1}});
    f.permission(out, QStringLiteral("10"));
    f.current(f.pd);
    // Emptied beforehand so that the check at the end sees only what this window has written.
    // Cancelling must leave it empty.
    f.dm().permissionStat.clear();

    TfrmPermissionStatus w;
    w.show();
    QCOMPARE(w.RadioGroup1->itemIndex(), 1);
    w.RadioGroup1->setItemIndex(item);
    // The handler is called by hand after the index is set, so that the list is loaded for the
    // chosen item before its rows are counted.
    w.RadioGroup1Click();
    QCOMPARE(w.list().recordCount(), rows);
    QCOMPARE(w.BitBtn1->isEnabled(), okEnabled);
    if (okEnabled)
        w.BitBtn1->click();
    else
        w.BitBtn2->click();
    QCOMPARE(w.sonuc, sonuc);
    QCOMPARE(f.dm().permissionStat, okEnabled ? sonuc : QString());
    if (item == 4) {
        w.list().setCurrentRow(0);
        // The first row is the rejected one on line A1. The list shows its status and its sent
        // mark as words, in fields of their own beside the stored codes.
        QCOMPARE(w.list().field(QStringLiteral("HVTJobOrderID")).toString(), QStringLiteral("J1"));
        QCOMPARE(w.list().field(QStringLiteral("applicationStatusStr")).toString(), QStringLiteral("Reddedildi"));
        QCOMPARE(w.list().field(QStringLiteral("sonucGonderildiStr")).toString(), QStringLiteral("Gönderilmedi"));
    }
}

void TestPermissions::statusWindowMenu()
{
    PermissionFixture f;
    const int sent = f.permission(f.lineA1, QStringLiteral("20"), {{"basvuruGonderildi", 1}, {"sonucGonderildi", 1}});
    const int other = f.permission(f.lineA2, QStringLiteral("20"), {{"basvuruGonderildi", 1}, {"sonucGonderildi", 1}});
    f.current(f.pd);
    TfrmPermissionStatus w;
    w.show();
    // The list of every row is needed here. Both rows have their results sent already, so the list
    // of approved rows would be empty and there would be nothing to click on.
    w.RadioGroup1->setItemIndex(4);
    w.RadioGroup1Click();
    auto action = [&](const char *name) { return w.PopupMenu1->findChild<QAction *>(QString::fromLatin1(name)); };

    // The cursor on a row that is not selected: nothing changes.
    w.cxGrid1->selectionModel()->setCurrentIndex(w.cxGrid1->model()->index(0, 0), QItemSelectionModel::NoUpdate);
    action("B3")->trigger();
    QCOMPARE(f.dialogs().last(), QStringLiteral("Seçilmiş herhangi bir kayıt yok."));
    QCOMPARE(f.marks(sent), QStringLiteral("11"));

    // Clearing the application mark clears the result mark too.
    w.cxGrid1->selectionModel()->setCurrentIndex(w.cxGrid1->model()->index(0, 0),
                                                 QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
    action("B3")->trigger();
    QCOMPARE(f.marks(sent), QStringLiteral("00"));
    QCOMPARE(f.marks(other), QStringLiteral("11"));
    // No new selection is made in between, so the row must still be selected after the first
    // action. Its status goes from 20 to 00 while the other row keeps 20.
    action("R1")->trigger();
    QCOMPARE(f.column(sent, QStringLiteral("applicationStatus")).toString(), QStringLiteral("00"));
    QCOMPARE(f.column(other, QStringLiteral("applicationStatus")).toString(), QStringLiteral("20"));
}

// The location says where the window was opened from: 0 an invoice line, 1 a pre-declaration, 2
// the status window. The send button shows for a pre-declaration and also for a new row from an
// invoice line, where pressing it only brings the refusal.
void TestPermissions::informationWindow_data()
{
    QTest::addColumn<int>("location");
    QTest::addColumn<bool>("isNew");
    QTest::addColumn<bool>("sendShown");
    QTest::newRow("invoice line, new row") << 0 << true << true;
    QTest::newRow("invoice line, edit") << 0 << false << false;
    QTest::newRow("pre-declaration, edit") << 1 << false << true;
    QTest::newRow("status window, edit") << 2 << false << false;
}

void TestPermissions::informationWindow()
{
    QFETCH(int, location);
    QFETCH(bool, isNew);
    QFETCH(bool, sendShown);
    PermissionFixture f;
    const int existing = f.permission(f.lineA2, QStringLiteral("20"));
    Dataset &lines = f.dm().query(QStringLiteral("AQVLQ_InvoiceLine"));
    lines.setParam(QStringLiteral("InvoiceID"), f.invoiceA);
    lines.open();
    // The cursor is put on A1 while the permission query and localInvoicelineID name A2. The
    // difference shows where a new row gets its line from: opened from an invoice line, it must
    // take the one under the cursor.
    lines.locate(QStringLiteral("InvoiceLineID"), f.lineA1);
    Dataset &perm = f.dm().query(QStringLiteral("AQVLQ_PermissionInformation"));
    perm.setParam(QStringLiteral("InvoiceLineID"), f.lineA2);
    perm.open();

    TfrmPermissionInformation w;
    // The three values are set before show(), because the button and the prepared row are checked
    // directly after it.
    w.YeniKayit = isNew;
    w.location = location;
    w.localInvoicelineID = f.lineA2;
    w.show();
    QCOMPARE(w.Button1->isVisibleTo(&w), sendShown);
    if (isNew) {
        QCOMPARE(perm.field(QStringLiteral("InvoiceLineID")).toInt(), location == 0 ? f.lineA1 : f.lineA2);
        QCOMPARE(w.RadioGroup1->itemIndex(), 1); // "İzne Başvuruldu"
        // Sending works only from a pre-declaration.
        w.Button1->click();
        QCOMPARE(f.dialogs().last(), QStringLiteral("HATA: İzin gönderilemez; bu ekran sadece ön beyanname ekranından "
                                                    "açıldığında izin gönderilebilir!"));
    } else {
        QCOMPARE(perm.integer(QStringLiteral("PermissionInformationID")), existing);
        QCOMPARE(w.RadioGroup1->itemIndex(), 2);
    }
    w.BitBtn1->click(); // "Ka&ydet"
    // Saving a new row adds it to the one that existed, which makes 2. Saving an edit must leave
    // the count at 1.
    QCOMPARE(f.count(QStringLiteral("VLQ_PermissionInformation")), isNew ? 2 : 1);
}

namespace {
// Parts with their permits, and the pre-declaration lines of five parts on
// job-order lines with the given regimes.
struct PermitFixture : PermissionFixture {
    QList<int> lines;
    PermitFixture()
    {
        // P-9 is left out of the master data on purpose and P-10 gets an empty permit code, so the
        // two reasons for having no permit can be told apart.
        insert(QStringLiteral("VLQ_MasterData"), {{"PARCAKODU", "P-10"}, {"TAREKSIZINKODU", ""}});
        for (const char *part : {"P-11", "P-12", "P-13", "P-15"})
            insert(QStringLiteral("VLQ_MasterData"), {{"PARCAKODU", part},
                                                      {"TAREKSIZINKODU", QString::fromLatin1(part) == u"P-15" ? "KD" : "TRK1"},
                                                      {"TAREKSNO", "T-77"},
                                                      {"TAREKSTARIH", QDateTime(QDate(2024, 5, 6), QTime(0, 0))}});
        insert(QStringLiteral("OZELIZINLER"), {{"KODU", "TRK1"}, {"ADI", "TAREKS KONTROLÜ"}});
        insert(QStringLiteral("KULLANICI"), {{"KULLANICIID", 31}, {"LOGONADI", "AYSE"}, {"ADISOYADI", "AYŞE YILMAZ"}});
        // The name behind this user id is what copying the permits writes as the applicant.
        db().execute(QStringLiteral("UPDATE VLQ_PreDeclaration SET SorumluPersonelID = 31"));
        setting(QStringLiteral("STD_TAREKSBASVURULANYER"), QStringLiteral("İSTANBUL TSE"));
        // The lines that the base fixture made are removed, so that loading gives exactly the six
        // made below, in their order.
        db().execute(QStringLiteral("DELETE FROM VLQ_PreDeclarationLine"));
        const QList<QPair<QString, QString>> parts = {{"P-9", "4000"},  {"P-10", "4000"}, {"P-11", "4000"},
                                                      {"P-12", "5100"}, {"P-13", "4000"}, {"P-15", "4000"}};
        // The position in the list is used throughout the tests: 2 is P-11, 4 is P-13 and 5 is
        // P-15. Invoice lines and job-order lines are numbered from 10, clear of those the base
        // fixture has already made.
        for (int i = 0; i < parts.size(); ++i) {
            const int il = invoiceLine(invoiceA, 10 + i, {{"itemNo", parts.at(i).first}});
            pdLine(pd, il, jobOrderLine(jo, 10 + i, QStringLiteral("G-A"),
                                        {{"cpcCode", parts.at(i).second}, {"IPRCertificate", " D-1 "}}), i + 1);
            lines << il;
        }
        // P-11 has its permit already.
        permission(lines.at(2), QStringLiteral("20"), {{"applicationCode", "TRK1"}});
    }
};
} // namespace

void TestPermissions::permitStatuses()
{
    PermitFixture f;
    const QList<PermitProcess::Line> lines = PermitProcess::load(f.pd);
    QStringList statuses, codes, names;
    for (const PermitProcess::Line &l : lines) {
        statuses << l.status;
        codes << l.izinKodu;
        names << l.izinAdi;
    }
    // In line order: P-9 has no master data, P-10 has no permit code, P-11 has its permit, and
    // P-12 falls under the 51XX regime through its code 5100. P-13 and P-15 need a permit and have
    // none, which is why anyMissing holds.
    QCOMPARE(statuses, (QStringList{"MD Verisi Yok", "Tareks Yok", "Evet", "DİİB-51XX-71XX", "Hayır", "Hayır"}));
    QCOMPARE(codes, (QStringList{"", "", "TRK1", "TRK1", "TRK1", "KD"}));
    QCOMPARE(names.at(4), QStringLiteral("TAREKS KONTROLÜ"));
    QVERIFY(PermitProcess::anyMissing(lines));
}

void TestPermissions::permitCopy()
{
    PermitFixture f;
    // A soft-deleted row with the permit's number and code is taken again.
    const int old = f.permission(f.lines.at(4), QStringLiteral("00"),
                                 {{"permissionDocNo", "T-77"}, {"deleted", 1}, {"basvuruGonderildi", 1}});
    const int before = f.count(QStringLiteral("VLQ_PermissionInformation"));
    PermitProcess::copy(PermitProcess::load(f.pd), f.dm().STD_TAREKSBASVURULANYER, PermitProcess::responsibleName(f.pd));
    // The "KD" permit is not written; the old row is updated, not added.
    QCOMPARE(f.count(QStringLiteral("VLQ_PermissionInformation")), before);
    QSqlQuery q = f.db().exec(QStringLiteral("SELECT applicationStatus, appliedAuthority, applicationCode, applicantName, "
                                             "permissionDocNo, applicationDate, permissionValidTo, basvuruGonderildi, deleted "
                                             "FROM VLQ_PermissionInformation WHERE PermissionInformationID = %1")
                                  .arg(old));
    QVERIFY(q.next());
    QCOMPARE(q.value(0).toString(), QStringLiteral("10"));
    QCOMPARE(q.value(1).toString(), QStringLiteral("İSTANBUL TSE"));
    QCOMPARE(q.value(2).toString(), QStringLiteral("TRK1"));
    QCOMPARE(q.value(3).toString(), QStringLiteral("AYŞE YILMAZ"));
    QCOMPARE(q.value(4).toString(), QStringLiteral("T-77"));
    // The application date is the permit date from the master data. The end of validity is
    // expected on the last day of 2024, the year of that date, although the fixture stores no such
    // value with the part.
    QCOMPARE(Database::parseDateTime(q.value(5)), QDateTime(QDate(2024, 5, 6), QTime(0, 0)));
    QCOMPARE(Database::parseDateTime(q.value(6)), QDateTime(QDate(2024, 12, 31), QTime(0, 0)));
    // The reused row must look like a fresh application: no longer deleted, and without its old
    // mark, so that it can be sent.
    QCOMPARE(q.value(7).toInt(), 0);
    QCOMPARE(q.value(8).toInt(), 0);
    QCOMPARE(PermitProcess::load(f.pd).at(4).status, QStringLiteral("Evet"));
}

// With P-15 moved to TRK1 two permits are to be written, first for P-13 and then for P-15. The
// trigger aborts the second insert, so an unchanged count proves that the first one was rolled
// back as well.
void TestPermissions::permitCopyAllOrNothing()
{
    PermitFixture f;
    // A second missing line, whose write the database refuses.
    f.db().execute(QStringLiteral("UPDATE VLQ_MasterData SET TAREKSIZINKODU = 'TRK1' WHERE PARCAKODU = 'P-15'"));
    f.db().execute(QStringLiteral("CREATE TRIGGER refuse BEFORE INSERT ON VLQ_PermissionInformation WHEN NEW.InvoiceLineID = %1 "
                                  "BEGIN SELECT RAISE(ABORT, 'yazılamadı'); END")
                       .arg(f.lines.at(5)));
    const int before = f.count(QStringLiteral("VLQ_PermissionInformation"));
    QVERIFY_THROWS_EXCEPTION(DbError, PermitProcess::copy(PermitProcess::load(f.pd), QStringLiteral("X"), QStringLiteral("Y")));
    QCOMPARE(f.count(QStringLiteral("VLQ_PermissionInformation")), before);
    // The failed copy must also close its transaction; one left open would take in whatever is
    // written next.
    QVERIFY(!f.db().inTransaction());
}

void TestPermissions::copyFields_data()
{
    QTest::addColumn<QStringList>("fields");
    QTest::addColumn<QList<int>>("ticked"); // indexes of the fixture's lines; 0 is the source
    QTest::addColumn<int>("written");
    QTest::newRow("status only, to the other line") << QStringList{"applicationStatus"} << QList<int>{0, 1} << 1;
    // The line that the values come from is not written to even when it is ticked, so ticking it
    // alone gives 0 and ticking it with the other line gives 1.
    QTest::newRow("only the source line ticked") << QStringList{"applicationStatus"} << QList<int>{0} << 0;
    QTest::newRow("code and dates, empty date gives none")
        << QStringList{"applicationCode", "applicationDate", "permissionValidTo"} << QList<int>{1} << 1;
}

void TestPermissions::copyFields()
{
    QFETCH(QStringList, fields);
    QFETCH(QList<int>, ticked);
    QFETCH(int, written);
    PermissionFixture f;
    // The values are texts as the window shows them, with dates as day, month and year. Only the
    // fields named by the row are passed on to the copy.
    QHash<QString, QString> shown{{"applicationStatus", "20"},  {"applicationCode", "TRK1"}, {"appliedAuthority", "TSE"},
                                  {"applicationDate", "01.03.2024"}, {"applicantName", "ALİ"}, {"applicationResultDate", ""},
                                  {"permissionDocNo", "D-1"},    {"permissionValidFrom", ""}, {"permissionValidTo", ""}};
    QHash<QString, QString> chosen;
    for (const QString &c : fields)
        chosen.insert(c, shown.value(c));
    const QList<int> lines{f.lineA1, f.lineA2};
    QList<int> targets;
    for (int i : ticked)
        targets << lines.at(i);
    QCOMPARE(PermissionCopy::copy(chosen, f.lineA1, targets, 2), written);
    QCOMPARE(f.count(QStringLiteral("VLQ_PermissionInformation")), written);
    // Nothing was written, so there is no row for the checks below to read.
    if (!written)
        return;
    QSqlQuery q = f.db().exec(QStringLiteral("SELECT * FROM VLQ_PermissionInformation"));
    QVERIFY(q.next());
    QCOMPARE(q.value("InvoiceLineID").toInt(), f.lineA2);
    QCOMPARE(q.value("basvuruGonderildi").toInt(), 0);
    QCOMPARE(q.value("sonucGonderildi").toInt(), 0);
    // Goes over every field that can be copied, not just the chosen ones, so a value that slips
    // through unasked is found too. A chosen but empty date must be stored as empty, not as some
    // default day.
    for (const QString &c : PermissionCopy::fields()) {
        const QVariant v = q.value(c);
        if (!fields.contains(c) || shown.value(c).isEmpty())
            QVERIFY2(v.isNull(), qPrintable(c));
        else if (c == u"applicationDate")
            QCOMPARE(Database::parseDateTime(v), QDateTime(QDate(2024, 3, 1), QTime(0, 0)));
        else
            QCOMPARE(v.toString(), shown.value(c));
    }
}

// The text is read without regard to case or blanks around it, and several words lead to one
// status. An empty result is not an error: it tells the import to leave the status of the row
// alone.
void TestPermissions::sheetStatusTexts_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("status");
    QTest::newRow("Reddedildi") << " Reddedildi " << "00";
    QTest::newRow("ret") << "ret" << "00";
    QTest::newRow("başvuru, Turkish upper case") << "başvuru" << "10";
    QTest::newRow("basvuruldu") << "basvuruldu" << "10";
    QTest::newRow("onay") << "Onay" << "20";
    QTest::newRow("x") << "x" << "20";
    QTest::newRow("İptal: unchanged") << "İptal" << "";
    QTest::newRow("empty: unchanged") << "" << "";
}

void TestPermissions::sheetStatusTexts()
{
    QFETCH(QString, text);
    QFETCH(QString, status);
    QCOMPARE(PermissionSheet::statusOfText(text), status);
}

namespace {
// The number is the row's place in the sheet. It is what an error message names, as in "Satır 3".
SheetRow sheetRow(int number, const QStringList &cells) { return SheetRow{number, cells}; }
}

void TestPermissions::sheetLoad()
{
    PermissionFixture f;
    const int kept = f.permission(f.lineA1, QStringLiteral("30"), {{"permissionDocNo", "D-1"}, {"basvuruGonderildi", 1}});
    // A row is matched by the invoice line number in the first cell, the permit code in the second
    // and the document number in the ninth. Blanks around the code do not matter, so " TRK1 "
    // finds TRK1. Rows may end early, and the missing cells count as empty.
    const QList<SheetRow> rows = {
        // the existing row by line, code and document number: updated; "İptal" leaves the status
        sheetRow(2, {"1", " TRK1 ", "", "İptal", "TSE2", "02.03.2024", "VELİ", "", "D-1", "", "31.12.2024"}),
        // a new row of line 2
        sheetRow(3, {"2", "TRK2", "", "Onay", "TSE", "", "ALİ", "05.03.2024", "D-2"}),
        // no document number, and a line the invoice does not have: skipped
        sheetRow(4, {"2", "TRK2", "", "Onay"}),
        sheetRow(5, {"9", "TRK2", "", "Onay", "", "", "", "", "D-3"}),
    };
    const PermissionSheet::Result r = PermissionSheet::load(f.invoiceA, rows, false);
    QCOMPARE(r.updated, 1);
    QCOMPARE(r.added, 1);
    // Rows without a document number or with an unknown line are counted and passed over, and the
    // others are still written. A cell that cannot be read is treated differently and stops the
    // whole import, as sheetBadCells shows.
    QCOMPARE(r.skipped, 2);
    QCOMPARE(f.column(kept, QStringLiteral("applicationStatus")).toString(), QStringLiteral("30"));
    QCOMPARE(f.column(kept, QStringLiteral("appliedAuthority")).toString(), QStringLiteral("TSE2"));
    QCOMPARE(Database::parseDateTime(f.column(kept, QStringLiteral("permissionValidTo"))).date(), QDate(2024, 12, 31));
    // Updating from the sheet leaves the sent mark alone: the row stays at 10 although its
    // authority and end date have changed.
    QCOMPARE(f.marks(kept), QStringLiteral("10"));
    QSqlQuery q = f.db().exec(QStringLiteral("SELECT applicationStatus, InvoiceLineID, basvuruGonderildi FROM "
                                             "VLQ_PermissionInformation WHERE permissionDocNo = 'D-2'"));
    QVERIFY(q.next());
    QCOMPARE(q.value(0).toString(), QStringLiteral("20"));
    QCOMPARE(q.value(1).toInt(), f.lineA2);
    QCOMPARE(q.value(2).toInt(), 0);

    // Loading the same rows again changes nothing in number; with "delete
    // first" the sent rows go and the sheet's rows come back as new.
    QCOMPARE(PermissionSheet::load(f.invoiceA, rows, false).added, 0);
    const PermissionSheet::Result again = PermissionSheet::load(f.invoiceA, rows, true);
    // The two deleted rows are D-1 and D-2. With D-1 gone there is nothing left to update, so its
    // sheet row now counts as added along with the one for D-2.
    QCOMPARE(again.deleted, 2);
    QCOMPARE(again.added, 2);
    QCOMPARE(f.count(QStringLiteral("VLQ_PermissionInformation")), 2);
}

// The bad row is the second one handed in but has number 3 in the sheet, and the message must name
// that number, the column heading and the text found in the cell.
void TestPermissions::sheetBadCells_data()
{
    QTest::addColumn<QStringList>("bad");
    QTest::addColumn<QString>("text");
    QTest::newRow("text in a date cell")
        << QStringList{"2", "TRK2", "", "", "", "yarın", "", "", "D-2"}
        << "Satır 3: \"Başvuru Tarihi\" tarih değil: yarın";
    QTest::newRow("text as line number") << QStringList{"iki", "TRK2", "", "", "", "", "", "", "D-2"}
                                         << "Satır 3: \"Fatura Satır No\" sayı değil: iki";
}

void TestPermissions::sheetBadCells()
{
    QFETCH(QStringList, bad);
    QFETCH(QString, text);
    PermissionFixture f;
    f.permission(f.lineA1, QStringLiteral("10"), {{"permissionDocNo", "D-1"}});
    // Nothing is half-written: neither the deletion nor the rows before.
    const QList<SheetRow> rows = {sheetRow(2, {"1", "TRK1", "", "Onay", "", "", "", "", "D-1"}), sheetRow(3, bad)};
    try {
        PermissionSheet::load(f.invoiceA, rows, true);
        QFAIL("the import went through");
    } catch (const PermissionSheet::Error &e) {
        QCOMPARE(e.text(), text);
    }
    QCOMPARE(f.count(QStringLiteral("VLQ_PermissionInformation")), 1);
    // Still 10, and still one row: neither the deletion nor the approval from row 2 has survived
    // the error.
    QCOMPARE(f.db().scalar(QStringLiteral("SELECT applicationStatus FROM VLQ_PermissionInformation")).toString(),
             QStringLiteral("10"));
}

void TestPermissions::sheetRoundTrip()
{
    // Exported and loaded back unchanged: every row updates itself.
    PermissionFixture f;
    f.permission(f.lineA1, QStringLiteral("20"), {{"permissionDocNo", "D-1"},
                                                  {"permissionValidTo", QDateTime(QDate(2024, 12, 31), QTime(0, 0))}});
    f.permission(f.lineA2, QStringLiteral("10"), {{"permissionDocNo", "D-2"}});
    Dataset &inv = f.dm().query(QStringLiteral("AQVLQ_Invoice"));
    inv.open();
    // The window lists the permits of the invoice under this cursor, so the cursor must be placed
    // before the window is opened.
    inv.locate(QStringLiteral("InvoiceID"), f.invoiceA);
    const QString file = f.fx->appPath() + QStringLiteral("izin.xlsx");
    TfrmPermissionExcel w;
    w.show();
    QCOMPARE(w.list().recordCount(), 2);
    // The file question is answered from a queue: this path serves for saving, and the same path
    // is queued again later for loading.
    f.fx->ports.files->answers.enqueue(file);
    w.BitBtn12Click();
    QCOMPARE(f.dialogs().last(), QStringLiteral("BİLGİ: Dosyanız ") + file + QStringLiteral(" adıyla kaydedilmiştir."));
    const QList<SheetRow> rows = SpreadsheetReader::rows(file, 2, 8);
    QCOMPARE(rows.size(), 2);
    // The export writes the status as a word and dates as day, month and year. These are the forms
    // that the import has to read back, so 20 becomes "Onaylandı" here.
    QCOMPARE(rows.first().cells.mid(0, 4), (QStringList{"1", "TRK1", "", "Onaylandı"}));
    QCOMPARE(rows.first().cells.value(10), QStringLiteral("31.12.2024"));

    // Overwriting the authority makes the import visible. Without it, a load that wrote nothing
    // would pass the checks below just as well.
    f.db().execute(QStringLiteral("UPDATE VLQ_PermissionInformation SET appliedAuthority = 'ESKİ'"));
    f.fx->ports.files->answers.enqueue(file);
    f.dialogs().answers.enqueue(true);
    w.BitBtn4Click();
    QCOMPARE(f.count(QStringLiteral("VLQ_PermissionInformation")), 2);
    QCOMPARE(f.count(QStringLiteral("VLQ_PermissionInformation"), QStringLiteral("appliedAuthority = 'TSE'")), 2);
    // The confirmation being the last box shows that no error was reported after it.
    QCOMPARE(f.dialogs().shown.last().kind, QStringLiteral("confirm"));
}

QTEST_MAIN(TestPermissions)
#include "tst_permissions.moc"
