/*
 * Reads one invoice's header fields, costs and partners into a Source and writes the chosen part
 * of it to other invoices. readSource gathers the data through readCosts and readPartners; copy
 * converts the ticked columns, opens a transaction and takes the targets one by one, reading each
 * target's own rows to skip those already there. fields() and partnerColumns() supply the column
 * names for reads and writes alike, so the order of those lists ties values to columns. The
 * functions at the end only build SQL text for lists.
 */
#include "invoices/fieldcopy.h"

#include "core/turkish.h"

namespace FieldCopy {

namespace {
// Starts with AND, so it can only follow a WHERE condition. The null test is needed because
// deleted <> 1 is not true for a null in SQL, and rows that were never marked would drop out.
const QString Live = QStringLiteral(" AND ((deleted <> 1) or (deleted is null))");

// An empty type reads the costs of every type. The type condition and its bind are added together,
// after the invoice id, so that the binds keep the order of the question marks.
QList<Cost> readCosts(Database &db, int invoiceId, const QString &type)
{
    QList<Cost> out;
    QString sql = QStringLiteral("SELECT type, amount, belgeNo, belgeTarihi FROM VLQ_InvAddCosts WITH(NOLOCK) "
                                 "WHERE InvoiceID = ?")
                + Live;
    QVariantList binds{invoiceId};
    if (!type.isEmpty()) {
        sql += QStringLiteral(" AND type = ?");
        binds << type;
    }
    sql += QStringLiteral(" ORDER BY InvaddCostsID");
    QSqlQuery q = db.exec(sql, Binds(binds));
    while (q.next())
        out << Cost{q.value(0).toString(), Money::fromVariant(q.value(1)), q.value(2).toString(),
                    Database::parseDateTime(q.value(3))};
    return out;
}

QList<QStringList> readPartners(Database &db, int invoiceId)
{
    QList<QStringList> out;
    QSqlQuery q = db.exec(QStringLiteral("SELECT %1 FROM VLQ_Partners WITH(NOLOCK) WHERE InvoiceID = ?")
                                  .arg(partnerColumns().join(QStringLiteral(", ")))
                              + Live + QStringLiteral(" ORDER BY PartnersID"),
                          {invoiceId});
    while (q.next()) {
        // Values are kept as text in partnerColumns() order, which lets copy compare whole rows
        // with contains(). A null and an empty text compare equal in that test.
        QStringList row;
        for (int i = 0; i < partnerColumns().size(); ++i)
            row << q.value(i).toString();
        out << row;
    }
    return out;
}

// Document dates are compared by day, so a different time of day does not make a second cost; two
// unset dates count as equal.
bool sameCost(const Cost &a, const Cost &b)
{
    return a.type == b.type && a.amount == b.amount && a.belgeNo == b.belgeNo
        && a.belgeTarihi.date() == b.belgeTarihi.date();
}

void addCosts(Database &db, int target, const QList<Cost> &source, const QString &type)
{
    // Read with the same type filter as the source list, so a freight cost is compared with the
    // target's freight costs only.
    const QList<Cost> existing = readCosts(db, target, type);
    for (const Cost &c : source) {
        bool there = false;
        for (const Cost &e : existing)
            there = there || sameCost(c, e);
        if (there)
            continue;
        db.insert(QStringLiteral("INSERT INTO VLQ_InvAddCosts (InvoiceID, deleted, type, amount, belgeNo, belgeTarihi) "
                                 "VALUES (?, 0, ?, ?, ?, ?)"),
                  {target, c.type, c.amount.toString(4), c.belgeNo,
                   c.belgeTarihi.isValid() ? db.bindValue(c.belgeTarihi) : QVariant()});
    }
}

// The value written for a field: dates and texts as stored (empty clears
// the column), the number of packages as a whole number, the payment-group
// amount as a number; a value that does not convert stops the copy.
QVariant converted(const Field &f, const QVariant &v)
{
    const QString text = v.toString().trimmed();
    switch (f.kind) {
    // An empty or null value fails toInt as well, so ticking this field for a source without a
    // number stops the copy. So does a text such as "12.5".
    case Kind::Integer: {
        bool ok = false;
        const int n = text.toInt(&ok);
        if (!ok)
            throw DbError(QStringLiteral("HATA: %1 alanındaki '%2' geçerli bir tam sayı değildir! Kopyalama yapılmadı.")
                              .arg(f.caption.trimmed(), text));
        return n;
    }
    case Kind::Amount: {
        bool ok = false;
        text.toDouble(&ok);
        const Money m = Money::fromVariant(v);
        if (!ok)
            throw DbError(QStringLiteral("HATA: %1 alanındaki '%2' geçerli bir sayı değildir! Kopyalama yapılmadı.")
                              .arg(f.caption.trimmed(), text));
        return m.toString(4);
    }
    case Kind::Date:
        return v.isNull() || text.isEmpty() ? QVariant() : v;
    default:
        return v;
    }
}
} // namespace

// Built once and shared by reference. The column names go straight into the SQL of readSource and
// copy, so each must be a real VLQ_Invoice column; kind selects the branch in converted, where
// Text and Choice pass through unchanged.
const QList<Field> &fields()
{
    static const QList<Field> f{
        {QStringLiteral("ATR No"), QStringLiteral("ATRNO"), Kind::Text, {}},
        {QStringLiteral("ATR Tarihi"), QStringLiteral("ATRTARIHI"), Kind::Date, {}},
        {QStringLiteral(" ATR Durumu"), QStringLiteral("ATRDURUMU"), Kind::Choice, {}},
        {QStringLiteral("Ödeme Tarihi"), QStringLiteral("paymentDate"), Kind::Date, {}},
        {QStringLiteral("Ödeme Banka Kodu"), QStringLiteral("paymentBankCode"), Kind::Text, {}},
        {QStringLiteral("BTB Form No"), QStringLiteral("BTBFormNo"), Kind::Text, {}},
        {QStringLiteral("BTB FormTarihi"), QStringLiteral("BTBFormTarihi"), Kind::Date, {}},
        {QStringLiteral("Ödeme Grup No"), QStringLiteral("paymentGroupNumber"), Kind::Text, {}},
        {QStringLiteral("Ödeme Grup Toplamı"), QStringLiteral("paymentGroupAmount"), Kind::Amount, {}},
        {QStringLiteral("Konşimento"), QStringLiteral("billOfLading"), Kind::Text, {}},
        {QStringLiteral("Ara Konşimento"), QStringLiteral("houseBillOfLading"), Kind::Text, {}},
        {QStringLiteral("Tic Yap.Ülke"), QStringLiteral("pBFtradeCountry"), Kind::Text, QStringLiteral("ULKELER")},
        {QStringLiteral("Kap Adeti"), QStringLiteral("numberOfPackages"), Kind::Integer, {}},
        {QStringLiteral("Ihr. Beyan Tipi"), QStringLiteral("IHRBEYANTIPI"), Kind::Text, {}},
        {QStringLiteral("Ihr. Beyan No"), QStringLiteral("IHRBEYANNO"), Kind::Text, {}},
        {QStringLiteral("Ihr. Beyan Tarihi"), QStringLiteral("IHRBEYANTARIHI"), Kind::Date, {}},
        {QStringLiteral("Teslim Şekli"), QStringLiteral("incotermCode"), Kind::Text, QStringLiteral("TESLIMSEKILLERI")},
        {QStringLiteral("Teslim Yeri"), QStringLiteral("incotermDesc"), Kind::Text, {}},
        {QStringLiteral("Nakil Araç Türü"), QStringLiteral("pBFMotType"), Kind::Text, QStringLiteral("TASIMAARACLARI")},
        {QStringLiteral("TPS Onay Tarihi"), QStringLiteral("pBFtpsApprovalDate"), Kind::Date, {}},
        {QStringLiteral("EUR.1 No"), QStringLiteral("EUR1NO"), Kind::Text, {}},
        {QStringLiteral("EUR.1 Tarihi"), QStringLiteral("EUR1TARIHI"), Kind::Date, {}}};
    return f;
}

// The order here is also the order of the values in Source::partners. The INSERT in copy has nine
// fixed placeholders for these columns, so a change of the list's length must be made there too.
const QStringList &partnerColumns()
{
    static const QStringList c{QStringLiteral("partnerType"), QStringLiteral("addrNo"),   QStringLiteral("addrName"),
                               QStringLiteral("addrSreet"),   QStringLiteral("addrCity"), QStringLiteral("addrCtry"),
                               QStringLiteral("addrState"),   QStringLiteral("addrZip"),  QStringLiteral("addrRelation")};
    return c;
}

Source readSource(Database &db, int invoiceId)
{
    Source s;
    s.invoiceId = invoiceId;
    QStringList cols;
    for (const Field &f : fields())
        cols << f.column;
    QSqlQuery q = db.exec(
        QStringLiteral("SELECT %1 FROM VLQ_Invoice WITH(NOLOCK) WHERE InvoiceID = ?").arg(cols.join(QStringLiteral(", "))),
        {invoiceId});
    if (q.next()) {
        // The SELECT lists the columns in the order of cols, so index i names the right one. When
        // no row has this id, values stays empty.
        for (int i = 0; i < cols.size(); ++i)
            s.values.insert(cols.at(i), q.value(i));
    }
    // This list holds freight and insurance costs too; the two lists below repeat them by type so
    // that copy can write them separately.
    s.costs = readCosts(db, invoiceId, {});
    s.insurance = readCosts(db, invoiceId, QStringLiteral("INSURANCE"));
    s.freight = readCosts(db, invoiceId, QStringLiteral("FREIGHT"));
    s.partners = readPartners(db, invoiceId);
    return s;
}

int copy(Database &db, const Source &source, const QList<int> &targets, const Options &o)
{
    // The converted values first: a value that does not convert stops the copy before anything is written.
    QStringList sets;
    QVariantList values;
    // The columns written come from fields(); the ticked names only filter them. sets and values
    // grow together, which keeps each placeholder in line with its value.
    for (const Field &f : fields()) {
        if (!o.columns.contains(f.column))
            continue;
        sets << f.column + QStringLiteral(" = ?");
        values << converted(f, source.values.value(f.column));
    }
    // Work is kept only by the commit after the loop. An exception from any target leaves before
    // it, so earlier targets are not kept either.
    TransactionGuard tx(db);
    int written = 0;
    for (int target : targets) {
        if (target == source.invoiceId)
            continue;
        if (!sets.isEmpty()) {
            QVariantList b = values;
            // The target id goes last because its placeholder is in the WHERE clause, after those
            // of the SET list.
            b << target;
            db.execute(QStringLiteral("UPDATE VLQ_Invoice SET %1 WHERE InvoiceID = ?").arg(sets.join(QStringLiteral(", "))),
                       Binds(b));
        }
        if (o.partners) {
            const QList<QStringList> existing = readPartners(db, target);
            for (const QStringList &p : source.partners) {
                if (existing.contains(p))
                    continue;
                QVariantList b{target};
                for (const QString &v : p)
                    b << v;
                db.insert(QStringLiteral("INSERT INTO VLQ_Partners (InvoiceID, deleted, %1) VALUES (?, 0, ?, ?, ?, ?, ?, ?, "
                                         "?, ?, ?)")
                              .arg(partnerColumns().join(QStringLiteral(", "))),
                          Binds(b));
            }
        }
        // The full list already contains freight and insurance, so the single ticks count only
        // without it; otherwise those costs would be offered twice.
        if (o.allCosts) {
            addCosts(db, target, source.costs, {});
        } else {
            if (o.freight)
                addCosts(db, target, source.freight, QStringLiteral("FREIGHT"));
            if (o.insurance)
                addCosts(db, target, source.insurance, QStringLiteral("INSURANCE"));
        }
        // Counts a target even when all its partners and costs were already there.
        ++written;
    }
    tx.commit();
    return written;
}

QString invoiceListSql(const QList<int> &invoiceIds)
{
    // With no invoice chosen the list is still valid SQL, IN (0); an empty IN () would be a syntax
    // error. Ids 5 and 8 give IN (0,5,8).
    QStringList ids{QStringLiteral("0")};
    for (int id : invoiceIds)
        ids << QString::number(id);
    return QStringLiteral("SELECT * FROM VLQ_Invoice WITH(NOLOCK) WHERE InvoiceID IN (%1) "
                          "AND ((deleted <> 1) or (deleted is null)) ORDER BY InvoiceID")
        .arg(ids.join(u','));
}

// The left join keeps a cost whose type has no entry in the name table; its typeStr is then null.
// The deleted test is written out with the alias C, which Live does not carry.
QString costListSql(int invoiceId)
{
    return QStringLiteral("SELECT C.InvaddCostsID, F.ADI AS typeStr, C.amount, C.belgeNo, C.belgeTarihi "
                          "FROM VLQ_InvAddCosts C WITH(NOLOCK) LEFT JOIN VLQ_FIYATLANDIRMAKOSULLARI F "
                          "WITH(NOLOCK) ON F.KODU = C.type WHERE C.InvoiceID = %1 AND ((C.deleted <> 1) or "
                          "(C.deleted is null)) ORDER BY C.InvaddCostsID")
        .arg(invoiceId);
}

// As in costListSql, a partner whose kind has no name entry is still listed, with a null
// partnerTypeStr.
QString partnerListSql(int invoiceId)
{
    return QStringLiteral("SELECT P.PartnersID, T.ADI AS partnerTypeStr, P.addrNo, P.addrName, P.addrSreet, "
                          "P.addrCity, P.addrCtry, P.addrState, P.addrZip FROM VLQ_Partners P WITH(NOLOCK) "
                          "LEFT JOIN VLQ_MUHATAPTURLERI T WITH(NOLOCK) ON T.KODU = P.partnerType WHERE "
                          "P.InvoiceID = %1 AND ((P.deleted <> 1) or (P.deleted is null)) ORDER BY "
                          "P.PartnersID")
        .arg(invoiceId);
}

} // namespace FieldCopy
