/*
 * Tests record locks, which are rows in KILITYONETIMI naming a table code, a record, a user and a
 * time. KayitKilitle asks on behalf of the user in dm.KullaniciId: a young lock in the way leads
 * to a refusal dialog, while one older than two hours is purged and the record opens. The scripted
 * ports collect the dialogs shown and supply the answers, so tests must queue an answer before the
 * click that needs it. The rest covers two connections competing for the same records and the
 * window that lists and removes locks.
 */
#include "core/locks/formKilitYonetimi.h"
#include "core/locks/kilityonetimi.h"
#include "tests/core/dmfixture.h"
#include "tests/support/scriptedports.h"

#include <QPushButton>
#include <QTableView>
#include <QThread>
#include <QRegularExpression>
#include <QTest>
#include <atomic>
#include <barrier>

namespace {
// The closing sentence shared by the refusal messages that refusalText() compares in full.
const QString OneUser = QStringLiteral(
    "Bu bölüm aynı anda yalnızca tek kullanıcı tarafından açılabilir. Kullanıcının dosyayı kapatmasını bekleyiniz.");

// Counts back from the system clock, not the scripted one, in the text form the ZAMAN column
// holds. ago(121) lies 7260 seconds back, one minute beyond the two-hour limit.
QString ago(int minutes)
{
    return Database::dateTimeText(QDateTime::currentDateTime().addSecs(-60 * minutes));
}
} // namespace

// Qt runs init() and cleanup() around every test function and every data row, so each starts with
// new users and an empty lock table.
class TestLocks : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void init();
    void cleanup();
    void switchedOff();
    void opening_data();
    void opening();
    void refusalText();
    void purgeKeepsYoungLocks();
    void twoConnectionsRace();
    void managementList();
    void managementCommands();

private:
    // Inserts the row directly, without the checks of the locking functions. That lets tests plant
    // old locks, second locks on a record and locks of unknown users.
    void addLock(int code, int id, int user, const QString &zaman)
    {
        f->dm.TovanDB.exec(QStringLiteral("INSERT INTO KILITYONETIMI (TABLOKODU,KAYITID,KULLANICIID,ZAMAN) VALUES (?,?,?,?)"),
                           {code, id, user, zaman});
    }
    // Lists the users holding a record, oldest row first, so a double lock shows as two entries
    // and a replaced one as a single entry.
    QList<int> holders(int code, int id)
    {
        QList<int> out;
        QSqlQuery q = f->dm.TovanDB.exec(
            QStringLiteral("SELECT KULLANICIID FROM KILITYONETIMI WHERE TABLOKODU = ? AND KAYITID = ? ORDER BY KILITYONETIMID"),
            {code, id});
        while (q.next())
            out << q.value(0).toInt();
        return out;
    }
    std::unique_ptr<DmFixture> f;
    std::unique_ptr<ScriptedPorts> ports;
    int ali = 0, ayse = 0;
};

void TestLocks::init()
{
    f = std::make_unique<DmFixture>();
    ports = std::make_unique<ScriptedPorts>();
    ali = f->addUser(QStringLiteral("ALI"), QStringLiteral("Ali Veli"));
    ayse = f->addUser(QStringLiteral("AYSE"), QStringLiteral("Ayşe Kaya"));
    f->dm.KILITYONETIMIAKTIF = true;
    f->dm.KullaniciId = ali;
    // The tables whose records the management window names.
    Database &db = f->dm.TovanDB;
    db.exec(QStringLiteral("CREATE TABLE VLQ_Invoice (InvoiceID INTEGER PRIMARY KEY, InvoiceNo VARCHAR(30))"));
    db.exec(QStringLiteral("CREATE TABLE VLQ_JobOrder (JobOrderID INTEGER PRIMARY KEY, HVTJobOrderID VARCHAR(30))"));
    db.exec(QStringLiteral("CREATE TABLE VLQ_PreDeclaration (PreDeclarationID INTEGER PRIMARY KEY, "
                           "PreDeclarationYear INTEGER, PreDeclarationNo INTEGER)"));
}

// Takes things down in the reverse of the order in which init() built them.
void TestLocks::cleanup()
{
    ports.reset();
    f.reset();
}

void TestLocks::switchedOff()
{
    addLock(KilitFatura, 5, ayse, ago(1));
    f->dm.KILITYONETIMIAKTIF = false;
    int holder = -1;
    QDateTime zaman;
    // The unchanged statement count proves that with locking switched off KilitVarMi answers
    // without touching the database.
    const qint64 before = f->dm.TovanDB.statementCount();
    QVERIFY(!KilitVarMi(KilitFatura, 5, holder, zaman));
    QCOMPARE(f->dm.TovanDB.statementCount(), before);
    // The holder started at -1, so 0 shows that the outputs are set even when no lock is reported.
    QCOMPARE(holder, 0);
    QCOMPARE(zaman, ports->clock->value);

    // Opening still writes its row, and nobody is refused.
    QVERIFY(KayitKilitle(KilitFatura, 5));
    QCOMPARE(holders(KilitFatura, 5), (QList<int>{ayse, ali}));
    QVERIFY(ports->dialogs->shown.isEmpty());
}

// The ages lie on both sides of two hours. Rows with the asking user as holder show that ownership
// makes no difference: a young lock of one's own refuses too.
void TestLocks::opening_data()
{
    QTest::addColumn<int>("holderIndex"); // 0 none, 1 Ali (the asking user), 2 Ayşe
    QTest::addColumn<int>("minutesOld");
    QTest::addColumn<bool>("opens");
    QTest::newRow("free record") << 0 << 0 << true;
    QTest::newRow("fresh lock of another user") << 2 << 5 << false;
    QTest::newRow("stale lock of another user") << 2 << 121 << true;
    QTest::newRow("own lock still counts") << 1 << 5 << false;
    QTest::newRow("own stale lock") << 1 << 180 << true;
}

void TestLocks::opening()
{
    QFETCH(int, holderIndex);
    QFETCH(int, minutesOld);
    QFETCH(bool, opens);
    // With index 0 this picks Ayşe, but no lock is planted then and the value goes unused.
    const int holder = holderIndex == 1 ? ali : ayse;
    if (holderIndex)
        addLock(KilitOnBeyanname, 42, holder, ago(minutesOld));
    addLock(KilitIsEmri, 7, ayse, ago(300)); // another stale lock, purged only when one is in the way

    QCOMPARE(KayitKilitle(KilitOnBeyanname, 42), opens);
    if (opens) {
        // A single entry for Ali means the stale row is gone and a new one was written. Had his
        // own stale lock been left in place, he would appear twice.
        QCOMPARE(holders(KilitOnBeyanname, 42), QList<int>{ali});
        QVERIFY(ports->dialogs->shown.isEmpty());
        // A free record starts no purge, so the 300-minute lock on the other record survives. A
        // stale lock in the way clears stale locks on other records too, and none is left.
        QCOMPARE(holders(KilitIsEmri, 7).size(), holderIndex ? 0 : 1);
    } else {
        QCOMPARE(holders(KilitOnBeyanname, 42), QList<int>{holder});
        QCOMPARE(ports->dialogs->shown.size(), 1);
        QVERIFY(ports->dialogs->last().startsWith(QStringLiteral("Ön Beyanname dosyası ")
                                                  + (holder == ali ? QStringLiteral("ALI,\"Ali Veli\"")
                                                                   : QStringLiteral("AYSE,\"Ayşe Kaya\""))));
    }
}

void TestLocks::refusalText()
{
    // Single-digit day, month, hour, minute and second show that the message pads them: 05.03.2024
    // 09:07:03.
    const QDateTime t(QDate(2024, 3, 5), QTime(9, 7, 3));
    QCOMPARE(KilitMesaji(KilitFatura, ayse, t),
             QStringLiteral("Fatura dosyası AYSE,\"Ayşe Kaya\" kullanıcısı tarafından 05.03.2024 09:07:03 "
                            "tarih/saatinde açılmıştır.\n")
                 + OneUser);
    // An unknown table code and user leave their places empty, so the text starts with a blank and
    // still forms a message instead of failing.
    QCOMPARE(KilitMesaji(99, 777, t),
             QStringLiteral(" dosyası ,\"\" kullanıcısı tarafından 05.03.2024 09:07:03 tarih/saatinde açılmıştır.\n") + OneUser);
    KilitMesajiGoster(KilitIsEmri, ali, t);
    QCOMPARE(ports->dialogs->shown.size(), 1);
    QVERIFY(ports->dialogs->last().startsWith(QStringLiteral("İş Emri dosyası ALI,\"Ali Veli\"")));
}

// The argument is in hours: with 2, the lock of 119 minutes stays and those of 121 and 600 go,
// whatever their table or user. KilitKaldir, by contrast, removes a lock only if the user matches
// as well.
void TestLocks::purgeKeepsYoungLocks()
{
    addLock(KilitFatura, 1, ayse, ago(119));
    addLock(KilitFatura, 2, ayse, ago(121));
    addLock(KilitBeyanname, 3, ali, ago(600));
    EskiKilitleriSil(2);
    QCOMPARE(holders(KilitFatura, 1), QList<int>{ayse});
    QVERIFY(holders(KilitFatura, 2).isEmpty());
    QVERIFY(holders(KilitBeyanname, 3).isEmpty());
    KilitKaldir(KilitFatura, 1, ali); // another user's lock: nothing changes
    QCOMPARE(holders(KilitFatura, 1), QList<int>{ayse});
    KilitKaldir(KilitFatura, 1, ayse);
    QVERIFY(holders(KilitFatura, 1).isEmpty());
}

void TestLocks::twoConnectionsRace()
{
    // Two programs on one database file try to lock the same records at the
    // same moment: for every record exactly one of them gets it.
    constexpr int Records = 40;
    const QString file = f->file();
    std::barrier sync(2);
    std::atomic<int> wins[2] = {0, 0};
    std::atomic<int> failures = 0;
    auto worker = [&](int user, int slot) {
        // Each thread opens its own connection, because Qt's SQL connections may be used only in
        // the thread that created them.
        Database db;
        db.openSqlite(file);
        for (int id = 1; id <= Records; ++id) {
            // Both threads meet here before each record, so the attempts really coincide. Database
            // errors are caught inside the loop; a thread leaving early would keep the other
            // waiting at the barrier.
            sync.arrive_and_wait();
            try {
                if (KilitEkleYoksa(db, KilitFatura, id, user))
                    ++wins[slot];
            } catch (const DbError &) {
                ++failures;
            }
        }
    };
    std::unique_ptr<QThread> a(QThread::create(worker, ali, 0));
    std::unique_ptr<QThread> b(QThread::create(worker, ayse, 1));
    a->start();
    b->start();
    QVERIFY(a->wait(60000));
    QVERIFY(b->wait(60000));
    QCOMPARE(failures.load(), 0);
    // How the wins are split between the two is left open; only the total is fixed. The loop below
    // is still needed, since two rows on one record and none on another would give the same total.
    QCOMPARE(wins[0] + wins[1], Records);
    for (int id = 1; id <= Records; ++id)
        QCOMPARE(holders(KilitFatura, id).size(), 1);
}

void TestLocks::managementList()
{
    Database &db = f->dm.TovanDB;
    db.exec(QStringLiteral("INSERT INTO DOSYALAR (DOSYAID,DOSYAYIL,DOSYANO) VALUES (3, 2024, 15)"));
    db.exec(QStringLiteral("INSERT INTO VLQ_Invoice VALUES (4, 'FTR-0004')"));
    db.exec(QStringLiteral("INSERT INTO VLQ_JobOrder VALUES (5, 'HVT55')"));
    db.exec(QStringLiteral("INSERT INTO VLQ_PreDeclaration VALUES (6, 2024, 7)"));
    addLock(KilitBeyanname, 3, ali, ago(1));
    addLock(KilitFatura, 4, ayse, ago(1));
    addLock(KilitIsEmri, 5, ali, ago(1));
    addLock(KilitOnBeyanname, 6, ayse, ago(1));
    addLock(KilitFatura, 404, 999, ago(1)); // record and user both gone
    addLock(77, 1, ali, ago(1));

    // The locks are planted first because the window loads its list on construction.
    TfrmKilitYonetimi w(db);
    QCOMPARE(w.windowTitle(), QStringLiteral("Dosya Kilit Yönetimi"));
    Dataset &l = w.listesi().liste();
    QCOMPARE(w.grid()->model()->rowCount(), 6);
    // Rows are expected in the order the locks were added. File numbers are padded to six digits,
    // so 15 of 2024 reads 2024/000015. A missing record or user leaves its part blank, and the
    // unknown code 77 loses the table name and record but keeps the user.
    const QStringList expected[] = {
        {QStringLiteral("Beyanname"), QStringLiteral("2024/000015"), QStringLiteral("ALI - Ali Veli")},
        {QStringLiteral("Fatura"), QStringLiteral("FTR-0004"), QStringLiteral("AYSE - Ayşe Kaya")},
        {QStringLiteral("İş Emri"), QStringLiteral("HVT55"), QStringLiteral("ALI - Ali Veli")},
        {QStringLiteral("Ön Beyanname"), QStringLiteral("VLQ-2024-000007"), QStringLiteral("AYSE - Ayşe Kaya")},
        {QStringLiteral("Fatura"), QString(), QStringLiteral(" - ")},
        {QString(), QString(), QStringLiteral("ALI - Ali Veli")}};
    for (int r = 0; r < 6; ++r) {
        const QStringList got{l.value(r, QStringLiteral("TABLOKODUSTR")).toString(),
                              l.value(r, QStringLiteral("KAYITIDSTR")).toString(),
                              l.value(r, QStringLiteral("KULLANICIIDSTR")).toString()};
        QCOMPARE(got, expected[r]);
    }
    QVERIFY(!w.grid()->isColumnHidden(l.fieldIndex(QStringLiteral("ZAMAN"))));
    // The lock time shows in the Turkish date and time form.
    const QString shown = l.data(l.index(0, l.fieldIndex(QStringLiteral("ZAMAN")))).toString();
    QVERIFY2(QRegularExpression(QStringLiteral("^\\d\\d\\.\\d\\d\\.\\d{4} \\d\\d:\\d\\d:\\d\\d$")).match(shown).hasMatch(),
             qPrintable(shown));
    // The lock's key is loaded with the rows but kept out of sight.
    QVERIFY(w.grid()->isColumnHidden(l.fieldIndex(QStringLiteral("KILITYONETIMID"))));
}

void TestLocks::managementCommands()
{
    TfrmKilitYonetimi w(f->dm.TovanDB);
    // The buttons are found by object name, so renaming one in the window breaks this test.
    auto *remove = w.findChild<QPushButton *>(QStringLiteral("btnKilitKaldir"));
    auto *stale = w.findChild<QPushButton *>(QStringLiteral("btnEskiKilitler"));

    // Empty list: removing asks nothing; the stale purge still asks and runs.
    remove->click();
    QVERIFY(ports->dialogs->shown.isEmpty());
    addLock(KilitFatura, 1, ayse, ago(200));
    addLock(KilitFatura, 2, ayse, ago(10));
    addLock(KilitIsEmri, 3, ali, ago(10));
    ports->dialogs->answers << true;
    stale->click();
    QCOMPARE(ports->dialogs->last(),
             QStringLiteral("Kilit zamanı 2 saati aşmış tüm kilitler kaldırılacaktır. Onaylıyor musunuz?"));
    // The window was opened on an empty list, so a count of 2 shows that the purge also reloaded
    // it: the 200-minute lock is gone and the two young ones have appeared.
    QCOMPARE(w.listesi().liste().recordCount(), 2);

    // Cancel leaves the lock; OK removes the current row's lock, whoever holds it.
    ports->dialogs->answers << false;
    remove->click();
    QCOMPARE(ports->dialogs->last(), QStringLiteral("Dosya kilitini kaldırmak istiyor musunuz?"));
    QCOMPARE(w.listesi().liste().recordCount(), 2);
    // Removal acts on the current row, so the test moves to the first one, Ayşe's lock on record
    // 2, before clicking.
    w.listesi().liste().first();
    ports->dialogs->answers << true;
    remove->click();
    QVERIFY(holders(KilitFatura, 2).isEmpty());
    QCOMPARE(w.listesi().liste().recordCount(), 1);
    // After the reload a row is current again, so another removal would have a target.
    QCOMPARE(w.listesi().liste().currentRow(), 0);
    QCOMPARE(holders(KilitIsEmri, 3), QList<int>{ali});
}

// The window and its buttons are widgets, so a full GUI application is needed here.
QTEST_MAIN(TestLocks)
#include "tst_locks.moc"
