/*
 * Shows a read-only text that can be copied, closed or, on request, confirmed. A caller sets
 * DevamOnayAcik before showing the dialog and reads DevamOnay afterwards; onayla() does both in
 * one call.
 */
#include "predeclarations/formMyShowMessage.h"

#include "core/ports/ports.h"

#include <QApplication>
#include <QClipboard>
#include <QHBoxLayout>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QVBoxLayout>

TfrmMyShowMessage::TfrmMyShowMessage(QWidget *parent) : QDialog(parent)
{
    setObjectName("frmMyShowMessage");
    setWindowTitle(QStringLiteral("Bilgi"));
    MemoBilgi = new QPlainTextEdit(this);
    MemoBilgi->setObjectName("MemoBilgi");
    MemoBilgi->setReadOnly(true);
    MemoBilgi->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    BitBtnDevamOnay = new QPushButton(QStringLiteral("&Devam İçin Onayla"), this);
    BitBtnDevamOnay->setObjectName("BitBtnDevamOnay");
    BitBtnDevamOnay->setVisible(false);
    BitBtnKopyala = new QPushButton(QStringLiteral("Kopyala"), this);
    BitBtnKopyala->setObjectName("BitBtnKopyala");
    BitBtnKapat = new QPushButton(QStringLiteral("&Kapat"), this);
    BitBtnKapat->setObjectName("BitBtnKapat");
    BitBtnKapat->setDefault(true);
    auto *buttons = new QHBoxLayout;
    buttons->addWidget(BitBtnDevamOnay);
    buttons->addStretch();
    buttons->addWidget(BitBtnKopyala);
    buttons->addWidget(BitBtnKapat);
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(MemoBilgi, 1);
    layout->addLayout(buttons);
    resize(640, 360);

    connect(BitBtnKapat, &QPushButton::clicked, this, &QDialog::reject);
    connect(BitBtnKopyala, &QPushButton::clicked, this, &TfrmMyShowMessage::KopyalaClick);
    // The flag is set before accept(), so it already holds the answer when exec() returns.
    connect(BitBtnDevamOnay, &QPushButton::clicked, this, [this] {
        DevamOnay = true;
        accept();
    });
}

void TfrmMyShowMessage::showEvent(QShowEvent *event)
{
    // Cleared at each show, so a dialog opened again does not carry over an earlier confirmation.
    // The button's visibility is settled here because callers set DevamOnayAcik only after
    // construction.
    DevamOnay = false;
    BitBtnDevamOnay->setVisible(DevamOnayAcik);
    QDialog::showEvent(event);
}

void TfrmMyShowMessage::KopyalaClick()
{
    MemoBilgi->selectAll();
    // The clipboard gets the whole plain text; the selection above only shows the user what was
    // copied.
    QApplication::clipboard()->setText(MemoBilgi->toPlainText());
    Ports::dialogs().information(QStringLiteral("Clipboard'a veri kopyalandı."));
}

bool TfrmMyShowMessage::onayla(const QString &text, QWidget *parent)
{
    TfrmMyShowMessage w(parent);
    w.MemoBilgi->setPlainText(text);
    w.DevamOnayAcik = true;
    w.exec();
    // Closing with the Kapat button or Escape leaves DevamOnay false, so only the confirm button
    // yields true.
    return w.DevamOnay;
}
