/*
 * Runs the main window's commands on invoices, job orders and pre-declarations against a test
 * database and checks the messages, opened windows, changed rows and locks that follow. A test
 * inserts its records first, then creates the window, which fills its lists, picks rows with
 * select() and calls a command. Answers to questions and steps for modal windows are queued
 * beforehand, because the command returns only after they have been used. Records are dated
 * relative to a fixed clock, while lock times use the real one. The last test calls the writes and
 * counts directly, with no window.
 */
#include "core/locks/kilityonetimi.h"
#include "core/windows/windowregistry.h"
#include "invoices/formInvoice.h"
#include "invoices/formJobOrder.h"
#include "invoices/formparts.h"
#include "invoices/joborder_rules.h"
#include "mainwindow/formMain.h"
#include "mainwindow/pages/invoicepage.h"
#include "mainwindow/pages/joborderpage.h"
#include "mainwindow/recordactions.h"
#include "mainwindow/recordcommands.h"
#include "mainwindow/pages/predeclpage.h"
#include "mainwindow/pages/radiogroup.h"
#include "core/gridmodel.h"
#include "reports/formInformation.h"
#include "tests/invoices/invoicefixture.h"

#include <QAction>
#include <QCheckBox>
#include <QDateEdit>
#include <QFile>
#include <QItemSelectionModel>
#include <QPushButton>
#include <QTableView>

namespace {
// The time init() puts on the fixture's clock. Records are dated by subtracting days from it,
// which decides both whether a list's date range includes them and, where two are listed, which
// row they take.
const QDateTime Now(QDate(2024, 3, 15), QTime(10, 30));
}

class TestRecordCommands : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void init();
    void cleanup();
    void rowStateAndReceivedInvoice();
    void deleteActsOnTheSelectedInvoice();
    void locksRefuseAndStaleLocksClear();
    void jobOrderRestoreBringsBackTheCancelledChildren();
    void tariffCheckFile_data();
    void tariffCheckFile();
    void tariffCheckNotOpenedSaysWhereItIs();
    void jumpToAnOldInvoiceOpensItById();
    void relatedInvoiceOfAJobOrderLine();
    void relatedInvoiceSkipsDeletedRows();
    void jumpToAPreDeclarationTakesItsLock();
    void jumpedToPreDeclarationLeavesTheListOfItsOldType();
    void relatedRecordCounts();
    void deleteRestoreAndCountsWithoutTheWindow();

private:
    // Inserts an invoice with usable defaults and returns its id; entries in the second argument
    // replace defaults of the same name.
    int invoice(const QString &no, const QVariantMap &more = {});
    void select(QTableView *view, const QList<int> &rows, int current);
    // Declared before the window so that it outlives it: members are destroyed in reverse order,
    // and the window works on the fixture's database and ports.
    std::unique_ptr<InvoiceFixture> f;
    std::unique_ptr<TfrmMain> w;
    // Taken from the window and not owned here, so it is valid only while that window lives. A
    // test that creates a window fetches it anew.
    RecordCommands *rc = nullptr;
};

// The clock is set before any window exists, because the lists are queried on opening and would
// otherwise take their date range from another day.
void TestRecordCommands::init()
{
    f = std::make_unique<InvoiceFixture>();
    f->fx.ports.clock->value = Now;
}

// The window goes first, as it still uses the database and the ports that the fixture owns.
void TestRecordCommands::cleanup()
{
    w.reset();
    f.reset();
}

int TestRecordCommands::invoice(const QString &no, const QVariantMap &more)
{
    QVariantMap v{{"InvoiceNo", no}, {"invGUID", QString("G-" + no)}, {"InvoiceType", "IM"}, {"deleted", 0},
                  {"fromCustomer", 0}, {"messageTime", Now.addDays(-1)}, {"InvoiceDate", Now.addDays(-1)}};
    // Inserting an existing key into the map replaces its value, so {"deleted", 1} turns the
    // default 0 into 1. The GUID follows from the number: "T-1" becomes "G-T-1" unless the test
    // gives its own, as the related-record tests do with "GR".
    for (auto it = more.cbegin(); it != more.cend(); ++it)
        v.insert(it.key(), it.value());
    return f->insert("VLQ_Invoice", v);
}

// Sets the focus and the selection independently of each other. NoUpdate moves the current row
// without selecting it, then the listed rows are added whole. select(v, {1}, 0) therefore leaves
// the focus on the first row and the selection on the second.
void TestRecordCommands::select(QTableView *view, const QList<int> &rows, int current)
{
    view->clearSelection();
    view->selectionModel()->setCurrentIndex(view->model()->index(current, 0), QItemSelectionModel::NoUpdate);
    for (int r : rows)
        view->selectionModel()->select(view->model()->index(r, 0), QItemSelectionModel::Select | QItemSelectionModel::Rows);
}

// The one-day difference puts the received A-1 in row 0 and the deleted A-2 in row 1. The buttons'
// captions and enabled states are checked for both, and after that the handlers themselves.
void TestRecordCommands::rowStateAndReceivedInvoice()
{
    invoice("A-1", {{"fromCustomer", 1}, {"messageTime", Now.addDays(-1)}});
    invoice("A-2", {{"deleted", 1}, {"messageTime", Now.addDays(-2)}});
    w = std::make_unique<TfrmMain>(nullptr, "Valdrest");
    w->show();
    f->fx.ports.dialogs->shown.clear(); // the first start's layout notice
    rc = w->recordCommands();
    // Deleted invoices are listed only with this box ticked, and ticking it has no effect on the
    // rows until the query is run again.
    w->invoicePage()->Chkdeleted->setChecked(true);
    w->invoicePage()->BitBtn1Click();
    QTableView *v = w->invoicePage()->masterView();
    QCOMPARE(v->model()->rowCount(), 2);
    select(v, {0}, 0);
    QCOMPARE(rc->BitBtn3->text(), QString("Gör"));
    QVERIFY(rc->BitBtn3->isEnabled() && !rc->BitBtn4->isEnabled());
    // The received invoice opens under its lock with its numbers read-only; its deletion is refused.
    f->modal.step([](QDialog &d) {
        auto &inv = dynamic_cast<TfrmInvoice &>(d);
        QVERIFY(inv.mark->fromCustomer());
        QVERIFY(inv.edtInvoiceNo->isReadOnly() && inv.edtGUID->isReadOnly());
        // The lock is counted inside the window because it is released on closing; after the click
        // the table must be empty.
        QCOMPARE(DM1->TovanDB.scalar("SELECT COUNT(*) FROM KILITYONETIMI WHERE TABLOKODU = 10").toInt(), 1);
    });
    rc->BitBtn3->click();
    QCOMPARE(f->modal.titles, QStringList{"İthalat Faturası Güncelleme"});
    QCOMPARE(f->count("KILITYONETIMI"), 0);
    // BitBtn4 is disabled for this row, so a click would do nothing. Calling the handler directly
    // proves that it refuses a received invoice by itself, without relying on the button's state.
    rc->BitBtn4Click();
    QCOMPARE(f->shown(), QStringList{"A-1 nolu Fatura Harvane tarafından gönderilmiş bir faturadır. İşlem yapazsınız !! "});
    // A deleted invoice: "Geri Al", no update; a double click opens nothing.
    select(v, {1}, 1);
    QCOMPARE(rc->BitBtn4->text(), QString("Geri Al"));
    QVERIFY(!rc->BitBtn3->isEnabled());
    // Again the handler of a disabled button. The number of opened windows stays at one, the
    // window of A-1 from before.
    rc->BitBtn3Click();
    QCOMPARE(f->modal.titles.size(), 1);
}

// Covers the three selections a delete can meet: several rows, one row away from the focus, and
// one deleted row, which the same button restores.
void TestRecordCommands::deleteActsOnTheSelectedInvoice()
{
    const int a = invoice("B-1", {{"messageTime", Now.addDays(-1)}});
    const int b = invoice("B-2", {{"messageTime", Now.addDays(-2)}});
    w = std::make_unique<TfrmMain>(nullptr, "Valdrest");
    w->show();
    f->fx.ports.dialogs->shown.clear(); // the first start's layout notice
    rc = w->recordCommands();
    QTableView *v = w->invoicePage()->masterView();
    // With two rows selected the command stops at its message. No answer is queued at this point,
    // since no question is expected.
    select(v, {0, 1}, 0);
    rc->BitBtn4Click();
    QCOMPARE(f->shown(), QStringList{"Birden fazla kayıt Silemezsiniz !! "});
    // The focus on B-1, the selection on B-2: B-2 is the one asked about and deleted.
    select(v, {1}, 0);
    f->fx.ports.dialogs->answers.enqueue(true);
    rc->BitBtn4Click();
    QCOMPARE(f->shown().last(), QString("B-2 nolu Faturayı Silmek İstiyor musunuz ?"));
    QCOMPARE(f->row("VLQ_Invoice", "InvoiceID", b)["deleted"].toInt(), 1);
    QCOMPARE(f->row("VLQ_Invoice", "InvoiceID", a)["deleted"].toInt(), 0);
    // Restored after its question; lines are not touched.
    w->invoicePage()->Chkdeleted->setChecked(true);
    // B-2 left the list when it was deleted. The new query brings it back as row 1, which the
    // selection below depends on.
    w->invoicePage()->BitBtn1Click();
    select(v, {1}, 1);
    f->fx.ports.dialogs->answers.enqueue(true);
    rc->BitBtn4Click();
    QCOMPARE(f->shown().last(), QString("B-2 nolu Faturayı Gerimi almak istiyor musunuz ?"));
    QCOMPARE(f->row("VLQ_Invoice", "InvoiceID", b)["deleted"].toInt(), 0);
}

// Plays two cases on one invoice: another user's lock of a minute ago, which must hold, and the
// current user's own lock of three hours ago, which must give way.
void TestRecordCommands::locksRefuseAndStaleLocksClear()
{
    const int a = invoice("C-1");
    const int other = f->insert("KULLANICI", {{"LOGONADI", "MEHMET"}, {"ADISOYADI", "Mehmet Kaya"}});
    // A second connection holds the invoice.
    Database second;
    // A separate connection to the same database file, so the lock arrives as it would from
    // another workstation and not through the connection the window uses.
    second.openSqlite(f->fx.dbFile());
    // The real time is used, not the fixture's clock, because the age of a lock decides whether it
    // still counts. One dated by Now would look far too old.
    const QDateTime since = QDateTime::currentDateTime().addSecs(-60);
    second.execute("INSERT INTO KILITYONETIMI (TABLOKODU, KAYITID, KULLANICIID, ZAMAN) VALUES (10, ?, ?, ?)", {a, other, since});
    w = std::make_unique<TfrmMain>(nullptr, "Valdrest");
    w->show();
    f->fx.ports.dialogs->shown.clear(); // the first start's layout notice
    rc = w->recordCommands();
    select(w->invoicePage()->masterView(), {0}, 0);
    // Read back from the table instead of using since: the message shows the time as stored, which
    // may be less precise than the value that was written.
    const QDateTime held = Database::parseDateTime(f->db().scalar("SELECT ZAMAN FROM KILITYONETIMI"));
    rc->BitBtn3Click();
    QCOMPARE(f->shown(), QStringList{KilitMesaji(KilitFatura, other, held)});
    QVERIFY(f->shown().first().contains("MEHMET,\"Mehmet Kaya\""));
    QVERIFY(f->modal.titles.isEmpty());
    // The same user's lock of three hours ago is cleared and the invoice opens.
    second.execute("DELETE FROM KILITYONETIMI");
    second.execute("INSERT INTO KILITYONETIMI (TABLOKODU, KAYITID, KULLANICIID, ZAMAN) VALUES (10, ?, ?, ?)",
                   {a, f->user, QDateTime::currentDateTime().addSecs(-3 * 3600)});
    f->modal.step([this, a](QDialog &) {
        // Exactly one lock of this user may exist while the window is open. The old one must
        // therefore have been removed or taken over, not joined by a second.
        QCOMPARE(f->count("KILITYONETIMI", QString("KAYITID = %1 AND KULLANICIID = %2").arg(a).arg(f->user)), 1);
    });
    rc->BitBtn3Click();
    QCOMPARE(f->modal.titles.size(), 1);
    QCOMPARE(f->count("KILITYONETIMI"), 0);
    second.close();
}

// Cancels a job order through its own windows, so that its line and its partner are marked deleted
// the way the program does it, and then restores it from the list. All three rows have to come
// back.
void TestRecordCommands::jobOrderRestoreBringsBackTheCancelledChildren()
{
    const int jo = f->insert("VLQ_JobOrder", {{"HVTJobOrderID", "HVT-9"}, {"processType", "IM"}, {"deleted", 0},
                                              {"fromCustomer", 0}, {"messageTime", Now.addDays(-1)}, {"JobOrderDate", Now.addDays(-1)}});
    const int line = f->insert("VLQ_JobOrderLine", {{"JobOrderID", jo}, {"jobOrderLine", 1}, {"invGUID", "X"}, {"deleted", 0}});
    const int partner = f->insert("VLQ_joPartners", {{"JobOrderID", jo}, {"deleted", 0}});
    w = std::make_unique<TfrmMain>(nullptr, "Valdrest");
    w->show();
    f->fx.ports.dialogs->shown.clear(); // the first start's layout notice
    rc = w->recordCommands();
    w->PageControl1->setCurrentIndex(1);
    // Setting the index alone is not relied upon to fill the page; the change handler is called as
    // well, so that the job order list has its row before select() picks it.
    w->PageControl1Change();
    select(w->jobOrderPage()->masterView(), {0}, 0);
    // Cancel it the manual way.
    f->modal.step([this](QDialog &d) {
        auto &j = dynamic_cast<TfrmJobOrder &>(d);
        // Two modal windows are nested here. The step for the inner one has to be queued before
        // IptalClick(), because that call opens it and does not return until it is closed. Queuing
        // it after the call would leave the inner window without a step.
        f->modal.step([](QDialog &c) {
            auto &x = dynamic_cast<TfrmJobOrderDeleteManuel &>(c);
            x.DBEdit1->setText("İPTAL");
            x.DBCheckBox1->setChecked(true);
            x.BitBtnOnay->click();
        });
        j.IptalClick();
    });
    rc->BitBtn8Click();
    QCOMPARE(f->row("VLQ_JobOrderLine", "JobOrderLineID", line)["deleted"].toInt(), 1);
    QCOMPARE(f->row("VLQ_joPartners", "joPartnersID", partner)["deleted"].toInt(), 1);
    // The cancelled job order has left the normal list. It has to be listed among the deleted ones
    // before the button changes to "Geri Al".
    w->jobOrderPage()->CheckBox1->setChecked(true);
    w->jobOrderPage()->BitBtn6Click();
    select(w->jobOrderPage()->masterView(), {0}, 0);
    QCOMPARE(rc->BitBtn9->text(), QString("Geri Al"));
    f->fx.ports.dialogs->answers.enqueue(true);
    rc->BitBtn9Click();
    QCOMPARE(f->shown().last(), QString("HVT-9 nolu iş emrini GERİ almak istiyor sunuz ?"));
    QCOMPARE(f->row("VLQ_JobOrder", "JobOrderID", jo)["deleted"].toInt(), 0);
    QCOMPARE(f->row("VLQ_JobOrderLine", "JobOrderLineID", line)["deleted"].toInt(), 0);
    QCOMPARE(f->row("VLQ_joPartners", "joPartnersID", partner)["deleted"].toInt(), 0);
    QCOMPARE(f->count("KILITYONETIMI"), 0);
}

void TestRecordCommands::tariffCheckFile_data()
{
    QTest::addColumn<QString>("hsCode");
    QTest::addColumn<QString>("masterGtip");
    QTest::addColumn<QStringList>("expected");
    // The date is the default of invoice(), one day before Now, in the form the file uses. The
    // header is followed by a line of 82 equals signs in both rows.
    const QStringList header = {"Fatura No : T-1  Fatura Tarihi : 14.03.2024 10:30:00 Fatura GUID : G-T-1", QString(82, u'=')};
    // 8703.23.19.10 without its dots is 8703231910, equal to the master value, so the dots alone
    // make no mismatch. The two empty strings at the end stand for the two blank lines that close
    // the file.
    QTest::newRow("clean invoice, dotted against plain")
        << "8703.23.19.10" << "8703231910"
        << header + QStringList{"Bu faturayua ait GTİP bilgilerinde herhangi bir sorun bulunamadı.", "", ""};
    // 8703231910 against 8703231990 differs in the ninth digit. The report prints the invoice's
    // code without dots, although it is stored with them.
    QTest::newRow("mismatching line")
        << "8703.23.19.10" << "8703231990"
        << header + QStringList{"Fatura Sıra        : 1", "Plaka No           : 34ABC", "Parça Kodu         : P-1  ",
                                "HVT GTİP           : 8703231910", "MD GTİP            : 8703231990",
                                "Uyarı              : Bu fatura kaleminin HVT GTİP bilgisi MasterData GTIP bilgisinden farklıdır!",
                                QString(21, u'-'), "", ""};
}

void TestRecordCommands::tariffCheckFile()
{
    QFETCH(QString, hsCode);
    QFETCH(QString, masterGtip);
    QFETCH(QStringList, expected);
    const int id = invoice("T-1", {{"billOfLading", "34ABC"}});
    f->insert("VLQ_InvoiceLine", {{"InvoiceID", id}, {"line_No", 1}, {"itemNo", "P-1"}, {"hsCode", hsCode}, {"deleted", 0}});
    // A deleted line whose part has no master data. If the check read deleted lines, this one
    // would get a block of its own and the comparison of the file would fail.
    f->insert("VLQ_InvoiceLine", {{"InvoiceID", id}, {"line_No", 2}, {"itemNo", "P-X"}, {"hsCode", "1"}, {"deleted", 1}});
    f->insert("VLQ_MasterData", {{"PARCAKODU", "P-1"}, {"GTIP", masterGtip}});
    w = std::make_unique<TfrmMain>(nullptr, "Valdrest");
    w->show();
    f->fx.ports.dialogs->shown.clear(); // the first start's layout notice
    rc = w->recordCommands();
    // The list may start with a selected row, so it is cleared to reach the refusal. The list of
    // opened files further down holds one entry, which shows that this first call opened nothing.
    w->invoicePage()->masterView()->clearSelection();
    rc->BitBtn37Click();
    QCOMPARE(f->shown(), QStringList{"Herhangibir Fatura seçilmeden Sorunlu GTIP kontrolü yapılamaz."});
    select(w->invoicePage()->masterView(), {0}, 0);
    rc->BitBtn37Click();
    const QString file = f->fx.appPath() + "FMD_GTIP_Kontrol.txt";
    QCOMPARE(f->fx.ports.opener->opened, QStringList{file});
    QFile in(file);
    QVERIFY(in.open(QIODevice::ReadOnly));
    // The file was opened without the text flag, so its CRLF line ends arrive unchanged and are
    // compared too. Each expected string stands for one line, the last one included.
    QCOMPARE(QString::fromUtf8(in.readAll()), expected.join("\r\n") + "\r\n");
    // The command may not leave an id behind in this shared field, where a window opened later
    // could pick it up.
    QCOMPARE(DM1->KayitID2, 0);
}

// The opener is told to report failure before the command runs. The attempt is still recorded, and
// the message must give the full path, as the file has been written by then.
void TestRecordCommands::tariffCheckNotOpenedSaysWhereItIs()
{
    const int id = invoice("T-1");
    f->insert("VLQ_InvoiceLine", {{"InvoiceID", id}, {"line_No", 1}, {"itemNo", "P-1"}, {"hsCode", "8708"}, {"deleted", 0}});
    f->fx.ports.opener->result = false;
    w = std::make_unique<TfrmMain>(nullptr, "Valdrest");
    w->show();
    f->fx.ports.dialogs->shown.clear(); // the first start's layout notice
    rc = w->recordCommands();
    select(w->invoicePage()->masterView(), {0}, 0);
    rc->BitBtn37Click();
    const QString file = f->fx.appPath() + "FMD_GTIP_Kontrol.txt";
    QCOMPARE(f->fx.ports.opener->opened, QStringList{file});
    QCOMPARE(f->shown(), QStringList{"Dosya yazıldı, ancak açılamadı. Dosyanın yeri:\n" + file});
}

void TestRecordCommands::jumpToAnOldInvoiceOpensItById()
{
    // Arrived sixty days ago: outside the invoice browser's 31 days.
    const int old = invoice("ESKİ", {{"messageTime", Now.addDays(-60)}, {"InvoiceDate", Now.addDays(-60)}});
    // A recent invoice that the list does show. Were the command to fall back on the row that
    // happens to be current, the id checked in the window would be this one's.
    invoice("YENİ");
    w = std::make_unique<TfrmMain>(nullptr, "Valdrest");
    w->show();
    f->fx.ports.dialogs->shown.clear(); // the first start's layout notice
    rc = w->recordCommands();
    f->modal.step([old](QDialog &d) {
        auto &inv = dynamic_cast<TfrmInvoice &>(d);
        QCOMPARE(inv.invoiceId(), old);
    });
    rc->openChosenInvoice(old, 0, Now.addDays(-60));
    QCOMPARE(f->modal.titles, QStringList{"İthalat Faturası Güncelleme"});
    // An invoice outside the list is no reason for a message, so the jump has to pass in silence.
    QVERIFY(f->shown().isEmpty());
    QCOMPARE(f->count("KILITYONETIMI"), 0);
}

void TestRecordCommands::relatedInvoiceOfAJobOrderLine()
{
    const int id = invoice("R-1", {{"invGUID", "GR"}});
    const int line = f->insert("VLQ_InvoiceLine", {{"InvoiceID", id}, {"line_No", 3}, {"itemNo", "P"}, {"deleted", 0}});
    const int jo = f->insert("VLQ_JobOrder", {{"HVTJobOrderID", "HVT-R"}, {"processType", "IM"}, {"deleted", 0},
                                              {"messageTime", Now.addDays(-1)}, {"JobOrderDate", Now.addDays(-1)}});
    f->insert("VLQ_JobOrderLine", {{"JobOrderID", jo}, {"jobOrderLine", 1}, {"invGUID", "GR"}, {"line_No", 3}, {"deleted", 0}});
    w = std::make_unique<TfrmMain>(nullptr, "Valdrest");
    w->show();
    f->fx.ports.dialogs->shown.clear(); // the first start's layout notice
    rc = w->recordCommands();
    w->PageControl1->setCurrentIndex(1);
    w->PageControl1Change();
    QTableView *lines = w->jobOrderPage()->detailView();
    QCOMPARE(lines->model()->rowCount(), 1);
    lines->setCurrentIndex(lines->model()->index(0, 0));
    // The line's window is recognised by the record it stands on, since its title would be the
    // same for any line with number 3 of R-1.
    f->modal.step([line](QDialog &d) { QCOMPARE(dynamic_cast<EntryDialog &>(d).dataset().integer("InvoiceLineID"), line); });
    rc->lgiliFaturaSatr1Click();
    QCOMPARE(f->modal.titles, QStringList{"R-1 nolu İthalat Faturanın 3 Kalemi "});
    f->modal.step([](QDialog &d) { QVERIFY(!DM1->FormOnlyInfo); Q_UNUSED(d) });
    rc->I1Click();
    QCOMPARE(f->modal.titles.last(), QString("R-1 nolu İthalat Faturası... "));
    // The invoice tab then lists that invoice alone; its lock went with the window.
    QCOMPARE(DM1->query("AQVLQ_Invoice").recordCount(), 1);
    QCOMPARE(f->count("KILITYONETIMI"), 0);
}

// A deleted invoice and a deleted line that share the GUID and the line
// number (with lower ids) are passed over by both related-record commands.
void TestRecordCommands::relatedInvoiceSkipsDeletedRows()
{
    // The invoice is deleted but its line is not, so a lookup that tested only the line's mark
    // would stop here. The deleted line under R-1 below is the opposite case. Both are inserted
    // before the right line and so come first by id.
    const int old = invoice("R-0", {{"invGUID", "GR"}, {"deleted", 1}});
    f->insert("VLQ_InvoiceLine", {{"InvoiceID", old}, {"line_No", 3}, {"itemNo", "P"}, {"deleted", 0}});
    const int id = invoice("R-1", {{"invGUID", "GR"}});
    f->insert("VLQ_InvoiceLine", {{"InvoiceID", id}, {"line_No", 3}, {"itemNo", "P"}, {"deleted", 1}});
    const int line = f->insert("VLQ_InvoiceLine", {{"InvoiceID", id}, {"line_No", 3}, {"itemNo", "P"}, {"deleted", 0}});
    const int jo = f->insert("VLQ_JobOrder", {{"HVTJobOrderID", "HVT-R"}, {"processType", "IM"}, {"deleted", 0},
                                              {"messageTime", Now.addDays(-1)}, {"JobOrderDate", Now.addDays(-1)}});
    f->insert("VLQ_JobOrderLine", {{"JobOrderID", jo}, {"jobOrderLine", 1}, {"invGUID", "GR"}, {"line_No", 3}, {"deleted", 0}});
    w = std::make_unique<TfrmMain>(nullptr, "Valdrest");
    w->show();
    f->fx.ports.dialogs->shown.clear(); // the first start's layout notice
    rc = w->recordCommands();
    w->PageControl1->setCurrentIndex(1);
    w->PageControl1Change();
    QTableView *lines = w->jobOrderPage()->detailView();
    lines->setCurrentIndex(lines->model()->index(0, 0));
    // The ids are stored and compared after the commands. A failing QCOMPARE inside a lambda would
    // leave just the lambda, and the test would run on.
    int seenLine = 0, seenInvoice = 0;
    f->modal.step([&seenLine](QDialog &d) { seenLine = dynamic_cast<EntryDialog &>(d).dataset().integer("InvoiceLineID"); });
    rc->lgiliFaturaSatr1Click();
    QCOMPARE(seenLine, line);
    f->modal.step([&seenInvoice](QDialog &d) { seenInvoice = dynamic_cast<TfrmInvoice &>(d).invoiceId(); });
    rc->I1Click();
    QCOMPARE(seenInvoice, id);
    QCOMPARE(f->modal.titles, (QStringList{"R-1 nolu İthalat Faturanın 3 Kalemi ", "R-1 nolu İthalat Faturası... "}));
}

// The record is ninety days old and is still reached by its id. The first half checks the lock
// around an opened window, the second half the refusal when someone else holds it.
void TestRecordCommands::jumpToAPreDeclarationTakesItsLock()
{
    const int pd = f->insert("VLQ_PreDeclaration", {{"PreDeclarationType", "IHRACAT (EX)"}, {"PreDeclarationYear", 2024},
                                                    {"PreDeclarationNo", 3}, {"CreateTime", Now.addDays(-90)}});
    w = std::make_unique<TfrmMain>(nullptr, "Valdrest");
    w->show();
    f->fx.ports.dialogs->shown.clear();
    rc = w->recordCommands();
    // The values the opener must replace. -1 cannot come from a count, so it would show that the
    // opener was not called at all.
    int locksWhileOpen = -1, current = 0;
    WindowRegistry::setOpener("TfrmPreDeclaration", [&](QWidget *) {
        locksWhileOpen = f->count("KILITYONETIMI", QString("TABLOKODU = 12 AND KAYITID = %1").arg(pd));
        current = DM1->query("AQVLQ_PreDeclaration").integer("PreDeclarationID");
    });
    rc->openChosenPreDeclaration(pd, 3, Now.addDays(-90));
    // The opener captures local variables by reference, and this class does not clear the registry
    // in init() or cleanup(). It has to be taken out by hand, or it would outlive the variables it
    // refers to.
    WindowRegistry::setOpener("TfrmPreDeclaration", {});
    QCOMPARE(locksWhileOpen, 1);
    QCOMPARE(current, pd);
    QCOMPARE(f->count("KILITYONETIMI"), 0);
    QCOMPARE(w->PageControl1->currentIndex(), 2);
    // Held by another user: refused with the holder's message, nothing opened.
    const int other = f->insert("KULLANICI", {{"LOGONADI", "ALİ"}, {"ADISOYADI", "Ali Can"}});
    // This lock carries the current real time so that it is fresh; by the fixture's date it could
    // pass for a forgotten one.
    f->insert("KILITYONETIMI", {{"TABLOKODU", 12}, {"KAYITID", pd}, {"KULLANICIID", other}, {"ZAMAN", QDateTime::currentDateTime()}});
    bool opened = false;
    WindowRegistry::setOpener("TfrmPreDeclaration", [&](QWidget *) { opened = true; });
    rc->openChosenPreDeclaration(pd, 3, Now.addDays(-90));
    WindowRegistry::setOpener("TfrmPreDeclaration", {});
    QVERIFY(!opened);
    QVERIFY(f->shown().last().startsWith("Ön Beyanname dosyası ALİ,\"Ali Can\""));
}

void TestRecordCommands::jumpedToPreDeclarationLeavesTheListOfItsOldType()
{
    const int pd = f->insert("VLQ_PreDeclaration", {{"PreDeclarationType", "IHRACAT (EX)"}, {"PreDeclarationYear", 2024},
                                                    {"PreDeclarationNo", 3}, {"CreateTime", Now.addDays(-1)}});
    w = std::make_unique<TfrmMain>(nullptr, "Valdrest");
    w->show();
    rc = w->recordCommands();
    // The window saves another type.
    WindowRegistry::setOpener("TfrmPreDeclaration", [&](QWidget *) {
        f->db().execute(QString("UPDATE VLQ_PreDeclaration SET PreDeclarationType = 'ANTREPO' WHERE PreDeclarationID = %1").arg(pd));
    });
    rc->openChosenPreDeclaration(pd, 3, Now.addDays(-1));
    WindowRegistry::setOpener("TfrmPreDeclaration", {});
    // The radio button stays on the type the record had when the jump began and does not follow it
    // to ANTREPO. The list for the old type is then queried again and comes out empty.
    QCOMPARE(w->preDeclarationPage()->RadioGroup3->itemIndex(), 3);
    QCOMPARE(w->preDeclarationPage()->masterModel()->rowCount(), 0);
}

// The counts are of records, not of lines. K-1 meets three job order lines but two job orders, and
// two pre-declaration lines that belong to one pre-declaration, so the expected numbers are 2 and
// 1.
void TestRecordCommands::relatedRecordCounts()
{
    const int a = invoice("K-1", {{"invGUID", "GK"}, {"messageTime", Now.addDays(-1)}});
    invoice("K-2", {{"messageTime", Now.addDays(-2)}});
    const int l1 = f->insert("VLQ_InvoiceLine", {{"InvoiceID", a}, {"line_No", 1}, {"deleted", 0}});
    const int l2 = f->insert("VLQ_InvoiceLine", {{"InvoiceID", a}, {"line_No", 2}, {"deleted", 0}});
    int jol = 0;
    for (const auto &[no, lines] : {std::pair{"J-1", QList<int>{1, 2}}, std::pair{"J-2", QList<int>{2}}}) {
        const int jo = f->insert("VLQ_JobOrder", {{"HVTJobOrderID", no}, {"processType", "IM"}, {"deleted", 0},
                                                  {"messageTime", Now.addDays(-1)}, {"JobOrderDate", Now.addDays(-1)}});
        for (int n : lines)
            jol = f->insert("VLQ_JobOrderLine", {{"JobOrderID", jo}, {"invGUID", "GK"}, {"line_No", n}, {"deleted", 0}});
    }
    const int pd = f->insert("VLQ_PreDeclaration", {{"PreDeclarationType", "ANTREPO"}, {"CreateTime", Now}});
    f->insert("VLQ_PreDeclarationLine", {{"PreDeclarationID", pd}, {"InvoiceLineID", l1}, {"jobOrderLineID", jol}});
    f->insert("VLQ_PreDeclarationLine", {{"PreDeclarationID", pd}, {"InvoiceLineID", l2}, {"jobOrderLineID", jol}});
    w = std::make_unique<TfrmMain>(nullptr, "Valdrest");
    w->show();
    rc = w->recordCommands();
    GridModel *m = w->invoicePage()->masterModel();
    QTableView *v = w->invoicePage()->masterView();
    // The count columns are hidden until the button has worked out the numbers.
    QVERIFY(v->isColumnHidden(m->columnOf("jobOrderCountStr")));
    w->BitBtn33->click();
    QVERIFY(!v->isColumnHidden(m->columnOf("jobOrderCountStr")) && !v->isColumnHidden(m->columnOf("preDeclCountStr")));
    // Reads what the grid displays, not the stored field. An empty cell also gives 0 through
    // toInt(), so the last check of this test asks for a valid value instead of comparing numbers.
    auto cell = [](GridModel *g, int row, const char *field) { return g->data(g->index(row, g->columnOf(field))).toInt(); };
    QCOMPARE(m->value(0, "InvoiceNo").toString(), QString("K-1"));
    QCOMPARE(cell(m, 0, "jobOrderCountStr"), 2);
    QCOMPARE(cell(m, 0, "preDeclCountStr"), 1);
    QCOMPARE(cell(m, 1, "jobOrderCountStr"), 0);
    w->PageControl1->setCurrentIndex(1);
    w->PageControl1Change();
    w->BitBtn34->click();
    GridModel *jm = w->jobOrderPage()->masterModel();
    // Goes through all rows by job order number, because both job orders have the same date and
    // their order is not certain. J-1 has two lines of the invoice and still counts it once.
    for (int r = 0; r < jm->rowCount(); ++r) {
        QCOMPARE(cell(jm, r, "invCountStr"), 1);
        QCOMPARE(cell(jm, r, "preDeclCountStr"), jm->value(r, "HVTJobOrderID").toString() == "J-2" ? 1 : 0);
    }
    // A new query forgets the counts.
    w->invoicePage()->BitBtn1Click();
    QVERIFY(!m->data(m->index(0, m->columnOf("jobOrderCountStr"))).isValid());
}

// The writes and counts behind the commands, without the window: a restore
// brings back what the cancel marked, and fails as a whole.
void TestRecordCommands::deleteRestoreAndCountsWithoutTheWindow()
{
    const int a = invoice("A", {{"invGUID", "GA"}});
    f->insert("VLQ_InvoiceLine", {{"InvoiceID", a}, {"line_No", 1}, {"deleted", 0}});
    RecordActions::setInvoiceDeleted(f->db(), a, true);
    QCOMPARE(f->row("VLQ_Invoice", "InvoiceID", a)["deleted"].toInt(), 1);
    RecordActions::setInvoiceDeleted(f->db(), a, false);
    QCOMPARE(f->row("VLQ_Invoice", "InvoiceID", a)["deleted"].toInt(), 0);

    // Two deleted lines of a deleted job order: one has a note starting with the cancel prefix,
    // the other a note of its own. The note is what tells a restore which lines the cancel marked,
    // so the second must stay deleted.
    const int jo = f->insert("VLQ_JobOrder", {{"HVTJobOrderID", "J"}, {"processType", "IM"}, {"deleted", 1}});
    const int cancelled = f->insert("VLQ_JobOrderLine", {{"JobOrderID", jo}, {"jobOrderLine", 1}, {"invGUID", "GA"}, {"line_No", 1},
                                                         {"deleted", 1}, {"Aciklama", QString(JobOrderRules::CancelNotePrefix + "AYSE")}});
    const int own = f->insert("VLQ_JobOrderLine", {{"JobOrderID", jo}, {"jobOrderLine", 2}, {"invGUID", "GA"}, {"line_No", 2},
                                                   {"deleted", 1}, {"Aciklama", "elle silindi"}});
    // Makes each update of a job order line fail, as SQLite runs the trigger before the change.
    // The job order itself must then still read deleted, which holds only if its update and the
    // lines' are undone together.
    f->db().exec(QString("CREATE TRIGGER fail_restore BEFORE UPDATE ON VLQ_JobOrderLine BEGIN SELECT RAISE(ABORT, 'injected'); END"));
    QVERIFY_THROWS_EXCEPTION(DbError, RecordActions::setJobOrderDeleted(f->db(), jo, false));
    QCOMPARE(f->row("VLQ_JobOrder", "JobOrderID", jo)["deleted"].toInt(), 1);
    f->db().exec(QString("DROP TRIGGER fail_restore"));
    // The same call succeeds once the trigger is gone, so the failed attempt left no open
    // transaction or half-done change in its way.
    RecordActions::setJobOrderDeleted(f->db(), jo, false);
    QCOMPARE(f->row("VLQ_JobOrder", "JobOrderID", jo)["deleted"].toInt(), 0);
    QCOMPARE(f->row("VLQ_JobOrderLine", "JobOrderLineID", cancelled)["deleted"].toInt(), 0);
    QCOMPARE(f->row("VLQ_JobOrderLine", "JobOrderLineID", own)["deleted"].toInt(), 1);

    const int pd = f->insert("VLQ_PreDeclaration", {{"PreDeclarationType", "ANTREPO"}, {"CreateTime", Now}});
    f->insert("VLQ_PreDeclarationLine", {{"PreDeclarationID", pd}, {"jobOrderLineID", cancelled},
                                         {"InvoiceLineID", f->row("VLQ_InvoiceLine", "InvoiceID", a)["InvoiceLineID"]}});
    const int b = invoice("B");
    // One entry of 2 is expected: the callback is told how many invoices are done, and two of them
    // are handled in a single step.
    QList<int> progress;
    const RecordActions::RelatedCounts inv =
        RecordActions::invoiceCounts(f->db(), {a, b}, [&progress](int n) { progress << n; });
    // Invoice B has no related records and is absent from the result instead of being present with
    // 0. Whoever reads these counts has to treat a missing key as none.
    QCOMPARE(inv.first, (QHash<int, int>{{a, 1}}));
    QCOMPARE(inv.second, (QHash<int, int>{{a, 1}}));
    QCOMPARE(progress, QList<int>{2});
    // The restored line links the job order to invoice A and to the pre-declaration, one each. The
    // line that stayed deleted points at a line number the invoice does not have and adds nothing.
    const RecordActions::RelatedCounts jobs = RecordActions::jobOrderCounts(f->db(), {jo});
    QCOMPARE(jobs.first, (QHash<int, int>{{jo, 1}}));
    QCOMPARE(jobs.second, (QHash<int, int>{{jo, 1}}));
}

QTEST_MAIN(TestRecordCommands)
#include "tst_recordcommands.moc"
