/*
 * Declares the desktop side of each port: dialogs, file choosing, opening files, mail, domain
 * logon, starting programs and the clock. Ports creates one of these on first use unless another
 * implementation was set, so each must be default-constructible. Apart from the domain logon they
 * hold no state between calls.
 */
#pragma once
// The production implementations of the ports.

#include "core/ports/ports.h"

// Calls are modal and return after the box closes, so they belong on the GUI thread.
class DesktopDialogs : public Dialogs {
public:
    void information(const QString &text, const QString &caption) override;
    void warning(const QString &text, const QString &caption) override;
    void error(const QString &text, const QString &caption) override;
    bool question(const QString &text, const QString &caption) override;
    bool confirm(const QString &text, const QString &caption) override;
    bool confirmNamed(const QString &text, const QString &caption, Icon icon, const QString &okText,
                      const QString &cancelText) override;
    void timedInformation(const QString &text, int milliseconds, const QString &caption) override;
    int choice(const QString &text, const QStringList &choices, const QString &caption) override;
};

class DesktopFileChooser : public FileChooser {
public:
    QString openFile(const QString &caption, const QString &folder, const QString &filter) override;
    QString saveFile(const QString &caption, const QString &suggested, const QString &filter) override;
    QString folder(const QString &caption, const QString &start) override;
};

class DesktopOpener : public Opener {
public:
    bool open(const QString &file) override;
};

class DesktopMailClient : public MailClient {
public:
    bool send(const MailMessage &message) override;
    // xdg-email is installed and a program is set for mailto: links.
    bool available() override;
};

// check and lastError work as a pair: the reason belongs to the latest check, so read it before
// checking another user.
class PamDomainAuth : public DomainAuth {
public:
    bool check(const QString &domain, const QString &user, const QString &password) override;
    QString currentUser() override;
    QString lastError() const override;

private:
    // Empty before the first check and after a successful one.
    QString m_error;
};

class DesktopLauncher : public ProcessLauncher {
public:
    bool start(const QString &program, const QStringList &arguments) override;
};

// Gives local time, not UTC.
class SystemClock : public Clock {
public:
    QDateTime now() override { return QDateTime::currentDateTime(); }
};
