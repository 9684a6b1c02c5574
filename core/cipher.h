#pragma once
// The system's own string cipher. User passwords in KULLANICI.SIFRE and the
// directory account in PasUtil.ini are stored enciphered with it. The keys
// and the counter period are configuration values (CipherSettings), never
// part of the program.

#include <QString>
#include <functional>

// Enciphers (sifrele = true: a random nine-digit prefix, then the transform)
// or deciphers (the transform, then the prefix removed).
QString SifreleCoz(const QString &text, const QString &key, bool sifrele);

namespace Cipher {
// The keyed transform itself; it is its own inverse for one key and period.
QString transform(const QString &data, const QString &key, int counterPeriod);
// The counter period in force (configuration, see CipherSettings).
int counterPeriod();
void setCounterPeriod(int period);
// Source of the nine-digit prefix; replaceable so tests can fix it.
void setPrefixSource(std::function<quint32()> source);
}
