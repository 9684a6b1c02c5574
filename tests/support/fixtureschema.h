#pragma once

class Database;

// Creates the tables a fixture database holds: the declaration product's
// tables the system uses and the own tables.
void createFixtureSchema(Database &db);
