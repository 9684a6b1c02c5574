#pragma once
// The selection window: lists the invoice lines or job-order lines the user
// selected in the main window, takes the regime code, shows the
// pre-declaration type it gives and creates the pre-declaration on "Tamam".
// The opener sets the data module's selection (SecimModu "INVSELECT" or
// "JOSELECT", master/detail or jomaster/jodetail, the browsers' directions)
// and, for job orders, the line conditions; after the window closed it reads
// onBeyannameOlusturuldu, and on success DM1's KayitID and KayitID2.

#include "core/joborderlineconditions.h"

#include <QDialog>
#include <memory>

class GridModel;
class PreDeclarationCreation;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QProgressBar;
class QPushButton;
class QRadioButton;
class QStatusBar;
class QTableView;

class TfrmSelected : public QDialog {
    Q_OBJECT
public:
    explicit TfrmSelected(QWidget *parent = nullptr);
    ~TfrmSelected() override;

    // The job-order browser's line conditions (plate, regime, address,
    // invoice number); empty in invoice mode.
    JobOrderLineConditions lineConditions;
    // True when a pre-declaration was created.
    bool onBeyannameOlusturuldu = false;

    // Handlers.
    void FormShow();
    void Edit1Exit();
    void BitBtn3Click();
    void BitBtn1Click();
    void BitBtn2Click();

    bool l_ambargo() const;
    bool IhracatYasakli() const;
    QString IhracatYasaklilar() const;
    int typeIndex() const;
    PreDeclarationCreation *creation() const { return m_creation.get(); }
    QTableView *grid() const;

    QLineEdit *Edit1;
    QPushButton *BitBtn1, *BitBtn2, *BitBtn3;
    QPlainTextEdit *Memo1;
    QGroupBox *RadioGroup1;
    QList<QRadioButton *> typeButtons;
    QLabel *LabelAmbargo, *LabelIhracatYasakli, *LabelNavigator;
    QTableView *InvGrid, *JoGrid, *InvFooter, *JoFooter;
    QStatusBar *StatusBar1;
    QLabel *StatusPanel;
    QProgressBar *ProgressBar;

protected:
    void showEvent(QShowEvent *event) override;
    void closeEvent(QCloseEvent *event) override;
    void done(int r) override;

private:
    void showType();
    void showMarks();
    void updateNavigator();
    void updateSums();
    void FormClose();
    std::unique_ptr<PreDeclarationCreation> m_creation;
    GridModel *m_invModel = nullptr;
    GridModel *m_joModel = nullptr;
    bool m_shown = false;
    bool m_closed = false;
    bool m_running = false;
};
