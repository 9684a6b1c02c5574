/*
 * Limits waiting at two levels, by a SET statement for the session and by an ODBC attribute on a
 * single statement, and words the resulting errors for the user. statementTimeout() picks the
 * seconds, setQueryTimeout() applies them through Qt's native handle, and timeoutText() recognises
 * either limit in the QSqlError.
 */
#include "core/db/sqlserver.h"

#include <QSqlQuery>
#include <QSqlResult>

#ifdef VALDREST_HAVE_ODBC
#ifdef Q_OS_WIN
#include <windows.h>
#endif
#include <sql.h>
#include <sqlext.h>
#endif

QStringList SqlServer::sessionStatements()
{
    // Milliseconds: a statement blocked by another session's lock fails
    // after the command time-out at the latest, whatever its driver does.
    return {QStringLiteral("SET LOCK_TIMEOUT %1").arg(CommandTimeout * 1000)};
}

// Zero or less gives 120 seconds, so ODBC's 0, which means no limit, does not come out of here.
int SqlServer::statementTimeout(int requestedSeconds)
{
    return requestedSeconds > 0 ? requestedSeconds : CommandTimeout;
}

bool SqlServer::setQueryTimeout(QSqlQuery &q, int seconds)
{
#ifdef VALDREST_HAVE_ODBC
    if (!q.result())
        return false;
    const QVariant h = q.result()->handle();
    // The variant must hold a pointer-type handle before its storage is read as one below.
    if (!h.isValid() || (qstrcmp(h.typeName(), "SQLHANDLE") != 0 && h.metaType() != QMetaType::fromType<void *>()))
        return false;
    SQLHANDLE stmt = *static_cast<SQLHANDLE const *>(h.constData());
    if (!stmt)
        return false;
    // ODBC takes this integer in the pointer argument itself, so the seconds are cast and not
    // passed by address.
    const SQLRETURN r = SQLSetStmtAttr(stmt, SQL_ATTR_QUERY_TIMEOUT,
                                       reinterpret_cast<SQLPOINTER>(static_cast<SQLULEN>(seconds)), SQL_IS_UINTEGER);
    return SQL_SUCCEEDED(r);
#else
    Q_UNUSED(q)
    Q_UNUSED(seconds)
    return false;
#endif
}

QString SqlServer::timeoutText(const QSqlError &e, int seconds)
{
    const QString text = e.databaseText() + u'\n' + e.driverText();
    const bool lockTimeout = e.nativeErrorCode() == u"1222"
        || text.contains(QStringLiteral("Lock request time out"), Qt::CaseInsensitive);
    const bool queryTimeout = e.nativeErrorCode().contains(QStringLiteral("HYT00"))
        || text.contains(QStringLiteral("HYT00"))
        || text.contains(QStringLiteral("timeout expired"), Qt::CaseInsensitive)
        || text.contains(QStringLiteral("query timeout"), Qt::CaseInsensitive);
    if (!lockTimeout && !queryTimeout)
        return {};
    QString own = e.databaseText().trimmed();
    if (own.isEmpty())
        own = e.driverText().trimmed();
    // The driver's text goes in last, so a %1 inside it is not taken for a place mark.
    return QStringLiteral("HATA: Veritabanı komutu %1 saniyede tamamlanamadı ve durduruldu. Kullanılan kayıtlar "
                          "başka bir kullanıcının işlemi tarafından kilitli olabilir; biraz sonra yeniden deneyiniz.\n%2")
        .arg(seconds)
        .arg(own);
}
