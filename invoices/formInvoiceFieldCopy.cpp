/*
 * Lets the user copy chosen header fields, partners and additional costs from one invoice to the
 * invoices in the same list. The first show loads the list. From then on each change of the
 * current row refreshes the field boxes and the cost and partner lists, and drops a source chosen
 * earlier. A double click reads the current invoice into m_source and sets KayID, which unlocks
 * the copy button. Copying then hands that stored source, the ids of all listed rows and the
 * ticked options to FieldCopy::copy, so a source must be chosen after the last row move.
 */
#include "invoices/formInvoiceFieldCopy.h"

#include "core/datamodule.h"
#include "core/dataset.h"
#include "core/entry/entrybinder.h"
#include "core/fonksiyonlar_db.h"
#include "core/formayar.h"
#include "core/ports/ports.h"
#include "core/turkish.h"
#include "invoices/formparts.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QItemSelectionModel>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSplitter>
#include <QTableView>
#include <QVBoxLayout>

namespace {
// Kept as a constant because focusRow puts it back whenever the chosen source is dropped.
const QString Prompt = QStringLiteral("Hangi satırdaki bilgiler kopyalanacaksa, o satır üzerinde iki kez tıklayınız.");

// Builds a read-only list that selects one whole row at a time. The view is the parent of the
// delegate because setItemDelegate does not take ownership.
QTableView *grid(QWidget *parent, const QString &name, QAbstractItemModel *model)
{
    auto *g = new QTableView(parent);
    g->setObjectName(name);
    g->setModel(model);
    g->setSelectionBehavior(QAbstractItemView::SelectRows);
    g->setSelectionMode(QAbstractItemView::SingleSelection);
    g->setEditTriggers(QAbstractItemView::NoEditTriggers);
    g->verticalHeader()->setDefaultSectionSize(20);
    g->verticalHeader()->hide();
    g->setItemDelegate(new DBGridSatirBoya(g));
    return g;
}

// Hides the columns missing from fields, ignoring case, and puts the rest in the order given. It
// works from the dataset's field names, so call it once the dataset is open.
void showOnly(QTableView *g, const Dataset &ds, const QStringList &fields)
{
    for (int c = 0; c < ds.fieldNames().size(); ++c)
        g->setColumnHidden(c, !fields.contains(ds.fieldNames().at(c), Qt::CaseInsensitive));
    // In the listed order.
    QHeaderView *h = g->horizontalHeader();
    // Position i is filled from left to right. moveSection takes visual positions, and earlier
    // moves have already shifted the columns, so the logical index is translated again on each
    // pass. A name the dataset does not have is skipped.
    for (int i = 0; i < fields.size(); ++i) {
        const int logical = ds.fieldIndex(fields.at(i));
        if (logical >= 0)
            h->moveSection(h->visualIndex(logical), i);
    }
}
} // namespace

// Builds the widgets and the three datasets but gives the datasets no SQL; showEvent and focusRow
// do that. The field area is generated from FieldCopy::fields(), so a field added there gets its
// tick and box here without further code.
TfrmInvoiceFieldCopy::TfrmInvoiceFieldCopy(QWidget *owner) : QDialog(owner)
{
    setObjectName(QStringLiteral("frmInvoiceFieldCopy"));
    setWindowTitle(QStringLiteral("Alanların Kopyalanması"));
    setWindowFlag(Qt::WindowMaximizeButtonHint, true);
    Database &db = DM1->TovanDB;
    m_invoices = std::make_unique<Dataset>(db, QStringLiteral("AQLInvoice"));
    m_costs = std::make_unique<Dataset>(db, QStringLiteral("AQLAddCosts"));
    m_partners = std::make_unique<Dataset>(db, QStringLiteral("AQLPartners"));
    // One display map is shared by the three datasets, so it also names columns that a particular
    // list may not contain. The captions below are shared in the same way.
    for (Dataset *ds : {m_invoices.get(), m_costs.get(), m_partners.get()})
        ds->setDisplay({{QStringLiteral("InvoiceDate"), Dataset::Display::DateTime},
                        {QStringLiteral("paymentDate"), Dataset::Display::DateTime},
                        {QStringLiteral("belgeTarihi"), Dataset::Display::DateTime},
                        {QStringLiteral("totAmount"), Dataset::Display::Amount},
                        {QStringLiteral("grossAmount"), Dataset::Display::Amount},
                        {QStringLiteral("amount"), Dataset::Display::Amount}});

    const QHash<QString, QString> captions{
        {"InvoiceType", "Fatura Tipi"}, {"InvoiceNo", "Fatura No"}, {"InvoiceDate", "Fatura Tarihi"},
        {"invGUID", "Fatura GUID"}, {"company", "Şirket Kodu"}, {"plant", "Üretim Yeri"},
        {"operationGroup", "Operasyon Grubu"}, {"totAmount", "Fatura Mal Tutarı"}, {"grossAmount", "Fatura Toplam Tutarı"},
        {"currency", "Döviz"}, {"numberOfPackages", "Kap Adeti"}, {"billOfLading", "Konşimento"},
        {"paymentType", "Ödeme Tipi"}, {"paymentDate", "Ödeme Tarihi"}, {"paymentBankCode", "Ödeme Banka Kodu"},
        {"paymentBankBranchCode", "Ödeme Banka Şube Kodu"}, {"paymentGroupNumber", "Ödeme Grup No"},
        {"paymentGroupAmount", "Ödeme Grup Toplamı"}, {"ATRNO", "ATR No"}, {"ATRTARIHI", "ATR Tarihi"},
        {"BTBFormNo", "BTB Form No"}, {"BTBFormTarihi", "BTB Form Tarihi"}, {"EUR1NO", "EUR.1 No"},
        {"EUR1TARIHI", "EUR.1 Tarihi"}, {"typeStr", "Yan Masraf Türü"}, {"amount", "Yan Masraf Tutarı"},
        {"belgeNo", "Belge No"}, {"belgeTarihi", "Belge Tarihi"}, {"partnerTypeStr", "Muhatap Türü"},
        {"addrNo", "Muhatap Kodu"}, {"addrName", "Muhatap Adı"}, {"addrSreet", "Muhatap Adresi"},
        {"addrCity", "Muhatap Şehir"}, {"addrCtry", "Muhatap Ülke"}, {"addrState", "Muhatap Eyalet"},
        {"addrZip", "Posta Kodu"}};
    for (Dataset *ds : {m_invoices.get(), m_costs.get(), m_partners.get()})
        ds->setCaptions(captions);

    // Doubles as the status line: the prompt while no source is chosen, a red notice once
    // chooseSource has read one.
    Label1 = new QLabel(Prompt, this);
    Label1->setObjectName(QStringLiteral("Label1"));
    cxGrid1 = grid(this, QStringLiteral("cxGrid1"), m_invoices.get());
    gridCosts = grid(this, QStringLiteral("cxGrid2"), m_costs.get());
    gridPartners = grid(this, QStringLiteral("cxGrid3"), m_partners.get());
    auto *costBox = FormParts::group(this, QStringLiteral("GroupBoxCosts"), QStringLiteral("Yan Masraflar <addCosts>"));
    (new QVBoxLayout(costBox))->addWidget(gridCosts);
    auto *partnerBox = FormParts::group(this, QStringLiteral("GroupBoxPartners"), QStringLiteral("Muhattaplar <partners>"));
    (new QVBoxLayout(partnerBox))->addWidget(gridPartners);
    auto *lists = new QHBoxLayout;
    lists->addWidget(costBox);
    lists->addWidget(partnerBox);

    // The copyable fields: a tick, the focused invoice's value, a name where there is one.
    auto *fieldsBox = FormParts::group(this, QStringLiteral("GroupBoxFields"), QStringLiteral("Kopyalanacak Alanlar"));
    auto *fl = new QGridLayout(fieldsBox);
    int i = 0;
    for (const FieldCopy::Field &f : FieldCopy::fields()) {
        // Fields run down blocks of eight rows, and each block takes three grid columns. With i =
        // 10, row is 10 % 8 = 2 and col is (10 / 8) * 3 = 3, the third row of the second block.
        const int row = i % 8, col = (i / 8) * 3;
        ++i;
        auto *tick = new QCheckBox(f.caption, fieldsBox);
        tick->setObjectName(QStringLiteral("CheckBox_") + f.column);
        // The key is the database column name, which copyClick passes on unchanged as the column
        // to copy.
        m_ticks.insert(f.column, tick);
        fl->addWidget(tick, row, col);
        // The radios only display the value, so they are disabled. Their order matters: focusRow
        // compares the position in m_atr with the stored number, so 0 is Var, 1 is Kopya and 2 is
        // Yok. Since m_atr is one flat list, this holds for a single Choice field.
        if (f.kind == FieldCopy::Kind::Choice) {
            auto *radios = new QHBoxLayout;
            for (const QString &t : {QStringLiteral("Var"), QStringLiteral("Kopya"), QStringLiteral("Yok")}) {
                auto *r = new QRadioButton(t, fieldsBox);
                r->setEnabled(false);
                m_atr << r;
                radios->addWidget(r);
            }
            fl->addLayout(radios, row, col + 1, 1, 2);
            continue;
        }
        QLineEdit *box = FormParts::infoBox(fieldsBox, QStringLiteral("Edit_") + f.column);
        m_boxes.insert(f.column, box);
        // Without a name table the value box takes both remaining columns. With one, it shrinks to
        // make room for the name box, and only these fields get an entry in m_names.
        if (f.nameTable.isEmpty()) {
            fl->addWidget(box, row, col + 1, 1, 2);
        } else {
            box->setMaximumWidth(70);
            fl->addWidget(box, row, col + 1);
            QLineEdit *name = FormParts::infoBox(fieldsBox, QStringLiteral("EditAdi_") + f.column);
            m_names.insert(f.column, name);
            fl->addWidget(name, row, col + 2);
        }
    }

    auto *rowsBox = FormParts::group(this, QStringLiteral("GroupBoxRows"), QStringLiteral("Satırlar"));
    auto *rl = new QGridLayout(rowsBox);
    CheckBoxPartners = new QCheckBox(QStringLiteral("Kopyala"), rowsBox);
    CheckBoxPartners->setObjectName(QStringLiteral("CheckBoxPartners"));
    CheckBoxAll = new QCheckBox(QStringLiteral("Tümü"), rowsBox);
    CheckBoxAll->setObjectName(QStringLiteral("CheckBoxAll"));
    CheckBoxFreight = new QCheckBox(QStringLiteral("Navlun"), rowsBox);
    CheckBoxFreight->setObjectName(QStringLiteral("CheckBoxFreight"));
    CheckBoxInsurance = new QCheckBox(QStringLiteral("Sigorta"), rowsBox);
    CheckBoxInsurance->setObjectName(QStringLiteral("CheckBoxInsurance"));
    rl->addWidget(new QLabel(QStringLiteral("Muhattaplar:"), rowsBox), 0, 0);
    rl->addWidget(CheckBoxPartners, 0, 1);
    rl->addWidget(new QLabel(QStringLiteral("Yan Masraflar:"), rowsBox), 1, 0);
    rl->addWidget(CheckBoxAll, 1, 1);
    rl->addWidget(CheckBoxFreight, 1, 2);
    rl->addWidget(CheckBoxInsurance, 1, 3);
    auto *note = new QLabel(QStringLiteral("Önemli Not: NAVLUN ve SİGORTA ayrı ayrı kopyalandıktan sonra TÜMÜ seçilerek "
                                           "bir kopyalama daha yapılırsa aynı değerlere sahip NAVLUN ve SİGORTA tekrar "
                                           "kopyalanmaz."),
                            rowsBox);
    note->setWordWrap(true);
    rl->addWidget(note, 2, 0, 1, 4);

    BitBtnKopyala = FormParts::button(this, QStringLiteral("BitBtnKopyala"), QStringLiteral("&Kopyala"));
    BitBtnVazgec = FormParts::button(this, QStringLiteral("BitBtnVazgec"), QStringLiteral("&Vazgeç"));
    // Stays disabled until chooseSource succeeds; focusRow disables it again.
    BitBtnKopyala->setEnabled(false);
    auto *buttons = new QHBoxLayout;
    buttons->addWidget(Label1, 1);
    buttons->addWidget(BitBtnKopyala);
    buttons->addWidget(BitBtnVazgec);

    auto *bottom = new QHBoxLayout;
    bottom->addWidget(fieldsBox, 3);
    bottom->addWidget(rowsBox, 1);

    auto *l = new QVBoxLayout(this);
    l->addWidget(cxGrid1, 3);
    l->addLayout(lists, 2);
    l->addLayout(bottom);
    l->addLayout(buttons);
    resize(1250, 820);

    // chooseSource ignores the clicked index and uses the dataset's current row. The first press
    // of the double click has already moved that row through the selection handler connected in
    // showEvent.
    connect(cxGrid1, &QTableView::doubleClicked, this, &TfrmInvoiceFieldCopy::chooseSource);
    connect(BitBtnKopyala, &QPushButton::clicked, this, &TfrmInvoiceFieldCopy::copyClick);
    connect(BitBtnVazgec, &QPushButton::clicked, this, &QDialog::reject);
    // The changed box is passed along because costGroups treats the "all" box differently from the
    // two single groups.
    for (QCheckBox *c : {CheckBoxAll, CheckBoxFreight, CheckBoxInsurance})
        connect(c, &QCheckBox::toggled, this, [this, c] { costGroups(c); });
    connect(m_invoices.get(), &Dataset::currentRowChanged, this, &TfrmInvoiceFieldCopy::focusRow);
}

// Defined here, where Dataset is a complete type, as unique_ptr needs that to delete the three
// datasets.
TfrmInvoiceFieldCopy::~TfrmInvoiceFieldCopy() = default;

// Loads the list on the first show only. The flag is set before the query, so hiding and showing
// the dialog again neither reloads the list nor connects the selection handler twice, and a failed
// load is not retried.
void TfrmInvoiceFieldCopy::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    if (m_shown)
        return;
    m_shown = true;
    for (QCheckBox *c : m_ticks)
        c->setChecked(false);
    try {
        // This query decides more than what can be chosen as the source: copyClick takes its
        // targets from the same rows.
        m_invoices->setSql(FieldCopy::invoiceListSql(DM1->master));
        m_invoices->open();
    } catch (const DbError &e) {
        Ports::dialogs().error(e.text());
        return;
    }
    showOnly(cxGrid1, *m_invoices,
             {"InvoiceType", "InvoiceNo", "InvoiceDate", "invGUID", "company", "plant", "operationGroup", "totAmount",
              "grossAmount", "currency", "numberOfPackages", "billOfLading", "paymentType", "paymentDate",
              "paymentBankCode", "paymentBankBranchCode", "paymentGroupNumber", "paymentGroupAmount", "ATRNO",
              "ATRTARIHI", "BTBFormNo", "BTBFormTarihi", "EUR1NO", "EUR1TARIHI"});
    // Carries the grid's selection to the dataset, whose own signal then runs focusRow. The row
    // comparison stops a needless second move when the dataset is already there, as with
    // selectRow(0) below.
    connect(cxGrid1->selectionModel(), &QItemSelectionModel::currentRowChanged, this,
            [this](const QModelIndex &cur) {
                if (cur.isValid() && cur.row() != m_invoices->currentRow())
                    m_invoices->setCurrentRow(cur.row());
            });
    if (m_invoices->recordCount() > 0) {
        m_invoices->first();
        cxGrid1->selectRow(0);
    }
    // Called directly so that the boxes and lower lists are also set up when the list is empty and
    // no row change is signalled.
    focusRow();
}

// Shows the current invoice and cancels any chosen source. For example, after a double click on
// one row, moving to the next sets KayID back to 0 and disables copying until another double
// click.
void TfrmInvoiceFieldCopy::focusRow()
{
    Label1->setText(Prompt);
    Label1->setStyleSheet(QString());
    BitBtnKopyala->setEnabled(false);
    KayID = 0;
    const int row = m_invoices->currentRow();
    // With no current row the id is 0, the field values are null, and the cost and partner queries
    // still run with that id.
    const int id = row >= 0 ? m_invoices->value(row, QStringLiteral("InvoiceID")).toInt() : 0;
    for (const FieldCopy::Field &f : FieldCopy::fields()) {
        const QVariant v = row >= 0 ? m_invoices->value(row, f.column) : QVariant();
        if (f.kind == FieldCopy::Kind::Choice) {
            // A null value becomes -1, which matches no radio and leaves all of them clear; a
            // stored 1 checks the second one, Kopya.
            const int index = v.isNull() ? -1 : v.toInt();
            for (int i = 0; i < m_atr.size(); ++i) {
                // Qt does not let the checked button of an exclusive group be unchecked, so
                // exclusivity is lifted for the change. Without this, a null value would leave the
                // previous invoice's choice showing.
                m_atr[i]->setAutoExclusive(false);
                m_atr[i]->setChecked(i == index);
                m_atr[i]->setAutoExclusive(true);
            }
            continue;
        }
        // Plain text is the default; dates and amounts are reformatted below. A null amount stays
        // blank, so it can be told apart from a real zero, which is shown with four decimals.
        QString text = v.toString();
        if (f.kind == FieldCopy::Kind::Date)
            text = EntryBinder::dateText(v, EntryBinder::Date);
        else if (f.kind == FieldCopy::Kind::Amount)
            text = v.isNull() ? QString() : TrFormat::number(Money::fromVariant(v).toDouble(), 4);
        m_boxes.value(f.column)->setText(text);
        // The lookup gives null for fields without a name table, which skips them. The text just
        // shown serves as the code to look up.
        if (QLineEdit *name = m_names.value(f.column)) {
            bool found = false;
            try {
                name->setText(KodAdiGetir(f.nameTable, text, found));
            } catch (const DbError &) {
                // A failed name lookup only blanks the name; an error dialog here could appear for
                // several fields on each row move.
                name->clear();
            }
        }
    }
    try {
        m_costs->setSql(FieldCopy::costListSql(id));
        m_costs->open();
        m_partners->setSql(FieldCopy::partnerListSql(id));
        m_partners->open();
    } catch (const DbError &e) {
        Ports::dialogs().error(e.text());
    }
    // Hidden by position, not by name, so the cost and partner queries must keep this column
    // first.
    gridCosts->setColumnHidden(0, true);
    gridPartners->setColumnHidden(0, true);
}

// Reads the source at the double click, and copyClick later uses this stored result instead of the
// grid. On a read error it returns before the notice and the button change.
void TfrmInvoiceFieldCopy::chooseSource()
{
    const int row = m_invoices->currentRow();
    if (row < 0)
        return;
    try {
        m_source = FieldCopy::readSource(DM1->TovanDB, m_invoices->value(row, QStringLiteral("InvoiceID")).toInt());
    } catch (const DbError &e) {
        Ports::dialogs().error(e.text());
        return;
    }
    KayID = m_source.invoiceId;
    Label1->setText(QStringLiteral("Satır seçildi"));
    Label1->setStyleSheet(QStringLiteral("color: red;"));
    BitBtnKopyala->setEnabled(true);
}

// Keeps "all" and the single groups apart. Ticking "all" clears and disables the other two;
// ticking either of them clears and disables "all". setChecked signals only a real change, so the
// nested calls come to an end.
void TfrmInvoiceFieldCopy::costGroups(QCheckBox *changed)
{
    if (changed == CheckBoxAll) {
        for (QCheckBox *c : {CheckBoxFreight, CheckBoxInsurance}) {
            if (CheckBoxAll->isChecked())
                c->setChecked(false);
            c->setEnabled(!CheckBoxAll->isChecked());
        }
        return;
    }
    if (changed->isChecked()) {
        CheckBoxAll->setChecked(false);
        CheckBoxAll->setEnabled(false);
    } else if (!CheckBoxFreight->isChecked() && !CheckBoxInsurance->isChecked()) {
        // "All" returns only when both are clear. With both ticked, unticking freight leaves it
        // disabled, and unticking insurance then enables it.
        CheckBoxAll->setEnabled(true);
    }
}

void TfrmInvoiceFieldCopy::copyClick()
{
    if (!Ports::dialogs().confirm(QStringLiteral("Seçilen satırın, seçilen alanları kopyalansın mı?")))
        return;
    // Ends without a message when the list has no second invoice to copy to or no source is held.
    if (m_invoices->recordCount() <= 1 || KayID <= 0)
        return;
    FieldCopy::Options o;
    // Only ticked columns are collected; with nothing ticked, the copy is still called with an
    // empty column list.
    for (auto it = m_ticks.cbegin(); it != m_ticks.cend(); ++it)
        if (it.value()->isChecked())
            o.columns << it.key();
    o.partners = CheckBoxPartners->isChecked();
    o.allCosts = CheckBoxAll->isChecked();
    o.freight = CheckBoxFreight->isChecked();
    o.insurance = CheckBoxInsurance->isChecked();
    // The targets are all listed rows, not a selection, and the source's own id is among them if
    // it is still listed.
    QList<int> targets;
    for (int r = 0; r < m_invoices->recordCount(); ++r)
        targets << m_invoices->value(r, QStringLiteral("InvoiceID")).toInt();
    try {
        // Lives only inside the try block, so it is gone before the error or completion message
        // opens.
        WaitCursor wait;
        FieldCopy::copy(DM1->TovanDB, m_source, targets, o);
    } catch (const DbError &e) {
        Ports::dialogs().error(e.text());
        return;
    }
    Ports::dialogs().information(QStringLiteral("Seçilen alanların kopyalama işlemi tamamlandı..."));
    // By now the copy has finished and been reported, so a failed reload of the list is passed
    // over in silence.
    try {
        m_invoices->refresh();
    } catch (const DbError &) {
    }
}
