#pragma once
// Data extraction: for registered declarations linked to a pre-declaration,
// the statistical value in dollars of every item or the guarantees of every
// declaration.

#include "core/db/sqlparts.h"
#include "core/money.h"

#include <QDate>
#include <memory>

class CalcProvider;

namespace VeriCikart {

struct Kriter {
    QDate baslangic, bitis;
    bool ithalat = true, ihracat = true, antrepo = true, transit = true;
};
// "AND (D.BEYANTURU = 'IM' OR ...)" of the checked kinds; empty when none is.
QString turKosulu(const Kriter &k);
BuiltQuery kalemler(const Kriter &k);
BuiltQuery teminatlar(const Kriter &k);

// The guarantee computed from the tied taxes for the global and transit
// guarantee types, else the guarantee's own total.
Money hesaplanmisTeminat(const QString &type, Money tiedTaxes, double percent, double rate, Money total);

// RAPORKIYMET and USDKUR of the item list; the dollar rates of the
// registration days are read once for the whole list.
std::shared_ptr<CalcProvider> kalemHesaplari();
// HESAPLANMISTOPLAMTEMINATTUTARI of the guarantee list.
std::shared_ptr<CalcProvider> teminatHesaplari();

} // namespace VeriCikart
