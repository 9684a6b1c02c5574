/*
 * Connects the window registry to the tools that link a pre-declaration to a file, an invoice or a
 * receipt, check it or match its lines. Each link window runs modally, and a positive id left in
 * it afterwards goes through storeLink into a field of the header record. The unlink commands go
 * the other way: they read the stored id, ask with the number shown for it and store 0. Linking
 * and unlinking both work on the one shared AQVLQ_PreDeclaration query.
 */
#include "predeclarations/predecllinktools.h"

#include "core/datamodule.h"
#include "core/ports/ports.h"
#include "core/windows/windowregistry.h"
#include "predeclarations/diibcheck.h"
#include "predeclarations/formRedreseForExport.h"
#include "predeclarations/formTovanBagla.h"
#include "predeclarations/formTovanEsleme.h"
#include "predeclarations/predeclcommands.h"
#include "predeclarations/predeclwindowdata.h"
#include "predeclarations/tovanlinks.h"

namespace {
Dataset &header()
{
    return DM1->query(QStringLiteral("AQVLQ_PreDeclaration"));
}

// The registration number shown for the linked file.
QString linkedRegistrationNo()
{
    // Looked up at each call from the header's current TovanDosyaID, so nothing is kept from an
    // earlier opening.
    return PreDeclWindowData::file(DM1->TovanDB, header().integer(QStringLiteral("TovanDosyaID"))).registrationNo;
}

void storeLink(const QString &field, int id)
{
    // A database error ends here as a message and does not leave the opener that called.
    try {
        TovanLinks::store(header(), field, id);
    } catch (const DbError &e) {
        Ports::dialogs().error(e.text());
    }
}

// Invoice "X" / receipt "X": asks with the shown number and clears the link.
void unlink(const QString &field, const std::function<QString(const QString &)> &question,
            const std::function<PreDeclWindowData::Link(Database &, int)> &shown)
{
    const int id = header().integer(field);
    // An id of 0 or less means nothing is linked, so no question is asked.
    if (id <= 0)
        return;
    if (Ports::dialogs().question(question(shown(DM1->TovanDB, id).number)))
        storeLink(field, 0);
}
} // namespace

void registerPreDeclarationLinkTools()
{
    WindowRegistry::setOpener(PreDeclWindows::DiibCheck, [](QWidget *owner) { DiibCheck::run(owner); });
    WindowRegistry::setOpener(PreDeclWindows::FileLink, [](QWidget *owner) {
        TfrmTovanDosyaBagla w(owner);
        w.BeyanTuru = header().text(QStringLiteral("PreDeclarationType"));
        Dataset &lines = DM1->query(QStringLiteral("AQVLQ_PreDeclarationLine"));
        // A closed line query counts as 0 lines, so recordCount is asked only of an open one.
        w.DeclarationLinesRowCount = lines.isOpen() ? lines.recordCount() : 0;
        w.exec();
        // The result of exec is not consulted; the id alone decides, and without a positive one
        // the earlier link stays.
        if (w.local_TovanAccessID > 0)
            storeLink(QStringLiteral("TovanDosyaID"), w.local_TovanAccessID);
    });
    WindowRegistry::setOpener(PreDeclWindows::InvoiceLink, [](QWidget *owner) {
        TfrmTovanFaturaBagla w(owner);
        w.TescilNo = linkedRegistrationNo();
        w.exec();
        if (w.FaturaID > 0)
            storeLink(QStringLiteral("TovanFaturaID"), w.FaturaID);
    });
    WindowRegistry::setOpener(PreDeclWindows::ReceiptLink, [](QWidget *owner) {
        TfrmTovanDekontBagla w(owner);
        w.TescilNo = linkedRegistrationNo();
        w.exec();
        if (w.DekontID > 0)
            storeLink(QStringLiteral("TovanDekontID"), w.DekontID);
    });
    WindowRegistry::setOpener(PreDeclWindows::Matching, [](QWidget *owner) {
        TfrmTovanEsleme w(owner);
        w.exec();
    });
    WindowRegistry::setOpener(PreDeclWindows::RedressForExport, [](QWidget *owner) {
        TfrmRedreseForExport w(owner);
        w.exec();
    });
    WindowRegistry::setOpener(PreDeclWindows::InvoiceUnlink, [](QWidget *) {
        unlink(QStringLiteral("TovanFaturaID"), TovanLinks::invoiceUnlinkQuestion, PreDeclWindowData::invoice);
    });
    WindowRegistry::setOpener(PreDeclWindows::ReceiptUnlink, [](QWidget *) {
        unlink(QStringLiteral("TovanDekontID"), TovanLinks::receiptUnlinkQuestion, PreDeclWindowData::receipt);
    });
}
