/*
 * Searches invoices by payment group numbers, dates and a form number, and shows them with a total
 * of their amounts. kriter() copies the controls into a GrupKriter, FaturaSorgu::grupNumara builds
 * the query from it and the inherited runQuery loads the rows. After a successful search the rows
 * are read back from m_ds to renew the total in LabelToplam. The bank's name is not part of the
 * query; a calc provider set in the constructor supplies it.
 */
#include "reports/formGrupNumaraSorgu.h"

#include "core/entry/radiogroup.h"
#include "core/ports/ports.h"
#include "core/turkish.h"
#include "reports/reportcalc.h"
#include "reports/reportui.h"

#include <QCheckBox>
#include <QDateEdit>
#include <QFormLayout>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTableView>
#include <QToolButton>
#include <QVBoxLayout>

// The column names match those selected by FaturaSorgu::grupNumara, except paymentBankCodeStr,
// which is calculated. A new column therefore needs a change in the query or a calculation of its
// own.
TfrmGrupNumaraSorgu::TfrmGrupNumaraSorgu(QWidget *owner)
    : ReportWindow(owner, QStringLiteral("frmGrupNumaraSorgu"),
                   QStringLiteral("Banka Ödeme Grup Numarasından Fatura Sorgulama"),
                   {textCol("paymentGroupNumber", QStringLiteral("Ödeme Grup Numarası")),
                    textCol("addrNo", QStringLiteral("Satıcı Adres Kodu")), textCol("addrName", QStringLiteral("Satıcı Adı")),
                    textCol("InvoiceNo", QStringLiteral("Fatura No")), dateCol("InvoiceDate", QStringLiteral("Fatura Tarihi")),
                    amountCol("grossAmount", QStringLiteral("Fatura Tutarı")), textCol("currency", QStringLiteral("Döviz")),
                    textCol("billOfLading", QStringLiteral("Plaka")),
                    textCol("paymentBankCodeStr", QStringLiteral("Banka Adı")),
                    dateCol("paymentDate", QStringLiteral("Ödeme Tarihi")), textCol("BTBFormNo", QStringLiteral("BTB Form No")),
                    dateCol("BTBFormTarihi", QStringLiteral("BTB Form Tarihi"))})
{
    // Derives the bank's name from paymentBankCode, looked up under "BANKALAR". The query has to
    // keep selecting paymentBankCode for this, although the grid has no column for the code
    // itself.
    m_ds->setCalcProvider(ReportCalcs::codeName(QStringLiteral("paymentBankCodeStr"), QStringLiteral("paymentBankCode"),
                                                QStringLiteral("BANKALAR")));
    auto *criteria = new QGroupBox(this);
    auto *cl = new QGridLayout(criteria);
    MemoGrupNo = new QPlainTextEdit(criteria);
    MemoGrupNo->setObjectName(QStringLiteral("MemoGrupNo"));
    MemoGrupNo->setFixedHeight(90);
    MemoGrupNo->setFixedWidth(220);
    cl->addWidget(new QLabel(QStringLiteral("Ödeme Grup No"), criteria), 0, 0, Qt::AlignTop);
    // Spans the three grid rows that hold the dates, the form number and the check box beside it.
    cl->addWidget(MemoGrupNo, 0, 1, 3, 1);
    DateTimePicker1 = ReportUi::date(criteria, QStringLiteral("DateTimePicker1"), {});
    DateTimePicker2 = ReportUi::date(criteria, QStringLiteral("DateTimePicker2"), {});
    auto *reset = ReportUi::resetButton(criteria);
    cl->addLayout(ReportUi::dateRow(criteria, DateTimePicker1, DateTimePicker2, reset), 0, 2);
    EditBTBFormNo = new QLineEdit(criteria);
    EditBTBFormNo->setObjectName(QStringLiteral("EditBTBFormNo"));
    auto *btb = new QHBoxLayout;
    btb->addWidget(new QLabel(QStringLiteral("BTB Form No"), criteria));
    btb->addWidget(EditBTBFormNo);
    btb->addStretch();
    cl->addLayout(btb, 1, 2);
    CheckBox1 = new QCheckBox(
        QStringLiteral("Ödeme grup numarası belirtilmediğinde sadece ödeme grup numarası dolu olan kayıtlar getirilsin."), criteria);
    CheckBox1->setObjectName(QStringLiteral("CheckBox1"));
    cl->addWidget(CheckBox1, 2, 2);
    // The item position becomes GrupKriter::siralama, where 1 sorts by invoice date and any other
    // value by group number, bill of lading and invoice number. The order of the items must
    // therefore stay as it is.
    RadioGroupSiralama = new RadioGroup(QStringLiteral("RadioGroupSiralama"), QStringLiteral(" Sıralama "),
                                        {QStringLiteral("Grup No + Plaka + Fatura No"), QStringLiteral("Tarih Sırası")}, 0,
                                        criteria, Qt::Vertical);
    cl->addWidget(RadioGroupSiralama, 0, 3, 3, 1);
    BitBtn1 = ReportUi::button(criteria, QStringLiteral("BitBtn1"), QStringLiteral("&BUL"));
    BitBtn1->setMinimumSize(90, 40);
    cl->addWidget(BitBtn1, 0, 4, 3, 1);
    cl->setColumnStretch(5, 1);

    BitBtn2 = ReportUi::button(this, QStringLiteral("BitBtn2"), QStringLiteral("&Excel dosyası olarak kaydet"));
    BitBtn3 = ReportUi::button(this, QStringLiteral("BitBtn3"), QStringLiteral("&Kapat"));
    // Stays empty until the first successful search.
    LabelToplam = new QLabel(this);
    LabelToplam->setObjectName(QStringLiteral("LabelToplam"));
    auto *buttons = new QHBoxLayout;
    buttons->addWidget(BitBtn2);
    buttons->addStretch();
    buttons->addWidget(LabelToplam);
    buttons->addSpacing(24);
    buttons->addWidget(BitBtn3);

    auto *root = new QVBoxLayout(this);
    root->addWidget(criteria);
    root->addWidget(m_grid, 1);
    root->addLayout(buttons);

    // Replaces the empty dates with which the two fields were created.
    resetDates();
    connect(reset, &QToolButton::clicked, this, &TfrmGrupNumaraSorgu::resetDates);
    connect(BitBtn1, &QPushButton::clicked, this, &TfrmGrupNumaraSorgu::BitBtn1Click);
    connect(BitBtn2, &QPushButton::clicked, this, &TfrmGrupNumaraSorgu::BitBtn2Click);
    connect(BitBtn3, &QPushButton::clicked, this, &QDialog::reject);
    ReportUi::sizeToWorkArea(this, 1366, 800);
}

// Sets the range from 60 days back to today: on 1 July it starts on 2 May. The reset button runs
// it too, and it leaves the other criteria untouched.
void TfrmGrupNumaraSorgu::resetDates()
{
    const QDate today = Ports::clock().today();
    DateTimePicker1->setDate(today.addDays(-60));
    DateTimePicker2->setDate(today);
}

FaturaSorgu::GrupKriter TfrmGrupNumaraSorgu::kriter() const
{
    FaturaSorgu::GrupKriter k;
    // Passed on as typed, one number per line; splitting it is left to the query builder.
    k.grupNolari = MemoGrupNo->toPlainText();
    k.baslangic = DateTimePicker1->date();
    k.bitis = DateTimePicker2->date();
    k.btbFormNo = EditBTBFormNo->text();
    k.sadeceGrupNoDolu = CheckBox1->isChecked();
    // A negative index, as for a group without a selection, becomes 0, the sort order by group
    // number.
    k.siralama = std::max(RadioGroupSiralama->itemIndex(), 0);
    return k;
}

void TfrmGrupNumaraSorgu::BitBtn1Click()
{
    // When the query does not succeed, the method stops here and the label keeps the total of the
    // earlier search.
    if (!runQuery(FaturaSorgu::grupNumara(kriter())))
        return;
    // The footer's sum of the invoice amounts.
    double sum = 0;
    // Adds up the dataset's rows by index, which leaves its current row alone. A null amount
    // converts to 0, and a search without rows gives a total of 0.
    for (int r = 0; r < m_ds->recordCount(); ++r)
        sum += m_ds->value(r, QStringLiteral("grossAmount")).toDouble();
    LabelToplam->setText(QStringLiteral("Fatura Tutarı Toplamı: ") + TrFormat::amount(sum));
}

void TfrmGrupNumaraSorgu::BitBtn2Click()
{
    // The proposed name uses the first line of the memo as it stands at the export, followed by
    // today's date. With several numbers entered, the others do not appear in the name.
    ReportUi::exportGrid(m_grid, QStringLiteral("Ödeme Grup Verisi Excel'e Çıkar"),
                         FaturaSorgu::grupDosyaAdi(MemoGrupNo->toPlainText(), Ports::clock().today()));
}
