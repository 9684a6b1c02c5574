#pragma once
// Record locks: rows of the declaration product's table KILITYONETIMI that
// keep a second user out of an invoice, job order or pre-declaration that
// somebody already has open. The locks are advisory; only the windows that
// open records consult them (KayitKilitle).

#include <QDateTime>
#include <QString>

// Table codes of KILITYONETIMI.
enum KilitTabloKodu : int {
    KilitBeyanname = 1,   // DOSYALAR of the declaration product (shown and removable only)
    KilitFatura = 10,     // VLQ_Invoice
    KilitIsEmri = 11,     // VLQ_JobOrder
    KilitOnBeyanname = 12 // VLQ_PreDeclaration
};

// The kind text of a table code; empty for an unknown code.
QString KilitBolumAdi(int tabloKodu);

// True when a lock row exists for the code and record; holder and time of the
// first such row. With locking switched off (KILITYONETIMIAKTIF) it returns
// false with holder 0 and the client's current time, and reads nothing.
bool KilitVarMi(int tabloKodu, int kayitId, int &kullaniciId, QDateTime &zaman);
// Adds a lock row stamped with the server's clock.
void KilitEkle(int tabloKodu, int kayitId, int kullaniciId);
// Removes that user's lock rows of the code and record.
void KilitKaldir(int tabloKodu, int kayitId, int kullaniciId);
// Removes every lock row older than the given hours (server clock).
void EskiKilitleriSil(int saat);
// Tells the user who holds the lock and since when.
void KilitMesajiGoster(int tabloKodu, int kullaniciId, const QDateTime &zaman);
// The text KilitMesajiGoster shows.
QString KilitMesaji(int tabloKodu, int kullaniciId, const QDateTime &zaman);

// The opening procedure of the record windows: test; when a lock is in the
// way, remove the locks older than two hours and test again; refuse with the
// holder's message, otherwise take the lock for the logged-on user. Taking
// the lock is one atomic step, so of two users opening one record at the
// same moment exactly one gets it. False when the record must not be opened.
bool KayitKilitle(int tabloKodu, int kayitId);

// Inserts the lock only when the record has none; false when another row
// already holds it. One statement under the write lock on both dialects.
class Database;
bool KilitEkleYoksa(Database &db, int tabloKodu, int kayitId, int kullaniciId);
