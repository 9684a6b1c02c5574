/*
 * Collects the criteria of a search over declaration lines, has them checked and shows the result
 * in a grid that can be exported. On a search, kriter() copies the controls into a
 * GenelIslem::Kriter, GenelIslem::kontrol may adjust or refuse it, and GenelIslem::sorgu builds
 * the query for the database's dialect. The same Kriter then decides whether the two vehicle
 * columns are visible. The radio group of declaration kinds also governs the memo of procedure
 * codes, which accepts input only for the free choice.
 */
#include "reports/formGenelIslemSorgu.h"

#include "core/datamodule.h"
#include "core/entry/radiogroup.h"
#include "core/ports/ports.h"
#include "reports/reportui.h"

#include <QDateEdit>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTableView>
#include <QToolButton>
#include <QVBoxLayout>

namespace {
QPlainTextEdit *memo(QWidget *parent, const QString &name, int width)
{
    auto *m = new QPlainTextEdit(parent);
    m->setObjectName(name);
    m->setFixedSize(width, 90);
    return m;
}

// Stacks a caption, an optional grey second line and the widget, with the stretch keeping them at
// the top. The layout is returned without a parent, so the caller must add it to another layout,
// which then owns it.
QVBoxLayout *captioned(QWidget *parent, const QString &caption, QWidget *w, const QString &second = {})
{
    auto *l = new QVBoxLayout;
    l->addWidget(new QLabel(caption, parent));
    if (!second.isEmpty()) {
        auto *s = new QLabel(second, parent);
        s->setStyleSheet(QStringLiteral("color: gray;"));
        l->addWidget(s);
    }
    l->addWidget(w);
    l->addStretch();
    return l;
}
} // namespace

TfrmGenelIslemSorgu::TfrmGenelIslemSorgu(QWidget *owner)
    : ReportWindow(owner, QStringLiteral("frmGenelIslemSorgu"), QStringLiteral("Genel İşlem Sorgu"), GenelIslem::kolonlar())
{
    // Set before the first search so that the calculated columns are in place when rows arrive.
    m_ds->setCalcProvider(GenelIslem::hesaplananlar());
    auto *criteria = new QGroupBox(this);
    auto *cl = new QGridLayout(criteria);
    // Both fields are created with an empty date; resetDates() at the end of the constructor gives
    // them their real values.
    DateTimePicker1 = ReportUi::date(criteria, QStringLiteral("DateTimePicker1"), {});
    DateTimePicker2 = ReportUi::date(criteria, QStringLiteral("DateTimePicker2"), {});
    auto *reset = ReportUi::resetButton(criteria);
    auto *dates = ReportUi::dateRow(criteria, DateTimePicker1, DateTimePicker2, reset);
    dates->addStretch();
    cl->addLayout(dates, 0, 0, 1, 3);
    // The item positions are cast to GenelIslem::Tur, so their order has to stay in step with that
    // enum. The last item, at position 4, is the one compared with Tur::Serbest.
    RGBeyannameler = new RadioGroup(QStringLiteral("RGBeyannameler"), QStringLiteral("Beyannameler"),
                                    {QStringLiteral("IM, TRIM"), QStringLiteral("AN"), QStringLiteral("İthalat Beyannameleri"),
                                     QStringLiteral("İhracat Beyannameleri"), QStringLiteral("Serbest Rejim Belirle")},
                                    0, criteria, Qt::Vertical);
    cl->addWidget(RGBeyannameler, 1, 0);
    MemoRejimKodu = memo(criteria, QStringLiteral("MemoRejimKodu"), 80);
    // Matches the initial selection 0, which is not the free choice; RGBeyannamelerClick changes
    // the state from then on.
    MemoRejimKodu->setEnabled(false);
    cl->addLayout(captioned(criteria, QStringLiteral("Rejim Kodu"), MemoRejimKodu), 1, 1);
    auto *memos = new QHBoxLayout;
    EditParcaKodu = new QLineEdit(criteria);
    EditParcaKodu->setObjectName(QStringLiteral("EditParcaKodu"));
    memos->addLayout(captioned(criteria, QStringLiteral("Parça Kodu"), EditParcaKodu));
    MemoGTIP = memo(criteria, QStringLiteral("MemoGTIP"), 150);
    memos->addLayout(captioned(criteria, QStringLiteral("G.T.İ.P"), MemoGTIP, QStringLiteral("(Bey.Kalem-Noktalı)")));
    MemoPlaka = memo(criteria, QStringLiteral("MemoPlaka"), 120);
    memos->addLayout(captioned(criteria, QStringLiteral("Plaka"), MemoPlaka));
    MemoFaturaNo = memo(criteria, QStringLiteral("MemoFaturaNo"), 150);
    memos->addLayout(captioned(criteria, QStringLiteral("Fatura No"), MemoFaturaNo));
    cl->addLayout(memos, 1, 2);
    auto *registration = new QHBoxLayout;
    EditTescilNo = new QLineEdit(criteria);
    EditTescilNo->setObjectName(QStringLiteral("EditTescilNo"));
    EditTescilNo->setMaximumWidth(200);
    registration->addWidget(new QLabel(QStringLiteral("Beyanname Tescil No"), criteria));
    registration->addWidget(EditTescilNo);
    auto *note = new QLabel(
        QStringLiteral("-> Tescil No girildiğinde tarih aralığı, beyan türü ve rejim kodu devre dışı kalır."), criteria);
    note->setStyleSheet(QStringLiteral("color: gray;"));
    registration->addWidget(note);
    registration->addStretch();
    cl->addLayout(registration, 2, 0, 1, 3);
    auto *options = new QVBoxLayout;
    RadioGroupSatirSiralama =
        new RadioGroup(QStringLiteral("RadioGroupSatirSiralama"), QStringLiteral("Satır Sıralama"),
                       {QStringLiteral("Byn.No + Kal.Sıra No"), QStringLiteral("Parça Kod+ Byn.No+ Kal.Sıra No")}, 0, criteria,
                       Qt::Vertical);
    RadioGroupTarihFormat = new RadioGroup(QStringLiteral("RadioGroupTarihFormat"), QStringLiteral("Tarih Formatı"),
                                           {QStringLiteral("YYYYAAGG"), QStringLiteral("GG.AA.YYYY")}, 0, criteria);
    options->addWidget(RadioGroupSatirSiralama);
    options->addWidget(RadioGroupTarihFormat);
    // Placed beside the three rows of criteria and spanning them, as does the search button in the
    // next column.
    cl->addLayout(options, 0, 3, 3, 1);
    BitBtn1 = ReportUi::button(criteria, QStringLiteral("BitBtn1"), QStringLiteral("&BUL"));
    BitBtn1->setMinimumSize(90, 48);
    cl->addWidget(BitBtn1, 0, 4, 3, 1);
    cl->setColumnStretch(5, 1);

    BitBtn2 = ReportUi::button(this, QStringLiteral("BitBtn2"), QStringLiteral("&Excel dosyası olarak kaydet"));
    BitBtn3 = ReportUi::button(this, QStringLiteral("BitBtn3"), QStringLiteral("&Kapat"));
    auto *buttons = new QHBoxLayout;
    buttons->addWidget(BitBtn2);
    buttons->addStretch();
    buttons->addWidget(BitBtn3);

    auto *root = new QVBoxLayout(this);
    root->addWidget(criteria);
    root->addWidget(m_grid, 1);
    root->addLayout(buttons);

    connect(reset, &QToolButton::clicked, this, &TfrmGenelIslemSorgu::resetDates);
    connect(RGBeyannameler, &RadioGroup::clicked, this, &TfrmGenelIslemSorgu::RGBeyannamelerClick);
    connect(BitBtn1, &QPushButton::clicked, this, &TfrmGenelIslemSorgu::BitBtn1Click);
    connect(BitBtn2, &QPushButton::clicked, this, &TfrmGenelIslemSorgu::BitBtn2Click);
    connect(BitBtn3, &QPushButton::clicked, this, &QDialog::reject);

    // The declaration product's invoicing tables, when the database has none.
    try {
        GenelIslem::faturaTablolariniHazirla(DM1->TovanDB);
    } catch (const std::exception &e) {
        // A failure is shown to the user but does not keep the window from opening.
        ReportUi::reportError(e);
    }
    resetDates();
    // Hidden until a search asks for them. The names must equal the column names from
    // GenelIslem::kolonlar(), and they go through fromUtf8 because "ŞASİ NO" contains letters
    // outside ASCII.
    for (const char *hidden : {"MOTOR NO", "ŞASİ NO"})
        m_grid->setColumnHidden(m_model->columnOf(QString::fromUtf8(hidden)), true);
}

// Sizes the window on its first showing only; m_shown makes later showings keep whatever size the
// user has given it.
void TfrmGenelIslemSorgu::showEvent(QShowEvent *event)
{
    ReportWindow::showEvent(event);
    if (m_shown)
        return;
    m_shown = true;
    ReportUi::sizeToWorkArea(this, 1366, 800);
}

// Sets the range from the first of the current month to today: on 17 May it is 1 May to 17 May.
// The constructor and the reset button share it.
void TfrmGenelIslemSorgu::resetDates()
{
    const QDate today = Ports::clock().today();
    DateTimePicker1->setDate(QDate(today.year(), today.month(), 1));
    DateTimePicker2->setDate(today);
}

// Leaving the free choice clears the codes as well as disabling the memo. kriter() reads the memo
// whether it is enabled or not, so text left behind would still enter the criteria.
void TfrmGenelIslemSorgu::RGBeyannamelerClick()
{
    const bool free = RGBeyannameler->itemIndex() == int(GenelIslem::Tur::Serbest);
    if (!free)
        MemoRejimKodu->clear();
    MemoRejimKodu->setEnabled(free);
}

GenelIslem::Kriter TfrmGenelIslemSorgu::kriter() const
{
    GenelIslem::Kriter k;
    k.baslangic = DateTimePicker1->date();
    k.bitis = DateTimePicker2->date();
    // A negative index, as for a group without a selection, becomes 0 before the cast, so no value
    // below the first kind gets through. The two other radio groups are treated alike.
    k.tur = GenelIslem::Tur(std::max(RGBeyannameler->itemIndex(), 0));
    k.rejimKodlari = MemoRejimKodu->toPlainText();
    k.parcaKodu = EditParcaKodu->text();
    k.gtipler = MemoGTIP->toPlainText();
    k.plakalar = MemoPlaka->toPlainText();
    k.faturaNolari = MemoFaturaNo->toPlainText();
    k.tescilNo = EditTescilNo->text();
    k.siralama = std::max(RadioGroupSatirSiralama->itemIndex(), 0);
    k.tarihFormati = std::max(RadioGroupTarihFormat->itemIndex(), 0);
    return k;
}

void TfrmGenelIslemSorgu::BitBtn1Click()
{
    GenelIslem::Kriter k = kriter();
    // kontrol works on the local copy and may rewrite its procedure codes, so it has to run before
    // the query is built. An empty return text means the criteria are accepted.
    const QString refusal = GenelIslem::kontrol(k);
    // Shows the user the codes as the check left them, even when the search is refused. Writing
    // only on a difference leaves the cursor and undo history of an unchanged memo alone.
    if (k.rejimKodlari != MemoRejimKodu->toPlainText())
        MemoRejimKodu->setPlainText(k.rejimKodlari);
    if (!refusal.isEmpty()) {
        Ports::dialogs().error(refusal);
        // Returns the user to the procedure codes once the message is closed.
        MemoRejimKodu->setFocus();
        return;
    }
    // If the query does not succeed, the vehicle columns keep the visibility they had.
    if (!runQuery(GenelIslem::sorgu(k, DM1->TovanDB.dialect())))
        return;
    // Decided from the Kriter that was searched with, not from a new reading of the controls.
    const bool show = GenelIslem::motorSasiGoster(k);
    for (const char *column : {"MOTOR NO", "ŞASİ NO"})
        m_grid->setColumnHidden(m_model->columnOf(QString::fromUtf8(column)), !show);
}

void TfrmGenelIslemSorgu::BitBtn2Click()
{
    const GenelIslem::Tur t = GenelIslem::Tur(std::max(RGBeyannameler->itemIndex(), 0));
    // The name is built from the prefix for the selected kind and the two dates, joined with "_".
    // Kind and dates are read from the controls at the time of the export.
    ReportUi::exportGrid(m_grid, QStringLiteral("Genel İşlem Sorgu Verisi Excel'e Çıkar"),
                         GenelIslem::dosyaOneki(t) + u'_' + ReportUi::shortDate(DateTimePicker1->date()) + u'_'
                             + ReportUi::shortDate(DateTimePicker2->date()) + QStringLiteral(".xlsx"));
}
