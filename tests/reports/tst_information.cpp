/*
 * Opens the invoice and job-order information dialogs on a small linked data set and checks what
 * they list and what a choice hands back. init() builds a new fixture before each test function
 * and data row, and cleanup() drops it. A test first calls position() to put the matching shared
 * query of DM1 on a record, because the dialogs are constructed without arguments and take their
 * subject from there. The choice comes back through DM1->KayitID and KayitID2 and through flags on
 * the dialog, so init() also presets those two ids.
 */
#include "reports/formInformation.h"
#include "reports/information_queries.h"
#include "tests/invoices/invoicefixture.h"

#include <QCheckBox>
#include <QLabel>
#include <QTableView>

class TestInformation : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void init();
    void cleanup() { f.reset(); }
    void invoiceDialogListsAndHandsBack();
    void jobOrderDialogListsInvoices();
    void kindIndex_data();
    void kindIndex();

private:
    void position(const char *query, const char *key, int id);
    std::unique_ptr<InvoiceFixture> f;
    int inv = 0, jo1 = 0, jo2 = 0, pd = 0;
};

void TestInformation::init()
{
    f = std::make_unique<InvoiceFixture>();
    const QDateTime t(QDate(2024, 2, 1), QTime(9, 0));
    inv = f->insert("VLQ_Invoice", {{"InvoiceNo", "F-1"}, {"invGUID", "G1"}, {"InvoiceType", "EX"}, {"deleted", 0},
                                    {"messageTime", t}});
    const int l1 = f->insert("VLQ_InvoiceLine", {{"InvoiceID", inv}, {"line_No", 1}, {"deleted", 0}});
    f->insert("VLQ_InvoiceLine", {{"InvoiceID", inv}, {"line_No", 2}, {"deleted", 0}});
    jo1 = f->insert("VLQ_JobOrder", {{"HVTJobOrderID", "HVT-1"}, {"processType", "EX"}, {"deleted", 0}, {"messageTime", t}});
    jo2 = f->insert("VLQ_JobOrder", {{"HVTJobOrderID", "HVT-2"}, {"processType", "IM"}, {"deleted", 1}, {"messageTime", t}});
    const int jl = f->insert("VLQ_JobOrderLine", {{"JobOrderID", jo1}, {"invGUID", "G1"}, {"line_No", 1}, {"deleted", 0}});
    f->insert("VLQ_JobOrderLine", {{"JobOrderID", jo2}, {"invGUID", "G1"}, {"line_No", 2}, {"deleted", 1}});
    // A job-order line of another invoice's line number matches nothing.
    f->insert("VLQ_JobOrderLine", {{"JobOrderID", jo1}, {"invGUID", "G1"}, {"line_No", 9}, {"deleted", 0}});
    const int file = f->insert("DOSYALAR", {{"DOSYAYIL", 2024}, {"DOSYANO", 42}, {"TESCILNO", "24340100EX000042"},
                                            {"TESCILTARIHI", QDateTime(QDate(2024, 2, 3), QTime(0, 0))}});
    pd = f->insert("VLQ_PreDeclaration", {{"PreDeclarationType", "IHRACAT (EX)"}, {"PreDeclarationYear", 2024},
                                          {"PreDeclarationNo", 7}, {"cpcCode", "1000"}, {"TovanDosyaID", file},
                                          {"SorumluPersonelID", f->user}, {"CreateTime", QDateTime(QDate(2024, 2, 2), QTime(8, 0))}});
    f->insert("VLQ_PreDeclarationLine", {{"PreDeclarationID", pd}, {"InvoiceLineID", l1}, {"jobOrderLineID", jl}});
    DM1->KayitID = 0;
    // 99 lies outside the type indexes 0 to 5, so a test can tell an untouched KayitID2 from one
    // that was set.
    DM1->KayitID2 = 99;
}

// Reloads a shared query from its base table and moves it to the given id. A failed QVERIFY here
// returns from this helper alone; the calling test goes on, though it is already marked as failed.
void TestInformation::position(const char *query, const char *key, int id)
{
    Dataset &d = DM1->query(QString::fromLatin1(query));
    d.close();
    d.setSql(QStringLiteral("SELECT * FROM %1 WITH(NOLOCK)").arg(d.baseTable()));
    d.open();
    QVERIFY(d.locate(QString::fromLatin1(key), id));
}

void TestInformation::invoiceDialogListsAndHandsBack()
{
    position("AQVLQ_Invoice", "InvoiceID", inv);
    {
        TfrmInvoiceInformation d;
        d.show();
        QCOMPARE(d.windowTitle(), QString("Fatura Bilgilendirme"));
        QCOMPARE(d.Panel1->text(), QString("F-1  numaralı Fatura için detay bilgiler."));
        QCOMPARE(d.records()->recordCount(), 1);
        QCOMPARE(d.records()->value(0, "HVTJobOrderID").toString(), QString("HVT-1"));
        // Ticking the box reloads the list with the deleted HVT-2 as well, so the count goes from
        // 1 to 2.
        d.CheckBox1->setChecked(true);
        QCOMPARE(d.records()->recordCount(), 2);
        QCOMPARE(d.preDeclarations()->recordCount(), 1);
        const Dataset &p = *d.preDeclarations();
        // The number 7 is padded to six digits behind the year; the file number 42 below becomes
        // 2024/000042 the same way.
        QCOMPARE(p.value(0, "PreDeclarationNoStr").toString(), QString("VLQ-2024-000007"));
        QCOMPARE(p.value(0, "TovanDosyaNoStr").toString(), QString("2024/000042"));
        QCOMPARE(p.value(0, "TovanTescilNoStr").toString(), QString("24340100EX000042"));
        QCOMPARE(p.value(0, "TovanTescilTarihiStr").toString(), QString("03.02.2024"));
        QCOMPARE(p.value(0, "SorumluPersonelAdi").toString(), QString("Ayşe Yılmaz"));
        // A double click on the deleted job order hands it back with its direction and arrival.
        const int row = d.records()->value(0, "JobOrderID").toInt() == jo2 ? 0 : 1;
        emit d.DBGrid1->doubleClicked(d.DBGrid1->model()->index(row, 1));
        QVERIFY(d.joborderSelect && !d.declarationSelect);
        QCOMPARE(DM1->KayitID, jo2);
        // jo2 has process type IM, which comes back as 0; the EX invoice in the job-order test
        // comes back as 1.
        QCOMPARE(DM1->KayitID2, 0);
        QCOMPARE(d.declCreateTime, QDateTime(QDate(2024, 2, 1), QTime(9, 0)));
        QVERIFY(!d.isVisible());
    }
    {
        TfrmInvoiceInformation d;
        d.show();
        emit d.DBGrid2->doubleClicked(d.DBGrid2->model()->index(0, 0));
        QVERIFY(d.declarationSelect && !d.joborderSelect);
        QCOMPARE(DM1->KayitID, pd);
        // 3 is the index of "IHRACAT (EX)", as listed in kindIndex_data().
        QCOMPARE(DM1->KayitID2, 3);
        QCOMPARE(d.declCreateTime, QDateTime(QDate(2024, 2, 2), QTime(8, 0)));
    }
    // An invoice without lines lists nothing, and a double click hands nothing back.
    const int empty = f->insert("VLQ_Invoice", {{"InvoiceNo", "F-0"}, {"invGUID", "G0"}, {"deleted", 0}});
    // Positioning runs the query again, which is how the invoice inserted a moment ago can be
    // found.
    position("AQVLQ_Invoice", "InvoiceID", empty);
    DM1->KayitID = 0;
    TfrmInvoiceInformation d;
    d.show();
    QCOMPARE(d.records()->recordCount(), 0);
    QCOMPARE(d.preDeclarations()->recordCount(), 0);
    // Row 0 does not exist in the empty list: the call must leave the dialog open and both the
    // flag and KayitID unchanged.
    d.choosePreDeclaration(0);
    QVERIFY(!d.declarationSelect && d.isVisible());
    QCOMPARE(DM1->KayitID, 0);
}

void TestInformation::jobOrderDialogListsInvoices()
{
    position("AQVLQ_JobOrder", "JobOrderID", jo1);
    // This invoice shares G1 with the live one but is deleted and has no lines, so the list must
    // stay at one record.
    f->insert("VLQ_Invoice", {{"InvoiceNo", "SİLİNDİ"}, {"invGUID", "G1"}, {"deleted", 1}});
    TfrmJobOrderInformation d;
    d.show();
    QCOMPARE(d.Panel1->text(), QString("HVT-1  numaralı İş Emri için detay bilgiler."));
    QCOMPARE(d.records()->recordCount(), 1);
    QCOMPARE(d.records()->value(0, "InvoiceNo").toString(), QString("F-1"));
    QCOMPARE(d.preDeclarations()->recordCount(), 1);
    emit d.DBGrid1->doubleClicked(d.DBGrid1->model()->index(0, 1));
    QVERIFY(d.invoiceSelect && !d.declarationSelect);
    QCOMPARE(DM1->KayitID, inv);
    QCOMPARE(DM1->KayitID2, 1);
}

void TestInformation::kindIndex_data()
{
    QTest::addColumn<QString>("type");
    QTest::addColumn<int>("index");
    QTest::newRow("ANTREPO") << "ANTREPO" << 0;
    QTest::newRow("IM") << "İTHALAT (IM)" << 1;
    QTest::newRow("NCTS") << "NCTS" << 2;
    QTest::newRow("EX") << "IHRACAT (EX)" << 3;
    QTest::newRow("9999") << "9999" << 4;
    QTest::newRow("DIGER") << "DIGER" << 5;
    QTest::newRow("other") << "BAŞKA" << -1;
}

void TestInformation::kindIndex()
{
    QFETCH(QString, type);
    QFETCH(int, index);
    QCOMPARE(InformationQueries::preDeclarationTypeIndex(type), index);
    // The one row with -1 also goes through the dialog: the id is still handed over while KayitID2
    // keeps the 99 from init().
    if (index < 0) {
        // A pre-declaration of another type leaves KayitID2 as it was.
        f->db().execute("UPDATE VLQ_PreDeclaration SET PreDeclarationType = ? WHERE PreDeclarationID = ?", {type, pd});
        position("AQVLQ_Invoice", "InvoiceID", inv);
        TfrmInvoiceInformation d;
        d.show();
        d.choosePreDeclaration(0);
        QCOMPARE(DM1->KayitID2, 99);
        QCOMPARE(DM1->KayitID, pd);
    }
}

// The moc file is included after this because the Q_OBJECT class is declared in a .cpp file and
// not in a header.
QTEST_MAIN(TestInformation)
#include "tst_information.moc"
