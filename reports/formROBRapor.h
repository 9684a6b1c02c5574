#pragma once
// "Rejime Özel Bilgiler Raporu": the regime-specific rows of job-order lines
// beside the declarations their lines went into. TfrmROBRapor reports the
// pre-declaration current in AQVLQ_PreDeclaration (RaporCagriEkran 0) or,
// as the general report of the main window (1), the pre-declarations of one
// regime registered in a date range; TfrmSelectedROBReport the job-order
// lines selected in the main window's job-order browser.

#include "reports/reportwindow.h"
#include "reports/robrapor.h"

class QDateEdit;
class QLineEdit;
class QPushButton;
class QWidget;

class TfrmROBRapor : public ReportWindow {
    Q_OBJECT
public:
    explicit TfrmROBRapor(QWidget *owner = nullptr);

    quint8 RaporCagriEkran = 1;

    RobRapor::GenelKriter kriter() const;
    void BitBtn1Click(); // "&BUL"
    void BitBtn2Click(); // export
    // The proposed export name.
    QString dosyaAdi() const;

    QWidget *PanelKriter;
    QDateEdit *DateTimePicker1, *DateTimePicker2;
    QLineEdit *EditRejimKodu;
    QPushButton *BitBtn1, *BitBtn2, *BitBtn3;

protected:
    void showEvent(QShowEvent *event) override;

private:
    void resetDates();
    bool m_shown = false;
};

class TfrmSelectedROBReport : public ReportWindow {
    Q_OBJECT
public:
    explicit TfrmSelectedROBReport(QWidget *owner = nullptr);

    // The line conditions of the main window's last job-order query
    // (plate, regime, address and invoice number).
    JobOrderLineConditions lineConditions;

    RobRapor::SeciliKriter kriter() const;
    void BitBtnYenileClick(); // "&Yenile"
    void BitBtn2Click();      // export
    QString dosyaAdi() const;

    QLineEdit *EditRejim;
    QPushButton *BitBtnYenile, *BitBtn2, *BitBtn3;

protected:
    void showEvent(QShowEvent *event) override;

private:
    bool m_shown = false;
};
