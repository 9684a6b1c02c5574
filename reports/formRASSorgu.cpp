/*
 * Searches declarations by one of three kinds of criteria, each on its own tab page, with a date
 * range, regime codes and part codes common to all. BitBtn1Click gathers the controls through
 * kriter(), has RasSorgu check them, runs the query and then fits the visible columns and the
 * total to the result. The page in front decides the kind of search, so the page order is part of
 * the logic. The document page also has a picker that adds codes to its list without running a
 * search.
 */
#include "reports/formRASSorgu.h"

#include "core/ports/ports.h"
#include "core/secim/formsecim.h"
#include "reports/reportui.h"

#include <QDateEdit>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QTableView>
#include <QToolButton>
#include <QVBoxLayout>

namespace {
// Makes a small fixed-size box for a list of values, owned by its parent. The object name is the
// caller's to supply, and only the width varies, so boxes side by side keep the same height.
QPlainTextEdit *rasMemo(QWidget *parent, const QString &name, int width = 160)
{
    auto *m = new QPlainTextEdit(parent);
    m->setObjectName(name);
    m->setFixedSize(width, 84);
    return m;
}
} // namespace

// Several captions occur twice, such as "Tutarı", "Birimi" and "Brüt Ağırlık", once for the
// declaration item and once for the pre-declaration. Code that needs a column must therefore look
// it up by field name, as showDocumentColumns does, and not by caption or position.
TfrmRASSorgu::TfrmRASSorgu(QWidget *owner)
    : ReportWindow(owner, QStringLiteral("frmRASSorgu"), QStringLiteral("Referans Alandan Sorgu"),
                   {// "Bey.Dosya Bilgileri"
                    textCol("TESCILNO", QStringLiteral("Tescil Numarası")), dateCol("TESCILTARIHI", QStringLiteral("Tescil Tarihi")),
                    textCol("REJIMKODU", QStringLiteral("Rejim Kodu")),
                    textCol("GONDERILENGUMRUKKODU", QStringLiteral("Gümrük Kodu")),
                    textCol("GUMRUKADI", QStringLiteral("Gümrük Adı")),
                    numberCol("FATURANINDOVIZALISI", QStringLiteral("Döviz Alış")),
                    numberCol("FATURANINDOVIZSATISI", QStringLiteral("Döviz Satış")),
                    numberCol("DOLAR ALIŞ", QStringLiteral("$ Alış")), numberCol("DOLAR SATIŞ", QStringLiteral("$ Satış")),
                    // "Bey.Kalem Bilgileri"
                    intCol("KALEMSIRANO", QStringLiteral("Kalem Sıra No")), textCol("GTIP", QStringLiteral("G.T.I.P.")),
                    amountCol("FATURATUTARI", QStringLiteral("Tutarı")), textCol("FATURADK", QStringLiteral("Dövizi")),
                    amountCol("ISTATISTIKIKIYMET", QStringLiteral("İstatistiki Kıymet")),
                    amountCol("CIFDOLAR", QStringLiteral("CIF $")), amountCol("Parça CIF Kıymet"),
                    amountCol("GOZETIMTUTARI", QStringLiteral("Gözetim Tutarı")),
                    numberCol("MIKTAR31", QStringLiteral("Miktar")), textCol("OLCUBIRIMI31", QStringLiteral("Birimi")),
                    numberCol("BRUTAGIRLIK", QStringLiteral("Brüt Ağırlık")),
                    numberCol("NETAGIRLIK", QStringLiteral("Net Ağırlık")),
                    textCol("MENSEIULKEKODU", QStringLiteral("Menşei Ülke")),
                    textCol("MENSEIULKEADI", QStringLiteral("Menşei Ülke Adı")),
                    // "Ön Beyanname Bilgileri"
                    textCol("itemNo", QStringLiteral("Parca Numarası")), textCol("InvoiceNo", QStringLiteral("Fatura Numarası")),
                    dateCol("InvoiceDate", QStringLiteral("Fatura Tarihi")),
                    textCol("billOfLading", QStringLiteral("Konşimento")), intCol("line_No", QStringLiteral("Fatura Sıra No")),
                    amountCol("amount", QStringLiteral("Tutarı")), textCol("unit", QStringLiteral("Birimi")),
                    numberCol("quantity", QStringLiteral("Miktarı")), numberCol("gWeight", QStringLiteral("Brüt Ağırlık")),
                    numberCol("nWeight", QStringLiteral("Net Ağırlık")), textCol("cpcCode", QStringLiteral("Ö.B.P.Rejim Kodu")),
                    // "Ek Bilgiler"
                    textCol("surveillanceCertNo", QStringLiteral("Gözetim No")),
                    dateCol("surveillanceCertDate", QStringLiteral("Gözetim Tarihi")),
                    textCol("BTBFormNo", QStringLiteral("BTB Form No")), dateCol("BTBFormTarihi", QStringLiteral("BTB Form Tarihi")),
                    textCol("Belge Kodu"), textCol("Belge Adı"), textCol("Belge Referansı"), textCol("Belge Varlığı")})
{
    auto *top = new QHBoxLayout;
    auto *common = new QGroupBox(this);
    auto *cl = new QGridLayout(common);
    // Both date boxes start without a date of their own; showEvent fills them through resetDates
    // before the user can search.
    DateTimePicker1 = ReportUi::date(common, QStringLiteral("DateTimePicker1"), {});
    DateTimePicker2 = ReportUi::date(common, QStringLiteral("DateTimePicker2"), {});
    auto *reset = ReportUi::resetButton(common);
    cl->addLayout(ReportUi::dateRow(common, DateTimePicker1, DateTimePicker2, reset), 0, 0, 1, 4);
    MemoRejimKodu = rasMemo(common, QStringLiteral("MemoRejimKodu"), 90);
    MemoParcaKodu = rasMemo(common, QStringLiteral("MemoParcaKodu"));
    cl->addWidget(new QLabel(QStringLiteral("Rejim Kodu"), common), 1, 0, Qt::AlignTop);
    cl->addWidget(MemoRejimKodu, 1, 1);
    cl->addWidget(new QLabel(QStringLiteral("Parça Kodu"), common), 1, 2, Qt::AlignTop);
    cl->addWidget(MemoParcaKodu, 1, 3);
    top->addWidget(common);

    // Pages must be added in the order of the RasSorgu::Sekme values, because kriter() turns the
    // page index straight into one. A page inserted or moved here without the same change there
    // would run the wrong kind of search, with no error from the cast.
    PageControl1 = new QTabWidget(this);
    PageControl1->setObjectName(QStringLiteral("PageControl1"));
    auto *surveillance = new QWidget(PageControl1);
    auto *sl = new QGridLayout(surveillance);
    EditGozetimNo = new QLineEdit(surveillance);
    EditGozetimNo->setObjectName(QStringLiteral("EditGozetimNo"));
    EditGozetimGrubu = new QLineEdit(surveillance);
    EditGozetimGrubu->setObjectName(QStringLiteral("EditGozetimGrubu"));
    EditGozetimGrubu->hide();
    sl->addWidget(new QLabel(QStringLiteral("Gözetim No"), surveillance), 0, 0);
    sl->addWidget(EditGozetimNo, 0, 1);
    sl->setRowStretch(1, 1);
    PageControl1->addTab(surveillance, QStringLiteral("Gözetim No'dan Sorgu"));
    auto *btb = new QWidget(PageControl1);
    auto *bl = new QGridLayout(btb);
    MemoBTBFormNo = rasMemo(btb, QStringLiteral("MemoBTBFormNo"), 200);
    bl->addWidget(new QLabel(QStringLiteral("BTB Form No"), btb), 0, 0, Qt::AlignTop);
    bl->addWidget(MemoBTBFormNo, 0, 1);
    bl->addWidget(new QLabel(QStringLiteral("<TBF ID>"), btb), 0, 2, Qt::AlignTop);
    PageControl1->addTab(btb, QStringLiteral("BTB Form No'dan Sorgu (TBFID)"));
    auto *doc = new QWidget(PageControl1);
    auto *dl = new QGridLayout(doc);
    MemoBelgeKodu = rasMemo(doc, QStringLiteral("MemoBelgeKodu"), 90);
    MemoBelgeReferansi = rasMemo(doc, QStringLiteral("MemoBelgeReferansi"), 200);
    Button_BelgeKodu = new QToolButton(doc);
    Button_BelgeKodu->setObjectName(QStringLiteral("Button_BelgeKodu"));
    Button_BelgeKodu->setText(QStringLiteral(">"));
    Button1 = new QToolButton(doc);
    Button1->setObjectName(QStringLiteral("Button1"));
    Button1->setText(QStringLiteral("X"));
    Button1->setToolTip(QStringLiteral("Temizle"));
    auto *pick = new QVBoxLayout;
    pick->addWidget(Button_BelgeKodu);
    pick->addWidget(Button1);
    pick->addStretch();
    dl->addWidget(new QLabel(QStringLiteral("Belge Kodu Liste"), doc), 0, 0, Qt::AlignTop);
    dl->addWidget(MemoBelgeKodu, 0, 1);
    dl->addLayout(pick, 0, 2);
    dl->addWidget(new QLabel(QStringLiteral("Belge Referansı"), doc), 0, 3, Qt::AlignTop);
    dl->addWidget(MemoBelgeReferansi, 0, 4);
    PageControl1->addTab(doc, QStringLiteral("Belge Kodu ve Referans'dan Sorgu"));
    top->addWidget(PageControl1);
    BitBtn1 = ReportUi::button(this, QStringLiteral("BitBtn1"), QStringLiteral("&BUL"));
    BitBtn1->setMinimumSize(90, 40);
    top->addWidget(BitBtn1, 0, Qt::AlignVCenter);
    top->addStretch();

    BitBtn2 = ReportUi::button(this, QStringLiteral("BitBtn2"), QStringLiteral("&Excel dosyası olarak kaydet"));
    BitBtn3 = ReportUi::button(this, QStringLiteral("BitBtn3"), QStringLiteral("&Kapat"));
    LabelToplam = new QLabel(this);
    LabelToplam->setObjectName(QStringLiteral("LabelToplam"));
    auto *buttons = new QHBoxLayout;
    buttons->addWidget(BitBtn2);
    buttons->addStretch();
    buttons->addWidget(LabelToplam);
    buttons->addSpacing(24);
    buttons->addWidget(BitBtn3);

    auto *root = new QVBoxLayout(this);
    root->addLayout(top);
    root->addWidget(m_grid, 1);
    root->addLayout(buttons);

    // No search has run yet, so the grid starts in the layout used for the other two pages.
    showDocumentColumns(false);
    connect(reset, &QToolButton::clicked, this, &TfrmRASSorgu::resetDates);
    connect(Button_BelgeKodu, &QToolButton::clicked, this, &TfrmRASSorgu::Button_BelgeKoduClick);
    // Empties the code list only; the references beside it and the rows in the grid stay.
    connect(Button1, &QToolButton::clicked, MemoBelgeKodu, &QPlainTextEdit::clear);
    connect(BitBtn1, &QPushButton::clicked, this, &TfrmRASSorgu::BitBtn1Click);
    connect(BitBtn2, &QPushButton::clicked, this, &TfrmRASSorgu::BitBtn2Click);
    connect(BitBtn3, &QPushButton::clicked, this, &QDialog::reject);
}

// There is no first-time flag here, so each show event puts the dates back to the current month
// and fits the size again. No query starts by itself; the grid waits for the search button.
void TfrmRASSorgu::showEvent(QShowEvent *event)
{
    ReportWindow::showEvent(event);
    resetDates();
    ReportUi::sizeToWorkArea(this, 1366, 800);
}

// Runs from the first of the current month to today: on 17 May that is 1 May to 17 May, and on the
// first of a month both dates are the same.
void TfrmRASSorgu::resetDates()
{
    const QDate today = Ports::clock().today();
    DateTimePicker1->setDate(QDate(today.year(), today.month(), 1));
    DateTimePicker2->setDate(today);
}

// Takes the text of all three pages, whichever is in front, and records the front page in sekme.
// The lists are passed on as typed, with line breaks, blanks and empty lines, so splitting and
// trimming them is left to the code that receives the criteria.
RasSorgu::Kriter TfrmRASSorgu::kriter() const
{
    RasSorgu::Kriter k;
    k.baslangic = DateTimePicker1->date();
    k.bitis = DateTimePicker2->date();
    k.rejimKodlari = MemoRejimKodu->toPlainText();
    k.parcaKodlari = MemoParcaKodu->toPlainText();
    // A plain cast with no range check: index 0 is the surveillance page, 1 the BTB page and 2 the
    // document page, as added in the constructor.
    k.sekme = RasSorgu::Sekme(PageControl1->currentIndex());
    k.gozetimNo = EditGozetimNo->text();
    k.btbFormlari = MemoBTBFormNo->toPlainText();
    k.belgeKodlari = MemoBelgeKodu->toPlainText();
    k.belgeReferanslari = MemoBelgeReferansi->toPlainText();
    return k;
}

// Shows or hides four columns together, the two surveillance certificate fields going with the
// document ones. "Belge Adı" and "Belge Varlığı" are not in the list and are left as they are. The
// names must match the fields given to the constructor, and fromUtf8 is needed because "Belge
// Referansı" has a letter outside ASCII.
void TfrmRASSorgu::showDocumentColumns(bool documents)
{
    for (const char *field : {"Belge Kodu", "Belge Referansı", "surveillanceCertNo", "surveillanceCertDate"})
        m_grid->setColumnHidden(m_model->columnOf(QString::fromUtf8(field)), !documents);
}

void TfrmRASSorgu::BitBtn1Click()
{
    // Read once, so the check, the query and the choice of columns all go by the same criteria and
    // the same page.
    const RasSorgu::Kriter k = kriter();
    // An empty answer means the criteria are accepted; any other text is the message for the user,
    // and no query is run. The focus then goes to the main field of the surveillance or document
    // page, while on the BTB page it is not moved.
    if (const QString refusal = RasSorgu::kontrol(k); !refusal.isEmpty()) {
        Ports::dialogs().error(refusal);
        if (k.sekme == RasSorgu::Sekme::Gozetim)
            EditGozetimNo->setFocus();
        else if (k.sekme == RasSorgu::Sekme::Belge)
            MemoBelgeKodu->setFocus();
        return;
    }
    if (!runQuery(RasSorgu::sorgu(k)))
        return;
    // Reached only after a query that succeeded, so a refused or failed search leaves the columns
    // and the total as they were.
    showDocumentColumns(k.sekme == RasSorgu::Sekme::Belge);
    LabelToplam->setText(QStringLiteral("Toplam dönen kayıt sayısı: %1").arg(m_ds->recordCount()));
}

void TfrmRASSorgu::Button_BelgeKoduClick()
{
    const QStringList lines = MemoBelgeKodu->toPlainText().split(u'\n');
    // The last line is handed to the picker as its starting value: with "A" and "B" on two lines
    // it is "B". Splitting an empty text still gives one empty line, so the start is then empty,
    // as it is when the text ends in a line break.
    const QString start = lines.isEmpty() ? QString() : lines.last();
    const QString code = Secim(QStringLiteral("Belge Seçimi"), QStringLiteral("BELGEKODLARI"), QStringLiteral("KODU,ADI"),
                               QStringLiteral("KODU"), start, false, 9)
                             .trimmed();
    // No code came back, so the list is left untouched.
    if (code.isEmpty())
        return;
    // A code already in the list is not added again. Whole lines are compared, without outer
    // blanks but with regard to case, so "12" is still added when the list holds "123".
    for (const QString &l : lines) {
        if (l.trimmed() == code)
            return;
    }
    const QString text = MemoBelgeKodu->toPlainText();
    QString next = text;
    // Puts the new code on a line of its own without leaving an empty one: "A" and "A" with a line
    // break both become "A", then "B", while an empty list becomes just "B".
    if (!next.isEmpty() && !next.endsWith(u'\n'))
        next += u'\n';
    // Replaces the whole text, which also clears the box's undo history, so the user cannot undo
    // an added code; the Temizle button or editing by hand removes it.
    MemoBelgeKodu->setPlainText(next + code);
}

// Works on the grid as the last search left it and does not read the criteria again. Today's date
// goes into the suggested name, so exports from different days get different names.
void TfrmRASSorgu::BitBtn2Click()
{
    ReportUi::exportGrid(m_grid, QStringLiteral("RAS Sorgu Verisi Excel'e Çıkar"),
                         QStringLiteral("RAS_Sorgu_") + ReportUi::shortDate(Ports::clock().today()) + QStringLiteral(".xlsx"));
}
