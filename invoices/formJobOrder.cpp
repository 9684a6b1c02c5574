/*
 * Runs the job-order window and the small window that cancels a job order, both working on the
 * same current row of AQVLQ_JobOrder. Lines and partners hang under the row as two ChildLists
 * opened by its id, so for a new job order they stay closed until the first save has produced one.
 * formShow() begins the record, opens the lists and settles the read-only state; formClose()
 * closes the lists, clears the shared mode flag and releases the lock. The cancel window posts the
 * row and its children in one transaction and reports success through Silindi, upon which the
 * job-order window closes.
 */
#include "invoices/formJobOrder.h"

#include "core/datamodule.h"
#include "core/entry/childlist.h"
#include "core/entry/fieldgrid.h"
#include "core/entry/radiogroup.h"
#include "core/formayar.h"
#include "core/locks/kilityonetimi.h"
#include "core/ports/ports.h"
#include "core/windows/windowregistry.h"
#include "invoices/formJobOrderLine.h"
#include "invoices/formJobOrderSubRecords.h"
#include "invoices/formparts.h"
#include "invoices/joborder_rules.h"

#include <QApplication>
#include <QCheckBox>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScreen>
#include <QSplitter>
#include <QTableView>
#include <QTimer>
#include <QVBoxLayout>

namespace {
// Both windows get the same dataset object, so a value one of them writes into the row is at once
// what the other reads.
Dataset &jobOrderQuery() { return DM1->query(QStringLiteral("AQVLQ_JobOrder")); }

// JobOrderLineID and jobOrderLine are also read by name in the delete rules of the constructor, so
// the view needs them whatever the grid shows.
QList<GridColumn> jobOrderLineColumns()
{
    return {{"JobOrderLineID", {}, true},
            {"JobOrderID", {}, true},
            {"jobOrderLine"},
            {"InvoiceNoStr", QStringLiteral("Fatura No")},
            {"line_No", QStringLiteral("Fatura Sıra")},
            {"invGUID"},
            {"quantity", QStringLiteral("Miktar")},
            {"cpcCode", QStringLiteral("Rejim")},
            {"IPRCertificate"},
            {"IPRLine"},
            {"removedLine"},
            {"RedreseIleCikarildiStr", QStringLiteral("Redrese İle Çıkarıldı")}};
}

QList<GridColumn> jobOrderPartnerColumns()
{
    return {{"joPartnersID", {}, true}, {"JobOrderID", {}, true}, {"partnerTypeStr"}, {"addrNo"},
            {"addrName"},               {"addrSreet"},            {"addrCity"},       {"addrCtry"},
            {"addrState"},              {"addrZip"},              {"addrRelationStr"}};
}

// Reads a flag column whatever type it arrives in: null, blank, 0 and false count as unset, and
// any other text as set. A boolean false becomes the text "false" and gives false, " 0 " is
// trimmed and gives false, while 1 or "True" gives true.
bool flagSet(const QVariant &v)
{
    const QString s = v.toString().trimmed().toLower();
    return !(v.isNull() || s.isEmpty() || s == u"0" || s == u"false");
}
} // namespace

// Builds the controls and hooks up the callbacks but loads no rows; that waits for formShow(),
// when yeniKayit is known.
TfrmJobOrder::TfrmJobOrder(QWidget *owner) : EntryDialog(jobOrderQuery(), owner)
{
    setObjectName(QStringLiteral("frmJobOrder"));
    setWindowTitle(QStringLiteral("İş Emri - Giriş & Güncelleme"));
    setWindowFlag(Qt::WindowMaximizeButtonHint, true);
    EntryBinder &b = binder();

    // Header.
    auto *header = FormParts::group(this, "GroupBox1", QStringLiteral("İş Emri"));
    FieldGrid g(header, 2);
    g.add(QStringLiteral("İş Emri Numarası"), b.lineEdit(header, "DBEdit1", "HVTJobOrderID", EntryBinder::Text, EntryBinder::Upper));
    g.add(QStringLiteral("İş Emri Tarihi"), b.lineEdit(header, "DBEdit2", "JobOrderDate", EntryBinder::Date));
    QLineEdit *creator = b.lineEdit(header, "DBEdit3", "JobOrderCreator");
    // The creator, like the arrival time below, is bound so that its value shows, but it is not
    // open to typing.
    DBEditDuzenlenebilir(creator, false);
    g.add(QStringLiteral("İş Emri Oluşturan Kullanıcı"), creator);
    QLineEdit *arrived = b.lineEdit(header, "DBEdit4", "messageTime", EntryBinder::DateTime);
    DBEditDuzenlenebilir(arrived, false);
    g.add(QStringLiteral("İşemri Geliş Zamanı"), arrived);
    g.add(QStringLiteral("Gümrük Müşavirliğine Not"),
          b.lineEdit(header, "DBEdit5", "JobOrderComments", EntryBinder::Text, EntryBinder::Upper), 2);
    g.add(QStringLiteral("İşemri iptali için Gümrük Müşavirliğine Not"),
          b.lineEdit(header, "DBEdit6", "deletedComments", EntryBinder::Text, EntryBinder::Upper), 2);
    // The stored codes match the captions by position. The choice is open only until the first
    // save: formShow() locks it for an existing job order and BitBtn7Click() after saving.
    DBRadioGroup1 = b.radioGroup(header, "DBRadioGroup1", QStringLiteral("Süreç Türü"),
                                 {QStringLiteral("IM - İthallat"), QStringLiteral("EX - İhracat")}, {"IM", "EX"},
                                 "processType");
    g.add(QString(), DBRadioGroup1);
    DBCheckBox1 = b.checkBox(header, "DBCheckBox1", QStringLiteral("İş Emri Kapatıldı"), "processCompleted", EntryBinder::Bit);
    g.add(QString(), DBCheckBox1);
    auto *process = FormParts::group(header, "GroupBox2", QStringLiteral("Süreç Bazlı Fatura Bilgileri  <processBasedFields>"));
    FieldGrid gp(process, 1);
    edtOfficeExport = b.lineEdit(process, "DBEdit7", "pBFofficeExport", EntryBinder::Text, EntryBinder::Upper);
    // The label is kept because processTypeRules() switches and colours it together with its box.
    m_officeExportLabel = gp.add(QStringLiteral("İhracat Gümrügü"), edtOfficeExport);
    g.add(QString(), process, 2);
    auto *redress = b.memo(header, "DBMemo1", "declJoComments", EntryBinder::Upper | EntryBinder::EnterAsBlank);
    redress->setMaximumHeight(60);
    g.add(QStringLiteral("İş Emri Redrese Açıklaması"), redress, 2);

    // Lists.
    lines = new ChildList(DM1->query(QStringLiteral("AQVLQ_JobOrderLine")),
                          {QStringLiteral("VLQ_JobOrderLine"), QStringLiteral("JobOrderID"), QStringLiteral("JobOrderID"),
                           jobOrderLineColumns()},
                          QStringLiteral("DBGrid1"), this);
    partners = new ChildList(DM1->query(QStringLiteral("AQVLQ_joPartners")),
                             {QStringLiteral("VLQ_joPartners"), QStringLiteral("JobOrderID"), QString(), jobOrderPartnerColumns()},
                             QStringLiteral("DBGrid2"), this);
    QGroupBox *gLines = lines->makeBox(this, {QStringLiteral("İş Emri Kalemleri"), "BitBtn1", "BitBtn2", "BitBtn3", "CheckBox1"}).group;
    LabelAciklama = new QLabel(gLines);
    LabelAciklama->setObjectName(QStringLiteral("LabelAciklama"));
    LabelAciklama->setStyleSheet(QStringLiteral("color:#800000;"));
    gLines->layout()->addWidget(LabelAciklama);
    QGroupBox *gPartners = partners->makeBox(this, {QStringLiteral("Muhattaplar"), "BitBtn4", "BitBtn5", "BitBtn6", "CheckBox2"}).group;

    // The lines' delete and restore.
    lines->disableUpdateOnDeleted = false;
    lines->restoreOnUpdate = false;
    // Decides on deleting as well as restoring, and a false result stops the action. The rights
    // check covers both directions, the pre-declaration check only a delete.
    lines->allowMark = [this](bool restoring) {
        if (DM1->SuperKullanici == -2) {
            Ports::dialogs().error(JobOrderRules::RestrictedRefusal);
            return false;
        }
        // Testing restoring first spares a restore the database lookup.
        if (!restoring && JobOrderRules::lineInPreDeclaration(DM1->TovanDB, lines->dataset().integer("JobOrderLineID"))) {
            Ports::dialogs().error(JobOrderRules::LineInPreDeclaration);
            return false;
        }
        return true;
    };
    lines->question = [this](bool restoring) {
        const QVariant no = lines->dataset().field(QStringLiteral("jobOrderLine"));
        return restoring ? JobOrderRules::lineRestoreQuestion(no) : JobOrderRules::lineDeleteQuestion(no);
    };
    // The note is set before the post so that it is saved together with the mark. It overwrites
    // the former Aciklama, so the column tells only of the latest delete or restore.
    lines->beforePost = [this](bool restoring) {
        const QDateTime now = Ports::clock().now();
        lines->dataset().setField(QStringLiteral("Aciklama"),
                                  restoring ? JobOrderRules::lineRestoredNote(DM1->KullaniciLOGON, DM1->KullaniciADI, now)
                                            : JobOrderRules::lineDeletedNote(DM1->KullaniciLOGON, DM1->KullaniciADI, now));
    };
    // Only a delete is confirmed with a message; a restore passes without one.
    lines->afterPost = [](bool restoring) {
        if (!restoring)
            Ports::dialogs().information(JobOrderRules::LineMarkedDeleted);
    };
    lines->openRow = [this](bool isNew) { openLine(isNew); };
    // Keeps the note under the grid in step with the selected line. It is emptied when the list
    // has no rows or the query lacks the column.
    connect(lines, &ChildList::currentChanged, this, [this] {
        const Dataset &d = lines->dataset();
        LabelAciklama->setText(lines->hasRows() && d.hasField(QStringLiteral("Aciklama")) ? d.text(QStringLiteral("Aciklama"))
                                                                                         : QString());
    });
    // A partner's delete keeps the list: the row stays, drawn as deleted.
    partners->reopenAfterMark = false;
    partners->disableUpdateOnDeleted = false;
    partners->openRow = [this](bool isNew) { openPartner(isNew); };

    // Commands.
    BitBtn7 = FormParts::button(this, "BitBtn7", QStringLiteral("Ka&ydet"));
    BitBtn8 = FormParts::button(this, "BitBtn8", QStringLiteral("&Kapat"));
    AdvGlowButtonMesaj = FormParts::button(this, "AdvGlowButtonMesaj", QStringLiteral("Mesaj Göster"));
    BitBtnRedrese = FormParts::button(this, "BitBtnRedrese", QStringLiteral("Redrese Cevap"));
    BitBtnDC = FormParts::button(this, "BitBtnDC", QStringLiteral("Beyanname İptal Cevap"));
    AdvGlowButtonIptal = FormParts::button(this, "AdvGlowButtonIptal", QStringLiteral("İş Emri İptal"));
    mark = new RecordMark(this);
    auto *tools = new QHBoxLayout;
    for (QPushButton *b2 : {BitBtn7, BitBtn8, AdvGlowButtonMesaj, BitBtnRedrese, BitBtnDC, AdvGlowButtonIptal})
        tools->addWidget(b2);
    tools->addStretch();
    tools->addWidget(mark);
    // The message window is reached by name through the registry, so the button is usable only
    // when an opener is registered under that name.
    AdvGlowButtonMesaj->setEnabled(WindowRegistry::hasOpener(QStringLiteral("TfrmMesajGoster")));

    auto *split = new QSplitter(Qt::Vertical, this);
    split->addWidget(header);
    split->addWidget(gLines);
    split->addWidget(gPartners);
    // Index 1 is the lines' box, which takes the extra height when the window grows.
    split->setStretchFactor(1, 2);
    auto *l = new QVBoxLayout(this);
    l->addLayout(tools);
    l->addWidget(split, 1);
    sizeToScreen(1100, 764);

    connect(BitBtn7, &QPushButton::clicked, this, &TfrmJobOrder::BitBtn7Click);
    connect(BitBtn8, &QPushButton::clicked, this, &QDialog::reject);
    connect(AdvGlowButtonMesaj, &QPushButton::clicked, this, [this] {
        // An unsaved job order has no id to show messages for. Otherwise the type and the id are
        // handed over in data-module fields, which must be set before the window opens.
        if (yeniKayit)
            return;
        DM1->RelationType = QStringLiteral("JO");
        DM1->RelationRecordId = jobOrderId();
        WindowRegistry::open(QStringLiteral("TfrmMesajGoster"), this);
    });
    connect(BitBtnRedrese, &QPushButton::clicked, this, [this] { WindowRegistry::open(QStringLiteral("TfrmRedreseCevap"), this); });
    connect(BitBtnDC, &QPushButton::clicked, this, [this] { WindowRegistry::open(QStringLiteral("TfrmDcCevap"), this); });
    connect(AdvGlowButtonIptal, &QPushButton::clicked, this, &TfrmJobOrder::IptalClick);
    // The field name is compared without regard to case. Other columns have no dependent controls,
    // so their edits are passed over.
    connect(&binder(), &EntryBinder::edited, this, [this](const QString &field) {
        if (field.compare(QStringLiteral("processType"), Qt::CaseInsensitive) == 0)
            processTypeRules();
    });
}

TfrmJobOrder::~TfrmJobOrder() = default;

// Returns 0 for "no saved job order": the query is closed, there is no current row, or the row is
// still being inserted and its id cannot be used yet. The lock, the counts and the lists all
// depend on this.
int TfrmJobOrder::jobOrderId() const
{
    const Dataset &d = dataset();
    return d.isOpen() && d.currentRow() >= 0 && d.state() != Dataset::State::Insert ? d.integer(QStringLiteral("JobOrderID"))
                                                                                   : 0;
}

// A closed query gives an empty text, which processTypeRules() treats like any type other than IM.
QString TfrmJobOrder::processType() const
{
    return dataset().isOpen() ? dataset().text(QStringLiteral("processType")) : QString();
}

void TfrmJobOrder::formShow()
{
    lines->restoreLayout();
    partners->restoreLayout();
    if (yeniKayit) {
        beginRecord(true, JobOrderRules::newJobOrderPresets(Ports::clock().today(), DM1->KullaniciADI));
        // There is no id to list by yet, so both lists are given false; BitBtn7Click() opens them
        // after the first save.
        JobOrderLineOpen(false);
        joPartnersOpen(false);
    } else {
        beginRecord(false);
        JobOrderLineOpen(true);
        joPartnersOpen(true);
        DBRadioGroup1->setEnabled(false);
    }
    // Has to follow beginRecord(), since it reads the process type from the loaded row or the
    // presets.
    processTypeRules();
    // The read-only state follows the job order alone.
    const bool fromCustomer = flagSet(dataset().field(QStringLiteral("fromCustomer")));
    // Also replaces the value that Edit() set, so the mode depends on fromCustomer even for a job
    // order opened by id.
    DM1->FormOnlyInfo = fromCustomer;
    mark->setFromCustomer(fromCustomer);
    if (fromCustomer) {
        BitBtn8->setEnabled(true);
        // The upper-case entries are object names given in the constructor, among them the save
        // button (BITBTN7), the redress note (DBMEMO1) and the closed tick (DBCHECKBOX1). Renaming
        // a control there means changing this list too.
        readOnlyView(QStringLiteral("BITBTN1;BITBTN7;DBMEMO1;DBCHECKBOX1;CHECKBOX1;CHECKBOX2;"), {partners}, BitBtn8);
        // The lines' buttons keep following the rows: "Yeni", "&Gör" and the delete stay usable.
        lines->setReadOnlyView(true);
        // Set after the read-only pass so that its outcome cannot leave the tick disabled; a
        // customer's job order can still be marked as closed.
        DBCheckBox1->setEnabled(true);
    }
    // Comes last so that the two reply buttons end up as the row counts say, whatever the
    // read-only pass did to them.
    RedreseDCCheck();
}

// Runs on show and after each edit of the process type. "IM", also with blanks around it, disables
// the export office box and leaves its label plain; any other value, an empty one included,
// enables the box and turns the label red.
void TfrmJobOrder::processTypeRules()
{
    const bool im = processType().trimmed() == u"IM";
    // A caption given through Edit() wins over the one derived from the process type.
    if (m_fixedCaption.isEmpty())
        setWindowTitle(JobOrderRules::caption(processType(), yeniKayit));
    FormParts::setBoxEnabled(edtOfficeExport, m_officeExportLabel, !im);
    if (m_officeExportLabel)
        m_officeExportLabel->setStyleSheet(im ? QString() : QStringLiteral("color:red;"));
}

// Enables a reply button only when the job order has VLQ_Redrese rows of its kind and its window
// is registered: rows with Tipi 0 count for BitBtnRedrese, rows with Tipi 1 for BitBtnDC. Without
// a saved job order both go off and no query is run.
void TfrmJobOrder::RedreseDCCheck()
{
    if (yeniKayit || jobOrderId() <= 0) {
        BitBtnRedrese->setEnabled(false);
        BitBtnDC->setEnabled(false);
        return;
    }
    auto count = [this](int tipi) {
        return DM1->TovanDB
            .scalar(QStringLiteral("SELECT COUNT(*) FROM VLQ_Redrese WITH(NOLOCK) WHERE JobOrderID = %1 AND Tipi = %2")
                        .arg(jobOrderId())
                        .arg(tipi))
            .toInt();
    };
    BitBtnRedrese->setEnabled(count(0) > 0 && WindowRegistry::hasOpener(QStringLiteral("TfrmRedreseCevap")));
    BitBtnDC->setEnabled(count(1) > 0 && WindowRegistry::hasOpener(QStringLiteral("TfrmDcCevap")));
}

// Opens the line whose id a caller left in KayitID2. A new job order, or an id of 0 or less,
// leaves everything as it is.
void TfrmJobOrder::formActivate()
{
    if (yeniKayit || DM1->KayitID2 <= 0)
        return;
    const int wanted = DM1->KayitID2;
    // Cleared before the line is opened, because this window is activated again when the line's
    // window closes and would otherwise open the same line once more.
    DM1->KayitID2 = 0;
    // The line is opened only when it is listed (a hidden deleted line is not).
    lines->openRowById(wanted);
}

// The id is read at the moment of the call, so after a first save this may run only once the row
// is posted; during an insert the id would be 0.
void TfrmJobOrder::JobOrderLineOpen(bool open)
{
    lines->open(open, jobOrderId());
}

void TfrmJobOrder::joPartnersOpen(bool open)
{
    partners->open(open, jobOrderId());
}

// Saves and keeps the window open. A failed or refused save ends here, with yeniKayit and the
// lists unchanged.
void TfrmJobOrder::BitBtn7Click()
{
    // Remembered because yeniKayit is cleared further down, and since the lock below is only for a
    // job order that was new.
    const bool wasNew = yeniKayit;
    if (!saveRecord())
        return;
    if (wasNew) {
        try {
            // The lock needs an id, which exists only now. If it cannot be set, the error is shown
            // but the save stands.
            KilitEkle(KilitIsEmri, jobOrderId(), DM1->KullaniciId);
        } catch (const DbError &e) {
            Ports::dialogs().error(e.text());
        }
    }
    // From here on the window treats the job order as an existing one: the message button works
    // and formClose() releases the lock.
    yeniKayit = false;
    Ports::dialogs().information(QStringLiteral("Bilgiler Kaydedildi..."));
    // The record is already saved at this point, so an error while listing is only shown and
    // undoes nothing.
    try {
        JobOrderLineOpen(true);
        joPartnersOpen(true);
    } catch (const std::exception &e) {
        showError(e);
    }
    DBRadioGroup1->setEnabled(false);
    RedreseDCCheck();
}

// Goes through the callbacks set in the constructor, so the checks, the question and the note are
// the same as for the list's own delete.
void TfrmJobOrder::BitBtnIESilClick()
{
    lines->deleteOrRestore();
}

// Needs SuperKullanici to be exactly 1; any other value is refused before the cancel window is
// built.
void TfrmJobOrder::IptalClick()
{
    if (DM1->SuperKullanici != 1) {
        Ports::dialogs().error(JobOrderRules::CancelRightsRefusal);
        return;
    }
    TfrmJobOrderDeleteManuel f(this);
    execModal(f);
    // The cancel window has already posted the row, so this window closes without saving again.
    if (f.Silindi)
        reject();
}

// Called by the lines' list for a new or an existing line. The window is built afresh for each
// call, so its mode and caption are set before execModal() shows it.
void TfrmJobOrder::openLine(bool isNew)
{
    TfrmJobOrderLine f(this);
    f.yeniKayit = isNew;
    f.setWindowTitle(JobOrderRules::subCaption(processType(), isNew ? QStringLiteral("Yeni Kalem Bilgisi Girişi")
                                                                    : QStringLiteral("Yeni Kalem Bilgisi Güncelleme")));
    execModal(f);
}

void TfrmJobOrder::openPartner(bool isNew)
{
    TfrmJoPartners f(this);
    f.yeniKayit = isNew;
    f.setWindowTitle(JobOrderRules::subCaption(processType(), isNew ? QStringLiteral("Yeni Muhatap Girişi")
                                                                    : QStringLiteral("Yeni Muhatap Güncelleme")));
    execModal(f);
}

// The layouts are stored while the lists are still open, and only then are the lists closed.
void TfrmJobOrder::formClose()
{
    lines->storeLayout();
    partners->storeLayout();
    partners->close();
    lines->close();
    // The flag lives in the shared data module; left set, it would carry this job order's
    // read-only state over to the next window.
    DM1->FormOnlyInfo = false;
    // A job order that was never saved still has yeniKayit set and holds no lock. For the others
    // the header query must still be on the row, as the id to release is read from it.
    if (!yeniKayit) {
        const int id = jobOrderId();
        if (id > 0)
            KilitKaldir(KilitIsEmri, id, DM1->KullaniciId);
    }
}

// Shows a job order by id, using the same query as the normal window, which it moves to that row.
// The result is 0 on each path, so a caller cannot tell from it whether the row was found.
int TfrmJobOrder::Edit(const QString &EditType, const QString &TransType, int OrderNo, const QString &FormCaption)
{
    Q_UNUSED(TransType)
    if (EditType != u"info")
        return 0;
    TfrmJobOrder f;
    DM1->FormOnlyInfo = true;
    f.yeniKayit = false;
    if (!openById(jobOrderQuery(), OrderNo)) {
        DM1->FormOnlyInfo = false;
        return 0;
    }
    // Stored besides being set as the title, because processTypeRules() would replace the title
    // during formShow().
    f.m_fixedCaption = FormCaption;
    f.setWindowTitle(FormCaption);
    execModal(f);
    DM1->FormOnlyInfo = false;
    return 0;
}

// ---- manual cancel ---------------------------------------------------------------

TfrmJobOrderDeleteManuel::TfrmJobOrderDeleteManuel(QWidget *owner) : QDialog(owner)
{
    setObjectName(QStringLiteral("frmJobOrderDeleteManuel"));
    setWindowTitle(QStringLiteral("İş Emri İptal"));
    auto *group = FormParts::group(this, "GroupBox1", QStringLiteral(" İptal Onayı "));
    FieldGrid g(group, 1);
    // The reason and the tick are plain boxes, not bound to the row. What is entered reaches the
    // row only in onay(), so closing the window leaves the row as it was.
    DBEdit1 = new QLineEdit(group);
    DBEdit1->setObjectName(QStringLiteral("DBEdit1"));
    DBCheckBox1 = new QCheckBox(QStringLiteral("İş Emri iptal edilsin"), group);
    DBCheckBox1->setObjectName(QStringLiteral("DBCheckBox1"));
    auto *note = new QLabel(QStringLiteral("İş Emri iptali için iş emrinin herhangi bir ön beyannamede kullanılmamış "
                                           "olması gerekir."),
                            group);
    note->setWordWrap(true);
    note->setStyleSheet(QStringLiteral("color:#800000;"));
    g.add(QStringLiteral("İptal Nedeni"), DBEdit1);
    g.add(QString(), DBCheckBox1);
    g.add(QString(), note);
    BitBtnOnay = FormParts::button(this, "BitBtnOnay", QStringLiteral("&ONAY"));
    BitBtnKapat = FormParts::button(this, "BitBtnKapat", QStringLiteral("&Kapat"));
    auto *buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(BitBtnOnay);
    buttons->addWidget(BitBtnKapat);
    auto *l = new QVBoxLayout(this);
    l->addWidget(group);
    l->addLayout(buttons);
    resize(520, 200);
    Dataset &jo = jobOrderQuery();
    // With no current row the boxes stay empty, and onay() passes that state on to the check.
    if (jo.isOpen() && jo.currentRow() >= 0) {
        DBEdit1->setText(jo.text(QStringLiteral("deletedComments")));
        DBCheckBox1->setChecked(flagSet(jo.field(QStringLiteral("deleted"))));
    }
    connect(BitBtnOnay, &QPushButton::clicked, this, &TfrmJobOrderDeleteManuel::onay);
    connect(BitBtnKapat, &QPushButton::clicked, this, &QDialog::reject);
}

// Checks the request, then cancels the job order with its lines and partners. A refusal or a
// database error leaves the window open, so the user can correct the input and try again.
void TfrmJobOrderDeleteManuel::onay()
{
    Dataset &jo = jobOrderQuery();
    const bool open = jo.isOpen() && jo.currentRow() >= 0;
    // A row still being inserted counts as id 0: it has no stored children, so the pre-declaration
    // lookup and cancelChildren() are both skipped and only the row itself is marked.
    const int id = open && jo.state() != Dataset::State::Insert ? jo.integer(QStringLiteral("JobOrderID")) : 0;
    JobOrderRules::CancelCheck check;
    try {
        check = JobOrderRules::checkCancel(id > 0 && JobOrderRules::jobOrderInPreDeclaration(DM1->TovanDB, id),
                                           DBEdit1->text(), DBCheckBox1->isChecked(), open);
    } catch (const DbError &e) {
        Ports::dialogs().error(e.text());
        return;
    }
    // An empty refusal text means the cancel may go on. The focus moves to the box at fault only
    // when the check names one.
    if (!check.refusal.isEmpty()) {
        Ports::dialogs().error(check.refusal);
        if (check.focus == JobOrderRules::CancelCheck::Reason)
            DBEdit1->setFocus();
        else if (check.focus == JobOrderRules::CancelCheck::Tick)
            DBCheckBox1->setFocus();
        return;
    }
    // The job order, its lines and its partners in one transaction; on a
    // failure nothing is marked and the row keeps its former values.
    const QVariant oldReason = jo.field(QStringLiteral("deletedComments"));
    // Read before the try block, so the catch branch still has the values from before the marking.
    const QVariant oldDeleted = jo.field(QStringLiteral("deleted"));
    try {
        // An error in any step below skips commit(), so the children's update is not kept without
        // the job order's own.
        TransactionGuard tx(DM1->TovanDB);
        if (id > 0)
            JobOrderRules::cancelChildren(DM1->TovanDB, id,
                                          JobOrderRules::cancelNote(DM1->KullaniciLOGON, DM1->KullaniciADI, Ports::clock().now()));
        jo.setField(QStringLiteral("deletedComments"), DBEdit1->text());
        jo.setField(QStringLiteral("deleted"), 1);
        jo.post();
        tx.commit();
        // The post ended the editing state, but the job-order window underneath still has this
        // record open for entry, so editing is resumed.
        jo.edit();
    } catch (const DbError &e) {
        // After a failed post the row is still being edited or inserted and holds the new marks,
        // so the former values are put back. In the Browse state no edit is open to write into.
        if (jo.state() != Dataset::State::Browse) {
            jo.setField(QStringLiteral("deletedComments"), oldReason);
            jo.setField(QStringLiteral("deleted"), oldDeleted);
        }
        Ports::dialogs().error(e.text());
        return;
    }
    // Set only after the commit; IptalClick() reads it once this window has closed and then closes
    // its own.
    Silindi = true;
    Ports::dialogs().information(JobOrderRules::CancelDone);
    accept();
}
