#pragma once
// The general process query: one row per pre-declaration line with its
// invoice line and invoice, job order, declaration file and item with their
// parties, offices and countries, the service invoice, the receipt and the
// approved answer's rates, by registration date and kind or procedure codes,
// part, tariff codes, bills of lading, invoice numbers or registration number.

#include "core/db/database.h"
#include "core/db/sqlparts.h"
#include "reports/reportmodel.h"

#include <QDate>
#include <memory>

class CalcProvider;

namespace GenelIslem {

enum class Tur { ImTrim, An, Ithalat, Ihracat, Serbest };

struct Kriter {
    QDate baslangic, bitis;
    Tur tur = Tur::ImTrim;
    QString rejimKodlari; // memo, "Serbest Rejim Belirle"
    QString parcaKodu;
    QString gtipler;      // memo
    QString plakalar;     // memo
    QString faturaNolari; // memo
    QString tescilNo;
    int siralama = 0;     // 0 "Byn.No + Kal.Sıra No", 1 "Parça Kod+ Byn.No+ Kal.Sıra No"
    int tarihFormati = 0; // 0 "YYYYAAGG" (112), 1 "GG.AA.YYYY" (104)
};

// The memo holding only "x" is emptied; the free procedure choice with no
// code is refused: the refusal, or empty when the search may run.
QString kontrol(Kriter &k);
BuiltQuery sorgu(const Kriter &k, Dialect d);
// The grid's columns: the statement's, under their captions, with the kind
// of their source, and the two calculated ones.
QList<ReportColumn> kolonlar();
// Whether the engine and chassis numbers are shown for these criteria.
bool motorSasiGoster(const Kriter &k);
// The export name's prefix of the kind.
QString dosyaOneki(Tur t);

// A date column as text of at most 10 characters in the chosen style.
QString tarihMetni(Dialect d, const QString &expression, int style);

// menseUlkeAdiStr and ob_cpcCodeStr.
std::shared_ptr<CalcProvider> hesaplananlar();

// Makes sure the declaration product's invoicing tables exist (the window
// runs it when it opens).
void faturaTablolariniHazirla(Database &db);

} // namespace GenelIslem
