#include "core/db/sqlitebind.h"

#include <QDateTime>
#include <QUuid>
#include <sqlite3.h>

namespace SqliteBind {

bool isDriverNull(const QVariant &v)
{
    if (v.isNull())
        return true;
    switch (v.typeId()) {
    case QMetaType::QString:
        return static_cast<const QString *>(v.constData())->isNull();
    case QMetaType::QByteArray:
        return static_cast<const QByteArray *>(v.constData())->isNull();
    case QMetaType::QDateTime:
        return !static_cast<const QDateTime *>(v.constData())->isValid();
    case QMetaType::QDate:
        return !static_cast<const QDate *>(v.constData())->isValid();
    case QMetaType::QTime:
        return !static_cast<const QTime *>(v.constData())->isValid();
    case QMetaType::QUuid:
        return static_cast<const QUuid *>(v.constData())->isNull();
    default:
        return false;
    }
}

int bindAsDriver(sqlite3_stmt *st, int at, const QVariant &v)
{
    if (isDriverNull(v))
        return sqlite3_bind_null(st, at);
    switch (v.typeId()) {
    case QMetaType::QByteArray: {
        const QByteArray &b = *static_cast<const QByteArray *>(v.constData());
        return sqlite3_bind_blob(st, at, b.constData(), int(b.size()), SQLITE_STATIC);
    }
    case QMetaType::Int:
    case QMetaType::Bool:
        return sqlite3_bind_int(st, at, v.toInt());
    case QMetaType::Double:
        return sqlite3_bind_double(st, at, *static_cast<const double *>(v.constData()));
    case QMetaType::UInt:
    case QMetaType::LongLong:
        return sqlite3_bind_int64(st, at, v.toLongLong());
    case QMetaType::QString: {
        const QString &t = *static_cast<const QString *>(v.constData());
        return sqlite3_bind_text16(st, at, t.utf16(), int(t.size() * sizeof(QChar)), SQLITE_STATIC);
    }
    default: {
        QString t;
        if (v.typeId() == QMetaType::QDateTime)
            t = v.toDateTime().toString(Qt::ISODateWithMs);
        else if (v.typeId() == QMetaType::QTime)
            t = v.toTime().toString(QStringLiteral("hh:mm:ss.zzz"));
        else
            t = v.toString();
        return sqlite3_bind_text16(st, at, t.utf16(), int(t.size() * sizeof(QChar)), SQLITE_TRANSIENT);
    }
    }
}

} // namespace SqliteBind
