#pragma once
// The arithmetic of the declaration and broker-fee packages: percentages and
// shares rounded to cents, conversions at one day's rates, the totals of the
// declaration's taxes, the non-deductible VAT of an item, the VAT shares of a
// receipt and the document-number and special-transaction forms of the
// broker's bill. Plain functions over values; none reads the database.
//
// Amounts are Money; a computed amount is rounded to cents, an exact half
// going to the even cent, on the exact decimal value (rates and percentages
// are taken by their shortest decimal text).

#include "core/kur.h"
#include "core/money.h"

#include <QDate>
#include <QHash>
#include <QList>
#include <QString>
#include <array>
#include <optional>

namespace declmath {

// amount × percent / 100, rounded to cents.
Money percentR2(Money amount, double percent);
// amount × part / whole, rounded to cents; 0 when whole is 0.
Money shareR2(Money amount, Money part, Money whole);
// amount × rate to four decimals (half to even).
Money multiplyR4(Money amount, double rate);
// amount / rate to four decimals (half to even); nothing when the rate is 0.
std::optional<Money> divideR4(Money amount, double rate);
// The value rounded to four decimals (half to even).
double round4(double value);

// ---- the item's declared taxes ----

// A row of KALEMGIDENVERGILER.
struct DeclaredTax {
    QString code; // VERGIKODU as stored
    double rate = 0; // ORAN, in percent
    Money amount;    // MIKTAR
};

// The first row of a tax code among an item's declared taxes
// (StepDKalemVergiOran): its rate, and its amount in `amount`; 0 and 0
// without one.
double taxRate(const QList<DeclaredTax> &taxes, const QString &code, Money *amount = nullptr);

// The tax of a code on an added amount and the VAT on that tax
// (StepDVergiKDV): tax = percentR2(base + otherShares, rate of the code),
// vat = percentR2(tax, vatRate); both 0 when the item has no tax of the code.
struct TaxAndVat {
    Money tax;
    Money vat;
};
TaxAndVat taxAndVat(const QList<DeclaredTax> &taxes, const QString &code, Money base, Money otherShares,
                    double vatRate);

// The non-deductible VAT of an item: the VAT on its surveillance amount and
// its registration-document difference (both in lira), on the taxes that
// fall on their sum, and on the taxes that fall on its declared taxes "20"
// and "39" ("39" only when the item is not exempt from it). `parts` holds
// the 21 VAT parts in this order: surveillance, document difference, 10, 59,
// 60, 93, 50, 51, 52; 20, 60, 93, 50, 51, 52 of the "20" block; 39, 60, 93,
// 50, 51, 52 of the "39" block. `total` is their sum.
struct NonDeductibleVat {
    std::array<Money, 21> parts{};
    Money total;
};
NonDeductibleVat nonDeductibleVat(const QList<DeclaredTax> &taxes, Money surveillanceTL, Money documentDiffTL,
                                  bool exemptFrom39);

// ---- the declaration's tax totals ----

// One line of the totals (TVergi of the declaration package).
struct TVergi {
    QString VergiKodu;
    QString VergiAdi;
    Money VergiMatrahi;
    double VergiOrani = 0;
    Money Tutar;
    QString OdemeSekli;
};
using TVergiler = QList<TVergi>;

// Adds one tax of an item: to the first line of the same code (exactly, not
// trimmed), the same rate (compared as decimals) and the same payment type,
// else as a new line at the end.
void addTax(TVergiler &totals, const QString &code, const QString &name, Money base, double rate, Money value,
            const QString &paymentType);

// The payment type of a tax from its TIPI: "C" "T", "P" "P", "S" "S" by the
// first character; empty (not sent) otherwise.
QString dutyPaymentType(const QString &tipi);

// ---- conversions at one day's rates ----

// A conversion as DovizCevir2 makes it, with why it failed.
struct Conversion {
    bool ok = false;
    Money lira;       // the lira amount (computed also when the conversion failed)
    Money usd;        // the US dollar amount: lira ÷ dollar rate, or the amount itself in dollars
    bool noDollarRate = false; // no dollar rate of the rate kind: `usd` is 0 by no division
    bool noRates = false;  // KURLAR has no row for the day
    bool zeroRate = false; // a valid foreign currency with a zero rate
    bool badCode = false;  // not a currency of the rate table
};
Conversion convert(const Kur::GunKurlari &day, const QString &rateKind, const QString &currency, Money amount);

// ---- the receipt of the broker's bill ----

// A line of the receipt (FTDEKONTDETAIL).
struct ReceiptLine {
    Money amount;     // FTTUTAR
    Money vat;        // FTKDV of the line (0 where the table has no such column)
    bool vatLine = false; // "TOPLAM KDV": the receipt's VAT, to be shared out
};

// The VAT of each expense line (the lines that are not VAT lines, in order):
// its own VAT plus its share of the VAT lines' total, amount × pool / base
// rounded to cents (no shares when the pool or the expense lines' total is
// not above 0). What is left of the pool goes to the last line's `vat` only:
// its `gross` (amount + VAT before the remainder) stays.
struct ReceiptLineVat {
    Money vat;
    Money gross;
};
QList<ReceiptLineVat> receiptVatAmounts(const QList<ReceiptLine> &lines);

// The receipt's totals: without VAT (the expense lines), VAT (the lines'
// own VAT and the VAT lines) and their sum.
struct ReceiptTotals {
    Money total;
    Money withoutVat;
    Money vat;
};
ReceiptTotals receiptTotals(const QList<ReceiptLine> &lines);

// ---- forms of the broker's bill ----

// The invoice number sent as vendorDocNo by the e-invoice type: 0 series +
// "-" + number; 1 or 2 series + year + number padded to nine digits; any
// other type nothing.
std::optional<QString> vendorDocNo(int eInvoiceType, const QString &series, const QDate &date, int number);

// The counters of the expense types of the broker's invoice.
class ExpenseCounters {
public:
    // Counts one expense type ("ÖZ-1", "ÖZ-4.2", "İTH-11", "G25" ...).
    void count(const QString &expenseType);
    // "OZ1,n;OZ2,n;..." of the special kinds counted, in their order; the
    // "ÖZ-4" family as "OZ4.2" for an export, else "OZ4.1".
    QString specialTrans(bool exportDeclaration) const;
    int ith11() const { return m_ith11; }
    QString g25Flag() const { return m_g25 ? QStringLiteral("X") : QString(); }
    QString g2Flag() const { return m_g2 ? QStringLiteral("X") : QString(); }
    QString ihr5Flag() const { return m_ihr5 ? QStringLiteral("X") : QString(); }

private:
    std::array<int, 6> m_special{}; // ÖZ-1, ÖZ-2, ÖZ-3, ÖZ-4 family, ÖZ-5, ÖZ-6
    int m_ith11 = 0;
    bool m_g25 = false;
    bool m_g2 = false;
    bool m_ihr5 = false;
};

} // namespace declmath
