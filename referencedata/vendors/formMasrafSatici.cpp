/*
 * Shows the expense vendors in a grid and lets the user add, change, delete or import them. The
 * list and the edit window ask the data module for the same named query, so the edit window works
 * on the dataset the grid is bound to, and on its current record. The list window opens that
 * dataset in its constructor and closes it in done(), so the edit window relies on the list being
 * open. An import writes through the database connection instead, and the list must be refreshed
 * afterwards.
 */
#include "referencedata/vendors/formMasrafSatici.h"

#include "core/datamodule.h"
#include "core/entry/fieldgrid.h"
#include "core/ports/ports.h"
#include "referencedata/common/listwindow.h"
#include "referencedata/imports/vendorimport.h"

#include <QAction>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QTableView>
#include <QVBoxLayout>

const QString TfrmMasrafSatici::MsgDeleteQuestion = QStringLiteral("Masraf Satıcı Firma'yı silmek istiyor musunuz?");

namespace {
// One box of the edit window. The width is the longest text accepted, in characters, and also
// decides how wide the box is drawn.
struct VendorColumn {
    const char *field;
    const char *label;
    int width;
};
// The order here is the order of the boxes, and KOD1 has to stay first because the edit window
// applies its empty-key rule to the first box.
const VendorColumn Columns[] = {
    {"KOD1", "Kodu - 1", 15},           {"KOD2", "Kodu - 2", 15},     {"TURU", "Türü", 12},
    {"ADI", "Adı", 100},                {"CADDE", "Cadde", 100},      {"POSTAKODU", "Posta Kodu", 6},
    {"IL", "İl", 30},                   {"ILCE", "İlçe", 30},         {"ULKEKODU", "Ülke Kodu", 3},
    {"VERGIDAIRESI", "Vergi Dairesi", 30}, {"VERGINO", "Vergi No", 20}, {"TELEFON", "Telefon", 16},
    {"FAX", "Fax", 16},
};
} // namespace

TfrmMasrafSatici::TfrmMasrafSatici(QWidget *owner)
    : ImportWindow(owner), m_ds(DM1->query(QStringLiteral("AQFTMasrafFirma")))
{
    setObjectName(QStringLiteral("frmMasrafSatici"));
    setWindowTitle(QStringLiteral("Masraf Satıcı Firmalar"));
    resize(900, 560);

    DBGrid1 = ListWindow::makeGrid(this, QStringLiteral("DBGrid1"), false);
    ListWindow::bindGrid(DBGrid1, m_ds);
    auto *nav = ListWindow::makeNavigator(this, QStringLiteral("DBNavigator1"), DBGrid1);
    Arama = new SearchLine(m_ds, QStringLiteral("ADI"), this);

    auto button = [this](const QString &caption, const QString &name) {
        auto *b = new QPushButton(caption, this);
        b->setObjectName(name);
        // Without this, a focused button would become the dialog's default; now Enter keeps
        // meaning "Güncelle", the default set below.
        b->setAutoDefault(false);
        return b;
    };
    auto *btnYeni = button(QStringLiteral("&Yeni (F6)"), QStringLiteral("BitBtn1"));
    auto *btnGuncelle = button(QStringLiteral("&Güncelle (F2)"), QStringLiteral("BitBtn2"));
    btnGuncelle->setDefault(true);
    auto *btnSil = button(QStringLiteral("&Sil (F9)"), QStringLiteral("BitBtn3"));
    auto *btnKapat = button(QStringLiteral("&Kapat"), QStringLiteral("BitBtn4"));
    auto *btnYukle = button(QStringLiteral("Dosyadan Yükle (; .csv)"), QStringLiteral("BitBtn5"));

    ListWindow::addRecordCommands(this, DBGrid1, [this] { Yeni(); }, [this] { Guncelle(); }, [this] { Sil(); });
    connect(btnYeni, &QPushButton::clicked, this, &TfrmMasrafSatici::Yeni);
    connect(btnGuncelle, &QPushButton::clicked, this, &TfrmMasrafSatici::Guncelle);
    connect(btnSil, &QPushButton::clicked, this, &TfrmMasrafSatici::Sil);
    connect(btnKapat, &QPushButton::clicked, this, &QDialog::reject);
    connect(btnYukle, &QPushButton::clicked, this, &TfrmMasrafSatici::DosyadanYukle);

    auto *buttons = new QHBoxLayout;
    buttons->addWidget(btnYeni);
    buttons->addWidget(btnGuncelle);
    buttons->addWidget(btnSil);
    buttons->addSpacing(16);
    buttons->addWidget(btnYukle);
    buttons->addStretch();
    buttons->addWidget(btnKapat);
    auto *bottom = new QHBoxLayout;
    bottom->addWidget(nav);
    bottom->addWidget(Arama, 1);
    auto *l = new QVBoxLayout(this);
    l->addWidget(DBGrid1, 1);
    l->addLayout(bottom);
    l->addLayout(buttons);
    l->addWidget(progressBar());

    // The dataset belongs to the data module and may still be open from earlier use; closing it
    // first makes open() run the query again.
    m_ds.close();
    m_ds.open();
    // Six of the thirteen fields are shown. These widths concern the grid only: ADI gets 50 here
    // but accepts 100 characters in the edit window.
    ListWindow::showColumns(DBGrid1, {{QStringLiteral("KOD1"), 15, QStringLiteral("KOD1")},
                                      {QStringLiteral("KOD2"), 15, QStringLiteral("KOD2")},
                                      {QStringLiteral("TURU"), 12, QStringLiteral("TÜRÜ")},
                                      {QStringLiteral("ADI"), 50, QStringLiteral("ADI")},
                                      {QStringLiteral("VERGIDAIRESI"), 20, QStringLiteral("VERGİ DAIRESİ")},
                                      {QStringLiteral("VERGINO"), 16, QStringLiteral("VERGİ NO")}});
}

void TfrmMasrafSatici::openEdit(bool isNew)
{
    // The new-or-change choice is set twice, on the data module before the dialog is built and on
    // the dialog before it runs; keep both in step.
    DM1->YeniMasrafFirma = isNew;
    TfrmMasrafFirmaGir f(this);
    f.YeniKayit = isNew;
    EntryDialog::execModal(f);
}

void TfrmMasrafSatici::Yeni()
{
    openEdit(true);
}

void TfrmMasrafSatici::Guncelle()
{
    // With no current record there is nothing to edit, so the command does nothing, silently.
    if (!m_ds.isOpen() || m_ds.isEmpty())
        return;
    openEdit(false);
}

void TfrmMasrafSatici::Sil()
{
    if (!m_ds.isOpen() || m_ds.isEmpty())
        return;
    if (!Ports::dialogs().confirm(MsgDeleteQuestion))
        return;
    // A delete the database refuses, reported as DbError, ends in a message and the list window
    // stays open.
    try {
        m_ds.remove();
    } catch (const DbError &e) {
        Ports::dialogs().error(e.text());
    }
}

void TfrmMasrafSatici::DosyadanYukle()
{
    const QString file = Ports::files().openFile(QStringLiteral("Masraf Satıcı Firma Dosyası Seçimi"), QString(),
                                                 QStringLiteral("*.csv (*.csv);;*.txt (*.txt)"));
    // An empty name means the file choice was cancelled. QFileInfo also gives size 0 for a file
    // that does not exist, so that case ends here too.
    if (file.isEmpty() || QFileInfo(file).size() == 0)
        return;
    const auto result = runImport([&](const Import::ProgressFn &progress) {
        return VendorImport::run(DM1->TovanDB, file, progress);
    });
    // The list shows every vendor again.
    try {
        // Runs whatever the import returned, and its own DbError is caught here so that the row
        // messages below still appear.
        m_ds.refresh();
    } catch (const DbError &e) {
        Ports::dialogs().error(e.text());
    }
    if (result)
        showRowMessages(*result);
}

void TfrmMasrafSatici::done(int r)
{
    // Closing by button, Escape or the window frame passes through done() in a QDialog, so the
    // shared dataset is closed on each of these ways out.
    m_ds.close();
    ImportWindow::done(r);
}

TfrmMasrafFirmaGir::TfrmMasrafFirmaGir(QWidget *owner)
    : RecordDialog(DM1->query(QStringLiteral("AQFTMasrafFirma")), owner, QStringLiteral("frmMasrafFirmaGir"),
                   QStringLiteral("Masraf Satıcı Firma Giriş & Güncelleme"), false)
{
    FieldGrid g(fieldsArea(), 1);
    int n = 0;
    for (const VendorColumn &c : Columns) {
        // The counter is raised before use, so the boxes are named DBEdit1 (KOD1) to DBEdit13
        // (FAX).
        auto *e = binder().lineEdit(fieldsArea(), QStringLiteral("DBEdit%1").arg(++n), QString::fromLatin1(c.field),
                                    EntryBinder::Text, EntryBinder::Upper);
        e->setMaxLength(c.width);
        // Short fields keep their natural size. From 30 characters up the minimum width follows
        // the length, capped at 60: IL gets 30 average characters, ADI with its 100 gets 60.
        if (c.width >= 30)
            e->setMinimumWidth(fontMetrics().averageCharWidth() * std::min(c.width, 60));
        g.add(QString::fromUtf8(c.label), e);
        boxes << e;
    }
    ListWindow::emptyKeyIsNull(this, boxes.first(), QStringLiteral("KOD1"));
    adjustSize();
}
