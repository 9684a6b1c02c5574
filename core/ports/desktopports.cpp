/*
 * Connects the program's ports to the Qt desktop, the xdg tools and PAM. The message dialogs
 * funnel through showBox, which runs a modal box over the active window and returns the index of
 * the button clicked; the yes/no methods compare it with 0, the accepting button. File choosing,
 * opening and process starts are handed to Qt, and mail goes to xdg-email. The domain check runs a
 * PAM session and keeps its reason for lastError.
 */
#include "core/ports/desktopports.h"

#include <QApplication>
#include <QButtonGroup>
#include <QDialogButtonBox>
#include <QLabel>
#include <QRadioButton>
#include <QVBoxLayout>
#include <QDesktopServices>
#include <QFileDialog>
#include <QMessageBox>
#include <QProcess>
#include <QStandardPaths>
#include <QPushButton>
#include <QTimer>
#include <QUrl>

#ifdef VALDREST_HAVE_PAM
#include <cstdlib>
#include <cstring>
#include <security/pam_appl.h>
#endif

namespace {
// The fallback is decoded as UTF-8 because captions such as "Uyarı" hold letters outside ASCII.
QString captionOr(const QString &caption, const char *fallback)
{
    return caption.isEmpty() ? QString::fromUtf8(fallback) : caption;
}

// The messages break their lines with "\r" as well as "\n"; a label breaks
// only at "\n".
QString shownText(const QString &text)
{
    QString t = text;
    // Pairs must go first; otherwise "\r\n" would turn into two line breaks and show an empty
    // line.
    t.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    t.replace(u'\r', u'\n');
    return t;
}

// The result is the position in buttons, not on the screen, where the platform may order buttons
// by role. It is -1 when the clicked button is not in the list, so callers that test for 0 take
// that as a refusal.
int showBox(QMessageBox::Icon icon, const QString &caption, const QString &text,
            const QList<QPair<QString, QMessageBox::ButtonRole>> &buttons, int timeoutMs = 0)
{
    QMessageBox box(icon, caption, shownText(text), QMessageBox::NoButton, QApplication::activeWindow());
    QList<QAbstractButton *> made;
    for (const auto &b : buttons)
        made << box.addButton(b.first, b.second);
    // The box is the timer's context object: if the user closes it earlier and it is destroyed,
    // the pending call is dropped instead of reaching a dead object.
    if (timeoutMs > 0)
        QTimer::singleShot(timeoutMs, &box, &QMessageBox::accept);
    box.exec();
    return int(made.indexOf(box.clickedButton()));
}
} // namespace

void DesktopDialogs::information(const QString &text, const QString &caption)
{
    showBox(QMessageBox::Information, captionOr(caption, "Bilgi"), text, {{QStringLiteral("Tamam"), QMessageBox::AcceptRole}});
}

void DesktopDialogs::warning(const QString &text, const QString &caption)
{
    showBox(QMessageBox::Warning, captionOr(caption, "Uyarı"), text, {{QStringLiteral("Tamam"), QMessageBox::AcceptRole}});
}

void DesktopDialogs::error(const QString &text, const QString &caption)
{
    showBox(QMessageBox::Critical, captionOr(caption, "Hata"), text, {{QStringLiteral("Tamam"), QMessageBox::AcceptRole}});
}

// Evet must stay first in the list, since index 0 means yes. confirm and confirmNamed depend on
// the same order.
bool DesktopDialogs::question(const QString &text, const QString &caption)
{
    return showBox(QMessageBox::Question, captionOr(caption, "Onay"), text,
                   {{QStringLiteral("&Evet"), QMessageBox::YesRole}, {QString::fromUtf8("&Hayır"), QMessageBox::NoRole}})
        == 0;
}

bool DesktopDialogs::confirm(const QString &text, const QString &caption)
{
    return showBox(QMessageBox::Question, captionOr(caption, "Onay"), text,
                   {{QStringLiteral("Tamam"), QMessageBox::AcceptRole}, {QString::fromUtf8("İptal"), QMessageBox::RejectRole}})
        == 0;
}

bool DesktopDialogs::confirmNamed(const QString &text, const QString &caption, Icon icon, const QString &okText,
                                  const QString &cancelText)
{
    // The start value covers an icon outside the listed cases.
    QMessageBox::Icon shown = QMessageBox::Question;
    switch (icon) {
    case Icon::Information: shown = QMessageBox::Information; break;
    case Icon::Warning: shown = QMessageBox::Warning; break;
    case Icon::Error: shown = QMessageBox::Critical; break;
    case Icon::Question: shown = QMessageBox::Question; break;
    }
    return showBox(shown, captionOr(caption, "Onay"), text,
                   {{okText, QMessageBox::AcceptRole}, {cancelText, QMessageBox::RejectRole}})
        == 0;
}

// Returns when the user presses the button or when the time is up, whichever comes first; zero or
// a negative time leaves the box open until the user closes it.
void DesktopDialogs::timedInformation(const QString &text, int milliseconds, const QString &caption)
{
    showBox(QMessageBox::Information, captionOr(caption, "Bilgi"), text,
            {{QStringLiteral("Tamam"), QMessageBox::AcceptRole}}, milliseconds);
}

// Returns the zero-based index of the chosen line, or -1 on cancel. With an empty list no radio
// button is checked, so accepting gives -1 as well.
int DesktopDialogs::choice(const QString &text, const QStringList &choices, const QString &caption)
{
    QDialog box(QApplication::activeWindow());
    box.setWindowTitle(captionOr(caption, "Onay"));
    auto *layout = new QVBoxLayout(&box);
    auto *label = new QLabel(shownText(text), &box);
    label->setWordWrap(true);
    layout->addWidget(label);
    auto *group = new QButtonGroup(&box);
    for (int i = 0; i < choices.size(); ++i) {
        auto *radio = new QRadioButton(shownText(choices.at(i).trimmed()), &box);
        // Preselecting the first line means accepting at once returns 0.
        radio->setChecked(i == 0);
        // The id given here is the list index, which checkedId() hands back at the end.
        group->addButton(radio, i);
        layout->addWidget(radio);
    }
    auto *buttons = new QDialogButtonBox(&box);
    buttons->addButton(QStringLiteral("Tamam"), QDialogButtonBox::AcceptRole);
    buttons->addButton(QString::fromUtf8("İptal"), QDialogButtonBox::RejectRole);
    QObject::connect(buttons, &QDialogButtonBox::accepted, &box, &QDialog::accept);
    QObject::connect(buttons, &QDialogButtonBox::rejected, &box, &QDialog::reject);
    layout->addWidget(buttons);
    return box.exec() == QDialog::Accepted ? group->checkedId() : -1;
}

// Like the two methods below, returns an empty string when the user cancels.
QString DesktopFileChooser::openFile(const QString &caption, const QString &folder, const QString &filter)
{
    return QFileDialog::getOpenFileName(QApplication::activeWindow(), caption, folder, filter);
}

QString DesktopFileChooser::saveFile(const QString &caption, const QString &suggested, const QString &filter)
{
    return QFileDialog::getSaveFileName(QApplication::activeWindow(), caption, suggested, filter);
}

QString DesktopFileChooser::folder(const QString &caption, const QString &start)
{
    return QFileDialog::getExistingDirectory(QApplication::activeWindow(), caption, start);
}

bool DesktopOpener::open(const QString &file)
{
    // fromLocalFile treats the text as a path, so characters such as "#" or "%" in a file name are
    // not read as URL syntax.
    return QDesktopServices::openUrl(QUrl::fromLocalFile(file));
}

bool DesktopMailClient::send(const MailMessage &message)
{
    // The arguments go to the program as a list without a shell, so spaces, quotes and line breaks
    // in the subject or body need no escaping.
    QStringList args{QStringLiteral("--utf8"), QStringLiteral("--subject"), message.subject,
                     QStringLiteral("--body"), message.body};
    for (const QString &a : message.attachments)
        args << QStringLiteral("--attach") << a;
    args << message.to;
    // True means only that xdg-email was started; whether the user then sends the mail is not
    // known here.
    return QProcess::startDetached(QStringLiteral("xdg-email"), args);
}

bool DesktopMailClient::available()
{
    if (QStandardPaths::findExecutable(QStringLiteral("xdg-email")).isEmpty())
        return false;
    const QString mime = QStandardPaths::findExecutable(QStringLiteral("xdg-mime"));
    if (mime.isEmpty())
        return false;
    QProcess query;
    // Having xdg-email installed is not enough: xdg-mime prints the desktop entry set for mailto
    // links and prints nothing when there is none, so empty output counts as unavailable. The call
    // blocks for up to five seconds.
    query.start(mime, {QStringLiteral("query"), QStringLiteral("default"), QStringLiteral("x-scheme-handler/mailto")});
    if (!query.waitForFinished(5000) || query.exitStatus() != QProcess::NormalExit || query.exitCode() != 0)
        return false;
    return !QString::fromUtf8(query.readAllStandardOutput()).trimmed().isEmpty();
}

#ifdef VALDREST_HAVE_PAM
namespace {
// PAM calls this back during authentication with a set of messages. Each prompt, echoed or not, is
// answered with the password passed in data; information and error messages keep the null reply
// that calloc left. PAM frees the array and the strings with free(), so they must come from
// malloc-style allocation, not new.
int pamConversation(int count, const pam_message **messages, pam_response **responses, void *data)
{
    auto *replies = static_cast<pam_response *>(calloc(size_t(count), sizeof(pam_response)));
    if (!replies)
        return PAM_BUF_ERR;
    for (int i = 0; i < count; ++i) {
        if (messages[i]->msg_style == PAM_PROMPT_ECHO_OFF || messages[i]->msg_style == PAM_PROMPT_ECHO_ON)
            replies[i].resp = strdup(static_cast<const char *>(data));
    }
    *responses = replies;
    return PAM_SUCCESS;
}
} // namespace
#endif

// Runs one PAM transaction: start, authenticate, check the account, end. Each step runs only if
// the one before succeeded, and rc carries the first failure to the end. A build without PAM
// refuses every logon with a fixed message.
bool PamDomainAuth::check(const QString &domain, const QString &user, const QString &password)
{
#ifdef VALDREST_HAVE_PAM
    // User "u1" in domain "corp" is looked up as "u1@corp"; without a domain the bare name is
    // used.
    const QString account = domain.isEmpty() ? user : user + u'@' + domain;
    const QByteArray service = qEnvironmentVariableIsSet("VALDREST_PAM_SERVICE")
        ? qgetenv("VALDREST_PAM_SERVICE") : QByteArray("valdrest");
    const QByteArray name = account.toUtf8();
    QByteArray secret = password.toUtf8();
    // conv holds a bare pointer into secret, so secret must stay alive and unchanged until
    // pam_end.
    pam_conv conv{pamConversation, secret.data()};
    pam_handle_t *handle = nullptr;
    int rc = pam_start(service.constData(), name.constData(), &conv, &handle);
    if (rc == PAM_SUCCESS)
        rc = pam_authenticate(handle, PAM_SILENT | PAM_DISALLOW_NULL_AUTHTOK);
    // A correct password is not sufficient: this step refuses accounts that may not log on now,
    // such as expired ones.
    if (rc == PAM_SUCCESS)
        rc = pam_acct_mgmt(handle, PAM_SILENT);
    // The text must be fetched before pam_end releases the handle. Success clears the reason of an
    // earlier failure.
    m_error = rc == PAM_SUCCESS ? QString() : QString::fromUtf8(pam_strerror(handle, rc));
    pam_end(handle, rc);
    secret.fill('\0');
    return rc == PAM_SUCCESS;
#else
    Q_UNUSED(domain) Q_UNUSED(user) Q_UNUSED(password)
    m_error = QStringLiteral("Bu kurulumda etki alanı doğrulaması yok.");
    return false;
#endif
}

// USERNAME takes precedence over USER; the result is empty when neither is set.
QString PamDomainAuth::currentUser()
{
    QString u = qEnvironmentVariable("USERNAME");
    if (u.isEmpty())
        u = qEnvironmentVariable("USER");
    return u;
}

// Falls back to the base class's text while no check has left a reason.
QString PamDomainAuth::lastError() const
{
    return m_error.isEmpty() ? DomainAuth::lastError() : m_error;
}

// The program runs detached and outlives this one; true says that it started, nothing about its
// exit.
bool DesktopLauncher::start(const QString &program, const QStringList &arguments)
{
    return QProcess::startDetached(program, arguments);
}
