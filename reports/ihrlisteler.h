#pragma once
// The two export lists users import and keep by hand: the exporter
// declarations (VLQ_IhrBeyan, by delivery note and part number) and the
// export-control list (VLQ_IhrKontrol, part codes).

#include "core/db/sqlparts.h"
#include "core/import/import.h"

#include <QDateTime>

namespace IhrBeyanListesi {

struct Kriter {
    QString irsaliyeNo; // starts with
    QString parcaNo;    // starts with
    QString beyanNo;    // starts with
    bool tamamlananlar = false; // "İşlemi tamamlananlarıda göster"
};
BuiltQuery liste(const Kriter &k);

// Columns 1 to 6: delivery note, part number, declaration type, number,
// date and remark. A row needs the delivery note and the part number; the
// first declaration with the same (trimmed) delivery note and part number is
// updated and keeps its "İşlem Tamam" mark, else one is added. A date that
// does not read stops the import and nothing changes.
Import::ColumnMap kolonlar(const QDateTime &now);
Import::Result yukle(Database &db, const QString &file, int firstRow, bool deleteFirst, const QDateTime &now,
                     const Import::ProgressFn &progress = {});

} // namespace IhrBeyanListesi

namespace IhracatKontrolListesi {

BuiltQuery liste(const QString &parcaKodu);
// The text without its '*' characters when asked.
QString YildizTemizle(const QString &GelenStr, bool Temizlenecek);
// Columns 1 and 2: part code and description; the part code's stars are
// removed when asked; the first row with the (trimmed) code is updated.
Import::ColumnMap kolonlar(bool yildizTemizle);
Import::Result yukle(Database &db, const QString &file, int firstRow, bool deleteFirst, bool yildizTemizle,
                     const Import::ProgressFn &progress = {});

} // namespace IhracatKontrolListesi
