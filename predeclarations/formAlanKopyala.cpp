/*
 * Dialog that copies the expiry date and permit number of the current line onto the lines the user
 * ticks. The constructor reads everything from the dataset once and keeps the source values in
 * members, so the later steps work without the dataset. BitBtn5Click recovers the ticked ids from
 * the item texts, asks for confirmation and passes them to FieldCopy::copy. The dialog stays open
 * after a copy, so further ones can follow from the same source.
 */
#include "predeclarations/formAlanKopyala.h"

#include "core/datamodule.h"
#include "core/formayar.h"
#include "core/fonksiyonlar_db.h"
#include "core/ports/ports.h"
#include "core/turkish.h"
#include "predeclarations/fieldcopy.h"
#include "predeclarations/toolwidgets.h"

#include <QCheckBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QScreen>
#include <QSet>
#include <QVBoxLayout>

namespace {
// Makes a read-only field for a value of the source line; parent owns it.
QLineEdit *shown(QWidget *parent, const char *name, const QString &text)
{
    auto *e = new QLineEdit(text, parent);
    e->setObjectName(QString::fromLatin1(name));
    e->setReadOnly(true);
    return e;
}
} // namespace

using ToolWidgets::button;

// lines must stand on the source line when this is called, because the reads without a row number
// take the current record. The reference is not kept.
TfrmAlanKopyala::TfrmAlanKopyala(Dataset &lines, int preDeclarationId, QWidget *owner)
    : QDialog(owner), m_id(preDeclarationId)
{
    setObjectName(QStringLiteral("frmAlanKopyala"));
    setWindowTitle(QStringLiteral("Alan Kopyala"));
    const int at = lines.currentRow();
    m_sourceId = lines.integer(QStringLiteral("PreDeclarationLineID"));
    const QDateTime expiry = lines.dateTime(QStringLiteral("TempStockExpiryDate"));
    // A year up to 1899 counts as no date, which covers 30 December 1899, day zero of OLE dates.
    // The invalid QDate makes copy write null, so copying from a line without a date empties the
    // date of the targets.
    m_date = expiry.isValid() && expiry.date().year() > 1899 ? expiry.date() : QDate();
    m_number = lines.text(QStringLiteral("TempStockExpiryNumber"));
    // Reads the current record, unlike v in the loop below, which reads by row number.
    const auto text = [&](const char *c) { return lines.text(QString::fromLatin1(c)); };

    auto *source = new QGroupBox(this);
    auto *form = new QFormLayout(source);
    EditOBKID = shown(source, "EditOBKID", QString::number(m_sourceId));
    EditIsEmriNo = shown(source, "EditIsEmriNo", text("HVTJobOrderIDStr"));
    EditIsEmriSira = shown(source, "EditIsEmriSira", text("jobOrderLineStr"));
    EditFaturaNo = shown(source, "EditFaturaNo", text("InvoiceNoStr"));
    EditFaturaSira = shown(source, "EditFaturaSira", text("InvoiceLineStr"));
    EditParcaNo = shown(source, "EditParcaNo", text("itemNoStr"));
    EditSureSonu = shown(source, "EditSureSonu", m_date.isValid() ? TrFormat::date(m_date) : QString());
    EditIzinNo = shown(source, "EditIzinNo", m_number);
    form->addRow(QStringLiteral("Ö.B.K ID"), EditOBKID);
    form->addRow(QStringLiteral("İş Emri No"), EditIsEmriNo);
    form->addRow(QStringLiteral("İş Emri Sıra"), EditIsEmriSira);
    form->addRow(QStringLiteral("Fatura No"), EditFaturaNo);
    form->addRow(QStringLiteral("Fatura Sıra"), EditFaturaSira);
    form->addRow(QStringLiteral("Parça No"), EditParcaNo);
    form->addRow(QStringLiteral("Geçici IM/EX Süre Sonu"), EditSureSonu);
    form->addRow(QStringLiteral("Geçici IM/EX İzin No"), EditIzinNo);

    auto *fields = new QGroupBox(QStringLiteral(" Kopyalanacak Alanlar "), this);
    CheckBoxSureSonu = new QCheckBox(QStringLiteral("Geçici IM/EX Süre Sonu"), fields);
    CheckBoxSureSonu->setObjectName(QStringLiteral("CheckBoxSureSonu"));
    CheckBoxIzinNo = new QCheckBox(QStringLiteral("Geçici IM/EX İzin No"), fields);
    CheckBoxIzinNo->setObjectName(QStringLiteral("CheckBoxIzinNo"));
    // Both fields start ticked, and so does each line in the list, so copying without further
    // choices covers everything.
    CheckBoxSureSonu->setChecked(true);
    CheckBoxIzinNo->setChecked(true);
    BitBtnAlanHepsi = button(fields, QStringLiteral("+ &Hepsini Seç"), "BitBtnAlanHepsi");
    BitBtnAlanHicbiri = button(fields, QStringLiteral("- H&epsini Kaldır"), "BitBtnAlanHicbiri");
    auto *fl = new QVBoxLayout(fields);
    fl->addWidget(CheckBoxSureSonu);
    fl->addWidget(CheckBoxIzinNo);
    auto *fb = new QHBoxLayout;
    fb->addWidget(BitBtnAlanHepsi);
    fb->addWidget(BitBtnAlanHicbiri);
    fl->addLayout(fb);
    fl->addStretch();

    auto *heading = new QLabel(
        QStringLiteral("Ön Beyanname Kalemleri  [+](ÖBK ID)-İş Emri No,İş Emri Satır,FaturaNo,Fatura Satır,Parça No"), this);
    CheckListBox1 = new QListWidget(this);
    CheckListBox1->setObjectName(QStringLiteral("CheckListBox1"));
    // Items fill a column from top to bottom and wrap into the next; Adjust lays them out again
    // when the list changes size.
    CheckListBox1->setFlow(QListView::TopToBottom);
    CheckListBox1->setWrapping(true);
    CheckListBox1->setResizeMode(QListView::Adjust);
    for (int r = 0; r < lines.recordCount(); ++r) {
        const int id = lines.value(r, QStringLiteral("PreDeclarationLineID")).toInt();
        // The source is left out, so it cannot become its own target.
        if (id == m_sourceId)
            continue;
        const auto v = [&](const char *c) { return lines.value(r, QString::fromLatin1(c)).toString(); };
        // Giving the list as parent appends the item and hands over its ownership. The id is
        // stored nowhere but in this text, so the text has to begin with it in brackets for OBKID.
        auto *it = new QListWidgetItem(
            FieldCopy::itemText(id, v("HVTJobOrderIDStr"), v("jobOrderLineStr"), v("InvoiceNoStr"), v("InvoiceLineStr"),
                                v("itemNoStr")),
            CheckListBox1);
        it->setFlags(it->flags() | Qt::ItemIsUserCheckable);
        // A list item shows a check box only once it has a check state.
        it->setCheckState(Qt::Checked);
    }
    // Returns the dataset to the row it had on entry; a negative at means there was none.
    if (at >= 0)
        lines.setCurrentRow(at);
    BitBtnHepsi = button(this, QStringLiteral("+ &Hepsini Seç"), "BitBtnHepsi");
    BitBtnHicbiri = button(this, QStringLiteral("- H&epsini Kaldır"), "BitBtnHicbiri");
    BitBtn5 = button(this, QStringLiteral("Kop&yala"), "BitBtn5");
    BitBtnKapat = button(this, QStringLiteral("&Kapat"), "BitBtnKapat");

    auto *top = new QHBoxLayout;
    top->addWidget(source, 2);
    top->addWidget(fields, 1);
    auto *buttons = new QHBoxLayout;
    buttons->addWidget(BitBtnHepsi);
    buttons->addWidget(BitBtnHicbiri);
    buttons->addStretch();
    buttons->addWidget(BitBtn5);
    buttons->addWidget(BitBtnKapat);
    auto *layout = new QVBoxLayout(this);
    layout->addLayout(top);
    layout->addWidget(heading);
    layout->addWidget(CheckListBox1, 1);
    layout->addLayout(buttons);
    const QScreen *screen = QGuiApplication::primaryScreen();
    // The width of 1200 is passed through GenislikSinirla with the screen's usable area; without a
    // primary screen it is taken as it is.
    resize(screen ? GenislikSinirla(1200, screen->availableGeometry()) : 1200, 560);

    const auto tickAll = [this](bool on) {
        for (int i = 0; i < CheckListBox1->count(); ++i)
            CheckListBox1->item(i)->setCheckState(on ? Qt::Checked : Qt::Unchecked);
    };
    // tickAll is a local of the constructor, so the slots must hold a copy of it. Captured by
    // reference it would be gone by the time a button is clicked.
    connect(BitBtnHepsi, &QPushButton::clicked, this, [=] { tickAll(true); });
    connect(BitBtnHicbiri, &QPushButton::clicked, this, [=] { tickAll(false); });
    connect(BitBtnAlanHepsi, &QPushButton::clicked, this, [this] {
        CheckBoxSureSonu->setChecked(true);
        CheckBoxIzinNo->setChecked(true);
    });
    connect(BitBtnAlanHicbiri, &QPushButton::clicked, this, [this] {
        CheckBoxSureSonu->setChecked(false);
        CheckBoxIzinNo->setChecked(false);
    });
    connect(BitBtn5, &QPushButton::clicked, this, &TfrmAlanKopyala::BitBtn5Click);
    // Closing gives the result Rejected even after a successful copy; m_written is what records
    // that lines were written.
    connect(BitBtnKapat, &QPushButton::clicked, this, &QDialog::reject);
}

// Tests come in the order field, target, confirmation. Each one that fails returns with nothing
// written and the dialog still open.
void TfrmAlanKopyala::BitBtn5Click()
{
    const bool date = CheckBoxSureSonu->isChecked(), number = CheckBoxIzinNo->isChecked();
    if (!date && !number) {
        Ports::dialogs().error(FieldCopy::NoField);
        CheckBoxSureSonu->setFocus();
        return;
    }
    // The set makes the number in the confirmation a count of distinct line ids.
    QSet<int> targets;
    for (int i = 0; i < CheckListBox1->count(); ++i)
        if (CheckListBox1->item(i)->checkState() == Qt::Checked)
            targets.insert(FieldCopy::OBKID(CheckListBox1->item(i)->text()));
    if (targets.isEmpty()) {
        Ports::dialogs().error(FieldCopy::NoTarget);
        return;
    }
    if (!Ports::dialogs().question(FieldCopy::question(m_sourceId, int(targets.size()))))
        return;
    try {
        // Lives only inside the try block, so the wait cursor has ended before the error or the
        // success message appears.
        WaitCursor wait;
        // If copy throws, the assignment does not take place and m_written keeps the number from
        // the previous copy.
        m_written = FieldCopy::copy(DM1->TovanDB, m_id, targets, date, number, m_date, m_number);
    } catch (const DbError &e) {
        Ports::dialogs().error(e.text());
        return;
    }
    // The number can be lower than the one confirmed, since copy skips lines that are no longer in
    // the pre-declaration.
    Ports::dialogs().information(FieldCopy::done(m_written));
}
