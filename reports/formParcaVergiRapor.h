#pragma once
// "Parça Vergi Rapor": the criteria of the per-part tax report, its run with
// a progress bar and a stop button, the user's rows in a read-only grid and
// their spreadsheet export. The work table holds the user's rows only while
// the window is open.

#include "reports/parcavergi.h"
#include "reports/reportmodel.h"

#include <QDialog>

class QCheckBox;
class QDateEdit;
class QLabel;
class QLineEdit;
class QProgressBar;
class QPushButton;
class QTableView;
class QToolButton;
class RadioGroup;

class TfrmParcaVergiRapor : public QDialog {
    Q_OBJECT
public:
    explicit TfrmParcaVergiRapor(QWidget *owner = nullptr);
    ~TfrmParcaVergiRapor() override;

    // The criteria as the controls hold them.
    ParcaVergi::Kriter kriter() const;
    // "&RAPOR HAZIRLA".
    void BitBtn1Click();
    // The stop button.
    void SpeedButton1Click() { m_durdur = true; }
    // "&Excel dosyası olarak kaydet".
    void BitBtn3Click();

    // The grid's columns in their order, with their captions.
    static QList<ReportColumn> gridColumns();

    QDateEdit *DateTimePicker1, *DateTimePicker2;
    RadioGroup *RGBeyannameler, *RadioGroupVergiGrubu;
    QLineEdit *EditParcaKodu, *EditGTIP, *EditTescilNo;
    QCheckBox *CheckBoxTumParcalarDahil, *Chk201811799, *Chk201811973;
    QPushButton *BitBtn1, *BitBtn3, *BitBtn4;
    QToolButton *SpeedButton1, *SpeedButton12;
    QProgressBar *ProgressBar1;
    QLabel *LabelSayac, *LabelRaporHazirlaniyor;
    QTableView *grid;
    ReportModel *model;

protected:
    void showEvent(QShowEvent *event) override;
    void done(int result) override;

private:
    void setRunning(bool running);
    void reopen();
    bool m_durdur = false;
    bool m_shown = false;
    bool m_closed = false;
};
