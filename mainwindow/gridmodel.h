#pragma once
// The grid model lives in the core, where the entry windows use it too.
#include "core/gridmodel.h"
