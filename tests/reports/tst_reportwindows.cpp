// The report windows as their users drive them: the commands that open
// them, the per-part tax report's run and its work table, the refusals, the
// proposed export names and the spreadsheets written.

#include "app/wiring.h"
#include "core/windows/windowregistry.h"
#include "core/xlsx/spreadsheetreader.h"
#include "mainwindow/commands.h"
#include "reports/formFaturaRapor.h"
#include "reports/formGenelIslemSorgu.h"
#include "reports/formGrupNumaraSorgu.h"
#include "reports/formIhrListeler.h"
#include "reports/formParcaVergiRapor.h"
#include "reports/formRASSorgu.h"
#include "reports/formROBRapor.h"
#include "reports/formRoyaltiLisans.h"
#include "reports/formVeriCikart.h"
#include "reports/reportwindow.h"
#include "tests/reports/reportfixture.h"
#include "tests/support/sheetwriter.h"

#include <QCheckBox>
#include <QDateEdit>
#include <QToolButton>
#include "core/entry/radiogroup.h"
#include "core/progressthrottle.h"
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QTableView>
#include <QFile>
#include <QProgressBar>
#include <QRegularExpression>
#include <QSignalSpy>
#include <QTest>
#include <QTimer>

#include <unzip.h>

namespace {
// The fixture's clock is set to this day, so the windows' default dates and the proposed file
// names can be written as literals.
const QDate Day(2024, 3, 15);

// A part of a written workbook, as stored.
QString partOf(const QString &file, const char *part)
{
    // A workbook is a zip archive, so a part such as "xl/styles.xml" is read straight from it. If
    // the archive or the part cannot be opened, the result is an empty text and the caller's match
    // fails.
    unzFile z = unzOpen64(QFile::encodeName(file).constData());
    QByteArray out;
    if (z && unzLocateFile(z, part, 0) == UNZ_OK && unzOpenCurrentFile(z) == UNZ_OK) {
        char buf[4096];
        int n;
        // The read returns 0 at the end of the part and a negative number on an error; both end
        // the loop.
        while ((n = unzReadCurrentFile(z, buf, sizeof buf)) > 0)
            out.append(buf, n);
        unzCloseCurrentFile(z);
    }
    // Closed here whether or not the part was found, as long as the archive was opened.
    if (z)
        unzClose(z);
    return QString::fromUtf8(out);
}
} // namespace

// init and cleanup surround every test function and every data row, so each run starts with a new
// database, new recorded dialogs and the clock at 11:00 on the fixed day.
class TestReportWindows : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void init();
    void cleanup();
    void everyReportCommandHasItsWindow();
    void perPartTaxWindow();
    void perPartTaxFailedRunShowsNoEarlierRows();
    void perPartTaxRepaintsAtFirstAndLastLineOnly();
    void dataExtractionRefusals_data();
    void dataExtractionRefusals();
    void regimeReportOfThePreDeclaration();
    void generalQueryFreeProcedures();
    void referenceAreaTabs();
    void invoiceReportExport();
    void royaltyListCommands();
    void royaltyImportButton();
    void listImportCannotBeCutOff_data();
    void listImportCannotBeCutOff();
    void exporterDeclarationGridEdits();
    void navigatorInsertWritesOnlyOnSave_data();
    void navigatorInsertWritesOnlyOnSave();

private:
    // Held by pointer so that it can be rebuilt for each run. Windows created in a test must be
    // gone before cleanup destroys it, hence their local scope.
    std::unique_ptr<ReportFixture> fx;
};

void TestReportWindows::init()
{
    fx = std::make_unique<ReportFixture>();
    fx->ports.clock->value = QDateTime(Day, QTime(11, 0));
}

void TestReportWindows::cleanup()
{
    fx.reset();
    // The registry outlives a single test, so it is emptied here to keep one run's windows out of
    // the next.
    WindowRegistry::clear();
}

void TestReportWindows::everyReportCommandHasItsWindow()
{
    // Starts from an empty registry, so that the openers found below come from
    // installWindowOpeners and not from an earlier test.
    WindowRegistry::clear();
    installWindowOpeners();
    const QStringList reports{"TfrmGrupNumaraSorgu", "TfrmGenelIslemSorgu", "TfrmROBRapor", "TfrmPerfReport",
                              "TfrmRoyaltiLisans",   "TfrmIhracatKontrol",  "TfrmIhrBeyan", "TfrmParcaVergiRapor",
                              "TfrmRASSorgu",        "TfrmFaturaRapor",     "TfrmVeriCikart"};
    int commands = 0;
    for (const CommandDef &d : Commands::all()) {
        if (reports.contains(d.window)) {
            QVERIFY2(Commands::hasOpener(d.window), qPrintable(d.window));
            ++commands;
        }
    }
    // The loop alone would pass if a window had no command at all. Comparing the count with the
    // eleven names makes a missing command fail too.
    QCOMPARE(commands, reports.size());
}

void TestReportWindows::perPartTaxWindow()
{
    // A stale row of the user and one of another user.
    fx->add("VLQ_ParcaVergiRapor", {{"KullaniciID", fx->user}, {"ParcaNo", "ESKİ"}});
    // The work table is shared by all users and separated by KullaniciID. This row must survive
    // everything the window does.
    fx->add("VLQ_ParcaVergiRapor", {{"KullaniciID", 99}, {"ParcaNo", "BAŞKA"}});
    // This setting ticks one of the two check boxes when the window is shown; the other has no
    // setting here and stays unticked.
    fx->add("SABITLER", {{"IKDV_2018_11973_KONTROL", 1}});
    // The item amount of 3 is divided into parts of 1 and 2. The tax of 30 is therefore shared out
    // as 10 and 20, and the grid's first row shows 10.
    const int item = fx->item(fx->file("PV-1", Day), 1, 3);
    fx->part(item, "A", 1);
    fx->part(item, "B", 2);
    fx->tax(item, "40", 30, 150, 20);
    {
        TfrmParcaVergiRapor w;
        // Creating the window already removes the user's stale row, before any report is run.
        QCOMPARE(fx->f.count("VLQ_ParcaVergiRapor", "KullaniciID = 7"), 0);
        w.show();
        QVERIFY(!w.Chk201811799->isChecked());
        QVERIFY(w.Chk201811973->isChecked());
        QCOMPARE(w.model->rowCount(), 0);
        w.BitBtn1Click();
        QCOMPARE(fx->ports.dialogs->last(), QStringLiteral("İşlem Tamamlandı. Getirilen Kayıt Sayısı: 2"));
        QCOMPARE(w.LabelSayac->text(), QStringLiteral("Getirilen Kayıt Sayısı: 2"));
        QCOMPARE(w.model->rowCount(), 2);
        QVERIFY(w.BitBtn1->isEnabled());
        QVERIFY(!w.SpeedButton1->isEnabled());
        // Columns are found by field name, so the checks do not depend on their position in the
        // grid.
        const int tax = w.model->columnOf("V_TUTAR_40");
        QCOMPARE(w.model->headerData(tax, Qt::Horizontal).toString(), QStringLiteral("40 KDV Tutar"));
        QCOMPARE(w.model->shown(0, tax), QStringLiteral("10"));
        QCOMPARE(w.model->headerData(w.model->columnOf("V_MATRAH_51"), Qt::Horizontal).toString(),
                 QStringLiteral("51 ÖTV Lis.III Matrah "));
        QCOMPARE(w.model->headerData(w.model->columnOf("V_TIPI_19"), Qt::Horizontal).toString(),
                 QStringLiteral("19 GV Nih.Kul.Tipi"));

        // The export proposes the dates of the pickers, whatever the rows.
        w.DateTimePicker1->setDate(QDate(2024, 1, 2));
        // The start date was changed after the run, and the report is not run again. The name must
        // follow the picker although the rows belong to the earlier range.
        const QString file = fx->f.dir.filePath("pv.xlsx");
        // The file dialog is replaced by a queue of answers; it must be filled before the button
        // is clicked.
        fx->ports.files->answers.enqueue(file);
        w.BitBtn3Click();
        QCOMPARE(fx->ports.files->suggested.last(), QStringLiteral("ParcaVergi_02.01.2024_15.03.2024.xlsx"));
        const QList<SheetRow> sheet = SpreadsheetReader::rows(file, 1);
        // One heading row and the two parts.
        QCOMPARE(sheet.size(), 3);
        QCOMPARE(sheet[0].cells.value(0), QStringLiteral("İş Birimi"));
        QCOMPARE(fx->ports.opener->opened.last(), file);
        w.reject();
    }
    // Closing empties the user's rows; another user's stay.
    QCOMPARE(fx->f.count("VLQ_ParcaVergiRapor", "KullaniciID = 7"), 0);
    // Only the row of user 99 is left.
    QCOMPARE(fx->f.count("VLQ_ParcaVergiRapor"), 1);
}

void TestReportWindows::perPartTaxFailedRunShowsNoEarlierRows()
{
    // Two files in different months, so that rows of the first run can be told from those of the
    // second.
    const int march = fx->item(fx->file("PV-3", Day), 1, 3);
    fx->part(march, "MART", 1);
    const int april = fx->item(fx->file("PV-4", QDate(2024, 4, 10)), 1, 3);
    fx->part(april, "NİSAN", 1);
    TfrmParcaVergiRapor w;
    w.show();
    w.BitBtn1Click();
    // The default range covers March and not 10 April, so only MART is listed. This is the earlier
    // result that must not survive the failed run.
    QCOMPARE(w.model->rowCount(), 1);
    // The April run fails on its first row.
    fx->db().exec(QStringLiteral("CREATE TRIGGER boom BEFORE INSERT ON VLQ_ParcaVergiRapor "
                                 "BEGIN SELECT RAISE(ABORT, 'boom'); END"));
    w.DateTimePicker1->setDate(QDate(2024, 4, 1));
    w.DateTimePicker2->setDate(QDate(2024, 4, 30));
    // Cleared so that the next check counts the messages of the second run alone.
    fx->ports.dialogs->shown.clear();
    w.BitBtn1Click();
    // Exactly one message: the error, with no completion message after it.
    QCOMPARE(fx->ports.dialogs->shown.size(), 1);
    QVERIFY(fx->ports.dialogs->last().contains(QStringLiteral("boom")));
    // Neither the grid nor the work table holds March's row under April's dates.
    QCOMPARE(w.model->rowCount(), 0);
    QCOMPARE(fx->f.count("VLQ_ParcaVergiRapor", "KullaniciID = 7"), 0);
    // Both buttons must be back in their idle state even though the run ended with an error.
    QVERIFY(w.BitBtn1->isEnabled());
    QVERIFY(!w.SpeedButton1->isEnabled());
    // So nothing is saved as an April file.
    const int asked = fx->ports.files->suggested.size();
    w.BitBtn3Click();
    // An unchanged count shows that the export stopped before asking for a file name.
    QCOMPARE(fx->ports.files->suggested.size(), asked);
    QCOMPARE(fx->ports.dialogs->last(), QStringLiteral("HATA: İşleme esas kayıt bulunamadı! Devam edilemez."));
    w.reject();
}

void TestReportWindows::perPartTaxRepaintsAtFirstAndLastLineOnly()
{
    // Four lines are the useful case: two lie between the first and the last and must not cause a
    // repaint.
    const int item = fx->item(fx->file("PV-5", Day), 1, 4);
    for (const char *part : {"A", "B", "C", "D"})
        fx->part(item, part, 1);
    TfrmParcaVergiRapor w;
    w.show();
    // The steady count stands still: no 50 ms pass between the lines.
    ProgressThrottle::Ticks still;
    // The spy records every change of the bar's value, so the list compared below also reveals any
    // step too many.
    QSignalSpy painted(w.ProgressBar1, &QProgressBar::valueChanged);
    w.BitBtn1Click();
    QList<int> values;
    for (const QList<QVariant> &v : painted)
        values << v.value(0).toInt();
    QCOMPARE(values, (QList<int>{1, 4}));
    QCOMPARE(fx->ports.dialogs->last(), QStringLiteral("İşlem Tamamlandı. Getirilen Kayıt Sayısı: 4"));
    w.reject();
}

void TestReportWindows::dataExtractionRefusals_data()
{
    QTest::addColumn<int>("rights");
    QTest::addColumn<bool>("anyKind");
    QTest::addColumn<QString>("message");
    // The rights are checked first: a kind is chosen here, and still only this message appears.
    QTest::newRow("restricted user") << 0 << true
                                     << "Bu raporu sadece yönetici yetkisine sahip kullanıcılar kullanabilir!";
    QTest::newRow("no kind") << 1 << false << "HATA: Beyanname türü seçimi yapılmamış. Rapor oluşturulamaz.";
    // The database has no files, so an allowed run ends with a count of 0. An empty result is
    // still reported.
    QTest::newRow("the count") << 1 << true << "BİLGİ: Toplam 0 adet kayıt listelenmiştir.";
}

void TestReportWindows::dataExtractionRefusals()
{
    QFETCH(int, rights);
    QFETCH(bool, anyKind);
    QFETCH(QString, message);
    // Set before the click, since the command looks at the user's rights each time the report is
    // asked for.
    fx->f.dm->SuperKullanici = rights;
    TfrmVeriCikart w;
    for (QCheckBox *c : {w.CheckBoxIthalat, w.CheckBoxIhracat, w.CheckBoxAntrepo, w.CheckBoxTransit})
        c->setChecked(anyKind);
    w.BitBtn1Click();
    // The whole list is compared, so a refusal must end the command without a second message.
    QCOMPARE(fx->ports.dialogs->texts(), QStringList{message});
    // Only the last data row may open the statement; both refusals have to come before the
    // database is asked.
    QCOMPARE(w.dataset().isOpen(), rights == 1 && anyKind);
}

void TestReportWindows::regimeReportOfThePreDeclaration()
{
    const int pd = fx->preDeclaration("İTHALAT (IM)", {{"PreDeclarationYear", 2024}});
    // A line without a job order line or regime-specific data. The report must still show it, as
    // the record count of 1 checks.
    fx->add("VLQ_PreDeclarationLine", {{"PreDeclarationID", pd}, {"quantity", 3}});
    // The window takes its pre-declaration from the current row of this shared query, so it has to
    // be open and positioned before the window is shown.
    Dataset &list = fx->f.dm->query("AQVLQ_PreDeclaration");
    list.open();
    list.locate("PreDeclarationID", pd);
    {
        TfrmROBRapor w;
        // Has to be set before show(), because showing decides between running the report at once
        // and offering the criteria.
        w.RaporCagriEkran = 0;
        w.show(); // the criteria hidden, the report at once
        QVERIFY(!w.PanelKriter->isVisible());
        QCOMPARE(w.dataset().recordCount(), 1);
        // The name starts with the number of the pre-declaration. In the general mode further down
        // the typed regime code takes its place.
        QCOMPARE(w.dosyaAdi(), QStringLiteral("VLQ-2024-000001_.xlsx"));
    }
    TfrmROBRapor general;
    general.show();
    QVERIFY(general.PanelKriter->isVisible());
    // The range starts on the first of the month of the fixture's clock.
    QCOMPARE(general.DateTimePicker1->date(), QDate(2024, 3, 1));
    general.BitBtn1Click();
    QCOMPARE(fx->ports.dialogs->last(), QStringLiteral("HATA: Rejim kodu alanı boş olamaz!"));
    // The refusal comes before the statement is opened; with a regime code the same button opens
    // it.
    QVERIFY(!general.dataset().isOpen());
    general.EditRejimKodu->setText("4000");
    general.BitBtn1Click();
    QVERIFY(general.dataset().isOpen());
    QCOMPARE(general.dosyaAdi(), QStringLiteral("4000_.xlsx"));
}

void TestReportWindows::generalQueryFreeProcedures()
{
    TfrmGenelIslemSorgu w;
    QCOMPARE(w.DateTimePicker1->date(), QDate(2024, 3, 1));
    // The regime codes can be typed only under the free choice, which is item 4 of the radio
    // group.
    QVERIFY(!w.MemoRejimKodu->isEnabled());
    w.RGBeyannameler->setItemIndex(4);
    // The handler is called directly after the index is set, because it is what enables or clears
    // the memo for the new kind.
    w.RGBeyannamelerClick();
    QVERIFY(w.MemoRejimKodu->isEnabled());
    w.MemoRejimKodu->setPlainText("X");
    w.BitBtn1Click();
    QCOMPARE(fx->ports.dialogs->last(), QStringLiteral("HATA: Serbest rejim kodu belirlemede \"Rejim Kodu\" alanı boş olamaz!"));
    // The check clears unusable codes in the criteria, and the window has to write that back into
    // the memo.
    QVERIFY(w.MemoRejimKodu->toPlainText().isEmpty());
    const int engine = w.model()->columnOf("MOTOR NO");
    QVERIFY(w.gridView()->isColumnHidden(engine));
    w.MemoRejimKodu->setPlainText("3151");
    w.BitBtn1Click();
    QVERIFY(w.dataset().isOpen());
    // 3151 is a code for which the engine number is shown, so the same column that was hidden
    // before becomes visible after this run.
    QVERIFY(!w.gridView()->isColumnHidden(engine));
    w.RGBeyannameler->setItemIndex(0);
    w.RGBeyannamelerClick();
    // Leaving the free choice empties the codes, so they cannot affect the next run of another
    // kind.
    QVERIFY(w.MemoRejimKodu->toPlainText().isEmpty());
    w.BitBtn1Click();
    QVERIFY(w.gridView()->isColumnHidden(engine));
    // An empty answer stands for a cancelled dialog. The proposed name is recorded all the same,
    // and that is what is checked.
    fx->ports.files->answers.enqueue(QString()); // cancelled
    w.BitBtn2Click();
    QCOMPARE(fx->ports.files->suggested.last(), QStringLiteral("IM_TRIM_01.03.2024_15.03.2024.xlsx"));
}

void TestReportWindows::referenceAreaTabs()
{
    TfrmRASSorgu w;
    w.show();
    w.BitBtn1Click();
    QCOMPARE(fx->ports.dialogs->last(), QStringLiteral("HATA: Gözetim No alanı boş olamaz!"));
    // The keyword counts as a filled field, so the refusal above does not come again.
    w.EditGozetimNo->setText("SERBEST");
    w.BitBtn1Click();
    QVERIFY(w.dataset().isOpen());
    // The document columns hold nothing for a search by surveillance number and are hidden; they
    // appear once the document tab is used.
    QVERIFY(w.gridView()->isColumnHidden(w.model()->columnOf("Belge Kodu")));
    w.PageControl1->setCurrentIndex(2);
    // A reference without a document code is enough for this tab.
    w.MemoBelgeReferansi->setPlainText("R-1");
    w.BitBtn1Click();
    QVERIFY(!w.gridView()->isColumnHidden(w.model()->columnOf("Belge Kodu")));
    QVERIFY(!w.gridView()->isColumnHidden(w.model()->columnOf("surveillanceCertNo")));
    QCOMPARE(w.LabelToplam->text(), QStringLiteral("Toplam dönen kayıt sayısı: 0"));
    fx->ports.files->answers.enqueue(QString());
    w.BitBtn2Click();
    // The name carries the current day of the clock and not the range of the search.
    QCOMPARE(fx->ports.files->suggested.last(), QStringLiteral("RAS_Sorgu_15.03.2024.xlsx"));
}

void TestReportWindows::invoiceReportExport()
{
    // Dated 12 March, inside the default range that begins fifteen days back on 29 February. The
    // amount and the message time are there to check the formats in grid and file.
    fx->add("VLQ_Invoice", {{"InvoiceNo", "FR-1"}, {"invGUID", "GFR1"}, {"InvoiceType", "EX"},
                            {"InvoiceDate", QDateTime(Day.addDays(-3), QTime(0, 0))}, {"grossAmount", 1234.5},
                            {"messageTime", QDateTime(Day, QTime(9, 30))}});
    TfrmFaturaRapor w;
    QCOMPARE(w.DateTimePicker1->date(), Day.addDays(-15));
    QCOMPARE(w.model()->rowCount(), 0); // empty before the first search
    w.BitBtn1Click();
    QCOMPARE(w.model()->rowCount(), 1);
    // The grid shows the amount with a dot for thousands and a comma for decimals, without filling
    // up to two places. The file, checked below, keeps the plain number 1234.5.
    QCOMPARE(w.model()->shown(0, w.model()->columnOf("grossAmount")), QStringLiteral("1.234,5"));
    QCOMPARE(w.model()->shown(0, w.model()->columnOf("messageTime")), QStringLiteral("15.03.2024 09:30:00"));
    const QString file = fx->f.dir.filePath("fatura.xlsx");
    fx->ports.files->answers.enqueue(file);
    w.BitBtn2Click();
    QCOMPARE(fx->ports.files->suggested.last(), QStringLiteral("FaturaRaporu_29.02.2024_15.03.2024.xlsx"));
    QCOMPARE(fx->ports.dialogs->last(), "BİLGİ: Dosyanız " + file + " adıyla kaydedilmiştir.");
    // Reading starts at row 1, so the first entry is the heading and the second the invoice.
    const QList<SheetRow> rows = SpreadsheetReader::rows(file, 1);
    QCOMPARE(rows.size(), 2);
    QVERIFY(!rows[0].cells.contains("InvoiceID")); // the hidden id is not written
    QCOMPARE(rows[1].cells.value(2), QStringLiteral("12.03.2024")); // a date cell
    // The amount is a number shown with two decimals: its cell carries the
    // style whose number format is "#,##0.00".
    const int amount = int(rows[0].cells.indexOf(w.model()->headerData(w.model()->columnOf("grossAmount"),
                                                                        Qt::Horizontal).toString()));
    // indexOf gives -1 for a missing heading, and a cell address built from that would be wrong.
    QVERIFY(amount >= 0);
    const QString styles = partOf(file, "xl/styles.xml");
    // Catches the id under which the workbook declares this number format; the id is chosen by the
    // writer and cannot be assumed.
    const QRegularExpression code(QStringLiteral("<numFmt numFmtId=\"(\\d+)\" formatCode=\"#,##0.00\"/>"));
    const QRegularExpressionMatch fmt = code.match(styles);
    QVERIFY2(fmt.hasMatch(), qPrintable(styles));
    QStringList xfs;
    // A cell's "s" is an index into the cellXfs list only. The file has other lists with xf
    // entries, so the section is cut out before counting.
    const QString cellXfs = styles.section(QStringLiteral("<cellXfs"), 1).section(QStringLiteral("</cellXfs>"), 0, 0);
    static const QRegularExpression xf(QStringLiteral("<xf [^>]*numFmtId=\"(\\d+)\""));
    for (auto it = xf.globalMatch(cellXfs); it.hasNext();)
        xfs << it.next().captured(1);
    // A single letter is enough while the column lies within A to Z, that is up to index 25.
    const QString column = QString(QChar(u'A' + amount));
    // Looks for the cell in row 2, the first below the heading, and demands the raw value 1234.5.
    // An amount written as text would not match.
    const QRegularExpression cell(QStringLiteral("<c r=\"") + column + QStringLiteral("2\" s=\"(\\d+)\"[^>]*><v>1234.5</v>"));
    const QRegularExpressionMatch c = cell.match(partOf(file, "xl/worksheets/sheet1.xml"));
    QVERIFY(c.hasMatch());
    // Follows the cell's style to its xf entry and compares that entry's format id with the one
    // declared for "#,##0.00".
    QCOMPARE(xfs.value(c.captured(1).toInt()), fmt.captured(1));
}

void TestReportWindows::royaltyListCommands()
{
    // days is counted from the fixed day, so -1 has ended and 2 is still running. The unit is left
    // out on purpose for the usage query further down.
    auto add = [&](const QString &gtip, int days, const QString &guid) {
        fx->add("VLQ_RoyaltiLisans", {{"GTIP", gtip}, {"SURESONU", QDateTime(Day.addDays(days), QTime(0, 0))}, {"ISIBITTI", 0},
                                      {"YUKLEMEGUID", guid}, {"BELGEKODU", "0531"}, {"TPSBELGENO", "T/1"}});
    };
    add("8703", -1, "G1");
    add("8704", 0, "G1");
    add("8705", 2, "G2");
    TfrmRoyaltiLisans w;
    // Replaces the opening of further windows with nothing, so that no modal dialog holds up the
    // test.
    w.showWindow = [](QDialog &) {};
    QCOMPARE(w.model()->rowCount(), 3);
    fx->ports.dialogs->answers.enqueue(true);
    w.BitBtn7Click();
    QCOMPARE(fx->ports.dialogs->texts().first(),
             QStringLiteral("15.03.2024 Tarihi itibariyle süre sonu gelmiş Royalti Lisans belgeleri otomatik olarak kapatılsın mı?"));
    // The licences ending on 14 and 15 March are closed: one that ends today already counts as
    // ended. The one of 17 March stays open.
    QCOMPARE(fx->f.count("VLQ_RoyaltiLisans", "ISIBITTI = 1"), 2);
    w.BitBtn5Click(); // "Sadece açıklar"
    QCOMPARE(w.model()->rowCount(), 1);
    // The usage query needs the licence's unit.
    w.gridView()->setCurrentIndex(w.model()->index(0, 0));
    w.TovanBeyannameleri1Click();
    QCOMPARE(fx->ports.dialogs->last(),
             QStringLiteral("HATA: Tovan kullanım sorgusu yapabilmek için Belge Kodu, TPS Belge No, GTIP ve Miktar Birimi "
                            "bilgileri dolu olmalıdır."));
    // The pop-up's captions and the deletion of an upload.
    w.PopupMenu1Popup();
    // The caption is filled in when the menu pops up, with the GUID of the current row.
    QCOMPARE(w.YklemeGUIDinesahiptmkaytlarsil1->text(), QStringLiteral("G2 Yükleme GUID'ine sahip tüm kayıtları sil"));
    // Without full rights the deletion is refused, and no answer is queued because no question may
    // come.
    fx->f.dm->SuperKullanici = 0;
    w.YklemeGUIDinesahiptmkaytlarsil1Click();
    QCOMPARE(fx->ports.dialogs->last(), QStringLiteral("HATA: Bu işlemi yapabilmek için TAM YETKİLİ KULLANICI olmanız gerekir!"));
    fx->f.dm->SuperKullanici = 1;
    fx->ports.dialogs->answers.enqueue(true);
    w.YklemeGUIDinesahiptmkaytlarsil1Click();
    QCOMPARE(fx->ports.dialogs->last(), QStringLiteral("BİLGİ: G2 yükleme GUID'e sahip tüm kayıtlar silinmiştir."));
    // Only the one licence of G2 is deleted. The two of G1 are still in the table but closed, so
    // the list of open ones is empty.
    QCOMPARE(fx->f.count("VLQ_RoyaltiLisans"), 2);
    QCOMPARE(w.model()->rowCount(), 0);
}

void TestReportWindows::royaltyImportButton()
{
    TfrmRoyaltiLisans w;
    w.showWindow = [](QDialog &) {};
    const QString good = fx->f.dir.filePath("lisans.xlsx");
    const QString bad = fx->f.dir.filePath("bozuk.xlsx");
    // The second row has no unit and is skipped, which gives the counts 1 added and 1 skipped
    // without stopping the import.
    writeTestSheet(good, {{"Firma", "GTIP", "Tanım", "Kod", "TPS", "Tarih", "Birim", "Tutar", "Döviz", "Süre Sonu"},
                          {"F1", "8703", "PARÇA", "0531", "TPS/1", "01.02.2024", "ADET", "10", "EUR", ""},
                          {"F2", "8704", "PARÇA", "0531", "TPS/2", "01.02.2024", "", "10", "EUR", ""}});
    // 31 February does not exist, so the date cannot be read and the whole file is refused, unlike
    // a row that merely lacks its unit.
    writeTestSheet(bad, {{"Firma", "GTIP", "Tanım", "Kod", "TPS", "Tarih", "Birim", "Tutar", "Döviz", "Süre Sonu"},
                         {"F9", "9001", "PARÇA", "0531", "TPS/9", "31.02.2024", "KG", "10", "EUR", ""}});
    // A clean file: the counts are told and the list shows the new licence.
    fx->ports.files->answers.enqueue(good);
    fx->ports.dialogs->answers.enqueue(true);
    w.BitBtn4Click();
    QCOMPARE(fx->ports.dialogs->last(), QStringLiteral("BİLGİ: Yükleme tamamlandı. Eklenen: 1, güncellenen: 0, atlanan: 1"));
    QCOMPARE(w.model()->rowCount(), 1);
    QVERIFY(w.BitBtn4->isEnabled() && w.BitBtn3->isEnabled());
    // A file that does not read, after delete first: the error is shown,
    // the old licence stays and the buttons are enabled again.
    w.CheckBoxSil->setChecked(true);
    fx->ports.files->answers.enqueue(bad);
    fx->ports.dialogs->answers.enqueue(true);
    w.BitBtn4Click();
    // Row 2 is the first row of data, as the heading is counted as row 1.
    QVERIFY2(fx->ports.dialogs->last().startsWith(QStringLiteral("HATA: Dosyanın 2. satırında")),
             qPrintable(fx->ports.dialogs->last()));
    QCOMPARE(fx->f.count("VLQ_RoyaltiLisans"), 1);
    QCOMPARE(w.model()->rowCount(), 1);
    QVERIFY(w.BitBtn4->isEnabled() && w.BitBtn3->isEnabled());
}

void TestReportWindows::listImportCannotBeCutOff_data()
{
    // The three list windows share this test. Each row brings a small sheet that its window
    // accepts completely, so the final message is the same everywhere.
    QTest::addColumn<QString>("window");
    QTest::addColumn<QList<QVariantList>>("sheet");
    QTest::addColumn<QString>("done");
    QTest::newRow("royalty licences")
        << "TfrmRoyaltiLisans"
        << QList<QVariantList>{{"Firma", "GTIP", "Tanım", "Kod", "TPS", "Tarih", "Birim", "Tutar", "Döviz", "Süre Sonu"},
                               {"F1", "8703", "PARÇA", "0531", "TPS/1", "01.02.2024", "ADET", "10", "EUR", ""}}
        << "BİLGİ: Yükleme tamamlandı. Eklenen: 1, güncellenen: 0, atlanan: 0";
    QTest::newRow("exporter declarations")
        << "TfrmIhrBeyan" << QList<QVariantList>{{"İrsaliye", "Parça"}, {"IRS-1", "P-1"}}
        << "BİLGİ: Yükleme tamamlandı. Eklenen: 1, güncellenen: 0, atlanan: 0";
    QTest::newRow("export control") << "TfrmIhracatKontrol" << QList<QVariantList>{{"Parça", "Tanım"}, {"P-1", "VİDA"}}
                                    << "BİLGİ: Yükleme tamamlandı. Eklenen: 1, güncellenen: 0, atlanan: 0";
}

void TestReportWindows::listImportCannotBeCutOff()
{
    QFETCH(QString, window);
    QFETCH(QList<QVariantList>, sheet);
    QFETCH(QString, done);
    // Owns the window through its base class. The command, the first-row field and the close
    // button are taken from the concrete type beforehand, as the base pointer does not offer them.
    std::unique_ptr<ReportWindow> w;
    std::function<void()> import;
    QLineEdit *firstRow = nullptr;
    QPushButton *close = nullptr;
    if (window == u"TfrmRoyaltiLisans") {
        auto *r = new TfrmRoyaltiLisans;
        import = [r] { r->BitBtn4Click(); };
        firstRow = r->EditIlkSatir;
        close = r->BitBtn3;
        w.reset(r);
    } else {
        // The cast gives both branches of the conditional one common pointer type, which C++ needs
        // here.
        TIhrListeWindow *l = window == u"TfrmIhrBeyan" ? static_cast<TIhrListeWindow *>(new TfrmIhrBeyan)
                                                      : new TfrmIhracatKontrol;
        import = [l] { l->BitBtn4Click(); };
        firstRow = l->EditIlkSatir;
        close = l->BitBtn3;
        w.reset(l);
    }
    w->show();
    const QString file = fx->f.dir.filePath("liste.xlsx");
    writeTestSheet(file, sheet);

    // A first row that is not a whole number is refused before anything is read.
    firstRow->setText(QStringLiteral("x"));
    fx->ports.files->answers.enqueue(file);
    fx->ports.dialogs->answers.enqueue(true);
    import();
    // The typed text is quoted in the message. The field is then set to 2, so that the next run
    // passes over the heading.
    QCOMPARE(fx->ports.dialogs->last(), QStringLiteral("'x' geçerli bir tam sayı değildir."));
    firstRow->setText(QStringLiteral("2"));

    // Escape and the close box while the rows are read leave the window as it is.
    bool stayed = false, locked = false;
    // import() does not return until the file is read, so this lambda can run only when the import
    // lets events through. If it never ran, stayed and locked would keep false and the test would
    // fail.
    QTimer::singleShot(0, w.get(), [&] {
        QTest::keyClick(w.get(), Qt::Key_Escape);
        w->close();
        stayed = w->isVisible();
        locked = !close->isEnabled();
    });
    fx->ports.files->answers.enqueue(file);
    fx->ports.dialogs->answers.enqueue(true);
    import();
    // Checked here and not in the lambda, because a failing QVERIFY only returns from the function
    // it stands in.
    QVERIFY(stayed);
    QVERIFY(locked);
    QVERIFY(w->isVisible());
    QCOMPARE(fx->ports.dialogs->last(), done);
    // The lock ends with the import; otherwise the window could no longer be closed.
    QVERIFY(close->isEnabled());
    // Afterwards the window closes as usual.
    QTest::keyClick(w.get(), Qt::Key_Escape);
    QVERIFY(!w->isVisible());
}

void TestReportWindows::exporterDeclarationGridEdits()
{
    TfrmIhrBeyan w;
    QCOMPARE(w.model()->rowCount(), 0);
    // The navigator's buttons are looked up by object name, so renaming them in the window breaks
    // these tests.
    w.findChild<QToolButton *>("NavEkle")->click();
    QVERIFY(w.model()->setData(w.model()->index(0, w.model()->columnOf("PARCANO")), QStringLiteral("P-1")));
    w.findChild<QToolButton *>("NavKaydet")->click();
    // The new row is stored with ISIBITTI = 0 although only PARCANO was typed.
    QCOMPARE(fx->f.count("VLQ_IhrBeyan", "ISIBITTI = 0"), 1);
    QCOMPARE(w.model()->rowCount(), 1);
    const QModelIndex date = w.model()->index(0, w.model()->columnOf("IHRBEYANTARIHI"));
    QVERIFY(w.model()->flags(date) & Qt::ItemIsEditable);
    QVERIFY(w.model()->setData(date, QStringLiteral("14.03.2024")));
    // There is no month 13, so the edit is refused. The last check of this block reads 14 March
    // from the table, so the refused text has not replaced it.
    QVERIFY(!w.model()->setData(date, QStringLiteral("14/13/2024")));
    QVERIFY(w.model()->setData(w.model()->index(0, w.model()->columnOf("IRSALIYENO")), QStringLiteral("IRS-7")));
    // Read from the table without pressing save: an edit to an existing row is written at once,
    // while a new row waits for the save button.
    QCOMPARE(fx->db().scalar("SELECT IRSALIYENO FROM VLQ_IhrBeyan").toString(), QStringLiteral("IRS-7"));
    QCOMPARE(Database::parseDateTime(fx->db().scalar("SELECT IHRBEYANTARIHI FROM VLQ_IhrBeyan")).date(), QDate(2024, 3, 14));

    TfrmIhracatKontrol control;
    control.show();
    const QModelIndex code = control.model()->index(0, 0);
    QVERIFY(!(control.model()->flags(control.model()->index(0, 0)) & Qt::ItemIsEditable)); // read-only at showing
    Q_UNUSED(code)
    control.AdvSmoothSlider1->setChecked(true);
    // This window starts read-only, and the switch turns on the update mode. Only then is the
    // inserted row open for typing.
    QCOMPARE(control.AdvSmoothSlider1->text(), QStringLiteral("Güncelleme Modu"));
    control.findChild<QToolButton *>("NavEkle")->click();
    QVERIFY(control.model()->flags(control.model()->index(0, 0)) & Qt::ItemIsEditable);
}

void TestReportWindows::navigatorInsertWritesOnlyOnSave_data()
{
    // The field of each row is a text column that is typed into a new record, so one value suits
    // all three tables.
    QTest::addColumn<QString>("window");
    QTest::addColumn<QString>("table");
    QTest::addColumn<QString>("field");
    QTest::newRow("royalty licences") << "TfrmRoyaltiLisans" << "VLQ_RoyaltiLisans" << "GTIP";
    QTest::newRow("exporter declarations") << "TfrmIhrBeyan" << "VLQ_IhrBeyan" << "IRSALIYENO";
    QTest::newRow("export control") << "TfrmIhracatKontrol" << "VLQ_IhrKontrol" << "PARCAKODU";
}

void TestReportWindows::navigatorInsertWritesOnlyOnSave()
{
    QFETCH(QString, window);
    QFETCH(QString, table);
    QFETCH(QString, field);
    std::unique_ptr<ReportWindow> w;
    // Stays null for the exporter declarations, which can be edited without a mode switch; the
    // other two have to be switched first.
    QPushButton *mode = nullptr;
    if (window == u"TfrmRoyaltiLisans") {
        auto *r = new TfrmRoyaltiLisans;
        mode = r->AdvSmoothSlider1;
        w.reset(r);
    } else if (window == u"TfrmIhrBeyan") {
        w.reset(new TfrmIhrBeyan);
    } else {
        auto *c = new TfrmIhracatKontrol;
        mode = c->AdvSmoothSlider1;
        w.reset(c);
    }
    w->show();
    if (mode)
        mode->setChecked(true);
    ReportModel *m = w->model();
    // Finds the button by name at each click. The name must exist in the window, as the result is
    // used directly.
    auto click = [&](const char *name) { w->findChild<QToolButton *>(QString::fromLatin1(name))->click(); };

    // "+" shows a new row; cancel takes it away and nothing was written.
    click("NavEkle");
    QCOMPARE(m->rowCount(), 1);
    // The row exists only in the grid so far, so cancelling needs nothing to be deleted from the
    // table.
    QCOMPARE(fx->f.count(table), 0);
    click("NavVazgec");
    QCOMPARE(m->rowCount(), 0);
    QCOMPARE(fx->f.count(table), 0);

    // A typed new row is written on save.
    click("NavEkle");
    QVERIFY(m->setData(m->index(0, m->columnOf(field)), QStringLiteral("KOD-1")));
    // The typed text already shows in the grid while the table is still empty: the model keeps the
    // new row's values until it is saved.
    QCOMPARE(m->shown(0, m->columnOf(field)), QStringLiteral("KOD-1"));
    QCOMPARE(fx->f.count(table), 0);
    click("NavKaydet");
    QCOMPARE(fx->f.count(table), 1);
    // Column and table names cannot be bound as values, so they are put into the text; both come
    // from the data rows above.
    QCOMPARE(fx->db().scalar(QStringLiteral("SELECT %1 FROM %2").arg(field, table)).toString(), QStringLiteral("KOD-1"));
    // After saving, the stored row takes the place of the new one and must not appear next to it.
    QCOMPARE(m->rowCount(), 1);
    QCOMPARE(m->shown(0, m->columnOf(field)), QStringLiteral("KOD-1"));
    w->reject();
}

// This source has its own main(), so it builds into a test program separate from the query tests.
QTEST_MAIN(TestReportWindows)
#include "tst_reportwindows.moc"
