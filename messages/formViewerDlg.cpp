/*
 * Turns an XML file into indented text and shows it in a modal dialog that reports whether the
 * user chose to send it.
 */
#include "messages/formViewerDlg.h"

#include <QDomDocument>
#include <QFile>
#include <QFontDatabase>
#include <QHBoxLayout>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QVBoxLayout>

QPlainTextEdit *xmlGorunumu(QWidget *parent, const QString &objectName)
{
    auto *view = new QPlainTextEdit(parent);
    view->setObjectName(objectName);
    view->setReadOnly(true);
    view->setLineWrapMode(QPlainTextEdit::NoWrap);
    view->setFont(QFontDatabase::systemFont(QFontDatabase::FixedFont));
    return view;
}

QString xmlDosyaMetni(const QString &file)
{
    QFile f(file);
    // An unreadable file and an empty one both give empty text, so dosyaGoster returns false for
    // either.
    if (!f.open(QIODevice::ReadOnly))
        return {};
    const QByteArray data = f.readAll();
    QDomDocument doc;
    // Text that does not parse is shown as it stands, so a damaged request can still be inspected.
    if (!doc.setContent(data))
        return QString::fromUtf8(data);
    // The two-space indentation exists in the returned text; the file itself is not rewritten.
    return doc.toString(2);
}

TfrmViewerDlg::TfrmViewerDlg(QWidget *parent) : QDialog(parent)
{
    setObjectName("frmViewerDlg");
    setWindowTitle(QStringLiteral("XML Görüntüleme & Gönderme"));
    setWindowFlags(windowFlags() & ~Qt::WindowContextHelpButtonHint);
    WebBrowser1 = xmlGorunumu(this, QStringLiteral("WebBrowser1"));
    OKBtn = new QPushButton(QStringLiteral("Gönder"), this);
    OKBtn->setObjectName("OKBtn");
    OKBtn->setDefault(true);
    CancelBtn = new QPushButton(QStringLiteral("Vazgeç"), this);
    CancelBtn->setObjectName("CancelBtn");
    auto *buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(OKBtn);
    buttons->addWidget(CancelBtn);
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(WebBrowser1, 1);
    layout->addLayout(buttons);
    resize(900, 640);

    connect(OKBtn, &QPushButton::clicked, this, [this] {
        // The answer is kept apart from QDialog's own result code. m_result starts at 2, so
        // Escape, closing and "Vazgeç" need no code of their own.
        m_result = 1;
        accept();
    });
    connect(CancelBtn, &QPushButton::clicked, this, &QDialog::reject);
}

bool TfrmViewerDlg::dosyaGoster(const QString &file)
{
    const QString text = xmlDosyaMetni(file);
    WebBrowser1->setPlainText(text);
    return !text.isEmpty();
}

int TfrmViewerDlg::ViewXMLDlg(const QString &file, QWidget *parent)
{
    TfrmViewerDlg dlg(parent);
    dlg.dosyaGoster(file);
    dlg.exec();
    return dlg.sonuc();
}
