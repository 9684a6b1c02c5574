#include "core/calc/batch.h"

#include "core/datamodule.h"

namespace calc {

namespace {
constexpr int IdChunk = 2000;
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
    for (qsizetype from = 0; from < all.size(); from += IdChunk) {
        QStringList list;
        for (qsizetype i = from; i < all.size() && i < from + IdChunk; ++i)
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

QSet<int> Provider::idsOf(const Dataset &ds, const QString &column)
{
    QSet<int> ids;
    for (int r = 0; r < ds.recordCount(); ++r) {
        const int id = num(ds, r, column);
        if (id > 0)
            ids.insert(id);
    }
    return ids;
}

QSet<QString> Provider::textsOf(const Dataset &ds, const QString &column)
{
    QSet<QString> texts;
    for (int r = 0; r < ds.recordCount(); ++r) {
        const QString t = txt(ds, r, column);
        if (!t.isEmpty())
            texts.insert(t);
    }
    return texts;
}

} // namespace calc
