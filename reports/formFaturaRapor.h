#pragma once
// "Fatura Rapor": the invoices of a date range, of one type or both, with
// their weights and amounts, and their spreadsheet export.

#include "reports/faturasorgu.h"
#include "reports/reportwindow.h"

class QDateEdit;
class QPushButton;
class RadioGroup;

class TfrmFaturaRapor : public ReportWindow {
    Q_OBJECT
public:
    explicit TfrmFaturaRapor(QWidget *owner = nullptr);

    FaturaSorgu::RaporKriter kriter() const;
    void BitBtn1Click(); // "&BUL"
    void BitBtn2Click(); // export

    QDateEdit *DateTimePicker1, *DateTimePicker2;
    RadioGroup *RadioGroupFaturaTipi;
    QPushButton *BitBtn1, *BitBtn2, *BitBtn3;
};
