#pragma once
// The reference-area query: the registered declaration items behind the
// pre-declaration lines, found by a surveillance certificate number, BTB
// form numbers, or document codes and references of the items.

#include "core/db/sqlparts.h"

#include <QDate>

namespace RasSorgu {

enum class Sekme { Gozetim, Btb, Belge };

struct Kriter {
    QDate baslangic, bitis;
    QString rejimKodlari; // memo
    QString parcaKodlari; // memo
    Sekme sekme = Sekme::Gozetim;
    QString gozetimNo;
    QString btbFormlari;       // memo; LIKE patterns
    QString belgeKodlari;      // memo
    QString belgeReferanslari; // memo
};

// The refusal of a search that lacks its reference, empty when it may run.
QString kontrol(const Kriter &k);
BuiltQuery sorgu(const Kriter &k);

} // namespace RasSorgu
