/*
 * Sends messages for many pre-declarations by opening the selected ones one after the other with
 * DM1->Global_AutoSend switched on. BitBtn39Click checks rights and type, lets the user confirm
 * the dialog, then wraps the grid, the open command and the progress bar in Rows for run. The
 * switch is the shared state: run sets it before a row and reads it afterwards to learn whether
 * the user stopped. The box messages of the run end up in summary, and the list is selected again
 * at the end.
 */
#include "mainwindow/bulkmessaging.h"

#include "core/autobox.h"
#include "core/datamodule.h"
#include "core/ports/ports.h"
#include "core/records/rules.h"
#include "core/windows/windowregistry.h"
#include "mainwindow/formMain.h"
#include "mainwindow/formTopluMesajGonder.h"
#include "mainwindow/pages/pagecommon.h"
#include "mainwindow/pages/predeclpage.h"
#include "mainwindow/pages/radiogroup.h"
#include "mainwindow/predeclrecordcommands.h"
#include "predeclarations/predeclcommands.h"

#include <QCheckBox>
#include <QHBoxLayout>
#include <QItemSelectionModel>
#include <QProgressBar>
#include <QPushButton>
#include <QTableView>

namespace BulkMessaging {

const QString MsgFullRightsOnly =
    QStringLiteral("HATA: Bu işlem sadece \"Tam Yetkili\" kullanıcılar tarafından yapılabilir.");
const QString MsgOtherType = QStringLiteral("HATA: DİĞER tipi ön beyannameler için toplu mesaj gönderimi yapılamaz.");
const QString MsgStopped = QStringLiteral("Toplu mesaj gönderimi durduruldu.");
const QString MsgDone = QStringLiteral("Toplu mesaj gönderim tamamlandı.");

// Rights are tested first, so a user without them gets that message whatever the type.
QString refusal(int superKullanici, const QString &preDeclarationType)
{
    if (superKullanici != 1)
        return MsgFullRightsOnly;
    if (preDeclarationType == u"DIGER")
        return MsgOtherType;
    return {};
}

// Has to be called before the dialog is executed. Any type other than the exact export text opens
// the import page.
void prepareDialog(TfrmTopluMesajGonder &dialog, const QString &preDeclarationType)
{
    dialog.IM_EX = preDeclarationType == u"IHRACAT (EX)" ? 1 : 0;
    if (preDeclarationType == u"ANTREPO" || preDeclarationType == u"9999") {
        dialog.CB_Step6->setEnabled(false);
        dialog.CB_Step7->setEnabled(false);
    }
}

// Relies on open returning only once the windows of the row are done, since the switch is read
// right after it. A stop therefore takes effect between rows, not within one.
bool run(const Rows &rows)
{
    const int maximum = rows.count - 1;
    bool stopped = false;
    for (int row = 0; row < rows.count && !stopped; ++row) {
        if (rows.progress)
            rows.progress(row + 1, maximum);
        // Set anew for each row because the end of the loop body clears it. An unselected row
        // leaves it on and so cannot look like a stop.
        DM1->Global_AutoSend = true;
        if (rows.selected(row))
            rows.open(row);
        // Ctrl+Alt+V in any window of this row cleared the switch.
        stopped = !DM1->Global_AutoSend;
        // Must come after the reading above: cleared earlier, every row would count as stopped. It
        // also leaves the automatic mode off once the run is over.
        DM1->Global_AutoSend = false;
    }
    return stopped;
}

// Without boxes the text is the bare result; otherwise each message follows on its own line after
// "- ".
QString summary(bool stopped, const QStringList &boxes)
{
    QString text = stopped ? MsgStopped : MsgDone;
    if (boxes.isEmpty())
        return text;
    text += QStringLiteral("\r\rGönderim sırasında gösterilen mesajlar:");
    for (const QString &box : boxes)
        text += QStringLiteral("\r- ") + box.trimmed();
    return text;
}

} // namespace BulkMessaging

BulkMessagingCommand::BulkMessagingCommand(TfrmMain *main, PreDeclarationPage *page, PreDeclarationRecordCommands *records)
    : QObject(main), m_main(main), m_page(page), m_records(records)
{
    BitBtn39 = PageCommon::button(page, QStringLiteral("BitBtn39"), QStringLiteral("Toplu Mesaj"));
    // Before the stretch that closes the row of commands.
    QHBoxLayout *bar = page->commandBar();
    bar->insertWidget(bar->count() - 1, BitBtn39);
    // Looked up once, when the button is made, so the opener must be registered before this page's
    // command is created.
    BitBtn39->setEnabled(WindowRegistry::hasOpener(PreDeclWindows::Window));
    connect(BitBtn39, &QPushButton::clicked, this, &BulkMessagingCommand::BitBtn39Click);
}

void BulkMessagingCommand::BitBtn39Click()
{
    // With no type chosen the index finds nothing and the type is empty, which refusal lets pass.
    const QString type = OnBeyanTurleri().value(m_page->RadioGroup3->itemIndex());
    const QString refused = BulkMessaging::refusal(DM1->SuperKullanici, type);
    if (!refused.isEmpty()) {
        Ports::dialogs().error(refused);
        return;
    }
    {
        // The inner block destroys the dialog before the first row is opened. Unless Onaylandi is
        // set, nothing is sent.
        TfrmTopluMesajGonder dialog(m_main);
        BulkMessaging::prepareDialog(dialog, type);
        dialog.exec();
        if (!dialog.Onaylandi)
            return;
    }

    QTableView *view = m_page->masterView();
    GridModel *model = m_page->masterModel();
    QProgressBar *bar = m_main->ProgressBar1;
    BulkMessaging::Rows rows;
    rows.count = model->rowCount();
    // Asked again for each row during the run, so the selection must survive the opening of the
    // rows before it.
    rows.selected = [view](int row) {
        return view->selectionModel() && view->selectionModel()->isRowSelected(row, QModelIndex());
    };
    rows.open = [this, view, model](int row) {
        // Focused without touching the selection of the other rows.
        view->selectionModel()->setCurrentIndex(model->index(row, 0), QItemSelectionModel::NoUpdate);
        // The command is told which view to work on before it is triggered, as no click by the
        // user has done so.
        m_records->setFocusedView(view);
        m_records->BitBtn23Click();
    };
    rows.progress = [bar](int value, int maximum) {
        bar->setMaximum(std::max(0, maximum));
        bar->setValue(value);
        // Paints at once, since the loop does not return to the event loop between rows.
        bar->repaint();
    };
    // The result is dropped on purpose: messages gathered before the run must not appear in its
    // summary.
    AutoBox::take();
    const bool stopped = BulkMessaging::run(rows);
    Ports::dialogs().information(BulkMessaging::summary(stopped, AutoBox::take()));
    bar->setMaximum(0);
    // An error while selecting the list again is reported here and does not leave the click
    // handler; the sending is already finished by then.
    try {
        m_page->OnBeyannameSelect();
    } catch (const std::exception &e) {
        PageCommon::reportError(e);
    }
}
