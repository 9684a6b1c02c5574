/*
 * Drives the invoice window, its line window and the sub-record dialogs by simulated input, then
 * checks the database, the messages and the lock table. `invoiceWithLines` seeds an invoice and
 * places the shared AQVLQ_Invoice dataset on it, because the window works on the row that is
 * current there. The dialogs are modal, so a test queues a handler with `modal.step` before the
 * call that opens the dialog, and handlers are used in the order of opening. Code choices and
 * yes/no answers are queued beforehand in the same way.
 */
#include "core/entry/childlist.h"
#include "core/entry/codebox.h"
#include "core/entry/radiogroup.h"
#include "core/locks/kilityonetimi.h"
#include "core/money.h"
#include "core/windows/windowregistry.h"
#include "invoices/formInvoice.h"
#include "invoices/formInvoiceLine.h"
#include "invoices/formInvoiceSubRecords.h"
#include "invoices/formparts.h"
#include "tests/invoices/invoicefixture.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QTableView>

namespace {
// Finds the entry field that the dialog's binder ties to a database column. The result is null if
// the column has no widget or one that is not a `QLineEdit`, and the callers use it unchecked, so
// the name must belong to a plain text field.
QLineEdit *edit(EntryDialog &d, const char *field)
{
    return qobject_cast<QLineEdit *>(d.binder().widget(QString::fromLatin1(field)));
}
} // namespace

class TestInvoiceWindows : public QObject {
    Q_OBJECT
private Q_SLOTS:
    // Qt Test calls `init` before each test function and each data row, so every row starts on its
    // own fixture.
    void init() { f = std::make_unique<InvoiceFixture>(); }
    // Called after a failed check as well. The reset destroys the old fixture before `init` builds
    // the next one, whereas the assignment there would build the new one while the old one was
    // still alive.
    void cleanup() { f.reset(); }
    void newInvoiceWithLinesAndSubRecords();
    void typeRulesOfANewInvoice();
    void closingDropsEditsAndLeavesNoLock();
    void lineDeleteAndRestore();
    void newLineTakesANumberNeverUsed_data();
    void newLineTakesANumberNeverUsed();
    void receivedInvoiceKeepsItsNumbersAndInformationModeIsReadOnly();
    void recordMarkSaysWhoEnteredIt_data();
    void recordMarkSaysWhoEnteredIt();
    void informationModeRefusesTheQuickUpdate();
    void lineActivationOpensTheNamedLine_data();
    void lineActivationOpensTheNamedLine();
    void documentsWaitForTheFirstSave();
    void lineWindowByIdAndOriginRule();

private:
    int invoiceWithLines(const QVariantMap &more = {}, int lines = 2);
    std::unique_ptr<InvoiceFixture> f;
};

// Inserts an invoice and its lines, makes it the current row of the shared dataset and returns its
// id. Values in `more` replace the defaults or add columns.
int TestInvoiceWindows::invoiceWithLines(const QVariantMap &more, int lines)
{
    QVariantMap v{{"InvoiceNo", "F-100"}, {"invGUID", "GUID100"}, {"InvoiceType", "IM"}, {"deleted", 0},
                  {"fromCustomer", 0}, {"operationGroup", "4"}};
    // `insert` overwrites an existing key, so {"InvoiceType", "EX"} turns the default import
    // invoice into an export one.
    for (auto it = more.cbegin(); it != more.cend(); ++it)
        v.insert(it.key(), it.value());
    const int id = f->insert("VLQ_Invoice", v);
    // Lines are numbered from 1 and named to match, P-1, P-2 and so on. The tests rely on this
    // when they look a line up by `line_No`.
    for (int n = 1; n <= lines; ++n)
        f->insert("VLQ_InvoiceLine", {{"InvoiceID", id}, {"line_No", n}, {"itemNo", QString("P-%1").arg(n)},
                                      {"hsCode", "8703231910"}, {"deleted", 0}});
    // Opened again after the inserts so that the new invoice is among its rows. `locate` then
    // selects it for the window.
    Dataset &inv = DM1->query("AQVLQ_Invoice");
    inv.close();
    inv.setSql("SELECT * FROM VLQ_Invoice WITH(NOLOCK)");
    inv.open();
    inv.locate("InvoiceID", id);
    return id;
}

// Enters a complete invoice as a user would, with header, partner, cost, header field, two lines
// and documents at both levels, and then reads each table back. The later steps depend on the rows
// saved by the earlier ones.
void TestInvoiceWindows::newInvoiceWithLinesAndSubRecords()
{
    DM1->query("AQVLQ_Invoice").close();
    TfrmInvoice w;
    // Must be set before `show`, since the title and the locked lists are checked for a new
    // invoice right after it.
    w.YeniKayit = true;
    w.show();
    // Lets events queued by `show` run before the state of the window is checked.
    QCoreApplication::processEvents();
    QCOMPARE(w.windowTitle(), QString("İthalat Faturası Girişi"));
    // Sub-records need the invoice's id, which does not exist before the first save, so the lists
    // and the documents button stay off.
    QVERIFY(!w.lines->grid()->isEnabled() && !w.partners->grid()->isEnabled());
    QVERIFY(!w.AdvGlowButtonBelgeler->isEnabled());
    QCOMPARE(w.cbOperationGroup->nameEdit()->text(), QString("İTHALAT"));

    typeText(w.edtInvoiceNo, "fat-ış 1");
    // Amounts are entered in Turkish notation, with a dot for thousands and a comma for decimals:
    // 1.250,5 is read back as 1250.5000.
    edit(w, "totAmount")->setText("1.250,5");
    edit(w, "gWeight")->setText("12,125");
    edit(w, "numberOfPackages")->setText("4");
    edit(w, "ATRTARIHI")->setText("01.03.2024");
    // The answer has to be queued before the click, because the selection happens inside it. The
    // code EUR is stored and the name EURO is shown beside it.
    f->picks.answers.enqueue("EUR");
    w.cbCurrency->button()->click();
    QCOMPARE(w.cbCurrency->nameEdit()->text(), QString("EURO"));
    w.BitBtn1->click();
    QCOMPARE(f->shown(), QStringList{"Bilgiler kaydedildi."});
    const int id = w.invoiceId();
    QVERIFY(id > 0);
    // The first save also takes the lock, one row for this invoice and this user. It has to last
    // until the window closes.
    QCOMPARE(f->count("KILITYONETIMI", QString("TABLOKODU = 10 AND KAYITID = %1 AND KULLANICIID = %2").arg(id).arg(f->user)), 1);
    QVERIFY(w.lines->grid()->isEnabled() && w.AdvGlowButtonBelgeler->isEnabled());
    // The type can no longer be changed once the invoice is saved.
    QVERIFY(!w.DBRadioGroup1->isEnabled());

    // Partner, cost and header field.
    f->modal.step([this](QDialog &d) {
        // The cast to a reference throws if another kind of dialog opened, so a wrong order of
        // steps fails here and not at a null pointer.
        auto &p = dynamic_cast<TfrmPartners &>(d);
        // A new partner starts with these two choices. The test leaves them alone and later finds
        // their codes, SA and 6, in the table.
        QCOMPARE(p.partnerType->nameEdit()->text(), QString("SATICI"));
        QCOMPARE(p.addrRelation->nameEdit()->text(), QString("İLİŞKİSİZ"));
        typeText(edit(p, "addrName"), "acme gmbh");
        f->picks.answers.enqueue("400");
        p.addrCtry->button()->click();
        p.BitBtn1->click();
    });
    // Returns only after the dialog has closed, so the handler queued above has already run to its
    // end.
    w.partners->newRow();
    f->modal.step([](QDialog &d) {
        auto &c = dynamic_cast<TfrmAddCosts &>(d);
        QCOMPARE(c.DBLookupComboBox1->count(), 2);
        // Selected by the visible text, while the table receives the code SIGO.
        c.DBLookupComboBox1->setCurrentIndex(c.DBLookupComboBox1->findText("SİGORTA"));
        edit(c, "amount")->setText("100,25");
        typeText(edit(c, "belgeNo"), "b-1");
        edit(c, "belgeTarihi")->setText("02.03.2024");
        c.BitBtn1->click();
    });
    w.costs->newRow();
    f->modal.step([](QDialog &d) {
        auto &a = dynamic_cast<TfrmAdditionalFields &>(d);
        typeText(a.findChild<QLineEdit *>("DBEdit1"), "not");
        // The line break is stored as a blank and the letters as capitals, so this is read back as
        // "A B".
        typeText(a.findChild<QPlainTextEdit *>("DBMemo1"), "a\nb");
        a.BitBtn1->click();
    });
    w.fields->newRow();

    // Two lines.
    for (int n = 1; n <= 2; ++n) {
        // One handler is queued per round, just before the dialog it serves.
        f->modal.step([this, n](QDialog &d) {
            auto &l = dynamic_cast<TfrmInvoiceLine &>(d);
            QCOMPARE(l.windowTitle(), QString("İthalat Fatura Kalem Girişi"));
            QCOMPARE(edit(l, "line_No")->text(), QString::number(n));
            typeText(edit(l, "itemNo"), QString("prç-%1").arg(n));
            edit(l, "quantity")->setText(QString("%1,5").arg(n));
            edit(l, "amount")->setText("10");
            // The dot is kept on saving. The table is expected to hold 8703.23 as entered.
            edit(l, "hsCode")->setText("8703.23");
            f->picks.answers.enqueue("ADT");
            l.cbUnit->button()->click();
            l.findChild<QCheckBox *>(QString(), Qt::FindChildrenRecursively);
            for (QCheckBox *c : l.findChildren<QCheckBox *>())
                if (c->text() == u"Bedelsiz")
                    c->setChecked(n == 2);
            l.BitBtn1->click();
        });
        w.lines->newRow();
    }
    QCOMPARE(w.lines->dataset().recordCount(), 2);

    // The first line's additional field and document.
    f->modal.step([this](QDialog &d) {
        auto &l = dynamic_cast<TfrmInvoiceLine &>(d);
        QCOMPARE(l.windowTitle(), QString("İthalat Fatura Kalem Güncelleme"));
        // Queued while the line window is already running, so it serves the dialog that this
        // window opens next.
        f->modal.step([](QDialog &e) {
            auto &a = dynamic_cast<TfrminvLineAdditionalFields &>(e);
            typeText(a.findChild<QLineEdit *>("DBEdit1"), "renk");
            typeText(a.findChild<QPlainTextEdit *>("DBMemo1"), "kırmızı");
            a.BitBtn1->click();
        });
        l.lineFields->newRow();
        // The documents are on the last page, and their list must be open once that page is shown.
        l.PageControl1->setCurrentIndex(l.PageControl1->count() - 1);
        QVERIFY(l.documents->isOpen());
        f->modal.step([this](QDialog &e) {
            auto &doc = dynamic_cast<TfrmFaturaKalemBelgeGir &>(e);
            f->picks.answers.enqueue("0380");
            doc.BelgeKodu->button()->click();
            QCOMPARE(doc.BelgeKodu->nameEdit()->text(), QString("FATURA"));
            typeText(edit(doc, "BelgeNo"), "k-1");
            // Chooses the second option, which is stored as S. The invoice's own document further
            // down leaves the choice alone and gets V.
            doc.findChild<RadioGroup *>("DBRadioGroup1")->findChildren<QAbstractButton *>().at(1)->click();
            doc.BitBtn1->click();
        });
        l.documents->newRow();
        // Leaves the line window without its save button. The additional field and the document
        // were saved by their own dialogs and must be in the tables all the same.
        l.BitBtn2->click();
    });
    w.lines->dataset().first();
    w.lines->updateRow();

    // The invoice's document.
    f->modal.step([this](QDialog &d) {
        // Two levels again: the button opens the list of documents, and a new row in that list
        // opens the entry dialog.
        auto &list = dynamic_cast<TfrmFaturaBelgeler &>(d);
        f->modal.step([](QDialog &e) {
            auto &doc = dynamic_cast<TfrmFaturaBelgeGir &>(e);
            typeText(edit(doc, "BelgeNo"), "fb-1");
            edit(doc, "BelgeTarihi")->setText("03.03.2024");
            doc.BitBtn1->click();
        });
        list.list()->newRow();
        QCOMPARE(list.list()->dataset().recordCount(), 1);
    });
    w.AdvGlowButtonBelgeler->click();
    w.reject();
    // Closing the window must give back the lock taken at the first save.
    QCOMPARE(f->count("KILITYONETIMI"), 0);

    // Read back column by column.
    QVariantMap inv = f->row("VLQ_Invoice", "InvoiceID", id);
    QCOMPARE(inv["InvoiceNo"].toString(), QString("FAT-IŞ 1"));
    QCOMPARE(inv["InvoiceType"].toString(), QString("IM"));
    // Compared through `Money` with four decimals, so the check does not depend on how the
    // database driver returns the number.
    QCOMPARE(Money::fromVariant(inv["totAmount"]).toString(4), QString("1250.5000"));
    QCOMPARE(Money::fromVariant(inv["gWeight"]).toString(4), QString("12.1250"));
    QCOMPARE(inv["numberOfPackages"].toInt(), 4);
    QCOMPARE(inv["currency"].toString(), QString("EUR"));
    QCOMPARE(inv["ATRTARIHI"].toString(), QString("2024-03-01 00:00:00.000"));
    // The test never entered this date, nor the company, plant, flags and bank code below. They
    // are the values a new invoice is filled with.
    QCOMPARE(inv["InvoiceDate"].toString(), QString("2024-03-15 00:00:00.000"));
    QCOMPARE(inv["company"].toString(), QString("1402"));
    QCOMPARE(inv["plant"].toString(), QString("1521"));
    QCOMPARE(inv["operationGroup"].toString(), QString("4"));
    QCOMPARE(inv["focFlag"].toString(), QString("1"));
    QCOMPARE(inv["manuelInvoice"].toString(), QString("0"));
    QCOMPARE(inv["paymentBankCode"].toString(), QString("0010"));
    // 32 characters is the length of a GUID's hex digits without dashes or braces.
    QCOMPARE(inv["invGUID"].toString().size(), 32);
    QCOMPARE(inv["deleted"].toInt(), 0);
    QCOMPARE(inv["fromCustomer"].toInt(), 0);

    const int partner = f->db().scalar("SELECT PartnersID FROM VLQ_Partners WHERE InvoiceID = ?", {id}).toInt();
    QVariantMap p = f->row("VLQ_Partners", "PartnersID", partner);
    QCOMPARE(p["partnerType"].toString(), QString("SA"));
    QCOMPARE(p["addrRelation"].toString(), QString("6"));
    QCOMPARE(p["addrName"].toString(), QString("ACME GMBH"));
    QCOMPARE(p["addrCtry"].toString(), QString("400"));
    QCOMPARE(p["deleted"].toInt(), 0);
    QVariantMap c = f->row("VLQ_InvAddCosts", "InvoiceID", id);
    QCOMPARE(c["type"].toString(), QString("SIGO"));
    QCOMPARE(Money::fromVariant(c["amount"]).toString(4), QString("100.2500"));
    QCOMPARE(c["belgeNo"].toString(), QString("B-1"));
    QCOMPARE(c["belgeTarihi"].toString(), QString("2024-03-02 00:00:00.000"));
    QVariantMap a = f->row("VLQ_InvAdditionalFields", "InvoiceID", id);
    QCOMPARE(a["type"].toString(), QString("NOT"));
    QCOMPARE(a["value"].toString(), QString("A B"));
    // Sorted by `line_No`, so that round n of the loop meets line n.
    QSqlQuery lines = f->db().exec("SELECT line_No, itemNo, quantity, unit, hsCode, lineFOCFlag, iprOrNot, deleted "
                                   "FROM VLQ_InvoiceLine WHERE InvoiceID = ? ORDER BY line_No",
                                   {id});
    for (int n = 1; n <= 2; ++n) {
        QVERIFY(lines.next());
        QCOMPARE(lines.value(0).toInt(), n);
        QCOMPARE(lines.value(1).toString(), QString("PRÇ-%1").arg(n));
        QCOMPARE(Money::fromVariant(lines.value(2)).toString(4), QString("%1.5000").arg(n));
        QCOMPARE(lines.value(3).toString(), QString("ADT"));
        QCOMPARE(lines.value(4).toString(), QString("8703.23"));
        QCOMPARE(lines.value(5).toString(), QString(n == 2 ? "1" : "0"));
        QCOMPARE(lines.value(6).toString(), QString("0"));
        QCOMPARE(lines.value(7).toInt(), 0);
    }
    // There must be no third line, neither a duplicate nor a leftover.
    QVERIFY(!lines.next());
    const int firstLine = f->db().scalar("SELECT InvoiceLineID FROM VLQ_InvoiceLine WHERE InvoiceID = ? AND line_No = 1", {id}).toInt();
    QVariantMap lf = f->row("VLQ_InvLineAdditionalFields", "InvoiceLineID", firstLine);
    QCOMPARE(lf["type"].toString(), QString("RENK"));
    QCOMPARE(lf["value"].toString(), QString("KIRMIZI"));
    QVariantMap kb = f->row("VLQ_KalemBelgeler", "InvoiceLineID", firstLine);
    QCOMPARE(kb["BelgeKodu"].toString(), QString("0380"));
    QCOMPARE(kb["BelgeNo"].toString(), QString("K-1"));
    QCOMPARE(kb["Varligi"].toString(), QString("S"));
    QCOMPARE(kb["BasvuruSonucuBeklenecek"].toInt(), 0);
    QVariantMap fb = f->row("VLQ_FaturaBelgeler", "InvoiceID", id);
    QCOMPARE(fb["BelgeNo"].toString(), QString("FB-1"));
    QCOMPARE(fb["BelgeTarihi"].toString(), QString("2024-03-03 00:00:00.000"));
    QCOMPARE(fb["Varligi"].toString(), QString("V"));
    // A handler still waiting here would mean that an expected dialog never opened.
    QVERIFY(f->modal.steps.isEmpty());
    // Titles are recorded in the order of opening, so an outer window comes before the dialogs
    // opened from inside it.
    QCOMPARE(f->modal.titles,
             (QStringList{"İthalat Muhatap Girişi", "İthalat Yan Masraflar Girişi", "İthalat Fatura Başlığı Ek Bilgileri Girişi",
                          "İthalat Fatura Kalem Girişi", "İthalat Fatura Kalem Girişi", "İthalat Fatura Kalem Güncelleme",
                          "Fatura Satırları Ek Bilgileri Giriş & Güncelleme", "Fatura Kalem Belge Giriş & Güncelleme",
                          "Fatura Belgeler", "Fatura Belge Giriş & Güncelleme"}));
}

// Switches a new invoice from import to export and back. The title, the operation group and the
// fields open for entry must follow the type each time.
void TestInvoiceWindows::typeRulesOfANewInvoice()
{
    DM1->query("AQVLQ_Invoice").close();
    TfrmInvoice w;
    w.YeniKayit = true;
    w.show();
    QCoreApplication::processEvents();
    // For an import the operation group is fixed at 4, so its box is locked.
    QVERIFY(!w.cbOperationGroup->edit()->isEnabled());
    for (QWidget *b : w.exportOnlyBoxes)
        QVERIFY(!b->isEnabled());
    QVERIFY(w.edtShipName->isEnabled());
    // The second button of the group is export.
    w.DBRadioGroup1->findChildren<QAbstractButton *>().at(1)->click();
    QCOMPARE(w.windowTitle(), QString("İhracat Faturası Girişi"));
    QCOMPARE(w.dataset().text("InvoiceType"), QString("EX"));
    // The import group must not remain on an export invoice. It is emptied and its box opened for
    // a choice.
    QCOMPARE(w.dataset().text("operationGroup"), QString());
    QVERIFY(w.cbOperationGroup->edit()->isEnabled());
    for (QWidget *b : w.exportOnlyBoxes)
        QVERIFY(b->isEnabled());
    QVERIFY(!w.edtShipName->isEnabled() && !w.edtPalletReference->isEnabled());
    w.DBRadioGroup1->findChildren<QAbstractButton *>().at(0)->click();
    // Going back to import sets group 4 again without any entry by the user.
    QCOMPARE(w.dataset().text("operationGroup"), QString("4"));
    QCOMPARE(w.windowTitle(), QString("İthalat Faturası Girişi"));
    w.reject();
    // All the changes above were made to a record that was never saved, so closing leaves no row.
    QCOMPARE(f->count("VLQ_Invoice"), 0);
}

// Closes the window without saving, first on an existing invoice and then on a new one. Neither
// may leave changed data or a lock behind.
void TestInvoiceWindows::closingDropsEditsAndLeavesNoLock()
{
    const int id = invoiceWithLines();
    // The lock on an existing invoice is taken here, before the window opens, and the window must
    // release it when it closes.
    QVERIFY(KayitKilitle(KilitFatura, id));
    {
        TfrmInvoice w;
        w.show();
        QCoreApplication::processEvents();
        QCOMPARE(w.windowTitle(), QString("İthalat Faturası Güncelleme"));
        QVERIFY(!w.DBRadioGroup1->isEnabled());
        // Puts the cursor at the end without selecting, so the X is added to F-100 and does not
        // replace it.
        w.edtInvoiceNo->end(false);
        typeText(w.edtInvoiceNo, "X");
        // The typed text is already in the shared dataset before any save, so closing has to undo
        // it there as well as keep it out of the table.
        QCOMPARE(w.dataset().text("InvoiceNo"), QString("F-100X"));
        w.BitBtn2->click();
    }
    QCOMPARE(f->row("VLQ_Invoice", "InvoiceID", id)["InvoiceNo"].toString(), QString("F-100"));
    QCOMPARE(DM1->query("AQVLQ_Invoice").text("InvoiceNo"), QString("F-100"));
    QCOMPARE(f->count("KILITYONETIMI"), 0);
    // The edits are dropped without a question or a message.
    QVERIFY(f->shown().isEmpty());
    // A new invoice closed before its first save leaves no row and no lock.
    {
        TfrmInvoice w;
        w.YeniKayit = true;
        w.show();
        typeText(w.edtInvoiceNo, "YENİ");
        w.reject();
    }
    // Only the invoice seeded at the start is left.
    QCOMPARE(f->count("VLQ_Invoice"), 1);
    QCOMPARE(f->count("KILITYONETIMI"), 0);
}

// Deleting a line only marks it. The same list can show marked lines again and bring them back.
void TestInvoiceWindows::lineDeleteAndRestore()
{
    const int id = invoiceWithLines();
    TfrmInvoice w;
    w.show();
    QCoreApplication::processEvents();
    QCOMPARE(w.lines->dataset().recordCount(), 2);
    auto *del = w.findChild<QPushButton *>("BitBtn21");
    auto *upd = w.findChild<QPushButton *>("BitBtn20");
    auto *shown = w.findChild<QCheckBox *>("CheckBox19");
    QVERIFY(del && upd && shown);
    w.lines->grid()->selectRow(1);
    // The answer is queued first, because the question is asked and answered inside the click.
    f->fx.ports.dialogs->answers.enqueue(true);
    del->click();
    QCOMPARE(f->shown().last(), QString("2 nolu Fatura Kalemini Silmek İstiyor musunuz ?"));
    // The row stays in the table with `deleted` set to 1 and only disappears from the list.
    QCOMPARE(f->count("VLQ_InvoiceLine", QString("InvoiceID = %1 AND deleted = 1").arg(id)), 1);
    QCOMPARE(w.lines->dataset().recordCount(), 1);
    shown->setChecked(true);
    QCOMPARE(w.lines->dataset().recordCount(), 2);
    w.lines->grid()->selectRow(1);
    // With a deleted line selected, the delete button becomes the restore button and the update
    // button is locked.
    QCOMPARE(del->text(), QString("Geri Al"));
    QVERIFY(!upd->isEnabled());
    f->fx.ports.dialogs->answers.enqueue(true);
    // On a deleted line this call offers to restore it and does not open the line window. The
    // empty list of titles below confirms that.
    w.lines->updateRow();
    QCOMPARE(f->shown().last(), QString("2 nolu Fatura Kalemini Gerimi almak istiyor sunuz ?"));
    QCOMPARE(f->count("VLQ_InvoiceLine", QString("InvoiceID = %1 AND deleted = 1").arg(id)), 0);
    QVERIFY(f->modal.titles.isEmpty());
    w.reject();
}

// A new line is numbered after the highest number the invoice ever used,
// deleted lines included, whether the list shows them or not.
void TestInvoiceWindows::newLineTakesANumberNeverUsed_data()
{
    QTest::addColumn<QList<int>>("deleted");
    QTest::addColumn<bool>("showDeleted");
    QTest::addColumn<int>("number");
    QTest::newRow("no line deleted") << QList<int>{} << false << 4;
    QTest::newRow("middle line deleted, hidden") << QList<int>{2} << false << 4;
    // The hidden line makes this row matter. The list shows only 1 and 2, so counting from it
    // would give 3, a number the deleted line still holds.
    QTest::newRow("last line deleted, hidden") << QList<int>{3} << false << 4;
    QTest::newRow("two deleted, shown") << QList<int>{1, 3} << true << 4;
}

void TestInvoiceWindows::newLineTakesANumberNeverUsed()
{
    QFETCH(QList<int>, deleted);
    QFETCH(bool, showDeleted);
    QFETCH(int, number);
    // Three lines, so the highest number used is 3 and each data row expects 4, whatever is
    // deleted or shown.
    const int id = invoiceWithLines({}, 3);
    for (int n : deleted)
        f->db().execute(QString("UPDATE VLQ_InvoiceLine SET deleted = 1 WHERE InvoiceID = %1 AND line_No = %2").arg(id).arg(n));
    TfrmInvoice w;
    w.show();
    QCoreApplication::processEvents();
    if (showDeleted)
        w.findChild<QCheckBox *>("CheckBox19")->setChecked(true);
    QString seen;
    // `seen` can be captured by reference because the handler runs inside `newRow`, while the
    // variable still exists.
    f->modal.step([&seen](QDialog &d) { seen = edit(dynamic_cast<TfrmInvoiceLine &>(d), "line_No")->text(); });
    w.lines->newRow();
    QCOMPARE(seen, QString::number(number));
    w.reject();
}

void TestInvoiceWindows::receivedInvoiceKeepsItsNumbersAndInformationModeIsReadOnly()
{
    // `fromCustomer` set to 1 marks the invoice as one that was sent in and not entered here.
    invoiceWithLines({{"fromCustomer", 1}});
    {
        TfrmInvoice w;
        w.show();
        QCoreApplication::processEvents();
        QVERIFY(w.mark->fromCustomer());
        // The number, date and GUID identify the received invoice, so only these are locked by its
        // origin.
        for (QLineEdit *e : {w.edtInvoiceNo, w.edtInvoiceDate, w.edtGUID})
            QVERIFY(e->isReadOnly());
        // Everything else of a received invoice stays editable.
        QVERIFY(!edit(w, "BTBFormNo")->isReadOnly());
        QVERIFY(w.BitBtn1->isEnabled());
        w.reject();
    }
    // From here on windows open for information only. The flag is global and must be set before
    // the window is made.
    DM1->FormOnlyInfo = true;
    {
        TfrmInvoice w;
        w.show();
        QCoreApplication::processEvents();
        QVERIFY(edit(w, "BTBFormNo")->isReadOnly());
        QVERIFY(!w.BitBtn1->isEnabled());
        // Viewing the documents and leaving the window must remain possible.
        QVERIFY(w.BitBtn2->isEnabled() && w.AdvGlowButtonBelgeler->isEnabled() && w.AdvGlowButtonCikis->isEnabled());
        auto *upd = w.findChild<QPushButton *>("BitBtn20");
        // The update button stays in use but changes its caption, as it now opens the line only
        // for viewing.
        QCOMPARE(upd->text(), QString("&Gör"));
        QVERIFY(upd->isEnabled());
        QVERIFY(!w.findChild<QPushButton *>("BitBtn19")->isEnabled());
        // "&Gör" opens the line read-only, its code boxes and "Ka&ydet" too:
        // an invoice opened for information changes nothing.
        f->modal.step([](QDialog &d) {
            auto &l = dynamic_cast<TfrmInvoiceLine &>(d);
            QVERIFY(edit(l, "itemNo")->isReadOnly());
            QVERIFY(edit(l, "hsCode")->isReadOnly());
            QVERIFY(!l.BitBtn1->isEnabled());
            QVERIFY(l.BitBtn2->isEnabled());
        });
        upd->click();
        QCOMPARE(f->modal.titles.last(), QString("İthalat Fatura Kalem Görme..."));
        w.reject();
    }
}

// The quick update is refused for an invoice opened for information: it
// takes no lock, and the quick update would write the lines.
void TestInvoiceWindows::recordMarkSaysWhoEnteredIt_data()
{
    QTest::addColumn<int>("fromCustomer");
    QTest::addColumn<QString>("shown");
    QTest::newRow("entered here") << 0 << "Kullanıcı tarafından girilmiş kayıt";
    QTest::newRow("sent by the operating firm") << 1 << "Harvane tarafından gönderilmiş kayıt";
}

void TestInvoiceWindows::recordMarkSaysWhoEnteredIt()
{
    // The mark beside the commands says whose record it is, in words, so
    // that it is not taken for a command.
    QFETCH(int, fromCustomer);
    QFETCH(QString, shown);
    invoiceWithLines({{"fromCustomer", fromCustomer}});
    TfrmInvoice w;
    w.show();
    QCoreApplication::processEvents();
    // Only visible labels are collected, and the whole list is compared, so a second text shown at
    // the same time would fail too.
    QStringList marks;
    for (QLabel *l : w.mark->findChildren<QLabel *>())
        if (l->isVisible())
            marks << l->text();
    QCOMPARE(marks, QStringList{shown});
    w.reject();
}

void TestInvoiceWindows::informationModeRefusesTheQuickUpdate()
{
    int opened = 0;
    // Replaces the real quick update window with a counter. The function holds a reference to the
    // local `opened`, so the registry has to be cleared before this test returns.
    WindowRegistry::setOpener(QStringLiteral("TfrmQuickUpdate"), [&opened](QWidget *) { ++opened; });
    invoiceWithLines();
    {
        TfrmInvoice w;
        w.show();
        QCoreApplication::processEvents();
        QVERIFY(w.AdvGlowButtonHizli->isEnabled());
        w.AdvGlowButtonHizli->click();
        QCOMPARE(opened, 1);
        w.reject();
    }
    DM1->FormOnlyInfo = true;
    TfrmInvoice w;
    w.show();
    QCoreApplication::processEvents();
    QVERIFY(!w.AdvGlowButtonHizli->isEnabled());
    // Calls the handler directly, past the disabled button. It must refuse by itself, so the
    // counter stays at 1 and an error is shown.
    w.quickUpdateClick();
    QCOMPARE(opened, 1);
    QCOMPARE(f->shown().last(), QString("HATA: Bilgi amaçlı açılan faturada güncelleme yapılamaz!"));
    // Its documents are listed, not entered, changed or deleted.
    QStringList enabled;
    f->modal.step([&enabled](QDialog &d) {
        for (QPushButton *b : dynamic_cast<TfrmFaturaBelgeler &>(d).findChildren<QPushButton *>())
            if (b->isEnabled())
                enabled << b->text();
    });
    w.AdvGlowButtonBelgeler->click();
    // Comparing the complete list means that no button for entering, changing or deleting is
    // usable, only the one that closes.
    QCOMPARE(enabled, QStringList{"&Kapat"});
    w.reject();
    WindowRegistry::clear();
    // The flag outlives the window, so it is set back by hand.
    DM1->FormOnlyInfo = false;
}

void TestInvoiceWindows::lineActivationOpensTheNamedLine_data()
{
    QTest::addColumn<bool>("hidden");
    QTest::addColumn<int>("opened");
    QTest::newRow("listed line") << false << 1;
    QTest::newRow("deleted line hidden") << true << 0;
}

void TestInvoiceWindows::lineActivationOpensTheNamedLine()
{
    QFETCH(bool, hidden);
    QFETCH(int, opened);
    const int id = invoiceWithLines();
    const int line = f->db().scalar("SELECT InvoiceLineID FROM VLQ_InvoiceLine WHERE InvoiceID = ? AND line_No = 2", {id}).toInt();
    if (hidden)
        f->db().execute("UPDATE VLQ_InvoiceLine SET deleted = 1 WHERE InvoiceLineID = ?", {line});
    // Names the line that the invoice window is to open by itself once it is shown.
    DM1->KayitID2 = line;
    QString seen;
    f->modal.step([&seen](QDialog &d) { seen = dynamic_cast<TfrmInvoiceLine &>(d).dataset().text("line_No"); });
    TfrmInvoice w;
    w.show();
    // The line window opens only after `show` has returned, so the event loop is given a short
    // time to run.
    QTest::qWait(20);
    // The request is cleared even when the line was not found in the list, so it cannot act on the
    // next invoice opened.
    QCOMPARE(DM1->KayitID2, 0);
    // A deleted line is not in the list, so no window opens and the queued handler remains unused.
    QCOMPARE(int(f->modal.titles.size()), opened);
    if (opened)
        QCOMPARE(seen, QString("2"));
    w.reject();
}

void TestInvoiceWindows::documentsWaitForTheFirstSave()
{
    DM1->query("AQVLQ_Invoice").close();
    TfrmInvoice w;
    w.YeniKayit = true;
    w.show();
    QVERIFY(!w.AdvGlowButtonBelgeler->isEnabled());
    // Even pressed, nothing is written without the invoice's id.
    QMetaObject::invokeMethod(w.AdvGlowButtonBelgeler, "clicked");
    // The handler checks for a saved invoice itself and does not rely on the disabled button.
    QCOMPARE(f->shown(), QStringList{"HATA: Fatura belgeleri fatura kaydedildikten sonra girilebilir."});
    QVERIFY(f->modal.titles.isEmpty());
    w.reject();
    QCOMPARE(f->count("VLQ_FaturaBelgeler"), 0);
}

// Opens the line window by the line's id through the static `Edit`, without an invoice window
// around it.
void TestInvoiceWindows::lineWindowByIdAndOriginRule()
{
    // Replaces the default type, so the type seen inside the line window can only come from this
    // invoice's row.
    const int id = invoiceWithLines({{"InvoiceType", "EX"}});
    const int line = f->db().scalar("SELECT InvoiceLineID FROM VLQ_InvoiceLine WHERE InvoiceID = ? AND line_No = 1", {id}).toInt();
    f->db().execute("UPDATE VLQ_InvoiceLine SET coo = '052' WHERE InvoiceLineID = ?", {line});
    DM1->query("AQVLQ_Invoice").close(); // the line's own invoice decides
    DM1->SuperKullanici = -2;
    f->modal.step([](QDialog &d) {
        auto &l = dynamic_cast<TfrmInvoiceLine &>(d);
        QCOMPARE(l.invoice.invoiceType, QString("EX"));
        QCOMPARE(l.cbCoo->nameEdit()->text(), QString("TÜRKİYE"));
        QVERIFY(!l.cbCoo->edit()->isEnabled() && !l.cbCoo->button()->isEnabled());
        // `Edit` called with "info" switches the flag on while the window is open. After the call
        // it must be off again, otherwise later windows would open read-only.
        QVERIFY(DM1->FormOnlyInfo);
        QCOMPARE(l.permissions->grid()->isEnabled(), true);
    });
    QCOMPARE(TfrmInvoiceLine::Edit("info", "", line, "F-100 nolu İthalat Faturanın 1 Kalemi "), 0);
    // The last argument is used as the window title unchanged. It says İthalat although the
    // invoice is EX.
    QCOMPARE(f->modal.titles, QStringList{"F-100 nolu İthalat Faturanın 1 Kalemi "});
    QVERIFY(!DM1->FormOnlyInfo);
    // No window opens for this call, as the number of titles stays at 1. It returns 0 like the
    // call before it, so the result alone does not tell the two apart.
    QCOMPARE(TfrmInvoiceLine::Edit("edit", "", line, "x"), 0);
    QCOMPARE(f->modal.titles.size(), 1);
}

QTEST_MAIN(TestInvoiceWindows)
#include "tst_invoicewindows.moc"
