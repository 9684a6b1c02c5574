/*
 * Two search windows share one frame here: a grid over a query, the search criteria, a spreadsheet
 * import, an export and a record navigator. The base class makes the shared widgets and wires
 * their buttons; each concrete window then creates its own criteria, passes them to build() for
 * the layout and runs a first search. A search takes the criteria fields through the list's own
 * module to runQuery. An import closes the list, loads the file and searches again, asking the
 * concrete window for the question, the load and, on export, the file name through virtual calls.
 * The widgets must exist before build(), and build() must come before the window is shown.
 */
#include "reports/formIhrListeler.h"

#include "core/datamodule.h"
#include "core/entry/typing.h"
#include "core/fonksiyonlar_db.h"
#include "core/import/importrunner.h"
#include "core/ports/ports.h"
#include "reports/reportui.h"

#include <QApplication>
#include <QCheckBox>
#include <QFileInfo>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableView>
#include <QVBoxLayout>

// Makes and connects the shared widgets but gives them no layout, because the criteria belong to
// the derived constructor, which runs after this one. The grid and model handed to the navigator
// are already there, made by the ReportWindow constructor.
TIhrListeWindow::TIhrListeWindow(QWidget *owner, const QString &name, const QString &caption,
                                 const QList<ReportColumn> &columns, Dataset *list, const QString &deleteCaption,
                                 const QVariantMap &presets)
    : ReportWindow(owner, name, caption, columns, QStringLiteral("cxGrid1DBTableView1"), list)
{
    // The field has no validator, so it accepts free text; BitBtn4Click has it checked by
    // ImportRunner::firstRow before a load starts.
    EditIlkSatir = new QLineEdit(QStringLiteral("2"), this);
    EditIlkSatir->setObjectName(QStringLiteral("EditIlkSatir"));
    EditIlkSatir->setMaximumWidth(50);
    CheckBoxSil = new QCheckBox(deleteCaption, this);
    CheckBoxSil->setObjectName(QStringLiteral("CheckBoxSil"));
    BitBtn2 = ReportUi::button(this, QStringLiteral("BitBtn2"), QStringLiteral("Excel Dosyası Olarak Kaydet (.xls)"));
    BitBtn3 = ReportUi::button(this, QStringLiteral("BitBtn3"), QStringLiteral("&Kapat"));
    BitBtn4 = ReportUi::button(this, QStringLiteral("BitBtn4"), QStringLiteral("Excel Dosyasından Yükle (.xls,.xlsx)"));
    BitBtn5 = ReportUi::button(this, QStringLiteral("BitBtn5"), QStringLiteral("BUL"));
    BitBtn5->setMinimumSize(80, 30);
    BitBtn6 = ReportUi::button(this, QStringLiteral("BitBtn6"), QStringLiteral("X"));
    BitBtn6->setToolTip(QStringLiteral("Temizle"));
    navigator = new ReportUi::Navigator(this, m_grid, m_model, presets);
    m_import = new ImportRunner(this);
    // The search and clear methods are pure virtual in this class. They are called at click time,
    // when the derived object is complete, so the concrete window's versions run.
    connect(BitBtn5, &QPushButton::clicked, this, [this] { BitBtn5Click(); });
    connect(BitBtn6, &QPushButton::clicked, this, [this] { BitBtn6Click(); });
    connect(BitBtn4, &QPushButton::clicked, this, &TIhrListeWindow::BitBtn4Click);
    connect(BitBtn2, &QPushButton::clicked, this, &TIhrListeWindow::BitBtn2Click);
    connect(BitBtn3, &QPushButton::clicked, this, &QDialog::reject);
}

// Places the shared widgets around the window's own. extraOption and modeSwitch may be null and
// then take no space. Qt gives the criteria layout and its widgets to the group box they join, so
// the caller does not delete them.
void TIhrListeWindow::build(QLayout *criteria, QWidget *extraOption, QWidget *modeSwitch)
{
    auto *search = new QGroupBox(this);
    auto *sl = new QHBoxLayout(search);
    sl->addLayout(criteria);
    sl->addWidget(BitBtn5);
    sl->addWidget(BitBtn6);
    sl->addStretch();
    auto *importBox = new QGroupBox(this);
    auto *il = new QGridLayout(importBox);
    il->addWidget(new QLabel(QStringLiteral("Excel İçin İlk Satır:"), importBox), 0, 0);
    il->addWidget(EditIlkSatir, 0, 1);
    il->addWidget(CheckBoxSil, 1, 0, 1, 2);
    // The row is counted so that no gap stays: with an extra option it takes row 2 and the import
    // button row 3, without one the button moves up to row 2.
    int row = 2;
    if (extraOption)
        il->addWidget(extraOption, row++, 0, 1, 2);
    il->addWidget(BitBtn4, row, 0, 1, 2);
    auto *top = new QHBoxLayout;
    top->addWidget(search, 1);
    top->addWidget(importBox);
    auto *bar = new QHBoxLayout;
    if (modeSwitch) {
        bar->addWidget(modeSwitch);
        bar->addSpacing(12);
    }
    bar->addLayout(navigator->layout(), 1);
    auto *buttons = new QHBoxLayout;
    buttons->addWidget(BitBtn2);
    buttons->addStretch();
    buttons->addWidget(BitBtn3);
    // This installs the layout on the window, and the nested rows get their parent when they are
    // added to it. A widget takes one layout, so build() is to be called once per window.
    auto *root = new QVBoxLayout(this);
    root->addLayout(top);
    root->addLayout(bar);
    root->addWidget(m_grid, 1);
    root->addLayout(buttons);
}

// Asks for the file, then for confirmation, then checks the first row. Leaving at one of these
// steps keeps the list open and unchanged, because the dataset is closed later, inside the run.
void TIhrListeWindow::BitBtn4Click()
{
    const QString file = Ports::files().openFile(windowTitle(), DM1->AppPath, QStringLiteral("Excel Dosyaları (*.xls* *.xlsx)"));
    if (file.isEmpty() || !QFileInfo::exists(file))
        return;
    if (!Ports::dialogs().confirm(question(file)))
        return;
    int first = 0;
    if (!ImportRunner::firstRow(EditIlkSatir, first))
        return;
    // Read once before the run, so the choice holds for the whole load whatever happens to the box
    // meanwhile.
    const bool deleteFirst = CheckBoxSil->isChecked();
    const auto r = m_import->run([&](const Import::ProgressFn &progress) {
        // The list is closed before its rows are deleted or added, so the grid holds no open
        // result while the data changes. The search after the run opens it again.
        m_ds->close();
        return import(file, first, deleteFirst, progress);
    });
    // Runs whether or not the import gave a result, otherwise the grid would stay on a closed
    // list. It uses the criteria still in the window, so loaded rows outside them do not show up.
    BitBtn5Click();
    if (r)
        ReportUi::importDone(*r);
}

void TIhrListeWindow::BitBtn2Click()
{
    // The dialog caption is built from the window title, so the declarations give "Ihracat Beyanı
    // Excel'e Çıkar".
    ReportUi::exportGrid(m_grid, windowTitle() + QStringLiteral(" Excel'e Çıkar"), exportName());
}

namespace {
// Makes a criteria field owned by parent. The callers pass the member's own name as object name,
// so the field can be found with findChild.
QLineEdit *filter(QWidget *parent, const QString &name)
{
    auto *e = new QLineEdit(parent);
    e->setObjectName(name);
    e->setMaximumWidth(180);
    return e;
}
} // namespace

// ---------------------------------------------------------------- exporter declarations

TfrmIhrBeyan::TfrmIhrBeyan(QWidget *owner)
    : TIhrListeWindow(owner, QStringLiteral("frmIhrBeyan"), QStringLiteral("Ihracat Beyanı"),
                      {textCol("IRSALIYENO", QStringLiteral("İrsaliye No")), textCol("PARCANO", QStringLiteral("Parca No")),
                       textCol("IHRBEYANTIPI", QStringLiteral("Beyan Tipi")), textCol("IHRBEYANNO", QStringLiteral("Beyan No")),
                       dateCol("IHRBEYANTARIHI", QStringLiteral("Beyan Tarihi")), textCol("ACIKLAMA", QStringLiteral("Açıklama")),
                       flagCol("ISIBITTI", QStringLiteral("İşlem Tamam")),
                       timeCol("YUKLEMEZAMANI", QStringLiteral("Yükleme Zamanı"))},
                      &DM1->query(QStringLiteral("AQVLQ_IhrBeyan")), QStringLiteral("Yükleme öncesi mevcut kayıtlar silinsin"),
                      {{QStringLiteral("ISIBITTI"), 0}})
{
    EditIrsaliyeNo = filter(this, QStringLiteral("EditIrsaliyeNo"));
    EditParcaNo = filter(this, QStringLiteral("EditParcaNo"));
    EditIhrBeyanNo = filter(this, QStringLiteral("EditIhrBeyanNo"));
    // The delivery note and part number fields are watched; the declaration number is left as
    // typed.
    auto *upper = new TurkishUpperCaseFilter(this);
    upper->watch(EditIrsaliyeNo);
    upper->watch(EditParcaNo);
    CheckBoxTamamlananlar = new QCheckBox(QStringLiteral("İşlemi tamamlananlarıda göster"), this);
    CheckBoxTamamlananlar->setObjectName(QStringLiteral("CheckBoxTamamlananlar"));
    auto *criteria = new QGridLayout;
    criteria->addWidget(new QLabel(QStringLiteral("İrsaliye No"), this), 0, 0);
    criteria->addWidget(EditIrsaliyeNo, 0, 1);
    criteria->addWidget(new QLabel(QStringLiteral("Parça No"), this), 0, 2);
    criteria->addWidget(EditParcaNo, 0, 3);
    criteria->addWidget(new QLabel(QStringLiteral("İhr. Beyan No"), this), 1, 0);
    criteria->addWidget(EditIhrBeyanNo, 1, 1);
    criteria->addWidget(CheckBoxTamamlananlar, 1, 2, 1, 2);
    build(criteria, nullptr, nullptr);
    // This list is edited in its grid at any time.
    navigator->setEditing(true);
    // clicked comes from the user's action and not from setChecked, so setting the box in code
    // does not start a search.
    connect(CheckBoxTamamlananlar, &QCheckBox::clicked, this, &TfrmIhrBeyan::BitBtn5Click);
    ReportUi::sizeToWorkArea(this, 1200, 720);
    // Fills the list on opening. It has to follow the creation of the fields, since kriter() reads
    // them all.
    BitBtn5Click();
}

// The values are matched by position: delivery note, part, declaration number, show completed. The
// first three are all texts, so a changed order in Kriter would swap filters without a compile
// error.
IhrBeyanListesi::Kriter TfrmIhrBeyan::kriter() const
{
    return {EditIrsaliyeNo->text(), EditParcaNo->text(), EditIhrBeyanNo->text(), CheckBoxTamamlananlar->isChecked()};
}

void TfrmIhrBeyan::BitBtn5Click()
{
    runQuery(IhrBeyanListesi::liste(kriter()));
}

// Clears the three texts but leaves CheckBoxTamamlananlar alone, so completed rows stay listed if
// they were.
void TfrmIhrBeyan::BitBtn6Click()
{
    EditIrsaliyeNo->clear();
    EditParcaNo->clear();
    EditIhrBeyanNo->clear();
    BitBtn5Click();
}

QString TfrmIhrBeyan::question(const QString &file) const
{
    return file + QStringLiteral(" Dosyasından İhracatcı Beyan verileriniz yüklenecektir. Onaylıyor musunuz?");
}

// The clock is read once, before the load starts, so one moment is given for the whole file.
Import::Result TfrmIhrBeyan::import(const QString &file, int firstRow, bool deleteFirst,
                                    const Import::ProgressFn &progress)
{
    return IhrBeyanListesi::yukle(DM1->TovanDB, file, firstRow, deleteFirst, Ports::clock().now(), progress);
}

QString TfrmIhrBeyan::exportName() const
{
    return QStringLiteral("IhrBeyan_") + ReportUi::shortDate(Ports::clock().today()) + QStringLiteral(".xlsx");
}

// ---------------------------------------------------------------- export-control list

TfrmIhracatKontrol::TfrmIhracatKontrol(QWidget *owner)
    : TIhrListeWindow(owner, QStringLiteral("frmIhracatKontrol"), QStringLiteral("İhracat Kontrol Listesi"),
                      {textCol("PARCAKODU", QStringLiteral("Parça Kodu")), textCol("PARCATANIMI", QStringLiteral("Parça Tanımı"))},
                      &DM1->query(QStringLiteral("AQVLQ_IhrKontrol")), QStringLiteral("Yükleme öncesi mevcut kayıtları sil"),
                      {})
{
    EditParcaKodu = filter(this, QStringLiteral("EditParcaKodu"));
    CheckBoxYildiz = new QCheckBox(QStringLiteral("Yükleme yaparken parça kodundaki * karakterlerini temizle"), this);
    CheckBoxYildiz->setObjectName(QStringLiteral("CheckBoxYildiz"));
    // A checkable button serves as the mode switch: its checked state is the edit mode and
    // setUpdateMode writes the matching text on it.
    AdvSmoothSlider1 = ReportUi::button(this, QStringLiteral("AdvSmoothSlider1"), QStringLiteral("Sadece Okunabilir"));
    AdvSmoothSlider1->setCheckable(true);
    AdvSmoothSlider1->setMinimumWidth(150);
    auto *criteria = new QHBoxLayout;
    criteria->addWidget(new QLabel(QStringLiteral("Parça Kodu"), this));
    criteria->addWidget(EditParcaKodu);
    build(criteria, CheckBoxYildiz, AdvSmoothSlider1);
    connect(EditParcaKodu, &QLineEdit::returnPressed, this, &TfrmIhracatKontrol::BitBtn5Click);
    connect(AdvSmoothSlider1, &QPushButton::toggled, this, &TfrmIhracatKontrol::setUpdateMode);
    ReportUi::sizeToWorkArea(this, 1500, 720);
    BitBtn5Click();
}

// Every show event puts the window back to read-only, also the one Qt sends when a minimised
// window is restored. setChecked(false) emits toggled just when the button was on, so
// setUpdateMode is called directly too; on the first show the button is already off and no signal
// would reach the navigator.
void TfrmIhracatKontrol::showEvent(QShowEvent *event)
{
    TIhrListeWindow::showEvent(event);
    AdvSmoothSlider1->setChecked(false);
    setUpdateMode(false);
}

void TfrmIhracatKontrol::setUpdateMode(bool on)
{
    AdvSmoothSlider1->setText(on ? QStringLiteral("Güncelleme Modu") : QStringLiteral("Sadece Okunabilir"));
    navigator->setEditing(on);
}

void TfrmIhracatKontrol::BitBtn5Click()
{
    runQuery(IhracatKontrolListesi::liste(EditParcaKodu->text()));
}

void TfrmIhracatKontrol::BitBtn6Click()
{
    EditParcaKodu->clear();
    BitBtn5Click();
}

QString TfrmIhracatKontrol::question(const QString &file) const
{
    return file + QStringLiteral(" Dosyasından \"İhracat Kontrol Listesi\" verileriniz yüklenecektir. Onaylıyor musunuz?");
}

// The asterisk option is read here, when the run calls the import, and handed on; the cleaning
// itself is left to the loader.
Import::Result TfrmIhracatKontrol::import(const QString &file, int firstRow, bool deleteFirst,
                                          const Import::ProgressFn &progress)
{
    return IhracatKontrolListesi::yukle(DM1->TovanDB, file, firstRow, deleteFirst, CheckBoxYildiz->isChecked(), progress);
}

QString TfrmIhracatKontrol::exportName() const
{
    return QStringLiteral("IhracatKontrol_Liste_") + ReportUi::shortDate(Ports::clock().today()) + QStringLiteral(".xlsx");
}
