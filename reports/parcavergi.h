#pragma once
// The per-part tax report: for every part line of a registered declaration
// item that came from one of the system's pre-declarations, one row of the
// user's work table VLQ_ParcaVergiRapor with the item's and the part's data,
// the part's share of the item's amounts and of each of its taxes, and the
// part's share of the item's non-deductible VAT.
//
// A part's share is its invoice amount over the item's. Amounts are
// rounded to cents (half to even); the item's last written row takes what
// the rounding left of the freight, insurance, costs, CIF and statistical
// value, and the tax pool gives each part its share until a remainder below
// 0.40 is left, which the part at hand takes. So the parts of an item add up
// to the item's amounts and taxes.
//
// The run reads its selection once and the data of its part lines table by
// table in blocks of items, never with a statement per part line, each
// column by its position; the user's old rows are deleted and the new ones
// written, in blocks through the direct insert path, in one transaction.

#include "core/db/database.h"
#include "core/money.h"

#include <QDate>
#include <QList>
#include <QString>
#include <QStringList>
#include <functional>

using Currency = Money;

// One tax of an item as the pool keeps it.
struct TVergi {
    int KalemSira = 0;
    QString VergiKodu;
    QString Aciklama;
    Currency Matrah;
    double Oran = 0;
    Currency Tutar;
    QString Tipi;
};
using TVergiler = QList<TVergi>;

// The pool operations: an entry is identified by item, code and type.
void KalanVergiEkle(TVergiler &pool, int kalemSira, const QString &vergiKodu, const QString &aciklama, Currency matrah,
                    double oran, Currency tutar, const QString &tipi);
void KalanVergiDus(TVergiler &pool, int kalemSira, const QString &vergiKodu, Currency matrah, Currency tutar,
                   const QString &tipi);
TVergi KalanVergiVer(const TVergiler &pool, int kalemSira, const QString &vergiKodu, const QString &tipi);

namespace ParcaVergi {

// The 25 tax codes with columns, in column order, and their caption stems.
const QStringList &vergiKodlari();
QString vergiBasligi(const QString &code);
// The captions of a code's four columns (" Matrah", " Oran", " Tutar", " Tipi").
QString kolonBasligi(const QString &column);

// The options of the hidden " Vergi Grubu " choice and the codes each keeps
// (empty: all).
const QStringList &vergiGruplari();
QStringList vergiGrubuKodlari(int index);
constexpr int TumVergiler = 16;

// "Beyannameler".
enum class Beyannameler { ImTrim, An, Ithalat, Ihracat, Tumu };

struct Kriter {
    QDate baslangic;
    QDate bitis;
    Beyannameler beyannameler = Beyannameler::ImTrim;
    QString parcaKodu;
    QString gtip;
    QString tescilNo;
    bool tumParcalarDahil = true;
    bool kontrol11799 = false;
    bool kontrol11973 = false;
    int vergiGrubu = TumVergiler;
};

// The selection of part lines in the loop's order, with the kind, date,
// part, tariff and registration-number conditions (typed values bound).
struct Secim {
    QString sql;
    QVariantList binds;
};
Secim secim(const Kriter &k);

// The VAT of an amount at a rate: R2(x / 100 × rate).
Currency kdv(Currency x, double rate);

struct Sonuc {
    int yazilan = 0;      // report rows written
    int taranan = 0;      // selection rows handled
    int toplam = 0;       // selection rows
    bool durduruldu = false;
    qint64 okumalar = 0;  // read statements issued
    qint64 yazmalar = 0;  // rows inserted
};

// Called after each selection row with its number and the row count;
// returning false stops the run before the next row.
using Ilerleme = std::function<bool(int taranan, int toplam)>;

class Rapor {
public:
    Rapor(Database &db, int kullaniciId);
    // Deletes the user's rows of the work table.
    void kullaniciSatirlariniSil();
    // The run: the user's old rows are replaced by the report's rows in one
    // transaction; a stopped run keeps what it wrote, a failing one leaves
    // the old rows as they were and raises DbError.
    Sonuc calistir(const Kriter &k, const Ilerleme &ilerleme = {});

    // Part lines per block of reads (whole items are kept together).
    void setBlokBoyu(int n) { m_blok = n; }

private:
    Database &m_db;
    int m_kullanici;
    int m_blok = 2000;
};

} // namespace ParcaVergi
