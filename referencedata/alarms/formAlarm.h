#pragma once
// The alarm detail window "Alarm Bilgileri": the current alarm of the main
// window's list with the records it affects, and the command that marks it
// read.

#include <QDialog>

class Dataset;
class QCheckBox;
class QLineEdit;
class QPlainTextEdit;
class QTableView;

class TfrmAlarm : public QDialog {
    Q_OBJECT
public:
    explicit TfrmAlarm(QWidget *owner = nullptr);
    ~TfrmAlarm() override;

    // "Okundu Olarak İşaretle".
    void BitBtn1Click();

    QLineEdit *EditOkuyanKullanici = nullptr;
    QCheckBox *DBCheckBox1 = nullptr;
    QTableView *DBGrid1 = nullptr;

protected:
    void done(int r) override;

private:
    void showRow();
    Dataset &m_alarms;
    Dataset &m_affected;
    QLineEdit *m_time, *m_reason, *m_readTime;
    QPlainTextEdit *m_message;
};
