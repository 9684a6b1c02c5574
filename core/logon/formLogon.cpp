/*
 * Shows the logon dialog and hands what is typed to LogonIslemi, which makes the decisions. The
 * constructor builds the fields, lets hazirla work out the starting values and fills them in.
 * BtnTamamClick passes name and password to tamam and closes the dialog, or leaves it open with
 * the focus on the field to correct. When both values came with the start, showEvent presses the
 * button itself once the dialog is up.
 */
#include "core/logon/formLogon.h"

#include "core/datamodule.h"
#include "core/ports/ports.h"
#include "core/turkish.h"

#include <QBoxLayout>
#include <QFormLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QShortcut>

TfrmLogon::TfrmLogon(TDM1 &dm, const QStringList &args, QWidget *parent, std::function<QString()> sifreKaynagi)
    : QDialog(parent, Qt::Dialog | Qt::FramelessWindowHint), m_dm(dm), m_logic(dm)
{
    setObjectName(QStringLiteral("frmLogon"));
    setWindowTitle(QStringLiteral("Tovan Valdrest Kullanıcı Girişi"));
    // Has to happen before hazirla below, which may already ask the source for the password. An
    // empty function keeps the default of LogonIslemi.
    if (sifreKaynagi)
        m_logic.setSifreKaynagi(std::move(sifreKaynagi));

    auto *root = new QVBoxLayout(this);
    auto *title = new QLabel(QStringLiteral(" Tovan Valdrest Kullanıcı Girişi"), this);
    title->setObjectName(QStringLiteral("pnlBaslik"));
    QFont bold = title->font();
    bold.setBold(true);
    title->setFont(bold);
    title->setStyleSheet(QStringLiteral("background: #1f3b63; color: white; padding: 6px;"));
    root->addWidget(title);

    auto *form = new QFormLayout;
    m_user = new QLineEdit(this);
    m_user->setObjectName(QStringLiteral("edtKullanici"));
    m_password = new QLineEdit(this);
    m_password->setObjectName(QStringLiteral("edtSifre"));
    m_password->setEchoMode(QLineEdit::Password);
    form->addRow(QStringLiteral("Kullanıcı"), m_user);
    form->addRow(QStringLiteral("Şifre"), m_password);
    root->addLayout(form);

    auto *labels = new QHBoxLayout;
    m_location = new QLabel(QStringLiteral("- - - - -"), this);
    m_location->setObjectName(QStringLiteral("lblLokasyon"));
    m_env = new QLabel(this);
    m_env->setObjectName(QStringLiteral("lblOrtam"));
    labels->addWidget(m_location);
    labels->addStretch();
    labels->addWidget(m_env);
    root->addLayout(labels);

    auto *buttons = new QHBoxLayout;
    m_ok = new QPushButton(QStringLiteral("&Tamam"), this);
    m_ok->setObjectName(QStringLiteral("btnTamam"));
    m_ok->setDefault(true);
    m_cancel = new QPushButton(QStringLiteral("&Vazgeç"), this);
    m_cancel->setObjectName(QStringLiteral("btnVazgec"));
    m_cancel->setAutoDefault(false);
    buttons->addStretch();
    buttons->addWidget(m_ok);
    buttons->addWidget(m_cancel);
    root->addLayout(buttons);

    connect(m_ok, &QPushButton::clicked, this, &TfrmLogon::BtnTamamClick);
    connect(m_cancel, &QPushButton::clicked, this, &QDialog::reject); // Esc as well
    // Every character typed into the user name is upper-cased by the Turkish rules.
    connect(m_user, &QLineEdit::textEdited, this, [this](const QString &text) {
        const QString upper = TrUpperCase(text);
        if (upper == text)
            return;
        // setText puts the cursor at the end, so the position is restored for typing in the middle
        // of a name. It does not emit textEdited, so this handler is not entered again, and the
        // name filled in by the constructor does not pass through it.
        const int pos = m_user->cursorPosition();
        m_user->setText(upper);
        m_user->setCursorPosition(pos);
    });
    auto *unlock = new QShortcut(QKeySequence(Qt::CTRL | Qt::ALT | Qt::Key_U), this);
    connect(unlock, &QShortcut::activated, this, [this] {
        // Acts only on a locked field; otherwise the keys leave the focus where it is.
        if (m_user->isReadOnly()) {
            lockUser(false);
            m_user->setFocus();
        }
    });
    m_timer.setInterval(500);
    connect(&m_timer, &QTimer::timeout, this, [this] {
        // Stopping first makes the timer fire once per start, even though its interval repeats.
        m_timer.stop();
        if (m_dm.LogonOK)
            accept();
    });

    const LogonIslemi::Baslangic b = m_logic.hazirla(args);
    // The values are set before the window is shown, so an automatic logon finds them in the
    // fields.
    m_user->setText(b.kullanici);
    m_password->setText(b.sifre);
    lockUser(b.kullaniciKilitli);
    m_env->setText(b.ortam);
    m_env->setStyleSheet(b.canli ? QStringLiteral("color: green; font-weight: bold;")
                                 : QStringLiteral("color: red; font-weight: bold;"));
    m_location->setText(b.lokasyon);
    // Only remembered here; the logon itself waits for showEvent.
    m_auto = b.otomatik;
    if (!b.kullanici.isEmpty())
        m_password->setFocus();
}

// Keeps the three signs of a locked name together: read-only, left out of the tab order and grey.
// Unlocking restores normal focus and the default look.
void TfrmLogon::lockUser(bool locked)
{
    m_user->setReadOnly(locked);
    m_user->setFocusPolicy(locked ? Qt::NoFocus : Qt::StrongFocus);
    m_user->setStyleSheet(locked ? QStringLiteral("background: #e6e6e6;") : QString());
}

// Clearing m_auto first limits the automatic logon to one try, so showing the dialog again does
// not repeat it. The zero timer lets the show event finish before BtnTamamClick opens a message or
// closes the dialog. If that logon fails, LogonOK is still false after 500 ms and the dialog stays
// open.
void TfrmLogon::showEvent(QShowEvent *e)
{
    QDialog::showEvent(e);
    if (!m_auto)
        return;
    m_auto = false;
    // Logged on from the command line: log on at once and close by itself.
    QTimer::singleShot(0, this, &TfrmLogon::BtnTamamClick);
    m_timer.start();
}

// Success accepts the dialog and used-up attempts reject it. For the remaining result it stays
// open for another try, with the message already shown by the logic.
void TfrmLogon::BtnTamamClick()
{
    LogonIslemi::Odak odak = LogonIslemi::Odak::Yok;
    LogonIslemi::Sonuc sonuc;
    try {
        sonuc = m_logic.tamam(m_user->text(), m_password->text(), odak);
    } catch (const DbError &e) {
        // A failing read ends the logon (and so the start-up) with the database's message.
        Ports::dialogs().error(e.text());
        reject();
        return;
    }
    switch (sonuc) {
    case LogonIslemi::Sonuc::Basarili:
        accept();
        return;
    case LogonIslemi::Sonuc::HakBitti:
        reject();
        return;
    case LogonIslemi::Sonuc::Devam:
        break;
    }
    // A locked name cannot be corrected, so the focus then goes to the password even if the name
    // was refused. Yok leaves the focus alone.
    if (odak == LogonIslemi::Odak::Kullanici && !m_user->isReadOnly())
        m_user->setFocus();
    else if (odak != LogonIslemi::Odak::Yok)
        m_password->setFocus();
}
