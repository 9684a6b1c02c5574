#pragma once
// The statement building blocks live in the core, where every window's
// queries can use them.
#include "core/db/sqlparts.h"
