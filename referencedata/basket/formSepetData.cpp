/*
 * Searches, edits, exports and imports the basket records in one window. All of it works on the
 * AQVLQ_Sepet dataset of DM1: Bul rebuilds its SQL from the two search boxes and reopens it, and
 * the grid follows. The import writes to the database on its own path, so Bul has to run
 * afterwards to bring the new rows into the grid. Because the dataset outlives the window, done
 * closes it and puts back the unfiltered statement.
 */
#include "referencedata/basket/formSepetData.h"

#include "core/datamodule.h"
#include "core/fonksiyonlar_db.h"
#include "core/ports/ports.h"
#include "core/turkish.h"
#include "core/xlsx/texcel.h"
#include "referencedata/common/listwindow.h"
#include "referencedata/imports/basketimport.h"

#include <QCheckBox>
#include <QFileInfo>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QTableView>
#include <QVBoxLayout>

namespace SepetList {

// Adds a prefix condition only for a box that holds text. With both empty nothing is added, and
// Bul then leaves out the WHERE. The texts are not trimmed, so a blank counts as text.
SqlCondition where(const QString &code, const QString &gtip)
{
    SqlWhere w;
    if (!code.isEmpty())
        w.add(SqlParts::startsWith(QStringLiteral("PARCAKODU"), code));
    if (!gtip.isEmpty())
        w.add(SqlParts::startsWith(QStringLiteral("GTIP"), gtip));
    return w.joined();
}

// Builds the suggested file name from the filters: code AB and GTIP 8708 give
// SepetData_AB_8708.xlsx, a GTIP alone gives SepetData_8708.xlsx, and no filter gives
// SepetData.xlsx.
QString exportFileName(const QString &code, const QString &gtip)
{
    QString name = QStringLiteral("SepetData");
    if (!code.isEmpty())
        name += u'_' + code;
    if (!gtip.isEmpty())
        name += u'_' + gtip;
    return name + QStringLiteral(".xlsx");
}

} // namespace SepetList


TfrmSepetData::TfrmSepetData(QWidget *owner) : ImportWindow(owner), m_ds(DM1->query(QStringLiteral("AQVLQ_Sepet")))
{
    setObjectName(QStringLiteral("frmSepetData"));
    setWindowTitle(QStringLiteral("Sepet Data"));
    resize(1000, 640);

    EditSepetKodu = new QLineEdit(this);
    EditSepetKodu->setObjectName(QStringLiteral("EditSepetKodu"));
    EditGtip = new QLineEdit(this);
    EditGtip->setObjectName(QStringLiteral("EditGtip"));
    auto *keys = new SearchBoxKeys(this, [this] { Bul(); });
    keys->watch(EditSepetKodu);
    keys->watch(EditGtip);
    auto *bul = new QPushButton(QStringLiteral("BUL"), this);
    bul->setObjectName(QStringLiteral("BitBtnBul"));
    auto *temizle = new QPushButton(QStringLiteral("X"), this);
    temizle->setObjectName(QStringLiteral("BitBtnTemizle"));
    auto *export_ = new QPushButton(QStringLiteral("Excel Dosyası Olarak Kaydet (.xls)"), this);
    export_->setObjectName(QStringLiteral("BitBtnExport"));
    auto *import = new QPushButton(QStringLiteral("Excel Dosyasından Yükle (.xls,.xlsx)"), this);
    import->setObjectName(QStringLiteral("BitBtnExcel"));
    auto *kapat = new QPushButton(QStringLiteral("&Kapat"), this);
    kapat->setObjectName(QStringLiteral("BitBtnKapat"));
    // Push buttons in a QDialog are auto-default, so Enter in a search box would also press one of
    // them. Turning this off leaves the key to the search boxes.
    for (QPushButton *b : {bul, temizle, export_, import, kapat})
        b->setAutoDefault(false);
    CheckBoxSil = new QCheckBox(QStringLiteral("Yükleme öncesi mevcut kayıtlar silinsin"), this);
    CheckBoxSil->setObjectName(QStringLiteral("CheckBoxSil"));
    // This is only the preset; the text is read and checked when an import starts.
    EditIlkSatir = new QLineEdit(QStringLiteral("2"), this);
    EditIlkSatir->setObjectName(QStringLiteral("EditIlkSatir"));
    EditIlkSatir->setMaximumWidth(60);
    RadioSadeceOku = new QRadioButton(QStringLiteral("Sadece Okunabilir"), this);
    RadioSadeceOku->setObjectName(QStringLiteral("RadioSadeceOku"));
    RadioGuncelleme = new QRadioButton(QStringLiteral("Güncelleme Modu"), this);
    RadioGuncelleme->setObjectName(QStringLiteral("RadioGuncelleme"));
    // Checked before toggled is connected further down, so the initial choice does not call
    // setUpdateMode.
    RadioSadeceOku->setChecked(true);

    DBGrid1 = ListWindow::makeGrid(this, QStringLiteral("DBGrid1"));
    ListWindow::bindGrid(DBGrid1, m_ds);
    auto *nav = ListWindow::makeNavigator(this, QStringLiteral("DBNavigator1"), DBGrid1);

    auto *top = new QGridLayout;
    top->addWidget(new QLabel(QStringLiteral("Sepet (Parça) Kodu"), this), 0, 0);
    top->addWidget(EditSepetKodu, 0, 1);
    top->addWidget(new QLabel(QStringLiteral("GTİP"), this), 0, 2);
    top->addWidget(EditGtip, 0, 3);
    top->addWidget(bul, 0, 4);
    top->addWidget(temizle, 0, 5);
    top->addWidget(export_, 0, 6);
    top->addWidget(import, 1, 6);
    top->addWidget(CheckBoxSil, 1, 0, 1, 4);
    auto *ilk = new QHBoxLayout;
    ilk->addWidget(new QLabel(QStringLiteral("Excel İçin İlk Satır:"), this));
    ilk->addWidget(EditIlkSatir);
    ilk->addStretch();
    top->addLayout(ilk, 2, 0, 1, 4);
    auto *mode = new QHBoxLayout;
    mode->addWidget(RadioSadeceOku);
    mode->addWidget(RadioGuncelleme);
    top->addLayout(mode, 2, 6);
    top->setColumnStretch(1, 1);
    top->setColumnStretch(3, 1);
    auto *bottom = new QHBoxLayout;
    bottom->addWidget(nav);
    bottom->addWidget(progressBar(), 1);
    bottom->addWidget(kapat);
    auto *l = new QVBoxLayout(this);
    l->addLayout(top);
    l->addWidget(DBGrid1, 1);
    l->addLayout(bottom);

    connect(bul, &QPushButton::clicked, this, &TfrmSepetData::Bul);
    connect(temizle, &QPushButton::clicked, this, &TfrmSepetData::Temizle);
    connect(export_, &QPushButton::clicked, this, &TfrmSepetData::ExcelKaydet);
    connect(import, &QPushButton::clicked, this, &TfrmSepetData::ExceldenYukle);
    connect(kapat, &QPushButton::clicked, this, &QDialog::reject);
    // One connection serves both buttons: radio buttons with the same parent exclude each other,
    // so choosing RadioSadeceOku toggles this one off and passes false.
    connect(RadioGuncelleme, &QRadioButton::toggled, this, &TfrmSepetData::setUpdateMode);

    // Must come last, as it reads the search boxes and lays out the columns of the grid created
    // above.
    Bul();
}

void TfrmSepetData::Bul()
{
    // The condition text and its binds travel together: the text goes into the statement, and the
    // binds are handed to open in the order the conditions were added.
    const SqlCondition where = SepetList::where(EditSepetKodu->text(), EditGtip->text());
    QString sql = QStringLiteral("SELECT * FROM VLQ_Sepet WITH(NOLOCK)");
    if (!where.isEmpty())
        sql += QStringLiteral(" WHERE ") + where.sql;
    try {
        // The old result is closed before the statement is replaced. If open fails, the error is
        // shown and the columns are left alone.
        m_ds.close();
        m_ds.setSql(sql);
        m_ds.open(where.binds);
    } catch (const DbError &e) {
        Ports::dialogs().error(e.text());
        return;
    }
    ListWindow::showColumns(DBGrid1, {{QStringLiteral("PARCAKODU"), 20},
                                      {QStringLiteral("GTIP"), 16},
                                      {QStringLiteral("SEPETKG"), 18},
                                      {QStringLiteral("TICARITANIMI"), 60},
                                      {QStringLiteral("KDVORANI"), 10}});
}

void TfrmSepetData::Temizle()
{
    EditSepetKodu->clear();
    EditGtip->clear();
    // clear() alone does not reload the list; this call brings back all records.
    Bul();
}

void TfrmSepetData::setUpdateMode(bool update)
{
    ListWindow::setUpdateMode(DBGrid1, update);
}

void TfrmSepetData::ExcelKaydet()
{
    const QString file = Ports::files().saveFile(QStringLiteral("Sepet Data Excel'e Çıkar"),
                                                 SepetList::exportFileName(EditSepetKodu->text(), EditGtip->text()),
                                                 QStringLiteral("*.xlsx (*.xlsx)"));
    // An empty name means that no file was chosen, so nothing is written.
    if (file.isEmpty())
        return;
    TExcel excel;
    // Folder receives the full path of the chosen file, not just a directory.
    excel.Folder = file;
    try {
        WaitCursor wait;
        // The message uses the name returned by the export, not the one chosen in the dialog.
        const QString saved = ExcExport(excel, *DBGrid1);
        Ports::dialogs().information(QStringLiteral("BİLGİ: Dosyanız ") + saved + QStringLiteral(" adıyla kaydedilmiştir."));
    } catch (const ExcelHatasi &e) {
        Ports::dialogs().error(e.text());
    }
}

void TfrmSepetData::ExceldenYukle()
{
    const QString file = Ports::files().openFile(QStringLiteral("Excel Dosyasından Yükle (.xls,.xlsx)"), QString(),
                                                 QStringLiteral("Excel Dosyaları (*.xls*);;Tüm Dosyalar (*.*)"));
    if (file.isEmpty() || !QFileInfo::exists(file))
        return;
    if (!Ports::dialogs().confirm(file + QStringLiteral(" Dosyasından Sepet verileriniz yüklenecektir. Onaylıyor musunuz?")))
        return;
    int row = 0;
    // row is filled through the reference. When false comes back the import ends before anything
    // is changed.
    if (!ImportRunner::firstRow(EditIlkSatir, row))
        return;
    // Drops a row the user has begun to insert in the grid, so that it is not left pending while
    // the table is loaded and the list reopened. The cast gives null for another kind of model,
    // and the step is then skipped.
    if (auto *m = qobject_cast<DatasetGridModel *>(DBGrid1->model()))
        m->cancelInsert();
    const bool deleteFirst = CheckBoxSil->isChecked();
    // The lambda captures by reference, so file, row and deleteFirst must stay alive until
    // runImport returns. Its result may be empty, which is why it is tested before use below.
    const auto result = runImport([&](const Import::ProgressFn &progress) {
        return BasketImport::importSheet(DM1->TovanDB, file, row, deleteFirst, progress);
    });
    // Runs whether or not there is a result, so the grid shows what the table holds now. The row
    // messages come after it and appear over the refreshed list.
    Bul();
    if (result)
        showRowMessages(*result);
}

void TfrmSepetData::done(int r)
{
    // The pending insert has to go before the dataset is closed under it.
    if (auto *m = qobject_cast<DatasetGridModel *>(DBGrid1->model()))
        m->cancelInsert();
    m_ds.close();
    // The last search may have left a statement with placeholders. The plain one needs no binds,
    // so the next user of this shared query does not inherit the filter.
    m_ds.setSql(QStringLiteral("SELECT * FROM VLQ_Sepet WITH(NOLOCK)"));
    ImportWindow::done(r);
}
