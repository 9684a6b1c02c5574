/*
 * Copies one pre-declaration under a regime code and shows the progress in a status bar. The
 * constructor takes the source from the current row, which setSource() can replace. Leaving the
 * code field or picking a code looks up its name for the memo. The copy button first checks for
 * job order information, then runs PreDeclarationCopy::copy, which reports back through two
 * callbacks while it works. Kopyalandi and LocalPreDeclarationType are meant to be read once the
 * dialog has closed.
 */
#include "predeclarations/formOnBeyanKopyala.h"

#include "core/datamodule.h"
#include "core/entry/typing.h"
#include "core/fonksiyonlar_db.h"
#include "core/ports/ports.h"
#include "core/progressthrottle.h"
#include "core/secim/formsecim.h"
#include "predeclarations/predeclcopy.h"

#include <QApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QStatusBar>
#include <QVBoxLayout>

TfrmOnBeyanKopyala::TfrmOnBeyanKopyala(QWidget *owner) : QDialog(owner)
{
    setObjectName(QStringLiteral("frmOnBeyanKopyala"));
    setWindowTitle(QStringLiteral("Ön Beyannameyi Kopyalamak..."));
    PanelUst = new QLabel(this);
    PanelUst->setObjectName(QStringLiteral("Panel1"));
    PanelUst->setAlignment(Qt::AlignCenter);
    PanelUst->setMinimumHeight(28);
    QFont f = PanelUst->font();
    f.setBold(true);
    PanelUst->setFont(f);
    auto *label = new QLabel(QStringLiteral("Rejim Kodu"), this);
    Edit1 = new QLineEdit(this);
    Edit1->setObjectName(QStringLiteral("Edit1"));
    Edit1->setMaxLength(4);
    Edit1->setMaximumWidth(80);
    auto *upper = new TurkishUpperCaseFilter(this);
    upper->watch(Edit1);
    BitBtn3 = new QPushButton(QStringLiteral(">"), this);
    BitBtn3->setObjectName(QStringLiteral("BitBtn3"));
    BitBtn3->setFixedWidth(28);
    Memo1 = new QPlainTextEdit(this);
    Memo1->setObjectName(QStringLiteral("Memo1"));
    Memo1->setReadOnly(true);
    Memo1->setMaximumHeight(60);
    BitBtn1 = new QPushButton(QStringLiteral("Kopyala"), this);
    BitBtn1->setObjectName(QStringLiteral("BitBtn1"));
    BitBtn2 = new QPushButton(QStringLiteral("Vazgeç"), this);
    BitBtn2->setObjectName(QStringLiteral("BitBtn2"));
    StatusBar1 = new QStatusBar(this);
    StatusBar1->setObjectName(QStringLiteral("StatusBar1"));
    StatusBar1->setSizeGripEnabled(false);
    StatusPanel = new QLabel(StatusBar1);
    StatusPanel->setMinimumWidth(90);
    ProgressBar1 = new QProgressBar(StatusBar1);
    ProgressBar1->setObjectName(QStringLiteral("ProgressBar1"));
    ProgressBar1->setTextVisible(false);
    ProgressBar1->setValue(0);
    StatusBar1->addWidget(StatusPanel);
    StatusBar1->addWidget(ProgressBar1, 1);

    auto *code = new QHBoxLayout;
    code->addWidget(label);
    code->addWidget(Edit1);
    code->addWidget(BitBtn3);
    code->addStretch();
    auto *buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(BitBtn1);
    buttons->addWidget(BitBtn2);
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(PanelUst);
    layout->addLayout(code);
    layout->addWidget(Memo1);
    layout->addLayout(buttons);
    layout->addWidget(StatusBar1);
    resize(460, 240);

    connect(Edit1, &QLineEdit::editingFinished, this, &TfrmOnBeyanKopyala::Edit1Exit);
    connect(BitBtn3, &QPushButton::clicked, this, &TfrmOnBeyanKopyala::BitBtn3Click);
    connect(BitBtn1, &QPushButton::clicked, this, &TfrmOnBeyanKopyala::BitBtn1Click);
    connect(BitBtn2, &QPushButton::clicked, this, &QDialog::reject);

    // Without an open query and a current row the source id stays 0 until setSource() is called.
    Dataset &pd = DM1->query(QStringLiteral("AQVLQ_PreDeclaration"));
    if (pd.isOpen() && pd.currentRow() >= 0)
        m_sourceId = pd.integer(QStringLiteral("PreDeclarationID"));
}

void TfrmOnBeyanKopyala::Edit1Exit()
{
    try {
        bool found = false;
        // The found flag is needed for the call but not looked at. If the lookup throws,
        // setPlainText is not reached and the memo keeps its previous text.
        Memo1->setPlainText(KodAdiGetir(QStringLiteral("REJIMKODLARI"), Edit1->text(), found));
    } catch (const DbError &e) {
        Ports::dialogs().error(e.text());
    }
}

void TfrmOnBeyanKopyala::BitBtn3Click()
{
    Edit1->setText(SecimBeyanTurlu(QStringLiteral("Rejim Kodu Seçimi"), QStringLiteral("REJIMKODLARI"),
                                   QStringLiteral("KODU,ADI"), QStringLiteral("KODU"), Edit1->text(), false, 5, 9));
    // setText() does not emit editingFinished, so the name lookup has to be started by hand.
    Edit1Exit();
}

void TfrmOnBeyanKopyala::BitBtn1Click()
{
    Database &db = DM1->TovanDB;
    try {
        // Checked before any control is locked, so both early returns leave the dialog ready for
        // another try.
        if (!PreDeclarationCopy::jobOrderInfo(db, m_sourceId)) {
            Ports::dialogs().information(PreDeclarationCopy::NoJobOrder);
            return;
        }
    } catch (const DbError &e) {
        Ports::dialogs().error(e.text());
        return;
    }
    // Undoes what the header callback sets up. The copy can also fail before that callback has
    // run, so the cursor is restored only if an override is in place. It runs before the closing
    // message, which would otherwise appear under the wait cursor.
    const auto idle = [this] {
        ProgressBar1->setValue(0);
        BitBtn1->setEnabled(true);
        BitBtn2->setEnabled(true);
        if (QApplication::overrideCursor())
            QApplication::restoreOverrideCursor();
    };
    PreDeclarationCopy::Progress progress;
    progress.header = [this](const QString &src, const QString &copy, int lines) {
        PanelUst->setText(src + QStringLiteral(" ---> ") + copy);
        BitBtn1->setEnabled(false);
        BitBtn2->setEnabled(false);
        QApplication::setOverrideCursor(Qt::WaitCursor);
        // The line index counts from 0: with 5 lines the maximum is 4, reached at the last line.
        // qMax keeps the maximum from becoming -1 when there are no lines.
        ProgressBar1->setRange(0, qMax(0, lines - 1));
        ProgressBar1->setValue(0);
    };
    // The bar follows the lines at most every 50 ms and at the last.
    progress.line = [this, repaint = ProgressThrottle()](int index) mutable {
        // The throttle lives inside the lambda, hence mutable. Passing true for the last index
        // lets the bar reach its end even if the previous repaint was just before.
        if (!repaint.due(index >= ProgressBar1->maximum()))
            return;
        ProgressBar1->setValue(index);
        // The copy runs in the GUI thread, so the bar is repainted only if events are processed
        // here. User input is held back so that no click or key can act on the dialog in the
        // middle of the copy.
        QApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
    };
    try {
        const PreDeclarationCopy::Result r = PreDeclarationCopy::copy(db, m_sourceId, Edit1->text(), DM1->KullaniciId,
                                                                      Ports::clock().now(), progress);
        LocalPreDeclarationType = r.type;
    } catch (const std::exception &) {
        // After a failure Kopyalandi stays false and the dialog stays open with its buttons
        // enabled again.
        StatusPanel->setText(QStringLiteral("Hata"));
        idle();
        Ports::dialogs().error(PreDeclarationCopy::Failed);
        return;
    }
    StatusPanel->setText(QStringLiteral("Tamamlandı."));
    idle();
    Ports::dialogs().information(PreDeclarationCopy::Done);
    // Set only after the copy has returned without an exception, so the opener can rely on it
    // rather than on the type text.
    Kopyalandi = true;
    accept();
}
