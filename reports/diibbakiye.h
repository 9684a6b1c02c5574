#pragma once
// The DİİB balance report's group footers: per permit line code
// (SatirKodu) of the work rows, the granted, previously declared and
// corrected quantities (maximum over the group's rows, since every row of a
// group carries the same values), the quantity of this pre-declaration (the
// sum), the remaining quantity and the remaining percentage; a group with
// less than 10 % left is highlighted.

#include "core/money.h"

#include <QList>
#include <QString>

class Dataset;

namespace DiibBakiye {

struct GroupFooter {
    QString satirKodu;
    int firstRow = 0; // the group's rows in the dataset
    int rowCount = 0;
    Money toplam;     // #0 "İşlem Yapılacak Toplam Miktar"
    Money onceden;    // #1 "Önceden İşlenen Miktar"
    Money yeni;       // #2 "Yeni İşlenen Miktar"
    Money arti;       // #3 "Artı Fark"
    Money eksi;       // #4 "Eksi Fark"
    Money kalacak;    // #5 "BBS Kalacak Miktar": #0 - (#1 + #2) - #4 + #3
    double yuzde = 0; // #6 "Kalan%": #5 / (#0 / 100) to two decimals, 0 when #0 is 0
    bool highlighted() const { return yuzde < 10.0; }
};

// The footers of the rows in their order (grouped by SatirKodu as the
// report's query orders them); rows can be left out by the filter.
QList<GroupFooter> footers(const Dataset &rows, bool onlyProblems = false);
double kalanYuzde(Money kalacak, Money toplam);
// "12,34%"
QString yuzdeText(double yuzde);

// The captions of the footer columns in their order.
const QStringList &footerCaptions();

} // namespace DiibBakiye
