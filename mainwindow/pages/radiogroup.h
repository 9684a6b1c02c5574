#pragma once
// The radio group lives in the core, where the entry windows use it too.
#include "core/entry/radiogroup.h"
