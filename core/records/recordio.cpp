/*
 * Runs statements and turns their columns into typed values. read() hands the caller an opened
 * dataset that it owns, and the column readers take values from that dataset's current row.
 * eachRow() builds on read() and moves the row itself, so its callback only has to call the column
 * readers. Nothing here catches exceptions, so a failure ends the work and reaches the caller.
 */
#include "core/records/recordio.h"

#include "core/datamodule.h"

#include <algorithm>
#include <cmath>

namespace recordio {

std::unique_ptr<Dataset> read(const QString &sql, const Binds &binds)
{
    auto ds = std::make_unique<Dataset>(DM1->TovanDB, QStringLiteral("GeciciSorgu"), sql);
    ds->setTimeout(90);
    for (auto it = binds.map.cbegin(); it != binds.map.cend(); ++it)
        ds->setParam(it.key(), it.value());
    ds->open(binds.list);
    return ds;
}

QString str(const Dataset &ds, const QString &column)
{
    const QVariant v = ds.field(column);
    return v.isNull() ? QString() : v.toString();
}

int integer(const Dataset &ds, const QString &column)
{
    const QVariant v = ds.field(column);
    return v.isNull() ? 0 : v.toInt();
}

double number(const Dataset &ds, const QString &column)
{
    const QVariant v = ds.field(column);
    return v.isNull() ? 0.0 : v.toDouble();
}

Currency money(const Dataset &ds, const QString &column)
{
    return Money::fromVariant(ds.field(column));
}

QDateTime date(const Dataset &ds, const QString &column)
{
    const QVariant v = ds.field(column);
    return v.isNull() ? QDateTime() : Database::parseDateTime(v);
}

bool boolean(const Dataset &ds, const QString &column)
{
    return ds.boolean(column);
}

bool flagX(const Dataset &ds, const QString &column)
{
    // NULL arrives as an empty text and so gives false, as does a lowercase "x".
    return str(ds, column) == u"X";
}

bool flag1(const Dataset &ds, const QString &column)
{
    return str(ds, column) == u"1";
}

QString notDeleted(const QString &alias)
{
    const QString c = alias.isEmpty() ? QStringLiteral("deleted") : alias + QStringLiteral(".deleted");
    // In SQL, NULL <> 1 is not true, so the null test keeps rows never marked; the parentheses let
    // the condition be joined with AND.
    return QStringLiteral("(%1 <> 1 OR %1 is null)").arg(c);
}

void eachRow(const QString &sql, const QSet<int> &ids, const std::function<void(const Dataset &)> &fn)
{
    QList<int> all(ids.cbegin(), ids.cend());
    // QSet has no fixed order; sorting makes the chunks repeatable.
    std::sort(all.begin(), all.end());
    // SQL Server compiles very long IN lists slowly.
    constexpr qsizetype Chunk = 1000;
    // 2500 ids give three statements, of 1000, 1000 and 500 ids.
    for (qsizetype from = 0; from < all.size(); from += Chunk) {
        QStringList list;
        for (qsizetype i = from; i < all.size() && i < from + Chunk; ++i)
            list << QString::number(all[i]);
        auto q = read(sql.arg(list.join(u',')));
        for (int r = 0; r < q->recordCount(); ++r) {
            q->setCurrentRow(r);
            // The dataset is destroyed after its chunk, so fn must not keep the reference.
            fn(*q);
        }
    }
}

} // namespace recordio
