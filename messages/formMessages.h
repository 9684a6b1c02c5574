#pragma once
// The message window "Mesajları Gönderme&Alma&İzleme": the user sends the
// step messages of the pre-declaration that is the current row of
// AQVLQ_PreDeclaration and sees its journalled messages. The rules, checks,
// builders and the send path live in plain classes beside it; the window
// holds the controls, hands their values to the dispatcher and shows what
// the send path reports.

#include "messages/dispatcher.h"
#include "services/send/sender.h"

#include <QDialog>
#include <QPointer>
#include <array>
#include <functional>
#include <memory>

class CodeBox;
class Dataset;
class GridModel;
class QButtonGroup;
class QCheckBox;
class QComboBox;
class QGroupBox;
class QLabel;
class QPlainTextEdit;
class QProgressBar;
class QPushButton;
class QTabWidget;
class QTableView;
class QTimer;
class QWidget;

class TfrmMessages : public QDialog, public MessageUi {
    Q_OBJECT
public:
    explicit TfrmMessages(QWidget *parent = nullptr);
    ~TfrmMessages() override;

    // Controls (component names as objectName).
    QGroupBox *Panel12, *Panel14;
    QGroupBox *RadioGroup1, *RadioGroup2;
    QButtonGroup *importItems, *exportItems;
    std::array<QCheckBox *, StepBoxCount> stepBoxes{};
    QCheckBox *CB_Tumu, *CB_EXTumu;
    QComboBox *ComboBox1;
    CodeBox *operasyonGrubu, *plant, *businessCode;
    QCheckBox *CheckBox1, *CheckBox2;
    QPushButton *BitBtn4, *BitBtn1, *SpeedButton1, *BitBtn2, *BitBtn5;
    QWidget *Panel10;
    QPlainTextEdit *Memo1, *Memo2;
    QTabWidget *PageControl1;
    QWidget *TabSheet1, *TabSheet3;
    QTableView *DBGrid1, *DBGrid8;
    QPlainTextEdit *WebBrowser1;
    QLabel *statusPanel0;
    QProgressBar *ProgressBar1;
    QTimer *Timer1;

    QCheckBox *box(StepBox b) const { return stepBoxes[std::size_t(b)]; }
    const MessagePreDeclaration &preDeclaration() const { return m_pd; }
    bool sending() const { return m_busy > 0; }

    // "Gönder": one press of the dispatcher.
    void BitBtn1Click();
    // Re-reads the message list of the pre-declaration and rewrites the counts.
    void MesajSorgula();
    // Saves the preview setting in the ini file.
    void BitBtn4Click();
    // Ctrl+Alt+V: stops the automatic run after this pre-declaration.
    void Action1Execute();
    // Opens the chosen message's request XML with the desktop's program.
    void BitBtn5Click();
    // "ÇEVRİMDIŞI Çalış" / "ÇEVRİMİÇİ Çalış": switches between online and
    // offline work after a re-logon.
    void SpeedButton1Click();
    // Replaces the re-logon dialog (tests): returns its result.
    void setReLogon(std::function<int()> reLogon) { m_reLogon = std::move(reLogon); }

    // MessageUi
    bool confirmFindings(const QString &text) override;
    bool previewXml(const QString &file) override;
    void showXml(const QString &file) override;
    void setStatus(const QString &text) override;
    void setProgress(int value, int maximum) override;
    void setBusy(bool busy) override;
    void processEvents() override;
    void refreshMessages() override { MesajSorgula(); }

protected:
    void showEvent(QShowEvent *event) override;
    void closeEvent(QCloseEvent *event) override;
    void reject() override;

private:
    void buildControls();
    void FormShow();
    void importItemChosen(int item);
    void exportItemChosen(int item);
    void boxClicked(StepBox b, bool checked);
    void tumuClicked(bool checked);
    void exTumuClicked(bool checked);
    void fillJobOrders(const QStringList &ids);
    void clearChoice(QButtonGroup *group);
    void offlineLook(bool offline);
    int userReLogon();
    void Timer1Timer();
    void messageChosen();
    void browsTab();
    QString currentMessageXml() const;
    void writeMessageXml(const QString &xml);
    void applyFocus(CheckFocus focus);

    MessagePreDeclaration m_pd;
    std::unique_ptr<Dataset> m_messages, m_errors;
    GridModel *m_messageModel = nullptr;
    GridModel *m_errorModel = nullptr;
    bool m_shown = false;
    bool m_autoPressed = false;
    int m_busy = 0;
    QPointer<QWidget> m_focusBeforeBusy;
    std::function<int()> m_reLogon;
};
