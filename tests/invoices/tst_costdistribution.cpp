// The freight and insurance distribution over invoices, the ATR, trade
// country and EUR.1 writes, the deletion of a document's costs, and the
// checks of the window with their texts.

#include "core/entry/codebox.h"
#include "core/entry/radiogroup.h"
#include "invoices/costdistribution.h"
#include "invoices/formNavlunSigortaDagit.h"
#include "tests/invoices/invoicefixture.h"
#include "tests/support/eventloopturns.h"
#include "tests/support/sheetwriter.h"
#include "core/progressthrottle.h"

#include <QCheckBox>
#include <QDateEdit>
#include <QPlainTextEdit>
#include <QPushButton>

using namespace CostDistribution;

namespace {
// Lira rates: EUR 30, USD 27.5; other codes cannot be converted.
bool fakeRates(const QString &cur, Money amount, Money &tl, Money &usd, Money &eur)
{
    // A rate of zero marks a currency this table does not know. EUR 100 becomes 3000 lira, then
    // USD 109.09 and EUR 100.00, so the tests' expected figures depend on these three rates.
    const double rate = cur == u"EUR" ? 30 : cur == u"USD" ? 27.5 : cur == u"TRY" ? 1 : 0;
    // Returning false here leaves tl, usd and eur as the caller had them. The GBP row of
    // plan_data() relies on this refusal.
    if (rate == 0)
        return false;
    tl = amount.mulR2(rate);
    usd = tl.divR2(27.5);
    eur = tl.divR2(30);
    return true;
}

// One counter gives both the id and the number, so the second entry becomes id 2 and "F2", the
// name that the error texts show. Each entry needs all three parts, because p[1] and p[2] are read
// without a check.
QList<Invoice> invoices(const QString &listed) // "EUR:100:10;USD:200:20" currency:value:weight
{
    QList<Invoice> out;
    int n = 0;
    for (const QString &i : listed.split(u';')) {
        const QStringList p = i.split(u':');
        // The braces matter: a braced list is evaluated from left to right, so ++n is done before
        // arg(n) reads it. The text puts the currency first, while Invoice takes the value before
        // the currency.
        out << Invoice{++n, QStringLiteral("F%1").arg(n), Money::fromText(p[1]), p[0], Money::fromText(p[2])};
    }
    return out;
}

// An empty list gives an empty string, which is how the refused rows of plan_data() state that no
// shares and no amounts came out.
QString text(const QList<Money> &m)
{
    QStringList r;
    for (const Money &x : m)
        r << x.toString(2);
    return r.join(u';');
}
} // namespace

// The slots go from the plan arithmetic, which needs no database, through choose(), write() and
// deleteDocumentCosts() on fixture rows, to the real window. Each test that needs data builds its
// own InvoiceFixture, so no rows pass from one test to another and their order does not matter.
class TestCostDistribution : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void plan_data();
    void plan();
    void repeatedDocumentUpdatesItsRows();
    void headerModesAndDeletion();
    void invoicesChosenByCriteriaAndList_data();
    void invoicesChosenByCriteriaAndList();
    void listFileText_data();
    void listFileText();
    void windowChecks_data();
    void windowChecks();
    void windowDistributesOverTheList();
    void invoiceListFromASheetRepaintsSeldom();
};

// "shares" are in the document's currency and "amounts" are the same shares in each invoice's own
// currency. They differ only where an invoice is not in the document's currency.
void TestCostDistribution::plan_data()
{
    QTest::addColumn<int>("mode");
    QTest::addColumn<bool>("byValue");
    QTest::addColumn<QString>("amount");
    QTest::addColumn<QString>("currency");
    QTest::addColumn<QString>("invoices");
    QTest::addColumn<QString>("shares");
    QTest::addColumn<QString>("amounts");
    QTest::addColumn<QString>("error");
    QTest::newRow("insurance over three equal values") << int(Insurance) << false << "100" << "EUR"
                                                       << "EUR:500:1;EUR:500:1;EUR:500:1" << "33.33;33.33;33.34"
                                                       << "33.33;33.33;33.34" << "";
    // Values of 900 and 100 would split 300 into 270 and 30, so the expected 100 and 200 can only
    // come from the weights.
    QTest::newRow("freight by gross weight") << int(Freight) << false << "300" << "EUR" << "EUR:900:100;EUR:100:200"
                                             << "100.00;200.00" << "100.00;200.00" << "";
    // The weights would give 100 and 200 here. The tick turns the split around to follow the
    // values 200 and 100.
    QTest::newRow("freight by value when ticked") << int(Freight) << true << "300" << "EUR" << "EUR:200:100;EUR:100:200"
                                                  << "200.00;100.00" << "200.00;100.00" << "";
    // The bases are EUR 91.67 and 183.33, which give shares of 33.33 and 66.67. The first share is
    // then 999.90 lira, or USD 36.36, and the second 2000.10 lira, or USD 72.73. The remainder is
    // settled in euros, before the conversion.
    QTest::newRow("EUR document over a USD invoice, remainder in EUR")
        << int(Insurance) << false << "100" << "EUR" << "USD:100:1;USD:200:1" << "33.33;66.67" << "36.36;72.73" << "";
    // USD 120 is 3300 lira, or EUR 110, so both invoices weigh the same although their plain
    // figures differ. The second share of EUR 50 is 1500 lira, or USD 54.55.
    QTest::newRow("mixed currencies weigh by euros") << int(Insurance) << false << "100" << "EUR"
                                                     << "EUR:110:1;USD:120:1" << "50.00;50.00" << "50.00;54.55" << "";
    QTest::newRow("zero total value refused")
        << int(Insurance) << false << "100" << "EUR" << "EUR:0:5;EUR:0:5" << "" << ""
        << "HATA: Seçilen faturaların toplam tutarı sıfır olduğundan dağıtım yapılamaz!";
    QTest::newRow("zero total weight refused")
        << int(Freight) << false << "100" << "EUR" << "EUR:10:0;EUR:20:0" << "" << ""
        << "HATA: Seçilen faturaların toplam brüt ağırlığı sıfır olduğundan dağıtım yapılamaz!";
    // GBP has no rate, so F2 weighs nothing and F1 gets the whole 100. The plan still carries
    // these figures beside the error, so a caller must look at the error first and not judge by
    // whether shares are present.
    QTest::newRow("a share that cannot be converted stops all")
        << int(Insurance) << false << "100" << "EUR" << "EUR:100:1;GBP:100:1" << "100.00;0.00" << "100.00;0.00"
        << "HATA: Aşağıdaki faturaların payı fatura dövizine çevrilemedi:\nF2 (GBP)\nDöviz kurlarını kontrol ediniz. "
           "Dağıtım yapılmadı.";
}

void TestCostDistribution::plan()
{
    QFETCH(int, mode);
    QFETCH(bool, byValue);
    QFETCH(QString, amount);
    QFETCH(QString, currency);
    QFETCH(QString, invoices);
    QFETCH(QString, shares);
    QFETCH(QString, amounts);
    QFETCH(QString, error);
    Document d;
    d.mode = Mode(mode);
    d.freightByValue = byValue;
    d.amount = Money::fromText(amount);
    d.currency = currency;
    // The fetched variable "invoices" hides the helper of that name, hence the leading "::". In
    // the same way this test's own plan() hides the function under test, which therefore needs its
    // namespace.
    const Plan p = CostDistribution::plan(::invoices(invoices), d, fakeRates);
    QCOMPARE(p.error, error);
    QCOMPARE(text(p.shares), shares);
    QCOMPARE(text(p.amounts), amounts);
}

// The fixture rows A and B match the criteria and C does not. An empty list takes all that match,
// a list narrows them, and one number that does not match refuses the whole choice, even though B
// alone would have been found.
void TestCostDistribution::invoicesChosenByCriteriaAndList_data()
{
    QTest::addColumn<QString>("list");
    QTest::addColumn<QString>("chosen");
    QTest::addColumn<QString>("error");
    QTest::newRow("criteria alone") << "" << "A;B" << "";
    QTest::newRow("the listed ones") << "B" << "B" << "";
    QTest::newRow("a listed one outside the criteria")
        << "B\nC" << ""
        << "HATA: Fatura listesinde bulunan\nC\nnolu faturalar sorgu sonucunda bulunamadı! İşleme devam edilemez.";
}

void TestCostDistribution::invoicesChosenByCriteriaAndList()
{
    QFETCH(QString, list);
    QFETCH(QString, chosen);
    QFETCH(QString, error);
    InvoiceFixture f;
    const QString day = QStringLiteral("2024-03-01 10:00:00.000");
    for (const char *no : {"A", "B"})
        f.insert("VLQ_Invoice", {{"invGUID", "G"}, {"InvoiceNo", no}, {"customsDate", day}, {"billOfLading", "K1"}});
    // C differs from A and B only in its bill of lading, so the criteria leave it out for that
    // reason alone.
    f.insert("VLQ_Invoice", {{"invGUID", "G"}, {"InvoiceNo", "C"}, {"customsDate", day}, {"billOfLading", "K2"}});
    // Both ends of the range are the same day while the rows are stamped 10:00, so the last day
    // has to count in full and not just up to midnight at its start.
    const Criteria c{QDate(2024, 3, 1), QDate(2024, 3, 1), false, QStringLiteral("K1"), QString()};
    const Chosen got = choose(f.db(), c, listNumbers(list));
    QStringList numbers;
    for (const Invoice &i : got.invoices)
        numbers << i.invoiceNo;
    QCOMPARE(numbers.join(u';'), chosen);
    QCOMPARE(got.error, error);
}

void TestCostDistribution::listFileText_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<QString>("text");
    // The literal is split before "1" because a hex escape takes every hex digit that follows, and
    // "\xb01" would not fit a char. The line end at the close of the file must not leave an empty
    // last line.
    QTest::newRow("UTF-8, CRLF, final line end") << QByteArray("F\xc4\xb0" "1\r\nF2\r\n") << QString("Fİ1\nF2");
    // The byte E9 followed by "1" is not valid UTF-8, so the text has to be read as Latin-1
    // instead.
    QTest::newRow("Latin-1") << QByteArray("F\xe9" "1\nF2") << QString("Fé1\nF2");
}

void TestCostDistribution::listFileText()
{
    QFETCH(QByteArray, bytes);
    QFETCH(QString, text);
    QCOMPARE(CostDistribution::listFileText(bytes), text);
}

void TestCostDistribution::repeatedDocumentUpdatesItsRows()
{
    InvoiceFixture f;
    const int a = f.insert("VLQ_Invoice", {{"invGUID", "G"}, {"InvoiceNo", "A"}, {"currency", "EUR"}, {"grossAmount", "100"}, {"gWeight", "1"}});
    const int b = f.insert("VLQ_Invoice", {{"invGUID", "G"}, {"InvoiceNo", "B"}, {"currency", "EUR"}, {"grossAmount", "300"}, {"gWeight", "1"}});
    // The plan works on these structs and not on the table, so their ids, values and weights
    // repeat the two rows inserted above.
    const QList<Invoice> two{{a, "A", Money::fromText("100"), "EUR", Money::fromText("1")},
                             {b, "B", Money::fromText("300"), "EUR", Money::fromText("1")}};
    Document d;
    d.mode = Insurance;
    d.belgeNo = "S-1";
    d.belgeTarihi = QDate(2024, 3, 1);
    d.amount = Money::fromText("40");
    d.currency = "EUR";
    // Values of 100 and 300 split 40 into 10 and 30. After the amount is raised to 80 the shares
    // are 20 and 60, which is where the 60.00 checked below comes from.
    write(f.db(), two, d, CostDistribution::plan(two, d, fakeRates));
    f.db().exec("UPDATE VLQ_InvAddCosts SET deleted = 1 WHERE InvoiceID = ?", {a}); // soft-deleted meanwhile
    d.amount = Money::fromText("80");
    write(f.db(), two, d, CostDistribution::plan(two, d, fakeRates));
    // Still two rows, both live: the second write found the rows of the same document again and
    // brought the soft-deleted one back instead of adding another beside it.
    QCOMPARE(f.count("VLQ_InvAddCosts"), 2);
    QCOMPARE(f.count("VLQ_InvAddCosts", "deleted = 0 AND type = 'INSURANCE'"), 2);
    QCOMPARE(Money::fromVariant(f.db().scalar("SELECT amount FROM VLQ_InvAddCosts WHERE InvoiceID = ?", {b})).toString(2),
             QString("60.00"));
    d.belgeTarihi = QDate(2024, 3, 2); // another date: new rows
    d.mode = Freight;
    write(f.db(), two, d, CostDistribution::plan(two, d, fakeRates));
    QCOMPARE(f.count("VLQ_InvAddCosts"), 4);
    // The deletion takes both types of the number and date, on the listed invoices only.
    QCOMPARE(deleteDocumentCosts(f.db(), {two[0]}, "S-1", QDate(2024, 3, 2)), 1);
    QCOMPARE(deleteDocumentCosts(f.db(), two, "S-1", QDate(2024, 3, 1)), 2);
    // What stays is the freight row of invoice B dated 2 March: the first deletion was given only
    // A, and the second only the date 1 March.
    QCOMPARE(f.count("VLQ_InvAddCosts"), 1);
}

void TestCostDistribution::headerModesAndDeletion()
{
    InvoiceFixture f;
    const int a = f.insert("VLQ_Invoice", {{"invGUID", "G"}, {"InvoiceNo", "A"}, {"ATRTARIHI", "2020-01-01 00:00:00.000"}});
    const QList<Invoice> one{{a, "A", Money(), "EUR", Money()}};
    Document d;
    d.mode = Atr;
    d.atrNo = "ATR-9";
    d.atrStatus = 1;
    // The header modes write to the invoice row itself and need no shares, so an empty plan is
    // passed.
    write(f.db(), one, d, {}); // no date: the stored one stays
    QCOMPARE(f.row("VLQ_Invoice", "InvoiceID", a).value("ATRNO").toString(), QString("ATR-9"));
    QCOMPARE(f.row("VLQ_Invoice", "InvoiceID", a).value("ATRTARIHI").toString(), QString("2020-01-01 00:00:00.000"));
    QCOMPARE(f.row("VLQ_Invoice", "InvoiceID", a).value("ATRDURUMU").toInt(), 1);
    d.mode = TradeCountry;
    d.tradeCountry = "400";
    write(f.db(), one, d, {});
    // The same document goes on with the ATR and country fields still filled. The mode decides
    // which columns are written.
    d.mode = Eur1;
    d.eur1No = "E-1";
    d.eur1Date = QDate(2024, 2, 1);
    write(f.db(), one, d, {});
    const QVariantMap r = f.row("VLQ_Invoice", "InvoiceID", a);
    QCOMPARE(r.value("pBFtradeCountry").toString(), QString("400"));
    QCOMPARE(r.value("EUR1NO").toString(), QString("E-1"));
    QCOMPARE(r.value("EUR1TARIHI").toString(), QString("2024-02-01 00:00:00.000"));
}

// The window stops at the first check that fails, so each row fills in just enough to get past the
// earlier ones. Keys left out mean an empty field, except that "tick" is 1 and "mode" is 0. An
// empty "focus" means the focus is not checked.
void TestCostDistribution::windowChecks_data()
{
    QTest::addColumn<QString>("setup"); // key=value;...
    QTest::addColumn<QString>("expected");
    QTest::addColumn<QString>("focus");
    QTest::newRow("bill of lading required")
        << "" << "HATA: Konşimento No girişi zorunlu! Konşimento No girmeden işlemi yapabilmek için ilgili tiki kaldırınız."
        << "EditKonsimento";
    QTest::newRow("bill of lading or list")
        << "tick=0" << "HATA: İşlemi yapabilmek için Konşimento No yada Fatura Liste alanlarından en az biri girilmiş olmalıdır!"
        << "EditKonsimento";
    // 31 February has the right form but is no day of the calendar, so the check has to go beyond
    // the pattern.
    QTest::newRow("document date") << "bol=K1;date=31.02.2024" << "HATA: Belge Tarihi alanı hatalı!" << "EditBelgeTarihi";
    // The decimal sign is a comma: "12.5" is refused here, while windowDistributesOverTheList()
    // enters "100,01" and gets through.
    QTest::newRow("amount") << "bol=K1;date=01.03.2024;amount=12.5" << "HATA: Tutar alanı hatalı!" << "EditTutar";
    QTest::newRow("ATR number or date")
        << "bol=K1;mode=2" << "HATA: İşlemi yapabilmek için ATR No yada ATR Tarihi alanlarından en az biri girilmiş olmalıdır!"
        << "EditAtrNo";
    QTest::newRow("ATR date") << "bol=K1;mode=2;atr=A1" << "HATA: ATR Tarihi alanı hatalı!" << "EditAtrTarihi";
    QTest::newRow("trade country")
        << "bol=K1;mode=3" << "HATA: İşlemi yapabilmek için Ticaret Yapılan Ülke kodu girilmiş olmalıdır!" << "EditUlke";
    // The spaces around F-9 and the blank line drop out, F-1 is found, and the message names the
    // missing numbers in the order of the list.
    QTest::newRow("list number the criteria do not select")
        << "tick=0;list=F-1\n F-9 \n\nF-8;mode=3;country=400"
        << "HATA: Fatura listesinde bulunan\nF-9\nF-8\nnolu faturalar sorgu sonucunda bulunamadı! İşleme devam edilemez."
        << "MemoFaturaListe";
    QTest::newRow("nothing selected") << "bol=NONE;mode=4" << "HATA: Dağıtım yapılacak herhangi bir fatura bulunamadı!" << "";
    // The bill of lading is ticked and empty here too, yet the message is about the list: the
    // deletion does not ask for a bill of lading.
    QTest::newRow("deletion without a list")
        << "delete=1;date=01.03.2024"
        << "HATA: Ek maliyetleri silmek için Fatura Liste alanına en az bir fatura numarası girilmiş olmalıdır!"
        << "MemoFaturaListe";
}

void TestCostDistribution::windowChecks()
{
    QFETCH(QString, setup);
    QFETCH(QString, expected);
    QFETCH(QString, focus);
    InvoiceFixture f;
    // This invoice has no bill of lading, so "bol=K1" would select nothing. The rows that expect a
    // field's message therefore also show that the fields are checked before the invoices are
    // looked up.
    f.insert("VLQ_Invoice", {{"invGUID", "G"}, {"InvoiceNo", "F-1"}, {"customsDate", "2024-03-10 10:00:00.000"}, {"currency", "EUR"},
                             {"grossAmount", "10"}, {"gWeight", "1"}});
    TfrmNavlunSigortaDagit w;
    w.show();
    QMap<QString, QString> s;
    // Only the first "=" separates key and value, and a value cannot contain ";" because the setup
    // is cut there first.
    for (const QString &kv : setup.split(u';', Qt::SkipEmptyParts))
        s.insert(kv.section(u'=', 0, 0), kv.section(u'=', 1));
    w.CheckBoxKonsimento->setChecked(s.value("tick", "1") == u"1");
    w.EditKonsimento->setText(s.value("bol"));
    w.EditBelgeTarihi->setText(s.value("date"));
    w.EditTutar->setText(s.value("amount"));
    w.EditAtrNo->setText(s.value("atr"));
    w.cbUlke->edit()->setText(s.value("country"));
    w.MemoFaturaListe->setPlainText(s.value("list"));
    w.RadioGroupMode->setItemIndex(s.value("mode", "0").toInt());
    if (s.contains("delete"))
        w.BitBtnSil->click();
    else
        w.BitBtnDagit->click();
    // The whole list is compared, so a second message after the first failed check would fail the
    // test as well.
    QCOMPARE(f.shown(), QStringList{expected});
    // QWidget::focusWidget() gives the child last focused within this window, which works even
    // when the window is not the active one on the desktop.
    if (!focus.isEmpty())
        QCOMPARE(w.focusWidget() ? w.focusWidget()->objectName() : QString(), focus);
    QVERIFY(!w.DagitimYapildi);
    QCOMPARE(f.count("VLQ_InvAddCosts"), 0);
}

void TestCostDistribution::windowDistributesOverTheList()
{
    InvoiceFixture f;
    for (const char *no : {"F-1", "F-2", "F-3"})
        f.insert("VLQ_Invoice", {{"invGUID", "G"}, {"InvoiceNo", no}, {"customsDate", "2024-03-10 10:00:00.000"}, {"currency", "EUR"},
                                 {"grossAmount", "10"}, {"gWeight", "1"}, {"billOfLading", "K1"}});
    TfrmNavlunSigortaDagit w;
    w.show();
    // The test sets no date itself. The invoices of 10 March are found through the range the
    // window opens with, so a change of that default shows up here.
    QCOMPARE(w.DateTimePicker1->date(), QDate(2024, 2, 29));
    w.EditKonsimento->setText("K1");
    w.MemoFaturaListe->setPlainText("F-3\nF-1");
    w.EditBelgeNo->setText("S-1");
    w.EditBelgeTarihi->setText("01.03.2024");
    w.EditTutar->setText("100,01");
    // The answer to the confirmation has to be queued before the click, as the question is asked
    // while click() is still running.
    f.fx.ports.dialogs->answers << true;
    w.BitBtnDagit->click();
    // The question names the invoices as F-1, F-3 although the list has F-3 first, and F-2 is left
    // out although it has the same bill of lading.
    QCOMPARE(f.shown(), QStringList({"Toplam 2 adet aşağıda Fatura No'ları belirtilmiş fatura(lar)ın üzerine dağıtım "
                                     "işlemi yapılacaktır. Onaylıyor musunuz?\n\n(F-1, F-3)",
                                     "İşlem tamamlandı!"}));
    QVERIFY(w.DagitimYapildi);
    QCOMPARE(f.count("VLQ_InvAddCosts", "type = 'INSURANCE' AND belgeNo = 'S-1'"), 2);
    // Two equal values cannot halve 100.01 in whole cents. The sum shows that the odd cent is
    // neither lost nor doubled.
    QCOMPARE(Money::fromVariant(f.db().scalar("SELECT SUM(amount) FROM VLQ_InvAddCosts")).toString(2), QString("100.01"));
    // The deletion asks with the mode's word and tells the rows it deleted.
    f.fx.ports.dialogs->shown.clear();
    f.fx.ports.dialogs->answers << true;
    w.BitBtnSil->click();
    QCOMPARE(f.shown(), QStringList({"Toplam 2 adet fatura üzerinde yer alan S-1 belge nolu 01.03.2024 belge tarihli "
                                     "Sigorta ek maliyetleri silinecektir! Onaylıyor musunuz?",
                                     "Silme işlemi tamamlandı. Toplam 2 adet Sigorta ek maliyet bilgisi silindi."}));
    QCOMPARE(f.count("VLQ_InvAddCosts"), 0);
}

void TestCostDistribution::invoiceListFromASheetRepaintsSeldom()
{
    InvoiceFixture f;
    const QString file = f.fx.appPath() + QStringLiteral("liste.xlsx");
    QList<QVariantList> sheet;
    for (int i = 1; i <= 30; ++i)
        sheet << QVariantList{QStringLiteral("F-%1").arg(i)};
    writeTestSheet(file, sheet);
    TfrmNavlunSigortaDagit w;
    w.show();
    f.fx.ports.files->answers << file;
    // No 50 ms pass while the rows are read: the window is kept alive once.
    ProgressThrottle::Ticks still;
    // Created after the window is shown, so that the turns of showing it are not counted against
    // the reading of the sheet.
    EventLoopTurns loop;
    w.sheetListClick();
    // At most one turn for 30 rows: a repaint for each row would give about 30 and fail.
    QVERIFY2(loop.turns <= 1, qPrintable(QString::number(loop.turns)));
    // All 30 rows arrive, so the first row of the sheet is taken as an invoice number and not as a
    // heading.
    QCOMPARE(w.MemoFaturaListe->toPlainText().split(u'\n').size(), 30);
    QCOMPARE(f.shown(), QStringList{"Excel dosyasından \"Fatura No\" yükleme işlemi tamamlandı."});
}

QTEST_MAIN(TestCostDistribution)
#include "tst_costdistribution.moc"
