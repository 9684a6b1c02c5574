/*
 * Copies one set of document values onto the lines of a pre-declaration, or deletes such entries
 * by type and number, for one invoice or for all of them. FormCreate reads the invoices into
 * m_invoices and reloadInvoices shows them; a change of invoice row makes AQInvoiceAfterScroll
 * read that invoice's lines into m_lines. Grid rows and list indexes correspond one to one, and
 * the commands depend on that. Copy and delete both check the values, ask for confirmation, write,
 * then read the invoices again.
 */
#include "predeclarations/formPreDeclarationCopy.h"

#include "core/datamodule.h"
#include "core/entry/typing.h"
#include "core/fonksiyonlar_db.h"
#include "core/formayar.h"
#include "core/ports/ports.h"
#include "core/progressthrottle.h"
#include "core/secim/formsecim.h"
#include "core/turkish.h"
#include "predeclarations/toolwidgets.h"

#include <QApplication>
#include <QCheckBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QTableWidget>
#include <QVBoxLayout>

using namespace RegistrationBulkCopy;

using ToolWidgets::button;
using ToolWidgets::edit;

namespace {
// Builds a read-only grid with single whole-row selection, so the current row alone identifies a
// record. The delegate gets the grid as parent because setItemDelegate does not take ownership.
QTableWidget *grid(QWidget *parent, const char *name, const QStringList &headers)
{
    auto *g = new QTableWidget(0, int(headers.size()), parent);
    g->setObjectName(QString::fromLatin1(name));
    g->setHorizontalHeaderLabels(headers);
    g->setEditTriggers(QAbstractItemView::NoEditTriggers);
    g->setSelectionBehavior(QAbstractItemView::SelectRows);
    g->setSelectionMode(QAbstractItemView::SingleSelection);
    g->verticalHeader()->hide();
    g->verticalHeader()->setDefaultSectionSize(22);
    g->setItemDelegate(new DBGridSatirBoya(g));
    return g;
}
QTableWidgetItem *item(const QString &text)
{
    return new QTableWidgetItem(text);
}
} // namespace

TfrmPreDeclarationCopy::TfrmPreDeclarationCopy(int preDeclarationId, QWidget *owner) : QDialog(owner), m_id(preDeclarationId)
{
    setObjectName(QStringLiteral("frmPreDeclarationCopy"));
    setWindowTitle(QStringLiteral("Fatura Bazında Kopyalama işlemleri"));
    DBGrid1 = grid(this, "DBGrid1",
                   {QStringLiteral("Fatura No"), QStringLiteral("Tipi"), QStringLiteral("Tarihi"), QStringLiteral("Tekil No"),
                    QStringLiteral("Toplam Tutar"), QStringLiteral("FOB Tutar"), QStringLiteral("Brüt Ağırlık"),
                    QStringLiteral("Net Ağırlık"), QStringLiteral("Plaka"), QStringLiteral("Durumu")});
    DBGrid2 = grid(this, "DBGrid2", {QStringLiteral("Ö.B.K ID"), QStringLiteral("Fatura Sıra"), QStringLiteral("Malzeme No"),
                                     QStringLiteral("Dilekçe No")});

    auto *panel = new QGroupBox(QStringLiteral("Beyanname Kalemlerine Kopyalanacak Bilgiler"), this);
    panel->setObjectName(QStringLiteral("GroupBox1"));
    EditTuru = edit(panel, "EditTuru", 50);
    EditTuru->setMaxLength(2);
    BitBtnTuru = button(panel, QStringLiteral(">"), "BitBtnTuru", 28);
    EditTuruAdi = edit(panel, "EditTuruAdi", 260);
    EditTuruAdi->setReadOnly(true);
    EditNo = edit(panel, "EditNo", 200);
    EditNo->setMaxLength(35);
    EditTarih = edit(panel, "EditTarih", 100);
    BitBtnTarih = button(panel, QStringLiteral(">"), "BitBtnTarih", 28);
    BitBtnTarih->setToolTip(QStringLiteral("Bugünün Tarihi"));
    EditKalem = edit(panel, "EditKalem", 60);
    EditKap = edit(panel, "EditKap", 60);
    EditHat = edit(panel, "EditHat", 50);
    EditHat->setMaxLength(1);
    BitBtnHat = button(panel, QStringLiteral(">"), "BitBtnHat", 28);
    EditHatAdi = edit(panel, "EditHatAdi", 260);
    EditHatAdi->setReadOnly(true);
    auto *upper = new TurkishUpperCaseFilter(this);
    // The two name boxes are left out: they are read-only and filled from the code tables.
    for (QLineEdit *e : {EditTuru, EditNo, EditTarih, EditKalem, EditKap, EditHat})
        upper->watch(e);
    // The fields that select the rows to delete are marked in purple.
    for (QLineEdit *e : {EditTuru, EditNo}) {
        QPalette p = e->palette();
        p.setColor(QPalette::Base, QColor(0xE6, 0xD5, 0xF5));
        e->setPalette(p);
    }
    auto *pl = new QGridLayout(panel);
    int r = 0;
    // Adds one labelled line to the panel. r is captured by reference and advanced after the
    // fields are placed, so label and fields share a grid row: the first call uses row 0 and
    // leaves r at 1 for the next.
    const auto row = [&](const QString &label, QList<QWidget *> ws) {
        pl->addWidget(new QLabel(label, panel), r, 0);
        auto *h = new QHBoxLayout;
        for (QWidget *w : ws)
            h->addWidget(w);
        h->addStretch();
        pl->addLayout(h, r++, 1);
    };
    row(QStringLiteral("Türü"), {EditTuru, BitBtnTuru, EditTuruAdi});
    row(QStringLiteral("Dilekçe No"), {EditNo});
    row(QStringLiteral("Tarihi"), {EditTarih, BitBtnTarih});
    row(QStringLiteral("Kalemi"), {EditKalem});
    row(QStringLiteral("Kap Adeti"), {EditKap});
    row(QStringLiteral("Hat Bilgisi"), {EditHat, BitBtnHat, EditHatAdi});

    CheckBox1 = new QCheckBox(
        QStringLiteral("Aşağıdaki bilgiler ön beyannamedeki tüm faturalara ait ön beyanname satırlarına kopyalansın/silinsin"),
        this);
    CheckBox1->setObjectName(QStringLiteral("CheckBox1"));
    EditPlaka = edit(this, "EditPlaka", 140);
    EditPlaka->setEnabled(false);
    BitBtnPlakaSil = button(this, QStringLiteral("X"), "BitBtnPlakaSil", 28);
    auto *plate = new QHBoxLayout;
    plate->addWidget(new QLabel(QStringLiteral("Sadece aşağıdaki plaka içeren"), this));
    plate->addWidget(EditPlaka);
    plate->addWidget(BitBtnPlakaSil);
    plate->addStretch();

    BitBtnYardim = button(this, QStringLiteral("?"), "BitBtnYardim", 28);
    BitBtn1 = button(this, QStringLiteral("&Kopyala"), "BitBtn1");
    BitBtn3 = button(this, QStringLiteral("&Sil"), "BitBtn3");
    BitBtn2 = button(this, QStringLiteral("&Vazgeç"), "BitBtn2");
    ProgressBar1 = new QProgressBar(this);
    ProgressBar1->setObjectName(QStringLiteral("ProgressBar1"));
    ProgressBar1->setTextVisible(false);
    auto *buttons = new QHBoxLayout;
    buttons->addWidget(ProgressBar1, 1);
    buttons->addWidget(BitBtnYardim);
    buttons->addWidget(BitBtn1);
    buttons->addWidget(BitBtn3);
    buttons->addWidget(BitBtn2);

    auto *layout = new QVBoxLayout(this);
    layout->addWidget(DBGrid1, 3);
    layout->addWidget(DBGrid2, 2);
    layout->addWidget(CheckBox1);
    layout->addLayout(plate);
    layout->addWidget(panel);
    layout->addLayout(buttons);
    resize(1000, 720);

    // The signal also fires when just the column changes. Comparing rows avoids a needless query:
    // moving from row 3, column 0 to row 3, column 4 reads nothing, moving to row 4 reads that
    // invoice's lines.
    connect(DBGrid1, &QTableWidget::currentCellChanged, this, [this](int row, int, int previous, int) {
        if (row != previous)
            AQInvoiceAfterScroll();
    });
    connect(DBGrid1, &QTableWidget::cellDoubleClicked, this, [this] { DBGrid1DblClick(); });
    // Switching off must also empty the plate, because BitBtn3Click applies the plate test to a
    // single invoice as well; a leftover plate would still take part there while its box is
    // disabled.
    connect(CheckBox1, &QCheckBox::toggled, this, [this](bool on) {
        EditPlaka->setEnabled(on);
        if (!on)
            EditPlaka->clear();
    });
    connect(BitBtnPlakaSil, &QPushButton::clicked, EditPlaka, &QLineEdit::clear);
    connect(BitBtnTarih, &QPushButton::clicked, this,
            [this] { EditTarih->setText(TrFormat::date(Ports::clock().today())); });
    // Shows the name belonging to a code from the given table. It captures nothing, and the slots
    // below hold it by value, so they stay valid after the constructor returns.
    const auto name = [](QLineEdit *code, QLineEdit *name, const char *table) {
        try {
            bool found = false;
            name->setText(KodAdiGetir(QString::fromLatin1(table), code->text(), found));
        } catch (const DbError &e) {
            Ports::dialogs().error(e.text());
        }
    };
    connect(EditTuru, &QLineEdit::editingFinished, this, [=, this] { name(EditTuru, EditTuruAdi, "VLQ_BEYANTURLERI"); });
    connect(EditHat, &QLineEdit::editingFinished, this, [=, this] { name(EditHat, EditHatAdi, "VLQ_HATTURLERI"); });
    // setText does not emit editingFinished, so the name has to be looked up explicitly after a
    // pick from the list.
    connect(BitBtnTuru, &QPushButton::clicked, this, [=, this] {
        EditTuru->setText(Secim(QStringLiteral("Beyanname Türleri"), QStringLiteral("VLQ_BEYANTURLERI"),
                                QStringLiteral("KODU,ADI"), QStringLiteral("KODU"), EditTuru->text(), false, 9));
        name(EditTuru, EditTuruAdi, "VLQ_BEYANTURLERI");
    });
    connect(BitBtnHat, &QPushButton::clicked, this, [=, this] {
        EditHat->setText(Secim(QStringLiteral("Hat Türleri"), QStringLiteral("VLQ_HATTURLERI"), QStringLiteral("KODU,ADI"),
                               QStringLiteral("KODU"), EditHat->text(), false, 9));
        name(EditHat, EditHatAdi, "VLQ_HATTURLERI");
    });
    connect(BitBtnYardim, &QPushButton::clicked, this, [] { Ports::dialogs().information(DeleteHelp); });
    connect(BitBtn1, &QPushButton::clicked, this, &TfrmPreDeclarationCopy::BitBtn1Click);
    connect(BitBtn3, &QPushButton::clicked, this, &TfrmPreDeclarationCopy::BitBtn3Click);
    connect(BitBtn2, &QPushButton::clicked, this, &QDialog::reject);
    // Comes last because it fills the grids created above.
    FormCreate();
}

void TfrmPreDeclarationCopy::FormCreate()
{
    try {
        m_invoices = invoices(DM1->TovanDB, m_id);
    } catch (const DbError &e) {
        Ports::dialogs().error(e.text());
        return;
    }
    // Without invoices the window still opens, with both grids empty.
    if (m_invoices.isEmpty()) {
        Ports::dialogs().information(NoInvoices);
        return;
    }
    reloadInvoices();
}

// Rebuilds the invoice grid from m_invoices and selects the first row. Signals are blocked so that
// the row changes made here do not each read lines; the single explicit AQInvoiceAfterScroll at
// the end does it once, also for an empty list, where it clears the line grid.
void TfrmPreDeclarationCopy::reloadInvoices()
{
    const QSignalBlocker block(DBGrid1);
    DBGrid1->setRowCount(int(m_invoices.size()));
    for (int r = 0; r < m_invoices.size(); ++r) {
        const Invoice &i = m_invoices[r];
        // The order must match the headers given to DBGrid1 in the constructor. An invalid date
        // becomes an empty cell.
        const QStringList cells = {i.number,
                                   i.type,
                                   i.date.isValid() ? TrFormat::date(i.date.date()) : QString(),
                                   i.guid,
                                   TrFormat::amount(i.totAmount),
                                   TrFormat::amount(i.grossAmount),
                                   TrFormat::number(i.gWeight, 4),
                                   TrFormat::number(i.nWeight, 4),
                                   i.plate,
                                   i.status};
        for (int c = 0; c < cells.size(); ++c) {
            QTableWidgetItem *it = item(cells[c]);
            if (i.status == u"Yok")
                it->setForeground(Qt::red);
            DBGrid1->setItem(r, c, it);
        }
    }
    DBGrid1->resizeColumnsToContents();
    DBGrid1->setCurrentCell(m_invoices.isEmpty() ? -1 : 0, 0);
    AQInvoiceAfterScroll();
}

// Index into m_invoices of the selected row, or -1 when there is none or the row lies beyond the
// list. It holds as long as the grid keeps the order of the list, so sorting the grid by itself
// would point the commands at the wrong invoice.
int TfrmPreDeclarationCopy::currentInvoice() const
{
    const int r = DBGrid1->currentRow();
    return r >= 0 && r < m_invoices.size() ? r : -1;
}

void TfrmPreDeclarationCopy::AQInvoiceAfterScroll()
{
    const int r = currentInvoice();
    // Cleared before the read, so that a failed query leaves no lines of the previously selected
    // invoice for BitBtn1Click to write to.
    m_lines.clear();
    try {
        if (r >= 0)
            m_lines = lines(DM1->TovanDB, m_id, m_invoices[r].id);
    } catch (const DbError &e) {
        Ports::dialogs().error(e.text());
    }
    DBGrid2->setRowCount(int(m_lines.size()));
    for (int i = 0; i < m_lines.size(); ++i) {
        const Line &l = m_lines[i];
        DBGrid2->setItem(i, 0, item(QString::number(l.id)));
        DBGrid2->setItem(i, 1, item(QString::number(l.invoiceLineNo)));
        DBGrid2->setItem(i, 2, item(l.itemNo));
        DBGrid2->setItem(i, 3, item(l.sdNumber));
    }
    DBGrid2->resizeColumnsToContents();
    // Starting on the first line means that a copy without a further choice covers all lines of
    // the invoice, as BitBtn1Click works from the current line downwards.
    DBGrid2->setCurrentCell(m_lines.isEmpty() ? -1 : 0, 0);
}

// Shortcut to the all-invoices mode limited to the plate of the clicked invoice. Ticking the box
// enables the plate field without clearing it; the text set afterwards replaces whatever was
// there.
void TfrmPreDeclarationCopy::DBGrid1DblClick()
{
    const int r = currentInvoice();
    if (r < 0)
        return;
    CheckBox1->setChecked(true);
    EditPlaka->setEnabled(true);
    EditPlaka->setText(m_invoices[r].plate);
}

// The texts exactly as typed; copyRefusal and deleteRefusal judge them. The initialisation is
// positional, so the order has to follow the fields of Values.
Values TfrmPreDeclarationCopy::values() const
{
    return {EditTuru->text(), EditNo->text(), EditTarih->text(), EditKalem->text(), EditKap->text(), EditHat->text()};
}

// Field 0 of a refusal is the type; any other index puts the focus on the number.
void TfrmPreDeclarationCopy::focusField(int field)
{
    (field == 0 ? EditTuru : EditNo)->setFocus();
}

void TfrmPreDeclarationCopy::BitBtn1Click()
{
    const Values v = values();
    const Refusal refusal = copyRefusal(v);
    if (!refusal.text.isEmpty()) {
        Ports::dialogs().error(refusal.text);
        focusField(refusal.field);
        return;
    }
    const bool all = CheckBox1->isChecked();
    if (!Ports::dialogs().confirm(copyQuestion(all)))
        return;
    Database &db = DM1->TovanDB;
    int written = 0;
    try {
        if (!all) {
            QList<int> ids;
            // Takes the current line and those below it, not the selected one alone: with five
            // lines and row 2 current, the ids of rows 2, 3 and 4 are written. No current row (-1)
            // is raised to 0 and so means every line.
            for (int i = qMax(0, DBGrid2->currentRow()); i < m_lines.size(); ++i)
                ids << m_lines[i].id;
            written = write(db, ids, v);
            Ports::dialogs().information(copyDone(false, written));
        } else {
            WaitCursor wait;
            ProgressBar1->setRange(0, int(m_invoices.size()));
            ProgressThrottle repaint;
            for (int r = 0; r < m_invoices.size(); ++r) {
                // Repaints when the throttle says it is due. User input is excluded from the event
                // processing, so no click can change the selection or start another command while
                // the loop walks m_invoices.
                if (repaint.due(r + 1, m_invoices.size())) {
                    ProgressBar1->setValue(r);
                    QApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
                }
                if (skippedByPlate(EditPlaka->text(), m_invoices[r].plate))
                    continue;
                QList<int> ids;
                // Read afresh for each invoice, because m_lines holds just the lines of the
                // selected one.
                for (const Line &l : lines(db, m_id, m_invoices[r].id))
                    ids << l.id;
                written += write(db, ids, v);
            }
            ProgressBar1->setValue(0);
            Ports::dialogs().information(copyDone(true, written));
        }
    } catch (const DbError &e) {
        ProgressBar1->setValue(0);
        Ports::dialogs().error(e.text());
    }
    // Runs after a failed copy too, so the grid shows what the database holds now. If this read
    // throws, the assignment does not happen and the former list is shown again. The selection
    // returns to the first invoice.
    try {
        m_invoices = invoices(db, m_id);
    } catch (const DbError &e) {
        Ports::dialogs().error(e.text());
    }
    reloadInvoices();
}

// Deletes by type and number; the other value fields play no part, which is why just those two are
// coloured. The criteria shown in the question are built from the same plate, type and number that
// select the rows.
void TfrmPreDeclarationCopy::BitBtn3Click()
{
    const Values v = values();
    const Refusal refusal = deleteRefusal(v);
    if (!refusal.text.isEmpty()) {
        Ports::dialogs().error(refusal.text);
        focusField(refusal.field);
        return;
    }
    const bool all = CheckBox1->isChecked();
    // Remembered before the reload, which moves the selection to the first row.
    const int current = currentInvoice();
    const QString criteria = deleteCriteria(all, current >= 0 ? m_invoices[current].number : QString(), EditPlaka->text(),
                                            v.type, v.number);
    if (!Ports::dialogs().confirm(deleteQuestion(criteria)))
        return;
    // These are invoice ids, unlike the line ids collected for copying. With the box ticked, each
    // invoice that passes the plate test is taken; otherwise at most the current one, and none
    // when current is -1.
    QList<int> ids;
    for (int r = 0; r < m_invoices.size(); ++r) {
        if ((all || r == current) && !skippedByPlate(EditPlaka->text(), m_invoices[r].plate))
            ids << m_invoices[r].id;
    }
    try {
        WaitCursor wait;
        const int deleted = remove(DM1->TovanDB, m_id, ids, v.type, v.number);
        Ports::dialogs().information(deleteDone(deleted));
    } catch (const DbError &e) {
        Ports::dialogs().error(e.text());
    }
    // The list is read again and stays on its invoice.
    try {
        m_invoices = invoices(DM1->TovanDB, m_id);
    } catch (const DbError &e) {
        Ports::dialogs().error(e.text());
    }
    reloadInvoices();
    // The bounds check covers a list that came back shorter. Signals are no longer blocked here,
    // so moving off row 0 also reads the lines of the restored invoice; for row 0 they are already
    // loaded.
    if (current >= 0 && current < m_invoices.size())
        DBGrid1->setCurrentCell(current, 0);
}
