// valdrest-prepare as the user runs it: the real program, in child processes;
// and its sample records going the whole road on the prepared folder, with
// the stand-in of the operating firm's services that the run starts.
#include "core/cipher.h"
#include "core/config.h"
#include "core/db/database.h"
#include "core/settings.h"
#include "messages/dispatcher.h"
#include "messages/steps.h"
#include "predeclarations/predeclcreation.h"
#include "predeclarations/tovanlinks.h"
#include "tests/messages/messagesfixture.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QProcess>
#include <QRandomGenerator>
#include <QRegularExpression>
#include <QScopeGuard>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <QTest>
#include <QThread>
#include <map>
#include <sys/stat.h>

namespace {
// Twenty-nine characters without I, O, 0 and 1. verifyComplete checks a deciphered password
// against them when the run's own printout is not at hand to compare with.
const QString Alphabet = QStringLiteral("ABCDEFGHJKLMNPRSTUVYZ23456789");

// Returns as soon as the child is running, so a caller can start a second run beside it or kill it
// midway. The mask is set in the child only, between fork and exec, and the test process keeps its
// own. With 022 a file created in the ordinary way would be readable by others, and openToOthers
// would report it.
void startPrepare(QProcess &p, const QString &folder)
{
    // The child starts with an open file-creation mask, as a shell often gives.
    p.setChildProcessModifier([] { ::umask(022); });
    p.start(QStringLiteral(VALDREST_PREPARE_BIN), {folder});
    QVERIFY(p.waitForStarted());
}

// The password the run printed, empty when it printed none.
QString printedPassword(QProcess &p)
{
    // The password is the first run of non-blank characters after the label, whatever the number
    // of spaces before the colon. Reading the output empties the buffer, so a second call on the
    // same process finds nothing.
    static const QRegularExpression re(QStringLiteral("Şifre\\s*: (\\S+)"));
    const auto m = re.match(QString::fromLocal8Bit(p.readAllStandardOutput()));
    return m.hasMatch() ? m.captured(1) : QString();
}

// Runs the program to its end and returns the printed password. After 60 seconds it gives up with
// "<hung>", which is not 10 characters long, and leaves exitCode untouched; callers that start it
// at -1 therefore fail their check for 0.
QString runPrepare(const QString &folder, int *exitCode = nullptr)
{
    QProcess p;
    startPrepare(p, folder);
    if (!p.waitForFinished(60000))
        return QStringLiteral("<hung>");
    if (exitCode)
        *exitCode = p.exitCode();
    return printedPassword(p);
}

// Group and other bits of everything in the folder (and of the folder).
QStringList openToOthers(const QString &folder)
{
    QStringList out;
    const auto others = QFileDevice::ReadGroup | QFileDevice::WriteGroup | QFileDevice::ExeGroup
        | QFileDevice::ReadOther | QFileDevice::WriteOther | QFileDevice::ExeOther;
    // Hidden entries are included because the lock file's name starts with a dot. Subfolders are
    // listed but not entered.
    QFileInfoList entries = QDir(folder).entryInfoList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot);
    // The folder paths here end in a slash, so fileName() is empty for the folder itself: an empty
    // string in the result means that the folder is open to others.
    entries << QFileInfo(folder);
    for (const QFileInfo &fi : entries) {
        if (fi.permissions() & others)
            out << fi.fileName();
    }
    return out;
}

// Every table of the database with its number of rows.
std::map<QString, int> contents(const QString &dbFile)
{
    std::map<QString, int> out;
    Database db;
    db.openSqlite(dbFile);
    // A damaged database gives an empty map, which cannot equal the reference with its more than
    // 40 tables.
    if (db.scalar(QStringLiteral("PRAGMA integrity_check")).toString() != u"ok")
        return {};
    QStringList tables;
    QSqlQuery q = db.exec(QStringLiteral("SELECT name FROM sqlite_master WHERE type = 'table' ORDER BY name"));
    while (q.next())
        tables << q.value(0).toString();
    // Only row counts are compared, so two runs match even where the values in their rows, such as
    // the enciphered password, differ.
    for (const QString &t : tables)
        out[t] = db.scalar(QStringLiteral("SELECT COUNT(*) FROM \"%1\"").arg(t)).toInt();
    return out;
}
} // namespace

// Qt Test calls the slots in the order they are declared, initTestCase first, and runs none of the
// others if that one fails. They rely on this: the reference folder, its row counts and the time
// of its run are set there and only read afterwards. Each test works in a folder of its own name
// under m_dir, which is deleted with the object.
class TestPrepare : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void initTestCase();
    void preparedFolderIsCompleteAndOwnerOnly();
    void secondRunRefuses();
    void twoRunsAtOnceLeaveOneUser();
    void killedAtRandomPointsLeavesNothingOrAllOfIt();
    void lockFileWithoutItsRunIsTakenOver();
    void sampleRecordsGoTheWholeRoad_data();
    void sampleRecordsGoTheWholeRoad();

private:
    // A prepared folder is complete and usable: its keys read, its tables and
    // rows those of a full run, one OPERATOR whose password deciphers.
    void verifyComplete(const QString &folder, const QString &password);
    QTemporaryDir m_dir;
    QString m_reference;
    std::map<QString, int> m_referenceContents;
    // Milliseconds the reference run took from start to exit; the kill test scales its random
    // delays by it.
    qint64 m_runMs = 0;
};

void TestPrepare::initTestCase()
{
    // The trailing slash is needed, since file names are appended to the folder by plain
    // concatenation.
    m_reference = m_dir.filePath(QStringLiteral("reference")) + u'/';
    QElapsedTimer t;
    t.start();
    int code = -1;
    const QString password = runPrepare(m_reference, &code);
    m_runMs = t.elapsed();
    QCOMPARE(code, 0);
    QCOMPARE(password.size(), 10);
    m_referenceContents = contents(m_reference + QStringLiteral("valdrest.db"));
    // Guards the later comparisons: had the reference come out empty, an unreadable database,
    // which also yields an empty map, would pass as equal to it.
    QVERIFY(m_referenceContents.size() > 40);
    QCOMPARE(m_referenceContents[QStringLiteral("KULLANICI")], 1);
    QVERIFY(m_referenceContents[QStringLiteral("VLQ_Invoice")] > 0);
    QVERIFY(m_referenceContents[QStringLiteral("VLQ_PLANT")] > 0);
}

// An empty password means that the caller does not know it; then only the length and the
// characters of the deciphered one are checked. A failed check returns from this method alone, so
// the caller goes on unless it asks QTest::currentTestFailed().
void TestPrepare::verifyComplete(const QString &folder, const QString &password)
{
    const CipherSettings keys = readCipherSettings(folder); // throws when incomplete
    QCOMPARE(contents(folder + QStringLiteral("valdrest.db")), m_referenceContents);
    Database db;
    db.openSqlite(folder + QStringLiteral("valdrest.db"));
    const QString stored =
        db.scalar(QStringLiteral("SELECT SIFRE FROM KULLANICI WHERE LOGONADI = 'OPERATOR' AND SUPERUSER = 1")).toString();
    // The counter period is shared by the whole process, so the folder's own value is set just for
    // this one call and the former one put back. No check stands between the two, as a failing one
    // would return early and leave the folder's value in force.
    const int previous = Cipher::counterPeriod();
    Cipher::setCounterPeriod(keys.counterPeriod);
    const QString clear = SifreleCoz(stored, keys.userKey, false);
    Cipher::setCounterPeriod(previous);
    if (!password.isEmpty()) {
        QCOMPARE(clear, password);
    } else {
        QCOMPARE(clear.size(), 10);
        for (QChar c : clear)
            QVERIFY(Alphabet.contains(c));
    }
}

void TestPrepare::preparedFolderIsCompleteAndOwnerOnly()
{
    const QString folder = m_dir.filePath(QStringLiteral("fresh")) + u'/';
    int code = -1;
    const QString password = runPrepare(folder, &code);
    QCOMPARE(code, 0);
    // The list is exact and includes hidden names, so a lock or temporary file left behind fails
    // the test too.
    QCOMPARE(QDir(folder).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot),
             (QStringList{QStringLiteral("Kripto.ini"), QStringLiteral("valdrest.db")}));
    QCOMPARE(openToOthers(folder), QStringList());
    verifyComplete(folder, password);
}

void TestPrepare::secondRunRefuses()
{
    const QString folder = m_dir.filePath(QStringLiteral("twice")) + u'/';
    QCOMPARE(runPrepare(folder).size(), 10);
    // Read in a lambda so that the file is closed again before the second run starts. The bytes
    // are compared at the end, which shows even a write that leaves the row counts alone.
    const QByteArray before = [&] {
        QFile f(folder + QStringLiteral("valdrest.db"));
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }();
    QProcess p;
    startPrepare(p, folder);
    QVERIFY(p.waitForFinished(60000));
    QCOMPARE(p.exitCode(), 1);
    QCOMPARE(printedPassword(p), QString());
    QCOMPARE(QString::fromLocal8Bit(p.readAllStandardError()).trimmed(),
             QStringLiteral("Bu klasörde zaten bir veritabanı var: ") + folder);
    QFile f(folder + QStringLiteral("valdrest.db"));
    QVERIFY(f.open(QIODevice::ReadOnly));
    QCOMPARE(f.readAll(), before);
}

// The second run starts without waiting for the first, and either may win: the exit codes must be
// 0 and 1 in one order or the other. Three rounds in fresh folders give the timing a chance to
// vary.
void TestPrepare::twoRunsAtOnceLeaveOneUser()
{
    for (int round = 0; round < 3; ++round) {
        const QString folder = m_dir.filePath(QStringLiteral("together%1").arg(round)) + u'/';
        QProcess a, b;
        startPrepare(a, folder);
        startPrepare(b, folder);
        QVERIFY(a.waitForFinished(60000));
        QVERIFY(b.waitForFinished(60000));
        QCOMPARE(QList<int>({a.exitCode(), b.exitCode()}) == QList<int>({0, 1})
                     || QList<int>({a.exitCode(), b.exitCode()}) == QList<int>({1, 0}),
                 true);
        const QString pa = printedPassword(a);
        const QString pb = printedPassword(b);
        QCOMPARE(int(pa.isEmpty()) + int(pb.isEmpty()), 1);
        verifyComplete(folder, pa.isEmpty() ? pb : pa); // one user, and it is the printed one's
    }
}

void TestPrepare::killedAtRandomPointsLeavesNothingOrAllOfIt()
{
    // The seed appears in the context of each failure, so the same series of delays can be drawn
    // again, although the point a run has reached by then still depends on the machine.
    const quint32 seed = QRandomGenerator::system()->generate();
    QRandomGenerator rng(seed);
    // Delays reach a quarter beyond the measured run, so that some runs may finish before the
    // kill. With 400 ms the span is 500 and the delays are 0 to 499; a run measured at 20 ms
    // counts as 50 and gives a span of 62.
    const int span = int(std::max<qint64>(m_runMs, 50) * 5 / 4);
    int leftUnprepared = 0, leftPrepared = 0;
    for (int i = 0; i < 16; ++i) {
        const QString folder = m_dir.filePath(QStringLiteral("killed%1").arg(i)) + u'/';
        const int delay = int(rng.bounded(span));
        QProcess p;
        startPrepare(p, folder);
        QThread::msleep(delay);
        // On Unix this is SIGKILL, which the program cannot catch: it gets no chance to tidy up,
        // and what lies in the folder is what it had written so far.
        p.kill();
        QVERIFY(p.waitForFinished(60000));
        const QString context = QStringLiteral("seed %1, run %2, killed after %3 ms").arg(seed).arg(i).arg(delay);
        QVERIFY2(openToOthers(folder).isEmpty(), qPrintable(context));
        // A killed run may have finished the folder without its password being known here; the
        // empty string then makes verifyComplete check the form of the password instead.
        QString password = p.exitStatus() == QProcess::NormalExit ? printedPassword(p) : QString();
        // The database under its final name is the sign of a finished preparation. If it is there,
        // the folder must pass verifyComplete as it stands, with no second run; if not, a new run
        // must succeed and also clear away what the killed one left.
        if (QFileInfo::exists(folder + QStringLiteral("valdrest.db"))) {
            ++leftPrepared;
        } else {
            ++leftUnprepared;
            // Nothing that counts: the next run prepares the folder in full.
            int code = -1;
            password = runPrepare(folder, &code);
            QVERIFY2(code == 0, qPrintable(context));
            QVERIFY2(openToOthers(folder).isEmpty(), qPrintable(context));
            QCOMPARE(QDir(folder).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot),
                     (QStringList{QStringLiteral("Kripto.ini"), QStringLiteral("valdrest.db")}));
        }
        verifyComplete(folder, password);
        // The checks inside verifyComplete do not name the round, so it is added here. The failed
        // state lasts until the test function ends, so later rounds warn as well and the first
        // warning marks the round that failed.
        if (QTest::currentTestFailed())
            qWarning("%s", qPrintable(context));
    }
    qInfo("runs killed before completion: %d, completed: %d", leftUnprepared, leftPrepared);
}

void TestPrepare::sampleRecordsGoTheWholeRoad_data()
{
    QTest::addColumn<bool>("jobOrders");
    QTest::addColumn<QString>("sent"); // the success box
    // The two spaces before the arrow are intended: the job order number between them is empty in
    // the invoice series.
    QTest::newRow("invoice series") << false << "İş Emri No:  -> Mesajınız başarılı bir şekilde gönderilmiştir.";
    QTest::newRow("job-order series") << true
                                      << "İş Emri No: HVT-ORN-0001 -> Mesajınız başarılı bir şekilde gönderilmiştir.";
}

// A copy of the prepared folder, as a newcomer finds it: its lines make a
// transit pre-declaration without a word, the sample file links to it, and
// step T is accepted by the stand-in that the run starts with the program.
void TestPrepare::sampleRecordsGoTheWholeRoad()
{
    QFETCH(bool, jobOrders);
    QFETCH(QString, sent);
    FixtureDb fx(false);
    // The fixture's own database is closed before its file is replaced and opened again on the
    // copy. Each data row gets a fresh copy, so the messages and links of one do not show up in
    // the other.
    fx.db().close();
    QFile::remove(fx.dbFile());
    QVERIFY(QFile::copy(m_reference + QStringLiteral("valdrest.db"), fx.dbFile()));
    fx.db().openSqlite(fx.dbFile());
    fx.dm.KullaniciId = 1;
    fx.dm.SuperKullanici = 1;
    fx.dm.CalismaTipi = true;
    fx.dm.TestProd = TestProdOku(fx.appPath());
    SabitleriYukle();

    QProcess standIn;
    standIn.start(QStringLiteral(VALDREST_STANDIN_BIN), {fx.appPath()});
    QVERIFY(standIn.waitForStarted());
    // A failing check returns from the middle of the test, and the guard stops the child process
    // on that path too. Being declared after standIn, it runs before the QProcess is destroyed.
    const auto stop = qScopeGuard([&] {
        standIn.kill();
        standIn.waitForFinished();
    });
    // The address line shows that the service is up, so nothing is sent before it has been read.
    // Its port is left out of the comparison.
    QVERIFY(standIn.waitForReadyRead(10000));
    QVERIFY(QString::fromUtf8(standIn.readLine()).startsWith(QStringLiteral("Yerel servis: http://127.0.0.1:")));

    // Select the lines and create the pre-declaration.
    PreDeclarationSelection selection;
    selection.jobOrders = jobOrders;
    Database &db = fx.db();
    QSqlQuery q = db.exec(jobOrders ? QStringLiteral("SELECT JobOrderID FROM VLQ_JobOrder")
                                    : QStringLiteral("SELECT InvoiceID FROM VLQ_Invoice"));
    while (q.next())
        selection.masters << q.value(0).toInt();
    {
        PreDeclarationCreation creation(db, selection);
        creation.load();
        creation.setRegimeCode(QStringLiteral("NCTS"));
        QVERIFY(creation.tamam(0));
        QCOMPARE(fx.ports.dialogs->texts(), QStringList());
        QVERIFY(creation.onBeyannameOlusturuldu);
    }
    // Read after tamam() has succeeded; the query below confirms that this id belongs to a
    // pre-declaration of the chosen regime.
    const int id = DM1->KayitID;
    QCOMPARE(db.scalar(QStringLiteral("SELECT PreDeclarationType FROM VLQ_PreDeclaration WHERE PreDeclarationID = ?"), {id})
                 .toString(),
             QStringLiteral("NCTS"));

    // Link the sample file.
    const int lines = db.scalar(QStringLiteral("SELECT COUNT(*) FROM VLQ_PreDeclarationLine WHERE PreDeclarationID = ?"), {id})
                          .toInt();
    const BuiltQuery search =
        TovanLinks::fileSearch(QStringLiteral("NCTS"), QDate::currentDate().year(), QStringLiteral("0"), QString());
    QSqlQuery files = db.exec(search.sql, search.binds);
    QVERIFY(files.next());
    const int file = files.value(0).toInt();
    // An empty refusal means that the file may be linked to a pre-declaration with this many
    // lines.
    QCOMPARE(TovanLinks::fileLinkRefusal(TovanLinks::fileCounts(db, file), lines), QString());
    db.execute(QStringLiteral("UPDATE VLQ_PreDeclaration SET TovanDosyaID = ? WHERE PreDeclarationID = ?"), {file, id});

    // Step T, as the message window sends it.
    Dataset &pds = DM1->query(QStringLiteral("AQVLQ_PreDeclaration"));
    // The link was written by a direct UPDATE, so the dataset is reopened to query the table anew.
    // The row must be located before fromCurrentRow() takes its values from it.
    pds.close();
    pds.open();
    QVERIFY(pds.locate(QStringLiteral("PreDeclarationID"), id));
    StepRun run;
    run.pd = MessagePreDeclaration::fromCurrentRow(pds);
    run.reference = run.pd.reference();
    ScriptedMessageUi ui;
    OnlineSender sender(ui, true);
    run.ui = &ui;
    run.sender = &sender;
    StepSelection pressed;
    pressed.importItem = 0; // Step T
    StepCheckInput checks;
    checks.STEP5KONTROL = DM1->STEP5KONTROL;
    checks.ITHALAT9999KONTROL = DM1->ITHALAT9999KONTROL;
    checks.DOVIZHESAPLAMAZORUNLU = DM1->DOVIZHESAPLAMAZORUNLU;
    // The answer has to be queued before press(), which asks the question while it runs.
    fx.ports.dialogs->answers.enqueue(true); // "Mesajı göndermek istiyor musunuz?"
    MessageDispatcher(checks).press(pressed, run);
    // Nothing the sample records lack: what is left to warn of is entered
    // in the pre-declaration window (arrival date, transfer quantities), and
    // the user goes on.
    QCOMPARE(ui.findingsShown.size(), 1);
    const QStringList findings = ui.findingsShown.first().split(QStringLiteral("\r\n"), Qt::SkipEmptyParts);
    // Two findings for each line, one of each kind below: three lines would give six.
    QCOMPARE(findings.size(), 2 * lines);
    for (const QString &finding : findings)
        QVERIFY2(finding.contains(QStringLiteral("(truckarrivalDate) araç varış tarihi eksik"))
                     || finding.contains(QStringLiteral("<TRANSFERQUANTITY> TRIM/NCTS Transfer Miktarı GİRİLMEMİŞ!")),
                 qPrintable(finding));
    // The first box is the question answered above, the second the outcome of the sending.
    QCOMPARE(fx.ports.dialogs->shown.size(), 2);
    QCOMPARE(fx.ports.dialogs->shown.at(1).text, sent);
    QCOMPARE(db.scalar(QStringLiteral("SELECT COUNT(*) FROM VLQ_Message WHERE ActionCode = 'T' AND Status = 1")).toInt(), 1);
    QVERIFY(steps::stepMarks(id).contains(QStringLiteral("StepTStr")));
    pds.close();
}

QTEST_MAIN(TestPrepare)
// A run stopped between creating its lock file and writing its name into
// it leaves an empty lock file: the next run takes it over instead of
// waiting for ever.
void TestPrepare::lockFileWithoutItsRunIsTakenOver()
{
    // The folder holds nothing but the empty lock. A run that waited on it would be given up after
    // 60 seconds, leaving code at -1.
    const QString folder = m_dir.filePath(QStringLiteral("nameless")) + u'/';
    QVERIFY(QDir().mkpath(folder));
    QFile::setPermissions(folder, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    QFile lock(folder + QStringLiteral(".valdrest-prepare.lock"));
    QVERIFY(lock.open(QIODevice::WriteOnly));
    // Closed with nothing written, which leaves the file at zero bytes.
    lock.close();
    lock.setPermissions(QFile::ReadOwner | QFile::WriteOwner);
    int code = -1;
    const QString password = runPrepare(folder, &code);
    QCOMPARE(code, 0);
    verifyComplete(folder, password);
}

#include "tst_prepare.moc"
