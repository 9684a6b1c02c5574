/*
 * Builds the update question as a modal window and reduces the answer to one bool. Sor creates the
 * window, fills in the text, waits in exec and then reads GuncellemeYap. Only the handler of the
 * yes button sets that flag, so every other way out counts as no.
 */
#include "core/updater/formGuncellemeSorusu.h"

#include <QBoxLayout>
#include <QFontDatabase>
#include <QGroupBox>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>

TfrmGuncellemeSorusu::TfrmGuncellemeSorusu(QWidget *parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("frmGuncellemeSorusu"));
    setWindowTitle(QStringLiteral("Yeni Derleme"));
    auto *root = new QVBoxLayout(this);

    auto *group = new QGroupBox(QStringLiteral(" Dosya Bilgileri "), this);
    auto *groupLayout = new QVBoxLayout(group);
    m_text = new QPlainTextEdit(group);
    m_text->setObjectName(QStringLiteral("memBilgi"));
    m_text->setReadOnly(true);
    // The fixed font and the missing line wrap keep the padded lines of DerlemeBilgisi aligned at
    // their colons.
    m_text->setFont(QFontDatabase::systemFont(QFontDatabase::FixedFont));
    m_text->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    m_text->setLineWrapMode(QPlainTextEdit::NoWrap);
    groupLayout->addWidget(m_text);
    auto *question = new QLabel(QStringLiteral("Valdrest uygulamasının yeni derlemesi var. Güncelleme yapılsın mı?"), group);
    question->setStyleSheet(QStringLiteral("color: red; font-weight: bold;"));
    groupLayout->addWidget(question);
    root->addWidget(group);

    auto *buttons = new QHBoxLayout;
    m_yes = new QPushButton(QStringLiteral("&EVET"), this);
    m_yes->setObjectName(QStringLiteral("btnEvet"));
    m_yes->setDefault(true);
    m_no = new QPushButton(QStringLiteral("&Hayır"), this);
    m_no->setObjectName(QStringLiteral("btnHayir"));
    // Buttons in a dialog are auto-default; without this, moving the focus here would make it the
    // default button in place of the yes button.
    m_no->setAutoDefault(false);
    buttons->addStretch();
    buttons->addWidget(m_yes);
    buttons->addWidget(m_no);
    root->addLayout(buttons);
    resize(560, 300);

    connect(m_yes, &QPushButton::clicked, this, [this] {
        // Set before accept, which ends the exec that Sor is waiting in.
        GuncellemeYap = true;
        accept();
    });
    connect(m_no, &QPushButton::clicked, this, &QDialog::reject); // Esc and closing count as "&Hayır"
    m_yes->setFocus();
}

bool TfrmGuncellemeSorusu::Sor(const QString &bilgi)
{
    // Lives on the stack, so the flag is read before the window and its child widgets are
    // destroyed.
    TfrmGuncellemeSorusu f;
    f.bilgi()->setPlainText(bilgi);
    f.exec(); // centred on the screen: no owner window yet at start-up
    return f.GuncellemeYap;
}
