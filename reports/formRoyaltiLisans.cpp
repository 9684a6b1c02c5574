/*
 * Lists royalty licences, loads them from Excel, closes or deletes them in bulk, and opens two
 * windows showing their use in declarations. The list window gives ReportWindow the data module's
 * AQVLQ_RoyaltiLisans dataset to work on, and searches go through kriter() and
 * RoyaltiLisans::liste() into runQuery(). BitBtn5Click() is the common way to requery; the import,
 * the bulk deletion and the clear button end in it. m_guid separates a normal search, which
 * empties it, from the pop-up's query by upload. The usage windows query when shown, so their
 * public fields must be set between construction and showWindow().
 */
#include "reports/formRoyaltiLisans.h"

#include "core/datamodule.h"
#include "core/entry/radiogroup.h"
#include "core/fonksiyonlar.h"
#include "core/fonksiyonlar_db.h"
#include "core/import/importrunner.h"
#include "core/ports/ports.h"
#include "reports/reportui.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QDateEdit>
#include <QFileInfo>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QTableView>
#include <QUuid>
#include <QVBoxLayout>

namespace {
// The constructor passes this dataset to the base class by address, so the list is held by the
// data module and not by the window.
Dataset &royaltyList()
{
    return DM1->query(QStringLiteral("AQVLQ_RoyaltiLisans"));
}

QList<ReportColumn> useColumns()
{
    // The order matters beyond the display: the general list window removes the entry at index 5,
    // which is GTIP. Inserting or moving a column before it means adjusting that index too.
    return {textCol("BELGEKODU", QStringLiteral("Belge Kodu")), textCol("BELGEADI", QStringLiteral("Belge Adı")),
            textCol("REFERANSI", QStringLiteral("Referansı")), dateCol("TAMAMLAMATARIHI", QStringLiteral("Belge Tarihi")),
            intCol("KALEMSIRANO", QStringLiteral("Kalem Sıra No")), textCol("GTIP"),
            numberCol("MIKTAR31", QStringLiteral("Kalem Miktar")), textCol("OLCUBIRIMI31", QStringLiteral("Kalem Ölçü Birimi")),
            amountCol("FATURATUTARI", QStringLiteral("Kalem Fatura Tutarı")), textCol("FATURADK", QStringLiteral("Döviz Kuru")),
            textCol("TESCILNO", QStringLiteral("Tescil No")), dateCol("TESCILTARIHI", QStringLiteral("Tescil Tarihi")),
            textCol("BEYANTURU", QStringLiteral("Beyan Türü")), textCol("REJIMKODU", QStringLiteral("Rejim Kodu"))};
}

QLineEdit *edit(QWidget *parent, const QString &name, int width)
{
    auto *e = new QLineEdit(parent);
    e->setObjectName(name);
    e->setMaximumWidth(width);
    return e;
}
} // namespace

TfrmRoyaltiLisans::TfrmRoyaltiLisans(QWidget *owner)
    : ReportWindow(owner, QStringLiteral("frmRoyaltiLisans"), QStringLiteral("Royalti Lisans Ekli Liste"),
                   {textCol("FIRMAREFERANSKODU", QStringLiteral("Firma Referans Kodu")), textCol("GTIP"),
                    textCol("PARCATANIMI", QStringLiteral("Parça Tanımı")), textCol("BELGEKODU", QStringLiteral("Belge Kodu")),
                    textCol("TPSBELGENO", QStringLiteral("TPS Belge No")), dateCol("BELGETARIHI", QStringLiteral("Belge Tarihi")),
                    textCol("MIKTARBIRIMI", QStringLiteral("Miktar Birimi")), amountCol("TUTAR", QStringLiteral("Tutar")),
                    textCol("DOVIZ", QStringLiteral("Dövizi")), dateCol("SURESONU", QStringLiteral("Süre Sonu")),
                    flagCol("ISIBITTI", QStringLiteral("Kapatıldı")), textCol("YUKLEMEGUID", QStringLiteral("Yükleme GUID")),
                    timeCol("YUKLEMEZAMANI", QStringLiteral("Yükleme Zamanı")),
                    textCol("YUKLEYENKULLANICIStr", QStringLiteral("Yükleyen Kullanıcı"))},
                   QStringLiteral("cxGrid1DBTableView1"), &royaltyList())
{
    // Held in a member so that another callable can take the place of the modal exec(). The
    // windows passed to it live on the caller's stack, so a replacement must not keep the
    // reference after it returns.
    showWindow = [](QDialog &w) { w.exec(); };
    auto *criteria = new QGroupBox(this);
    auto *cl = new QGridLayout(criteria);
    EditGTIP = edit(criteria, QStringLiteral("EditGTIP"), 160);
    EditTPSBelgeNo = edit(criteria, QStringLiteral("EditTPSBelgeNo"), 200);
    EditFirmaReferans = edit(criteria, QStringLiteral("EditFirmaReferans"), 140);
    EditYuklemeGUID = edit(criteria, QStringLiteral("EditYuklemeGUID"), 280);
    cl->addWidget(new QLabel(QStringLiteral("GTİP"), criteria), 0, 0);
    cl->addWidget(EditGTIP, 0, 1);
    cl->addWidget(new QLabel(QStringLiteral("Tps Belge No"), criteria), 0, 2);
    cl->addWidget(EditTPSBelgeNo, 0, 3);
    cl->addWidget(new QLabel(QStringLiteral("Firma Referans"), criteria), 1, 0);
    cl->addWidget(EditFirmaReferans, 1, 1);
    cl->addWidget(new QLabel(QStringLiteral("Yükleme GUID"), criteria), 1, 2);
    cl->addWidget(EditYuklemeGUID, 1, 3);
    CheckBoxSureSonu = new QCheckBox(QStringLiteral("Süre Sonu"), criteria);
    CheckBoxSureSonu->setObjectName(QStringLiteral("CheckBoxSureSonu"));
    // The picker always holds a date, starting with today. Whether it counts is carried separately
    // by the check box beside it.
    DateTimePickerSureSonu = ReportUi::date(criteria, QStringLiteral("DateTimePickerSureSonu"), Ports::clock().today());
    cl->addWidget(CheckBoxSureSonu, 2, 0);
    cl->addWidget(DateTimePickerSureSonu, 2, 1);
    // The order of the captions is part of the query: the index is passed on as acikKapali and
    // ISIBITTI, with 0 for all licences, 1 for the open ones and 2 for the closed ones. Reordering
    // the captions would change what each choice finds.
    RadioGroup1 = new RadioGroup(QStringLiteral("RadioGroup1"), QStringLiteral(" Açık / Kapalı "),
                                 {QStringLiteral("Tümü"), QStringLiteral("Sadece açıklar"), QStringLiteral("Sadece kapalılar")},
                                 1, criteria, Qt::Vertical);
    cl->addWidget(RadioGroup1, 0, 4, 3, 1);
    BitBtn5 = ReportUi::button(criteria, QStringLiteral("BitBtn5"), QStringLiteral("BUL"));
    BitBtn5->setMinimumSize(80, 36);
    BitBtn6 = ReportUi::button(criteria, QStringLiteral("BitBtn6"), QStringLiteral("X"));
    BitBtn6->setToolTip(QStringLiteral("Temizle"));
    cl->addWidget(BitBtn5, 0, 5, 2, 1);
    cl->addWidget(BitBtn6, 2, 5);
    cl->setColumnStretch(6, 1);

    auto *importBox = new QGroupBox(this);
    auto *il = new QGridLayout(importBox);
    EditIlkSatir = edit(importBox, QStringLiteral("EditIlkSatir"), 50);
    // The import starts at row 2 unless the user types another number, which leaves the first row
    // of the sheet out.
    EditIlkSatir->setText(QStringLiteral("2"));
    CheckBoxSil = new QCheckBox(QStringLiteral("Yükleme öncesi mevcut kayıtları sil"), importBox);
    CheckBoxSil->setObjectName(QStringLiteral("CheckBoxSil"));
    BitBtn4 = ReportUi::button(importBox, QStringLiteral("BitBtn4"), QStringLiteral("Excel Dosyasından Yükle (.xls,.xlsx)"));
    il->addWidget(new QLabel(QStringLiteral("Excel İçin İlk Satır:"), importBox), 0, 0);
    il->addWidget(EditIlkSatir, 0, 1);
    il->addWidget(CheckBoxSil, 1, 0, 1, 2);
    il->addWidget(BitBtn4, 2, 0, 1, 2);

    auto *top = new QHBoxLayout;
    top->addWidget(criteria, 1);
    top->addWidget(importBox);

    AdvSmoothSlider1 = ReportUi::button(this, QStringLiteral("AdvSmoothSlider1"), QStringLiteral("Sadece Okunabilir"));
    // Being checkable makes the button a switch: its toggled signal drives setUpdateMode(). It
    // starts unchecked, which matches its read-only caption.
    AdvSmoothSlider1->setCheckable(true);
    AdvSmoothSlider1->setMinimumWidth(150);
    // Needs the grid and model that the base constructor has made, and has to exist before the
    // switch can be toggled, because setUpdateMode() uses it without a check.
    navigator = new ReportUi::Navigator(this, m_grid, m_model, {{QStringLiteral("ISIBITTI"), 0}});
    m_import = new ImportRunner(this);
    auto *bar = new QHBoxLayout;
    bar->addWidget(AdvSmoothSlider1);
    bar->addSpacing(12);
    bar->addLayout(navigator->layout(), 1);

    BitBtn2 = ReportUi::button(this, QStringLiteral("BitBtn2"), QStringLiteral("Excel Dosyası Olarak Kaydet (.xls)"));
    BitBtn1 = ReportUi::button(this, QStringLiteral("BitBtn1"), QStringLiteral("Royalti Lisans Kullanım Genel Liste Rapor"));
    BitBtn7 = ReportUi::button(this, QStringLiteral("BitBtn7"), QStringLiteral("Süre Sonu Geleni Kapat"));
    BitBtnSureSonu = ReportUi::button(this, QStringLiteral("BitBtnSureSonu"), QStringLiteral("?"));
    BitBtnSureSonu->setMaximumWidth(28);
    BitBtn3 = ReportUi::button(this, QStringLiteral("BitBtn3"), QStringLiteral("&Kapat"));
    auto *buttons = new QHBoxLayout;
    buttons->addWidget(BitBtn2);
    buttons->addWidget(BitBtn1);
    buttons->addWidget(BitBtn7);
    buttons->addWidget(BitBtnSureSonu);
    buttons->addStretch();
    buttons->addWidget(BitBtn3);

    PopupMenu1 = new QMenu(this);
    YklemeGUIDdensorgula1 = PopupMenu1->addAction(QStringLiteral("Yükleme GUID'den sorgula"));
    YklemeGUIDinesahiptmkaytlarsil1 = PopupMenu1->addAction(QStringLiteral("Yükleme GUID'ine sahip tüm kayıtları sil"));
    TovanBeyannameleri1 = PopupMenu1->addAction(QStringLiteral("Tovan Beyannameleri..."));
    // With this policy Qt emits customContextMenuRequested instead of opening a menu itself.
    // PopupMenu1Popup() runs before exec() so that captions and enabled states fit the current
    // row. For a table view the position is relative to the viewport, hence the mapping through
    // viewport() and not through the grid.
    m_grid->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(m_grid, &QWidget::customContextMenuRequested, this, [this](const QPoint &at) {
        PopupMenu1Popup();
        PopupMenu1->exec(m_grid->viewport()->mapToGlobal(at));
    });

    auto *root = new QVBoxLayout(this);
    root->addLayout(top);
    root->addLayout(bar);
    root->addWidget(m_grid, 1);
    root->addLayout(buttons);

    // Enter in one of the four boxes, like a click in the radio group below, searches at once
    // without the search button.
    for (QLineEdit *e : {EditGTIP, EditTPSBelgeNo, EditFirmaReferans, EditYuklemeGUID})
        connect(e, &QLineEdit::returnPressed, this, &TfrmRoyaltiLisans::BitBtn5Click);
    connect(RadioGroup1, &RadioGroup::clicked, this, &TfrmRoyaltiLisans::BitBtn5Click);
    connect(BitBtn5, &QPushButton::clicked, this, &TfrmRoyaltiLisans::BitBtn5Click);
    connect(BitBtn6, &QPushButton::clicked, this, &TfrmRoyaltiLisans::BitBtn6Click);
    connect(BitBtn4, &QPushButton::clicked, this, &TfrmRoyaltiLisans::BitBtn4Click);
    connect(BitBtn2, &QPushButton::clicked, this, &TfrmRoyaltiLisans::BitBtn2Click);
    connect(BitBtn7, &QPushButton::clicked, this, &TfrmRoyaltiLisans::BitBtn7Click);
    connect(BitBtn1, &QPushButton::clicked, this, &TfrmRoyaltiLisans::BitBtn1Click);
    connect(BitBtn3, &QPushButton::clicked, this, &QDialog::reject);
    // The message tells the user that an expired licence stays usable until it is closed, which is
    // what the button next to this one does for the licences on screen.
    connect(BitBtnSureSonu, &QPushButton::clicked, this, [] {
        Ports::dialogs().information(
            QStringLiteral("BİLGİ: Süre sonu gün itibariyle gelmiş olan ekrandaki sorgulanmış royalti lisansları otomatik "
                           "olarak kapatmak için kullanılır. Royalti lisans kapatılmadığı sürece süre sonu gelse bile "
                           "kullanılabilir!"));
    });
    connect(AdvSmoothSlider1, &QPushButton::toggled, this, &TfrmRoyaltiLisans::setUpdateMode);
    connect(YklemeGUIDdensorgula1, &QAction::triggered, this, &TfrmRoyaltiLisans::YklemeGUIDdensorgula1Click);
    connect(YklemeGUIDinesahiptmkaytlarsil1, &QAction::triggered, this,
            &TfrmRoyaltiLisans::YklemeGUIDinesahiptmkaytlarsil1Click);
    connect(TovanBeyannameleri1, &QAction::triggered, this, &TfrmRoyaltiLisans::TovanBeyannameleri1Click);

    ReportUi::sizeToWorkArea(this, 1860, 900);
    // Runs last because kriter() reads widgets created above. This window can query while being
    // constructed since it needs nothing from its opener, unlike the two usage windows.
    BitBtn5Click();
}

void TfrmRoyaltiLisans::setUpdateMode(bool on)
{
    AdvSmoothSlider1->setText(on ? QStringLiteral("Güncelleme Modu") : QStringLiteral("Sadece Okunabilir"));
    // The caption and the navigator's editing state change together here, so the button text tells
    // the user whether rows can be edited.
    navigator->setEditing(on);
}

RoyaltiLisans::Kriter TfrmRoyaltiLisans::kriter() const
{
    RoyaltiLisans::Kriter k;
    // A negative index, meaning no choice, becomes 0 and so asks for all licences.
    k.acikKapali = std::max(RadioGroup1->itemIndex(), 0);
    k.gtip = EditGTIP->text();
    k.tpsBelgeNo = EditTPSBelgeNo->text();
    k.firmaReferans = EditFirmaReferans->text();
    k.sureSonuVar = CheckBoxSureSonu->isChecked();
    // The date is filled in even when the box is unchecked; sureSonuVar tells the query whether to
    // use it.
    k.sureSonu = DateTimePickerSureSonu->date();
    // The upload id comes from the member and not from EditYuklemeGUID, so text typed into that
    // box does not reach the query.
    k.yuklemeGuid = m_guid;
    return k;
}

void TfrmRoyaltiLisans::BitBtn5Click()
{
    // The upload id of the pop-up's query takes no part in a search.
    m_guid.clear();
    runQuery(RoyaltiLisans::liste(kriter()));
}

void TfrmRoyaltiLisans::BitBtn6Click()
{
    // Clearing the boxes and the check mark triggers no search by itself, so the list is queried
    // once, at the end. The open/closed choice keeps its setting and still limits the result.
    for (QLineEdit *e : {EditGTIP, EditTPSBelgeNo, EditFirmaReferans, EditYuklemeGUID})
        e->clear();
    CheckBoxSureSonu->setChecked(false);
    BitBtn5Click();
}

int TfrmRoyaltiLisans::currentRow() const
{
    // The grid's current cell decides. Without one, the dataset's row is used, raised to 0 if
    // negative: five loaded rows and a dataset row of -1 give row 0. The result is -1 when the
    // dataset is closed or empty, and callers take a negative row as nothing to act on.
    const QModelIndex i = m_grid->currentIndex();
    if (i.isValid())
        return i.row();
    return m_ds->isOpen() && !m_ds->isEmpty() ? std::max(m_ds->currentRow(), 0) : -1;
}

void TfrmRoyaltiLisans::BitBtn4Click()
{
    const QString file = Ports::files().openFile(QStringLiteral("Royalti Lisans Ekli Liste"), DM1->AppPath,
                                                 QStringLiteral("Excel Dosyaları (*.xls* *.xlsx)"));
    // An empty name means that the user cancelled the file dialog.
    if (file.isEmpty() || !QFileInfo::exists(file))
        return;
    if (!Ports::dialogs().confirm(file + QStringLiteral(" Dosyasından Royalti Lisans Ekli Liste verileriniz yüklenecektir. "
                                                        "Onaylıyor musunuz?")))
        return;
    int first = 0;
    // A first row that is not accepted ends the import here, before anything is closed or deleted.
    if (!ImportRunner::firstRow(EditIlkSatir, first))
        return;
    // One id, time and user are fixed for the whole run. The shared id is what later lets the
    // pop-up menu query or delete everything loaded together.
    const RoyaltiLisans::Yukleme y{GuidToHex32(QUuid::createUuid()), Ports::clock().now(), DM1->KullaniciId};
    const bool deleteFirst = CheckBoxSil->isChecked();
    const auto r = m_import->run([&](const Import::ProgressFn &progress) {
        // The list is closed before the table behind it is changed, and opened again by the search
        // that follows the run.
        m_ds->close();
        return RoyaltiLisans::yukle(DM1->TovanDB, file, first, deleteFirst, y, progress);
    });
    // Runs whether or not the import succeeded, because the dataset may have been closed above. It
    // also comes before the result message, so the user already sees the new list behind it.
    BitBtn5Click();
    // The result is empty when the run did not deliver one, and then there are no figures to show.
    if (r)
        ReportUi::importDone(*r);
}

void TfrmRoyaltiLisans::BitBtn2Click()
{
    ReportUi::exportGrid(m_grid, QStringLiteral("Royalti Lisans Ekli Liste Excel'e Çıkar"),
                         QStringLiteral("RoyaltiLisans_EkliListe_") + ReportUi::shortDate(Ports::clock().today())
                             + QStringLiteral(".xlsx"));
}

void TfrmRoyaltiLisans::BitBtn7Click()
{
    // Read once, so the date the user confirms is the same one the licences are checked against,
    // even if midnight passes while the question is open.
    const QDate today = Ports::clock().today();
    if (!Ports::dialogs().confirm(ReportUi::shortDate(today)
                                  + QStringLiteral(" Tarihi itibariyle süre sonu gelmiş Royalti Lisans belgeleri otomatik "
                                                   "olarak kapatılsın mı?")))
        return;
    // The position has to be noted before refresh() replaces the rows.
    const int row = currentRow();
    QList<int> ids;
    // Collects the ids of the rows loaded by the last search, not just the selected one. Narrowing
    // the search first therefore limits which licences can be closed.
    for (int r = 0; r < m_ds->recordCount(); ++r)
        ids << m_ds->value(r, QStringLiteral("ROYALTILISANSID")).toInt();
    // A failure is reported and the refresh skipped, but the row is still selected again
    // afterwards.
    try {
        WaitCursor wait;
        RoyaltiLisans::sureSonuGelenleriKapat(DM1->TovanDB, ids, today);
        m_ds->refresh();
    } catch (const std::exception &e) {
        ReportUi::reportError(e);
    }
    // The row is restored by position, and the refreshed list can be shorter when it shows open
    // licences only. Row 7 of 10 is not selected again if three were closed, since 7 < 7 is false;
    // row 5 would select whichever licence now stands there.
    if (row >= 0 && row < m_model->rowCount())
        m_grid->selectRow(row);
}

void TfrmRoyaltiLisans::PopupMenu1Popup()
{
    const int row = currentRow();
    // The dataset is tested along with the row because the grid index alone does not show that
    // there is a record to read.
    const bool any = m_ds->isOpen() && !m_ds->isEmpty() && row >= 0;
    YklemeGUIDdensorgula1->setEnabled(any);
    YklemeGUIDinesahiptmkaytlarsil1->setEnabled(any);
    // The plain captions are put back so that no id from an earlier opening of the menu remains.
    // The declarations entry is not disabled, as its handler checks the row itself.
    if (!any) {
        YklemeGUIDdensorgula1->setText(QStringLiteral("Yükleme GUID'den sorgula"));
        YklemeGUIDinesahiptmkaytlarsil1->setText(QStringLiteral("Yükleme GUID'ine sahip tüm kayıtları sil"));
        return;
    }
    // The id is put into both captions so the user can see which upload the command will affect
    // before choosing it.
    const QString guid = m_ds->value(row, QStringLiteral("YUKLEMEGUID")).toString();
    YklemeGUIDdensorgula1->setText(guid + QStringLiteral(" Yükleme GUID'den sorgula"));
    YklemeGUIDinesahiptmkaytlarsil1->setText(guid + QStringLiteral(" Yükleme GUID'ine sahip tüm kayıtları sil"));
}

void TfrmRoyaltiLisans::YklemeGUIDdensorgula1Click()
{
    const int row = currentRow();
    if (row < 0)
        return;
    // Set before kriter() is called, which picks it up. The query is then run directly, because
    // BitBtn5Click() would empty m_guid again.
    m_guid = m_ds->value(row, QStringLiteral("YUKLEMEGUID")).toString();
    EditYuklemeGUID->setText(m_guid);
    // The tariff code is dropped so it cannot narrow the upload, but the other criteria, such as
    // the open/closed choice, still go into the query.
    EditGTIP->clear();
    runQuery(RoyaltiLisans::liste(kriter()));
}

void TfrmRoyaltiLisans::YklemeGUIDinesahiptmkaytlarsil1Click()
{
    // Checked before anything else, so a user without full rights is not even asked to confirm.
    if (DM1->SuperKullanici != 1) {
        Ports::dialogs().error(QStringLiteral("HATA: Bu işlemi yapabilmek için TAM YETKİLİ KULLANICI olmanız gerekir!"));
        return;
    }
    const int row = currentRow();
    if (row < 0)
        return;
    // Copied before the deletion and the new search, since the closing message still needs the id
    // after the rows have been replaced.
    const QString guid = m_ds->value(row, QStringLiteral("YUKLEMEGUID")).toString();
    if (!Ports::dialogs().confirm(guid + QStringLiteral(" Yükleme GUID'li tüm royalti lisans kayıtları silinsin mi?")))
        return;
    // Remembers success across the new search: the list is queried again in both cases, but the
    // confirmation appears only if the deletion did not throw.
    bool deleted = false;
    try {
        RoyaltiLisans::yuklemeyiSil(DM1->TovanDB, guid);
        deleted = true;
    } catch (const std::exception &e) {
        ReportUi::reportError(e);
    }
    EditYuklemeGUID->clear();
    BitBtn5Click();
    if (deleted)
        Ports::dialogs().information(QStringLiteral("BİLGİ: ") + guid
                                     + QStringLiteral(" yükleme GUID'e sahip tüm kayıtlar silinmiştir."));
}

void TfrmRoyaltiLisans::TovanBeyannameleri1Click()
{
    const int row = currentRow();
    if (row < 0)
        return;
    auto v = [&](const char *f) { return m_ds->value(row, QLatin1String(f)).toString(); };
    // All four values are needed because together they are the key that kullanim() searches with;
    // one empty field stops the query before the window is built.
    if (v("BELGEKODU").isEmpty() || v("TPSBELGENO").isEmpty() || v("GTIP").isEmpty() || v("MIKTARBIRIMI").isEmpty()) {
        Ports::dialogs().error(QStringLiteral("HATA: Tovan kullanım sorgusu yapabilmek için Belge Kodu, TPS Belge No, GTIP ve "
                                              "Miktar Birimi bilgileri dolu olmalıdır."));
        return;
    }
    TfrmRoyaltiKullanim w(this);
    // The fields are set before showWindow(), since the window's showEvent() passes them to its
    // query.
    w.BelgeKodu = v("BELGEKODU");
    w.BelgeNo = v("TPSBELGENO");
    w.GTIP = v("GTIP");
    w.OlcuBirimi = v("MIKTARBIRIMI");
    showWindow(w);
}

void TfrmRoyaltiLisans::BitBtn1Click()
{
    TfrmRoyaltiKullanimGenelListe w(this);
    // The general list follows the open/closed choice of the list window but none of its text or
    // date criteria.
    w.ISIBITTI = std::max(RadioGroup1->itemIndex(), 0);
    showWindow(w);
}

// ---------------------------------------------------------------- usage of one licence

TfrmRoyaltiKullanim::TfrmRoyaltiKullanim(QWidget *owner)
    : ReportWindow(owner, QStringLiteral("frmRoyaltiKullanim"), QStringLiteral("Royalti Lisans Kullanım"), useColumns())
{
    auto *exportButton = ReportUi::button(this, QStringLiteral("BitBtn2"), QStringLiteral("Excel Dosyası Olarak Kaydet"));
    auto *close = ReportUi::button(this, QStringLiteral("BitBtn3"), QStringLiteral("&Kapat"));
    auto *buttons = new QHBoxLayout;
    buttons->addWidget(exportButton);
    buttons->addStretch();
    buttons->addWidget(close);
    auto *root = new QVBoxLayout(this);
    root->addWidget(m_grid, 1);
    root->addLayout(buttons);
    connect(exportButton, &QPushButton::clicked, this, &TfrmRoyaltiKullanim::BitBtn2Click);
    connect(close, &QPushButton::clicked, this, &QDialog::reject);
    ReportUi::sizeToWorkArea(this, 1560, 600);
}

void TfrmRoyaltiKullanim::showEvent(QShowEvent *event)
{
    ReportWindow::showEvent(event);
    // There is no first-show flag here, so each show queries again with the values the fields hold
    // then.
    runQuery(RoyaltiLisans::kullanim(BelgeKodu, BelgeNo, GTIP, OlcuBirimi));
}

void TfrmRoyaltiKullanim::BitBtn2Click()
{
    // Works on a copy so that BelgeNo keeps its original form for the query. A slash would be read
    // as a folder separator in a file name, so a document number A/12 becomes A_12.
    QString no = BelgeNo;
    no.replace(u'/', u'_');
    ReportUi::exportGrid(m_grid, QStringLiteral("Royalti Lisans Kullanım Excel'e Çıkar"),
                         QStringLiteral("RoyaltiKullanim_") + GTIP + u'_' + no + QStringLiteral(".xlsx"));
}

// ---------------------------------------------------------------- usage of all licences

TfrmRoyaltiKullanimGenelListe::TfrmRoyaltiKullanimGenelListe(QWidget *owner)
    : ReportWindow(owner, QStringLiteral("frmRoyaltiKullanimGenelListe"), QStringLiteral("Royalti Lisans Kullanım Genel Liste"),
                   QList<ReportColumn>{textCol("FIRMAREFERANSKODU", QStringLiteral("Firma Referans Kodu")),
                                       textCol("RLGTIP", QStringLiteral("GTIP")),
                                       textCol("PARCATANIMI", QStringLiteral("Parça Tanımı")),
                                       amountCol("TUTAR", QStringLiteral("Royalti Tutar")),
                                       textCol("DOVIZ", QStringLiteral("Royalti Döviz"))}
                       + [] {
                             // The lambda edits its own copy of the shared list, because
                             // removeAt() returns nothing and could not stand in the + expression.
                             // Counting from 0, index 5 is GTIP, after BELGEKODU, BELGEADI,
                             // REFERANSI, TAMAMLAMATARIHI and KALEMSIRANO.
                             QList<ReportColumn> c = useColumns();
                             c.removeAt(5); // the licence's own tariff code stands in front
                             return c;
                         }())
{
    auto *exportButton = ReportUi::button(this, QStringLiteral("BitBtn2"), QStringLiteral("Excel Dosyası Olarak Kaydet"));
    auto *close = ReportUi::button(this, QStringLiteral("BitBtn3"), QStringLiteral("&Kapat"));
    auto *buttons = new QHBoxLayout;
    buttons->addWidget(exportButton);
    buttons->addStretch();
    buttons->addWidget(close);
    auto *root = new QVBoxLayout(this);
    root->addWidget(m_grid, 1);
    root->addLayout(buttons);
    connect(exportButton, &QPushButton::clicked, this, &TfrmRoyaltiKullanimGenelListe::BitBtn2Click);
    connect(close, &QPushButton::clicked, this, &QDialog::reject);
    ReportUi::sizeToWorkArea(this, 1900, 900);
}

void TfrmRoyaltiKullanimGenelListe::showEvent(QShowEvent *event)
{
    ReportWindow::showEvent(event);
    // ISIBITTI has to be set before the window is shown, with the same 0, 1 and 2 as the radio
    // group of the list window.
    runQuery(RoyaltiLisans::genelKullanim(ISIBITTI));
}

void TfrmRoyaltiKullanimGenelListe::BitBtn2Click()
{
    // The proposed name is fixed, carrying neither a date nor the open/closed choice, so repeated
    // exports suggest the same file.
    ReportUi::exportGrid(m_grid, QStringLiteral("Royalti Lisans Kullanım Genel Liste Excel'e Çıkar"),
                         QStringLiteral("RoyaltiKullanim_GenelListe.xlsx"));
}
