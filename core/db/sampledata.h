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
}
