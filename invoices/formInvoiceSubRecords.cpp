/*
 * Builds the entry windows for the rows that hang under an invoice or an invoice line, each a
 * RecordDialog over one data-module query whose constructor binds boxes to columns by name. The
 * header and line variants of the fields and documents windows share a protected constructor and
 * differ in query, names, caption and the parent key that presets() supplies. That key is read
 * from the current row of the invoice or line query, which must be open and positioned before a
 * new row is begun. The documents list at the end opens its query while it is constructed, starts
 * the document window through a callback and closes the query in its destructor.
 */
#include "invoices/formInvoiceSubRecords.h"

#include "core/datamodule.h"
#include "core/entry/childlist.h"
#include "core/entry/codebox.h"
#include "core/entry/fieldgrid.h"
#include "core/entry/radiogroup.h"
#include "core/ports/ports.h"
#include "invoices/formparts.h"

#include <QCheckBox>
#include <QComboBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTableView>
#include <QVBoxLayout>

namespace {
// Returns the data module's own query object, so opening, closing or moving it here affects each
// other user of the same name.
Dataset &q(const char *name) { return DM1->query(QString::fromLatin1(name)); }

// Gives the key of the row the query stands on, or an invalid QVariant when the query is closed or
// has no current row. No error is raised in that case: a preset map simply carries the invalid
// value, and toInt() turns it into 0.
QVariant currentId(const char *query, const char *key)
{
    const Dataset &d = q(query);
    return d.isOpen() && d.currentRow() >= 0 ? d.field(QString::fromLatin1(key)) : QVariant();
}

// The three names go to the code's input, its button and its name display, in that order. The box
// is not tied to a column yet; the caller binds edit() itself.
CodeBox *codeBox(QWidget *parent, const PickDefinition &definition, const QString &edit, const QString &button, const QString &name)
{
    auto *c = new CodeBox(definition, parent);
    c->setNames(edit, button, name);
    return c;
}
} // namespace

// ---- partners ---------------------------------------------------------------

TfrmPartners::TfrmPartners(QWidget *owner)
    : TfrmPartners(q("AQVLQ_Partners"), owner, QStringLiteral("frmPartners"),
                   QStringLiteral("Adres Bilgileri Giriş & Güncelleme"), true)
{
}

// Takes the dataset, names and caption as arguments so that a derived window can show the same
// form over another query. That query must offer the same column names, since the bindings below
// use them literally.
TfrmPartners::TfrmPartners(Dataset &ds, QWidget *owner, const QString &name, const QString &caption, bool upperRelation)
    : RecordDialog(ds, owner, name, caption, true)
{
    EntryBinder &b = binder();
    partnerType = codeBox(fieldsArea(), {QStringLiteral("Muhatap Türleri"), QStringLiteral("VLQ_MUHATAPTURLERI"),
                                         QStringLiteral("KODU, ADI")},
                          "DBEdit1", "Button1", "Edit1");
    addrRelation = codeBox(fieldsArea(), {QStringLiteral("Alıcı Satıcı İlişkileri"), QStringLiteral("ALICISATICIILISKILERI"),
                                          QStringLiteral("KODU, ADI")},
                           "DBEdit2", "Button2", "Edit2");
    addrCtry = codeBox(fieldsArea(), {QStringLiteral("Ülkeler"), QStringLiteral("ULKELER"), QStringLiteral("KODU, ADI")},
                       "DBEdit8", "Button3", "Edit3");
    b.bind(partnerType->edit(), "partnerType", EntryBinder::Text, EntryBinder::Upper);
    // The one binding that depends on upperRelation: with false the relation code is bound without
    // the upper-case option, while the other boxes of the window keep it.
    b.bind(addrRelation->edit(), "addrRelation", EntryBinder::Text, upperRelation ? EntryBinder::Upper : EntryBinder::None);
    b.bind(addrCtry->edit(), "addrCtry", EntryBinder::Text, EntryBinder::Upper);
    FieldGrid g(fieldsArea(), 1);
    g.add(QStringLiteral("Muhatap Türü"), partnerType);
    g.add(QStringLiteral("Ticari ilişki"), addrRelation);
    g.add(QStringLiteral("Adres Referans Kodu"), b.lineEdit(fieldsArea(), "DBEdit3", "addrNo", EntryBinder::Text, EntryBinder::Upper));
    g.add(QStringLiteral("Adı"), b.lineEdit(fieldsArea(), "DBEdit4", "addrName", EntryBinder::Text, EntryBinder::Upper));
    g.add(QStringLiteral("Adres (Mahalle, Cadde, Sokak)"),
          b.lineEdit(fieldsArea(), "DBEdit5", "addrSreet", EntryBinder::Text, EntryBinder::Upper));
    g.add(QStringLiteral("Şehir"), b.lineEdit(fieldsArea(), "DBEdit6", "addrCity", EntryBinder::Text, EntryBinder::Upper));
    g.add(QStringLiteral("Ülke"), addrCtry);
    g.add(QStringLiteral("Eyalet"), b.lineEdit(fieldsArea(), "DBEdit7", "addrState", EntryBinder::Text, EntryBinder::Upper));
    g.add(QStringLiteral("Posta Kodu"), b.lineEdit(fieldsArea(), "DBEdit9", "addrZip", EntryBinder::Text, EntryBinder::Upper));
    resize(560, 330);
}

// Start values of a new partner. The parent key is read from the invoice query, so a window
// derived for another parent needs its own presets().
QVariantMap TfrmPartners::presets() const
{
    return {{"InvoiceID", currentId("AQVLQ_Invoice", "InvoiceID")}, {"partnerType", "SA"}, {"addrRelation", "6"},
            {"deleted", 0}};
}

// Fills in the names that belong to the codes now in the boxes, so it has to run after the row or
// the presets have been loaded.
void TfrmPartners::afterBegin()
{
    partnerType->refreshName();
    addrRelation->refreshName();
    // Both lookups also run for a new row, because presets() gives it the codes SA and 6. The
    // country does not count towards this result.
    DegerBulundu = partnerType->found() && addrRelation->found();
    // A new row has no preset country, so there is nothing to look up and only a name left in the
    // box is cleared.
    if (YeniKayit)
        addrCtry->clearName();
    else
        addrCtry->refreshName();
}

// ---- additional costs ---------------------------------------------------------

TfrmAddCosts::TfrmAddCosts(QWidget *owner)
    : RecordDialog(q("AQVLQ_InvAddCosts"), owner, QStringLiteral("frmAddCosts"),
                   QStringLiteral("Fatura Yan Masrafları Giriş ve Güncellenme"), true)
{
    EntryBinder &b = binder();
    // The box stays empty and unbound here; formShow() does both once the cost types have been
    // read.
    DBLookupComboBox1 = new QComboBox(fieldsArea());
    DBLookupComboBox1->setObjectName(QStringLiteral("DBLookupComboBox1"));
    // Column 0 holds the caption, column 1 the box and column 2 an optional note, which the lambda
    // leaves out when its text is empty.
    auto *grid = new QGridLayout(fieldsArea());
    auto row = [&](int r, const QString &caption, QWidget *box, const QString &note) {
        grid->addWidget(new QLabel(caption, fieldsArea()), r, 0, Qt::AlignRight);
        grid->addWidget(box, r, 1);
        if (!note.isEmpty()) {
            auto *n = new QLabel(note, fieldsArea());
            n->setStyleSheet(QStringLiteral("color:#800000;"));
            grid->addWidget(n, r, 2);
        }
    };
    row(0, QStringLiteral("Fatura Yan Masraf Türü"), DBLookupComboBox1, {});
    row(1, QStringLiteral("Fatura Yan Masraf Tutarı"), b.lineEdit(fieldsArea(), "DBEdit1", "amount", EntryBinder::Number),
        QStringLiteral("Sigorta TRY tutar olarak girilmelidir."));
    row(2, QStringLiteral("İlgili Belge No"),
        b.lineEdit(fieldsArea(), "DBEdit2", "belgeNo", EntryBinder::Text, EntryBinder::Upper),
        QStringLiteral("İlgili Belge No ve Tarihi HVT"));
    row(3, QStringLiteral("İlgili Belge Tarihi"), b.lineEdit(fieldsArea(), "DBEdit3", "belgeTarihi", EntryBinder::Date),
        QStringLiteral("Yerel veri girişi içindir. Navlun için belgelerde kullanılılır."));
    auto *note = new QLabel(QStringLiteral("Tovan sigorta değerini TRY olarak değerlendirecektir."), fieldsArea());
    note->setStyleSheet(QStringLiteral("color:#800000;"));
    grid->addWidget(note, 4, 1, 1, 2);
    grid->setColumnStretch(1, 1);
    resize(640, 220);
}

void TfrmAddCosts::formShow()
{
    // The cost types are listed before the row is loaded into the box.
    Dataset &types = q("AQVLQ_FiyatlandirmaKosullari");
    // Parallel lists: the entry at position n shows names[n] and stands for codes[n]. Both are
    // filled in the same pass, and the box must receive the names in this order, or a row would be
    // saved with another type's code.
    QStringList names, codes;
    try {
        // Closing first makes open() read the types again instead of keeping rows from an earlier
        // opening.
        types.close();
        types.open();
        for (int r = 0; r < types.recordCount(); ++r) {
            names << types.value(r, "ADI").toString();
            codes << types.value(r, "KODU").toString();
        }
    } catch (const DbError &e) {
        // The window still opens after a database error, with only the types read so far to choose
        // from.
        Ports::dialogs().error(e.text());
    }
    DBLookupComboBox1->clear();
    DBLookupComboBox1->addItems(names);
    // Adding entries to an empty combo box selects the first one. Without this reset a row that
    // has no type would appear to have the first type of the list.
    DBLookupComboBox1->setCurrentIndex(-1);
    binder().bind(DBLookupComboBox1, "type", codes);
    RecordDialog::formShow();
}

QVariantMap TfrmAddCosts::presets() const
{
    return {{"InvoiceID", currentId("AQVLQ_Invoice", "InvoiceID")}, {"deleted", 0}};
}

// Counterpart of formShow(), which opened the cost-type query; the query of the cost rows is not
// touched here.
void TfrmAddCosts::formClose()
{
    q("AQVLQ_FiyatlandirmaKosullari").close();
}

// ---- additional fields ----------------------------------------------------------

TfrmAdditionalFields::TfrmAdditionalFields(QWidget *owner)
    : TfrmAdditionalFields(q("AQVLQ_InvAdditionalFields"), owner, QStringLiteral("frmAdditionalFields"),
                           QStringLiteral("Fatura Başlığı Ek Bilgileri Giriş & Güncelleme"))
{
}

// Serves the header and the line fields alike, so both queries need the columns type and value.
TfrmAdditionalFields::TfrmAdditionalFields(Dataset &ds, QWidget *owner, const QString &name, const QString &caption)
    : RecordDialog(ds, owner, name, caption, true)
{
    EntryBinder &b = binder();
    FieldGrid g(fieldsArea(), 1);
    g.add(QStringLiteral("Ek Bilgi Başlığı"), b.lineEdit(fieldsArea(), "DBEdit1", "type", EntryBinder::Text, EntryBinder::Upper));
    // A memo gives a long value room to wrap on screen, while EnterAsBlank keeps the Enter key
    // from splitting the value into lines.
    auto *value = b.memo(fieldsArea(), "DBMemo1", "value", EntryBinder::Upper | EntryBinder::EnterAsBlank);
    g.add(QStringLiteral("Ek Bilgi Değeri"), value);
    resize(560, 260);
}

QVariantMap TfrmAdditionalFields::presets() const
{
    return {{"InvoiceID", currentId("AQVLQ_Invoice", "InvoiceID")}, {"deleted", 0}};
}

TfrminvLineAdditionalFields::TfrminvLineAdditionalFields(QWidget *owner)
    : TfrmAdditionalFields(q("AQVLQ_InvLineAdditionalFields"), owner, QStringLiteral("frminvLineAdditionalFields"),
                           QStringLiteral("Fatura Satırları Ek Bilgileri Giriş & Güncelleme"))
{
}

// Replaces the inherited map instead of extending it, so a line's field row gets InvoiceLineID and
// no InvoiceID.
QVariantMap TfrminvLineAdditionalFields::presets() const
{
    return {{"InvoiceLineID", currentId("AQVLQ_InvoiceLine", "InvoiceLineID")}, {"deleted", 0}};
}

// ---- bonded-warehouse unloading -------------------------------------------------

TfrmBWH::TfrmBWH(QWidget *owner)
    : RecordDialog(q("AQVLQ_BWH"), owner, QStringLiteral("frmBWH"), QStringLiteral("Antrepoya Tahliye Bilgileri"), true)
{
    // This window has no presets() of its own, so nothing here would tie a new row to its invoice
    // line; it relies on being opened on an existing row.
    EntryBinder &b = binder();
    FieldGrid g(fieldsArea(), 1);
    g.add(QStringLiteral("HVT İş Emri Numarası"),
          b.lineEdit(fieldsArea(), "DBEdit1", "HVTJobOrderID", EntryBinder::Text, EntryBinder::Upper));
    g.add(QStringLiteral("İş Emri Kalem No"), b.lineEdit(fieldsArea(), "DBEdit2", "jobOrderLineNo", EntryBinder::Integer));
    g.add(QStringLiteral("Antrepoya Alım Tarih ve Saati"),
          b.lineEdit(fieldsArea(), "DBEdit3", "bwhUnloadingDate", EntryBinder::DateTime));
    g.add(QStringLiteral("Antrepoya Alınan Miktar"), b.lineEdit(fieldsArea(), "DBEdit4", "bwhUnloadingQty", EntryBinder::Number));
    g.add(QStringLiteral("Antrepoya Alınan Kap Adeti"),
          b.lineEdit(fieldsArea(), "DBEdit5", "bwhUnloadingPackQty", EntryBinder::Integer));
    // Both ticks share one grid row through a holder widget; without the zero margins they would
    // sit indented against the boxes above.
    auto *flags = new QWidget(fieldsArea());
    auto *fl = new QHBoxLayout(flags);
    fl->setContentsMargins(0, 0, 0, 0);
    fl->addWidget(b.checkBox(flags, "DBCheckBox1", QStringLiteral("Hasarlı Malzeme"), "damagedMaterial"));
    fl->addWidget(b.checkBox(flags, "DBCheckBox2", QStringLiteral("Acil"), "urgentFlag"));
    fl->addStretch();
    g.add(QString(), flags);
    g.add(QStringLiteral("Antrepoya Tahliye Açıklaması"),
          b.memo(fieldsArea(), "DBMemo1", "bwhUnloadingComment", EntryBinder::EnterAsBlank));
    resize(520, 320);
}

// ---- documents ----------------------------------------------------------------------

TfrmFaturaBelgeGir::TfrmFaturaBelgeGir(QWidget *owner)
    : TfrmFaturaBelgeGir(q("AQVLQ_FaturaBelgeler"), owner, QStringLiteral("frmFaturaBelgeGir"),
                         QStringLiteral("Fatura Belge Giriş & Güncelleme"))
{
}

// Passes false where the other record windows here pass true, in keeping with the rule that the
// document windows do not follow the information mode.
TfrmFaturaBelgeGir::TfrmFaturaBelgeGir(Dataset &ds, QWidget *owner, const QString &name, const QString &caption)
    : RecordDialog(ds, owner, name, caption, false)
{
    EntryBinder &b = binder();
    BelgeKodu = codeBox(fieldsArea(), {QStringLiteral("Belge Seçimi"), QStringLiteral("BELGEKODLARI"), QStringLiteral("KODU,ADI")},
                        "DBEdit1", "Button1", "Edit1");
    b.bind(BelgeKodu->edit(), "BelgeKodu", EntryBinder::Text, EntryBinder::Upper);
    FieldGrid g(fieldsArea(), 1);
    g.add(QStringLiteral("Belge Kodu"), BelgeKodu);
    g.add(QStringLiteral("Belge No"), b.lineEdit(fieldsArea(), "DBEdit2", "BelgeNo", EntryBinder::Text, EntryBinder::Upper));
    g.add(QStringLiteral("Belge Tarihi"), b.lineEdit(fieldsArea(), "DBEdit3", "BelgeTarihi", EntryBinder::Date));
    // Captions and codes are matched by position: the first caption stores Y, the second S and the
    // third V. A new row starts on the third, because presets() sets V.
    g.add(QString(), b.radioGroup(fieldsArea(), "DBRadioGroup1", QStringLiteral(" Belgenin Varlığı "),
                                  {QStringLiteral("Belge yok, gümrüğe verilmeyecek."),
                                   QStringLiteral("Belge gümrüğe sonradan verilecek."), QStringLiteral("Belge verildi.")},
                                  {"Y", "S", "V"}, "Varligi", Qt::Vertical));
    g.add(QString(), b.checkBox(fieldsArea(), "DBCheckBox1", QStringLiteral("Başvuru Sonucu Beklenecek"),
                                "BasvuruSonucuBeklenecek", EntryBinder::Bit));
    resize(520, 300);
}

QVariantMap TfrmFaturaBelgeGir::presets() const
{
    return {{"InvoiceID", currentId("AQVLQ_Invoice", "InvoiceID")}, {"BasvuruSonucuBeklenecek", 0}, {"Varligi", "V"}};
}

// The presets hold no document code, so a name is looked up only for an existing row.
void TfrmFaturaBelgeGir::afterBegin()
{
    if (!YeniKayit)
        BelgeKodu->refreshName();
}

TfrmFaturaKalemBelgeGir::TfrmFaturaKalemBelgeGir(QWidget *owner)
    : TfrmFaturaBelgeGir(q("AQVLQ_KalemBelgeler"), owner, QStringLiteral("frmFaturaKalemBelgeGir"),
                         QStringLiteral("Fatura Kalem Belge Giriş & Güncelleme"))
{
}

// The map replaces the inherited one, so the two defaults are repeated here; a change to them in
// the base window has to be made here as well.
QVariantMap TfrmFaturaKalemBelgeGir::presets() const
{
    return {{"InvoiceLineID", currentId("AQVLQ_InvoiceLine", "InvoiceLineID")},
            {"BasvuruSonucuBeklenecek", 0},
            {"Varligi", "V"}};
}

// Shows the Str columns for presence and for the awaited result, while the entry window writes
// Varligi and BasvuruSonucuBeklenecek. A view listed with these columns must therefore supply both
// texts.
QList<GridColumn> documentColumns()
{
    return {{"BelgeKodu", QStringLiteral("Belge Kodu")},
            {"BelgeNo", QStringLiteral("Belge No")},
            {"BelgeTarihi", QStringLiteral("Belge Tarihi")},
            {"VarligiStr", QStringLiteral("Belge Varlığı")},
            {"BasvuruSonucuBeklenecekStr", QStringLiteral("Başvuru Sonucu Beklenecek")}};
}

// Opens the list and reads FormOnlyInfo during construction, so the invoice must be current and
// the mode set before the window is created, not just before it is shown.
TfrmFaturaBelgeler::TfrmFaturaBelgeler(QWidget *owner) : QDialog(owner)
{
    setObjectName(QStringLiteral("frmFaturaBelgeler"));
    setWindowTitle(QStringLiteral("Fatura Belgeler"));
    m_list = new ChildList(q("AQVLQ_FaturaBelgeler"),
                           {QStringLiteral("VLQ_FaturaBelgeler"), QStringLiteral("InvoiceID"), QString(), documentColumns(), false},
                           QStringLiteral("DBGrid1"), this);
    const ChildListBox box = m_list->makeBox(this, {QString(), "BitBtn1", "BitBtn2", "BitBtn3"});
    auto *kapat = FormParts::button(box.group, "BitBtn4", QStringLiteral("&Kapat"));
    // Puts the close button into the box's own button row. This relies on that row being a layout
    // and the first item of the group's layout; otherwise the chain ends in a null pointer.
    box.group->layout()->itemAt(0)->layout()->addWidget(kapat);
    m_list->openRow = [this](bool isNew) { openDocument(isNew); };
    connect(kapat, &QPushButton::clicked, this, &QDialog::reject);
    auto *l = new QVBoxLayout(this);
    l->addWidget(box.group, 1);
    resize(760, 360);
    // With no current invoice the id becomes 0 and the list is opened for that id.
    const QVariant id = currentId("AQVLQ_Invoice", "InvoiceID");
    try {
        m_list->open(true, id.toInt());
    } catch (const DbError &e) {
        Ports::dialogs().error(e.text());
    }
    // The documents of an invoice opened for information are only listed.
    if (DM1->FormOnlyInfo) {
        m_list->opensRows = false;
        m_list->setReadOnlyView(false);
        // Runs after the list's own settings so that its result stands: the buttons of the box go
        // off and only the close button, which is also a child of the group, stays usable.
        for (QPushButton *b : box.group->findChildren<QPushButton *>())
            b->setEnabled(b == kapat);
    }
}

// The query belongs to the data module and would otherwise stay open with this invoice's documents
// after the window is gone.
TfrmFaturaBelgeler::~TfrmFaturaBelgeler()
{
    q("AQVLQ_FaturaBelgeler").close();
}

// YeniKayit has to be set before execModal(), because afterBegin() reads it while the window is
// being shown.
void TfrmFaturaBelgeler::openDocument(bool isNew)
{
    TfrmFaturaBelgeGir f(this);
    f.YeniKayit = isNew;
    EntryDialog::execModal(f);
}
