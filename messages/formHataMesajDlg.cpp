/*
 * Shows the findings in a modal dialog and turns the user's choice into a number. ViewHataMesajDlg
 * builds the dialog, fills the box, runs it and reads sonuc() after exec() has ended. The return
 * value of exec() is not used, because a rejected QDialog gives 0 there while callers are promised
 * 2.
 */
#include "messages/formHataMesajDlg.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QTextEdit>
#include <QVBoxLayout>

TfrmHataMesajDlg::TfrmHataMesajDlg(QWidget *parent) : QDialog(parent)
{
    setObjectName("frmHataMesajDlg");
    setWindowTitle(QStringLiteral("Hata Mesajları"));
    setWindowFlags(windowFlags() & ~Qt::WindowContextHelpButtonHint);
    RichEdit1 = new QTextEdit(this);
    RichEdit1->setObjectName("RichEdit1");
    RichEdit1->setReadOnly(true);
    RichEdit1->setAcceptRichText(false);
    // A long finding goes on over the next lines instead of running past the box.
    RichEdit1->setLineWrapMode(QTextEdit::WidgetWidth);
    // Breaks between words where possible and inside a word otherwise, so a long identifier
    // without spaces wraps too.
    RichEdit1->setWordWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
    RichEdit1->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    RichEdit1->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    Label1 = new QLabel(QStringLiteral("Hatalara rağmen mesajı göndermek istiyormusunuz?"), this);
    Label1->setObjectName("Label1");
    QFont bold = Label1->font();
    bold.setBold(true);
    Label1->setFont(bold);
    OKBtn = new QPushButton(QStringLiteral("&Tamam"), this);
    OKBtn->setObjectName("OKBtn");
    OKBtn->setDefault(true);
    CancelBtn = new QPushButton(QStringLiteral("Vazgeç"), this);
    CancelBtn->setObjectName("CancelBtn");

    auto *buttons = new QHBoxLayout;
    buttons->addWidget(Label1, 1);
    buttons->addWidget(OKBtn);
    buttons->addWidget(CancelBtn);
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(RichEdit1, 1);
    layout->addLayout(buttons);
    resize(760, 420);

    // m_result starts at 2 and is changed here alone, so Vazgeç, Esc and the close button of the
    // title bar need no code of their own to give 2.
    connect(OKBtn, &QPushButton::clicked, this, [this] {
        m_result = 1;
        accept();
    });
    connect(CancelBtn, &QPushButton::clicked, this, &QDialog::reject);
}

int TfrmHataMesajDlg::ViewHataMesajDlg(const QString &text, QWidget *parent)
{
    TfrmHataMesajDlg dlg(parent);
    // The findings text begins with a line break; the box shows it as it is.
    dlg.RichEdit1->setPlainText(text);
    dlg.exec();
    return dlg.sonuc();
}
