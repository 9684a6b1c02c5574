/*
 * Builds the entry windows for the records under a job order or one of its lines, plus the editor
 * for the tagged detail text of a regime row. The record windows hand a dataset of DM1 to a base
 * class and add their own field bindings or presets. The presets that link a row to its parent
 * read the id from the row current in the parent query, so that query has to be open and
 * positioned first. The detail editor exchanges one string with the regime window: the text goes
 * in before it is shown, and the new text or a cancel mark is read back after it closes.
 */
#include "invoices/formJobOrderSubRecords.h"

#include "core/datamodule.h"
#include "core/entry/codebox.h"
#include "core/entry/fieldgrid.h"
#include "invoices/formparts.h"
#include "invoices/joborder_rules.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace {
// Returns a reference, so a window built on it and a later lookup under the same name work on the
// dataset that DM1 holds. The name is converted as Latin-1 and should stay plain ASCII.
Dataset &jobOrderSubQuery(const char *name) { return DM1->query(QString::fromLatin1(name)); }

// Reads the key from the row the parent query stands on. A closed query, or one without a current
// row, gives an invalid QVariant instead of a field access, so presets built from it then carry no
// parent id.
QVariant jobOrderCurrentId(const char *query, const char *key)
{
    const Dataset &d = jobOrderSubQuery(query);
    return d.isOpen() && d.currentRow() >= 0 ? d.field(QString::fromLatin1(key)) : QVariant();
}
} // namespace

// ---- partners -------------------------------------------------------------------

TfrmJoPartners::TfrmJoPartners(QWidget *owner)
    : TfrmPartners(jobOrderSubQuery("AQVLQ_joPartners"), owner, QStringLiteral("frmJoPartners"),
                   QStringLiteral("İş Emri - Muhattap Giriş&Güncelleme"), false)
{
}

// Ties the row to the current job order and fixes the partner type and address relation for this
// window, which offers no choice of its own for them here.
QVariantMap TfrmJoPartners::presets() const
{
    return {{"JobOrderID", jobOrderCurrentId("AQVLQ_JobOrder", "JobOrderID")}, {"partnerType", "SA"}, {"addrRelation", "6"},
            {"deleted", 0}};
}

// ---- regime-specific rows -----------------------------------------------------------

TfrmJoRegimeSpecific::TfrmJoRegimeSpecific(QWidget *owner)
    : RecordDialog(jobOrderSubQuery("AQVLQ_jolRegimeSpecific"), owner, QStringLiteral("frmJoRegimeSpecific"),
                   QStringLiteral("İş Emri - Rejime Özel Bilgiler Gİriş&Güncelleme"), false)
{
    EntryBinder &b = binder();
    // Makes a code box whose three object names share one number: n = 2 gives DBEditKod2, Button2
    // and Edit2. The numbers have to stay distinct within the window for lookups by object name to
    // be unambiguous.
    auto code = [&](const PickDefinition &definition, int n) {
        auto *c = new CodeBox(definition, fieldsArea());
        c->setNames(QStringLiteral("DBEditKod%1").arg(n), QStringLiteral("Button%1").arg(n), QStringLiteral("Edit%1").arg(n));
        return c;
    };
    cbRegistrationType = code({QStringLiteral("Beyan Türleri"), QStringLiteral("BEYANTURLERI"), QStringLiteral("KODU,ADI")}, 1);
    cbUoM = code({QStringLiteral("Ölçü Birimleri"), QStringLiteral("OLCUBIRIMLERI"), QStringLiteral("KODU,ADI")}, 2);
    cbBwhCode = code({QStringLiteral("Antrepo Kodu"), QStringLiteral("ANTREPOLAR"), QStringLiteral("KODU,ADI")}, 3);
    // The code boxes are built apart from the binder, so their inner edits must be bound by hand;
    // the plain fields below are created and bound in one call.
    b.bind(cbRegistrationType->edit(), "registrationType", EntryBinder::Text, EntryBinder::Upper);
    b.bind(cbUoM->edit(), "quantitiyUoM");
    b.bind(cbBwhCode->edit(), "bwhCode", EntryBinder::Text, EntryBinder::Upper);
    FieldGrid g(fieldsArea(), 2);
    g.add(QStringLiteral("Beyanname Türü"), cbRegistrationType, 2);
    g.add(QStringLiteral("Referans Fatura Numarası"), b.lineEdit(fieldsArea(), "DBEdit1", "refInvoiceNo"));
    g.add(QStringLiteral("Referans Fatura Pozisyonu"), b.lineEdit(fieldsArea(), "DBEdit2", "refInvoiceLineNo", EntryBinder::Integer));
    g.add(QStringLiteral("Referans Beyanname Numarası"), b.lineEdit(fieldsArea(), "DBEdit3", "refRegistrationNo"));
    g.add(QStringLiteral("Referans Beyanname Pozisyonu"),
          b.lineEdit(fieldsArea(), "DBEdit4", "refRegistrationLineNo", EntryBinder::Integer));
    g.add(QStringLiteral("Miktar"), b.lineEdit(fieldsArea(), "DBEdit5", "quantity", EntryBinder::Number));
    g.newRow();
    g.add(QStringLiteral("Miktar Ölçü Birimi"), cbUoM, 2);
    g.add(QStringLiteral("Antrepo Kodu"), cbBwhCode, 2);
    g.add(QStringLiteral("Detay Bilgiler"),
          b.memo(fieldsArea(), "DBMemo1", "addInfo", EntryBinder::Upper | EntryBinder::EnterAsBlank), 2);
    BitBtnDetay = FormParts::button(fieldsArea(), "BitBtnDetay", QStringLiteral("Detay Bilgiler <addInfo> Düzenle"));
    g.add(QString(), BitBtnDetay);
    g.add(QString(), b.checkBox(fieldsArea(), "DBCheckBox1", QStringLiteral("HVT'den gelen veri"), "fromCustomer",
                                EntryBinder::Bit));
    connect(BitBtnDetay, &QPushButton::clicked, this, &TfrmJoRegimeSpecific::editDetail);
    resize(760, 420);
}

// Looks at location when it is called, not at construction, so the opener can set it after
// creating the window but before the presets are taken. Only the exact text "PreDeclaration" reads
// the line id from the pre-declaration line; any other value falls back to the current job-order
// line.
QVariantMap TfrmJoRegimeSpecific::presets() const
{
    const QVariant line = location == u"PreDeclaration" ? jobOrderCurrentId("AQVLQ_PreDeclarationLine", "jobOrderLineID")
                                                         : jobOrderCurrentId("AQVLQ_JobOrderLine", "JobOrderLineID");
    return {{"JobOrderLineID", line}, {"fromCustomer", 0}, {"deleted", 0}};
}

void TfrmJoRegimeSpecific::afterBegin()
{
    // A new row has no stored codes to look up, so it leaves here and DegerBulundu keeps the value
    // it had, which is false on a fresh window.
    if (YeniKayit)
        return;
    for (CodeBox *c : {cbBwhCode, cbUoM, cbRegistrationType})
        c->refreshName();
    // Read after refreshName() above, so that the result belongs to the code of the row now
    // loaded.
    DegerBulundu = cbRegistrationType->found();
}

// Runs the detail editor on the dataset's addInfo value and writes the result back to the same
// field. Closing the editor by Escape or the title bar leaves the string as handed in, so the same
// text is simply set again; only the cancel button gives "999" and skips the write.
void TfrmJoRegimeSpecific::editDetail()
{
    TfrmRegimeSpecificaddInfo f(this);
    f.GelenDetayStr = dataset().text(QStringLiteral("addInfo"));
    execModal(f);
    if (f.GelenDetayStr != u"999") {
        dataset().setField(QStringLiteral("addInfo"), f.GelenDetayStr);
        // setField() changes the dataset behind the memo's back; without this reload the memo
        // would go on showing the old text.
        binder().loadField(QStringLiteral("addInfo"));
    }
}

// ---- the detail-text editor ---------------------------------------------------------

TfrmRegimeSpecificaddInfo::TfrmRegimeSpecificaddInfo(QWidget *owner) : QDialog(owner)
{
    setObjectName(QStringLiteral("frmRegimeSpecificaddInfo"));
    setWindowTitle(QStringLiteral("Detay Bilgiler Düzenle"));
    auto *group = FormParts::group(this, "GroupBox1", QStringLiteral(" Detay Bilgiler <addInfo> "));
    auto *grid = new QGridLayout(group);
    int row = 0;
    // One row per tag, in the order of detailTags(). The edits list is filled in that order too,
    // and readDetail() and writeDetail() exchange their values with it by position, so a skipped
    // or reordered box would move values to other tags.
    for (const JobOrderRules::DetailTag &t : JobOrderRules::detailTags()) {
        auto *e = new QLineEdit(group);
        e->setObjectName(QStringLiteral("Edit") + t.tag);
        grid->addWidget(new QLabel(t.label, group), row, 0, Qt::AlignRight);
        QWidget *box = e;
        PickDefinition pick;
        switch (t.rule) {
        // Only the length is limited here; the label beside the box tells the user the expected
        // form.
        case JobOrderRules::DetailTag::Date8:
            e->setMaxLength(8);
            grid->addWidget(new QLabel(QStringLiteral("Format: YYYYAAGG"), group), row, 2);
            break;
        case JobOrderRules::DetailTag::Decimal:
            if (t.tag == u"REFREGQTY")
                grid->addWidget(new QLabel(QStringLiteral("Format: 99999.99 (Ondalık nokta)"), group), row, 2);
            // Runs when the box is left or Enter is pressed, not on each keystroke, so a
            // half-typed number is not rewritten under the user's hands.
            connect(e, &QLineEdit::editingFinished, e, [e] { e->setText(JobOrderRules::normaliseDecimal(e->text())); });
            break;
        case JobOrderRules::DetailTag::Origin3:
            e->setMaxLength(3);
            pick = {QStringLiteral("Menşei Ülke"), QStringLiteral("ULKELER"), QStringLiteral("KODU,ISO_KOD_A2, ADI")};
            break;
        case JobOrderRules::DetailTag::AsTyped:
            if (t.tag == u"SENTBUCODE")
                pick = {QStringLiteral("İş Birimi Seçimi"), QStringLiteral("VLQ_ISBIRIMLERI"), QStringLiteral("KODU,ADI,GRUP")};
            else if (t.tag == u"REGIME")
                pick = {QStringLiteral("Rejim Kodu Seçimi"), QStringLiteral("REJIMKODLARI"), QStringLiteral("KODU,ADI")};
            break;
        }
        // A pick table was set only for the origin, SENTBUCODE and REGIME boxes; the others keep
        // the plain line edit.
        if (!pick.table.isEmpty()) {
            // The picked code goes into the box; no name is shown.
            pick.nameBox = false;
            auto *c = new CodeBox(pick, group);
            c->setNames(QStringLiteral("Edit") + t.tag, QStringLiteral("SpeedButton") + t.tag);
            // The plain edit is already a child of the group and would remain there as a stray
            // widget. Deleting it is possible because it is not yet in the layout or in edits, and
            // the cases that set a pick table connect nothing to it.
            delete e;
            e = c->edit();
            // The limit set in the switch went away with the deleted edit, so it is set again: 3
            // for an origin code, otherwise 32767, the default of QLineEdit.
            e->setMaxLength(t.rule == JobOrderRules::DetailTag::Origin3 ? 3 : 32767);
            box = c;
        }
        grid->addWidget(box, row, 1);
        edits << e;
        ++row;
    }
    grid->addWidget(new QLabel(QStringLiteral("YYYYAAGG = Yıl(4) Ay(2) Gün(2) Arada ayraç kullanılmamalıdır!"), group), row++, 0, 1, 3);
    grid->addWidget(new QLabel(QStringLiteral("99999.99 = Sayısal alanlarda ondalık ayraç (.) olarak girilmelidir!"), group),
                    row, 0, 1, 3);
    grid->setColumnStretch(1, 1);
    BitBtnAktar = FormParts::button(this, "BitBtnAktar", QStringLiteral("&AKTAR"));
    BitBtnVazgec = FormParts::button(this, "BitBtnVazgec", QStringLiteral("&Vazgeç"));
    auto *buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(BitBtnAktar);
    buttons->addWidget(BitBtnVazgec);
    auto *l = new QVBoxLayout(this);
    l->addWidget(group, 1);
    l->addLayout(buttons);
    connect(BitBtnAktar, &QPushButton::clicked, this, &TfrmRegimeSpecificaddInfo::aktar);
    connect(BitBtnVazgec, &QPushButton::clicked, this, &TfrmRegimeSpecificaddInfo::vazgec);
    resize(620, 560);
}

void TfrmRegimeSpecificaddInfo::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    // The text arrives after construction, so the boxes are filled at the first show. A later show
    // event, such as restoring a minimised window, must not fill them again, or it would overwrite
    // what the user has typed.
    if (m_shown)
        return;
    m_shown = true;
    const QStringList values = JobOrderRules::readDetail(GelenDetayStr);
    // value(i) gives an empty string past the end, so a list shorter than the boxes leaves the
    // remaining ones blank.
    for (int i = 0; i < edits.size(); ++i)
        edits[i]->setText(values.value(i));
}

// Collects every box, empty ones included, so that each value keeps the position of its tag, and
// stores the joined text before the dialog closes, because the caller reads it right after the
// modal run.
void TfrmRegimeSpecificaddInfo::aktar()
{
    QStringList values;
    for (QLineEdit *e : edits)
        values << e->text();
    GelenDetayStr = JobOrderRules::writeDetail(values);
    accept();
}

void TfrmRegimeSpecificaddInfo::vazgec()
{
    // The caller does not look at the dialog result, so this mark is what tells it to leave the
    // field alone.
    GelenDetayStr = QStringLiteral("999");
    reject();
}

// ---- additional fields and stock keys -------------------------------------------------

TfrmJoAdditionalFields::TfrmJoAdditionalFields(QWidget *owner)
    : RecordDialog(jobOrderSubQuery("AQVLQ_jolAdditionalFields"), owner, QStringLiteral("frmJoAdditionalFields"),
                   QStringLiteral("İş Emri Ek Alanlar"), true)
{
    EntryBinder &b = binder();
    FieldGrid g(fieldsArea(), 1);
    g.add(QStringLiteral("Ek Bilgi Başlığı"), b.lineEdit(fieldsArea(), "DBEdit1", "type", EntryBinder::Text, EntryBinder::Upper));
    g.add(QStringLiteral("Ek Bilgi Değeri"),
          b.memo(fieldsArea(), "DBMemo1", "value", EntryBinder::Upper | EntryBinder::EnterAsBlank));
    resize(560, 260);
}

// Links the row to the job-order line current at the time of the call; without a current line the
// id is an invalid QVariant.
QVariantMap TfrmJoAdditionalFields::presets() const
{
    return {{"JobOrderLineID", jobOrderCurrentId("AQVLQ_JobOrderLine", "JobOrderLineID")}, {"deleted", 0}};
}

TfrmJoOneToOneStock::TfrmJoOneToOneStock(QWidget *owner)
    : RecordDialog(jobOrderSubQuery("AQVLQ_jolOneToOneStock"), owner, QStringLiteral("frmJoOneToOneStock"),
                   QStringLiteral("Stok Anahtarı"), true)
{
    FieldGrid g(fieldsArea(), 1);
    g.add(QStringLiteral("Stok Anahtarı"),
          binder().lineEdit(fieldsArea(), "DBEdit1", "stockKey", EntryBinder::Text, EntryBinder::Upper));
    resize(460, 120);
}

// The query belongs to DM1 and not to this window, so whoever shows the stock keys has to open it
// again afterwards before reading rows.
void TfrmJoOneToOneStock::formClose()
{
    jobOrderSubQuery("AQVLQ_jolOneToOneStock").close();
}
