/*
 * Sets up the performance window and fills it in two steps that share one number. The query
 * button, a click on a type and the first show all lead to BitBtn2Click, which stores the period's
 * average in m_average and then loads the rows. The calculated fields are built on that same
 * shared value, and the row colour is read back from one of them. The average under the grid is
 * worked out separately, from the listed rows. The two save buttons work on the grid as it stands
 * and run no query.
 */
#include "reports/formPerfReport.h"

#include "core/datamodule.h"
#include "core/entry/radiogroup.h"
#include "core/fonksiyonlar_db.h"
#include "core/ports/ports.h"
#include "reports/gridpdf.h"
#include "reports/reportui.h"

#include <QDateEdit>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QTableView>
#include <QToolButton>
#include <QVBoxLayout>

TfrmPerfReport::TfrmPerfReport(QWidget *owner)
    : ReportWindow(owner, QStringLiteral("frmPerfReport"), QStringLiteral("Performans Raporu"),
                   {textCol("preDeclarationNoStr", QStringLiteral("Ön Beyanname No")),
                    timeCol("CreateTime", QStringLiteral("Oluşturulma Zamanı")), textCol("TESCILNO", QStringLiteral("Tescil No")),
                    timeCol("KAYITZAMANI", QStringLiteral("Tescil Zamanı")),
                    timeCol("MessageTime", QStringLiteral("Tamamlanma Zamanı")),
                    textCol("personelAdiStr", QStringLiteral("Sorumlu Personel")),
                    ReportColumn{QStringLiteral("harcananZamanStr"), QStringLiteral("Harcanan Zaman"),
                                 ReportColumn::Kind::Number, true},
                    textCol("harcananSureStr", QStringLiteral("Harcanan Toplam Zaman")),
                    textCol("avaragePlus", QStringLiteral("Ortalama"))})
{
    setWindowFlag(Qt::WindowMaximizeButtonHint, false);
    // The provider is handed the shared pointer, not the number, so it can see each average that
    // BitBtn2Click writes later. Assign through the pointer; putting a new one in m_average would
    // leave the provider on the old value.
    m_ds->setCalcProvider(PerfRapor::hesaplananlar(m_average));
    // The test is on the exact text, so rewording that result in the calculated field would end
    // the red rows without any error. The invalid QColor() stands for a row with no colour of its
    // own.
    m_model->setRowColour([this](int row) {
        return m_model->value(row, QStringLiteral("avaragePlus")).toString() == u"Zayıf Performans" ? QColor(Qt::red)
                                                                                                   : QColor();
    });

    auto *criteria = new QGroupBox(this);
    auto *cl = new QHBoxLayout(criteria);
    DateTimePicker1 = ReportUi::date(criteria, QStringLiteral("DateTimePicker1"), {});
    DateTimePicker2 = ReportUi::date(criteria, QStringLiteral("DateTimePicker2"), {});
    auto *reset = ReportUi::resetButton(criteria);
    cl->addLayout(ReportUi::dateRow(criteria, DateTimePicker1, DateTimePicker2, reset));
    // kriter() passes the chosen index on as the type, so the order of PerfRapor::tipler() has to
    // agree with the PerfRapor type values.
    RadioGroup1 = new RadioGroup(QStringLiteral("RadioGroup1"), QString(), PerfRapor::tipler(), PerfRapor::Tumu, criteria);
    cl->addSpacing(12);
    cl->addWidget(RadioGroup1);
    BitBtn2 = ReportUi::button(criteria, QStringLiteral("BitBtn2"), QStringLiteral("Sorgula"));
    BitBtn2->setMinimumSize(90, 32);
    cl->addWidget(BitBtn2);
    cl->addStretch();

    LabelOrtalama = new QLabel(this);
    LabelOrtalama->setObjectName(QStringLiteral("LabelOrtalama"));
    auto *average = new QHBoxLayout;
    auto *caption = new QLabel(QStringLiteral("Harcanan Toplam Zamanın Ortalama  Değeri : "), this);
    QFont b = caption->font();
    b.setBold(true);
    caption->setFont(b);
    LabelOrtalama->setFont(b);
    average->addWidget(caption);
    average->addWidget(LabelOrtalama);
    average->addStretch();

    BitBtn1 = ReportUi::button(this, QStringLiteral("BitBtn1"), QStringLiteral("Excel Dosyası Olarak Kaydet"));
    BitBtn4 = ReportUi::button(this, QStringLiteral("BitBtn4"), QStringLiteral("PDF Dosyası Olarak Kaydet"));
    BitBtn3 = ReportUi::button(this, QStringLiteral("BitBtn3"), QStringLiteral("&Kapat"));
    auto *buttons = new QHBoxLayout;
    buttons->addWidget(BitBtn1);
    buttons->addWidget(BitBtn4);
    buttons->addStretch();
    buttons->addWidget(BitBtn3);

    auto *root = new QVBoxLayout(this);
    root->addWidget(criteria);
    root->addWidget(m_grid, 1);
    root->addLayout(average);
    root->addLayout(buttons);

    resetDates();
    connect(reset, &QToolButton::clicked, this, &TfrmPerfReport::resetDates);
    connect(RadioGroup1, &RadioGroup::clicked, this, &TfrmPerfReport::BitBtn2Click);
    connect(BitBtn2, &QPushButton::clicked, this, &TfrmPerfReport::BitBtn2Click);
    connect(BitBtn1, &QPushButton::clicked, this, &TfrmPerfReport::BitBtn1Click);
    connect(BitBtn4, &QPushButton::clicked, this, &TfrmPerfReport::BitBtn4Click);
    connect(BitBtn3, &QPushButton::clicked, this, &QDialog::reject);
    resize(1100, 640);
}

// Only the first show runs the query. The flag is set beforehand, so a further show event during
// the query does not start a second one, and a failed first query is repeated only by a click.
void TfrmPerfReport::showEvent(QShowEvent *event)
{
    ReportWindow::showEvent(event);
    if (m_shown)
        return;
    m_shown = true;
    BitBtn2Click();
}

// Goes back ten days from today: on 15 March the range is 5 March to 15 March.
void TfrmPerfReport::resetDates()
{
    const QDate today = Ports::clock().today();
    DateTimePicker1->setDate(today.addDays(-10));
    DateTimePicker2->setDate(today);
}

PerfRapor::Kriter TfrmPerfReport::kriter() const
{
    PerfRapor::Kriter k;
    k.baslangic = DateTimePicker1->date();
    k.bitis = DateTimePicker2->date();
    // With no type chosen the index is negative, and the query then covers all types.
    k.tip = RadioGroup1->itemIndex() < 0 ? PerfRapor::Tumu : RadioGroup1->itemIndex();
    return k;
}

void TfrmPerfReport::BitBtn2Click()
{
    const PerfRapor::Kriter k = kriter();
    try {
        WaitCursor wait;
        // The average is written before the rows are fetched, so the calculated fields of the new
        // rows find it in place. When there is no average for the period, the earlier value stays,
        // which is 0 before the first result.
        if (const auto avg = PerfRapor::ortalama(DM1->TovanDB, k))
            *m_average = *avg;
    } catch (const std::exception &e) {
        ReportUi::reportError(e);
        return;
    }
    if (!runQuery(PerfRapor::raporSorgusu(k)))
        return;
    // The footer's average of the listed rows.
    double sum = 0;
    // Counts only rows that have an elapsed time, so unfinished ones do not pull the average down:
    // 2, null and 4 give 6 / 2 = 3, not 2.
    int n = 0;
    for (int r = 0; r < m_ds->recordCount(); ++r) {
        const QVariant v = m_ds->value(r, QStringLiteral("harcananZamanStr"));
        if (v.isNull())
            continue;
        sum += v.toDouble();
        ++n;
    }
    // With no timed row the label is emptied, which also avoids a division by zero.
    LabelOrtalama->setText(n > 0 ? PerfRapor::harcananSure(sum / n) : QString());
    // Writing through the shared pointer sends no model signal, so the repaint is asked for here.
    m_grid->viewport()->update();
}

void TfrmPerfReport::BitBtn1Click()
{
    ReportUi::exportGrid(m_grid, QStringLiteral("Performans Raporu Excel'e Çıkar"),
                         QStringLiteral("Performans_") + ReportUi::shortDate(Ports::clock().today()) + QStringLiteral(".xlsx"));
}

void TfrmPerfReport::BitBtn4Click()
{
    const QString file = Ports::files().saveFile(QStringLiteral("Rapor"), QStringLiteral("Performans.pdf"),
                                                 QStringLiteral("PDF Dosyaları (*.pdf)"));
    if (file.isEmpty())
        return;
    // The ending is compared without regard to case: "Rapor.PDF" is kept, "Rapor" becomes
    // "Rapor.pdf".
    const QString target = file.endsWith(QStringLiteral(".pdf"), Qt::CaseInsensitive) ? file : file + QStringLiteral(".pdf");
    GridPdfOptions o;
    o.title = QStringLiteral("Performans Raporu");
    o.documentTitle = QStringLiteral("Performans");
    o.pdfCreator = QStringLiteral("QJV");
    o.creator = DM1->KullaniciADI;
    try {
        // Lives inside the try block, so it is destroyed before the handler reports an error.
        WaitCursor wait;
        writeGridPdf(target, *m_grid, o);
    } catch (const std::exception &e) {
        ReportUi::reportError(e);
    }
}
