// The quick update of an invoice's lines: the bulk operations with their
// texts, the one transaction kept or dropped by the way the window closes,
// and the spreadsheet round trip with its refused files.

#include "core/xlsx/spreadsheetreader.h"
#include "core/formayar.h"
#include "core/xlsx/texcel.h"
#include "invoices/formQuickUpdate.h"
#include "tests/invoices/invoicefixture.h"
#include "core/progressthrottle.h"
#include "tests/support/sheetwriter.h"

#include <QLabel>
#include <QListWidget>
#include <QProgressBar>
#include <QPushButton>
#include <QSignalSpy>
#include <QTableView>

namespace {
// The tests compare these with the shown texts character by character. NoNeed has a second use:
// bulkOperations() takes it as the sign that an operation left the lines alone, so that changed()
// must be false.
const QString NoNeed = QStringLiteral("Herhangi bir dağıtım yapılmasına gerek yoktur !");
const QString Distributed = QStringLiteral("Dağıtma işlemi başarı ile tamamlandı!");
const QString Copied = QStringLiteral("Kopyalama işlemi başarı ile tamamlandı!");
} // namespace

// Some tests drive the QuickUpdate model directly with start(), an operation and commit(); others
// go through the TfrmQuickUpdate window and its buttons. Both work on an invoice built by
// invoice() and read the table back with column(), so what the grid holds and what reached the
// database are checked separately.
class TestQuickUpdate : public QObject {
    Q_OBJECT
private Q_SLOTS:
    // Qt Test calls init() before every data row and cleanup() after it, so each row gets its own
    // fixture and no lines, scripted answers or shown texts carry over from the row before.
    void init() { f = std::make_unique<InvoiceFixture>(); }
    void cleanup() { f.reset(); }
    void bulkOperations_data();
    void bulkOperations();
    void closingKeepsOrDropsTheTransaction_data();
    void closingKeepsOrDropsTheTransaction();
    void gridEditsAndHighlights();
    void calculatedFieldsFollowEachLinesPart();
    void editedAmountsKeepTheirWrittenText_data();
    void editedAmountsKeepTheirWrittenText();
    void spreadsheetRoundTripChangesExactlyTheChangedCells();
    void aLineMetTwiceIsWrittenOnce_data();
    void aLineMetTwiceIsWrittenOnce();
    void refusedImportWritesNothing_data();
    void refusedImportWritesNothing();
    void importWindowAsksForTheColumns();
    void importRepaintsSeldom();

private:
    // An invoice with the header values and lines "amount/gross/net/coo/item/qty", ";"-separated.
    int invoice(const QVariantMap &header, const QStringList &lines);
    QStringList column(int invoiceId, const char *field);
    QuickUpdate::Header header(int id);
    std::unique_ptr<InvoiceFixture> f;
};

// Each line text is split at "/", and a default applies where a part is absent, not where it is
// empty. "600/0/0/" gives an empty origin, item "P-1" and quantity 1, while "1/0/0//T5-1/3" gives
// an empty origin, item T5-1 and quantity 3. Returns the new InvoiceID, with the shared invoice
// dataset standing on that record.
int TestQuickUpdate::invoice(const QVariantMap &header, const QStringList &lines)
{
    QVariantMap v{{"InvoiceNo", "F-7"}, {"invGUID", "GUID7"}, {"InvoiceType", "IM"}, {"deleted", 0},
                  {"InvoiceDate", "2024-03-15 00:00:00.000"}};
    // Laid over the defaults afterwards, so a test's value replaces the default of the same name,
    // as {"InvoiceType", "EX"} replaces IM.
    for (auto it = header.cbegin(); it != header.cend(); ++it)
        v.insert(it.key(), it.value());
    const int id = f->insert("VLQ_Invoice", v);
    int n = 0;
    for (const QString &l : lines) {
        const QStringList c = l.split(u'/');
        f->insert("VLQ_InvoiceLine", {{"InvoiceID", id}, {"line_No", ++n}, {"amount", c.value(0)},
                                      {"gWeight", c.value(1)}, {"nWeight", c.value(2)}, {"coo", c.value(3)},
                                      {"itemNo", c.value(4, QStringLiteral("P-%1").arg(n))},
                                      {"quantity", c.value(5, "1")}, {"deleted", 0}});
    }
    // A deleted line is never touched.
    f->insert("VLQ_InvoiceLine", {{"InvoiceID", id}, {"line_No", 99}, {"amount", "5"}, {"gWeight", "5"}, {"deleted", 1}});
    // Reopened after the inserts so that the dataset contains the new invoice, then moved onto it.
    // header() reads this dataset, so it depends on the position set here.
    Dataset &inv = DM1->query("AQVLQ_Invoice");
    inv.close();
    inv.setSql("SELECT * FROM VLQ_Invoice WITH(NOLOCK)");
    inv.open();
    inv.locate("InvoiceID", id);
    return id;
}

QStringList TestQuickUpdate::column(int invoiceId, const char *field)
{
    QStringList out;
    QSqlQuery q = f->db().exec(
        QStringLiteral("SELECT %1 FROM VLQ_InvoiceLine WHERE InvoiceID = ? ORDER BY line_No").arg(QLatin1String(field)),
        {invoiceId});
    while (q.next())
        out << (q.value(0).isNull() ? QString() : Money::fromVariant(q.value(0)).toString(2));
    return out;
}

// Call it after invoice(), which places the dataset that readHeader() reads from.
QuickUpdate::Header TestQuickUpdate::header(int id)
{
    QuickUpdate::Header h = QuickUpdate::readHeader(DM1->query("AQVLQ_Invoice"));
    h.invoiceId = id;
    return h;
}

void TestQuickUpdate::bulkOperations_data()
{
    QTest::addColumn<QVariantMap>("head");
    QTest::addColumn<QStringList>("lines");
    QTest::addColumn<QString>("operation");
    QTest::addColumn<bool>("fullRights");
    QTest::addColumn<QString>("field");
    QTest::addColumn<QStringList>("expected"); // the field of every line, the deleted one last
    QTest::addColumn<QStringList>("texts");
    // The gross amount is 100 above the goods amount, and that is the difference the FOB rows
    // spread. The weights of 100 and 80 are the totals the weight rows are measured against.
    const QVariantMap fob{{"grossAmount", "1000"}, {"totAmount", "900"}, {"gWeight", "100"}, {"nWeight", "80"}};
    const QStringList two{"600/0/0/", "300/0/0/"};
    // The lines add up to 900 and must reach 1000: 600 + 100 * 600 / 900 = 666.67 and 300 + 100 *
    // 300 / 900 = 333.33.
    QTest::newRow("FOB spread") << fob << two << "fob" << false << "amount" << QStringList{"666.67", "333.33", "5.00"}
                                << QStringList{Distributed};
    // Three equal shares of 333.33 would add up to 999.99, so the last line takes 333.34 to make
    // the total exactly 1000. The deleted line stays outside the sum and keeps its 5.00.
    QTest::newRow("FOB three lines, remainder to the last")
        << fob << QStringList{"300/0/0/", "300/0/0/", "300/0/0/"} << "fob" << false << "amount"
        << QStringList{"333.33", "333.33", "333.34", "5.00"} << QStringList{Distributed};
    // 900.99 - 900 = 0.99 still counts as agreement: the lines keep 600 and 300, and the user is
    // told that nothing needs spreading.
    QTest::newRow("FOB difference of exactly 0.99")
        << QVariantMap{{"grossAmount", "900.99"}, {"totAmount", "900"}} << two << "fob" << false << "amount"
        << QStringList{"600.00", "300.00", "5.00"} << QStringList{NoNeed};
    // The difference is spread over the sum of the lines, so that they add
    // up to the FOB total whatever the goods amount says.
    QTest::newRow("FOB, goods amount above the lines")
        << fob << QStringList{"500/0/0/", "300/0/0/"} << "fob" << false << "amount"
        << QStringList{"625.00", "375.00", "5.00"} << QStringList{Distributed};
    // The header's zero is not used as a divisor. The lines' own sum of 900 is, so the result
    // equals that of the first row.
    QTest::newRow("FOB with zero goods amount")
        << QVariantMap{{"grossAmount", "1000"}, {"totAmount", "0"}} << two << "fob" << false << "amount"
        << QStringList{"666.67", "333.33", "5.00"} << QStringList{Distributed};
    // With a line sum of zero there is no ratio to compute, so the operation stops with an error
    // and leaves the amounts as they were.
    QTest::newRow("FOB over lines without amounts")
        << fob << QStringList{"0/0/0/", "0/0/0/"} << "fob" << false << "amount"
        << QStringList{"0.00", "0.00", "5.00"}
        << QStringList{"HATA: Fatura kalemlerinin tutar toplamı sıfır olduğundan dağıtım oranı hesaplanamaz!\nDağıtım "
                       "işlemi başarısız oldu, tekrar deneyiniz!"};
    // The share is taken of the FOB total of 1000, not of the lines' 900: 100 * 600 / 1000 = 60.
    // The second line would get 30 by the same ratio, but as the last one it takes the remainder,
    // 40, so that the weights add up to 100.
    QTest::newRow("weights spread by amount") << fob << two << "weights" << false << "gWeight"
                                              << QStringList{"60.00", "40.00", "5.00"} << QStringList{Distributed};
    // Gross 60 + 40 = 100 and net 50 + 30 = 80 both match the header, so nothing is written.
    QTest::newRow("weights already agree") << fob << QStringList{"600/60/50/", "300/40/30/"} << "weights" << false
                                           << "gWeight" << QStringList{"60.00", "40.00", "5.00"} << QStringList{NoNeed};
    // The weight ratio divides by the FOB total, so a zero there ends in an error, with the line
    // weights still at 0.
    QTest::newRow("weights with zero FOB total")
        << QVariantMap{{"grossAmount", "0"}, {"gWeight", "10"}} << two << "weights" << false << "gWeight"
        << QStringList{"0.00", "0.00", "5.00"}
        << QStringList{"HATA: Fatura toplam tutarı (FOB) sıfır olduğundan ağırlık oranı hesaplanamaz!\nKopyalama "
                       "başarısız oldu, tekrar deneyiniz!"};
    QTest::newRow("net to gross") << fob << QStringList{"1/9/7/", "1/3/2/"} << "netToGross" << false << "gWeight"
                                  << QStringList{"7.00", "2.00", "5.00"} << QStringList{Copied};
    // The deleted line was inserted without a net weight, so its column is NULL and reads back as
    // "". It would read 5.00 if the copy reached that line.
    QTest::newRow("gross to net") << fob << QStringList{"1/9/7/", "1/3/2/"} << "grossToNet" << false << "nWeight"
                                  << QStringList{"9.00", "3.00", ""} << QStringList{Copied};
    // The part after the colon is the typed weight, with a decimal comma. Two texts are expected
    // in this order: the question, then the result once it has been answered with yes.
    QTest::newRow("gross copy") << fob << two << "copyGross:12,5" << false << "gWeight"
                                << QStringList{"12.50", "12.50", "5.00"}
                                << QStringList{"12,5 Brüt ağırlık bilgisi tüm fatura kalemlerine birebir "
                                               "kopyalanacaktır. Onaylıyor musunuz?",
                                               Copied};
    // A dot is not accepted as the decimal sign, so "12.5" is refused before any question is
    // asked. The error is therefore the sole text.
    QTest::newRow("gross copy of text") << fob << two << "copyGross:12.5" << false << "gWeight"
                                        << QStringList{"0.00", "0.00", "5.00"}
                                        << QStringList{"HATA: Brüt ağırlık bilgisi sayısal bir değer değildir! -> 12.5"};
    // Without full rights the filled 400 stays and just the empty origin becomes 052. The next row
    // runs the same lines with full rights, where 400 is replaced too.
    QTest::newRow("origin fills only empty ones")
        << fob << QStringList{"1/0/0/", "1/0/0/400"} << "copyOrigin:052" << false << "coo"
        << QStringList{"052", "400", ""} << QStringList{"Kopyalama işlemi tamamlandı!"};
    QTest::newRow("origin overwrites for the full-rights user")
        << fob << QStringList{"1/0/0/", "1/0/0/400"} << "copyOrigin:052" << true << "coo"
        << QStringList{"052", "052", ""} << QStringList{"Kopyalama işlemi tamamlandı!"};
    // Quantity times the basket's unit weight: 3 * 2.5 = 7.50, and quantity 0 gives 0.00. P-9 does
    // not begin with T5, so its weight is left at 0.
    QTest::newRow("basket weights of T5 parts")
        << fob << QStringList{"1/0/0//T5-1/3", "1/0/0//T5-1/0", "1/0/0//P-9/3"} << "basket" << false << "gWeight"
        << QStringList{"7.50", "0.00", "0.00", "5.00"}
        << QStringList{"Bu işlem T5 parça kodu ile başlayan parçalara \"Sepet Data\" verisi üzerinden ağırlık "
                       "hesaplaması yapacaktır. Onaylıyor musunuz?",
                       "İşlem Tamamlandı."};
}

void TestQuickUpdate::bulkOperations()
{
    QFETCH(QVariantMap, head);
    QFETCH(QStringList, lines);
    QFETCH(QString, operation);
    QFETCH(bool, fullRights);
    QFETCH(QString, field);
    QFETCH(QStringList, expected);
    QFETCH(QStringList, texts);
    // The unit weight behind the 7.50 of the basket row. It is present in every row, though the
    // other operations' expected values do not depend on it.
    f->insert("VLQ_Sepet", {{"PARCAKODU", "T5-1"}, {"SEPETKG", 2.5}});
    const int id = invoice(head, lines);
    // One scripted yes is enough, since no operation in the table expects more than one question.
    f->fx.ports.dialogs->answers.clear();
    f->fx.ports.dialogs->answers << true;
    QuickUpdate q(f->db());
    q.start(header(id), fullRights);
    // Everything after the first colon, so "copyGross:12,5" gives "12,5"; operations without an
    // argument get an empty text.
    const QString arg = operation.section(u':', 1);
    const QString op = operation.section(u':', 0, 0);
    if (op == u"fob")
        q.distributeFob();
    else if (op == u"weights")
        q.distributeWeights();
    else if (op == u"netToGross")
        q.copyNetToGross();
    else if (op == u"grossToNet")
        q.copyGrossToNet();
    else if (op == u"copyGross")
        q.copyGross(arg);
    else if (op == u"copyOrigin")
        q.copyOrigin(arg);
    else if (op == u"basket")
        q.basketWeights();
    QCOMPARE(f->shown(), texts);
    // The last text tells the outcome: after NoNeed or an error nothing may count as changed,
    // after any other text the model must report a change.
    QCOMPARE(q.changed(), texts.last() != NoNeed && !texts.last().startsWith(u"HATA"));
    // The grid shows what the lines now hold, as a fresh reading shows them.
    QuickUpdate fresh(f->db());
    // Started on the same database before q commits, so it reads the lines as the open transaction
    // has them. The comparison then shows whether q updated its grid in step with what it wrote.
    fresh.start(header(id), fullRights);
    QCOMPARE(q.rowCount(), fresh.rowCount());
    for (int r = 0; r < q.rowCount(); ++r)
        for (int c = 0; c < q.columnCount(); ++c)
            for (int role : {int(Qt::DisplayRole), int(Qt::EditRole), int(Qt::ForegroundRole)})
                QVERIFY2(q.index(r, c).data(role) == fresh.index(r, c).data(role),
                         qPrintable(QStringLiteral("line %1, %2, role %3").arg(r).arg(QuickUpdate::columns().at(c)).arg(role)));
    // Each value held is the very value a fresh reading makes: kind, value
    // and, for texts, whether there is one.
    for (int r = 0; r < q.rowCount(); ++r) {
        for (const QString &c : QuickUpdate::columns()) {
            const QVariant held = q.value(r, c), read = fresh.value(r, c);
            const QString where = QStringLiteral("line %1, %2").arg(r).arg(c);
            // QVariant can find values of different numeric kinds equal, for example int 5 and
            // double 5.0, so the type is compared as well.
            QVERIFY2(held.typeId() == read.typeId() && held == read, qPrintable(where));
            // A null QString and an empty one compare equal, so the difference between no text and
            // an empty text needs its own check.
            if (read.typeId() == QMetaType::QString)
                QVERIFY2(held.toString().isNull() == read.toString().isNull(), qPrintable(where));
        }
    }
    q.commit();
    QStringList got;
    // column() would format an origin such as 052 as an amount, so origins are read as plain text.
    if (field != u"coo") {
        got = column(id, field.toLatin1().constData());
    } else { // texts, not amounts
        QSqlQuery c = f->db().exec("SELECT coo FROM VLQ_InvoiceLine WHERE InvoiceID = ? ORDER BY line_No", {id});
        while (c.next())
            got << c.value(0).toString();
    }
    QCOMPARE(got, expected);
}

// Each row names the way of closing, the answer given, the question expected, whether the FOB
// amounts survive and whether the window goes away. The question's wording differs by way, and so
// does the meaning of OK: it keeps the changes for the save button and the close box, but drops
// them for the close button.
void TestQuickUpdate::closingKeepsOrDropsTheTransaction_data()
{
    QTest::addColumn<QString>("way");
    QTest::addColumn<bool>("answer");
    QTest::addColumn<QString>("asked");
    QTest::addColumn<bool>("kept");
    QTest::addColumn<bool>("closed");
    QTest::newRow("save, OK") << "save" << true << "Yapılan değişiklikler Kaydedilsin mi?" << true << true;
    // Cancel here does not return to the window: it closes and the changes are dropped, as with
    // Cancel on the close box.
    QTest::newRow("save, Cancel") << "save" << false << "Yapılan değişiklikler Kaydedilsin mi?" << false << true;
    QTest::newRow("close, OK") << "close" << true << "Yapılan değişiklikler kaydedilmeden Kapatılacaktır!" << false
                               << true;
    // The one combination that leaves the window and its transaction open.
    QTest::newRow("close, Cancel stays open")
        << "close" << false << "Yapılan değişiklikler kaydedilmeden Kapatılacaktır!" << false << false;
    QTest::newRow("close box, OK") << "box" << true << "Yapılan değişiklikler kaydedililecektir!" << true << true;
    QTest::newRow("close box, Cancel") << "box" << false << "Yapılan değişiklikler kaydedililecektir!" << false << true;
}

// Makes one change, closes the window in the given way and reads the amounts back. Throughout, the
// window being visible and the transaction being open must go together.
void TestQuickUpdate::closingKeepsOrDropsTheTransaction()
{
    QFETCH(QString, way);
    QFETCH(bool, answer);
    QFETCH(QString, asked);
    QFETCH(bool, kept);
    QFETCH(bool, closed);
    const int id = invoice({{"grossAmount", "1000"}, {"totAmount", "900"}}, {"600/0/0/", "300/0/0/"});
    TfrmQuickUpdate w;
    // Set before show(), because by the time the window is shown its transaction is already open
    // and its lines are in use.
    w.InvoiceID = id;
    w.show();
    QVERIFY(f->db().inTransaction());
    // Saving is offered after the first change, here the FOB distribution, and not before.
    QVERIFY(!w.BitBtnKaydet->isEnabled());
    w.BitBtnFob->click();
    QVERIFY(w.BitBtnKaydet->isEnabled());
    f->fx.ports.dialogs->answers.clear();
    f->fx.ports.dialogs->answers << answer;
    if (way == u"save")
        w.BitBtnKaydet->click();
    else if (way == u"close")
        w.BitBtnKapat->click();
    else
        w.close();
    // The distribution's own message comes first, then the question asked on closing.
    QCOMPARE(f->shown(), QStringList({Distributed, asked}));
    QCOMPARE(w.isVisible(), !closed);
    QCOMPARE(f->db().inTransaction(), !closed);
    // After Cancel the window is closed for good with a yes, which drops the changes. This ends
    // the transaction, so the amounts below are read in their final state.
    if (!closed) {
        f->fx.ports.dialogs->answers.clear();
    f->fx.ports.dialogs->answers << true;
        w.BitBtnKapat->click();
    }
    QVERIFY(!f->db().inTransaction());
    QCOMPARE(column(id, "amount"),
             kept ? QStringList({"666.67", "333.33", "5.00"}) : QStringList({"600.00", "300.00", "5.00"}));
}

// Typed texts use the comma for decimals and the dot for grouping, while the held text uses a dot
// and exactly four decimals.
void TestQuickUpdate::editedAmountsKeepTheirWrittenText_data()
{
    QTest::addColumn<QVariant>("typed");
    QTest::addColumn<QString>("written");
    QTest::newRow("whole") << QVariant("7") << "7.0000";
    QTest::newRow("decimal comma") << QVariant("12,5") << "12.5000";
    // The grouping dots go and the comma becomes the decimal dot; 891 thousandths are then padded
    // to .8910.
    QTest::newRow("grouped") << QVariant("1.234.567,891") << "1234567.8910";
    QTest::newRow("ten-thousandth") << QVariant("0,0001") << "0.0001";
    QTest::newRow("zero") << QVariant("0") << "0.0000";
    // Blank text is accepted as zero, unlike "abc", which gridEditsAndHighlights() expects to be
    // refused.
    QTest::newRow("blank is zero") << QVariant(" ") << "0.0000";
    QTest::newRow("negative") << QVariant("-3,25") << "-3.2500";
    // The whole part is zero and cannot carry the sign, so the minus has to be kept separately
    // from it.
    QTest::newRow("negative below one") << QVariant("-0,05") << "-0.0500";
    // A value that is already a number takes no part in the comma and dot rules.
    QTest::newRow("number") << QVariant(2.5) << "2.5000";
}

// A cell edit keeps the amount in the grid as it wrote it, four decimals,
// until the lines are read again.
void TestQuickUpdate::editedAmountsKeepTheirWrittenText()
{
    QFETCH(QVariant, typed);
    QFETCH(QString, written);
    const int id = invoice({{"grossAmount", "900"}}, {"600/6/5/052"});
    QuickUpdate q(f->db());
    q.start(header(id), false);
    QVERIFY(q.setCell(0, "gWeight", typed));
    QCOMPARE(q.value(0, "gWeight").toString(), written);
    QCOMPARE(f->shown(), QStringList());
}

// Checks through the window how the lines, the header boxes and the footer react to edits, and
// what a user without full rights may edit. P-1 and P-2 are the item numbers that invoice() gives
// the two lines by default.
void TestQuickUpdate::gridEditsAndHighlights()
{
    f->insert("VLQ_MasterData", {{"PARCAKODU", "P-1"}, {"GTIP", "8703.23.19.10"}, {"COO", "400"}});
    f->insert("VLQ_MasterData", {{"PARCAKODU", "P-2"}, {"GTIP", "8708.99"}, {"COO", "052"}});
    const int id = invoice({{"grossAmount", "900"}, {"gWeight", "10"}, {"nWeight", "9"}},
                           {"600/6/5/052", "300/4/3/"});
    f->db().exec("UPDATE VLQ_InvoiceLine SET hsCode = '8703231910' WHERE line_No = 1");
    // Takes away full rights; the check below that the filled origin is locked depends on it.
    f->fx.dm.SuperKullanici = 0;
    TfrmQuickUpdate w;
    w.InvoiceID = id;
    w.show();
    QuickUpdate &q = w.lines();
    QCOMPARE(q.value(0, "MDhsCodeStr").toString(), QString("8703231910"));
    QCOMPARE(q.value(0, "MDcooStr").toString(), QString("400"));
    // Two names side by side: cooNameStr belongs to the master data's origin, 400, and coostr to
    // the line's own origin, 052.
    QCOMPARE(q.value(0, "cooNameStr").toString(), QString("ABD"));
    QCOMPARE(q.value(0, "coostr").toString(), QString("TÜRKİYE"));
    QVERIFY(!q.tariffMismatch(0));
    QVERIFY(q.tariffMismatch(1));
    // A filled origin is closed to a user without full rights, an empty one open.
    const int coo = int(QuickUpdate::columns().indexOf("coo"));
    QVERIFY(!(q.flags(q.index(0, coo)) & Qt::ItemIsEditable));
    QVERIFY(q.flags(q.index(1, coo)) & Qt::ItemIsEditable);
    QVERIFY(!(q.flags(q.index(0, 0)) & Qt::ItemIsEditable)); // the line number
    // The header boxes show red while their sums disagree.
    QCOMPARE(w.edtNWeight->palette().color(QPalette::Base), QColor(Qt::red));
    // Gross agrees, 6 + 4 = 10, and keeps the normal colour. Net does not, 5 + 3 = 8 against 9,
    // and is red.
    QCOMPARE(w.edtGWeight->palette().color(QPalette::Base), FormRenk::InfoBk);
    QVERIFY(q.setData(q.index(1, int(QuickUpdate::columns().indexOf("nWeight"))), "4,5"));
    QVERIFY(q.setData(q.index(1, coo), "400"));
    // Text that is no number is refused by setData(), and the edits made before it remain.
    QVERIFY(!q.setData(q.index(1, int(QuickUpdate::columns().indexOf("gWeight"))), "abc"));
    // 5 + 4.5 = 9.5, shown with a decimal comma.
    QCOMPARE(w.footerNet->text(), QString("9,5"));
    QVERIFY(w.BitBtnKaydet->isEnabled());
    QCOMPARE(q.value(1, "coostr").toString(), QString("ABD"));
    f->fx.ports.dialogs->answers.clear();
    f->fx.ports.dialogs->answers << true;
    w.BitBtnKaydet->click();
    QCOMPARE(column(id, "nWeight"), QStringList({"5.00", "4.50", ""}));
}

// The master data's tariff code and origin beside each line: a part on two
// lines, one found by the customer's material number, a basket part (its
// tariff code only), a blank part and an unknown one; a changed part number
// brings its own.
void TestQuickUpdate::calculatedFieldsFollowEachLinesPart()
{
    f->insert("VLQ_MasterData", {{"PARCAKODU", "P-1"}, {"GTIP", "8703.23.19.10"}, {"COO", "400"}});
    f->insert("VLQ_MasterData", {{"PARCAKODU", "M-2"}, {"KUNDENMATERIAL", "K-2"}, {"GTIP", "4011.10"}, {"COO", "052"}});
    f->insert("VLQ_Sepet", {{"PARCAKODU", "T5-1"}, {"GTIP", "9999.99"}});
    // The fourth field is the line's own origin and the fifth the part. K-2 is not a PARCAKODU; it
    // leads to M-2 through KUNDENMATERIAL. The fifth line's part is a single space.
    const int id = invoice({}, {"1/0/0/052/P-1", "1/0/0/052/K-2", "1/0/0/052/P-1", "1/0/0/052/T5-1", "1/0/0/052/ ",
                                "1/0/0/052/P-9"});
    QuickUpdate q(f->db());
    q.start(header(id), true);
    // Writes each line as "code|origin|origin name" and adds "|none" when there is no master
    // tariff. A part without any data therefore reads "|||none", and the basket part, which has a
    // tariff but no origin, reads "999999||".
    const auto shown = [&] {
        QStringList out;
        for (int r = 0; r < q.lineCount(); ++r)
            out << q.value(r, "MDhsCodeStr").toString() + u'|' + q.value(r, "MDcooStr").toString() + u'|'
                       + q.value(r, "cooNameStr").toString() + (q.noMasterTariff(r) ? "|none" : "");
        return out;
    };
    QCOMPARE(shown(), (QStringList{"8703231910|400|ABD", "401110|052|TÜRKİYE", "8703231910|400|ABD", "999999||",
                                   "|||none", "|||none"}));
    QVERIFY(q.setCell(4, "itemNo", "K-2"));
    QVERIFY(q.setCell(5, "itemNo", "T5-1"));
    QVERIFY(q.setCell(0, "itemNo", "P-9"));
    QCOMPARE(shown(), (QStringList{"|||none", "401110|052|TÜRKİYE", "8703231910|400|ABD", "999999||",
                                   "401110|052|TÜRKİYE", "999999||"}));
}

// Exports a thousand lines, changes a few cells in the file and imports it again. Just the cells
// whose value differs may be written, and the number of statements must not grow with the rows.
void TestQuickUpdate::spreadsheetRoundTripChangesExactlyTheChangedCells()
{
    QStringList lines;
    for (int i = 1; i <= 1000; ++i)
        lines << QStringLiteral("%1/%2/%3/052").arg(i).arg(i * 2).arg(i);
    const int id = invoice({{"grossAmount", "1"}, {"InvoiceType", "EX"}}, lines);
    TfrmQuickUpdate w;
    w.InvoiceID = id;
    w.show();
    const QString file = f->fx.appPath() + "lines.xlsx";
    f->fx.ports.files->answers.clear();
    f->fx.ports.files->answers << file;
    w.BitBtnExport->click();
    // The suggested name is made of the invoice number and the invoice date, 2024-03-15 written as
    // 15.03.2024.
    QCOMPARE(f->fx.ports.files->suggested, QStringList{"F-7_15.03.2024.xlsx"});
    QCOMPARE(f->shown(), QStringList{"BİLGİ: Fatura kalemleriniz " + file + " adıyla kaydedilmiştir."});
    // The export of an EX invoice has the CIF column among the ten: the
    // heading row places them.
    QList<QVariantList> rows;
    for (const SheetRow &r : SpreadsheetReader::rows(file, 1, 3)) {
        QVariantList cells;
        for (const QString &c : r.cells)
            cells << c;
        rows << cells;
    }
    // The heading and the 1000 lines; the deleted line is not exported. With the heading at index
    // 0, rows[i] is line i.
    QCOMPARE(rows.size(), 1001);
    const int gross = int(rows[0].indexOf(QString("Kalem Brüt Ağırlık")));
    const int origin = int(rows[0].indexOf(QString("Menşe")));
    // The sheets of the other tests, which have no such headings, carry the gross weight at index
    // 7. Here the extra column moves it further right, so an import that relied on fixed positions
    // would read the wrong cells.
    QVERIFY(gross > 7);
    rows[10][gross] = "1.234,5";  // line 10
    rows[500][origin] = "400";    // line 500
    rows[777][gross] = "1554";    // line 777: the value it has
    rows.insert(300, QVariantList{"", "X", "", ""}); // no line number: skipped
    writeTestSheet(file, rows);
    const qint64 before = f->db().statementCount();
    QuickUpdate::ImportOutcome r = w.lines().importSheet(file, 2, {});
    QVERIFY2(r.ok, qPrintable(r.error));
    QCOMPARE(r.cellsChanged, 2);
    QCOMPARE(r.linesChanged, 2);
    // The count was taken just before the import, so this covers the whole import of about a
    // thousand rows.
    QVERIFY(f->db().statementCount() - before <= 8); // no statement per cell or per line read
    // The grid holds the written cells at once, an origin with its name.
    const QuickUpdate &q = w.lines();
    QCOMPARE(q.value(9, "gWeight").toString(), QString("1234.5000"));
    QCOMPARE(q.value(9, "coostr").toString(), QString("TÜRKİYE"));
    QCOMPARE(q.value(499, "coo").toString(), QString("400"));
    // 2 * 500: the origin changed on this line and its weight did not.
    QCOMPARE(q.value(499, "gWeight").toInt(), 1000);
    QCOMPARE(q.value(499, "coostr").toString(), QString("ABD"));
    QCOMPARE(column(id, "gWeight").mid(8, 3), QStringList({"18.00", "1234.50", "22.00"}));
    QCOMPARE(f->db().scalar("SELECT coo FROM VLQ_InvoiceLine WHERE InvoiceID = ? AND line_No = 500", {id}).toString(),
             QString("400"));
    QCOMPARE(f->db().scalar("SELECT COUNT(*) FROM VLQ_InvoiceLine WHERE InvoiceID = ? AND coo = '052'", {id}).toInt(),
             999);
}

// With "Kalem No" as the sole heading, cells are taken by position: line number at 0, gross at 7,
// net at 8, origin at 9. Each expected list ends with the deleted line.
void TestQuickUpdate::aLineMetTwiceIsWrittenOnce_data()
{
    QTest::addColumn<bool>("origin");
    QTest::addColumn<QList<QVariantList>>("rows");
    QTest::addColumn<QStringList>("gross");
    QTest::addColumn<QStringList>("net");
    QTest::addColumn<int>("cells");
    // Line 2 twice: the later row's values win, its blank cells keep the earlier row's.
    QTest::newRow("later values win") << false
                                      << QList<QVariantList>{{"Kalem No"},
                                                             {2, "", "", "", "", "", "", 7, 3},
                                                             {1, "", "", "", "", "", "", "", 4},
                                                             {2, "", "", "", "", "", "", 8, ""}}
                                      << QStringList{"1.00", "8.00", "5.00"} << QStringList{"4.00", "3.00", ""} << 3;
    QTest::newRow("first row brings nothing") << false
                                              << QList<QVariantList>{{"Kalem No"},
                                                                     {2, "", "", "", "", "", "", "", ""},
                                                                     {2, "", "", "", "", "", "", 8, ""}}
                                              << QStringList{"1.00", "8.00", "5.00"} << QStringList{"1.00", "1.00", ""}
                                              << 1;
    // Merged, the two rows give gross 6, net 2 and origin 052. The 400 is overruled by the later
    // row, and 052 is what the line already has, so two cells change and not three.
    QTest::newRow("with the origin") << true
                                     << QList<QVariantList>{{"Kalem No"},
                                                            {2, "", "", "", "", "", "", 6, "", "400"},
                                                            {2, "", "", "", "", "", "", "", 2, "052"}}
                                     << QStringList{"1.00", "6.00", "5.00"} << QStringList{"1.00", "2.00", ""} << 2;
}

void TestQuickUpdate::aLineMetTwiceIsWrittenOnce()
{
    QFETCH(bool, origin);
    QFETCH(QList<QVariantList>, rows);
    QFETCH(QStringList, gross);
    QFETCH(QStringList, net);
    QFETCH(int, cells);
    const int id = invoice({{"grossAmount", "1000"}, {"totAmount", "900"}}, {"600/1/1/052", "300/1/1/052"});
    const QString file = f->fx.appPath() + "twice.xlsx";
    writeTestSheet(file, rows);
    QuickUpdate q(f->db());
    q.start(header(id), false);
    QuickUpdate::ImportFields fields;
    fields.origin = origin;
    const QuickUpdate::ImportOutcome r = q.importSheet(file, 2, fields);
    QVERIFY2(r.ok, qPrintable(r.error));
    QCOMPARE(r.cellsChanged, cells);
    QCOMPARE(r.linesChanged, rows.size() > 3 ? 2 : 1);
    q.commit();
    QCOMPARE(column(id, "gWeight"), gross);
    QCOMPARE(column(id, "nWeight"), net);
    QCOMPARE(f->db().scalar("SELECT coo FROM VLQ_InvoiceLine WHERE InvoiceID = ? AND line_No = 2", {id}).toString(),
             QString("052"));
}

// The row number in an error is the sheet's own, with the heading as row 1, so the second line is
// reported as "Satır 3".
void TestQuickUpdate::refusedImportWritesNothing_data()
{
    QTest::addColumn<QList<QVariantList>>("rows");
    QTest::addColumn<QString>("error");
    // The first row is valid on purpose: its 7.5 must not be written either, since one bad cell
    // refuses the whole file.
    QTest::newRow("text in a number cell")
        << QList<QVariantList>{{"Kalem No"}, {1, "", "", "", "", "", "", 7.5, 2, "400"}, {2, "", "", "", "", "", "", "abc"}}
        << "HATA: Satır 3: Brüt Ağırlık sütunundaki \"abc\" sayısal bir değer değildir!\nYükleme yapılmadı; dosyadan "
           "hiçbir değer yazılmadı.";
    QTest::newRow("dots read as digits are refused")
        << QList<QVariantList>{{"Kalem No"}, {1, "", "", "", "", "", "", "", "12.5"}}
        << "HATA: Satır 2: Net Ağırlık sütunundaki \"12.5\" sayısal bir değer değildir!\nYükleme yapılmadı; dosyadan "
           "hiçbir değer yazılmadı.";
    QTest::newRow("no line number")
        << QList<QVariantList>{{"Kalem No"}, {"1a", "", "", "", "", "", "", 3}}
        << "HATA: Satır 2: Kalem No sütunundaki \"1a\" bir kalem numarası değildir!\nYükleme yapılmadı; dosyadan "
           "hiçbir değer yazılmadı.";
    // Empty rows stand for a file that is no workbook. The empty error means that just the start
    // and the end of the message are checked, because the middle is not fixed here.
    QTest::newRow("not a spreadsheet") << QList<QVariantList>{} << "";
}

void TestQuickUpdate::refusedImportWritesNothing()
{
    QFETCH(QList<QVariantList>, rows);
    QFETCH(QString, error);
    const int id = invoice({{"grossAmount", "1000"}, {"totAmount", "900"}}, {"600/1/1/052", "300/1/1/052"});
    const QString file = f->fx.appPath() + "in.xlsx";
    if (rows.isEmpty()) {
        // Closed by its destructor at the end of this block, so the content is on disk before the
        // import opens the file.
        QFile bad(file);
        QVERIFY(bad.open(QIODevice::WriteOnly));
        bad.write("this is no workbook");
    } else {
        writeTestSheet(file, rows);
    }
    QuickUpdate q(f->db());
    q.start(header(id), false);
    q.distributeFob(); // made before the import: stays in the transaction
    // importFile() shows the error to the user itself, whereas importSheet() returns it in the
    // outcome.
    q.importFile(file, 2, {});
    QStringList texts = f->shown();
    QCOMPARE(texts.size(), 2);
    if (error.isEmpty())
        QVERIFY(texts.last().startsWith("HATA: ") && texts.last().endsWith("\nYükleme yapılmadı; dosyadan hiçbir değer yazılmadı."));
    else
        QCOMPARE(texts.last(), error);
    // A refused import does not end the transaction, so the earlier distribution can still be
    // committed. The amounts read at the end are the distributed ones, and the weights are the old
    // ones.
    QVERIFY(q.inTransaction());
    QCOMPARE(q.money(0, "gWeight").toString(2), QString("1.00"));
    q.commit();
    QCOMPARE(column(id, "gWeight"), QStringList({"1.00", "1.00", "5.00"}));
    QCOMPARE(column(id, "amount"), QStringList({"666.67", "333.33", "5.00"}));
}

void TestQuickUpdate::importWindowAsksForTheColumns()
{
    const int id = invoice({}, {"1/1/1/052", "1/1/1/052"});
    const QString file = f->fx.appPath() + "in.xlsx";
    writeTestSheet(file, QList<QVariantList>{{"Kalem No"}, {1, "P-X", "", "", "", "", "", 4, 3, "400"},
                                              {5, "", "", "", "", "", "", 4}});
    QStringList items;
    // Set up before the import button is clicked, because that click opens the modal dialog and
    // returns after it has closed. The step notes which columns are ticked by default, unticks the
    // origin and accepts.
    f->modal.step([&](QDialog &d) {
        auto *list = d.findChild<QListWidget *>("CheckListBox1");
        for (int i = 0; i < list->count(); ++i)
            items << list->item(i)->text() + (list->item(i)->checkState() == Qt::Checked ? "+" : "-");
        list->item(0)->setCheckState(Qt::Unchecked); // not the origin
        d.findChild<QPushButton *>("BitBtnTamam")->click();
    });
    TfrmQuickUpdate w;
    w.InvoiceID = id;
    w.show();
    f->fx.ports.files->answers.clear();
    f->fx.ports.files->answers << file;
    f->fx.ports.dialogs->answers.clear();
    // The first yes confirms the import, the second is for the question the close button asks at
    // the end.
    f->fx.ports.dialogs->answers << true << true;
    w.BitBtnImport->click();
    QCOMPARE(items, QStringList({"Menşe+", "Brüt Ağırlık+", "Net Ağırlık+", "Malzeme No-", "HVT GTİP No-"}));
    QCOMPARE(f->shown(), QStringList({file + " Dosyasından fatura satırı verileriniz yüklenecektir. Onaylıyor musunuz?",
                                      "Yükleme tamamlanmıştır.\nFaturada bulunmayan kalem numaraları atlandı:\nSatır 3: 5"}));
    // The file's 400 and P-X are left out, because the origin was unticked here and the item
    // number is not ticked by default. The gross weight was ticked and is taken over.
    QCOMPARE(w.lines().value(0, "coo").toString(), QString("052"));
    QCOMPARE(w.lines().value(0, "itemNo").toString(), QString("P-1"));
    QCOMPARE(w.lines().money(0, "gWeight").toString(2), QString("4.00"));
    QVERIFY(w.BitBtnKaydet->isEnabled());
    w.BitBtnKapat->click(); // asks, then drops everything
    QCOMPARE(column(id, "gWeight"), QStringList({"1.00", "1.00", "5.00"}));
}

void TestQuickUpdate::importRepaintsSeldom()
{
    const int id = invoice({}, {"1/1/1/052"});
    const QString file = f->fx.appPath() + "many.xlsx";
    QList<QVariantList> sheet{{"Kalem No"}};
    for (int i = 0; i < 600; ++i)
        sheet << QVariantList{1, "", "", "", "", "", "", 2 + i % 3};
    writeTestSheet(file, sheet);
    f->modal.step([](QDialog &d) { d.findChild<QPushButton *>("BitBtnTamam")->click(); });
    TfrmQuickUpdate w;
    w.InvoiceID = id;
    w.show();
    f->fx.ports.files->answers.clear();
    f->fx.ports.files->answers << file;
    f->fx.ports.dialogs->answers.clear();
    f->fx.ports.dialogs->answers << true << true;
    // No 50 ms pass while the rows are read: the bar is painted once.
    ProgressThrottle::Ticks still;
    // Connected before the import starts. QProgressBar emits valueChanged when its value really
    // changes, so the list shows each visible step of the bar.
    QSignalSpy painted(w.ProgressBar1, &QProgressBar::valueChanged);
    w.BitBtnImport->click();
    QList<int> values;
    for (const QList<QVariant> &v : painted)
        values << v.value(0).toInt();
    // Between the two zeros, the start and the reset, there is a single step for 600 rows.
    QCOMPARE(values, (QList<int>{0, 200, 0}));
    QCOMPARE(w.lines().money(0, "gWeight").toString(2), QString("4.00"));
}

// Q_OBJECT is used in a .cpp file, so the moc output has to be included after the class, as the
// next line does.
QTEST_MAIN(TestQuickUpdate)
#include "tst_quickupdate.moc"
