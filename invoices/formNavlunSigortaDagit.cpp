/*
 * Lets the user spread an insurance or freight amount over a set of invoices, or write ATR,
 * trade-country or EUR.1 data to them, and delete document costs again. The invoices come from the
 * criteria on the left and the number list in the memo, which can be typed, built from the
 * criteria, or loaded from a text file or spreadsheet. Distribution checks the input, chooses the
 * invoices, asks for confirmation, plans the amounts where there are any, and only then writes.
 * The database work itself is done by CostDistribution; this window gathers its input and reports
 * its errors. DagitimYapildi records that a distribution was written.
 */
#include "invoices/formNavlunSigortaDagit.h"

#include "core/datamodule.h"
#include "core/entry/codebox.h"
#include "core/entry/radiogroup.h"
#include "core/fonksiyonlar_db.h"
#include "core/kur.h"
#include "core/ports/ports.h"
#include "core/progressthrottle.h"
#include "core/turkish.h"
#include "core/xlsx/spreadsheetreader.h"
#include "invoices/costdistribution.h"
#include "invoices/formparts.h"

#include <QCheckBox>
#include <QCoreApplication>
#include <QDateEdit>
#include <QFile>
#include <QFormLayout>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QStringDecoder>
#include <QVBoxLayout>

namespace {
// Makes a line edit that turns typed text into capitals as the user types. textEdited fires for
// user input only, so the setText() inside the handler does not call it again; by the same rule,
// text set from code is not converted.
QLineEdit *upperEdit(QWidget *parent, const QString &name)
{
    auto *e = new QLineEdit(parent);
    e->setObjectName(name);
    QObject::connect(e, &QLineEdit::textEdited, e, [e](const QString &t) {
        const QString u = TrUpperCase(t);
        if (u != t) {
            // setText() moves the cursor to the end, so the position is kept and restored. Typing
            // x in the middle of ABCD gives ABxCD with the cursor at 3; after the replacement it
            // would stand at 5 and is put back to 3.
            const int at = e->cursorPosition();
            e->setText(u);
            e->setCursorPosition(at);
        }
    });
    return e;
}
} // namespace

TfrmNavlunSigortaDagit::TfrmNavlunSigortaDagit(QWidget *owner) : QDialog(owner)
{
    setObjectName(QStringLiteral("frmNavlunSigortaDagit"));
    setWindowTitle(QStringLiteral("Fatura(lar) Üzerine Navlun Sigorta,ATR,TYÜ Dağıtma"));

    // Criteria.
    auto *criteria = FormParts::group(this, QStringLiteral("GroupBox1"), QStringLiteral(" Dağıtım Kriterleri "));
    auto *cl = new QGridLayout(criteria);
    DateTimePicker1 = new QDateEdit(criteria);
    DateTimePicker1->setObjectName(QStringLiteral("DateTimePicker1"));
    DateTimePicker2 = new QDateEdit(criteria);
    DateTimePicker2->setObjectName(QStringLiteral("DateTimePicker2"));
    for (QDateEdit *d : {DateTimePicker1, DateTimePicker2}) {
        d->setCalendarPopup(true);
        d->setDisplayFormat(QStringLiteral("dd.MM.yyyy"));
    }
    BitBtnTarih = FormParts::button(criteria, QStringLiteral("BitBtnTarih"), QStringLiteral("<"));
    // The order of the items matters: criteriaOf() takes index 0 as a search by invoice date and
    // anything else as a search by arrival date.
    RadioGroupTarih = new RadioGroup(QStringLiteral("RadioGroupTarih"), QStringLiteral(" Tarih Sorgu Alanı "),
                                     {QStringLiteral("Fatura Tarihi"), QStringLiteral("Fatura Geliş Tarihi")}, 1, criteria);
    EditKonsimento = upperEdit(criteria, QStringLiteral("EditKonsimento"));
    CheckBoxKonsimento = new QCheckBox(QStringLiteral("Konşimento No"), criteria);
    CheckBoxKonsimento->setObjectName(QStringLiteral("CheckBoxKonsimento"));
    // Ticked from the start, so a bill-of-lading number is required until the user deliberately
    // removes the tick.
    CheckBoxKonsimento->setChecked(true);
    EditDoviz = upperEdit(criteria, QStringLiteral("EditDoviz"));
    EditDoviz->setFixedWidth(60);
    EditDovizAdi = FormParts::infoBox(criteria, QStringLiteral("EditDovizAdi"));
    BitBtnDovizTemizle = FormParts::button(criteria, QStringLiteral("BitBtnDovizTemizle"), QStringLiteral("X"));
    BitBtnDovizSec = FormParts::button(criteria, QStringLiteral("BitBtnDovizSec"), QStringLiteral(">"));
    for (QPushButton *b : {BitBtnTarih, BitBtnDovizTemizle, BitBtnDovizSec})
        b->setFixedWidth(32);
    MemoFaturaListe = new QPlainTextEdit(criteria);
    MemoFaturaListe->setObjectName(QStringLiteral("MemoFaturaListe"));
    BitBtnListe = FormParts::button(criteria, QStringLiteral("BitBtnListe"), QStringLiteral("Fatura Liste Oluştur >>"));
    BitBtnTxt = FormParts::button(criteria, QStringLiteral("BitBtnTxt"), QStringLiteral("TXT Yükle"));
    BitBtnExcel = FormParts::button(criteria, QStringLiteral("BitBtnExcel"), QStringLiteral("Yükle"));

    auto *dates = new QHBoxLayout;
    dates->addWidget(DateTimePicker1);
    dates->addWidget(new QLabel(QStringLiteral("-"), criteria));
    dates->addWidget(DateTimePicker2);
    dates->addWidget(BitBtnTarih);
    cl->addWidget(new QLabel(QStringLiteral("Fatura Tarih Başlangıç - Fatura Tarih Bitiş"), criteria), 0, 0);
    cl->addLayout(dates, 0, 1);
    cl->addWidget(RadioGroupTarih, 1, 0, 1, 2);
    cl->addWidget(CheckBoxKonsimento, 2, 0);
    cl->addWidget(EditKonsimento, 2, 1);
    auto *cur = new QHBoxLayout;
    cur->addWidget(EditDoviz);
    cur->addWidget(BitBtnDovizSec);
    cur->addWidget(EditDovizAdi);
    cur->addWidget(BitBtnDovizTemizle);
    cl->addWidget(new QLabel(QStringLiteral("Fatura Dövizi"), criteria), 3, 0);
    cl->addLayout(cur, 3, 1);
    auto *listButtons = new QVBoxLayout;
    listButtons->addWidget(BitBtnListe);
    listButtons->addWidget(BitBtnTxt);
    listButtons->addWidget(BitBtnExcel);
    listButtons->addStretch();
    cl->addWidget(new QLabel(QStringLiteral("Fatura Liste"), criteria), 4, 0, Qt::AlignTop);
    auto *memo = new QHBoxLayout;
    memo->addWidget(MemoFaturaListe, 1);
    memo->addLayout(listButtons);
    cl->addLayout(memo, 4, 1);

    // The document.
    auto *doc = FormParts::group(this, QStringLiteral("GroupBox2"), QStringLiteral(" Dağıtılacak Belge Bilgileri "));
    auto *dl = new QGridLayout(doc);
    // The items must stay in the order of CostDistribution::Mode, because distributeClick() casts
    // the chosen index straight to that type. A new entry needs a matching enum value at the same
    // position and its own branch there.
    RadioGroupMode = new RadioGroup(QStringLiteral("RadioGroupMode"), QStringLiteral("Sigorta / Navlun"),
                                    {QStringLiteral("Sigorta"), QStringLiteral("Navlun"), QStringLiteral("ATR Bilgileri"),
                                     QStringLiteral("Ticaret Yapılan Ülke"), QStringLiteral("EUR.1 Belge Bilgileri")},
                                    0, doc, Qt::Vertical);
    EditBelgeNo = upperEdit(doc, QStringLiteral("EditBelgeNo"));
    EditBelgeTarihi = new QLineEdit(doc);
    EditBelgeTarihi->setObjectName(QStringLiteral("EditBelgeTarihi"));
    EditBelgeTarihi->setPlaceholderText(QStringLiteral("gg.aa.yyyy"));
    EditTutar = new QLineEdit(doc);
    EditTutar->setObjectName(QStringLiteral("EditTutar"));
    EditTutar->setAlignment(Qt::AlignRight);
    cbBelgeDoviz = new CodeBox({QStringLiteral("Kullanılacak Döviz"), QStringLiteral("DOVIZCINSLERI"), QStringLiteral("KODU,ADI")},
                               doc);
    cbBelgeDoviz->setNames(QStringLiteral("EditBelgeDoviz"), QStringLiteral("ButtonBelgeDoviz"), QStringLiteral("EditBelgeDovizAdi"));
    // Preset so that entering an amount alone is enough to get a lira value. Setting it from code
    // does not fire editingFinished, so nothing is computed while the window is being built.
    cbBelgeDoviz->edit()->setText(QStringLiteral("EUR"));
    // For display only: distributeClick() reads the amount and currency again and does not use
    // this box.
    EditTL = FormParts::infoBox(doc, QStringLiteral("EditTL"));
    EditTL->setAlignment(Qt::AlignRight);
    CheckBoxKiymet = new QCheckBox(QStringLiteral("Navlunu kıymete göre dağıt"), doc);
    CheckBoxKiymet->setObjectName(QStringLiteral("CheckBoxKiymet"));
    EditAtrNo = upperEdit(doc, QStringLiteral("EditAtrNo"));
    EditAtrTarihi = new QLineEdit(doc);
    EditAtrTarihi->setObjectName(QStringLiteral("EditAtrTarihi"));
    // The index itself is stored as the ATR status, so Var is 0, Kopya is 1 and Yok is 2;
    // reordering the items would change what is written.
    RadioGroupAtr = new RadioGroup(QStringLiteral("RadioGroupAtr"), QStringLiteral(" ATR Durumu "),
                                   {QStringLiteral("Var"), QStringLiteral("Kopya"), QStringLiteral("Yok")}, 0, doc);
    cbUlke = new CodeBox({QStringLiteral("Ticaret Yapılan Ülke"), QStringLiteral("ULKELER"), QStringLiteral("KODU,ISO_KOD_A2, ADI")},
                         doc);
    cbUlke->setNames(QStringLiteral("EditUlke"), QStringLiteral("ButtonUlke"), QStringLiteral("EditUlkeAdi"));
    EditEurNo = upperEdit(doc, QStringLiteral("EditEurNo"));
    EditEurTarihi = new QLineEdit(doc);
    EditEurTarihi->setObjectName(QStringLiteral("EditEurTarihi"));

    auto *form = new QFormLayout;
    form->addRow(QStringLiteral("Belge No (Sigorta / Navlun)"), EditBelgeNo);
    form->addRow(QStringLiteral("Belge Tarihi (Sigorta / Navlun)"), EditBelgeTarihi);
    form->addRow(QStringLiteral("Dağıtılacak Tutar"), EditTutar);
    form->addRow(QStringLiteral("Dövizi"), cbBelgeDoviz);
    form->addRow(QStringLiteral("TL Karşılığı"), EditTL);
    form->addRow(QString(), CheckBoxKiymet);
    form->addRow(QStringLiteral("ATR No"), EditAtrNo);
    form->addRow(QStringLiteral("ATR Tarihi"), EditAtrTarihi);
    form->addRow(QString(), RadioGroupAtr);
    form->addRow(QStringLiteral("Ticaret Yapılan Ülke"), cbUlke);
    form->addRow(QStringLiteral("EUR.1 No"), EditEurNo);
    form->addRow(QStringLiteral("EUR.1 Tarihi"), EditEurTarihi);
    dl->addWidget(RadioGroupMode, 0, 0, Qt::AlignTop);
    dl->addLayout(form, 0, 1);

    BitBtnDagit = FormParts::button(this, QStringLiteral("BitBtnDagit"), QStringLiteral("&DAĞIT"));
    BitBtnSil = FormParts::button(this, QStringLiteral("BitBtnSil"), QStringLiteral("<< - Belge No ve Tarihli Ek Maliyetleri Sil"));
    BitBtnKapat = FormParts::button(this, QStringLiteral("BitBtnKapat"), QStringLiteral("&Kapat"));
    auto *buttons = new QHBoxLayout;
    buttons->addWidget(BitBtnSil);
    buttons->addStretch();
    buttons->addWidget(BitBtnDagit);
    buttons->addWidget(BitBtnKapat);

    auto *groups = new QHBoxLayout;
    groups->addWidget(criteria, 1);
    groups->addWidget(doc, 1);
    auto *l = new QVBoxLayout(this);
    l->addLayout(groups);
    l->addLayout(buttons);
    resize(1100, 620);

    // Gives the two date boxes their starting range through the same code as the "<" button.
    resetDates();
    connect(BitBtnTarih, &QPushButton::clicked, this, &TfrmNavlunSigortaDagit::resetDates);
    // Both boxes are cleared here because clear() does not fire editingFinished, so the lookup
    // below would not run and the old currency name would stay beside an empty code.
    connect(BitBtnDovizTemizle, &QPushButton::clicked, this, [this] {
        EditDoviz->clear();
        EditDovizAdi->clear();
    });
    // Looks up the currency name once the code box is left. The name is only a help to the user,
    // so a database error blanks it without a message, and the typed code still serves as a
    // criterion.
    connect(EditDoviz, &QLineEdit::editingFinished, this, [this] {
        bool found = false;
        try {
            EditDovizAdi->setText(KodAdiGetir(QStringLiteral("DOVIZCINSLERI"), EditDoviz->text(), found));
        } catch (const DbError &) {
            EditDovizAdi->clear();
        }
    });
    // The lira value depends on both amount and currency, so leaving either box or picking a
    // currency from the list recomputes it.
    connect(EditTutar, &QLineEdit::editingFinished, this, &TfrmNavlunSigortaDagit::refreshLira);
    connect(cbBelgeDoviz->edit(), &QLineEdit::editingFinished, this, &TfrmNavlunSigortaDagit::refreshLira);
    connect(cbBelgeDoviz, &CodeBox::picked, this, &TfrmNavlunSigortaDagit::refreshLira);
    connect(BitBtnListe, &QPushButton::clicked, this, &TfrmNavlunSigortaDagit::buildListClick);
    connect(BitBtnTxt, &QPushButton::clicked, this, &TfrmNavlunSigortaDagit::textListClick);
    connect(BitBtnExcel, &QPushButton::clicked, this, &TfrmNavlunSigortaDagit::sheetListClick);
    connect(BitBtnDagit, &QPushButton::clicked, this, &TfrmNavlunSigortaDagit::distributeClick);
    connect(BitBtnSil, &QPushButton::clicked, this, &TfrmNavlunSigortaDagit::deleteClick);
    connect(BitBtnKapat, &QPushButton::clicked, this, &QDialog::reject);
}

// Sets the range from 15 days ago up to today: on 20 March it becomes 5 March to 20 March. The day
// comes from Ports::clock(), like the other dates this window takes as today.
void TfrmNavlunSigortaDagit::resetDates()
{
    const QDate today = Ports::clock().today();
    DateTimePicker1->setDate(today.addDays(-15));
    DateTimePicker2->setDate(today);
}

void TfrmNavlunSigortaDagit::refreshLira()
{
    // Cleared before anything else, so that a missing currency, an unreadable amount or a failed
    // conversion leaves the box empty instead of showing the value of an earlier input.
    EditTL->clear();
    const QString currency = cbBelgeDoviz->code();
    bool ok = false;
    const double v = TrFormat::parseNumber(EditTutar->text(), &ok);
    if (currency.isEmpty() || !ok)
        return;
    // Only tl is used afterwards; usd and eur are there because the conversion call takes them as
    // well.
    Money tl, usd, eur;
    try {
        DovizCevir(QStringLiteral("DEFAULT"), currency, tl, Ports::clock().today(), Money::fromDouble(v), usd, eur);
    } catch (const DbError &e) {
        Ports::dialogs().error(e.text());
        return;
    }
    EditTL->setText(TrFormat::amount(tl.toDouble()));
}

// Shows the message and moves the focus to the box at fault; focus may be null when no single box
// is to blame. The result is false in every case, and the callers in this window ignore it and
// return by themselves.
bool TfrmNavlunSigortaDagit::fail(const QString &text, QWidget *focus)
{
    Ports::dialogs().error(text);
    if (focus)
        focus->setFocus();
    return false;
}

namespace {
// Collects the search criteria in one place, so that distributing, deleting and building the list
// all select by the same rules. The bill of lading and currency are trimmed and passed on even
// when empty.
CostDistribution::Criteria criteriaOf(const TfrmNavlunSigortaDagit &w)
{
    CostDistribution::Criteria c;
    c.from = w.DateTimePicker1->date();
    c.to = w.DateTimePicker2->date();
    c.byInvoiceDate = w.RadioGroupTarih->itemIndex() == 0;
    c.billOfLading = w.EditKonsimento->text().trimmed();
    c.currency = w.EditDoviz->text().trimmed();
    return c;
}
} // namespace

// Each check reports its message and leaves before the database is touched. The order is:
// selection, fields of the chosen mode, choice of invoices, confirmation, plan, write. Nothing is
// written until the user has confirmed and the plan is ok.
void TfrmNavlunSigortaDagit::distributeClick()
{
    using namespace CostDistribution;
    const int mode = RadioGroupMode->itemIndex();
    const QString bol = EditKonsimento->text().trimmed();
    // With the tick set, an empty bill of lading stops the work even if the invoice list is
    // filled. With the tick removed, the next check still asks for at least one of the two, so the
    // dates and currency alone can't select the invoices.
    if (CheckBoxKonsimento->isChecked() && bol.isEmpty()) {
        fail(QStringLiteral("HATA: Konşimento No girişi zorunlu! Konşimento No girmeden işlemi yapabilmek için ilgili tiki "
                            "kaldırınız."),
             EditKonsimento);
        return;
    }
    if (bol.isEmpty() && MemoFaturaListe->toPlainText().trimmed().isEmpty()) {
        fail(QStringLiteral("HATA: İşlemi yapabilmek için Konşimento No yada Fatura Liste alanlarından en az biri girilmiş "
                            "olmalıdır!"),
             EditKonsimento);
        return;
    }
    Document d;
    d.mode = Mode(mode);
    d.belgeNo = EditBelgeNo->text().trimmed();
    d.currency = cbBelgeDoviz->code();
    d.freightByValue = CheckBoxKiymet->isChecked();
    // Only these two modes carry an amount to spread, so only they need a document date and a
    // readable amount.
    if (mode == Insurance || mode == Freight) {
        d.belgeTarihi = TrFormat::parseDate(EditBelgeTarihi->text().trimmed());
        if (!d.belgeTarihi.isValid()) {
            fail(QStringLiteral("HATA: Belge Tarihi alanı hatalı!"), EditBelgeTarihi);
            return;
        }
        bool ok = false;
        const double v = TrFormat::parseNumber(EditTutar->text(), &ok);
        if (!ok) {
            fail(QStringLiteral("HATA: Tutar alanı hatalı!"), EditTutar);
            return;
        }
        d.amount = Money::fromDouble(v);
    } else if (mode == Atr) {
        if (EditAtrNo->text().trimmed().isEmpty() && EditAtrTarihi->text().trimmed().isEmpty()) {
            fail(QStringLiteral("HATA: İşlemi yapabilmek için ATR No yada ATR Tarihi alanlarından en az biri girilmiş "
                                "olmalıdır!"),
                 EditAtrNo);
            return;
        }
        d.atrDate = TrFormat::parseDate(EditAtrTarihi->text().trimmed());
        if (!d.atrDate.isValid()) {
            fail(QStringLiteral("HATA: ATR Tarihi alanı hatalı!"), EditAtrTarihi);
            return;
        }
        d.atrNo = EditAtrNo->text().trimmed();
        d.atrStatus = RadioGroupAtr->itemIndex();
    } else if (mode == TradeCountry) {
        // The country code is all this mode writes, so an empty one is refused before any invoice
        // is looked up.
        d.tradeCountry = cbUlke->code();
        if (d.tradeCountry.isEmpty()) {
            fail(QStringLiteral("HATA: İşlemi yapabilmek için Ticaret Yapılan Ülke kodu girilmiş olmalıdır!"), cbUlke->edit());
            return;
        }
    } else {
        d.eur1No = EditEurNo->text().trimmed();
        d.eur1Date = TrFormat::parseDate(EditEurTarihi->text().trimmed());
    }

    Database &db = DM1->TovanDB;
    // These two fields belong to the shared data module, not to this window. They are set before
    // the rates are fetched below, and they keep these values after the method has ended.
    DM1->KuraEsasTarih = Ports::clock().now();
    DM1->BeyanTuru = QStringLiteral("DEFAULT");
    try {
        const QStringList numbers = listNumbers(MemoFaturaListe->toPlainText());
        // Returns either the invoices or an error text. When the error comes with absent invoice
        // numbers, the focus goes to the list, where the user can correct them; otherwise no box
        // is focused.
        const Chosen chosen = choose(db, criteriaOf(*this), numbers);
        if (!chosen.ok()) {
            fail(chosen.error, chosen.absent.isEmpty() ? nullptr : MemoFaturaListe);
            return;
        }
        const QList<Invoice> &invoices = chosen.invoices;
        if (!Ports::dialogs().confirm(confirmation(invoices)))
            return;
        // For ATR, trade country and EUR.1 the plan stays as constructed and passes through the
        // same ok() check to write(), so a default Plan has to count as ok.
        Plan p;
        if (mode == Insurance || mode == Freight) {
            WaitCursor wait;
            // All shares are worked out before the first write, so a planning error ends the
            // method with the invoices unchanged.
            p = plan(invoices, d, todaysRates(Ports::clock().today()));
        }
        if (!p.ok()) {
            fail(p.error, nullptr);
            return;
        }
        {
            // The inner block ends the wait cursor before any message appears, whether write()
            // returns or throws.
            WaitCursor wait;
            write(db, invoices, d, p);
        }
    } catch (const DbError &e) {
        Ports::dialogs().error(e.text());
        return;
    }
    // Reached only when write() came back without an error. Nothing in this window's code sets it
    // back, so it stays true even if a later run fails or costs are deleted.
    DagitimYapildi = true;
    Ports::dialogs().information(QStringLiteral("İşlem tamamlandı!"));
}

// Removes the costs that carry the given document number and date from the listed invoices. It
// needs a valid date and at least one invoice number, and shows how many invoices are affected
// before it deletes.
void TfrmNavlunSigortaDagit::deleteClick()
{
    using namespace CostDistribution;
    const QDate date = TrFormat::parseDate(EditBelgeTarihi->text().trimmed());
    if (!date.isValid()) {
        fail(QStringLiteral("HATA: Belge Tarihi alanı hatalı!"), EditBelgeTarihi);
        return;
    }
    // Without invoice numbers the deletion would reach every invoice of the criteria: it is refused.
    const QStringList numbers = listNumbers(MemoFaturaListe->toPlainText());
    if (numbers.isEmpty()) {
        fail(QStringLiteral("HATA: Ek maliyetleri silmek için Fatura Liste alanına en az bir fatura numarası girilmiş "
                            "olmalıdır!"),
             MemoFaturaListe);
        return;
    }
    const int mode = RadioGroupMode->itemIndex();
    try {
        // The criteria apply together with the numbers. If no invoice comes back, the method ends
        // without a message, as there is nothing to confirm.
        const QList<Invoice> invoices = select(DM1->TovanDB, criteriaOf(*this), numbers);
        if (invoices.isEmpty())
            return;
        const QString belgeNo = EditBelgeNo->text().trimmed();
        // The count is filled in first, then the three texts in a single arg() call. That matters
        // because the document number is typed by the user: a number containing %4 is not taken
        // for a place marker, as it would be with chained calls.
        if (!Ports::dialogs().confirm(QStringLiteral("Toplam %1 adet fatura üzerinde yer alan %2 belge nolu %3 belge tarihli "
                                                     "%4 ek maliyetleri silinecektir! Onaylıyor musunuz?")
                                          .arg(invoices.size())
                                          .arg(belgeNo, EditBelgeTarihi->text().trimmed(), modeWord(mode))))
            return;
        // Returns the number of deleted cost records, which can differ from the number of invoices
        // named in the question.
        const int deleted = deleteDocumentCosts(DM1->TovanDB, invoices, belgeNo, date);
        Ports::dialogs().information(QStringLiteral("Silme işlemi tamamlandı. Toplam %1 adet %2 ek maliyet bilgisi silindi.")
                                         .arg(deleted)
                                         .arg(modeWord(mode)));
    } catch (const DbError &e) {
        Ports::dialogs().error(e.text());
    }
}

// Fills the list with the numbers of the invoices that match the criteria, one per line, replacing
// what was there. It asks first for that reason. When nothing matches or the query fails, the
// existing list is kept.
void TfrmNavlunSigortaDagit::buildListClick()
{
    if (!Ports::dialogs().question(QStringLiteral("\"Fatura liste\" verilen kriterlere göre oluşturulsun mu?")))
        return;
    try {
        // No number list is passed here, so what is already in the memo does not narrow the
        // search.
        const QList<CostDistribution::Invoice> invoices = CostDistribution::select(DM1->TovanDB, criteriaOf(*this));
        if (invoices.isEmpty())
            return;
        QStringList numbers;
        for (const CostDistribution::Invoice &i : invoices)
            numbers << i.invoiceNo;
        MemoFaturaListe->setPlainText(numbers.join(u'\n'));
    } catch (const DbError &e) {
        Ports::dialogs().error(e.text());
    }
}

// Replaces the list with the contents of a text file. The raw bytes go to listFileText(), which
// turns them into text. An empty file name means the choice was cancelled; then, or when the file
// can't be opened, the list stays as it is.
void TfrmNavlunSigortaDagit::textListClick()
{
    const QString file = Ports::files().openFile(QStringLiteral("Fatura Listesi Dosyası Seçimi"), DM1->AppPath,
                                                 QStringLiteral("TXT Dosyalar (*.txt)"));
    if (file.isEmpty())
        return;
    QFile f(file);
    if (!f.open(QIODevice::ReadOnly)) {
        Ports::dialogs().error(QStringLiteral("HATA: ") + file + QStringLiteral(" dosyası okunamadı."));
        return;
    }
    MemoFaturaListe->setPlainText(CostDistribution::listFileText(f.readAll()));
}

// Loads invoice numbers from the first column of a spreadsheet. Numbers are gathered in a local
// list and put into the memo in one go, after a complete read as well as after a failed one.
void TfrmNavlunSigortaDagit::sheetListClick()
{
    const QString file = Ports::files().openFile(QStringLiteral("Fatura Listesi Dosyası Seçimi"), DM1->AppPath,
                                                 QStringLiteral("Excel Dosyaları (*.xlsx *.xls)"));
    if (file.isEmpty())
        return;
    // The old list goes as soon as a file is chosen, so numbers from an earlier load can't be
    // mistaken for those of this file while it is being read.
    MemoFaturaListe->clear();
    QStringList numbers;
    int emptyRun = 0;
    ProgressThrottle repaint;
    try {
        SpreadsheetReader::read(file, 1, [&](const SheetRow &row) {
            // A row without cells gives an empty string here and counts as blank, just like a cell
            // that holds only spaces.
            const QString v = row.cells.value(0).trimmed();
            // Keeps the window painted during a long read. User input is held back, so a second
            // click can't start another load or close the dialog while the reader is still
            // running; the throttle keeps this from happening on every row.
            if (repaint.due())
                QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
            // Blank rows are skipped, but the eighth in a row ends the reading, so a sheet with a
            // long empty tail is not read through. Seven blanks followed by a number give 7 < 8,
            // the reading goes on and the count returns to 0; an eighth blank gives 8 < 8, which
            // is false and stops it.
            if (v.isEmpty())
                return ++emptyRun < 8;
            emptyRun = 0;
            numbers << v;
            return true;
        });
    } catch (const SpreadsheetError &) {
        // Numbers read before the error are kept and shown, so the user can see how far the load
        // came.
        MemoFaturaListe->setPlainText(numbers.join(u'\n'));
        Ports::dialogs().error(QStringLiteral("Yükleme sırasında hata oluştu!"));
        return;
    }
    MemoFaturaListe->setPlainText(numbers.join(u'\n'));
    Ports::dialogs().information(QStringLiteral("Excel dosyasından \"Fatura No\" yükleme işlemi tamamlandı."));
}
