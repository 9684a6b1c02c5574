/*
 * Turns T-SQL text into SQLite text and supplies the SQL functions that the result may call.
 * toSqlite() works on a copy in which string literals are numbered marks, runs a fixed series of
 * regular-expression rewrites on it, and puts the literals back last. registerFunctions() attaches
 * the functions to one connection, which has to happen before a statement that calls them is
 * prepared there. Rewritten date literals, GETDATE() and DATEADD() share one text layout with
 * milliseconds, so their values compare as text in time order.
 */
#include "core/db/sqladapter.h"

#include <QDateTime>
#include <QRegularExpression>
#include <QStringList>
#include <limits>
#include <sqlite3.h>

namespace {

// Encloses a literal's number on both sides. The patterns in showLiterals() and toSqlite() spell
// this character out as \x01, so they must change together with it.
constexpr QChar Mark(0x1);

// Replaces each string literal by a numbered mark so that the rewrites below
// can never change text inside a literal.
QString hideLiterals(const QString &sql, QStringList &literals)
{
    if (!sql.contains(u'\''))
        return sql;
    QString out;
    out.reserve(sql.size());
    for (qsizetype i = 0; i < sql.size(); ++i) {
        const QChar c = sql.at(i);
        if (c != u'\'') {
            out += c;
            continue;
        }
        qsizetype j = i + 1;
        while (j < sql.size()) {
            if (sql.at(j) == u'\'') {
                // A doubled quote is an escaped one and does not end the literal: 'it''s' is taken
                // as one piece.
                if (j + 1 < sql.size() && sql.at(j + 1) == u'\'') {
                    j += 2;
                    continue;
                }
                break;
            }
            ++j;
        }
        // The stored text keeps its quotes. For a literal that is never closed, j is the end of
        // the text, mid() stops there and the outer loop ends.
        literals << sql.mid(i, j - i + 1);
        out += Mark + QString::number(literals.size() - 1) + Mark;
        i = j;
    }
    return out;
}

// Builds the result in one pass over the marks, so the text of a literal already put back is not
// searched again.
QString showLiterals(QString sql, const QStringList &literals)
{
    if (literals.isEmpty())
        return sql;
    static const QRegularExpression re(QStringLiteral("\\x01(\\d+)\\x01"));
    QString out;
    qsizetype last = 0;
    auto it = re.globalMatch(sql);
    while (it.hasNext()) {
        const auto m = it.next();
        out += QStringView(sql).mid(last, m.capturedStart() - last);
        out += literals.value(m.captured(1).toInt());
        last = m.capturedEnd();
    }
    out += QStringView(sql).mid(last);
    return out;
}

// '2024-01-31 10:00:00' or '2024-01-31' -> '2024-01-31 10:00:00.000'
QString normaliseDateLiteral(const QString &literal)
{
    // Drops the quotes at both ends. The layouts are then tried from the most to the least
    // precise, and a text that fits none comes back unchanged.
    QString inner = literal.mid(1, literal.size() - 2).trimmed();
    QDateTime dt = QDateTime::fromString(inner, QStringLiteral("yyyy-MM-dd HH:mm:ss.zzz"));
    if (!dt.isValid())
        dt = QDateTime::fromString(inner, QStringLiteral("yyyy-MM-dd HH:mm:ss"));
    if (!dt.isValid())
        dt = QDateTime(QDate::fromString(inner, QStringLiteral("yyyy-MM-dd")), QTime(0, 0));
    if (!dt.isValid())
        return literal;
    return u'\'' + dt.toString(QStringLiteral("yyyy-MM-dd HH:mm:ss.zzz")) + u'\'';
}

// Which words of the rewrites a statement holds, in any case, found in one
// pass (a false find only runs a rewrite that then finds nothing).
struct Words {
    bool nolock = false, isnull = false, dateadd = false, dbo = false, top = false;
};
// Matches are not tied to word boundaries: "desktop" sets top, and the pattern in moveOneTop()
// then finds nothing.
Words wordsOf(QStringView sql)
{
    Words w;
    // The text is folded to lower case by setting bit 0x20 ('N' 0x4E becomes 'n' 0x6E), so the
    // word has to be passed in lower case.
    auto at = [&](qsizetype i, const char *word) {
        for (; *word; ++word, ++i) {
            if (i >= sql.size() || (sql[i].unicode() | 0x20) != char16_t(*word))
                return false;
        }
        return true;
    };
    for (qsizetype i = 0; i < sql.size(); ++i) {
        switch (sql[i].unicode() | 0x20) {
        case u'n':
            w.nolock = w.nolock || at(i, "nolock");
            break;
        case u'i':
            w.isnull = w.isnull || at(i, "isnull");
            break;
        case u'd':
            w.dateadd = w.dateadd || at(i, "dateadd");
            w.dbo = w.dbo || at(i, "dbo");
            break;
        case u't':
            w.top = w.top || at(i, "top");
            break;
        default:
            break;
        }
    }
    return w;
}

// Moves one "TOP n" to a LIMIT at the end of the level (parenthesis depth)
// in which its SELECT stands. Returns false when there is none left.
bool moveOneTop(QString &sql)
{
    // Group 1 is DISTINCT with the space before it, group 2 a count in parentheses, group 3 a bare
    // one. A count is digits, ? or a :name; an expression such as TOP (n + 1) does not match and
    // stays as it is.
    static const QRegularExpression re(
        QStringLiteral("\\bSELECT(\\s+DISTINCT)?\\s+TOP\\s*(?:\\(\\s*([0-9]+|\\?|:\\w+)\\s*\\)|([0-9]+|\\?|:\\w+))\\s*"),
        QRegularExpression::CaseInsensitiveOption);
    const auto m = re.match(sql);
    if (!m.hasMatch())
        return false;
    const QString count = m.captured(2).isEmpty() ? m.captured(3) : m.captured(2);
    QString head = QStringLiteral("SELECT") + m.captured(1) + u' ';
    sql.replace(m.capturedStart(), m.capturedLength(), head);
    // Find the end of this level: the parenthesis that closes it, a ';' on it, or the end.
    int depth = 0;
    // Counting starts just behind the rewritten SELECT, at depth 0. In "(SELECT TOP 1 a FROM
    // (SELECT b FROM t) q)" the inner pair goes to 1 and back, and the last parenthesis, met at
    // depth 0, ends the level: "(SELECT a FROM (SELECT b FROM t) q LIMIT 1)". Parentheses inside
    // literals cannot upset the count, as the literals are marks here.
    qsizetype pos = m.capturedStart() + head.size();
    for (; pos < sql.size(); ++pos) {
        const QChar c = sql.at(pos);
        if (c == u'(') {
            ++depth;
        } else if (c == u')') {
            if (depth == 0)
                break;
            --depth;
        } else if (c == u';' && depth == 0) {
            break;
        }
    }
    // Steps back over trailing white space so that LIMIT follows the last word directly.
    qsizetype insertAt = pos;
    while (insertAt > 0 && sql.at(insertAt - 1).isSpace())
        --insertAt;
    sql.insert(insertAt, QStringLiteral(" LIMIT ") + count);
    return true;
}

QString nowText()
{
    return QDateTime::currentDateTime().toString(QStringLiteral("yyyy-MM-dd HH:mm:ss.zzz"));
}

// Reads the clock at each call, in local time. SQLITE_TRANSIENT makes SQLite copy the text, which
// is needed because the byte array ends with this function.
void sqlGetDate(sqlite3_context *ctx, int, sqlite3_value **)
{
    const QByteArray t = nowText().toUtf8();
    sqlite3_result_text(ctx, t.constData(), int(t.size()), SQLITE_TRANSIENT);
}

void sqlConcat(sqlite3_context *ctx, int argc, sqlite3_value **argv)
{
    QByteArray out;
    for (int i = 0; i < argc; ++i) {
        if (sqlite3_value_type(argv[i]) == SQLITE_NULL)
            continue; // T-SQL CONCAT treats NULL as empty text
        out += reinterpret_cast<const char *>(sqlite3_value_text(argv[i]));
    }
    // With no argument left to add, the result is empty text and not NULL.
    sqlite3_result_text(ctx, out.constData(), int(out.size()), SQLITE_TRANSIENT);
}

void sqlDateAdd(sqlite3_context *ctx, int, sqlite3_value **argv)
{
    // A NULL amount or date gives NULL, and so does a date text that cannot be read further down;
    // an unknown part or a value out of range is an error.
    if (sqlite3_value_type(argv[2]) == SQLITE_NULL || sqlite3_value_type(argv[1]) == SQLITE_NULL) {
        sqlite3_result_null(ctx);
        return;
    }
    const QString part = QString::fromUtf8(reinterpret_cast<const char *>(sqlite3_value_text(argv[0]))).toLower();
    // The amount is an int on SQL Server; anything beyond is refused there too,
    // and would overflow the arithmetic below.
    const qint64 n = sqlite3_value_int64(argv[1]);
    if (n < std::numeric_limits<qint32>::min() || n > std::numeric_limits<qint32>::max()) {
        sqlite3_result_error(ctx, "DATEADD: amount out of range", -1);
        return;
    }
    const QString base = QString::fromUtf8(reinterpret_cast<const char *>(sqlite3_value_text(argv[2])));
    QDateTime dt = QDateTime::fromString(base, QStringLiteral("yyyy-MM-dd HH:mm:ss.zzz"));
    if (!dt.isValid())
        dt = QDateTime::fromString(base, QStringLiteral("yyyy-MM-dd HH:mm:ss"));
    if (!dt.isValid())
        dt = QDateTime(QDate::fromString(base.left(10), QStringLiteral("yyyy-MM-dd")), QTime(0, 0));
    if (!dt.isValid()) {
        sqlite3_result_null(ctx);
        return;
    }
    // Months and years keep to the end of a shorter month: 2024-01-31 plus one month is
    // 2024-02-29. The range check above makes the casts to int lossless and keeps n * 3600 well
    // within 64 bits.
    if (part == u"day" || part == u"dd" || part == u"d")
        dt = dt.addDays(n);
    else if (part == u"month" || part == u"mm" || part == u"m")
        dt = dt.addMonths(int(n));
    else if (part == u"year" || part == u"yy" || part == u"yyyy")
        dt = dt.addYears(int(n));
    else if (part == u"hour" || part == u"hh")
        dt = dt.addSecs(n * 3600);
    else if (part == u"minute" || part == u"mi" || part == u"n")
        dt = dt.addSecs(n * 60);
    else if (part == u"second" || part == u"ss" || part == u"s")
        dt = dt.addSecs(n);
    else {
        sqlite3_result_error(ctx, "DATEADD: unknown date part", -1);
        return;
    }
    // The server's date-time range ends the result as well.
    if (!dt.isValid() || dt.date().year() < 1 || dt.date().year() > 9999) {
        sqlite3_result_error(ctx, "DATEADD: result out of range", -1);
        return;
    }
    // The year is between 1 and 9999 here, so it takes four digits and the text keeps its fixed
    // width.
    const QByteArray t = dt.toString(QStringLiteral("yyyy-MM-dd HH:mm:ss.zzz")).toUtf8();
    sqlite3_result_text(ctx, t.constData(), int(t.size()), SQLITE_TRANSIENT);
}

} // namespace

QString SqlAdapter::toSqlite(const QString &tsql)
{
    QStringList literals;
    // Has to come first: the scan for words and the rewrites must not see text inside literals,
    // and the date pattern below looks for marks.
    QString sql = hideLiterals(tsql, literals);
    // Each rewrite runs only on a statement that holds its word: most hold
    // none, and some are long (lists of ids written into the text).
    const Words words = wordsOf(sql);

    // Takes the white space before the hint along. Only WITH with NOLOCK as its single hint
    // matches.
    static const QRegularExpression nolock(QStringLiteral("\\s*\\bWITH\\s*\\(\\s*NOLOCK\\s*\\)"),
                                           QRegularExpression::CaseInsensitiveOption);
    if (words.nolock)
        sql.replace(nolock, QString());

    static const QRegularExpression odbcDate(QStringLiteral("\\{\\s*(?:ts|d)\\s+\\x01(\\d+)\\x01\\s*\\}"),
                                             QRegularExpression::CaseInsensitiveOption);
    if (sql.contains(u'{')) {
        // Each round removes one pair of braces, so the loop ends; the search starts afresh
        // because the replacement moves the positions behind it.
        for (auto m = odbcDate.match(sql); m.hasMatch(); m = odbcDate.match(sql)) {
            const int idx = m.captured(1).toInt();
            // The literal is changed in the list and its mark keeps the number: {d '2024-01-31'}
            // leaves a bare mark that showLiterals() turns into '2024-01-31 00:00:00.000'.
            literals[idx] = normaliseDateLiteral(literals[idx]);
            sql.replace(m.capturedStart(), m.capturedLength(), Mark + QString::number(idx) + Mark);
        }
    }

    static const QRegularExpression isnull(QStringLiteral("\\bISNULL\\s*\\("),
                                           QRegularExpression::CaseInsensitiveOption);
    if (words.isnull)
        sql.replace(isnull, QStringLiteral("IFNULL("));

    // SQLite would read a bare day as a column name, so DATEADD(day, 1, x) becomes DATEADD('day',
    // 1, x). A part already in quotes is a mark by now and does not match.
    static const QRegularExpression dateadd(QStringLiteral("\\bDATEADD\\s*\\(\\s*([A-Za-z]+)\\s*,"),
                                            QRegularExpression::CaseInsensitiveOption);
    if (words.dateadd)
        sql.replace(dateadd, QStringLiteral("DATEADD('\\1',"));

    // SQLite would take the prefix for the name of an attached database. The \b leaves a longer
    // name that ends in dbo alone.
    static const QRegularExpression owner(QStringLiteral("(?:\\[dbo\\]|\\bdbo)\\s*\\."),
                                          QRegularExpression::CaseInsensitiveOption);
    if (words.dbo)
        sql.replace(owner, QString());

    // Each call takes one TOP out of the text, so nested SELECTs get their own LIMIT in turn and
    // the loop ends.
    if (words.top) {
        while (moveOneTop(sql)) {
        }
    }
    return showLiterals(sql, literals);
}

void SqlAdapter::registerFunctions(sqlite3 *handle)
{
    const int flags = SQLITE_UTF8;
    // Not marked deterministic, unlike the other two: SQLite may reuse the result of a
    // deterministic function, and the time changes between calls.
    sqlite3_create_function(handle, "GETDATE", 0, flags, nullptr, sqlGetDate, nullptr, nullptr);
    // -1 accepts any number of arguments.
    sqlite3_create_function(handle, "CONCAT", -1, flags | SQLITE_DETERMINISTIC, nullptr, sqlConcat, nullptr, nullptr);
    sqlite3_create_function(handle, "DATEADD", 3, flags | SQLITE_DETERMINISTIC, nullptr, sqlDateAdd, nullptr, nullptr);
}
