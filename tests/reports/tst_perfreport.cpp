// The performance report: the elapsed-time text, the average of the period
// and the marks, the type filter, and the PDF document read back with
// pdftotext.

#include "reports/formPerfReport.h"
#include "reports/perfreport.h"
#include "tests/reports/reportfixture.h"

#include <QLabel>
#include <QProcess>
#include <QStandardPaths>
#include <QTableView>
#include <QTest>

namespace {
// The fixed "today" of these tests. Periods and creation times are counted back from it, so the
// results do not change with the real date.
const QDate Day(2024, 3, 15);
}

class TestPerfReport : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void elapsedText_data();
    void elapsedText();
    void averageAndMarks();
    void windowPdfAndSpreadsheet();

private:
    // A pre-declaration of the type created at the time, with its broker-fee
    // message sent at the other time; approved: its declaration has an approved answer.
    int declared(ReportFixture &fx, const QString &type, const QDateTime &created, const QDateTime &sent, bool approved);
};

// Each expected text begins with a space, which is part of what harcananSure returns.
void TestPerfReport::elapsedText_data()
{
    QTest::addColumn<QDateTime>("from");
    QTest::addColumn<QDateTime>("to");
    QTest::addColumn<QString>("expected");
    // 54.5 hours, so 2.2708 days: the whole part gives 2 and the remaining 6.5 hours give
    // 06:30:00.
    QTest::newRow("1 March 09:00 to 3 March 15:30")
        << QDateTime(QDate(2024, 3, 1), QTime(9, 0)) << QDateTime(QDate(2024, 3, 3), QTime(15, 30))
        << " 2 gün, 06:30:00 saat";
    // 59 seconds are about 0.00068 of a day. A conversion that cuts the fraction down could lose
    // the last second here.
    QTest::newRow("under a day") << QDateTime(QDate(2024, 3, 1), QTime(9, 0)) << QDateTime(QDate(2024, 3, 1), QTime(9, 0, 59))
                                 << " 0 gün, 00:00:59 saat";
    // Days are not folded into months: 30 days to 31 January and 10 more make 40.
    QTest::newRow("over a month") << QDateTime(QDate(2024, 1, 1), QTime(0, 0)) << QDateTime(QDate(2024, 2, 10), QTime(23, 59))
                                  << " 40 gün, 23:59:00 saat";
}

void TestPerfReport::elapsedText()
{
    QFETCH(QDateTime, from);
    QFETCH(QDateTime, to);
    QFETCH(QString, expected);
    // harcananSure takes days as a fraction, hence the division by the milliseconds of a day. The
    // times are local, so a row spanning a daylight-saving change would come out an hour off.
    QCOMPARE(PerfRapor::harcananSure(double(from.msecsTo(to)) / 86400000.0), expected);
}

// Builds the chain the report walks: file, optional approved answer, pre-declaration, message and
// the relation that ties the two last. Returns the id of the pre-declaration. The file reference
// comes from the day, hour and minute of creation, so calls with the same time repeat it.
int TestPerfReport::declared(ReportFixture &fx, const QString &type, const QDateTime &created, const QDateTime &sent,
                             bool approved)
{
    const int file = fx.file(QStringLiteral("PERF-%1").arg(created.toString("ddHHmm")), created.date());
    // The answer is dated one day after creation whatever the sending time is. A message sent
    // after three days still has to count as three, which shows that the time runs to the message
    // and not to the answer.
    if (approved)
        fx.add("DOSYACEVAP", {{"DOSYAID", file}, {"ONAYLI", 1}, {"KAYITZAMANI", created.addDays(1)}});
    const int pd = fx.preDeclaration(type, {{"CreateTime", created}, {"TovanDosyaID", file}, {"SorumluPersonelID", 3}});
    const int m = fx.add("VLQ_Message", {{"MessageTime", sent}, {"ActionCode", "CBFEE"}, {"Status", 1}});
    // Without this row nothing links the message to its pre-declaration, as the message itself
    // carries no record id.
    fx.add("VLQ_MessageRelation", {{"MessageID", m}, {"RelationType", "DECL"}, {"RelationRecordId", pd}});
    return pd;
}

void TestPerfReport::averageAndMarks()
{
    ReportFixture fx;
    fx.add("KULLANICI", {{"KULLANICIID", 3}, {"ADISOYADI", "AYŞE YILMAZ"}});
    // Ten days up to Day. The records start five days before Day and their last message goes out
    // two days before it, so they all fall inside.
    PerfRapor::Kriter k{Day.addDays(-10), Day, PerfRapor::Tumu};
    // The result is empty rather than zero when there is nothing to average, so a caller must test
    // it before dereferencing.
    QVERIFY(!PerfRapor::ortalama(fx.db(), k)); // a period without messages
    const QDateTime t(Day.addDays(-5), QTime(9, 0));
    declared(fx, "9999", t, t.addSecs(3600 * 24), true);      // 1 day
    declared(fx, "İTHALAT (IM)", t, t.addSecs(3600 * 72), true); // 3 days
    // With this one the average is (1 + 3 + 2) / 3 = 2.0; without it the sum would be 4 / 2, also
    // 2.0. The type filter further down tells the two apart.
    declared(fx, "9999", t, t.addSecs(3600 * 48), false);     // 2 days, no approved answer
    // The average takes every broker-fee message, also without an approved answer.
    QCOMPARE(*PerfRapor::ortalama(fx.db(), k), 2.0);
    // The marks are calculated against this value: 1 day is below 2.0 and gives "İyi Performans",
    // 3 days are above it and give "Zayıf Performans".
    auto average = std::make_shared<double>(2.0);
    Dataset ds(fx.db(), "perf");
    ds.setCalcProvider(PerfRapor::hesaplananlar(average));
    const BuiltQuery q = PerfRapor::raporSorgusu(k);
    ds.setSql(q.sql);
    ds.open(q.binds);
    QCOMPARE(ds.recordCount(), 2); // the list only those with an approved answer
    QStringList got;
    for (int r = 0; r < ds.recordCount(); ++r)
        got << ds.value(r, "harcananSureStr").toString() + "|" + ds.value(r, "avaragePlus").toString() + "|"
                   + ds.value(r, "personelAdiStr").toString();
    // Sorted so that the comparison does not depend on the row order of the query.
    got.sort();
    QCOMPARE(got, (QStringList{" 1 gün, 00:00:00 saat|İyi Performans|AYŞE YILMAZ",
                               " 3 gün, 00:00:00 saat|Zayıf Performans|AYŞE YILMAZ"}));
    // Leaves the 1-day and the unapproved 2-day record: (1 + 2) / 2 = 1.5. Were the unapproved one
    // dropped, this would be 1.0.
    k.tip = 3; // "9999"
    QCOMPARE(*PerfRapor::ortalama(fx.db(), k), 1.5);
}

void TestPerfReport::windowPdfAndSpreadsheet()
{
    if (QStandardPaths::findExecutable("pdftotext").isEmpty())
        QSKIP("pdftotext (poppler-utils) is not installed");
    ReportFixture fx;
    // No period is set on the window in this test, so its own default has to take in records
    // created five days before this clock.
    fx.ports.clock->value = QDateTime(Day, QTime(12, 0));
    const QDateTime t(Day.addDays(-5), QTime(9, 0));
    declared(fx, "9999", t, t.addSecs(3600 * 24), true);
    // 1800 seconds over three days, so that the average is not a whole number of days.
    declared(fx, "İTHALAT (IM)", t, t.addSecs(3600 * 72 + 1800), true);

    TfrmPerfReport w;
    w.show(); // showing runs the query
    QCOMPARE(w.dataset().recordCount(), 2);
    // The half hour is shared by two records: 2 days and 900 seconds, which the label shows as
    // 00:15:00.
    QCOMPARE(w.PDate(), 2.0 + 1800.0 / 86400.0 / 2);
    QCOMPARE(w.LabelOrtalama->text(), QStringLiteral(" 2 gün, 00:15:00 saat"));
    // Weak performances are drawn in red.
    int red = 0;
    // A row without a colour of its own yields a default brush, which is black, and is not
    // counted.
    for (int r = 0; r < w.model()->rowCount(); ++r)
        if (w.model()->data(w.model()->index(r, 0), Qt::ForegroundRole).value<QBrush>().color() == Qt::red)
            ++red;
    QCOMPARE(red, 1);

    const QString pdf = fx.f.dir.filePath("Performans.pdf");
    // The file question is answered from this queue, so the path must be in it before the click.
    fx.ports.files->answers.enqueue(pdf);
    w.BitBtn4Click();
    QVERIFY(QFile::exists(pdf));
    QProcess p;
    // The final "-" sends the text to standard output, and -layout keeps the cells of a table row
    // on one line.
    p.start("pdftotext", {"-layout", pdf, "-"});
    QVERIFY(p.waitForFinished(30000));
    const QString text = QString::fromUtf8(p.readAllStandardOutput());
    QVERIFY2(text.contains("Performans Raporu"), qPrintable(text));
    QVERIFY(text.contains("Ön Beyanname No"));
    QVERIFY2(text.contains("VLQ-2024-000002") && text.contains("3 gün, 00:30:00 saat") && text.contains("Zayıf Performans"),
             qPrintable(text));
    QVERIFY(text.contains("Deneme Kullanıcı")); // the creator in the footer
    QProcess info;
    info.start("pdfinfo", {pdf});
    // pdfinfo is optional: if it cannot start or fails, the checks of the metadata are passed over
    // and the test goes on.
    if (info.waitForFinished(30000) && info.exitCode() == 0) {
        const QString meta = QString::fromUtf8(info.readAllStandardOutput());
        QVERIFY(meta.contains(QRegularExpression("Title:\\s+Performans")));
        QVERIFY(meta.contains(QRegularExpression("Creator:\\s+QJV")));
        // A4 lying on its side, in points. 841 and 842 are both accepted because the width is
        // 841.89 and may be rounded.
        QVERIFY2(meta.contains(QRegularExpression("Page size:\\s+84[12](\\.\\d+)? x 595")), qPrintable(meta));
    }

    // The spreadsheet of the same rows.
    const QString xlsx = fx.f.dir.filePath("Performans.xlsx");
    fx.ports.files->answers.enqueue(xlsx);
    w.BitBtn1Click();
    QVERIFY(QFile::exists(xlsx));
    QCOMPARE(fx.ports.dialogs->last(), "BİLGİ: Dosyanız " + xlsx + " adıyla kaydedilmiştir.");
    // Both questions in the order of the clicks, the PDF first.
    QCOMPARE(fx.ports.files->asked, (QStringList{"Rapor", "Performans Raporu Excel'e Çıkar"}));
}

// The class with Q_OBJECT is declared in this .cpp, so the moc output has to be included after it.
QTEST_MAIN(TestPerfReport)
#include "tst_perfreport.moc"
