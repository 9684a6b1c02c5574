/*
 * Asks which message types are to be sent for the selected pre-declarations and hands the answer
 * on through flags in DM1; it sends nothing itself. The caller sets IM_EX before the first show,
 * and FormActivate then leaves only the matching page, IM or EX, visible. Confirming copies the
 * boxes of both pages into DM1, sets Onaylandi and accepts the dialog. Cancelling leaves DM1 as it
 * was.
 */
#include "mainwindow/formTopluMesajGonder.h"

#include "core/datamodule.h"

#include <QCheckBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QTabWidget>
#include <QVBoxLayout>

namespace {
// Creates a check box on the page and appends it to the layout, so the order of the calls is the
// order on the screen. The name is read as Latin-1 and should stay plain ASCII; the callers pass
// the name of the member that receives the box.
QCheckBox *box(QWidget *page, QVBoxLayout *layout, const char *name, const QString &caption)
{
    auto *b = new QCheckBox(caption, page);
    b->setObjectName(QString::fromLatin1(name));
    layout->addWidget(b);
    return b;
}
} // namespace

TfrmTopluMesajGonder::TfrmTopluMesajGonder(QWidget *parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("frmTopluMesajGonder"));
    setWindowTitle(QStringLiteral("Toplu Mesaj Gönderimi"));
    auto *layout = new QVBoxLayout(this);

    PageControl1 = new QTabWidget(this);
    PageControl1->setObjectName(QStringLiteral("PageControl1"));
    // Created without a parent; addTab below makes it part of the tab widget, which then owns it.
    TabSheetIM = new QWidget;
    TabSheetIM->setObjectName(QStringLiteral("TabSheetIM"));
    auto *im = new QVBoxLayout(TabSheetIM);
    CB_StepT = box(TabSheetIM, im, "CB_StepT", QStringLiteral("Step T"));
    CB_Step2 = box(TabSheetIM, im, "CB_Step2", QStringLiteral("Step 2"));
    CB_Step6 = box(TabSheetIM, im, "CB_Step6", QStringLiteral("Step 6"));
    CB_Step7 = box(TabSheetIM, im, "CB_Step7", QStringLiteral("Step 7"));
    CB_StepR = box(TabSheetIM, im, "CB_StepR", QStringLiteral("Step R"));
    CB_StepBeyanname = box(TabSheetIM, im, "CB_StepBeyanname", QStringLiteral("Step Beyanname"));
    CB_StepCBFee = box(TabSheetIM, im, "CB_StepCBFee", QStringLiteral("Step CBFee"));
    CB_StepBeyannameIptal = box(TabSheetIM, im, "CB_StepBeyannameIptal", QStringLiteral("Step Beyanname İptal"));
    CB_Tumu = box(TabSheetIM, im, "CB_Tumu", QStringLiteral("Tümü"));
    TabSheetEX = new QWidget;
    TabSheetEX->setObjectName(QStringLiteral("TabSheetEX"));
    auto *ex = new QVBoxLayout(TabSheetEX);
    CB_EXBeyannameTescili = box(TabSheetEX, ex, "CB_EXBeyannameTescili", QStringLiteral("Beyanname Tescili"));
    CB_EXBeyannameKapanis = box(TabSheetEX, ex, "CB_EXBeyannameKapanis", QStringLiteral("Beyanname Kapanış"));
    CB_EXIntac = box(TabSheetEX, ex, "CB_EXIntac", QStringLiteral("İNTAÇ"));
    CB_EXBeyanname = box(TabSheetEX, ex, "CB_EXBeyanname", QStringLiteral("Beyanname"));
    CB_EXCBFee = box(TabSheetEX, ex, "CB_EXCBFee", QStringLiteral("CBFee"));
    CB_EXTumu = box(TabSheetEX, ex, "CB_EXTumu", QStringLiteral("Tümü"));
    // This page has six boxes against nine on the other; the stretch keeps them together at the
    // top instead of spreading them over the height.
    ex->addStretch();
    PageControl1->addTab(TabSheetIM, QStringLiteral("IM Mesajlar"));
    PageControl1->addTab(TabSheetEX, QStringLiteral("EX Mesajlar"));
    layout->addWidget(PageControl1);

    // The keys named in the second text are those of Action1 in the main window, which clears
    // Global_AutoSend.
    for (const QString &text :
         {QStringLiteral("Seçilen ön beyannameler için seçilen mesaj türleri sıralı olarak gönderilmeye çalışılacaktır."),
          QStringLiteral("İşlemi yarıda kesmek için Ctrl + Alt + V tuşlarına birlikte basınız."),
          QStringLiteral("Onaylıyor musunuz?")}) {
        auto *l = new QLabel(text, this);
        l->setWordWrap(true);
        layout->addWidget(l);
    }
    CheckBoxTekrarGonderme = new QCheckBox(QStringLiteral("İlgili mesaj önceden gönderilmişse tekrar gönderilmesin"), this);
    CheckBoxTekrarGonderme->setObjectName(QStringLiteral("CheckBoxTekrarGonderme"));
    // Ticked from the start, so sending a message again takes a deliberate choice by the user.
    CheckBoxTekrarGonderme->setChecked(true);
    layout->addWidget(CheckBoxTekrarGonderme);

    auto *buttons = new QHBoxLayout;
    BitBtn1 = new QPushButton(QStringLiteral("&Onaylıyorum"), this);
    BitBtn1->setObjectName(QStringLiteral("BitBtn1"));
    BitBtn1->setDefault(true);
    BitBtn2 = new QPushButton(QStringLiteral("&Vazgeç"), this);
    BitBtn2->setObjectName(QStringLiteral("BitBtn2"));
    buttons->addStretch();
    buttons->addWidget(BitBtn1);
    buttons->addWidget(BitBtn2);
    layout->addLayout(buttons);

    // clicked is emitted for the user's action but not for setChecked. Ticking "Tümü" from code
    // would therefore leave the other boxes as they are.
    connect(CB_Tumu, &QCheckBox::clicked, this, &TfrmTopluMesajGonder::CB_TumuClick);
    connect(CB_EXTumu, &QCheckBox::clicked, this, &TfrmTopluMesajGonder::CB_EXTumuClick);
    connect(BitBtn1, &QPushButton::clicked, this, &TfrmTopluMesajGonder::BitBtn1Click);
    connect(BitBtn2, &QPushButton::clicked, this, &QDialog::reject);
}

// Only the first show picks the page. A later show of the same object keeps it, even if IM_EX has
// changed in between.
void TfrmTopluMesajGonder::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    if (m_activated)
        return;
    m_activated = true;
    FormActivate();
}

// 0 selects the IM page, any other value the EX page. The unused page is disabled as well as
// hidden, so its boxes cannot be reached by the user.
void TfrmTopluMesajGonder::FormActivate()
{
    const bool exportPage = IM_EX != 0;
    TabSheetIM->setEnabled(!exportPage);
    TabSheetEX->setEnabled(exportPage);
    // The position is looked up through the page widget, so the order of the two tabs can change
    // without touching this code.
    PageControl1->setTabVisible(PageControl1->indexOf(TabSheetIM), !exportPage);
    PageControl1->setTabVisible(PageControl1->indexOf(TabSheetEX), exportPage);
    PageControl1->setCurrentWidget(exportPage ? TabSheetEX : TabSheetIM);
}

void TfrmTopluMesajGonder::CB_TumuClick()
{
    // Every box of the page follows "Tümü", a disabled one too.
    for (QCheckBox *b : {CB_StepT, CB_Step2, CB_Step6, CB_Step7, CB_StepR, CB_StepBeyanname, CB_StepCBFee,
                         CB_StepBeyannameIptal})
        b->setChecked(CB_Tumu->isChecked());
}

// Works one way only: unticking a single box afterwards leaves "Tümü" ticked. That does no harm to
// the result, because "Tümü" is not stored and BitBtn1Click reads the single boxes.
void TfrmTopluMesajGonder::CB_EXTumuClick()
{
    for (QCheckBox *b : {CB_EXBeyannameTescili, CB_EXBeyannameKapanis, CB_EXIntac, CB_EXBeyanname, CB_EXCBFee})
        b->setChecked(CB_EXTumu->isChecked());
}

// Writes the flags of both pages, so that values from an earlier run do not stay in DM1. In a new
// dialog for IM messages the hidden EX boxes are still unticked, and their five flags become
// false. Nothing demands a choice: confirming with no box ticked stores false for each message
// type and still counts as approved.
void TfrmTopluMesajGonder::BitBtn1Click()
{
    TDM1 &dm = *DM1;
    dm.tm_im_Step_T = CB_StepT->isChecked();
    dm.tm_im_Step_2 = CB_Step2->isChecked();
    dm.tm_im_Step_6 = CB_Step6->isChecked();
    dm.tm_im_Step_7 = CB_Step7->isChecked();
    dm.tm_im_Step_R = CB_StepR->isChecked();
    dm.tm_im_Step_Beyanname = CB_StepBeyanname->isChecked();
    dm.tm_im_Step_CBFee = CB_StepCBFee->isChecked();
    dm.tm_im_Step_BeyannameIptal = CB_StepBeyannameIptal->isChecked();
    dm.tm_ex_Step_BeyannameTescili = CB_EXBeyannameTescili->isChecked();
    dm.tm_ex_Step_BeyannameKapanis = CB_EXBeyannameKapanis->isChecked();
    dm.tm_ex_Step_INTAC = CB_EXIntac->isChecked();
    dm.tm_ex_Step_Beyanname = CB_EXBeyanname->isChecked();
    dm.tm_ex_Step_CBFee = CB_EXCBFee->isChecked();
    dm.tm_cb_tekrargonderme = CheckBoxTekrarGonderme->isChecked();
    // Set before accept(), which closes the dialog, so the caller finds it in place as soon as the
    // dialog returns.
    Onaylandi = true;
    accept();
}
