/*
 * Checks the two update steps taken before logon: GuncelleUpgradeCheck, which brings the updater
 * from the database to disk, and DerlemeKontrol, which compares the published build with the local
 * program and asks whether to update. Each test row gets a new fixture and new scripted ports,
 * which record started programs and message boxes for the checks. The last test runs both steps
 * through the startup hooks of a second data module, where a declined or absent update leads on to
 * the logon and an accepted one ends startup.
 */
#include "core/db/schema.h"
#include "core/startup.h"
#include "core/updater/formGuncellemeSorusu.h"
#include "core/updater/guncelleme.h"
#include "tests/core/dmfixture.h"
#include "tests/support/scriptedports.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSettings>
#include <QTest>

namespace {
// The 59 seconds put this one second before the next minute, so a comparison that rounded instead
// of cutting would show up in the rows below.
const QDateTime Stored(QDate(2024, 3, 1), QTime(10, 15, 59));
const QString Downloaded = QStringLiteral("\"guncelle.exe\" uygulamasının yeni derlemesi indirildi.");

// The time is set on a second opening, after the content is closed, so that a late flush cannot
// replace it with the current time. That opening is ReadWrite because WriteOnly alone would
// truncate the file. A failed QVERIFY leaves only this helper; the calling test runs on, though it
// is marked as failed.
void writeFile(const QString &path, const QByteArray &content, const QDateTime &time)
{
    QFile f(path);
    QVERIFY(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    f.write(content);
    f.close();
    QVERIFY(f.open(QIODevice::ReadWrite));
    QVERIFY(f.setFileTime(time, QFileDevice::FileModificationTime));
}

// A file that cannot be opened gives a null array, which compares equal to an empty one. Tests
// that must tell a missing file from an empty one ask QFileInfo::exists instead.
QByteArray readFile(const QString &path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}
} // namespace

class TestUpdater : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void init();
    void cleanup();
    void minuteCompare_data();
    void minuteCompare();
    void refresh_data();
    void refresh();
    void buildCheck_data();
    void buildCheck();
    void acceptStartsOnlyTrustedUpdater_data();
    void acceptStartsOnlyTrustedUpdater();
    void questionWindow();
    void startupGoesOnOrEnds_data();
    void startupGoesOnOrEnds();

private:
    QString exeDir() const { return f->dir.filePath(QStringLiteral("bin")); }
    // The file name comes from the settings in the fixture's AppPath and is read again on each
    // call.
    QString updater() const { return QDir(exeDir()).filePath(GuncellemeAyarlariOku(f->dm.AppPath).guncelleyici); }
    QString program() const { return QDir(exeDir()).filePath(GuncellemeAyarlariOku(f->dm.AppPath).program); }
    // EXESIZE takes the given size, not the length of the three-byte EXEFILE, so a test can
    // publish 500 or 5000 bytes without building such a file.
    void publishBuild(qint64 size, const QDateTime &time)
    {
        f->dm.TovanDB.exec(QStringLiteral("INSERT INTO EXEUPGRADE (NAME,EXEFILE,EXESIZE,EXEDATETIME,VERSION) VALUES (?,?,?,?,?)"),
                           {QStringLiteral("Valdrest"), QByteArray("exe"), size, time, QStringLiteral("1.0")});
    }
    std::unique_ptr<DmFixture> f;
    std::unique_ptr<ScriptedPorts> ports;
};

// Runs before every data row, so no published row, file or recorded start carries over to the next
// one. The program folder has to exist before writeFile can create anything in it.
void TestUpdater::init()
{
    f = std::make_unique<DmFixture>();
    ports = std::make_unique<ScriptedPorts>();
    QVERIFY(QDir().mkpath(exeDir()));
}

void TestUpdater::cleanup()
{
    ports.reset();
    f.reset();
}

void TestUpdater::minuteCompare_data()
{
    QTest::addColumn<QDateTime>("a");
    QTest::addColumn<QDateTime>("b");
    QTest::addColumn<bool>("equal");
    const QDate d(2024, 3, 1);
    QTest::newRow("seconds dropped") << QDateTime(d, QTime(10, 15, 59)) << QDateTime(d, QTime(10, 15, 0)) << true;
    // One second apart, yet in different minutes: 10:15:59 is cut to 10:15, not rounded up to
    // 10:16.
    QTest::newRow("not rounded") << QDateTime(d, QTime(10, 15, 59)) << QDateTime(d, QTime(10, 16, 0)) << false;
    QTest::newRow("other day") << QDateTime(d, QTime(10, 15)) << QDateTime(d.addDays(1), QTime(10, 15)) << false;
    // Both sides are at midnight, so only the day can tell them apart.
    QTest::newRow("zero date") << SifirTarih() << QDateTime(d, QTime(0, 0)) << false;
}

void TestUpdater::minuteCompare()
{
    QFETCH(QDateTime, a);
    QFETCH(QDateTime, b);
    QFETCH(bool, equal);
    QCOMPARE(DakikaEsitMi(a, b), equal);
}

void TestUpdater::refresh_data()
{
    QTest::addColumn<bool>("row");
    QTest::addColumn<int>("storedSize");
    QTest::addColumn<QByteArray>("blob");     // null: a NULL column
    QTest::addColumn<QByteArray>("onDisk");   // null: no file
    QTest::addColumn<QTime>("diskTime");
    QTest::addColumn<bool>("written");
    QTest::addColumn<QStringList>("shown");
    const QByteArray fresh("NEW-UPDATER!");       // 12 bytes
    // As long as the published content, so size cannot separate the two and only the minute
    // decides. The bytes then show which file is on disk.
    const QByteArray same("OLD-UPDATER!");        // 12 bytes
    QTest::newRow("missing: written") << true << 12 << fresh << QByteArray() << QTime() << true << QStringList{Downloaded};
    QTest::newRow("same size and minute: left alone")
        << true << 12 << fresh << same << QTime(10, 15, 0) << false << QStringList();
    // The stored time is 10:15:59, so a file from 10:16:00 counts as different although it is one
    // second newer.
    QTest::newRow("next minute: written") << true << 12 << fresh << same << QTime(10, 16, 0) << true << QStringList{Downloaded};
    QTest::newRow("other size: written") << true << 12 << fresh << QByteArray("OLD") << QTime(10, 15, 30) << true
                                         << QStringList{Downloaded};
    // Size (3 against 10) and time (9:00 against 10:15) both differ, and still the file stays. A
    // stored size of 10 is the highest that does not replace an existing file; the next row shows
    // that it does not hold back a missing one.
    QTest::newRow("stored size 10 or less, file present: left alone")
        << true << 10 << fresh << QByteArray("OLD") << QTime(9, 0) << false << QStringList();
    QTest::newRow("stored size 10 or less, file missing: written")
        << true << 10 << fresh << QByteArray() << QTime() << true << QStringList{Downloaded};
    QTest::newRow("nothing published, file missing: no box, no empty file")
        << false << 0 << QByteArray() << QByteArray() << QTime() << false << QStringList();
    // Unlike the row above, the table has an entry here, but its content column is NULL.
    QTest::newRow("null updater, file missing: no box") << true << 0 << QByteArray() << QByteArray() << QTime() << false
                                                         << QStringList();
}

// Sets up the database row and the file on disk, runs the check once, then compares the boxes
// shown and the file left behind. When nothing is to be written, the file must be as before: the
// same bytes, or still absent.
void TestUpdater::refresh()
{
    QFETCH(bool, row);
    QFETCH(int, storedSize);
    QFETCH(QByteArray, blob);
    QFETCH(QByteArray, onDisk);
    QFETCH(QTime, diskTime);
    QFETCH(bool, written);
    QFETCH(QStringList, shown);
    // A null blob is bound as a typed null variant, so the column receives NULL and not an empty
    // value.
    if (row)
        f->dm.TovanDB.exec(QStringLiteral("INSERT INTO ACTIVKEY (GUNCELLEEXE,GUNCELLEEXESIZE,GUNCELLEEXEDATETIME) VALUES (?,?,?)"),
                           {blob.isNull() ? QVariant(QMetaType::fromType<QByteArray>()) : QVariant(blob), storedSize, Stored});
    if (!onDisk.isNull())
        writeFile(updater(), onDisk, QDateTime(Stored.date(), diskTime));

    GuncelleUpgradeCheck(f->dm, exeDir());

    QCOMPARE(ports->dialogs->texts(), shown);
    if (written) {
        QCOMPARE(readFile(updater()), blob);
        // The stored time at the file-date format's two-second resolution.
        QCOMPARE(QFileInfo(updater()).lastModified(), QDateTime(Stored.date(), QTime(10, 15, 58)));
        QVERIFY(QFileInfo(updater()).isExecutable());
    } else {
        QCOMPARE(QFileInfo::exists(updater()), !onDisk.isNull());
        if (!onDisk.isNull())
            QCOMPARE(readFile(updater()), onDisk);
    }
}

void TestUpdater::buildCheck_data()
{
    QTest::addColumn<bool>("row");
    QTest::addColumn<int>("exeSize");
    QTest::addColumn<QTime>("exeTime");
    QTest::addColumn<int>("localSize"); // -1: no program file
    QTest::addColumn<QTime>("localTime");
    QTest::addColumn<bool>("asked");
    QTest::newRow("nothing published") << false << 0 << QTime() << 500 << QTime(10, 15) << false;
    QTest::newRow("same size and minute") << true << 500 << QTime(10, 15, 59) << 500 << QTime(10, 15, 0) << false;
    QTest::newRow("other size, same minute") << true << 501 << QTime(10, 15, 59) << 500 << QTime(10, 15, 0) << true;
    // The sizes 100 and 500 differ, but a published size of 100 or less is not compared, and the
    // minutes agree.
    QTest::newRow("size 100 or less: only times decide") << true << 100 << QTime(10, 15) << 500 << QTime(10, 15) << false;
    // The sizes agree here, so the question comes from the minute alone.
    QTest::newRow("size 100 or less, other minute") << true << 100 << QTime(10, 15) << 100 << QTime(10, 16) << true;
    QTest::newRow("program file missing") << true << 500 << QTime(10, 15) << -1 << QTime() << true;
}

// The answer is No in every row, so startup must go on and nothing may be started. What varies is
// whether the question is put at all, which is counted through the callback.
void TestUpdater::buildCheck()
{
    QFETCH(bool, row);
    QFETCH(int, exeSize);
    QFETCH(QTime, exeTime);
    QFETCH(int, localSize);
    QFETCH(QTime, localTime);
    QFETCH(bool, asked);
    if (row)
        publishBuild(exeSize, QDateTime(Stored.date(), exeTime));
    // An entry under another name, which the check must pass over. Its date in 2000 matches no
    // local file, so taking it for the program would raise a question in the row where nothing is
    // published.
    f->dm.TovanDB.exec(QStringLiteral("INSERT INTO EXEUPGRADE (NAME,EXESIZE,EXEDATETIME) VALUES ('Guncelle',5,'2000-01-01')"));
    if (localSize >= 0)
        writeFile(program(), QByteArray(localSize, 'x'), QDateTime(Stored.date(), localTime));

    QStringList questions;
    const bool goesOn = DerlemeKontrol(f->dm, exeDir(), [&](const QString &text) {
        questions << text;
        return false; // "&Hayır"
    });
    QVERIFY(goesOn);
    QCOMPARE(questions.size(), asked ? 1 : 0);
    QVERIFY(ports->launcher->started.isEmpty());
    if (asked && localSize < 0) {
        // The full text is compared only for the missing program, whose local side is fixed: size
        // -1 and the zero date, printed as 30.12.1899. The heading is the path of the running
        // executable, here the test itself, not program().
        QCOMPARE(questions[0], QCoreApplication::applicationFilePath()
                                   + QStringLiteral("\n\nDiskteki dosya boyu     : -1 bytes\n"
                                                    "Diskteki dosya tarihi   : 30.12.1899 00:00:00\n\n"
                                                    "Sunucudaki dosya boyu   : 500 bytes\n"
                                                    "Sunucudaki dosya tarihi : 01.03.2024 10:15:00"));
    }
}

void TestUpdater::acceptStartsOnlyTrustedUpdater_data()
{
    QTest::addColumn<QString>("trusted"); // "match", "other" or "none"
    QTest::addColumn<bool>("started");
    QTest::addColumn<QString>("refusal");
    QTest::newRow("verified") << "match" << true << QString();
    QTest::newRow("checksum differs")
        << "other" << false
        << QStringLiteral("HATA: Güncelleme programı doğrulanamadığı için başlatılmadı. Dosyanın özeti kurulum "
                          "ayarlarındaki (Guncelleme.ini) özetle uyuşmuyor.");
    QTest::newRow("no trusted checksum")
        << "none" << false
        << QStringLiteral("HATA: Güncelleme programı doğrulanamadığı için başlatılmadı. Kurulum ayarlarında "
                          "(Guncelleme.ini) güvenilen özet tanımlı değil.");
}

// A build is published and no program file exists, so the question is certain to come and is
// answered with Yes. The updater starts only if its SHA-256 matches the one in the settings. A
// refusal shows one box and lets startup go on, so the return value is the opposite of started.
void TestUpdater::acceptStartsOnlyTrustedUpdater()
{
    QFETCH(QString, trusted);
    QFETCH(bool, started);
    QFETCH(QString, refusal);
    const QByteArray content("TRUSTED-UPDATER");
    writeFile(updater(), content, Stored);
    publishBuild(5000, Stored);
    if (trusted != u"none") {
        // The settings object lives only in this block. Its destructor writes the file, which must
        // be on disk before DerlemeKontrol reads it.
        QSettings ini(f->dm.AppPath + QStringLiteral("Guncelleme.ini"), QSettings::IniFormat);
        // The checksum is written in upper case here and in lower case in startupGoesOnOrEnds, so
        // the comparison has to accept both.
        ini.setValue(QStringLiteral("Guncelleme/GuncelleyiciSHA256"),
                     trusted == u"match" ? QString::fromLatin1(QCryptographicHash::hash(content, QCryptographicHash::Sha256).toHex().toUpper())
                                         : QString(64, u'0'));
    }
    const bool goesOn = DerlemeKontrol(f->dm, exeDir(), [](const QString &) { return true; }); // "&EVET"
    QCOMPARE(goesOn, !started);
    if (started) {
        QCOMPARE(ports->launcher->started.size(), 1);
        QCOMPARE(ports->launcher->started[0].first, updater());
        QCOMPARE(ports->launcher->started[0].second, (QStringList{QStringLiteral("AUTO"), QStringLiteral("VALDREST")}));
        QVERIFY(ports->dialogs->shown.isEmpty());
    } else {
        QVERIFY(ports->launcher->started.isEmpty());
        QCOMPARE(ports->dialogs->texts(), QStringList{refusal});
    }
}

// Each way of closing gets a window of its own, so GuncellemeYap cannot keep a value from an
// earlier answer. Enter must set it, while the No button and Escape must leave it false; all three
// close the window.
void TestUpdater::questionWindow()
{
    {
        TfrmGuncellemeSorusu w;
        QCOMPARE(w.windowTitle(), QStringLiteral("Yeni Derleme"));
        QVERIFY(w.evet()->isDefault());
        QVERIFY(w.bilgi()->isReadOnly());
        w.show();
        QTest::keyClick(&w, Qt::Key_Return); // the default button
        QVERIFY(w.GuncellemeYap);
        QVERIFY(!w.isVisible());
    }
    {
        TfrmGuncellemeSorusu w;
        w.show();
        w.hayir()->click();
        QVERIFY(!w.GuncellemeYap);
        QVERIFY(!w.isVisible());
    }
    {
        TfrmGuncellemeSorusu w;
        w.show();
        QTest::keyClick(&w, Qt::Key_Escape);
        QVERIFY(!w.GuncellemeYap);
        QVERIFY(!w.isVisible());
    }
}

void TestUpdater::startupGoesOnOrEnds_data()
{
    QTest::addColumn<bool>("published");
    QTest::addColumn<bool>("update");
    QTest::newRow("&Hayır: the logon follows") << true << false;
    QTest::newRow("&EVET: the updater starts, no logon") << true << true;
    // The answer would be Yes, so an unwanted question would start the updater or show a refusal,
    // and the checks at the end would notice.
    QTest::newRow("nothing published: no box, the logon follows") << false << true;
}

// Runs the whole startup of a second data module with its own database. The updater still goes to
// the fixture's exeDir(), and updater() takes its name from the fixture's settings, so both
// settings folders must lead to the same file name.
void TestUpdater::startupGoesOnOrEnds()
{
    QFETCH(bool, published);
    QFETCH(bool, update);
    // A program folder of its own; the data module opens its embedded database there.
    const QString appPath = f->dir.filePath(QStringLiteral("app")) + u'/';
    QVERIFY(QDir().mkpath(appPath));
    writeKripto(appPath);
    const QByteArray content("UPDATER-FROM-DB");
    {
        QSettings ini(appPath + QStringLiteral("Guncelleme.ini"), QSettings::IniFormat);
        ini.setValue(QStringLiteral("Guncelleme/GuncelleyiciSHA256"),
                     QString::fromLatin1(QCryptographicHash::hash(content, QCryptographicHash::Sha256).toHex()));
    }
    // A copy of the whole set, taken before the reference below starts changing the shared hooks.
    StartupHooks saved = startupHooks();
    bool logonRan = false;
    StartupHooks &h = startupHooks();
    h.declarationProductTables = {};
    // Fills the database before the update steps read it. The updater goes into ACTIVKEY and the
    // program build into EXEUPGRADE. No program file exists in exeDir(), so the published build
    // always leads to the question.
    h.schema = [&](Database &db) {
        Schema::createDeclarationProductTables(db);
        if (!published)
            return; // the embedded default as it comes
        db.exec(QStringLiteral("INSERT INTO ACTIVKEY (GUNCELLEEXE,GUNCELLEEXESIZE,GUNCELLEEXEDATETIME) VALUES (?,?,?)"),
                {content, int(content.size()), Stored});
        db.exec(QStringLiteral("INSERT INTO EXEUPGRADE (NAME,EXESIZE,EXEDATETIME) VALUES ('Valdrest', 9000, ?)"), {Stored});
    };
    h.updater = [&](TDM1 &dm) { GuncelleUpgradeCheck(dm, exeDir()); };
    h.buildCheck = [&](TDM1 &dm) { return DerlemeKontrol(dm, exeDir(), [&](const QString &) { return update; }); };
    h.settings = [](TDM1 &) {};
    h.logon = [&](TDM1 &dm) {
        logonRan = true;
        dm.LogonOK = true;
    };

    TDM1 dm;
    DM1 = &dm;
    const bool ok = dm.DataModuleCreate({QStringLiteral("Path:") + appPath}, exeDir());
    // The hooks hold references to local variables and DM1 points to a local object. Both are put
    // back before the first comparison, because a failing QCOMPARE returns at once and would leave
    // them dangling for later code.
    startupHooks() = saved;
    DM1 = &f->dm;

    const bool ends = published && update;
    QCOMPARE(ok, !ends);
    QCOMPARE(logonRan, !ends);
    QCOMPARE(ports->launcher->started.size(), ends ? 1 : 0);
    if (published) {
        QCOMPARE(readFile(updater()), content); // the updater was refreshed first
        // The download notice is the only box, even when the updater is started: its checksum
        // matches the one written to the settings above.
        QCOMPARE(ports->dialogs->texts(), QStringList{Downloaded});
    } else {
        QVERIFY(!QFileInfo::exists(updater()));
        QCOMPARE(ports->dialogs->texts(), QStringList());
    }
}

QTEST_MAIN(TestUpdater)
#include "tst_updater.moc"
