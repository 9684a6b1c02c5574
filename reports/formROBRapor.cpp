/*
 * Builds two report windows, each a row of criteria above a grid, and runs their queries. A search
 * packs the widgets and the current rows of the data module's datasets into a criteria struct in
 * kriter(), lets RobRapor turn it into a query and passes that to the inherited runQuery(). The
 * opener has to set RaporCagriEkran or lineConditions before the window is first shown, because
 * the first showEvent() may already query with them; later shows leave the criteria and rows
 * alone. Both windows share the reference columns, the bottom button row and the invoice date that
 * ends their export names.
 */
#include "reports/formROBRapor.h"

#include "core/datamodule.h"
#include "core/fonksiyonlar.h"
#include "core/ports/ports.h"
#include "reports/reportui.h"

#include <QDateEdit>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableView>
#include <QToolButton>
#include <QVBoxLayout>

namespace {
// Both constructors append this list with + after their own columns, so a column added here turns
// up at the right end of both grids, and its field has to exist in the results of both genel() and
// secili().
QList<ReportColumn> referenceColumns()
{
    return {textCol("registrationType", QStringLiteral("Ref.Bey.Türü")),
            textCol("refInvoiceNo", QStringLiteral("Referans Fatura")),
            textCol("refRegistrationNo", QStringLiteral("Referans Tescil No")),
            intCol("refRegistrationLineNo", QStringLiteral("Referans Tescil Sıra No")),
            numberCol("ROB_quantity", QStringLiteral("Referans Bey. Miktar")),
            textCol("ROB_quantitiyUOM", QStringLiteral("Referans Bey. Birim")),
            textCol("REFREGDATE", QStringLiteral("Ref.Beyanname Tarihi"))};
}

// The date of the invoice current in the main window's invoice browser, as
// the export names carry it.
QString currentInvoiceDate()
{
    // The open and row checks come before the field is read, so a closed browser, one without a
    // current row or an invalid date gives an empty string. The export names are then built
    // without a date instead of the export being refused.
    Dataset &inv = DM1->query(QStringLiteral("AQVLQ_Invoice"));
    if (!inv.isOpen() || inv.currentRow() < 0)
        return {};
    const QDateTime d = inv.dateTime(QStringLiteral("InvoiceDate"));
    return d.isValid() ? ReportUi::shortDate(d.date()) : QString();
}

// Creates the two buttons and hands them back through the reference parameters, so that each
// constructor can store them in its members and connect them itself. The returned layout has no
// parent yet; the caller must add it to the window's root layout, which then takes ownership.
QHBoxLayout *closingButtons(QWidget *w, QPushButton *&exportButton, QPushButton *&close)
{
    exportButton = ReportUi::button(w, QStringLiteral("BitBtn2"), QStringLiteral("&Excel Dosyası Olarak Kaydet . . "));
    close = ReportUi::button(w, QStringLiteral("BitBtn3"), QStringLiteral("&Kapat"));
    auto *buttons = new QHBoxLayout;
    buttons->addWidget(exportButton);
    buttons->addStretch();
    buttons->addWidget(close);
    return buttons;
}
} // namespace

// ---------------------------------------------------------------- general report

TfrmROBRapor::TfrmROBRapor(QWidget *owner)
    : ReportWindow(owner, QStringLiteral("frmROBRapor"), QStringLiteral("Rejime Özel Bilgiler Raporu"),
                   QList<ReportColumn>{textCol("PreDeclarationNoStr", QStringLiteral("Ön Beyanname No")),
                                       textCol("PD_cpcCode", QStringLiteral("Ön Bey. REJİM")),
                                       textCol("STOKKODU", QStringLiteral("Parça Kodu")),
                                       textCol("BEYANTURU", QStringLiteral("İşlem Bey. Türü")),
                                       textCol("TESCILNO", QStringLiteral("İşlem Tescil No")),
                                       dateCol("TESCILTARIHI", QStringLiteral("İşlem Tescil Tarihi")),
                                       intCol("KALEMSIRANO", QStringLiteral("İşlem Tescil Sıra No")),
                                       textCol("GTIP", QStringLiteral("İşlem Tescil GTİP")),
                                       textCol("InvoiceNo", QStringLiteral("İşlem Fatura")),
                                       intCol("line_No", QStringLiteral("İşlem Fatura Satır")),
                                       textCol("cpcCode", QStringLiteral("Kalem REJİM")),
                                       numberCol("MIKTAR31", QStringLiteral("İşlem Tescil Kalem Miktar")),
                                       textCol("OLCUBIRIMI31", QStringLiteral("İşlem Tescil Kalem Birim")),
                                       numberCol("quantity", QStringLiteral("İşlem Parça Miktar")),
                                       textCol("PDL_unit", QStringLiteral("İşlem Parça Birim")),
                                       textCol("HVTJobOrderID", QStringLiteral("İş Emri No")),
                                       intCol("jobOrderLine", QStringLiteral("İş Emri Satır"))}
                       + referenceColumns())
{
    // Set here, ahead of any query, because the first showEvent() can already run one.
    m_ds->setCalcProvider(RobRapor::hesaplananlar());
    PanelKriter = new QGroupBox(this);
    PanelKriter->setObjectName(QStringLiteral("PanelKriter"));
    auto *cl = new QHBoxLayout(PanelKriter);
    // Both pickers start without a date; resetDates() fills them on the first show and whenever
    // the reset button is clicked.
    DateTimePicker1 = ReportUi::date(PanelKriter, QStringLiteral("DateTimePicker1"), {});
    DateTimePicker2 = ReportUi::date(PanelKriter, QStringLiteral("DateTimePicker2"), {});
    auto *reset = ReportUi::resetButton(PanelKriter);
    cl->addLayout(ReportUi::dateRow(PanelKriter, DateTimePicker1, DateTimePicker2, reset));
    EditRejimKodu = new QLineEdit(PanelKriter);
    EditRejimKodu->setObjectName(QStringLiteral("EditRejimKodu"));
    EditRejimKodu->setMaximumWidth(80);
    cl->addSpacing(12);
    cl->addWidget(new QLabel(QStringLiteral("Rejim Kodu"), PanelKriter));
    cl->addWidget(EditRejimKodu);
    BitBtn1 = ReportUi::button(PanelKriter, QStringLiteral("BitBtn1"), QStringLiteral("&BUL"));
    BitBtn1->setMinimumSize(90, 32);
    cl->addSpacing(12);
    cl->addWidget(BitBtn1);
    cl->addStretch();

    auto *root = new QVBoxLayout(this);
    root->addWidget(PanelKriter);
    // The stretch factor of 1 gives the grid the spare height, while the criteria and the buttons
    // keep theirs.
    root->addWidget(m_grid, 1);
    root->addLayout(closingButtons(this, BitBtn2, BitBtn3));

    connect(reset, &QToolButton::clicked, this, &TfrmROBRapor::resetDates);
    connect(BitBtn1, &QPushButton::clicked, this, &TfrmROBRapor::BitBtn1Click);
    connect(BitBtn2, &QPushButton::clicked, this, &TfrmROBRapor::BitBtn2Click);
    connect(BitBtn3, &QPushButton::clicked, this, &QDialog::reject);
}

void TfrmROBRapor::resetDates()
{
    // Today is read once, so both ends of the range come from the same day even around midnight.
    // Opened on the 17th, the range runs from the 1st to the 17th of that month; on the 1st both
    // ends are equal.
    const QDate today = Ports::clock().today();
    DateTimePicker1->setDate(QDate(today.year(), today.month(), 1));
    DateTimePicker2->setDate(today);
}

void TfrmROBRapor::showEvent(QShowEvent *event)
{
    ReportWindow::showEvent(event);
    // Qt sends a show event each time the window is shown again. The flag limits the setup below
    // to the first one, so a regime code and dates typed by the user survive hiding and reshowing.
    if (m_shown)
        return;
    m_shown = true;
    ReportUi::sizeToWorkArea(this, 1366, 800);
    // The dates are filled before the query below, since kriter() reads the pickers in both modes.
    resetDates();
    // Mode 0 takes its pre-declaration from the data module and hides the panel together with the
    // search button, so the query has to start by itself. In mode 1 nothing runs yet, because the
    // user must first enter a regime code.
    if (RaporCagriEkran == 0) {
        PanelKriter->hide();
        BitBtn1Click();
    }
}

RobRapor::GenelKriter TfrmROBRapor::kriter() const
{
    RobRapor::GenelKriter k;
    k.raporCagriEkran = RaporCagriEkran;
    const Dataset &pd = DM1->query(QStringLiteral("AQVLQ_PreDeclaration"));
    // The id is 0 when the pre-declaration dataset is closed or has no current row. The
    // conditional operator keeps integer() from being called in either case.
    k.preDeclarationId = pd.isOpen() && pd.currentRow() >= 0 ? pd.integer(QStringLiteral("PreDeclarationID")) : 0;
    k.baslangic = DateTimePicker1->date();
    k.bitis = DateTimePicker2->date();
    k.rejimKodu = EditRejimKodu->text();
    return k;
}

void TfrmROBRapor::BitBtn1Click()
{
    // The check applies to mode 1 alone: in mode 0 the panel is hidden and the box stays empty, so
    // the same test would block each query. Spaces count as empty, and the focus returns to the
    // box for a new entry.
    if (RaporCagriEkran == 1 && EditRejimKodu->text().trimmed().isEmpty()) {
        Ports::dialogs().error(QStringLiteral("HATA: Rejim kodu alanı boş olamaz!"));
        EditRejimKodu->setFocus();
        return;
    }
    runQuery(RobRapor::genel(kriter()));
}

QString TfrmROBRapor::dosyaAdi() const
{
    // The head is the reference number of the current pre-declaration in mode 0 and the trimmed
    // regime code in mode 1. Regime 4000 gives "4000_", then the invoice date, then ".xlsx";
    // without a current invoice it is "4000_.xlsx". The underscore is added even when the head is
    // empty.
    QString head;
    if (RaporCagriEkran == 0) {
        const Dataset &pd = DM1->query(QStringLiteral("AQVLQ_PreDeclaration"));
        if (pd.isOpen() && pd.currentRow() >= 0)
            head = ReferansNoOlustur(pd.integer(QStringLiteral("PreDeclarationYear")),
                                     pd.integer(QStringLiteral("PreDeclarationNo")));
    } else {
        head = EditRejimKodu->text().trimmed();
    }
    return head + u'_' + currentInvoiceDate() + QStringLiteral(".xlsx");
}

void TfrmROBRapor::BitBtn2Click()
{
    ReportUi::exportGrid(m_grid, QStringLiteral("Ödeme Grup Verisi Excel'e Çıkar"), dosyaAdi(),
                         QStringLiteral("Excel Dosyaları (*.xlsx)"), false);
}

// ---------------------------------------------------------------- selection report

TfrmSelectedROBReport::TfrmSelectedROBReport(QWidget *owner)
    : ReportWindow(owner, QStringLiteral("frmSelectedROBReport"), QStringLiteral("Rejime Özel Bilgiler Raporu"),
                   QList<ReportColumn>{textCol("HVTJobOrderID", QStringLiteral("İş Emri Numarası")),
                                       textCol("processType", QStringLiteral("Süreç")),
                                       textCol("InvoiceNo", QStringLiteral("Fatura No")),
                                       intCol("line_No", QStringLiteral("F.Satır No")),
                                       textCol("cpcCode", QStringLiteral("Rejim")),
                                       intCol("jobOrderLine", QStringLiteral("İE.Satır No")),
                                       textCol("IPRCertificate", QStringLiteral("DİİB No")),
                                       textCol("IPRLine", QStringLiteral("DİİB Satır Kodu")),
                                       textCol("surveillanceCertNo", QStringLiteral("Gözetim Blg.No")),
                                       dateCol("surveillanceCertDate", QStringLiteral("Gözetim Blg.Tarihi"))}
                       + referenceColumns())
{
    m_ds->setCalcProvider(RobRapor::hesaplananlar());
    auto *criteria = new QGroupBox(this);
    auto *cl = new QHBoxLayout(criteria);
    EditRejim = new QLineEdit(criteria);
    EditRejim->setObjectName(QStringLiteral("EditRejim"));
    EditRejim->setMaximumWidth(80);
    cl->addWidget(new QLabel(QStringLiteral("Rejim"), criteria));
    cl->addWidget(EditRejim);
    BitBtnYenile = ReportUi::button(criteria, QStringLiteral("BitBtnYenile"), QStringLiteral("&Yenile"));
    BitBtnYenile->setMinimumSize(90, 32);
    cl->addSpacing(12);
    cl->addWidget(BitBtnYenile);
    cl->addStretch();

    auto *root = new QVBoxLayout(this);
    root->addWidget(criteria);
    root->addWidget(m_grid, 1);
    root->addLayout(closingButtons(this, BitBtn2, BitBtn3));

    connect(BitBtnYenile, &QPushButton::clicked, this, &TfrmSelectedROBReport::BitBtnYenileClick);
    connect(BitBtn2, &QPushButton::clicked, this, &TfrmSelectedROBReport::BitBtn2Click);
    connect(BitBtn3, &QPushButton::clicked, this, &QDialog::reject);
}

void TfrmSelectedROBReport::showEvent(QShowEvent *event)
{
    ReportWindow::showEvent(event);
    // There is no mode to tell apart here: the first show always queries, with an empty regime
    // box. The opener must therefore have filled lineConditions by then.
    if (m_shown)
        return;
    m_shown = true;
    ReportUi::sizeToWorkArea(this, 1366, 800);
    BitBtnYenileClick();
}

RobRapor::SeciliKriter TfrmSelectedROBReport::kriter() const
{
    RobRapor::SeciliKriter k;
    const Dataset &jo = DM1->query(QStringLiteral("AQVLQ_JobOrder"));
    // As in the general report, 0 stands for no current job order.
    k.jobOrderId = jo.isOpen() && jo.currentRow() >= 0 ? jo.integer(QStringLiteral("JobOrderID")) : 0;
    k.rejim = EditRejim->text();
    // The selection is taken from the data module at each call, so pressing the refresh button
    // works with what is selected at that moment. The line conditions, in contrast, are this
    // window's own field and stay as the opener set them.
    k.jobOrders = DM1->jomaster;
    k.jobOrderLines = DM1->jodetail;
    k.conditions = lineConditions;
    return k;
}

void TfrmSelectedROBReport::BitBtnYenileClick()
{
    // The grid accepts no clicks or keys while its rows are being replaced.
    m_grid->setEnabled(false);
    runQuery(RobRapor::secili(kriter()));
    m_grid->setEnabled(true);
}

QString TfrmSelectedROBReport::dosyaAdi() const
{
    const Dataset &jo = DM1->query(QStringLiteral("AQVLQ_JobOrder"));
    // The job order number and the invoice date are joined without a separator, unlike in the
    // general report. Either part is left out when its dataset is closed or has no current row.
    const QString no = jo.isOpen() && jo.currentRow() >= 0 ? jo.text(QStringLiteral("HVTJobOrderID")) : QString();
    return no + currentInvoiceDate() + QStringLiteral(".xlsx");
}

void TfrmSelectedROBReport::BitBtn2Click()
{
    ReportUi::exportGrid(m_grid, QStringLiteral("Ödeme Grup Verisi Excel'e Çıkar"), dosyaAdi(),
                         QStringLiteral("Excel Dosyaları (*.xlsx)"), false);
}
