#pragma once
// Readers of the settings rows: the record-lock switch and the broker code.

#include <QString>

// Sets DM1->KILITYONETIMIAKTIF from the declaration product's SABITLER.
void KilitYonetimiOku();
// The broker code that outgoing documents carry.
QString CbKoduGetir();
