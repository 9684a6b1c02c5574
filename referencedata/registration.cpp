/*
 * Fills the window registry with openers keyed by window class; an opener builds its window on the
 * stack, runs it modally and destroys it when the dialog returns. The fixed windows go through one
 * template, while the code tables share one class and differ by the definition they are given.
 */
#include "referencedata/registration.h"

#include "core/entry/entrydialog.h"
#include "core/windows/windowregistry.h"
#include "referencedata/codetables/formKodTablosu.h"
#include "referencedata/basket/formSepetData.h"
#include "referencedata/formAbout.h"
#include "referencedata/masterdata/formMasterData.h"
#include "referencedata/settings/formSabitler.h"
#include "referencedata/vendors/formMasrafSatici.h"

namespace {
template <typename Window>
void registerWindow(const QString &windowClass)
{
    WindowRegistry::setOpener(windowClass, [](QWidget *owner) {
        Window w(owner);
        EntryDialog::execModal(w);
    });
}
} // namespace

void registerReferenceDataWindows()
{
    registerWindow<TfrmAbout>(QStringLiteral("TfrmAbout"));
    registerWindow<TfrmMasrafSatici>(QStringLiteral("TfrmMasrafSatici"));
    registerWindow<TfrmSabitler>(QStringLiteral("TfrmSabitler"));
    registerWindow<TfrmMasterData>(QStringLiteral("TfrmMasterData"));
    registerWindow<TfrmSepetData>(QStringLiteral("TfrmSepetData"));
    for (const CodeTableDef &def : CodeTables::all()) {
        // The opener outlives this loop, so it keeps the definition's address; the definition must
        // live as long.
        const CodeTableDef *d = &def;
        WindowRegistry::setOpener(def.listClass, [d](QWidget *owner) {
            TfrmKodTablosu w(*d, owner);
            EntryDialog::execModal(w);
        });
    }
}
