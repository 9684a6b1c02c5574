#pragma once
// The one connection of the program and the statements that run on it.
//
// Statements are written in the T-SQL the production server runs. On the
// embedded SQLite database a closed list of idioms is rewritten (see
// sqladapter.h). Values that users type or files bring are always bound.

#include <QDateTime>
#include <QHash>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QString>
#include <QVariant>
#include <QVariantList>
#include <QVariantMap>
#include <functional>
#include <optional>
#include <stdexcept>
#include <vector>

enum class Dialect { SqlServer, Sqlite };

// A failing statement or connection. what() is UTF-8; text() is the message
// that the user sees in the general error box.
class DbError : public std::runtime_error {
public:
    explicit DbError(const QString &text) : std::runtime_error(text.toStdString()), m_text(text) {}
    QString text() const { return m_text; }

private:
    QString m_text;
};

// Bound values: positional (QVariantList, for '?') or named (QVariantMap, for ':name').
struct Binds {
    Binds() = default;
    Binds(QVariantList positional) : list(std::move(positional)) {}
    Binds(std::initializer_list<QVariant> positional) : list(positional) {}
    Binds(QVariantMap named) : map(std::move(named)) {}
    QVariantList list;
    QVariantMap map;
    bool empty() const { return list.isEmpty() && map.isEmpty(); }
};

class Database {
public:
    // The text form of date-times stored and compared on SQLite.
    static constexpr const char *SqliteDateTimeFormat = "yyyy-MM-dd HH:mm:ss.zzz";

    Database();
    ~Database();
    Database(const Database &) = delete;
    Database &operator=(const Database &) = delete;

    // Opens an embedded database file (created when missing) with foreign keys
    // on and a busy time-out, so two running programs can share one file.
    void openSqlite(const QString &file);
    // Opens SQL Server through ODBC with a ready connection string.
    void openOdbc(const QString &connectionString);
    void close();
    bool isOpen() const;

    Dialect dialect() const { return m_dialect; }
    bool isSqlite() const { return m_dialect == Dialect::Sqlite; }
    QSqlDatabase handle() const;
    QString connectionName() const { return m_name; }

    // The statement as this dialect runs it.
    QString adapt(const QString &tsql) const;

    // Prepares, binds and executes; throws DbError with the driver's text.
    QSqlQuery exec(const QString &tsql, const Binds &binds = {}, int timeoutSeconds = 0) const;
    // First column of the first row, or an invalid QVariant when there is no row.
    QVariant scalar(const QString &tsql, const Binds &binds = {}) const;
    // Runs an INSERT and returns the identity of the inserted row.
    qint64 insert(const QString &tsql, const Binds &binds = {}) const;
    // Number of rows changed by an UPDATE or DELETE.
    int execute(const QString &tsql, const Binds &binds = {}) const;
    // Inserts many rows into one table, each row's values bound in the
    // order of the columns. The embedded database runs one prepared
    // statement for every row; SQL Server takes blocks of rows per statement
    // (at most 1,000 rows and 2,000 values). Each prepared statement or
    // block counts as one statement. The table and column names must be
    // plain names of the program's own; DbError on the first failing row.
    void insertRows(const QString &table, const QStringList &columns, const QList<QVariantList> &rows) const;
    // Reads a statement row by row without keeping its rows, for large
    // set-based reads: fn sees each row's values in the statement's column
    // order (texts as QString, whole numbers as qint64, other numbers as
    // double or, on SQL Server, as decimal text; NULL as a null QVariant).
    // columns, when given, receives the column names before the first row.
    // The embedded database reads through the library itself. DbError as exec.
    using RowFn = std::function<void(const QVariantList &row)>;
    void forEach(const QString &tsql, const Binds &binds, const RowFn &fn, QStringList *columns = nullptr) const;
    // A whole result kept, as a grid holds it: the column names and every
    // row, each with room for `spare` more values. Values as the driver
    // gives them (NULL as a null text), except that on the embedded database
    // a column declared datetime comes back as QDateTime, each distinct text
    // parsed once. Read through the library as forEach; DbError as exec.
    // With `datesAsText` those columns keep their texts as stored and are
    // marked in dateTexts, for a holder that parses them when they are read
    // (parseDateTime: a text that is no date-time stays a text).
    struct Result {
        QStringList columns;
        std::vector<QVariantList> rows;
        std::vector<char> dateTexts; // per column: a datetime column kept as its texts
    };
    Result readAll(const QString &tsql, const Binds &binds, int spare = 0, int timeoutSeconds = 0,
                   bool datesAsText = false) const;

    // A value as this dialect binds it: date-times become the one text form
    // on SQLite, everything else passes unchanged.
    QVariant bindValue(const QVariant &v) const;
    static QString dateTimeText(const QDateTime &dt);
    static QDateTime parseDateTime(const QVariant &v);
    // The day and time of a text in one of the stored forms that
    // parseDateTime reads digit by digit; false for any other text.
    static bool storedDateTimeParts(QStringView text, QDate *date, QTime *time);

    // Transactions: one at a time; see TransactionGuard.
    bool inTransaction() const { return m_inTransaction; }
    void begin();
    void commit();
    void rollback();

    // Statements run since the connection opened (for benchmarks and tests
    // that check that nothing was issued).
    qint64 statementCount() const { return m_statements; }
    // Sees every statement as it runs, in this dialect's text with its
    // bound values (benchmarks replay what a routine issued); none by default.
    using StatementObserver = std::function<void(const QString &sql, const Binds &binds)>;
    void setStatementObserver(StatementObserver observer) { m_observer = std::move(observer); }
    // The embedded database's library handle; null on SQL Server or when closed.
    struct sqlite3 *sqliteHandle() const;

    // A row of forEachRaw, read where the statement holds it: whole numbers,
    // numbers and texts are taken without a QVariant for each value. Its
    // values are those forEach gives; integer(), real() and text() convert
    // another kind as QVariant's toLongLong(), toDouble() and toString() do
    // (0 and a null text for NULL). Valid only inside the call that gets it.
    // A text may be taken through a TextCache, which keeps one shared QString
    // for each distinct text it has seen: for columns that repeat a few texts
    // over many rows.
    using TextCache = QHash<QByteArray, QString>;
    class RawRow {
    public:
        // The embedded database library's kinds of value.
        enum Kind { Integer = 1, Real = 2, Text = 3, Blob = 4, Null = 5 };
        int count() const { return m_server ? int(m_server->size()) : int(m_values.size()); }
        Kind kind(int c) const;
        bool isNull(int c) const { return kind(c) == Null; }
        qint64 integer(int c) const;
        double real(int c) const;
        QString text(int c) const;
        QString text(int c, TextCache &cache) const;
        QVariant value(int c) const;
        // Whether the column is declared datetime (its values come as texts).
        bool isDateTimeColumn(int c) const { return !m_dates.empty() && m_dates[size_t(c)] != 0; }
        // A text's UTF-8 bytes as the embedded database holds them (empty
        // for NULL, and on SQL Server).
        QByteArrayView utf8(int c) const;
        // The embedded database's own value, to keep beyond the row with
        // sqlite3_value_dup; null on SQL Server.
        struct sqlite3_value *libraryValue(int c) const { return m_server ? nullptr : m_values[size_t(c)]; }

    private:
        friend class Database;
        std::vector<struct sqlite3_value *> m_values;
        std::vector<char> m_dates;
        const QVariantList *m_server = nullptr; // SQL Server: forEach's row
    };
    // The texts of one read, each column's repeated texts kept once in its
    // own TextCache and shared by the rows that carry them.
    class ColumnTexts {
    public:
        QString operator()(const RawRow &row, int c)
        {
            if (size_t(c) >= m_columns.size())
                m_columns.resize(size_t(c) + 1);
            return row.text(c, m_columns[size_t(c)]);
        }

    private:
        std::vector<TextCache> m_columns;
    };
    // Reads a statement row by row as forEach does, each row handed over as
    // a RawRow. columns, when given, receives the column names before the
    // first row. DbError as exec.
    void forEachRaw(const QString &tsql, const Binds &binds, const std::function<void(const RawRow &row)> &fn,
                    QStringList *columns = nullptr) const;
    // insertRows for wide rows that are mostly empty, each row given by its
    // filled cells only: rows[r] holds the values of the columns filled[r]
    // lists (by position in columns), in that order; every other column is
    // NULL. Only the filled cells are bound on the embedded database; SQL
    // Server takes the whole rows as insertRows does.
    void insertFilledRows(const QString &table, const QStringList &columns, const QList<QVariantList> &rows,
                          const std::vector<std::vector<int>> &filled) const;

private:
    void prepareAndBind(QSqlQuery &q, const QString &sql, const Binds &binds) const;
    // Counts and shows the statement and runs it: the driver's query, or
    // none when the embedded database's library ran it (see writeSqlite).
    std::optional<QSqlQuery> run(const QString &tsql, const Binds &binds, int timeoutSeconds) const;
    // A statement without a result set on the embedded database, stepped
    // through the library on a statement prepared once per text. False,
    // with nothing run, for what the driver runs as before: a statement
    // with rows, several statements, a text the library does not take and
    // values that do not match its marks one for one (the driver gives its
    // own error for these).
    bool writeSqlite(const QString &tsql, const QString &sql, const Binds &binds) const;
    // Binds the values (one for each mark, in order) and steps a statement
    // of writeSqlite; DbError in the driver's words when it fails.
    void stepWrite(const QString &sql, struct sqlite3_stmt *st, bool kept, const QVariant *const *values,
                   int count) const;
    void finalizeStatements() const;
    // The one read through the embedded database's library: fn gets each
    // row and may take its values away.
    struct RawRead {
        bool typed = false; // date-times parsed, NULL as a null text
        int spare = 0;
        std::vector<char> *dateTexts = nullptr; // typed, but datetime columns left as texts and marked here
    };
    void readSqlite(const QString &tsql, const Binds &binds, const RawRead &how, QStringList *columns,
                    const std::function<void(QVariantList &row)> &fn) const;
    // Every read through the embedded database's library: counts and shows
    // the statement, takes it from the kept ones or prepares it, binds its
    // values, gives the column names, then start once with the statement
    // and row on each of its rows; puts it back reset after its last row
    // (one that failed is finalized). DbError as exec.
    void stepSqlite(const QString &tsql, const Binds &binds, QStringList *columns,
                    const std::function<void(struct sqlite3_stmt *st)> &start,
                    const std::function<void(struct sqlite3_stmt *st)> &row) const;
    QString m_name;
    Dialect m_dialect = Dialect::Sqlite;
    bool m_inTransaction = false;
    mutable qint64 m_statements = 0;
    // Statements as the embedded database runs them, by their T-SQL text:
    // the batched look-ups run the same few texts block after block.
    mutable QHash<QString, QString> m_adapted;
    // The library's prepared statements by their adapted text; a text with
    // rows is kept without a statement, so it goes to the driver at once.
    struct Prepared {
        struct sqlite3_stmt *st = nullptr;
        bool rows = false;
    };
    mutable QHash<QString, Prepared> m_prepared;
    // The kept write with positional values run last, by the text its
    // caller gave: an edit of many lines runs one text line after line,
    // which is then neither adapted nor looked up again. Emptied with the
    // kept statements and when its statement fails.
    struct LastWrite {
        QString tsql;
        QString sql;
        struct sqlite3_stmt *st = nullptr;
        int params = 0;
    };
    mutable LastWrite m_lastWrite;
    // A write's texts in UTF-8, bound where they are (see stepWrite).
    mutable QByteArray m_writeTexts;
    // The reads' statements by their adapted text; a read takes its
    // statement out while it runs (a read inside another's rows of the same
    // text prepares its own) and puts it back unless the kept statements
    // were finalized meanwhile (the generation moved on).
    mutable QHash<QString, struct sqlite3_stmt *> m_reads;
    mutable quint64 m_generation = 0;
    struct sqlite3 *m_raw = nullptr;
    StatementObserver m_observer;
};

// Opens a transaction unless one is already open; rolls back on scope exit
// unless committed. An inner guard on an open transaction is a no-op, so a
// routine can be transactional alone and still join its caller's unit.
class TransactionGuard {
public:
    explicit TransactionGuard(Database &db);
    ~TransactionGuard();
    void commit();
    TransactionGuard(const TransactionGuard &) = delete;
    TransactionGuard &operator=(const TransactionGuard &) = delete;

private:
    Database &m_db;
    bool m_owner = false;
    bool m_done = false;
};

// A savepoint inside the open transaction: a part of the unit (an import
// into a window's open transaction) that fails is undone alone, and what the
// unit did before it stays. Rolls back to the savepoint on scope exit unless
// released. DbError when no transaction is open.
class Savepoint {
public:
    Savepoint(Database &db, const QString &name);
    ~Savepoint();
    void release();
    Savepoint(const Savepoint &) = delete;
    Savepoint &operator=(const Savepoint &) = delete;

private:
    Database &m_db;
    QString m_name;
    bool m_done = false;
};
