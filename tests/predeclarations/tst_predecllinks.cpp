// The links of a pre-declaration to the declaration product (file search by
// type, the item-count rule, invoice and receipt searches, link and unlink),
// the matching of its lines against the linked file's detail rows, and the
// removal of an invoice from a registered export declaration.

#include "core/windows/windowregistry.h"
#include "predeclarations/formRedreseForExport.h"
#include "predeclarations/formTovanBagla.h"
#include "predeclarations/formTovanEsleme.h"
#include "predeclarations/predeclcommands.h"
#include "predeclarations/predecllinktools.h"
#include "predeclarations/predeclwindowdata.h"
#include "predeclarations/redreseihracat.h"
#include "predeclarations/tovaneslestirme.h"
#include "predeclarations/tovanlinks.h"
#include "tests/predeclarations/predeclwindowfixture.h"

#include <QApplication>
#include <QCheckBox>
#include <QButtonGroup>
#include <QAbstractButton>
#include <QLineEdit>
#include <QTimer>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTableWidget>
#include <QTest>
#include <QTextEdit>

// The window tests share one piece of state besides the fixture: the current record of the
// AQVLQ_PreDeclaration dataset. The windows and commands act on that record, so a test opens the
// dataset and locates its pre-declaration first. The search, matching and removal functions take
// the database and ids instead and can be called without it.
class TestPreDeclLinks : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void init();
    void cleanup();
    void fileLinkCountsDetailRows_data();
    void fileLinkCountsDetailRows();
    void fileSearchByType_data();
    void fileSearchByType();
    void invoiceAndReceiptSearches_data();
    void invoiceAndReceiptSearches();
    void linkWindowsStoreTheChosenRow();
    void unlinkAsksWithTheShownNumber();
    void matchingAnalysisAndMatch();
    void matchingWindowRunsOnceEach();
    void failedMatchLeavesEveryLineAsItWas();
    void matchingGivesEachDetailRowToOneLine_data();
    void matchingGivesEachDetailRowToOneLine();
    void exportRemovalCheck_data();
    void exportRemovalCheck();
    void exportRemovalWritesInOneTransaction();
    void exportRemovalWindow();

private:
    // Returns the id of a new file. Values in more replace the defaults of the same name, so a
    // test names just what matters to it.
    int file(const QString &type, int year = 2024, const QVariantMap &more = {});
    // An item of the file with its detail rows; returns the detail row ids.
    QList<int> item(int file, int itemNo, int details, const QVariantMap &detail = {});
    std::unique_ptr<PreDeclWindowFixture> f;
};

void TestPreDeclLinks::init()
{
    f = std::make_unique<PreDeclWindowFixture>();
    // The registry is global and would keep entries from one test to the next. It starts empty
    // here, so a test that opens windows by name has to call registerPreDeclarationLinkTools()
    // itself.
    WindowRegistry::clear();
}

void TestPreDeclLinks::cleanup()
{
    WindowRegistry::clear();
    f.reset();
}

int TestPreDeclLinks::file(const QString &type, int year, const QVariantMap &more)
{
    QVariantMap v = {{"BEYANTURU", type}, {"DOSYAYIL", year}, {"DOSYANO", 15}, {"REJIMKODU", "1000"}};
    // QVariantMap::insert replaces an existing key; this is how {"DOSYANO", 21} takes the place of
    // the default 15.
    for (auto it = more.cbegin(); it != more.cend(); ++it)
        v.insert(it.key(), it.value());
    return f->insert(QStringLiteral("DOSYALAR"), v);
}

QList<int> TestPreDeclLinks::item(int file, int itemNo, int details, const QVariantMap &detail)
{
    const int k = f->insert(QStringLiteral("KALEMLER"), {{"DOSYAID", file}, {"KALEMSIRANO", itemNo}});
    QList<int> ids;
    for (int i = 0; i < details; ++i) {
        QVariantMap v = detail;
        // Set after copying the caller's values, so the detail row belongs to the new item
        // whatever the caller passed.
        v.insert(QStringLiteral("KALEMID"), k);
        ids << f->insert(QStringLiteral("KALEMDIGER"), v);
    }
    return ids;
}

// The file has 3 items with 5 detail rows. Five lines are accepted and four refused, so it is the
// detail rows that must equal the lines; the refusal text quotes the item count, 3.
void TestPreDeclLinks::fileLinkCountsDetailRows_data()
{
    QTest::addColumn<int>("lines");
    QTest::addColumn<QString>("refusal");
    QTest::newRow("five lines: linked") << 5 << QString();
    QTest::newRow("four lines: refused")
        << 4
        << "Bağlamak istediğiniz Tovan dosyasındaki kalem sayısı beyanname kalem sayısından farklıdır! Dosya bağlanamaz. "
           "Tovan Kalem [3] <> Beyanname Kalem [4]";
}

void TestPreDeclLinks::fileLinkCountsDetailRows()
{
    QFETCH(int, lines);
    QFETCH(QString, refusal);
    const int d = file(QStringLiteral("EX"));
    // The items get 2, 2 and 1 detail rows. Different totals for items and details show which of
    // the two a count was taken from.
    item(d, 1, 2);
    item(d, 2, 2);
    item(d, 3, 1);
    const TovanLinks::FileCounts c = TovanLinks::fileCounts(f->db(), d);
    QCOMPARE(c.items, 3);
    QCOMPARE(c.details, 5);
    QCOMPARE(TovanLinks::fileLinkRefusal(c, lines), refusal);
}

// The first three types each narrow the search to one BEYANTURU; NCTS and DIGER put no limit on it
// and find the files of all three.
void TestPreDeclLinks::fileSearchByType_data()
{
    QTest::addColumn<QString>("type");
    QTest::addColumn<QStringList>("found");
    QTest::newRow("export") << "IHRACAT (EX)" << QStringList{"EX"};
    QTest::newRow("import") << "İTHALAT (IM)" << QStringList{"IM"};
    QTest::newRow("bonded") << "ANTREPO" << QStringList{"AN"};
    QTest::newRow("NCTS: all") << "NCTS" << QStringList{"AN", "EX", "IM"};
    QTest::newRow("DIGER: all") << "DIGER" << QStringList{"AN", "EX", "IM"};
}

void TestPreDeclLinks::fileSearchByType()
{
    QFETCH(QString, type);
    QFETCH(QStringList, found);
    for (const char *t : {"EX", "IM", "AN"})
        file(QLatin1String(t));
    // A second EX file a year earlier. If the year were not part of the condition, the export row
    // would find EX twice.
    file(QStringLiteral("EX"), 2023);
    // The "0" and the empty string put no further limit on the search, or the NCTS row could not
    // find every file of 2024.
    const BuiltQuery q = TovanLinks::fileSearch(type, 2024, QStringLiteral("0"), QString());
    QSqlQuery r = f->db().exec(q.sql, Binds(q.binds));
    QStringList types;
    while (r.next())
        types << r.value(QStringLiteral("BEYANTURU")).toString();
    // The expected lists are in alphabetical order, so the test does not depend on the order of
    // the query.
    types.sort();
    QCOMPARE(types, found);
}

// The mode decides which of the other values count: 0 searches by year and, unless it is "0", by
// firm; 1 by registration number; 2 by series and number for invoices, by number for receipts.
void TestPreDeclLinks::invoiceAndReceiptSearches_data()
{
    QTest::addColumn<bool>("receipt");
    QTest::addColumn<int>("mode");
    QTest::addColumn<QString>("firm");
    QTest::addColumn<QString>("tescil");
    QTest::addColumn<QString>("seri");
    QTest::addColumn<QString>("no");
    QTest::addColumn<int>("rows");
    QTest::newRow("invoice: year") << false << 0 << "0" << "" << "" << "" << 2;
    // Firm 5 belongs to invoice 17 alone; invoice 18 of the same year has firm 6.
    QTest::newRow("invoice: year and firm") << false << 0 << "5" << "" << "" << "" << 1;
    QTest::newRow("invoice: registration") << false << 1 << "0" << "24EX1" << "" << "" << 1;
    QTest::newRow("invoice: series and number") << false << 2 << "0" << "" << "A" << "17" << 1;
    // In mode 2 one filled field is enough: series A finds invoices 17 and 18.
    QTest::newRow("invoice: series alone") << false << 2 << "0" << "" << "A" << "" << 2;
    // With both fields empty the search gives no rows instead of the whole table.
    QTest::newRow("invoice: neither series nor number") << false << 2 << "0" << "" << "" << "" << 0;
    // The quote goes in as the series. It is bound as a value and compared as plain text, which
    // matches nothing; spliced into the SQL it would make the condition true for every invoice.
    QTest::newRow("invoice: quote in the number is a value") << false << 2 << "0" << "" << "A' OR '1'='1" << "" << 0;
    QTest::newRow("receipt: year") << true << 0 << "0" << "" << "" << "" << 2;
    QTest::newRow("receipt: registration") << true << 1 << "0" << "24EX1" << "" << "" << 1;
    QTest::newRow("receipt: number") << true << 2 << "0" << "" << "" << "88" << 1;
}

void TestPreDeclLinks::invoiceAndReceiptSearches()
{
    QFETCH(bool, receipt);
    QFETCH(int, mode);
    QFETCH(QString, firm);
    QFETCH(QString, tescil);
    QFETCH(QString, seri);
    QFETCH(QString, no);
    QFETCH(int, rows);
    // The last second of 2024, together with midnight of 1 January 2024 and of 1 January 2025
    // below, tests both ends of the year: the first two belong to 2024, the third does not. A
    // comparison against 31 December at midnight would lose this one.
    const QDateTime in2024(QDate(2024, 12, 31), QTime(23, 59, 59));
    f->insert(QStringLiteral("FTFATURA"), {{"FTFATURASERI", "A"}, {"FTFATURANO", 17}, {"FTFATURATARIHI", in2024},
                                           {"FTADRESID", 5}, {"FTTESCILNO", "24EX1"}, {"EFATURATYPE", 0}});
    f->insert(QStringLiteral("FTFATURA"), {{"FTFATURASERI", "A"}, {"FTFATURANO", 18},
                                           {"FTFATURATARIHI", QDateTime(QDate(2024, 1, 1), QTime(0, 0))}, {"FTADRESID", 6}});
    f->insert(QStringLiteral("FTFATURA"), {{"FTFATURASERI", "B"}, {"FTFATURANO", 19},
                                           {"FTFATURATARIHI", QDateTime(QDate(2025, 1, 1), QTime(0, 0))}});
    f->insert(QStringLiteral("FTDEKONT"), {{"FTDSIRANO", 88}, {"FTDTARIH", in2024}, {"FTDTESCILNO", "24EX1"}, {"FTDFIRMA", 5}});
    f->insert(QStringLiteral("FTDEKONT"), {{"FTDSIRANO", 89}, {"FTDTARIH", QDateTime(QDate(2024, 6, 1), QTime(0, 0))}});
    // Receipts have no series, so seri is not passed on for them.
    const BuiltQuery q = receipt ? TovanLinks::receiptSearch(mode, 2024, firm, tescil, no)
                                 : TovanLinks::invoiceSearch(mode, 2024, firm, tescil, seri, no);
    QVariantList binds;
    for (const QVariant &b : q.binds)
        binds << f->db().bindValue(b);
    QSqlQuery r = f->db().exec(q.sql, Binds(binds));
    int n = 0;
    while (r.next())
        ++n;
    QCOMPARE(n, rows);
}

// Opens the three link windows one after the other on the same record. The order matters: the
// invoice window takes its starting text from the file that the first window linked.
void TestPreDeclLinks::linkWindowsStoreTheChosenRow()
{
    registerPreDeclarationLinkTools();
    const int pd = f->preDeclaration(QStringLiteral("IHRACAT (EX)"));
    const int jo = f->jobOrder(QStringLiteral("IE-1"));
    // Two lines, so a file with two detail rows can be linked and one with three cannot.
    f->pdLine(pd, 0, jo);
    f->pdLine(pd, 0, jo);
    const int right = file(QStringLiteral("EX"), 2024, {{"DOSYANO", 21}, {"TESCILNO", "24EX9"}});
    item(right, 1, 2);
    const int wrong = file(QStringLiteral("EX"), 2024, {{"DOSYANO", 22}});
    item(wrong, 1, 3);
    // The file window takes its starting year from the clock. With 2024 it lists both files at
    // once without any input.
    f->fx->ports.clock->value = QDateTime(QDate(2024, 5, 5), QTime(10, 0));
    Dataset &h = f->dm().query(QStringLiteral("AQVLQ_PreDeclaration"));
    h.open();
    h.locate(QStringLiteral("PreDeclarationID"), pd);
    // The record is put into edit state, as it is while a user works on it, to show that linking
    // does not end the edit.
    h.edit();
    f->lines(pd);

    // The file window: the wrong file is refused, the right one asked for and stored.
    f->fx->ports.dialogs->answers << true;
    // open() does not return while the modal window is up. The timer is therefore set beforehand;
    // it fires inside the window's own event loop, where the window can be found and driven.
    QTimer::singleShot(0, [&] {
        auto *w = qobject_cast<TfrmTovanDosyaBagla *>(QApplication::activeModalWidget());
        QVERIFY(w);
        QCOMPARE(w->year(), 2024);
        QCOMPARE(w->rowCount(), 2);
        // Row 1 is file 22 with three detail rows. The refusal leaves the window open, which is
        // why another row can be chosen right after it.
        w->setCurrentRow(1);
        w->choose();
        w->setCurrentRow(0);
        w->choose();
    });
    WindowRegistry::open(PreDeclWindows::FileLink, nullptr);
    QCOMPARE(f->shown(), (QStringList{
                             "Bağlamak istediğiniz Tovan dosyasındaki kalem sayısı beyanname kalem sayısından farklıdır! "
                             "Dosya bağlanamaz. Tovan Kalem [1] <> Beyanname Kalem [2]",
                             "2024/000021 nolu Tovan dosyasını beyannameye bağlamak istiyor musunuz?\nBeyanname üzerindeki "
                             "bazı alanlar Tovan tescil bilgilerine göre güncellenecektir ve alanlar elle girişe kapatılacaktır!"}));
    // Read from the table and not from the dataset: the link is stored at once, although the
    // dataset is still in edit state.
    QCOMPARE(f->db().scalar(QStringLiteral("SELECT TovanDosyaID FROM VLQ_PreDeclaration WHERE PreDeclarationID = %1").arg(pd)).toInt(),
             right);
    QCOMPARE(h.state(), Dataset::State::Edit);

    // The invoice window starts from the file's registration number.
    const int fat = f->insert(QStringLiteral("FTFATURA"), {{"FTFATURASERI", "A"}, {"FTFATURANO", 17}, {"FTTESCILNO", "24EX9"},
                                                           {"EFATURATYPE", 0}});
    f->fx->ports.dialogs->answers << true;
    QTimer::singleShot(0, [&] {
        auto *w = qobject_cast<TfrmTovanFaturaBagla *>(QApplication::activeModalWidget());
        QVERIFY(w);
        QCOMPARE(w->EditTescilNo->text(), QStringLiteral("24EX9"));
        // Switches to the search by registration number. The prefilled 24EX9 then finds the one
        // invoice that carries it.
        w->RadioGroup1->button(1)->click();
        QCOMPARE(w->rowCount(), 1);
        w->choose();
    });
    WindowRegistry::open(PreDeclWindows::InvoiceLink, nullptr);
    QCOMPARE(f->shown().last(), QStringLiteral("A-17 nolu faturayı beyannameye bağlamak istiyor musunuz?"));
    QCOMPARE(h.integer(QStringLiteral("TovanFaturaID")), fat);
    // Nothing found: the receipt window refuses the choice.
    QTimer::singleShot(0, [&] {
        auto *w = qobject_cast<TfrmTovanDekontBagla *>(QApplication::activeModalWidget());
        QVERIFY(w);
        w->choose();
        // Needed to end the test: after a refused choice the window stays open, and open() would
        // not return.
        w->reject();
    });
    WindowRegistry::open(PreDeclWindows::ReceiptLink, nullptr);
    QCOMPARE(f->shown().last(), QStringLiteral("HATA: Dekont seçilmemiş!"));
    QCOMPARE(h.integer(QStringLiteral("TovanDekontID")), 0);
}

// Each unlink command asks first and names the number of the linked record. A No keeps the link, a
// Yes sets the id to 0.
void TestPreDeclLinks::unlinkAsksWithTheShownNumber()
{
    registerPreDeclarationLinkTools();
    const int fat = f->insert(QStringLiteral("FTFATURA"), {{"FTFATURASERI", "A"}, {"FTFATURANO", 17}, {"EFATURATYPE", 0}});
    const int dek = f->insert(QStringLiteral("FTDEKONT"), {{"FTDSIRANO", 88}});
    const int pd = f->preDeclaration(QStringLiteral("IHRACAT (EX)"), QStringLiteral("1000"),
                                     {{"TovanFaturaID", fat}, {"TovanDekontID", dek}});
    Dataset &h = f->dm().query(QStringLiteral("AQVLQ_PreDeclaration"));
    h.open();
    h.locate(QStringLiteral("PreDeclarationID"), pd);
    h.edit();
    // The first answer is for the first InvoiceUnlink and the second for its repeat, so the same
    // command is seen both declined and accepted.
    f->fx->ports.dialogs->answers << false << true;
    WindowRegistry::open(PreDeclWindows::InvoiceUnlink, nullptr);
    QCOMPARE(h.integer(QStringLiteral("TovanFaturaID")), fat);
    WindowRegistry::open(PreDeclWindows::InvoiceUnlink, nullptr);
    QCOMPARE(h.integer(QStringLiteral("TovanFaturaID")), 0);
    // Id 0 gives the text for "not linked" in place of a number, so the window needs no separate
    // case for it.
    QCOMPARE(PreDeclWindowData::invoice(f->db(), h.integer(QStringLiteral("TovanFaturaID"))).number, QStringLiteral("Bağlanmamış"));
    f->fx->ports.dialogs->answers << true;
    WindowRegistry::open(PreDeclWindows::ReceiptUnlink, nullptr);
    QCOMPARE(f->shown(), (QStringList{"A-17 nolu faturayı bu ön beyanname tanımından ayırmak istiyor musunuz?",
                                      "A-17 nolu faturayı bu ön beyanname tanımından ayırmak istiyor musunuz?",
                                      "88 nolu dekontu bu ön beyanname tanımından ayırmak istiyor musunuz?"}));
    // toInt() gives 0 for a null as well, so the check holds whichever of the two the unlink
    // stores.
    QCOMPARE(f->db().scalar(QStringLiteral("SELECT TovanDekontID FROM VLQ_PreDeclaration WHERE PreDeclarationID = %1").arg(pd)).toInt(),
             0);
    // Without a link the command asks nothing.
    WindowRegistry::open(PreDeclWindows::InvoiceUnlink, nullptr);
    // No answer is queued for this call and the number of messages stays at three: the command
    // ends before the question.
    QCOMPARE(f->shown().size(), 3);
}

namespace {
// A pre-declaration of four lines against a file: line 1 fits one detail row,
// line 2 (quantity 2.5) one, line 3 two rows, line 4 none; line 5 is linked
// already; line 6 points to a detail row of another file.
struct MatchSample {
    int pd = 0, dosya = 0;
    QList<int> lines;
    int single = 0, decimal = 0, ofOther = 0, linked = 0;
};

// Builds both sides so that they agree on job order IE-1, invoice F1, part number and quantity.
// How many detail rows share a line's values then decides the outcome for that line.
MatchSample matchSample(PreDeclWindowFixture &f)
{
    MatchSample s;
    const int inv = f.invoice(QStringLiteral("F1"));
    const int jo = f.jobOrder(QStringLiteral("IE-1"));
    auto detail = [&](const QString &part, double qty) {
        return QVariantMap{{"TALIMATNO", "IE-1"}, {"GONDERICIFATURA", "F1"}, {"STOKKODU", part}, {"STOKPARCAADETI", qty},
                           {"STOKPARCAOLCUBIRIMI", "ADT"}};
    };
    s.dosya = f.insert(QStringLiteral("DOSYALAR"), {{"DOSYAYIL", 2024}, {"DOSYANO", 3}, {"TESCILNO", "24EX3"}});
    const int other = f.insert(QStringLiteral("DOSYALAR"), {{"DOSYAYIL", 2024}, {"DOSYANO", 4}});
    // Gives every detail row an item of its own. The item number is what a matched line receives
    // as KalemSiraNo, so each match can be recognised by its number.
    auto add = [&](int file, int itemNo, const QVariantMap &d) {
        const int k = f.insert(QStringLiteral("KALEMLER"), {{"DOSYAID", file}, {"KALEMSIRANO", itemNo}});
        QVariantMap v = d;
        v.insert(QStringLiteral("KALEMID"), k);
        return f.insert(QStringLiteral("KALEMDIGER"), v);
    };
    s.single = add(s.dosya, 1, detail(QStringLiteral("P-1"), 10));
    s.decimal = add(s.dosya, 2, detail(QStringLiteral("P-2"), 2.5));
    // Two equal rows for P-3 under items 3 and 4. Nothing tells them apart, so the line must be
    // reported as having too many alternatives and not be given the first one.
    add(s.dosya, 3, detail(QStringLiteral("P-3"), 10));
    add(s.dosya, 4, detail(QStringLiteral("P-3"), 10));
    s.linked = add(s.dosya, 5, detail(QStringLiteral("P-5"), 10));
    s.ofOther = add(other, 1, detail(QStringLiteral("P-6"), 10));
    const int sixth = add(s.dosya, 6, detail(QStringLiteral("P-6"), 10));
    Q_UNUSED(sixth)
    s.pd = f.preDeclaration(QStringLiteral("IHRACAT (EX)"), QStringLiteral("1000"), {{"TovanDosyaID", s.dosya}});
    // P-4 has no detail row anywhere, which gives the "no record" case.
    const QList<std::pair<QString, double>> parts = {{"P-1", 10}, {"P-2", 2.5}, {"P-3", 10}, {"P-4", 10}, {"P-5", 10}, {"P-6", 10}};
    for (int i = 0; i < parts.size(); ++i) {
        const int il = f.line(inv, i + 1, {{"itemNo", parts[i].first}});
        const int jol = f.jobOrderLine(jo, i + 1, QStringLiteral("G-F1"), i + 1);
        // Numbers from 90 to 95 cannot be mistaken for item numbers 1 to 6: a line still at 90 or
        // above was not matched.
        QVariantMap more{{"quantity", parts[i].second}, {"KalemSiraNo", 90 + i}};
        if (i == 4)
            more.insert(QStringLiteral("KalemDigerID"), s.linked);
        if (i == 5)
            more.insert(QStringLiteral("KalemDigerID"), s.ofOther);
        s.lines << f.pdLine(s.pd, il, jol, more);
    }
    return s;
}
} // namespace

// The analysis predicts, match() writes, and a second analysis confirms. Both work on the same
// ids, and the analysis leaves the lines as they are, or the counts of the match would no longer
// agree with it.
void TestPreDeclLinks::matchingAnalysisAndMatch()
{
    const MatchSample s = matchSample(*f);
    const TovanEslestirme::Analysis a = TovanEslestirme::analyse(f->db(), s.pd, s.dosya);
    QCOMPARE(a.lines, 6);
    QCOMPARE(a.linked, 1);
    QCOMPARE(a.unlinked, 5);
    QCOMPARE(a.matchable, 3); // P-1, P-2 with decimals and P-6 pointing to another file
    QCOMPARE(a.notMatchable, 2);
    const QStringList report = TovanEslestirme::analysisReport(a);
    QCOMPARE(report, (QStringList{
                         "Ön Beyanname kalem sayısı: 6",
                         "HATA: Eşlenemez. Fazla alternatif! İş Emri No: IE-1 İş Emri Satır No: 3 Fatura No: F1 Fatura Satır "
                         "No: 3 Malzeme No: P-3 GTİP No: 8703.23.19.10.00",
                         "HATA: Eşlenemez. Kayıt yok! İş Emri No: IE-1 İş Emri Satır No: 4 Fatura No: F1 Fatura Satır No: 4 "
                         "Malzeme No: P-4 GTİP No: 8703.23.19.10.00",
                         "Tovan dosyasına bağlanmış kalem sayısı : 1", "Tovan dosyasına bağlanmamış kalem sayısı : 5",
                         "Tovan dosyası ile eşlenebilecek kalem sayısı : 3", "Tovan dosyası ile eşlenemeyecek kalem sayısı : 2",
                         "SONUÇ: 3 Adet ön beyanname kaydı tovan dosya ile eşlenebilir."}));

    QCOMPARE(TovanEslestirme::match(f->db(), s.pd, s.dosya).matched, 3);
    const QList<QVariantMap> rows = f->rows(QStringLiteral("SELECT KalemDigerID, KalemSiraNo FROM VLQ_PreDeclarationLine "
                                                           "WHERE PreDeclarationID = %1 ORDER BY PreDeclarationLineID")
                                                .arg(s.pd));
    QCOMPARE(rows[0].value("KalemDigerID").toInt(), s.single);
    QCOMPARE(rows[0].value("KalemSiraNo").toInt(), 1);
    QCOMPARE(rows[1].value("KalemSiraNo").toInt(), 2);
    QCOMPARE(rows[2].value("KalemSiraNo").toInt(), 92); // two candidates: unchanged
    QCOMPARE(rows[3].value("KalemDigerID").toInt(), 0);
    QCOMPARE(rows[5].value("KalemSiraNo").toInt(), 6);
    // A second analysis finds nothing left to match.
    const TovanEslestirme::Analysis after = TovanEslestirme::analyse(f->db(), s.pd, s.dosya);
    // One line linked before plus three matched gives 4. P-3 and P-4 are still unlinked, so the
    // closing text speaks of lines left that cannot be matched.
    QCOMPARE(after.linked, 4);
    QCOMPARE(TovanEslestirme::analysisReport(after).last(),
             QStringLiteral("SONUÇ: Bağsız kayıtlar var fakat hiçbiri tovan dosyası ile eşleştirilemiyor."));
}

void TestPreDeclLinks::matchingWindowRunsOnceEach()
{
    const MatchSample s = matchSample(*f);
    Dataset &h = f->dm().query(QStringLiteral("AQVLQ_PreDeclaration"));
    h.open();
    // The window reads the file and registration number of the current record in its constructor,
    // so the record has to be located before.
    h.locate(QStringLiteral("PreDeclarationID"), s.pd);
    TfrmTovanEsleme w;
    QCOMPARE(w.EditDosyaNo->text(), QStringLiteral("2024/000003"));
    QCOMPARE(w.EditTescilNo->text(), QStringLiteral("24EX3"));
    // The second button writes to the lines. It stays disabled until the first one has run the
    // analysis and found something to match.
    QVERIFY(!w.SpeedButton2->isEnabled());
    w.SpeedButton1Click();
    QVERIFY(!w.SpeedButton1->isEnabled());
    QVERIFY(w.SpeedButton2->isEnabled());
    QCOMPARE(w.EditEslenebilir->text(), QStringLiteral("3"));
    // Cancel leaves the lines; OK matches and closes the button.
    f->fx->ports.dialogs->answers << false << true;
    w.SpeedButton2Click();
    // After the declined question no line has a number below 10, so all still have their numbers
    // from 90 up.
    QCOMPARE(f->count(QStringLiteral("VLQ_PreDeclarationLine"), QStringLiteral("KalemSiraNo < 10")), 0);
    w.SpeedButton2Click();
    QCOMPARE(f->shown().last(),
             QStringLiteral("3 Adet ön beyanname kaydı tovan dosyası ile eşleştirilecektir! Devam etmek istiyor musunuz?"));
    QVERIFY(!w.SpeedButton2->isEnabled());
    // The lines left unmatched are named under the result.
    QVERIFY(w.Memo1->toPlainText().endsWith(
        QStringLiteral("3 Adet eşleme yapılıyor...\nSONUÇ: 3 Adet ön beyanname kaydı tovan dosyası ile eşlenmiştir.\n"
                       "HATA: Eşlenemez. Fazla alternatif! İş Emri No: IE-1 İş Emri Satır No: 3 Fatura No: F1 Fatura Satır "
                       "No: 3 Malzeme No: P-3 GTİP No: 8703.23.19.10.00\n"
                       "HATA: Eşlenemez. Kayıt yok! İş Emri No: IE-1 İş Emri Satır No: 4 Fatura No: F1 Fatura Satır No: 4 "
                       "Malzeme No: P-4 GTİP No: 8703.23.19.10.00")));
}

void TestPreDeclLinks::failedMatchLeavesEveryLineAsItWas()
{
    const MatchSample s = matchSample(*f);
    // Written one line per statement: the third write fails after two went through.
    f->db().exec(QStringLiteral("CREATE TRIGGER fail_match BEFORE UPDATE ON VLQ_PreDeclarationLine "
                                "WHEN NEW.PreDeclarationLineID = %1 BEGIN SELECT RAISE(ABORT, 'injected'); END")
                     .arg(s.lines[5]));
    const QList<QVariantMap> before =
        f->rows(QStringLiteral("SELECT * FROM VLQ_PreDeclarationLine ORDER BY PreDeclarationLineID"));
    // The last argument sets how many lines go into one statement. With all three in one, the
    // database would undo them together and the test would show nothing about the transaction.
    QVERIFY_THROWS_EXCEPTION(DbError, TovanEslestirme::match(f->db(), s.pd, s.dosya, 1));
    QVERIFY(!f->db().inTransaction());
    // Whole rows are compared, so a change to a column other than the link and the number would be
    // noticed too.
    QCOMPARE(f->rows(QStringLiteral("SELECT * FROM VLQ_PreDeclarationLine ORDER BY PreDeclarationLineID")), before);
}

// Each detail row goes to one line at most: a row a line already holds is
// not offered again, and a row two lines of the run both fit goes to
// neither. The lines left unmatched are named in the result.
void TestPreDeclLinks::matchingGivesEachDetailRowToOneLine_data()
{
    QTest::addColumn<int>("rows");       // detail rows of part P-1 in the file
    QTest::addColumn<bool>("firstHolds"); // line 1 already holds the first row
    QTest::addColumn<QList<int>>("taken"); // per line: index of the row it holds afterwards, -1 none
    QTest::addColumn<QStringList>("unmatched");
    const QString tail = QStringLiteral(" İş Emri No: IE-1 İş Emri Satır No: %1 Fatura No: F1 Fatura Satır No: %1 "
                                        "Malzeme No: P-1 GTİP No: 8703.23.19.10.00");
    // Both places in the text are %1, and arg() fills every occurrence of it. One number is enough
    // because job-order line and invoice line have the same number in this sample.
    const QString held = QStringLiteral("HATA: Eşlenemez. Kayıt başka bir satıra bağlı!") + tail;
    const QString shared = QStringLiteral("HATA: Eşlenemez. Kayda birden fazla satır uyuyor!") + tail;
    QTest::newRow("row held by another line") << 1 << true << QList<int>{0, -1} << QStringList{held.arg(2)};
    QTest::newRow("held row passed over for the free one") << 2 << true << QList<int>{0, 1} << QStringList{};
    // Giving the row to the first line would make the result depend on the order of the lines.
    // Neither gets it, and both are named.
    QTest::newRow("two lines fit one row") << 1 << false << QList<int>{-1, -1} << QStringList{shared.arg(1), shared.arg(2)};
}

void TestPreDeclLinks::matchingGivesEachDetailRowToOneLine()
{
    QFETCH(int, rows);
    QFETCH(bool, firstHolds);
    QFETCH(QList<int>, taken);
    QFETCH(QStringList, unmatched);
    const int dosya = f->insert(QStringLiteral("DOSYALAR"), {{"DOSYAYIL", 2024}, {"DOSYANO", 5}});
    QList<int> details;
    for (int i = 0; i < rows; ++i) {
        const int k = f->insert(QStringLiteral("KALEMLER"), {{"DOSYAID", dosya}, {"KALEMSIRANO", i + 1}});
        // The rows differ in their item alone, so each of them fits each of the two lines below.
        details << f->insert(QStringLiteral("KALEMDIGER"), {{"KALEMID", k}, {"TALIMATNO", "IE-1"}, {"GONDERICIFATURA", "F1"},
                                                             {"STOKKODU", "P-1"}, {"STOKPARCAADETI", 10},
                                                             {"STOKPARCAOLCUBIRIMI", "ADT"}});
    }
    const int pd = f->preDeclaration(QStringLiteral("IHRACAT (EX)"), QStringLiteral("1000"), {{"TovanDosyaID", dosya}});
    const int inv = f->invoice(QStringLiteral("F1"));
    const int jo = f->jobOrder(QStringLiteral("IE-1"));
    QList<int> lines;
    for (int n = 1; n <= 2; ++n) {
        QVariantMap more{{"quantity", 10}};
        // The existing link is written with the line, before match() runs, and must still be there
        // afterwards: taken[0] is 0 in both rows of this kind.
        if (n == 1 && firstHolds)
            more.insert(QStringLiteral("KalemDigerID"), details.first());
        lines << f->pdLine(pd, f->line(inv, n, {{"itemNo", "P-1"}}), f->jobOrderLine(jo, n, QStringLiteral("G-F1"), n), more);
    }
    const TovanEslestirme::MatchResult r = TovanEslestirme::match(f->db(), pd, dosya);
    QCOMPARE(r.unmatched, unmatched);
    for (int i = 0; i < lines.size(); ++i) {
        // A line without a link may hold null or 0; toInt() gives 0 for both, which is what -1 in
        // the data stands for.
        const int holds = f->db().scalar(QStringLiteral("SELECT KalemDigerID FROM VLQ_PreDeclarationLine WHERE PreDeclarationLineID = %1")
                                             .arg(lines[i]))
                              .toInt();
        QCOMPARE(holds, taken[i] < 0 ? 0 : details[taken[i]]);
    }
}

namespace {
// An export pre-declaration on a registered file: invoice A has lines of
// items 1 and 2, invoice B of items 2 and 3, invoice C of item 1.
struct ExportSample {
    int pd = 0, dosya = 0;
    QList<int> lines, jobOrderLines, details;
};

// With registered false the file gets an empty TESCILNO and is otherwise the same, so a refusal
// can come from the missing registration alone.
ExportSample exportSample(PreDeclWindowFixture &f, bool registered = true)
{
    ExportSample s;
    s.dosya = f.insert(QStringLiteral("DOSYALAR"),
                       {{"DOSYAYIL", 2024}, {"DOSYANO", 8}, {"TESCILNO", registered ? "24EX8" : ""}, {"BEYANNAMEIPTAL", 0}});
    const int k = f.insert(QStringLiteral("KALEMLER"), {{"DOSYAID", s.dosya}, {"KALEMSIRANO", 1}});
    s.pd = f.preDeclaration(QStringLiteral("IHRACAT (EX)"), QStringLiteral("1000"), {{"TovanDosyaID", s.dosya}});
    const int jo = f.jobOrder(QStringLiteral("IE-9"), QStringLiteral("EX"));
    // Pairs of invoice number and item number. Items 1 and 2 appear under two invoices each, item
    // 3 under B alone, which makes B the invoice that cannot go without losing an item.
    const QList<std::pair<QString, int>> plan = {{"A", 1}, {"A", 2}, {"B", 2}, {"B", 3}, {"C", 1}};
    QHash<QString, int> invoices;
    for (int i = 0; i < plan.size(); ++i) {
        const QString no = plan[i].first;
        // An invoice is created once, at its first pair; a second one with the same number would
        // split its lines.
        if (!invoices.contains(no))
            invoices.insert(no, f.invoice(no));
        const int il = f.line(invoices.value(no), i + 1);
        s.jobOrderLines << f.jobOrderLine(jo, i + 1, QStringLiteral("G-") + no, i + 1);
        s.details << f.insert(QStringLiteral("KALEMDIGER"), {{"KALEMID", k}});
        s.lines << f.pdLine(s.pd, il, s.jobOrderLines.last(),
                            {{"KalemSiraNo", plan[i].second}, {"KalemDigerID", s.details.last()}});
    }
    return s;
}
} // namespace

void TestPreDeclLinks::exportRemovalCheck_data()
{
    QTest::addColumn<QString>("invoice");
    QTest::addColumn<bool>("closingSent");
    QTest::addColumn<QString>("takenOut"); // an invoice whose lines were taken out before
    QTest::addColumn<bool>("removable");
    QTest::addColumn<QStringList>("texts");
    const QString refused = QStringLiteral("HATA: FATURA ÇIKARTMA İŞLEMİ YAPILAMAZ!");
    // A holds items 1 and 2. Item 1 also has a line of C and item 2 one of B, so both items remain
    // in the declaration without A.
    QTest::newRow("items shared with other invoices") << "A" << false << "" << true
                                                      << QStringList{"FATURA ÇIKARTMA İŞLEMİ YAPILABİLİR."};
    // Item 2 is shared with A, but item 3 has no other line. The text names just the item that
    // would be lost.
    QTest::newRow("only invoice of item 3")
        << "B" << false << "" << false
        << QStringList{refused, "B nolu faturaya ait bazı kalemler çıkarıldığında beyannamede kalem eksilmesine neden olmaktadır!",
                       "Kalem Sıra No(lar): 3"};
    QTest::newRow("no line of the invoice") << "Z" << false << "" << false
                                            << QStringList{refused, "Z nolu faturaya ait kalem bulunamadı."};
    // Invoice A passes the item check, so the refusal here comes from the closing information
    // alone.
    QTest::newRow("closing information sent") << "A" << true << "" << false
                                              << QStringList{refused, "Bu Ön Beyanname için intaç bilgisi gönderilmiştir."};
    // Item 1 belongs to A and C. Once A is out, its line no longer counts as a holder of the item,
    // so C has become the last one.
    QTest::newRow("item left only to lines taken out")
        << "C" << false << "A" << false
        << QStringList{refused, "C nolu faturaya ait bazı kalemler çıkarıldığında beyannamede kalem eksilmesine neden olmaktadır!",
                       "Kalem Sıra No(lar): 1"};
    QTest::newRow("invoice taken out already") << "A" << false << "A" << false
                                               << QStringList{refused, "A nolu faturaya ait kalem bulunamadı."};
}

void TestPreDeclLinks::exportRemovalCheck()
{
    QFETCH(QString, invoice);
    QFETCH(bool, closingSent);
    QFETCH(QString, takenOut);
    QFETCH(bool, removable);
    QFETCH(QStringList, texts);
    const ExportSample s = exportSample(*f);
    // The earlier removal is done with remove() itself, and the lines are read again for the
    // check. A list read before it would still show A as present.
    if (!takenOut.isEmpty())
        RedreseIhracat::remove(f->db(), RedreseIhracat::lines(f->db(), s.pd), takenOut);
    const RedreseIhracat::CheckResult r = RedreseIhracat::check(RedreseIhracat::lines(f->db(), s.pd), invoice, closingSent);
    QCOMPARE(r.removable, removable);
    QCOMPARE(r.texts, texts);
}

// A removal touches three tables: it deletes the detail rows and marks the pre-declaration lines
// and the job-order lines. First a failure part of the way must leave all three unchanged, then
// the same call goes through.
void TestPreDeclLinks::exportRemovalWritesInOneTransaction()
{
    const ExportSample s = exportSample(*f);
    QVERIFY(RedreseIhracat::registered(f->db(), s.dosya));
    QVERIFY(!RedreseIhracat::closingSent(f->db(), s.pd));
    // The message that makes closingSent() true: an outgoing EX message with action IN and status
    // 1, tied to the pre-declaration by a DECL relation.
    const int msg = f->insert(QStringLiteral("VLQ_Message"),
                              {{"processType", "EX"}, {"InOut", "GIDEN"}, {"ActionCode", "IN"}, {"Status", 1}});
    f->insert(QStringLiteral("VLQ_MessageRelation"), {{"MessageID", msg}, {"RelationType", "DECL"}, {"RelationRecordId", s.pd}});
    QVERIFY(RedreseIhracat::closingSent(f->db(), s.pd));

    // A failure at the second line's job-order line leaves everything as it was.
    f->db().exec(QStringLiteral("CREATE TRIGGER fail_jol BEFORE UPDATE ON VLQ_JobOrderLine WHEN NEW.JobOrderLineID = %1 "
                                "BEGIN SELECT RAISE(ABORT, 'injected'); END")
                     .arg(s.jobOrderLines[1]));
    const QList<RedreseIhracat::Line> lines = RedreseIhracat::lines(f->db(), s.pd);
    QVERIFY_THROWS_EXCEPTION(DbError, RedreseIhracat::remove(f->db(), lines, QStringLiteral("A")));
    QCOMPARE(f->count(QStringLiteral("KALEMDIGER")), 5);
    QCOMPARE(f->count(QStringLiteral("VLQ_PreDeclarationLine"), QStringLiteral("RedreseIleCikarildi = 1")), 0);
    QCOMPARE(f->count(QStringLiteral("VLQ_JobOrderLine"), QStringLiteral("RedreseIleCikarildi = 1")), 0);

    f->db().exec(QStringLiteral("DROP TRIGGER fail_jol"));
    // The list read before the failure can be used again, since the failed run changed nothing.
    // The return value is the number of lines taken out, here the two of A.
    QCOMPARE(RedreseIhracat::remove(f->db(), lines, QStringLiteral("A")), 2);
    QCOMPARE(f->count(QStringLiteral("KALEMDIGER")), 3);
    // A line taken out keeps its row but loses its link, because the detail row it pointed to has
    // been deleted.
    QCOMPARE(f->count(QStringLiteral("VLQ_PreDeclarationLine"),
                      QStringLiteral("RedreseIleCikarildi = 1 AND KalemDigerID IS NULL AND PreDeclarationLineID IN (%1,%2)")
                          .arg(s.lines[0])
                          .arg(s.lines[1])),
             2);
    QCOMPARE(f->count(QStringLiteral("VLQ_JobOrderLine"), QStringLiteral("RedreseIleCikarildi = 1")), 2);
}

void TestPreDeclLinks::exportRemovalWindow()
{
    const ExportSample s = exportSample(*f);
    // A second pre-declaration in the same tables, with the same invoice numbers but no
    // registration. The counts at the end cover both, so they also show that removing A from one
    // leaves the other alone.
    const ExportSample unregistered = exportSample(*f, false);
    Dataset &h = f->dm().query(QStringLiteral("AQVLQ_PreDeclaration"));
    h.open();
    // The window works for the current record, so the dataset is moved before each of the two
    // windows is created.
    h.locate(QStringLiteral("PreDeclarationID"), unregistered.pd);
    {
        TfrmRedreseForExport w;
        w.EditFaturaNo->setText(QStringLiteral("A"));
        w.BitBtn1Click();
        QCOMPARE(f->shown().last(), RedreseIhracat::NotRegistered);
        QVERIFY(!w.BitBtn2->isEnabled());
    }
    h.locate(QStringLiteral("PreDeclarationID"), s.pd);
    TfrmRedreseForExport w;
    QCOMPARE(w.DBGrid1->rowCount(), 5);
    // The invoice field is still empty here, so the check asks for a number and goes no further.
    w.BitBtn1Click();
    QCOMPARE(f->shown().last(), RedreseIhracat::EnterInvoiceNo);
    // Emits the grid's signal directly. Row 0 is the first line of invoice A, and its number goes
    // into the field.
    w.DBGrid1->cellDoubleClicked(0, 0);
    QCOMPARE(w.EditFaturaNo->text(), QStringLiteral("A"));
    w.BitBtn1Click();
    QVERIFY(w.BitBtn2->isEnabled());
    QVERIFY(w.MemoSonuc->toPlainText().contains(QStringLiteral("FATURA ÇIKARTMA İŞLEMİ YAPILABİLİR.")));
    // Typing disables the removal again; a new check enables it.
    w.EditFaturaNo->setText(QStringLiteral("A "));
    QVERIFY(!w.BitBtn2->isEnabled());
    w.EditFaturaNo->setText(QStringLiteral("A"));
    w.BitBtn1Click();
    // Declining the confirmation changes nothing; the text names the file.
    QStringList memo;
    // confirm receives the confirmation dialog and its return value decides whether the removal
    // goes on. The test can so act on the dialog without a modal loop.
    w.confirm = [&](TfrmRedreseForExportOnay &onay) {
        memo = onay.Memo1->toPlainText().split(u'\n');
        // Without the tick the dialog gives an error instead of accepting; returning false then
        // stands for the user who gives up.
        onay.BitBtn1Click(); // not ticked
        return false;
    };
    w.BitBtn2Click();
    QCOMPARE(f->shown().last(), QStringLiteral("HATA: Önce onay vermeniz gerekmektedir."));
    QCOMPARE(memo.value(4), QStringLiteral("Tovan Dosya No: 2024/000008"));
    QCOMPARE(memo.value(5), QStringLiteral("Tescil No: 24EX8"));
    QCOMPARE(f->count(QStringLiteral("VLQ_PreDeclarationLine"), QStringLiteral("RedreseIleCikarildi = 1")), 0);
    w.confirm = [](TfrmRedreseForExportOnay &onay) {
        onay.CheckBoxOnay->setChecked(true);
        onay.BitBtn1Click();
        // Both are needed for a Yes: the dialog must have closed as accepted, and the box must be
        // ticked.
        return onay.result() == QDialog::Accepted && onay.CheckBoxOnay->isChecked();
    };
    w.BitBtn2Click();
    QCOMPARE(f->shown().last(), QStringLiteral("İşlem tamamlandı."));
    // Two lines of the registered pre-declaration are marked. The other one's two lines of invoice
    // A would make it four.
    QCOMPARE(f->count(QStringLiteral("VLQ_PreDeclarationLine"), QStringLiteral("RedreseIleCikarildi = 1")), 2);
}

QTEST_MAIN(TestPreDeclLinks)
#include "tst_predecllinks.moc"
