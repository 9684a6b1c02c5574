/*
 * Takes one invoice out of a registered export pre-declaration in two steps, a check and then the
 * removal. The lines loaded into m_lines serve the grid, the marking, the check and the removal
 * alike. The removal button is enabled only by a check that finds the invoice removable, and
 * editing the invoice number disables it again. Removal first asks for approval in a second
 * dialog, which demands a ticked box, and afterwards the lines are loaded anew. Database errors
 * end in a message and do not leave the window.
 */
#include "predeclarations/formRedreseForExport.h"

#include "core/datamodule.h"
#include "core/fonksiyonlar_db.h"
#include "core/ports/ports.h"
#include "core/turkish.h"

#include <QCheckBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTableWidget>
#include <QTextEdit>
#include <QVBoxLayout>

namespace {
QPushButton *redressButton(QWidget *parent, const char *name, const QString &caption)
{
    auto *b = new QPushButton(caption, parent);
    b->setObjectName(QLatin1String(name));
    return b;
}

QString number(Money m)
{
    return TrFormat::number(m.toDouble(), 4);
}
} // namespace

// ------------------------------------------------------------------ confirmation

TfrmRedreseForExportOnay::TfrmRedreseForExportOnay(QWidget *owner) : QDialog(owner)
{
    setObjectName(QStringLiteral("frmRedreseForExportOnay"));
    setWindowTitle(QStringLiteral("Redrese Onay"));
    Memo1 = new QPlainTextEdit(this);
    Memo1->setObjectName(QStringLiteral("Memo1"));
    Memo1->setReadOnly(true);
    CheckBoxOnay = new QCheckBox(
        QStringLiteral("Yukarıdaki bilgilendirmeyi okudum. Fatura çıkarma işlemini onaylıyorum."), this);
    CheckBoxOnay->setObjectName(QStringLiteral("CheckBoxOnay"));
    BitBtn1 = redressButton(this, "BitBtn1", QStringLiteral("ONAYLA"));
    BitBtn2 = redressButton(this, "BitBtn2", QStringLiteral("&Vazgeç"));
    auto *buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(BitBtn1);
    buttons->addWidget(BitBtn2);
    auto *l = new QVBoxLayout(this);
    l->addWidget(Memo1, 1);
    l->addWidget(CheckBoxOnay);
    l->addLayout(buttons);
    resize(640, 360);
    connect(BitBtn1, &QPushButton::clicked, this, &TfrmRedreseForExportOnay::BitBtn1Click);
    connect(BitBtn2, &QPushButton::clicked, this, &TfrmRedreseForExportOnay::BitBtn2Click);
}

void TfrmRedreseForExportOnay::setText(const QStringList &lines)
{
    Memo1->setPlainText(lines.join(u'\n'));
}

// Approval needs the tick. Without it the dialog stays open and the focus moves to the box, so
// ONAYLA alone cannot start a removal.
void TfrmRedreseForExportOnay::BitBtn1Click()
{
    if (!CheckBoxOnay->isChecked()) {
        Ports::dialogs().error(QStringLiteral("HATA: Önce onay vermeniz gerekmektedir."));
        CheckBoxOnay->setFocus();
        return;
    }
    accept();
}

void TfrmRedreseForExportOnay::BitBtn2Click()
{
    reject();
}

// QDialog also comes here for Esc and for the window's close button, so clearing the tick at this
// place covers them as well as BitBtn2. After a cancel the box no longer reads as approved.
void TfrmRedreseForExportOnay::reject()
{
    CheckBoxOnay->setChecked(false);
    QDialog::reject();
}

// ------------------------------------------------------------------ removal window

TfrmRedreseForExport::TfrmRedreseForExport(QWidget *owner) : QDialog(owner)
{
    setObjectName(QStringLiteral("frmRedreseForExport"));
    setWindowTitle(QStringLiteral("İhracat Tescillerinden Fatura Çıkarma İşlemleri (İhracat Redrese)"));
    EditFaturaNo = new QLineEdit(this);
    EditFaturaNo->setObjectName(QStringLiteral("EditFaturaNo"));
    BitBtn1 = redressButton(this, "BitBtn1", QStringLiteral("Fatura Çıkarılabilir mi?"));
    BitBtn2 = redressButton(this, "BitBtn2", QStringLiteral("Faturayı Beyannameden Çıkar"));
    BitBtn2->setEnabled(false);
    BitBtn3 = redressButton(this, "BitBtn3", QStringLiteral("&Kapat"));
    MemoSonuc = new QTextEdit(this);
    MemoSonuc->setObjectName(QStringLiteral("MemoSonuc"));
    MemoSonuc->setReadOnly(true);
    MemoSonuc->setMaximumHeight(110);
    DBGrid1 = new QTableWidget(this);
    DBGrid1->setObjectName(QStringLiteral("DBGrid1"));
    DBGrid1->setEditTriggers(QAbstractItemView::NoEditTriggers);
    DBGrid1->setSelectionBehavior(QAbstractItemView::SelectRows);
    DBGrid1->verticalHeader()->hide();
    // The twelve captions have to keep the order of the cells built in reload; a column added or
    // moved in one place needs the same change in the other.
    const QStringList captions = {QStringLiteral("Kalem Sıra No"), QStringLiteral("GTIP"),        QStringLiteral("Rejim"),
                                  QStringLiteral("Fatura GUID"),   QStringLiteral("Fatura No"),   QStringLiteral("Fatura Kalem"),
                                  QStringLiteral("HVT İş Emri No"), QStringLiteral("İş Emri Satır"), QStringLiteral("Menşei"),
                                  QStringLiteral("Miktar"),        QStringLiteral("Birim"),       QStringLiteral("Brüt KG")};
    DBGrid1->setColumnCount(int(captions.size()));
    DBGrid1->setHorizontalHeaderLabels(captions);

    auto *top = new QHBoxLayout;
    top->addWidget(new QLabel(QStringLiteral("Beyannameden çıkarılacak \"Fatura No\""), this));
    top->addWidget(EditFaturaNo);
    top->addWidget(BitBtn1);
    top->addWidget(BitBtn2);
    top->addStretch();
    top->addWidget(BitBtn3);
    auto *l = new QVBoxLayout(this);
    l->addLayout(top);
    l->addWidget(MemoSonuc);
    l->addWidget(DBGrid1, 1);
    resize(1100, 640);

    connect(BitBtn1, &QPushButton::clicked, this, &TfrmRedreseForExport::BitBtn1Click);
    connect(BitBtn2, &QPushButton::clicked, this, &TfrmRedreseForExport::BitBtn2Click);
    connect(BitBtn3, &QPushButton::clicked, this, &QDialog::reject);
    // A check result holds for one number only, so changing the text drops both the message and
    // the right to remove. textChanged also fires for setText, so a number taken over by
    // double-click passes through here too.
    connect(EditFaturaNo, &QLineEdit::textChanged, this, [this] {
        paintLines();
        MemoSonuc->clear();
        BitBtn2->setEnabled(false);
    });
    // The grid row serves directly as index into m_lines, which holds as long as the grid is not
    // sorted. Lines without an invoice number are passed over, so a double-click on one does not
    // empty the field.
    connect(DBGrid1, &QTableWidget::cellDoubleClicked, this, [this](int row) {
        if (row >= 0 && row < m_lines.size() && !m_lines[row].Cal_InvoiceNo.isEmpty())
            EditFaturaNo->setText(m_lines[row].Cal_InvoiceNo);
    });
    // Held as a callable, so the question can be replaced without touching BitBtn2Click. It asks
    // for the tick in addition to the Accepted result.
    confirm = [](TfrmRedreseForExportOnay &w) { return w.exec() == QDialog::Accepted && w.CheckBoxOnay->isChecked(); };

    // Both ids are copied once, while the window is being built; later scrolling in the shared
    // query does not change which pre-declaration is worked on. With the query closed or on no row
    // they keep their initial values.
    Dataset &h = DM1->query(QStringLiteral("AQVLQ_PreDeclaration"));
    if (h.isOpen() && h.currentRow() >= 0) {
        m_preDeclarationId = h.integer(QStringLiteral("PreDeclarationID"));
        m_dosyaId = h.integer(QStringLiteral("TovanDosyaID"));
    }
    reload();
}

// If reading fails, the assignment does not take place and m_lines keeps its former content; the
// grid is then rebuilt from that, so grid and list still match row by row.
void TfrmRedreseForExport::reload()
{
    try {
        m_lines = RedreseIhracat::lines(DM1->TovanDB, m_preDeclarationId);
    } catch (const DbError &e) {
        Ports::dialogs().error(e.text());
    }
    DBGrid1->setRowCount(int(m_lines.size()));
    for (int r = 0; r < m_lines.size(); ++r) {
        const RedreseIhracat::Line &l = m_lines[r];
        const QStringList cells = {QString::number(l.KalemSiraNo), l.hsCode, l.Cal_cpcCode, l.Cal_invGUID, l.Cal_InvoiceNo,
                                   QString::number(l.Cal_line_No), l.Cal_HVTJobOrderID, QString::number(l.Cal_jobOrderLine),
                                   l.coo, number(l.quantity), l.unit, number(l.gWeight)};
        // The table owns its items: setItem deletes the one that was in the cell, so repeated
        // loading does not pile them up.
        for (int c = 0; c < cells.size(); ++c)
            DBGrid1->setItem(r, c, new QTableWidgetItem(cells[c]));
    }
    DBGrid1->resizeColumnsToContents();
    // New items carry no marking, so the current number has to be applied again after each load.
    paintLines();
}

void TfrmRedreseForExport::paintLines()
{
    const QString no = EditFaturaNo->text();
    for (int r = 0; r < DBGrid1->rowCount() && r < m_lines.size(); ++r) {
        // The whole number has to match, with upper and lower case kept apart: with A1 typed, a
        // line of A12 stays unmarked. The empty test prevents lines without an invoice number from
        // matching an empty field.
        const bool marked = !no.isEmpty() && m_lines[r].Cal_InvoiceNo == no;
        for (int c = 0; c < DBGrid1->columnCount(); ++c) {
            QTableWidgetItem *item = DBGrid1->item(r, c);
            if (!item)
                continue;
            // Unmarked rows are set back to black and upright too, otherwise the marking of the
            // number typed before would remain.
            item->setForeground(marked ? QColor(Qt::red) : QColor(Qt::black));
            QFont f = item->font();
            f.setItalic(marked);
            item->setFont(f);
        }
    }
}

// The former result is wiped before anything is tested, so the early returns and a database error
// leave the removal button disabled.
void TfrmRedreseForExport::BitBtn1Click()
{
    MemoSonuc->clear();
    BitBtn2->setEnabled(false);
    const QString no = EditFaturaNo->text().trimmed();
    if (no.isEmpty()) {
        Ports::dialogs().error(RedreseIhracat::EnterInvoiceNo);
        EditFaturaNo->setFocus();
        return;
    }
    try {
        if (!RedreseIhracat::registered(DM1->TovanDB, m_dosyaId)) {
            Ports::dialogs().error(RedreseIhracat::NotRegistered);
            return;
        }
        // The check runs on the lines already in memory, while the closing state is queried from
        // the database at each click.
        const RedreseIhracat::CheckResult r =
            RedreseIhracat::check(m_lines, no, RedreseIhracat::closingSent(DM1->TovanDB, m_preDeclarationId));
        const QString colour = r.removable ? QStringLiteral("green") : QStringLiteral("red");
        QStringList html;
        // The texts are put into HTML, so characters such as < have to be escaped to appear as
        // typed: A<1 becomes A&lt;1.
        for (const QString &t : r.texts)
            html << t.toHtmlEscaped();
        // Both values go into one arg call, which replaces them in a single pass; a %1 inside the
        // message would therefore stay as text.
        MemoSonuc->setHtml(QStringLiteral("<b><span style=\"color:%1\">%2</span></b>").arg(colour, html.join(QStringLiteral("<br>"))));
        BitBtn2->setEnabled(r.removable);
    } catch (const DbError &e) {
        Ports::dialogs().error(e.text());
    }
}

// The number is read from the field again. It is still the checked one, because an edit since then
// would have disabled this button.
void TfrmRedreseForExport::BitBtn2Click()
{
    const QString no = EditFaturaNo->text().trimmed();
    QString dosyaNo, tescilNo;
    try {
        RedreseIhracat::fileOf(DM1->TovanDB, m_dosyaId, dosyaNo, tescilNo);
    } catch (const DbError &e) {
        Ports::dialogs().error(e.text());
        return;
    }
    TfrmRedreseForExportOnay onay(this);
    onay.FaturaNo = no;
    onay.setText(RedreseIhracat::confirmationText(no, dosyaNo, tescilNo));
    // On refusal nothing has been changed and the button stays enabled, so the user can try again
    // without a new check.
    if (!confirm(onay))
        return;
    try {
        RedreseIhracat::remove(DM1->TovanDB, m_lines, no);
        Ports::dialogs().information(QStringLiteral("İşlem tamamlandı."));
    } catch (const DbError &) {
        Ports::dialogs().error(QStringLiteral("HATA: İşleminiz gerçekleştirilememiştir!"));
    }
    // Done after success and failure alike: the earlier check no longer counts, and the grid is
    // loaded again to show what the database now holds.
    BitBtn2->setEnabled(false);
    reload();
}
