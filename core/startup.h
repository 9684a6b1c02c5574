#pragma once
// The steps of the start-up that other parts of the core provide. The data
// module runs them in their fixed order; a step that is not installed ends
// the start-up with a clear message, so no later step (above all the logon)
// is ever skipped.

#include <functional>

class TDM1;
class Database;

struct StartupHooks {
    // Embedded database only: the declaration product's tables the system uses.
    std::function<void(Database &)> declarationProductTables;
    // Steps 5 to 8: tables, column upgrades, default plants, indexes.
    std::function<void(Database &)> schema;
    // Step 9: refresh the updater from the copy in the database.
    std::function<void(TDM1 &)> updater;
    // Step 10: the build check; false when the user chose to update (the program ends).
    std::function<bool(TDM1 &)> buildCheck;
    // Step 11: the settings row.
    std::function<void(TDM1 &)> settings;
    // Step 13: the logon dialog; it sets LogonOK.
    std::function<void(TDM1 &)> logon;
};

StartupHooks &startupHooks();
