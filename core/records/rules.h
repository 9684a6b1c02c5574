#pragma once
// Pure rules shared by the message builders, the imports and the calculated
// fields: regime-code adjustment, exemption codes, tagged texts, tariff codes,
// text dates, ";"-lists and reference numbers.

#include <QDateTime>
#include <QString>
#include <QStringList>

// The regime code adjusted for the message by the codes K and E.
QString RejimKoduDuzelt(const QString &regimeCode, const QString &k, const QString &e);
// True when A or B (exactly) is one of the exemption codes.
bool MuafiyetKoduKontrol(const QString &a, const QString &b);

// The text without any ".".
QString GtipNoktaSil(const QString &text);
QString NoktalariSil2(const QString &text);
// A tariff code in its dotted form (8703.23.19.10.00); three characters or
// fewer give an empty text.
QString GtipFormatla(const QString &code);

// Tagged texts: items "#tag#value||".
QString EtiketDegerYaz(const QString &tag, const QString &value);
QString EtiketDegerOku(const QString &tagged, const QString &tag);

// The date of an imported cell (15.03.2024, 15/03/2024, 15-03-2024 or
// 15032024 under a day-month-year format); an invalid QDateTime when the
// cell holds no date. The first three arguments do not influence the result.
QDateTime MetindenTarih(int row, const QString &callerName1, const QString &callerName2, const QString &cell);
// The day MetindenTarih reads from the cell; invalid when it reads none.
QDate MetindenGun(const QString &cell);

// The pre-declaration types by index (0 "ANTREPO" to 5 "DIGER"): the texts
// stored in PreDeclarationType, the index is the type choice of the
// pre-declaration browser and of the selection window.
const QStringList &OnBeyanTurleri();

// Whether the item is in the ";"-separated list (each item ends with ";"),
// without regard to letter case.
bool ListedeVar(const QString &item, const QString &list);

// "VLQ-" + n (as a 16-bit unsigned number) + "-" + m padded to 6 digits.
QString ReferansNoOlustur2(int n, int m);
// text + n (16-bit unsigned) + m padded to 9 digits.
QString NoBirlestir(const QString &text, int n, int m);

// Makes sure a saved XML file begins with the XML declaration line; a
// missing file is left alone. False when the file could not be rewritten.
bool XmlBaslikEkle(const QString &fileName);

// Decimal text of n left-padded with "0" to width; a longer text keeps its
// first width characters.
QString sifirDoldur(qint64 n, int width);
