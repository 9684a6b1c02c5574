// The copy of an invoice's fields, partners and costs to other invoices,
// and its window.

#include "invoices/fieldcopy.h"
#include "invoices/formInvoiceFieldCopy.h"
#include "tests/invoices/invoicefixture.h"

#include <QSqlQuery>

#include <QCheckBox>
#include <QLabel>
#include <QPushButton>
#include <QTableView>

// init() builds a database with one source and two target invoices before each test function and
// each data row, and cleanup() drops it again, so a test may change the rows freely.
class TestFieldCopy : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void init();
    // The old fixture has to go before init() builds the next. Otherwise the new one would set its
    // modal runner and pick list first, and the old one's destructor would then clear them.
    void cleanup() { f.reset(); }
    void tickedFieldsReachTheTargetsOnly();
    void rowsAreAddedOnlyWhenNotThere_data();
    void rowsAreAddedOnlyWhenNotThere();
    void valueThatDoesNotConvertWritesNothing();
    void listsLeaveDeletedRowsOut();
    void windowChoosesTheSourceAndCopies();

private:
    int invoice(const QVariantMap &values);
    void cost(int invoice, const char *type, const char *amount, const char *no, const char *date, int deleted = 0);
    // The helpers invoice() and cost() use this without a check, so they work only between init()
    // and cleanup().
    std::unique_ptr<InvoiceFixture> f;
    // The source is inserted first and has the lowest id, which windowChoosesTheSourceAndCopies()
    // counts on when it picks row 0.
    int src = 0, t1 = 0, t2 = 0;
};

int TestFieldCopy::invoice(const QVariantMap &values)
{
    QVariantMap v{{"InvoiceType", "IM"}, {"deleted", 0}, {"invGUID", "G"}};
    // insert() replaces a key that is already there, so a test can override a default, as
    // {"deleted", 1} does for a deleted invoice.
    for (auto it = values.cbegin(); it != values.cend(); ++it)
        v.insert(it.key(), it.value());
    return f->insert("VLQ_Invoice", v);
}

void TestFieldCopy::cost(int invoice, const char *type, const char *amount, const char *no, const char *date, int deleted)
{
    f->insert("VLQ_InvAddCosts", {{"InvoiceID", invoice}, {"type", type}, {"amount", amount}, {"belgeNo", no},
                                  {"belgeTarihi", date}, {"deleted", deleted}});
}

void TestFieldCopy::init()
{
    f = std::make_unique<InvoiceFixture>();
    // EUR1NO is an empty text and not left out, while both targets have one filled in. This shows
    // whether an empty source value is copied too.
    src = invoice({{"InvoiceNo", "S"}, {"ATRNO", "ATR-1"}, {"ATRTARIHI", "2024-01-05 00:00:00.000"}, {"ATRDURUMU", 1},
                   {"numberOfPackages", "12"}, {"paymentGroupAmount", "1250.5"}, {"EUR1NO", ""}, {"pBFtradeCountry", "400"}});
    t1 = invoice({{"InvoiceNo", "T1"}, {"ATRNO", "X"}, {"EUR1NO", "E-7"}, {"billOfLading", "K-1"}});
    t2 = invoice({{"InvoiceNo", "T2"}, {"EUR1NO", "E-8"}});
}

void TestFieldCopy::tickedFieldsReachTheTargetsOnly()
{
    FieldCopy::Options o;
    o.columns = {"ATRNO", "ATRTARIHI", "ATRDURUMU", "numberOfPackages", "paymentGroupAmount", "EUR1NO"};
    // The source is among the targets but is passed over, so 2 is returned and not 3.
    QCOMPARE(FieldCopy::copy(f->db(), FieldCopy::readSource(f->db(), src), {t1, src, t2}, o), 2);
    for (int t : {t1, t2}) {
        const QVariantMap r = f->row("VLQ_Invoice", "InvoiceID", t);
        QCOMPARE(r.value("ATRNO").toString(), QString("ATR-1"));
        QCOMPARE(r.value("ATRTARIHI").toString(), QString("2024-01-05 00:00:00.000"));
        QCOMPARE(r.value("ATRDURUMU").toInt(), 1);
        QCOMPARE(r.value("numberOfPackages").toString(), QString("12"));
        QCOMPARE(Money::fromVariant(r.value("paymentGroupAmount")).toString(2), QString("1250.50"));
        QCOMPARE(r.value("EUR1NO").toString(), QString()); // an empty source empties the target
        QVERIFY(r.value("pBFtradeCountry").isNull());      // not ticked
    }
    // A field that was not ticked keeps the target's own value.
    QCOMPARE(f->row("VLQ_Invoice", "InvoiceID", t1).value("billOfLading").toString(), QString("K-1"));
    QCOMPARE(f->row("VLQ_Invoice", "InvoiceID", src).value("EUR1NO").toString(), QString());
}

void TestFieldCopy::rowsAreAddedOnlyWhenNotThere_data()
{
    QTest::addColumn<QStringList>("runs"); // "partners", "all", "freight", "insurance", "freight+insurance"
    QTest::addColumn<int>("costs");        // rows of the target afterwards, not deleted
    QTest::addColumn<int>("partners");
    // The source: FREIGHT 100 F-1, INSURANCE 5 S-1, OTHER 7 O-1 (all of 01.03); the target already has
    // FREIGHT 90 F-1 and INSURANCE 5 S-1 (another time of 01.03), and a partner differing only in case.
    QTest::newRow("all costs") << QStringList{"all"} << 4 << 1;
    QTest::newRow("freight only") << QStringList{"freight"} << 3 << 1;
    // The first run adds only the freight, since the insurance is already there, which makes 3.
    // The second finds both and adds just the other cost, which makes 4.
    QTest::newRow("freight and insurance, then all adds only the other")
        << QStringList{"freight+insurance", "all"} << 4 << 1;
    // "Acme" and "ACME" count as different partners, so the first run adds one. The second run
    // finds that copy and adds nothing.
    QTest::newRow("partners twice") << QStringList{"partners", "partners"} << 2 << 2;
}

void TestFieldCopy::rowsAreAddedOnlyWhenNotThere()
{
    QFETCH(QStringList, runs);
    QFETCH(int, costs);
    QFETCH(int, partners);
    cost(src, "FREIGHT", "100", "F-1", "2024-03-01 00:00:00.000");
    cost(src, "INSURANCE", "5", "S-1", "2024-03-01 00:00:00.000");
    cost(src, "OTHER", "7", "O-1", "2024-03-01 00:00:00.000");
    cost(src, "FREIGHT", "1", "DEL", "2024-03-01 00:00:00.000", 1); // deleted: never copied
    cost(t1, "FREIGHT", "90", "F-1", "2024-03-01 00:00:00.000");      // another amount: the source's is added beside
    cost(t1, "INSURANCE", "5", "S-1", "2024-03-01 15:30:00.000");     // the same day: the same cost
    f->insert("VLQ_Partners", {{"InvoiceID", src}, {"partnerType", "SA"}, {"addrName", "Acme"}, {"addrCity", "İzmir"}, {"deleted", 0}});
    f->insert("VLQ_Partners", {{"InvoiceID", t1}, {"partnerType", "SA"}, {"addrName", "ACME"}, {"addrCity", "İzmir"}, {"deleted", 0}});
    // Read once for all runs, so what a later run leaves out is decided by the target's rows and
    // not by a fresh reading of the source.
    const FieldCopy::Source s = FieldCopy::readSource(f->db(), src);
    // The source has two freight rows, but the deleted one is already dropped on reading.
    QCOMPARE(s.freight.size(), 1);
    for (const QString &run : runs) {
        FieldCopy::Options o;
        o.partners = run == u"partners";
        o.allCosts = run == u"all";
        // contains() lets "freight+insurance" set both options, while "all" and "partners" set
        // neither.
        o.freight = run.contains(u"freight");
        o.insurance = run.contains(u"insurance");
        FieldCopy::copy(f->db(), s, {src, t1}, o);
    }
    QCOMPARE(f->count("VLQ_InvAddCosts", QString("InvoiceID = %1 AND deleted = 0").arg(t1)), costs);
    QCOMPARE(f->count("VLQ_Partners", QString("InvoiceID = %1").arg(t1)), partners);
    // Three live costs and the deleted one, although the source was itself in the list of targets.
    QCOMPARE(f->count("VLQ_InvAddCosts", QString("InvoiceID = %1").arg(src)), 4); // the source is never changed
}

void TestFieldCopy::valueThatDoesNotConvertWritesNothing()
{
    // A missing package count is the value that cannot be converted.
    f->db().exec("UPDATE VLQ_Invoice SET numberOfPackages = NULL WHERE InvoiceID = ?", {src});
    FieldCopy::Options o;
    o.columns = {"ATRNO", "numberOfPackages"};
    // Reading and copying both stand inside the check, so a DbError from either one passes.
    QVERIFY_THROWS_EXCEPTION(DbError, FieldCopy::copy(f->db(), FieldCopy::readSource(f->db(), src), {t1, t2}, o));
    // ATRNO could have been written by itself and comes first in the list, yet it stays "X": the
    // copy is all or nothing. The transaction must not stay open after the failure either.
    QCOMPARE(f->row("VLQ_Invoice", "InvoiceID", t1).value("ATRNO").toString(), QString("X"));
    QVERIFY(!f->db().inTransaction());
}

void TestFieldCopy::listsLeaveDeletedRowsOut()
{
    const int live = invoice({{"InvoiceNo", "L"}});
    const int gone = invoice({{"InvoiceNo", "D"}, {"deleted", 1}});
    cost(live, "SIG", "1", "B1", "2024-03-01");
    cost(live, "SIG", "2", "B2", "2024-03-01", 1);
    f->insert("VLQ_Partners", {{"InvoiceID", live}, {"partnerType", "SA"}, {"addrName", "P1"}, {"deleted", 0}});
    f->insert("VLQ_Partners", {{"InvoiceID", live}, {"partnerType", "SA"}, {"addrName", "P2"}, {"deleted", 1}});
    // Runs the window's own list queries and keeps one column, so the tests compare names and
    // numbers instead of whole rows.
    auto column = [this](const QString &sql, const char *name) {
        QStringList out;
        QSqlQuery q = f->db().exec(sql);
        while (q.next())
            out << q.value(QString::fromLatin1(name)).toString();
        return out;
    };
    // Both ids are asked for, and the query itself leaves out the deleted invoice.
    QCOMPARE(column(FieldCopy::invoiceListSql({live, gone}), "InvoiceNo"), QStringList{"L"});
    QCOMPARE(column(FieldCopy::costListSql(live), "belgeNo"), QStringList{"B1"});
    QCOMPARE(column(FieldCopy::partnerListSql(live), "addrName"), QStringList{"P1"});
}

void TestFieldCopy::windowChoosesTheSourceAndCopies()
{
    // The invoices to show are handed over through DM1->master, so it is filled before the window
    // is built. The source stands second here but first in the window's rows.
    DM1->master = {t1, src, t2};
    TfrmInvoiceFieldCopy w;
    w.show();
    QCOMPARE(w.invoices().recordCount(), 3);
    QVERIFY(!w.BitBtnKopyala->isEnabled());
    QCOMPARE(w.Label1->text(), QString("Hangi satırdaki bilgiler kopyalanacaksa, o satır üzerinde iki kez tıklayınız."));
    w.invoices().setCurrentRow(0); // the source, first by its id
    w.chooseSource();
    QCOMPARE(w.Label1->text(), QString("Satır seçildi"));
    QVERIFY(w.BitBtnKopyala->isEnabled());
    w.tick("ATRNO")->setChecked(true);
    // The cost groups exclude each other.
    w.CheckBoxAll->setChecked(true);
    QVERIFY(!w.CheckBoxFreight->isEnabled());
    // Unticked first, because the freight box is disabled for as long as "all" is ticked.
    w.CheckBoxAll->setChecked(false);
    w.CheckBoxFreight->setChecked(true);
    QVERIFY(!w.CheckBoxAll->isEnabled());
    f->fx.ports.dialogs->answers << true;
    w.BitBtnKopyala->click();
    QCOMPARE(f->shown(), QStringList({"Seçilen satırın, seçilen alanları kopyalansın mı?",
                                      "Seçilen alanların kopyalama işlemi tamamlandı..."}));
    QCOMPARE(f->row("VLQ_Invoice", "InvoiceID", t2).value("ATRNO").toString(), QString("ATR-1"));
    // Focusing another row drops the source.
    w.invoices().setCurrentRow(1);
    // The copy needs a source chosen on the row that has the focus, so moving away disables the
    // button until a row is chosen again.
    QVERIFY(!w.BitBtnKopyala->isEnabled());
    // The fixture's destructor resets other fields of DM1 but not this list, so the test empties
    // it itself.
    DM1->master.clear();
}

QTEST_MAIN(TestFieldCopy)
#include "tst_fieldcopy.moc"
