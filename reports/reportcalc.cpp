/*
 * Fills the look-up columns of the report grids from codes already present in the rows. The
 * provider's prepare step gathers the distinct codes of the rows being computed and reads their
 * names in a batch; its compute step then only picks from the resulting hash, row by row. prepare
 * therefore has to run before compute.
 */
#include "reports/reportcalc.h"

#include "core/calc/batch.h"

namespace ReportCalcs {

QHash<QString, QString> codeNames(const QString &table, const QSet<QString> &codes)
{
    QHash<QString, QString> names;
    const bool bank = table.compare(QStringLiteral("BANKALAR"), Qt::CaseInsensitive) == 0;
    const QString columns = bank ? QStringLiteral("C.ADI, C.SUBE") : QStringLiteral("C.ADI");
    // The three-argument arg() replaces its markers in one pass, so the %1 put back for %1 reaches
    // eachByKey() intact.
    calc::eachByKey(QStringLiteral("SELECT K.KeyText, %2 FROM %1 JOIN %3 AS C WITH(NOLOCK) ON C.KODU = K.KeyText")
                        .arg(QStringLiteral("%1"), columns, table),
                    codes, [&](const Dataset &q, int r) {
                        const QString code = calc::txt(q, r, QStringLiteral("KeyText"));
                        // The first row of a code wins; a repeated KeyText does not overwrite it.
                        if (names.contains(code))
                            return;
                        QString name = calc::txt(q, r, QStringLiteral("ADI"));
                        if (bank)
                            name += u' ' + calc::txt(q, r, QStringLiteral("SUBE"));
                        names.insert(code, name);
                    });
    return names;
}

QSet<QString> texts(const Dataset &ds, const QString &column)
{
    QSet<QString> out;
    const int c = ds.fieldIndex(column);
    if (c < 0)
        return out;
    // calcToRow() is exclusive, and recordCount() caps it.
    for (int r = ds.calcFromRow(); r < ds.calcToRow() && r < ds.recordCount(); ++r) {
        const QVariant v = ds.value(r, c);
        if (!v.isNull() && !v.toString().isEmpty())
            out.insert(v.toString());
    }
    return out;
}

QSet<int> ids(const Dataset &ds, const QString &column)
{
    QSet<int> out;
    const int c = ds.fieldIndex(column);
    if (c < 0)
        return out;
    for (int r = ds.calcFromRow(); r < ds.calcToRow() && r < ds.recordCount(); ++r) {
        // toInt() gives 0 for null or non-numeric text, so the test below drops those too.
        const int id = ds.value(r, c).toInt();
        if (id > 0)
            out.insert(id);
    }
    return out;
}

std::shared_ptr<CalcProvider> codeName(const QString &field, const QString &codeColumn, const QString &table)
{
    // Both lambdas hold this pointer, so the hash outlives the call; each prepare replaces its
    // whole content.
    auto names = std::make_shared<QHash<QString, QString>>();
    return std::make_shared<ReportCalc>(
        QStringList{field}, [=](const Dataset &ds) { *names = codeNames(table, texts(ds, codeColumn)); },
        [=](const Dataset &ds, int row, QVariantList &values) {
            const QVariant code = ds.value(row, codeColumn);
            values[0] = code.isNull() ? QString() : names->value(code.toString());
        });
}

} // namespace ReportCalcs
