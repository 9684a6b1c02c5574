#pragma once
// The performance report: for each pre-declaration whose broker-fee message
// was sent, the time from its creation to that message, beside the average
// of the period, marked as a good or a weak performance.

#include "core/db/database.h"
#include "core/db/sqlparts.h"

#include <QDate>
#include <memory>
#include <optional>

class CalcProvider;

namespace PerfRapor {

// "ANTREPO", "İTHALAT (IM)", "IHRACAT (EX)", "9999", "TÜMÜ".
const QStringList &tipler();
constexpr int Tumu = 4;

struct Kriter {
    QDate baslangic, bitis;
    int tip = Tumu;
};

// The statement of the average (all broker-fee messages of the period) and
// that of the list (only declarations with an approved answer).
BuiltQuery ortalamaSorgusu(const Kriter &k);
BuiltQuery raporSorgusu(const Kriter &k);
// The average elapsed time in days; none when the period has no rows.
std::optional<double> ortalama(Database &db, const Kriter &k);

// " <days> gün, <hh:mm:ss> saat" of an elapsed time in days.
QString harcananSure(double days);
// "Zayıf Performans" above the average, else "İyi Performans".
QString degerlendirme(double days, double average);

// preDeclarationNoStr, personelAdiStr, harcananZamanStr (days),
// harcananSureStr and avaragePlus against the average *average points to.
std::shared_ptr<CalcProvider> hesaplananlar(std::shared_ptr<double> average);

} // namespace PerfRapor
