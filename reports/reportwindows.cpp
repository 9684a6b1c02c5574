/*
 * Fills the window registry with openers keyed by window class name, so a caller can open a window
 * without including its header. An opener builds its dialog on the stack and blocks in exec until
 * the user closes it. registerWindows has to run before the first opening by name.
 */
#include "reports/reportwindows.h"

#include "core/windows/windowregistry.h"
#include "reports/formDIIBBakiyeRapor.h"
#include "reports/formEkliListe.h"
#include "reports/formFaturaRapor.h"
#include "reports/formGenelIslemSorgu.h"
#include "reports/formGrupNumaraSorgu.h"
#include "reports/formIhrListeler.h"
#include "reports/formParcaVergiRapor.h"
#include "reports/formPerfReport.h"
#include "reports/formRASSorgu.h"
#include "reports/formROBRapor.h"
#include "reports/formRoyaltiLisans.h"
#include "reports/formVeriCikart.h"

namespace Reports {

namespace {
template <typename W>
void modal(const char *windowClass)
{
    // The window object lives for one opening, so fields set in it are gone at the next.
    WindowRegistry::setOpener(QLatin1String(windowClass), [](QWidget *owner) {
        W w(owner);
        w.exec();
    });
}
} // namespace

void registerWindows()
{
    modal<TfrmGrupNumaraSorgu>("TfrmGrupNumaraSorgu");
    modal<TfrmGenelIslemSorgu>("TfrmGenelIslemSorgu");
    modal<TfrmPerfReport>("TfrmPerfReport");
    modal<TfrmRoyaltiLisans>("TfrmRoyaltiLisans");
    modal<TfrmIhracatKontrol>("TfrmIhracatKontrol");
    modal<TfrmIhrBeyan>("TfrmIhrBeyan");
    modal<TfrmParcaVergiRapor>("TfrmParcaVergiRapor");
    modal<TfrmRASSorgu>("TfrmRASSorgu");
    modal<TfrmFaturaRapor>("TfrmFaturaRapor");
    modal<TfrmVeriCikart>("TfrmVeriCikart");
    modal<TfrmDIIBBakiyeRapor>("TfrmDIIBBakiyeRapor");
    modal<TfrmEkliListe>("TfrmEkliListe");
    // The main window's general report (1, the default) or the report of the
    // pre-declaration current in AQVLQ_PreDeclaration (0).
    WindowRegistry::setOpenerWithArgs(QStringLiteral("TfrmROBRapor"), [](QWidget *owner, const QVariantMap &args) {
        TfrmROBRapor w(owner);
        // Set between construction and exec, so the value is in place before the window runs. Text
        // that is not a number becomes 0 through toInt, which selects the pre-declaration report.
        w.RaporCagriEkran = quint8(args.value(QStringLiteral("RaporCagriEkran"), 1).toInt());
        w.exec();
    });
}

} // namespace Reports
