#pragma once
// The two invoice lists of the report menu: invoices by the bank's payment
// group number ("Banka Ödeme Grup Numarasından Fatura Sorgulama") and the
// invoices of a date range ("Fatura Rapor").

#include "core/db/sqlparts.h"

#include <QDate>
#include <QString>

namespace FaturaSorgu {

struct GrupKriter {
    QString grupNolari; // the memo, one number per line
    QDate baslangic;
    QDate bitis;
    QString btbFormNo;
    bool sadeceGrupNoDolu = false;
    int siralama = 0; // 0 "Grup No + Plaka + Fatura No", 1 "Tarih Sırası"
};
// One row per invoice and seller or buyer partner; the numbers bound.
BuiltQuery grupNumara(const GrupKriter &k);
// The proposed export name: the memo's first line, "_", the date.
QString grupDosyaAdi(const QString &memo, const QDate &today);

struct RaporKriter {
    QDate baslangic;
    QDate bitis;
    int tip = 0; // 0 "Tümü", 1 "IM", 2 "EX"
};
BuiltQuery faturaRapor(const RaporKriter &k);

} // namespace FaturaSorgu
