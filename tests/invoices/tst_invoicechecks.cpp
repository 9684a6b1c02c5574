// The invoice window's checks: the master-data report, the problem
// tariff-code list, and the swap of the invoice and ERP numbers.

#include "invoices/formInvoice.h"
#include "invoices/invoicechecks.h"
#include "tests/invoices/invoicefixture.h"

#include <QFile>
#include <QPushButton>

using namespace InvoiceChecks;

namespace {
const Header Head{"F-1", QVariant("2024-03-15 00:00:00.000"), "GUID1", "34ABC12"};
const QStringList HeadLines{"Fatura No          : F-1", "Fatura Tarihi      : 15.03.2024",
                            "Fatura GUID        : GUID1", ""};

// Turns a plain hash into the lookup that both report functions expect, so the report tests need
// no database.
PartLookup parts(const QHash<QString, TVLQMasterDataType> &md)
{
    // The hash is captured by copy, so the lookup stays usable after the hash passed in is gone.
    return [md](const QString &item) {
        TVLQMasterDataType p = md.value(item);
        // `value` returns a default record for an unknown part, which looks the same as a known
        // part with empty fields. `found` tells the two apart and is set here, so the tests leave
        // it alone when they fill a record.
        p.found = md.contains(item);
        return p;
    };
}
} // namespace

// The first three tests call the report functions directly with hand-made data. The others press
// the window's buttons on a fixture database and also check the files, the messages and the
// dataset.
class TestInvoiceChecks : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void datedReference_data();
    void datedReference();
    void masterDataReport();
    void problemTariffReport_data();
    void problemTariffReport();
    void windowWritesAndOpensTheReports();
    void reportNotOpenedSaysWhereItIs_data();
    void reportNotOpenedSaysWhereItIs();
    void swapOfNumbers_data();
    void swapOfNumbers();
};

void TestInvoiceChecks::datedReference_data()
{
    QTest::addColumn<QString>("number");
    QTest::addColumn<QDateTime>("date");
    QTest::addColumn<QString>("expected");
    // Blanks around the number are trimmed. The closing blank after the bracket belongs to the
    // result and is compared too.
    QTest::newRow("number and date") << " G-5 " << QDateTime(QDate(2023, 4, 2), QTime()) << "(G-5/02.04.2023) ";
    // 30.12.1899 is day zero of OLE dates, so a date field that was never filled can arrive as
    // this day. It must not be printed, and without a date the brackets go as well.
    QTest::newRow("empty date of 30.12.1899") << "G-5" << QDateTime(QDate(1899, 12, 30), QTime()) << "G-5";
    QTest::newRow("noon of 31.12.1999 is no date") << "G-5" << QDateTime(QDate(1999, 12, 31), QTime(12, 0)) << "G-5";
    // The first day of 2000 is a real date, in contrast to the row above. Without a number the
    // slash is dropped too. The null `QTime` gives midnight.
    QTest::newRow("date alone") << "" << QDateTime(QDate(2000, 1, 1), QTime()) << "(01.01.2000) ";
    QTest::newRow("nothing") << "" << QDateTime() << "";
}

void TestInvoiceChecks::datedReference()
{
    QFETCH(QString, number);
    QFETCH(QDateTime, date);
    QFETCH(QString, expected);
    QCOMPARE(InvoiceChecks::datedReference(number, date), expected);
}

// Three lines cover the three shapes of an entry: a part with all its data, a part whose record is
// empty, and a part that has no record.
void TestInvoiceChecks::masterDataReport()
{
    TVLQMasterDataType full;
    full.GTIP = "8708.99.97";
    full.TICARITANIMI = "FREN BALATASI";
    // The first line below has origin 052, so 400 here brings the origin warning. The tariff codes
    // are equal once the dots are gone, so that entry has no tariff warning.
    full.COO = "400";
    full.TAHLIL = "T1";
    full.GOZETIMBELGESINO = "GZ-1";
    full.GOZETIMBELGESITARIHI = QDateTime(QDate(2023, 4, 2), QTime());
    full.AMBARGOLU = true;
    full.ASKERIESYAKAPSAMIPARCALAR = "A";
    full.TAREKSTEBLIG = "2023/1";
    full.IRISKAPSAMIESYA = "EVET";
    full.DAMPING = true;
    full.DAMPINGULKELER = "CN";
    full.DIIBYAPILMAYACAK = true;
    // This part is found but all its fields are empty. Its entry has the tariff warning in place
    // of an MD GTİP line, still prints an empty MD Menşei, and leaves out the optional lines from
    // Tahlil to DİİB.
    TVLQMasterDataType bare;
    // Only the first line carries a fifth value, and only its entry has the message about the
    // SATIR code. P-3 is missing from the lookup, so its entry stops after the tariff code with
    // the message that no record exists.
    const QList<Line> lines{{"1", "P-1", "8708.99.97", "052", "7"}, {"2", "P-2", "8708", "400", ""},
                            {"3", "P-3", "1234", "", ""}};
    // The comparison is exact, trailing blanks included. P-2 keeps the two blanks that separate
    // code and name although its name is empty, while P-3, which has no record, ends right after
    // the code.
    QCOMPARE(InvoiceChecks::masterDataReport(Head, lines, parts({{"P-1", full}, {"P-2", bare}})),
             (HeadLines + QStringList{"Fatura Sıra        : 1",
                                     "Parça Kodu         : P-1  FREN BALATASI",
                                     "HVT GTİP           : 87089997",
                                     "MD GTİP            : 87089997",
                                     "HVT Menşei         : 052",
                                     "MD Menşei          : 400",
                                     "Menşei Uyarı       : HVT Menşei ve MD Menşei uyuşmuyor.",
                                     "Tahlil             : T1",
                                     "Gözetim            : (GZ-1/02.04.2023) ",
                                     "Ambargolu          : Evet - A",
                                     "TAREKS             : 2023/1",
                                     "İRİS Kapsamı Eşya  :  EVET",
                                     "Damping            : Var CN",
                                     "DİİB               : Bu parça için HVT'den SATIR kodu gelmiş fakat MD'de DİİB yok!",
                                     "DİİB               : Yapılmayacak ",
                                     "--------------------",
                                     "Fatura Sıra        : 2",
                                     "Parça Kodu         : P-2  ",
                                     "HVT GTİP           : 8708",
                                     "GTİP Uyarı         : HVT GTİP ve MD GTİP uyuşmuyor.",
                                     "HVT Menşei         : 400",
                                     "MD Menşei          : ",
                                     "Menşei Uyarı       : HVT Menşei ve MD Menşei uyuşmuyor.",
                                     "--------------------",
                                     "Fatura Sıra        : 3",
                                     "Parça Kodu         : P-3",
                                     "HVT GTİP           : 1234",
                                     "Bu parçaya ait MD kaydı bulunamamıştır!",
                                     "--------------------"}));
    // Without lines the result is an empty list, without even the head lines.
    QVERIFY(InvoiceChecks::masterDataReport(Head, {}, parts({})).isEmpty());
}

void TestInvoiceChecks::problemTariffReport_data()
{
    QTest::addColumn<QString>("lineCode");
    QTest::addColumn<QString>("mdCode"); // "-": the part is not in the master data
    QTest::addColumn<QStringList>("entry");
    // The number plate is printed in each entry of this list and not in the head lines, unlike the
    // other header values.
    const QStringList start{"Fatura Sıra        : 1", "Plaka No           : 34ABC12", "Parça Kodu         : P-1"};
    // 8708.99.97 becomes 87089997 before the comparison, so the codes match and the report holds
    // the head lines alone.
    QTest::newRow("dots do not count") << "8708.99.97" << "87089997" << QStringList{};
    // Only dots are ignored. The blank makes 8708 9997 differ from 87089997, and the entry prints
    // it unchanged so that the user can see the cause.
    QTest::newRow("a blank counts") << "8708 9997" << "87089997"
                                    << start + QStringList{"HVT GTİP           : 8708 9997",
                                                           "MD GTİP            : 87089997", "--------------------"};
    // Two empty codes are equal, yet the line is listed, with a warning for each side.
    QTest::newRow("both empty") << "" << ""
                                << start + QStringList{"HVT GTİP           : ", "MD GTİP            : ",
                                                       "Uyarı              : MD GTİP bilgisi yok.",
                                                       "Uyarı              : HVT GTİP bilgisi yok.",
                                                       "--------------------"};
    // A part without a record gets only the not-found warning, not the one about a missing MD GTİP
    // as well.
    QTest::newRow("not in the master data")
        << "8708" << "-"
        << start + QStringList{"HVT GTİP           : 8708", "MD GTİP            : ",
                               "Uyarı              : Faturanın bu kalemi MasterData'da bulunamadı.",
                               "--------------------"};
}

void TestInvoiceChecks::problemTariffReport()
{
    QFETCH(QString, lineCode);
    QFETCH(QString, mdCode);
    QFETCH(QStringList, entry);
    QHash<QString, TVLQMasterDataType> md;
    // An empty `mdCode` still inserts a record, one without a tariff code. Only "-" leaves the
    // hash empty, and that makes the lookup report the part as not found.
    if (mdCode != u"-") {
        TVLQMasterDataType p;
        p.GTIP = mdCode;
        md.insert("P-1", p);
    }
    QCOMPARE(InvoiceChecks::problemTariffReport(Head, {{"1", "P-1", lineCode, "", ""}}, parts(md)), HeadLines + entry);
}

void TestInvoiceChecks::windowWritesAndOpensTheReports()
{
    InvoiceFixture f;
    // The part can be reached by its own code P-1 or by the customer's number K-9. The two invoice
    // lines below use one each.
    f.insert("VLQ_MasterData", {{"PARCAKODU", "P-1"}, {"GTIP", "87089997"}, {"KUNDENMATERIAL", "K-9"}});
    const int id = f.insert("VLQ_Invoice", {{"InvoiceNo", "F-1"}, {"invGUID", "GUID1"}, {"InvoiceType", "IM"}, {"deleted", 0}});
    const int empty = f.insert("VLQ_Invoice", {{"InvoiceNo", "F-2"}, {"invGUID", "GUID2"}, {"InvoiceType", "IM"}, {"deleted", 0}});
    // The second part is found by the customer's material number.
    f.insert("VLQ_InvoiceLine", {{"InvoiceID", id}, {"line_No", 1}, {"itemNo", "P-1"}, {"hsCode", "8708.99.97"}, {"deleted", 0}});
    // 8708 differs from 87089997, so this line must be listed. The line before it matches once its
    // dots are removed.
    f.insert("VLQ_InvoiceLine", {{"InvoiceID", id}, {"line_No", 2}, {"itemNo", "K-9"}, {"hsCode", "8708"}, {"deleted", 0}});
    // The window works on the row that is current in this shared dataset. It is opened again after
    // the inserts so that it holds both invoices.
    Dataset &inv = DM1->query("AQVLQ_Invoice");
    inv.close();
    inv.setSql("SELECT * FROM VLQ_Invoice WITH(NOLOCK)");
    inv.open();
    // Both buttons are pressed for each invoice, four clicks in all, but only the two for the
    // invoice with lines may open a file.
    for (int which : {empty, id}) {
        inv.locate("InvoiceID", which);
        TfrmInvoice w;
        w.show();
        w.BitBtnSorunluGtip->click();
        w.BitBtnMDKontrol->click();
    }
    const QString problems = f.fx.appPath() + "Sorunlu GTIP Listesi.txt";
    const QString md = f.fx.appPath() + "MD_Kontrol.txt";
    QCOMPARE(f.fx.ports.opener->opened, QStringList({problems, md})); // the empty invoice wrote nothing
    QFile file(problems);
    QVERIFY(file.open(QIODevice::ReadOnly));
    // The file is UTF-8 with CRLF line ends. `contains` on the list compares whole lines, so text
    // written with bare line feeds would not be found.
    const QStringList text = QString::fromUtf8(file.readAll()).split("\r\n");
    // The entry names the part as the invoice line does, K-9, and not by the code of the record
    // that was found.
    QVERIFY(text.contains("Parça Kodu         : K-9"));
    QVERIFY(!text.contains("Parça Kodu         : P-1"));
    // The missing warning shows that K-9 did reach its record through KUNDENMATERIAL. It is listed
    // for its tariff code alone.
    QVERIFY(!text.contains("Uyarı              : Faturanın bu kalemi MasterData'da bulunamadı."));
    DM1->query("AQVLQ_Invoice").close();
}

void TestInvoiceChecks::reportNotOpenedSaysWhereItIs_data()
{
    QTest::addColumn<QString>("button");
    QTest::addColumn<QString>("file");
    // The first column is the button's object name, which the test passes to `findChild`.
    QTest::newRow("Sorunlu GTIP'ler") << "BitBtnSorunluGtip" << "Sorunlu GTIP Listesi.txt";
    QTest::newRow("M&D Kontrol") << "BitBtnMDKontrol" << "MD_Kontrol.txt";
}

// The desktop has no program for the written report: the user is told where it is.
void TestInvoiceChecks::reportNotOpenedSaysWhereItIs()
{
    QFETCH(QString, button);
    QFETCH(QString, file);
    InvoiceFixture f;
    f.fx.ports.opener->result = false;
    const int id = f.insert("VLQ_Invoice", {{"InvoiceNo", "F-1"}, {"invGUID", "GUID1"}, {"InvoiceType", "IM"}, {"deleted", 0}});
    // No master data is inserted, so P-1 is unknown and both reports have an entry to write.
    f.insert("VLQ_InvoiceLine", {{"InvoiceID", id}, {"line_No", 1}, {"itemNo", "P-1"}, {"hsCode", "8708"}, {"deleted", 0}});
    Dataset &inv = DM1->query("AQVLQ_Invoice");
    inv.close();
    inv.setSql("SELECT * FROM VLQ_Invoice WITH(NOLOCK)");
    inv.open();
    {
        TfrmInvoice w;
        w.show();
        w.findChild<QAbstractButton *>(button)->click();
    }
    const QString written = f.fx.appPath() + file;
    // The attempt to open is recorded although it failed, and it comes with the full path that the
    // message then repeats.
    QCOMPARE(f.fx.ports.opener->opened, QStringList{written});
    QCOMPARE(f.fx.ports.dialogs->texts(), QStringList{"Dosya yazıldı, ancak açılamadı. Dosyanın yeri:\n" + written});
    inv.close();
}

void TestInvoiceChecks::swapOfNumbers_data()
{
    QTest::addColumn<QString>("type");
    QTest::addColumn<QString>("number");
    QTest::addColumn<QString>("erp");
    QTest::addColumn<bool>("allowed");
    // The swap needs type EX and a CX at the start of either number. Here only the ERP number has
    // it.
    QTest::newRow("EX, ERP number with CX") << "EX" << "123" << "CX123" << true;
    // An empty ERP number does not prevent the swap. It leaves the invoice number empty until the
    // second swap.
    QTest::newRow("EX, invoice number with CX") << "EX" << "CX9" << "" << true;
    // Both numbers start with CX, so the type alone is the reason for the refusal.
    QTest::newRow("IM with CX refused") << "IM" << "CX9" << "CX8" << false;
    QTest::newRow("EX without CX refused") << "EX" << "9" << "8" << false;
}

void TestInvoiceChecks::swapOfNumbers()
{
    QFETCH(QString, type);
    QFETCH(QString, number);
    QFETCH(QString, erp);
    QFETCH(bool, allowed);
    InvoiceFixture f;
    const int id = f.insert("VLQ_Invoice", {{"InvoiceNo", number}, {"INVOICEREFERENCEERP", erp}, {"invGUID", "G"},
                                            {"InvoiceType", type}, {"deleted", 0}, {"fromCustomer", 0}});
    Dataset &inv = DM1->query("AQVLQ_Invoice");
    inv.close();
    inv.setSql("SELECT * FROM VLQ_Invoice WITH(NOLOCK)");
    inv.open();
    inv.locate("InvoiceID", id);
    TfrmInvoice w;
    w.show();
    f.fx.ports.dialogs->answers.clear();
    // Two yes answers are queued before the first click, because an allowed row presses the button
    // twice.
    f.fx.ports.dialogs->answers << true << true;
    w.BitBtnFaturaNoDegistir->click();
    // A refused swap shows only the error, asks no question and leaves the number as it was.
    if (!allowed) {
        QCOMPARE(f.shown(), QStringList{"HATA: Bu işlem sadece EX faturalarda ve CX ile başlayan fatura numaralarında "
                                        "yapılabilir!"});
        QCOMPARE(inv.text("InvoiceNo"), number);
        return;
    }
    QCOMPARE(f.shown(), QStringList({swapQuestion(), swapDone()}));
    QCOMPARE(inv.text("InvoiceNo"), erp);
    QCOMPARE(inv.text("INVOICEREFERENCEERP"), number);
    // Not saved by the swap itself; a second swap restores the values.
    QCOMPARE(f.db().scalar("SELECT InvoiceNo FROM VLQ_Invoice WHERE InvoiceID = ?", {id}).toString(), number);
    // The rule must still hold after the first swap. In the first row the invoice number is now
    // CX123 and the ERP number 123, so one of them still starts with CX.
    w.BitBtnFaturaNoDegistir->click();
    QCOMPARE(inv.text("InvoiceNo"), number);
    QCOMPARE(inv.text("INVOICEREFERENCEERP"), erp);
    inv.close();
}

// The class is defined in a .cpp file, so its generated moc code has to be included at the end.
QTEST_MAIN(TestInvoiceChecks)
#include "tst_invoicechecks.moc"
