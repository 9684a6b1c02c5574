#pragma once
// Readers of the settings rows: the settings row of VLQ_SABITLER, the
// record-lock switch and the broker code.

#include <QString>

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

// Copies the row of VLQ_SABITLER into DM1, inserting the default row first
// when the table is empty. Database errors reach the caller.
void SabitleriYukle();
// The start-up step that loads the settings.
void SabitleriYukleStep(TDM1 &dm);

// Sets DM1->KILITYONETIMIAKTIF from the declaration product's SABITLER.
void KilitYonetimiOku();
// The broker code that outgoing documents carry.
QString CbKoduGetir();
