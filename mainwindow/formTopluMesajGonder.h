#pragma once
// The option dialog of the bulk sending "Toplu Mesaj Gönderimi": which step
// messages go for every selected pre-declaration, on the import or the
// export page, and whether a step already sent goes again. Confirming copies
// the choice into the data module's switches, which the message window reads
// in its automatic mode.

#include <QDialog>

class QCheckBox;
class QPushButton;
class QTabWidget;

class TfrmTopluMesajGonder : public QDialog {
    Q_OBJECT
public:
    explicit TfrmTopluMesajGonder(QWidget *parent = nullptr);

    // True once the user confirmed.
    bool Onaylandi = false;
    // 0 shows the import page, 1 the export page; set before showing.
    int IM_EX = 0;

    QTabWidget *PageControl1;
    QWidget *TabSheetIM, *TabSheetEX;
    QCheckBox *CB_StepT, *CB_Step2, *CB_Step6, *CB_Step7, *CB_StepR, *CB_StepBeyanname, *CB_StepCBFee,
        *CB_StepBeyannameIptal, *CB_Tumu;
    QCheckBox *CB_EXBeyannameTescili, *CB_EXBeyannameKapanis, *CB_EXIntac, *CB_EXBeyanname, *CB_EXCBFee, *CB_EXTumu;
    QCheckBox *CheckBoxTekrarGonderme;
    QPushButton *BitBtn1, *BitBtn2;

    void FormActivate();
    void CB_TumuClick();
    void CB_EXTumuClick();
    void BitBtn1Click();

protected:
    void showEvent(QShowEvent *event) override;

private:
    bool m_activated = false;
};
