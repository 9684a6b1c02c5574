/*
 * Covers the life of a licence row: yukle imports it under an upload id, liste finds it,
 * sureSonuGelenleriKapat closes it, and yuklemeyiSil removes it by that same upload id. kullanim
 * and genelKullanim match licences to declaration items by document code, document number, tariff
 * code and unit. The search functions only build statements; the import, the closing and the
 * deletion work on the database passed in.
 */
#include "reports/royaltilisans.h"

#include "core/fonksiyonlar.h"

namespace RoyaltiLisans {

BuiltQuery liste(const Kriter &k)
{
    SqlWhere w;
    // Any value other than 1 or 2 adds no condition, so open and closed licences are both listed.
    if (k.acikKapali == 1)
        w.add(QStringLiteral("ISIBITTI = 0"));
    else if (k.acikKapali == 2)
        w.add(QStringLiteral("ISIBITTI = 1"));
    if (!k.gtip.isEmpty())
        w.add(SqlParts::startsWith(QStringLiteral("GTIP"), k.gtip));
    if (!k.tpsBelgeNo.isEmpty())
        w.add(SqlParts::startsWith(QStringLiteral("TPSBELGENO"), k.tpsBelgeNo));
    if (!k.firmaReferans.isEmpty())
        w.add(SqlCondition{QStringLiteral("FIRMAREFERANSKODU = ?"), {k.firmaReferans}});
    // The one day is passed as both ends of the range, so the date goes through the same range
    // helper as the other reports.
    if (k.sureSonuVar)
        w.add(TarihAraligiSql(QStringLiteral("SURESONU"), k.sureSonu, k.sureSonu));
    if (!k.yuklemeGuid.isEmpty())
        w.add(SqlCondition{QStringLiteral("YUKLEMEGUID = ?"), {k.yuklemeGuid}});
    const SqlCondition c = w.joined();
    BuiltQuery q;
    q.sql = QStringLiteral("SELECT * FROM VLQ_RoyaltiLisans WITH(NOLOCK)");
    // With no criterion set there is no WHERE at all, and the whole table is listed.
    if (!c.isEmpty())
        q.sql += QStringLiteral(" WHERE ") + c.sql;
    q.binds = c.binds;
    return q;
}

Import::ColumnMap kolonlar(const Yukleme &y)
{
    Import::ColumnMap m;
    m.table = QStringLiteral("VLQ_RoyaltiLisans");
    // The licence is looked up by its trimmed codes and stored as looked up,
    // so that the next import of the same sheet finds it again.
    m.columns = {
        Import::key(QStringLiteral("FIRMAREFERANSKODU")).trimmed(),
        Import::key(QStringLiteral("GTIP")).trimmed(),
        Import::text(QStringLiteral("PARCATANIMI")),
        Import::text(QStringLiteral("BELGEKODU")),
        Import::key(QStringLiteral("TPSBELGENO")),
        Import::date(QStringLiteral("BELGETARIHI")).keepWhenBlank().invalid(Import::OnInvalid::StopImport),
        Import::key(QStringLiteral("MIKTARBIRIMI")),
        Import::number(QStringLiteral("TUTAR")).invalid(Import::OnInvalid::StopImport),
        Import::text(QStringLiteral("DOVIZ")),
        Import::date(QStringLiteral("SURESONU")).keepWhenBlank().invalid(Import::OnInvalid::StopImport),
    };
    // The open mark is written on insert alone, so importing a sheet again does not reopen a
    // licence that was closed meanwhile. The upload id is stamped on updates as well: an updated
    // licence moves to the newest upload, and yuklemeyiSil with that id deletes it too.
    m.stamps = {
        {QStringLiteral("ISIBITTI"), 0, Import::Stamp::When::OnInsert},
        {QStringLiteral("YUKLEMEZAMANI"), y.zaman, Import::Stamp::When::Always},
        {QStringLiteral("YUKLEYENKULLANICI"), y.kullanici, Import::Stamp::When::Always},
        {QStringLiteral("YUKLEMEGUID"), y.guid, Import::Stamp::When::Always},
    };
    m.firstBy = QStringLiteral("ROYALTILISANSID");
    // The indexes count from 0 in the order of m.columns: 1 is GTIP, 6 is MIKTARBIRIMI and 4 is
    // TPSBELGENO. Moving a column means changing them here. A row with fewer cells reads as empty
    // beyond its end and is refused instead of being read out of range.
    m.accept = [](const SheetRow &row) {
        auto cell = [&](int i) { return i < row.cells.size() ? row.cells[i] : QString(); };
        return !cell(1).isEmpty() && !cell(6).isEmpty() && !cell(4).isEmpty();
    };
    return m;
}

Import::Result yukle(Database &db, const QString &file, int firstRow, bool deleteFirst, const Yukleme &y,
                     const Import::ProgressFn &progress)
{
    Import::SheetSource source(file);
    Import::Options o;
    o.firstRow = firstRow;
    o.emptyRunLimit = 8;
    o.deleteFirst = deleteFirst;
    return Import::run(db, kolonlar(y), source, o, progress);
}

int sureSonuGelenleriKapat(Database &db, const QList<int> &ids, const QDate &day)
{
    if (ids.isEmpty())
        return 0;
    TransactionGuard tx(db);
    int closed = 0;
    // The ids go out in blocks of 1000 to keep the IN list bounded: 2500 ids make three updates of
    // 1000, 1000 and 500. The commit comes after the last block, so the blocks take effect
    // together.
    for (qsizetype from = 0; from < ids.size(); from += 1000) {
        QStringList list;
        for (qsizetype i = from; i < ids.size() && i < from + 1000; ++i)
            list << QString::number(ids[i]);
        // The limit is the start of the following day, so the day itself is included whatever time
        // is stored: for 31.03.2024 the test is SURESONU < 2024-04-01 00:00:00. Licences already
        // closed do not match and are not counted.
        closed += db.execute(QStringLiteral("UPDATE VLQ_RoyaltiLisans SET ISIBITTI = 1 WHERE ROYALTILISANSID IN (%1) "
                                            "AND (ISIBITTI = 0 OR ISIBITTI IS NULL) AND SURESONU IS NOT NULL "
                                            "AND SURESONU < {ts '%2 00:00:00'}")
                                 .arg(list.join(u','), day.addDays(1).toString(QStringLiteral("yyyy-MM-dd"))));
    }
    tx.commit();
    return closed;
}

int yuklemeyiSil(Database &db, const QString &guid)
{
    return db.execute(QStringLiteral("DELETE FROM VLQ_RoyaltiLisans WHERE YUKLEMEGUID = ?"), Binds{guid});
}

namespace {
// Relies on the aliases B for BELGELER, K for KALEMLER and D for DOSYALAR, which both statements
// below must keep.
const QString UseColumns = QStringLiteral(
    "B.BELGEID, B.BELGEKODU, B.BELGEADI, B.REFERANSI, B.TAMAMLAMATARIHI, K.KALEMSIRANO, K.GTIP, K.OLCUBIRIMI31, "
    "K.MIKTAR31, K.FATURATUTARI, K.FATURADK, D.TESCILNO, D.TESCILTARIHI, D.BEYANTURU, D.REJIMKODU");
}

// The four values must stay in the order of the ? marks. All are compared for equality, so an
// empty argument does not mean "any".
BuiltQuery kullanim(const QString &belgeKodu, const QString &belgeNo, const QString &gtip, const QString &olcuBirimi)
{
    return {QStringLiteral("SELECT ") + UseColumns
                + QStringLiteral(" FROM BELGELER AS B WITH(NOLOCK) JOIN KALEMLER AS K WITH(NOLOCK) ON K.KALEMID = B.KALEMID "
                                 "JOIN DOSYALAR AS D WITH(NOLOCK) ON D.DOSYAID = K.DOSYAID "
                                 "WHERE B.BELGEKODU = ? AND B.REFERANSI = ? AND K.GTIP = ? AND K.OLCUBIRIMI31 = ? "
                                 "ORDER BY D.TESCILTARIHI, D.TESCILNO, K.KALEMSIRANO"),
            {belgeKodu, belgeNo, gtip, olcuBirimi}};
}

// The joins are inner: a licence used in three items gives three rows, and one without a matching
// document gives none. TESCILNO <> '' also drops NULL, leaving registered declarations. The
// licence's tariff code is renamed RLGTIP because the shared columns already bring K.GTIP.
BuiltQuery genelKullanim(int isiBitti)
{
    QString sql = QStringLiteral("SELECT RL.ROYALTILISANSID, RL.FIRMAREFERANSKODU, RL.GTIP AS RLGTIP, RL.PARCATANIMI, RL.TUTAR, "
                                 "RL.DOVIZ, ")
        + UseColumns
        + QStringLiteral(" FROM VLQ_RoyaltiLisans AS RL WITH(NOLOCK) "
                         "JOIN BELGELER AS B WITH(NOLOCK) ON B.BELGEKODU = RL.BELGEKODU AND B.REFERANSI = RL.TPSBELGENO "
                         "JOIN KALEMLER AS K WITH(NOLOCK) ON K.KALEMID = B.KALEMID AND K.GTIP = RL.GTIP "
                         "AND K.OLCUBIRIMI31 = RL.MIKTARBIRIMI "
                         "JOIN DOSYALAR AS D WITH(NOLOCK) ON D.DOSYAID = K.DOSYAID WHERE D.TESCILNO <> ''");
    if (isiBitti == 1)
        sql += QStringLiteral(" AND ISIBITTI = 0");
    else if (isiBitti == 2)
        sql += QStringLiteral(" AND ISIBITTI = 1");
    sql += QStringLiteral(" ORDER BY RL.GTIP,RL.TPSBELGENO,D.TESCILTARIHI,D.TESCILNO,K.KALEMSIRANO");
    return {sql, {}};
}

} // namespace RoyaltiLisans
