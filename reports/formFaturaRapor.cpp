/*
 * Lets the user search invoices by date range and type and export the result. The controls hold
 * the criteria: kriter() reads them on each search, FaturaSorgu::faturaRapor turns them into a
 * query and the inherited runQuery runs it for the grid. Nothing is searched when the window
 * opens; the constructor only sets the starting dates and connects the buttons.
 */
#include "reports/formFaturaRapor.h"

#include "core/entry/radiogroup.h"
#include "core/ports/ports.h"
#include "reports/reportui.h"

#include <QDateEdit>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QPushButton>
#include <QTableView>
#include <QToolButton>
#include <QVBoxLayout>

// The column names given to the base class are those in the SELECT of FaturaSorgu::faturaRapor. A
// column renamed or added on one side has to be changed on the other as well.
TfrmFaturaRapor::TfrmFaturaRapor(QWidget *owner)
    : ReportWindow(owner, QStringLiteral("frmFaturaRapor"), QStringLiteral("Fatura Rapor"),
                   {ReportColumn{"InvoiceID", {}, ReportColumn::Kind::Integer, true}, textCol("InvoiceType", QStringLiteral("Tipi")),
                    textCol("InvoiceNo", QStringLiteral("Fatura No")), dateCol("InvoiceDate", QStringLiteral("Fatura Tarihi")),
                    textCol("invGUID", QStringLiteral("Fatura GUID")),
                    timeCol("messageTime", QStringLiteral("Fatura Geliş Zamanı")),
                    textCol("invCreator", QStringLiteral("Fatura Oluşturan")),
                    textCol("operationGroup", QStringLiteral("Operasyon Grubu")),
                    numberCol("gWeight", QStringLiteral("Brüt Ağırlık")), numberCol("nWeight", QStringLiteral("Net Ağırlık")),
                    amountCol("totAmount", QStringLiteral("Fatura Mal Tutarı")),
                    amountCol("grossAmount", QStringLiteral("Fatura Toplam Tutarı")),
                    amountCol("discount", QStringLiteral("İndirim")), textCol("currency", QStringLiteral("Döviz"))})
{
    auto *criteria = new QGroupBox(this);
    auto *cl = new QHBoxLayout(criteria);
    const QDate today = Ports::clock().today();
    // The range starts 15 days back: on 20 March it runs from 5 March to 20 March. The date comes
    // from the clock port instead of the system, so a replaced clock also moves the range.
    DateTimePicker1 = ReportUi::date(criteria, QStringLiteral("DateTimePicker1"), today.addDays(-15));
    DateTimePicker2 = ReportUi::date(criteria, QStringLiteral("DateTimePicker2"), today);
    // The "<" beside the dates has no command.
    auto *reset = ReportUi::resetButton(criteria);
    cl->addLayout(ReportUi::dateRow(criteria, DateTimePicker1, DateTimePicker2, reset));
    // The position of an item is used directly as RaporKriter::tip, where 1 selects 'IM' and 2
    // selects 'EX'. Reordering the items would therefore change what is searched; the 0 after the
    // list starts with both types.
    RadioGroupFaturaTipi = new RadioGroup(QStringLiteral("RadioGroupFaturaTipi"), QStringLiteral(" Fatura Tipi "),
                                          {QStringLiteral("Tümü"), QStringLiteral("IM"), QStringLiteral("EX")}, 0, criteria);
    cl->addSpacing(12);
    cl->addWidget(RadioGroupFaturaTipi);
    BitBtn1 = ReportUi::button(criteria, QStringLiteral("BitBtn1"), QStringLiteral("&BUL"));
    BitBtn1->setMinimumSize(90, 36);
    cl->addSpacing(12);
    cl->addWidget(BitBtn1);
    cl->addStretch();

    BitBtn2 = ReportUi::button(this, QStringLiteral("BitBtn2"), QStringLiteral("&Excel Dosyası Olarak Kaydet . . "));
    BitBtn3 = ReportUi::button(this, QStringLiteral("BitBtn3"), QStringLiteral("&Kapat"));
    auto *buttons = new QHBoxLayout;
    buttons->addWidget(BitBtn2);
    buttons->addStretch();
    buttons->addWidget(BitBtn3);

    auto *root = new QVBoxLayout(this);
    root->addWidget(criteria);
    // The stretch of 1 gives spare height to the grid, while the criteria and buttons keep theirs.
    root->addWidget(m_grid, 1);
    root->addLayout(buttons);

    connect(BitBtn1, &QPushButton::clicked, this, &TfrmFaturaRapor::BitBtn1Click);
    connect(BitBtn2, &QPushButton::clicked, this, &TfrmFaturaRapor::BitBtn2Click);
    connect(BitBtn3, &QPushButton::clicked, this, &QDialog::reject);
    ReportUi::sizeToWorkArea(this, 1560, 900);
}

FaturaSorgu::RaporKriter TfrmFaturaRapor::kriter() const
{
    FaturaSorgu::RaporKriter k;
    k.baslangic = DateTimePicker1->date();
    k.bitis = DateTimePicker2->date();
    // A negative index, as for a group without a selection, is raised to 0 and so means no
    // restriction by type.
    k.tip = std::max(RadioGroupFaturaTipi->itemIndex(), 0);
    return k;
}

void TfrmFaturaRapor::BitBtn1Click()
{
    // The criteria are read afresh here, so changes in the controls take effect with the next
    // click and not before.
    runQuery(FaturaSorgu::faturaRapor(kriter()));
}

void TfrmFaturaRapor::BitBtn2Click()
{
    // The proposed name joins both dates with "_" after "FaturaRaporu_". They are read from the
    // date fields at the moment of the export.
    ReportUi::exportGrid(m_grid, QStringLiteral("Fatura Verisi Excel'e Çıkar"),
                         QStringLiteral("FaturaRaporu_") + ReportUi::shortDate(DateTimePicker1->date()) + u'_'
                             + ReportUi::shortDate(DateTimePicker2->date()) + QStringLiteral(".xlsx"),
                         QStringLiteral("*.xlsx"));
}
