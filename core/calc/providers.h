#pragma once
// The calculated fields of the data module's named queries. Each provider
// reads what its rows need with a few batched statements in prepare() and
// fills the fields of every row in compute().

#include "core/dataset.h"

#include <memory>

// The provider of a named query; null for a query without calculated fields.
std::shared_ptr<CalcProvider> calcProviderFor(const QString &queryName);
