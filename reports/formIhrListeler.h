#pragma once
// "Ihracat Beyanı" (the exporter declarations) and "İhracat Kontrol Listesi"
// (the export-control list): search, editing in the grid, spreadsheet
// import and export.

#include "reports/ihrlisteler.h"
#include "reports/reportwindow.h"

class ImportRunner;
class QCheckBox;
class QLineEdit;
class QPushButton;
namespace ReportUi {
class Navigator;
}

// What both list windows share: the first row, the delete-first box, the
// import and export buttons and the record navigator.
class TIhrListeWindow : public ReportWindow {
    Q_OBJECT
public:
    QLineEdit *EditIlkSatir;
    QCheckBox *CheckBoxSil;
    QPushButton *BitBtn2, *BitBtn3, *BitBtn4, *BitBtn5, *BitBtn6;
    ReportUi::Navigator *navigator;

    virtual void BitBtn5Click() = 0; // "BUL"
    virtual void BitBtn6Click() = 0; // "X"
    void BitBtn4Click();             // import
    void BitBtn2Click();             // export

protected:
    // presets: the values of a row inserted with the navigator.
    TIhrListeWindow(QWidget *owner, const QString &name, const QString &caption, const QList<ReportColumn> &columns,
                    Dataset *list, const QString &deleteCaption, const QVariantMap &presets);
    // The question before the import, the import itself and the export's name.
    virtual QString question(const QString &file) const = 0;
    virtual Import::Result import(const QString &file, int firstRow, bool deleteFirst,
                                  const Import::ProgressFn &progress) = 0;
    virtual QString exportName() const = 0;
    // Lays the window out with the window's own criteria and options.
    void build(QLayout *criteria, QWidget *extraOption, QWidget *modeSwitch);

private:
    ImportRunner *m_import;
};

class TfrmIhrBeyan : public TIhrListeWindow {
    Q_OBJECT
public:
    explicit TfrmIhrBeyan(QWidget *owner = nullptr);
    IhrBeyanListesi::Kriter kriter() const;
    void BitBtn5Click() override;
    void BitBtn6Click() override;

    QLineEdit *EditIrsaliyeNo, *EditParcaNo, *EditIhrBeyanNo;
    QCheckBox *CheckBoxTamamlananlar;

protected:
    QString question(const QString &file) const override;
    Import::Result import(const QString &file, int firstRow, bool deleteFirst, const Import::ProgressFn &progress) override;
    QString exportName() const override;
};

class TfrmIhracatKontrol : public TIhrListeWindow {
    Q_OBJECT
public:
    explicit TfrmIhracatKontrol(QWidget *owner = nullptr);
    void BitBtn5Click() override;
    void BitBtn6Click() override;
    void setUpdateMode(bool on);

    QLineEdit *EditParcaKodu;
    QCheckBox *CheckBoxYildiz;
    QPushButton *AdvSmoothSlider1;

protected:
    QString question(const QString &file) const override;
    Import::Result import(const QString &file, int firstRow, bool deleteFirst, const Import::ProgressFn &progress) override;
    QString exportName() const override;
    void showEvent(QShowEvent *event) override;
};
