/*
 * Lists the permission rows of the current pre-declaration for the kind picked in RadioGroup1 and
 * returns the matching status code to the opener. RadioGroup1Click() is the centre: it rebuilds
 * the SQL, re-opens the dialog's own dataset and decides whether "Tamam" may be pressed; it runs
 * on showing, on each choice and after a row was edited. The pop-up menu sends the ids of the
 * selected rows to PermissionStatus::apply(). A double click opens one row for editing by
 * borrowing the data module's shared permission dataset, whose statement is put back afterwards.
 */
#include "invoices/formPermissionStatus.h"

#include "core/datamodule.h"
#include "core/dataset.h"
#include "core/entry/entrydialog.h"
#include "core/entry/radiogroup.h"
#include "core/gridmodel.h"
#include "core/ports/ports.h"
#include "invoices/formPermissionInformation.h"

#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QMenu>
#include <QPushButton>
#include <QTableView>
#include <QVBoxLayout>

using PermissionStatus::MenuCommand;

TfrmPermissionStatus::TfrmPermissionStatus(QWidget *owner) : QDialog(owner)
{
    setObjectName(QStringLiteral("frmPermissionStatus"));
    setWindowTitle(QStringLiteral("İzin Durumunu Seçim..."));
    // The list has its own dataset, so re-running it does not disturb the shared
    // AQVLQ_PermissionInformation that BitBtn3Click() uses.
    m_list = std::make_unique<Dataset>(DM1->TovanDB, QStringLiteral("AQLPermissionInformation"));
    m_list->setCalcProvider(PermissionStatus::calcProvider());
    m_list->setDisplay({{QStringLiteral("applicationDate"), Dataset::Display::DateTime},
                        {QStringLiteral("applicationResultDate"), Dataset::Display::DateTime}});

    auto *question = new QLabel(QStringLiteral("Hangi Tipteki İzinleri Göndermek istiyorsunuz?"), this);
    question->setObjectName(QStringLiteral("Label1"));
    RadioGroup1 = new RadioGroup(QStringLiteral("RadioGroup1"), QString(), PermissionStatus::items(),
                                 PermissionStatus::DefaultItem, this);
    cxGrid1 = new QTableView(this);
    cxGrid1->setObjectName(QStringLiteral("cxGrid1"));
    cxGrid1->setSelectionBehavior(QAbstractItemView::SelectRows);
    // Several rows can be selected at once because a menu command works on the whole selection.
    cxGrid1->setSelectionMode(QAbstractItemView::ExtendedSelection);
    cxGrid1->setEditTriggers(QAbstractItemView::NoEditTriggers);
    cxGrid1->verticalHeader()->hide();
    m_model = new GridModel(m_list.get(),
                            {{QStringLiteral("HVTJobOrderID"), QStringLiteral("İş Emri No")},
                             {QStringLiteral("invGUID"), QStringLiteral("Fatura GUID")},
                             {QStringLiteral("applicationStatusStr"), QStringLiteral("Başvuru Durumu")},
                             {QStringLiteral("applicationDate"), QStringLiteral("Başvuru Tarihi")},
                             {QStringLiteral("applicationCode"), QStringLiteral("İzin Kodu")},
                             {QStringLiteral("applicationResultDate"), QStringLiteral("Kabul/Red Tarihi")},
                             {QStringLiteral("basvuruGonderildiStr"), QStringLiteral("Başvuru Gönderildi")},
                             {QStringLiteral("sonucGonderildiStr"), QStringLiteral("Sonuç Gönderildi")}},
                            this);
    cxGrid1->setModel(m_model);
    cxGrid1->horizontalHeader()->setStretchLastSection(true);

    PopupMenu1 = new QMenu(this);
    PopupMenu1->setObjectName(QStringLiteral("PopupMenu1"));
    QMenu *status = PopupMenu1->addMenu(QStringLiteral("Başvuru Durumu"));
    // The command is captured by value, so each action keeps its own after this helper has
    // returned. The short names become the object names of the actions.
    auto add = [this](QMenu *menu, const char *name, const QString &caption, MenuCommand c) {
        QAction *a = menu->addAction(caption);
        a->setObjectName(QString::fromLatin1(name));
        connect(a, &QAction::triggered, this, [this, c] { menuCommand(c); });
    };
    add(status, "B2", QStringLiteral("Başvuruldu YAP"), MenuCommand::Applied);
    add(status, "O1", QStringLiteral("Onaylandı YAP"), MenuCommand::Approved);
    add(status, "R1", QStringLiteral("Reddedildi YAP"), MenuCommand::Rejected);
    add(PopupMenu1, "B3", QStringLiteral("Başvuru Gönderildi Durumunu Kaldır"), MenuCommand::ClearApplicationSent);
    add(PopupMenu1, "S1", QStringLiteral("Sonuç Gönderildi Durumunu Kaldır"), MenuCommand::ClearResultSent);
    cxGrid1->setContextMenuPolicy(Qt::CustomContextMenu);
    // For a scroll area Qt gives this position in viewport coordinates, so it is mapped through
    // the viewport; mapping through the grid would shift the menu by the header height.
    connect(cxGrid1, &QWidget::customContextMenuRequested, this,
            [this](const QPoint &p) { PopupMenu1->popup(cxGrid1->viewport()->mapToGlobal(p)); });
    connect(cxGrid1, &QAbstractItemView::doubleClicked, this, [this] { BitBtn3Click(); });

    BitBtn1 = new QPushButton(QStringLiteral("Tamam"), this);
    BitBtn1->setObjectName(QStringLiteral("BitBtn1"));
    BitBtn1->setEnabled(false);
    BitBtn2 = new QPushButton(QStringLiteral("İptal"), this);
    BitBtn2->setObjectName(QStringLiteral("BitBtn2"));
    for (QPushButton *b : {BitBtn1, BitBtn2})
        b->setAutoDefault(false);
    auto *buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(BitBtn1);
    buttons->addWidget(BitBtn2);
    auto *l = new QVBoxLayout(this);
    l->addWidget(question);
    l->addWidget(RadioGroup1);
    l->addWidget(cxGrid1, 1);
    l->addLayout(buttons);
    connect(RadioGroup1, &RadioGroup::clicked, this, [this](int) { RadioGroup1Click(); });
    connect(BitBtn1, &QPushButton::clicked, this, &TfrmPermissionStatus::BitBtn1Click);
    connect(BitBtn2, &QPushButton::clicked, this, &QDialog::reject);
    resize(900, 480);
}

// Defined here because the header only forward-declares Dataset, and the unique_ptr needs the
// complete type to delete it.
TfrmPermissionStatus::~TfrmPermissionStatus() = default;

// Gives 0 when the pre-declaration dataset is closed or has no current row; the list is then built
// for id 0.
int TfrmPermissionStatus::preDeclarationId() const
{
    const Dataset &pd = DM1->query(QStringLiteral("AQVLQ_PreDeclaration"));
    return pd.isOpen() && pd.currentRow() >= 0 ? pd.integer(QStringLiteral("PreDeclarationID")) : 0;
}

// The list is filled on showing and not in the constructor, so it follows the pre-declaration that
// is current at that moment.
void TfrmPermissionStatus::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    RadioGroup1Click();
}

void TfrmPermissionStatus::RadioGroup1Click()
{
    const int item = RadioGroup1->itemIndex();
    try {
        m_list->close();
        m_list->setSql(PermissionStatus::listSql(preDeclarationId(), item));
        m_list->open();
    } catch (const DbError &e) {
        Ports::dialogs().error(e.text());
    }
    // After a failed open the dataset is not open, so the button stays disabled. It also needs at
    // least one row and a definite kind: AllItem may be listed but not confirmed, and an index
    // below 0 means that nothing is chosen.
    BitBtn1->setEnabled(m_list->isOpen() && !m_list->isEmpty() && item != PermissionStatus::AllItem && item >= 0);
    cxGrid1->resizeColumnsToContents();
}

// The status goes both to sonuc and to DM1->permissionStat. "İptal" goes straight to reject() and
// changes neither, so sonuc then keeps its initial NothingChosen.
void TfrmPermissionStatus::BitBtn1Click()
{
    sonuc = PermissionStatus::statusOfItem(RadioGroup1->itemIndex());
    DM1->permissionStat = sonuc;
    accept();
}

void TfrmPermissionStatus::menuCommand(MenuCommand command)
{
    QItemSelectionModel *sel = cxGrid1->selectionModel();
    const QModelIndex current = cxGrid1->currentIndex();
    // The current row must also be selected: a Ctrl+click can deselect a row and still leave it
    // current, and then only the message appears.
    if (!current.isValid() || !sel->isRowSelected(current.row(), {})) {
        Ports::dialogs().information(PermissionStatus::NothingSelectedText);
        return;
    }
    // Grid rows are mapped to dataset rows before the id is read, since the two numberings need
    // not agree. Three selected rows give three ids, passed to apply() in one call.
    QList<int> ids;
    for (const QModelIndex &r : sel->selectedRows())
        ids << m_list->value(m_model->sourceRow(r.row()), QStringLiteral("PermissionInformationID")).toInt();
    try {
        PermissionStatus::apply(command, ids);
    } catch (const DbError &e) {
        Ports::dialogs().error(e.text());
    }
}

void TfrmPermissionStatus::BitBtn3Click()
{
    const QModelIndex current = cxGrid1->currentIndex();
    if (!current.isValid())
        return;
    const int id = m_list->value(m_model->sourceRow(current.row()), QStringLiteral("PermissionInformationID")).toInt();
    Dataset &perm = DM1->query(QStringLiteral("AQVLQ_PermissionInformation"));
    // The permission window is built over this shared dataset, so its statement is replaced for
    // the time of the edit. The original SQL is kept to be restored below, after a normal close as
    // well as after a DbError.
    const QString saved = perm.sql();
    try {
        perm.close();
        perm.setSql(QStringLiteral("SELECT * FROM VLQ_PermissionInformation WITH(NOLOCK) WHERE PermissionInformationID = %1").arg(id));
        perm.open();
        // If the row is no longer in the table, no window opens and the list is not re-run.
        if (!perm.isEmpty()) {
            TfrmPermissionInformation w(this);
            w.YeniKayit = false;
            // Location 2 makes the permission window hide its send button, so the row can only be
            // edited from here.
            w.location = 2;
            const Dataset &inv = DM1->query(QStringLiteral("AQVLQ_Invoice"));
            // Only invoice type "IM" gives the import title; any other type, or no current
            // invoice, gives the export title.
            const bool import = inv.isOpen() && inv.currentRow() >= 0 && inv.text(QStringLiteral("InvoiceType")) == u"IM";
            w.setWindowTitle(import ? QStringLiteral("İthalat İzin Bilgileri Güncelleme")
                                    : QStringLiteral("İhracat İzin Bilgileri Güncelleme"));
            EntryDialog::execModal(w);
            RadioGroup1Click();
        }
    } catch (const DbError &e) {
        Ports::dialogs().error(e.text());
    }
    // Closed before the SQL is changed back, the same order as above.
    perm.close();
    perm.setSql(saved);
    // Re-opened with the statement's own parameter (the focused invoice line).
    try {
        perm.open();
    } catch (const DbError &) {
    }
}
