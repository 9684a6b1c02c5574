/*
 * Spreads one insurance or freight document over a set of invoices as cost rows, or stamps the
 * same certificate or trade country data on them. Data runs from list text to numbers, through
 * choose to the invoices, then through plan to a share for each, and write stores the result. The
 * plan's lists are matched to the invoices by position, so write needs the same list in the same
 * order as plan had. The functions keep no state between calls; what persists is in VLQ_Invoice
 * and VLQ_InvAddCosts.
 */
#include "invoices/costdistribution.h"

#include <QStringDecoder>

#include "core/kur.h"
#include "invoices/distribution.h"

#include <QSet>

#include <algorithm>

namespace CostDistribution {

namespace {
// Indexed by Mode, so the order must follow Insurance = 0 and Freight = 1. The text is also part
// of the key by which write finds an existing cost row.
const QString CostType[2] = {QStringLiteral("INSURANCE"), QStringLiteral("FREIGHT")};
// Caps the markers in one IN list: 1201 numbers go out as three statements of 500, 500 and 201.
constexpr int NumbersPerStatement = 500;
} // namespace

// Trimming also drops the "\r" of Windows line ends. Repeated numbers stay in the list, in their
// original order.
QStringList listNumbers(const QString &memo)
{
    QStringList out;
    for (const QString &l : memo.split(u'\n')) {
        const QString t = l.trimmed();
        if (!t.isEmpty())
            out << t;
    }
    return out;
}

QList<Invoice> select(Database &db, const Criteria &c, const QStringList &numbers)
{
    QList<Invoice> out;
    QString base = QStringLiteral("SELECT InvoiceID, InvoiceNo, grossAmount, currency, gWeight FROM VLQ_Invoice "
                                  "WITH(NOLOCK) WHERE %1 >= ? AND %1 <= ?")
                       .arg(c.byInvoiceDate ? QStringLiteral("InvoiceDate") : QStringLiteral("customsDate"));
    // Binds are positional: the two dates come first, and each optional condition below adds its
    // text and its value together. The upper bound is the last day's 23:59:59, so invoices timed
    // during that day still match.
    QVariantList binds{db.bindValue(QDateTime(c.from, QTime(0, 0, 0))), db.bindValue(QDateTime(c.to, QTime(23, 59, 59)))};
    if (!c.billOfLading.isEmpty()) {
        base += QStringLiteral(" AND billOfLading = ?");
        binds << c.billOfLading;
    }
    if (!c.currency.isEmpty()) {
        base += QStringLiteral(" AND currency = ?");
        binds << c.currency;
    }
    auto run = [&](const QString &sql, const QVariantList &b) {
        QSqlQuery q = db.exec(sql, Binds(b));
        while (q.next())
            out << Invoice{q.value(0).toInt(), q.value(1).toString(), Money::fromVariant(q.value(2)),
                           q.value(3).toString(), Money::fromVariant(q.value(4))};
    };
    if (numbers.isEmpty()) {
        run(base + QStringLiteral(" ORDER BY InvoiceID"), binds);
        return out;
    }
    // The numbers are bound, a block of them per statement.
    for (qsizetype at = 0; at < numbers.size(); at += NumbersPerStatement) {
        // mid stops at the end of the list, so the last block may be shorter.
        const QStringList part = numbers.mid(at, NumbersPerStatement);
        QStringList marks;
        // Each block starts from a fresh copy of the shared binds; otherwise the numbers of the
        // previous block would pile up in front of its own.
        QVariantList b = binds;
        for (const QString &n : part) {
            marks << QStringLiteral("?");
            b << n;
        }
        run(base + QStringLiteral(" AND InvoiceNo IN (%1) ORDER BY InvoiceID").arg(marks.join(u',')), b);
    }
    // Each block is ordered only within itself, so several blocks need a sort to restore the order
    // by id. A number repeated in two blocks brings its invoice twice; after sorting, the copies
    // are neighbours, which unique requires. Left in, such an invoice would get two shares.
    if (numbers.size() > NumbersPerStatement) {
        std::sort(out.begin(), out.end(), [](const Invoice &a, const Invoice &b) { return a.id < b.id; });
        out.erase(std::unique(out.begin(), out.end(), [](const Invoice &a, const Invoice &b) { return a.id == b.id; }),
                  out.end());
    }
    return out;
}

// Compares the numbers as exact text, case included. The result keeps the list's order, and its
// repeats.
QStringList missing(const QList<Invoice> &selected, const QStringList &numbers)
{
    QSet<QString> have;
    for (const Invoice &i : selected)
        have.insert(i.invoiceNo);
    QStringList out;
    for (const QString &n : numbers)
        if (!have.contains(n))
            out << n;
    return out;
}

Converter todaysRates(const QDate &day)
{
    // The closure holds its own copy of the rates, so every conversion of a distribution uses the
    // same ones and the converter may outlive this call.
    const Kur::GunKurlari rates = Kur::gunKurlari(day, true);
    return [rates](const QString &currency, Money amount, Money &tl, Money &usd, Money &eur) {
        bool zero = false;
        const bool ok = Kur::cevir(rates, QStringLiteral("DEFAULT"), currency, tl, amount, usd, eur, &zero);
        // A conversion flagged as zero counts as failed, even when cevir itself returns true.
        return ok && !zero;
    };
}

// Works in two stages: the document's amount is split in its own currency, then each share is
// converted to its invoice's currency. Nothing is written here, so a caller can test ok() first.
Plan plan(const QList<Invoice> &invoices, const Document &d, const Converter &convert)
{
    Plan p;
    if (invoices.isEmpty()) {
        p.error = QStringLiteral("HATA: Dağıtım yapılacak herhangi bir fatura bulunamadı!");
        return p;
    }
    // One difference from the first invoice is enough. With a single currency the gross amounts
    // compare directly and no rate is needed.
    bool mixed = false;
    for (const Invoice &i : invoices)
        mixed = mixed || i.currency != invoices.first().currency;
    QList<Money> values, weights;
    for (const Invoice &i : invoices) {
        Money value = i.grossAmount;
        if (mixed) {
            Money tl, usd, eur;
            // Mixed currencies are brought to euros so that they can be weighed against each
            // other. An amount that is not positive, has no currency or cannot be converted weighs
            // zero instead of stopping the plan.
            value = i.grossAmount > Money() && !i.currency.isEmpty() && convert(i.currency, i.grossAmount, tl, usd, eur)
                        ? eur
                        : Money();
        }
        values << value;
        weights << i.gWeight;
    }
    // Weight counts for freight unless distribution by value was asked for; insurance goes by
    // value.
    const bool byWeight = d.mode == Freight && !d.freightByValue;
    const Distribution::ShareResult s = Distribution::shares(
        d.amount, byWeight ? weights : values,
        byWeight ? QStringLiteral("HATA: Seçilen faturaların toplam brüt ağırlığı sıfır olduğundan dağıtım yapılamaz!")
                 : QStringLiteral("HATA: Seçilen faturaların toplam tutarı sıfır olduğundan dağıtım yapılamaz!"));
    if (s.outcome != Distribution::Outcome::Done) {
        p.error = s.error;
        return p;
    }
    p.shares = s.shares;
    // Each share in its invoice's currency; an invoice whose share cannot be
    // converted stops the distribution before anything is written.
    QStringList failed;
    for (int n = 0; n < invoices.size(); ++n) {
        const Invoice &i = invoices.at(n);
        const Money share = p.shares.at(n);
        // Equal currencies take the share unchanged, so this works without rates and for
        // currencies other than the three handled below.
        if (i.currency == d.currency) {
            p.amounts << share;
            continue;
        }
        Money tl, usd, eur;
        const bool ok = convert(d.currency, share, tl, usd, eur);
        Money amount;
        bool known = true;
        if (i.currency == u"EUR")
            amount = eur;
        else if (i.currency == u"USD")
            amount = usd;
        else if (i.currency == u"TRY")
            amount = tl;
        else
            known = false;
        // A share that is not zero but converts to zero is refused too, as its cost would vanish.
        // A zero share may stay zero.
        if (!ok || !known || (amount.isZero() && !share.isZero()))
            failed << i.invoiceNo + QStringLiteral(" (") + i.currency + u')';
        // Appended even for a failed invoice, to keep amounts in step with invoices. After such a
        // failure both lists are filled, so error alone tells whether the plan is usable.
        p.amounts << amount;
    }
    if (!failed.isEmpty())
        p.error = QStringLiteral("HATA: Aşağıdaki faturaların payı fatura dövizine çevrilemedi:\n") + failed.join(u'\n')
                + QStringLiteral("\nDöviz kurlarını kontrol ediniz. Dağıtım yapılmadı.");
    return p;
}

// For insurance and freight, repeating the call with the same document updates the rows it finds
// instead of adding new ones. The other modes ignore the plan.
void write(Database &db, const QList<Invoice> &invoices, const Document &d, const Plan &p)
{
    TransactionGuard tx(db);
    if (d.mode == Insurance || d.mode == Freight) {
        const QString type = CostType[d.mode];
        const QVariant date = db.bindValue(QDateTime(d.belgeTarihi, QTime(0, 0)));
        for (int n = 0; n < invoices.size(); ++n) {
            const int id = invoices.at(n).id;
            // This document's row of the invoice, deleted ones included: one read per invoice.
            int row = 0;
            QSqlQuery q = db.exec(QStringLiteral("SELECT InvaddCostsID, belgeTarihi FROM VLQ_InvAddCosts WITH(NOLOCK) WHERE "
                                                 "InvoiceID = ? AND type = ? AND belgeNo = ? ORDER BY InvaddCostsID"),
                                  {id, type, d.belgeNo});
            // The date is compared here by calendar day, so a stored time of day does not matter.
            // Rows come by ascending id and the loop stops at the first match, so the oldest row
            // is reused; the update sets deleted to 0 and thereby revives it.
            while (row == 0 && q.next())
                if (Database::parseDateTime(q.value(1)).date() == d.belgeTarihi)
                    row = q.value(0).toInt();
            const QString amount = p.amounts.at(n).toString(4);
            if (row > 0)
                db.execute(QStringLiteral("UPDATE VLQ_InvAddCosts SET deleted = 0, belgeNo = ?, belgeTarihi = ?, type = ?, "
                                          "amount = ? WHERE InvaddCostsID = ?"),
                           {d.belgeNo, date, type, amount, row});
            else
                db.insert(QStringLiteral("INSERT INTO VLQ_InvAddCosts (InvoiceID, deleted, belgeNo, belgeTarihi, type, "
                                         "amount) VALUES (?, 0, ?, ?, ?, ?)"),
                          {id, d.belgeNo, date, type, amount});
        }
    } else {
        // Each column text and its value must be added in the same order, since the markers are
        // filled by position. The invoice id comes last, for the WHERE clause.
        QStringList sets;
        QVariantList values;
        if (d.mode == Atr) {
            sets << QStringLiteral("ATRNO = ?");
            values << d.atrNo;
            if (d.atrDate.isValid()) {
                sets << QStringLiteral("ATRTARIHI = ?");
                values << db.bindValue(QDateTime(d.atrDate, QTime(0, 0)));
            }
            sets << QStringLiteral("ATRDURUMU = ?");
            values << d.atrStatus;
        } else if (d.mode == TradeCountry) {
            sets << QStringLiteral("pBFtradeCountry = ?");
            values << d.tradeCountry;
        } else {
            sets << QStringLiteral("EUR1NO = ?");
            values << d.eur1No;
            if (d.eur1Date.isValid()) {
                sets << QStringLiteral("EUR1TARIHI = ?");
                values << db.bindValue(QDateTime(d.eur1Date, QTime(0, 0)));
            }
        }
        const QString sql = QStringLiteral("UPDATE VLQ_Invoice SET %1 WHERE InvoiceID = ?").arg(sets.join(QStringLiteral(", ")));
        for (const Invoice &i : invoices) {
            QVariantList b = values;
            b << i.id;
            db.execute(sql, Binds(b));
        }
    }
    tx.commit();
}

// Removes the rows themselves instead of setting their deleted flag. An empty invoice list gives
// 0.
int deleteDocumentCosts(Database &db, const QList<Invoice> &invoices, const QString &belgeNo, const QDate &belgeTarihi)
{
    TransactionGuard tx(db);
    int deleted = 0;
    const QVariant from = db.bindValue(QDateTime(belgeTarihi, QTime(0, 0)));
    // The range is half open: for 5 March it runs from 5 March 00:00 up to, but not including, 6
    // March 00:00, so rows with a time of day are caught.
    const QVariant to = db.bindValue(QDateTime(belgeTarihi.addDays(1), QTime(0, 0)));
    for (const Invoice &i : invoices)
        deleted += db.execute(QStringLiteral("DELETE FROM VLQ_InvAddCosts WHERE InvoiceID = ? AND belgeNo = ? AND "
                                             "belgeTarihi >= ? AND belgeTarihi < ?"),
                              {i.id, belgeNo, from, to});
    tx.commit();
    return deleted;
}

QString confirmation(const QList<Invoice> &invoices)
{
    QStringList numbers;
    for (const Invoice &i : invoices)
        numbers << i.invoiceNo;
    // The count is filled in before the numbers, so a "%" inside an invoice number is not taken
    // for a placeholder.
    return QStringLiteral("Toplam %1 adet aşağıda Fatura No'ları belirtilmiş fatura(lar)ın üzerine dağıtım işlemi "
                          "yapılacaktır. Onaylıyor musunuz?\n\n(%2)")
        .arg(invoices.size())
        .arg(numbers.join(QStringLiteral(", ")));
}

QString missingText(const QStringList &numbers)
{
    return QStringLiteral("HATA: Fatura listesinde bulunan\n") + numbers.join(u'\n')
         + QStringLiteral("\nnolu faturalar sorgu sonucunda bulunamadı! İşleme devam edilemez.");
}

QString modeWord(int mode)
{
    if (mode == Insurance)
        return QStringLiteral("Sigorta");
    if (mode == Freight)
        return QStringLiteral("Navlun");
    return {};
}

// Selects by the criteria alone first, to learn which listed numbers they leave out, then again
// with the list to narrow the result. One absent number empties the whole selection, so no partial
// list can be distributed.
Chosen choose(Database &db, const Criteria &c, const QStringList &numbers)
{
    Chosen out;
    out.invoices = select(db, c);
    if (!numbers.isEmpty()) {
        out.absent = missing(out.invoices, numbers);
        if (!out.absent.isEmpty()) {
            out.invoices.clear();
            out.error = missingText(out.absent);
            return out;
        }
        out.invoices = select(db, c, numbers);
    }
    if (out.invoices.isEmpty())
        out.error = QStringLiteral("HATA: Dağıtım yapılacak herhangi bir fatura bulunamadı!");
    return out;
}

QString listFileText(const QByteArray &bytes)
{
    // Stateless decodes the bytes as a complete text, holding nothing back for a later call.
    // Latin-1 gives a character for any byte, so the fallback cannot fail.
    QStringDecoder utf8(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    QString text = utf8.decode(bytes);
    if (utf8.hasError())
        text = QString::fromLatin1(bytes);
    // Done before the final line end is cut, so "A1\r\nA2\r\n" becomes "A1\nA2". Just one line end
    // is removed; further blank lines remain.
    text.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    if (text.endsWith(u'\n'))
        text.chop(1);
    return text;
}

} // namespace CostDistribution
