#pragma once
// Building blocks of the browsers' statements: a condition is SQL text with
// '?' marks and the values bound to them, in order. Typed values only ever
// travel as bound values; record ids are the only numbers written as text.

#include <QDate>
#include <QString>
#include <QStringList>
#include <QVariantList>

struct SqlCondition {
    QString sql;
    QVariantList binds;
    bool isEmpty() const { return sql.isEmpty(); }
};

// A statement ready to run: its text and its bound values.
struct BuiltQuery {
    QString sql;
    QVariantList binds;
};

// Conditions joined with AND, in order, skipping empty ones.
class SqlWhere {
public:
    void add(const SqlCondition &c);
    void add(const QString &sqlWithoutBinds) { add(SqlCondition{sqlWithoutBinds, {}}); }
    bool isEmpty() const { return m_parts.isEmpty(); }
    // "cond1 AND cond2 ..." (no leading WHERE).
    SqlCondition joined() const;

private:
    QStringList m_parts;
    QVariantList m_binds;
};

namespace SqlParts {
// The values of a criteria memo: one per line, lines of only blanks or
// control characters skipped, every other line taken as typed.
QStringList memoLines(const QString &memo);
// Escapes LIKE's wildcards so the typed text matches literally (ESCAPE '\').
QString likeEscaped(const QString &typed);
// column LIKE typed% / %typed%, wildcards in typed text matched literally.
SqlCondition startsWith(const QString &column, const QString &typed);
SqlCondition contains(const QString &column, const QString &typed);
// (column = ? OR column = ? ...); empty for no values.
SqlCondition equalsAny(const QString &column, const QStringList &values);
// (column LIKE ?% OR ...); empty for no values.
SqlCondition startsWithAny(const QString &column, const QStringList &values);
// The whole start day to the very end of the end day:
// (column >= start 00:00:00 AND column < the day after the end 00:00:00).
SqlCondition dateRange(const QString &column, const QDate &start, const QDate &end);
// A condition that no row meets.
SqlCondition never();
}
