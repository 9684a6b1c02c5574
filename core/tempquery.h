#pragma once
// Temporary queries for ad-hoc reads: SorguAc opens a new dataset on the
// data module's connection (time-out 90 s) and SorguKapat frees it. Every
// SorguAc is paired with one SorguKapat, also when SorguAc returned false.

#include "core/dataset.h"

#include <memory>

// Opens sql with its bound values; false when the statement failed (the
// error is swallowed and the caller decides). The dataset is handed back in
// every case.
bool SorguAc(std::unique_ptr<Dataset> &query, const QString &sql, const Binds &binds = {});
void SorguKapat(std::unique_ptr<Dataset> &query);
