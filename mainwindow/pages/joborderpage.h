#pragma once
// The tab "İş Emri": the job-order criteria, the job-order grid and its lines.

#include "mainwindow/browsers/joborderbrowser.h"
#include "mainwindow/browsers/stylers.h"
#include "mainwindow/gridmodel.h"

#include <QWidget>

class QCheckBox;
class QDateEdit;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QTableView;
class RadioGroup;

class JobOrderPage : public QWidget {
    Q_OBJECT
public:
    explicit JobOrderPage(QWidget *parent = nullptr);

    JobOrderCriteria criteria() const;
    // The user's rights decide whether the range may be switched off.
    void setSuperKullanici(int value) { m_superKullanici = value; }
    // BitBtn6Click.
    void BitBtn6Click();
    // BitBtn26Click: clears the number and the memos, then queries.
    void BitBtn26Click();
    // BitBtn40Click: "[ ? ]".
    void BitBtn40Click();
    // CheckBoxIsEmriTarihAraligiDevreDisiClick.
    void CheckBoxIsEmriTarihAraligiDevreDisiClick();
    void resetRange();

    // The line conditions of the last query, for the windows that work on
    // the selected lines.
    const JobOrderLineConditions &lastLineConditions() const { return m_lineConditions; }

    QTableView *masterView() const { return m_master; }
    QTableView *detailView() const { return m_detail; }
    GridModel *masterModel() const { return m_masterModel; }
    GridModel *detailModel() const { return m_detailModel; }

    QDateEdit *DateTimePicker3, *DateTimePicker4;
    QLineEdit *EditVOVJobOrdrID;
    QCheckBox *CheckBoxIsEmriTarihAraligiDevreDisi, *CheckBox1;
    RadioGroup *RadioGroup2, *RadioGroup5, *RadioGroupIsEmriSiralama;
    // "Ön Beyanname": a pre-declaration from the selected job orders and lines.
    QPushButton *BitBtnOnBeyanname;
    // "RÖB Raporu": the regime-specific report of the selected job orders and lines.
    QPushButton *BitBtn30;
    QPlainTextEdit *MemoPlaka2, *MemoRejim, *MemoSatici, *MemoFaturaNo, *MemoGozetimBelgeNo, *MemoMalzNo2,
        *MemoDIIBSatirKodu, *MemoGTIP;
    QLabel *LabelSatici;

private:
    void followMaster();
    int m_superKullanici = 0;
    JobOrderLineConditions m_lineConditions;
    Styles::JobOrderLineMarks m_marks;
    GridModel *m_masterModel;
    GridModel *m_detailModel;
    QTableView *m_master;
    QTableView *m_detail;
};
