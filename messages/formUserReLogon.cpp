/*
 * Asks for user name and password before the switch between online and offline work and toggles
 * CalismaTipi when they are accepted. LogonIslemi judges each attempt; the dialog turns its
 * verdict into a result code or a focus change. The caller reads the outcome from the dialog
 * result, 1 for a confirmed logon.
 */
#include "messages/formUserReLogon.h"

#include "core/datamodule.h"
#include "core/ports/ports.h"

#include <QBoxLayout>
#include <QFormLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

TfrmUserReLogon::TfrmUserReLogon(QWidget *parent)
    : QDialog(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint), m_logic(*DM1)
{
    setObjectName(QStringLiteral("frmUserReLogon"));
    setWindowTitle(QStringLiteral("Tovan Valdrest Kullanıcı Onaylama"));

    auto *root = new QVBoxLayout(this);
    auto *labels = new QHBoxLayout;
    const bool canli = DM1->TestProd != 0;
    lblOrtam = new QLabel(canli ? QStringLiteral("CANLI") : QStringLiteral("TEST"), this);
    lblOrtam->setObjectName(QStringLiteral("lblOrtam"));
    lblOrtam->setStyleSheet(canli ? QStringLiteral("color: green; font-weight: bold;")
                                  : QStringLiteral("color: red; font-weight: bold;"));
    lblLokasyon = new QLabel(DM1->LOKASYONADI, this);
    lblLokasyon->setObjectName(QStringLiteral("lblLokasyon"));
    labels->addWidget(lblOrtam);
    labels->addStretch();
    labels->addWidget(lblLokasyon);
    root->addLayout(labels);

    auto *form = new QFormLayout;
    Edit1 = new QLineEdit(this);
    Edit1->setObjectName(QStringLiteral("Edit1"));
    Edit2 = new QLineEdit(this);
    Edit2->setObjectName(QStringLiteral("Edit2"));
    Edit2->setEchoMode(QLineEdit::Password);
    form->addRow(QStringLiteral("Kullanıcı Adı"), Edit1);
    form->addRow(QStringLiteral("Şifre"), Edit2);
    root->addLayout(form);

    auto *buttons = new QHBoxLayout;
    BitBtn1 = new QPushButton(QStringLiteral("&Tamam"), this);
    BitBtn1->setObjectName(QStringLiteral("BitBtn1"));
    BitBtn1->setDefault(true);
    BitBtn2 = new QPushButton(QStringLiteral("&Vazgeç"), this);
    BitBtn2->setObjectName(QStringLiteral("BitBtn2"));
    // Without this the cancel button would become the default while focused, and Enter would
    // cancel.
    BitBtn2->setAutoDefault(false);
    buttons->addStretch();
    buttons->addWidget(BitBtn1);
    buttons->addWidget(BitBtn2);
    root->addLayout(buttons);

    connect(BitBtn1, &QPushButton::clicked, this, &TfrmUserReLogon::BitBtn1Click);
    connect(BitBtn2, &QPushButton::clicked, this, [this] { done(2); });
    // Each dialog starts with a fresh attempt count.
    m_logic.TryCount = 0;
    Edit1->setFocus();
}

void TfrmUserReLogon::BitBtn1Click()
{
    LogonIslemi::Odak odak = LogonIslemi::Odak::Yok;
    LogonIslemi::Sonuc sonuc;
    try {
        sonuc = m_logic.yenidenGiris(Edit1->text(), Edit2->text(), odak);
    } catch (const DbError &e) {
        Ports::dialogs().error(e.text());
        // A database error decides nothing: the dialog stays open and the mode is unchanged.
        return;
    }
    switch (sonuc) {
    case LogonIslemi::Sonuc::Basarili:
        // Toggled before done(1), so the caller already sees the new mode when exec() returns.
        DM1->CalismaTipi = !DM1->CalismaTipi;
        done(1);
        return;
    case LogonIslemi::Sonuc::HakBitti: done(2); return;
    case LogonIslemi::Sonuc::Devam: break;
    }
    // After a failed attempt the cursor goes to the field named by odak; with Yok the focus stays
    // where it is.
    if (odak == LogonIslemi::Odak::Kullanici)
        Edit1->setFocus();
    else if (odak == LogonIslemi::Odak::Sifre)
        Edit2->setFocus();
}
