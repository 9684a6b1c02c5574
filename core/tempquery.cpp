/*
 * Opens ad-hoc statements on the connection of DM1 and turns a DbError into false, leaving the
 * dataset for SorguKapat to close and free.
 */
#include "core/tempquery.h"

#include "core/datamodule.h"

bool SorguAc(std::unique_ptr<Dataset> &query, const QString &sql, const Binds &binds)
{
    query = std::make_unique<Dataset>(DM1->TovanDB, QStringLiteral("GeciciSorgu"), sql);
    query->setTimeout(90);
    // Named values are set before the open; positional ones go along with it.
    for (auto it = binds.map.cbegin(); it != binds.map.cend(); ++it)
        query->setParam(it.key(), it.value());
    try {
        query->open(binds.list);
        return true;
    } catch (const DbError &) {
        return false;
    }
}

void SorguKapat(std::unique_ptr<Dataset> &query)
{
    if (query)
        query->close();
    query.reset();
}
