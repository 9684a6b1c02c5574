#pragma once
// The re-logon dialog "Tovan Valdrest Kullanıcı Onaylama": before the message
// window switches between online and offline work, the user logged on
// confirms with his own name and password. Result 1 after a confirmed
// re-logon (the data module's CalismaTipi is then toggled), 2 otherwise.

#include "core/logon/logon.h"

#include <QDialog>

class QLabel;
class QLineEdit;
class QPushButton;

class TfrmUserReLogon : public QDialog {
    Q_OBJECT
public:
    explicit TfrmUserReLogon(QWidget *parent = nullptr);

    QLineEdit *Edit1, *Edit2; // user name, password
    QPushButton *BitBtn1, *BitBtn2;
    QLabel *lblOrtam, *lblLokasyon;

    LogonIslemi &islem() { return m_logic; }
    void BitBtn1Click();

private:
    LogonIslemi m_logic;
};
