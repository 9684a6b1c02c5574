// The message window itself: what it shows for the current pre-declaration,
// how its step choices work together, the preview setting, a press, the
// automatic mode and its closing timer, and the message list's XML.

#include "core/entry/codebox.h"
#include "messages/formHataMesajDlg.h"
#include "messages/formMessages.h"
#include "messages/windowrules.h"
#include "tests/messages/messagesfixture.h"

#include <QAction>
#include <QApplication>
#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QFile>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScrollBar>
#include <QTextBlock>
#include <QTextEdit>
#include <QTextLayout>
#include <QRadioButton>
#include <QTabWidget>
#include <QTableView>
#include <QTest>
#include <QTimer>

namespace {

QStringList items(const QComboBox *c)
{
    QStringList out;
    for (int i = 0; i < c->count(); ++i)
        out << c->itemText(i);
    return out;
}

// Replaces the whole settings file. It is opened without text mode, so the line ends reach the
// disk as given, and it is closed when the function returns; call it before building the window
// that is to read it.
void writeIni(const QByteArray &content)
{
    QFile f(onizlemeAyarDosyasi());
    f.open(QIODevice::WriteOnly);
    f.write(content);
}

} // namespace

// Each slot makes its own fixture first and the window after it. Locals are destroyed in reverse
// order, so the window goes before the database and the dialogs it works with.
class TestFormMessages : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void opensOnTheCurrentPreDeclaration();
    void stepChoices();
    void previewSettingOfTheIniFile();
    void pressSendsAndRefreshesTheCounts();
    void automaticModePressesOnceAndCloses();
    void noClosingWhileAStepIsAtWork();
    void stopKeyEndsTheAutomaticRun();
    void enterAfterASendNeverGoesOffline();
    void messageXmlOfTheList();
    void findingsDialogWrapsLongLines();
};

void TestFormMessages::opensOnTheCurrentPreDeclaration()
{
    MessagesFixture f;
    // The current pre-declaration has to be chosen before the window is built, because the window
    // takes its contents from it.
    f.current(f.twoJobOrders());
    TfrmMessages w;
    w.show();
    QCOMPARE(w.windowTitle(), QStringLiteral("Mesajları Gönderme&Alma&İzleme"));
    // "Tümü" comes first, so in these tests index 0 is all job orders, 1 is J1 and 2 is J2.
    QCOMPARE(items(w.ComboBox1), (QStringList{"Tümü", "J1", "J2"}));
    QCOMPARE(w.operasyonGrubu->edit()->text(), QStringLiteral("OG1"));
    QCOMPARE(w.plant->edit()->text(), QStringLiteral("PL1"));
    QCOMPARE(w.businessCode->edit()->text(), QStringLiteral("BU1"));
    QVERIFY(w.Panel12->isVisible());
    QVERIFY(!w.Panel14->isVisible());
    // -1 is the button group's answer when no item is checked: no step is chosen on opening.
    QCOMPARE(w.importItems->checkedId(), -1);
    QVERIFY(w.importItems->button(0)->isEnabled());
    QVERIFY(w.importItems->button(2)->isEnabled()); // step 5
    QVERIFY(w.importItems->button(5)->isEnabled());
    QVERIFY(w.box(StepBox::T)->isEnabled());
    QVERIFY(w.box(StepBox::R)->isEnabled());
    QVERIFY(w.CheckBox1->isChecked());
    QVERIFY(w.CheckBox2->isChecked());
    QVERIFY(w.BitBtn4->isHidden()); // no ini file
    QVERIFY(w.SpeedButton1->isEnabled());
    QCOMPARE(w.SpeedButton1->text(), QStringLiteral("ÇEVRİMDIŞI Çalış"));
    QCOMPARE(w.Memo2->toPlainText().section(u'\n', 0, 0), QStringLiteral("İş Emri Sayısı: 2"));
    QCOMPARE(w.statusPanel0->text(), QStringLiteral("Mesaj Hazırlanıyor"));
    QVERIFY(w.width() <= 1177);
}

void TestFormMessages::stepChoices()
{
    MessagesFixture f;
    f.current(f.twoJobOrders());
    TfrmMessages w;
    w.show();
    // click() is used instead of setChecked() so that the choice passes through the same handlers
    // as a user's press.
    w.box(StepBox::S6)->click();
    QCOMPARE(w.Memo1->toPlainText(), QStringLiteral("Seçilen paketler gönderilir"));
    w.CB_Tumu->click();
    QVERIFY(w.box(StepBox::T)->isChecked());
    QVERIFY(w.box(StepBox::S2)->isChecked());
    QVERIFY(w.box(StepBox::R)->isChecked());
    // A radio item clears "Tümü" and its boxes, not 6 and 7.
    w.importItems->button(1)->click();
    QVERIFY(!w.CB_Tumu->isChecked());
    QVERIFY(!w.box(StepBox::T)->isChecked());
    // Step 6 was ticked on its own before "Tümü" and outlives the clearing, while T, which "Tümü"
    // had ticked, does not.
    QVERIFY(w.box(StepBox::S6)->isChecked());
    QCOMPARE(w.Memo1->toPlainText(),
             QStringLiteral("Step-2\nBu mesaj, SUPHALAN veya ATREPO yapılacak bilgisini vermek üzere gönderilir."));
    // Ticking a box clears the radio item.
    w.box(StepBox::S7)->click();
    QCOMPARE(w.importItems->checkedId(), -1);
    // Steps without job orders close the job-order box; T, 2, 6 and 7 open and refill it.
    w.ComboBox1->setCurrentIndex(2);
    w.importItems->button(0)->click();
    QVERIFY(w.ComboBox1->isEnabled());
    QCOMPARE(w.ComboBox1->currentIndex(), 0);
}

void TestFormMessages::previewSettingOfTheIniFile()
{
    MessagesFixture f;
    f.current(f.twoJobOrders());
    // Written before the window exists, as the setting is read while it opens. The 0 unticks the
    // preview box, and the presence of the file makes the save button appear.
    writeIni("[MainSection]\r\nMessagesCheckBox2=0\r\n");
    TfrmMessages w;
    w.show();
    QVERIFY(!w.CheckBox2->isChecked());
    QVERIFY(!w.BitBtn4->isHidden());
    w.CheckBox2->setChecked(true);
    // Saving replaces the value in place: the 0 becomes 1, while the section line and the CRLF
    // line ends stay byte for byte.
    w.BitBtn4->click();
    QCOMPARE(f.dialogs().texts(), QStringList{"Statü kaydedildi."});
    QFile ini(onizlemeAyarDosyasi());
    QVERIFY(ini.open(QIODevice::ReadOnly));
    QCOMPARE(ini.readAll(), QByteArray("[MainSection]\r\nMessagesCheckBox2=1\r\n"));
}

void TestFormMessages::pressSendsAndRefreshesTheCounts()
{
    MessagesFixture f;
    f.current(f.twoJobOrders());
    f.accept();
    TfrmMessages w;
    w.show();
    // The step comes before the job order: choosing a step refills the box and sets it back to
    // "Tümü", which would undo an earlier choice of J1.
    w.importItems->button(0)->click();
    w.ComboBox1->setCurrentIndex(1);
    // The question comes up inside click(), so its answer must already be waiting.
    f.dialogs().answers.enqueue(true); // the step's question
    w.BitBtn1->click();
    QCOMPARE(f.peer->requests.size(), 1);
    // J1 has just been sent, so the count for step T drops to the one job order still open, J2.
    // This also shows that the text is renewed after the send.
    QVERIFY(w.Memo2->toPlainText().contains(QStringLiteral("Step T (T) = 1  (J2)")));
    QCOMPARE(w.DBGrid1->model()->rowCount(), 1);
    // The list is renewed too: it holds the new message with its result, and the viewer shows the
    // XML that was sent for J1.
    QCOMPARE(w.DBGrid1->model()->index(0, 6).data().toString(), QStringLiteral("BAŞARILI"));
    QVERIFY(w.WebBrowser1->toPlainText().contains(QStringLiteral("<jobOrderId>J1</jobOrderId>")));
    QVERIFY(w.BitBtn1->isEnabled());
    QVERIFY(w.BitBtn2->isEnabled());
}

// Runs the window through exec() with no click and no queued answer: the flags alone choose step
// T, press send and close the window. Both job orders are sent, because the box stays on "Tümü".
void TestFormMessages::automaticModePressesOnceAndCloses()
{
    MessagesFixture f;
    f.current(f.twoJobOrders());
    // Both flags must stand before the window is built, since it is the opening that starts the
    // run.
    f.dm().Global_AutoSend = true;
    f.dm().tm_im_Step_T = true;
    f.accept(2);
    TfrmMessages w;
    bool guard = false;
    // Ends exec() after ten seconds if the window does not close by itself; otherwise the test
    // would hang. The code 99 differs from Rejected, the result of a normal automatic close.
    QTimer::singleShot(10000, &w, [&] {
        guard = true;
        w.done(99);
    });
    const int result = w.exec();
    QVERIFY(!guard);
    QCOMPARE(result, int(QDialog::Rejected));
    QVERIFY(w.box(StepBox::T)->isChecked());
    QCOMPARE(f.peer->requests.size(), 2);
    // Timed dialogs go away on their own. A dialog of another kind would wait for a user who is
    // not there in an automatic run.
    for (const ShownMessage &m : std::as_const(f.dialogs().shown))
        QCOMPARE(m.kind, QStringLiteral("timed"));
}

void TestFormMessages::noClosingWhileAStepIsAtWork()
{
    MessagesFixture f;
    f.current(f.twoJobOrders());
    TfrmMessages w;
    w.show();
    // Stands in for a step that is sending. While it is set, the closing timer, close() and the
    // window's own button must all leave the window open.
    w.setBusy(true);
    QVERIFY(!w.BitBtn1->isEnabled());
    w.Timer1->start();
    // Long enough for the timer to fire at least once while the window is busy; it must not close
    // the window then.
    QTest::qWait(350);
    QVERIFY(w.isVisible());
    w.close();
    w.BitBtn2->click();
    QVERIFY(w.isVisible());
    w.setBusy(false);
    // Nothing here asks for closing again after the busy state ends: the timer is still running
    // and does it. The macro keeps processing events until that happens or its time is up.
    QTRY_VERIFY(!w.isVisible());
}

void TestFormMessages::stopKeyEndsTheAutomaticRun()
{
    MessagesFixture f;
    f.current(f.twoJobOrders());
    TfrmMessages w;
    w.show();
    // Set after show(), so the window opens as in manual work, and the state of a running
    // automatic mode is then put together by hand with the timer.
    f.dm().Global_AutoSend = true;
    w.Timer1->start();
    // The action is looked up by its object name. findChild() gives null when there is no match,
    // hence the check before it is used.
    auto *stop = w.findChild<QAction *>(QStringLiteral("Action1"));
    QVERIFY(stop);
    QCOMPARE(stop->shortcut(), QKeySequence(Qt::CTRL | Qt::ALT | Qt::Key_V));
    stop->trigger();
    // Stopping takes back both halves of the automatic mode, the flag and the closing timer, and
    // leaves the window open for manual work.
    QVERIFY(!f.dm().Global_AutoSend);
    QVERIFY(!w.Timer1->isActive());
    QVERIFY(w.isVisible());
}

void TestFormMessages::enterAfterASendNeverGoesOffline()
{
    // "Gönder" pressed with the keyboard, then Enter twice: the switch to
    // offline work is disabled while the step is at work and never takes
    // an Enter; Enter stays with "Gönder".
    MessagesFixture f;
    f.current(f.twoJobOrders());
    f.accept();
    TfrmMessages w;
    int switched = 0;
    connect(w.SpeedButton1, &QPushButton::clicked, &w, [&] { ++switched; });
    w.setReLogon([] { return 2; });
    w.show();
    // Key events go to the focus widget, and focusWidget() is null while no window of the
    // application is active.
    QVERIFY(QTest::qWaitForWindowActive(&w));
    QVERIFY(w.BitBtn1->isDefault());
    w.importItems->button(0)->click();
    w.ComboBox1->setCurrentIndex(1);
    // Records the state of the offline switch at the moment a timed dialog appears, that is, while
    // the step is still at work. After the click has returned it would be too late to see it
    // disabled.
    QList<bool> switchEnabled;
    f.dialogs().onShown = [&](const ShownMessage &m) {
        if (m.kind == u"timed")
            switchEnabled << w.SpeedButton1->isEnabled();
    };
    // One answer per press in order: Space agrees and sends, the two Enters are refused, so the
    // number of requests stays at 1.
    f.dialogs().answers << true << false << false; // the step's question, asked again by each Enter
    w.BitBtn1->setFocus();
    QTest::keyClick(w.BitBtn1, Qt::Key_Space);
    QCOMPARE(f.peer->requests.size(), 1);
    QCOMPARE(switchEnabled, QList<bool>{false});
    QVERIFY(w.SpeedButton1->isEnabled());
    for (int i = 0; i < 2; ++i)
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
    QCOMPARE(switched, 0);
    // The four are the question and the timed dialog of the send, then one question for each
    // Enter. With the answers used up, this proves that both Enters reached "Gönder".
    QCOMPARE(f.dialogs().shown.size(), 4);
    QVERIFY(f.dialogs().answers.isEmpty());
    QCOMPARE(f.peer->requests.size(), 1);
    // The callback refers to the window and the list, which are destroyed before the fixture, so
    // it is taken out while they still exist.
    f.dialogs().onShown = {};
}

void TestFormMessages::messageXmlOfTheList()
{
    MessagesFixture f;
    const int pd = f.twoJobOrders();
    f.current(pd);
    const int m = f.insert("VLQ_Message", {{"ActionCode", "T"}, {"processType", "IM"}, {"InOut", "GIDEN"}, {"Status", 1},
                                           {"MessageXML", "<ImpExpInterface><actionCode>T</actionCode></ImpExpInterface>"}});
    // The DECL relation to the current pre-declaration brings the message into the window's list;
    // the return row fills the second grid.
    f.insert("VLQ_MessageRelation", {{"MessageID", m}, {"RelationType", "DECL"}, {"RelationRecordId", pd}});
    f.insert("VLQ_MessageReturn", {{"MessageID", m}, {"errorCode", "W1"}, {"errorDescription", "Uyarı"}});
    TfrmMessages w;
    w.show();
    QCOMPARE(w.DBGrid1->model()->rowCount(), 1);
    QCOMPARE(w.DBGrid8->model()->rowCount(), 1);
    w.BitBtn5->click();
    const QString file = f.fx->appPath() + QStringLiteral("message.xml");
    QCOMPARE(f.fx->ports.opener->opened, QStringList{file});
    QFile x(file);
    QVERIFY(x.open(QIODevice::ReadOnly));
    const QByteArray bytes = x.readAll();
    // FF FE is the byte order mark of little-endian UTF-16.
    QVERIFY(bytes.startsWith("\xFF\xFE"));
    // Skips the two bytes of the mark and halves the rest, as the length is counted in 16-bit
    // units. Reading the bytes as they lie needs a little-endian machine.
    const QString text = QString::fromUtf16(reinterpret_cast<const char16_t *>(bytes.constData() + 2), (bytes.size() - 2) / 2);
    QCOMPARE(text, QStringLiteral("<?xml version=\"1.0\" encoding=\"utf-8\"?>\r\n<ImpExpInterface><actionCode>T</actionCode></ImpExpInterface>"));
    w.PageControl1->setCurrentWidget(w.TabSheet3);
    // The viewer indents the XML by two spaces per level, while the file above keeps the stored
    // text on one line after the declaration.
    QVERIFY(w.WebBrowser1->toPlainText().contains(QStringLiteral("\n  <actionCode>T</actionCode>")));
}

void TestFormMessages::findingsDialogWrapsLongLines()
{
    // A finding longer than the box is shown whole on the following lines,
    // not cut at the box's right edge.
    const QString finding =
        QStringLiteral("HATA: 2. kalemin (Malzeme No: P-100-200-300) İstatistiki Miktar bilgisi girilmemiş, "
                       "İstatistiki Ölçü Birimi de boş; bu kalem için beyanname kalemi oluşturulamaz, lütfen "
                       "fatura kalemini düzeltiniz.");
    TfrmHataMesajDlg d;
    // The leading line break makes an empty first block, so the finding is block 1, counted from
    // 0.
    d.RichEdit1->setPlainText(QStringLiteral("\n") + finding);
    d.show();
    // Lines are broken for the real width of the box, so the window has to be on screen before
    // they are counted.
    QVERIFY(QTest::qWaitForWindowExposed(&d));
    const QTextBlock block = d.RichEdit1->document()->findBlockByNumber(1);
    QCOMPARE(block.text(), finding);
    QVERIFY(block.layout()->lineCount() > 1);
    // A maximum of 0 means there is nothing to scroll to sideways: the text was wrapped, not
    // merely continued beyond the edge.
    QCOMPARE(d.RichEdit1->horizontalScrollBar()->maximum(), 0);
}

QTEST_MAIN(TestFormMessages)
#include "tst_formmessages.moc"
