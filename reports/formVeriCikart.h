#pragma once
// "Valdrest Veri Çıkart": the statistical dollar values of the items, or the
// guarantees, of the registered declarations linked to a pre-declaration,
// for full-rights users, with the spreadsheet export of the list shown.

#include "reports/vericikart.h"
#include "reports/reportwindow.h"

class QCheckBox;
class QDateEdit;
class QPushButton;
class RadioGroup;

class TfrmVeriCikart : public ReportWindow {
    Q_OBJECT
public:
    explicit TfrmVeriCikart(QWidget *owner = nullptr);

    VeriCikart::Kriter kriter() const;
    void BitBtn1Click(); // "&BUL"
    void BitBtn2Click(); // export

    Dataset &teminatlar() const { return *m_guarantees; }
    QTableView *teminatGrid() const { return m_guaranteeGrid; }

    QDateEdit *DateTimePicker1, *DateTimePicker2;
    QCheckBox *CheckBoxIthalat, *CheckBoxIhracat, *CheckBoxAntrepo, *CheckBoxTransit;
    RadioGroup *RadioGroupVeriTuru;
    QPushButton *BitBtn1, *BitBtn2, *BitBtn3;

protected:
    void done(int result) override;

private:
    void resetDates();
    std::unique_ptr<Dataset> m_guarantees;
    ReportModel *m_guaranteeModel;
    QTableView *m_guaranteeGrid;
};
