/*
 * Edits one existing pre-declaration line in place and shows its source invoice, bonded-area
 * discharges and registration rows around it. The current row of the data module's line query
 * decides which line is meant, so that query has to be positioned before the window is
 * constructed. Construction builds and binds the fields and reads the invoice; showing the window
 * then begins the record and opens the two child lists by the line's id. Child rows are opened in
 * windows of their own, after which the list concerned is read again. Closing the window closes
 * both lists but leaves the line query alone.
 */
#include "predeclarations/formPreDeclarationLine.h"

#include "core/datamodule.h"
#include "core/entry/childlist.h"
#include "core/entry/codebox.h"
#include "core/entry/fieldgrid.h"
#include "core/fonksiyonlar.h"
#include "core/fonksiyonlar_db.h"
#include "core/formayar.h"
#include "core/money.h"
#include "core/ports/ports.h"
#include "predeclarations/formRegistrationInfo.h"
#include "predeclarations/relatedwindows.h"

#include <QCheckBox>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSqlQuery>
#include <QTableView>
#include <QVBoxLayout>

namespace {
// Returns a reference to the data module's own dataset, so its cursor is shared with the opener.
// Moving it between construction and formShow would mix the invoice of one line with the child
// rows of another.
Dataset &lineQuery()
{
    return DM1->query(QStringLiteral("AQVLQ_PreDeclarationLine"));
}

// autoDefault is switched off because QDialog otherwise lets Enter in a line edit press a push
// button, and a half-typed value could then set off an action.
QPushButton *preDeclLineButton(QWidget *parent, const char *name, const QString &caption)
{
    auto *b = new QPushButton(caption, parent);
    b->setObjectName(QString::fromLatin1(name));
    b->setAutoDefault(false);
    return b;
}

// For values that belong to no bound field: the edit does not pass through the binder, so its text
// has to be set by hand, in readInvoice for the invoice and in formShow for edtFoc.
QLineEdit *preDeclLineShown(QWidget *parent, const char *name)
{
    auto *e = new QLineEdit(parent);
    e->setObjectName(QString::fromLatin1(name));
    DBEditDuzenlenebilir(e, false);
    return e;
}

// The number n ties the names of the box's parts together: n = 1 gives DBEditKod1, Button1 and
// EditAd1. It has to differ between the boxes of the window. No field is bound here; the
// constructor binds the edit afterwards.
CodeBox *code(QWidget *parent, const QString &title, const QString &table, int n)
{
    auto *c = new CodeBox({title, table, QStringLiteral("KODU,ADI")}, parent);
    c->setNames(QStringLiteral("DBEditKod%1").arg(n), QStringLiteral("Button%1").arg(n), QStringLiteral("EditAd%1").arg(n));
    // Unit and statistical unit are not changed here; the origin is typed.
    c->button()->setEnabled(false);
    return c;
}

// Packs several widgets into one, so that they can be added to a FieldGrid as a single entry. The
// layout makes the new widget their Qt parent, and the closing stretch keeps them together at the
// left instead of spread over the width.
QWidget *row(QWidget *parent, const QList<QWidget *> &widgets)
{
    auto *w = new QWidget(parent);
    auto *l = new QHBoxLayout(w);
    l->setContentsMargins(0, 0, 0, 0);
    for (QWidget *x : widgets)
        l->addWidget(x);
    l->addStretch();
    return w;
}
} // namespace

TfrmPreDeclarationLine::TfrmPreDeclarationLine(QWidget *owner) : EntryDialog(lineQuery(), owner)
{
    setObjectName(QStringLiteral("frmPreDeclarationLine"));
    setWindowTitle(QStringLiteral("Beyanname Kalem Blgileri Güncelleme"));
    EntryBinder &b = binder();

    auto *fields = new QGroupBox(QStringLiteral("Kalem Bilgileri"), this);
    // One counter serves both edit and fixed, so object names follow the order of the calls:
    // nWeight is DBEdit1, statisticalQuantity DBEdit5, hsCode DBEdit6, TempStockExpiryDate DBEdit7
    // and TransferQuantitiy DBEdit9. A call inserted in the middle renumbers the edits after it,
    // which matters to code that finds widgets by object name.
    int n = 0;
    auto edit = [&](const char *field, EntryBinder::Kind kind) {
        return b.lineEdit(fields, QStringLiteral("DBEdit%1").arg(++n), QString::fromLatin1(field), kind);
    };
    // Goes through edit first, so the field is bound and takes its number from the same counter;
    // only then is typing switched off.
    auto fixed = [&](const char *field, EntryBinder::Kind kind = EntryBinder::Text) {
        QLineEdit *e = edit(field, kind);
        DBEditDuzenlenebilir(e, false);
        return e;
    };
    QLineEdit *nWeight = edit("nWeight", EntryBinder::Number);
    QLineEdit *gWeight = edit("gWeight", EntryBinder::Number);
    QLineEdit *quantity = edit("quantity", EntryBinder::Number);
    QLineEdit *amount = edit("amount", EntryBinder::Number);
    QLineEdit *statQuantity = edit("statisticalQuantity", EntryBinder::Number);
    cbCoo = code(fields, QStringLiteral("Ülke Seçimi"), QStringLiteral("ULKELER"), 1);
    // Of the three codes only the origin stays open to typing, and it alone is bound with Upper.
    // The two unit edits are bound without it and then locked.
    b.bind(cbCoo->edit(), QStringLiteral("coo"), EntryBinder::Text, EntryBinder::Upper);
    cbUnit = code(fields, QStringLiteral("Ölçü Birimi Seçimi"), QStringLiteral("OLCUBIRIMLERI"), 2);
    b.bind(cbUnit->edit(), QStringLiteral("unit"));
    DBEditDuzenlenebilir(cbUnit->edit(), false);
    cbStatUnit = code(fields, QStringLiteral("Ölçü Birimi Seçimi"), QStringLiteral("OLCUBIRIMLERI"), 3);
    b.bind(cbStatUnit->edit(), QStringLiteral("statisticalUom"));
    DBEditDuzenlenebilir(cbStatUnit->edit(), false);
    edtHsCode = fixed("hsCode");
    // Not bound: formShow fills it from the text column lineFOCFlagStr, so nothing shown here goes
    // back through the binder.
    edtFoc = preDeclLineShown(fields, "DBEditFoc");
    memoTicariTanim = b.memo(fields, QStringLiteral("DBMemo1"), QStringLiteral("TicariTanim"));
    memoTicariTanim->setReadOnly(true);
    memoTicariTanim->setMaximumHeight(48);
    QLineEdit *tempDate = edit("TempStockExpiryDate", EntryBinder::Date);
    QLineEdit *tempNo = edit("TempStockExpiryNumber", EntryBinder::Text);
    QLineEdit *transfer = edit("TransferQuantitiy", EntryBinder::Number);
    chkTsa = b.checkBox(fields, QStringLiteral("DBCheckBox1"), QStringLiteral("Geçici Depolama Alanı"), QStringLiteral("TSA"),
                        EntryBinder::Bit);
    // Bound but disabled, so the user cannot alter the bit here. chkRedrese is treated alike,
    // while chkBirlestirilmesin stays open to change.
    chkTsa->setEnabled(false);
    chkBirlestirilmesin = b.checkBox(fields, QStringLiteral("DBCheckBox2"),
                                     QStringLiteral("Birleştirilmesin (Kalem Sıra No Belirleme)"),
                                     QStringLiteral("Birlestirilmesin"), EntryBinder::Bit);
    chkRedrese = b.checkBox(fields, QStringLiteral("DBCheckBox3"),
                            QStringLiteral("Bu ön beyaname kalemi redrese ile ön beyannameden çıkarıldı."),
                            QStringLiteral("RedreseIleCikarildi"), EntryBinder::Bit);
    chkRedrese->setEnabled(false);

    FieldGrid g(fields, 3);
    g.add(QStringLiteral("Net Ağırlık"), nWeight);
    g.add(QStringLiteral("Brüt Ağırlık"), gWeight);
    g.add(QStringLiteral("Miktar"), quantity);
    g.add(QStringLiteral("Tutar"), amount);
    g.add(QStringLiteral("İstatistiki Miktar"), statQuantity);
    g.add(QStringLiteral("G.T.İ.P."), edtHsCode);
    g.add(QStringLiteral("Menşei"), cbCoo);
    g.add(QStringLiteral("Birim"), cbUnit);
    g.add(QStringLiteral("İstatistiki Birim"), cbStatUnit);
    g.add(QStringLiteral("Bedelli / Bedelsiz"), edtFoc);
    g.add(QStringLiteral("Geçici IM/EX Süre Sonu"), tempDate);
    g.add(QStringLiteral("Geçici IM İzin No"), tempNo);
    g.add(QStringLiteral("TRIM/NCTS Transfer Miktarı"), transfer);
    g.newRow();
    g.add(QStringLiteral("Ticari Tanım"), memoTicariTanim, 3);
    QWidget::setTabOrder(transfer, memoTicariTanim); // made before the boxes above it
    g.newRow();
    g.add(QString(), row(fields, {chkTsa, chkBirlestirilmesin}), 3);
    g.newRow();
    g.add(QString(), chkRedrese, 3);

    auto *invoice = new QGroupBox(QStringLiteral("Fatura Bilgileri"), this);
    edtInvoiceNo = preDeclLineShown(invoice, "EditFaturaNo");
    edtInvoiceDate = preDeclLineShown(invoice, "EditFaturaTarihi");
    edtInvoiceLineNo = preDeclLineShown(invoice, "EditFaturaSatirNo");
    edtInvoiceLineAmount = preDeclLineShown(invoice, "EditFaturaSatirTutar");
    BitBtnFatura = preDeclLineButton(invoice, "BitBtnFatura", QStringLiteral("Fatura"));
    BitBtnFaturaKalem = preDeclLineButton(invoice, "BitBtnFaturaKalem", QStringLiteral("Fatura Kalemi"));
    FieldGrid gi(invoice, 3);
    gi.add(QStringLiteral("Fatura No"), edtInvoiceNo);
    gi.add(QStringLiteral("Fatura Tarihi"), edtInvoiceDate);
    gi.add(QString(), BitBtnFatura);
    gi.add(QStringLiteral("Fatura Satır No"), edtInvoiceLineNo);
    gi.add(QStringLiteral("Fatura Satır Tutarı"), edtInvoiceLineAmount);
    gi.add(QString(), BitBtnFaturaKalem);

    // Bonded-area discharges of the line: viewed and updated, never added or deleted here.
    bwh = new ChildList(DM1->query(QStringLiteral("AQVLQ_BWH")),
                        {QStringLiteral("VLQ_BWH"), QStringLiteral("PreDeclarationLineID"), QString(),
                         {{"HVTJobOrderID"}, {"jobOrderLineNo"}, {"bwhUnloadingDate"}, {"bwhUnloadingQty"},
                          {"bwhUnloadingPackQty"}, {"damagedMaterialStr", QStringLiteral("Hasarlı")},
                          {"bwhUnloadingComment"}, {"urgentFlagStr", QStringLiteral("Acil")}}},
                        QStringLiteral("DBGrid1"), this);
    const ChildListBox bwhBox = bwh->makeBox(this, {QStringLiteral("Antrepo Tahliye Bilgileri"), QStringLiteral("BitBtn3"),
                                                    QStringLiteral("BitBtn4"), QStringLiteral("BitBtn5"), QString()});
    BtnBwhYeni = bwhBox.newButton;
    BtnBwhGuncelle = bwhBox.updateButton;
    BtnBwhSil = bwhBox.deleteButton;
    BtnBwhYeni->hide();
    BtnBwhSil->hide();
    bwh->setButtons(nullptr, BtnBwhGuncelle, nullptr);
    bwh->opensRows = RelatedWindows::available();
    // The bool is ignored because New is not offered in this list. The rows are read again once
    // the call returns, so that changes made in the discharge window appear.
    bwh->openRow = [this](bool) {
        RelatedWindows::bwh(this);
        bwh->reopen();
    };

    // Unlike the discharges, this list keeps its three buttons, so registration rows can be added
    // and deleted as well as updated.
    registrations = new ChildList(DM1->query(QStringLiteral("AQVLQ_RegistrationInfo")),
                                  {QStringLiteral("VLQ_RegistrationInfo"), QStringLiteral("PreDeclarationLineID"), QString(),
                                   {{"registrationType"}, {"registrationNumber"}, {"registrationDate"}, {"registrationLineNo"},
                                    {"registrationPackageCount"}, {"lineInformation"}, {"closureDate"}, {"proofOfExitDate"}},
                                   false},
                                  QStringLiteral("DBGrid2"), this);
    const ChildListBox regBox = registrations->makeBox(this, {QStringLiteral("Beyanname Bilgileri"), QStringLiteral("BitBtn6"),
                                                              QStringLiteral("BitBtn7"), QStringLiteral("BitBtn8"), QString()});
    BtnRegYeni = regBox.newButton;
    BtnRegGuncelle = regBox.updateButton;
    BtnRegSil = regBox.deleteButton;
    registrations->question = [](bool) { return ChildList::DeleteQuestion; };
    registrations->openRow = [this](bool isNew) { openRegistration(isNew); };

    BitBtn1 = preDeclLineButton(this, "BitBtn1", QStringLiteral("Ka&ydet"));
    BitBtn2 = preDeclLineButton(this, "BitBtn2", QStringLiteral("&Kapat"));
    auto *buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(BitBtn1);
    buttons->addWidget(BitBtn2);

    auto *lists = new QHBoxLayout;
    lists->addWidget(bwhBox.group, 1);
    lists->addWidget(regBox.group, 1);
    auto *l = new QVBoxLayout(this);
    l->addWidget(fields);
    l->addWidget(invoice);
    l->addLayout(lists, 1);
    l->addLayout(buttons);

    BitBtnFatura->setEnabled(RelatedWindows::available());
    BitBtnFaturaKalem->setEnabled(RelatedWindows::available());
    connect(BitBtn1, &QPushButton::clicked, this, &TfrmPreDeclarationLine::BitBtn1Click);
    connect(BitBtn2, &QPushButton::clicked, this, &QDialog::reject);
    connect(BitBtnFatura, &QPushButton::clicked, this, &TfrmPreDeclarationLine::InvoiceClick);
    connect(BitBtnFaturaKalem, &QPushButton::clicked, this, &TfrmPreDeclarationLine::InvoiceLineClick);
    // formShow sets the starting value; afterwards the result is renewed when the origin edit
    // loses focus or Enter is pressed, not at each keystroke.
    connect(cbCoo->edit(), &QLineEdit::editingFinished, this, [this] { DegerBulundu = cbCoo->found(); });

    // A failing read is reported and goes no further, so the window still opens for editing the
    // line. If only the second query fails, the ids, the line number and the amount are already
    // filled in and just the invoice number and date stay empty.
    try {
        readInvoice();
    } catch (const DbError &e) {
        Ports::dialogs().error(e.text());
    }
}

TfrmPreDeclarationLine::~TfrmPreDeclarationLine() = default;

// Goes from the line to its invoice line and from there to the invoice. When the first query finds
// nothing, both ids keep their 0, the four edits stay empty and the second query is not run.
void TfrmPreDeclarationLine::readInvoice()
{
    Database &db = DM1->TovanDB;
    const int lineId = lineQuery().integer(QStringLiteral("InvoiceLineID"));
    // In SQL a comparison with NULL is not true, so deleted <> 1 alone would drop rows whose flag
    // was never set; the null test keeps them. A row with 0 or NULL is found, one with 1 is not.
    // NOLOCK avoids waiting for other transactions, at the price of possibly reading uncommitted
    // values.
    QSqlQuery il = db.exec(QStringLiteral("SELECT InvoiceLineID, InvoiceID, line_No, amount FROM VLQ_InvoiceLine WITH(NOLOCK) "
                                          "WHERE InvoiceLineID = ? AND ((deleted <> 1) or (deleted is null))"),
                           {lineId});
    if (il.next()) {
        invoiceLineIDint = il.value(0).toInt();
        invoiceIDint = il.value(1).toInt();
        edtInvoiceLineNo->setText(il.value(2).toString());
        edtInvoiceLineAmount->setText(TrFormat::amount(Money::fromVariant(il.value(3)).toDouble()));
        QSqlQuery inv = db.exec(QStringLiteral("SELECT InvoiceNo, InvoiceDate FROM VLQ_Invoice WITH(NOLOCK) WHERE InvoiceID = ?"),
                                {invoiceIDint});
        if (inv.next()) {
            edtInvoiceNo->setText(inv.value(0).toString());
            // An invalid date is shown as empty text instead of being handed to the formatter.
            const QDateTime d = Database::parseDateTime(inv.value(1));
            edtInvoiceDate->setText(d.isValid() ? TrFormat::date(d.date()) : QString());
        }
    }
}

void TfrmPreDeclarationLine::formShow()
{
    // Taken once and used for both lists, so that they show the rows of the same line.
    const int lineId = lineQuery().integer(QStringLiteral("PreDeclarationLineID"));
    beginRecord(false);
    cbCoo->refreshName();
    // Read after refreshName, so the flag has its starting value before the user touches the
    // origin.
    DegerBulundu = cbCoo->found();
    cbUnit->refreshName();
    cbStatUnit->refreshName();
    edtFoc->setText(lineQuery().text(QStringLiteral("lineFOCFlagStr")));
    DM1->bwhLokasyon = QStringLiteral("predeclarationline");
    bwh->open(true, lineId);
    registrations->open(true, lineId);
    // The flag lives on the shared data module and is read at this point, so the opener has to set
    // it before the window is shown.
    if (DM1->FormOnlyInfo)
        readOnlyView(QString(), {bwh, registrations}, BitBtn2);
    // The width asked for is at least 900: a width of 760 is raised to 900, one of 1100 is kept.
    sizeToScreen(std::max(width(), 900), 714);
}

// Closes as accepted only when saveRecord returns true. On false the window stays open, so the
// user can correct the input and try again.
void TfrmPreDeclarationLine::BitBtn1Click()
{
    if (saveRecord())
        accept();
}

// Information mode travels through the shared flag and not as an argument, so it has to be set
// before the call and taken back after it. Left on, it would also turn this form read-only at its
// next showing.
void TfrmPreDeclarationLine::InvoiceClick()
{
    DM1->FormOnlyInfo = true;
    DM1->KayitID2 = 0;
    RelatedWindows::invoice(QStringLiteral("info"), invoiceIDint, QStringLiteral("İthalat Fatura  Görme..."));
    DM1->FormOnlyInfo = false;
}

void TfrmPreDeclarationLine::InvoiceLineClick()
{
    DM1->FormOnlyInfo = true;
    RelatedWindows::invoiceLine(invoiceLineIDint, QStringLiteral("İthalat Fatura Kalem Görme..."));
    DM1->FormOnlyInfo = false;
}

// YeniKayit has to be set before execModal, which runs the window. The list is read again whatever
// the outcome, so a cancelled entry costs no more than one extra read.
void TfrmPreDeclarationLine::openRegistration(bool isNew)
{
    TfrmRegistrationInfo w(this);
    w.YeniKayit = isNew;
    execModal(w);
    registrations->reopen();
}

// The queries belong to the data module and outlive this window, so the lists are closed here
// instead of staying open behind it.
void TfrmPreDeclarationLine::formClose()
{
    bwh->close();
    registrations->close();
}
