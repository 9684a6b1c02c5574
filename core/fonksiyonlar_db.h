#pragma once
// Single-value look-ups on the shared connection and the two record routines
// of the list windows. Record ids enter statements as integers; codes and
// texts that users type are bound as parameters. A missing row is never an
// error: it gives the empty value, 0, false or the fallback named below.
// Look-ups on the scratch queries let database errors reach the caller.

#include "core/dataset.h"

#include <QChar>
#include <QDateTime>
#include <QString>

// Logon name and full name of a user; empty for an id below 1 or no row.
QString LogonAdiGetir(int kullaniciId);
QString KullaniciAdiSoyadiGetir(int kullaniciId);
// Name of an address given its id as text; empty for an empty or non-numeric id or no row.
QString AdresAdiGetir(const QString &adresId);
// Tax number of an address as stored; "x" when it is blank; empty for an empty id or no row.
QString VergiNoGetir(const QString &adresId);
// The twelve columns of an address; all emptied when no row is found.
void AdresBilgileriGetir(int adresId, QString &adi, QString &cadde, QString &postaKodu, QString &ilIlce,
                         QString &ulkeKodu, QString &vergiDairesi, QString &vergiNo, QString &yetkili1,
                         QString &yetkili2, QString &telefon1, QString &faksNo1, QString &firmaReferans);
// Name of a code in a code table (KODU itself for EKKODLAR, "ADI SUBE" for
// BANKALAR). An empty code gives "" with found = true and runs nothing.
// The table name must be a plain identifier; anything else raises DbError.
QString KodAdiGetir(const QString &tablo, const QString &kod, bool &found);
// Whether the declaration file's currency calculation was done; false when no row.
bool DovizHesapYapildiMi(int dosyaId);
// The first of REFERANSTARIHI, TESCILTARIHI, EVRAKTARIHI above zero; else today at midnight.
QDateTime ReferansTarihiGetir(const Dataset &dosya);
// Item name of the export list for a tariff code (the last non-blank one).
QString IhracatListesiMaddeAdi(const QString &gtip);
// The next pre-declaration number of the year; 1 for a year without one.
int SonrakiOnBeyanNo(int yil);
// The same inside the caller's open transaction, with the year's numbers
// kept from other writers until it ends: SQLite's transaction already holds
// the write lock; on SQL Server the read takes an update range lock. Two
// connections writing pre-declarations of one year so never get one number.
// DbError when no transaction is open.
int SonrakiOnBeyanNoAyir(Database &db, int yil);

// Moves ds to the first record matching the search; keys that are not the
// null character are appended to their texts first. Field values are
// upper-cased by the Turkish rules, the texts are compared as given. When
// nothing matches the current record stays.
void KayitAra(Dataset &ds, const QString &alan, QString metin, QChar tus, const QString &alan2, QString metin2,
              QChar tus2, bool bastan, bool icerir);
// Deletes the current record after the confirmation; true when one was deleted.
bool KayitSil(Dataset &ds);

// The hourglass for the lifetime of the object, restored on every exit.
class WaitCursor {
public:
    WaitCursor();
    ~WaitCursor();
    WaitCursor(const WaitCursor &) = delete;
    WaitCursor &operator=(const WaitCursor &) = delete;

private:
    bool m_set = false;
};

// True for a plain SQL identifier (letters, digits, underscore; not starting with a digit).
bool SqlAdiGecerli(const QString &name);
