#pragma once
// The basket data "Sepet Data": the list filtered by basket code and tariff
// code, edited in place in update mode, its spreadsheet import and export.

#include "core/dataset.h"
#include "core/db/sqlparts.h"
#include "referencedata/common/importwindow.h"

class QCheckBox;
class QLineEdit;
class QRadioButton;
class QTableView;

namespace SepetList {
// The rows whose code and tariff code begin with the typed texts (each only when typed).
SqlCondition where(const QString &code, const QString &gtip);
// "SepetData" [+ "_" + code] [+ "_" + tariff code] + ".xlsx"
QString exportFileName(const QString &code, const QString &gtip);
}

class TfrmSepetData : public ImportWindow {
    Q_OBJECT
public:
    explicit TfrmSepetData(QWidget *owner = nullptr);
    Dataset &dataset() const { return m_ds; }

    void Bul();
    void Temizle();
    void ExceldenYukle();
    void ExcelKaydet();
    void setUpdateMode(bool update);

    QLineEdit *EditSepetKodu, *EditGtip, *EditIlkSatir;
    QCheckBox *CheckBoxSil;
    QRadioButton *RadioSadeceOku, *RadioGuncelleme;
    QTableView *DBGrid1;

protected:
    void done(int r) override;

private:
    Dataset &m_ds;
};
