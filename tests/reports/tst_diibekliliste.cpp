// The DİİB balance report (group footers, highlighted groups, the problem
// filter and the export) and the attached list in its import and export
// variants.

#include "reports/diibbakiye.h"
#include "reports/ekliliste.h"
#include "reports/formDIIBBakiyeRapor.h"
#include "reports/formEkliListe.h"
#include "tests/predeclarations/predeclwindowfixture.h"

#include <QAbstractItemModel>
#include <QCheckBox>
#include <QFile>
#include <QTableView>
#include <QTableWidget>
#include <QTest>

// work() writes report rows and openWork() loads them into the data module's query, which the
// footers and the report window then read. Rows must therefore be written before openWork() is
// called.
class TestDiibEkliListe : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void init();
    void cleanup();
    void footers_data();
    void footers();
    void reportFiltersAndExports();
    void importList();
    void exportListHidesVehicleColumns_data();
    void exportListHidesVehicleColumns();

private:
    void work(const QString &code, double total, double earlier, double now, double minus, double plus,
              const QString &finding = {}, int user = 7);
    Dataset &openWork();
    std::unique_ptr<PreDeclWindowFixture> f;
};

void TestDiibEkliListe::init()
{
    // Each test starts with an empty report table, so the row and group counts below are exact.
    f = std::make_unique<PreDeclWindowFixture>();
}

void TestDiibEkliListe::cleanup()
{
    f.reset();
}

void TestDiibEkliListe::work(const QString &code, double total, double earlier, double now, double minus, double plus,
                             const QString &finding, int user)
{
    // The remaining quantity of a single row is derived as total - earlier - now - minus + plus.
    // With 100, 70, 10, 5 and 5 that is 20. The group footer is worked out over its rows and
    // differs from this.
    f->insert(QStringLiteral("VLQ_DIIBBakiyeRapor"),
              {{"KullaniciID", user}, {"SatirKodu", code}, {"IslemYapilacakToplamMiktar", total},
               {"OncedenIslenenMiktar", earlier}, {"YeniIslenenMiktar", now}, {"EksiFark", minus}, {"ArtiFark", plus},
               {"BBSKalacakMiktar", total - earlier - now - minus + plus}, {"Aciklama", finding}});
}

Dataset &TestDiibEkliListe::openWork()
{
    Dataset &q = f->dm().query(QStringLiteral("AQVLQ_DIIBBakiyeRapor"));
    // The query is closed first, so that opening it again reads the rows written since and applies
    // the parameter. User 7 is also the default user of work().
    q.close();
    q.setParam(QStringLiteral("KullaniciID"), 7);
    q.open();
    return q;
}

void TestDiibEkliListe::footers_data()
{
    // The first three columns feed work(); the last three are what the group's footer should show.
    QTest::addColumn<double>("total");
    QTest::addColumn<double>("earlier");
    QTest::addColumn<double>("plus");
    QTest::addColumn<double>("left");
    QTest::addColumn<double>("percent");
    QTest::addColumn<bool>("highlighted");
    // Two rows of 10 and 15 in every group; minus corrections 5.
    QTest::newRow("plenty left") << 200.0 << 20.0 << 0.0 << 150.0 << 75.0 << false;
    // 100 - 70 - 25 - 5 + 5 = 5. The new quantities are summed over both rows, 10 + 15, while
    // total, earlier, minus and plus count once for the group although each row repeats them.
    QTest::newRow("five percent left") << 100.0 << 70.0 << 5.0 << 5.0 << 5.0 << true;
    // 100 - 60 - 25 - 5 = 10, which is 10 percent and not highlighted: the mark starts below ten.
    QTest::newRow("exactly ten percent") << 100.0 << 60.0 << 0.0 << 10.0 << 10.0 << false;
    // 0 - 25 - 5 = -30. With a total of zero there is nothing to divide by, so the percentage is
    // 0, and the group is still highlighted.
    QTest::newRow("no total: zero") << 0.0 << 0.0 << 0.0 << -30.0 << 0.0 << true;
}

void TestDiibEkliListe::footers()
{
    QFETCH(double, total);
    QFETCH(double, earlier);
    QFETCH(double, plus);
    QFETCH(double, left);
    QFETCH(double, percent);
    QFETCH(bool, highlighted);
    work(QStringLiteral("A"), total, earlier, 10, 5, plus);
    work(QStringLiteral("A"), total, earlier, 15, 5, plus);
    // This row would form a second group B if the query did not filter by user.
    work(QStringLiteral("B"), 50, 0, 1, 0, 0, QString(), 8); // another user's row
    const QList<DiibBakiye::GroupFooter> g = DiibBakiye::footers(openWork());
    QCOMPARE(g.size(), 1);
    QCOMPARE(g.first().rowCount, 2);
    QCOMPARE(g.first().yeni.toDouble(), 25.0);
    QCOMPARE(g.first().kalacak.toDouble(), left);
    QCOMPARE(g.first().yuzde, percent);
    QCOMPARE(g.first().highlighted(), highlighted);
}

void TestDiibEkliListe::reportFiltersAndExports()
{
    // First group: 100 - 60 - (50 + 1) - 0 + 5 = -6, so the footer shows -6,00 and, of a total of
    // 100, -6,00%. The second group has 100 - 10 = 90. Only the first row carries a finding.
    work(QStringLiteral("12134567890"), 100, 60, 50, 0, 5, QStringLiteral("YETERSİZ DİİB BAKİYESİ"));
    work(QStringLiteral("12134567890"), 100, 60, 1, 0, 5);
    work(QStringLiteral("12234567890"), 100, 0, 10, 0, 0);
    const int pd = f->preDeclaration(QStringLiteral("IHRACAT (EX)"), QStringLiteral("5100"));
    Dataset &h = f->dm().query(QStringLiteral("AQVLQ_PreDeclaration"));
    h.open();
    // The export's file name takes its number from the current pre-declaration, so the header
    // query has to stand on this one.
    h.locate(QStringLiteral("PreDeclarationID"), pd);
    // The window shows the rows already loaded, so the query is opened before the window is built.
    openWork();
    TfrmDIIBBakiyeRapor w;
    QCOMPARE(w.windowTitle(), QStringLiteral("DİİB Bakiye Raporu"));
    QCOMPARE(w.gridView()->model()->rowCount(), 3);
    QCOMPARE(w.GroupFooters->rowCount(), 2);
    QCOMPARE(w.GroupFooters->item(0, 6)->text(), QStringLiteral("-6,00"));
    QCOMPARE(w.GroupFooters->item(0, 7)->text(), QStringLiteral("-6,00%"));
    // The footer of the group below ten percent gets a colour of its own, different from that of a
    // problem row in the grid.
    QCOMPARE(w.GroupFooters->item(0, 7)->background().color(), QColor(255, 210, 210));
    QCOMPARE(w.GroupFooters->item(1, 7)->text(), QStringLiteral("90,00%"));
    // The problem row is red, the others the report's colour.
    QCOMPARE(w.gridView()->model()->index(0, 0).data(Qt::BackgroundRole).value<QBrush>().color(), QColor(255, 200, 200));
    QCOMPARE(w.gridView()->model()->index(1, 0).data(Qt::BackgroundRole).value<QBrush>().color(), QColor(239, 230, 192));

    // The filter leaves only rows with a finding, and the groups are worked out again from what is
    // left: the first group's new quantity falls from 51 to 50 and the second group is gone.
    w.CheckBox1->setChecked(true);
    QCOMPARE(w.gridView()->model()->rowCount(), 1);
    QCOMPARE(w.groups().size(), 1);
    QCOMPARE(w.groups().first().yeni.toDouble(), 50.0);
    w.CheckBox1->setChecked(false);
    QCOMPARE(w.gridView()->model()->rowCount(), 3);

    const QString file = f->fx->appPath() + QStringLiteral("diib.xlsx");
    // The chosen name differs from the suggested one, which shows that the export writes to the
    // user's choice.
    f->fx->ports.files->answers << file;
    w.BitBtn1Click();
    const int no = h.integer(QStringLiteral("PreDeclarationNo"));
    // The proposed path joins the program's folder with a name ending in the pre-declaration
    // number.
    QCOMPARE(f->fx->ports.files->suggested.last(),
             f->fx->appPath() + QStringLiteral("DIIB_Bakiye_Raporu_%1.xlsx").arg(no));
    QCOMPARE(f->fx->ports.files->asked.last(), QStringLiteral("DIIB Bakiye Raporu Kaydet"));
    QVERIFY(QFile::exists(file));
    QCOMPARE(f->shown().last(), QStringLiteral("BİLGİ: Dosyanız ") + file + QStringLiteral(" adıyla kaydedilmiştir."));
}

void TestDiibEkliListe::importList()
{
    // This invoice has a payment date and the other has none, which leads to the two different
    // payment texts checked below.
    const int a = f->invoice(QStringLiteral("FA"), {{"InvoiceDate", QDateTime(QDate(2024, 2, 1), QTime(0, 0))},
                                                    {"grossAmount", 300}, {"currency", "EUR"}, {"paymentType", "2"},
                                                    {"paymentDate", QDateTime(QDate(2024, 2, 10), QTime(0, 0))},
                                                    {"ATRTARIHI", QDateTime(QDate(2024, 1, 30), QTime(0, 0))}});
    const int b = f->invoice(QStringLiteral("FB"), {{"paymentType", "1"}});
    f->insert(QStringLiteral("ODEMESEKILLERI"), {{"KODU", "1"}, {"ADI", "PEŞİN"}});
    f->insert(QStringLiteral("VLQ_Partners"), {{"InvoiceID", a}, {"partnerType", "SA"}, {"addrName", "Satıcı A"}, {"deleted", 0}});
    f->insert(QStringLiteral("VLQ_InvAddCosts"), {{"InvoiceID", a}, {"type", "INSURANCE"}, {"amount", 12}, {"belgeNo", "S1"},
                                                  {"belgeTarihi", QDateTime(QDate(2024, 2, 2), QTime(0, 0))}, {"deleted", 0}});
    // Two insurance costs on one invoice make it appear twice in the list, once for each cost.
    f->insert(QStringLiteral("VLQ_InvAddCosts"), {{"InvoiceID", b}, {"type", "INSURANCE"}, {"amount", 1}, {"deleted", 0}});
    f->insert(QStringLiteral("VLQ_InvAddCosts"), {{"InvoiceID", b}, {"type", "INSURANCE"}, {"amount", 2}, {"deleted", 0}});
    const int jo = f->jobOrder(QStringLiteral("IE-1"));
    const int pd = f->preDeclaration();
    // Two lines of 4 from the same invoice fold into one row with the quantity 8.
    for (int i = 1; i <= 2; ++i) {
        const int jol = f->jobOrderLine(jo, i, QStringLiteral("G-FA"), i);
        // The reference date sits inside the text as #REFREGDATE#20240105 and is shown after the
        // registration number as 24REF1/05.01.2024.
        f->insert(QStringLiteral("VLQ_jolRegimeSpecific"), {{"JobOrderLineID", jol}, {"refRegistrationNo", "24REF1"},
                                                             {"addInfo", "#REFREGDATE#20240105||"}, {"deleted", 0}});
        f->pdLine(pd, f->line(a, i, {{"quantity", 4}}), jol);
    }
    // A deleted line that is not on the pre-declaration; its 100 must not reach the sum.
    f->line(a, 3, {{"quantity", 100}, {"deleted", 1}});
    f->pdLine(pd, f->line(b, 1));
    f->pdLine(pd, f->line(b, 2, {{"deleted", 1}})); // a deleted invoice line: a row of empty invoice columns

    const EkliListe::Table t = EkliListe::build(f->db(), pd, QStringLiteral("İTHALAT (IM)"), QStringLiteral("4000"), QString());
    QCOMPARE(t.columns.size(), 19);
    QCOMPARE(t.rows.size(), 4); // the deleted line's row, FA, FB twice (two insurance costs)
    // The row without invoice data sorts first, since its invoice number is empty.
    const QVariantList empty = t.rows[0];
    QCOMPARE(empty.at(0).toInt(), 1);
    QCOMPARE(empty.at(2).toString(), QString());
    const QVariantList fa = t.rows[1];
    QCOMPARE(fa.at(1).toString(), QStringLiteral("Satıcı A"));
    QCOMPARE(fa.at(2).toString(), QStringLiteral("FA"));
    QCOMPARE(fa.at(3).toDate(), QDate(2024, 2, 1));
    // 4 + 4 from the two live lines.
    QCOMPARE(fa.at(9).toDouble(), 8.0);
    QCOMPARE(fa.at(10).toString(), QStringLiteral("ATR-1 / 30.01.2024"));
    QCOMPARE(fa.at(11).toString(), QStringLiteral("S1 / 02.02.2024"));
    QCOMPARE(fa.at(13).toString(), QString());
    // With a payment date the column names the receipt of that date; for the other invoice it
    // shows the name of its payment type from ODEMESEKILLERI.
    QCOMPARE(fa.at(15).toString(), QStringLiteral("10.02.2024 TARİHLİ DEKONT"));
    QCOMPARE(fa.at(18).toString(), QStringLiteral("24REF1/05.01.2024"));
    QCOMPARE(t.rows[2].at(15).toString(), QStringLiteral("PEŞİN"));
    // This invoice's line was added without a job order line, so there is no earlier registration
    // to show.
    QCOMPARE(t.rows[2].at(18).toString(), QString());

    // The window shows the import grid and proposes the list's file name.
    Dataset &h = f->dm().query(QStringLiteral("AQVLQ_PreDeclaration"));
    h.open();
    // The window takes the pre-declaration from the header query's current row, so the cursor is
    // placed before it is built.
    h.locate(QStringLiteral("PreDeclarationID"), pd);
    TfrmEkliListe w;
    // The window is never shown, so isVisible() would be false for both grids; isHidden() tells
    // which one was switched off.
    QVERIFY(w.cxGrid2DBTableView1->isHidden());
    QCOMPARE(w.grid()->model()->rowCount(), 4);
    QCOMPARE(w.dosyaAdi(), QStringLiteral("EKLILISTE_VLQ2024_%1.xlsx").arg(h.integer(QStringLiteral("PreDeclarationNo"))));
}

void TestDiibEkliListe::exportListHidesVehicleColumns_data()
{
    QTest::addColumn<QString>("cpc");
    QTest::addColumn<bool>("hidden");
    // The same data is listed under two procedure codes, and only the visibility of the vehicle
    // columns may differ.
    QTest::newRow("3151 shows the vehicle") << "3151" << false;
    QTest::newRow("1000 hides it") << "1000" << true;
}

void TestDiibEkliListe::exportListHidesVehicleColumns()
{
    QFETCH(QString, cpc);
    QFETCH(bool, hidden);
    const int inv = f->invoice(QStringLiteral("EX1"), {{"InvoiceType", "EX"}});
    // In the export list the partner name in column 1 comes from the AL partner, where the import
    // list took the one marked SA.
    f->insert(QStringLiteral("VLQ_Partners"), {{"InvoiceID", inv}, {"partnerType", "AL"}, {"addrName", "Alıcı"}, {"deleted", 0}});
    const int pd = f->preDeclaration(QStringLiteral("IHRACAT (EX)"), cpc);
    f->pdLine(pd, f->line(inv, 1, {{"itemDesc", "Otomobil"}, {"VINNUMBER", "VIN1"}, {"ENGINENUMBER", "M1"},
                                   {"PRODUCTIONNUMBER", "BB1"}}));
    // The second line has no vehicle data and another description, yet both lines make one row,
    // which carries the first line's values.
    f->pdLine(pd, f->line(inv, 2, {{"itemDesc", "Kamyon"}}));
    const EkliListe::Table t = EkliListe::build(f->db(), pd, QStringLiteral("IHRACAT (EX)"), cpc, QStringLiteral("Ofis"));
    QCOMPARE(t.rows.size(), 1);
    const QVariantList r = t.rows.first();
    QCOMPARE(r.at(1).toString(), QStringLiteral("Alıcı"));
    QCOMPARE(r.at(2).toString(), QStringLiteral("Ofis"));
    QCOMPARE(r.at(10).toDouble(), 20.0);
    QCOMPARE(r.at(13).toString(), QStringLiteral("Otomobil"));
    QCOMPARE(r.at(15).toString(), QStringLiteral("VIN1"));
    // Hiding is a mark on the column only: the row holds the description and the VIN1 value in
    // both cases, as checked above.
    for (int c : {11, 13, 14, 15, 16})
        QCOMPARE(t.columns[c].hidden, hidden);
}

QTEST_MAIN(TestDiibEkliListe)
#include "tst_diibekliliste.moc"
