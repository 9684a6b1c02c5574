#pragma once
// The main window: tabs and navigation, toolbar and menus, status bar, the
// live/test and location labels, the alarm button with its count, the keys
// and the closing question. The browsers are pages of their own; the
// commands that open other windows come from the command table.

#include <QMainWindow>
#include <memory>

class GridLayout;
class InvoicePage;
class JobOrderPage;
class PreDeclarationPage;
class QAction;
class QDateEdit;
class QLabel;
class QListWidget;
class QProgressBar;
class QPushButton;
class QTabWidget;
class QTimer;
class RecordCommands;

class TfrmMain : public QMainWindow {
    Q_OBJECT
public:
    // exeBaseName names the layout files; empty: the running program's.
    explicit TfrmMain(QWidget *parent = nullptr, const QString &exeBaseName = {});
    ~TfrmMain() override;

    // Counts the unread alarms from..to (NULL read flags count as unread).
    static int unreadAlarmCount(const QDate &from, const QDate &to);

    // Event handlers of the frame.
    void FormShow();
    void PageControl1Change();
    void ListView1Change();
    void BitBtnAlarmClick();
    void Timer1Timer();
    void Action1Execute();
    void F7();
    void BitBtn38Click();
    // Runs a command of the command table (rights, then its window).
    void runCommand(const QString &id);

    InvoicePage *invoicePage() const { return m_invoice; }
    JobOrderPage *jobOrderPage() const { return m_jobOrder; }
    PreDeclarationPage *preDeclarationPage() const { return m_preDecl; }
    RecordCommands *recordCommands() const { return m_records; }
    QTabWidget *pageControl() const { return PageControl1; }
    GridLayout &gridLayout() { return *m_layout; }
    QString exeBaseName() const { return m_exeBase; }

    QListWidget *ListView1;
    QTabWidget *PageControl1;
    QLabel *LabelTestProd, *LabelDatabaseAdi;
    QPushButton *BitBtnAlarm, *BitBtn33, *BitBtn34;
    QLabel *StatusPanels[3];
    QProgressBar *ProgressBar1;
    QTimer *Timer1;
    QAction *Action1;
    QDateEdit *DateTimePicker7, *DateTimePicker8;

protected:
    void showEvent(QShowEvent *event) override;
    void closeEvent(QCloseEvent *event) override;

private:
    void FormCreate();
    void buildMenus();
    QWidget *buildSettingsTab();
    QWidget *buildCalendarTab();
    QWidget *buildAlarmTab();
    void FormClose();
    void followTabInList();

    InvoicePage *m_invoice;
    JobOrderPage *m_jobOrder;
    PreDeclarationPage *m_preDecl;
    RecordCommands *m_records = nullptr;
    std::unique_ptr<GridLayout> m_layout;
    QString m_exeBase;
    bool m_shown = false;
};
