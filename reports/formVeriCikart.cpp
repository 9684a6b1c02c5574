/*
 * Lists either the item values or the guarantees of declarations for a date range and a choice of
 * kinds, and exports the list on show. The two lists have separate datasets and grids: m_ds and
 * m_grid come from ReportWindow, while m_guarantees and its grid belong to this window. A search
 * copies the widgets into a Kriter, closes the earlier lists, then opens the one picked in the
 * radio group and shows its grid. Export goes by which dataset is open, so the two must not be
 * open together.
 */
#include "reports/formVeriCikart.h"

#include "core/datamodule.h"
#include "core/entry/radiogroup.h"
#include "core/fonksiyonlar_db.h"
#include "core/ports/ports.h"
#include "reports/reportui.h"

#include <QCheckBox>
#include <QDateEdit>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QTabWidget>
#include <QTableView>
#include <QToolButton>
#include <QVBoxLayout>

TfrmVeriCikart::TfrmVeriCikart(QWidget *owner)
    : ReportWindow(owner, QStringLiteral("frmVeriCikart"), QStringLiteral("Valdrest Veri Çıkart"),
                   {textCol("TESCILNO"), dateCol("TESCILTARIHI"), textCol("BEYANTURU"), textCol("REJIMKODU"),
                    intCol("KALEMSIRANO"), amountCol("RAPORKIYMET", QStringLiteral("İSTATİSTİKİ USD TUTAR")),
                    numberCol("USDKUR", QStringLiteral("ISTATISTIKI USD KUR"))},
                   QStringLiteral("cxGrid1DBTableView1")),
      m_guarantees(std::make_unique<Dataset>(DM1->TovanDB, QStringLiteral("AQTeminat")))
{
    m_ds->setCalcProvider(VeriCikart::kalemHesaplari());
    m_guarantees->setTimeout(180);
    m_guarantees->setCalcProvider(VeriCikart::teminatHesaplari());
    m_guaranteeModel = new ReportModel(
        m_guarantees.get(),
        {textCol("TESCILNO"), dateCol("TESCILTARIHI"), textCol("BEYANTURU"), textCol("REJIMKODU"),
         textCol("TEMINATTURUKODU"), amountCol("NAKDITEMINATTUTARI"), textCol("TEMINATMEKTUBUNO"),
         amountCol("TEMINATMEKTUBUTUTARI"), textCol("DIGERTEMINATNO"), amountCol("DIGERTEMINATTUTARI"),
         textCol("GLOBALTEMINATNO"), amountCol("GLOBALTEMINATTUTARI"), amountCol("TEMINATABAGLANACAKTOPLAMVERGITUTARI"),
         numberCol("TEMINATDEGERYUZDESI"), numberCol("ORAN"), amountCol("HESAPLANMISTOPLAMTEMINATTUTARI"),
         textCol("ACIKLAMA")},
        this);
    m_guaranteeGrid = ReportUi::grid(this, QStringLiteral("cxGrid1DBTableView2"), m_guaranteeModel);
    // Both grids sit on the same tab page, so one is hidden while the other shows. This one starts
    // hidden because the radio group starts at index 0, the item values.
    m_guaranteeGrid->hide();

    auto *criteria = new QGroupBox(this);
    auto *cl = new QVBoxLayout(criteria);
    DateTimePicker1 = ReportUi::date(criteria, QStringLiteral("DateTimePicker1"), {});
    DateTimePicker2 = ReportUi::date(criteria, QStringLiteral("DateTimePicker2"), {});
    auto *reset = ReportUi::resetButton(criteria);
    auto *dates = ReportUi::dateRow(criteria, DateTimePicker1, DateTimePicker2, reset);
    dates->addStretch();
    cl->addLayout(dates);
    auto *note = new QLabel(QStringLiteral("NOT: Sadece TESCİL edilmiş beyannameler rapora dahil edilir."), criteria);
    note->setStyleSheet(QStringLiteral("color: maroon;"));
    cl->addWidget(note);
    auto *kinds = new QHBoxLayout;
    // Builds one kind box, already ticked, so that a first search takes in the four kinds without
    // further clicks. The object name equals the member name, so findChild can reach the box by
    // it.
    auto check = [&](const char *name, const QString &caption) {
        auto *c = new QCheckBox(caption, criteria);
        c->setObjectName(QLatin1String(name));
        c->setChecked(true);
        kinds->addWidget(c);
        return c;
    };
    CheckBoxIthalat = check("CheckBoxIthalat", QStringLiteral("İthalat Beyannameleri"));
    CheckBoxIhracat = check("CheckBoxIhracat", QStringLiteral("İhracat Beyannameleri"));
    CheckBoxAntrepo = check("CheckBoxAntrepo", QStringLiteral("Antrepo Beyannameleri"));
    CheckBoxTransit = check("CheckBoxTransit", QStringLiteral("Transit Beyannameleri"));
    kinds->addStretch();
    cl->addLayout(kinds);
    auto *row = new QHBoxLayout;
    RadioGroupVeriTuru = new RadioGroup(QStringLiteral("RadioGroupVeriTuru"), QStringLiteral("Veri Türü"),
                                        {QStringLiteral("İstatistiki USD Verileri"), QStringLiteral("Teminat Verileri")}, 0,
                                        criteria);
    row->addWidget(RadioGroupVeriTuru);
    BitBtn1 = ReportUi::button(criteria, QStringLiteral("BitBtn1"), QStringLiteral("&BUL"));
    BitBtn1->setMinimumSize(90, 36);
    row->addWidget(BitBtn1);
    row->addStretch();
    cl->addLayout(row);

    auto *tabs = new QTabWidget(this);
    auto *page = new QWidget(tabs);
    auto *pl = new QVBoxLayout(page);
    pl->setContentsMargins(0, 0, 0, 0);
    pl->addWidget(m_grid);
    pl->addWidget(m_guaranteeGrid);
    tabs->addTab(page, QStringLiteral("Beyanname Kalem İstatistiki Kıymet"));

    BitBtn2 = ReportUi::button(this, QStringLiteral("BitBtn2"), QStringLiteral("&Excel dosyası olarak kaydet"));
    BitBtn3 = ReportUi::button(this, QStringLiteral("BitBtn3"), QStringLiteral("&Kapat"));
    auto *buttons = new QHBoxLayout;
    buttons->addWidget(BitBtn2);
    buttons->addStretch();
    buttons->addWidget(BitBtn3);

    auto *root = new QVBoxLayout(this);
    root->addWidget(criteria);
    root->addWidget(tabs, 1);
    root->addLayout(buttons);

    // The pickers were created with an empty date, so this gives them their first range and has to
    // come after both exist.
    resetDates();
    connect(reset, &QToolButton::clicked, this, &TfrmVeriCikart::resetDates);
    connect(BitBtn1, &QPushButton::clicked, this, &TfrmVeriCikart::BitBtn1Click);
    connect(BitBtn2, &QPushButton::clicked, this, &TfrmVeriCikart::BitBtn2Click);
    // QDialog::reject ends in the virtual done, so this button also closes the guarantee dataset.
    connect(BitBtn3, &QPushButton::clicked, this, &QDialog::reject);
    ReportUi::sizeToWorkArea(this, 1200, 760);
}

// The range ends today and starts 30 days earlier: on 31 March it becomes 1 March to 31 March. The
// day is read once, so both ends rest on the same date.
void TfrmVeriCikart::resetDates()
{
    const QDate today = Ports::clock().today();
    DateTimePicker1->setDate(today.addDays(-30));
    DateTimePicker2->setDate(today);
}

VeriCikart::Kriter TfrmVeriCikart::kriter() const
{
    VeriCikart::Kriter k;
    k.baslangic = DateTimePicker1->date();
    k.bitis = DateTimePicker2->date();
    k.ithalat = CheckBoxIthalat->isChecked();
    k.ihracat = CheckBoxIhracat->isChecked();
    k.antrepo = CheckBoxAntrepo->isChecked();
    k.transit = CheckBoxTransit->isChecked();
    return k;
}

void TfrmVeriCikart::BitBtn1Click()
{
    // Both refusals come before anything is closed, so a rejected search leaves the earlier list
    // on screen and still exportable.
    if (DM1->SuperKullanici != 1) {
        Ports::dialogs().error(QStringLiteral("Bu raporu sadece yönetici yetkisine sahip kullanıcılar kullanabilir!"));
        return;
    }
    const VeriCikart::Kriter k = kriter();
    // With no kind ticked there is no kind condition to build, and the empty text is taken as the
    // sign to stop.
    if (VeriCikart::turKosulu(k).isEmpty()) {
        Ports::dialogs().error(QStringLiteral("HATA: Beyanname türü seçimi yapılmamış. Rapor oluşturulamaz."));
        return;
    }
    // Both lists are closed whichever is wanted next. BitBtn2Click looks at m_ds first, so item
    // values left open would be exported in place of the guarantees on show.
    closeQuery();
    m_guarantees->close();
    // Only index 1 means guarantees; any other index, also -1 for no choice, leads to the item
    // values.
    const bool items = RadioGroupVeriTuru->itemIndex() != 1;
    m_grid->setVisible(items);
    m_guaranteeGrid->setVisible(!items);
    int count = 0;
    if (items) {
        if (!runQuery(VeriCikart::kalemler(k)))
            return;
        count = m_ds->recordCount();
    } else {
        // The guarantees do not pass through runQuery, so the wait cursor, the error report and
        // the column fitting are done here. The cursor object ends with this block, before the
        // count message opens.
        WaitCursor wait;
        try {
            const BuiltQuery q = VeriCikart::teminatlar(k);
            // The statement is set first because open supplies the values for its placeholders. If
            // either call throws, the method returns without a count message.
            m_guarantees->setSql(q.sql);
            m_guarantees->open(q.binds);
        } catch (const std::exception &e) {
            ReportUi::reportError(e);
            return;
        }
        ReportUi::fitColumns(m_guaranteeGrid);
        count = m_guarantees->recordCount();
    }
    Ports::dialogs().information(QStringLiteral("BİLGİ: Toplam %1 adet kayıt listelenmiştir.").arg(count));
}

void TfrmVeriCikart::BitBtn2Click()
{
    const QString dates = ReportUi::shortDate(DateTimePicker1->date()) + u'_' + ReportUi::shortDate(DateTimePicker2->date());
    // At most one dataset is open after a search, and that decides the grid, the title and the
    // file name. With neither open the button does nothing.
    if (m_ds->isOpen())
        ReportUi::exportGrid(m_grid, QStringLiteral("Kalem İstatistiki Kıymet Verisi Excel'e Çıkar"),
                             QStringLiteral("KalemIstatistikiKiymet_") + dates + QStringLiteral(".xlsx"));
    else if (m_guarantees->isOpen())
        ReportUi::exportGrid(m_guaranteeGrid, QStringLiteral("Teminat Verileri Excel'e Çıkar"),
                             QStringLiteral("TeminatVerileri_") + dates + QStringLiteral(".xlsx"));
}

// QDialog's accept and reject both arrive here, which makes it the place to close the dataset that
// the base class does not know of.
void TfrmVeriCikart::done(int result)
{
    m_guarantees->close();
    ReportWindow::done(result);
}
