/*
 * Drives the logon dialog with its dialogs and domain accounts scripted, and checks which user
 * ends up logged on, which message appears and where the focus goes. A fresh data module with
 * three users is built before each data row and dropped after it, so neither failed tries nor a
 * logon carries over. Most cases open TfrmLogon directly on that module and then read the logon
 * result back from it. The last case goes through the whole startup sequence on a second module,
 * for which it swaps the global startup hooks and the DM1 pointer and then puts them back.
 */
#include "core/cipher.h"
#include "core/logon/formLogon.h"
#include "core/db/schema.h"
#include "core/startup.h"
#include "tests/core/dmfixture.h"
#include "tests/support/scriptedports.h"

#include <QApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

namespace {
// The stored password is made with this key, and the data module needs the same key to recognise
// it, so both take it from here.
const QString UserKey = QStringLiteral("482913");
// Expected for the first five failed presses; from the sixth press NoTriesLeft takes its place.
const QString WrongPassword = QStringLiteral("HATA: Hatalı şifre girişi!");
const QString NoTriesLeft = QStringLiteral("HATA: Kullanıcı adı ve şifre deneme hakkınız dolmuştur...");

// Types text key by key, Turkish letters included.
void type(QWidget *w, const QString &text)
{
    // The letter travels only in the event's text, with Key_unknown as the key code, because
    // letters such as ş or İ have no plain ASCII key to press. Sending is synchronous, so the
    // field has handled a letter before the next one arrives.
    for (QChar c : text) {
        QKeyEvent press(QEvent::KeyPress, Qt::Key_unknown, Qt::NoModifier, QString(c));
        QApplication::sendEvent(w, &press);
        QKeyEvent release(QEvent::KeyRelease, Qt::Key_unknown, Qt::NoModifier, QString(c));
        QApplication::sendEvent(w, &release);
    }
}
} // namespace

// Qt Test pairs each slot with the one of the same name ending in _data and runs it once for each
// row. It calls init and cleanup around each row, but initTestCase only once.
class TestLogon : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void initTestCase();
    void init();
    void cleanup();
    void attempt_data();
    void attempt();
    void sixthPressEnds();
    void automaticLogon_data();
    void automaticLogon();
    void commandLinePasswordLeavesTheProcessList_data();
    void commandLinePasswordLeavesTheProcessList();
    void desktopUserProposed_data();
    void desktopUserProposed();
    void labelsAndTyping();
    void startupOutcome_data();
    void startupOutcome();

private:
    std::unique_ptr<DmFixture> f;
    std::unique_ptr<ScriptedPorts> ports;
    int ali = 0;
};

// The period is global to the process, so it is set before any password is encrypted.
// startupOutcome writes the same value into its key file through Cipher::counterPeriod().
void TestLogon::initTestCase() { Cipher::setCounterPeriod(23456); }

void TestLogon::init()
{
    f = std::make_unique<DmFixture>();
    ports = std::make_unique<ScriptedPorts>();
    f->dm.Kripto.userKey = UserKey;
    ali = f->addUser(QStringLiteral("ALI"), QStringLiteral("Ali Veli"), SifreleCoz(QStringLiteral("GİZLİ1"), UserKey, true), 1);
    f->addUser(QStringLiteral("BOS"), QStringLiteral("Şifresiz"), QString(), 0);
    // A domain user has no stored password; the account that the scripted port knows as domain,
    // backslash and name decides instead.
    f->addUser(QStringLiteral("ETKI"), QStringLiteral("Etki Alanı"), QString(), 0, true, QStringLiteral("OFIS"));
    ports->auth->accounts.insert(QStringLiteral("OFIS\\ETKI"), QStringLiteral("Alan-Parola"));
}

void TestLogon::cleanup()
{
    // Released in the reverse order of init, so the fixture outlives the ports that were set up
    // after it.
    ports.reset();
    f.reset();
}

void TestLogon::attempt_data()
{
    QTest::addColumn<QString>("user");
    QTest::addColumn<QString>("password");
    QTest::addColumn<QString>("message"); // empty: logged on
    QTest::addColumn<QString>("focus");   // the field focused after a failure
    QTest::newRow("wrong password") << "ALI" << "gizli2" << WrongPassword << "edtSifre";
    QTest::newRow("correct, typed in lower case") << "ALI" << "gizli1" << QString() << QString();
    QTest::newRow("unknown user") << "VELI" << "x" << QStringLiteral("HATA: Bu isimde bir kullanıcı tanımlı değil!")
                                  << "edtKullanici";
    QTest::newRow("blank user") << "   " << "x" << QStringLiteral("HATA: Kullanıcı adı boş geçilemez!") << "edtKullanici";
    QTest::newRow("domain user, right password, no stored one") << "ETKI" << "Alan-Parola" << QString() << QString();
    // Differs from the accepted domain password only in case: unlike the stored password, a domain
    // password is passed on as typed.
    QTest::newRow("domain user, wrong password")
        << "ETKI" << "alan-parola"
        << QStringLiteral("HATA: Kullanıcı adı veya parola yanlış. (Windows Etki Alanı: OFIS)") << "edtSifre";
    // Both the stored and the entered password are empty here, so a bare comparison would find
    // them equal and let the user in.
    QTest::newRow("no stored password is never a match") << "BOS" << "" << WrongPassword << "edtSifre";
}

void TestLogon::attempt()
{
    QFETCH(QString, user);
    QFETCH(QString, password);
    QFETCH(QString, message);
    QFETCH(QString, focus);
    TfrmLogon w(f->dm, {});
    w.show();
    QVERIFY(QTest::qWaitForWindowExposed(&w));
    w.kullanici()->setText(user);
    w.sifre()->setText(password);
    w.tamam()->click();
    if (message.isEmpty()) {
        // An empty message stands for success: no dialog was shown, the window closed by itself
        // and the module holds the user.
        QVERIFY(ports->dialogs->shown.isEmpty());
        QVERIFY(f->dm.LogonOK);
        QVERIFY(!w.isVisible());
        QCOMPARE(f->dm.KullaniciLOGON, user);
        // ALI is the one user created with 1 as the fourth argument of addUser; the domain user
        // has 0 there.
        QCOMPARE(f->dm.SuperKullanici, user == u"ALI" ? 1 : 0);
        QVERIFY(f->dm.KullaniciId > 0);
    } else {
        QCOMPARE(ports->dialogs->texts(), QStringList{message});
        QVERIFY(!f->dm.LogonOK);
        QVERIFY(w.isVisible());
        // Compares object names, with an empty name if nothing has the focus, so that a failure
        // prints a readable name instead of a pointer.
        QCOMPARE(QApplication::focusWidget() ? QApplication::focusWidget()->objectName() : QString(), focus);
    }
}

void TestLogon::sixthPressEnds()
{
    TfrmLogon w(f->dm, {});
    w.show();
    w.kullanici()->setText(QStringLiteral("ALI"));
    w.sifre()->setText(QStringLiteral("yanlis"));
    // Uses up the five tries. The dialog must survive the fifth failure, and it is the next press
    // that ends it.
    for (int i = 0; i < 5; ++i)
        w.tamam()->click();
    QVERIFY(w.isVisible());
    w.sifre()->setText(QStringLiteral("gizli1")); // even the right password is too late now
    w.tamam()->click();
    QCOMPARE(ports->dialogs->texts(), (QStringList{WrongPassword, WrongPassword, WrongPassword, WrongPassword,
                                                   WrongPassword, NoTriesLeft}));
    QVERIFY(!w.isVisible());
    // The dialog ends as rejected and not merely hidden, so a caller that looks at the result sees
    // a refusal.
    QCOMPARE(w.result(), int(QDialog::Rejected));
    QVERIFY(!f->dm.LogonOK);
}

void TestLogon::automaticLogon_data()
{
    QTest::addColumn<QStringList>("args");
    QTest::addColumn<bool>("loggedOn");
    QTest::addColumn<QString>("userField");
    QTest::newRow("user and password") << QStringList{"ALI", "gizli1"} << true << "ALI";
    QTest::newRow("password from the standard input") << QStringList{"ALI", "-"} << true << "ALI";
    QTest::newRow("user only: waits for the password") << QStringList{"ALI"} << false << "ALI";
    // The first argument is a path setting here, so the user field stays empty, no logon is tried
    // and no message appears, although a valid password follows.
    QTest::newRow("Path: argument is no user") << QStringList{"Path:/tmp/x/", "gizli1"} << false << "";
    QTest::newRow("wrong password stays open") << QStringList{"ALI", "yanlis"} << false << "ALI";
}

void TestLogon::automaticLogon()
{
    QFETCH(QStringList, args);
    QFETCH(bool, loggedOn);
    QFETCH(QString, userField);
    // The last argument stands in for reading the standard input. It returns the right password,
    // so the "-" row can log on, while the row with only a user shows that it isn't used unasked.
    TfrmLogon w(f->dm, args, nullptr, [] { return QStringLiteral("gizli1"); });
    // Checked before show(): the constructor has already taken the user from the arguments, while
    // the logon itself waits for the timer.
    QCOMPARE(w.kullanici()->text(), userField);
    w.show();
    QTest::qWait(700); // the dialog's own 500 ms timer
    QCOMPARE(f->dm.LogonOK, loggedOn);
    QCOMPARE(w.isVisible(), !loggedOn);
    if (args == QStringList{"ALI", "yanlis"})
        QCOMPARE(ports->dialogs->texts(), QStringList{WrongPassword});
    else
        QVERIFY(ports->dialogs->shown.isEmpty());
}

// The bytes the process list shows: the password among them is overwritten
// as soon as the arguments are taken; the logon still gets it.
void TestLogon::commandLinePasswordLeavesTheProcessList_data()
{
    QTest::addColumn<QStringList>("args");
    QTest::addColumn<QStringList>("shown"); // the arguments as the process list shows them after
    QTest::newRow("user and password") << QStringList{"ALI", "gizli1"} << QStringList{"ALI", ""};
    // In UTF-8 these letters take two bytes each, so "şİfre" has 5 characters but 7 bytes.
    // Overwriting by character count would leave its tail readable.
    QTest::newRow("Turkish letters") << QStringList{"ALİ", "şİfre"} << QStringList{"ALİ", ""};
    QTest::newRow("password from the standard input") << QStringList{"ALI", "-"} << QStringList{"ALI", "-"};
    QTest::newRow("user only") << QStringList{"ALI"} << QStringList{"ALI"};
    QTest::newRow("Path: argument") << QStringList{"Path:/tmp/x/", "gizli1"} << QStringList{"Path:/tmp/x/", "gizli1"};
}

void TestLogon::commandLinePasswordLeavesTheProcessList()
{
    QFETCH(QStringList, args);
    QFETCH(QStringList, shown);
    // Imitates the argument block of a process, with the program name at index 0. That is why
    // memory[i] belongs to args[i - 1] further down.
    QList<QByteArray> memory{QByteArray("valdrest")};
    for (const QString &a : args)
        memory << a.toLocal8Bit();
    QList<char *> argv;
    // The pointers lead straight into the byte arrays, so the list must not be changed or copied
    // between here and the reading back.
    for (QByteArray &m : memory)
        argv << m.data();
    ProgramArgumanlariniAl(args, int(argv.size()), argv.data());
    QStringList after;
    for (int i = 1; i < memory.size(); ++i) {
        after << QString::fromLocal8Bit(memory[i].constData()); // up to the first zero byte
        QCOMPARE(memory[i].size(), args[i - 1].toLocal8Bit().size()); // overwritten in place, nothing beyond
    }
    QCOMPARE(after, shown);
    // A password position is reported exactly in the rows where something was overwritten. A "-"
    // counts as no password and stays visible.
    QCOMPARE(SifreArgumani(args) >= 0, shown != args);
}

void TestLogon::desktopUserProposed_data()
{
    QTest::addColumn<bool>("offered");
    QTest::addColumn<QString>("desktopUser");
    QTest::addColumn<QString>("userField");
    QTest::addColumn<bool>("locked");
    QTest::newRow("plain user: fixed") << true << "BOS" << "BOS" << true;
    QTest::newRow("unknown desktop user: fixed") << true << "kimse" << "kimse" << true;
    // ALI has full rights and may therefore log on as somebody else, so the proposed name stays
    // editable.
    QTest::newRow("full-rights user: editable") << true << "ALI" << "ALI" << false;
    QTest::newRow("not offered") << false << "BOS" << "" << false;
}

void TestLogon::desktopUserProposed()
{
    QFETCH(bool, offered);
    QFETCH(QString, desktopUser);
    QFETCH(QString, userField);
    QFETCH(bool, locked);
    f->dm.DOMAINUSERKULLANILACAK = offered;
    ports->auth->desktopUser = desktopUser;
    TfrmLogon w(f->dm, {});
    w.show();
    QVERIFY(QTest::qWaitForWindowActive(&w));
    QCOMPARE(w.kullanici()->text(), userField);
    QCOMPARE(w.kullanici()->isReadOnly(), locked);
    if (!offered)
        return;
    QCOMPARE(QApplication::focusWidget(), w.sifre());
    // Ctrl+Alt+U releases a fixed user name: the field becomes writable and can take the focus
    // again. If it was locked, the focus also moves there from the password.
    QTest::keyClick(&w, Qt::Key_U, Qt::ControlModifier | Qt::AltModifier);
    QVERIFY(!w.kullanici()->isReadOnly());
    QCOMPARE(w.kullanici()->focusPolicy(), Qt::StrongFocus);
    if (locked)
        QCOMPARE(QApplication::focusWidget(), w.kullanici());
}

void TestLogon::labelsAndTyping()
{
    // The value 2 gives the live label and 0 the test label. Each dialog is built after the change
    // because the label is checked without showing it.
    f->dm.TestProd = 2;
    f->dm.LOKASYONADI = QStringLiteral("MERKEZ");
    TfrmLogon live(f->dm, {});
    QCOMPARE(live.ortam()->text(), QStringLiteral("CANLI"));
    QCOMPARE(live.lokasyon()->text(), QStringLiteral("MERKEZ"));
    QCOMPARE(live.windowTitle(), QStringLiteral("Tovan Valdrest Kullanıcı Girişi"));
    f->dm.TestProd = 0;
    TfrmLogon test(f->dm, {});
    QCOMPARE(test.ortam()->text(), QStringLiteral("TEST"));

    test.show();
    QVERIFY(QTest::qWaitForWindowActive(&test));
    test.kullanici()->setFocus();
    // Typing goes through key events, where the field upper-cases: i becomes İ and ı becomes I,
    // while é, which is not a Turkish letter, stays as it is.
    type(test.kullanici(), QStringLiteral("işçı-ée"));
    QCOMPARE(test.kullanici()->text(), QStringLiteral("İŞÇI-éE"));
    // The password field keeps the case as typed, which the case-sensitive domain passwords depend
    // on.
    type(test.sifre(), QStringLiteral("abc"));
    QCOMPARE(test.sifre()->text(), QStringLiteral("abc"));
}

void TestLogon::startupOutcome_data()
{
    QTest::addColumn<QStringList>("args");
    QTest::addColumn<QString>("action"); // what the user does in the open dialog
    QTest::addColumn<bool>("runs");
    QTest::newRow("automatic logon") << QStringList{"ALI", "gizli1"} << "" << true;
    QTest::newRow("cancelled") << QStringList() << "cancel" << false;
    QTest::newRow("sixth press") << QStringList() << "six wrong" << false;
}

void TestLogon::startupOutcome()
{
    QFETCH(QStringList, args);
    QFETCH(QString, action);
    QFETCH(bool, runs);
    const QString appPath = f->dir.filePath(QStringLiteral("app")) + u'/';
    QVERIFY(QDir().mkpath(appPath));
    writeKripto(appPath, UserKey, QStringLiteral("QWER"), Cipher::counterPeriod());
    const QString key = SifreleCoz(QStringLiteral("GİZLİ1"), UserKey, true);
    // A full copy of the global hooks. The reference on the next line changes the originals, so
    // without this copy later tests would run with these lambdas.
    StartupHooks saved = startupHooks();
    StartupHooks &h = startupHooks();
    h.declarationProductTables = {};
    // Replaces the schema step with the bare tables and one user. The lock switch is stored as 1,
    // so that it can tell whether startup got past the logon.
    h.schema = [&](Database &db) {
        Schema::createDeclarationProductTables(db);
        db.exec(QStringLiteral("INSERT INTO SABITLER (LOKASYONADI,DOMAINUSERKULLANILACAK,KILITYONETIMI) VALUES ('MERKEZ',0,1)"));
        db.exec(QStringLiteral("INSERT INTO KULLANICI (LOGONADI,ADISOYADI,SIFRE,SUPERUSER,WINDOWSYETKILENDIRME) "
                               "VALUES ('ALI','Ali Veli',?,1,0)"),
                {key});
    };
    h.updater = [](TDM1 &) {};
    h.buildCheck = [](TDM1 &) { return true; };
    h.settings = [](TDM1 &) {};
    h.logon = [&](TDM1 &dm) {
        dm.Kripto.userKey = UserKey;
        KullaniciGirisi(dm, args);
    };

    // Acts on the open dialog; keeps looking until it is there.
    QTimer driver;
    // The modal dialog blocks inside DataModuleCreate, so the user's part has to come from a timer
    // that fires in the dialog's own event loop.
    driver.setInterval(20);
    connect(&driver, &QTimer::timeout, this, [&] {
        auto *w = qobject_cast<TfrmLogon *>(QApplication::activeModalWidget());
        if (!w || action.isEmpty())
            return;
        // Stopped before clicking, so that a later tick can't act on the dialog a second time.
        driver.stop();
        if (action == u"cancel") {
            w->vazgec()->click();
            return;
        }
        w->kullanici()->setText(QStringLiteral("ALI"));
        w->sifre()->setText(QStringLiteral("yanlis"));
        for (int i = 0; i < 6; ++i)
            w->tamam()->click();
    });
    driver.start();

    TDM1 dm;
    DM1 = &dm;
    const bool ok = dm.DataModuleCreate({QStringLiteral("Path:") + appPath}, appPath);
    // Hooks and DM1 are restored before the first check, because a failing QCOMPARE returns at
    // once and would leave DM1 pointing at the local module.
    startupHooks() = saved;
    DM1 = &f->dm;

    QCOMPARE(ok, runs);
    QCOMPARE(dm.LogonOK, runs);
    // The lock switch is read only after a logon.
    QCOMPARE(dm.KILITYONETIMIAKTIF, runs);
    // The location is read even when the logon fails, unlike the lock switch above.
    QCOMPARE(dm.LOKASYONADI, QStringLiteral("MERKEZ"));
    if (runs)
        QCOMPARE(dm.KullaniciADI, QStringLiteral("Ali Veli"));
    if (action == u"six wrong")
        QCOMPARE(ports->dialogs->texts().last(), NoTriesLeft);
}

// The dialogs are widgets and need a full QApplication, which this macro creates.
QTEST_MAIN(TestLogon)
#include "tst_logon.moc"
