/*
 * Runs the invoice entry window: a header of bound boxes above lists of lines, partners, costs and
 * additional fields. Edit loads an invoice into the shared AQVLQ_Invoice dataset and shows the
 * window; formShow then starts the record, applies the rules of the invoice type and opens the
 * lists by invoice id. YeniKayit separates a record not yet saved from a stored one and decides
 * about locks, lists and commands. The DM1 object carries the state shared with other windows,
 * such as FormOnlyInfo and the record ids, so these must be set before a window opens.
 */
#include "invoices/formInvoice.h"

#include "core/datamodule.h"
#include "core/entry/childlist.h"
#include "core/entry/codebox.h"
#include "core/entry/fieldgrid.h"
#include "core/entry/radiogroup.h"
#include "core/fonksiyonlar.h"
#include "core/formayar.h"
#include "core/locks/kilityonetimi.h"
#include "core/ports/ports.h"
#include "core/windows/windowregistry.h"
#include "invoices/formInvoiceLine.h"
#include "invoices/formInvoiceSubRecords.h"
#include "invoices/formparts.h"
#include "invoices/invoice_rules.h"
#include "invoices/invoicechecks.h"
#include "invoices/tariffcheck.h"
#include "core/fonksiyonlar_db.h"
#include "core/xlsx/texcel.h"
#include "core/ports/openwritten.h"

#include <QApplication>
#include <QCheckBox>
#include <QFileInfo>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QScreen>
#include <QScrollArea>
#include <QSplitter>
#include <QTableView>
#include <QTimer>
#include <QUuid>
#include <QVBoxLayout>

namespace {
// The one invoice dataset that the window, its reports and the static Edit work on. It belongs to
// DM1 and outlives the window.
Dataset &invoiceQuery() { return DM1->query(QStringLiteral("AQVLQ_Invoice")); }

// The number n names the code box, its button and its name box alike: 3 gives DBEditKod3, Button3
// and Edit3. Each call in one window therefore needs its own number.
CodeBox *codeBox(QWidget *parent, const PickDefinition &definition, int n)
{
    auto *c = new CodeBox(definition, parent);
    c->setNames(QStringLiteral("DBEditKod%1").arg(n), QStringLiteral("Button%1").arg(n), QStringLiteral("Edit%1").arg(n));
    return c;
}

// Some of these names are used elsewhere in the window: the styler in buildLists looks for hsCode,
// MDhsCodeStr, coo and MDcooStr, and problemTariffSheet names its columns by field. A renamed
// field has to be changed there too.
QList<GridColumn> lineColumns()
{
    return {{"line_No"},
            {"itemNo"},
            {"hsCode", QStringLiteral("HVT G.T.İ.P No")},
            {"MDhsCodeStr", QStringLiteral("MD G.T.İ.P No")},
            {"itemDesc"},
            {"quantity"},
            {"amount"},
            {"coo"},
            {"MDcooStr"},
            {"cooNameStr"},
            {"gWeight"},
            {"nWeight"},
            {"lineFOCFlag"},
            {"unit"},
            {"UnitPrice"},
            {"statisticalQuantity"},
            {"statisticalUoM"},
            {"delNoteNo"},
            {"delNoteLineNo"},
            {"delNoteDate"},
            {"orderNo"},
            {"orderLineNo"},
            {"orderDate"},
            {"sapSDDocument"},
            {"sapBusProducer"},
            {"serialNumber"},
            {"addFUnitDelivery"},
            {"addFConversationFactor"},
            {"ENGINENUMBER"},
            {"VINNUMBER"},
            {"COMMISSIONNUMBER"},
            {"PRODUCTIONNUMBER"},
            {"businessUnitCodeSent"},
            {"businessUnitCodeReceived"}};
}

QList<GridColumn> partnerColumns()
{
    return {{"partnerTypeStr"}, {"addrNo"},    {"addrName"},        {"addrSreet"}, {"addrCity"},
            {"addrCtry"},       {"addrState"}, {"addrZip"},         {"addrRelationStr"}};
}
} // namespace

// Builds the widgets and connections only; the record is not read until formShow. The header and
// the lists must exist before that, since formShow and typeRules use their members without testing
// them.
TfrmInvoice::TfrmInvoice(QWidget *owner) : EntryDialog(invoiceQuery(), owner)
{
    setObjectName(QStringLiteral("frmInvoice"));
    setWindowTitle(QStringLiteral("Fatura Giriş&Güncelleme"));
    setWindowFlag(Qt::WindowMaximizeButtonHint, true);

    // Tool bar.
    BitBtn1 = FormParts::button(this, "BitBtn1", QStringLiteral("Ka&ydet"));
    BitBtn2 = FormParts::button(this, "BitBtn2", QStringLiteral("&Kapat"));
    AdvGlowButtonMesaj = FormParts::button(this, "AdvGlowButtonMesaj", QStringLiteral("Mesaj Göster"));
    AdvGlowButtonBelgeler = FormParts::button(this, "AdvGlowButtonBelgeler", QStringLiteral("Fatura Belgeler"));
    AdvGlowButtonHizli = FormParts::button(this, "AdvGlowButtonHizli", QStringLiteral("&Hızlı Güncelleme"));
    BitBtnIzinKopyala = FormParts::button(this, "BitBtnIzinKopyala", QStringLiteral("İzin Kopyala"));
    BitBtnIzin = FormParts::button(this, "BitBtnIzin", QStringLiteral("İzin"));
    BitBtnMDKontrol = FormParts::button(this, "BitBtnMDKontrol", QStringLiteral("M&D Kontrol"));
    BitBtnSorunluGtip = FormParts::button(this, "BitBtnSorunluGtip", QStringLiteral("&Sorunlu GTIP'ler"));
    BitBtnSorunluGtipXls = FormParts::button(this, "BitBtnSorunluGtipXls", QStringLiteral("Sorunlu GTIP'ler"));
    // The two lists share a caption; the tips tell the text file from the spreadsheet.
    BitBtnSorunluGtip->setToolTip(QStringLiteral("Sorunlu GTIP listesi (metin dosyası)"));
    BitBtnSorunluGtipXls->setToolTip(QStringLiteral("Sorunlu GTIP listesi (Excel dosyası)"));
    BitBtnFaturaNoDegistir =
        FormParts::button(this, "BitBtnFaturaNoDegistir", QStringLiteral("Fatura No <-> ERP Fatura No Değiştir"));
    AdvGlowButtonCikis = FormParts::button(this, "AdvGlowButtonCikis", QStringLiteral("Çıkış"));
    mark = new RecordMark(this);
    // The commands in two rows, so that the window fits a laptop screen.
    auto *tools = new QHBoxLayout;
    for (QPushButton *b : {BitBtn1, BitBtn2, AdvGlowButtonMesaj, AdvGlowButtonBelgeler, AdvGlowButtonHizli,
                           BitBtnIzinKopyala})
        tools->addWidget(b);
    tools->addStretch();
    tools->addWidget(mark);
    tools->addWidget(AdvGlowButtonCikis);
    auto *tools2 = new QHBoxLayout;
    for (QPushButton *b : {BitBtnIzin, BitBtnMDKontrol, BitBtnSorunluGtip, BitBtnSorunluGtipXls, BitBtnFaturaNoDegistir})
        tools2->addWidget(b);
    tools2->addStretch();

    // These windows are opened by class name through the registry. A button whose class has no
    // opener registered is disabled here; formShow can disable some of them further but does not
    // enable any of these again.
    AdvGlowButtonMesaj->setEnabled(WindowRegistry::hasOpener(QStringLiteral("TfrmMesajGoster")));
    AdvGlowButtonHizli->setEnabled(WindowRegistry::hasOpener(QStringLiteral("TfrmQuickUpdate")));
    BitBtnIzinKopyala->setEnabled(WindowRegistry::hasOpener(QStringLiteral("TfrmPermissionCopy")));
    BitBtnIzin->setEnabled(WindowRegistry::hasOpener(QStringLiteral("TfrmPermissionExcel")));

    m_header = new QScrollArea(this);
    m_header->setObjectName(QStringLiteral("ScrollBox1"));
    m_header->setWidgetResizable(true);
    auto *headerArea = new QWidget;
    // The layout goes onto headerArea before setWidget, because QScrollArea does not show a widget
    // whose layout is set afterwards.
    buildHeader(headerArea);
    m_header->setWidget(headerArea);

    auto *listsArea = new QWidget(this);
    buildLists(listsArea);

    auto *split = new QSplitter(Qt::Vertical, this);
    split->addWidget(m_header);
    split->addWidget(listsArea);
    // The stretch factors share out later changes of height at 3 to 2, while setSizes gives the
    // starting heights.
    split->setStretchFactor(0, 3);
    split->setStretchFactor(1, 2);
    split->setSizes({520, 420});

    auto *l = new QVBoxLayout(this);
    l->addLayout(tools);
    l->addLayout(tools2);
    l->addWidget(split, 1);

    sizeToScreen(1400, 942);

    connect(BitBtn1, &QPushButton::clicked, this, &TfrmInvoice::BitBtn1Click);
    // Both closing buttons go through reject, so neither saves the record by itself.
    connect(BitBtn2, &QPushButton::clicked, this, &QDialog::reject);
    connect(AdvGlowButtonCikis, &QPushButton::clicked, this, &QDialog::reject);
    connect(AdvGlowButtonMesaj, &QPushButton::clicked, this, [this] {
        if (YeniKayit)
            return;
        // The message window is opened with a class name only, so the invoice it belongs to is
        // handed over in DM1 before the call. An invoice without a saved row has nothing to hand
        // over and returns above.
        DM1->RelationType = QStringLiteral("INV");
        DM1->RelationRecordId = invoiceId();
        openByRegistry(QStringLiteral("TfrmMesajGoster"));
    });
    connect(AdvGlowButtonBelgeler, &QPushButton::clicked, this, [this] {
        // The documents hang off a saved invoice: refused before its first save.
        if (YeniKayit || invoiceId() <= 0) {
            Ports::dialogs().error(QStringLiteral("HATA: Fatura belgeleri fatura kaydedildikten sonra girilebilir."));
            return;
        }
        TfrmFaturaBelgeler f(this);
        execModal(f);
    });
    connect(AdvGlowButtonHizli, &QPushButton::clicked, this, &TfrmInvoice::quickUpdateClick);
    connect(BitBtnMDKontrol, &QPushButton::clicked, this, [this] { writeCheck(false); });
    connect(BitBtnSorunluGtip, &QPushButton::clicked, this, [this] { writeCheck(true); });
    connect(BitBtnSorunluGtipXls, &QPushButton::clicked, this, &TfrmInvoice::problemTariffSheet);
    connect(BitBtnFaturaNoDegistir, &QPushButton::clicked, this, &TfrmInvoice::swapErpNumber);
    connect(BitBtnIzinKopyala, &QPushButton::clicked, this, [this] { openByRegistry(QStringLiteral("TfrmPermissionCopy")); });
    connect(BitBtnIzin, &QPushButton::clicked, this, [this] { openByRegistry(QStringLiteral("TfrmPermissionExcel")); });
    // A change of the invoice type rewrites the fields that depend on it, hence the argument true.
    // Other fields pass without effect. For a saved invoice formShow has disabled the radio group,
    // so this matters while a new one is entered.
    connect(&binder(), &EntryBinder::edited, this, [this](const QString &field) {
        if (field.compare(QStringLiteral("InvoiceType"), Qt::CaseInsensitive) == 0)
            typeRules(true);
    });
}

TfrmInvoice::~TfrmInvoice() = default;

// Creates the boxes with the lambdas below, each bound to a dataset field as it is made, and
// places them in titled groups. Labels are kept only where typeRules later enables or disables the
// box together with its label.
void TfrmInvoice::buildHeader(QWidget *area)
{
    EntryBinder &b = binder();
    // One counter numbers all plain boxes in the order of creation: InvoiceNo is DBEdit1,
    // InvoiceDate DBEdit2, invGUID DBEdit3. A box inserted in the middle shifts the object names
    // of all that follow.
    int n = 0;
    auto text = [&](const char *field, EntryBinder::Options o = EntryBinder::Upper) {
        return b.field(area, QStringLiteral("DBEdit%1").arg(++n), QString::fromLatin1(field), o);
    };
    auto date = [&](const char *field) {
        return b.lineEdit(area, QStringLiteral("DBEdit%1").arg(++n), QString::fromLatin1(field), EntryBinder::Date);
    };
    // Makes a box display-only. Besides keeping the cursor out, the NoFocus policy is what the
    // width loop at the end of this method uses to recognise these boxes.
    auto fixed = [&](QLineEdit *e) {
        e->setReadOnly(true);
        e->setFocusPolicy(Qt::NoFocus);
        QPalette p = e->palette();
        p.setColor(QPalette::Base, FormRenk::InfoBk);
        e->setPalette(p);
        return e;
    };

    // Invoice.
    auto *gInvoice = FormParts::group(area, "GroupBoxFatura", QStringLiteral("Fatura"));
    FieldGrid fi(gInvoice, 2);
    edtInvoiceNo = text("InvoiceNo");
    edtInvoiceDate = date("InvoiceDate");
    edtGUID = text("invGUID");
    fi.add(QStringLiteral("Fatura No"), edtInvoiceNo);
    fi.add(QStringLiteral("Fatura Tarihi"), edtInvoiceDate);
    fi.add(QStringLiteral("Fatura GUID"), edtGUID, 2);
    fi.add(QStringLiteral("Fatura Gönderim Tarihi"),
           fixed(b.lineEdit(area, QStringLiteral("DBEdit%1").arg(++n), "customsDate", EntryBinder::DateTime)));
    fi.add(QStringLiteral("Fatura Geliş Zamanı"),
           fixed(b.lineEdit(area, QStringLiteral("DBEdit%1").arg(++n), "messageTime", EntryBinder::DateTime)));
    fi.add(QStringLiteral("Şirket Kodu"), fixed(text("company")));
    fi.add(QStringLiteral("Üretim Yeri"), fixed(text("plant")));
    // The captions and the stored codes are paired by position, so the first button writes IM and
    // the second EX.
    DBRadioGroup1 = b.radioGroup(area, "DBRadioGroup1", QStringLiteral("Fatura Tipi   <InvoiceType>"),
                                 {QStringLiteral("IM - İthalat Faturası"), QStringLiteral("EX - İhracat Faturası")},
                                 {"IM", "EX"}, "InvoiceType");
    fi.add(QString(), DBRadioGroup1, 2);

    // Amounts.
    auto *gAmounts = FormParts::group(area, "GroupBoxTutar", QStringLiteral("Tutarlar"));
    FieldGrid fa(gAmounts, 1);
    fa.add(QStringLiteral("Fatura Mal Tutarı"), text("totAmount"));
    edtGrossAmount = text("grossAmount");
    fa.add(QStringLiteral("Fatura Top Tutarı FOB"), edtGrossAmount);
    fa.add(QStringLiteral("Fatura İnd. Tutarı"), text("discount"));
    cbCurrency = codeBox(area, {QStringLiteral("Kullanılacak Döviz"), QStringLiteral("DOVIZCINSLERI"), QStringLiteral("KODU,ADI")}, 1);
    // Only the code is bound to the dataset. The name beside it is not a field of the invoice and
    // has to be brought up to date with refreshName or clearName, as formShow and typeRules do.
    b.bind(cbCurrency->edit(), "currency", EntryBinder::Text, EntryBinder::Upper);
    fa.add(QStringLiteral("Döviz"), cbCurrency);
    auto *flags = new QWidget(area);
    auto *flagsLayout = new QHBoxLayout(flags);
    flagsLayout->setContentsMargins(0, 0, 0, 0);
    flagsLayout->addWidget(b.checkBox(flags, "DBCheckBox1", QStringLiteral("Bedelsiz"), "focFlag"));
    flagsLayout->addWidget(b.checkBox(flags, "DBCheckBox2", QStringLiteral("El  ile"), "manuelInvoice"));
    flagsLayout->addStretch();
    fa.add(QString(), flags);

    // Weights and transport.
    auto *gWeights = FormParts::group(area, "GroupBoxAgirlik", QStringLiteral("Ağırlık ve Taşıma"));
    FieldGrid fw(gWeights, 2);
    edtGWeight = text("gWeight");
    edtNWeight = text("nWeight");
    edtPackages = text("numberOfPackages");
    fw.add(QStringLiteral("Bürüt Ağırlik"), edtGWeight);
    fw.add(QStringLiteral("Net Ağırlık"), edtNWeight);
    fw.add(QStringLiteral("Kap Adeti"), edtPackages);
    fw.newRow();
    fw.add(QStringLiteral("Konşimento"), text("billOfLading"));
    fw.add(QStringLiteral("Konşimento Tarihi"), text("billOfLadingDate"));
    fw.add(QStringLiteral("Ara Konşimento"), text("houseBillOfLading"));
    fw.add(QStringLiteral("Ara Konşimento Tarihi"), text("houseBillOfLadingDate"));

    // Operation group and incoterm.
    auto *gTerms = FormParts::group(area, "GroupBoxTeslim", QStringLiteral("Operasyon ve Teslim"));
    FieldGrid ft(gTerms, 1);
    cbOperationGroup = codeBox(area, {QStringLiteral("Operasyon Grupları"), QStringLiteral("VLQ_OPERASYONGRUPLARI"),
                                      QStringLiteral("KODU,ADI")}, 2);
    b.bind(cbOperationGroup->edit(), "operationGroup", EntryBinder::Text, EntryBinder::Upper);
    // Kept because typeRules colours this label red when the group can be entered.
    m_operationGroupLabel = ft.add(QStringLiteral("Operayon Grubu"), cbOperationGroup);
    cbIncoterm = codeBox(area, {QStringLiteral("Teslim Şekilleri"), QStringLiteral("TESLIMSEKILLERI"), QStringLiteral("KODU,ADI")}, 3);
    b.bind(cbIncoterm->edit(), "incotermCode", EntryBinder::Text, EntryBinder::Upper);
    ft.add(QStringLiteral("Teslim Şekli"), cbIncoterm);
    ft.add(QStringLiteral("Teslim Yeri"), text("incotermDesc"));

    // Process-based fields.
    auto *gProcess = FormParts::group(area, "GroupBoxSurec", QStringLiteral("Süreç Bazlı Fatura Bilgileri"));
    FieldGrid fp(gProcess, 2);
    fp.add(QStringLiteral("Tedarik Dışı YM"), text("pBFadditionalCosts"));
    fp.add(QStringLiteral("Ted. Dışı Bedelsiz YM"), text("pBFadditionalCostsFOC"));
    fp.add(QStringLiteral("Konteyner Numarası"), text("pBFContainerNo"));
    fp.add(QStringLiteral("TPS Onay Kodu"), text("pBFtpsApprovalId"));
    fp.add(QStringLiteral("TPS Onay Tarihi"), date("pBFtpsApprovalDate"));
    fp.newRow();
    cbMotType = codeBox(area, {QStringLiteral("Taşıma Aracı Seçimi"), QStringLiteral("TASIMAARACLARI"), QStringLiteral("KODU,ADI")}, 4);
    b.bind(cbMotType->edit(), "pBFMotType", EntryBinder::Text, EntryBinder::Upper);
    fp.add(QStringLiteral("Nakil Araç Türü"), cbMotType, 2);
    cbPreferredBWH = codeBox(area, {QStringLiteral("Tercih Edilen Antrepo"), QStringLiteral("ANTREPOLAR"), QStringLiteral("KODU,ADI")}, 5);
    b.bind(cbPreferredBWH->edit(), "pBFpreferredBWH", EntryBinder::Text, EntryBinder::Upper);
    fp.add(QStringLiteral("Tercih Edilen Antrepo"), cbPreferredBWH, 2);
    cbTradeCountry = codeBox(area, {QStringLiteral("Ticaret Yapılan Ülke"), QStringLiteral("ULKELER"),
                                    QStringLiteral("KODU,ISO_KOD_A2, ADI")}, 6);
    b.bind(cbTradeCountry->edit(), "pBFtradeCountry", EntryBinder::Text, EntryBinder::Upper);
    fp.add(QStringLiteral("Tic.Yap.Ülke"), cbTradeCountry, 2);

    // Export-only.
    auto *gExport = FormParts::group(area, "GroupBoxIhracat", QStringLiteral("İhracat"));
    FieldGrid fx(gExport, 1);
    const QList<QPair<QString, const char *>> exportFields = {
        {QStringLiteral("GTB Takip No"), "pBFAuthorizedInvoiceNumber"},
        {QStringLiteral("Fatura Türü"), "pBFInvoiceType"},
        {QStringLiteral("İptal Edilen Fat.No"), "pBFcancelledInvoiceId"},
        {QStringLiteral("ERP Fatura No"), "INVOICEREFERENCEERP"}};
    // Boxes and labels are appended in step, so that typeRules can pair them by index when it
    // switches the export fields on or off.
    for (const auto &[caption, field] : exportFields) {
        QLineEdit *e = text(field);
        exportOnlyBoxes << e;
        m_exportOnlyLabels << fx.add(caption, e);
    }

    // Certificates.
    auto *gCert = FormParts::group(area, "GroupBoxSertifika", QStringLiteral("Sertifikalar"));
    FieldGrid fc(gCert, 2);
    fc.add(QStringLiteral("ATR No"), text("ATRNO"));
    fc.add(QStringLiteral("ATR Tarihi"), date("ATRTARIHI"));
    fc.add(QString(), b.radioGroup(area, "DBRadioGroup2", QStringLiteral(" ATR Durumu "),
                                   {QStringLiteral("Var"), QStringLiteral("Kopya"), QStringLiteral("Yok")}, {"0", "1", "2"},
                                   "ATRDURUMU"),
           2);
    fc.add(QStringLiteral("EUR.1 No"), text("EUR1NO"));
    fc.add(QStringLiteral("EUR.1 Tarihi"), date("EUR1TARIHI"));

    // Local data.
    auto *gLocal = FormParts::group(area, "GroupBoxYerel", QStringLiteral("Yerel Bilgiler"));
    FieldGrid fl(gLocal, 2);
    // The notes say that these boxes never come from the operating firm.
    auto withNote = [&](QWidget *box, const QString &note) {
        auto *w = new QWidget(area);
        auto *h = new QHBoxLayout(w);
        h->setContentsMargins(0, 0, 0, 0);
        h->addWidget(box, 1);
        auto *n = new QLabel(note, w);
        n->setStyleSheet(QStringLiteral("color:#800000;"));
        h->addWidget(n);
        return w;
    };
    fl.add(QStringLiteral("Banka Yazısı No"), withNote(text("paymentBankLetterNumber"), QStringLiteral("(Bu alan HVT'den gelmez)")), 2);
    fl.add(QStringLiteral("BTB Form No"), text("BTBFormNo"));
    fl.add(QStringLiteral("BTB FormTarihi"), date("BTBFormTarihi"));
    fl.add(QStringLiteral("Ihracatçı Beyan Tipi"), text("IHRBEYANTIPI"));
    fl.add(QStringLiteral("Ihracatçı Beyan No"), text("IHRBEYANNO"));
    fl.add(QStringLiteral("Ihr. Beyan Tarihi"), withNote(date("IHRBEYANTARIHI"), QStringLiteral("(HVT'den gelmez)")), 2);

    // Payment.
    auto *gPayment = FormParts::group(area, "GroupBoxOdeme", QStringLiteral("Ödeme"));
    FieldGrid fo(gPayment, 2);
    cbPaymentType = codeBox(area, {QStringLiteral("Ödeme Şekilleri"), QStringLiteral("ODEMESEKILLERI"), QStringLiteral("KODU,ADI")}, 7);
    b.bind(cbPaymentType->edit(), "paymentType", EntryBinder::Text, EntryBinder::Upper);
    fo.add(QStringLiteral("Ödeme Tipi"), cbPaymentType, 2);
    fo.add(QStringLiteral("Ödeme Tarihi"), date("paymentDate"));
    PickDefinition bank{QStringLiteral("Bankalar"), QStringLiteral("BANKALAR"), QStringLiteral("KODU,ADI,SUBE")};
    // Without a name box there is no name to load, which is why formShow leaves this code box out
    // of its refreshName list.
    bank.nameBox = false;
    cbPaymentBank = codeBox(area, bank, 8);
    b.bind(cbPaymentBank->edit(), "paymentBankCode", EntryBinder::Text, EntryBinder::Upper);
    fo.add(QStringLiteral("Ödeme Banka Kodu"), cbPaymentBank);
    fo.add(QStringLiteral("Öd. Ban. Şb Kod"), text("paymentBankBranchCode"));
    fo.add(QStringLiteral("Ödeme Grup No"), text("paymentGroupNumber"));
    fo.add(QStringLiteral("Ödeme Grup Toplamı"), text("paymentGroupAmount"));

    // Additional header.
    auto *gExtra = FormParts::group(area, "GroupBoxEk", QStringLiteral("Ek Bilgiler"));
    FieldGrid fe(gExtra, 1);
    // Shown but never entered: it is read-only here, and typeRules disables it for every invoice
    // type.
    edtPalletReference = fixed(text("PALLETREFERENCE"));
    m_palletLabel = fe.add(QStringLiteral("Palet Referans Numarası"), edtPalletReference);
    edtShipName = text("SHIPNAME");
    m_shipLabel = fe.add(QStringLiteral("Gemi Adı"), edtShipName);
    fe.add(QStringLiteral("IIKS"), text("IIKS"));

    // The two-column groups give their boxes room for what they hold (an
    // invoice or bill-of-lading number, a date-time) before the wide groups
    // take the spare width.
    const QString sample = QStringLiteral("00.00.0000 00:00:00");
    // Runs after these groups have been filled, since it finds the boxes as their children.
    for (QGroupBox *g : {gInvoice, gWeights, gLocal}) {
        for (QLineEdit *e : g->findChildren<QLineEdit *>()) {
            if (e == edtGUID)
                continue;
            // Widths are measured on the start of the sample: 16 characters for the invoice
            // number, all 19 for display-only boxes, which include the two date-times, and 11 for
            // the rest, enough for a date. The 12 added pixels leave room around the text. The
            // GUID box is skipped because it spans two columns.
            const int chars = e == edtInvoiceNo ? 16 : e->focusPolicy() == Qt::NoFocus ? 19 : 11;
            e->setMinimumWidth(e->fontMetrics().horizontalAdvance(sample.left(chars)) + 12);
        }
    }
    auto *grid = new QGridLayout(area);
    grid->addWidget(gInvoice, 0, 0);
    grid->addWidget(gAmounts, 0, 1);
    grid->addWidget(gWeights, 0, 2);
    grid->addWidget(gTerms, 1, 0);
    grid->addWidget(gProcess, 1, 1, 1, 2);
    grid->addWidget(gExport, 2, 0);
    grid->addWidget(gCert, 2, 1);
    grid->addWidget(gLocal, 2, 2);
    grid->addWidget(gPayment, 3, 0, 1, 2);
    grid->addWidget(gExtra, 3, 2);
    grid->setColumnStretch(0, 4);
    grid->setColumnStretch(1, 4);
    grid->setColumnStretch(2, 3);

    // These are the five boxes that applyHighlights colours. It reads the dataset and not the box,
    // so a colour changes only once the typed value has reached the field.
    for (QLineEdit *e : {edtGWeight, edtNWeight, edtGrossAmount, edtPackages, cbTradeCountry->edit()})
        connect(e, &QLineEdit::editingFinished, this, &TfrmInvoice::applyHighlights);
}

// Sets up four lists that hang off the invoice by InvoiceID. Each gets a dataset, a table
// description and a boxed grid with its buttons, then the callbacks that open its entry window. No
// rows are loaded here; TablolariAc does that.
void TfrmInvoice::buildLists(QWidget *area)
{
    lines = new ChildList(DM1->query(QStringLiteral("AQVLQ_InvoiceLine")),
                          {QStringLiteral("VLQ_InvoiceLine"), QStringLiteral("InvoiceID"), QStringLiteral("line_No, deleted"),
                           lineColumns()},
                          QStringLiteral("DBGrid1"), area);
    fields = new ChildList(DM1->query(QStringLiteral("AQVLQ_InvAdditionalFields")),
                           {QStringLiteral("VLQ_InvAdditionalFields"), QStringLiteral("InvoiceID"), QStringLiteral("deleted"),
                            {{"type"}, {"value"}}},
                           QStringLiteral("DBGrid2"), area);
    costs = new ChildList(DM1->query(QStringLiteral("AQVLQ_InvAddCosts")),
                          {QStringLiteral("VLQ_InvAddCosts"), QStringLiteral("InvoiceID"), QStringLiteral("deleted"),
                           {{"typeStr"}, {"amount"}, {"belgeNo", QStringLiteral("Belge No")}, {"belgeTarihi", QStringLiteral("Belge Tarihi")}}},
                          QStringLiteral("DBGrid3"), area, false);
    partners = new ChildList(DM1->query(QStringLiteral("AQVLQ_Partners")),
                             {QStringLiteral("VLQ_Partners"), QStringLiteral("InvoiceID"), QStringLiteral("deleted"),
                              partnerColumns()},
                             QStringLiteral("DBGrid4"), area);

    QWidget *gPartners = partners->makeBox(area, {QStringLiteral("Muhattaplar <partners>"), "BitBtn10", "BitBtn11",
                                                 "BitBtn12", "CheckBox10", QStringLiteral("Silinenleri de göster"),
                                                 QStringLiteral("Yeni Adres")})
                             .group;
    QWidget *gCosts = costs->makeBox(area, {QStringLiteral("Yan Masraflar <addCosts>"), "BitBtn13", "BitBtn14", "BitBtn15",
                                           "CheckBox13", QString(), QStringLiteral("Yeni"), "LabelYanMasrafSayisi"})
                          .group;
    QWidget *gFields = fields->makeBox(area, {QStringLiteral("Fatura Başlığı Ek Bilgiler <additionalFields>"), "BitBtn16",
                                             "BitBtn17", "BitBtn18", "CheckBox16", QString(), QStringLiteral("Yeni"),
                                             "LabelEkBilgiSayisi"})
                           .group;
    QWidget *gLines = lines->makeBox(area, {QStringLiteral("Fatura Kalemleri"), "BitBtn19", "BitBtn20", "BitBtn21",
                                           "CheckBox19", QStringLiteral("Silinenleride göster"), QStringLiteral("Yeni Satır")})
                          .group;
    // The same report as the BitBtnMDKontrol button. It covers the whole list, not the line under
    // the cursor.
    connect(lines->contextMenu()->addAction(QStringLiteral("M&D Kontrol...")), &QAction::triggered, this,
            [this] { writeCheck(false); });

    // The question about deleting or restoring is built when it is asked, from the number of the
    // line that is current at that moment.
    lines->question = [this](bool restoring) { return InvoiceRules::lineQuestion(lines->dataset().field("line_No"), restoring); };
    lines->openRow = [this](bool isNew) { openLine(isNew); };
    partners->openRow = [this](bool isNew) { openPartner(isNew); };
    costs->openRow = [this](bool isNew) { openCost(isNew); };
    fields->openRow = [this](bool isNew) { openField(isNew); };

    // The master-data columns of the lines against the line's own values.
    lines->delegate()->setStyler([this](int row, int column, QStyleOptionViewItem &opt, bool selected) {
        const GridModel *m = lines->model();
        const QString f = m->fieldAt(column);
        const bool deleted = m->value(row, "deleted").toInt() == 1;
        if (selected && !deleted)
            opt.backgroundBrush = QColor(0xB9, 0xD1, 0xEA);
        std::optional<InvoiceRules::CellColour> c;
        if (f == u"MDhsCodeStr" || f == u"hsCode")
            c = InvoiceRules::masterDataColour(m->value(row, "MDhsCodeStr").toString(), m->value(row, "hsCode").toString());
        else if (f == u"MDcooStr" || f == u"coo")
            c = InvoiceRules::masterDataColour(m->value(row, "MDcooStr").toString(), m->value(row, "coo").toString());
        if (c && !deleted) {
            opt.palette.setColor(QPalette::Text, c->text);
            // On a selected row only the text takes the colour; the blue background set above
            // stays, so the selection remains visible.
            if (!selected)
                opt.backgroundBrush = c->background;
        }
    });

    auto *top = new QHBoxLayout;
    top->addWidget(gPartners, 3);
    top->addWidget(gCosts, 2);
    top->addWidget(gFields, 2);
    auto *l = new QVBoxLayout(area);
    l->setContentsMargins(0, 0, 0, 0);
    l->addLayout(top, 2);
    l->addWidget(gLines, 3);
}

// Returns 0 when the dataset is closed or has no current row. Callers treat 0 as no invoice: the
// documents button refuses it and formClose releases no lock for it.
int TfrmInvoice::invoiceId() const
{
    const Dataset &d = dataset();
    return d.isOpen() && d.currentRow() >= 0 ? d.field(QStringLiteral("InvoiceID")).toInt() : 0;
}

// An empty text stands for a closed dataset, so the type rules can be asked at any time.
QString TfrmInvoice::invoiceType() const
{
    const Dataset &d = dataset();
    return d.isOpen() ? d.text(QStringLiteral("InvoiceType")) : QString();
}

// Brings the window into its starting state. The order counts: the record is started first because
// the type rules, the lists and the highlights read it, and the read-only step comes near the end
// so that it overrides the buttons enabled before.
void TfrmInvoice::formShow()
{
    for (ChildList *l : {lines, fields, costs, partners})
        l->restoreLayout();
    if (YeniKayit) {
        // The presets get today's date from the clock port and a newly created GUID, so no two new
        // invoices share one.
        beginRecord(true, InvoiceRules::newInvoicePresets(Ports::clock().today(),
                                                          GuidToHex32(QUuid::createUuid()), DM1->SBT_CALISILANBANKAKODU));
        // There is no saved invoice yet to attach rows to. BitBtn1Click opens the lists with true
        // after the first save.
        TablolariAc(false);
        typeRules(true);
        cbCurrency->clearName();
        cbOperationGroup->refreshName();
    } else {
        // The boxes are filled before the row goes into edit state: loading the
        // type does not overwrite the operation group.
        beginRecord(false);
        typeRules(false);
        // Loading the record fills only the codes, so the names beside them are looked up here.
        // The bank box has no name box and is not in the list.
        for (CodeBox *c : {cbMotType, cbOperationGroup, cbCurrency, cbPreferredBWH, cbTradeCountry, cbPaymentType, cbIncoterm})
            c->refreshName();
        // The type can be chosen only until the first save; BitBtn1Click applies the same rule to
        // an invoice that was new.
        DBRadioGroup1->setEnabled(false);
        TablolariAc(true);
    }
    AdvGlowButtonBelgeler->setEnabled(!YeniKayit);
    // An invoice with this flag keeps its number, date and GUID: the three boxes that identify it
    // cannot be edited. The rest of the header stays as the other rules set it.
    if (dataset().boolean(QStringLiteral("fromCustomer"))) {
        mark->setFromCustomer(true);
        BitBtn2->setEnabled(true);
        for (QLineEdit *e : {edtInvoiceNo, edtInvoiceDate, edtGUID})
            DBEditDuzenlenebilir(e, false);
    } else {
        mark->setFromCustomer(false);
        // Replaces a null by 0 so that the record holds a definite answer; a stored 0 is left
        // untouched.
        if (dataset().isNull(QStringLiteral("fromCustomer")))
            dataset().setField(QStringLiteral("fromCustomer"), 0);
    }
    // Placed after the branches above, which enable buttons of their own. The three buttons in the
    // loop lead to windows that are outside the lists and boxes of this one, so they are switched
    // off separately.
    if (DM1->FormOnlyInfo) {
        readOnlyView(QString(), {lines, fields, costs, partners}, BitBtn2);
        for (QPushButton *b : {BitBtnIzinKopyala, BitBtnIzin, AdvGlowButtonHizli})
            b->setEnabled(false);
    }
    applyHighlights();
}

// Lets another window ask for a certain line: it leaves the line's id in DM1->KayitID2, and the
// line is opened as soon as this window becomes active. A new invoice has no stored lines, so the
// id is ignored there.
void TfrmInvoice::formActivate()
{
    if (YeniKayit || DM1->KayitID2 <= 0)
        return;
    const int wanted = DM1->KayitID2;
    // Cleared before the row is opened. Opening and closing a line window activates this window
    // again, and an id still set would open the same line once more.
    DM1->KayitID2 = 0;
    lines->openRowById(wanted);
}

// Adapts caption, boxes and labels to the invoice type. With writeFields false only the display
// changes, which is how a stored invoice keeps its operation group; with true the group that goes
// with the type is written as well. It can be called again after each change of type.
void TfrmInvoice::typeRules(bool writeFields)
{
    const QString type = invoiceType();
    const bool im = InvoiceRules::typeIndex(type) == 0;
    // A caption handed in through Edit has priority; otherwise the title follows the type and
    // tells a new invoice from a stored one.
    if (m_fixedCaption.isEmpty())
        setWindowTitle(InvoiceRules::caption(type, YeniKayit));
    FormParts::setBoxEnabled(cbOperationGroup->edit(), m_operationGroupLabel, !im);
    cbOperationGroup->button()->setEnabled(!im);
    if (m_operationGroupLabel)
        m_operationGroupLabel->setStyleSheet(im ? QString() : QStringLiteral("color:red;"));
    // Fields are set only while the dataset accepts changes, so a call in browse state affects the
    // display alone.
    const bool editing = dataset().state() == Dataset::State::Edit || dataset().state() == Dataset::State::Insert;
    if (writeFields && editing) {
        dataset().setField(QStringLiteral("operationGroup"), InvoiceRules::operationGroupFor(type));
        // The field was set in the dataset, not in the box, so the box is reloaded first;
        // refreshName then looks up the name for the code it now shows. For an import invoice the
        // name is blanked again.
        binder().loadField(QStringLiteral("operationGroup"));
        cbOperationGroup->refreshName();
        if (im)
            cbOperationGroup->clearName();
    }
    if (im)
        cbCurrency->refreshName();
    const bool exportOnly = InvoiceRules::exportOnlyEnabled(type);
    for (int i = 0; i < exportOnlyBoxes.size(); ++i)
        FormParts::setBoxEnabled(exportOnlyBoxes[i], m_exportOnlyLabels.value(i), exportOnly);
    FormParts::setBoxEnabled(edtPalletReference, m_palletLabel, false);
    FormParts::setBoxEnabled(edtShipName, m_shipLabel, InvoiceRules::shipNameEnabled(type));
}

// Marks what still needs attention: zero weights, zero gross amount or package count, and an empty
// trade country. Each call repaints all five boxes, so a corrected value loses its mark on the
// next call.
void TfrmInvoice::applyHighlights()
{
    auto paint = [](QLineEdit *e, bool lime) {
        QPalette p = e->palette();
        // The normal colour is taken from the application's palette, not from the box, whose own
        // palette may still hold lime from the call before.
        p.setColor(QPalette::Base, lime ? InvoiceRules::Lime : QApplication::palette().color(QPalette::Base));
        e->setPalette(p);
    };
    const Dataset &d = dataset();
    if (!d.isOpen())
        return;
    paint(edtGWeight, InvoiceRules::zeroHighlighted(d.field(QStringLiteral("gWeight"))));
    paint(edtNWeight, InvoiceRules::zeroHighlighted(d.field(QStringLiteral("nWeight"))));
    paint(edtGrossAmount, InvoiceRules::zeroHighlighted(d.field(QStringLiteral("grossAmount"))));
    paint(edtPackages, InvoiceRules::zeroHighlighted(d.field(QStringLiteral("numberOfPackages"))));
    paint(cbTradeCountry->edit(), InvoiceRules::emptyHighlighted(d.field(QStringLiteral("pBFtradeCountry"))));
}

// Hands the same state and invoice id to all four lists. The id is read at the time of the call,
// so after the first save it is the one the saved row received.
void TfrmInvoice::TablolariAc(bool state)
{
    const int id = invoiceId();
    for (ChildList *l : {lines, fields, costs, partners})
        l->open(state, id);
}

// Saves the header and, after a first save, turns the window from a new invoice into a stored one.
// If saveRecord reports failure nothing else changes, and the user can correct the entry and save
// again.
void TfrmInvoice::BitBtn1Click()
{
    // Remembered before saving because the steps below depend on how the record stood when the
    // button was pressed.
    const bool wasNew = YeniKayit;
    if (!saveRecord())
        return;
    if (wasNew) {
        try {
            // A lock needs the invoice id, which a new invoice has only after saving. If locking
            // fails the user is told, but the invoice is already stored, so the window goes on as
            // for any saved one.
            KilitEkle(KilitFatura, invoiceId(), DM1->KullaniciId);
        } catch (const DbError &e) {
            Ports::dialogs().error(e.text());
        }
        // From here on a further save takes no second lock, formClose releases the one taken, and
        // the documents, message and quick update commands accept the invoice.
        YeniKayit = false;
        DBRadioGroup1->setEnabled(false);
        AdvGlowButtonBelgeler->setEnabled(true);
    }
    Ports::dialogs().information(QStringLiteral("Bilgiler kaydedildi."));
    // The lists come after the confirmation: an error while loading them is shown on its own and
    // does not cast doubt on the save.
    try {
        TablolariAc(true);
    } catch (const std::exception &e) {
        showError(e);
    }
}

void TfrmInvoice::quickUpdateClick()
{
    if (invoiceQuery().currentRow() < 0 || YeniKayit)
        return;
    // An invoice opened for information holds no lock: the quick update,
    // which writes its lines, is refused.
    if (DM1->FormOnlyInfo) {
        Ports::dialogs().error(QStringLiteral("HATA: Bilgi amaçlı açılan faturada güncelleme yapılamaz!"));
        return;
    }
    // The other window finds its invoice through KayitID. It may have changed the lines, so the
    // list is read again when the call returns.
    DM1->KayitID = invoiceId();
    openByRegistry(QStringLiteral("TfrmQuickUpdate"));
    lines->reopen();
}

// Stores the column layouts while the lists are still open, closes the lists, and releases the
// lock last.
void TfrmInvoice::formClose()
{
    for (ChildList *l : {lines, fields, costs, partners})
        l->storeLayout();
    for (ChildList *l : {partners, costs, fields, lines})
        l->close();
    // A new invoice that was never saved took no lock here. For the others the id can still be
    // read, because only the lists have been closed and not the invoice dataset.
    if (!YeniKayit) {
        const int id = invoiceId();
        if (id > 0)
            KilitKaldir(KilitFatura, id, DM1->KullaniciId);
    }
}

// Opening by class name spares this window from knowing the other window's type. What that window
// needs to know is passed through DM1 beforehand.
void TfrmInvoice::openByRegistry(const QString &windowClass)
{
    WindowRegistry::open(windowClass, this);
}

// Opens the line window for a new or the current line and returns when it is closed. The caption
// is chosen in order: a new line first, then the view-only wording while FormOnlyInfo is set, and
// the edit wording last.
void TfrmInvoice::openLine(bool isNew)
{
    TfrmInvoiceLine f(this);
    f.YeniKayit = isNew;
    const QString type = invoiceType();
    if (isNew)
        f.setWindowTitle(InvoiceRules::listCaption(type, QStringLiteral("Fatura Kalem"), true));
    else if (DM1->FormOnlyInfo)
        f.setWindowTitle(InvoiceRules::lineViewCaption(type));
    else
        f.setWindowTitle(InvoiceRules::listCaption(type, QStringLiteral("Fatura Kalem"), false));
    execModal(f);
}

// Like the next two methods, sets YeniKayit and the caption before execModal, so that the window
// already knows when it shows whether it adds a row or edits one.
void TfrmInvoice::openPartner(bool isNew)
{
    TfrmPartners f(this);
    f.YeniKayit = isNew;
    f.setWindowTitle(InvoiceRules::listCaption(invoiceType(), QStringLiteral("Muhatap"), isNew));
    execModal(f);
}

void TfrmInvoice::openCost(bool isNew)
{
    TfrmAddCosts f(this);
    f.YeniKayit = isNew;
    f.setWindowTitle(InvoiceRules::listCaption(invoiceType(), QStringLiteral("Yan Masraflar"), isNew));
    execModal(f);
}

void TfrmInvoice::openField(bool isNew)
{
    TfrmAdditionalFields f(this);
    f.YeniKayit = isNew;
    f.setWindowTitle(InvoiceRules::listCaption(invoiceType(), QStringLiteral("Fatura Başlığı Ek Bilgileri"), isNew));
    execModal(f);
}

// Shows a stored invoice for editing ("edit") or viewing ("info"). OrderNo is the id handed to
// openById. Any other edit type does nothing, and the result is 0 in every case, so a caller
// cannot tell from it whether an invoice was shown.
int TfrmInvoice::Edit(const QString &EditType, const QString &TransType, int OrderNo, const QString &FormCaption)
{
    Q_UNUSED(TransType)
    if (EditType != u"info" && EditType != u"edit")
        return 0;
    TfrmInvoice f(QApplication::activeWindow());
    // Set before execModal because formShow reads it to decide on the read-only view. It is shared
    // by the whole program, so it is cleared again both when the invoice is not found and after
    // the window closes; left set, later windows would treat their records as view-only.
    DM1->FormOnlyInfo = EditType == u"info";
    f.YeniKayit = false;
    if (!openById(invoiceQuery(), OrderNo)) {
        DM1->FormOnlyInfo = false;
        return 0;
    }
    // Stored as well as shown: formShow calls typeRules, which would replace the title if no fixed
    // caption were kept. With an empty FormCaption the title by type is used.
    f.m_fixedCaption = FormCaption;
    f.setWindowTitle(FormCaption);
    execModal(f);
    DM1->FormOnlyInfo = false;
    return 0;
}

// Writes one of two text reports on the listed lines and opens it. Both use the same header, lines
// and master data and differ only in the file name and the report text. With no lines listed
// nothing happens and no message appears.
void TfrmInvoice::writeCheck(bool problemsOnly)
{
    const QList<InvoiceChecks::Line> listed = InvoiceChecks::lines(lines->dataset());
    if (listed.isEmpty())
        return;
    const QString file = DM1->AppPath + (problemsOnly ? QStringLiteral("Sorunlu GTIP Listesi.txt") : QStringLiteral("MD_Kontrol.txt"));
    // Declared outside the try block because the result is examined after it. The wait cursor
    // lives inside, so it is gone again before an error box opens.
    QString written;
    try {
        WaitCursor wait;
        const InvoiceChecks::Header h = InvoiceChecks::header(invoiceQuery());
        // Looked up once for all listed lines and then shared by the report, not queried line by
        // line.
        const InvoiceChecks::PartLookup parts = InvoiceChecks::masterData(listed);
        written = TariffCheck::writeReport(file, problemsOnly ? InvoiceChecks::problemTariffReport(h, listed, parts)
                                                              : InvoiceChecks::masterDataReport(h, listed, parts));
    } catch (const DbError &e) {
        Ports::dialogs().error(e.text());
        return;
    }
    // An empty name means that the file could not be written. Otherwise the returned name, not the
    // one asked for, is opened, as it is the file that was really written.
    if (written.isEmpty()) {
        Ports::dialogs().error(QStringLiteral("HATA: ") + file + QStringLiteral(" dosyası yazılamadı."));
        return;
    }
    if (QFileInfo::exists(written))
        Ports::openWritten(written);
}

// Exports the line grid to a workbook at a place the user chooses; the suggested name starts with
// the invoice's GUID. A cancelled file dialog gives an empty name and ends the export without a
// message.
void TfrmInvoice::problemTariffSheet()
{
    Dataset &inv = invoiceQuery();
    if (inv.currentRow() < 0)
        return;
    // The workbook is written in the .xlsx format, so it carries that extension.
    const QString file = Ports::files().saveFile(QStringLiteral("Sorunlu GTIP Listesi"),
                                                 inv.text(QStringLiteral("invGUID")) + QStringLiteral(" Sorunlu GTIP Listesi.xlsx"),
                                                 QStringLiteral("Excel Dosyaları (*.xlsx)"));
    if (file.isEmpty())
        return;
    try {
        WaitCursor wait;
        TExcel x;
        x.WorkSheetsName = QStringLiteral("Sorunlu GTIP Listesi");
        x.Folder = file;
        x.AutoFit = {QStringLiteral("A1"), QStringLiteral("Z1")};
        x.Bold = QStringLiteral("A1:H6");
        // Takes the rows from the grid itself and the header values from the invoice dataset. The
        // last argument names the columns to export, separated by semicolons; each of them is a
        // field of lineColumns.
        ExcExportInvInvLine(x, *lines->grid(), inv.field(QStringLiteral("InvoiceNo")), inv.field(QStringLiteral("InvoiceDate")),
                            inv.text(QStringLiteral("invGUID")), inv.text(QStringLiteral("billOfLading")), QString(),
                            QStringLiteral("line_No;itemNo;itemDesc;hsCode;MDhsCodeStr"));
    } catch (const ExcelHatasi &e) {
        Ports::dialogs().error(e.text());
    }
}

// Exchanges the invoice number and the ERP number after a check and a question. Only the dataset
// and the boxes change here; the exchange is stored when the record is saved.
void TfrmInvoice::swapErpNumber()
{
    Dataset &inv = invoiceQuery();
    if (inv.currentRow() < 0)
        return;
    // Both values are read before either field is set, since the first setField overwrites
    // InvoiceNo. With A and B, the fields end as B and A.
    const QString no = inv.text(QStringLiteral("InvoiceNo"));
    const QString erp = inv.text(QStringLiteral("INVOICEREFERENCEERP"));
    const QString refusal = InvoiceChecks::swapRefusal(inv.text(QStringLiteral("InvoiceType")), no, erp);
    if (!refusal.isEmpty()) {
        Ports::dialogs().error(refusal);
        return;
    }
    if (!Ports::dialogs().question(InvoiceChecks::swapQuestion()))
        return;
    // Fields can be set only in an editing state. A dataset that is already being edited or
    // inserted keeps its state and the entries made so far.
    if (inv.state() == Dataset::State::Browse)
        inv.edit();
    inv.setField(QStringLiteral("InvoiceNo"), erp);
    inv.setField(QStringLiteral("INVOICEREFERENCEERP"), no);
    // setField changes the dataset only, so both boxes are reloaded to show the exchanged numbers.
    binder().loadField(QStringLiteral("InvoiceNo"));
    binder().loadField(QStringLiteral("INVOICEREFERENCEERP"));
    Ports::dialogs().information(InvoiceChecks::swapDone());
}

