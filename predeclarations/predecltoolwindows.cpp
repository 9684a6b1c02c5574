#include "predeclarations/predecltoolwindows.h"

#include "core/datamodule.h"
#include "core/ports/ports.h"
#include "core/windows/windowregistry.h"
#include "predeclarations/formAlanKopyala.h"
#include "predeclarations/formOnBeyanKopyala.h"
#include "predeclarations/formPreDeclarationCopy.h"
#include "predeclarations/formPDQuickUpdate.h"
#include "predeclarations/formPreDeclaration.h"
#include "predeclarations/formPreDeclarationCancel.h"
#include "predeclarations/predeclcommands.h"
#include "predeclarations/predecllines.h"

namespace {
Dataset &preDeclarationHeader() { return DM1->query(QStringLiteral("AQVLQ_PreDeclaration")); }
Dataset &lines() { return DM1->query(QStringLiteral("AQVLQ_PreDeclarationLine")); }
} // namespace

void registerPreDeclarationTools()
{
    WindowRegistry::setOpener(PreDeclWindows::Copy, [](QWidget *owner) {
        TfrmOnBeyanKopyala w(owner);
        w.exec();
        OnBeyanKopyalaSonucu() = {w.Kopyalandi, w.LocalPreDeclarationType};
    });
    // "Sil" of the lines: the focused line of AQVLQ_PreDeclarationLine.
    WindowRegistry::setOpener(PreDeclWindows::LineDelete, [](QWidget *) {
        Dataset &h = preDeclarationHeader();
        Dataset &l = lines();
        const bool onLine = l.isOpen() && l.currentRow() >= 0;
        PreDeclarationLineDelete::run(DM1->TovanDB, h.integer(QStringLiteral("PreDeclarationID")),
                                      onLine ? l.integer(QStringLiteral("PreDeclarationLineID")) : 0,
                                      onLine ? l.text(QStringLiteral("numberPlate")) : QString());
    });
    // "Ön Beyanname İptal" / "Ön Beyanname İptal Kaldır": the pre-checks, then
    // the cancel window; what it wrote is carried into the header row the
    // window edits, whose other edits stay unsaved as they were.
    WindowRegistry::setOpener(PreDeclWindows::Cancel, [](QWidget *owner) {
        Dataset &h = preDeclarationHeader();
        const int id = h.integer(QStringLiteral("PreDeclarationID"));
        const QString refusal = PreDeclarationCancel::refusal(DM1->TovanDB, id);
        if (!refusal.isEmpty()) {
            Ports::dialogs().error(refusal);
            return;
        }
        TfrmPreDeclarationCancel w(id, h.boolean(QStringLiteral("DCIleCikarildi")),
                                   h.integer(QStringLiteral("TovanDosyaID")), owner);
        auto *window = qobject_cast<TfrmPreDeclaration *>(owner);
        w.OnBeyannameNo = window ? window->referenceNo() : QString();
        w.exec();
        if (w.written())
            h.setField(QStringLiteral("DCIleCikarildi"), w.cancelledNow() ? 1 : 0);
    });
    // "&Hızlı Güncelle": KayitID is the pre-declaration.
    WindowRegistry::setOpener(PreDeclWindows::QuickUpdate, [](QWidget *owner) {
        TfrmPDQuickUpdate w(DM1->KayitID, owner);
        w.exec();
    });
    // "Özet &Bey.Bilgilerini  Kopyala": the pre-declaration of AQVLQ_PreDeclaration.
    WindowRegistry::setOpener(PreDeclWindows::RegistrationCopy, [](QWidget *owner) {
        TfrmPreDeclarationCopy w(preDeclarationHeader().integer(QStringLiteral("PreDeclarationID")), owner);
        w.exec();
    });
    // "A.K.": the focused line of AQVLQ_PreDeclarationLine is the source.
    WindowRegistry::setOpener(PreDeclWindows::FieldCopy, [](QWidget *owner) {
        Dataset &l = lines();
        if (!l.isOpen() || l.currentRow() < 0)
            return;
        TfrmAlanKopyala w(l, preDeclarationHeader().integer(QStringLiteral("PreDeclarationID")), owner);
        w.exec();
    });
}
