/*
 * Declares the dialog that joins the logon fields to LogonIslemi; the accessors hand out its
 * widgets and logic, which stay owned by the dialog.
 */
#pragma once
// The logon dialog "Tovan Valdrest Kullanıcı Girişi".

#include "core/logon/logon.h"

#include <QDialog>
#include <QTimer>

class QLabel;
class QLineEdit;
class QPushButton;

class TfrmLogon : public QDialog {
    Q_OBJECT
public:
    // args: the command line without the program (see LogonIslemi::hazirla).
    TfrmLogon(TDM1 &dm, const QStringList &args, QWidget *parent = nullptr,
              std::function<QString()> sifreKaynagi = {});

    LogonIslemi &islem() { return m_logic; }
    QLineEdit *kullanici() const { return m_user; }
    QLineEdit *sifre() const { return m_password; }
    QPushButton *tamam() const { return m_ok; }
    QPushButton *vazgec() const { return m_cancel; }
    QLabel *ortam() const { return m_env; }
    QLabel *lokasyon() const { return m_location; }

    void BtnTamamClick();

protected:
    void showEvent(QShowEvent *e) override;

private:
    void lockUser(bool locked);
    // Held by reference, so the data module must outlive the dialog.
    TDM1 &m_dm;
    LogonIslemi m_logic;
    // True from construction until the first show when name and password were both supplied.
    bool m_auto = false;
    // Started by showEvent for an automatic logon, to close the dialog once LogonOK is set.
    QTimer m_timer;
    QLineEdit *m_user = nullptr;
    QLineEdit *m_password = nullptr;
    QPushButton *m_ok = nullptr;
    QPushButton *m_cancel = nullptr;
    QLabel *m_env = nullptr;
    QLabel *m_location = nullptr;
};
