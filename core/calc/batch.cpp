#include "core/calc/batch.h"

#include "core/datamodule.h"

namespace calc {

namespace {
// Ids are written into the text: SQL Server compiles long IN lists slowly,
// the embedded database does not mind them.
int idChunk()
{
    return DM1->TovanDB.isSqlite() ? 50000 : 2000;
}
constexpr int TextChunk = 900; // below SQL Server's 2100 parameters per statement

void run(const QString &sql, const QVariantList &binds, const RowFn &fn)
{
    Dataset ds(DM1->TovanDB, QStringLiteral("GeciciSorgu"), sql);
    ds.setTimeout(90);
    ds.open(binds);
    for (int r = 0; r < ds.recordCount(); ++r)
        fn(ds, r);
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

void eachByText(const QString &sql, const QSet<QString> &keys, const RowFn &fn)
{
    QStringList all(keys.cbegin(), keys.cend());
    all.sort();
    for (qsizetype from = 0; from < all.size(); from += TextChunk) {
        QVariantList binds;
        QStringList marks;
        for (qsizetype i = from; i < all.size() && i < from + TextChunk; ++i) {
            binds << all[i];
            marks << QStringLiteral("?");
        }
        run(sql.arg(marks.join(u',')), binds, fn);
    }
}

QHash<QString, QString> codeNames(const QString &table)
{
    QHash<QString, QString> names;
    run(QStringLiteral("SELECT KODU,ADI FROM %1 WITH(NOLOCK)").arg(table), {}, [&](const Dataset &ds, int r) {
        const QString code = txt(ds, r, QStringLiteral("KODU"));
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
