/*
 * Drives the window in which one pre-declaration is viewed, edited, numbered and sent. The header
 * boxes are bound to AQVLQ_PreDeclaration through the binder of EntryDialog, while the line grid,
 * the two detail grids and the sub-record tabs follow one SharedLineCursor over
 * AQVLQ_PreDeclarationLine. FormShow() begins the record and opens the lines; many commands then
 * run another window through WindowRegistry and reread what it may have changed. The datasets
 * belong to the data module, whose KayitID and KayitID2 also carry ids between windows.
 * formClose() stores the layouts and closes the line queries.
 */
#include "predeclarations/formPreDeclaration.h"

#include "core/autobox.h"
#include "core/datamodule.h"
#include "core/entry/childlist.h"
#include "core/entry/codebox.h"
#include "core/entry/fieldgrid.h"
#include "core/entry/radiogroup.h"
#include "core/fonksiyonlar.h"
#include "core/fonksiyonlar_db.h"
#include "core/formayar.h"
#include "core/gridmodel.h"
#include "core/ports/ports.h"
#include "core/records/rules.h"
#include "core/windows/windowregistry.h"
#include "core/xlsx/texcel.h"
#include "predeclarations/formPreDeclarationLine.h"
#include "predeclarations/invoicetotals.h"
#include "predeclarations/itemnumbering.h"
#include "predeclarations/predeclcommands.h"
#include "predeclarations/predeclsubrecords.h"
#include "predeclarations/predeclwindowdata.h"
#include "predeclarations/predeclwindowrules.h"
#include "predeclarations/relatedwindows.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QEvent>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QScreen>
#include <QSplitter>
#include <QTabWidget>
#include <QTableView>
#include <QTimer>
#include <QVBoxLayout>

namespace {
// These four functions return references to datasets held by the data module, so a cursor move or
// an edit made through them is seen by everything else that uses the same query.
Dataset &header()
{
    return DM1->query(QStringLiteral("AQVLQ_PreDeclaration"));
}
Dataset &lines()
{
    return DM1->query(QStringLiteral("AQVLQ_PreDeclarationLine"));
}
Dataset &invoiceLines()
{
    return DM1->query(QStringLiteral("AQVLQ_pdInvoiceLine"));
}
Dataset &jobOrderLines()
{
    return DM1->query(QStringLiteral("AQVLQ_pdJobOrderLine"));
}

const QColor Lime{0x00, 0xFF, 0x00};

// Auto-default is off so that Enter in an entry box of the dialog does not press a command button.
QPushButton *button(QWidget *parent, const char *name, const QString &caption)
{
    auto *b = new QPushButton(caption, parent);
    b->setObjectName(QString::fromLatin1(name));
    b->setAutoDefault(false);
    return b;
}

// sample: a value the box must show whole.
QLineEdit *shown(QWidget *parent, const char *name, const QString &sample = {})
{
    auto *e = new QLineEdit(parent);
    e->setObjectName(QString::fromLatin1(name));
    DBEditDuzenlenebilir(e, false);
    // The width of the sample in the box's own font plus 16 pixels. It is a minimum only, so the
    // layout may still widen the box.
    if (!sample.isEmpty())
        e->setMinimumWidth(e->fontMetrics().horizontalAdvance(sample) + 16);
    return e;
}

// Changes a copy of the widget's palette in the Base role alone, which leaves the text and
// selection colours as they were.
void setBase(QWidget *w, const QColor &colour)
{
    QPalette p = w->palette();
    p.setColor(QPalette::Base, colour);
    w->setPalette(p);
}

QString dateText(const QDateTime &d)
{
    // An invalid date gives an empty text, so a link without a date leaves its box blank.
    return d.isValid() ? TrFormat::date(d.date()) : QString();
}

const QList<GridColumn> LineColumns = {
    {"KalemSiraNo", QStringLiteral("Kalem Sıra No")},
    {"HVTJobOrderIDStr", QStringLiteral("İş Emri No")},
    {"jobOrderLineStr", QStringLiteral("İş Emri Satır")},
    {"InvoiceNoStr", QStringLiteral("Fatura No")},
    {"InvoiceLineStr", QStringLiteral("Fatura Satır")},
    {"invGUIDStr", QStringLiteral("Fatura GUID")},
    {"paymentTypeStr", QStringLiteral("Ö.Ş.")},
    {"itemNoStr", QStringLiteral("Malzeme No")},
    {"hsCode"},
    {"BirlestirilmesinStr", QStringLiteral("Birleştirilmesin")},
    {"MDBirleştirilmesinStr", QStringLiteral("MD Birleştirilmesin")},
    {"coo"},
    {"quantity"},
    {"unit"},
    {"amount"},
    {"nWeight"},
    {"gWeight"},
    {"statisticalQuantity"},
    {"statisticalUom"},
    {"TempStockExpiryDate"},
    {"TempStockExpiryNumber"},
    {"lineFOCFlagStr", QStringLiteral("Bedelli/Bedelsiz")},
    {"TSA"},
    {"TransferQuantitiy"},
    {"numberPlate"},
    {"TicariTanim", QStringLiteral("Ticari Tanım")},
    {"PreDeclarationLineID", QStringLiteral("Satır ID"), true},
};
// InvoiceLineID is the key of this list: the row filter set in buildLinesTab() works on it, and
// GuncelleClick() reads it back from the model to open the right window. JobOrderLineID does the
// same in the list below.
const QList<GridColumn> InvoiceLineColumns = {
    {"line_No"},         {"itemNo"},        {"itemDesc"},       {"hsCode"},
    {"quantity"},        {"unit"},          {"amount"},         {"coo"},
    {"gWeight"},         {"nWeight"},       {"statisticalQuantity"}, {"statisticalUoM"},
    {"lineFOCFlag"},     {"ihrBeyanTipiStr", QStringLiteral("Beyan Tipi")},
    {"ihrBeyanNoStr", QStringLiteral("Beyan No")}, {"ihrBeyanTarihiStr", QStringLiteral("Beyan Tarihi")},
    {"InvoiceLineID", QString(), true},
};
const QList<GridColumn> JobOrderLineColumns = {
    {"jobOrderLine"}, {"invGUID"},    {"line_No"},           {"quantity"},   {"cpcCode"},
    {"IPRCertificate"}, {"IPRLine"}, {"surveillanceCertNo"}, {"urgentFlag"}, {"JobOrderLineID", QString(), true},
};
} // namespace

// Builds the widgets and reads the user list; the record itself is begun in FormShow(). The order
// matters: m_cursor has to exist before buildLinesTab() and the sub-record tabs, which both use
// it, and enableCommands() touches buttons from the tool bar, the links and the lines tab, so it
// comes last.
TfrmPreDeclaration::TfrmPreDeclaration(QWidget *owner) : EntryDialog(header(), owner)
{
    setObjectName(QStringLiteral("frmPreDeclaration"));
    setWindowTitle(QStringLiteral("Ön Beyanname Oluşturma"));
    setWindowFlag(Qt::WindowMaximizeButtonHint, true);

    // Tool bar.
    AdvGlowButton1 = button(this, "AdvGlowButton1", QStringLiteral("Veri Gönder"));
    AdvGlowButton2 = button(this, "AdvGlowButton2", QStringLiteral("Redrese İşlemleri (EX)"));
    AdvGlowButton4 = button(this, "AdvGlowButton4", PreDeclWindowRules::cancelCaption(false));
    AdvGlowButton5 = button(this, "AdvGlowButton5", QStringLiteral("Ekli Liste"));
    AdvGlowButton6 = button(this, "AdvGlowButton6", QStringLiteral("DIIB Kontrol"));
    AdvGlowButton3 = button(this, "AdvGlowButton3", QStringLiteral("Çıkış"));
    auto *tools = new QHBoxLayout;
    for (QPushButton *b : {AdvGlowButton1, AdvGlowButton2, AdvGlowButton4, AdvGlowButton5, AdvGlowButton6})
        tools->addWidget(b);
    tools->addStretch();
    tools->addWidget(AdvGlowButton3);

    auto *head = new QWidget(this);
    buildHeader(head);
    auto *links = new QGroupBox(QStringLiteral("Tovan Bağlantıları"), this);
    links->setObjectName(QStringLiteral("GroupBoxTovan"));
    buildLinks(links);
    BitBtn1 = button(this, "BitBtn1", QStringLiteral("Ka&ydet"));
    BitBtn2 = button(this, "BitBtn2", QStringLiteral("&Kapat"));
    auto *save = new QVBoxLayout;
    save->addWidget(BitBtn1);
    save->addWidget(BitBtn2);
    save->addStretch();
    auto *top = new QHBoxLayout;
    top->addWidget(head, 3);
    top->addWidget(links, 2);
    top->addLayout(save);

    // The line cursor shared by the line grid and the tabs' line lists.
    m_cursor = new SharedLineCursor(lines(), this);
    PageControl1 = new QTabWidget(this);
    PageControl1->setObjectName(QStringLiteral("PageControl1"));
    // Added before the sub-record tabs get the page control, so this page has index 0, the one
    // FormShow() selects.
    PageControl1->addTab(buildLinesTab(), QStringLiteral("Beyanname Kalemleri"));
    m_tabs = new PreDeclSubRecordTabs(this, m_cursor, PageControl1);

    auto *l = new QVBoxLayout(this);
    l->addLayout(tools);
    l->addLayout(top);
    l->addWidget(PageControl1, 1);

    // Closes the window 100 ms after AdvGlowButton1Click() has started it in automatic sending, so
    // that handler has normally returned before reject() runs. It is single shot, and formClose()
    // stops it if the window goes earlier.
    Timer1 = new QTimer(this);
    Timer1->setObjectName(QStringLiteral("Timer1"));
    Timer1->setSingleShot(true);
    Timer1->setInterval(100);
    connect(Timer1, &QTimer::timeout, this, [this] {
        // Set before reject() so that an activation change during closing no longer reaches
        // FormActivate().
        m_closing = true;
        reject();
    });

    Action1 = new QAction(this);
    Action1->setObjectName(QStringLiteral("Action1"));
    Action1->setShortcut(QKeySequence(Qt::CTRL | Qt::ALT | Qt::Key_V));
    Action1->setShortcutContext(Qt::WindowShortcut);
    // The action sits in no menu or tool bar, so it has to be added to the window for its shortcut
    // to work.
    addAction(Action1);
    connect(Action1, &QAction::triggered, this, &TfrmPreDeclaration::Action1Execute);
    ActionEsleme = new QAction(this);
    ActionEsleme->setObjectName(QStringLiteral("ActionEsleme"));
    ActionEsleme->setShortcut(QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_F10));
    ActionEsleme->setShortcutContext(Qt::WindowShortcut);
    addAction(ActionEsleme);
    connect(ActionEsleme, &QAction::triggered, this, &TfrmPreDeclaration::ActionEslemeExecute);

    connect(AdvGlowButton1, &QPushButton::clicked, this, &TfrmPreDeclaration::AdvGlowButton1Click);
    connect(AdvGlowButton2, &QPushButton::clicked, this, [this] {
        // Checked again at the click, because the type is bound to a radio group and may have
        // changed since FormShow() set the button.
        if (header().text(QStringLiteral("PreDeclarationType")) != ItemNumbering::TypeExport) {
            Ports::dialogs().error(QStringLiteral("HATA: Bu bölüm sadece ihracat beyannamelerinde kullanılabilir!"));
            return;
        }
        runRegistered(PreDeclWindows::RedressForExport);
        reopenLines();
    });
    connect(AdvGlowButton4, &QPushButton::clicked, this, [this] {
        // The header boxes are loaded again after the window returns, and the button caption is
        // then set from DCIleCikarildi, which the cancelling may have changed.
        runRegistered(PreDeclWindows::Cancel);
        binder().load();
        IptalButonDurum();
    });
    connect(AdvGlowButton5, &QPushButton::clicked, this, [this] { runRegistered(PreDeclWindows::AttachedList); });
    connect(AdvGlowButton6, &QPushButton::clicked, this, [this] { runRegistered(PreDeclWindows::DiibCheck); });
    connect(AdvGlowButton3, &QPushButton::clicked, this, &QDialog::reject);
    connect(BitBtn1, &QPushButton::clicked, this, [this] { BitBtn1Click(true); });
    connect(BitBtn2, &QPushButton::clicked, this, &QDialog::reject);
    connect(&binder(), &EntryBinder::edited, this, [this](const QString &field) {
        // Compared in lower case, so the spelling used when binding does not matter:
        // "numberOfPackages" matches too. These three fields are the ones applyColours() reads; an
        // edit of another field cannot change a colour.
        const QString f = field.toLower();
        if (f == u"cpccode" || f == u"bwhcode" || f == u"numberofpackages")
            applyColours();
    });

    // Names and ids are collected row by row in the same order, so entry i of the box belongs to
    // ids[i]; sorting one list alone would assign the wrong person. When reading the users fails,
    // the error is shown and the box stays unbound, but the window is still built.
    try {
        Dataset &users = DM1->query(QStringLiteral("AQVLQ_Kullanici"));
        users.close();
        // Closing first makes the open read the users again instead of keeping rows from an
        // earlier window.
        users.open();
        QStringList names, ids;
        for (int r = 0; r < users.recordCount(); ++r) {
            names << users.value(r, QStringLiteral("ADISOYADI")).toString();
            ids << users.value(r, QStringLiteral("KULLANICIID")).toString();
        }
        DBLookupComboBox1->addItems(names);
        binder().bind(DBLookupComboBox1, QStringLiteral("SorumluPersonelID"), ids);
        IptalButonDurum();
    } catch (const DbError &e) {
        AutoBox::error(e.text());
    }
    enableCommands();
}

TfrmPreDeclaration::~TfrmPreDeclaration() = default;

// Creates the header boxes and binds them to their fields. Two are handled elsewhere: EditReferans
// is unbound and filled by PreDecDataPost(), and DBLookupComboBox1 is bound in the constructor,
// once the user names are known.
void TfrmPreDeclaration::buildHeader(QWidget *area)
{
    EntryBinder &b = binder();
    EditReferans = shown(area, "EditReferans", QStringLiteral("VLQ-2024-000001"));
    DBEditCreateTime = b.lineEdit(area, QStringLiteral("DBEditCreateTime"), QStringLiteral("CreateTime"), EntryBinder::DateTime);
    DBEditDuzenlenebilir(DBEditCreateTime, false);
    DBEditCreateTime->setMinimumWidth(DBEditCreateTime->fontMetrics().horizontalAdvance(QStringLiteral("00.00.0000 00:00:00")) + 10);
    DBLookupComboBox1 = new QComboBox(area);
    DBLookupComboBox1->setObjectName(QStringLiteral("DBLookupComboBox1"));
    DBEditAracVaris = b.lineEdit(area, QStringLiteral("DBEditAracVaris"), QStringLiteral("truckArrivalDate"),
                                 EntryBinder::DateTime);
    DBEditAracVaris->setMinimumWidth(DBEditAracVaris->fontMetrics().horizontalAdvance(QStringLiteral("00.00.0000 00:00")) + 16);
    DBRadioGroup1 = b.radioGroup(area, QStringLiteral("DBRadioGroup1"), QStringLiteral("Beyanname Türü"), OnBeyanTurleri(),
                                 OnBeyanTurleri(), QStringLiteral("PreDeclarationType"));
    cbRejim = new CodeBox({QStringLiteral("Rejim Kodu Seçimi"), QStringLiteral("REJIMKODLARI"), QStringLiteral("KODU,ADI")}, area);
    cbRejim->setNames(QStringLiteral("DBEditRejim"), QStringLiteral("ButtonRejim"), QStringLiteral("EditRejimAdi"));
    b.bind(cbRejim->edit(), QStringLiteral("cpcCode"), EntryBinder::Text, EntryBinder::Upper);
    cbGumruk = new CodeBox({QStringLiteral("Gümrük Seçimi"), QStringLiteral("GUMRUKLER"), QStringLiteral("KODU,ADI")}, area);
    cbGumruk->setNames(QStringLiteral("DBEditGumruk"), QStringLiteral("ButtonGumruk"), QStringLiteral("EditGumrukAdi"));
    b.bind(cbGumruk->edit(), QStringLiteral("customsOfficeCode"), EntryBinder::Text, EntryBinder::Upper);
    PickDefinition bwh{QStringLiteral("Antrepolar"), QStringLiteral("ANTREPOLAR"), QStringLiteral("KODU,ADI")};
    // The warehouse shows its code without a name box, which is why setNames() below gets two
    // names and not three.
    bwh.nameBox = false;
    cbAntrepo = new CodeBox(bwh, area);
    cbAntrepo->setNames(QStringLiteral("DBEditAntrepo"), QStringLiteral("ButtonAntrepo"));
    b.bind(cbAntrepo->edit(), QStringLiteral("bwhCode"), EntryBinder::Text, EntryBinder::Upper);
    DBCheckBoxGenelAntrepo = b.checkBox(area, QStringLiteral("DBCheckBoxGenelAntrepo"), QStringLiteral("Genel Antrepo"),
                                        QStringLiteral("generalBWH"), EntryBinder::Bit);
    // Shows the stored flag but cannot be changed by the user here; DBCheckBoxDC below is treated
    // the same way.
    DBCheckBoxGenelAntrepo->setEnabled(false);
    DBEditKapAdeti = b.lineEdit(area, QStringLiteral("DBEditKapAdeti"), QStringLiteral("numberOfPackages"), EntryBinder::Integer);
    DBEditPalet = b.lineEdit(area, QStringLiteral("DBEditPalet"), QStringLiteral("palletLocation"), EntryBinder::Text,
                             EntryBinder::Upper);
    DBCheckBoxDC = b.checkBox(area, QStringLiteral("DBCheckBoxDC"),
                              QStringLiteral("Bu ön beyanname ve beyannamesi DC paketi ile iptal edildi."),
                              QStringLiteral("DCIleCikarildi"), EntryBinder::Bit);
    DBCheckBoxDC->setEnabled(false);

    // Three fields fit in a row, and the last argument of add() is how many of them an entry
    // takes. Regime (2) and package count (1) fill a row, as do customs office (2) and pallet (1),
    // so no newRow() follows them; warehouse and its check box make 1 + 1 = 2 and need one.
    FieldGrid g(area, 3);
    g.add(QStringLiteral("Beyanname Talep No"), EditReferans);
    g.add(QStringLiteral("Sorumlu Personel"), DBLookupComboBox1);
    g.newRow();
    g.add(QStringLiteral("Oluşturulma Zamanı"), DBEditCreateTime);
    g.add(QStringLiteral("Araç Varış Tarihi"), DBEditAracVaris);
    g.newRow();
    g.add(QString(), DBRadioGroup1, 3);
    g.newRow();
    g.add(QStringLiteral("Rejim Kodu"), cbRejim, 2);
    g.add(QStringLiteral("Kap Adeti"), DBEditKapAdeti);
    g.add(QStringLiteral("Gümrük"), cbGumruk, 2);
    g.add(QStringLiteral("Palet Lokasyonu"), DBEditPalet);
    g.add(QStringLiteral("Antrepo/Supalan/GDA Kodu"), cbAntrepo);
    g.add(QString(), DBCheckBoxGenelAntrepo);
    g.newRow();
    g.add(QString(), DBCheckBoxDC, 3);

    // The regime's explanation follows the typed or picked code.
    connect(cbRejim->edit(), &QLineEdit::editingFinished, this, [this] { regimeName(); });
    connect(cbRejim, &CodeBox::picked, this, [this] {
        regimeName();
        applyColours();
    });
    connect(cbAntrepo, &CodeBox::picked, this, [this] { applyColours(); });
}

// The boxes here are not bound to the header. They are filled by the three Tovan...Bilgileri()
// methods, and a link changes only through the windows run by the buttons, after which the
// matching method fills the boxes again.
void TfrmPreDeclaration::buildLinks(QWidget *area)
{
    EditDosyaNo = shown(area, "EditDosyaNo", PreDeclWindowData::NotLinked);
    EditTescilNo = shown(area, "EditTescilNo", QStringLiteral("2640100IM000001"));
    EditTescilTarihi = shown(area, "EditTescilTarihi", QStringLiteral("00.00.0000"));
    EditAracKimligi = shown(area, "EditAracKimligi", QStringLiteral("34 ABC 1234"));
    EditFaturaNo = shown(area, "EditFaturaNo", PreDeclWindowData::NotLinked);
    EditFaturaTarihi = shown(area, "EditFaturaTarihi", QStringLiteral("00.00.0000"));
    EditDekontNo = shown(area, "EditDekontNo", PreDeclWindowData::NotLinked);
    EditDekontTarihi = shown(area, "EditDekontTarihi", QStringLiteral("00.00.0000"));
    BitBtnBagla = button(area, "BitBtnBagla", QStringLiteral("<< Bağla"));
    BitBtn12 = button(area, "BitBtn12", QStringLiteral("<< Bağla"));
    BitBtn13 = button(area, "BitBtn13", QStringLiteral("<< Bağla"));
    Button3 = button(area, "Button3", QStringLiteral("X"));
    Button3->setToolTip(QStringLiteral("Fatura Çöz"));
    Button8 = button(area, "Button8", QStringLiteral("X"));
    Button8->setToolTip(QStringLiteral("Dekont Çöz"));
    for (QPushButton *b : {Button3, Button8})
        b->setFixedWidth(24);
    // Wraps a box and its one or two buttons in a single widget, because the grid takes one widget
    // per field. The box has the stretch, so it gets the spare width and the buttons keep their
    // size.
    auto pair = [area](QWidget *a, QWidget *b, QWidget *c = nullptr) {
        auto *w = new QWidget(area);
        auto *l = new QHBoxLayout(w);
        l->setContentsMargins(0, 0, 0, 0);
        l->addWidget(a, 1);
        l->addWidget(b);
        if (c)
            l->addWidget(c);
        return w;
    };
    FieldGrid g(area, 2);
    g.add(QStringLiteral("Tovan Dosya No"), pair(EditDosyaNo, BitBtnBagla));
    g.add(QStringLiteral("Tescil Tarihi"), EditTescilTarihi);
    // The registration number sits under the file number, whose column is
    // wide for the link buttons anyway; the right column keeps short values.
    g.add(QStringLiteral("Tescil No"), EditTescilNo);
    g.add(QStringLiteral("Çıkıştaki Araç"), EditAracKimligi);
    g.add(QStringLiteral("Tovan Fatura No"), pair(EditFaturaNo, BitBtn12, Button3));
    g.add(QStringLiteral("Fatura Tarihi"), EditFaturaTarihi);
    g.add(QStringLiteral("Dekont No"), pair(EditDekontNo, BitBtn13, Button8));
    g.add(QStringLiteral("Dekont Tarihi"), EditDekontTarihi);

    connect(BitBtnBagla, &QPushButton::clicked, this, [this] {
        runRegistered(PreDeclWindows::FileLink);
        binder().load();
        TovanDosyaBilgileri();
    });
    connect(BitBtn12, &QPushButton::clicked, this, [this] {
        runRegistered(PreDeclWindows::InvoiceLink);
        TovanFaturaFaturaBilgileri();
    });
    connect(BitBtn13, &QPushButton::clicked, this, [this] {
        runRegistered(PreDeclWindows::ReceiptLink);
        TovanFaturaDekontBilgileri();
    });
    connect(Button3, &QPushButton::clicked, this, [this] {
        runRegistered(PreDeclWindows::InvoiceUnlink);
        TovanFaturaFaturaBilgileri();
    });
    connect(Button8, &QPushButton::clicked, this, [this] {
        runRegistered(PreDeclWindows::ReceiptUnlink);
        TovanFaturaDekontBilgileri();
    });
}

// Builds the command row, the line grid and the two detail grids. The line grid is created as a
// view of m_cursor; the detail grids have models of their own over their queries and follow the
// cursor through a row filter, set in the moved handler below.
QWidget *TfrmPreDeclaration::buildLinesTab()
{
    auto *w = new QWidget;
    BitBtnGuncelle = button(w, "BitBtnGuncelle", QStringLiteral("Güncelle"));
    BitBtn6 = button(w, "BitBtn6", QStringLiteral("Sil"));
    BitBtn10 = button(w, "BitBtn10", QStringLiteral("&Kalem Sıra Belirle"));
    ChkBirlestirmeYapma = new QCheckBox(QStringLiteral("Birleştirme Yapma"), w);
    ChkBirlestirmeYapma->setObjectName(QStringLiteral("ChkBirlestirmeYapma"));
    BitBtnHizli = button(w, "BitBtnHizli", QStringLiteral("&Hızlı Güncelle"));
    BitBtnOzetKopya = button(w, "BitBtnOzetKopya", QStringLiteral("Özet &Bey.Bilgilerini  Kopyala"));
    BitBtnAK = button(w, "BitBtnAK", QStringLiteral("A.K."));
    BitBtnROB = button(w, "BitBtnROB", QStringLiteral("&R.Ö.B Rapor"));
    BitBtnFaturaToplam = button(w, "BitBtnFaturaToplam", QStringLiteral("Fatura &Toplamları Göster"));
    BitBtnExcel = button(w, "BitBtnExcel", QStringLiteral("Excel'e Çıkart"));
    auto *commands = new QHBoxLayout;
    for (QWidget *x : QList<QWidget *>{BitBtnGuncelle, BitBtn6, BitBtn10, ChkBirlestirmeYapma, BitBtnHizli, BitBtnOzetKopya,
                                       BitBtnAK, BitBtnROB, BitBtnFaturaToplam, BitBtnExcel})
        commands->addWidget(x);
    commands->addStretch();

    m_lineView = m_cursor->addView(w, QStringLiteral("PDcxGrid1DBTableView1"), LineColumns, &m_lineModel);
    m_invoiceLineModel = new GridModel(&invoiceLines(), InvoiceLineColumns, this);
    // The invalid value is the key for "no current line", the same one the moved handler passes;
    // the real key arrives with the first cursor move.
    m_invoiceLineModel->setRowFilter(QStringLiteral("InvoiceLineID"), {});
    m_jobOrderLineModel = new GridModel(&jobOrderLines(), JobOrderLineColumns, this);
    m_jobOrderLineModel->setRowFilter(QStringLiteral("JobOrderLineID"), {});
    m_invoiceLineView = entryGrid(w, QStringLiteral("PDcxGrid1DBTableView2"), m_invoiceLineModel);
    m_jobOrderLineView = entryGrid(w, QStringLiteral("PDcxGrid1DBTableView3"), m_jobOrderLineModel);
    // A starting value, so that GuncelleClick() has a target before any grid has had the focus.
    m_focusedView = m_lineView;

    auto boxed = [](const QString &caption, QTableView *view) {
        auto *g = new QGroupBox(caption);
        auto *l = new QVBoxLayout(g);
        l->setContentsMargins(2, 2, 2, 2);
        l->addWidget(view);
        return g;
    };
    auto *details = new QSplitter(Qt::Horizontal);
    details->addWidget(boxed(QStringLiteral("Fatura Kalem Detayı"), m_invoiceLineView));
    details->addWidget(boxed(QStringLiteral("İş Emri Kalem Detayı"), m_jobOrderLineView));
    auto *split = new QSplitter(Qt::Vertical, w);
    split->addWidget(m_lineView);
    split->addWidget(details);
    split->setStretchFactor(0, 3);
    split->setStretchFactor(1, 1);

    auto *l = new QVBoxLayout(w);
    l->setContentsMargins(2, 2, 2, 2);
    l->addLayout(commands);
    l->addWidget(split, 1);

    // The pop-up menu of the line grid.
    PopupMenu1 = new QMenu(m_lineView);
    QAction *update = PopupMenu1->addAction(QStringLiteral("Güncelle"));
    // The menu belongs to the line grid, so the line is made the target even when a detail grid
    // had the focus last.
    connect(update, &QAction::triggered, this, [this] {
        m_focusedView = m_lineView;
        GuncelleClick();
    });
    KalemSraNoBirlrtirilsin1 = PopupMenu1->addAction(QStringLiteral("&Kalem Sıra No Birleştirilsin"));
    KalemSraNoBirlrtirilsin1->setObjectName(QStringLiteral("KalemSraNoBirlrtirilsin1"));
    KalemSraNoBirlrtirilsin1->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_K));
    // Together with adding the action to the line grid, this limits Ctrl+K to the time when that
    // grid or a child of it has the focus.
    KalemSraNoBirlrtirilsin1->setShortcutContext(Qt::WidgetWithChildrenShortcut);
    m_lineView->addAction(KalemSraNoBirlrtirilsin1);
    connect(KalemSraNoBirlrtirilsin1, &QAction::triggered, this, &TfrmPreDeclaration::KalemSraNoBirlrtirilsin1Click);
    m_lineView->setContextMenuPolicy(Qt::CustomContextMenu);
    // For a scroll area such as a table view, Qt gives the position in viewport coordinates, so it
    // is mapped from the viewport; mapping from the view itself would shift the menu by the header
    // sizes.
    connect(m_lineView, &QWidget::customContextMenuRequested, this,
            [this](const QPoint &p) { PopupMenu1->popup(m_lineView->viewport()->mapToGlobal(p)); });

    // The event filter notes which grid gets the focus, and a double click names its grid
    // directly. The pointer v is captured by value, since the loop variable is gone when the
    // signal arrives.
    for (QTableView *v : {m_lineView, m_invoiceLineView, m_jobOrderLineView}) {
        v->installEventFilter(this);
        connect(v, &QAbstractItemView::doubleClicked, this, [this, v] {
            m_focusedView = v;
            GuncelleClick();
        });
    }
    // Narrows each detail grid to the row the current line points to: a line with InvoiceLineID
    // 512 leaves invoice row 512 visible. Without a current line an invalid value is passed. The
    // menu caption depends on the line as well and is renewed here.
    connect(m_cursor, &SharedLineCursor::moved, this, [this] {
        Dataset &l = lines();
        const bool on = l.isOpen() && l.currentRow() >= 0;
        m_invoiceLineModel->setRowFilter(QStringLiteral("InvoiceLineID"),
                                         on ? l.field(QStringLiteral("InvoiceLineID")) : QVariant());
        m_jobOrderLineModel->setRowFilter(QStringLiteral("JobOrderLineID"),
                                          on ? l.field(QStringLiteral("jobOrderLineID")) : QVariant());
        refreshNoMergeCaption();
    });

    connect(BitBtnGuncelle, &QPushButton::clicked, this, &TfrmPreDeclaration::GuncelleClick);
    connect(BitBtn6, &QPushButton::clicked, this, [this] {
        runRegistered(PreDeclWindows::LineDelete);
        reopenLines();
    });
    connect(BitBtn10, &QPushButton::clicked, this, &TfrmPreDeclaration::BitBtn10Click);
    connect(BitBtnHizli, &QPushButton::clicked, this, [this] {
        if (lines().isEmpty())
            return;
        // Has to be set before the window is run, as this is how the id of the pre-declaration is
        // handed over.
        DM1->KayitID = preDeclarationId();
        runRegistered(PreDeclWindows::QuickUpdate);
        reopenLines();
    });
    connect(BitBtnOzetKopya, &QPushButton::clicked, this, [this] {
        if (lines().isEmpty())
            return;
        // This command has the registrations tab reloaded and not the lines, unlike the quick
        // update and the field copy beside it.
        runRegistered(PreDeclWindows::RegistrationCopy);
        m_tabs->reloadRegistrations();
    });
    connect(BitBtnAK, &QPushButton::clicked, this, [this] {
        if (lines().isEmpty())
            return;
        runRegistered(PreDeclWindows::FieldCopy);
        reopenLines();
    });
    connect(BitBtnROB, &QPushButton::clicked, this, [this] { runRegistered(PreDeclWindows::RobReport); });
    connect(BitBtnFaturaToplam, &QPushButton::clicked, this, &TfrmPreDeclaration::FaturaToplamlariClick);
    connect(BitBtnExcel, &QPushButton::clicked, this, &TfrmPreDeclaration::ExcelClick);
    return w;
}

// Greys out each command whose window has no registered opener. It is called at the end of the
// constructor, so openers have to be registered before this window is created. FormShow() later
// sets AdvGlowButton2 again with the declaration type taken into account.
void TfrmPreDeclaration::enableCommands()
{
    const auto has = [](const QString &key) { return WindowRegistry::hasOpener(key); };
    AdvGlowButton1->setEnabled(has(PreDeclWindows::Messages));
    AdvGlowButton2->setEnabled(has(PreDeclWindows::RedressForExport));
    AdvGlowButton4->setEnabled(has(PreDeclWindows::Cancel));
    AdvGlowButton5->setEnabled(has(PreDeclWindows::AttachedList));
    AdvGlowButton6->setEnabled(has(PreDeclWindows::DiibCheck));
    BitBtnBagla->setEnabled(has(PreDeclWindows::FileLink));
    BitBtn12->setEnabled(has(PreDeclWindows::InvoiceLink));
    BitBtn13->setEnabled(has(PreDeclWindows::ReceiptLink));
    Button3->setEnabled(has(PreDeclWindows::InvoiceUnlink));
    Button8->setEnabled(has(PreDeclWindows::ReceiptUnlink));
    BitBtn6->setEnabled(has(PreDeclWindows::LineDelete));
    BitBtnHizli->setEnabled(has(PreDeclWindows::QuickUpdate));
    BitBtnOzetKopya->setEnabled(has(PreDeclWindows::RegistrationCopy));
    BitBtnAK->setEnabled(has(PreDeclWindows::FieldCopy));
    BitBtnROB->setEnabled(has(PreDeclWindows::RobReport));
    // A disabled action also ignores its shortcut.
    ActionEsleme->setEnabled(has(PreDeclWindows::Matching));
}

// False means either that no opener is registered or that the opened window itself reported false.
// The callers in this window do not look at the result and refresh their data in both cases.
bool TfrmPreDeclaration::runRegistered(const QString &windowClass)
{
    if (!WindowRegistry::hasOpener(windowClass))
        return false;
    return WindowRegistry::open(windowClass, this);
}

// Gives 0 when the header is closed or has no current row. The three id functions for the current
// line below follow the same rule, so a caller can test for an id above 0.
int TfrmPreDeclaration::preDeclarationId() const
{
    Dataset &h = header();
    return h.isOpen() && h.currentRow() >= 0 ? h.integer(QStringLiteral("PreDeclarationID")) : 0;
}

// Read from the display box, so it holds a value only after PreDecDataPost() has filled that box.
QString TfrmPreDeclaration::referenceNo() const
{
    return EditReferans->text();
}

int TfrmPreDeclaration::currentLineId() const
{
    Dataset &l = lines();
    return l.isOpen() && l.currentRow() >= 0 ? l.integer(QStringLiteral("PreDeclarationLineID")) : 0;
}

int TfrmPreDeclaration::currentInvoiceLineId() const
{
    Dataset &l = lines();
    return l.isOpen() && l.currentRow() >= 0 ? l.integer(QStringLiteral("InvoiceLineID")) : 0;
}

int TfrmPreDeclaration::currentJobOrderLineId() const
{
    Dataset &l = lines();
    return l.isOpen() && l.currentRow() >= 0 ? l.integer(QStringLiteral("jobOrderLineID")) : 0;
}

// ------------------------------------------------------------------ showing and activation

void TfrmPreDeclaration::formShow()
{
    FormShow();
}

void TfrmPreDeclaration::formActivate()
{
    FormActivate();
}

// Runs FormActivate() again each time the window becomes active later on. m_activatedOnce, set by
// FormActivate() itself, keeps this path silent until the first activation has been handled, and
// m_closing keeps it silent while the window is going away.
void TfrmPreDeclaration::changeEvent(QEvent *event)
{
    EntryDialog::changeEvent(event);
    if (event->type() == QEvent::ActivationChange && isActiveWindow() && m_activatedOnce && !m_closing)
        FormActivate();
}

void TfrmPreDeclaration::FormShow()
{
    for (QTableView *v : {m_lineView, m_invoiceLineView, m_jobOrderLineView}) {
        FormAyarIslem(DM1->Derleme, v, 3);
        FormAyarIslem(DM1->Derleme, v, 6);
    }
    m_tabs->restoreLayout();
    PageControl1->setCurrentIndex(0);
    // beginRecord() comes first because the steps after it read the header row. An exception skips
    // the remaining steps and is shown, yet the window stays open; the code below therefore checks
    // again that a header row exists.
    try {
        beginRecord(false);
        PreDecDataPost();
        m_tabs->openDocuments(preDeclarationId());
        TovanDosyaBilgileri();
        TovanFaturaFaturaBilgileri();
        TovanFaturaDekontBilgileri();
    } catch (const std::exception &e) {
        showError(e);
    }
    // Narrows what enableCommands() allowed: the opener must be registered and the declaration
    // must be an export.
    AdvGlowButton2->setEnabled(header().isOpen() && header().currentRow() >= 0
                               && header().text(QStringLiteral("PreDeclarationType")) == ItemNumbering::TypeExport
                               && WindowRegistry::hasOpener(PreDeclWindows::RedressForExport));
    IptalButonDurum();
    applyColours();
    sizeToScreen(1200, 727);
}

// Posts nothing to the database. It carries the header row into the parts of the window that are
// not bound, namely the reference number, the window caption and the code names, and then opens
// the lines.
void TfrmPreDeclaration::PreDecDataPost()
{
    Dataset &h = header();
    EditReferans->setText(ReferansNoOlustur(h.integer(QStringLiteral("PreDeclarationYear")),
                                            h.integer(QStringLiteral("PreDeclarationNo"))));
    setWindowTitle(PreDeclWindowRules::windowCaption(h.text(QStringLiteral("PreDeclarationType"))));
    regimeName();
    cbGumruk->refreshName();
    openLines();
}

void TfrmPreDeclaration::openLines()
{
    const int id = preDeclarationId();
    WaitCursor wait;
    m_lineView->setEnabled(false);
    // Switches the grid on again in its destructor, so the grid does not stay disabled when
    // opening the queries throws.
    struct Enable {
        QTableView *v;
        ~Enable() { v->setEnabled(true); }
    } enable{m_lineView};
    // The lines last: their cursor filters the two detail lists and reloads the tabs.
    PreDeclWindowData::openLineQueries(id);
    m_cursor->sync();
}

// Remembers the line by its id and not by its row number, since lines may have been deleted or
// reordered in between. With no current line the id is 0 and no search is made. Errors are shown
// here and not passed on, so callers can go on after it.
void TfrmPreDeclaration::reopenLines()
{
    const int line = currentLineId();
    try {
        openLines();
        if (line > 0)
            lines().locate(QStringLiteral("PreDeclarationLineID"), line);
    } catch (const std::exception &e) {
        showError(e);
    }
}

void TfrmPreDeclaration::FormActivate()
{
    // Taken before the flag is set; otherwise the automatic sending below would never see a first
    // activation.
    const bool first = !m_activatedOnce;
    m_activatedOnce = true;
    if (m_closing)
        return;
    // A value above 0 in KayitID2 asks for that line to be opened: the cursor goes to the line
    // with this id, or to the last line when it is not found, and the line window follows.
    if (DM1->KayitID2 > 0) {
        Dataset &l = lines();
        if (l.isOpen() && !l.locate(QStringLiteral("PreDeclarationLineID"), DM1->KayitID2))
            l.last();
        // Cleared before the line window opens. Leaving that modal window activates this one
        // again, and a value still set would open the line once more.
        DM1->KayitID2 = 0;
        m_focusedView = m_lineView;
        GuncelleClick();
    }
    if (first && DM1->Global_AutoSend && !m_sent) {
        // Set before sending, because the windows shown while sending can cause further
        // activations of this one.
        m_sent = true;
        AdvGlowButton1Click();
    }
}

// ------------------------------------------------------------------ header

void TfrmPreDeclaration::regimeName()
{
    const QString cpc = cbRejim->edit()->text();
    // Regime 9999 gets a fixed explanation in the name box; any other code has its name looked up
    // by the code box.
    if (PreDeclWindowRules::isRegime9999(cpc)) {
        cbRejim->nameEdit()->setText(PreDeclWindowRules::Regime9999Explanation);
        // Shows the start of the explanation when it is longer than the box.
        cbRejim->nameEdit()->setCursorPosition(0);
    } else {
        cbRejim->refreshName();
    }
    // The regime code is part of the rule that highlights the warehouse box, so the colours are
    // renewed with the name.
    applyColours();
}

void TfrmPreDeclaration::applyColours()
{
    Dataset &h = header();
    if (!h.isOpen() || h.currentRow() < 0)
        return;
    // The normal colour comes from the window's palette, which setBase() does not touch on the
    // boxes' behalf, so a box returns to it as soon as its rule no longer holds.
    const QColor window = palette().color(QPalette::Base);
    setBase(cbAntrepo->edit(), PreDeclWindowRules::bwhHighlighted(h.text(QStringLiteral("cpcCode")),
                                                                  h.text(QStringLiteral("bwhCode")))
                                   ? Lime
                                   : window);
    setBase(DBEditKapAdeti,
            PreDeclWindowRules::packagesHighlighted(h.integer(QStringLiteral("numberOfPackages"))) ? Lime : window);
}

void TfrmPreDeclaration::IptalButonDurum()
{
    Dataset &h = header();
    // Without a header row the flag counts as false, which gives the same caption the constructor
    // starts with.
    const bool dc = h.isOpen() && h.currentRow() >= 0 && h.boolean(QStringLiteral("DCIleCikarildi"));
    AdvGlowButton4->setText(PreDeclWindowRules::cancelCaption(dc));
}

// The header holds just the id of the linked file; number, registration, date and vehicle are read
// from the Tovan database. The two methods below do the same for the invoice and the receipt, each
// with its own id.
void TfrmPreDeclaration::TovanDosyaBilgileri()
{
    const PreDeclWindowData::Link l = PreDeclWindowData::file(DM1->TovanDB, header().integer(QStringLiteral("TovanDosyaID")));
    EditDosyaNo->setText(l.number);
    EditTescilNo->setText(l.registrationNo);
    EditTescilTarihi->setText(dateText(l.date));
    EditAracKimligi->setText(l.exitVehicle);
}

void TfrmPreDeclaration::TovanFaturaFaturaBilgileri()
{
    const PreDeclWindowData::Link l =
        PreDeclWindowData::invoice(DM1->TovanDB, header().integer(QStringLiteral("TovanFaturaID")));
    EditFaturaNo->setText(l.number);
    EditFaturaTarihi->setText(dateText(l.date));
}

void TfrmPreDeclaration::TovanFaturaDekontBilgileri()
{
    const PreDeclWindowData::Link l =
        PreDeclWindowData::receipt(DM1->TovanDB, header().integer(QStringLiteral("TovanDekontID")));
    EditDekontNo->setText(l.number);
    EditDekontTarihi->setText(dateText(l.date));
}

// Commits the boxes to the dataset, lets the rules save the header, then loads the boxes again to
// show values the saving may have set. Returns true when all of this succeeded, which
// AdvGlowButton1Click() requires before sending. The parameter decides only whether a success
// message appears.
bool TfrmPreDeclaration::BitBtn1Click(bool fromButton)
{
    try {
        binder().commit();
        const PreDeclWindowRules::SaveDecision d = PreDeclWindowRules::save(DM1->TovanDB, header());
        binder().load();
        // The lines are reread when the save decision concerns them too. reopenLines() shows its
        // own errors, so a failed reread does not turn a completed save into a failure.
        if (d.markLinesTsa)
            reopenLines();
    } catch (const std::exception &e) {
        showError(e);
        return false;
    }
    if (fromButton)
        Ports::dialogs().information(QStringLiteral("Bilgiler kaydedildi."));
    return true;
}

void TfrmPreDeclaration::AdvGlowButton1Click()
{
    Dataset &h = header();
    // An empty text means sending is allowed. Otherwise the reason is shown, the focus goes to the
    // warehouse box, and nothing is saved or sent.
    const QString refusal =
        PreDeclWindowRules::sendRefusal(h.text(QStringLiteral("cpcCode")), h.text(QStringLiteral("bwhCode")));
    if (!refusal.isEmpty()) {
        AutoBox::information(refusal);
        cbAntrepo->edit()->setFocus();
    } else if (BitBtn1Click(false)) {
        DM1->KayitID = preDeclarationId();
        runRegistered(PreDeclWindows::Messages);
        m_tabs->reloadPermissions();
    }
    // Reached after a refusal and after a failed save as well, so in automatic sending the window
    // closes whatever the outcome.
    if (DM1->Global_AutoSend)
        Timer1->start();
}

// Switches automatic sending off. Before the first activation this prevents the sending itself;
// later it still keeps the window open, provided AdvGlowButton1Click() has not yet come to its
// last check.
void TfrmPreDeclaration::Action1Execute()
{
    DM1->Global_AutoSend = false;
}

void TfrmPreDeclaration::ActionEslemeExecute()
{
    // Two conditions guard the matching window: SuperKullanici must be exactly 1, and the header
    // must carry a file id above 0. The lines are reread afterwards because the matching may have
    // changed them.
    if (DM1->SuperKullanici != 1) {
        Ports::dialogs().error(QStringLiteral("HATA: Bu bölüme sadece YÖNETİCİ yetkisine sahip kullanıcılar girebilir."));
        return;
    }
    if (header().integer(QStringLiteral("TovanDosyaID")) <= 0) {
        Ports::dialogs().information(
            QStringLiteral("Bu özelliği kullanabilmeniz için Tovan dosyasının bağlanmış olması gerekir!"));
        return;
    }
    runRegistered(PreDeclWindows::Matching);
    reopenLines();
}

// ------------------------------------------------------------------ lines

bool TfrmPreDeclaration::eventFilter(QObject *watched, QEvent *event)
{
    // The filter is installed on the three grids alone, so moving the focus to a button leaves
    // m_focusedView as it was. That is how the "Güncelle" button still knows which grid was used
    // last. The event itself is passed on untouched.
    if (event->type() == QEvent::FocusIn) {
        if (auto *v = qobject_cast<QTableView *>(watched))
            m_focusedView = v;
    }
    return EntryDialog::eventFilter(watched, event);
}

// Opens the window for the row of the grid used last: the invoice line, the job order line or, in
// any other case, the line of the pre-declaration.
void TfrmPreDeclaration::GuncelleClick()
{
    if (m_focusedView == m_invoiceLineView) {
        const QModelIndex cur = m_invoiceLineView->currentIndex();
        // Without a selected row the id is 0, which the next check treats like an unusable id.
        const int id = cur.isValid() ? m_invoiceLineModel->value(cur.row(), QStringLiteral("InvoiceLineID")).toInt() : 0;
        if (id <= 0 || !RelatedWindows::available()) {
            Ports::dialogs().information(QStringLiteral("Fatura kalemi yok !"));
            return;
        }
        RelatedWindows::invoiceLine(id, QStringLiteral("İthalat Fatura Kalem Görme..."));
    } else if (m_focusedView == m_jobOrderLineView) {
        const QModelIndex cur = m_jobOrderLineView->currentIndex();
        const int id = cur.isValid() ? m_jobOrderLineModel->value(cur.row(), QStringLiteral("JobOrderLineID")).toInt() : 0;
        if (id <= 0 || !RelatedWindows::available()) {
            Ports::dialogs().information(QStringLiteral("İş Emri kalemi yok !"));
            return;
        }
        RelatedWindows::jobOrderLine(id, QStringLiteral("İthalat İş Emri Kalem Görme..."));
    } else {
        if (!lines().isOpen() || lines().isEmpty())
            return;
        DM1->KayitID = preDeclarationId();
        openLineWindow();
    }
    // Reached after each of the three windows, but not after the early returns above, where
    // nothing was opened and so nothing can have changed.
    m_tabs->reloadBwh();
    m_tabs->reloadRegimeSpecific();
    m_tabs->reloadRegistrations();
    m_tabs->reloadPermissions();
}

void TfrmPreDeclaration::openLineWindow()
{
    TfrmPreDeclarationLine w(this);
    // The window lives on the stack and the call blocks until it is left; the caption is renewed
    // afterwards because the mark of the line may have been edited there.
    execModal(w);
    refreshNoMergeCaption();
}

void TfrmPreDeclaration::refreshNoMergeCaption()
{
    Dataset &l = lines();
    // True when the line is marked to stay unmerged, in spite of the variable's name. The caption
    // offers the opposite of the present state: a marked line gets "Birleştirilsin", an unmarked
    // one or no line at all gets "Birleştirilmesin".
    const bool merged = l.isOpen() && l.currentRow() >= 0 && l.boolean(QStringLiteral("Birlestirilmesin"));
    KalemSraNoBirlrtirilsin1->setText(merged ? QStringLiteral("&Kalem Sıra No Birleştirilsin")
                                             : QStringLiteral("&Kalem Sıra No Birleştirilmesin"));
}

void TfrmPreDeclaration::KalemSraNoBirlrtirilsin1Click()
{
    Dataset &l = lines();
    // The toggle writes and posts at once, so it runs only in browse state; otherwise it would
    // post another edit still in progress along with the mark.
    if (m_focusedView != m_lineView || !l.isOpen() || l.currentRow() < 0 || l.state() != Dataset::State::Browse)
        return;
    const bool flag = l.boolean(QStringLiteral("Birlestirilmesin"));
    try {
        // The mark is stored with the line at once.
        l.edit();
        l.setField(QStringLiteral("Birlestirilmesin"), flag ? 0 : 1);
        l.post();
    } catch (const DbError &e) {
        // Drops the failed edit and so takes the dataset out of edit state, without which the
        // check above would turn away the next attempt.
        l.cancel();
        Ports::dialogs().error(e.text());
    }
    refreshNoMergeCaption();
}

void TfrmPreDeclaration::BitBtn10Click()
{
    Dataset &l = lines();
    if (!l.isOpen() || l.isEmpty())
        return;
    // The numbering pass works on the same dataset as the grid and may move its cursor, so the
    // line is remembered by id and looked up again at the end.
    const int line = currentLineId();
    Dataset &h = header();
    ItemNumberingPass pass(DM1->TovanDB, l, preDeclarationId(), h.text(QStringLiteral("PreDeclarationType")),
                           h.text(QStringLiteral("cpcCode")));
    pass.noMerge = ChkBirlestirmeYapma->isChecked();
    // Keeps the user from changing the line or starting a second pass while this one is running.
    for (QWidget *w : {static_cast<QWidget *>(m_lineView), static_cast<QWidget *>(BitBtn10)})
        w->setEnabled(false);
    pass.run();
    for (QWidget *w : {static_cast<QWidget *>(m_lineView), static_cast<QWidget *>(BitBtn10)})
        w->setEnabled(true);
    if (line > 0 && l.isOpen())
        l.locate(QStringLiteral("PreDeclarationLineID"), line);
}

void TfrmPreDeclaration::FaturaToplamlariClick()
{
    Dataset &l = lines();
    if (!l.isOpen())
        return;
    const int line = currentLineId();
    // Collects the line ids in the present row order of the dataset, so the totals can be shown in
    // the order of the lines. The values are read by row index, which leaves the cursor alone.
    QList<int> order;
    order.reserve(l.recordCount());
    for (int r = 0; r < l.recordCount(); ++r)
        order << l.value(r, QStringLiteral("PreDeclarationLineID")).toInt();
    Dataset &h = header();
    try {
        WaitCursor wait;
        InvoiceTotals::show(DM1->TovanDB, DM1->AppPath, preDeclarationId(),
                            h.value(h.currentRow(), QStringLiteral("PreDeclarationNoStr")).toString(), order);
    } catch (const std::exception &e) {
        showError(e);
    }
    // Done after a failure as well, in case the cursor was moved before the error.
    if (line > 0)
        l.locate(QStringLiteral("PreDeclarationLineID"), line);
}

void TfrmPreDeclaration::ExcelClick()
{
    // Proposes the reference number as file name: VLQ-2024-000001 becomes VLQ-2024-000001.xlsx.
    // AppPath is joined without a separator, so it has to end with one.
    const QString file = Ports::files().saveFile(QStringLiteral("Excel'e Çıkart"), DM1->AppPath + referenceNo() + QStringLiteral(".xlsx"),
                                                 QStringLiteral("Excel Dosyası (*.xlsx)"));
    // An empty name means that the user left the dialog without choosing a file.
    if (file.isEmpty())
        return;
    TExcel excel;
    excel.Folder = file;
    try {
        const QString saved = ExcExport(excel, *m_lineView);
        // Names the file returned by the export and not the one chosen, since the two need not be
        // the same.
        Ports::dialogs().information(QStringLiteral("BİLGİ: Dosyanız ") + saved + QStringLiteral(" adıyla kaydedilmiştir."));
    } catch (const ExcelHatasi &e) {
        Ports::dialogs().error(e.text());
    }
}

// ------------------------------------------------------------------ closing

void TfrmPreDeclaration::formClose()
{
    // Set before anything is closed, so that an activation change from here on cannot start
    // FormActivate() on queries that are going away.
    m_closing = true;
    Timer1->stop();
    for (QTableView *v : {m_lineView, m_invoiceLineView, m_jobOrderLineView})
        FormAyarIslem(DM1->Derleme, v, 4);
    // The layouts are stored while the tabs are still open; closeAll() comes after.
    m_tabs->storeLayout();
    m_tabs->closeAll();
    // The header query is not in this list, so it stays open as far as this method is concerned.
    for (const char *q : {"AQVLQ_Kullanici", "AQVLQ_pdInvoiceLine", "AQVLQ_pdJobOrderLine", "AQVLQ_PreDeclarationLine"})
        DM1->query(QString::fromLatin1(q)).close();
}
