#pragma once
// Readers of the settings rows: the settings row of VLQ_SABITLER, the
// record-lock switch and the broker code.

#include <QString>

class Database;
class Dataset;
class TDM1;

// Values of the installation for the settings row inserted on the first
// start: "Baglanti.ini" in the program folder, section [Kurulum]:
//   GumrukMusaviriKodu, SirketKodu, SirketAdi, CalisilanBankaKodu
//   ApiGecidi=https://host       (scheme and host of the firm's API gateway)
// Missing entries stay empty; then the row carries the service paths alone.
struct KurulumDegerleri {
    QString gumrukMusaviriKodu;
    QString sirketKodu;
    QString sirketAdi;
    QString calisilanBankaKodu;
    QString apiGecidi;
};
KurulumDegerleri KurulumDegerleriOku(const QString &appPath);

// Inserts the default settings row with the installation's values unless the
// table has a row already; true when this call inserted it. Two workstations
// starting at once insert one row between them.
bool VarsayilanSabitlerEkle(Database &db, const KurulumDegerleri &k);

// Copies the row of VLQ_SABITLER into DM1, inserting the default row first
// when the table is empty. Database errors reach the caller.
void SabitleriYukle();
// The start-up step that loads the settings.
void SabitleriYukleStep(TDM1 &dm);

// Sets DM1->KILITYONETIMIAKTIF from the declaration product's SABITLER.
void KilitYonetimiOku();
// The broker code that outgoing documents carry.
QString CbKoduGetir();

// The web-service password of the settings row (WEBSERVICEPASSWORD) is stored
// protected: enciphered with the string cipher and the directory key of the
// cipher settings (Kripto.ini), behind a mark. A value stored earlier in the
// clear is still read, and stored protected at its next reading.
//
// The stored form of a clear password (empty stays empty). Throws ConfigError
// when no cipher settings are loaded.
QString WebServisSifresiSakla(const QString &clear);
// The clear password of a stored value.
QString WebServisSifresiCoz(const QString &stored);
// The settings window's save: puts the protected form into the row being edited.
void WebServisSifresiYaz(Dataset &sabitler, const QString &clear);
// Just before a call to the operating firm's services: RioUser and
// RioPassword from the settings row (both empty without a row).
void ServisKimlikleriniYukle();
