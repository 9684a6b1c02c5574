// Line deletion of a pre-declaration (one line or every line of a plate,
// with and without sub-records, the discharge refusal, a failure leaving
// everything) and the cancel of a pre-declaration together with its
// declaration file: the pre-checks, cancel and un-cancel through the window,
// and a failure leaving the file as it was.

#include "predeclarations/formPreDeclarationCancel.h"
#include "predeclarations/predecllines.h"
#include "tests/predeclarations/predeclwindowfixture.h"

#include <QCheckBox>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QLabel>
#include <QTest>

using namespace PreDeclarationLineDelete;

// Qt Test calls init() before and cleanup() after each data row, so no row sees what another one
// wrote. Two groups of tests share the class: the deletion tests start from sixLines() and use
// m_pd, m_other and m_l, while the cancel tests insert their own file and pre-declaration and
// leave those fields alone.
class TestPreDeclLines : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void init();
    void cleanup() { f.reset(); }
    void lineDeletion_data();
    void lineDeletion();
    void failedDeletionLeavesEverything();
    void cancelPreChecks_data();
    void cancelPreChecks();
    void windowTexts_data();
    void windowTexts();
    void cancelAndUncancel_data();
    void cancelAndUncancel();
    void failedCancelLeavesTheFile();

private:
    // A pre-declaration of six lines: L1-L3 share plate 34AB12 (L1 and L3
    // with registration rows, L2 with a discharge row), L4 has 06XY and a
    // registration row, L5 has no plate, L6 an empty one. Another
    // pre-declaration has a line of plate 34AB12.
    void sixLines();
    // Gives the lines of m_pd still in the table as their places 1 to 6 in m_l rather than as ids,
    // so that the expected lists read like the sample. An id that is not in m_l would come out as
    // 0.
    QList<int> remaining();
    // Inserts the declaration file of the cancel tests and returns its id. The explanation is
    // filled in even when the file is not cancelled, so a test can tell a text that was kept from
    // one that was replaced or emptied.
    int file(bool cancelled);
    std::unique_ptr<PreDeclWindowFixture> f;
    int m_pd = 0, m_other = 0;
    QList<int> m_l;
};

void TestPreDeclLines::init()
{
    f = std::make_unique<PreDeclWindowFixture>();
    // This is the name the window puts in brackets in the proposed explanation, see "[AYSE]" in
    // windowTexts_data().
    f->dm().KullaniciLOGON = QStringLiteral("AYSE");
}

// Must run before remaining() and before any use of m_l: it fills the ids in insertion order,
// which is also the order remaining() reads them in.
void TestPreDeclLines::sixLines()
{
    m_pd = f->preDeclaration();
    m_other = f->preDeclaration();
    // A null plate and an empty one are both present because deletion by plate has to treat them
    // as the same group: focusing L6 takes L5 as well.
    const QVariantList plates = {"34AB12", "34AB12", "34AB12", "06XY", QVariant(), ""};
    m_l.clear();
    for (int i = 0; i < plates.size(); ++i)
        m_l << f->pdLine(m_pd, 0, 0, {{"numberPlate", plates[i]}, {"KalemSiraNo", i + 1}});
    // Indexes count from 0, so 0, 2 and 3 are L1, L3 and L4. Three registration rows in all are
    // the starting point of the expected counts.
    for (int i : {0, 2, 3})
        f->insert(QStringLiteral("VLQ_RegistrationInfo"), {{"PreDeclarationLineID", m_l[i]}, {"registrationType", "SD"}});
    const int invoiceLine = f->line(f->invoice(QStringLiteral("F1")), 1);
    f->insert(QStringLiteral("VLQ_BWH"), {{"PreDeclarationLineID", m_l[1]}, {"InvoiceLineID", invoiceLine}});
    // The same plate under another pre-declaration: a deletion by plate that did not also filter
    // on the pre-declaration would take this line too.
    f->pdLine(m_other, 0, 0, {{"numberPlate", "34AB12"}, {"KalemSiraNo", 1}});
}

QList<int> TestPreDeclLines::remaining()
{
    QList<int> ids;
    for (const QVariantMap &r : f->rows(QStringLiteral("SELECT PreDeclarationLineID FROM VLQ_PreDeclarationLine "
                                                        "WHERE PreDeclarationID = %1 ORDER BY 1")
                                             .arg(m_pd)))
        ids << m_l.indexOf(r.value("PreDeclarationLineID").toInt()) + 1;
    return ids;
}

void TestPreDeclLines::lineDeletion_data()
{
    QTest::addColumn<int>("focused");    // 1-6, 0: no line
    QTest::addColumn<int>("choice");     // -1 Cancel
    QTest::addColumn<QList<int>>("left"); // the lines left, 1-6
    QTest::addColumn<int>("registrations");
    QTest::addColumn<int>("discharges");
    QTest::addColumn<QString>("message"); // after the task dialog
    const QList<int> all = {1, 2, 3, 4, 5, 6};
    // Choice 0 deletes the focused line alone. L1 takes its own registration row with it, so 3
    // become 2, and the discharge row of L2 stays.
    QTest::newRow("line with sub-records") << 1 << 0 << QList<int>{2, 3, 4, 5, 6} << 2 << 1 << "";
    QTest::newRow("line without sub-records") << 5 << 0 << QList<int>{1, 2, 3, 4, 6} << 3 << 1 << "";
    // Choice 1 deletes every line of the plate. From L3 this takes L1 to L3: two of the three
    // registration rows go, and so does the discharge row of L2. A discharge on a line of the
    // plate other than the focused one does not stop the deletion.
    QTest::newRow("plate with another line's discharge") << 3 << 1 << QList<int>{4, 5, 6} << 1 << 0 << "";
    QTest::newRow("empty plate takes the lines without one") << 6 << 1 << QList<int>{1, 2, 3, 4} << 3 << 1 << "";
    // The same plate and the same choice as from L3, but here the focused line itself holds the
    // discharge row, which refuses the whole deletion.
    QTest::newRow("focused line has a discharge") << 2 << 1 << all << 3 << 1 << BwhRefusal;
    QTest::newRow("cancelled") << 1 << -1 << all << 3 << 1 << "";
    // Line id 0 and an empty plate go in. Although choice 0 is answered, nothing is deleted, and
    // L5 and L6 are not taken for the empty plate's lines.
    QTest::newRow("no line") << 0 << 0 << all << 3 << 1 << "";
}

void TestPreDeclLines::lineDeletion()
{
    QFETCH(int, focused);
    QFETCH(int, choice);
    QFETCH(QList<int>, left);
    QFETCH(int, registrations);
    QFETCH(int, discharges);
    QFETCH(QString, message);
    sixLines();
    // The answer has to be queued before run(), which asks its question and goes on within the
    // same call.
    f->fx->ports.dialogs->choices.enqueue(choice);
    // L5 has a null plate in the table but is passed as an empty string, like L6.
    const QString plate = focused > 0 ? QStringList{"34AB12", "34AB12", "34AB12", "06XY", "", ""}.at(focused - 1) : QString();
    run(f->db(), m_pd, focused > 0 ? m_l[focused - 1] : 0, plate);

    const ShownMessage &asked = f->fx->ports.dialogs->shown.first();
    QCOMPARE(asked.kind, QStringLiteral("choice"));
    QCOMPARE(asked.caption, Caption);
    QCOMPARE(asked.text, Text + u'\n' + choices(plate).join(u'\n'));
    // Entry 0 is the question itself. value(1) gives an empty string when nothing followed it, so
    // an empty message in the data means that no second dialog came.
    QCOMPARE(f->shown().value(1), message);
    QCOMPARE(remaining(), left);
    QCOMPARE(f->count(QStringLiteral("VLQ_RegistrationInfo")), registrations);
    QCOMPARE(f->count(QStringLiteral("VLQ_BWH")), discharges);
    // A deletion clears KalemSiraNo on the lines that stay. With L1 gone, the five others have no
    // number, so the count of numbered lines is 0 and not 5; after a refusal or a cancel all six
    // keep theirs.
    const bool deleted = left.size() < 6;
    QCOMPARE(f->count(QStringLiteral("VLQ_PreDeclarationLine"),
                      QStringLiteral("PreDeclarationID = %1 AND KalemSiraNo IS NOT NULL").arg(m_pd)),
             deleted ? 0 : 6);
    // The other pre-declaration is never touched.
    QCOMPARE(f->count(QStringLiteral("VLQ_PreDeclarationLine"),
                      QStringLiteral("PreDeclarationID = %1 AND KalemSiraNo = 1").arg(m_other)),
             1);
}

void TestPreDeclLines::failedDeletionLeavesEverything()
{
    sixLines();
    // The deletion updates the remaining lines to clear their numbers, and that update is made to
    // fail. RAISE(ABORT) undoes just the statement that fired it, so sub-records deleted earlier
    // in the run come back only through a rollback of the whole transaction.
    f->db().exec(QStringLiteral("CREATE TRIGGER fail_delete BEFORE UPDATE ON VLQ_PreDeclarationLine "
                                "BEGIN SELECT RAISE(ABORT, 'kilitli'); END"));
    // The whole plate is chosen so that much is at stake: three lines, two registration rows and
    // the discharge row.
    f->fx->ports.dialogs->choices.enqueue(1);
    QVERIFY(!run(f->db(), m_pd, m_l[0], QStringLiteral("34AB12")));
    QCOMPARE(f->shown().last(), Failed);
    // A transaction left open would hide the failure from this connection and swallow later
    // writes, so its end is checked apart from the data.
    QVERIFY(!f->db().inTransaction());
    QCOMPARE(remaining(), (QList<int>{1, 2, 3, 4, 5, 6}));
    QCOMPARE(f->count(QStringLiteral("VLQ_RegistrationInfo")), 3);
    QCOMPARE(f->count(QStringLiteral("VLQ_BWH")), 1);
    QCOMPARE(f->numbers(m_pd).values(), (QList<int>{1, 2, 3, 4, 5, 6}));
}

int TestPreDeclLines::file(bool cancelled)
{
    return f->insert(QStringLiteral("DOSYALAR"), {{"DOSYAYIL", 2025}, {"DOSYANO", 44}, {"TESCILNO", "25340100EX000123"},
                                                 {"BEYANNAMEIPTAL", cancelled ? 1 : 0},
                                                 {"BEYANNAMEIPTALACIKLAMA", "ESKİ"}});
}

// The refused case needs four things together: process EX, direction GIDEN, action IN and status
// 1. The rows after it change one of these at a time, and each change alone lifts the refusal.
void TestPreDeclLines::cancelPreChecks_data()
{
    QTest::addColumn<bool>("linked");
    QTest::addColumn<QString>("process");
    QTest::addColumn<QString>("direction");
    QTest::addColumn<QString>("action");
    QTest::addColumn<int>("status");
    QTest::addColumn<QString>("refusal");
    QTest::newRow("not linked") << false << "" << "" << "" << 0 << PreDeclarationCancel::NotLinked;
    QTest::newRow("linked, no message") << true << "" << "" << "" << 0 << "";
    QTest::newRow("completion accepted") << true << "EX" << "GIDEN" << "IN" << 1 << PreDeclarationCancel::CompletionSent;
    QTest::newRow("completion not accepted") << true << "EX" << "GIDEN" << "IN" << 0 << "";
    QTest::newRow("incoming completion") << true << "EX" << "GELEN" << "IN" << 1 << "";
    QTest::newRow("import step") << true << "IM" << "GIDEN" << "IN" << 1 << "";
    QTest::newRow("other action") << true << "EX" << "GIDEN" << "TE" << 1 << "";
}

void TestPreDeclLines::cancelPreChecks()
{
    QFETCH(bool, linked);
    QFETCH(QString, process);
    QFETCH(QString, direction);
    QFETCH(QString, action);
    QFETCH(int, status);
    QFETCH(QString, refusal);
    // TovanDosyaID 0 stands for a pre-declaration without a file; this is what makes the first row
    // end in NotLinked.
    const int pd = f->preDeclaration(QStringLiteral("IHRACAT (EX)"), QStringLiteral("1000"),
                                     {{"TovanDosyaID", linked ? file(false) : 0}});
    if (!process.isEmpty()) {
        const int m = f->insert(QStringLiteral("VLQ_Message"),
                                {{"processType", process}, {"InOut", direction}, {"ActionCode", action}, {"Status", status}});
        // A message belongs to a pre-declaration through this relation row, by type DECL and the
        // record id. The message row has no reference of its own.
        f->insert(QStringLiteral("VLQ_MessageRelation"), {{"MessageID", m}, {"RelationType", "DECL"}, {"RelationRecordId", pd}});
    }
    QCOMPARE(PreDeclarationCancel::refusal(f->db(), pd), refusal);
}

void TestPreDeclLines::windowTexts_data()
{
    QTest::addColumn<bool>("cancelled");
    QTest::addColumn<QString>("explanation");
    QTest::addColumn<QString>("check");
    QTest::addColumn<bool>("checked");
    QTest::addColumn<QString>("label");
    QTest::addColumn<QString>("text");
    // When cancelling, the box starts clear and the window proposes a new explanation from the
    // user and the time. The text is compared to the second, so the test relies on a clock that
    // stands still.
    QTest::newRow("cancel") << false
                            << "VLQ-2024-000001 Nolu ön beyanname dosyasını iptal etmek istiyor musunuz? Ön beyannameyi iptal "
                               "edebilmek için Tovan beyannamesininde iptal edilmesi gerekmektedir."
                            << "2025/000044 (25340100EX000123) Nolu Tovan Beyannamesini'de iptal etmek istiyorum." << false
                            << "Tovan beyannamesine aktarılacak iptal açıklaması"
                            << "BEYANNAME [AYSE] KULLANICISI TARAFINDAN 15.03.2024 10:30:00 TARİHİNDE VALDREST UYGULAMASI "
                               "KULLANILARAK İPTAL EDİLMİŞTİR";
    // When un-cancelling, the box starts ticked and the field shows the explanation stored in the
    // file, here the one file() wrote, because that is the text to be removed.
    QTest::newRow("un-cancel") << true
                               << "VLQ-2024-000001 Nolu ön beyanname dosyasınının iptalini kaldırmak istiyor musunuz? Ön "
                                  "beyannameyi iptalini kaldırıken Tovan dosyasının iptalini de kaldırabilirsiniz."
                               << "2025/000044 (25340100EX000123) Nolu Tovan Beyannamesinin iptalinide kaldırmak istiyorum."
                               << true << "Aşağıdaki ifade \"Tovan Beyanname İptal Açıklaması\" alanından kaldırılacaktır"
                               << "ESKİ";
}

void TestPreDeclLines::windowTexts()
{
    QFETCH(bool, cancelled);
    QFETCH(QString, explanation);
    QFETCH(QString, check);
    QFETCH(bool, checked);
    QFETCH(QString, label);
    QFETCH(QString, text);
    // The file is a cancelled one in both rows. Whatever differs between the two windows therefore
    // comes from the constructor's cancelled argument and not from the file's state.
    const int dosya = file(true);
    TfrmPreDeclarationCancel w(1, cancelled, dosya);
    // Set before show(), since the explanation read afterwards must contain the number. No
    // pre-declaration is inserted in this test; the window gets id 1 and this text.
    w.OnBeyannameNo = QStringLiteral("VLQ-2024-000001");
    w.show();
    QCOMPARE(w.Memo1->toPlainText(), explanation);
    QCOMPARE(w.CheckBoxTovanBeyannameDurumu->text(), check);
    QCOMPARE(w.CheckBoxTovanBeyannameDurumu->isChecked(), checked);
    QCOMPARE(w.LabelAciklama->text(), label);
    QCOMPARE(w.EditAciklama->text(), text);
    // The explanation can be typed when cancelling; when un-cancelling it is shown for information
    // and locked.
    QCOMPARE(w.EditAciklama->isEnabled(), !cancelled);
}

void TestPreDeclLines::cancelAndUncancel_data()
{
    QTest::addColumn<bool>("cancelled");     // the pre-declaration before
    QTest::addColumn<bool>("fileCancelled"); // the file before
    QTest::addColumn<bool>("alsoFile");      // the check box
    QTest::addColumn<QString>("typed");
    QTest::addColumn<int>("stillAnswer");    // -1: no question; 0 No, 1 Yes
    QTest::addColumn<QString>("message");
    QTest::addColumn<bool>("cancelledAfter");
    QTest::addColumn<bool>("fileAfter");
    QTest::addColumn<QString>("fileText");
    // The stored text is upper-cased by Turkish rules: "iptal" becomes "İPTAL" with a dotted
    // capital, where plain upper-casing would give "IPTAL".
    QTest::newRow("cancel with the file, lower-case text")
        << false << false << true << "iptal nedeni" << -1 << PreDeclarationCancel::Done << true << true << "İPTAL NEDENİ";
    QTest::newRow("cancel with the file, empty text keeps the file's")
        << false << false << true << "" << -1 << PreDeclarationCancel::Done << true << true << "ESKİ";
    // The file is cancelled already, so the pre-declaration may follow without the box. As the
    // file is not written, the typed "YENİ" is dropped and "ESKİ" stays.
    QTest::newRow("cancel, file cancelled already, box clear")
        << false << true << false << "YENİ" << -1 << PreDeclarationCancel::Done << true << true << "ESKİ";
    // A pre-declaration may not be cancelled while its file stays valid: with the box clear and
    // the file not cancelled, neither record changes.
    QTest::newRow("cancel refused without the file")
        << false << false << false << "YENİ" << -1 << PreDeclarationCancel::NotCancelled << false << false << "ESKİ";
    QTest::newRow("un-cancel with the file")
        << true << true << true << "" << -1 << PreDeclarationCancel::Done << false << false << "";
    QTest::newRow("un-cancel, file stays cancelled, Yes")
        << true << true << false << "" << 1 << PreDeclarationCancel::Done << false << true << "ESKİ";
    // Answering No stops before any write: no closing message comes, both records stay cancelled
    // and the window stays open.
    QTest::newRow("un-cancel, file stays cancelled, No")
        << true << true << false << "" << 0 << "" << true << true << "ESKİ";
    // With the file not cancelled there is nothing to ask about. The file is not written either,
    // so its old explanation survives.
    QTest::newRow("un-cancel, file not cancelled")
        << true << false << false << "" << -1 << PreDeclarationCancel::Done << false << false << "ESKİ";
}

void TestPreDeclLines::cancelAndUncancel()
{
    QFETCH(bool, cancelled);
    QFETCH(bool, fileCancelled);
    QFETCH(bool, alsoFile);
    QFETCH(QString, typed);
    QFETCH(int, stillAnswer);
    QFETCH(QString, message);
    QFETCH(bool, cancelledAfter);
    QFETCH(bool, fileAfter);
    QFETCH(QString, fileText);
    const int dosya = file(fileCancelled);
    const int pd = f->preDeclaration(QStringLiteral("IHRACAT (EX)"), QStringLiteral("1000"),
                                     {{"TovanDosyaID", dosya}, {"DCIleCikarildi", cancelled ? 1 : 0}});
    if (stillAnswer >= 0)
        f->fx->ports.dialogs->answers.enqueue(stillAnswer == 1);
    TfrmPreDeclarationCancel w(pd, cancelled, dosya);
    w.show();
    // Set after show() so that it overrides the state the window starts with, which is ticked when
    // un-cancelling.
    w.CheckBoxTovanBeyannameDurumu->setChecked(alsoFile);
    if (!cancelled)
        w.EditAciklama->setText(typed);
    w.BitBtn1->click();

    QStringList expected;
    // The question comes before the result message, and the whole list is compared, so an
    // additional dialog fails the test as well.
    if (stillAnswer >= 0)
        expected << PreDeclarationCancel::StillCancelled;
    if (!message.isEmpty())
        expected << message;
    QCOMPARE(f->shown(), expected);
    // The window closes only when the work was done. After a refusal or a No it stays open for
    // another try.
    QCOMPARE(w.isVisible(), message != PreDeclarationCancel::Done);
    const QVariantMap after = f->rows(QStringLiteral("SELECT P.DCIleCikarildi, D.BEYANNAMEIPTAL, D.BEYANNAMEIPTALACIKLAMA "
                                                     "FROM VLQ_PreDeclaration P JOIN DOSYALAR D ON D.DOSYAID = P.TovanDosyaID "
                                                     "WHERE P.PreDeclarationID = %1")
                                          .arg(pd))
                                  .value(0);
    QCOMPARE(after.value("DCIleCikarildi").toBool(), cancelledAfter);
    QCOMPARE(after.value("BEYANNAMEIPTAL").toBool(), fileAfter);
    QCOMPARE(after.value("BEYANNAMEIPTALACIKLAMA").toString(), fileText);
}

void TestPreDeclLines::failedCancelLeavesTheFile()
{
    const int dosya = file(false);
    const int pd = f->preDeclaration(QStringLiteral("IHRACAT (EX)"), QStringLiteral("1000"), {{"TovanDosyaID", dosya}});
    // The update of the pre-declaration fails while the file's row is a separate write. With the
    // box ticked below, both belong to one run, and the file must not end up cancelled alone.
    f->db().exec(QStringLiteral("CREATE TRIGGER fail_cancel BEFORE UPDATE ON VLQ_PreDeclaration "
                                "BEGIN SELECT RAISE(ABORT, 'kilitli'); END"));
    TfrmPreDeclarationCancel w(pd, false, dosya);
    w.show();
    w.CheckBoxTovanBeyannameDurumu->setChecked(true);
    w.BitBtn1->click();
    QCOMPARE(f->fx->ports.dialogs->shown.value(0).kind, QStringLiteral("error"));
    QVERIFY(w.isVisible());
    QVERIFY(!f->db().inTransaction());
    // No condition is needed, as this test inserts a single file.
    const QVariantMap row = f->rows(QStringLiteral("SELECT BEYANNAMEIPTAL, BEYANNAMEIPTALACIKLAMA FROM DOSYALAR")).value(0);
    QCOMPARE(row.value("BEYANNAMEIPTAL").toInt(), 0);
    QCOMPARE(row.value("BEYANNAMEIPTALACIKLAMA").toString(), QStringLiteral("ESKİ"));
}

QTEST_MAIN(TestPreDeclLines)
#include "tst_predecllines.moc"
