/*
 * Builds conditions in which the '?' marks and the bound values run in the same order. The
 * SqlParts functions make single conditions; SqlWhere gathers them and joined() returns text and
 * values for one statement. An empty condition means no restriction and drops out in add(), while
 * never() is a real condition that matches nothing.
 */
#include "core/db/sqlparts.h"

#include <QDateTime>
#include <QRegularExpression>

void SqlWhere::add(const SqlCondition &c)
{
    if (c.isEmpty())
        return;
    m_parts << c.sql;
    m_binds << c.binds;
}

SqlCondition SqlWhere::joined() const
{
    // A part with a top-level OR must bring its own parentheses, as equalsAny() does, because AND
    // binds tighter.
    return {m_parts.join(QStringLiteral(" AND ")), m_binds};
}

namespace SqlParts {

QStringList memoLines(const QString &memo)
{
    QStringList out;
    // \r\n stands first so that a Windows line end counts as one break, not two.
    static const QRegularExpression lineBreak(QStringLiteral("\r\n|\n|\r"));
    for (const QString &line : memo.split(lineBreak)) {
        bool blank = true;
        for (QChar c : line) {
            if (c.unicode() > u' ') {
                blank = false;
                break;
            }
        }
        if (!blank)
            out << line;
    }
    return out;
}

QString likeEscaped(const QString &typed)
{
    QString out;
    out.reserve(typed.size() + 4);
    for (QChar c : typed) {
        // The backslash is the escape character, so it is escaped too: 5%_a\b becomes 5\%\_a\\b.
        if (c == u'\\' || c == u'%' || c == u'_' || c == u'[')
            out += u'\\';
        out += c;
    }
    return out;
}

static QString likeSql(const QString &column)
{
    return column + QStringLiteral(" LIKE ? ESCAPE '\\'");
}

SqlCondition startsWith(const QString &column, const QString &typed)
{
    return {likeSql(column), {QString(likeEscaped(typed) + u'%')}};
}

SqlCondition contains(const QString &column, const QString &typed)
{
    return {likeSql(column), {QString(u'%' + likeEscaped(typed) + u'%')}};
}

SqlCondition equalsAny(const QString &column, const QStringList &values)
{
    if (values.isEmpty())
        return {};
    QStringList parts;
    QVariantList binds;
    for (const QString &v : values) {
        parts << column + QStringLiteral(" = ?");
        binds << v;
    }
    return {u'(' + parts.join(QStringLiteral(" OR ")) + u')', binds};
}

SqlCondition startsWithAny(const QString &column, const QStringList &values)
{
    if (values.isEmpty())
        return {};
    QStringList parts;
    QVariantList binds;
    for (const QString &v : values) {
        parts << likeSql(column);
        binds << QVariant(QString(likeEscaped(v) + u'%'));
    }
    return {u'(' + parts.join(QStringLiteral(" OR ")) + u')', binds};
}

// With start and end both 31 March, the values are 31 March 00:00 and 1 April 00:00, the second
// one excluded.
SqlCondition dateRange(const QString &column, const QDate &start, const QDate &end)
{
    // Up to the start of the day after the end, so the whole last day counts.
    return {u'(' + column + QStringLiteral(" >= ? AND ") + column + QStringLiteral(" < ?)"),
            {QDateTime(start, QTime(0, 0, 0)), QDateTime(end.addDays(1), QTime(0, 0, 0))}};
}

SqlCondition never()
{
    return {QStringLiteral("1 = 0"), {}};
}

} // namespace SqlParts
