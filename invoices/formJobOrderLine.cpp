/*
 * Runs the entry and update window of one job order line, together with its three sub-lists, and
 * the two small dialogs that delete or change the line's surveillance certificate. The window and
 * the change dialog work on the same shared dataset row, so a value one of them sets is a pending
 * edit of the other. formShow first finds out which job order the line belongs to, then starts the
 * record, opens the sub-lists and applies the read-only view. Commands that change the row commit
 * the boxes, post, return the row to edit state and reload the boxes. Sub-lists hang on the saved
 * line id, so a new line gets them only after its first save.
 */
#include "invoices/formJobOrderLine.h"

#include "core/datamodule.h"
#include "core/entry/childlist.h"
#include "core/entry/entrybinder.h"
#include "core/entry/fieldgrid.h"
#include "core/fonksiyonlar.h"
#include "core/fonksiyonlar_db.h"
#include "core/formayar.h"
#include "core/ports/ports.h"
#include "invoices/formInvoiceLine.h"
#include "invoices/formJobOrderSubRecords.h"
#include "invoices/formparts.h"
#include "invoices/joborder_rules.h"

#include <QApplication>
#include <QCheckBox>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScreen>
#include <QTableView>
#include <QUuid>
#include <QVBoxLayout>

namespace {
// The one line dataset shared by the window, the static Edit and the certificate change dialog.
// Moving its current row or cancelling its edit in one place changes what the others show and
// save.
Dataset &jobOrderLineQuery() { return DM1->query(QStringLiteral("AQVLQ_JobOrderLine")); }

// Reads a flag that may arrive as a bool, number or text. Null, blank, "0" and "false" in any
// letter case count as unset, and everything else as set: " False " gives false, while 1, "true"
// and even "no" give true.
bool jobOrderFlagSet(const QVariant &v)
{
    const QString s = v.toString().trimmed().toLower();
    return !(v.isNull() || s.isEmpty() || s == u"0" || s == u"false");
}

// The two flags at the end get Turkish captions, the other columns leave the caption empty. The
// same fromCustomer and deleted values decide the row colours, and fromCustomer also decides
// whether a row may be marked.
QList<GridColumn> regimeColumns()
{
    return {{"jolRegimeSpecificID", {}, true}, {"JobOrderLineID", {}, true}, {"registrationType"}, {"refInvoiceNo"},
            {"refInvoiceLineNo"}, {"refRegistrationNo"}, {"refRegistrationLineNo"}, {"quantity"}, {"quantitiyUoM"},
            {"bwhCode"}, {"addInfo"},
            {"fromCustomer", QStringLiteral("HVT'den Gelen")}, {"deleted", QStringLiteral("Silindi")}};
}
} // namespace

// Builds the boxes, lists and connections only; no record is read here. The job order's values
// such as processType and fromCustomer are filled in by formShow or Edit, so nothing in the
// constructor may depend on them except inside lambdas that run later.
TfrmJobOrderLine::TfrmJobOrderLine(QWidget *owner) : EntryDialog(jobOrderLineQuery(), owner)
{
    setObjectName(QStringLiteral("frmJobOrderLine"));
    setWindowTitle(QStringLiteral("İş Emri Kalem Bilgileri Giriş & Güncelleme"));
    setWindowFlag(Qt::WindowMaximizeButtonHint, true);
    EntryBinder &b = binder();

    auto *header = FormParts::group(this, "GroupBox1", QStringLiteral("İş Emri Kalemi"));
    FieldGrid g(header, 3);
    g.add(QStringLiteral("İş Emri Satır No"), b.lineEdit(header, "DBEdit1", "jobOrderLine", EntryBinder::Integer));
    g.add(QStringLiteral("Fatura GUID"), b.lineEdit(header, "DBEdit2", "invGUID", EntryBinder::Text, EntryBinder::Upper), 2);
    SpeedButton1 = FormParts::button(header, "SpeedButton1", QStringLiteral("..."));
    SpeedButton1->setToolTip(QStringLiteral("İlgili fatura satırı"));
    auto *lineNo = new QWidget(header);
    auto *ll = new QHBoxLayout(lineNo);
    ll->setContentsMargins(0, 0, 0, 0);
    QLineEdit *lineNoBox = b.lineEdit(lineNo, "DBEdit3", "line_No", EntryBinder::Integer);
    ll->addWidget(lineNoBox, 1);
    ll->addWidget(SpeedButton1);
    QWidget::setTabOrder(lineNoBox, SpeedButton1); // the button was made before its box
    g.add(QStringLiteral("Fatura Satır No"), lineNo);
    g.add(QStringLiteral("Miktarı"), b.lineEdit(header, "DBEdit4", "quantity", EntryBinder::Number));
    g.add(QStringLiteral("Gümrük Rejim"), b.lineEdit(header, "DBEdit5", "cpcCode", EntryBinder::Text, EntryBinder::Upper));
    g.add(QStringLiteral("DIIB No"), b.lineEdit(header, "DBEdit6", "IPRCertificate", EntryBinder::Text, EntryBinder::Upper));
    g.add(QStringLiteral("DIIB Satır No"), b.lineEdit(header, "DBEdit7", "IPRLine", EntryBinder::Text, EntryBinder::Upper));
    g.add(QStringLiteral("DIIB Ölçü Birimi"), b.lineEdit(header, "DBEdit8", "IPRUNITDELIVERY", EntryBinder::Text, EntryBinder::Upper));
    g.add(QStringLiteral("DİİB Ç.S.Miktar"), b.lineEdit(header, "DBEdit9", "IPRQUANTITY", EntryBinder::Number));
    g.add(QStringLiteral("TRIM yapılacak olan Antrepo"),
          b.lineEdit(header, "DBEdit10", "TRIMLOCATION", EntryBinder::Text, EntryBinder::Upper));
    g.add(QStringLiteral("Transferi yapacak aracın plakası"),
          b.lineEdit(header, "DBEdit11", "TRIMBILLOFLADING", EntryBinder::Text, EntryBinder::Upper));
    g.newRow();
    auto *flags = new QWidget(header);
    auto *fl = new QHBoxLayout(flags);
    fl->setContentsMargins(0, 0, 0, 0);
    fl->addWidget(b.checkBox(flags, "DBCheckBox1", QStringLiteral("Çıkarılan Kalem"), "removedLine", EntryBinder::Bit));
    fl->addWidget(b.checkBox(flags, "DBCheckBox2", QStringLiteral("Acil"), "urgentFlag", EntryBinder::Bit));
    fl->addWidget(b.checkBox(flags, "DBCheckBox3", QStringLiteral("Miktar Farkı"), "countDiffJobOrder", EntryBinder::Bit));
    fl->addWidget(b.checkBox(flags, "DBCheckBox4", QStringLiteral("TRIM"), "TRIMINDICATORHVT", EntryBinder::Bit));
    QCheckBox *redress = b.checkBox(flags, "DBCheckBox5", QStringLiteral("Redrese ile çıkarıldı"), "RedreseIleCikarildi",
                                    EntryBinder::Bit);
    // The tick only displays the flag: it takes neither mouse clicks nor keyboard focus. The user
    // changes it through CikarClick, which asks first and may refuse, and a directly clickable box
    // would bypass both.
    redress->setAttribute(Qt::WA_TransparentForMouseEvents);
    redress->setFocusPolicy(Qt::NoFocus);
    fl->addWidget(redress);
    fl->addStretch();
    g.add(QString(), flags, 3);
    BitBtnCikar = FormParts::button(header, "BitBtn3", QStringLiteral("<<Çıkar"));
    BitBtnGozetimSil = FormParts::button(header, "BitBtn4", QStringLiteral("<< Göz.Bilg.Sil"));
    BitBtnGozetimDegistir = FormParts::button(header, "BitBtn5", QStringLiteral("<< Göz.Bilg.Değiştir"));
    auto *surveillance = new QWidget(header);
    auto *sl = new QHBoxLayout(surveillance);
    sl->setContentsMargins(0, 0, 0, 0);
    sl->addWidget(b.lineEdit(surveillance, "DBEdit12", "surveillanceCertNo", EntryBinder::Text, EntryBinder::Upper), 1);
    QLineEdit *certDate = b.lineEdit(surveillance, "DBEdit13", "surveillanceCertDate", EntryBinder::Date);
    sl->addWidget(certDate);
    sl->addWidget(BitBtnGozetimSil);
    sl->addWidget(BitBtnGozetimDegistir);
    g.add(QStringLiteral("Gözetim Belge Numarası / Tarihi"), surveillance, 2);
    g.add(QString(), BitBtnCikar);
    // The buttons were made before the boxes of their row: Tab reads the row from the left.
    QWidget::setTabOrder(certDate, BitBtnGozetimSil);
    QWidget::setTabOrder(BitBtnGozetimSil, BitBtnGozetimDegistir);
    QWidget::setTabOrder(BitBtnGozetimDegistir, BitBtnCikar);

    // Sub-lists.
    regimeRows = new ChildList(DM1->query(QStringLiteral("AQVLQ_jolRegimeSpecific")),
                               {QStringLiteral("VLQ_jolRegimeSpecific"), QStringLiteral("JobOrderLineID"), QString(),
                                regimeColumns()},
                               QStringLiteral("DBGrid1"), this);
    fields = new ChildList(DM1->query(QStringLiteral("AQVLQ_jolAdditionalFields")),
                           {QStringLiteral("VLQ_jolAdditionalFields"), QStringLiteral("JobOrderLineID"), QString(),
                            {{"type"}, {"value"}}},
                           QStringLiteral("DBGrid2"), this);
    stockKeys = new ChildList(DM1->query(QStringLiteral("AQVLQ_jolOneToOneStock")),
                              {QStringLiteral("VLQ_jolOneToOneStock"), QStringLiteral("JobOrderLineID"), QString(),
                               {{"stockKey"}}},
                              QStringLiteral("DBGrid3"), this);
    QWidget *gRegime =
        regimeRows->makeBox(this, {QStringLiteral("Rejime Özel Bilgiler"), "BitBtn12", "BitBtn13", "BitBtn14", "CheckBox1"}).group;
    QWidget *gFields = fields->makeBox(this, {QStringLiteral("Ek Bilgiler"), "BitBtn6", "BitBtn7", "BitBtn8", "CheckBox2"}).group;
    // Stock keys are viewed here, not entered: only the update button, and only as "&Gör".
    const ChildListBox stock = stockKeys->makeBox(this, {QStringLiteral("Stok Anahtarı"), "BitBtn9", "BitBtn10", "BitBtn11", "CheckBox3"});
    QWidget *gStock = stock.group;
    stockKeys->setButtons(nullptr, stock.updateButton, nullptr);
    // Rows of this list do not open by default. formShow switches this on for a job order that
    // came from the customer, where viewing the keys is wanted.
    stockKeys->opensRows = false;
    QPushButton *sNew = stock.newButton, *sDel = stock.deleteButton;
    BitBtnStokYeni = sNew;
    BitBtnStokSil = sDel;
    // These two buttons were not handed to setButtons above, so they are kept on screen but
    // disabled.
    sNew->setEnabled(false);
    sDel->setEnabled(false);

    // Decides whether a regime row may be marked. The argument is ignored, so the answer depends
    // only on the current row: one sent by the operating firm is refused with a message and the
    // list is reopened, any other row is allowed. Such a row can still be opened and changed, as
    // the message says.
    regimeRows->allowMark = [this](bool) {
        if (jobOrderFlagSet(regimeRows->dataset().field(QStringLiteral("fromCustomer")))) {
            Ports::dialogs().error(QStringLiteral(" Bu Kayıt Harvane Tarafından Gönderilmiş bir kayıttır.\n"
                                                  " Bu veriyi Silemezsiniz!\n"
                                                  " Ancak bu veri üzerinde değişiklik yapabilirsiniz..."));
            regimeRows->reopen();
            return false;
        }
        return true;
    };
    // Opens the sub-window for a new or the current regime row. processType is read through this
    // when the row is opened, not when the lambda is made, so the caption uses the value that
    // formShow or Edit has set by then.
    regimeRows->openRow = [this](bool isNew) {
        TfrmJoRegimeSpecific f(this);
        f.YeniKayit = isNew;
        f.location = QStringLiteral("JobOrderLine");
        f.setWindowTitle(JobOrderRules::subCaption(processType, isNew ? QStringLiteral("Rejime Özel Bilgi Girişi")
                                                                      : QStringLiteral("Rejime Özel Bilgi Güncelleme")));
        execModal(f);
    };
    fields->openRow = [this](bool isNew) {
        TfrmJoAdditionalFields f(this);
        f.YeniKayit = isNew;
        f.setWindowTitle(JobOrderRules::subCaption(processType, isNew ? QStringLiteral("Yeni Ek Bilgi Girişi")
                                                                      : QStringLiteral("Ek Bilgi Güncelleme")));
        execModal(f);
    };
    // The isNew argument is dropped and YeniKayit is fixed to false, so this path opens existing
    // stock keys and cannot start a new one.
    stockKeys->openRow = [this](bool) {
        TfrmJoOneToOneStock f(this);
        f.YeniKayit = false;
        f.setWindowTitle(JobOrderRules::subCaption(processType, QStringLiteral("Stok Anahtarı Güncelleme")));
        execModal(f);
    };
    // The regime-specific rows the operating firm sent are drawn in the info colours.
    regimeRows->delegate()->setStyler([this](int row, int, QStyleOptionViewItem &opt, bool selected) {
        // Only rows that are from the customer and not deleted are tinted. A deleted row keeps the
        // grid's own look even if the customer sent it, so the two states stay distinguishable.
        if (jobOrderFlagSet(regimeRows->model()->value(row, QStringLiteral("fromCustomer")))
            && !jobOrderFlagSet(regimeRows->model()->value(row, QStringLiteral("deleted")))) {
            // Text is forced to black so that it stays readable on the info background whatever
            // the palette, and bold sets the selected row apart among the tinted ones.
            opt.backgroundBrush = FormRenk::InfoBk;
            opt.palette.setColor(QPalette::Text, Qt::black);
            opt.font.setBold(selected);
        }
    });

    BitBtn1 = FormParts::button(this, "BitBtn1", QStringLiteral("Ka&ydet"));
    BitBtn2 = FormParts::button(this, "BitBtn2", QStringLiteral("&Kapat"));
    mark = new RecordMark(this);
    auto *buttons = new QHBoxLayout;
    buttons->addWidget(mark);
    buttons->addStretch();
    buttons->addWidget(BitBtn1);
    buttons->addWidget(BitBtn2);
    auto *lists = new QHBoxLayout;
    lists->addWidget(gFields, 1);
    lists->addWidget(gStock, 1);
    auto *l = new QVBoxLayout(this);
    l->addWidget(header);
    l->addWidget(gRegime, 2);
    l->addLayout(lists, 1);
    l->addLayout(buttons);
    sizeToScreen(1100, 700);

    connect(BitBtn1, &QPushButton::clicked, this, &TfrmJobOrderLine::BitBtn1Click);
    connect(BitBtn2, &QPushButton::clicked, this, &QDialog::reject);
    connect(BitBtnCikar, &QPushButton::clicked, this, &TfrmJobOrderLine::CikarClick);
    connect(SpeedButton1, &QPushButton::clicked, this, &TfrmJobOrderLine::FaturaSatiriClick);
    connect(BitBtnGozetimSil, &QPushButton::clicked, this, &TfrmJobOrderLine::GozetimSilClick);
    connect(BitBtnGozetimDegistir, &QPushButton::clicked, this, &TfrmJobOrderLine::GozetimDegistirClick);
}

TfrmJobOrderLine::~TfrmJobOrderLine() = default;

// Returns the id of the saved line, or 0 when the dataset is closed, has no current row or is
// inserting. Callers use 0 as "no saved line yet", so an inserting row must not hand out whatever
// its id field holds.
int TfrmJobOrderLine::lineId() const
{
    const Dataset &d = dataset();
    return d.isOpen() && d.currentRow() >= 0 && d.state() != Dataset::State::Insert ? d.integer(QStringLiteral("JobOrderLineID"))
                                                                                   : 0;
}

// The order of steps matters: the job order's values come first because the presets of a new line
// need jobOrderId, then the record is started, then the lists are opened for its id, and the
// read-only view is laid over the finished window last.
void TfrmJobOrderLine::formShow()
{
    for (ChildList *c : {regimeRows, fields, stockKeys})
        c->restoreLayout();
    // A window opened from the job order takes its context from the current job order row. One
    // opened by id already got it from Edit, and the job order current in the shared query may be
    // a different one.
    if (!m_byId) {
        const Dataset &jo = DM1->query(QStringLiteral("AQVLQ_JobOrder"));
        if (jo.isOpen() && jo.currentRow() >= 0) {
            // A job order still being inserted has no saved id, so 0 is used and the line
            // numbering below takes its other branch.
            jobOrderId = jo.state() == Dataset::State::Insert ? 0 : jo.integer(QStringLiteral("JobOrderID"));
            processType = jo.text(QStringLiteral("processType"));
            fromCustomer = jobOrderFlagSet(jo.field(QStringLiteral("fromCustomer")));
        }
    }
    if (yeniKayit) {
        const Dataset &ln = dataset();
        // Finds the highest line number so far. For a saved job order the database is asked; for
        // an unsaved one the rows held in the dataset are counted, so with two lines already
        // entered 2 is passed on. The count is taken before beginRecord, which would otherwise add
        // the new row to it.
        const int highest = jobOrderId > 0 ? JobOrderRules::highestLineNo(DM1->TovanDB, jobOrderId)
                                           : (ln.isOpen() ? ln.recordCount() : 0);
        beginRecord(true, JobOrderRules::newLinePresets(jobOrderId, highest, GuidToHex32(QUuid::createUuid())));
        // A new line has no id to which sub-rows could belong, so the lists stay closed until
        // BitBtn1Click has saved it.
        TablolariAc(false);
    } else {
        beginRecord(false);
        TablolariAc(true);
    }
    // This shared flag now follows the job order and replaces the value Edit set before the window
    // was shown. A line opened by id is therefore read-only only if its job order came from the
    // customer.
    DM1->FormOnlyInfo = fromCustomer;
    mark->setFromCustomer(fromCustomer);
    if (fromCustomer) {
        BitBtn2->setEnabled(true);
        readOnlyView(QStringLiteral("GRID1;BITBTN12;BITBTN13;BITBTN14;CHECKBOX1;CHECKBOX2;CHECKBOX3;"), {fields}, BitBtn2);
        // Done after readOnlyView so that the stock keys of a received line can still be opened
        // for viewing.
        stockKeys->opensRows = true;
        stockKeys->setReadOnlyView(false);
    }
    refreshSurveillanceButton();
    // Deleting the certificate is offered only to users whose SuperKullanici is 1. The change
    // button stays visible to others and checks the right when clicked.
    BitBtnGozetimSil->setVisible(DM1->SuperKullanici == 1);
}

// Disables the delete button when there is nothing to delete. A number without a date, or a
// readable date without a number, is enough to leave the button as it is; blanks count as no
// number.
void TfrmJobOrderLine::refreshSurveillanceButton()
{
    const Dataset &d = dataset();
    const bool empty = d.text(QStringLiteral("surveillanceCertNo")).trimmed().isEmpty()
                    && !Database::parseDateTime(d.field(QStringLiteral("surveillanceCertDate"))).isValid();
    if (empty)
        BitBtnGozetimSil->setEnabled(false);
}

// Opens or closes the three lists together for one line id, so they cannot show rows of different
// lines.
void TfrmJobOrderLine::TablolariAc(bool open)
{
    const int id = lineId();
    for (ChildList *c : {regimeRows, fields, stockKeys})
        c->open(open, id);
}

// If saveRecord fails, the lists are left untouched. After a success they are opened again,
// because the first save of a new line is what gives them an id.
void TfrmJobOrderLine::BitBtn1Click()
{
    if (!saveRecord())
        return;
    Ports::dialogs().information(QStringLiteral("Bilgiler Kaydedildi..."));
    try {
        TablolariAc(true);
    } catch (const std::exception &e) {
        // The line is already saved at this point, so a failure here concerns only the loading of
        // the lists and undoes nothing.
        showError(e);
    }
}

// Toggles the removed-by-redress flag after a confirmation. If it is set, the user is asked about
// undoing it and a database check on this line can still refuse; if it is not set, only the
// question is asked. Answering no, or a refusal, leaves the record unchanged.
void TfrmJobOrderLine::CikarClick()
{
    Dataset &d = dataset();
    try {
        if (jobOrderFlagSet(d.field(QStringLiteral("RedreseIleCikarildi")))) {
            if (!Ports::dialogs().question(JobOrderRules::RedressUndoQuestion))
                return;
            if (JobOrderRules::firstPreDeclarationLineRemovedByRedress(DM1->TovanDB, lineId())) {
                Ports::dialogs().error(JobOrderRules::RedressUndoRefusal);
                return;
            }
            d.setField(QStringLiteral("RedreseIleCikarildi"), 0);
        } else {
            if (!Ports::dialogs().question(JobOrderRules::RedressMarkQuestion))
                return;
            d.setField(QStringLiteral("RedreseIleCikarildi"), 1);
        }
        // The change is posted at once and does not wait for the save button. Since the boxes are
        // committed first, other values typed on the line are saved along with it. edit() then
        // puts the row back into edit state so the user can go on typing.
        binder().commit();
        d.post();
        d.edit();
    } catch (const std::exception &e) {
        showError(e);
    }
    // Runs after a failure too, so the boxes show what the dataset holds and not what was
    // attempted.
    binder().load();
}

// Shows the invoice line that matches this line's invoice GUID and line number. When none is
// found, nothing happens and no message is given.
void TfrmJobOrderLine::FaturaSatiriClick()
{
    const Dataset &d = dataset();
    try {
        const auto line = JobOrderRules::invoiceLineOf(DM1->TovanDB, d.text(QStringLiteral("invGUID")),
                                                       d.field(QStringLiteral("line_No")));
        if (!line)
            return;
        // The flag is shared by the windows, and a viewer opened by id may overwrite it, as Edit
        // does here. It is kept and put back so that this window's own read-only state survives
        // the visit.
        const bool info = DM1->FormOnlyInfo;
        TfrmInvoiceLine::Edit(QStringLiteral("info"), QString(), line->invoiceLineId,
                              line->invoiceNo + QStringLiteral(" nolu İthalat Faturanın ") + QString::number(line->lineNo)
                                  + QStringLiteral(" Kalemi "));
        DM1->FormOnlyInfo = info;
    } catch (const DbError &e) {
        Ports::dialogs().error(e.text());
    }
}

// Asks for a reason first; anything but Accepted leaves the line untouched. The dialog itself
// changes no data, the clearing and posting are done here.
void TfrmJobOrderLine::GozetimSilClick()
{
    TfrmGozetimBilgiSil f(DM1->KullaniciADI, this);
    if (execModal(f) != QDialog::Accepted)
        return;
    Dataset &d = dataset();
    try {
        // The reason and the user's id go into the same post as the emptied certificate fields, so
        // a removal is stored together with who made it and why.
        d.setField(QStringLiteral("gozetimAciklama"), f.aciklama());
        d.setField(QStringLiteral("gozetimKullaniciID"), DM1->KullaniciId);
        d.setField(QStringLiteral("surveillanceCertNo"), QVariant());
        d.setField(QStringLiteral("surveillanceCertDate"), QVariant());
        binder().commit();
        d.post();
        d.edit();
    } catch (const std::exception &e) {
        showError(e);
    }
    binder().load();
    BitBtnGozetimSil->setEnabled(false);
}

void TfrmJobOrderLine::GozetimDegistirClick()
{
    // The right is checked on the click because this button, unlike the delete button, is not
    // hidden from ordinary users.
    if (DM1->SuperKullanici != 1) {
        Ports::dialogs().error(JobOrderRules::SurveillanceRightsRefusal);
        return;
    }
    TfrmJobOrderLineGozetimDegistir f(this);
    execModal(f);
    // The dialog works on this window's own row, so the boxes are reloaded however it was closed,
    // after a save as well as after a cancel.
    binder().load();
    refreshSurveillanceButton();
}

void TfrmJobOrderLine::formClose()
{
    // Layouts are stored while the lists are still open, before the closing below.
    for (ChildList *c : {regimeRows, fields, stockKeys})
        c->storeLayout();
    fields->close();
    regimeRows->close();
    stockKeys->close();
}

// Shows one line by its id; any edit type other than "info" does nothing. The result is 0 on every
// path, so callers cannot tell from it whether the window was shown.
int TfrmJobOrderLine::Edit(const QString &EditType, const QString &TransType, int OrderNo, const QString &FormCaption)
{
    Q_UNUSED(TransType)
    if (EditType != u"info")
        return 0;
    TfrmJobOrderLine f;
    f.setWindowTitle(FormCaption);
    f.yeniKayit = false;
    f.m_byId = true;
    // Set while the line is being opened and reset to false on each way out below. A new early
    // return must reset it too, or windows opened later would start out as info only.
    DM1->FormOnlyInfo = true;
    try {
        // Without a row for this id the window is not shown, and the caller gets no message.
        if (!openById(jobOrderLineQuery(), OrderNo)) {
            DM1->FormOnlyInfo = false;
            return 0;
        }
        // The line's own job order decides its direction and read-only state.
        if (const auto jo = JobOrderRules::jobOrderOfLine(DM1->TovanDB, OrderNo)) {
            // formShow keeps these values because m_byId is set; it would otherwise read them from
            // whichever job order is current.
            f.jobOrderId = jo->jobOrderId;
            f.processType = jo->processType;
            f.fromCustomer = jo->fromCustomer;
        }
    } catch (const DbError &e) {
        DM1->FormOnlyInfo = false;
        Ports::dialogs().error(e.text());
        return 0;
    }
    execModal(f);
    DM1->FormOnlyInfo = false;
    return 0;
}

// ---- surveillance commands -----------------------------------------------------------

TfrmGozetimBilgiSil::TfrmGozetimBilgiSil(const QString &userName, QWidget *owner) : QDialog(owner)
{
    setObjectName(QStringLiteral("frmGozetimBilgiSil"));
    setWindowTitle(QStringLiteral("Gözeti Belge Numarası ve Belge Tarihini  Silme..."));
    auto *instruction = new QLabel(QStringLiteral("Sayın ") + userName + QStringLiteral(" Silmek İstediğinizden Emin misiniz?"), this);
    instruction->setStyleSheet(QStringLiteral("font-weight:bold;"));
    auto *text = new QLabel(QStringLiteral("Gözeti Belge Numarası ve Belge Tarihini  Silmek istiyorsanız bir açıklama giriniz...."),
                            this);
    text->setWordWrap(true);
    Edit1 = new QLineEdit(this);
    Edit1->setObjectName(QStringLiteral("Edit1"));
    BitBtnSil = FormParts::button(this, "BitBtnSil", QStringLiteral("Sil"));
    BitBtnVazgec = FormParts::button(this, "BitBtnVazgec", QStringLiteral("Vazgeç"));
    auto *buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(BitBtnSil);
    buttons->addWidget(BitBtnVazgec);
    auto *l = new QVBoxLayout(this);
    l->addWidget(instruction);
    l->addWidget(text);
    l->addWidget(Edit1);
    l->addLayout(buttons);
    // The dialog closes as accepted only with a reason. A text of blanks alone is trimmed to
    // empty, so it gives the warning and the dialog stays open.
    connect(BitBtnSil, &QPushButton::clicked, this, [this] {
        if (aciklama().isEmpty()) {
            Ports::dialogs().warning(JobOrderRules::SurveillanceDeleteNeedsText);
            return;
        }
        accept();
    });
    connect(BitBtnVazgec, &QPushButton::clicked, this, &QDialog::reject);
    resize(460, 160);
}

// Used both by the check on the button and by the caller that stores the reason, so the text that
// was checked is the text that is saved.
QString TfrmGozetimBilgiSil::aciklama() const
{
    return Edit1->text().trimmed();
}

TfrmJobOrderLineGozetimDegistir::TfrmJobOrderLineGozetimDegistir(QWidget *owner)
    : QDialog(owner), m_binder(new EntryBinder(jobOrderLineQuery(), this))
{
    // This dialog has a binder of its own, but on the same line dataset as the window that opens
    // it. Its commit therefore writes straight into that window's pending row, which is why done
    // has to put values back after a cancel.
    setObjectName(QStringLiteral("frmJobOrderLineGozetimDegistir"));
    setWindowTitle(QStringLiteral("Gözetim Belge Bilgileri Güncelleme"));
    auto *newBox = FormParts::group(this, "GroupBox1", QStringLiteral(" Güncellenecek Bilgiler "));
    FieldGrid g(newBox, 1);
    DBEdit1 = m_binder->lineEdit(newBox, "DBEdit1", "surveillanceCertNo", EntryBinder::Text, EntryBinder::Upper);
    DBEdit2 = m_binder->lineEdit(newBox, "DBEdit2", "surveillanceCertDate", EntryBinder::Date);
    DBEdit3 = m_binder->lineEdit(newBox, "DBEdit3", "gozetimAciklama", EntryBinder::Text, EntryBinder::Upper);
    g.add(QStringLiteral("Gözetim Belge Numarası"), DBEdit1);
    g.add(QStringLiteral("Gözetim Belge Tarihi"), DBEdit2);
    g.add(QStringLiteral("Gözetim Açıklama *"), DBEdit3);
    auto *oldBox = FormParts::group(this, "GroupBox2", QStringLiteral(" Eski Gözetim Belgesi Bilgileri "));
    FieldGrid o(oldBox, 1);
    DBEdit4 = m_binder->lineEdit(oldBox, "DBEdit4", "surveillanceCertNoOld");
    // This field name is spelled differently from the number field above. kaydet writes the date
    // under the same spelling, so the two places must change together.
    DBEdit5 = m_binder->lineEdit(oldBox, "DBEdit5", "surveillenceCertDateOld", EntryBinder::Date);
    // The record holds only the id of the last changer, so this box is not bound to a field;
    // showEvent fills it with the name.
    EditDegistiren = FormParts::infoBox(oldBox, QStringLiteral("EditDegistiren"));
    DBEdit6 = m_binder->lineEdit(oldBox, "DBEdit6", "gozetimSonDegisiklikTarihi", EntryBinder::DateTime);
    // The previous certificate and the change time are written by kaydet, so the user may only
    // read them.
    for (QLineEdit *e : {DBEdit4, DBEdit5, DBEdit6})
        DBEditDuzenlenebilir(e, false);
    o.add(QStringLiteral("Eski Gözetim Belge No"), DBEdit4);
    o.add(QStringLiteral("Eski Gözetim Belge Tarihi"), DBEdit5);
    o.add(QStringLiteral("Son Değiştiren"), EditDegistiren);
    o.add(QStringLiteral("Son Değişiklik Tarihi"), DBEdit6);
    BitBtn1 = FormParts::button(this, "BitBtn1", QStringLiteral("Ka&ydet"));
    BitBtn2 = FormParts::button(this, "BitBtn2", QStringLiteral("&Kapat"));
    auto *buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(BitBtn1);
    buttons->addWidget(BitBtn2);
    auto *l = new QVBoxLayout(this);
    l->addWidget(newBox);
    l->addWidget(oldBox);
    l->addLayout(buttons);
    connect(BitBtn1, &QPushButton::clicked, this, &TfrmJobOrderLineGozetimDegistir::kaydet);
    connect(BitBtn2, &QPushButton::clicked, this, &QDialog::reject);
    resize(480, 300);
}

void TfrmJobOrderLineGozetimDegistir::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    // A dialog can be shown more than once, for example after being hidden. Only the first show
    // takes the snapshot, since a later one would record half-edited values as the old ones.
    if (m_shown)
        return;
    m_shown = true;
    Dataset &d = jobOrderLineQuery();
    // Only a browsing row is put into edit state. A row already being edited or inserted is left
    // alone, so the pending edits of the line window are kept.
    if (d.state() == Dataset::State::Browse && d.currentRow() >= 0)
        d.edit();
    surveillenceCertNoOld = d.text(QStringLiteral("surveillanceCertNo"));
    surveillenceCertDateOld = Database::parseDateTime(d.field(QStringLiteral("surveillanceCertDate")));
    // Two kinds of snapshot are taken: the text and parsed date above serve to detect a change,
    // while these raw values serve to restore the fields exactly as they were, null included.
    m_explanation = d.field(QStringLiteral("gozetimAciklama"));
    m_rawNo = d.field(QStringLiteral("surveillanceCertNo"));
    m_rawDate = d.field(QStringLiteral("surveillanceCertDate"));
    const int changer = d.integer(QStringLiteral("gozetimSonDegistirenID"));
    if (changer > 0)
        EditDegistiren->setText(KullaniciAdiSoyadiGetir(changer));
    m_binder->load();
}

// Saves a changed certificate and moves the former one into the old-value fields. With "A1" stored
// and "A2" typed, surveillanceCertNo becomes "A2" and surveillanceCertNoOld "A1", together with
// the user's id and the time.
void TfrmJobOrderLineGozetimDegistir::kaydet()
{
    Dataset &d = jobOrderLineQuery();
    // Checked on the box before the commit, so a missing explanation leaves the dataset untouched
    // and the dialog open.
    if (DBEdit3->text().trimmed().isEmpty()) {
        Ports::dialogs().error(JobOrderRules::SurveillanceChangeNeedsText);
        DBEdit3->setFocus();
        return;
    }
    try {
        // Committed before comparing, so the new values are read back from the dataset in the form
        // in which they would be stored, not as typed.
        m_binder->commit();
        const QString no = d.text(QStringLiteral("surveillanceCertNo"));
        const QDateTime date = Database::parseDateTime(d.field(QStringLiteral("surveillanceCertDate")));
        if (!JobOrderRules::surveillanceChanged(surveillenceCertNoOld, surveillenceCertDateOld, no, date)) {
            // With number and date unchanged there is nothing to record. Leaving through reject
            // makes done also take back the explanation just committed, so an explanation alone is
            // not saved.
            reject();
            return;
        }
        d.setField(QStringLiteral("surveillanceCertNoOld"), surveillenceCertNoOld);
        if (surveillenceCertDateOld.isValid())
            d.setField(QStringLiteral("surveillenceCertDateOld"), surveillenceCertDateOld);
        d.setField(QStringLiteral("gozetimSonDegistirenID"), DM1->KullaniciId);
        d.setField(QStringLiteral("gozetimSonDegisiklikTarihi"), Ports::clock().now());
        d.post();
        d.edit();
    } catch (const std::exception &e) {
        // The dialog stays open for another try. m_saved is still false, so closing it after the
        // failure restores the certificate fields.
        EntryDialog::showError(e);
        return;
    }
    // Must be set before accept(), because accept() runs done(), which would otherwise undo the
    // values just posted.
    m_saved = true;
    accept();
}

// Accept, the close button and Esc all pass through here, which makes it the one place where an
// unsaved change is taken back.
void TfrmJobOrderLineGozetimDegistir::done(int r)
{
    if (!m_saved) {
        // What this dialog changed goes back; the line's other pending edits stay.
        Dataset &d = jobOrderLineQuery();
        if (d.state() == Dataset::State::Edit) {
            // The raw values are written back rather than the parsed ones, so an empty date
            // returns as it was. The boxes of the line window are not touched here; its caller
            // reloads them.
            d.setField(QStringLiteral("surveillanceCertNo"), m_rawNo);
            d.setField(QStringLiteral("surveillanceCertDate"), m_rawDate);
            d.setField(QStringLiteral("gozetimAciklama"), m_explanation);
        }
    }
    QDialog::done(r);
}
