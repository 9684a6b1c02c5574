/*
 * Checks the settings row in VLQ_SABITLER and the web service password kept in it.
 * VarsayilanSabitlerEkle() must leave one default row even when two programs start together.
 * WebServisSifresiSakla() turns a clear password into text marked {VS1} and WebServisSifresiCoz()
 * turns it back, both with the cipher settings that init() puts into the data module.
 * ServisKimlikleriniYukle() brings user and password from the row into RioUser and RioPassword.
 */
#include "core/cipher.h"
#include "core/settings.h"
#include "tests/core/dmfixture.h"

#include <QThread>
#include <atomic>
#include <barrier>

class TestSettings : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void init();
    void cleanup() { f.reset(); }
    void defaultRowOnceWhenTwoWorkstationsStart();
    void servicePasswordIsStoredProtected_data();
    void servicePasswordIsStoredProtected();
    void protectionNeedsTheCipherSettings();
    void credentialsAreReadForTheServices();
    void clearPasswordOfEarlierDaysIsTakenOver();

private:
    int rows() { return f->dm.TovanDB.scalar(QStringLiteral("SELECT COUNT(*) FROM VLQ_SABITLER")).toInt(); }
    std::unique_ptr<DmFixture> f;
};

void TestSettings::init()
{
    f = std::make_unique<DmFixture>();
    Schema::createAndUpgrade(f->dm.TovanDB);
    f->dm.Kripto = {QStringLiteral("135790"), QStringLiteral("QWER"), 24680};
    Cipher::setCounterPeriod(24680);
}

void TestSettings::defaultRowOnceWhenTwoWorkstationsStart()
{
    // Two programs on one database start at the same moment, again and again.
    const QString file = f->file();
    KurulumDegerleri k;
    k.sirketKodu = QStringLiteral("S1");
    for (int round = 0; round < 25; ++round) {
        f->dm.TovanDB.exec(QStringLiteral("DELETE FROM VLQ_SABITLER"));
        // Holds both threads until each has its own connection open, so that the two insert
        // attempts fall together; without it one could be finished before the other starts.
        std::barrier sync(2);
        std::atomic<int> inserted = 0, failures = 0;
        auto workstation = [&] {
            Database db;
            db.openSqlite(file);
            sync.arrive_and_wait();
            try {
                // True means that this call inserted the row. The loser of the race has to return
                // false; a DbError, such as one from a locked database, counts as a failure.
                if (VarsayilanSabitlerEkle(db, k))
                    ++inserted;
            } catch (const DbError &) {
                ++failures;
            }
        };
        std::unique_ptr<QThread> a(QThread::create(workstation));
        std::unique_ptr<QThread> b(QThread::create(workstation));
        a->start();
        b->start();
        QVERIFY(a->wait(60000));
        QVERIFY(b->wait(60000));
        QCOMPARE(failures.load(), 0);
        QCOMPARE(inserted.load(), 1);
        QCOMPARE(rows(), 1);
    }
    QCOMPARE(f->dm.TovanDB.scalar(QStringLiteral("SELECT SIRKETKODU FROM VLQ_SABITLER")).toString(), QStringLiteral("S1"));
    QVERIFY(!VarsayilanSabitlerEkle(f->dm.TovanDB, k));
    QCOMPARE(rows(), 1);
}

void TestSettings::servicePasswordIsStoredProtected_data()
{
    QTest::addColumn<QString>("clear");
    QTest::newRow("plain") << "gizli123";
    QTest::newRow("blanks at the ends") << " a b ";
    QTest::newRow("turkish letters and marks") << "Şifre;ığü%20{x}\"'";
    // A clear password that itself starts with {VS1} must be protected like the others, not taken
    // for a stored one.
    QTest::newRow("looks like a mark") << "{VS1}abc";
    QTest::newRow("empty") << "";
}

void TestSettings::servicePasswordIsStoredProtected()
{
    QFETCH(QString, clear);
    const QString stored = WebServisSifresiSakla(clear);
    QCOMPARE(WebServisSifresiCoz(stored), clear);
    if (clear.isEmpty()) {
        QCOMPARE(stored, QString());
        return;
    }
    QVERIFY(stored.startsWith(QStringLiteral("{VS1}")));
    // No character of the password is stored as it is: the cipher sees only
    // printable ASCII, and the text goes in percent-encoded.
    for (const QString &part : clear.split(u' ', Qt::SkipEmptyParts)) {
        // Parts of one or two characters could turn up in the encoded text by chance, so the
        // letters of ' a b ' are not looked for. mid(5) skips the mark {VS1}, which is five
        // characters long.
        if (part.size() > 2)
            QVERIFY2(!stored.mid(5).contains(part), qPrintable(stored));
    }
    for (QChar c : stored)
        QVERIFY(c.unicode() >= 32 && c.unicode() <= 126);
    QVERIFY(WebServisSifresiSakla(clear) != stored); // a new prefix each time
}

void TestSettings::protectionNeedsTheCipherSettings()
{
    f->dm.Kripto = {};
    QVERIFY_THROWS_EXCEPTION(ConfigError, WebServisSifresiSakla(QStringLiteral("x")));
    QVERIFY_THROWS_EXCEPTION(ConfigError, WebServisSifresiCoz(QStringLiteral("{VS1}123456789abc")));
    // Text without the mark is returned as it is, and that works without cipher settings.
    QCOMPARE(WebServisSifresiCoz(QStringLiteral("eski")), QStringLiteral("eski"));
}

void TestSettings::credentialsAreReadForTheServices()
{
    // No row: both empty, whatever they held.
    f->dm.RioUser = QStringLiteral("kalan");
    f->dm.RioPassword = QStringLiteral("kalan");
    ServisKimlikleriniYukle();
    QCOMPARE(f->dm.RioUser, QString());
    QCOMPARE(f->dm.RioPassword, QString());

    // The settings window's save stores the protected form.
    SabitleriYukle();
    Dataset &q = f->dm.query(QStringLiteral("AQVLQ_SABITLER"));
    q.open();
    q.edit();
    q.setField(QStringLiteral("WEBSERVICEUSER"), QStringLiteral("servis"));
    WebServisSifresiYaz(q, QStringLiteral("Çok;gizli"));
    q.post();
    q.close();
    const QString stored = f->dm.TovanDB.scalar(QStringLiteral("SELECT WEBSERVICEPASSWORD FROM VLQ_SABITLER")).toString();
    QVERIFY(stored.startsWith(QStringLiteral("{VS1}")));
    QVERIFY(!stored.contains(QStringLiteral("gizli")));

    ServisKimlikleriniYukle();
    QCOMPARE(f->dm.RioUser, QStringLiteral("servis"));
    QCOMPARE(f->dm.RioPassword, QStringLiteral("Çok;gizli"));
    QVERIFY(!q.isOpen());
    // Loading leaves a protected value alone: storing it anew would give a different text because
    // of the new prefix.
    QCOMPARE(f->dm.TovanDB.scalar(QStringLiteral("SELECT WEBSERVICEPASSWORD FROM VLQ_SABITLER")).toString(), stored);
}

void TestSettings::clearPasswordOfEarlierDaysIsTakenOver()
{
    // Makes sure that the row exists; on an empty table the UPDATE would change nothing.
    SabitleriYukle();
    // The password is written unmarked. The first load hands it over and replaces the stored value
    // by the protected form; the second load reads that form and gets the same password.
    f->dm.TovanDB.execute(QStringLiteral("UPDATE VLQ_SABITLER SET WEBSERVICEUSER = 'servis', WEBSERVICEPASSWORD = 'acik'"));
    ServisKimlikleriniYukle();
    QCOMPARE(f->dm.RioPassword, QStringLiteral("acik"));
    const QString stored = f->dm.TovanDB.scalar(QStringLiteral("SELECT WEBSERVICEPASSWORD FROM VLQ_SABITLER")).toString();
    QVERIFY(stored.startsWith(QStringLiteral("{VS1}")));
    QCOMPARE(WebServisSifresiCoz(stored), QStringLiteral("acik"));
    ServisKimlikleriniYukle();
    QCOMPARE(f->dm.RioPassword, QStringLiteral("acik"));
}

QTEST_MAIN(TestSettings)
#include "tst_settings.moc"
