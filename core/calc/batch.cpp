#include "core/calc/batch.h"

#include "core/datamodule.h"

#include <algorithm>

namespace calc {

namespace {
// Ids are written into the text: SQL Server compiles long IN lists slowly,
// the embedded database does not mind them.
int idChunk()
{
    return DM1->TovanDB.isSqlite() ? 50000 : 2000;
}
// Bound keys per statement: below SQL Server's 2100 parameters. On the
// embedded database the driver's binding looks every parameter up among all
// of the statement's parameters, so a statement of n keys costs n² steps:
// a few hundred keys per statement keep a list of thousands fast.
int keyChunk()
{
    return DM1->TovanDB.isSqlite() ? 500 : 900;
}

void run(const QString &sql, const QVariantList &binds, const RowFn &fn)
{
    Dataset ds(DM1->TovanDB, QStringLiteral("GeciciSorgu"), sql);
    ds.setTimeout(90);
    ds.open(binds);
    for (int r = 0; r < ds.recordCount(); ++r)
        fn(ds, r);
}

void runKeys(const QString &sql, QList<QStringList> all, int width, const RowFn &fn)
{
    std::sort(all.begin(), all.end());
    const int rows = std::max(1, keyChunk() / width);
    for (qsizetype from = 0; from < all.size(); from += rows) {
        QVariantList binds;
        const qsizetype to = std::min(all.size(), from + rows);
        for (qsizetype i = from; i < to; ++i) {
            for (int w = 0; w < width; ++w)
                binds << all[i].value(w);
        }
        run(sql.arg(keyTable(DM1->TovanDB.dialect(), int(to - from), width)), binds, fn);
    }
}
} // namespace

void eachById(const QString &sql, const QSet<int> &ids, const RowFn &fn)
{
    QList<int> all(ids.cbegin(), ids.cend());
    std::sort(all.begin(), all.end());
    const int chunk = idChunk();
    for (qsizetype from = 0; from < all.size(); from += chunk) {
        QStringList list;
        for (qsizetype i = from; i < all.size() && i < from + chunk; ++i)
            list << QString::number(all[i]);
        run(sql.arg(list.join(u',')), {}, fn);
    }
}

QString keyTable(Dialect d, int rows, int width)
{
    width = std::max(1, width);
    QStringList marks;
    for (int w = 0; w < width; ++w)
        marks << QStringLiteral("?");
    const QString row = u'(' + marks.join(u',') + u')';
    QStringList values;
    for (int r = 0; r < rows; ++r)
        values << row;
    QStringList names;
    if (width == 1)
        names << QStringLiteral("KeyText");
    else
        for (int w = 1; w <= width; ++w)
            names << QStringLiteral("Key%1").arg(w);
    if (d == Dialect::SqlServer)
        return QStringLiteral("(VALUES %1) AS K (%2)").arg(values.join(u','), names.join(u','));
    // One key, as a changed row brings: a plain select, which the embedded
    // database compiles faster than a VALUES list.
    if (rows == 1) {
        QStringList keys;
        for (int w = 0; w < width; ++w)
            keys << QStringLiteral("? AS %1").arg(names[w]);
        return QStringLiteral("(SELECT %1) AS K").arg(keys.join(u", "));
    }
    // SQLite names the columns of a VALUES list column1, column2, ...
    QStringList renamed;
    for (int w = 0; w < width; ++w)
        renamed << QStringLiteral("column%1 AS %2").arg(w + 1).arg(names[w]);
    return QStringLiteral("(SELECT %1 FROM (VALUES %2)) AS K").arg(renamed.join(u", "), values.join(u','));
}

void eachByKey(const QString &sql, const QSet<QString> &keys, const RowFn &fn)
{
    QList<QStringList> all;
    all.reserve(keys.size());
    for (const QString &k : keys)
        all << QStringList{k};
    runKeys(sql, std::move(all), 1, fn);
}

void eachByKeys(const QString &sql, const QSet<QStringList> &keys, const RowFn &fn)
{
    if (keys.isEmpty())
        return;
    int width = 1;
    for (const QStringList &k : keys)
        width = std::max(width, int(k.size()));
    runKeys(sql, QList<QStringList>(keys.cbegin(), keys.cend()), width, fn);
}

QHash<QString, QString> codeNames(const QString &table, const QSet<QString> &codes)
{
    QHash<QString, QString> names;
    eachByKey(QStringLiteral("SELECT K.KeyText, C.ADI FROM %1 JOIN %2 AS C WITH(NOLOCK) ON C.KODU = K.KeyText").arg(QStringLiteral("%1"), table),
              codes, [&](const Dataset &ds, int r) {
                  const QString code = txt(ds, r, QStringLiteral("KeyText"));
                  if (!names.contains(code))
                      names.insert(code, txt(ds, r, QStringLiteral("ADI")));
              });
    return names;
}

QString txt(const Dataset &ds, int row, const QString &column)
{
    const QVariant v = ds.value(row, column);
    return v.isNull() ? QString() : v.toString();
}

int num(const Dataset &ds, int row, const QString &column)
{
    const QVariant v = ds.value(row, column);
    return v.isNull() ? 0 : v.toInt();
}

bool yes(const Dataset &ds, int row, const QString &column)
{
    const QVariant v = ds.value(row, column);
    if (v.isNull())
        return false;
    const QString s = v.toString().trimmed().toLower();
    return !(s.isEmpty() || s == u"0" || s == u"false");
}

int Provider::col(const Dataset &ds, const QString &column) const
{
    const auto it = m_cols.constFind(column);
    if (it != m_cols.cend()) {
        // The same name may belong to another result with other columns.
        const int i = *it;
        if (i >= 0 && i < ds.columnCount() && ds.fieldNames().at(i).compare(column, Qt::CaseInsensitive) == 0)
            return i;
    }
    const int i = ds.fieldIndex(column);
    m_cols.insert(column, i);
    return i;
}

QString Provider::txt(const Dataset &ds, int row, const QString &column) const
{
    const QVariant v = ds.value(row, col(ds, column));
    return v.isNull() ? QString() : v.toString();
}

int Provider::num(const Dataset &ds, int row, const QString &column) const
{
    const QVariant v = ds.value(row, col(ds, column));
    return v.isNull() ? 0 : v.toInt();
}

bool Provider::yes(const Dataset &ds, int row, const QString &column) const
{
    const QVariant v = ds.value(row, col(ds, column));
    if (v.isNull())
        return false;
    const QString s = v.toString().trimmed().toLower();
    return !(s.isEmpty() || s == u"0" || s == u"false");
}

QSet<int> Provider::idsOf(const Dataset &ds, const QString &column)
{
    QSet<int> ids;
    const int c = ds.fieldIndex(column);
    for (int r = ds.calcFromRow(); r < ds.calcToRow() && r < ds.recordCount(); ++r) {
        const QVariant v = ds.value(r, c);
        const int id = v.isNull() ? 0 : v.toInt();
        if (id > 0)
            ids.insert(id);
    }
    return ids;
}

QSet<QString> Provider::textsOf(const Dataset &ds, const QString &column)
{
    QSet<QString> texts;
    const int c = ds.fieldIndex(column);
    for (int r = ds.calcFromRow(); r < ds.calcToRow() && r < ds.recordCount(); ++r) {
        const QVariant v = ds.value(r, c);
        const QString t = v.isNull() ? QString() : v.toString();
        if (!t.isEmpty())
            texts.insert(t);
    }
    return texts;
}

} // namespace calc
