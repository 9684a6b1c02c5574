/*
 * Shows the parts table in a grid that can be searched and sorted, fills it from files, saves it
 * as a spreadsheet, deletes groups of parts and opens a second dialog for a single part.
 * Searching, sorting, importing and deleting all end in reopen(), which builds the query again
 * from the search boxes and the remembered sort column. The list and the dialog ask DM1 for their
 * dataset under the same name and pass no key between them, so DM1 must exist before either is
 * built. Both compare SuperKullanici with 1 to decide whether the user may change anything.
 */
#include "referencedata/masterdata/formMasterData.h"

#include "core/datamodule.h"
#include "core/entry/fieldgrid.h"
#include "core/fonksiyonlar.h"
#include "core/fonksiyonlar_db.h"
#include "core/formayar.h"
#include "core/ports/ports.h"
#include "core/turkish.h"
#include "core/xlsx/texcel.h"
#include "referencedata/common/listwindow.h"
#include "referencedata/imports/masterdataimport.h"
#include "referencedata/masterdata/masterdatalist.h"

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QFileInfo>
#include <QGridLayout>
#include <QGroupBox>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QScreen>
#include <QScrollArea>
#include <QTableView>
#include <QUuid>
#include <QVBoxLayout>

// DosyadanYukle() puts the added count in %1 and the updated count in %2.
const QString TfrmMasterData::MsgTextImportDone = QStringLiteral("Yeni eklenen parça sayısı: %1 Güncellenen parça sayısı: %2");

namespace {
const QString SheetFilter = QStringLiteral("Excel Dosyaları (*.xls*);;Tüm Dosyalar (*.*)");

// Search boxes: field, caption.
const struct {
    // The field also names the box ("Edit" + field) and is its key in Arama. reopen() looks the
    // boxes up by the same spelling and uses the pointer at once, so an entry may not be removed
    // or renamed here alone.
    const char *field;
    const char *caption;
} SearchBoxes[] = {
    {"PARCAKODU", "Parça Kodu"},       {"PARCATANIMIORJ", "Parça Tanımı (Orj.)"},
    {"PARCATANIMITR", "Parça Tanımı (TR)"}, {"GTIP", "GTİP"},
    {"TICARITANIMI", "Ticari Tanımı"},   {"KUNDENMATERIAL", "Kunden Material"},
    {"GOZETIMBELGESINO", "Gözetim Belge No"}, {"TAREKSNO", "TAREKS No"},
    {"SATIRKODU", "Satır Kodu"},         {"DIIBISMI", "DİİB İsmi"},
    {"YUKLEMEGUID", "Yükleme GUID"},     {"EKLEMETARIH", "Ekleme Tarihi"},
};

} // namespace

// The order of the steps counts: the controls are made first, then connected, then restricted for
// users without full rights, and the first reopen() comes last because it reads the search boxes
// and fills the grid.
TfrmMasterData::TfrmMasterData(QWidget *owner)
    : ImportWindow(owner), m_ds(DM1->query(QStringLiteral("AQVLQ_MasterData"))),
      m_fullRights(DM1->SuperKullanici == 1)
{
    setObjectName(QStringLiteral("frmMasterData"));
    setWindowTitle(QStringLiteral("Master Data"));
    setWindowState(windowState() | Qt::WindowMaximized);
    resize(1280, 800);

    // Search.
    auto *search = new QGroupBox(QStringLiteral("Arama"), this);
    auto *sl = new QGridLayout(search);
    auto *keys = new SearchBoxKeys(this, [this] { Bul(); });
    int n = 0;
    for (const auto &b : SearchBoxes) {
        auto *e = new QLineEdit(search);
        const QString field = QString::fromLatin1(b.field);
        e->setObjectName(QStringLiteral("Edit") + field);
        keys->watch(e);
        if (field == u"EKLEMETARIH")
            e->setPlaceholderText(QStringLiteral("gg.aa.yyyy"));
        Arama.insert(field, e);
        // Four boxes to a row, each taking a caption column and a box column. Box 5 goes to row 1
        // with its caption in column 2 and its box in column 3. The twelve boxes fill rows 0 to 2,
        // which leaves row 3 for the combo box and the two buttons.
        sl->addWidget(new QLabel(QString::fromUtf8(b.caption), search), n / 4, (n % 4) * 2);
        sl->addWidget(e, n / 4, (n % 4) * 2 + 1);
        ++n;
    }
    ComboBoxBeyanTipi = new QComboBox(search);
    ComboBoxBeyanTipi->setObjectName(QStringLiteral("ComboBoxBeyanTipi"));
    ComboBoxBeyanTipi->addItems({QStringLiteral("TÜMÜ"), QStringLiteral("BOŞ"), QStringLiteral("DOLU")});
    sl->addWidget(new QLabel(QStringLiteral("İhr. Beyan Tipi"), search), 3, 0);
    sl->addWidget(ComboBoxBeyanTipi, 3, 1);
    auto *bul = new QPushButton(QStringLiteral("BUL"), search);
    bul->setObjectName(QStringLiteral("BitBtnBul"));
    auto *temizle = new QPushButton(QStringLiteral("X"), search);
    temizle->setObjectName(QStringLiteral("BitBtnTemizle"));
    // Push buttons in a dialog are auto-default unless told otherwise, and Enter in a search box
    // would then press one of them besides running the search.
    for (QPushButton *b : {bul, temizle})
        b->setAutoDefault(false);
    auto *sb = new QHBoxLayout;
    sb->addWidget(bul);
    sb->addWidget(temizle);
    sb->addStretch();
    sl->addLayout(sb, 3, 2, 1, 2);
    // Only the odd columns, which hold the boxes, share the spare width; the captions keep their
    // own.
    for (int c = 1; c < 8; c += 2)
        sl->setColumnStretch(c, 1);

    // Options and the read-only / update switch.
    CheckBoxSil = new QCheckBox(QStringLiteral("Yükleme öncesi mevcut kayıtlar silinsin"), this);
    CheckBoxSil->setObjectName(QStringLiteral("CheckBoxSil"));
    CheckBoxSatirKodu = new QCheckBox(QStringLiteral("Excel dosyasından yada .csv dosyasından yükleme işleminde sadece "
                                                     "SATIRKODU ve DİİB İsmi dolu olan satırlar yüklensin"),
                                      this);
    CheckBoxSatirKodu->setObjectName(QStringLiteral("CheckBoxSatirKodu"));
    auto *ilkSatirLabel = new QLabel(QStringLiteral("Excel İçin İlk Satır:"), this);
    ilkSatirLabel->setObjectName(QStringLiteral("LabelIlkSatir"));
    EditIlkSatir = new QLineEdit(QStringLiteral("2"), this);
    EditIlkSatir->setObjectName(QStringLiteral("EditIlkSatir"));
    EditIlkSatir->setMaximumWidth(60);
    RadioSadeceOku = new QRadioButton(QStringLiteral("Sadece Okunabilir"), this);
    RadioSadeceOku->setObjectName(QStringLiteral("RadioSadeceOku"));
    RadioGuncelleme = new QRadioButton(QStringLiteral("Güncelleme Modu"), this);
    RadioGuncelleme->setObjectName(QStringLiteral("RadioGuncelleme"));
    // Set before toggled is connected further down, so building the window does not call
    // setUpdateMode().
    RadioSadeceOku->setChecked(true);
    CheckBoxFiltreleme = new QCheckBox(QStringLiteral("Firtreleme Aktif"), this);
    CheckBoxFiltreleme->setObjectName(QStringLiteral("CheckBoxFiltreleme"));
    auto *options = new QGridLayout;
    options->addWidget(CheckBoxSil, 0, 0, 1, 3);
    options->addWidget(CheckBoxSatirKodu, 1, 0, 1, 3);
    options->addWidget(ilkSatirLabel, 2, 0);
    options->addWidget(EditIlkSatir, 2, 1);
    auto *mode = new QHBoxLayout;
    mode->addWidget(RadioSadeceOku);
    mode->addWidget(RadioGuncelleme);
    mode->addSpacing(24);
    mode->addWidget(CheckBoxFiltreleme);
    mode->addStretch();
    options->addLayout(mode, 2, 2);

    // Commands: buttons, the menu "İşlemler" and the grid's pop-up menu.
    struct Command {
        const char *button;
        const char *menu;
        const char *name;
        // The button and the menu action of a command are both connected to this one slot, so they
        // cannot drift apart.
        void (TfrmMasterData::*slot)();
        bool changes; // disabled for users without full rights
    };
    const Command commands[] = {
        {"Yeni Parça", "Yeni parça . . .", "BitBtnYeni", &TfrmMasterData::YeniParca, true},
        {"Güncelle", "Güncelle . . .", "BitBtnGuncelle", &TfrmMasterData::Guncelle, true},
        {"Dosyadan Veri Yükle (.csv)", "Dosyadan veri yükle (.csv) . . .", "BitBtnCsv", &TfrmMasterData::DosyadanYukle, true},
        {"Excel Dosyasından Yükle (.xls,.xlsx)", "Excel dosyasından yükle (.xls,.xlsx) . . .", "BitBtnExcel",
         &TfrmMasterData::ExceldenYukle, true},
        {"Excel'den İhracatçı Beyan Yükle (.xls,.xlsx)", "Excel'den ihracatçı beyan yükle (.xls,.xlsx) . . .",
         "BitBtnIhrBeyan", &TfrmMasterData::IhracatciBeyanYukle, true},
        {"İhracatçı Beyan Format Kaydet...", "İhracatçı beyan format kaydet . . .", "BitBtnIhrFormat",
         &TfrmMasterData::IhracatciBeyanFormat, true},
        {"Excel'den Gözetim Belgesi Yükle (.xls,.xlsx)", "Excel'den gözetim belgesi yükle (.xls,.xlsx) . . .",
         "BitBtnGozetim", &TfrmMasterData::GozetimYukle, true},
        {"Gözetim Belgesi Formatı Kaydet...", "Gözetim belgesi formatı kaydet . . .", "BitBtnGozetimFormat",
         &TfrmMasterData::GozetimFormat, true},
        {"Excel Dosyası Olarak Kaydet (.xls)", "Excel dosyası olarak kaydet (.xls) . . .", "BitBtnExport",
         &TfrmMasterData::ExcelKaydet, true},
    };
    auto *menuBar = new QMenuBar(this);
    QMenu *islemler = menuBar->addMenu(QStringLiteral("İşlemler"));
    auto *popup = new QMenu(this);
    auto *buttons = new QGridLayout;
    int b = 0;
    for (const Command &c : commands) {
        auto *btn = new QPushButton(QString::fromUtf8(c.button), this);
        btn->setObjectName(QString::fromLatin1(c.name));
        btn->setAutoDefault(false);
        auto *a = new QAction(QString::fromUtf8(c.menu), this);
        // mid(6) cuts off "BitBtn": "BitBtnCsv" gives "ActionCsv". A name in the table therefore
        // needs that six-letter start.
        a->setObjectName(QStringLiteral("Action") + QString::fromLatin1(c.name).mid(6));
        const auto slot = c.slot;
        connect(btn, &QPushButton::clicked, this, slot);
        connect(a, &QAction::triggered, this, slot);
        islemler->addAction(a);
        popup->addAction(a);
        // One action object serves the menu and the pop-up, so disabling it once covers both. The
        // buttons are dealt with at the end of the constructor.
        if (c.changes && !m_fullRights)
            a->setEnabled(false);
        // Filled downwards, three buttons to a column: the fourth command (b = 3) goes to row 0 of
        // column 1.
        buttons->addWidget(btn, b % 3, b / 3);
        ++b;
    }
    islemler->addSeparator();
    auto *gtipSil = new QAction(QStringLiteral("GTİP'i boş olan master data kayıtlarını sil . . ."), this);
    gtipSil->setObjectName(QStringLiteral("ActionGtipBosSil"));
    // This action stays enabled for everybody; GtipBosSil() tests the right itself and answers
    // with a message.
    connect(gtipSil, &QAction::triggered, this, &TfrmMasterData::GtipBosSil);
    islemler->addAction(gtipSil);
    popup->addSeparator();
    ActionYuklemeFiltrele = popup->addAction(QStringLiteral("Yükleme GUID'den Filtrele ..."));
    ActionYuklemeSil = popup->addAction(QStringLiteral("İlgili Yükleme GUID'li Kayıtları Sil ..."));
    connect(ActionYuklemeFiltrele, &QAction::triggered, this, &TfrmMasterData::YuklemeFiltrele);
    connect(ActionYuklemeSil, &QAction::triggered, this, &TfrmMasterData::YuklemeSil);
    // The captions carry the upload id of the current row, so they are renewed each time the
    // pop-up opens.
    connect(popup, &QMenu::aboutToShow, this, &TfrmMasterData::updateUploadCaptions);
    auto *kapat = new QPushButton(QStringLiteral("&Kapat"), this);
    kapat->setObjectName(QStringLiteral("BitBtnKapat"));
    kapat->setAutoDefault(false);
    connect(kapat, &QPushButton::clicked, this, &QDialog::reject);
    // The bottom cell of the first column without a command in that row. With nine commands b is 9
    // and the column is 3; with ten it would be 4, as the tenth opens column 3.
    buttons->addWidget(kapat, 2, b / 3 + (b % 3 ? 1 : 0));

    // The list.
    DBGrid1 = ListWindow::makeGrid(this, QStringLiteral("DBGrid1"));
    ListWindow::bindGrid(DBGrid1, m_ds);
    DBGrid1->setContextMenuPolicy(Qt::CustomContextMenu);
    // The point arrives in the coordinates of the viewport, not of the grid, so the viewport has
    // to map it; otherwise the menu would be off by the size of the headers.
    connect(DBGrid1, &QTableView::customContextMenuRequested, this,
            [this, popup](const QPoint &p) { popup->exec(DBGrid1->viewport()->mapToGlobal(p)); });
    // In update mode a double click belongs to the cell being edited, so the dialog opens only in
    // read-only mode.
    connect(DBGrid1, &QTableView::doubleClicked, this, [this] {
        if (!RadioGuncelleme->isChecked())
            Guncelle();
    });
    // The part code stays in sight while the other columns scroll.
    new FrozenColumn(DBGrid1, QStringLiteral("PARCAKODU"));
    auto *nav = ListWindow::makeNavigator(this, QStringLiteral("DBNavigator1"), DBGrid1);
    LabelKayit = new QLabel(this);
    LabelKayit->setObjectName(QStringLiteral("LabelKayit"));
    auto count = [this] {
        // Rows count from 0 inside and from 1 on the label: row 4 of 250 shows "5 / 250", and an
        // empty list shows "0 / 0".
        LabelKayit->setText(QStringLiteral("%1 / %2").arg(m_ds.recordCount() ? m_ds.currentRow() + 1 : 0).arg(m_ds.recordCount()));
    };
    // The label shows a position and a total, so it follows moves of the current row as well as
    // resets, insertions and removals.
    connect(&m_ds, &Dataset::currentRowChanged, this, count);
    connect(&m_ds, &QAbstractItemModel::modelReset, this, count);
    connect(&m_ds, &QAbstractItemModel::rowsInserted, this, count);
    connect(&m_ds, &QAbstractItemModel::rowsRemoved, this, count);

    auto *top = new QHBoxLayout;
    auto *left = new QVBoxLayout;
    left->addWidget(search);
    left->addLayout(options);
    top->addLayout(left);
    top->addStretch();
    // The commands below the search, so that the window fits a laptop screen.
    auto *commandRow = new QHBoxLayout;
    commandRow->addLayout(buttons);
    commandRow->addStretch();
    auto *bottom = new QHBoxLayout;
    bottom->addWidget(nav);
    bottom->addWidget(LabelKayit);
    bottom->addStretch();
    bottom->addWidget(progressBar(), 1);
    auto *l = new QVBoxLayout(this);
    // A QDialog has no menu bar of its own; the layout reserves the room for it.
    l->setMenuBar(menuBar);
    l->addLayout(top);
    l->addLayout(commandRow);
    l->addWidget(DBGrid1, 1);
    l->addLayout(bottom);

    connect(bul, &QPushButton::clicked, this, &TfrmMasterData::Bul);
    connect(temizle, &QPushButton::clicked, this, &TfrmMasterData::Temizle);
    // activated comes only from a choice by the user. Temizle() and YuklemeFiltrele() can
    // therefore set the index in code without starting a search of their own.
    connect(ComboBoxBeyanTipi, &QComboBox::activated, this, &TfrmMasterData::Bul);
    // toggled comes when this button is switched on and when it is switched off, so connecting one
    // of the two radio buttons covers both modes.
    connect(RadioGuncelleme, &QRadioButton::toggled, this, &TfrmMasterData::setUpdateMode);
    connect(CheckBoxFiltreleme, &QCheckBox::toggled, this, &TfrmMasterData::setFilteringActive);
    connect(DBGrid1->horizontalHeader(), &QHeaderView::sectionClicked, this, &TfrmMasterData::sortBy);

    // Users without full rights see the list read-only.
    if (!m_fullRights) {
        FormSadeceOku(this, QStringLiteral("BitBtnKapat;BitBtnBul;BitBtnTemizle;"));
        ilkSatirLabel->setEnabled(false);
        EditIlkSatir->setEnabled(false);
        RadioSadeceOku->setEnabled(false);
        RadioGuncelleme->setEnabled(false);
        // The edit window opens read-only from a double click.
        findChild<QPushButton *>(QStringLiteral("BitBtnGuncelle"))->setEnabled(false);
        // Deleting an upload's parts needs full rights, as its refusal says.
        ActionYuklemeSil->setEnabled(false);
    }

    reopen();
}

// The one way to load the list under the current search and sort. It can be called at any time
// after the controls exist, and a database error ends here as a message, so callers need not catch
// it.
void TfrmMasterData::reopen()
{
    try {
        MasterDataList::Criteria c;
        c.parcaKodu = Arama.value(QStringLiteral("PARCAKODU"))->text();
        c.tanimOrj = Arama.value(QStringLiteral("PARCATANIMIORJ"))->text();
        c.tanimTr = Arama.value(QStringLiteral("PARCATANIMITR"))->text();
        c.gtip = Arama.value(QStringLiteral("GTIP"))->text();
        c.ticariTanim = Arama.value(QStringLiteral("TICARITANIMI"))->text();
        c.kunden = Arama.value(QStringLiteral("KUNDENMATERIAL"))->text();
        c.gozetimNo = Arama.value(QStringLiteral("GOZETIMBELGESINO"))->text();
        c.tareksNo = Arama.value(QStringLiteral("TAREKSNO"))->text();
        c.satirKodu = Arama.value(QStringLiteral("SATIRKODU"))->text();
        c.diibIsmi = Arama.value(QStringLiteral("DIIBISMI"))->text();
        // The only criterion trimmed here, so blanks copied along with an id do not count.
        c.yuklemeGuid = Arama.value(QStringLiteral("YUKLEMEGUID"))->text().trimmed();
        c.eklemeTarihi = Arama.value(QStringLiteral("EKLEMETARIH"))->text();
        c.beyanTipi = ComboBoxBeyanTipi->currentIndex();
        bool dateInvalid = false;
        // An invalid date gives a warning but does not stop the search; the list is opened with
        // the condition that comes back.
        const SqlCondition where = MasterDataList::where(c, &dateInvalid);
        if (dateInvalid)
            Ports::dialogs().warning(MasterDataList::MsgDateInvalid);
        // Created after the warning, so that the pointer is normal while the user reads it, and
        // already gone when the handler below shows an error.
        WaitCursor wait;
        MasterDataList::open(m_ds, where, m_orderBy, m_descending);
        // The columns are as wide as their titles and the rows in sight.
        DBGrid1->resizeColumnsToContents();
    } catch (const DbError &e) {
        Ports::dialogs().error(e.text());
    }
}

void TfrmMasterData::Bul()
{
    reopen();
}

void TfrmMasterData::Temizle()
{
    // as_const keeps the loop from detaching, and so copying, the shared container.
    for (QLineEdit *e : std::as_const(Arama))
        e->clear();
    ComboBoxBeyanTipi->setCurrentIndex(0);
    reopen();
}

void TfrmMasterData::openEdit(bool isNew)
{
    // The dialog lives on the stack and is gone when execModal() returns. YeniKayit has to be set
    // before that call, as it tells the dialog whether to start a new part or change the current
    // one.
    TfrmMasterDataGir f(this);
    f.YeniKayit = isNew;
    EntryDialog::execModal(f);
}

void TfrmMasterData::YeniParca()
{
    if (m_fullRights)
        openEdit(true);
}

// The right is not tested here on purpose of the dialog's read-only form: a user without full
// rights may open a part to look at it. A current row is needed, so an empty or closed list does
// nothing.
void TfrmMasterData::Guncelle()
{
    if (m_ds.isOpen() && !m_ds.isEmpty())
        openEdit(false);
}

void TfrmMasterData::setUpdateMode(bool update)
{
    // Without full rights the grid stays read-only even if the radio button is switched.
    ListWindow::setUpdateMode(DBGrid1, update && m_fullRights);
}

void TfrmMasterData::setFilteringActive(bool active)
{
    QHeaderView *h = DBGrid1->horizontalHeader();
    h->setSortIndicatorShown(active);
    // Switching off also drops the remembered sort. The list is loaded again only if there was
    // one, which spares a query that would bring the same rows.
    if (!active && !m_orderBy.isEmpty()) {
        m_orderBy.clear();
        m_descending = false;
        reopen();
    }
}

// A first click on a column sorts upwards, a second downwards, a third upwards again; a click on
// another column starts upwards. Clicks count only while the check box for it is ticked.
void TfrmMasterData::sortBy(int column)
{
    if (!CheckBoxFiltreleme->isChecked() || column < 0 || column >= m_ds.fieldNames().size())
        return;
    // A row still being typed exists only in the grid model, and loading the list again would pull
    // the rows away from under it.
    if (auto *m = qobject_cast<DatasetGridModel *>(DBGrid1->model()); m && m->inserting())
        return;
    // The header reports the logical column, so the lookup stays right although the part code is
    // moved to the front of the grid.
    const QString field = m_ds.fieldNames().at(column);
    // Compared with the old sort column, so this has to run before m_orderBy is replaced. With
    // GTIP already sorted upwards, a click on GTIP gives true; a click on COO gives false.
    m_descending = field == m_orderBy && !m_descending;
    m_orderBy = field;
    reopen();
    // Set from the same values as the query, so the mark and the order of the rows agree.
    DBGrid1->horizontalHeader()->setSortIndicator(column, m_descending ? Qt::DescendingOrder : Qt::AscendingOrder);
}

// Reads the first data row from its box into row; the callers give up when it returns false.
bool TfrmMasterData::firstRow(int &row)
{
    return ImportRunner::firstRow(EditIlkSatir, row);
}

// Cancelling the file choice, naming a file that does not exist and declining the question all
// return an empty text, so callers have one case to test.
QString TfrmMasterData::chooseSheet(const QString &title, const QString &confirmText)
{
    const QString file = Ports::files().openFile(title, QString(), SheetFilter);
    if (file.isEmpty() || !QFileInfo::exists(file))
        return {};
    // The question is joined directly to the path, so each confirmText begins with a blank.
    if (!Ports::dialogs().confirm(file + confirmText))
        return {};
    return file;
}

// The list is loaded again even when the import gave no result; only the row messages need one.
// They come after the reload, so the user reads them over the current list.
void TfrmMasterData::afterImport(const std::optional<Import::Result> &result)
{
    reopen();
    if (result)
        showRowMessages(*result);
}

void TfrmMasterData::DosyadanYukle()
{
    if (!m_fullRights)
        return;
    const QString file = Ports::files().openFile(QStringLiteral("Dosyadan Veri Yükle (.csv)"), QString(),
                                                 QStringLiteral("CSV Formatı ; (*.csv);;Tüm Dosyalar (*.*)"));
    if (file.isEmpty() || !QFileInfo::exists(file))
        return;
    // A new id for each run. The parts it adds carry the id, which is what the pop-up's filter and
    // delete actions work by.
    const QString upload = GuidToHex32(QUuid::createUuid());
    // Read once before the run, so the whole file is imported under the same settings.
    const bool deleteFirst = CheckBoxSil->isChecked(), lineCodes = CheckBoxSatirKodu->isChecked();
    const auto result = runImport([&](const Import::ProgressFn &progress) {
        return MasterDataImport::importText(DM1->TovanDB, file, upload, lineCodes, deleteFirst, progress);
    });
    // The counts are shown before the list is loaded again and before any row messages; a run
    // without a result shows no counts.
    if (result)
        Ports::dialogs().information(MsgTextImportDone.arg(result->added).arg(result->updated));
    afterImport(result);
}

void TfrmMasterData::ExceldenYukle()
{
    if (!m_fullRights)
        return;
    const QString file = chooseSheet(QStringLiteral("MasterData Yükleme (Excel formatı)"),
                                     QStringLiteral(" Dosyasından MasterData verileriniz yüklenecektir. Onaylıyor musunuz?"));
    int row = 0;
    // Tested in this order, so a cancelled file choice ends quietly without looking at the row
    // number.
    if (file.isEmpty() || !firstRow(row))
        return;
    const QString upload = GuidToHex32(QUuid::createUuid());
    const bool deleteFirst = CheckBoxSil->isChecked(), lineCodes = CheckBoxSatirKodu->isChecked();
    // Unlike the text import, this one shows no counts; the user sees the new list and the row
    // messages.
    afterImport(runImport([&](const Import::ProgressFn &progress) {
        return MasterDataImport::importSheet(DM1->TovanDB, file, row, upload, lineCodes, deleteFirst, progress);
    }));
}

void TfrmMasterData::IhracatciBeyanYukle()
{
    if (!m_fullRights)
        return;
    const QString file =
        chooseSheet(QStringLiteral("İhracatçı Beyan Bilgileri Yükleme (Excel formatı)"),
                    QStringLiteral(" Dosyasından \"İhracatçı Beyan\" verileriniz yüklenecektir. Onaylıyor musunuz?"));
    int row = 0;
    if (file.isEmpty() || !firstRow(row))
        return;
    // No upload id and no check box settings are passed, because this sheet only updates parts
    // already in the list.
    const auto result = runImport([&](const Import::ProgressFn &progress) {
        return MasterDataImport::importExporterDeclarations(DM1->TovanDB, file, row, progress);
    });
    // Row messages first, then the closing message, so the latter is the last thing the user sees.
    afterImport(result);
    if (result)
        Ports::dialogs().information(QStringLiteral("\"İhracatçı Beyan Bilgileri\" yükleme işlemi tamamlandı."));
}

void TfrmMasterData::GozetimYukle()
{
    if (!m_fullRights)
        return;
    const QString file =
        chooseSheet(QStringLiteral("Gözetim Bilgileri Yükleme (Excel formatı)"),
                    QStringLiteral(" Dosyasından \"Gözetim Bilgileri\" verileriniz yüklenecektir. Onaylıyor musunuz?"));
    int row = 0;
    if (file.isEmpty() || !firstRow(row))
        return;
    // Works as the exporter-declaration import does, with the surveillance columns.
    const auto result = runImport([&](const Import::ProgressFn &progress) {
        return MasterDataImport::importSurveillance(DM1->TovanDB, file, row, progress);
    });
    afterImport(result);
    if (result)
        Ports::dialogs().information(QStringLiteral("\"Gözetim Bilgileri\" yükleme işlemi tamamlandı."));
}

// Writes a sheet that holds only the captions, for the user to fill in. The flag picks the
// template, which gives the proposed file name, the sheet name and the captions.
void TfrmMasterData::saveTemplate(bool exporterDeclaration)
{
    if (!m_fullRights)
        return;
    const MasterDataList::Template &t =
        exporterDeclaration ? MasterDataList::exporterDeclarationTemplate() : MasterDataList::surveillanceTemplate();
    const QString file = Ports::files().saveFile(QStringLiteral("Kaydedilecek dosya"), t.fileName,
                                                 QStringLiteral("Excel Dosyaları (*.xlsx)"));
    if (file.isEmpty())
        return;
    WaitCursor wait;
    TExcel excel;
    // The sheet name and the target path travel in the object, so both are set before the export
    // is called.
    excel.WorkSheetsName = t.sheet;
    excel.Folder = file;
    try {
        ExcExportSchema(excel, t.captions);
    } catch (const ExcelHatasi &e) {
        Ports::dialogs().error(e.text());
    }
}

void TfrmMasterData::IhracatciBeyanFormat()
{
    saveTemplate(true);
}

void TfrmMasterData::GozetimFormat()
{
    saveTemplate(false);
}

// Asks for its own right instead of relying on m_fullRights, since its menu action is open to
// everybody. Whatever happens after that, the closing reopen() brings back the user's own search.
void TfrmMasterData::GtipBosSil()
{
    if (!MasterDataList::mayDeleteWithoutGtip(DM1->SuperKullanici)) {
        Ports::dialogs().error(MasterDataList::MsgNoGtipAdminOnly);
        return;
    }
    try {
        // The list is switched to the parts without a tariff code first, so the user has them in
        // view while the question is asked.
        MasterDataList::open(m_ds, SqlCondition{QStringLiteral("GTIP = ''"), {}});
        // Counted in the database rather than in the list. With 12 such parts the question reads
        // "Toplam : 12 adet"; with none there is only a message and nothing is deleted.
        const int n = MasterDataList::countWithoutGtip(DM1->TovanDB);
        if (n == 0)
            Ports::dialogs().information(MasterDataList::MsgNothingToDelete);
        else if (Ports::dialogs().confirm(QStringLiteral("Toplam : %1 adet kayıt silinecektir. Onaylıyor musunuz?").arg(n)))
            MasterDataList::deleteWithoutGtip(DM1->TovanDB);
    } catch (const DbError &e) {
        Ports::dialogs().error(e.text());
    }
    reopen();
}

void TfrmMasterData::updateUploadCaptions()
{
    // Without a current row there is no id to read, and the captions fall back to their plain
    // form.
    const bool rows = m_ds.isOpen() && !m_ds.isEmpty();
    const QString id = rows ? m_ds.text(QStringLiteral("YUKLEMEGUID")) : QString();
    ActionYuklemeFiltrele->setText(rows ? QStringLiteral("Yükleme GUID'den Filtrele -> ") + id + QStringLiteral(" ...")
                                        : QStringLiteral("Yükleme GUID'den Filtrele ..."));
    ActionYuklemeSil->setText(rows ? QStringLiteral("İlgili Yükleme GUID'li Kayıtları Sil -> ") + id + QStringLiteral(" ...")
                                   : QStringLiteral("İlgili Yükleme GUID'li Kayıtları Sil ..."));
}

void TfrmMasterData::YuklemeFiltrele()
{
    if (!m_ds.isOpen() || m_ds.isEmpty())
        return;
    // Read before reopen(), which replaces the rows the id comes from. The other criteria are
    // cleared so that the list shows the complete upload, not just the part of it that matches the
    // earlier search.
    const QString id = m_ds.text(QStringLiteral("YUKLEMEGUID"));
    for (QLineEdit *e : std::as_const(Arama))
        e->clear();
    ComboBoxBeyanTipi->setCurrentIndex(0);
    Arama.value(QStringLiteral("YUKLEMEGUID"))->setText(id);
    reopen();
}

// Deletes the parts that carry the upload id of the current row, whether or not the present search
// shows them. The right is tested here as well as on the menu action.
void TfrmMasterData::YuklemeSil()
{
    if (!MasterDataList::mayDeleteUpload(DM1->SuperKullanici)) {
        Ports::dialogs().error(MasterDataList::MsgUploadFullRightsOnly);
        return;
    }
    if (!m_ds.isOpen() || m_ds.isEmpty())
        return;
    // Kept in a variable, so the id the user confirms is the id that is deleted.
    const QString id = m_ds.text(QStringLiteral("YUKLEMEGUID"));
    if (!Ports::dialogs().confirm(id + QStringLiteral(" Yükleme GUID'li tüm Master Data kayıtları silinecektir! Onaylıyor musunuz?")))
        return;
    try {
        MasterDataList::deleteUpload(DM1->TovanDB, id);
    } catch (const DbError &e) {
        Ports::dialogs().error(e.text());
    }
    // Also after a database error, so the list shows what the table really holds.
    reopen();
}

void TfrmMasterData::ExcelKaydet()
{
    if (!m_fullRights)
        return;
    // The proposed name is made from today's date, taken from the clock port.
    const QString file = Ports::files().saveFile(QStringLiteral("Excel Dosyası Olarak Kaydet"),
                                                 MasterDataList::exportFileName(Ports::clock().today()),
                                                 QStringLiteral("Excel Dosyaları (*.xlsx)"));
    if (file.isEmpty())
        return;
    TExcel excel;
    excel.Folder = file;
    try {
        WaitCursor wait;
        // The export works from the grid. The message names the path that comes back from it
        // rather than the one chosen in the file dialog.
        const QString saved = ExcExport(excel, *DBGrid1);
        Ports::dialogs().information(QStringLiteral("BİLGİ: Dosyanız ") + saved + QStringLiteral(" adıyla kaydedilmiştir."));
    } catch (const ExcelHatasi &e) {
        Ports::dialogs().error(e.text());
    }
}

// Accepting, rejecting and closing a dialog all pass through done(), so the clean-up stands here
// once.
void TfrmMasterData::done(int r)
{
    // A half-typed new row is dropped while its dataset is still open.
    if (auto *m = qobject_cast<DatasetGridModel *>(DBGrid1->model()))
        m->cancelInsert();
    m_ds.close();
    // The dataset belongs to DM1 and can be used after this window is gone; it is left with the
    // plain statement, without the last search condition.
    m_ds.setSql(QStringLiteral("SELECT * FROM VLQ_MasterData WITH(NOLOCK)"));
    ImportWindow::done(r);
}

// ---- the edit window of one part

TfrmMasterDataGir::TfrmMasterDataGir(QWidget *owner)
    : RecordDialog(DM1->query(QStringLiteral("AQVLQ_MasterData")), owner, QStringLiteral("frmMasterDataGir"),
                   QStringLiteral("MasterData Parça Giriş & Güncelleme"), false)
{
    // Cuts the connections the base class made from this button to the dialog, so that a click
    // reaches only Kaydet(), which tests the part code before it calls save().
    disconnect(BitBtn1, nullptr, this, nullptr);
    connect(BitBtn1, &QPushButton::clicked, this, &TfrmMasterDataGir::Kaydet);
    BitBtn1->setDefault(true);

    // The dialog shows 64 fields, more than a screen holds in height, so they lie in an area that
    // scrolls.
    auto *scroll = new QScrollArea(fieldsArea());
    scroll->setWidgetResizable(true);
    scroll->setFrameShape(QFrame::NoFrame);
    auto *inner = new QWidget(scroll);
    scroll->setWidget(inner);
    auto *outer = new QVBoxLayout(fieldsArea());
    outer->setContentsMargins(0, 0, 0, 0);
    outer->addWidget(scroll);
    FieldGrid g(inner, 2);
    Dataset &ds = dataset();
    QStringList flags;
    const QStringList file = MasterDataImport::fileColumns();
    // Built only to learn which columns are flags. Just the kind and the name of each column are
    // read, so the two arguments have no effect here.
    const Import::ColumnMap map = MasterDataImport::columns(QString(), false);
    for (const Import::Column &c : map.columns) {
        if (c.kind == Import::Kind::Flag)
            flags << c.field;
    }
    QStringList columns = file;
    // Not a column of the file, but shown with the others so that the user can see which import
    // brought the part.
    columns << QStringLiteral("YUKLEMEGUID");
    for (const QString &column : std::as_const(columns)) {
        const QString caption = ds.caption(column);
        if (flags.contains(column)) {
            auto *box = new QCheckBox(caption, inner);
            box->setObjectName(QStringLiteral("DBCheckBox_") + column);
            Bayraklar.insert(column, box);
            // A flag stores "X" when ticked and an empty text when not.
            connect(box, &QCheckBox::clicked, this, [this, column](bool on) {
                // The connected signal is clicked, which setChecked() does not send. Filling the
                // boxes in afterBegin() therefore writes nothing back to the record.
                dataset().setField(column, on ? QStringLiteral("X") : QStringLiteral(""));
            });
            g.add(QString(), box);
            continue;
        }
        QLineEdit *e = binder().field(inner, QStringLiteral("DBEdit_") + column, column);
        // Remembered because Kaydet() checks and trims this box before saving.
        if (column == u"PARCAKODU")
            ParcaKodu = e;
        // The imports give out this id; read-only still lets the user select and copy it.
        if (column == u"YUKLEMEGUID")
            e->setReadOnly(true);
        g.add(caption, e);
    }
    // Used as it stands only if there is no primary screen, so the height calculation below has a
    // rectangle in either case.
    QRect area(0, 0, 1280, 1024);
    if (QScreen *s = QGuiApplication::primaryScreen())
        area = s->availableGeometry();
    resize(900, YukseklikSinirla(1060, area));

    // Users without full rights see the part only.
    if (DM1->SuperKullanici != 1) {
        // Hiding the button is for the eye; Kaydet() tests the right again before it saves.
        BitBtn1->hide();
        for (QLineEdit *e : inner->findChildren<QLineEdit *>())
            e->setEnabled(false);
        for (QCheckBox *c : std::as_const(Bayraklar))
            c->setEnabled(false);
    }
}

// The check boxes are not connected through the binder, so they are filled by hand once the record
// is there. Any text other than blanks counts as ticked: "X" ticks the box, " " does not. A flag
// the user does not click keeps its stored text.
void TfrmMasterDataGir::afterBegin()
{
    for (auto it = Bayraklar.cbegin(); it != Bayraklar.cend(); ++it)
        it.value()->setChecked(!dataset().text(it.key()).trimmed().isEmpty());
}

// Saves in a fixed order: right, code, trimming, save(). Each failed test leaves the dialog open
// with the user's entries.
void TfrmMasterDataGir::Kaydet()
{
    if (DM1->SuperKullanici != 1)
        return;
    // Trimmed before the test, so a code of blanks alone is refused like an empty one. " AB12 "
    // passes, and the record gets "AB12" before it is saved.
    const QString code = ParcaKodu->text().trimmed();
    if (code.isEmpty()) {
        Ports::dialogs().error(MasterDataList::MsgEmptyCode);
        return;
    }
    // Stored trimmed, as the imports find a part.
    if (code != ParcaKodu->text())
        dataset().setField(QStringLiteral("PARCAKODU"), code);
    save();
}
