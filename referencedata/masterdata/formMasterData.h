#pragma once
// The parts master data "Master Data": the list with its search, the edit
// window of one part, the imports (text file, spreadsheet, exporter
// declarations, surveillance), the import templates, the deletions by
// upload and of the parts without a tariff code, and the export.

#include "core/entry/recorddialog.h"
#include "referencedata/common/importwindow.h"

#include <QHash>

class QAction;
class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QMenu;
class QPushButton;
class QRadioButton;
class QTableView;

class TfrmMasterData : public ImportWindow {
    Q_OBJECT
public:
    explicit TfrmMasterData(QWidget *owner = nullptr);

    Dataset &dataset() const { return m_ds; }

    // The commands.
    void Bul();
    void Temizle();
    void YeniParca();
    void Guncelle();
    void DosyadanYukle();
    void ExceldenYukle();
    void IhracatciBeyanYukle();
    void IhracatciBeyanFormat();
    void GozetimYukle();
    void GozetimFormat();
    void GtipBosSil();
    void YuklemeFiltrele();
    void YuklemeSil();
    void ExcelKaydet();
    void setUpdateMode(bool update);
    // "Firtreleme Aktif": a click on a column title sorts the whole list by
    // that column, a second click the other way round; cleared, the list is
    // unsorted again.
    void setFilteringActive(bool active);
    void sortBy(int column);

    // Search boxes by field ("PARCAKODU", ..., "YUKLEMEGUID", "EKLEMETARIH").
    QHash<QString, QLineEdit *> Arama;
    QComboBox *ComboBoxBeyanTipi;
    QCheckBox *CheckBoxSil, *CheckBoxSatirKodu, *CheckBoxFiltreleme;
    QLineEdit *EditIlkSatir;
    QRadioButton *RadioSadeceOku, *RadioGuncelleme;
    QTableView *DBGrid1;
    QLabel *LabelKayit;
    QAction *ActionYuklemeFiltrele, *ActionYuklemeSil;

    static const QString MsgTextImportDone; // "Yeni eklenen parça sayısı: %1 Güncellenen parça sayısı: %2"

protected:
    void done(int r) override;

private:
    void openEdit(bool isNew);
    void reopen();
    bool firstRow(int &row);
    QString chooseSheet(const QString &title, const QString &confirmText);
    void afterImport(const std::optional<Import::Result> &result);
    void updateUploadCaptions();
    void saveTemplate(bool exporterDeclaration);
    Dataset &m_ds;
    bool m_fullRights;
    QString m_orderBy;
    bool m_descending = false;
};

class TfrmMasterDataGir : public RecordDialog {
    Q_OBJECT
public:
    explicit TfrmMasterDataGir(QWidget *owner = nullptr);
    // "Ka&ydet": refuses an empty part code.
    void Kaydet();
    QLineEdit *ParcaKodu = nullptr;
    QHash<QString, QCheckBox *> Bayraklar; // the flag columns

protected:
    void afterBegin() override;
};
