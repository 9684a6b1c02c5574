/*
 * Lets the user enter, change or just view one invoice line, with its warehouse unloading rows,
 * permissions, additional fields and documents on further tabs. The constructor turns lists of Box
 * descriptions into bound editors and then builds four child lists. formShow takes over the
 * invoice header, starts the record and opens the child lists by the line's id, so it depends on
 * everything the constructor built. Saving opens the lists again, and formClose stores their
 * layouts and closes them. The datasets, the information-mode flag and some arguments for other
 * windows are shared through DM1. Edit is a separate entry that shows a line by its id.
 */
#include "invoices/formInvoiceLine.h"

#include "core/datamodule.h"
#include "core/entry/childlist.h"
#include "core/entry/codebox.h"
#include "core/entry/fieldgrid.h"
#include "core/formayar.h"
#include "core/ports/ports.h"
#include "core/windows/windowregistry.h"
#include "core/xlsx/texcel.h"
#include "invoices/formInvoiceSubRecords.h"
#include "invoices/formparts.h"

#include <QApplication>
#include <QCheckBox>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScreen>
#include <QScrollArea>
#include <QTabWidget>
#include <QTableView>
#include <QVBoxLayout>

namespace {
// The constructor and Edit both go through this one dataset, so the row that Edit opens by id is
// the row the dialog's boxes are bound to.
Dataset &lineQuery() { return DM1->query(QStringLiteral("AQVLQ_InvoiceLine")); }

// One box of the line tabs: a plain field (its kind from the schema), a
// flag check box, a code box with its pick list, or a calculated field shown read-only.
struct Box {
    enum Kind { Plain, Flag, Code, Calculated };
    QString caption;
    QString field;
    Kind kind = Plain;
    QString editName; // a component name the information mode keeps; empty: numbered
    // Read for Code boxes alone, as is buttonName; the other kinds leave both at their defaults.
    PickDefinition pick = {};
    QString buttonName = {};
};

// Shared by the quantity, converted quantity and IPR unit boxes. The statistical unit reads the
// same table but carries its own window title, so it has a separate definition in firstTab.
const PickDefinition Units{QStringLiteral(" Ölçü Birimleri"), QStringLiteral("OLCUBIRIMLERI"), QStringLiteral("KODU,ADI")};
const PickDefinition BusinessUnits{QStringLiteral(" Ölçü Birimleri"), QStringLiteral("VLQ_ISBIRIMLERI"),
                             QStringLiteral("KODU,ADI,GRUP")};

// The order of the entries is both the order on the page and the order in which unnamed boxes get
// their numbers in buildLineTabs. DBEdit1 must stay here because buildLineTabs looks it up by that
// name, and formShow lists several of the other fixed names for the information mode.
QList<Box> firstTab()
{
    return {
        {QStringLiteral("Fatura Satır  No"), "line_No", Box::Plain, "DBEdit1"},
        {QStringLiteral("Fatura Kalem Tutarı"), "amount"},
        {QStringLiteral("Fatura Kalem Net Ağırlığı"), "nWeight"},
        {QStringLiteral("Fatura Kalem Bürüt Ağırlığı"), "gWeight"},
        {QStringLiteral("Fatura Kalem Miktarı"), "quantity"},
        {QStringLiteral("Miktar Ölçü Birimi"), "unit", Box::Code, "DBEdit6", Units, "Button1"},
        {QStringLiteral("İş Birimi Kodu (Gönderilen)"), "businessUnitCodeSent", Box::Code, {}, BusinessUnits, "Button2"},
        {QStringLiteral("İş Biirimi Kodu (Alınan)"), "businessUnitCodeReceived", Box::Code, "DBEdit9", BusinessUnits,
         "Button3"},
        {QStringLiteral("CIF Tutar"), "amountCIF"},
        {QStringLiteral("Malzeme Numarası"), "itemNo"},
        {QStringLiteral("Malzeme Tanımı"), "itemDesc"},
        {QStringLiteral("Malzeme Birim Fiyatı"), "UnitPrice"},
        {QStringLiteral("HVT G.T.İ.P No"), "hsCode", Box::Plain, "DBEdit13"},
        {QStringLiteral("MD G.T.İ.P No"), "MDhsCodeStr", Box::Calculated},
        {QStringLiteral("İstatistiki Miktar"), "statisticalQuantity", Box::Plain, "DBEdit14"},
        {QStringLiteral("İstatistiki Ölçü Birimi"), "statisticalUoM", Box::Code, "DBEdit15",
         {QStringLiteral("İstatistiksel Ölçü Birimleri"), QStringLiteral("OLCUBIRIMLERI"), QStringLiteral("KODU,ADI")},
         "Button4"},
        {QStringLiteral("Menşe Ülkesi"), "coo", Box::Code, "DBEdit16",
         {QStringLiteral("Ticaret Yapılan Ülke"), QStringLiteral("ULKELER"), QStringLiteral("KODU , ADI")}, "Button5"},
        {QStringLiteral("İrsaliye Numarası"), "delNoteNo"},
        {QStringLiteral("İrsaliye Satır No"), "delNoteLineNo"},
        {QStringLiteral("İrsaliye Tarihi"), "delNoteDate"},
        {QStringLiteral("Sipariş Numarası"), "orderNo"},
        {QStringLiteral("Sipariş No Kalemi"), "orderLineNo"},
        {QStringLiteral("Sipariş Tarihi"), "orderDate"},
        {QStringLiteral("Sipariş Türü"), "orderType", Box::Code, {},
         {QStringLiteral("Sipariş Türü"), QStringLiteral("SIPARISTURLERI"), QStringLiteral("KODU , ADI")}, "Button6"},
        {QStringLiteral("Bayii Adı"), "ws_Customer"},
        {QStringLiteral("SAP SD Belge No"), "sapSDDocument"},
        {QStringLiteral("SAP Bus Üretici"), "sapBusProducer"},
        {QStringLiteral("Malzeme Seri No"), "serialNumber"},
        {QStringLiteral("Bedelsiz"), "lineFOCFlag", Box::Flag},
        {QStringLiteral("İhracat G.T.I.P. No"), "hsCode_Ex"},
        {QStringLiteral("Çevrim Sonrası Miktar"), "addFConversationFactor"},
        {QStringLiteral("Miktar Çevrim Ölçü Birimi"), "addFUnitDelivery", Box::Code, {}, Units, "Button7"},
        {QStringLiteral("Araç Şasi Numarası"), "VINNUMBER"},
        {QStringLiteral("Araç Motor Numarası"), "ENGINENUMBER"},
        {QStringLiteral("Araç Komisyon Numarası"), "COMMISSIONNUMBER"},
        {QStringLiteral("Araç Üretim No"), "PRODUCTIONNUMBER"},
        {QStringLiteral("KDV Oranı"), "VATRATE"},
        {QStringLiteral("KDV Oranı Tipi"), "VATRATETYPE"},
        {QStringLiteral("DIIB No"), "IPRCertificate"},
        {QStringLiteral("Satır Kodu"), "IPRLine"},
        {QStringLiteral("DIIB Ölçü Birimi"), "IPRUNITDELIVERY", Box::Code, {}, Units, "Button8"},
        {QStringLiteral("DİİB Ç.S.Miktar"), "IPRQUANTITY"},
    };
}

// No entry has a fixed component name, so the numbering simply continues from the first tab. A
// Flag entry shows its caption on the check box itself.
QList<Box> secondTab()
{
    return {
        {QStringLiteral("Araç Markası"), "vehicleBrand"},
        {QStringLiteral("Araç Model Bilgisi"), "modelDetail"},
        {QStringLiteral("Araç Model Yılı"), "modelYear"},
        {QStringLiteral("Motor Hacmi"), "engineCapacity"},
        {QStringLiteral("Renk"), "color"},
        {QStringLiteral("Silindir Ad."), "cylinderCount"},
        {QStringLiteral("Koltuk Ad."), "seatCount"},
        {QStringLiteral("Paket Kodu/Adı"), "finalPackage"},
        {QStringLiteral("Varış Yeri Tipi"), "destinationType"},
        {QStringLiteral("Teslim Yeri"), "vehicleDeliveryPlace"},
        {QStringLiteral("Vites Tipi"), "gear_Type"},
        {QStringLiteral("Yakıt Tipi"), "fuel_Type"},
        {QStringLiteral("Motor Gücü"), "engine_Power"},
        {QStringLiteral("Nihai Kullanıcı"), "endCustomer"},
        {QStringLiteral("Kesin Varış Tarihi"), "actualArrival"},
        {QStringLiteral("Dahilde İşlemeye Tabi İthalat"), "iprOrNot", Box::Flag},
        {QStringLiteral("Artan Sac Tanımı"), "remainingScrapDesc"},
        {QStringLiteral("Artan Sac Ağırlığı"), "remainingScrapWeight"},
        {QStringLiteral("Artan Sac Birim Fiyatı"), "remainingScrapPrice"},
        {QStringLiteral("Dahilde İşleme İzni"), "ipPermissionNo"},
        {QStringLiteral("Dahilde İşleme İzni Tarihi"), "ipPermissionDate"},
        {QStringLiteral("Yatırım Teşvik Belge No"), "investIntenciveNo"},
        {QStringLiteral("Yatırım Teşvik Satır No"), "investIntenciveLine"},
        {QStringLiteral("Elleçlemeye Tabi"), "subjectToHandling", Box::Flag},
        {QStringLiteral("Elleçlemeye Tabi Kap Adeti"), "packSubjToHandling"},
        {QStringLiteral("Alınacak izinler"), "permitsToBeTaken"},
        {QStringLiteral("Bandrole Tabi Malzeme Mevcut"), "banderolePartsExist", Box::Flag},
        {QStringLiteral("Ar-Ge Merkezi Belgesi Kullanımı"), "rdCenterDocUsage", Box::Flag},
        {QStringLiteral("Muafiyet Taahhütnamesi Mevcut"), "exemptionCommitment", Box::Flag},
        {QStringLiteral("Muafiyet Taahhütnamesi Belge Nu"), "exemptionCommitId"},
        {QStringLiteral("Muafiyet Taahhütnamesi Belge Tarihi"), "exemptionCommitDate"},
        {QStringLiteral("IMEI Kaydı Gerektiren Cihaz Mevcut"), "imeiPartsExist", Box::Flag},
        {QStringLiteral("Navigasyon Cihazı Mevcut"), "navigationExists", Box::Flag},
        {QStringLiteral("Rulvanto Cihazı Mevcut"), "rulvantoExists", Box::Flag},
        {QStringLiteral("Yeni Ozon Yazısı İzni Gerekli"), "ozonePermission", Box::Flag},
        {QStringLiteral("HGK İzni Gerekli"), "mapCommanderShip", Box::Flag},
        {QStringLiteral("HGK İzni Alınmama Nedeni"), "mapCommanderShipDesc"},
        {QStringLiteral("Test Süresi Sonu"), "testPeriodEnd"},
        {QStringLiteral("Geliş/Gönderim Amacı"), "shippingPurpose", Box::Code, {},
         {QStringLiteral(" Geliş/Gönderim Amacı"), QStringLiteral("VLQ_GELISGONDERIMAMACI"), QStringLiteral("KODU,ADI")},
         "Button9"},
    };
}

// With no kind given, each entry falls back to Plain and becomes an ordinary bound field.
QList<Box> imeiTab()
{
    return {{QStringLiteral("TAC Numarası"), "tacNumber"},         {QStringLiteral("Cihazı Üreten Firma"), "manufacturer"},
            {QStringLiteral("Cihazı Ait Marka"), "brandName"},     {QStringLiteral("Cihazı Ait Model"), "modelName"},
            {QStringLiteral("Pazar Adı"), "marketName"},           {QStringLiteral("Malzeme Kodları"), "imeiParts"},
            {QStringLiteral("No"), "imeiNumber"},                  {QStringLiteral("Açıklama"), "description"},
            {QStringLiteral("Getiriliş Amacı"), "purpose"}};
}

// The columns are given by field name alone, without captions, in the order they are handed to the
// permission list. "deleted" appears here as a column and is also named separately in the list's
// definition in buildListTabs.
QList<GridColumn> permissionColumns()
{
    QList<GridColumn> c;
    for (const char *f : {"applicationCode", "applicationCodeStr", "applicationStatusStr", "appliedAuthority",
                          "applicationDate", "applicantName", "applicationResultDate", "permissionDocNo",
                          "permissionValidFrom", "permissionValidTo", "basvuruGonderildiStr", "basvuruGonderilmeZamani",
                          "sonucGonderildiStr", "sonucGonderilmeZamani", "deleted"})
        c << GridColumn{QString::fromLatin1(f)};
    return c;
}

// Built like permissionColumns, for the unloading rows; InvoiceLineID is the field that ties such
// a row to the line.
QList<GridColumn> bwhColumns()
{
    QList<GridColumn> c;
    for (const char *f : {"BwhID", "InvoiceLineID", "PreDeclarationLineID", "HVTJobOrderID", "jobOrderLineNo",
                          "bwhUnloadingDate", "bwhUnloadingQty", "bwhUnloadingPackQty", "damagedMaterial",
                          "damagedMaterialStr", "bwhUnloadingComment", "urgentFlag", "urgentFlagStr", "deleted"})
        c << GridColumn{QString::fromLatin1(f)};
    return c;
}
} // namespace

// PageControl1 has to exist before the two build methods, which add their pages to it. The line
// tabs are built first and so take indexes 0 to 2, which makes index 0, selected by formShow, the
// main line tab. No record is started here; that waits for formShow, when YeniKayit and m_byId
// have been set by whoever opens the dialog.
TfrmInvoiceLine::TfrmInvoiceLine(QWidget *owner) : EntryDialog(lineQuery(), owner)
{
    setObjectName(QStringLiteral("frmInvoiceLine"));
    setWindowTitle(QStringLiteral("Fatura Kalemleri Giriş ve Düzenleme"));
    setWindowFlag(Qt::WindowMaximizeButtonHint, true);
    BitBtn1 = FormParts::button(this, "BitBtn1", QStringLiteral("Ka&ydet"));
    BitBtn2 = FormParts::button(this, "BitBtn2", QStringLiteral("&Kapat"));
    mark = new RecordMark(this);
    PageControl1 = new QTabWidget(this);
    PageControl1->setObjectName(QStringLiteral("PageControl1"));
    buildLineTabs();
    buildListTabs();

    auto *buttons = new QHBoxLayout;
    buttons->addWidget(mark);
    buttons->addStretch();
    buttons->addWidget(BitBtn1);
    buttons->addWidget(BitBtn2);
    auto *l = new QVBoxLayout(this);
    l->addWidget(PageControl1, 1);
    l->addLayout(buttons);
    sizeToScreen(1180, 720);

    connect(BitBtn1, &QPushButton::clicked, this, &TfrmInvoiceLine::BitBtn1Click);
    connect(BitBtn2, &QPushButton::clicked, this, &QDialog::reject);
}

TfrmInvoiceLine::~TfrmInvoiceLine() = default;

// Creates the editors of the three line tabs from their Box lists and binds each one to its field.
// Adding a field normally means adding a list entry; code here changes only when another method
// needs a pointer to the new box.
void TfrmInvoiceLine::buildLineTabs()
{
    EntryBinder &b = binder();
    // One counter runs through all three tabs, so generated names do not repeat. It starts at 20
    // to stay clear of the fixed names, the highest of which is DBEdit16.
    int numbered = 20;
    auto tab = [&](const QString &title, const QList<Box> &boxes) {
        auto *scroll = new QScrollArea(PageControl1);
        scroll->setWidgetResizable(true);
        auto *page = new QWidget;
        FieldGrid g(page, 2);
        for (const Box &box : boxes) {
            // An unnamed box takes a number here even when its kind does not use the name. After
            // amount to quantity take 21 to 24, the unit box keeps DBEdit6 and its name box
            // becomes Edit25; the next box, unnamed, becomes DBEdit26 with Edit27. MDhsCodeStr
            // draws 33 for a name it never uses and ends up as EditMD34. Inserting an entry
            // therefore shifts the generated names after it, so a name that other code refers to
            // must be a fixed one.
            const QString name = box.editName.isEmpty() ? QStringLiteral("DBEdit%1").arg(++numbered) : box.editName;
            switch (box.kind) {
            case Box::Plain:
                g.add(box.caption, b.field(page, name, box.field, EntryBinder::Upper));
                break;
            case Box::Flag:
                // The grid's caption cell stays empty because the check box carries the text.
                g.add(QString(), b.checkBox(page, QStringLiteral("DBCheckBox%1").arg(++numbered), box.caption, box.field));
                break;
            case Box::Calculated: {
                QLineEdit *e = FormParts::infoBox(page, QStringLiteral("EditMD%1").arg(++numbered));
                b.bind(e, box.field);
                g.add(box.caption, e);
                break;
            }
            case Box::Code: {
                auto *c = new CodeBox(box.pick, page);
                c->setNames(name, box.buttonName, QStringLiteral("Edit%1").arg(++numbered));
                // The binding goes to the edit inside the CodeBox, so the record holds the code;
                // the name shown beside it is refreshed separately in formShow.
                b.bind(c->edit(), box.field, EntryBinder::Text, EntryBinder::Upper);
                g.add(box.caption, c);
                const QString f = box.field;
                // The members are assigned by field name. If a field is renamed in the Box list
                // but not here, its pointer is not set, and formShow uses several of them without
                // a check.
                if (f == u"unit")
                    cbUnit = c;
                else if (f == u"businessUnitCodeSent")
                    cbBusinessUnitSent = c;
                else if (f == u"businessUnitCodeReceived")
                    cbBusinessUnitReceived = c;
                else if (f == u"statisticalUoM")
                    cbStatisticalUoM = c;
                else if (f == u"coo")
                    cbCoo = c;
                else if (f == u"orderType")
                    cbOrderType = c;
                else if (f == u"addFUnitDelivery")
                    cbUnitDelivery = c;
                else if (f == u"IPRUNITDELIVERY")
                    cbIprUnit = c;
                else if (f == u"shippingPurpose")
                    cbShippingPurpose = c;
                break;
            }
            }
        }
        // setWidget makes the page a child of the scroll area, which then owns it. This also puts
        // the boxes under the dialog, where findChild below can reach them.
        scroll->setWidget(page);
        PageControl1->addTab(scroll, title);
    };
    tab(QStringLiteral("Fatura Kalemleri"), firstTab());
    tab(QStringLiteral("Fatura Kalemleri 2"), secondTab());
    tab(QStringLiteral("IMEI Bilgileri"), imeiTab());
    // Works only after the first tab has been added; formShow later locks this box for invoices
    // that come from the customer.
    edtLineNo = findChild<QLineEdit *>(QStringLiteral("DBEdit1"));
}

// Creates the four child lists and says how each opens a row. The openRow functions capture the
// dialog and read the invoice type when they are called, because the header is still empty at this
// point and is filled by formShow. Whether permission rows can be opened is asked here once, so an
// opener registered after the dialog is built goes unnoticed.
void TfrmInvoiceLine::buildListTabs()
{
    // Bonded-warehouse unloading rows.
    auto *bwhPage = new QWidget(PageControl1);
    bwh = new ChildList(DM1->query(QStringLiteral("AQVLQ_BWH")),
                        {QStringLiteral("VLQ_BWH"), QStringLiteral("InvoiceLineID"), QStringLiteral("deleted"), bwhColumns()},
                        QStringLiteral("DBGrid1"), bwhPage);
    const ChildListBox bwhBox = bwh->makeBox(bwhPage, {QStringLiteral("Antrepo Tahliye Bilgileri"), "BitBtn6", "BitBtn7",
                                                      "BitBtn8", "CheckBox1"});
    (new QVBoxLayout(bwhPage))->addWidget(bwhBox.group);
    // The window creates no BWH rows; a deleted one is restored through "Güncelle".
    bwhBox.newButton->hide();
    bwhBox.deleteButton->hide();
    // The flag for a new row is ignored and YeniKayit is fixed to false, in line with the hidden
    // New button. The location is put in DM1 before the window is constructed.
    bwh->openRow = [this](bool) {
        DM1->bwhLokasyon = QStringLiteral("invoiceline");
        TfrmBWH f(this);
        f.YeniKayit = false;
        f.setWindowTitle(EntryDialog::direction(invoice.invoiceType) + QStringLiteral(" Antrepoya Giriş Bilgileri Güncelleme"));
        execModal(f);
    };
    PageControl1->addTab(bwhPage, QStringLiteral("Antrepo Tahliye Bilgileri"));

    // Permissions and the line's additional fields.
    auto *permPage = new QWidget(PageControl1);
    permissions = new ChildList(DM1->query(QStringLiteral("AQVLQ_PermissionInformation")),
                                {QStringLiteral("VLQ_PermissionInformation"), QStringLiteral("InvoiceLineID"),
                                 QStringLiteral("deleted"), permissionColumns()},
                                QStringLiteral("DBGrid2"), permPage);
    BitBtnExcel = FormParts::button(permPage, "BitBtn15", QStringLiteral("Excel'e Çıkar"));
    QWidget *permBox =
        permissions->makeBox(permPage, {QStringLiteral("İzin Bilgileri"), "BitBtn3", "BitBtn4", "BitBtn5", "CheckBox2"}).group;
    // Adds the Excel button to the first entry of the group's layout. That entry must itself be a
    // layout; for a plain widget layout() would return null, so a change to the order inside
    // makeBox has to be matched here.
    permBox->layout()->itemAt(0)->layout()->addWidget(BitBtnExcel);
    // The permission record window is a window of a later build.
    permissions->opensRows = WindowRegistry::hasOpener(QStringLiteral("TfrmPermissionInformation"));
    // The argument is true when a deleted row is to be restored and false when a row is to be
    // deleted.
    permissions->question = [](bool restoring) {
        return restoring ? QStringLiteral("Geri mi almak istiyorsunuz ?") : QStringLiteral("Silmek istiyormusunuz ?");
    };
    permissions->openRow = [this](bool isNew) {
        // The registry opens the window by name and receives just the parent, so the new-row flag
        // and the title travel through DM1 and must be set before the call.
        DM1->AcilanYeniKayit = isNew;
        DM1->AcilanBaslik = EntryDialog::direction(invoice.invoiceType) + QStringLiteral(" İzin Bilgileri ")
                          + EntryDialog::modeWord(isNew);
        WindowRegistry::open(QStringLiteral("TfrmPermissionInformation"), this);
    };
    lineFields = new ChildList(DM1->query(QStringLiteral("AQVLQ_InvLineAdditionalFields")),
                               {QStringLiteral("VLQ_InvLineAdditionalFields"), QStringLiteral("InvoiceLineID"),
                                QStringLiteral("deleted"),
                                {{"type", QStringLiteral("Tipi")}, {"value", QStringLiteral("Değeri")}}},
                               QStringLiteral("DBGrid3"), permPage);
    QWidget *fieldsBox = lineFields
                             ->makeBox(permPage, {QStringLiteral("Fatura Satırları  Ek Bilgileri"), "BitBtn9", "BitBtn10",
                                                  "BitBtn11", "CheckBox3", QStringLiteral("Silinenleride Göster")})
                             .group;
    lineFields->openRow = [this](bool isNew) {
        TfrminvLineAdditionalFields f(this);
        f.YeniKayit = isNew;
        execModal(f);
    };
    auto *permLayout = new QVBoxLayout(permPage);
    permLayout->addWidget(permBox, 3);
    permLayout->addWidget(fieldsBox, 2);
    PageControl1->addTab(permPage, QStringLiteral("İzin Bilgileri && Ek Bilgiler"));
    connect(BitBtnExcel, &QPushButton::clicked, this, &TfrmInvoiceLine::exportPermissions);

    // Documents: listed while their tab is shown.
    auto *docPage = new QWidget(PageControl1);
    documents = new ChildList(DM1->query(QStringLiteral("AQVLQ_KalemBelgeler")),
                              {QStringLiteral("VLQ_KalemBelgeler"), QStringLiteral("InvoiceLineID"), QString(),
                               documentColumns(), false},
                              QStringLiteral("DBGrid4"), docPage);
    (new QVBoxLayout(docPage))
        ->addWidget(documents->makeBox(docPage, {QStringLiteral("Fatura Kalem Belgeleri"), "BitBtn12", "BitBtn13", "BitBtn14"})
                        .group);
    documents->openRow = [this](bool isNew) {
        TfrmFaturaKalemBelgeGir f(this);
        f.YeniKayit = isNew;
        execModal(f);
    };
    // The index comes from addTab, here 5 after three line tabs, the unloading tab and the
    // permission tab. Adding a further tab before this one needs no change in the handler below.
    const int docTab = PageControl1->addTab(docPage, QStringLiteral("Fatura Kalem Belgeleri"));
    connect(PageControl1, &QTabWidget::currentChanged, this, [this, docTab](int index) {
        // A line that was never saved has no id to attach documents to.
        try {
            // Switching to another tab passes false as the first argument, as does a line without
            // an id, so the documents are requested for this tab alone.
            documents->open(index == docTab && lineId() > 0, lineId());
        } catch (const std::exception &e) {
            // Caught here so that a failed query is shown to the user and does not escape through
            // Qt's signal delivery.
            showError(e);
        }
    });
}

// Gives the id under which child rows are looked up, or 0 when the dataset is closed, has no
// current row or is still inserting. Callers treat 0 as "no line yet"; in the insert state the
// field is not read at all.
int TfrmInvoiceLine::lineId() const
{
    const Dataset &d = dataset();
    if (!d.isOpen() || d.currentRow() < 0 || d.state() == Dataset::State::Insert)
        return 0;
    return d.field(QStringLiteral("InvoiceLineID")).toInt();
}

// Prepares the window in a fixed order: header, record, child lists, then the restrictions. The
// header comes first because the presets of a new line need the invoice id, and the restrictions
// come last so that they act on the finished widgets.
void TfrmInvoiceLine::formShow()
{
    PageControl1->setCurrentIndex(0);
    for (ChildList *l : {permissions, bwh, lineFields, documents})
        l->restoreLayout();
    // Edit has already looked up the header through the line's id, and the invoice dataset may be
    // standing on a different invoice then. In the other case the focused invoice is used, and
    // without an open dataset and a current row the header keeps its defaults.
    if (!m_byId) {
        const Dataset &inv = DM1->query(QStringLiteral("AQVLQ_Invoice"));
        if (inv.isOpen() && inv.currentRow() >= 0) {
            invoice.found = true;
            invoice.invoiceId = inv.field(QStringLiteral("InvoiceID")).toInt();
            invoice.invoiceNo = inv.text(QStringLiteral("InvoiceNo"));
            invoice.invoiceType = inv.text(QStringLiteral("InvoiceType"));
            invoice.fromCustomer = inv.boolean(QStringLiteral("fromCustomer"));
        }
    }
    if (YeniKayit) {
        // The presets are worked out from the invoice id and the highest line number read for that
        // invoice from the database, so both depend on the header read above.
        beginRecord(true, InvoiceRules::newLinePresets(invoice.invoiceId,
                                                       InvoiceRules::highestLineNo(DM1->TovanDB, invoice.invoiceId)));
        cbUnit->clearName();
        TablolariAc(false);
    } else {
        // The record is started before the names are refreshed, since each name is looked up from
        // the code in its box.
        beginRecord(false);
        TablolariAc(true);
        for (CodeBox *c : {cbUnit, cbStatisticalUoM, cbBusinessUnitSent, cbBusinessUnitReceived, cbCoo, cbIprUnit, cbOrderType})
            c->refreshName();
    }
    mark->setFromCustomer(invoice.fromCustomer);
    if (invoice.fromCustomer) {
        BitBtn2->setEnabled(true);
        DBEditDuzenlenebilir(edtLineNo, false);
    }
    if (DM1->FormOnlyInfo && m_byId) {
        // Reached for a line opened through Edit. The names listed are those the information mode
        // keeps, which is why these boxes have fixed names in firstTab. The permission list is
        // left out of the braces and set read-only by its own call.
        readOnlyView(QStringLiteral("DBEdit6;DBEdit13;DBEdit14;DBEdit15;DBEdit16;DBEdit9;Button3;Button1;Button4;Button5;"
                                    "BitBtn5;BitBtn4;BitBtn3;BitBtn2;BitBtn1;CheckBox2;CheckBox2;cxDBNavigator;"),
                     {bwh, lineFields}, BitBtn2);
        permissions->setReadOnlyView(true);
        // Comes after the read-only steps so that the grid ends up enabled and its rows can still
        // be looked through.
        permissions->grid()->setEnabled(true);
    } else if (DM1->FormOnlyInfo) {
        // A line of an invoice opened for information (no lock taken): nothing
        // of it can be changed, its permission rows included.
        permissions->opensRows = false; // the permission window does not follow the information mode
        readOnlyView(QString(), {bwh, lineFields, permissions}, BitBtn2);
        permissions->grid()->setEnabled(true);
    }
    // The origin of a line that has one is changed only by the full-rights user.
    if (!dataset().text(QStringLiteral("coo")).trimmed().isEmpty() && DM1->SuperKullanici != 1) {
        // A value of blanks alone counts as no origin and leaves the box open. The edit and its
        // pick button are both disabled because either could bring in another code. This runs
        // after the information-mode branches, so it has the last word on these two widgets.
        cbCoo->edit()->setEnabled(false);
        cbCoo->button()->setEnabled(false);
    }
}

// Opens or closes the three lists that belong to the line for its current id. The documents are
// left out because they follow their own tab.
void TfrmInvoiceLine::TablolariAc(bool state)
{
    const int id = lineId();
    for (ChildList *l : {permissions, bwh, lineFields})
        l->open(state, id);
}

// Leaves the dialog open when saveRecord reports failure, so the user can correct the entry and
// try again.
void TfrmInvoiceLine::BitBtn1Click()
{
    if (!saveRecord())
        return;
    Ports::dialogs().information(QStringLiteral("Bilgiler Kaydedildi..."));
    try {
        // A line that was new had no id when formShow ran, so its lists are opened with the saved
        // one now. An error here is shown but does not stop the dialog from being accepted,
        // because the record itself is already stored.
        TablolariAc(true);
    } catch (const std::exception &e) {
        showError(e);
    }
    accept();
}

// The layouts are stored in a first pass, so each is taken from a grid whose list has not been
// closed yet. The documents are included even though TablolariAc does not handle them.
void TfrmInvoiceLine::formClose()
{
    for (ChildList *l : {permissions, bwh, lineFields, documents})
        l->storeLayout();
    for (ChildList *l : {permissions, bwh, lineFields, documents})
        l->close();
}

void TfrmInvoiceLine::exportPermissions()
{
    const QString suggested = QStringLiteral("IzinData_") + invoice.invoiceNo + u'_'
                            + dataset().field(QStringLiteral("line_No")).toString() + QStringLiteral(".xlsx");
    const QString file = Ports::files().saveFile(QStringLiteral("İzin Bilgileri Excel'e Çıkar"), suggested,
                                                 QStringLiteral("*.xlsx|*.xlsx"));
    // An empty name means the user cancelled, so nothing is written and no message appears.
    if (file.isEmpty())
        return;
    try {
        TExcel x;
        x.Folder = file;
        ExcExport(x, *permissions->grid());
    } catch (const ExcelHatasi &e) {
        // Returning here keeps the success message below from following a failed export.
        Ports::dialogs().error(e.text());
        return;
    }
    Ports::dialogs().information(QStringLiteral("BİLGİ: Dosyanız ") + file + QStringLiteral(" adıyla kaydedilmiştir."));
}

// Shows one line for information, outside its invoice window. OrderNo is used as the line's id,
// both to open the record and to find its invoice. Any EditType other than "info" does nothing,
// and the result is 0 in every case, so a caller cannot tell from it whether the line was shown.
int TfrmInvoiceLine::Edit(const QString &EditType, const QString &TransType, int OrderNo, const QString &FormCaption)
{
    Q_UNUSED(TransType)
    if (EditType != u"info")
        return 0;
    TfrmInvoiceLine f(QApplication::activeWindow());
    f.setWindowTitle(FormCaption);
    f.YeniKayit = false;
    // Makes formShow keep the header set below instead of reading the focused invoice, and choose
    // the variant of the information mode meant for this entry.
    f.m_byId = true;
    DM1->FormOnlyInfo = true;
    try {
        // A line that is not found is turned into a DbError without text, so it shares the cleanup
        // below but shows no message; a database error with text is reported.
        if (!openById(lineQuery(), OrderNo))
            throw DbError(QString());
        f.invoice = InvoiceRules::invoiceOfLine(OrderNo);
    } catch (const DbError &e) {
        DM1->FormOnlyInfo = false;
        if (!e.text().isEmpty())
            Ports::dialogs().error(e.text());
        return 0;
    }
    execModal(f);
    // The flag is shared by other windows through DM1, so it is cleared once the dialog has
    // closed, just as on the DbError path; left on, windows opened later would still see the
    // information mode.
    DM1->FormOnlyInfo = false;
    return 0;
}
