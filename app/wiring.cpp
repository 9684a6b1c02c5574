/*
 * Binds the start-up sequence and the window commands to the concrete functions and dialogs of the
 * other libraries. Installing only stores functions: the start-up hooks run later, when the data
 * module is created or a new folder is prepared, and a window opener runs when its name is asked
 * for. An opener builds its window as a local object, fills in its input, runs it modally and
 * destroys it on return. Input that does not come from the owner widget is read from the shared
 * DM1 at that moment, so callers must set it before they open the window.
 */
#include "app/wiring.h"

#include "core/datamodule.h"
#include "core/db/schema.h"
#include "core/locks/formKilitYonetimi.h"
#include "core/windows/windowregistry.h"
#include "core/logon/logon.h"
#include "core/settings.h"
#include "core/startup.h"
#include "core/updater/guncelleme.h"
#include "mainwindow/commands.h"
#include "mainwindow/formMain.h"
#include "predeclarations/formPreDeclaration.h"
#include "predeclarations/predeclcommands.h"
#include "predeclarations/predecllinktools.h"
#include "predeclarations/predecltoolwindows.h"
#include "referencedata/registration.h"
#include "messages/formMessages.h"
#include "reports/reportwindows.h"
#include "messages/formCevrimdisiPaket.h"
#include "messages/formMesajlar.h"
#include "messages/formViewerDlg.h"
#include "invoices/formPermissionInformation.h"
#include "invoices/formPermissionTools.h"
#include "predeclarations/formPermissionInformationProcess.h"
#include "messages/formRedreseCevap.h"
#include "invoices/formQuickUpdate.h"
#include "invoices/formInvoiceFieldCopy.h"
#include "core/entry/entrydialog.h"

#include <QApplication>

// Called before DM1 is assigned, and also by the folder preparation, which has only a
// QCoreApplication. So nothing may use DM1 or create a widget while installing; that belongs
// inside the lambdas.
void installStartupSteps()
{
    StartupHooks &hooks = startupHooks();
    // This hook and the schema hook take just a database, so the folder preparation can run them
    // without a data module, this one first, in one transaction.
    hooks.declarationProductTables = Schema::createDeclarationProductTables;
    hooks.schema = Schema::createAndUpgrade;
    hooks.updater = [](TDM1 &dm) { GuncelleyiciYenile(dm); };
    hooks.buildCheck = [](TDM1 &dm) { return DerlemeKontrolu(dm); };
    hooks.settings = SabitleriYukleStep;
    hooks.logon = [](TDM1 &dm) { KullaniciGirisi(dm); };
    // The settings window's command reloads the settings row after it closes.
    Commands::setSettingsReloader([] { SabitleriYukle(); });
    installWindowOpeners();
}

// The names are plain keys that must match the callers' text exactly; the compiler does not catch
// a misspelt one.
void installWindowOpeners()
{
    WindowRegistry::setOpener(QStringLiteral("TfrmKilitYonetimi"), [](QWidget *owner) {
        TfrmKilitYonetimi w(DM1->TovanDB, owner);
        w.exec();
    });
    WindowRegistry::setOpener(PreDeclWindows::Window, [](QWidget *owner) {
        TfrmPreDeclaration w(owner);
        EntryDialog::execModal(w);
    });
    registerReferenceDataWindows();
    registerPreDeclarationLinkTools();
    registerPreDeclarationTools();
    // The message window of the current row of AQVLQ_PreDeclaration.
    WindowRegistry::setOpener(QStringLiteral("TfrmMessages"), [](QWidget *owner) {
        TfrmMessages w(owner);
        w.exec();
    });
    Reports::registerWindows();
    WindowRegistry::setOpener(QStringLiteral("TfrmCevrimdisiPaket"), [](QWidget *owner) {
        TfrmCevrimdisiPaket w(owner);
        w.exec();
    });
    WindowRegistry::setOpener(QStringLiteral("TfrmMesajGoster"), [](QWidget *owner) {
        TfrmMesajGoster w(owner);
        w.exec();
    });
    WindowRegistry::setOpener(QStringLiteral("TfrmMesajGenel"), [](QWidget *owner) {
        TfrmMesajGenel w(owner);
        w.exec();
    });
    WindowRegistry::setOpener(QStringLiteral("TfrmDosyaBakimi"), [](QWidget *owner) {
        TfrmDosyaBakimi w(owner);
        w.exec();
    });
    // A permission row: from the pre-declaration window with its request,
    // from the invoice-line window with the data module's hand-over.
    WindowRegistry::setOpener(QStringLiteral("TfrmPermissionInformation"), [](QWidget *owner) {
        TfrmPermissionInformation w(owner);
        // Capturing w by reference holds because w outlives the modal run below. Only a viewer
        // result of 1 counts as a yes.
        w.xmlPreview = [&w](const QString &file) { return TfrmViewerDlg::ViewXMLDlg(file, &w) == 1; };
        // The cast gives null for a null owner as well as for another window type, so both take
        // the hand-over branch.
        if (auto *pd = qobject_cast<TfrmPreDeclaration *>(owner)) {
            const TfrmPreDeclaration::Request &r = pd->request();
            w.YeniKayit = r.yeniKayit;
            w.location = r.location;
            w.PreDeclarationID = r.preDeclarationId;
            w.JobOrderID = r.jobOrderId;
            w.localInvoicelineID = r.invoiceLineId;
            w.setWindowTitle(r.caption);
        } else {
            // The record ids are not assigned in this branch and keep the values the window was
            // constructed with.
            w.YeniKayit = DM1->AcilanYeniKayit;
            w.location = 0;
            w.setWindowTitle(DM1->AcilanBaslik);
        }
        EntryDialog::execModal(w);
    });
    WindowRegistry::setOpener(PreDeclWindows::PermissionProcess, [](QWidget *owner) {
        TfrmPermissionInformationProcess w(owner);
        w.exec();
    });
    // The invoice window's permission tools over its current invoice.
    WindowRegistry::setOpener(QStringLiteral("TfrmPermissionCopy"), [](QWidget *owner) {
        TfrmPermissionCopy w(owner);
        w.exec();
    });
    WindowRegistry::setOpener(QStringLiteral("TfrmPermissionExcel"), [](QWidget *owner) {
        TfrmPermissionExcel w(owner);
        w.exec();
    });
    // The redress and declaration-cancel answers of the current job order.
    WindowRegistry::setOpener(QStringLiteral("TfrmRedreseCevap"), [](QWidget *owner) {
        TfrmRedreseCevap w(owner);
        w.exec();
    });
    WindowRegistry::setOpener(QStringLiteral("TfrmDcCevap"), [](QWidget *owner) {
        TfrmDcCevap w(owner);
        w.exec();
    });
    // The quick update of the lines of the invoice current in AQVLQ_Invoice (id in KayitID).
    WindowRegistry::setOpener(QStringLiteral("TfrmQuickUpdate"), [](QWidget *owner) {
        TfrmQuickUpdate w(owner);
        // Set after construction but before the modal run, so the constructor cannot rely on the
        // id.
        w.InvoiceID = DM1->KayitID;
        EntryDialog::execModal(w);
    });
    // The field copy over the invoices of DM1->master.
    WindowRegistry::setOpener(QStringLiteral("TfrmInvoiceFieldCopy"), [](QWidget *owner) {
        TfrmInvoiceFieldCopy w(owner);
        EntryDialog::execModal(w);
    });
}

int runMainWindow(QApplication &app)
{
    // A local of this function, so the main window is destroyed before the data module and the
    // application that main owns.
    TfrmMain frmMain;
    frmMain.showMaximized();
    return app.exec();
}
