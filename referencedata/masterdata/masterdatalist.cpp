/*
 * Turns the typed search criteria into one SQL condition with bound values and runs the parts list
 * with it. where() only builds text and binds; open() appends them to the SELECT and reopens the
 * caller's dataset. The other functions count and delete rows of the same table, decide who may
 * delete, and supply file names and captions. The deletions do not check rights themselves, so a
 * caller has to ask first.
 */
#include "referencedata/masterdata/masterdatalist.h"

#include "core/fonksiyonlar_db.h"
#include "core/turkish.h"

namespace MasterDataList {

const QString MsgDateInvalid =
    QStringLiteral("Ekleme Tarihi alanı geçersiz bir tarih! Bu alandan sorgulama yapılamaz.");
const QString MsgNoGtipAdminOnly =
    QStringLiteral("HATA: Bu bölümü kullanabilmeniz için YÖNETİCİ yetkisine sahip olmanız gerekir!");
const QString MsgNothingToDelete = QStringLiteral("Silinecek kayıt bulunamadı!");
const QString MsgUploadFullRightsOnly = QStringLiteral("Bu işlem sadece TAM YETKİLİ kullanıcılar tarafından yapılabilir!");
const QString MsgEmptyCode = QStringLiteral("HATA: Parça Kodu boş olamaz!");

// Blank criteria add nothing, so an untouched search gives an empty condition, which open() treats
// as the whole list.
SqlCondition where(const Criteria &c, bool *dateInvalid)
{
    if (dateInvalid)
        *dateInvalid = false;
    SqlWhere w;
    auto starts = [&](const char *column, const QString &typed) {
        if (!typed.isEmpty())
            w.add(SqlParts::startsWith(QString::fromLatin1(column), typed));
    };
    // The brackets hold the OR together once the conditions are joined with AND, which binds
    // tighter in SQL. The binds follow the order of the placeholders, a before b.
    auto startsEither = [&](const char *a, const char *b, const QString &typed) {
        if (typed.isEmpty())
            return;
        const SqlCondition x = SqlParts::startsWith(QString::fromLatin1(a), typed);
        const SqlCondition y = SqlParts::startsWith(QString::fromLatin1(b), typed);
        w.add(SqlCondition{u'(' + x.sql + QStringLiteral(" OR ") + y.sql + u')', x.binds + y.binds});
    };
    starts("PARCAKODU", c.parcaKodu);
    starts("PARCATANIMIORJ", c.tanimOrj);
    starts("PARCATANIMITR", c.tanimTr);
    starts("GTIP", c.gtip);
    starts("TICARITANIMI", c.ticariTanim);
    starts("KUNDENMATERIAL", c.kunden);
    starts("GOZETIMBELGESINO", c.gozetimNo);
    starts("TAREKSNO", c.tareksNo);
    startsEither("SATIRKODU", "SATIRKODU2", c.satirKodu);
    startsEither("DIIBISMI", "DIIBISMI2", c.diibIsmi);
    if (!c.yuklemeGuid.isEmpty())
        w.add(SqlCondition{QStringLiteral("YUKLEMEGUID = ?"), {c.yuklemeGuid}});
    if (!c.eklemeTarihi.trimmed().isEmpty()) {
        const QDate d = TrFormat::parseDate(c.eklemeTarihi);
        // The same day is passed as both ends, so 05.03.2024 asks for that one day.
        if (d.isValid())
            w.add(SqlParts::dateRange(QStringLiteral("EKLEMETARIH"), d, d));
        else if (dateInvalid)
            *dateInvalid = true;
    }
    // NULL has to be asked for explicitly among the blank ones; for the filled ones <> '' is
    // enough, because a comparison with NULL is never true in SQL.
    if (c.beyanTipi == 1)
        w.add(QStringLiteral("(IHRBEYANTIPI IS NULL OR IHRBEYANTIPI = '')"));
    else if (c.beyanTipi == 2)
        w.add(QStringLiteral("IHRBEYANTIPI <> ''"));
    return w.joined();
}

void open(Dataset &parts, const SqlCondition &where, const QString &orderBy, bool descending)
{
    QString sql = QStringLiteral("SELECT * FROM VLQ_MasterData WITH(NOLOCK)");
    if (!where.isEmpty())
        sql += QStringLiteral(" WHERE ") + where.sql;
    // A column name cannot be bound like a value, so it is checked before it enters the text. The
    // exception leaves before close(), so the list shown so far stays open.
    if (!orderBy.isEmpty()) {
        if (!SqlAdiGecerli(orderBy))
            throw DbError(QStringLiteral("HATA: Geçersiz alan adı: %1").arg(orderBy));
        sql += QStringLiteral(" ORDER BY ") + orderBy + (descending ? QStringLiteral(" DESC") : QString());
    }
    parts.close();
    parts.setSql(sql);
    parts.open(where.binds);
}

int countWithoutGtip(Database &db)
{
    return db.scalar(QStringLiteral("SELECT COUNT(*) FROM VLQ_MasterData WHERE GTIP = ''")).toInt();
}

// Uses the same condition as countWithoutGtip(), so the count announces what this removes while
// the table is unchanged.
int deleteWithoutGtip(Database &db)
{
    return db.execute(QStringLiteral("DELETE FROM VLQ_MasterData WHERE GTIP = ''"));
}

int deleteUpload(Database &db, const QString &uploadId)
{
    return db.execute(QStringLiteral("DELETE FROM VLQ_MasterData WHERE YUKLEMEGUID = ?"), {uploadId});
}

QString exportFileName(const QDate &today)
{
    return QStringLiteral("MasterData_") + TrFormat::date(today) + QStringLiteral(".xlsx");
}

bool mayDeleteWithoutGtip(int superKullanici)
{
    return superKullanici == 1;
}

bool mayDeleteUpload(int superKullanici)
{
    return superKullanici == 1;
}

const Template &exporterDeclarationTemplate()
{
    static const Template t{QStringLiteral("İhracatçı Beyan Listesi.xlsx"), QStringLiteral("İhracatçı Beyan Bilgileri"),
                            QStringLiteral("Parça Kodu;Beyan Tipi;Beyan No;Beyan Tarihi;")};
    return t;
}

const Template &surveillanceTemplate()
{
    static const Template t{QStringLiteral("Gözetim Belgesi Listesi.xlsx"), QStringLiteral("Gözetim Belgesi Bilgileri"),
                            QStringLiteral("Parça Kodu;Gözetim Belgesi No;Gözetim Belgesi Tarihi;Gözetim Grubu;")};
    return t;
}

} // namespace MasterDataList
