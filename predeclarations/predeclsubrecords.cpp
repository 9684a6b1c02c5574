/*
 * Keeps several grids on one current pre-declaration line and shows the records that belong to
 * that line in tabs beside them. The line dataset holds the position: a click in a grid moves the
 * dataset, which realigns the other grids and emits moved, and moved reloads the per-line lists.
 * Record windows are opened through callbacks on the child lists, which are reopened when the
 * window returns. Documents hang on the whole pre-declaration and are opened separately. Openers
 * must be registered before the tabs are built, because the constructor checks for them once to
 * enable its buttons.
 */
#include "predeclarations/predeclsubrecords.h"

#include "core/datamodule.h"
#include "core/entry/childlist.h"
#include "core/formayar.h"
#include "core/ports/ports.h"
#include "core/windows/windowregistry.h"
#include "predeclarations/formDocuments.h"
#include "predeclarations/formPreDeclaration.h"
#include "predeclarations/formRegistrationInfo.h"
#include "predeclarations/predeclcommands.h"
#include "predeclarations/relatedwindows.h"

#include <QCheckBox>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QItemSelectionModel>
#include <QLabel>
#include <QPushButton>
#include <QSplitter>
#include <QSqlQuery>
#include <QTabWidget>
#include <QTableView>
#include <QVBoxLayout>

// ------------------------------------------------------------------ the line cursor

SharedLineCursor::SharedLineCursor(Dataset &lines, QObject *parent) : QObject(parent), m_lines(lines)
{
    // The grids are aligned before moved goes out, so its receivers find them already on the new
    // line.
    connect(&m_lines, &Dataset::currentRowChanged, this, [this] {
        sync();
        Q_EMIT moved();
    });
}

// Each view gets its own model over the same dataset, so column sets can differ while the current
// row is shared. The model is handed back only if the caller passes a place for it.
QTableView *SharedLineCursor::addView(QWidget *parent, const QString &name, const QList<GridColumn> &columns, GridModel **model)
{
    auto *m = new GridModel(&m_lines, columns, parent);
    QTableView *v = entryGrid(parent, name, m);
    connect(v->selectionModel(), &QItemSelectionModel::currentRowChanged, this, [this, m](const QModelIndex &cur) {
        // While sync sets the selections, their signals must not travel back into the dataset, or
        // the two handlers would call each other.
        if (m_syncing || !cur.isValid())
            return;
        const int row = m->sourceRow(cur.row());
        // The dataset is moved only while browsing; during an edit or insert a click in a grid
        // leaves its current row alone.
        if (row >= 0 && m_lines.state() == Dataset::State::Browse)
            m_lines.setCurrentRow(row);
    });
    // A model reset clears the view's current index, so the position is taken from the dataset
    // again.
    connect(m, &QAbstractItemModel::modelReset, this, [this] { sync(); });
    m_views.append({v, m});
    if (model)
        *model = m;
    return v;
}

void SharedLineCursor::sync()
{
    // With the dataset closed the row is -1, and the loop below then touches no view.
    const int row = m_lines.isOpen() ? m_lines.currentRow() : -1;
    m_syncing = true;
    for (const auto &[view, model] : std::as_const(m_views)) {
        // A model may hold fewer rows than the dataset's position asks for; such a view is passed
        // over.
        if (row < 0 || row >= model->rowCount())
            continue;
        view->selectionModel()->setCurrentIndex(model->index(row, 0),
                                                QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
    }
    m_syncing = false;
}

// ------------------------------------------------------------------ the tabs

const QString PreDeclSubRecordTabs::NoJobOrder =
    QStringLiteral("İş Emri Yok , İş emri  yok ise redrese  ile ilgili işlemler yapamazsınız. Yapabilmek için  fatura için "
                   "iş emrini beklemelisiniz...");

namespace {
QPushButton *button(QWidget *parent, const QString &name, const QString &caption)
{
    auto *b = new QPushButton(caption, parent);
    b->setObjectName(name);
    // In a dialog an auto-default button could be pressed by the Enter key while the user is in
    // another field.
    b->setAutoDefault(false);
    return b;
}

// The first row of a list box, for commands beside the list's own.
QHBoxLayout *commandRow(const ChildListBox &box)
{
    // Relies on the first layout item of the group being the horizontal command row; the cast is
    // unchecked, so a change in how makeBox arranges its box must be followed here.
    return static_cast<QHBoxLayout *>(box.group->layout()->itemAt(0)->layout());
}

// A tab: the lines on the left, the records on the right.
QWidget *tab(QWidget *lines, QWidget *records)
{
    // Created without a parent; the tab widget takes it over in addTab, and the splitter takes
    // over both halves.
    auto *w = new QWidget;
    auto *split = new QSplitter(Qt::Horizontal, w);
    split->addWidget(lines);
    split->addWidget(records);
    split->setStretchFactor(1, 1);
    split->setSizes({330, 800});
    auto *l = new QVBoxLayout(w);
    l->setContentsMargins(2, 2, 2, 2);
    l->addWidget(split);
    return w;
}

// Gives 0 both for closed lines and for no current row, so callers can test the id alone without
// checking the dataset first.
int lineValue(Dataset &lines, const char *column)
{
    return lines.isOpen() && lines.currentRow() >= 0 ? lines.integer(QString::fromLatin1(column)) : 0;
}
} // namespace

// Builds the tabs in display order, each with its own line grid except the documents. The lists
// belong to the window, and the buttons made by makeBox are copied into members so that they can
// be reached from outside.
PreDeclSubRecordTabs::PreDeclSubRecordTabs(TfrmPreDeclaration *window, SharedLineCursor *cursor, QTabWidget *tabs)
    : QObject(window), m_window(window), m_cursor(cursor)
{
    // Permission information of the focused line's invoice line.
    QWidget *permLines = linesList(nullptr, QStringLiteral("cxGridIzinKalemler"), true);
    // Kept as a member because restoreLayout and storeLayout work on this panel.
    PermissionLinesPanel = permLines;
    PermissionLinesPanel->setObjectName(QStringLiteral("PanelIzinKalemler"));
    permissions = new ChildList(DM1->query(QStringLiteral("AQVLQ_PermissionInformation")),
                                {QStringLiteral("VLQ_PermissionInformation"), QStringLiteral("InvoiceLineID"), QString(),
                                 {{"applicationStatusStr", QStringLiteral("Durum")},
                                  {"appliedAuthority"},
                                  {"applicationDate"},
                                  {"applicationCode"},
                                  {"applicationCodeStr", QStringLiteral("İzin Adı")},
                                  {"applicantName"},
                                  {"applicationResultDate"},
                                  {"permissionDocNo"},
                                  {"permissionValidFrom"},
                                  {"permissionValidTo"},
                                  {"basvuruGonderildiStr", QStringLiteral("Başvuru Mesajı")},
                                  {"sonucGonderildiStr", QStringLiteral("Sonuç Mesajı")}}},
                                QStringLiteral("cxGridIzin"), m_window);
    const ChildListBox perm = permissions->makeBox(
        m_window, {QStringLiteral("İzinler"), QStringLiteral("BitBtnIzinYeni"), QStringLiteral("BitBtnIzinGuncelle"),
                   QStringLiteral("BitBtnIzinSil"), QStringLiteral("CheckBoxIzinSilinen")});
    BtnIzinYeni = perm.newButton;
    BtnIzinGuncelle = perm.updateButton;
    BtnIzinSil = perm.deleteButton;
    ChkIzinSilinen = perm.showDeleted;
    BtnTareks = button(perm.group, QStringLiteral("BitBtnTareks"), QStringLiteral("TAREKS İzin İşlemleri"));
    commandRow(perm)->addWidget(BtnTareks);
    // Whether rows can be opened is settled here once; an opener registered later would not change
    // it.
    permissions->opensRows = WindowRegistry::hasOpener(PreDeclWindows::Permission);
    permissions->restoreOnUpdate = false; // a deleted row is restored only by its delete button
    permissions->openRow = [this](bool isNew) { openPermission(isNew); };
    BtnTareks->setEnabled(WindowRegistry::hasOpener(PreDeclWindows::PermissionProcess));
    connect(BtnTareks, &QPushButton::clicked, this, [this] {
        m_window->runRegistered(PreDeclWindows::PermissionProcess);
        // The process window may have changed the permissions of the line, so they are read again
        // for the current one.
        reloadPermissions();
    });
    tabs->addTab(tab(permLines, perm.group), QStringLiteral("İzinler <Permission Information>"));

    // Regime-specific rows of the focused line's job-order line.
    QWidget *rsLines = linesList(nullptr, QStringLiteral("cxGridRejimKalemler"), true);
    // This list hangs on the job-order line, not on the invoice line as the permissions do.
    regimeSpecific = new ChildList(DM1->query(QStringLiteral("AQVLQ_jolRegimeSpecific")),
                                   {QStringLiteral("VLQ_jolRegimeSpecific"), QStringLiteral("JobOrderLineID"), QString(),
                                    {{"registrationType"},
                                     {"refInvoiceNo"},
                                     {"refInvoiceLineNo"},
                                     {"refRegistrationNo"},
                                     {"refRegistrationLineNo"},
                                     {"quantity"},
                                     {"quantitiyUoM"},
                                     {"bwhCode"},
                                     {"addInfo"}}},
                                   QStringLiteral("cxGridRejim"), m_window);
    const ChildListBox rs = regimeSpecific->makeBox(
        m_window, {QStringLiteral("Rejime Özel Bilgiler"), QStringLiteral("BitBtnRejimYeni"),
                   QStringLiteral("BitBtnRejimGuncelle"), QStringLiteral("BitBtnRejimSil"), QStringLiteral("CheckBoxRejimSilinen")});
    BtnRejimYeni = rs.newButton;
    BtnRejimGuncelle = rs.updateButton;
    BtnRejimSil = rs.deleteButton;
    ChkRejimSilinen = rs.showDeleted;
    regimeSpecific->opensRows = RelatedWindows::available();
    regimeSpecific->openRow = [this](bool isNew) {
        RelatedWindows::regimeSpecific(m_window, isNew);
        // Reopening after the window returns brings its changes into the grid.
        regimeSpecific->reopen();
    };
    // Rows flagged fromCustomer are refused with a message. The argument is ignored, so the answer
    // is the same for either value of it.
    regimeSpecific->allowMark = [this](bool) {
        if (regimeSpecific->dataset().boolean(QStringLiteral("fromCustomer"))) {
            Ports::dialogs().error(QStringLiteral(" Bu Kayıt Harvane Tarafından Gönderilmiş bir kayıttır.\r Bu veriyi "
                                                  "Silemezsiniz!\r Ancak bu veri üzerinde değişiklik yapabilirsiniz..."));
            return false;
        }
        return true;
    };
    GridModel *rsModel = regimeSpecific->model();
    regimeSpecific->delegate()->setStyler([rsModel](int row, int, QStyleOptionViewItem &o, bool selected) {
        // The styler is given a view row, so it is translated to the dataset row before any value
        // is read.
        const int src = rsModel->sourceRow(row);
        const Dataset *ds = rsModel->source();
        // Rows not flagged fromCustomer leave early and keep the look the delegate gave them.
        if (!ds || src < 0 || !ds->value(src, QStringLiteral("fromCustomer")).toBool())
            return;
        if (ds->value(src, QStringLiteral("deleted")).toBool())
            return; // a deleted row keeps the deleted look
        o.backgroundBrush = FormRenk::InfoBk;
        o.palette.setColor(QPalette::Text, Qt::black);
        // The brush set above also covers a selected row, so bold type marks the selection.
        o.font.setBold(selected);
    });
    tabs->addTab(tab(rsLines, rs.group), QStringLiteral("Rejime Özel Bilgiler <RegimeSpecific>"));

    // Bonded-area discharges of the focused line's invoice line, only viewed.
    QWidget *bwhLines = linesList(nullptr, QStringLiteral("cxGridBwhKalemler"), true);
    bwh = new ChildList(DM1->query(QStringLiteral("AQVLQ_BWH")),
                        {QStringLiteral("VLQ_BWH"), QStringLiteral("InvoiceLineID"), QString(),
                         {{"HVTJobOrderID"},
                          {"jobOrderLineNo"},
                          {"bwhUnloadingDate"},
                          {"bwhUnloadingQty"},
                          {"bwhUnloadingPackQty"},
                          {"damagedMaterialStr", QStringLiteral("Hasarlı")},
                          {"bwhUnloadingComment"},
                          {"urgentFlagStr", QStringLiteral("Acil")}}},
                        QStringLiteral("cxGridBwh"), m_window);
    const ChildListBox bw = bwh->makeBox(m_window, {QStringLiteral("Antrepo Tahliye Bilgileri"), QStringLiteral("BitBtnBwhYeni"),
                                                   QStringLiteral("BitBtnBwhGor"), QStringLiteral("BitBtnBwhSil"),
                                                   QStringLiteral("CheckBoxBwhSilinen")});
    BtnBwhYeni = bw.newButton;
    BtnBwhGor = bw.updateButton;
    BtnBwhSil = bw.deleteButton;
    ChkBwhSilinen = bw.showDeleted;
    // The tab only shows records, so the new and delete buttons that makeBox creates are hidden,
    // and setButtons then hands the list the view button alone.
    BtnBwhYeni->hide();
    BtnBwhSil->hide();
    bwh->setButtons(nullptr, BtnBwhGor, nullptr);
    bwh->opensRows = RelatedWindows::available();
    bwh->setReadOnlyView(true);
    bwh->openRow = [this](bool) {
        // The flag lies in the shared data module, so it is raised just around this call and
        // lowered again; otherwise windows opened later would find it still set.
        DM1->FormOnlyInfo = true;
        RelatedWindows::bwh(m_window);
        DM1->FormOnlyInfo = false;
    };
    tabs->addTab(tab(bwhLines, bw.group), QStringLiteral("Antrepo Tahliye Bilgileri <bwh>"));

    // Registration information of the focused line.
    QWidget *regLines = linesList(nullptr, QStringLiteral("cxGridKayitKalemler"), true);
    // Keyed by the pre-declaration line itself, unlike the permission and discharge lists, which
    // follow the invoice line.
    registrations = new ChildList(DM1->query(QStringLiteral("AQVLQ_RegistrationInfo")),
                                  {QStringLiteral("VLQ_RegistrationInfo"), QStringLiteral("PreDeclarationLineID"), QString(),
                                   {{"registrationType"},
                                    {"registrationNumber"},
                                    {"registrationDate"},
                                    {"registrationLineNo"},
                                    {"registrationPackageCount"},
                                    {"lineInformation"},
                                    {"closureDate"},
                                    {"proofOfExitDate"}},
                                   false},
                                  QStringLiteral("cxGridKayit"), m_window);
    const ChildListBox reg = registrations->makeBox(
        m_window, {QStringLiteral("Beyanname Bilgileri"), QStringLiteral("BitBtnKayitYeni"), QStringLiteral("BitBtnKayitGuncelle"),
                   QStringLiteral("BitBtnKayitSil"), QString()});
    BtnKayitYeni = reg.newButton;
    BtnKayitGuncelle = reg.updateButton;
    BtnKayitSil = reg.deleteButton;
    // The question speaks of permanent deletion, and the box above gets no name for a check box
    // that shows deleted rows.
    registrations->question = [](bool) { return QStringLiteral("Kalıcı olarak Silmek İstiyor musunuz ?"); };
    registrations->openRow = [this](bool isNew) {
        TfrmRegistrationInfo w(m_window);
        // Set before the window runs, since it tells the window whether to start a new record or
        // edit the current one.
        w.YeniKayit = isNew;
        EntryDialog::execModal(w);
        registrations->reopen();
    };
    auto *regCopy = button(reg.group, QStringLiteral("BitBtnOzetKopya2"), QStringLiteral("Özet &Bey.Bilgilerini  Kopyala"));
    commandRow(reg)->addWidget(regCopy);
    regCopy->setEnabled(WindowRegistry::hasOpener(PreDeclWindows::RegistrationCopy));
    connect(regCopy, &QPushButton::clicked, this, [this] {
        // Without lines there is nothing to copy to, so the command does nothing.
        if (m_cursor->lines().isEmpty())
            return;
        m_window->runRegistered(PreDeclWindows::RegistrationCopy);
        // Reads the current line's list again, since the copy may have added rows to it.
        reloadRegistrations();
    });
    tabs->addTab(tab(regLines, reg.group), QStringLiteral("Beyanname Bilgileri <registrationInfo>"));

    // The redress note of the focused line's job order.
    QWidget *rdLines = linesList(nullptr, QStringLiteral("cxGridRedreseKalemler"), true);
    auto *note = new QGroupBox(QStringLiteral("İş Emri"));
    LabelIsEmri = new QLabel(NoJobOrder, note);
    LabelIsEmri->setObjectName(QStringLiteral("LabelIsEmri"));
    LabelIsEmri->setWordWrap(true);
    BtnIlgiliIsEmri = button(note, QStringLiteral("BitBtnIlgiliIsEmri"), QStringLiteral("İlgili İş Emri"));
    // Stays off until reloadRedress finds a line with a job order.
    BtnIlgiliIsEmri->setEnabled(false);
    connect(BtnIlgiliIsEmri, &QPushButton::clicked, this, &PreDeclSubRecordTabs::openJobOrder);
    auto *nl = new QVBoxLayout(note);
    nl->addWidget(LabelIsEmri);
    auto *bl = new QHBoxLayout;
    bl->addWidget(BtnIlgiliIsEmri);
    bl->addStretch();
    nl->addLayout(bl);
    nl->addStretch();
    tabs->addTab(tab(rdLines, note), QStringLiteral("Ithalat Redrese Açıklama"));

    // The pre-declaration's documents.
    documents = new ChildList(DM1->query(QStringLiteral("AQVLQ_Documents")),
                              {QStringLiteral("VLQ_Documents"), QStringLiteral("PreDeclarationID"), QString(),
                               {{"docType", QStringLiteral("Belge Tipi")},
                                {"docDate", QStringLiteral("Belge Tarihi")},
                                {"docNo", QStringLiteral("Belge Numarası")}},
                               false},
                              QStringLiteral("cxGridBelgeler"), m_window);
    const ChildListBox docs = documents->makeBox(
        m_window, {QStringLiteral("Belgeler"), QStringLiteral("BitBtnBelgeYeni"), QStringLiteral("BitBtnBelgeGuncelle"),
                   QStringLiteral("BitBtnBelgeSil"), QString()});
    BtnBelgeYeni = docs.newButton;
    BtnBelgeGuncelle = docs.updateButton;
    BtnBelgeSil = docs.deleteButton;
    documents->question = [](bool) { return ChildList::DeleteQuestion; };
    documents->openRow = [this](bool isNew) {
        TfrmDocuments w(m_window);
        // As with the registration window, the new-record flag has to be in place before the modal
        // run.
        w.Yenikayit = isNew;
        EntryDialog::execModal(w);
        documents->reopen();
    };
    tabs->addTab(docs.group, QStringLiteral("Belgeler <documents>"));

    // Connected last because reloadLine uses the lists, the label and the button created above.
    connect(m_cursor, &SharedLineCursor::moved, this, &PreDeclSubRecordTabs::reloadLine);
}

// Wraps a grid from the shared cursor in a panel, which makes every list built here follow the
// same line. Without the invoice columns only the line number and the tariff code are shown.
QWidget *PreDeclSubRecordTabs::linesList(QWidget *parent, const QString &name, bool withInvoice)
{
    QList<GridColumn> columns{{"KalemSiraNo", QStringLiteral("Kalem Sıra No")}, {"hsCode", QStringLiteral("G.T.İ.P.")}};
    if (withInvoice)
        columns << GridColumn{"InvoiceNoStr", QStringLiteral("Fatura No")}
                << GridColumn{"InvoiceLineStr", QStringLiteral("Fatura Satır")}
                << GridColumn{"itemNoStr", QStringLiteral("Malzeme No")};
    auto *panel = new QWidget(parent);
    auto *l = new QVBoxLayout(panel);
    l->setContentsMargins(0, 0, 0, 0);
    l->addWidget(m_cursor->addView(panel, name, columns));
    return panel;
}

// Runs each time the current line moves. The parts do not depend on one another, and each decides
// from the line's own ids whether to load.
void PreDeclSubRecordTabs::reloadLine()
{
    reloadPermissions();
    reloadRegimeSpecific();
    reloadBwh();
    reloadRegistrations();
    reloadRedress();
}

void PreDeclSubRecordTabs::reloadPermissions()
{
    const int id = lineValue(m_cursor->lines(), "InvoiceLineID");
    // The list is opened again only for a positive id; with 0, from closed lines or a line without
    // an invoice line, this call does nothing.
    if (id > 0)
        permissions->open(true, id);
}

void PreDeclSubRecordTabs::reloadRegimeSpecific()
{
    const int id = lineValue(m_cursor->lines(), "jobOrderLineID");
    // Tests for non-zero rather than positive, so a negative job-order line id also loads.
    // openPermission uses the same test.
    if (id != 0)
        regimeSpecific->open(true, id);
}

void PreDeclSubRecordTabs::reloadBwh()
{
    const int id = lineValue(m_cursor->lines(), "InvoiceLineID");
    if (id > 0)
        bwh->open(true, id);
}

void PreDeclSubRecordTabs::reloadRegistrations()
{
    Dataset &lines = m_cursor->lines();
    // The invoice line id only decides whether to load; the key passed on is that of the
    // pre-declaration line.
    if (lineValue(lines, "InvoiceLineID") > 0)
        registrations->open(true, lineValue(lines, "PreDeclarationLineID"));
}

void PreDeclSubRecordTabs::reloadRedress()
{
    Dataset &lines = m_cursor->lines();
    // The numeric JobOrderIDStr decides whether there is a job order, while the text shown comes
    // from HVTJobOrderIDStr. Without one, the label goes back to the NoJobOrder notice and the
    // button is turned off.
    const bool has = lines.isOpen() && lines.currentRow() >= 0 && lineValue(lines, "JobOrderIDStr") > 0;
    LabelIsEmri->setText(has ? lines.text(QStringLiteral("HVTJobOrderIDStr")) : NoJobOrder);
    BtnIlgiliIsEmri->setEnabled(has && RelatedWindows::available());
}

// To be called with the id of the shown pre-declaration; moving between lines never reloads this
// list.
void PreDeclSubRecordTabs::openDocuments(int preDeclarationId)
{
    documents->open(true, preDeclarationId);
}

void PreDeclSubRecordTabs::closeAll()
{
    // Covers the four per-line lists and the documents. The line dataset behind the cursor is not
    // closed here.
    for (ChildList *l : {permissions, regimeSpecific, bwh, registrations, documents})
        l->close();
}

void PreDeclSubRecordTabs::restoreLayout()
{
    // Only the permission tab's line panel is passed, here and in storeLayout; the line grids of
    // the other tabs are not.
    FormAyarIslem(QStringLiteral("Grd"), PermissionLinesPanel, 3);
    FormAyarIslem(QStringLiteral("Grd"), PermissionLinesPanel, 6);
}

void PreDeclSubRecordTabs::storeLayout()
{
    FormAyarIslem(QStringLiteral("Grd"), PermissionLinesPanel, 4);
}

// Gathers what the permission window needs into the window's request and the data module, runs the
// window and then reopens the list. The invoice line and job order are taken from the current
// line, so the cursor must stand on the line meant.
void PreDeclSubRecordTabs::openPermission(bool isNew)
{
    Dataset &lines = m_cursor->lines();
    // A deleted row is not opened for editing, which fits restoreOnUpdate being off; a new record
    // may be started even when the current row is deleted.
    if (!isNew && permissions->currentDeleted())
        return;
    const int invoiceLineId = lineValue(lines, "InvoiceLineID");
    // The direction of the caption is that of the line's own invoice.
    QString type;
    QSqlQuery q = DM1->TovanDB.exec(QStringLiteral("SELECT I.InvoiceType FROM VLQ_InvoiceLine AS IL WITH(NOLOCK) JOIN "
                                                   "VLQ_Invoice AS I WITH(NOLOCK) ON I.InvoiceID = IL.InvoiceID "
                                                   "WHERE IL.InvoiceLineID = %1")
                                        .arg(invoiceLineId));
    // If the invoice line is not found, the type stays empty and the caption's direction is formed
    // from that.
    if (q.next())
        type = q.value(0).toString();
    Dataset &jol = DM1->query(QStringLiteral("AQVLQ_pdJobOrderLine"));
    int jobOrderId = 0;
    const int jolId = lineValue(lines, "jobOrderLineID");
    // A successful locate makes the job-order line current, and the id is then read from that row.
    // If the query is closed or has no such line, the job order id stays 0.
    if (jol.isOpen() && jolId != 0 && jol.locate(QStringLiteral("JobOrderLineID"), jolId))
        jobOrderId = jol.integer(QStringLiteral("JobOrderID"));
    TfrmPreDeclaration::Request &r = m_window->m_request;
    // Cleared first so that no value from an earlier request is carried into this one.
    r = {};
    r.yeniKayit = isNew;
    r.caption = EntryDialog::direction(type) + QStringLiteral(" İzin Bilgileri ") + EntryDialog::modeWord(isNew);
    r.preDeclarationId = m_window->preDeclarationId();
    r.jobOrderId = jobOrderId;
    r.invoiceLineId = invoiceLineId;
    r.location = 1;
    // The hand-over of a record window opened through the registry, as from the invoice-line window.
    DM1->AcilanYeniKayit = isNew;
    // Both hand-over values must be set before runRegistered, because the opened window has no
    // other chance to read them in time.
    DM1->AcilanBaslik = r.caption;
    m_window->runRegistered(PreDeclWindows::Permission);
    permissions->reopen();
}

// Makes the line's job order the current row of the shared AQVLQ_JobOrder query and then opens its
// window. The query is left alone if it already holds that job order; otherwise it is replaced by
// one that selects it alone, and that selection stays in place afterwards.
void PreDeclSubRecordTabs::openJobOrder()
{
    const int id = lineValue(m_cursor->lines(), "JobOrderIDStr");
    if (id <= 0)
        return;
    try {
        Dataset &jo = DM1->query(QStringLiteral("AQVLQ_JobOrder"));
        if (!jo.isOpen() || !jo.locate(QStringLiteral("JobOrderID"), id)) {
            // Not in the browser's list: the job order alone.
            jo.close();
            jo.setSql(QStringLiteral("SELECT * FROM VLQ_JobOrder WITH(NOLOCK) WHERE JobOrderID = %1").arg(id));
            jo.open();
            // Still not found means the job order does not exist in the database, so no window is
            // opened.
            if (!jo.locate(QStringLiteral("JobOrderID"), id))
                return;
        }
        // Lowered explicitly, so that the window does not depend on what an earlier caller left in
        // the shared flag.
        DM1->FormOnlyInfo = false;
        RelatedWindows::jobOrderWindow(m_window);
    } catch (const DbError &e) {
        // Errors from closing, opening or locating the query, and any DbError that comes out of
        // the window call, end here as a message.
        Ports::dialogs().error(e.text());
    }
}
