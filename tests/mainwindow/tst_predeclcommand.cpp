// The main window's "Ön Beyanname": the selection it collects, the
// pre-checks and their question, the selection window and what the window
// shows and opens after a creation.

#include "core/locks/kilityonetimi.h"
#include "core/windows/windowregistry.h"
#include "mainwindow/formMain.h"
#include "mainwindow/pages/invoicepage.h"
#include "mainwindow/pages/joborderpage.h"
#include "mainwindow/pages/predeclpage.h"
#include "mainwindow/pages/radiogroup.h"
#include "mainwindow/predeclcreate/createcommand.h"
#include "mainwindow/predeclcreate/prechecks.h"
#include "predeclarations/formSelected.h"
#include "tests/predeclarations/predeclfixture.h"

#include <QAction>
#include <QItemSelectionModel>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QTableView>
#include <QTest>

namespace {
// The findings are compared whole, line breaks included. Most of these texts open with one CRLF of
// their own, while the tariff and inward-processing texts written out in the tables below begin
// with a bare \r, so the two kinds must not be normalised to a single form.
const QString Crlf = QStringLiteral("\r\n");
const QString BwhNo = Crlf + QStringLiteral("Antrepo Tahliye Bilgisi yok!");
const QString BwhYes = Crlf + QStringLiteral("Antrepo Tahliye Bilgisi var!");
const QString BelgeNo = Crlf + QStringLiteral("Kalemlerde eksik BELGE NO var.");
const QString Freight = Crlf + QStringLiteral("Faturalarda eksik Belge No'lu NAVLUN var.");
const QString Insurance = Crlf + QStringLiteral("Faturalarda eksik Belge No'lu SiGORTA var.");
const QString Already = Crlf + QStringLiteral("Oluşturmak İstediğiniz Ön beyanname için") + Crlf
    + QStringLiteral("daha önceden oluşturulmuş ön beyannamesi var.");
const QString Payment = Crlf + QStringLiteral("Bütün kalemlere Ödeme bilgisi gelmemiştir!");
const QString Country = Crlf + QStringLiteral("Ticaret yapılan ülkeler EKSİKTİR / FARKLIDIR.");
const QString Atr = Crlf + QStringLiteral("Faturalarda eksik ATR NO var.");

// Keeps just the wording of the findings, in the order the checks appended them. A comparison of
// the result therefore fails on a missing, additional or reordered finding, but says nothing about
// whatever else an entry carries.
QStringList texts(const TMessageError_Array_Tipi &f)
{
    QStringList t;
    for (const TMessageErrorType &e : f.Error)
        t << e.ErrorType;
    return t;
}
} // namespace

class TestPreDeclCommand : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void init();
    void cleanup();
    void invoiceSeries_data();
    void invoiceSeries();
    void failingCountIsAFinding();
    void jobOrderSeries_data();
    void jobOrderSeries();
    void questionTexts();
    void nothingSelected_data();
    void nothingSelected();
    void invoiceCommandShowsTheNewPreDeclaration();
    void newPreDeclarationOpensByItsIdUnderItsLock();
    void newPreDeclarationOfAnotherTypeLeavesTheList();
    void jobOrderLinesOfSeveralJobOrdersAndCancel();

private:
    // A complete import invoice "F1" with one line of part P-1: seller,
    // carrier, freight and insurance with document numbers, ATR, payment.
    int completeInvoice(const QString &no = QStringLiteral("F1"), const QString &carrier = QStringLiteral("N1"));
    std::unique_ptr<TfrmMain> openMain();
    // Texts of the dialogs recorded so far, questions included. The record grows through a test,
    // so openMain() empties it once and a test that repeats a command empties it again or looks at
    // the last entry.
    QStringList shown() const { return f->fx->ports.dialogs->texts(); }
    std::unique_ptr<PreDeclFixture> f;
    // Id of the line made by the latest completeInvoice() call. A second call overwrites it, so a
    // test that needs the first line has to take the value before making another invoice.
    int m_line = 0;
};

// The window registry is shared by the whole process and is not part of the fixture, so it is
// emptied here as well as in cleanup(). A test thus starts without an opener from an earlier one.
void TestPreDeclCommand::init()
{
    f = std::make_unique<PreDeclFixture>();
    WindowRegistry::clear();
}

// Openers registered by the tests capture local variables and the fixture by reference. They are
// dropped before the fixture goes, so that nothing can call into a test that has already returned.
void TestPreDeclCommand::cleanup()
{
    WindowRegistry::clear();
    f.reset();
}

// Builds the baseline from which the scenarios remove or change one thing. With nothing changed,
// the sole finding left is the one about missing release data, so any other text in a result comes
// from the scenario. Document numbers derive from the invoice number: F2 gets FR-F2 and IN-F2.
int TestPreDeclCommand::completeInvoice(const QString &no, const QString &carrier)
{
    const int inv = f->invoice(no, {{"messageTime", QDateTime(QDate(2024, 3, 14), QTime(9, 0))},
                                    {"InvoiceDate", QDateTime(QDate(2024, 3, 14), QTime(9, 0))}});
    m_line = f->line(inv, 1, {{"businessUnitCodeSent", "B1"}});
    f->balance(inv);
    f->insert("VLQ_Partners", {{"InvoiceID", inv}, {"partnerType", "SA"}, {"addrNo", "S1"}, {"addrCtry", "DE"}});
    f->insert("VLQ_Partners", {{"InvoiceID", inv}, {"partnerType", "NK"}, {"addrNo", carrier}});
    f->insert("VLQ_InvAddCosts", {{"InvoiceID", inv}, {"type", "FREIGHT"}, {"belgeNo", QString("FR-" + no)}});
    f->insert("VLQ_InvAddCosts", {{"InvoiceID", inv}, {"type", "INSURANCE"}, {"belgeNo", QString("IN-" + no)}});
    // The part is shared by all invoices made here. Without this guard a second call, as in the
    // two-carrier scenario, would give P-1 two master data rows.
    if (f->count("VLQ_MasterData", "PARCAKODU = 'P-1'") == 0)
        f->part("P-1", {{"IHRBEYANNO", "B-1"}, {"GTIP", "8703.23.19.10.00"}});
    return inv;
}

// The order inside each list is part of the expectation: the cost, payment, country and ATR
// findings come before the release data, the tariff list after it. Even the complete invoice has
// one finding, so an empty list is expected nowhere.
void TestPreDeclCommand::invoiceSeries_data()
{
    QTest::addColumn<QString>("scenario");
    QTest::addColumn<QStringList>("findings");
    QTest::newRow("complete invoice") << "whole" << QStringList{BwhNo};
    QTest::newRow("a line alone sees its invoice's costs") << "line" << QStringList{BwhNo};
    QTest::newRow("no freight") << "no-freight" << QStringList{Freight, BwhNo};
    QTest::newRow("freight without a document number") << "freight-no-doc" << QStringList{Freight, BwhNo};
    QTest::newRow("only a deleted freight cost") << "freight-deleted" << QStringList{Freight, BwhNo};
    QTest::newRow("no insurance, line alone") << "line-no-insurance" << QStringList{Insurance, BwhNo};
    // Deleting the master data has two effects: BELGE NO is missing and the tariff list names the
    // line. "Yok" stands for a part without a master data row, whereas "Boş" two rows further down
    // stands for a row whose tariff is blank.
    QTest::newRow("no master data") << "no-md" << QStringList{BelgeNo, BwhNo, "\rMaster Data GTİP boş fakat HVT Gtip dolu olan fatura kalemler var!\r1. HVT GTİP: 870323191000 Mas.Data GTİP: Yok"};
    // T5-9 has no master data row either, since the setup creates just P-1, yet neither BELGE NO
    // nor the tariff is reported for it here. The job order series expects a tariff entry for the
    // same item number.
    QTest::newRow("basket part: no BELGE NO, not listed") << "t5" << QStringList{BwhNo};
    QTest::newRow("master tariff empty") << "md-gtip-empty" << QStringList{BwhNo, "\rMaster Data GTİP boş fakat HVT Gtip dolu olan fatura kalemler var!\r1. HVT GTİP: 870323191000 Mas.Data GTİP: Boş"};
    QTest::newRow("already in a pre-declaration") << "already" << QStringList{Already, BwhNo};
    QTest::newRow("no payment") << "no-payment" << QStringList{Payment, BwhNo};
    QTest::newRow("payment by bank") << "bank" << QStringList{BwhNo};
    QTest::newRow("trade country empty") << "no-country" << QStringList{Country, BwhNo};
    QTest::newRow("two carriers") << "carriers"
                                  << QStringList{Crlf + "Oluşturmak istediğiniz ön beyannamede " + Crlf
                                                     + "nakliye firması farklı faturalar mevcuttur.",
                                                 BwhNo};
    QTest::newRow("no ATR") << "no-atr" << QStringList{Atr, BwhNo};
    QTest::newRow("release data of another line of the invoice") << "bwh" << QStringList{BwhYes};
}

// Starts from the complete invoice, applies the one change the scenario names and runs the checks.
// The InvoicePreChecks object is built last, so it sees the data as changed. A scenario name that
// matches no branch leaves the baseline as it is.
void TestPreDeclCommand::invoiceSeries()
{
    QFETCH(QString, scenario);
    const int inv = completeInvoice();
    QList<int> master{inv}, detail;
    Database &db = f->db();
    // Matches both "line" and "line-no-insurance". The invoice moves out of the selection and its
    // single line goes in, so the checks have to reach the costs, which hang on the invoice, by
    // way of the line.
    if (scenario.startsWith("line")) {
        master.clear();
        detail << m_line;
    }
    if (scenario == "no-freight")
        db.execute("DELETE FROM VLQ_InvAddCosts WHERE type = 'FREIGHT'");
    if (scenario == "freight-no-doc")
        db.execute("UPDATE VLQ_InvAddCosts SET belgeNo = '' WHERE type = 'FREIGHT'");
    if (scenario == "freight-deleted")
        db.execute("UPDATE VLQ_InvAddCosts SET deleted = 1 WHERE type = 'FREIGHT'");
    if (scenario == "line-no-insurance")
        db.execute("DELETE FROM VLQ_InvAddCosts WHERE type = 'INSURANCE'");
    if (scenario == "no-md")
        db.execute("DELETE FROM VLQ_MasterData");
    if (scenario == "t5")
        db.execute("UPDATE VLQ_InvoiceLine SET itemNo = 'T5-9'");
    // One blank instead of an empty string: the expected text still says "Boş", so the check must
    // treat a tariff made of blanks as empty.
    if (scenario == "md-gtip-empty")
        db.execute("UPDATE VLQ_MasterData SET GTIP = ' '");
    if (scenario == "already")
        f->insert("VLQ_PreDeclarationLine", {{"InvoiceLineID", m_line}});
    // Payment type 3 without a bank code is a finding, and the same type with bank code 0010 in
    // the next scenario is not. The pair shows that the bank code decides for this type.
    if (scenario == "no-payment")
        db.execute("UPDATE VLQ_Invoice SET paymentType = '3', paymentBankCode = ''");
    if (scenario == "bank")
        db.execute("UPDATE VLQ_Invoice SET paymentType = '3', paymentBankCode = '0010'");
    if (scenario == "no-country")
        db.execute("UPDATE VLQ_Invoice SET pBFtradeCountry = ''");
    // F2 is as complete as F1 and differs in its carrier, N2 against N1, so no other finding joins
    // the one about carriers. Both invoices are selected whole, which is why the changed m_line
    // does not matter.
    if (scenario == "carriers")
        master << completeInvoice("F2", "N2");
    if (scenario == "no-atr")
        db.execute("UPDATE VLQ_Invoice SET ATRNO = NULL");
    // The release row hangs on a second line, and both that line and the row are marked deleted.
    // It still turns the text from "yok" to "var", so this check goes by the invoice and ignores
    // the deleted marks.
    if (scenario == "bwh") {
        const int other = f->line(inv, 2, {{"deleted", 1}});
        f->insert("VLQ_BWH", {{"InvoiceLineID", other}, {"deleted", 1}});
    }
    InvoicePreChecks checks(master, detail, 0);
    QTEST(texts(checks.run()), "findings");
}

// Renaming the table makes the query behind one check fail. The failure must become a finding that
// carries the database's error text, recognised by the table name in it, and the series must carry
// on: the release data finding still follows as the second entry.
void TestPreDeclCommand::failingCountIsAFinding()
{
    const int inv = completeInvoice();
    f->db().exec("ALTER TABLE VLQ_PreDeclarationLine RENAME TO VLQ_PreDeclarationLineX");
    const QStringList t = texts(InvoicePreChecks({inv}, {}, 0).run());
    QCOMPARE(t.size(), 2);
    QVERIFY(t[0].startsWith(Crlf + "Seçilen kalemlerin daha önce bir ön beyannameye alınıp alınmadığı kontrol edilemedi!"
                            + Crlf));
    QVERIFY(t[0].contains("VLQ_PreDeclarationLine"));
    QCOMPARE(t[1], BwhNo);
}

// The rules and the order differ from the invoice series. A freight cost without a document number
// passes here, and the release data finding comes before ATR, freight and insurance instead of
// after them.
void TestPreDeclCommand::jobOrderSeries_data()
{
    QTest::addColumn<QString>("scenario");
    QTest::addColumn<QStringList>("findings");
    QTest::newRow("complete") << "complete" << QStringList{BwhNo};
    QTest::newRow("freight without a document number passes") << "freight-no-doc" << QStringList{BwhNo};
    QTest::newRow("no freight") << "no-freight" << QStringList{BwhNo, Freight};
    // Without an invoice the line has no part, no country, no ATR and no costs.
    QTest::newRow("a line without an invoice")
        << "no-invoice" << QStringList{BelgeNo, Payment, Country, BwhNo, Atr, Freight, Insurance};
    // The leading "3." is the job order line number given in jobOrderSeries(), not the number of
    // the invoice line, which is 1. In the inward-processing text below, "3. P-1 (4000)" is built
    // alike: line number, part, regime code.
    QTest::newRow("basket part is looked up for its tariff")
        << "t5" << QStringList{BwhNo, "\rMaster Data GTİP boş fakat HVT Gtip dolu olan kalemler var!\r3. HVT GTİP: "
                                      "870323191000 Mas.Data GTİP: Yok"};
    QTest::newRow("business units differ") << "units" << QStringList{Crlf + "Bütün kalemlerde İş Birimi aynı değil.", BwhNo};
    QTest::newRow("compulsory inward processing outside 51")
        << "diib" << QStringList{"\rBazı kalemlerde zorunlu dahilde işleme yapılması gereken parçalar var fakat iş emri "
                                 "rejim kodu 51XX'den farklı.\r3. P-1 (4000)",
                                 BwhNo};
    QTest::newRow("a line the conditions leave out does not count") << "conditions" << QStringList{BwhNo};
    QTest::newRow("already in a pre-declaration") << "already" << QStringList{Already, BwhNo};
}

void TestPreDeclCommand::jobOrderSeries()
{
    QFETCH(QString, scenario);
    completeInvoice();
    Database &db = f->db();
    const int jo = f->jobOrder("HVT-1");
    const int jl = f->jobOrderLine(jo, 3, "G-F1", 1);
    PreDeclarationSelection s;
    s.jobOrders = true;
    s.masters = {jo};
    if (scenario == "freight-no-doc")
        db.execute("UPDATE VLQ_InvAddCosts SET belgeNo = NULL WHERE type = 'FREIGHT'");
    if (scenario == "no-freight")
        db.execute("UPDATE VLQ_InvAddCosts SET deleted = 1 WHERE type = 'FREIGHT'");
    // No invoice has this GUID, so the line loses its link and with it all that is read through
    // the invoice. That is why one change yields seven findings.
    if (scenario == "no-invoice")
        db.execute("UPDATE VLQ_JobOrderLine SET invGUID = 'YOK'");
    if (scenario == "t5")
        db.execute("UPDATE VLQ_InvoiceLine SET itemNo = 'T5-9'");
    // F9 has a payment type, a partner country and the same carrier as F1. Its costs have no
    // document numbers, which this series accepts. What remains different is the business unit, B2
    // against B1, so nothing else may be reported.
    if (scenario == "units") {
        const int inv = f->invoice("F9", {{"paymentType", "1"}});
        f->line(inv, 1, {{"businessUnitCodeSent", "B2"}});
        f->insert("VLQ_Partners", {{"InvoiceID", inv}, {"partnerType", "SA"}, {"addrCtry", "DE"}});
        f->insert("VLQ_Partners", {{"InvoiceID", inv}, {"partnerType", "NK"}, {"addrNo", "N1"}});
        f->insert("VLQ_InvAddCosts", {{"InvoiceID", inv}, {"type", "FREIGHT"}});
        f->insert("VLQ_InvAddCosts", {{"InvoiceID", inv}, {"type", "INSURANCE"}});
        f->jobOrderLine(jo, 4, "G-F9", 1);
    }
    if (scenario == "diib")
        db.execute("UPDATE VLQ_MasterData SET ZORUNLUDIIB = 'X'");
    if (scenario == "conditions") {
        // A second invoice without costs, on another plate, left out by the plate condition.
        const int inv = f->invoice("F8", {{"billOfLading", "99ZZ99"}, {"paymentType", ""}});
        f->line(inv, 1);
        f->jobOrderLine(jo, 4, "G-F8", 1);
        s.conditions.billOfLading = {"34AB12"};
    }
    // The earlier pre-declaration is linked through the job order line here, while the invoice
    // series links it through the invoice line. Both links have to lead to the same finding.
    if (scenario == "already")
        f->insert("VLQ_PreDeclarationLine", {{"jobOrderLineID", jl}});
    JobOrderPreChecks checks(s);
    QTEST(texts(checks.run()), "findings");
}

// The local f hides the fixture member of the same name. The finding already begins with a CRLF
// and the question puts another before it, which gives the doubled break. The second argument
// switches to the capitalised DEVAM and adds two closing \r.
void TestPreDeclCommand::questionTexts()
{
    TMessageError_Array_Tipi f;
    f.append(false, BwhNo);
    QCOMPARE(PreDeclPreChecks::question(f, false),
             QString("\r\n\r\nAntrepo Tahliye Bilgisi yok!\r\rBilgilere rağmen işlemlere devam etmek istiyormusunuz?"));
    QCOMPARE(PreDeclPreChecks::question(f, true),
             QString("\r\n\r\nAntrepo Tahliye Bilgisi yok!\r\rBilgilere rağmen işlemlere DEVAM etmek istiyormusunuz?\r\r"));
}

// Opens the main window with the invoice tab in front. The tests insert their records before
// calling it, because the lists are filled while the window and the job order tab open, and
// nothing here queries them again afterwards.
std::unique_ptr<TfrmMain> TestPreDeclCommand::openMain()
{
    TDM1 &dm = f->dm();
    dm.SuperKullanici = 1;
    dm.LOKASYONADI = "MERKEZ";
    auto w = std::make_unique<TfrmMain>(nullptr, "Valdrest");
    w->show();
    w->pageControl()->setCurrentIndex(1);
    // The tab's change handler is called by hand after the index is set, so the job order page is
    // opened as it would be for a user. The test then returns to the first tab.
    w->PageControl1Change();
    w->pageControl()->setCurrentIndex(0);
    f->fx->ports.dialogs->shown.clear(); // the layout file made at the first start
    return w;
}

void TestPreDeclCommand::nothingSelected_data()
{
    QTest::addColumn<bool>("jobOrders");
    QTest::addColumn<QString>("message");
    QTest::newRow("invoices") << false << PreDeclarationCreateCommand::MsgNothingSelectedInvoices;
    QTest::newRow("job orders") << true << PreDeclarationCreateCommand::MsgNothingSelectedJobOrders;
}

// Both lists hold one row, which the row count confirms first. The message can then come from the
// missing selection alone and not from an empty list.
void TestPreDeclCommand::nothingSelected()
{
    QFETCH(bool, jobOrders);
    completeInvoice();
    f->jobOrderLine(f->jobOrder("HVT-1"), 1, "G-F1", 1);
    f->db().execute("UPDATE VLQ_JobOrder SET messageTime = '2024-03-14 09:00:00.000', JobOrderDate = '2024-03-14 09:00:00.000'");
    auto w = openMain();
    QTableView *v = jobOrders ? w->jobOrderPage()->masterView() : w->invoicePage()->masterView();
    QCOMPARE(v->model()->rowCount(), 1);
    // Needed because a filled list may already have a selected row, and the command would take
    // that one.
    v->clearSelection();
    (jobOrders ? w->jobOrderPage()->BitBtnOnBeyanname : w->invoicePage()->BitBtnOnBeyanname)->click();
    QTEST(shown().join(u'|'), "message");
    // After the refusal the shared selection lists have to be empty, so that a later selection
    // window finds no leftovers in them.
    QVERIFY(f->dm().master.isEmpty() && f->dm().jomaster.isEmpty());
}

void TestPreDeclCommand::invoiceCommandShowsTheNewPreDeclaration()
{
    const int inv = completeInvoice();
    f->insert("REJIMKODLARI", {{"KODU", "4000"}, {"ADI", "Serbest dolaşıma giriş"}});
    auto w = openMain();
    auto *cmd = w->findChild<PreDeclarationCreateCommand *>();
    QVERIFY(cmd);
    QTableView *v = w->invoicePage()->masterView();
    v->selectRow(0);
    QString mode, title;
    // Takes the place of running the selection window and plays the user inside the command. The
    // mode and the title are read while the window is up. Edit1Exit() is called directly because
    // setText() does not move the focus out of the field.
    cmd->showSelection = [&](TfrmSelected &s) {
        s.show();
        mode = f->dm().SecimModu;
        title = s.windowTitle();
        s.Edit1->setText("4000");
        s.Edit1Exit();
        s.BitBtn1->click();
    };
    // The answer has to be queued before the command is triggered, since the question comes up and
    // is answered within that call.
    f->fx->ports.dialogs->answers.enqueue(true);
    // The pop-up item of the invoice view runs the command.
    QAction *item = nullptr;
    for (QAction *a : v->actions()) {
        if (a->text() == "Ön Beyanname")
            item = a;
    }
    QVERIFY(item);
    item->trigger();
    QCOMPARE(f->fx->ports.dialogs->shown.value(0).kind, QString("confirm"));
    QCOMPARE(shown(), QStringList{"\r\n\r\nAntrepo Tahliye Bilgisi yok!\r\r"
                                  "Bilgilere rağmen işlemlere devam etmek istiyormusunuz?"});
    QCOMPARE(f->dm().master, QList<int>{inv});
    QCOMPARE(mode, QString("INVSELECT"));
    QCOMPARE(title, QString("Ön Beyanname oluşturmak için seçilmiş Fatura kalemleri..."));
    // The database held no pre-declaration before, so this query can return nothing but the new
    // one.
    const int id = f->db().scalar("SELECT PreDeclarationID FROM VLQ_PreDeclaration").toInt();
    QVERIFY(id > 0);
    QCOMPARE(w->pageControl()->currentIndex(), 2);
    QCOMPARE(w->windowTitle(), QString("Tovan Valdrest - Ön Beyanname İşlemleri"));
    PreDeclarationPage *p = w->preDeclarationPage();
    QCOMPARE(p->RadioGroup3->itemIndex(), 1);
    const QModelIndex cur = p->masterView()->currentIndex();
    QVERIFY(cur.isValid());
    // The grid's current row and the shared dataset are checked separately. Both must stand on the
    // new record, because a window opened next reads the dataset and the user sees the grid.
    QCOMPARE(p->masterModel()->value(cur.row(), "PreDeclarationID").toInt(), id);
    QCOMPARE(f->dm().query("AQVLQ_PreDeclaration").field("PreDeclarationID").toInt(), id);
    QCOMPARE(f->dm().KayitID, 0);
    QCOMPARE(f->dm().KayitID2, 0);
    QCOMPARE(f->count("KILITYONETIMI"), 0); // no pre-declaration window yet: no lock
}

void TestPreDeclCommand::newPreDeclarationOpensByItsIdUnderItsLock()
{
    completeInvoice();
    // An older record that fits the criteria typed in below, 2020 and 5. If the new record were
    // looked up through those fields, this one would be opened instead.
    f->insert("VLQ_PreDeclaration", {{"PreDeclarationType", "İTHALAT (IM)"}, {"PreDeclarationYear", 2020},
                                     {"PreDeclarationNo", 5}, {"CreateTime", "2020-01-01 00:00:00.000"}});
    auto w = openMain();
    auto *cmd = w->findChild<PreDeclarationCreateCommand *>();
    // The browser's criteria name another pre-declaration.
    w->preDeclarationPage()->EditOnBeyannameYil->setText("2020");
    w->preDeclarationPage()->EditOnBeyannameNo->setText("5");
    w->invoicePage()->masterView()->selectRow(0);
    cmd->showSelection = [&](TfrmSelected &s) {
        s.show();
        s.Edit1->setText("4000");
        s.Edit1Exit();
        s.BitBtn1->click();
    };
    // The start values differ from the expected results. Had the opener not run, lineToOpen would
    // still be -1 and openedOn 0, so the comparisons below also prove that it was called.
    int openedOn = 0, locksWhileOpen = 0, lineToOpen = -1;
    // Stands in for the pre-declaration window. The lock exists only while the window is open, so
    // it has to be counted in here; after the command the same table must be empty again.
    WindowRegistry::setOpener("TfrmPreDeclaration", [&](QWidget *) {
        openedOn = DM1->query("AQVLQ_PreDeclaration").field("PreDeclarationID").toInt();
        lineToOpen = DM1->KayitID2;
        locksWhileOpen = f->count("KILITYONETIMI", QStringLiteral("TABLOKODU = 12 AND KULLANICIID = 7 AND KAYITID = %1")
                                                       .arg(openedOn));
    });
    f->fx->ports.dialogs->answers.enqueue(true);
    w->invoicePage()->BitBtnOnBeyanname->click();
    const int id = f->db().scalar("SELECT PreDeclarationID FROM VLQ_PreDeclarationLine").toInt();
    QCOMPARE(openedOn, id);
    QCOMPARE(lineToOpen, 0);
    QCOMPARE(locksWhileOpen, 1);
    QCOMPARE(f->count("KILITYONETIMI"), 0);
    QCOMPARE(w->preDeclarationPage()->masterModel()->rowCount(), 1);

    // A lock held by someone else keeps the window closed, with the holder named.
    openedOn = 0;
    f->dm().KILITYONETIMIAKTIF = true;
    f->fx->ports.dialogs->shown.clear();
    // The lock must exist before the record does, so its id is predicted: if the first run made 2,
    // user 9 gets the lock on 3. The count of records with id + 1 further down confirms the
    // prediction.
    f->db().exec(QStringLiteral("INSERT INTO KILITYONETIMI (TABLOKODU,KAYITID,KULLANICIID,ZAMAN) VALUES (12,%1,9,GETDATE())")
                     .arg(id + 1));
    w->pageControl()->setCurrentIndex(0);
    w->invoicePage()->masterView()->selectRow(0);
    // The same line is taken a second time. It now belongs to a pre-declaration, which adds a
    // finding to the question, and the queued yes passes over that too.
    f->fx->ports.dialogs->answers.enqueue(true);
    w->invoicePage()->BitBtnOnBeyanname->click();
    QCOMPARE(openedOn, 0);
    // The refused lock stops the window, not the creation: the record is there although the opener
    // did not run.
    QCOMPARE(f->count("VLQ_PreDeclaration", QStringLiteral("PreDeclarationID = %1").arg(id + 1)), 1);
    QVERIFY(shown().last().startsWith("Ön Beyanname dosyası"));
}

void TestPreDeclCommand::newPreDeclarationOfAnotherTypeLeavesTheList()
{
    // The new pre-declaration's type is changed in its window: when the
    // window closes, the list of the type it was made with no longer shows it.
    completeInvoice();
    auto w = openMain();
    auto *cmd = w->findChild<PreDeclarationCreateCommand *>();
    w->invoicePage()->masterView()->selectRow(0);
    cmd->showSelection = [&](TfrmSelected &s) {
        s.show();
        s.Edit1->setText("4000");
        s.Edit1Exit();
        s.BitBtn1->click();
    };
    int listedWhileOpen = 0;
    WindowRegistry::setOpener("TfrmPreDeclaration", [&](QWidget *) {
        listedWhileOpen = w->preDeclarationPage()->masterModel()->rowCount();
        // Changes the type behind the list's back while the window counts as open. The list has
        // one row before this and none after the command, so it must have been queried again on
        // closing, with the radio button still on the old type.
        f->db().execute("UPDATE VLQ_PreDeclaration SET PreDeclarationType = 'ANTREPO'");
    });
    f->fx->ports.dialogs->answers.enqueue(true);
    w->invoicePage()->BitBtnOnBeyanname->click();
    QCOMPARE(listedWhileOpen, 1);
    QCOMPARE(w->preDeclarationPage()->RadioGroup3->itemIndex(), 1);
    QCOMPARE(w->preDeclarationPage()->masterModel()->rowCount(), 0);
    QCOMPARE(f->count("KILITYONETIMI"), 0);
}

// Picks one line under each of two job orders and then cancels. It shows that picks outlive a
// change of the current job order, although the detail grid displays the lines of one job order at
// a time.
void TestPreDeclCommand::jobOrderLinesOfSeveralJobOrdersAndCancel()
{
    completeInvoice();
    const int a = f->jobOrder("HVT-A");
    const int b = f->jobOrder("HVT-B");
    const int a1 = f->jobOrderLine(a, 1, "G-F1", 1);
    f->jobOrderLine(a, 2, "G-F1", 1);
    f->jobOrderLine(b, 1, "G-F1", 1);
    const int b2 = f->jobOrderLine(b, 2, "G-F1", 1);
    f->db().execute("UPDATE VLQ_JobOrder SET messageTime = '2024-03-14 09:00:00.000', JobOrderDate = '2024-03-14 09:00:00.000'");
    auto w = openMain();
    JobOrderPage *p = w->jobOrderPage();
    QTableView *m = p->masterView(), *d = p->detailView();
    QCOMPARE(m->model()->rowCount(), 2);
    // Finds a row by its id, so that the test does not depend on the sort order. An id that is not
    // listed gives -1, hence an invalid index and nothing selected.
    auto rowOf = [](QTableView *v, const char *key, int id) {
        auto *gm = qobject_cast<GridModel *>(v->model());
        for (int r = 0; r < gm->rowCount(); ++r) {
            if (gm->value(r, key).toInt() == id)
                return r;
        }
        return -1;
    };
    // The order matters: making the job order current loads its lines into the detail grid, and
    // only then can the line be found there. Making it current also selects it, so that selection
    // is removed before the line is picked.
    auto pickLine = [&](int jobOrder, int line) {
        m->setCurrentIndex(m->model()->index(rowOf(m, "JobOrderID", jobOrder), 0));
        m->clearSelection(); // the job order itself is not taken whole
        d->selectionModel()->select(d->model()->index(rowOf(d, "JobOrderLineID", line), 0),
                                    QItemSelectionModel::Select | QItemSelectionModel::Rows);
    };
    pickLine(a, a1);
    pickLine(b, b2);
    // Back on the first job order its line is selected again.
    m->setCurrentIndex(m->model()->index(rowOf(m, "JobOrderID", a), 0));
    QCOMPARE(d->selectionModel()->selectedRows().size(), 1);
    // Returning to the first job order selected it as a whole again. Without this, the command
    // would receive a job order besides the lines, and jomaster would not be empty.
    m->clearSelection();

    f->fx->ports.dialogs->answers.enqueue(false); // Cancel on the findings
    bool windowOpened = false;
    w->findChild<PreDeclarationCreateCommand *>()->showSelection = [&](TfrmSelected &) { windowOpened = true; };
    p->BitBtnOnBeyanname->click();
    QVERIFY(!windowOpened);
    QVERIFY(f->dm().jomaster.isEmpty());
    // Both lines have arrived, although the grid was showing the first job order's lines. They are
    // compared as sets because the order of collection is not promised, and they stay in the
    // shared list after the cancel.
    QCOMPARE(QSet<int>(f->dm().jodetail.cbegin(), f->dm().jodetail.cend()), (QSet<int>{a1, b2}));
    QCOMPARE(f->count("VLQ_PreDeclaration"), 0);
    QCOMPARE(w->pageControl()->currentIndex(), 0);
}

// The class with Q_OBJECT is defined in this .cpp file, so its generated meta-object code is
// included below; without that line the program would not link.
QTEST_MAIN(TestPreDeclCommand)
#include "tst_predeclcommand.moc"
