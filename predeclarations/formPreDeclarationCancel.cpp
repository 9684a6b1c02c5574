/*
 * Modal confirmation that either cancels a pre-declaration or takes its cancel back. Showing the
 * window runs FormShow, which reads the state of the linked file, lets PreDeclarationCancel::view
 * choose the texts and the direction, and keeps that direction in m_uncancel. BitBtn1Click then
 * hands direction, check box and explanation to PreDeclarationCancel::confirm and reacts to its
 * outcome. The opener learns the result from written() and cancelledNow() after the window closes.
 */
#include "predeclarations/formPreDeclarationCancel.h"

#include "core/datamodule.h"
#include "core/entry/typing.h"
#include "core/ports/ports.h"
#include "core/turkish.h"
#include "predeclarations/predecllines.h"

#include <QCheckBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QVBoxLayout>

TfrmPreDeclarationCancel::TfrmPreDeclarationCancel(int preDeclarationId, bool cancelled, int tovanDosyaId, QWidget *owner)
    : QDialog(owner), m_id(preDeclarationId), m_cancelled(cancelled), m_dosyaId(tovanDosyaId)
{
    setObjectName(QStringLiteral("frmPreDeclarationCancel"));
    setWindowTitle(QStringLiteral("Ön Beyanname ve Tovan Beyanname İptal İşlemleri"));
    Memo1 = new QPlainTextEdit(this);
    Memo1->setObjectName(QStringLiteral("Memo1"));
    Memo1->setReadOnly(true);
    Memo1->setMaximumHeight(80);
    CheckBoxTovanBeyannameDurumu = new QCheckBox(this);
    CheckBoxTovanBeyannameDurumu->setObjectName(QStringLiteral("CheckBoxTovanBeyannameDurumu"));
    LabelAciklama = new QLabel(this);
    LabelAciklama->setObjectName(QStringLiteral("Label1"));
    EditAciklama = new QLineEdit(this);
    EditAciklama->setObjectName(QStringLiteral("EditAciklama"));
    EditAciklama->setMaxLength(255);
    auto *upper = new TurkishUpperCaseFilter(this);
    upper->watch(EditAciklama);
    BitBtn1 = new QPushButton(QStringLiteral("&ONAYLA"), this);
    BitBtn1->setObjectName(QStringLiteral("BitBtn1"));
    BitBtn2 = new QPushButton(QStringLiteral("&Kapat"), this);
    BitBtn2->setObjectName(QStringLiteral("BitBtn2"));
    auto *buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(BitBtn1);
    buttons->addWidget(BitBtn2);
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(Memo1);
    layout->addWidget(CheckBoxTovanBeyannameDurumu);
    layout->addWidget(LabelAciklama);
    layout->addWidget(EditAciklama);
    layout->addLayout(buttons);
    resize(720, 260);
    connect(BitBtn1, &QPushButton::clicked, this, &TfrmPreDeclarationCancel::BitBtn1Click);
    connect(BitBtn2, &QPushButton::clicked, this, &QDialog::reject);
}

// The fill waits for the show and is not done in the constructor, because OnBeyannameNo is
// assigned between the two.
void TfrmPreDeclarationCancel::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    FormShow();
}

void TfrmPreDeclarationCancel::FormShow()
{
    // When the read fails, file keeps its default state and the controls are still filled from it
    // after the error message.
    PreDeclarationCancel::FileState file;
    try {
        file = PreDeclarationCancel::file(DM1->TovanDB, m_dosyaId);
    } catch (const DbError &e) {
        Ports::dialogs().error(e.text());
    }
    const PreDeclarationCancel::View v = PreDeclarationCancel::view(
        m_cancelled, OnBeyannameNo, file, DM1->KullaniciLOGON, TrFormat::dateTime(Ports::clock().now()));
    // Kept for BitBtn1Click, so the confirmed action is the one the memo described.
    m_uncancel = v.uncancel;
    Memo1->setPlainText(v.explanation);
    QPalette p = Memo1->palette();
    p.setColor(QPalette::Text, v.uncancel ? QColor(0, 128, 0) : QColor(Qt::red));
    Memo1->setPalette(p);
    CheckBoxTovanBeyannameDurumu->setText(v.checkCaption);
    CheckBoxTovanBeyannameDurumu->setChecked(v.checked);
    LabelAciklama->setText(v.textLabel);
    LabelAciklama->setEnabled(v.textEnabled);
    EditAciklama->setText(v.text);
    EditAciklama->setEnabled(v.textEnabled);
}

void TfrmPreDeclarationCancel::BitBtn1Click()
{
    using PreDeclarationCancel::Outcome;
    Database &db = DM1->TovanDB;
    const bool alsoFile = CheckBoxTovanBeyannameDurumu->isChecked();
    try {
        Outcome o = PreDeclarationCancel::confirm(db, m_id, m_uncancel, alsoFile, EditAciklama->text());
        // AskStill is a question back to the user: a yes repeats the call with the extra true
        // argument, a no leaves the window open with m_written still false.
        if (o == Outcome::AskStill) {
            if (!Ports::dialogs().question(PreDeclarationCancel::StillCancelled))
                return;
            o = PreDeclarationCancel::confirm(db, m_id, m_uncancel, alsoFile, EditAciklama->text(), true);
        }
        // Tested after the question too, since the second confirm overwrites o. The focus goes to
        // the check box, the input to change before trying again.
        if (o == Outcome::NotCancelled) {
            Ports::dialogs().error(PreDeclarationCancel::NotCancelled);
            CheckBoxTovanBeyannameDurumu->setFocus();
            return;
        }
    } catch (const DbError &e) {
        Ports::dialogs().error(e.text());
        return;
    }
    // Reached when confirm neither threw nor returned NotCancelled. Both flags must be set before
    // accept() hands control back to the opener; a take-back (m_uncancel true) gives
    // cancelledNow() false.
    m_written = true;
    m_cancelledNow = !m_uncancel;
    Ports::dialogs().information(PreDeclarationCancel::Done);
    accept();
}
