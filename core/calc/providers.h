#pragma once
// The calculated fields of the data module's named queries. Each provider
// reads what its rows need with a few batched statements in prepare() and
// fills the fields of every row in compute().

#include "core/dataset.h"

#include <QHash>
#include <memory>

// The provider of a named query; null for a query without calculated fields.
std::shared_ptr<CalcProvider> calcProviderFor(const QString &queryName);

// Display labels of the calculated fields of a named query (field -> label);
// fields without a label are not listed.
QHash<QString, QString> calcCaptionsFor(const QString &queryName);
