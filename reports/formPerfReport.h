#pragma once
// "Performans Raporu": the time from each pre-declaration's creation to its
// broker-fee message against the period's average, weak performances in red,
// saved as a spreadsheet or a PDF document. Opened for full-rights users only.

#include "reports/perfreport.h"
#include "reports/reportwindow.h"

class QDateEdit;
class QLabel;
class QPushButton;
class RadioGroup;

class TfrmPerfReport : public ReportWindow {
    Q_OBJECT
public:
    explicit TfrmPerfReport(QWidget *owner = nullptr);

    // The average elapsed time of the last query that found rows (days).
    double PDate() const { return *m_average; }

    PerfRapor::Kriter kriter() const;
    void BitBtn2Click(); // "Sorgula" and the type's click
    void BitBtn1Click(); // spreadsheet
    void BitBtn4Click(); // PDF

    QDateEdit *DateTimePicker1, *DateTimePicker2;
    RadioGroup *RadioGroup1;
    QPushButton *BitBtn1, *BitBtn2, *BitBtn3, *BitBtn4;
    QLabel *LabelOrtalama;

protected:
    void showEvent(QShowEvent *event) override;

private:
    void resetDates();
    std::shared_ptr<double> m_average = std::make_shared<double>(0.0);
    bool m_shown = false;
};
