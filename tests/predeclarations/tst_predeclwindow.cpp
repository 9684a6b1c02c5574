// The pre-declaration window offscreen: what its show loads, the line
// opened by KayitID2, the close that drops header edits, the send with its
// guard, the automatic mode with a recording message window, the do-not-merge
// toggle, the numbering, the totals and the spreadsheet export, and the
// line, registration and document windows.

#include "core/entry/childlist.h"
#include "core/entry/codebox.h"
#include "core/windows/windowregistry.h"
#include "predeclarations/formDocuments.h"
#include "predeclarations/formPreDeclaration.h"
#include "predeclarations/formPreDeclarationLine.h"
#include "predeclarations/formRegistrationInfo.h"
#include "predeclarations/itemnumbering.h"
#include "predeclarations/predeclcommands.h"
#include "predeclarations/predeclsubrecords.h"
#include "tests/predeclarations/predeclwindowfixture.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QFile>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableView>
#include <QTest>
#include <QElapsedTimer>
#include <QTimer>

// Drives the real windows against a fixture database. A test seeds rows with sample(), which also
// places the shared header dataset on the pre-declaration to show; the windows take no id and read
// that current row. Dialogs are answered through the modal runner or queued answers, and other
// windows are replaced by openers in WindowRegistry.
class TestPreDeclWindow : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void init();
    void cleanup();
    void showLoadsHeaderLinesDetailsAndTabs();
    void lineNamedByKayitID2OpensAtActivation();
    void closeDropsUnsavedHeaderEdits();
    void saveAndSendGuard();
    void automaticModeSendsOnceAndCloses();
    void clearingTheSwitchStopsTheNextWindow();
    void laterCommandsAreDisabledUntilRegistered();
    void noMergeToggleAndNumbering();
    void totalsAndSpreadsheet();
    void lineWindowSavesItsLine();
    void registrationAndDocumentWindows();
    void invoiceAndJobOrderWindowsOfTheLines();

private:
    // A pre-declaration of two invoices' lines, positioned in AQVLQ_PreDeclaration.
    int sample(const QString &cpc = QStringLiteral("4000"), const QVariantMap &more = {});
    // Puts the shared header dataset on the given pre-declaration, as the list does before it
    // opens the window.
    void position(int pd);
    // Owns the database, the data module and the recording ports; it is rebuilt for each test, so
    // no rows carry over.
    std::unique_ptr<PreDeclWindowFixture> f;
    // Ids of the three lines made by sample(), in the order of their KalemSiraNo.
    QList<int> m_lines;
    // The job-order line tied to the first of these lines; the other two have none.
    int m_jol = 0;
};

// Runs before each test. The registry is static and outlives the fixture, so it is emptied here as
// well as in cleanup().
void TestPreDeclWindow::init()
{
    f = std::make_unique<PreDeclWindowFixture>();
    WindowRegistry::clear();
    // With this switch on, a window would send and close itself as soon as it is shown; the tests
    // of the automatic mode turn it on themselves.
    f->dm().Global_AutoSend = false;
    f->dm().KayitID2 = 0;
}

// Runs after each test, also a failed one. The runner and the openers capture locals of the
// finished test by reference, so they are dropped before anything could call them again.
void TestPreDeclWindow::cleanup()
{
    EntryDialog::setModalRunner({});
    WindowRegistry::clear();
    f.reset();
}

// Reloads all pre-declarations and then searches for the wanted one. The reload matters after
// direct SQL changes, because an open dataset would still hold the old values.
void TestPreDeclWindow::position(int pd)
{
    Dataset &h = f->dm().query(QStringLiteral("AQVLQ_PreDeclaration"));
    h.close();
    h.setSql(QStringLiteral("SELECT * FROM VLQ_PreDeclaration WITH(NOLOCK)"));
    h.open();
    QVERIFY(h.locate(QStringLiteral("PreDeclarationID"), pd));
}

// Seeds two invoices: F1 with two lines and F2 with one, all three in one pre-declaration. Only
// the first line has a job-order line, so both the filled and the empty detail can be tested.
// Extra header fields come in through "more".
int TestPreDeclWindow::sample(const QString &cpc, const QVariantMap &more)
{
    const int f1 = f->invoice(QStringLiteral("F1"), {{"grossAmount", 300}});
    const int f2 = f->invoice(QStringLiteral("F2"), {{"grossAmount", 100}});
    const int jo = f->jobOrder(QStringLiteral("HVT-1"));
    m_jol = f->jobOrderLine(jo, 1, QStringLiteral("G-F1"), 1, {{"cpcCode", "5100"}});
    const int pd = f->preDeclaration(QStringLiteral("İTHALAT (IM)"), cpc, more);
    // A braced list is evaluated from left to right, so the rows are inserted in the same order as
    // their numbers.
    m_lines = {f->pdLine(pd, f->line(f1, 1), m_jol, {{"KalemSiraNo", 1}}),
               f->pdLine(pd, f->line(f1, 2), 0, {{"KalemSiraNo", 2}}),
               f->pdLine(pd, f->line(f2, 1), 0, {{"KalemSiraNo", 3}})};
    f->preDeclaration(); // another one, not shown
    // Comes last, so that the reload sees all the rows and the cursor ends on the pre-declaration
    // under test.
    position(pd);
    return pd;
}

// Seeds one related row for each part of the window, shows it and checks the header boxes, the
// highlighting and the details, then moves the line cursor from both sides.
void TestPreDeclWindow::showLoadsHeaderLinesDetailsAndTabs()
{
    // The file is shown as year and number, the number padded to six digits: 2019 and 123 become
    // 2019/000123.
    const int dosya = f->insert(QStringLiteral("DOSYALAR"), {{"DOSYAYIL", 2019}, {"DOSYANO", 123}, {"TESCILNO", "2640100IM000001"},
                                                                   {"TESCILTARIHI", "2019-05-06 00:00:00.000"},
                                                                   {"CIKISTAKIARACINKIMLIGI", "34 ABC 1234"}});
    f->insert(QStringLiteral("GUMRUKLER"), {{"KODU", "340100"}, {"ADI", "İSTANBUL"}});
    // These values call for the highlights checked below: zero packages, and regime 9999 without a
    // bonded-area code.
    const int pd = sample(QStringLiteral("9999"), {{"TovanDosyaID", dosya}, {"customsOfficeCode", "340100"},
                                                   {"numberOfPackages", 0}});
    // Registrations hang on a line, documents on the whole pre-declaration, hence the different
    // keys.
    f->insert(QStringLiteral("VLQ_RegistrationInfo"), {{"PreDeclarationLineID", m_lines[0]}, {"registrationType", "SD"}});
    f->insert(QStringLiteral("VLQ_Documents"), {{"PreDeclarationID", pd}, {"docNo", "D-1"}});
    TfrmPreDeclaration w;
    w.show();
    QCoreApplication::processEvents();
    QCOMPARE(w.windowTitle(), QStringLiteral("İTHALAT (IM) ÖN BEYANNAMESİ"));
    QCOMPARE(w.EditReferans->text(), QStringLiteral("VLQ-2024-000001"));
    // This wording differs from the memo that the rules test expects for 9999, so one literal
    // cannot serve both tests.
    QCOMPARE(w.cbRejim->nameEdit()->text(),
             QStringLiteral("İthalat edilecek malzeme Suphalan/Geçici depolama yoluyla ithaledilecektir"));
    QCOMPARE(w.cbGumruk->nameEdit()->text(), QStringLiteral("İSTANBUL"));
    QCOMPARE(w.EditDosyaNo->text(), QStringLiteral("2019/000123"));
    QCOMPARE(w.EditTescilNo->text(), QStringLiteral("2640100IM000001"));
    // Nothing is linked yet, and the boxes say so instead of staying blank.
    QCOMPARE(w.EditFaturaNo->text(), QStringLiteral("Bağlanmamış"));
    QCOMPARE(w.EditDekontNo->text(), QStringLiteral("Bağlanmamış"));
    // The file's boxes show their values whole.
    for (QLineEdit *e : {w.EditDosyaNo, w.EditTescilNo, w.EditTescilTarihi, w.EditAracKimligi}) {
        QVERIFY2(!e->text().isEmpty(), qPrintable(e->objectName()));
        // Compares the drawn width of the text with the inside of the box less 6 pixels, so a box
        // that is too narrow for its value fails by name.
        QVERIFY2(e->fontMetrics().horizontalAdvance(e->text()) <= e->contentsRect().width() - 6,
                 qPrintable(e->objectName() + QStringLiteral(": ") + e->text()));
    }
    // Showing the window already puts the header into edit state; closing it therefore has to
    // cancel that edit.
    QCOMPARE(f->dm().query(QStringLiteral("AQVLQ_PreDeclaration")).state(), Dataset::State::Edit);
    // Lime: no packages, and no bonded-area code under 99...
    QCOMPARE(w.DBEditKapAdeti->palette().color(QPalette::Base), QColor(0, 255, 0));
    QCOMPARE(w.cbAntrepo->edit()->palette().color(QPalette::Base), QColor(0, 255, 0));
    // Three rows, although a second pre-declaration exists: the lines are limited to the one
    // shown.
    QCOMPARE(w.lineView()->model()->rowCount(), 3);
    QCOMPARE(w.currentLineId(), m_lines[0]);
    QCOMPARE(w.invoiceLineModel()->rowCount(), 1);
    QCOMPARE(w.jobOrderLineModel()->rowCount(), 1);
    QCOMPARE(w.subRecords()->registrations->dataset().recordCount(), 1);
    QCOMPARE(w.subRecords()->documents->dataset().recordCount(), 1);
    QCOMPARE(w.subRecords()->LabelIsEmri->text(), QStringLiteral("HVT-1"));
    // The next line has no job-order line: its detail is empty and the redress tab says so.
    f->dm().query(QStringLiteral("AQVLQ_PreDeclarationLine")).setCurrentRow(1);
    QCOMPARE(w.invoiceLineModel()->rowCount(), 1);
    QCOMPARE(w.jobOrderLineModel()->rowCount(), 0);
    QCOMPARE(w.subRecords()->LabelIsEmri->text(), PreDeclSubRecordTabs::NoJobOrder);
    QVERIFY(!w.subRecords()->BtnIlgiliIsEmri->isEnabled());
    // The tabs' line lists follow the one cursor.
    auto *list = w.findChild<QTableView *>(QStringLiteral("cxGridKayitKalemler"));
    QVERIFY(list);
    QCOMPARE(list->currentIndex().row(), 1);
    // Now the other direction: selecting a row in the tab's list moves the dataset, and the main
    // line view follows.
    list->setCurrentIndex(list->model()->index(2, 0));
    QCOMPARE(w.currentLineId(), m_lines[2]);
    QCOMPARE(w.lineView()->currentIndex().row(), 2);
    w.reject();
}

// A line id left in KayitID2 makes the window open that line by itself once it becomes active.
void TestPreDeclWindow::lineNamedByKayitID2OpensAtActivation()
{
    sample();
    QStringList opened;
    int lineWhileOpen = 0;
    // Stands in for the modal loop: it notes the title and the current line while the dialog is
    // open, then rejects it so that nothing waits for a user.
    EntryDialog::setModalRunner([&](QDialog &d) {
        opened << d.windowTitle();
        lineWhileOpen = f->dm().query(QStringLiteral("AQVLQ_PreDeclarationLine")).integer(QStringLiteral("PreDeclarationLineID"));
        d.reject();
        return int(QDialog::Rejected);
    });
    f->dm().KayitID2 = m_lines[1];
    TfrmPreDeclaration w;
    w.show();
    // Activation arrives through the event loop, so the check has to poll instead of looking right
    // after show().
    QTRY_COMPARE(opened.size(), 1);
    QCOMPARE(opened.first(), QStringLiteral("Beyanname Kalem Blgileri Güncelleme"));
    QCOMPARE(lineWhileOpen, m_lines[1]);
    // The id is used up by the opening. If it stayed set, the next activation would open the line
    // again.
    QCOMPARE(f->dm().KayitID2, 0);
    QCOMPARE(f->dm().KayitID, f->dm().query(QStringLiteral("AQVLQ_PreDeclaration")).integer(QStringLiteral("PreDeclarationID")));
    // A later activation opens nothing more.
    w.FormActivate();
    QCOMPARE(opened.size(), 1);
    w.reject();
}

// Types the same value twice, first closing without a save and then with one, and looks in the
// database for the result.
void TestPreDeclWindow::closeDropsUnsavedHeaderEdits()
{
    const int pd = sample();
    {
        // The inner scope destroys the first window before the database is checked and the second
        // one is built on the same datasets.
        TfrmPreDeclaration w;
        w.show();
        QCoreApplication::processEvents();
        w.DBEditPalet->setText(QStringLiteral("RAF-9"));
        w.reject();
    }
    QCOMPARE(f->count(QStringLiteral("VLQ_PreDeclaration"), QStringLiteral("palletLocation = 'RAF-9'")), 0);
    // Closing cancels the header edit and closes the lines, while the header dataset itself stays
    // open for its caller.
    QCOMPARE(f->dm().query(QStringLiteral("AQVLQ_PreDeclaration")).state(), Dataset::State::Browse);
    QVERIFY(!f->dm().query(QStringLiteral("AQVLQ_PreDeclarationLine")).isOpen());
    // Saved edits stay.
    position(pd);
    TfrmPreDeclaration w;
    w.show();
    QCoreApplication::processEvents();
    w.DBEditPalet->setText(QStringLiteral("RAF-9"));
    // BitBtn1 writes the edit and reports it once; the reject that follows then has nothing left
    // to drop.
    w.BitBtn1->click();
    w.reject();
    QCOMPARE(f->shown(), QStringList{QStringLiteral("Bilgiler kaydedildi.")});
    QCOMPARE(f->count(QStringLiteral("VLQ_PreDeclaration"), QStringLiteral("palletLocation = 'RAF-9'")), 1);
}

// Regime 7100 needs a bonded-area code before it can be sent. The test tries to send without it,
// saves without it, and then sends with it.
void TestPreDeclWindow::saveAndSendGuard()
{
    const int pd = sample(QStringLiteral("7100"));
    QList<int> sent;
    // The message window learns which pre-declaration to send from KayitID, so the id is recorded
    // at the moment of opening.
    WindowRegistry::setOpener(PreDeclWindows::Messages, [&](QWidget *) { sent << f->dm().KayitID; });
    TfrmPreDeclaration w;
    w.show();
    QCoreApplication::processEvents();
    QVERIFY(w.AdvGlowButton1->isEnabled());
    w.AdvGlowButton1->click();
    QCOMPARE(f->shown(), QStringList{QStringLiteral("7100 rejim kodu için Antrepo/Supalan/GDA boş geçemezsiniz !")});
    QVERIFY(sent.isEmpty());
    // The save does not refuse and leaves generalBWH alone.
    w.BitBtn1->click();
    // Both rows count: the one shown and the extra one made by sample(), neither of which has
    // generalBWH set.
    QCOMPARE(f->count(QStringLiteral("VLQ_PreDeclaration"), QStringLiteral("generalBWH IS NULL")), 2);
    // With a code: saved silently (the rule applied), then the message window for this pre-declaration.
    f->fx->ports.dialogs->shown.clear();
    w.cbAntrepo->edit()->setText(QStringLiteral("SS0001"));
    w.AdvGlowButton1->click();
    QCOMPARE(sent, QList<int>{pd});
    QVERIFY(f->shown().isEmpty());
    // Sending stored the typed code and also set generalBWH to 1, which the plain save had left
    // alone.
    QCOMPARE(f->count(QStringLiteral("VLQ_PreDeclaration"),
                      QStringLiteral("PreDeclarationID = %1 AND bwhCode = 'SS0001' AND generalBWH = 1").arg(pd)),
             1);
    // Timer1 stays stopped after a send by hand with the automatic switch off.
    QVERIFY(!w.Timer1->isActive());
    w.reject();
}

// With Global_AutoSend on, the window sends once and closes with no user. This is run for a
// pre-declaration that may be sent and for one that the guard refuses.
void TestPreDeclWindow::automaticModeSendsOnceAndCloses()
{
    const int pd = sample(QStringLiteral("4000"));
    QList<int> sent;
    WindowRegistry::setOpener(PreDeclWindows::Messages, [&](QWidget *owner) {
        sent << f->dm().KayitID;
        QVERIFY(qobject_cast<TfrmPreDeclaration *>(owner));
    });
    // Opens the real window modally, so open() returns only after the window has closed.
    WindowRegistry::setOpener(PreDeclWindows::Window, [](QWidget *owner) {
        TfrmPreDeclaration w(owner);
        EntryDialog::execModal(w);
    });
    // A window that does not close itself fails instead of hanging the run.
    QTimer guard;
    // If the window stays open, the timer rejects it after 5 seconds; the elapsed time checked
    // below then reaches 5000 and the test fails.
    guard.setSingleShot(true);
    connect(&guard, &QTimer::timeout, [] {
        if (QWidget *m = QApplication::activeModalWidget())
            static_cast<QDialog *>(m)->reject();
    });
    guard.start(5000);
    f->dm().Global_AutoSend = true;
    QElapsedTimer took;
    took.start();
    QVERIFY(WindowRegistry::open(PreDeclWindows::Window, nullptr));
    QVERIFY(took.elapsed() < 5000);
    QCOMPARE(sent, QList<int>{pd});
    // The window leaves the switch on, since bulk sending relies on it for the windows that
    // follow.
    QVERIFY(f->dm().Global_AutoSend);
    // The refusal of the guard also ends with the window closing itself.
    f->db().execute(QStringLiteral("UPDATE VLQ_PreDeclaration SET cpcCode = '9900'"));
    position(pd);
    guard.start(5000);
    took.restart();
    QVERIFY(WindowRegistry::open(PreDeclWindows::Window, nullptr));
    QVERIFY(took.elapsed() < 5000);
    // Still the one send from before: the refused window showed its message, opened no message
    // window and closed.
    QCOMPARE(sent.size(), 1);
    QCOMPARE(f->shown(), QStringList{QStringLiteral("9900 rejim kodu için Antrepo/Supalan/GDA boş geçemezsiniz !")});
}

// Switching the automatic mode off during a send must stop the series after the current window,
// which then stays open for the user.
void TestPreDeclWindow::clearingTheSwitchStopsTheNextWindow()
{
    const int pd = sample(QStringLiteral("4000"));
    int sent = 0;
    WindowRegistry::setOpener(PreDeclWindows::Messages, [&](QWidget *owner) {
        ++sent;
        // Ctrl+Alt+V while the message window is open.
        auto *w = qobject_cast<TfrmPreDeclaration *>(owner);
        QVERIFY(w);
        // Action1 clears Global_AutoSend in the middle of the send, before the window gets to
        // close itself.
        w->Action1->trigger();
    });
    WindowRegistry::setOpener(PreDeclWindows::Window, [](QWidget *owner) {
        TfrmPreDeclaration w(owner);
        EntryDialog::execModal(w);
    });
    int closedByHand = 0;
    // Plays the user: every 400 ms it rejects the active modal dialog, if there is one, and counts
    // it. A window that closes itself in time is not counted, so the count tells the two endings
    // apart.
    QTimer closer;
    connect(&closer, &QTimer::timeout, [&] {
        if (auto *m = qobject_cast<QDialog *>(QApplication::activeModalWidget())) {
            ++closedByHand;
            m->reject();
        }
    });
    closer.start(400);
    f->dm().Global_AutoSend = true;
    // The bulk sending opens one window after the other while the switch is on.
    for (int i = 0; i < 2 && f->dm().Global_AutoSend; ++i) {
        position(pd);
        WindowRegistry::open(PreDeclWindows::Window, nullptr);
    }
    QCOMPARE(sent, 1);
    QVERIFY(!f->dm().Global_AutoSend);
    // The first window, with the switch cleared, stays open until closed.
    QCOMPARE(closedByHand, 1);
    // A window opened now does not send.
    position(pd);
    WindowRegistry::open(PreDeclWindows::Window, nullptr);
    QCOMPARE(sent, 1);
    QCOMPARE(closedByHand, 2);
}

// A command that leads to another window is enabled only if an opener is registered under its key.
// The first window is built with an empty registry, the second with four openers.
void TestPreDeclWindow::laterCommandsAreDisabledUntilRegistered()
{
    sample();
    {
        TfrmPreDeclaration w;
        // The window is not shown here; its buttons already have their state after construction.
        for (QPushButton *b : {w.AdvGlowButton1, w.AdvGlowButton2, w.AdvGlowButton4, w.AdvGlowButton5, w.AdvGlowButton6,
                               w.BitBtnBagla, w.BitBtn12, w.BitBtn13, w.Button3, w.Button8, w.BitBtn6, w.BitBtnHizli,
                               w.BitBtnOzetKopya, w.BitBtnAK, w.BitBtnROB})
            QVERIFY2(!b->isEnabled(), qPrintable(b->objectName()));
        QVERIFY(!w.ActionEsleme->isEnabled());
        QVERIFY(w.BitBtn10->isEnabled() && w.BitBtnFaturaToplam->isEnabled() && w.BitBtnExcel->isEnabled());
    }
    // Each later window only registers its opener; the window hands itself over.
    QStringList opened;
    for (const QString &key : {PreDeclWindows::Cancel, PreDeclWindows::RobReport, PreDeclWindows::QuickUpdate,
                               PreDeclWindows::LineDelete}) {
        // The key is captured by value because the loop variable is gone when the button is
        // clicked; the list is captured by reference to collect the calls.
        WindowRegistry::setOpener(key, [&opened, key](QWidget *owner) {
            QVERIFY(qobject_cast<TfrmPreDeclaration *>(owner));
            opened << key;
        });
    }
    // The id is read from the current row before position() closes the dataset, so the cursor
    // returns to the same pre-declaration.
    position(f->dm().query(QStringLiteral("AQVLQ_PreDeclaration")).integer(QStringLiteral("PreDeclarationID")));
    TfrmPreDeclaration w;
    w.show();
    QCoreApplication::processEvents();
    for (QPushButton *b : {w.AdvGlowButton4, w.BitBtnROB, w.BitBtnHizli, w.BitBtn6}) {
        QVERIFY(b->isEnabled());
        b->click();
    }
    // The buttons were clicked in the order of the keys, so equal lists also prove that each
    // button opens its own window.
    QCOMPARE(opened, (QStringList{PreDeclWindows::Cancel, PreDeclWindows::RobReport, PreDeclWindows::QuickUpdate,
                                  PreDeclWindows::LineDelete}));
    QCOMPARE(w.AdvGlowButton4->text(), QStringLiteral("Ön Beyanname İptal"));
    QVERIFY(!w.AdvGlowButton2->isEnabled()); // no export pre-declaration
    w.reject();
}

// Toggles the do-not-merge mark of one line from the menu, then numbers the lines with merging
// switched off.
void TestPreDeclWindow::noMergeToggleAndNumbering()
{
    const int pd = sample();
    TfrmPreDeclaration w;
    w.show();
    QCoreApplication::processEvents();
    // The text names what the next click will do, so it reads "do not merge" while the line is
    // unmarked and changes after the toggle.
    QCOMPARE(w.KalemSraNoBirlrtirilsin1->text(), QStringLiteral("&Kalem Sıra No Birleştirilmesin"));
    // The command acts on the view that last had the focus; offscreen the test states it directly.
    w.setFocusedView(w.lineView());
    w.KalemSraNoBirlrtirilsin1->trigger();
    // The mark is in the database right after the click, without a save of the window.
    QCOMPARE(f->count(QStringLiteral("VLQ_PreDeclarationLine"),
                      QStringLiteral("PreDeclarationLineID = %1 AND Birlestirilmesin = 1").arg(m_lines[0])),
             1);
    QCOMPARE(w.KalemSraNoBirlrtirilsin1->text(), QStringLiteral("&Kalem Sıra No Birleştirilsin"));
    QCOMPARE(f->dm().query(QStringLiteral("AQVLQ_PreDeclarationLine")).text(QStringLiteral("BirlestirilmesinStr")),
             QStringLiteral("X"));
    // Only the line view toggles.
    w.setFocusedView(w.invoiceLineView());
    w.KalemSraNoBirlrtirilsin1->trigger();
    // The count would be 0 if the command had toggled the line again from the invoice view.
    QCOMPARE(f->count(QStringLiteral("VLQ_PreDeclarationLine"), QStringLiteral("Birlestirilmesin = 1")), 1);

    // "Birleştirme Yapma": 1 to n in order.
    w.ChkBirlestirmeYapma->setChecked(true);
    // Queues "yes" for the question that the numbering asks; it has to be there before the click.
    f->fx->ports.dialogs->answers.enqueue(true);
    w.BitBtn10->click();
    QCOMPARE(f->shown().last(), ItemNumbering::MsgDone);
    const QMap<int, int> n = f->numbers(pd);
    // Iterating the map gives its values, and three lines with the set {1, 2, 3} means no two
    // lines share a number.
    QCOMPARE(QSet<int>(n.cbegin(), n.cend()), (QSet<int>{1, 2, 3}));
    QCOMPARE(w.lineView()->model()->rowCount(), 3);
    // The numbering must leave the line view filled and usable again.
    QVERIFY(w.lineView()->isEnabled());
    w.reject();
}

// Both commands write a file and hand it to the opener port, which records the path instead of
// starting a program.
void TestPreDeclWindow::totalsAndSpreadsheet()
{
    sample();
    TfrmPreDeclaration w;
    w.show();
    QCoreApplication::processEvents();
    w.BitBtnFaturaToplam->click();
    const QString totals = f->fx->appPath() + QStringLiteral("OnBeyannameFaturaTutarlari.txt");
    QCOMPARE(f->fx->ports.opener->opened, QStringList{totals});
    QFile t(totals);
    QVERIFY(t.open(QIODevice::ReadOnly));
    // Three lines but two invoices: the count is by invoice. The lines of the file end in CR LF.
    QVERIFY(QString::fromUtf8(t.readAll()).startsWith(QStringLiteral("ÖN BEYANNAME NO . . : VLQ-2024-000001\r\nTOPLAM FATURA SAYISI: 2\r\n")));
    // The totals must leave the line cursor where the user had it.
    QCOMPARE(w.currentLineId(), m_lines[0]);

    const QString xlsx = f->fx->appPath() + QStringLiteral("kalemler.xlsx");
    // The queued path is the answer of the save dialog. The second click finds the queue empty,
    // which counts as cancelled.
    f->fx->ports.files->answers.enqueue(xlsx);
    w.BitBtnExcel->click();
    QVERIFY(QFile::exists(xlsx));
    QCOMPARE(f->fx->ports.opener->opened.last(), xlsx);
    QCOMPARE(f->shown().last(), QStringLiteral("BİLGİ: Dosyanız ") + xlsx + QStringLiteral(" adıyla kaydedilmiştir."));
    // Cancelled save dialog: nothing.
    w.BitBtnExcel->click();
    // Two files so far, the totals and the first export; the cancelled export opened nothing.
    QCOMPARE(f->fx->ports.opener->opened.size(), 2);
    w.reject();
}

// Opens the line window for the first line, saves a change, then opens it again after the invoice
// lines are marked as deleted.
void TestPreDeclWindow::lineWindowSavesItsLine()
{
    sample();
    f->insert(QStringLiteral("ULKELER"), {{"KODU", "DE"}, {"ADI", "ALMANYA"}});
    // One live and one deleted row, so the record count of 1 below shows that deleted rows are
    // left out.
    f->insert(QStringLiteral("VLQ_BWH"), {{"PreDeclarationLineID", m_lines[0]}, {"deleted", 0}});
    f->insert(QStringLiteral("VLQ_BWH"), {{"PreDeclarationLineID", m_lines[0]}, {"deleted", 1}});
    // The line window takes no id; it works on the current line of the dataset that the
    // pre-declaration window has opened, so that window must stay alive.
    TfrmPreDeclaration pw;
    pw.show();
    QCoreApplication::processEvents();
    {
        TfrmPreDeclarationLine w;
        w.show();
        QCoreApplication::processEvents();
        QCOMPARE(w.edtInvoiceNo->text(), QStringLiteral("F1"));
        QCOMPARE(w.edtInvoiceLineNo->text(), QStringLiteral("1"));
        QCOMPARE(w.cbCoo->nameEdit()->text(), QStringLiteral("ALMANYA"));
        // The code boxes show unit and origin here, but their selection buttons are off.
        QVERIFY(!w.cbUnit->button()->isEnabled() && !w.cbCoo->button()->isEnabled());
        // The shared field tells the bonded-area part which kind of record it belongs to.
        QCOMPARE(f->dm().bwhLokasyon, QStringLiteral("predeclarationline"));
        QCOMPARE(w.bwh->dataset().recordCount(), 1);
        QVERIFY(!w.BtnBwhYeni->isVisible() && !w.BtnBwhSil->isVisible());
        w.chkBirlestirilmesin->setChecked(true);
        w.BitBtn1->click();
    }
    QCOMPARE(f->count(QStringLiteral("VLQ_PreDeclarationLine"),
                      QStringLiteral("PreDeclarationLineID = %1 AND Birlestirilmesin = 1").arg(m_lines[0])),
             1);
    // A line whose invoice line is deleted opens with empty invoice fields.
    f->db().execute(QStringLiteral("UPDATE VLQ_InvoiceLine SET deleted = 1"));
    TfrmPreDeclarationLine w;
    w.show();
    QCoreApplication::processEvents();
    QCOMPARE(w.edtInvoiceNo->text(), QString());
    // No invoice line is found, so its id stays 0 and the window opens without an error.
    QCOMPARE(w.invoiceLineIDint, 0);
    w.reject();
    pw.reject();
}

// Goes through new, save, delete and read-only use of the two sub-record windows, with a modal
// runner that acts as the user for each step.
void TestPreDeclWindow::registrationAndDocumentWindows()
{
    const int pd = sample();
    TfrmPreDeclaration pw;
    pw.show();
    QCoreApplication::processEvents();
    PreDeclSubRecordTabs *tabs = pw.subRecords();
    // "Yeni" closed without saving leaves no row; saved, the row belongs to the focused line.
    EntryDialog::setModalRunner([&](QDialog &d) {
        auto *r = qobject_cast<TfrmRegistrationInfo *>(&d);
        d.show();
        r->edtNumber->setText(QStringLiteral("X-1"));
        d.reject();
        return d.result();
    });
    // The runner typed a number and then rejected the dialog, so the row that was begun must be
    // gone.
    tabs->BtnKayitYeni->click();
    QCOMPARE(f->count(QStringLiteral("VLQ_RegistrationInfo")), 0);
    EntryDialog::setModalRunner([&](QDialog &d) {
        auto *r = qobject_cast<TfrmRegistrationInfo *>(&d);
        d.show();
        // The characters are sent as key presses because setText() raises no key events and would
        // pass by the box's handling of typed keys. That handling turns "abc-ı" into "ABC-I", the
        // dotless ı becoming a plain I.
        for (QChar c : QStringLiteral("abc-ı")) {
            QKeyEvent press(QEvent::KeyPress, Qt::Key_unknown, Qt::NoModifier, QString(c));
            QApplication::sendEvent(r->edtNumber, &press);
        }
        r->btnToday->click();
        r->BitBtn1->click();
        // Returns the result that the dialog set when BitBtn1 closed it, so the caller sees a true
        // save.
        return d.result();
    });
    tabs->BtnKayitYeni->click();
    QCOMPARE(f->count(QStringLiteral("VLQ_RegistrationInfo"),
                      QStringLiteral("PreDeclarationLineID = %1 AND registrationNumber = 'ABC-I' "
                                     "AND registrationDate IS NOT NULL")
                          .arg(m_lines[0])),
             1);
    QCOMPARE(tabs->registrations->dataset().recordCount(), 1);
    // "Sil": the permanent-delete question, then gone.
    f->fx->ports.dialogs->answers.enqueue(true);
    tabs->BtnKayitSil->click();
    QCOMPARE(f->shown().last(), QStringLiteral("Kalıcı olarak Silmek İstiyor musunuz ?"));
    QCOMPARE(f->count(QStringLiteral("VLQ_RegistrationInfo")), 0);

    // Documents of the pre-declaration.
    EntryDialog::setModalRunner([&](QDialog &d) {
        auto *doc = qobject_cast<TfrmDocuments *>(&d);
        d.show();
        doc->edtNo->setText(QStringLiteral("BL-7"));
        doc->BitBtn1->click();
        return d.result();
    });
    tabs->BtnBelgeYeni->click();
    QCOMPARE(f->count(QStringLiteral("VLQ_Documents"), QStringLiteral("PreDeclarationID = %1 AND docNo = 'BL-7'").arg(pd)), 1);
    // This time the answer is "no", so the document must still be there. The question also differs
    // from the one for registrations.
    f->fx->ports.dialogs->answers.enqueue(false);
    tabs->BtnBelgeSil->click();
    QCOMPARE(f->shown().last(), QStringLiteral("Silmek İstiyor musunuz ?"));
    QCOMPARE(f->count(QStringLiteral("VLQ_Documents")), 1);
    // The information mode makes the document window read-only.
    f->dm().FormOnlyInfo = true;
    bool readOnly = false;
    EntryDialog::setModalRunner([&](QDialog &d) {
        d.show();
        auto *doc = qobject_cast<TfrmDocuments *>(&d);
        // In information mode the number cannot be edited and BitBtn1 is off, while BitBtn2 still
        // works.
        readOnly = doc->edtNo->isReadOnly() && doc->BitBtn2->isEnabled() && !doc->BitBtn1->isEnabled();
        d.reject();
        return d.result();
    });
    tabs->BtnBelgeGuncelle->click();
    // Cleared before the check, which would leave the test early if it failed.
    f->dm().FormOnlyInfo = false;
    QVERIFY(readOnly);
    pw.reject();
}

// The update button opens a view window for the row of whichever detail view has the focus. The
// runner only notes the titles and the mode, then closes each window.
void TestPreDeclWindow::invoiceAndJobOrderWindowsOfTheLines()
{
    sample();
    // This row hangs on the invoice line behind the first line, not on the pre-declaration line
    // itself, so the window has to find it through the invoice line.
    f->insert(QStringLiteral("VLQ_BWH"), {{"InvoiceLineID", f->db().scalar(QStringLiteral("SELECT InvoiceLineID FROM "
                                                                                         "VLQ_PreDeclarationLine WHERE "
                                                                                         "PreDeclarationLineID = %1")
                                                                                  .arg(m_lines[0]))},
                                          {"deleted", 0}});
    QStringList titles;
    bool infoMode = false;
    EntryDialog::setModalRunner([&](QDialog &d) {
        titles << d.windowTitle();
        // Keeps the flag once it was seen, as the mode is on only while the window is open.
        infoMode = infoMode || f->dm().FormOnlyInfo;
        d.reject();
        return int(QDialog::Rejected);
    });
    TfrmPreDeclaration w;
    w.show();
    QCoreApplication::processEvents();
    // The current row must be set and the view named as focused, because the button uses both to
    // choose what to open.
    w.invoiceLineView()->setCurrentIndex(w.invoiceLineModel()->index(0, 0));
    w.setFocusedView(w.invoiceLineView());
    w.BitBtnGuncelle->click();
    w.jobOrderLineView()->setCurrentIndex(w.jobOrderLineModel()->index(0, 0));
    w.setFocusedView(w.jobOrderLineView());
    w.BitBtnGuncelle->click();
    QCOMPARE(titles, (QStringList{QStringLiteral("İthalat Fatura Kalem Görme..."), QStringLiteral("İthalat İş Emri Kalem Görme...")}));
    // A line without a job-order line has none to show.
    f->dm().query(QStringLiteral("AQVLQ_PreDeclarationLine")).setCurrentRow(1);
    // The job-order view still has the focus, but the second line has no job-order line, so a
    // message appears in place of a window.
    w.BitBtnGuncelle->click();
    QCOMPARE(f->shown().last(), QStringLiteral("İş Emri kalemi yok !"));
    // The bonded-area discharge of the first line is only viewed.
    f->dm().query(QStringLiteral("AQVLQ_PreDeclarationLine")).setCurrentRow(0);
    // Forgets the two windows from before, so the size of 1 below counts the discharge window
    // alone.
    titles.clear();
    infoMode = false;
    QCOMPARE(w.subRecords()->BtnBwhGor->text(), QStringLiteral("&Gör"));
    w.subRecords()->BtnBwhGor->click();
    QCOMPARE(titles.size(), 1);
    // The information mode was on while the window was open, and the next check shows that it was
    // switched off afterwards, so later windows can be edited again.
    QVERIFY(infoMode);
    QVERIFY(!f->dm().FormOnlyInfo);
    w.reject();
}

// Widgets need a full QApplication, so this uses the GUI main, unlike the rules test.
QTEST_MAIN(TestPreDeclWindow)
#include "tst_predeclwindow.moc"
