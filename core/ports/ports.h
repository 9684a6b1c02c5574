#pragma once
// Everything the program does outside its own process goes through these
// ports: message boxes and questions, file dialogs, the shell's open, the mail
// program, the directory credential check, starting other programs and the
// clock. Production implementations are installed by default; tests install
// scripted doubles (tests/support/scriptedports.h).

#include <QDateTime>
#include <QString>
#include <QStringList>
#include <memory>

class QWidget;

class Dialogs {
public:
    enum class Answer { Yes, No, Ok, Cancel };
    virtual ~Dialogs() = default;
    virtual void information(const QString &text, const QString &caption = {}) = 0;
    virtual void warning(const QString &text, const QString &caption = {}) = 0;
    virtual void error(const QString &text, const QString &caption = {}) = 0;
    // Yes/No question; true for Yes.
    virtual bool question(const QString &text, const QString &caption = {}) = 0;
    // OK/Cancel confirmation; true for OK.
    virtual bool confirm(const QString &text, const QString &caption = {}) = 0;
    enum class Icon { Information, Warning, Error, Question };
    // An OK/Cancel question under the given icon whose two buttons carry the
    // captions its text names; true for the first.
    virtual bool confirmNamed(const QString &text, const QString &caption, Icon icon, const QString &okText,
                              const QString &cancelText)
    {
        Q_UNUSED(icon)
        Q_UNUSED(okText)
        Q_UNUSED(cancelText)
        return confirm(text, caption);
    }
    // An information box that closes itself after the given milliseconds.
    virtual void timedInformation(const QString &text, int milliseconds, const QString &caption = {}) = 0;
    // A task dialog with OK and Cancel: the text above radio choices, the
    // first one chosen at the start; the chosen index on OK, -1 on Cancel.
    virtual int choice(const QString &text, const QStringList &choices, const QString &caption = {})
    {
        Q_UNUSED(text)
        Q_UNUSED(choices)
        Q_UNUSED(caption)
        return -1;
    }
};

class FileChooser {
public:
    virtual ~FileChooser() = default;
    // Empty when the user cancels.
    virtual QString openFile(const QString &caption, const QString &folder, const QString &filter) = 0;
    virtual QString saveFile(const QString &caption, const QString &suggested, const QString &filter) = 0;
    virtual QString folder(const QString &caption, const QString &start) = 0;
};

class Opener {
public:
    virtual ~Opener() = default;
    // Opens a written file with the desktop's program for it.
    virtual bool open(const QString &file) = 0;
};

struct MailMessage {
    QString to;
    QString subject;
    QString body;
    QStringList attachments;
};

class MailClient {
public:
    virtual ~MailClient() = default;
    // Hands the message to the desktop's mail program; false when that failed.
    virtual bool send(const MailMessage &message) = 0;
    // True when the desktop has a mail program that send() can hand a
    // message with attachments to.
    virtual bool available() { return true; }
};

class DomainAuth {
public:
    virtual ~DomainAuth() = default;
    // Checks a directory account's password.
    virtual bool check(const QString &domain, const QString &user, const QString &password) = 0;
    // Why the last check failed, in the system's words.
    virtual QString lastError() const { return QStringLiteral("Kullanıcı adı veya parola hatalı."); }
    // The logged-on desktop user.
    virtual QString currentUser() = 0;
};

class ProcessLauncher {
public:
    virtual ~ProcessLauncher() = default;
    // Starts a program detached; false when it could not be started.
    virtual bool start(const QString &program, const QStringList &arguments) = 0;
};

class Clock {
public:
    virtual ~Clock() = default;
    virtual QDateTime now() = 0;
    QDate today() { return now().date(); }
};

namespace Ports {
Dialogs &dialogs();
FileChooser &files();
Opener &opener();
MailClient &mail();
DomainAuth &domainAuth();
ProcessLauncher &launcher();
Clock &clock();

// Install another implementation (tests); passing nullptr restores the production one.
void setDialogs(std::shared_ptr<Dialogs> p);
void setFiles(std::shared_ptr<FileChooser> p);
void setOpener(std::shared_ptr<Opener> p);
void setMail(std::shared_ptr<MailClient> p);
void setDomainAuth(std::shared_ptr<DomainAuth> p);
void setLauncher(std::shared_ptr<ProcessLauncher> p);
void setClock(std::shared_ptr<Clock> p);
}
