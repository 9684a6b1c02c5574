/*
 * Drives the job-order windows through their own widgets and checks what ends up in the database,
 * the messages shown and the state of the controls. Rows are put in directly by jobOrder() and
 * line(), and a window opened without an id finds its record through the shared datasets and flags
 * in DM1, so those must be set before the window is built. Dialogs opened from a window are played
 * by handlers given to f->modal.step(), and answers to questions and picks are queued the same
 * way. All of these must be queued before the click that needs them. f->shown() collects messages
 * over the whole test, so some checks compare the full list and others only its last entry.
 */
#include "core/entry/childlist.h"
#include "core/entry/codebox.h"
#include "core/entry/radiogroup.h"
#include "core/locks/kilityonetimi.h"
#include "core/money.h"
#include "invoices/formJobOrder.h"
#include "invoices/formJobOrderLine.h"
#include "invoices/formJobOrderSubRecords.h"
#include "invoices/formparts.h"
#include "invoices/joborder_rules.h"
#include "tests/invoices/invoicefixture.h"

#include <QCheckBox>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTableView>

namespace {
// Finds the widget through the binder's field name, not the object name. The cast gives null when
// the field is bound to something other than a QLineEdit, and callers use the result unchecked, so
// pass only fields shown in a line edit.
QLineEdit *edit(EntryDialog &d, const char *field)
{
    return qobject_cast<QLineEdit *>(d.binder().widget(QString::fromLatin1(field)));
}
} // namespace

// Qt Test calls init() before and cleanup() after each test function, and again for each row of a
// _data table, so rows inserted for one case go into that case's own fixture.
class TestJobOrderWindows : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void init() { f = std::make_unique<InvoiceFixture>(); }
    // Destroys the fixture before the next init() builds another. With the assignment in init()
    // alone, the new fixture would be constructed while the old one was still alive.
    void cleanup() { f.reset(); }
    void newJobOrderWithLineAndSubRecords();
    void lineDeleteAndRestoreRules_data();
    void lineDeleteAndRestoreRules();
    void newLineTakesANumberNeverUsed_data();
    void newLineTakesANumberNeverUsed();
    void receivedJobOrderIsReadOnlyWithItsKeepList();
    void manualCancelChecksStoresAndMarksChildren();
    void refusedCancelLeavesNothingMarked();
    void detailTextRoundTrip();
    void detailEditor();
    void redressMarkAndSurveillance();
    void invoiceLineButtonSkipsDeletedRows();

private:
    int jobOrder(const QVariantMap &more = {});
    int line(int jobOrderId, int no, const QVariantMap &more = {});
    // Holds a fixture only between init() and cleanup(). Dialog handlers that need it capture
    // this, or call it through the test object, rather than keeping a copy.
    std::unique_ptr<InvoiceFixture> f;
};

// Inserts a job order and leaves the shared AQVLQ_JobOrder dataset standing on it, which is how a
// TfrmJobOrder built afterwards gets its record. Entries in more replace the defaults:
// {{"fromCustomer", 1}} turns the default 0 into 1 and keeps the other three values.
int TestJobOrderWindows::jobOrder(const QVariantMap &more)
{
    QVariantMap v{{"HVTJobOrderID", "HVT-7"}, {"processType", "IM"}, {"deleted", 0}, {"fromCustomer", 0}};
    for (auto it = more.cbegin(); it != more.cend(); ++it)
        v.insert(it.key(), it.value());
    const int id = f->insert("VLQ_JobOrder", v);
    Dataset &jo = DM1->query("AQVLQ_JobOrder");
    // Closed and reopened after the insert so that the result contains the new row.
    jo.close();
    jo.setSql("SELECT * FROM VLQ_JobOrder WITH(NOLOCK)");
    jo.open();
    // A test may insert more than one job order, and the query has no filter, so the dataset has
    // to be moved to the new row explicitly.
    jo.locate("JobOrderID", id);
    return id;
}

// Inserts a line and returns its JobOrderLineID, not its number. The number no goes into both
// jobOrderLine and line_No, and more can override any default. Unlike jobOrder() this leaves the
// line dataset alone, so tests that open TfrmJobOrderLine directly set up AQVLQ_JobOrderLine
// themselves.
int TestJobOrderWindows::line(int jobOrderId, int no, const QVariantMap &more)
{
    QVariantMap v{{"JobOrderID", jobOrderId}, {"jobOrderLine", no}, {"invGUID", "GUID100"}, {"line_No", no}, {"deleted", 0}};
    for (auto it = more.cbegin(); it != more.cend(); ++it)
        v.insert(it.key(), it.value());
    return f->insert("VLQ_JobOrderLine", v);
}

// Walks one new job order from an empty window to stored rows at each level: job order, partner,
// line, regime-specific row with its detail text, and additional field. The windows are nested, so
// the handlers are nested too, and the database is read only after all of them have closed.
void TestJobOrderWindows::newJobOrderWithLineAndSubRecords()
{
    // Leaves no current job order behind, so the window can only work with the record it creates
    // itself.
    DM1->query("AQVLQ_JobOrder").close();
    TfrmJobOrder w;
    // Has to be set before show(), since the title and the filled-in creator are checked right
    // after it.
    w.yeniKayit = true;
    w.show();
    QCoreApplication::processEvents();
    QCOMPARE(w.windowTitle(), QString("İthalat İş Emri Girişi"));
    // The child lists stay disabled until the job order is saved, because their rows carry its
    // JobOrderID. They are checked again after the save.
    QVERIFY(!w.lines->grid()->isEnabled() && !w.partners->grid()->isEnabled());
    QVERIFY(!w.edtOfficeExport->isEnabled());
    QCOMPARE(edit(w, "JobOrderCreator")->text(), QString("Ayşe Yılmaz"));
    // Entered in lower case and with a line break; the stored row is later expected to hold
    // "ELLE-1" and "NOT BİR", so the break becomes a space and i becomes the Turkish dotted İ.
    typeText(edit(w, "HVTJobOrderID"), "elle-1");
    typeText(w.findChild<QPlainTextEdit *>("DBMemo1"), "not\nbir");
    // The second button switches the job order from import to export: the title changes, the
    // export office becomes editable, and processType is later stored as "EX".
    w.DBRadioGroup1->findChildren<QAbstractButton *>().at(1)->click();
    QCOMPARE(w.windowTitle(), QString("İhracat İş Emri Girişi"));
    QVERIFY(w.edtOfficeExport->isEnabled());
    w.BitBtn7->click();
    QCOMPARE(f->shown(), QStringList{"Bilgiler Kaydedildi..."});
    const int id = w.jobOrderId();
    // Saving leaves one lock row for this record under table code 11. The row must be gone after
    // reject(), which is checked further down.
    QCOMPARE(f->count("KILITYONETIMI", QString("TABLOKODU = 11 AND KAYITID = %1").arg(id)), 1);
    QVERIFY(!w.DBRadioGroup1->isEnabled() && w.lines->grid()->isEnabled());

    // A partner.
    f->modal.step([this](QDialog &d) {
        // The cast to a reference throws if a different dialog opens, so a wrong window cannot go
        // unnoticed. A failing QCOMPARE in a handler returns from the lambda only: the failure is
        // recorded, but the test function carries on.
        auto &p = dynamic_cast<TfrmJoPartners &>(d);
        QCOMPARE(p.partnerType->nameEdit()->text(), QString("SATICI"));
        typeText(edit(p, "addrName"), "firma");
        p.BitBtn1->click();
    });
    w.partners->newRow();
    // A line with a regime-specific row, an additional field.
    f->modal.step([this](QDialog &d) {
        // Runs while newRow() is still waiting for the dialog. The line must be saved with BitBtn1
        // before its sub-lists open up, and it stays open after that save until BitBtn2 is clicked
        // at the end.
        auto &l = dynamic_cast<TfrmJobOrderLine &>(d);
        QCOMPARE(edit(l, "jobOrderLine")->text(), QString("1"));
        QCOMPARE(edit(l, "invGUID")->text().size(), 32);
        // Entered with a decimal comma; the stored quantity is read back as 7.5000.
        edit(l, "quantity")->setText("7,5");
        typeText(edit(l, "IPRCertificate"), "d-1");
        l.BitBtn1->click();
        QCOMPARE(f->shown().last(), QString("Bilgiler Kaydedildi..."));
        QVERIFY(l.regimeRows->grid()->isEnabled());
        // Queued from inside the line's handler, just before newRow() opens the next level. The
        // detail editor's handler is queued one level deeper in the same way.
        f->modal.step([this](QDialog &e) {
            auto &r = dynamic_cast<TfrmJoRegimeSpecific &>(e);
            QCOMPARE(r.windowTitle(), QString("İhracat İş Emri - Rejime Özel Bilgi Girişi"));
            // The pick returns the code "IM" while the edit shows the name "İTHALAT"; the code is
            // what the row stores. The registration type is independent of the job order, which is
            // "EX" here.
            f->picks.answers.enqueue("IM");
            r.cbRegistrationType->button()->click();
            QCOMPARE(r.cbRegistrationType->nameEdit()->text(), QString("İTHALAT"));
            edit(r, "quantity")->setText("2");
            f->modal.step([](QDialog &g) {
                auto &info = dynamic_cast<TfrmRegimeSpecificaddInfo &>(g);
                // The edits stand in the order of JobOrderRules::detailTags(), so 0 is SERIALNO
                // and 2 is REFREGQTY. " 1,5 " loses its spaces and its comma, which gives
                // "#REFREGQTY#1.5||"; the edits left empty write no tag.
                info.edits[0]->setText("SN1");
                info.edits[2]->setText(" 1,5 ");
                info.BitBtnAktar->click();
            });
            r.BitBtnDetay->click();
            QCOMPARE(r.dataset().text("addInfo"), QString("#SERIALNO#SN1||#REFREGQTY#1.5||"));
            r.BitBtn1->click();
        });
        l.regimeRows->newRow();
        f->modal.step([](QDialog &e) {
            auto &a = dynamic_cast<TfrmJoAdditionalFields &>(e);
            typeText(a.findChild<QLineEdit *>("DBEdit1"), "ek");
            a.BitBtn1->click();
        });
        l.fields->newRow();
        l.BitBtn2->click();
    });
    w.lines->newRow();
    w.reject();
    // Closing the window removes the lock taken by the save and leaves the shared read-only flag
    // off.
    QCOMPARE(f->count("KILITYONETIMI"), 0);
    QVERIFY(!DM1->FormOnlyInfo);

    QVariantMap jo = f->row("VLQ_JobOrder", "JobOrderID", id);
    QCOMPARE(jo["HVTJobOrderID"].toString(), QString("ELLE-1"));
    QCOMPARE(jo["processType"].toString(), QString("EX"));
    QCOMPARE(jo["JobOrderCreator"].toString(), QString("Ayşe Yılmaz"));
    // The date is stored with midnight as its time, although the delete note in another test
    // carries 10:30:00 on the same day.
    QCOMPARE(jo["JobOrderDate"].toString(), QString("2024-03-15 00:00:00.000"));
    QCOMPARE(jo["declJoComments"].toString(), QString("NOT BİR"));
    QCOMPARE(jo["deleted"].toInt(), 0);
    QVariantMap p = f->row("VLQ_joPartners", "JobOrderID", id);
    QCOMPARE(p["addrName"].toString(), QString("FİRMA"));
    // The partner dialog showed the name "SATICI", but the row holds the code "SA".
    QCOMPARE(p["partnerType"].toString(), QString("SA"));
    QCOMPARE(p["addrRelation"].toString(), QString("6"));
    QVariantMap l = f->row("VLQ_JobOrderLine", "JobOrderID", id);
    QCOMPARE(l["jobOrderLine"].toInt(), 1);
    QCOMPARE(Money::fromVariant(l["quantity"]).toString(4), QString("7.5000"));
    QCOMPARE(l["IPRCertificate"].toString(), QString("D-1"));
    QCOMPARE(l["removedLine"].toInt(), 0);
    const int lineId = l["JobOrderLineID"].toInt();
    QVariantMap r = f->row("VLQ_jolRegimeSpecific", "JobOrderLineID", lineId);
    QCOMPARE(r["registrationType"].toString(), QString("IM"));
    QCOMPARE(r["addInfo"].toString(), QString("#SERIALNO#SN1||#REFREGQTY#1.5||"));
    QCOMPARE(r["fromCustomer"].toInt(), 0);
    QCOMPARE(f->row("VLQ_jolAdditionalFields", "JobOrderLineID", lineId)["type"].toString(), QString("EK"));
    // Without this, a dialog that never opened would leave its handler queued and its checks
    // unrun, and the test could still pass.
    QVERIFY(f->modal.steps.isEmpty());
}

void TestJobOrderWindows::lineDeleteAndRestoreRules_data()
{
    // An empty refusal marks the case where delete and restore are both carried out. In the other
    // rows the rights and the pre-declaration are varied one at a time, so each refusal has a
    // single cause.
    QTest::addColumn<int>("rights");
    QTest::addColumn<bool>("inPreDeclaration");
    QTest::addColumn<QString>("refusal");
    QTest::newRow("restricted user") << -2 << false << JobOrderRules::RestrictedRefusal;
    QTest::newRow("line in a pre-declaration") << 0 << true << JobOrderRules::LineInPreDeclaration;
    QTest::newRow("allowed") << 0 << false << QString();
}

// Clicks the same delete button for a refused case, or twice for the allowed one: the first click
// marks the line deleted, the second restores it.
void TestJobOrderWindows::lineDeleteAndRestoreRules()
{
    QFETCH(int, rights);
    QFETCH(bool, inPreDeclaration);
    QFETCH(QString, refusal);
    const int id = jobOrder();
    const int l1 = line(id, 1);
    // A line counts as used once a pre-declaration line refers to its JobOrderLineID, so both rows
    // are needed to set up this case.
    if (inPreDeclaration) {
        const int pd = f->insert("VLQ_PreDeclaration", {{"PreDeclarationType", "ANTREPO"}, {"CreateTime", QDateTime::currentDateTime()}});
        f->insert("VLQ_PreDeclarationLine", {{"PreDeclarationID", pd}, {"jobOrderLineID", l1}});
    }
    DM1->SuperKullanici = rights;
    TfrmJobOrder w;
    w.show();
    QCoreApplication::processEvents();
    if (!refusal.isEmpty()) {
        w.BitBtnIESilClick();
        // Comparing the whole list also proves that no question was asked before the refusal; no
        // answer is queued for one.
        QCOMPARE(f->shown(), QStringList{refusal});
        QCOMPARE(f->row("VLQ_JobOrderLine", "JobOrderLineID", l1)["deleted"].toInt(), 0);
        w.reject();
        return;
    }
    // The button asks before it marks the line, so the yes must already be waiting.
    f->fx.ports.dialogs->answers.enqueue(true);
    w.BitBtnIESilClick();
    QCOMPARE(f->shown(), (QStringList{"1 nolu iş emri satırını silindi olarak işaretlemek istiyor musunuz?",
                                      JobOrderRules::LineMarkedDeleted}));
    QVariantMap row = f->row("VLQ_JobOrderLine", "JobOrderLineID", l1);
    QCOMPARE(row["deleted"].toInt(), 1);
    QCOMPARE(row["Aciklama"].toString(), QString("İş emri satırı silindi. Silen: AYSE(Ayşe Yılmaz) Zaman: 15.03.2024 10:30:00"));
    // Brings deleted lines into the list, so that the line is current again. The label then shows
    // the note stored with the deletion.
    w.findChild<QCheckBox *>("CheckBox1")->setChecked(true);
    QCOMPARE(w.LabelAciklama->text(), row["Aciklama"].toString());
    // "Güncelle" on a deleted line does nothing; the delete button restores.
    w.lines->updateRow();
    // No dialog title was recorded, so updateRow() opened nothing.
    QVERIFY(f->modal.titles.isEmpty());
    f->fx.ports.dialogs->answers.enqueue(true);
    w.BitBtnIESilClick();
    QCOMPARE(f->shown().last(), QString("1 nolu iş emri kalemini gerimi almak istiyor sunuz ?"));
    row = f->row("VLQ_JobOrderLine", "JobOrderLineID", l1);
    QCOMPARE(row["deleted"].toInt(), 0);
    // Only the start is compared; the user's name is included in it, but the rest of the note is
    // left open.
    QVERIFY(row["Aciklama"].toString().startsWith("Silinen iş emri satırı geri alındı. Geri alan: AYSE(Ayşe Yılmaz)"));
    w.reject();
}

// A new job-order line is numbered after the highest number the job order
// ever used, deleted lines included, whether the list shows them or not.
void TestJobOrderWindows::newLineTakesANumberNeverUsed_data()
{
    QTest::addColumn<QList<int>>("deleted");
    QTest::addColumn<bool>("showDeleted");
    QTest::addColumn<int>("number");
    QTest::newRow("no line deleted") << QList<int>{} << false << 4;
    QTest::newRow("middle line deleted, hidden") << QList<int>{2} << false << 4;
    QTest::newRow("last line deleted, hidden") << QList<int>{3} << false << 4;
    QTest::newRow("two deleted, shown") << QList<int>{1, 3} << true << 4;
}

void TestJobOrderWindows::newLineTakesANumberNeverUsed()
{
    QFETCH(QList<int>, deleted);
    QFETCH(bool, showDeleted);
    QFETCH(int, number);
    const int id = jobOrder();
    for (int n = 1; n <= 3; ++n)
        line(id, n, {{"deleted", deleted.contains(n) ? 1 : 0}});
    TfrmJobOrder w;
    w.show();
    QCoreApplication::processEvents();
    if (showDeleted)
        w.findChild<QCheckBox *>("CheckBox1")->setChecked(true);
    QString seen;
    // Only reads the proposed number and saves nothing. If no dialog opens, seen stays empty and
    // the comparison below fails.
    f->modal.step([&seen](QDialog &d) { seen = edit(dynamic_cast<TfrmJobOrderLine &>(d), "jobOrderLine")->text(); });
    w.lines->newRow();
    QCOMPARE(seen, QString::number(number));
    w.reject();
}

// A job order with fromCustomer = 1 opens read-only, except for a fixed set of controls that stay
// usable. The test pins that set, so a control added to or taken from it has to be changed here as
// well.
void TestJobOrderWindows::receivedJobOrderIsReadOnlyWithItsKeepList()
{
    const int id = jobOrder({{"fromCustomer", 1}});
    line(id, 1);
    f->insert("VLQ_joPartners", {{"JobOrderID", id}, {"addrName", "X"}, {"deleted", 0}});
    f->insert("VLQ_Redrese", {{"JobOrderID", id}, {"Tipi", 0}});
    TfrmJobOrder w;
    w.show();
    QCoreApplication::processEvents();
    // The flag lives in DM1 and is shared between windows. It must be cleared when this one
    // closes, or it would still be set for the next.
    QVERIFY(DM1->FormOnlyInfo);
    QVERIFY(w.mark->fromCustomer());
    QVERIFY(edit(w, "HVTJobOrderID")->isReadOnly());
    QVERIFY(w.BitBtn7->isEnabled());                                 // "Ka&ydet"
    QVERIFY(w.findChild<QPushButton *>("BitBtn1")->isEnabled());     // the lines' "Yeni"
    QVERIFY(w.findChild<QPushButton *>("BitBtn3")->isEnabled());     // the lines' delete
    // In a read-only job order the update buttons of the lines and of the partners turn into view
    // buttons.
    QCOMPARE(w.findChild<QPushButton *>("BitBtn2")->text(), QString("&Gör"));
    QCOMPARE(w.findChild<QPushButton *>("BitBtn5")->text(), QString("&Gör"));
    QVERIFY(!w.findChild<QPushButton *>("BitBtn4")->isEnabled());    // the partners' "Yeni"
    QVERIFY(w.DBCheckBox1->isEnabled());
    QVERIFY(!w.findChild<QPlainTextEdit *>("DBMemo1")->isReadOnly());
    QVERIFY(w.findChild<QCheckBox *>("CheckBox1")->isEnabled() && w.findChild<QCheckBox *>("CheckBox2")->isEnabled());
    QVERIFY(w.AdvGlowButtonIptal->isEnabled());
    // The answer buttons follow the requests and the registered windows.
    QVERIFY(!w.BitBtnRedrese->isEnabled());
    w.reject();
    QVERIFY(!DM1->FormOnlyInfo);
    // Opened by id, an office's job order is not read-only.
    const int own = jobOrder({{"HVTJobOrderID", "OFİS"}});
    // The flag stays off even though Edit() is called with "info": this job order has the default
    // fromCustomer = 0.
    f->modal.step([](QDialog &d) {
        QVERIFY(!DM1->FormOnlyInfo);
        QCOMPARE(d.windowTitle(), QString("OFİS nolu İş Emri Görme..."));
    });
    TfrmJobOrder::Edit("info", "", own, "OFİS nolu İş Emri Görme...");
    // Proves that the dialog opened; otherwise the checks in the handler would never have run.
    QCOMPARE(f->modal.titles.size(), 1);
}

// Follows a cancel from the rights check through the two conditions in the dialog to the stored
// marks, then restores the children. One line is deleted by hand beforehand to show that the
// restore can tell it from those the cancel marked.
void TestJobOrderWindows::manualCancelChecksStoresAndMarksChildren()
{
    const int id = jobOrder();
    const int live = line(id, 1);
    const int handDeleted = line(id, 2, {{"deleted", 1}, {"Aciklama", "elle silindi"}});
    const int partner = f->insert("VLQ_joPartners", {{"JobOrderID", id}, {"addrName", "P"}, {"deleted", 0}});
    DM1->SuperKullanici = -2;
    {
        // Each window has its own block, so the first is destroyed before the rights change and
        // the second is built.
        TfrmJobOrder w;
        w.show();
        w.IptalClick();
        QCOMPARE(f->shown(), QStringList{JobOrderRules::CancelRightsRefusal});
        w.reject();
    }
    DM1->SuperKullanici = 1;
    {
        TfrmJobOrder w;
        w.show();
        QCoreApplication::processEvents();
        f->modal.step([](QDialog &d) {
            auto &c = dynamic_cast<TfrmJobOrderDeleteManuel &>(d);
            QCOMPARE(c.windowTitle(), QString("İş Emri İptal"));
            // Three attempts in one dialog, which stays open after a refusal. A reason of blanks
            // counts as none even with the box ticked; a real reason without the tick is refused
            // too; only both together cancel the job order and set Silindi.
            c.DBEdit1->setText("  ");
            c.DBCheckBox1->setChecked(true);
            c.BitBtnOnay->click();
            c.DBEdit1->setText("MÜŞTERİ İPTALİ");
            c.DBCheckBox1->setChecked(false);
            c.BitBtnOnay->click();
            c.DBCheckBox1->setChecked(true);
            c.BitBtnOnay->click();
            QVERIFY(c.Silindi);
        });
        w.IptalClick();
        QVERIFY(!w.isVisible()); // the window closed itself
    }
    // The list runs across both windows, so the rights refusal from the first comes before the
    // three messages of the second.
    QCOMPARE(f->shown(), (QStringList{JobOrderRules::CancelRightsRefusal, JobOrderRules::CancelReasonRequired,
                                      JobOrderRules::CancelNotConfirmed, JobOrderRules::CancelDone}));
    QVariantMap jo = f->row("VLQ_JobOrder", "JobOrderID", id);
    QCOMPARE(jo["deleted"].toInt(), 1);
    QCOMPARE(jo["deletedComments"].toString(), QString("MÜŞTERİ İPTALİ"));
    QCOMPARE(f->row("VLQ_JobOrderLine", "JobOrderLineID", live)["deleted"].toInt(), 1);
    QVERIFY(f->row("VLQ_JobOrderLine", "JobOrderLineID", live)["Aciklama"].toString().startsWith(JobOrderRules::CancelNotePrefix));
    QCOMPARE(f->row("VLQ_joPartners", "joPartnersID", partner)["deleted"].toInt(), 1);
    // The window closed itself after the cancel, and its lock has to go with it, without a
    // reject() from the test.
    QCOMPARE(f->count("KILITYONETIMI"), 0);

    // The restore brings back what the cancel marked, and only that.
    JobOrderRules::restoreChildren(f->db(), id);
    QCOMPARE(f->row("VLQ_JobOrderLine", "JobOrderLineID", live)["deleted"].toInt(), 0);
    QCOMPARE(f->row("VLQ_joPartners", "joPartnersID", partner)["deleted"].toInt(), 0);
    // This line was deleted before the cancel with a note of its own, so both its mark and its
    // note must come through cancel and restore unchanged.
    QVariantMap hand = f->row("VLQ_JobOrderLine", "JobOrderLineID", handDeleted);
    QCOMPARE(hand["deleted"].toInt(), 1);
    QCOMPARE(hand["Aciklama"].toString(), QString("elle silindi"));
}

// A live line in a pre-declaration blocks the cancel of the whole job order. The checks cover the
// stored rows and also the window's own dataset, because a mark left there would be written by the
// next save.
void TestJobOrderWindows::refusedCancelLeavesNothingMarked()
{
    const int id = jobOrder();
    const int l1 = line(id, 1);
    line(id, 2, {{"deleted", 1}});
    const int pd = f->insert("VLQ_PreDeclaration", {{"PreDeclarationType", "ANTREPO"}, {"CreateTime", QDateTime::currentDateTime()}});
    f->insert("VLQ_PreDeclarationLine", {{"PreDeclarationID", pd}, {"jobOrderLineID", l1}});
    TfrmJobOrder w;
    w.show();
    QCoreApplication::processEvents();
    f->modal.step([](QDialog &d) {
        auto &c = dynamic_cast<TfrmJobOrderDeleteManuel &>(d);
        c.DBEdit1->clear(); // the pre-declaration is refused before the reason is looked at
        c.DBCheckBox1->setChecked(true);
        c.BitBtnOnay->click();
        QVERIFY(!c.Silindi);
    });
    w.IptalClick();
    QCOMPARE(f->shown(), QStringList{JobOrderRules::CancelUsedRefusal});
    // The job order's row was not touched: saving it now marks nothing deleted.
    QCOMPARE(w.dataset().field("deleted").toInt(), 0);
    // Saving right after the refusal would store a leftover deleted flag, if the cancel had set
    // one in the open record.
    w.BitBtn7->click();
    w.reject();
    QCOMPARE(f->row("VLQ_JobOrder", "JobOrderID", id)["deleted"].toInt(), 0);
    QCOMPARE(f->count("VLQ_JobOrderLine", "deleted = 1"), 1);
    QCOMPARE(f->count("VLQ_PreDeclarationLine"), 1);
    // A deleted line in a pre-declaration does not block the cancel.
    f->db().execute("UPDATE VLQ_JobOrderLine SET deleted = 1 WHERE JobOrderLineID = ?", {l1});
    // The pre-declaration line is still stored; only the job-order line's deleted flag has
    // changed, and that alone turns the answer to false.
    QVERIFY(!JobOrderRules::jobOrderInPreDeclaration(f->db(), id));
}

// Builds a value for each tag, writes the detail text and reads it back. The text is a run of
// "#TAG#value||" pieces, and both functions work with lists whose positions match detailTags().
void TestJobOrderWindows::detailTextRoundTrip()
{
    const QList<JobOrderRules::DetailTag> &tags = JobOrderRules::detailTags();
    QCOMPARE(tags.size(), 17);
    QStringList values, expectedOrder;
    QString expected;
    for (int i = 0; i < tags.size(); ++i) {
        // Decimal tags get a comma and are expected with a point: index 2, REFREGQTY, goes in as
        // "2,25" and is stored as "2.25". Other tags pass unchanged, so index 0 stays "V0".
        const QString v = tags[i].rule == JobOrderRules::DetailTag::Decimal ? QString("%1,25").arg(i) : QString("V%1").arg(i);
        values << v;
        const QString stored = tags[i].rule == JobOrderRules::DetailTag::Decimal ? QString("%1.25").arg(i) : v;
        expected += "#" + tags[i].tag + "#" + stored + "||";
        expectedOrder << tags[i].tag;
    }
    // The order matters beyond this text: the detail editor's edits and the list from readDetail()
    // are addressed by position, so moving a tag shifts the meaning of every index after it.
    QCOMPARE(expectedOrder, (QStringList{"SERIALNO", "REFREGDATE", "REFREGQTY", "REFINVDATE", "MATERIALNO", "MATERIALDESC",
                                         "HSCODE", "ORIGIN", "UNITPRICE", "NETWEIGHT", "ATACARNNO", "ATACARNLINE",
                                         "ATACARNDATE", "IPRNUMBER", "IPRLINE", "SENTBUCODE", "REGIME"}));
    const QString text = JobOrderRules::writeDetail(values);
    QCOMPARE(text, expected);
    // Reading does not bring the comma back, so decimals return in their stored form, not as
    // entered.
    const QStringList back = JobOrderRules::readDetail(text);
    for (int i = 0; i < tags.size(); ++i)
        QCOMPARE(back[i], tags[i].rule == JobOrderRules::DetailTag::Decimal ? QString("%1.25").arg(i) : values[i]);
    // Empty values are left out; a value with '|' is cut there when read; an absent tag reads empty.
    QStringList sparse(17);
    sparse[6] = "8703";
    QCOMPARE(JobOrderRules::writeDetail(sparse), QString("#HSCODE#8703||"));
    QCOMPARE(JobOrderRules::writeDetail(QStringList(17)), QString());
    QCOMPARE(JobOrderRules::readDetail("#HSCODE#87|03||")[6], QString("87"));
    QCOMPARE(JobOrderRules::readDetail("#HSCODE#8703||")[0], QString());
}

// The editor takes its text from GelenDetayStr, which has to be set before show(), and hands the
// result back in the same member.
void TestJobOrderWindows::detailEditor()
{
    TfrmRegimeSpecificaddInfo e;
    e.GelenDetayStr = "#ORIGIN#052||#REFREGDATE#20240301||";
    e.show();
    QCOMPARE(e.edits[7]->text(), QString("052"));
    QCOMPARE(e.edits[1]->text(), QString("20240301"));
    QCOMPARE(e.edits[1]->maxLength(), 8);
    QCOMPARE(e.edits[7]->maxLength(), 3);
    e.edits[9]->setText(" 12,5");
    // setText() does not emit editingFinished, so the signal is sent by hand to run the
    // normalising that turns " 12,5" into "12.5".
    emit e.edits[9]->editingFinished();
    QCOMPARE(e.edits[9]->text(), QString("12.5"));
    f->picks.answers.enqueue("4071");
    e.findChild<QPushButton *>("SpeedButtonREGIME")->click();
    QCOMPARE(f->picks.asked.last().table, QString("REJIMKODLARI"));
    e.aktar();
    // The text is rebuilt from the edits in tag order. ORIGIN came in ahead of REFREGDATE, but
    // goes out after it, followed by the two values added here.
    QCOMPARE(e.GelenDetayStr, QString("#REFREGDATE#20240301||#ORIGIN#052||#NETWEIGHT#12.5||#REGIME#4071||"));
    TfrmRegimeSpecificaddInfo c;
    c.GelenDetayStr = "#ORIGIN#052||";
    c.show();
    c.vazgec();
    // Cancelling replaces the incoming text with "999" rather than leaving it as it was, so a
    // caller must not take the member for detail text without checking.
    QCOMPARE(c.GelenDetayStr, QString("999"));
}

void TestJobOrderWindows::redressMarkAndSurveillance()
{
    const int id = jobOrder();
    const int l1 = line(id, 1, {{"surveillanceCertNo", "G-1"}});
    // No job-order window is open to load the lines, so the dataset the line window works on is
    // filled by hand with just this line.
    DM1->query("AQVLQ_JobOrderLine").close();
    Dataset &lines = DM1->query("AQVLQ_JobOrderLine");
    lines.setSql(QString("SELECT * FROM VLQ_JobOrderLine WHERE JobOrderLineID = %1").arg(l1));
    lines.open();
    TfrmJobOrderLine w;
    w.show();
    QCoreApplication::processEvents();
    QVERIFY(w.BitBtnGozetimSil->isEnabled() && !w.BitBtnGozetimSil->isHidden());
    // "<<Çıkar": marked after the warning; undone unless the pre-declaration line is marked.
    f->fx.ports.dialogs->answers.enqueue(true);
    w.CikarClick();
    QCOMPARE(f->row("VLQ_JobOrderLine", "JobOrderLineID", l1)["RedreseIleCikarildi"].toInt(), 1);
    const int pd = f->insert("VLQ_PreDeclaration", {{"PreDeclarationType", "ANTREPO"}, {"CreateTime", QDateTime::currentDateTime()}});
    // Marks the pre-declaration line as well, which is the condition that keeps the second click
    // from undoing the first.
    f->insert("VLQ_PreDeclarationLine", {{"PreDeclarationID", pd}, {"jobOrderLineID", l1}, {"RedreseIleCikarildi", 1}});
    f->fx.ports.dialogs->answers.enqueue(true);
    w.CikarClick();
    QCOMPARE(f->shown().last(), JobOrderRules::RedressUndoRefusal);
    QCOMPARE(f->row("VLQ_JobOrderLine", "JobOrderLineID", l1)["RedreseIleCikarildi"].toInt(), 1);

    // Surveillance change: an explanation is needed; unchanged number and date save nothing.
    f->modal.step([](QDialog &d) {
        auto &g = dynamic_cast<TfrmJobOrderLineGozetimDegistir &>(d);
        // The first click fails for want of an explanation. The second has one, but the
        // certificate number is still "G-1" and the date is untouched, so there is no change to
        // store.
        g.BitBtn1->click();
        g.DBEdit3->setText("NEDEN");
        g.BitBtn1->click();
    });
    w.GozetimDegistirClick();
    QCOMPARE(f->shown().last(), JobOrderRules::SurveillanceChangeNeedsText);
    QVERIFY(f->row("VLQ_JobOrderLine", "JobOrderLineID", l1)["gozetimAciklama"].isNull());
    // The open record is checked as well as the stored row, since an explanation left in it would
    // be written by the next save of the line.
    QVERIFY(w.dataset().isNull("gozetimAciklama"));
    f->modal.step([](QDialog &d) {
        auto &g = dynamic_cast<TfrmJobOrderLineGozetimDegistir &>(d);
        g.DBEdit1->setText("G-2");
        g.DBEdit3->setText("DÜZELTME");
        g.BitBtn1->click();
    });
    w.GozetimDegistirClick();
    QVariantMap row = f->row("VLQ_JobOrderLine", "JobOrderLineID", l1);
    QCOMPARE(row["surveillanceCertNo"].toString(), QString("G-2"));
    // The number being replaced is kept beside the new one: "G-1" moves to the old field as "G-2"
    // comes in.
    QCOMPARE(row["surveillanceCertNoOld"].toString(), QString("G-1"));
    QCOMPARE(row["gozetimSonDegistirenID"].toInt(), f->user);
    QCOMPARE(row["gozetimAciklama"].toString(), QString("DÜZELTME"));

    // Surveillance delete: refused without an explanation, then emptied.
    f->modal.step([](QDialog &d) {
        auto &s = dynamic_cast<TfrmGozetimBilgiSil &>(d);
        s.BitBtnSil->click();
        // A refused delete leaves the dialog open, so the explanation can be filled in and the
        // same button clicked again.
        QVERIFY(s.isVisible());
        s.Edit1->setText("yanlış belge");
        s.BitBtnSil->click();
    });
    w.GozetimSilClick();
    QCOMPARE(f->shown().last(), JobOrderRules::SurveillanceDeleteNeedsText);
    row = f->row("VLQ_JobOrderLine", "JobOrderLineID", l1);
    QVERIFY(row["surveillanceCertNo"].isNull());
    QCOMPARE(row["gozetimAciklama"].toString(), QString("yanlış belge"));
    // The delete records the user in gozetimKullaniciID, while the change above used
    // gozetimSonDegistirenID.
    QCOMPARE(row["gozetimKullaniciID"].toInt(), f->user);
    // With the certificate number emptied there is nothing left to delete.
    QVERIFY(!w.BitBtnGozetimSil->isEnabled());
    // The rights are lowered while the window is already open, so this passes only if they are
    // checked at the click.
    DM1->SuperKullanici = 0;
    w.GozetimDegistirClick();
    QCOMPARE(f->shown().last(), JobOrderRules::SurveillanceRightsRefusal);
    w.reject();
}

// The line's invoice line: the live invoice of its GUID, the live line of
// its number, passing over deleted ones that come first.
void TestJobOrderWindows::invoiceLineButtonSkipsDeletedRows()
{
    const int old = f->insert("VLQ_Invoice", {{"InvoiceNo", "F-0"}, {"invGUID", "GUID100"}, {"InvoiceType", "IM"}, {"deleted", 1}});
    f->insert("VLQ_InvoiceLine", {{"InvoiceID", old}, {"line_No", 2}, {"deleted", 0}});
    const int inv = f->insert("VLQ_Invoice", {{"InvoiceNo", "F-1"}, {"invGUID", "GUID100"}, {"InvoiceType", "IM"}, {"deleted", 0}});
    f->insert("VLQ_InvoiceLine", {{"InvoiceID", inv}, {"line_No", 2}, {"deleted", 1}});
    const int live = f->insert("VLQ_InvoiceLine", {{"InvoiceID", inv}, {"line_No", 2}, {"deleted", 0}});
    const int id = jobOrder();
    // The link comes from the defaults in line(): invGUID "GUID100" and line_No 2 match the
    // invoice rows above.
    const int l2 = line(id, 2);
    Dataset &lines = DM1->query("AQVLQ_JobOrderLine");
    lines.close();
    lines.setSql(QString("SELECT * FROM VLQ_JobOrderLine WHERE JobOrderLineID = %1").arg(l2));
    lines.open();
    TfrmJobOrderLine w;
    w.show();
    QCoreApplication::processEvents();
    int seen = 0;
    // Cast to the base EntryDialog, as only the record it stands on matters. If no dialog opens,
    // seen stays 0 and the comparison fails.
    f->modal.step([&seen](QDialog &d) { seen = dynamic_cast<EntryDialog &>(d).dataset().integer("InvoiceLineID"); });
    w.FaturaSatiriClick();
    QCOMPARE(seen, live);
    // The title is put together from the invoice found: its number F-1, its type "IM" shown as
    // İthalat, and line number 2.
    QCOMPARE(f->modal.titles.last(), QString("F-1 nolu İthalat Faturanın 2 Kalemi "));
    w.reject();
}

// Supplies main() for this test program. The .moc include below is needed because the Q_OBJECT
// class is declared in a source file rather than in a header.
QTEST_MAIN(TestJobOrderWindows)
#include "tst_joborderwindows.moc"
