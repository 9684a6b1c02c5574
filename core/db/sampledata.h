#pragma once
// A small set of sample records for a new embedded database and for the
// tests' fixtures.

#include <QString>

class Database;

namespace SampleData {
// Adds a user of the declaration product; returns its KULLANICIID.
int insertUser(Database &db, const QString &logon, const QString &fullName, const QString &cipheredPassword,
               int superUser);
// Settings rows and a few invoices, job orders and pre-declarations.
void insertSampleRecords(Database &db);
// The settings row of a prepared folder, unless there is one: the operating
// firm's service addresses under the given gateway ("http://127.0.0.1:<port>"
// of the local stand-in) and the settings the sample records go through the
// pre-declaration with (the regimes allowed from invoices, the customs office).
void insertSettings(Database &db, const QString &gateway);
}
