#include "core/db/database.h"

#include "core/db/sqladapter.h"
#include "core/db/sqlitebind.h"
#include "core/db/sqlserver.h"
#include "core/ports/ownerfiles.h"

#include <QAtomicInt>
#include <QCoreApplication>
#include <QVarLengthArray>
#include <QFileInfo>
#include <QRegularExpression>
#include <QSqlDriver>
#include <QSqlError>
#include <QSqlRecord>
#include <QStringEncoder>
#include <cstring>
#include <sqlite3.h>
#include <vector>

namespace {
QAtomicInt connectionCounter;

QString errorText(const QSqlError &e)
{
    QString t = e.databaseText().trimmed();
    const QString d = e.driverText().trimmed();
    if (t.isEmpty())
        t = d;
    else if (!d.isEmpty() && !t.contains(d))
        t = d + u'\n' + t;
    return t.isEmpty() ? QStringLiteral("Bilinmeyen veritabanı hatası") : t;
}

// Without TZ the C library looks at the system's zone file again for every
// local date-time that is made (one file-system call per value read from a
// grid's date column); naming that same file once lets it keep the zone it
// loaded. A zone changed on the machine is seen at the next start.
void pinLocalZone()
{
    if (!qEnvironmentVariableIsSet("TZ"))
        qputenv("TZ", ":/etc/localtime");
}
} // namespace

Database::Database()
    : m_name(QStringLiteral("TovanDB_%1").arg(connectionCounter.fetchAndAddOrdered(1)))
{
    static const bool pinned = (pinLocalZone(), true);
    Q_UNUSED(pinned);
}

Database::~Database()
{
    close();
    QSqlDatabase::removeDatabase(m_name);
}

void Database::openSqlite(const QString &file)
{
    close();
    m_dialect = Dialect::Sqlite;
    // A new database file is owner-only from its first moment; SQLite gives
    // its journal files the database file's rights.
    if (!file.isEmpty() && !file.startsWith(u':') && !QFileInfo::exists(file))
        OwnerOnly::createFile(file);
    QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), m_name);
    db.setDatabaseName(file);
    db.setConnectOptions(QStringLiteral("QSQLITE_BUSY_TIMEOUT=10000"));
    if (!db.open())
        throw DbError(errorText(db.lastError()));
    const QVariant h = db.driver()->handle();
    if (h.isValid() && qstrcmp(h.typeName(), "sqlite3*") == 0) {
        if (sqlite3 *raw = *static_cast<sqlite3 *const *>(h.data())) {
            SqlAdapter::registerFunctions(raw);
            m_raw = raw;
        }
    }
    // A file that is not a database fails here, before anything is written.
    exec(QStringLiteral("PRAGMA foreign_keys = ON"));
    QSqlQuery q(db);
    if (!q.exec(QStringLiteral("PRAGMA journal_mode = WAL")))
        throw DbError(errorText(q.lastError()));
}

void Database::openOdbc(const QString &connectionString)
{
    close();
    m_dialect = Dialect::SqlServer;
    QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QODBC"), m_name);
    db.setDatabaseName(connectionString);
    db.setConnectOptions(QStringLiteral("SQL_ATTR_LOGIN_TIMEOUT=30;SQL_ATTR_CONNECTION_TIMEOUT=30"));
    if (!db.open())
        throw DbError(errorText(db.lastError()));
    for (const QString &statement : SqlServer::sessionStatements())
        exec(statement);
}

void Database::close()
{
    // The library closes a connection only once its statements are gone.
    finalizeStatements();
    m_raw = nullptr;
    if (!QSqlDatabase::contains(m_name))
        return;
    QSqlDatabase db = QSqlDatabase::database(m_name, false);
    if (db.isOpen())
        db.close();
    m_inTransaction = false;
}

bool Database::isOpen() const
{
    return QSqlDatabase::contains(m_name) && QSqlDatabase::database(m_name, false).isOpen();
}

QSqlDatabase Database::handle() const
{
    return QSqlDatabase::database(m_name, false);
}

sqlite3 *Database::sqliteHandle() const
{
    if (m_dialect != Dialect::Sqlite || !isOpen())
        return nullptr;
    const QVariant h = handle().driver()->handle();
    if (!h.isValid() || qstrcmp(h.typeName(), "sqlite3*") != 0)
        return nullptr;
    return *static_cast<sqlite3 *const *>(h.data());
}

QString Database::adapt(const QString &tsql) const
{
    if (m_dialect != Dialect::Sqlite)
        return tsql;
    // A long statement carries ids or values in its text and is seldom run
    // twice: it is adapted each time instead of being kept.
    if (tsql.size() > 4096)
        return SqlAdapter::toSqlite(tsql);
    const auto known = m_adapted.constFind(tsql);
    if (known != m_adapted.cend())
        return *known;
    if (m_adapted.size() >= 512)
        m_adapted.clear();
    return *m_adapted.insert(tsql, SqlAdapter::toSqlite(tsql));
}

QString Database::dateTimeText(const QDateTime &dt)
{
    // Written digit by digit: the format parser costs some ten thousand
    // instructions per value, and many-row inserts bind a date on every row.
    // Years of other widths and invalid values keep the parser's text.
    const QDate d = dt.isValid() ? dt.date() : QDate();
    const int y = d.isValid() ? d.year() : 0;
    if (y < 1 || y > 9999)
        return dt.toString(QString::fromLatin1(SqliteDateTimeFormat));
    const QTime t = dt.time();
    char16_t out[] = u"0000-00-00 00:00:00.000";
    auto put = [&out](int at, int value, int width) {
        for (int i = at + width - 1; i >= at; --i, value /= 10)
            out[i] = char16_t(u'0' + value % 10);
    };
    put(0, y, 4);
    put(5, d.month(), 2);
    put(8, d.day(), 2);
    put(11, t.hour(), 2);
    put(14, t.minute(), 2);
    put(17, t.second(), 2);
    put(20, t.msec(), 3);
    return QString(reinterpret_cast<const QChar *>(out), 23);
}

namespace {

// Digits of s from `from`, `count` of them; -1 when one is not a digit.
int digits(QStringView s, qsizetype from, qsizetype count)
{
    int n = 0;
    for (qsizetype i = from; i < from + count; ++i) {
        const char16_t c = s[i].unicode();
        if (c < u'0' || c > u'9')
            return -1;
        n = n * 10 + (c - u'0');
    }
    return n;
}

// "yyyy-MM-dd HH:mm", "yyyy-MM-dd HH:mm:ss" or "yyyy-MM-dd HH:mm:ss.zzz",
// with a blank or a "T" between date and time; invalid for anything else.
QDateTime storedDateTime(QStringView s)
{
    QDate date;
    QTime time;
    if (!Database::storedDateTimeParts(s, &date, &time))
        return {};
    return QDateTime(date, time);
}

} // namespace

bool Database::storedDateTimeParts(QStringView s, QDate *date, QTime *time)
{
    const qsizetype n = s.size();
    if ((n != 16 && n != 19 && n != 23) || s[4] != u'-' || s[7] != u'-' || (s[10] != u' ' && s[10] != u'T')
        || s[13] != u':' || (n > 16 && s[16] != u':') || (n == 23 && s[19] != u'.'))
        return false;
    const int y = digits(s, 0, 4), mo = digits(s, 5, 2), d = digits(s, 8, 2), h = digits(s, 11, 2), mi = digits(s, 14, 2);
    const int sec = n > 16 ? digits(s, 17, 2) : 0;
    const int ms = n == 23 ? digits(s, 20, 3) : 0;
    if (y < 0 || mo < 0 || d < 0 || h < 0 || mi < 0 || sec < 0 || ms < 0)
        return false;
    *date = QDate(y, mo, d);
    *time = QTime(h, mi, sec, ms);
    return date->isValid() && time->isValid();
}

QDateTime Database::parseDateTime(const QVariant &v)
{
    if (v.isNull())
        return {};
    if (v.metaType().id() == QMetaType::QDateTime)
        return v.toDateTime();
    if (v.metaType().id() == QMetaType::QDate)
        return QDateTime(v.toDate(), QTime(0, 0));
    const QString s = v.toString().trimmed();
    // The stored forms ("yyyy-MM-dd HH:mm:ss.zzz" and its shorter kin) are
    // read digit by digit: a format parser would build and convert several
    // local date-times per value.
    if (const QDateTime dt = storedDateTime(s); dt.isValid())
        return dt;
    for (const char *f : {"yyyy-MM-dd HH:mm:ss.zzz", "yyyy-MM-dd HH:mm:ss", "yyyy-MM-ddTHH:mm:ss.zzz",
                          "yyyy-MM-ddTHH:mm:ss", "yyyy-MM-dd HH:mm"}) {
        const QDateTime dt = QDateTime::fromString(s, QString::fromLatin1(f));
        if (dt.isValid())
            return dt;
    }
    const QDate d = QDate::fromString(s.left(10), QStringLiteral("yyyy-MM-dd"));
    return d.isValid() ? QDateTime(d, QTime(0, 0)) : QDateTime();
}

QVariant Database::bindValue(const QVariant &v) const
{
    if (m_dialect != Dialect::Sqlite || v.isNull())
        return v;
    switch (v.metaType().id()) {
    case QMetaType::QDateTime:
        return dateTimeText(v.toDateTime());
    case QMetaType::QDate: {
        // Written directly: a local date-time would consult the time zone per value.
        const QDate d = v.toDate();
        if (!d.isValid())
            return QVariant();
        const int y = d.year(), m = d.month(), day = d.day();
        if (y < 0 || y > 9999)
            return QString::asprintf("%04d-%02d-%02d 00:00:00.000", y, m, day);
        char16_t t[] = u"0000-00-00 00:00:00.000";
        t[0] = u'0' + y / 1000;
        t[1] = u'0' + y / 100 % 10;
        t[2] = u'0' + y / 10 % 10;
        t[3] = u'0' + y % 10;
        t[5] = u'0' + m / 10;
        t[6] = u'0' + m % 10;
        t[8] = u'0' + day / 10;
        t[9] = u'0' + day % 10;
        return QString(reinterpret_cast<const QChar *>(t), 23);
    }
    case QMetaType::Bool:
        return v.toBool() ? 1 : 0;
    default:
        return v;
    }
}

void Database::prepareAndBind(QSqlQuery &q, const QString &sql, const Binds &binds) const
{
    if (!q.prepare(sql))
        throw DbError(errorText(q.lastError()) + QStringLiteral("\n") + sql);
    for (const QVariant &v : binds.list)
        q.addBindValue(bindValue(v));
    for (auto it = binds.map.cbegin(); it != binds.map.cend(); ++it) {
        const QString name = it.key().startsWith(u':') ? it.key() : u':' + it.key();
        q.bindValue(name, bindValue(it.value()));
    }
}

QSqlQuery Database::exec(const QString &tsql, const Binds &binds, int timeoutSeconds) const
{
    std::optional<QSqlQuery> q = run(tsql, binds, timeoutSeconds);
    return q ? std::move(*q) : QSqlQuery(handle());
}

std::optional<QSqlQuery> Database::run(const QString &tsql, const Binds &binds, int timeoutSeconds) const
{
    if (!(m_dialect == Dialect::Sqlite && m_raw) && !isOpen())
        throw DbError(QStringLiteral("Veritabanı bağlantısı açık değil"));
    if (m_lastWrite.st && m_raw && binds.map.isEmpty() && binds.list.size() == m_lastWrite.params
        && (tsql.constData() == m_lastWrite.tsql.constData() ? tsql.size() == m_lastWrite.tsql.size()
                                                             : tsql == m_lastWrite.tsql)) {
        ++m_statements;
        if (m_observer)
            m_observer(m_lastWrite.sql, binds);
        QVarLengthArray<const QVariant *, 16> values;
        for (const QVariant &v : binds.list)
            values.append(&v);
        stepWrite(m_lastWrite.sql, m_lastWrite.st, true, values.data(), int(values.size()));
        return std::nullopt;
    }
    const QString sql = adapt(tsql);
    ++m_statements;
    if (m_observer)
        m_observer(sql, binds);
    if (m_dialect == Dialect::Sqlite && writeSqlite(tsql, sql, binds))
        return std::nullopt;
    QSqlQuery q(handle());
    q.setForwardOnly(true);
    q.setNumericalPrecisionPolicy(QSql::HighPrecision);
    if (m_dialect == Dialect::SqlServer) {
        // Prepared, so the statement's time-out can be set on its handle before it runs.
        const int seconds = SqlServer::statementTimeout(timeoutSeconds);
        prepareAndBind(q, sql, binds);
        SqlServer::setQueryTimeout(q, seconds);
        if (!q.exec()) {
            const QString timeout = SqlServer::timeoutText(q.lastError(), seconds);
            throw DbError(timeout.isEmpty() ? errorText(q.lastError()) : timeout);
        }
        return q;
    }
    if (binds.empty()) {
        if (!q.exec(sql))
            throw DbError(errorText(q.lastError()));
        return q;
    }
    prepareAndBind(q, sql, binds);
    if (!q.exec())
        throw DbError(errorText(q.lastError()));
    return q;
}

QVariant Database::scalar(const QString &tsql, const Binds &binds) const
{
    QSqlQuery q = exec(tsql, binds);
    if (q.next())
        return q.value(0);
    return {};
}

qint64 Database::insert(const QString &tsql, const Binds &binds) const
{
    if (m_dialect == Dialect::Sqlite) {
        const std::optional<QSqlQuery> q = run(tsql, binds, 0);
        return q ? q->lastInsertId().toLongLong() : sqlite3_last_insert_rowid(m_raw);
    }
    QSqlQuery q = exec(QStringLiteral("SET NOCOUNT ON; ") + tsql
                           + QStringLiteral("; SELECT CAST(SCOPE_IDENTITY() AS BIGINT)"),
                       binds);
    do {
        if (q.isSelect() && q.next())
            return q.value(0).toLongLong();
    } while (q.nextResult());
    return 0;
}

int Database::execute(const QString &tsql, const Binds &binds) const
{
    const std::optional<QSqlQuery> q = run(tsql, binds, 0);
    return q ? q->numRowsAffected() : sqlite3_changes(m_raw);
}

namespace {
// Binds a value already in the embedded database's form (see bindValue).
void bindRaw(sqlite3 *raw, sqlite3_stmt *st, int at, const QVariant &v)
{
    int rc = SQLITE_OK;
    if (v.isNull()) {
        rc = sqlite3_bind_null(st, at);
    } else {
        switch (v.typeId()) {
        case QMetaType::Bool:
        case QMetaType::Int:
        case QMetaType::UInt:
        case QMetaType::Short:
        case QMetaType::UShort:
        case QMetaType::Long:
        case QMetaType::ULong:
        case QMetaType::LongLong:
        case QMetaType::ULongLong:
            rc = sqlite3_bind_int64(st, at, v.toLongLong());
            break;
        case QMetaType::Double:
        case QMetaType::Float:
            rc = sqlite3_bind_double(st, at, v.toDouble());
            break;
        case QMetaType::QByteArray: {
            const QByteArray b = v.toByteArray();
            rc = sqlite3_bind_blob64(st, at, b.constData(), sqlite3_uint64(b.size()), SQLITE_TRANSIENT);
            break;
        }
        default: {
            const QString t = v.toString();
            rc = sqlite3_bind_text16(st, at, t.utf16(), int(t.size() * sizeof(QChar)), SQLITE_TRANSIENT);
            break;
        }
        }
    }
    if (rc != SQLITE_OK)
        throw DbError(QString::fromUtf8(sqlite3_errmsg(raw)));
}

struct RawStatement {
    sqlite3_stmt *st = nullptr;
    ~RawStatement() { sqlite3_finalize(st); }
};

void prepareRaw(sqlite3 *raw, const QString &sql, RawStatement &s)
{
    if (sqlite3_prepare16_v2(raw, sql.utf16(), int(sql.size() * sizeof(QChar)), &s.st, nullptr) != SQLITE_OK)
        throw DbError(QString::fromUtf8(sqlite3_errmsg(raw)) + u'\n' + sql);
}

// The bound value of a named mark (":name"), found as the driver finds it:
// by the name with or without its colon, else by the name in any case.
const QVariant *namedValue(const QVariantMap &map, const QString &name)
{
    auto it = map.constFind(name);
    if (it == map.cend())
        it = map.constFind(u':' + name);
    if (it != map.cend())
        return &*it;
    for (auto j = map.cbegin(); j != map.cend(); ++j) {
        QStringView k(j.key());
        if (k.startsWith(u':'))
            k = k.mid(1);
        if (k.compare(name, Qt::CaseInsensitive) == 0)
            return &*j;
    }
    return nullptr;
}
} // namespace

namespace {
// Whether a statement changes what the connection's statements refer to.
bool changesSchemaText(QStringView sql)
{
    const QStringView s = sql.trimmed();
    for (QLatin1StringView word : {QLatin1StringView("CREATE"), QLatin1StringView("DROP"), QLatin1StringView("ALTER"),
                                   QLatin1StringView("ATTACH"), QLatin1StringView("DETACH")}) {
        if (s.size() > word.size() && s.startsWith(word, Qt::CaseInsensitive) && !s[word.size()].isLetterOrNumber())
            return true;
    }
    return false;
}
} // namespace

void Database::finalizeStatements() const
{
    for (const Prepared &p : std::as_const(m_prepared))
        sqlite3_finalize(p.st);
    m_prepared.clear();
    for (sqlite3_stmt *st : std::as_const(m_reads))
        sqlite3_finalize(st);
    m_reads.clear();
    m_lastWrite = {};
    ++m_generation;
}

bool Database::writeSqlite(const QString &tsql, const QString &sql, const Binds &binds) const
{
    if (!m_raw || (!binds.list.isEmpty() && !binds.map.isEmpty()))
        return false;
    auto known = m_prepared.find(sql);
    Prepared p;
    bool kept = known != m_prepared.end();
    if (kept) {
        p = *known;
    } else {
        const void *tail = nullptr;
        const int rc = sqlite3_prepare16_v2(m_raw, sql.utf16(), int(sql.size() * sizeof(QChar)), &p.st, &tail);
        const qsizetype used = tail ? (static_cast<const QChar *>(tail) - sql.constData()) : sql.size();
        if (rc != SQLITE_OK || !p.st || !QStringView(sql).mid(used).trimmed().isEmpty()) {
            sqlite3_finalize(p.st);
            return false;
        }
        p.rows = sqlite3_column_count(p.st) > 0;
        if (p.rows) {
            sqlite3_finalize(p.st);
            p.st = nullptr;
        }
        // A long text carries ids or values and is seldom run twice; a
        // schema change is run once.
        if (sql.size() <= 4096 && !changesSchemaText(sql)) {
            if (m_prepared.size() >= 256)
                finalizeStatements();
            m_prepared.insert(sql, p);
            kept = true;
        }
    }
    if (p.rows)
        return false;
    sqlite3_stmt *st = p.st;
    // One value for every mark, as the driver takes them; anything else is
    // left to the driver, which says what is wrong.
    const int params = sqlite3_bind_parameter_count(st);
    QVarLengthArray<const QVariant *, 16> values;
    if (binds.map.isEmpty()) {
        if (params != binds.list.size()) {
            if (!kept)
                sqlite3_finalize(st);
            return false;
        }
        for (const QVariant &v : binds.list)
            values.append(&v);
        if (kept)
            m_lastWrite = {tsql, sql, st, params};
    } else {
        for (int i = 1; i <= params; ++i) {
            const char *name = sqlite3_bind_parameter_name(st, i);
            const QVariant *v = nullptr;
            if (name && name[0] == ':') {
                const QString plain = QString::fromUtf8(name + 1);
                auto it = binds.map.constFind(plain);
                if (it == binds.map.cend())
                    it = binds.map.constFind(u':' + plain);
                if (it != binds.map.cend())
                    v = &*it;
            }
            if (!v) {
                if (!kept)
                    sqlite3_finalize(st);
                return false;
            }
            values.append(v);
        }
    }
    stepWrite(sql, st, kept, values.data(), params);
    return true;
}

void Database::stepWrite(const QString &sql, sqlite3_stmt *st, bool kept, const QVariant *const *values,
                         int count) const
{
    // Values are bound as bindValue() gives them; only dates differ from the
    // caller's, and are kept here until the statement has run. Texts go in
    // as UTF-8, which the library stores as it is (given UTF-16 it converts
    // each text into a copy of its own first); the others are bound where
    // they are. Every mark is bound again on every run, so nothing of the
    // run before is ever stepped and the bindings need no clearing.
    QVarLengthArray<QVariant, 4> converted;
    struct Text {
        int at;
        qsizetype from, size;
    };
    QVarLengthArray<Text, 16> texts;
    if (!m_writeTexts.isEmpty())
        m_writeTexts.resize(0);
    int rc = SQLITE_OK;
    for (int i = 0; i < count && rc == SQLITE_OK; ++i) {
        const QVariant *v = values[i];
        const int type = v->typeId();
        if (type == QMetaType::QDateTime || type == QMetaType::QDate) {
            converted.append(bindValue(*v));
            v = &converted.back();
        }
        if (v->typeId() == QMetaType::QString && !SqliteBind::isDriverNull(*v)) {
            const qsizetype from = m_writeTexts.size();
            if (SqliteBind::appendUtf8(m_writeTexts, *static_cast<const QString *>(v->constData()))) {
                texts.append({i + 1, from, m_writeTexts.size() - from});
                continue;
            }
        }
        rc = SqliteBind::bindAsDriver(st, i + 1, *v);
    }
    for (const Text &t : texts) {
        if (rc != SQLITE_OK)
            break;
        rc = sqlite3_bind_text(st, t.at, m_writeTexts.constData() + t.from, int(t.size), SQLITE_STATIC);
    }
    const bool bound = rc == SQLITE_OK;
    if (bound)
        rc = sqlite3_step(st);
    QString failure;
    if (rc != SQLITE_DONE && rc != SQLITE_ROW) {
        // In the driver's words, which the error box has always shown.
        const QString driverText = bound ? QCoreApplication::translate("QSQLiteResult", "Unable to fetch row")
                                         : QCoreApplication::translate("QSQLiteResult", "Unable to bind parameters");
        failure = errorText(QSqlError(driverText, QString(static_cast<const QChar *>(sqlite3_errmsg16(m_raw))),
                                      QSqlError::StatementError, QString::number(rc)));
    }
    sqlite3_reset(st);
    if (!kept) {
        sqlite3_finalize(st);
        if (changesSchemaText(sql))
            finalizeStatements(); // prepared again against the new schema
    } else if (!failure.isEmpty()) {
        // Prepared again on its next run, as the driver prepares every time.
        // (sql may be the last write's own text: it is dropped last.)
        sqlite3_finalize(st);
        m_prepared.remove(sql);
        if (m_lastWrite.st == st)
            m_lastWrite = {};
    }
    if (!failure.isEmpty())
        throw DbError(failure);
}

namespace {
// The values one column of a read has made from its texts, by the texts'
// bytes (see readSqlite).
class ReadTexts {
public:
    template<typename Make>
    QVariant value(QByteArrayView bytes, bool date, const Make &make)
    {
        if (m_keep && bytes.size() <= MaxBytes) {
            ++m_seen;
            const auto known = m_made.constFind(QByteArray::fromRawData(bytes.data(), bytes.size()));
            if (known != m_made.cend())
                return *known;
            QVariant made = make(bytes);
            // Mostly distinct texts (names, numbers, descriptions) are not
            // worth keeping; nor are too many of them.
            if ((m_made.size() >= 256 && 2 * (m_made.size() + 1) > m_seen) || m_made.size() >= MaxKept) {
                m_keep = false;
                m_made = {};
            } else {
                m_made.insert(QByteArray(bytes.data(), bytes.size()), made);
            }
            return made;
        }
        if (!date)
            return make(bytes);
        // Sorted results repeat a date-time in consecutive rows: the last
        // text and its value are kept, the text in one buffer that only grows.
        if (!m_hasLast || bytes != QByteArrayView(m_lastBytes)) {
            m_last = make(bytes);
            m_lastBytes.resize(bytes.size());
            if (!bytes.isEmpty())
                memcpy(m_lastBytes.data(), bytes.data(), size_t(bytes.size()));
            m_hasLast = true;
        }
        return m_last;
    }

private:
    static constexpr qsizetype MaxBytes = 256;
    static constexpr qsizetype MaxKept = 16384;
    QHash<QByteArray, QVariant> m_made;
    qsizetype m_seen = 0;
    bool m_keep = true;
    QByteArray m_lastBytes;
    QVariant m_last;
    bool m_hasLast = false;
};
} // namespace

void Database::stepSqlite(const QString &tsql, const Binds &binds, QStringList *columns,
                          const std::function<void(sqlite3_stmt *st)> &start,
                          const std::function<void(sqlite3_stmt *st)> &row) const
{
    sqlite3 *raw = sqliteHandle();
    if (!raw)
        throw DbError(QStringLiteral("Veritabanı bağlantısı açık değil"));
    const QString sql = adapt(tsql);
    ++m_statements;
    if (m_observer)
        m_observer(sql, binds);
    // The statement is taken from the kept ones or prepared, and put back
    // reset after its last row; one that failed is finalized.
    struct Taken {
        const Database &db;
        const QString &sql;
        sqlite3_stmt *st = nullptr;
        quint64 generation = 0;
        bool failed = true;
        ~Taken()
        {
            if (!st)
                return;
            sqlite3_reset(st);
            sqlite3_clear_bindings(st);
            if (failed || generation != db.m_generation || sql.size() > 4096 || db.m_reads.contains(sql)) {
                sqlite3_finalize(st);
                return;
            }
            if (db.m_reads.size() >= 256)
                db.finalizeStatements();
            db.m_reads.insert(sql, st);
        }
    } s{*this, sql, m_reads.take(sql), m_generation};
    if (!s.st) {
        RawStatement fresh;
        prepareRaw(raw, sql, fresh);
        s.st = std::exchange(fresh.st, nullptr);
        if (!s.st)
            return; // no statement in the text
    }
    // '?' marks take the positional values in order, ':name' marks the named ones.
    const int params = sqlite3_bind_parameter_count(s.st);
    qsizetype positional = 0;
    for (int i = 1; i <= params; ++i) {
        const char *name = sqlite3_bind_parameter_name(s.st, i);
        if (!name || name[0] == '?') {
            if (positional < binds.list.size())
                bindRaw(raw, s.st, i, bindValue(binds.list.at(positional++)));
        } else if (const QVariant *v = namedValue(binds.map, QString::fromUtf8(name + 1))) {
            bindRaw(raw, s.st, i, bindValue(*v));
        }
    }
    if (columns) {
        columns->clear();
        const int n = sqlite3_column_count(s.st);
        for (int i = 0; i < n; ++i)
            *columns << QString(static_cast<const QChar *>(sqlite3_column_name16(s.st, i))).remove(u'"');
    }
    if (start)
        start(s.st);
    int rc;
    while ((rc = sqlite3_step(s.st)) == SQLITE_ROW)
        row(s.st);
    if (rc != SQLITE_DONE)
        throw DbError(QString::fromUtf8(sqlite3_errmsg(raw)));
    s.failed = false;
}

void Database::readSqlite(const QString &tsql, const Binds &binds, const RawRead &how, QStringList *columns,
                          const std::function<void(QVariantList &row)> &fn) const
{
    int n = 0;
    std::vector<char> dates;
    // A list repeats its texts (a currency, a unit, a country, a status, a
    // date): each column keeps the values it made by their bytes, so a text
    // read again shares that value instead of making a copy of its own (one
    // allocation less per value, and one date-time parse per distinct text).
    // A column whose texts are mostly distinct stops keeping them.
    std::vector<ReadTexts> texts;
    const QVariant null = how.typed ? QVariant(QMetaType::fromType<QString>()) : QVariant();
    // A kept row (readAll's) is a new list every time: it is made at its
    // full width of empty cells (which own nothing and need no destructor)
    // and each value is made in its cell; a NULL cell takes the null text
    // only where the column is NULL. The one list of a row that is only
    // looked at has its values appended and is emptied before each row.
    QVariantList row;
    QVariant *out = nullptr;
    // The null text owns nothing (an empty text without storage): a copy of
    // it is its bytes, and a NULL cell takes them without the type's copy
    // routine, once a real copy has shown them to be the same.
    const bool nullBytes = how.typed && [&null] {
        const QVariant copy(null);
        return std::memcmp(static_cast<const void *>(&copy), static_cast<const void *>(&null), sizeof(QVariant)) == 0;
    }();
    const auto put = [&](int i, auto &&value) {
        if (out)
            new (out + i) QVariant(std::forward<decltype(value)>(value));
        else
            row.emplaceBack(std::forward<decltype(value)>(value));
    };
    const auto start = [&](sqlite3_stmt *st) {
        n = sqlite3_column_count(st);
        dates.assign(size_t(n), 0);
        for (int i = 0; i < n; ++i) {
            const char *type = sqlite3_column_decltype(st, i);
            dates[size_t(i)] = how.typed && type && qstricmp(type, "datetime") == 0;
        }
        if (how.dateTexts) {
            *how.dateTexts = dates;
            dates.assign(dates.size(), 0);
        }
        texts.resize(size_t(n));
    };
    stepSqlite(tsql, binds, columns, start, [&](sqlite3_stmt *st) {
        out = nullptr;
        if (row.capacity() < n + how.spare)
            row.reserve(n + how.spare);
        if (how.typed) {
            row.clear(); // empty already where the last row was moved away
            row.resize(n);
            out = row.data();
        }
        for (int i = 0; i < n; ++i) {
            // The column's value is taken once and read without the
            // connection's lock, which each column call takes again; the
            // connection is only ever used by this thread.
            sqlite3_value *v = sqlite3_column_value(st, i);
            switch (sqlite3_value_type(v)) {
            case SQLITE_INTEGER:
                put(i, qint64(sqlite3_value_int64(v)));
                break;
            case SQLITE_FLOAT:
                put(i, sqlite3_value_double(v));
                break;
            case SQLITE_NULL:
                if (nullBytes)
                    std::memcpy(static_cast<void *>(out + i), static_cast<const void *>(&null), sizeof(QVariant));
                else if (out)
                    new (out + i) QVariant(null);
                else
                    row.append(null);
                break;
            case SQLITE_BLOB: {
                const void *blob = sqlite3_value_blob(v);
                put(i, QVariant(QByteArray(static_cast<const char *>(blob), sqlite3_value_bytes(v))));
                break;
            }
            default: {
                const char *t = reinterpret_cast<const char *>(sqlite3_value_text(v));
                const int bytes = sqlite3_value_bytes(v);
                if (!t) // a text is only ever missing when its copy found no memory
                    throw DbError(QString::fromUtf8(sqlite3_errstr(SQLITE_NOMEM)));
                const bool date = dates[size_t(i)];
                put(i, texts[size_t(i)].value(QByteArrayView(t, bytes), date, [date](QByteArrayView b) {
                    const QString text = QString::fromUtf8(b);
                    if (!date)
                        return QVariant(text);
                    const QDateTime dt = parseDateTime(text);
                    return dt.isValid() ? QVariant(dt) : QVariant(text);
                }));
                break;
            }
            }
        }
        fn(row);
        row.clear();
    });
}

void Database::forEach(const QString &tsql, const Binds &binds, const RowFn &fn, QStringList *columns) const
{
    if (!isOpen())
        throw DbError(QStringLiteral("Veritabanı bağlantısı açık değil"));
    if (m_dialect == Dialect::SqlServer) {
        QSqlQuery q = exec(tsql, binds);
        const QSqlRecord rec = q.record();
        if (columns) {
            columns->clear();
            for (int i = 0; i < rec.count(); ++i)
                *columns << rec.fieldName(i);
        }
        QVariantList row;
        while (q.next()) {
            row.clear();
            for (int i = 0; i < rec.count(); ++i)
                row << q.value(i);
            fn(row);
        }
        return;
    }
    readSqlite(tsql, binds, {}, columns, [&](QVariantList &row) { fn(row); });
}

Database::Result Database::readAll(const QString &tsql, const Binds &binds, int spare, int timeoutSeconds,
                                   bool datesAsText) const
{
    if (!isOpen())
        throw DbError(QStringLiteral("Veritabanı bağlantısı açık değil"));
    Result out;
    if (m_dialect == Dialect::Sqlite) {
        readSqlite(tsql, binds, {true, spare, datesAsText ? &out.dateTexts : nullptr}, &out.columns,
                   [&](QVariantList &row) { out.rows.push_back(std::move(row)); });
        return out;
    }
    QSqlQuery q = exec(tsql, binds, timeoutSeconds);
    const QSqlRecord rec = q.record();
    for (int i = 0; i < rec.count(); ++i)
        out.columns << rec.fieldName(i);
    const int n = int(out.columns.size());
    while (q.next()) {
        QVariantList row;
        row.reserve(n + spare);
        for (int i = 0; i < n; ++i)
            row << q.value(i);
        out.rows.push_back(std::move(row));
    }
    return out;
}

namespace {

// Binds one value of a many-row insert. A text is written as UTF-8 into its
// column's buffer, which is reused from row to row and stays as it is until
// the column is bound again, so the library takes it without a copy of its
// own.
void bindInsertValue(const Database &db, sqlite3 *raw, sqlite3_stmt *st, int at, const QVariant &v, QByteArray &buffer,
                     QStringEncoder &utf8)
{
    // A null of any type (a dataset's empty column) and a null text are
    // written as NULL, as the driver's binding writes them.
    if (v.isNull()) {
        sqlite3_bind_null(st, at);
        return;
    }
    // Numbers, the most of a row, are bound as they are held; date-times in
    // their one text form; other values in the form bindValue gives them.
    QString date;
    const QString *text = nullptr;
    switch (v.typeId()) {
    case QMetaType::Int:
        sqlite3_bind_int64(st, at, *static_cast<const int *>(v.constData()));
        return;
    case QMetaType::LongLong:
        sqlite3_bind_int64(st, at, *static_cast<const qlonglong *>(v.constData()));
        return;
    case QMetaType::Double:
        sqlite3_bind_double(st, at, *static_cast<const double *>(v.constData()));
        return;
    case QMetaType::Bool:
        sqlite3_bind_int64(st, at, *static_cast<const bool *>(v.constData()) ? 1 : 0);
        return;
    case QMetaType::QString:
        text = static_cast<const QString *>(v.constData());
        if (text->isNull()) {
            sqlite3_bind_null(st, at);
            return;
        }
        break;
    case QMetaType::QDateTime:
        // An invalid date-time has an empty text, bound as such.
        date = Database::dateTimeText(*static_cast<const QDateTime *>(v.constData()));
        text = &date;
        break;
    default:
        bindRaw(raw, st, at, db.bindValue(v));
        return;
    }
    if (buffer.size() < utf8.requiredSpace(text->size()) || buffer.isEmpty())
        buffer.resize(std::max<qsizetype>(1, utf8.requiredSpace(text->size())));
    const char *end = utf8.appendToBuffer(buffer.data(), *text);
    sqlite3_bind_text(st, at, buffer.constData(), int(end - buffer.constData()), SQLITE_STATIC);
}

// "INSERT INTO table (columns) VALUES " and "(?,...,?)" for n values: a
// many-row insert's text.
QString insertHead(const QString &table, const QStringList &columns)
{
    return QStringLiteral("INSERT INTO %1 (%2) VALUES ").arg(table, columns.join(u','));
}

QString valueMarks(qsizetype n)
{
    QString marks(u'(');
    for (qsizetype i = 0; i < n; ++i)
        marks += i ? QStringLiteral(",?") : QStringLiteral("?");
    return marks + u')';
}

// The embedded database's many-row insert: one prepared statement, bound
// and stepped row by row. With `filled`, row r holds the values of the
// cells filled[r] lists, in that order, and the other cells are NULL: a
// binding stays from one row to the next, so only the cells the row before
// bound and this one leaves empty are set to NULL, instead of clearing all
// of a wide row's marks. Whole rows are bound in the same way.
void insertSqliteRows(const Database &db, sqlite3 *raw, const QString &sql, qsizetype width,
                      const QList<QVariantList> &rows, const std::vector<std::vector<int>> *filled)
{
    RawStatement s;
    prepareRaw(raw, sql, s);
    std::vector<QByteArray> texts(static_cast<size_t>(width));
    QStringEncoder utf8(QStringEncoder::Utf8, QStringConverter::Flag::Stateless);
    std::vector<qsizetype> boundIn(filled ? static_cast<size_t>(width) : 0, -1); // the last row that bound a cell
    std::vector<int> bound; // the cells the row before bound
    std::vector<bool> holding(filled ? 0 : static_cast<size_t>(width), false); // a cell bound to a value
    static const std::vector<int> noCells;
    for (qsizetype r = 0; r < rows.size(); ++r) {
        const QVariantList &row = rows[r];
        const QVariant *values = row.constData();
        sqlite3_reset(s.st);
        if (filled) {
            const std::vector<int> &cells = size_t(r) < filled->size() ? (*filled)[size_t(r)] : noCells;
            const qsizetype n = std::min(row.size(), qsizetype(cells.size()));
            for (qsizetype i = 0; i < n; ++i) {
                if (cells[size_t(i)] >= 0 && cells[size_t(i)] < width)
                    boundIn[size_t(cells[size_t(i)])] = r;
            }
            for (const int c : bound) {
                if (boundIn[size_t(c)] != r)
                    sqlite3_bind_null(s.st, c + 1);
            }
            bound.clear();
            for (qsizetype i = 0; i < n; ++i) {
                const int c = cells[size_t(i)];
                if (c >= 0 && c < width) {
                    bindInsertValue(db, raw, s.st, c + 1, values[i], texts[size_t(c)], utf8);
                    bound.push_back(c);
                }
            }
        } else {
            // Whole rows: an empty cell is bound NULL only where the row
            // before bound a value there, so a wide row's empty cells cost
            // a test each rather than a binding each.
            const qsizetype n = std::min(row.size(), width);
            for (qsizetype c = 0; c < width; ++c) {
                if (c < n && !values[c].isNull()) {
                    bindInsertValue(db, raw, s.st, int(c + 1), values[c], texts[size_t(c)], utf8);
                    holding[size_t(c)] = true;
                } else if (holding[size_t(c)]) {
                    sqlite3_bind_null(s.st, int(c + 1));
                    holding[size_t(c)] = false;
                }
            }
        }
        if (sqlite3_step(s.st) != SQLITE_DONE)
            throw DbError(QString::fromUtf8(sqlite3_errmsg(raw)));
    }
}

} // namespace

void Database::insertRows(const QString &table, const QStringList &columns, const QList<QVariantList> &rows) const
{
    if (rows.isEmpty())
        return;
    if (!isOpen())
        throw DbError(QStringLiteral("Veritabanı bağlantısı açık değil"));
    const QString head = insertHead(table, columns);
    const QString one = valueMarks(columns.size());
    if (m_dialect == Dialect::SqlServer) {
        const qsizetype perBlock = std::max<qsizetype>(1, std::min<qsizetype>(1000, 2000 / std::max<qsizetype>(1, columns.size())));
        for (qsizetype from = 0; from < rows.size(); from += perBlock) {
            QStringList values;
            QVariantList binds;
            for (qsizetype r = from; r < rows.size() && r < from + perBlock; ++r) {
                values << one;
                binds += rows[r];
            }
            execute(head + values.join(u','), binds);
        }
        return;
    }
    // The driver's own binding renames every '?' and makes the statement's
    // preparation grow with the square of its values; the library's
    // statement is prepared once and bound row by row.
    sqlite3 *raw = sqliteHandle();
    if (!raw)
        throw DbError(QStringLiteral("Veritabanı bağlantısı açık değil"));
    const QString sql = head + one;
    ++m_statements;
    if (m_observer)
        m_observer(sql, Binds(rows.value(0)));
    insertSqliteRows(*this, raw, sql, columns.size(), rows, nullptr);
}

void Database::begin()
{
    if (m_inTransaction)
        throw DbError(QStringLiteral("İç içe işlem açılamaz"));
    if (m_dialect == Dialect::Sqlite) {
        // Take the write lock at once so two programs never deadlock on an upgrade.
        exec(QStringLiteral("BEGIN IMMEDIATE"));
    } else if (!handle().transaction()) {
        throw DbError(errorText(handle().lastError()));
    }
    m_inTransaction = true;
}

void Database::commit()
{
    if (!m_inTransaction)
        return;
    m_inTransaction = false;
    // A commit that fails (a deferred constraint, a busy database, a lost
    // connection) can leave the transaction open on the connection: roll it
    // back, so no later statement runs inside it unseen.
    try {
        if (m_dialect == Dialect::Sqlite) {
            exec(QStringLiteral("COMMIT"));
        } else if (!handle().commit()) {
            throw DbError(errorText(handle().lastError()));
        }
    } catch (const DbError &) {
        m_inTransaction = true;
        rollback();
        throw;
    }
}

void Database::rollback()
{
    if (!m_inTransaction)
        return;
    m_inTransaction = false;
    if (m_dialect == Dialect::Sqlite) {
        QSqlQuery q(handle());
        q.exec(QStringLiteral("ROLLBACK"));
    } else {
        handle().rollback();
    }
}

TransactionGuard::TransactionGuard(Database &db) : m_db(db)
{
    if (!m_db.inTransaction()) {
        m_db.begin();
        m_owner = true;
    }
}

TransactionGuard::~TransactionGuard()
{
    if (m_owner && !m_done)
        m_db.rollback();
}

void TransactionGuard::commit()
{
    if (m_owner && !m_done)
        m_db.commit();
    m_done = true;
}

Savepoint::Savepoint(Database &db, const QString &name) : m_db(db), m_name(name)
{
    if (!m_db.inTransaction())
        throw DbError(QStringLiteral("Kayıt noktası yalnız açık bir işlem içinde kullanılabilir"));
    static const QRegularExpression plain(QStringLiteral("^[A-Za-z_][A-Za-z0-9_]*$"));
    if (!plain.match(m_name).hasMatch())
        throw DbError(QStringLiteral("Geçersiz kayıt noktası adı: ") + m_name);
    m_db.exec(m_db.isSqlite() ? QStringLiteral("SAVEPOINT ") + m_name : QStringLiteral("SAVE TRANSACTION ") + m_name);
}

Savepoint::~Savepoint()
{
    if (m_done || !m_db.inTransaction())
        return;
    try {
        if (m_db.isSqlite()) {
            m_db.exec(QStringLiteral("ROLLBACK TO SAVEPOINT ") + m_name);
            m_db.exec(QStringLiteral("RELEASE SAVEPOINT ") + m_name);
        } else {
            m_db.exec(QStringLiteral("ROLLBACK TRANSACTION ") + m_name);
        }
    } catch (const DbError &) {
        // The transaction itself is gone; its owner rolls it back.
    }
}

void Savepoint::release()
{
    if (m_done)
        return;
    m_done = true;
    // SQL Server keeps a savepoint until the transaction ends; nothing to release.
    if (m_db.isSqlite())
        m_db.exec(QStringLiteral("RELEASE SAVEPOINT ") + m_name);
}

Database::RawRow::Kind Database::RawRow::kind(int c) const
{
    if (!m_server)
        return Kind(sqlite3_value_type(m_values[size_t(c)]));
    const QVariant &v = m_server->at(c);
    if (v.isNull())
        return Null;
    switch (v.typeId()) {
    case QMetaType::Int:
    case QMetaType::LongLong:
        return Integer;
    case QMetaType::Double:
        return Real;
    case QMetaType::QByteArray:
        return Blob;
    default:
        return Text;
    }
}

qint64 Database::RawRow::integer(int c) const
{
    if (!m_server) {
        sqlite3_value *v = m_values[size_t(c)];
        switch (sqlite3_value_type(v)) {
        case SQLITE_INTEGER:
            return sqlite3_value_int64(v);
        case SQLITE_NULL:
            return 0;
        default:
            break;
        }
    }
    return value(c).toLongLong();
}

double Database::RawRow::real(int c) const
{
    if (!m_server) {
        sqlite3_value *v = m_values[size_t(c)];
        switch (sqlite3_value_type(v)) {
        case SQLITE_FLOAT:
        case SQLITE_INTEGER:
            return sqlite3_value_double(v);
        case SQLITE_NULL:
            return 0;
        default:
            break;
        }
    }
    return value(c).toDouble();
}

namespace {
// A text value's bytes; a text is only ever missing when its copy found no memory.
QByteArrayView valueUtf8(sqlite3_value *v)
{
    const char *t = reinterpret_cast<const char *>(sqlite3_value_text(v));
    if (!t)
        throw DbError(QString::fromUtf8(sqlite3_errstr(SQLITE_NOMEM)));
    return QByteArrayView(t, sqlite3_value_bytes(v));
}
} // namespace

QByteArrayView Database::RawRow::utf8(int c) const
{
    if (m_server)
        return {};
    sqlite3_value *v = m_values[size_t(c)];
    return sqlite3_value_type(v) == SQLITE_NULL ? QByteArrayView() : valueUtf8(v);
}

QString Database::RawRow::text(int c) const
{
    if (!m_server) {
        sqlite3_value *v = m_values[size_t(c)];
        switch (sqlite3_value_type(v)) {
        case SQLITE_NULL:
            return QString();
        case SQLITE_TEXT:
            return QString::fromUtf8(valueUtf8(v));
        default:
            break;
        }
    }
    const QVariant v = value(c);
    return v.isNull() ? QString() : v.toString();
}

QString Database::RawRow::text(int c, TextCache &cache) const
{
    if (m_server || sqlite3_value_type(m_values[size_t(c)]) != SQLITE_TEXT)
        return text(c);
    const QByteArrayView bytes = valueUtf8(m_values[size_t(c)]);
    const auto known = cache.constFind(QByteArray::fromRawData(bytes.data(), bytes.size()));
    if (known != cache.cend())
        return *known;
    const QString s = QString::fromUtf8(bytes);
    cache.insert(bytes.toByteArray(), s);
    return s;
}

QVariant Database::RawRow::value(int c) const
{
    if (m_server)
        return m_server->at(c);
    sqlite3_value *v = m_values[size_t(c)];
    switch (sqlite3_value_type(v)) {
    case SQLITE_INTEGER:
        return QVariant(qint64(sqlite3_value_int64(v)));
    case SQLITE_FLOAT:
        return QVariant(sqlite3_value_double(v));
    case SQLITE_NULL:
        return QVariant();
    case SQLITE_BLOB:
        return QVariant(QByteArray(static_cast<const char *>(sqlite3_value_blob(v)), sqlite3_value_bytes(v)));
    default:
        return QVariant(QString::fromUtf8(valueUtf8(v)));
    }
}

void Database::forEachRaw(const QString &tsql, const Binds &binds, const std::function<void(const RawRow &row)> &fn,
                          QStringList *columns) const
{
    if (!isOpen())
        throw DbError(QStringLiteral("Veritabanı bağlantısı açık değil"));
    RawRow row;
    if (m_dialect == Dialect::SqlServer) {
        forEach(
            tsql, binds,
            [&](const QVariantList &values) {
                row.m_server = &values;
                fn(row);
            },
            columns);
        return;
    }
    const auto start = [&](sqlite3_stmt *st) {
        const int n = sqlite3_column_count(st);
        row.m_values.assign(size_t(n), nullptr);
        row.m_dates.assign(size_t(n), 0);
        for (int i = 0; i < n; ++i) {
            const char *type = sqlite3_column_decltype(st, i);
            row.m_dates[size_t(i)] = type && qstricmp(type, "datetime") == 0;
        }
    };
    stepSqlite(tsql, binds, columns, start, [&](sqlite3_stmt *st) {
        // Each column's value is taken once: reading it needs no lock of
        // the connection, which each column call takes again.
        for (size_t i = 0; i < row.m_values.size(); ++i)
            row.m_values[i] = sqlite3_column_value(st, int(i));
        fn(row);
    });
}

void Database::insertFilledRows(const QString &table, const QStringList &columns, const QList<QVariantList> &rows,
                                const std::vector<std::vector<int>> &filled) const
{
    if (rows.isEmpty())
        return;
    // Row r as a whole row: its filled cells in their columns, NULL elsewhere.
    const auto whole = [&](qsizetype r) {
        QVariantList row(columns.size());
        if (size_t(r) < filled.size()) {
            const std::vector<int> &cells = filled[size_t(r)];
            for (qsizetype i = 0; i < rows[r].size() && size_t(i) < cells.size(); ++i) {
                if (cells[size_t(i)] >= 0 && cells[size_t(i)] < columns.size())
                    row[cells[size_t(i)]] = rows[r][i];
            }
        }
        return row;
    };
    if (m_dialect != Dialect::Sqlite) {
        // SQL Server takes whole rows.
        QList<QVariantList> wholeRows;
        wholeRows.reserve(rows.size());
        for (qsizetype r = 0; r < rows.size(); ++r)
            wholeRows.append(whole(r));
        insertRows(table, columns, wholeRows);
        return;
    }
    sqlite3 *raw = sqliteHandle();
    if (!raw)
        throw DbError(QStringLiteral("Veritabanı bağlantısı açık değil"));
    const QString sql = insertHead(table, columns) + valueMarks(columns.size());
    ++m_statements;
    if (m_observer)
        m_observer(sql, Binds(whole(0)));
    insertSqliteRows(*this, raw, sql, columns.size(), rows, &filled);
}
