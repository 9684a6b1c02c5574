/*
 * Prepares a tax report by part for the current user and shows it in a grid. The criteria go to
 * ParcaVergi::Rapor, which fills a work table; the grid reads that table through a dataset owned
 * by DM1 and limited by the KullaniciID parameter. A run closes the dataset, calls calistir with a
 * progress callback and opens the dataset again. The callback processes events so that the stop
 * button works, which also means other clicks arrive during a run: setRunning locks the buttons
 * that would interfere, and done() refuses to close. The user's rows are deleted on opening, after
 * a failed run and on closing.
 */
#include "reports/formParcaVergiRapor.h"

#include "core/datamodule.h"
#include "core/db/schema.h"
#include "core/entry/radiogroup.h"
#include "core/fonksiyonlar_db.h"
#include "core/ports/ports.h"
#include "core/progressthrottle.h"
#include "reports/reportui.h"

#include <QApplication>
#include <QCheckBox>
#include <QDateEdit>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QStatusBar>
#include <QTableView>
#include <QToolButton>
#include <QVBoxLayout>

namespace {
// Used both to find the column kinds and to add a column to the table, so the grid and the
// database follow the same declaration.
const QString Tablo = QStringLiteral("VLQ_ParcaVergiRapor");

// The dataset belongs to DM1 and outlives this window, which is why the window has to close it
// before it goes.
Dataset &liste()
{
    return DM1->query(QStringLiteral("AQVLQ_ParcaVergiRapor"));
}

// The kind of a work-table column from its declaration.
ReportColumn::Kind kindOf(const QString &field)
{
    // Looked up on the first call and kept. If the table is not declared the pointer is null and
    // each field falls back to Text.
    static const Schema::Table *t = Schema::findTable(Tablo);
    const Schema::Column *c = t ? t->column(field) : nullptr;
    if (!c)
        return ReportColumn::Kind::Text;
    // For a Numeric column the scale decides: 2 decimals give Amount, another scale such as 4
    // gives Number. Types not named here are shown as text.
    switch (c->type) {
    case Schema::Type::DateTime: return ReportColumn::Kind::DateTime;
    case Schema::Type::Numeric: return c->scale == 2 ? ReportColumn::Kind::Amount : ReportColumn::Kind::Number;
    case Schema::Type::Integer: return ReportColumn::Kind::Integer;
    default: return ReportColumn::Kind::Text;
    }
}
} // namespace

// Builds the columns in three runs: the fixed fields, four columns for each tax code, then the
// document fields. Their order here is the order in the result. A field name that the table
// declaration lacks raises no error, it becomes a text column.
QList<ReportColumn> TfrmParcaVergiRapor::gridColumns()
{
    // Pairs of field name and caption. The kind is left out because kindOf takes it from the table
    // declaration, so a changed column type needs no change here.
    static const char *const before[][2] = {
        {"IsBirimi", "İş Birimi"}, {"IsBirimiStr", "İş Birimi Adı"}, {"Plaka", "Plaka"}, {"FaturaNo", "Fatura No"},
        {"FaturaTarihi", "Fatura Tarihi"}, {"FaturaSira", "Fatura Sıra"}, {"ParcaNo", "Parça No"},
        {"IrsaliyeNo", "İrsaliye No"}, {"MenseiUlke", "Menşei Ülke"}, {"MenseiUlkeStr", "Menşei Ülke Adı"},
        {"TicaretYapilanUlke", "Ticaret Yapılan Ülke"}, {"TicaretYapilanUlkeStr", "Ticaret Yapılan Ülke Adı"},
        {"Tedarikci", "Tedarikçi"}, {"IhracatciBeyanTipi", "İhracatçı BeyanTipi"},
        {"IhracatciBeyanNo", "İhracatçı Beyan No"}, {"IhracatciBeyanTarihi", "İhracatçı Beyan Tarihi"},
        {"BEYANTURU", "Beyan Türü"}, {"REJIMKODU", "Rejim Kodu"}, {"DOSYANO", "Dosya No"},
        {"BeyannameNo", "Tescil No"}, {"BeyannameTarihi", "Tescil Tarihi"}, {"BasitUsulKodu", "Basit Usul Kodu"},
        {"FaturaninDovizAlisi", "Faturanın Doviz Alışı"}, {"FaturaninDovizSatisi", "Faturanın Doviz Satışı"},
        {"DolarAlis", "$ Alış"}, {"DolarSatis", "$ Satış"}, {"VergiMakbuzlariNo", "Vergi Makbuzları No"},
        {"VERGIMAKBUZLARIALINMAZAMANI", "Vergi Makbuzları Alınma Zamanı"},
        {"GONDERILENGUMRUKKODU", "Gönderilen Gümrük Kodu"}, {"ALICISATICIILISKISIKODU", "Alıcı Satıcı İlişkisi"},
        {"TALIMATNO", "İş Emri No (Talimnat No)"}, {"CIKISULKEKODU", "Çıkış Ülke Kodu"},
        {"CIKISULKEKODUSTR", "Çıkış Ülkesi"}, {"GIDECEGIULKEKODU", "Gideceği Ülke Kodu"},
        {"GIDECEULKEKODUSTR", "Gideceği Ülke"}, {"SINIRDAKITASIMASEKLIKODU", "Sınırdaki Taşıma Şekli Kodu"},
        {"SINIRDAKITASIMASEKLI", "Sınırdaki Taşıma Şekli"}, {"DAHILITASIMASEKLIKODU", "Dahili Taşıma Şekli Kodu"},
        {"DAHILITASIMASEKLI", "Dahili Taşıma Şekli"}, {"TESLIMYERI", "Teslim Yeri"},
        {"KAPADETI", "Kap Adeti  (VLQ Fatura)"}, {"ODEMEARACIKODU", "Ödeme Aracı Kodu"}, {"ODEMEARACI", "Ödeme Aracı"},
        {"HIZMETFATURANO", "Hizmet Fatura No"}, {"HIZMETFATURATARIHI", "Hizmet Fatura Tarihi"},
        {"BEYANNAMEDEKONTNO", "Beyanname Dekont No"}, {"BEYANNAMEDEKONTTARIHI", "Beyanname Dekont Tarihi"},
        {"KalemSiraNo", "Kalem Sıra No"}, {"GTIP", "GTIP"}, {"TicariTanimi", "Ticari Tanımı"},
        {"KalemOdemeSekli", "Kalem Ödeme Şekli"}, {"MuafiyetKodu1", "Muafiyet Kodu 1"},
        {"MuafiyetKodu2", "Muafiyet Kodu 2"}, {"MuafiyetKodu3", "Muafiyet Kodu 3"},
        {"MuafiyetKodu4", "Muafiyet Kodu 4"}, {"MuafiyetKodu5", "Muafiyet Kodu 5"},
        {"BeyannameKalemTutari", "Beyanname Kalem Tutarı"}, {"BeyannameKalemDoviz", "Kalem Döviz"},
        {"BeyannameKalemTutariTL", "Beyanname Kalem Tutarı TL"}, {"FaturaNavlunNo", "Fatura Navlun No"},
        {"FaturaNavlunTarihi", "Fatura Navlun Tarihi"}, {"BeyannameKalemNavlun", "Kalem Navlun"},
        {"BeyannameKalemNavlunDoviz", "Kalem Navlun Döviz"}, {"FaturaSigortaNo", "Fatura Sigorta No"},
        {"FaturaSigortaTarihi", "Fatura Sigorta Tarihi"}, {"BeyannameKalemSigorta", "Kalem Sigorta"},
        {"BeyannameKalemSigortaDoviz", "Kalem Sigorta Döviz"}, {"BeyannameKalemYurtDisi", "KalemYurt Dışı"},
        {"BeyannameKalemYurtDisiDoviz", "Kalem Yurt Dışı Döviz"}, {"BeyannameKalemYurtIci", "Kalem Yurt İçi"},
        {"BeyannameKalemSATIRKODU", "Kalem SATIRKODU"}, {"BEDELLIBEDELSIZ", "Özellik Kodu"},
        {"BEDELLIBEDELSIZADI", "Özellik Adı"}, {"KALEMISLEMNITELIGI", "İşlem Niteliği"},
        {"ESYAGERIGELMESEBEBI", "Eşya Geri Gelme Sebebi"}, {"ESYAGERIGELMESEBEBIACIKLAMASI", "E.G.G. Sebebi Açıklama"},
        {"KAPKONTEYNERMARKASI", "Kap Kont. Markası"}, {"KAPCINSI", "KAP CİNSİ"}, {"VINNUMBER", "Şase Numarası"},
        {"ENGINENUMBER", "Motor Numarası"}, {"PRODUCTIONNUMBER", "Üretim Numarası"},
        {"BeyannameKalemIndirilemeyecekKDV", "B.K. İndirilemeyecek KDV"}, {"ParcaRejimKodu", "Parca Rejim Kodu"},
        {"BKCIFDOLAR", "CIFDOLAR"}, {"ISTATISTIKIKIYMET", "Kalem İstatistiki Kıymet"}, {"Miktar", "Miktar"},
        {"MiktarBirimi", "Miktar Birimi"}, {"ParcaTutari", "Parca Tutarı"}, {"ParcaDovizi", "Parca Döviz"},
        {"ParcaTutariTL", "ParcaTutarı TL"}, {"BrutKG", "Brüt KG"}, {"NetKG", "Net KG"},
        {"ParcaNavlun", "Parça Navlun"}, {"ParcaSigorta", "Parça Sigorta"}, {"ParcaYurtDisi", "Parça Yurt Dışı"},
        {"ParcaYurtIci", "Parça Yurt İçi"}, {"ParcaCIFDOLAR", "Parça CIFDOLAR"},
        {"PARCAISTATISTIKIKIYMET", "Parça İstatistiki Kıymet"},
        {"ParcaIndirilemeyecekKDV", "Parça İndirilemeyecek KDV"}, {"ParcaIndirilebilirKDV", "Parça İndirilebilir KDV"},
        {"FaturaTeslimSekli", "Fatura Teslim Sekli"}, {"BeyannameKalemMenseiUlke", "Mensei Ulke"},
        {"BeyannameKalemMenseiUlkeStr", "Mensei Ülke Adı"}, {"TarifeMenseiUlke", "Tarife Menşei Ülke"},
        {"TarifeMenseiUlkeStr", "Tarife Menşei Ülke Adı"},
        {"BeyannameKalemUluslararasiAnlasmaKodu", "Uluslararası Anlaşma Kodu"}, {"HATDURUMUStr", "Hat Durumu"},
        {"INTACTARIHI", "İntaç Tarihi"}, {"OZETBEYANNO", "Özet Beyan No"}, {"OZETBEYANTARIHI", "Özet Beyan Tarihi"},
        {"OZETBEYANSIRANO", "Ö.B. Sıra No"}, {"OZETBEYANKAPADETI", "Ö.B. Kap Adeti"}};
    // Kept apart from the first list because the tax columns, whose number depends on the codes,
    // go between the two.
    static const char *const after[][2] = {
        {"B300REFERANSI", "0300 M.Ş. Referansı"}, {"B300TARIH", "0300 M.Ş. Tarih"}, {"B300VARLIGI", "0300 M.Ş.V."},
        {"B301REFERANSI", "0301 ATR Referansı"}, {"B301TARIH", "0301 ATR Tarih"}, {"B301VARLIGI", "0301 ATR V"},
        {"B302REFERANSI", "0302 EUR1 Referansı"}, {"B302TARIH", "0302 EUR1 Tarih"}, {"B302VARLIGI", "0302 EUR1 V"},
        {"B538REFERANSI", "0538 Fatura Beyanı Referansı"}, {"B538TARIH", "0538 Fatura Beyanı Tarih"},
        {"B538VARLIGI", "0538 Fat.Bey.V"}, {"BEYANBELGE", "Beyan Edilen Belgeler"}};
    QList<ReportColumn> out;
    auto add = [&](const QString &field, const QString &caption) {
        out << ReportColumn{field, caption, kindOf(field)};
    };
    // The field names are plain ASCII, so Latin-1 is enough for them; the captions hold Turkish
    // letters and must be read as UTF-8.
    for (const auto &c : before)
        add(QString::fromLatin1(c[0]), QString::fromUtf8(c[1]));
    // A code of 10, say, gives V_MATRAH_10, V_ORAN_10, V_TUTAR_10 and V_TIPI_10, side by side in
    // that order. A code added to vergiKodlari() gets its four columns without a change here, but
    // the work table needs them as well.
    for (const QString &code : ParcaVergi::vergiKodlari()) {
        for (const char *prefix : {"V_MATRAH_", "V_ORAN_", "V_TUTAR_", "V_TIPI_"}) {
            const QString field = QString::fromLatin1(prefix) + code;
            add(field, ParcaVergi::kolonBasligi(field));
        }
    }
    for (const auto &c : after)
        add(QString::fromLatin1(c[0]), QString::fromUtf8(c[1]));
    return out;
}

// Builds the widgets first and touches the work table last. Those last steps have a fixed order:
// the column is added and the old rows are deleted before reopen(), so the grid starts on a
// complete table without rows from an earlier session.
TfrmParcaVergiRapor::TfrmParcaVergiRapor(QWidget *owner) : QDialog(owner)
{
    setObjectName(QStringLiteral("frmParcaVergiRapor"));
    setWindowTitle(QStringLiteral("Parça Vergi Rapor"));
    setWindowFlag(Qt::WindowMaximizeButtonHint);
    // Read once, so both date fields start on the same day even if midnight passes in between.
    const QDate today = Ports::clock().today();

    auto *criteria = new QGroupBox(this);
    auto *cl = new QGridLayout(criteria);
    DateTimePicker1 = ReportUi::date(criteria, QStringLiteral("DateTimePicker1"), today);
    DateTimePicker2 = ReportUi::date(criteria, QStringLiteral("DateTimePicker2"), today);
    SpeedButton12 = ReportUi::resetButton(criteria);
    cl->addLayout(ReportUi::dateRow(criteria, DateTimePicker1, DateTimePicker2, SpeedButton12,
                                    QStringLiteral("Tescil Başlangıç Tarihi"), QStringLiteral("Tescil Bitiş Tarihi")),
                  0, 0, 1, 2);
    // The order of these choices must match the values of ParcaVergi::Beyannameler, because
    // kriter() casts the index straight to that type.
    RGBeyannameler = new RadioGroup(QStringLiteral("RGBeyannameler"), QStringLiteral("Beyannameler"),
                                    {QStringLiteral("IM, TRIM"), QStringLiteral("AN"), QStringLiteral("İthalat Beyannameleri"),
                                     QStringLiteral("İhracat Beyannameleri"), QStringLiteral("Tüm Beyannameler")},
                                    0, criteria);
    cl->addWidget(RGBeyannameler, 1, 0, 1, 2);
    auto *fields = new QGridLayout;
    EditParcaKodu = new QLineEdit(criteria);
    EditParcaKodu->setObjectName(QStringLiteral("EditParcaKodu"));
    EditGTIP = new QLineEdit(criteria);
    EditGTIP->setObjectName(QStringLiteral("EditGTIP"));
    EditTescilNo = new QLineEdit(criteria);
    EditTescilNo->setObjectName(QStringLiteral("EditTescilNo"));
    fields->addWidget(new QLabel(QStringLiteral("Parça Kodu"), criteria), 0, 0);
    fields->addWidget(EditParcaKodu, 0, 1);
    fields->addWidget(new QLabel(QStringLiteral("GTİP (Noktalı)"), criteria), 1, 0);
    fields->addWidget(EditGTIP, 1, 1);
    fields->addWidget(new QLabel(QStringLiteral("Beyanname Tescil No"), criteria), 2, 0);
    fields->addWidget(EditTescilNo, 2, 1);
    // This is a hint for the user. The window does not disable the date and type fields; kriter()
    // passes them on along with the number.
    auto *note = new QLabel(QStringLiteral("-> Tescil No girildiğinde tarih aralığı ve beyan türü devre dışı kalır."), criteria);
    note->setStyleSheet(QStringLiteral("color: gray;"));
    fields->addWidget(note, 2, 2);
    fields->setColumnStretch(2, 1);
    cl->addLayout(fields, 2, 0, 1, 2);
    CheckBoxTumParcalarDahil =
        new QCheckBox(QStringLiteral("Vergi tahakkuk etmeyen beyanname kalemleri ve parçalarda rapora dahil edilsin"), criteria);
    CheckBoxTumParcalarDahil->setObjectName(QStringLiteral("CheckBoxTumParcalarDahil"));
    CheckBoxTumParcalarDahil->setChecked(true);
    // The state of this box and the next is set in showEvent from the stored settings, so a value
    // set here would not last.
    Chk201811799 = new QCheckBox(QStringLiteral("EMY -> 2018/11799 Karar Kontrolü yapılsın"), criteria);
    Chk201811799->setObjectName(QStringLiteral("Chk201811799"));
    Chk201811973 = new QCheckBox(QStringLiteral("EMY -> 2018/11973 Karar Kontrolü yapılsın"), criteria);
    Chk201811973->setObjectName(QStringLiteral("Chk201811973"));
    cl->addWidget(CheckBoxTumParcalarDahil, 3, 0, 1, 2);
    cl->addWidget(Chk201811799, 4, 0);
    cl->addWidget(Chk201811973, 4, 1);
    RadioGroupVergiGrubu = new RadioGroup(QStringLiteral("RadioGroupVergiGrubu"), QStringLiteral(" Vergi Grubu "),
                                          ParcaVergi::vergiGruplari(), ParcaVergi::TumVergiler, criteria, Qt::Vertical);
    // Hidden but still in use: kriter() reads its index, which stays at TumVergiler as long as no
    // code changes it.
    RadioGroupVergiGrubu->hide();

    auto *runRow = new QHBoxLayout;
    BitBtn1 = ReportUi::button(this, QStringLiteral("BitBtn1"), QStringLiteral("&RAPOR HAZIRLA"));
    BitBtn1->setMinimumHeight(32);
    SpeedButton1 = new QToolButton(this);
    SpeedButton1->setObjectName(QStringLiteral("SpeedButton1"));
    SpeedButton1->setText(QStringLiteral("||"));
    SpeedButton1->setToolTip(QStringLiteral("İşlemi durdur"));
    // The enabled state of this button also serves as the sign that a run is going; done() reads
    // it. It must be off except during a run, or the window could not be closed.
    SpeedButton1->setEnabled(false);
    LabelRaporHazirlaniyor = new QLabel(QStringLiteral("Rapor hazırlanıyor. Lütfen bekleyin."), this);
    LabelRaporHazirlaniyor->setObjectName(QStringLiteral("LabelRaporHazirlaniyor"));
    LabelRaporHazirlaniyor->setStyleSheet(QStringLiteral("color: red; font-weight: bold;"));
    LabelRaporHazirlaniyor->hide();
    LabelSayac = new QLabel(QStringLiteral("0 / 0"), this);
    LabelSayac->setObjectName(QStringLiteral("LabelSayac"));
    LabelSayac->hide();
    runRow->addWidget(BitBtn1);
    runRow->addWidget(SpeedButton1);
    runRow->addSpacing(12);
    runRow->addWidget(LabelRaporHazirlaniyor);
    runRow->addSpacing(12);
    runRow->addWidget(LabelSayac);
    runRow->addStretch();

    auto *top = new QHBoxLayout;
    top->addWidget(criteria);
    top->addStretch();

    // The model keeps working on the same dataset object while reopen() closes and opens it, so it
    // is made once.
    model = new ReportModel(&liste(), gridColumns(), this);
    grid = ReportUi::grid(this, QStringLiteral("cxGrid1DBTableView1"), model);

    auto *buttons = new QHBoxLayout;
    BitBtn3 = ReportUi::button(this, QStringLiteral("BitBtn3"), QStringLiteral("&Excel dosyası olarak kaydet"));
    BitBtn4 = ReportUi::button(this, QStringLiteral("BitBtn4"), QStringLiteral("&Kapat"));
    buttons->addWidget(BitBtn3);
    buttons->addStretch();
    buttons->addWidget(BitBtn4);

    auto *status = new QStatusBar(this);
    status->setSizeGripEnabled(false);
    ProgressBar1 = new QProgressBar(status);
    ProgressBar1->setObjectName(QStringLiteral("ProgressBar1"));
    ProgressBar1->setMaximumWidth(400);
    ProgressBar1->setValue(0);
    status->addWidget(new QLabel(DM1->KullaniciADI, status));
    status->addWidget(ProgressBar1, 1);

    auto *root = new QVBoxLayout(this);
    root->addLayout(top);
    root->addLayout(runRow);
    root->addWidget(grid, 1);
    root->addLayout(buttons);
    root->addWidget(status);

    connect(SpeedButton12, &QToolButton::clicked, this, [this] {
        DateTimePicker1->setDate(Ports::clock().today());
        DateTimePicker2->setDate(Ports::clock().today());
    });
    connect(BitBtn1, &QPushButton::clicked, this, &TfrmParcaVergiRapor::BitBtn1Click);
    connect(SpeedButton1, &QToolButton::clicked, this, &TfrmParcaVergiRapor::SpeedButton1Click);
    connect(BitBtn3, &QPushButton::clicked, this, &TfrmParcaVergiRapor::BitBtn3Click);
    connect(BitBtn4, &QPushButton::clicked, this, &QDialog::reject);

    // The work table gets its column, the user's earlier rows go.
    Schema::KolonEkle(DM1->TovanDB, Tablo, Schema::integer(QStringLiteral("FaturaSira")));
    // The users share the work table and their rows are told apart by KullaniciID, so the delete
    // needs the user's id. It must come before reopen(), or the old rows would be listed.
    ParcaVergi::Rapor(DM1->TovanDB, DM1->KullaniciId).kullaniciSatirlariniSil();
    reopen();
}

// Covers a window destroyed without passing through done(), for example together with its owner.
// Errors are dropped here because an exception leaving a destructor would end the program.
TfrmParcaVergiRapor::~TfrmParcaVergiRapor()
{
    if (!m_closed) {
        try {
            liste().close();
            ParcaVergi::Rapor(DM1->TovanDB, DM1->KullaniciId).kullaniciSatirlariniSil();
        } catch (const std::exception &) {
        }
    }
}

// The size and the settings are applied on the first show; later show events return early, so they
// do not undo the user's size or check boxes.
void TfrmParcaVergiRapor::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    if (m_shown)
        return;
    m_shown = true;
    ReportUi::sizeToWorkArea(this, 1800, 1000);
    try {
        Dataset &s = DM1->DsSabitler();
        // Closed and opened again so that the flags come from a fresh read and not from a result
        // left open earlier.
        s.close();
        s.open();
        // isEmpty() is asked first, so an empty settings table gives false without reading a row
        // that is not there.
        DM1->IKDV_2018_11799_KONTROL = !s.isEmpty() && s.boolean(QStringLiteral("IKDV_2018_11799_KONTROL"));
        DM1->IKDV_2018_11973_KONTROL = !s.isEmpty() && s.boolean(QStringLiteral("IKDV_2018_11973_KONTROL"));
        s.close();
    } catch (const std::exception &e) {
        ReportUi::reportError(e);
    }
    // Outside the try on purpose of order: if the settings could not be read, the boxes show the
    // values DM1 already held.
    Chk201811799->setChecked(DM1->IKDV_2018_11799_KONTROL);
    Chk201811973->setChecked(DM1->IKDV_2018_11973_KONTROL);
}

// The close button, Escape and the window's own close control all come through here, as QDialog
// routes them by reject(). Returning without calling the base version keeps the window open.
void TfrmParcaVergiRapor::done(int result)
{
    // While a run is going the window stays; the stop button ends it.
    if (SpeedButton1->isEnabled())
        return;
    if (!m_closed) {
        // Set before the cleanup, so the destructor does not repeat it even when it fails. A
        // failure is reported and the window still closes.
        m_closed = true;
        try {
            liste().close();
            ParcaVergi::Rapor(DM1->TovanDB, DM1->KullaniciId).kullaniciSatirlariniSil();
        } catch (const std::exception &e) {
            ReportUi::reportError(e);
        }
    }
    QDialog::done(result);
}

// Copies the fields into a value. The criteria stay enabled during a run, so it matters that the
// run works on this copy and not on the widgets.
ParcaVergi::Kriter TfrmParcaVergiRapor::kriter() const
{
    ParcaVergi::Kriter k;
    k.baslangic = DateTimePicker1->date();
    k.bitis = DateTimePicker2->date();
    // With nothing selected the index is -1, and max turns it into 0, the first choice; an index
    // of 2 stays 2.
    k.beyannameler = ParcaVergi::Beyannameler(std::max(RGBeyannameler->itemIndex(), 0));
    k.parcaKodu = EditParcaKodu->text();
    k.gtip = EditGTIP->text();
    k.tescilNo = EditTescilNo->text();
    k.tumParcalarDahil = CheckBoxTumParcalarDahil->isChecked();
    k.kontrol11799 = Chk201811799->isChecked();
    k.kontrol11973 = Chk201811973->isChecked();
    k.vergiGrubu = std::max(RadioGroupVergiGrubu->itemIndex(), 0);
    return k;
}

// The parameter is set between close and open so that the new result holds the rows of this user.
// Errors are passed to the caller.
void TfrmParcaVergiRapor::reopen()
{
    Dataset &ds = liste();
    ds.close();
    ds.setParam(QStringLiteral("KullaniciID"), DM1->KullaniciId);
    ds.open();
}

// Locks the window for a run and frees it afterwards. The grid is disabled as well, since its
// dataset is closed while events are still being processed.
void TfrmParcaVergiRapor::setRunning(bool running)
{
    grid->setEnabled(!running);
    BitBtn1->setEnabled(!running);
    BitBtn3->setEnabled(!running);
    BitBtn4->setEnabled(!running);
    SpeedButton1->setEnabled(running);
    LabelRaporHazirlaniyor->setVisible(running);
    // Visible in both directions: the counter shows the progress during the run and the number of
    // rows after it. It appears with the first run and stays.
    LabelSayac->setVisible(true);
}

// Runs the report on this thread and keeps the window alive through the callback. Each database
// step has its own try, so after an error in the run the code still goes on to reopen the list and
// unlock the window.
void TfrmParcaVergiRapor::BitBtn1Click()
{
    setRunning(true);
    // Cleared before the start; a stop left over from the last run would otherwise end this one at
    // its first progress call.
    m_durdur = false;
    // Closed before the run rewrites the rows that the grid was showing.
    liste().close();
    ParcaVergi::Sonuc sonuc;
    // Turns true just after calistir returned without an exception. A stopped run counts as ok
    // too, since it ends by returning a result.
    bool ok = false;
    {
        // The block limits the wait cursor to the work itself, so it is gone before the closing
        // message.
        WaitCursor wait;
        try {
            ParcaVergi::Rapor rapor(DM1->TovanDB, DM1->KullaniciId);
            ProgressThrottle repaint;
            // Called with the number scanned so far and the total; returning false asks the run to
            // stop.
            sonuc = rapor.calistir(kriter(), [this, &repaint](int taranan, int toplam) {
                if (repaint.due(taranan, toplam)) {
                    // A total of 0 would give the range 0 to 0, which QProgressBar shows as an
                    // endless busy bar; the lower limit of 1 prevents that.
                    ProgressBar1->setMaximum(std::max(toplam, 1));
                    ProgressBar1->setValue(taranan);
                    LabelSayac->setText(QStringLiteral("Taranan: %1 / %2").arg(taranan).arg(toplam));
                    // Lets a click on the stop button be handled in the middle of the run. It
                    // happens just when a repaint is due, so a click may wait until the next one.
                    QApplication::processEvents();
                }
                // Tested on each call, also when no repaint was due.
                return !m_durdur;
            });
            ok = true;
        } catch (const std::exception &e) {
            ReportUi::reportError(e);
        }
        // A failed run leaves the rows of an earlier run behind, made under
        // other criteria: they go, so the grid never shows them as this run's.
        if (!ok) {
            // The delete can fail for the same reason as the run did, for instance a lost
            // connection. It has its own try so that the code below is still reached.
            try {
                ParcaVergi::Rapor(DM1->TovanDB, DM1->KullaniciId).kullaniciSatirlariniSil();
            } catch (const std::exception &e) {
                ReportUi::reportError(e);
            }
        }
    }
    // An exception escaping here would skip setRunning(false): the buttons would stay locked and
    // done() would go on refusing to close.
    try {
        reopen();
    } catch (const std::exception &e) {
        ReportUi::reportError(e);
    }
    setRunning(false);
    LabelRaporHazirlaniyor->hide();
    // The error was already shown, and sonuc holds no result of a finished run, so no count is
    // reported.
    if (!ok)
        return;
    // A stopped run keeps the rows written until then. With 120 rows the counter reads
    // "Durdurulana Kadar Getirilen Kayıt Sayısı: 120", while a full run leaves out the words about
    // stopping.
    LabelSayac->setText(sonuc.durduruldu ? QStringLiteral("Durdurulana Kadar Getirilen Kayıt Sayısı: %1").arg(sonuc.yazilan)
                                         : QStringLiteral("Getirilen Kayıt Sayısı: %1").arg(sonuc.yazilan));
    ReportUi::fitColumns(grid, 260);
    Ports::dialogs().information(QStringLiteral("İşlem Tamamlandı. Getirilen Kayıt Sayısı: %1").arg(sonuc.yazilan));
}

// Refuses an empty grid before a file is asked for. The rows exported are those of the last run,
// but the dates in the file name are read from the fields now, so dates changed after the run
// change the name and not the content.
void TfrmParcaVergiRapor::BitBtn3Click()
{
    if (model->rowCount() == 0) {
        Ports::dialogs().error(QStringLiteral("HATA: İşleme esas kayıt bulunamadı! Devam edilemez."));
        return;
    }
    ReportUi::exportGrid(grid, QStringLiteral("Parça Vergi Rapor Verisi Excel'e Çıkar"),
                         QStringLiteral("ParcaVergi_") + ReportUi::shortDate(DateTimePicker1->date()) + u'_'
                             + ReportUi::shortDate(DateTimePicker2->date()) + QStringLiteral(".xlsx"),
                         QStringLiteral("Excel Dosyaları (*.xlsx *.xls)"));
}
