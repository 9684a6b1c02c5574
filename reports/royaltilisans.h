#pragma once
// The royalty licence list (VLQ_RoyaltiLisans): its search, its import from
// a spreadsheet (one upload id per import, the old list optionally deleted
// first, all in one transaction), the closing of expired licences, the
// deletion of an upload, and where the declaration product used a licence.

#include "core/db/database.h"
#include "core/db/sqlparts.h"
#include "core/import/import.h"

#include <QDate>
#include <QDateTime>

namespace RoyaltiLisans {

// " Açık / Kapalı ": 0 "Tümü", 1 "Sadece açıklar", 2 "Sadece kapalılar".
struct Kriter {
    int acikKapali = 1;
    QString gtip;          // starts with
    QString tpsBelgeNo;    // starts with
    QString firmaReferans; // equal
    bool sureSonuVar = false;
    QDate sureSonu;
    QString yuklemeGuid;   // the upload asked for from the pop-up menu
};
BuiltQuery liste(const Kriter &k);

// The upload's constant columns.
struct Yukleme {
    QString guid;       // 32 hexadecimal digits
    QDateTime zaman;
    int kullanici = 0;
};
// Columns 1 to 10: firm reference, tariff code, part description, document
// code, TPS number, document date, unit, amount, currency, end of validity.
// A row is written only with a tariff code, a unit and a TPS number; the
// licence with the same tariff code, firm reference, unit and TPS number is
// updated (the first one), else a new one is written. A date or an amount
// that does not read stops the import and nothing changes.
Import::ColumnMap kolonlar(const Yukleme &y);
Import::Result yukle(Database &db, const QString &file, int firstRow, bool deleteFirst, const Yukleme &y,
                     const Import::ProgressFn &progress = {});

// The open licences among the ids whose end of validity is set and not
// after the day are closed; returns how many.
int sureSonuGelenleriKapat(Database &db, const QList<int> &ids, const QDate &day);
// Deletes every licence of an upload; returns how many.
int yuklemeyiSil(Database &db, const QString &guid);

// The declaration product's documents, items and files that used a licence.
BuiltQuery kullanim(const QString &belgeKodu, const QString &belgeNo, const QString &gtip, const QString &olcuBirimi);
// Every licence with its uses; isiBitti 0 all, 1 open only, 2 closed only.
BuiltQuery genelKullanim(int isiBitti);

} // namespace RoyaltiLisans
