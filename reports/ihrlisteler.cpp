/*
 * Builds the search statements and the sheet imports of two tables. A search adds a condition only
 * for a filled criterion and carries the values as binds beside the text. An import pairs a sheet
 * with the column map from kolonlar and hands both to Import::run, so the rules for matching,
 * stamping and refusing rows are set in the map.
 */
#include "reports/ihrlisteler.h"

namespace IhrBeyanListesi {

BuiltQuery liste(const Kriter &k)
{
    SqlWhere w;
    if (!k.tamamlananlar)
        w.add(QStringLiteral("ISIBITTI = 0"));
    if (!k.irsaliyeNo.isEmpty())
        w.add(SqlParts::startsWith(QStringLiteral("IRSALIYENO"), k.irsaliyeNo));
    if (!k.parcaNo.isEmpty())
        w.add(SqlParts::startsWith(QStringLiteral("PARCANO"), k.parcaNo));
    if (!k.beyanNo.isEmpty())
        w.add(SqlParts::startsWith(QStringLiteral("IHRBEYANNO"), k.beyanNo));
    // The binds are taken from the same joined condition as the text, which keeps values and
    // placeholders in step.
    const SqlCondition c = w.joined();
    BuiltQuery q{QStringLiteral("SELECT * FROM VLQ_IhrBeyan WITH(NOLOCK)"), c.binds};
    if (!c.isEmpty())
        q.sql += QStringLiteral(" WHERE ") + c.sql;
    return q;
}

Import::ColumnMap kolonlar(const QDateTime &now)
{
    Import::ColumnMap m;
    m.table = QStringLiteral("VLQ_IhrBeyan");
    // The order of the entries is the order of the sheet's columns, so a new entry belongs at its
    // column's place.
    m.columns = {
        Import::key(QStringLiteral("IRSALIYENO")).trimmed(),
        Import::key(QStringLiteral("PARCANO")),
        Import::text(QStringLiteral("IHRBEYANTIPI")),
        Import::text(QStringLiteral("IHRBEYANNO")),
        Import::date(QStringLiteral("IHRBEYANTARIHI")).invalid(Import::OnInvalid::StopImport),
        Import::text(QStringLiteral("ACIKLAMA")),
    };
    // The finished mark is set only on new rows, since writing it on an update would reopen
    // completed work. The load time is written on both.
    m.stamps = {{QStringLiteral("ISIBITTI"), 0, Import::Stamp::When::OnInsert},
                {QStringLiteral("YUKLEMEZAMANI"), now, Import::Stamp::When::Always}};
    m.firstBy = QStringLiteral("IHRBEYANID");
    // The size is tested first because a short row may not have a second cell to read.
    m.accept = [](const SheetRow &row) {
        return row.cells.size() > 1 && !row.cells[0].isEmpty() && !row.cells[1].isEmpty();
    };
    return m;
}

Import::Result yukle(Database &db, const QString &file, int firstRow, bool deleteFirst, const QDateTime &now,
                     const Import::ProgressFn &progress)
{
    Import::SheetSource source(file);
    Import::Options o;
    o.firstRow = firstRow;
    o.emptyRunLimit = 8;
    o.deleteFirst = deleteFirst;
    return Import::run(db, kolonlar(now), source, o, progress);
}

} // namespace IhrBeyanListesi

namespace IhracatKontrolListesi {

BuiltQuery liste(const QString &parcaKodu)
{
    // Without a part code the statement keeps no condition and lists the whole table.
    BuiltQuery q{QStringLiteral("SELECT * FROM VLQ_IhrKontrol WITH(NOLOCK)"), {}};
    if (!parcaKodu.isEmpty()) {
        const SqlCondition c = SqlParts::startsWith(QStringLiteral("PARCAKODU"), parcaKodu);
        q.sql += QStringLiteral(" WHERE ") + c.sql;
        q.binds = c.binds;
    }
    return q;
}

QString YildizTemizle(const QString &GelenStr, bool Temizlenecek)
{
    if (!Temizlenecek)
        return GelenStr;
    QString out = GelenStr;
    out.remove(u'*');
    return out;
}

Import::ColumnMap kolonlar(bool yildizTemizle)
{
    Import::ColumnMap m;
    m.table = QStringLiteral("VLQ_IhrKontrol");
    m.columns = {
        Import::key(QStringLiteral("PARCAKODU")).with([yildizTemizle](const QString &t) {
            return YildizTemizle(t, yildizTemizle).trimmed();
        }),
        Import::text(QStringLiteral("PARCATANIMI")),
    };
    m.firstBy = QStringLiteral("IHRKONTROLID");
    return m;
}

Import::Result yukle(Database &db, const QString &file, int firstRow, bool deleteFirst, bool yildizTemizle,
                     const Import::ProgressFn &progress)
{
    Import::SheetSource source(file);
    Import::Options o;
    o.firstRow = firstRow;
    o.emptyRunLimit = 8;
    o.deleteFirst = deleteFirst;
    return Import::run(db, kolonlar(yildizTemizle), source, o, progress);
}

} // namespace IhracatKontrolListesi
