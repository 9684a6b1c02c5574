// Offline work of the message window: the step packages written to their
// files, one e-mail with all of them, the journal only after the user says
// the mail went, the files deleted; the switch with its rights rule and the
// re-logon dialog's refusals.

#include "core/cipher.h"
#include "core/datamodule.h"
#include "messages/dispatcher.h"
#include "messages/formMessages.h"
#include "messages/formUserReLogon.h"
#include "messages/importstep.h"
#include "messages/steps.h"
#include "tests/messages/messagesfixture.h"

#include <QAbstractButton>
#include <QAbstractScrollArea>
#include <QCheckBox>
#include <QGroupBox>
#include <QLabel>
#include <QRadioButton>
#include <QButtonGroup>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QTimer>

#include <cmath>

namespace {

// reLogon hands this one key both to the data module and to the SifreleCoz calls that build the
// stored passwords. The two uses have to stay the same value, otherwise the stored passwords and
// the data module would work from different keys.
const QString UserKey = QStringLiteral("482913");

// Collects the texts of the boxes of one kind in the order they were shown. Comparing the whole
// list checks the number of boxes as well as their wording, and a kind that was not shown gives an
// empty list.
QStringList texts(MessagesFixture &f, const QString &kind)
{
    QStringList out;
    for (const ShownMessage &m : std::as_const(f.dialogs().shown))
        if (m.kind == kind)
            out << m.text;
    return out;
}

// Step T for both job orders of the fixture, offline.
void stepTOffline(MessagesFixture &f, ScriptedMessageUi &ui, int preDeclarationId)
{
    // The sender lives only for this call. Whatever it does, up to and including its destruction,
    // is over before the test looks at the mail port, the files and the journal.
    OfflineSender sender(ui);
    StepRun run;
    run.pd = f.current(preDeclarationId);
    run.ui = &ui;
    // StepRun gets plain pointers to ui and sender, so both must outlive the step. The job order
    // is left at its default here, and the callers then expect packages for J1 and J2 alike;
    // blockedPackageStaysHome names J1 instead.
    run.sender = &sender;
    run.runFlag = true;
    stepIIT67(run, QStringLiteral("ST"), QStringLiteral("Step T"));
}

} // namespace

class TestOffline : public QObject {
    Q_OBJECT
private Q_SLOTS:
    // The counter period is set through a static call. Qt Test runs initTestCase before the other
    // slots, so the period is in place before reLogon encrypts its first password.
    void initTestCase() { Cipher::setCounterPeriod(23456); }
    void stepTByMail_data();
    void stepTByMail();
    void reLogon_data();
    void reLogon();
    void theSwitch_data();
    void theSwitch();
    void sendPressGoesOffline();
    void offlineColoursKeepLabelsReadable_data();
    void offlineColoursKeepLabelsReadable();
    void blockedPackageStaysHome();
};

// The journal count is 2 or 0 because each of the two job orders gives one package and the user's
// answer decides for both together. The files stay on disk only when no mail client took them
// over; a Cancel after the mail was handed over removes them as well.
void TestOffline::stepTByMail_data()
{
    QTest::addColumn<bool>("mailClient");
    QTest::addColumn<bool>("confirmed");
    QTest::addColumn<int>("journalled");
    QTest::addColumn<bool>("filesStay");
    QTest::newRow("mail sent, OK") << true << true << 2 << false;
    QTest::newRow("mail sent, Cancel") << true << false << 0 << false;
    QTest::newRow("no mail client") << false << false << 0 << true;
}

void TestOffline::stepTByMail()
{
    QFETCH(bool, mailClient);
    QFETCH(bool, confirmed);
    QFETCH(int, journalled);
    QFETCH(bool, filesStay);
    MessagesFixture f;
    f.dm().CalismaTipi = false;
    f.setting(QStringLiteral("STD_MAILTO"), QStringLiteral("paket@ornek.com.tr"));
    f.setting(QStringLiteral("STD_MAILSUBJECT"), QStringLiteral("Çevrimdışı paketler"));
    const int id = f.twoJobOrders();
    f.fx->ports.mail->present = mailClient;
    // An answer is queued only when a mail client is present. Without one the step ends in the
    // single error box checked below and does not come to the question, so a queued answer would
    // be left over.
    if (mailClient)
        f.dialogs().answers.enqueue(confirmed);
    ScriptedMessageUi ui;
    stepTOffline(f, ui, id);

    // Nothing goes to the peer; the files are named by job order, number and action code.
    QVERIFY(f.peer->requests.isEmpty());
    // The list is kept in the order J1, J2 because it is used twice: here for what is on disk and
    // further down for the attachments of the mail, where the order counts.
    const QString dir = f.fx->appPath();
    const QStringList files{dir + QStringLiteral("qjv_J1_1_T.xml"), dir + QStringLiteral("qjv_J2_2_T.xml")};
    for (const QString &file : files)
        QCOMPARE(QFile::exists(file), filesStay);
    // These four counts must agree. A confirmed mail leaves per package one message row, one
    // return row written as OK although no peer answered, and one relation to the pre-declaration:
    // 2 of each for J1 and J2, and 0 of each when the user cancels or no mail could be made.
    QCOMPARE(f.count("VLQ_Message"), journalled);
    QCOMPARE(f.count("VLQ_MessageReturn", "errorCode = 'OK' AND errorDescription = 'e-Posta ile Gönderildi'"), journalled);
    QCOMPARE(f.count("VLQ_Message", "Status = 1 AND MessageType = 'IMPEXP' AND ActionCode = 'T' AND InOut = 'GIDEN'"),
             journalled);
    QCOMPARE(f.count("VLQ_MessageRelation", QStringLiteral("RelationType = 'DECL' AND RelationRecordId = %1").arg(id)),
             journalled);

    // This branch has to return: the list of sent mails is empty here, and the checks after it
    // take its first element.
    if (!mailClient) {
        QVERIFY(f.fx->ports.mail->sent.isEmpty());
        QCOMPARE(f.dialogs().texts(),
                 QStringList{"HATA: ePosta gönderebilmeniz için bu bilgisayarda xdg-email programının kurulu ve "
                             "mailto: bağlantıları için bir ePosta programının ayarlı olması gerekir!\rLütfen "
                             "bunları ayarladıktan sonra tekrar deneyiniz."});
        return;
    }
    // One mail with both packages.
    QCOMPARE(f.fx->ports.mail->sent.size(), 1);
    const MailMessage &m = f.fx->ports.mail->sent.first();
    QCOMPARE(m.to, QStringLiteral("paket@ornek.com.tr"));
    QCOMPARE(m.subject, QStringLiteral("Çevrimdışı paketler"));
    // Only the paths are compared. In both rows that get this far the files have already been
    // deleted, as checked above.
    QCOMPARE(m.attachments, files);
    QVERIFY(m.body.startsWith(QStringLiteral("Sayın İlgili,\r\n\r\n")));
    QVERIFY(m.body.endsWith(QStringLiteral("\r\nİyi çalışmalar dileriz.\r\n")));
    QCOMPARE(texts(f, QStringLiteral("confirm")),
             QStringList{"Sayın Deneme Kullanıcı,\r\rÇEVRİMDIŞI paketleriniz e-posta ile gönderilmek üzere hazırlandı.\r\r"
                         "Şu anda Microsoft Outlook'ta hazırlanmış e-posta göndermeye hazırdır.\r\r"
                         "Hazırlanmış olan e-Postayı Gönderdikten sonra TAMAM tuşuna başınız!!!\r"
                         "   eğer postayı göndermeden TAMAM tuşuna basarsanız, Gönderilmiş gibi işlem yapılacaktır...\r\r"
                         "Eğer göndermekten vazgeçtiyseniz VAZGEÇ tuşuna basınız!!!\r"
                         "   eğer postayı gönderdikten sonra VAZGEÇ tuşuna basarsanız, Gönderilmemiş gibi işlem "
                         "yapılacaktır."});
    // The buttons are the ones the question names, under the warning icon.
    for (const ShownMessage &shown : std::as_const(f.dialogs().shown)) {
        // A confirmed mail is followed by an information box, which has other properties, so only
        // the question itself is held to the two button captions and the icon.
        if (shown.kind != u"confirm")
            continue;
        QCOMPARE(shown.buttons, (QStringList{QStringLiteral("TAMAM"), QStringLiteral("VAZGEÇ")}));
        QCOMPARE(shown.icon, Dialogs::Icon::Warning);
    }
    QCOMPARE(texts(f, QStringLiteral("information")),
             confirmed ? QStringList{"2 adet Mesajınız başarılı bir şekilde <Mesaj> tablosuna yazıldı! ."} : QStringList{});
    // One refresh is expected for the whole step, not one for each of the two journalled packages.
    QCOMPARE(ui.refreshes, confirmed ? 1 : 0);
    if (confirmed) {
        // Sorting by MessageID gives the order of writing, so the first row must belong to J1 and
        // the second to J2.
        QSqlQuery q = f.db().exec(QStringLiteral("SELECT HVTJobOrderID, MessageXML FROM VLQ_Message ORDER BY MessageID"));
        for (const QString &jobOrder : {QStringLiteral("J1"), QStringLiteral("J2")}) {
            QVERIFY(q.next());
            QCOMPARE(q.value(0).toString(), jobOrder);
            QVERIFY(q.value(1).toString().startsWith(QStringLiteral("<ImpExpInterface>")));
        }
    }
}

// A result of 0 means that the finished signal did not come, so the dialog is still open for
// another try. 1 is the confirmed re-logon, and 2 is the dialog closing itself when the tries are
// used up.
void TestOffline::reLogon_data()
{
    QTest::addColumn<QStringList>("attempts"); // "user/password" per press of "&Tamam"
    QTest::addColumn<QString>("lastText");
    QTest::addColumn<int>("result"); // 0: still open
    // One wrong password gives the plain error and leaves the dialog open. Six presses in the same
    // dialog reach the limit: the last one shows the other text and ends the dialog with 2.
    const QStringList wrong(6, QStringLiteral("ALI/YANLIS"));
    QTest::newRow("empty name") << QStringList{"  /GİZLİ1"} << "HATA: Kullanıcı adı boş geçilemez!" << 0;
    QTest::newRow("unknown user") << QStringList{"YOK/GİZLİ1"} << "HATA: Bu isimde bir kullanıcı tanımlı değil!" << 0;
    QTest::newRow("wrong password") << QStringList{"ALI/YANLIS"} << "HATA: Hatalı şifre girişi!" << 0;
    // VELI exists and the password typed is the right one for that account. The refusal comes from
    // the account not being the one whose id is in KullaniciId.
    QTest::newRow("another user") << QStringList{"VELI/İKİNCİ"}
                                  << "HATA: Bu programa girdiğiniz kullanıcı adını ve şifresini kullanınız!" << 0;
    QTest::newRow("sixth try") << wrong << "HATA: Kullanıcı adı ve şifre deneme hakkınız dolmuştur..." << 2;
    // The stored password is GİZLİ1 and the typed one is gizli1. Accepting it takes Turkish case
    // rules, where i pairs with İ; a plain upper-casing would give GIZLI1 and fail.
    QTest::newRow("the user logged on") << QStringList{"ALI/gizli1"} << QString() << 1;
}

void TestOffline::reLogon()
{
    QFETCH(QStringList, attempts);
    QFETCH(QString, lastText);
    QFETCH(int, result);
    MessagesFixture f;
    f.dm().Kripto.userKey = UserKey;
    const QString insert = QStringLiteral("INSERT INTO KULLANICI (LOGONADI,ADISOYADI,SIFRE,SUPERUSER,WINDOWSYETKILENDIRME) "
                                          "VALUES (?,?,?,?,0)");
    // Storing the id of the new row makes ALI the user who is logged on. VELI is added below
    // without touching the id, which is what makes that account "another user" for the dialog.
    f.dm().KullaniciId = int(f.db().insert(insert, {QStringLiteral("ALI"), QStringLiteral("Ali Veli"),
                                                    SifreleCoz(QStringLiteral("GİZLİ1"), UserKey, true), 1}));
    f.db().insert(insert, {QStringLiteral("VELI"), QStringLiteral("Veli Ali"),
                           SifreleCoz(QStringLiteral("İKİNCİ"), UserKey, true), 1});
    const bool wasOnline = f.dm().CalismaTipi;

    TfrmUserReLogon dialog;
    QCOMPARE(dialog.windowTitle(), QStringLiteral("Tovan Valdrest Kullanıcı Onaylama"));
    QCOMPARE(dialog.Edit2->echoMode(), QLineEdit::Password);
    int finished = 0;
    connect(&dialog, &QDialog::finished, &dialog, [&](int r) { finished = r; });
    // open() returns at once, so the test can go on to fill in the fields and press the button
    // itself. exec() would block here until the dialog closed.
    dialog.open();
    // The attempts share one dialog, so its count of failed tries carries on from press to press.
    // The part before the first slash is the user name and the rest is the password.
    for (const QString &a : std::as_const(attempts)) {
        dialog.Edit1->setText(a.section(u'/', 0, 0));
        dialog.Edit2->setText(a.section(u'/', 1));
        dialog.BitBtn1->click();
    }
    QCOMPARE(finished, result);
    QCOMPARE(f.dialogs().last(), lastText);
    if (!lastText.isEmpty())
        QCOMPARE(f.dialogs().shown.last().kind, QStringLiteral("information"));
    // Only a confirmed re-logon toggles the working mode; the user stays.
    QCOMPARE(f.dm().CalismaTipi, result == 1 ? !wasOnline : wasOnline);
    // The row of ALI carries the name Ali Veli. If the re-logon loaded the user again, that name
    // would show up here in place of the fixture's.
    QCOMPARE(f.dm().KullaniciADI, QStringLiteral("Deneme Kullanıcı"));
}

// Full rights are needed only on the way to offline; going back online is open to everyone but
// still takes the re-logon. In the refused row the re-logon value of 1 is not used, because the
// rights check comes first. Only the successful change to offline shows the warning, while a
// cancelled re-logon and the way back are silent.
void TestOffline::theSwitch_data()
{
    QTest::addColumn<bool>("online");
    QTest::addColumn<int>("superUser");
    QTest::addColumn<int>("reLogon");
    QTest::addColumn<bool>("asked");
    QTest::addColumn<bool>("onlineAfter");
    QTest::addColumn<QString>("shown");
    const QString refused = QStringLiteral("HATA: Bu işlemi sadece YÖNETİCİ yetkisine sahip kullanıcılar yapabilir.");
    const QString warned = QStringLiteral("Sayın Deneme Kullanıcı,\r\rSistemi ÇEVRİMDIŞI çalışması için ayarladınz!!!\r\r"
                                          "Bundan sonra göndreceğiniz PAKET MESAJLARI e-posta yoluyla gönderilecektir !!!");
    QTest::newRow("no full rights, offline refused") << true << 0 << 1 << false << true << refused;
    QTest::newRow("full rights, offline") << true << 1 << 1 << true << false << warned;
    QTest::newRow("full rights, re-logon cancelled") << true << 1 << 2 << true << true << QString();
    QTest::newRow("no full rights, back online") << false << 0 << 1 << true << true << QString();
    QTest::newRow("back online cancelled") << false << 0 << 2 << true << false << QString();
}

void TestOffline::theSwitch()
{
    QFETCH(bool, online);
    QFETCH(int, superUser);
    QFETCH(int, reLogon);
    QFETCH(bool, asked);
    QFETCH(bool, onlineAfter);
    QFETCH(QString, shown);
    MessagesFixture f;
    f.current(f.twoJobOrders());
    f.dm().CalismaTipi = online;
    f.dm().SuperKullanici = superUser;
    TfrmMessages w;
    bool reLogonAsked = false;
    // Replaces the re-logon dialog with a function that returns the same codes the dialog ends
    // with, 1 for confirmed and 2 for not confirmed, and notes whether the window asked at all.
    w.setReLogon([&] {
        reLogonAsked = true;
        return reLogon;
    });
    w.show();
    // The button is enabled without full rights too. The refusal comes as a message on the press,
    // not through a disabled button.
    QCOMPARE(w.SpeedButton1->isEnabled(), true);
    w.SpeedButton1->click();
    QCOMPARE(reLogonAsked, asked);
    QCOMPARE(f.dm().CalismaTipi, onlineAfter);
    QCOMPARE(f.dialogs().last(), shown);
    // The button is pressed in while the window works offline, and its caption names the mode the
    // next press would lead to, not the current one.
    QCOMPARE(w.SpeedButton1->isChecked(), !onlineAfter);
    QCOMPARE(w.SpeedButton1->text(), onlineAfter ? QStringLiteral("ÇEVRİMDIŞI Çalış") : QStringLiteral("ÇEVRİMİÇİ Çalış"));
    QCOMPARE(w.BitBtn1->text(), onlineAfter ? QStringLiteral("Gönder") : QStringLiteral("ePosta Gönder"));
    QCOMPARE(w.BitBtn1->width(), onlineAfter ? 75 : 100);
    w.close();
    f.dm().CalismaTipi = true;
}

// Runs the same offline path as stepTByMail, but from the window's own button. The second answer
// declines the mail, so the client has received two attachments while the journal stays empty.
void TestOffline::sendPressGoesOffline()
{
    // Offline, the window's press writes the packages for the mail instead of calling the peer.
    MessagesFixture f;
    f.current(f.twoJobOrders());
    f.dm().CalismaTipi = false;
    f.fx->ports.mail->present = true;
    TfrmMessages w;
    w.show();
    w.importItems->button(0)->click();
    f.dialogs().answers << true << false; // the step's question, then the mail not sent
    w.BitBtn1Click();
    QVERIFY(f.peer->requests.isEmpty());
    QCOMPARE(f.fx->ports.mail->sent.size(), 1);
    QCOMPARE(f.fx->ports.mail->sent.first().attachments.size(), 2);
    QCOMPARE(f.count("VLQ_Message"), 0);
    w.close();
    f.dm().CalismaTipi = true;
}

namespace {
// The contrast of two colours as the accessibility guidelines measure it (1 to 21).
double contrast(const QColor &a, const QColor &b)
{
    // Relative luminance: each channel is turned back from its gamma-coded value into linear light
    // and then weighted, green most and blue least. Pure red keeps only its own weight, 0.2126.
    const auto luminance = [](const QColor &c) {
        const auto channel = [](double v) { return v <= 0.03928 ? v / 12.92 : std::pow((v + 0.055) / 1.055, 2.4); };
        return 0.2126 * channel(c.redF()) + 0.7152 * channel(c.greenF()) + 0.0722 * channel(c.blueF());
    };
    const double la = luminance(a), lb = luminance(b);
    // Taking the larger luminance on top makes the order of the arguments irrelevant, and the
    // added 0.05 keeps the division defined for black. On pure red, black text gives 0.2626 /
    // 0.05, about 5.25, while white gives 1.05 / 0.2626, about 4.0.
    return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}
} // namespace

// The rows bring up the window with different sets of open and closed controls, because enabled
// and disabled captions take their colour from different palette groups and both must pass.
void TestOffline::offlineColoursKeepLabelsReadable_data()
{
    QTest::addColumn<QString>("type");
    QTest::addColumn<QString>("regime");
    QTest::addColumn<int>("superUser");
    QTest::newRow("import") << "NCTS" << "NCTS" << 1;
    QTest::newRow("regime 9999: steps 6 and 7 closed") << "ANTREPO" << "9999" << 1;
    QTest::newRow("export") << "IHRACAT (EX)" << "1000" << 1;
    QTest::newRow("without full rights: the boxes closed") << "NCTS" << "NCTS" << 0;
}

void TestOffline::offlineColoursKeepLabelsReadable()
{
    // Offline the window is red; every caption drawn on it, enabled or not,
    // stays readable against it.
    QFETCH(QString, type);
    QFETCH(QString, regime);
    QFETCH(int, superUser);
    MessagesFixture f;
    f.current(f.preDeclaration(type, regime));
    f.dm().SuperKullanici = superUser;
    f.dm().CalismaTipi = false;
    TfrmMessages w;
    w.show();
    QVERIFY(QTest::qWaitForWindowExposed(&w));
    const QColor background = w.palette().color(QPalette::Window);
    QCOMPARE(background, QColor(Qt::red));
    QStringList unreadable;
    const auto check = [&](QWidget *widget, const QString &text) {
        if (!widget->isVisibleTo(&w) || text.trimmed().isEmpty())
            return;
        // Only what is drawn on the window's own background.
        for (QWidget *p = widget->parentWidget(); p && p != &w; p = p->parentWidget())
            if (p->autoFillBackground() || qobject_cast<QAbstractScrollArea *>(p))
                return;
        // The palette group is named outright instead of using the current one, so the result does
        // not depend on whether the test window happens to be the active window on the desktop.
        const QPalette::ColorGroup group = widget->isEnabled() ? QPalette::Active : QPalette::Disabled;
        const QColor ink = widget->palette().color(group, widget->foregroundRole());
        // With the red background this limit lets black through at about 5.25 and catches white at
        // about 4.0. Failures are collected rather than asserted here, so one run names every
        // caption that is too faint.
        if (contrast(ink, background) < 4.5)
            unreadable << QStringLiteral("%1 \"%2\" (%3)").arg(widget->objectName(), text, ink.name());
    };
    for (QLabel *l : w.findChildren<QLabel *>())
        check(l, l->text());
    // Push buttons paint their own face, so their text does not stand on the red. Check boxes and
    // radio buttons draw the caption straight on the window.
    for (QAbstractButton *b : w.findChildren<QAbstractButton *>())
        if (qobject_cast<QCheckBox *>(b) || qobject_cast<QRadioButton *>(b))
            check(b, b->text());
    for (QGroupBox *g : w.findChildren<QGroupBox *>())
        check(g, g->title());
    QVERIFY2(unreadable.isEmpty(), qPrintable(unreadable.join(QStringLiteral("; "))));
    w.close();
    f.dm().CalismaTipi = true;
}

void TestOffline::blockedPackageStaysHome()
{
    // Step 2 of a "99" regime whose first line meets a registration before
    // its summary declaration: the package is refused offline as online,
    // with the same box, and nothing goes into the mail or the journal.
    MessagesFixture f;
    f.dm().CalismaTipi = false;
    f.fx->ports.mail->present = true;
    const int id = f.twoJobOrders();
    f.db().execute(QStringLiteral("UPDATE VLQ_PreDeclaration SET cpcCode = '9900', TovanDosyaID = 0"));
    QSqlQuery lines = f.db().exec(QStringLiteral("SELECT PreDeclarationLineID FROM VLQ_PreDeclarationLine "
                                                 "ORDER BY PreDeclarationLineID"));
    // The first line gets "AN" and then "SD", in that order; the later lines get only "SD". The
    // one wrongly ordered line is enough to hold back the package of J1.
    for (bool first = true; lines.next(); first = false) {
        if (first)
            f.registration(lines.value(0).toInt(), QStringLiteral("AN"));
        f.registration(lines.value(0).toInt(), QStringLiteral("SD"));
    }
    ScriptedMessageUi ui;
    // The sender is kept in the test itself, unlike in stepTOffline, so that its package list can
    // still be read after the step.
    OfflineSender sender(ui);
    StepRun run;
    run.pd = f.current(id);
    run.jobOrder = QStringLiteral("J1");
    run.ui = &ui;
    run.sender = &sender;
    run.runFlag = true;
    stepIIT67(run, QStringLiteral("S2"), QStringLiteral("Step 2"));

    // The whole list of boxes is compared, so the refusal must be the only one. No answer was
    // queued, since the question about the mail must not come up.
    QCOMPARE(f.dialogs().texts(), QStringList{QStringLiteral("\r\nÖzet Beyan : eksik! (Mesag gönderilemez)...")});
    QVERIFY(f.fx->ports.mail->sent.isEmpty());
    QVERIFY(sender.packages().isEmpty());
    QCOMPARE(f.count("VLQ_Message"), 0);
    // The step must not count as done either: a refused package leaves no step mark on the
    // pre-declaration.
    QVERIFY(steps::stepMarks(id).isEmpty());
}

QTEST_MAIN(TestOffline)
#include "tst_offline.moc"
