/*
 * Lets the user pick a package file, look into it and, after a yes/no question, replay it through
 * the web service. The constructor builds the window and wires the buttons, Button1Click reads the
 * file and fills the fields and panes, and BitBtn1Click sends it. The link between the two steps
 * is the path text in EditYuklenecekDosya, so a file has to be picked before anything can be sent.
 * Parsing, captions and replay are left to CevrimdisiPaket, while Memo1 collects lines from both
 * steps.
 */
#include "messages/formCevrimdisiPaket.h"

#include "core/fonksiyonlar.h"
#include "core/fonksiyonlar_db.h"
#include "core/formayar.h"
#include "core/ports/ports.h"
#include "core/settings.h"
#include "messages/cevrimdisipaket.h"
#include "messages/formViewerDlg.h"
#include "services/serviceclients.h"

#include <QFile>
#include <QFileInfo>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScreen>
#include <QSplitter>
#include <QUuid>
#include <QVBoxLayout>

namespace {
QLineEdit *readOnlyEdit(QWidget *parent, const char *name)
{
    auto *e = new QLineEdit(parent);
    e->setObjectName(QString::fromLatin1(name));
    e->setReadOnly(true);
    return e;
}

QPlainTextEdit *memo(QWidget *parent, const char *name)
{
    auto *m = new QPlainTextEdit(parent);
    m->setObjectName(QString::fromLatin1(name));
    m->setReadOnly(true);
    // Keeps one line of output on one screen line; a long one is reached by scrolling sideways.
    m->setLineWrapMode(QPlainTextEdit::NoWrap);
    return m;
}
} // namespace

TfrmCevrimdisiPaket::TfrmCevrimdisiPaket(QWidget *parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("frmCevrimdisiPaket"));
    setWindowTitle(QStringLiteral("Çevrimdışı Mesaj Paketi Yükleme"));
    setWindowFlags(windowFlags() & ~Qt::WindowContextHelpButtonHint);

    EditYuklenecekDosya = readOnlyEdit(this, "EditYuklenecekDosya");
    EditActionCode = readOnlyEdit(this, "EditActionCode");
    EditActionCode->setMaximumWidth(80);
    EditActionCodeStr = readOnlyEdit(this, "EditActionCodeStr");
    Button1 = new QPushButton(QStringLiteral(". . . Paket Seç"), this);
    Button1->setObjectName(QStringLiteral("Button1"));
    Button1->setToolTip(QStringLiteral("Dosya Seç"));
    Button1->setMinimumWidth(Button1->sizeHint().width() + 16);
    Memo2 = memo(this, "Memo2");
    Memo1 = memo(this, "Memo1");
    WebBrowser1 = xmlGorunumu(this, QStringLiteral("WebBrowser1"));
    BitBtn1 = new QPushButton(QStringLiteral("Mesaj Paketini Yükle"), this);
    BitBtn1->setObjectName(QStringLiteral("BitBtn1"));
    BitBtn2 = new QPushButton(QStringLiteral("&Kapat"), this);
    BitBtn2->setObjectName(QStringLiteral("BitBtn2"));

    auto *head = new QGridLayout;
    head->addWidget(new QLabel(QStringLiteral("Yüklenecek Mesaj Paketi"), this), 0, 0);
    // The path spans columns 1 and 2, and column 2 takes the spare width, so the path and the
    // package caption grow with the window while the code field stays at 80 or less.
    head->addWidget(EditYuklenecekDosya, 0, 1, 1, 2);
    head->addWidget(Button1, 0, 3);
    head->addWidget(new QLabel(QStringLiteral("Paket Tipi"), this), 1, 0);
    head->addWidget(EditActionCode, 1, 1);
    head->addWidget(EditActionCodeStr, 1, 2);
    head->setColumnStretch(2, 1);

    auto *panes = new QSplitter(Qt::Horizontal, this);
    panes->addWidget(Memo2);
    panes->addWidget(WebBrowser1);
    panes->setStretchFactor(0, 1);
    panes->setStretchFactor(1, 2);
    auto *rows = new QSplitter(Qt::Vertical, this);
    rows->addWidget(panes);
    rows->addWidget(Memo1);
    rows->setStretchFactor(0, 3);
    rows->setStretchFactor(1, 1);

    auto *buttons = new QHBoxLayout;
    buttons->addWidget(BitBtn1);
    buttons->addStretch(1);
    buttons->addWidget(BitBtn2);

    auto *layout = new QVBoxLayout(this);
    layout->addLayout(head);
    layout->addWidget(rows, 1);
    layout->addLayout(buttons);
    resize(1366, 720);

    connect(Button1, &QPushButton::clicked, this, &TfrmCevrimdisiPaket::Button1Click);
    connect(BitBtn1, &QPushButton::clicked, this, &TfrmCevrimdisiPaket::BitBtn1Click);
    connect(BitBtn2, &QPushButton::clicked, this, &QDialog::reject); // Esc closes as well
}

void TfrmCevrimdisiPaket::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    // Only the first show adapts the width; doing it again at a later show would undo a size the
    // user has set. The height is passed through unchanged.
    if (m_sized)
        return;
    m_sized = true;
    const QScreen *s = screen();
    resize(s ? GenislikSinirla(1366, s->availableGeometry()) : 1366, height());
}

void TfrmCevrimdisiPaket::Button1Click()
{
    const QString file = Ports::files().openFile(QStringLiteral("Mesaj Paketi Seçimi"), QString(),
                                                 QStringLiteral("XML Dosyalar (*.xml)"));
    if (file.isEmpty())
        return;
    EditYuklenecekDosya->setText(file);
    // What the previous file left is cleared before the reading starts, so a failed read can't
    // leave old details beside the new path. Memo1 is not cleared and goes on as a running log.
    EditActionCode->clear();
    EditActionCodeStr->clear();
    Memo2->clear();
    WebBrowser1->clear();
    WaitCursor wait;
    try {
        QDomDocument document;
        const TXMLImpExpInterface root = CevrimdisiPaket::read(file, document);
        EditActionCode->setText(root.actionCode());
        const QString caption = CevrimdisiPaket::actionCaption(root.actionCode());
        // An empty caption marks an action code that has no known package type: the explaining
        // lines go to Memo1 and the preview in Memo2 stays empty. The raw text is shown in both
        // cases.
        if (caption.isEmpty()) {
            for (const QString &line : CevrimdisiPaket::invalidFileLines(file))
                Memo1->appendPlainText(line);
        } else {
            EditActionCodeStr->setText(caption);
            for (const QString &line : CevrimdisiPaket::previewLines(root))
                Memo2->appendPlainText(line);
        }
        // The file as it stands (its size was checked by the reading).
        QFile f(file);
        if (f.open(QIODevice::ReadOnly))
            WebBrowser1->setPlainText(CevrimdisiPaket::decode(f.readAll()));
    } catch (const ReadModelError &e) {
        WebBrowser1->clear();
        Ports::dialogs().error(QStringLiteral("HATA: ") + e.message());
    }
}

void TfrmCevrimdisiPaket::BitBtn1Click()
{
    const QString file = EditYuklenecekDosya->text();
    // The file may have been moved or deleted since it was picked, so its existence is checked at
    // the press; an empty or vanished path ends the call without a message.
    if (file.isEmpty() || !QFileInfo::exists(file))
        return;
    if (!Ports::dialogs().question(QFileInfo(file).fileName() +
                                   QStringLiteral(" paketini yerel web servis üzerinden yüklemek istiyor musunuz?")))
        return;
    WaitCursor wait;
    // Both helpers are handed over as functions, so replay decides when the service is obtained
    // and when a new id is made. SabitleriYukle runs ahead of GetIValdrestWS each time the first
    // one is called.
    const QStringList lines = CevrimdisiPaket::replay(
        file,
        [] {
            SabitleriYukle();
            return GetIValdrestWS();
        },
        [] { return GuidToHex32(QUuid::createUuid()); });
    for (const QString &line : lines)
        Memo1->appendPlainText(line);
}
