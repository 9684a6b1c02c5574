#pragma once
// Test doubles of the ports: they record every text shown and return the
// answers a test scripted, in order. An unscripted question fails the test
// instead of blocking on a window.

#include "core/ports/ports.h"

#include <QDateTime>
#include <QList>
#include <QPair>
#include <QQueue>
#include <QStringList>
#include <functional>

struct ShownMessage {
    QString kind; // information, warning, error, question, confirm, timed
    QString text;
    QString caption;
    // confirmNamed(): the button captions and the icon.
    QStringList buttons;
    Dialogs::Icon icon = Dialogs::Icon::Information;
};

class ScriptedDialogs : public Dialogs {
public:
    QList<ShownMessage> shown;
    QQueue<bool> answers; // for question() and confirm()
    QQueue<int> choices;  // for choice(): the index chosen, -1 for Cancel
    // Called after each box is recorded: lets a test act as the user would
    // while the box is up.
    std::function<void(const ShownMessage &)> onShown;

    void information(const QString &text, const QString &caption) override { record(u"information", text, caption); }
    void warning(const QString &text, const QString &caption) override { record(u"warning", text, caption); }
    void error(const QString &text, const QString &caption) override { record(u"error", text, caption); }
    bool question(const QString &text, const QString &caption) override;
    bool confirm(const QString &text, const QString &caption) override;
    bool confirmNamed(const QString &text, const QString &caption, Icon icon, const QString &okText,
                      const QString &cancelText) override;
    void timedInformation(const QString &text, int, const QString &caption) override { record(u"timed", text, caption); }
    int choice(const QString &text, const QStringList &options, const QString &caption) override;

    QStringList texts() const;
    QString last() const { return shown.isEmpty() ? QString() : shown.last().text; }

private:
    void record(QStringView kind, const QString &text, const QString &caption)
    {
        shown.append({kind.toString(), text, caption});
        if (onShown)
            onShown(shown.last());
    }
    bool answer(QStringView kind, const QString &text, const QString &caption);
};

class ScriptedFileChooser : public FileChooser {
public:
    QQueue<QString> answers;
    QStringList asked;
    QStringList suggested; // the names the save dialogs proposed
    QString openFile(const QString &caption, const QString &, const QString &) override { return next(caption); }
    QString saveFile(const QString &caption, const QString &name, const QString &) override
    {
        suggested << name;
        return next(caption);
    }
    QString folder(const QString &caption, const QString &) override { return next(caption); }

private:
    QString next(const QString &caption)
    {
        asked << caption;
        return answers.isEmpty() ? QString() : answers.dequeue();
    }
};

class RecordingOpener : public Opener {
public:
    QStringList opened;
    bool result = true; // false: the desktop has no program for the file
    bool open(const QString &file) override
    {
        opened << file;
        return result;
    }
};

class RecordingMail : public MailClient {
public:
    QList<MailMessage> sent;
    bool result = true;
    bool present = true; // a mail program is there
    bool send(const MailMessage &m) override
    {
        sent << m;
        return result;
    }
    bool available() override { return present; }
};

class FakeDomainAuth : public DomainAuth {
public:
    QString desktopUser = QStringLiteral("masaustu");
    // domain\user -> password
    QMap<QString, QString> accounts;
    QStringList checked;
    bool check(const QString &domain, const QString &user, const QString &password) override
    {
        const QString key = domain + u'\\' + user;
        checked << key;
        return accounts.contains(key) && accounts.value(key) == password;
    }
    QString currentUser() override { return desktopUser; }
    QString failure = QStringLiteral("Kullanıcı adı veya parola yanlış.");
    QString lastError() const override { return failure; }
};

class RecordingLauncher : public ProcessLauncher {
public:
    QList<QPair<QString, QStringList>> started;
    bool result = true;
    bool start(const QString &program, const QStringList &arguments) override
    {
        started.append({program, arguments});
        return result;
    }
};

class FixedClock : public Clock {
public:
    QDateTime value = QDateTime(QDate(2024, 3, 15), QTime(10, 30, 0));
    QDateTime now() override { return value; }
};

// Installs fresh doubles for the lifetime of the object and restores the
// production ports afterwards.
struct ScriptedPorts {
    ScriptedPorts();
    ~ScriptedPorts();
    std::shared_ptr<ScriptedDialogs> dialogs;
    std::shared_ptr<ScriptedFileChooser> files;
    std::shared_ptr<RecordingOpener> opener;
    std::shared_ptr<RecordingMail> mail;
    std::shared_ptr<FakeDomainAuth> auth;
    std::shared_ptr<RecordingLauncher> launcher;
    std::shared_ptr<FixedClock> clock;
};
