#pragma once
// The distribution of one insurance or freight document over a set of
// invoices as additional costs, and the writing of the same ATR data, trade
// country or EUR.1 data into all of them (the window "Fatura(lar) Üzerine
// Navlun Sigorta,ATR,TYÜ Dağıtma"). The invoices are chosen by criteria and
// an optional list of invoice numbers; every typed value is bound. Each
// distribution and each deletion runs in one transaction.

#include "core/db/database.h"
#include "core/money.h"

#include <QDate>
#include <QList>
#include <QString>
#include <QStringList>
#include <functional>

namespace CostDistribution {

enum Mode { Insurance = 0, Freight = 1, Atr = 2, TradeCountry = 3, Eur1 = 4 };

struct Criteria {
    QDate from, to;
    bool byInvoiceDate = false;  // false: by customsDate ("Fatura Geliş Tarihi")
    QString billOfLading;        // empty: any
    QString currency;            // empty: any
};

struct Invoice {
    int id = 0;
    QString invoiceNo;
    Money grossAmount;
    QString currency;
    Money gWeight;
};

// The invoice numbers of a list: the non-empty trimmed lines.
QStringList listNumbers(const QString &memo);
// The invoices of the criteria, restricted to the numbers when given, in
// the order of their ids.
QList<Invoice> select(Database &db, const Criteria &c, const QStringList &numbers = {});
// The numbers of the list that the selection does not hold.
QStringList missing(const QList<Invoice> &selected, const QStringList &numbers);

// The invoices a document is distributed over: those of the criteria, or,
// with a list, those of the list, which must all be among them (otherwise
// error names the missing ones); none found is an error too.
struct Chosen {
    QList<Invoice> invoices;
    QStringList absent; // the listed numbers the criteria leave out
    QString error;
    bool ok() const { return error.isEmpty(); }
};
Chosen choose(Database &db, const Criteria &c, const QStringList &numbers);
// The text of an invoice-list file: UTF-8, or Latin-1 when it is no UTF-8;
// line ends as "\n", without a final one.
QString listFileText(const QByteArray &bytes);

struct Document {
    Mode mode = Insurance;
    QString belgeNo;
    QDate belgeTarihi;
    Money amount;
    QString currency;            // the document's currency
    bool freightByValue = false; // "Navlunu kıymete göre dağıt"
    QString atrNo;
    QDate atrDate;               // invalid: left unchanged
    int atrStatus = 0;           // 0 "Var", 1 "Kopya", 2 "Yok"
    QString tradeCountry;
    QString eur1No;
    QDate eur1Date;              // invalid: left unchanged
};

// An amount of a currency in lira, dollars and euros at today's selling
// rates; false when it cannot be converted.
using Converter = std::function<bool(const QString &currency, Money amount, Money &tl, Money &usd, Money &eur)>;
// The converter over the day's KURLAR row (read once), with no message.
Converter todaysRates(const QDate &day);

// The cost amount of every invoice in its own currency, or the reason why
// the document cannot be distributed (nothing may then be written).
struct Plan {
    QList<Money> shares;  // in the document's currency; they add up to the amount
    QList<Money> amounts; // in each invoice's currency
    QString error;
    bool ok() const { return error.isEmpty(); }
};
Plan plan(const QList<Invoice> &invoices, const Document &d, const Converter &convert);

// Writes the document onto the invoices in one transaction (modes 0 and 1
// from the plan, which must be ok; the others from the document).
void write(Database &db, const QList<Invoice> &invoices, const Document &d, const Plan &p);

// Deletes, in one transaction, the cost rows of every invoice whose document
// number and date are those given, of any type; the number of rows deleted.
int deleteDocumentCosts(Database &db, const QList<Invoice> &invoices, const QString &belgeNo, const QDate &belgeTarihi);

// The texts of the window.
QString confirmation(const QList<Invoice> &invoices);
QString missingText(const QStringList &numbers);
QString modeWord(int mode);

} // namespace CostDistribution
