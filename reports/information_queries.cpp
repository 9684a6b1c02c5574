/*
 * Builds the statements that link invoices, job orders and pre-declarations through their line
 * tables, and fills the calculated columns of a pre-declaration list. The ids are integers and are
 * written straight into the statement text. For the calculated columns, prepare must run before
 * compute: it reads the persons and files of a range of rows into two hashes, and compute only
 * looks them up. Two small functions turn a type's text into a selector index.
 */
#include "reports/information_queries.h"

#include "core/datamodule.h"
#include "core/fonksiyonlar.h"
#include "core/turkish.h"

#include <QHash>
#include <QSet>

namespace InformationQueries {

namespace {
// The null test is needed because a comparison with NULL is not true in SQL, so "deleted <> 1"
// alone would drop rows whose mark was never set.
const QString NotDeleted = QStringLiteral("((deleted <> 1) or (deleted is null))");

// Joins the ids for an IN list, as in "7,12", in no fixed order. An empty set gives "0", since "IN
// ()" is not valid on SQL Server.
QString idList(const QSet<int> &ids)
{
    QStringList s;
    for (int id : ids)
        s << QString::number(id);
    return s.isEmpty() ? QStringLiteral("0") : s.join(u',');
}

class PreDeclarationColumns : public CalcProvider {
public:
    // The order of these names fixes the slots that compute writes: 0 is the person, 1 the
    // reference number, and 2 to 4 the file's number, registration date and registration number.
    QStringList fields() const override
    {
        return {QStringLiteral("SorumluPersonelAdi"), QStringLiteral("PreDeclarationNoStr"),
                QStringLiteral("TovanDosyaNoStr"), QStringLiteral("TovanTescilTarihiStr"),
                QStringLiteral("TovanTescilNoStr")};
    }

    // Starts afresh for the rows from calcFromRow up to but not including calcToRow; ids found
    // only outside that range are not looked up.
    void prepare(const Dataset &ds) override
    {
        m_users.clear();
        m_files.clear();
        QSet<int> users, files;
        for (int r = ds.calcFromRow(); r < ds.calcToRow(); ++r) {
            const int u = ds.value(r, QStringLiteral("SorumluPersonelID")).toInt();
            const int f = ds.value(r, QStringLiteral("TovanDosyaID")).toInt();
            // A null or unreadable id becomes 0 and is left out, and when no id remains the
            // statement is not run at all.
            if (u > 0)
                users << u;
            if (f > 0)
                files << f;
        }
        Database &db = ds.database();
        if (!users.isEmpty()) {
            QSqlQuery q = db.exec(QStringLiteral("SELECT KULLANICIID, ADISOYADI FROM KULLANICI WITH(NOLOCK) WHERE KULLANICIID IN (%1)")
                                      .arg(idList(users)));
            while (q.next())
                m_users.insert(q.value(0).toInt(), q.value(1).toString());
        }
        if (!files.isEmpty()) {
            QSqlQuery q = db.exec(QStringLiteral("SELECT DOSYAID, DOSYAYIL, DOSYANO, TESCILNO, TESCILTARIHI, "
                                                 "CIKISTAKIARACINKIMLIGI FROM DOSYALAR WITH(NOLOCK) WHERE DOSYAID IN (%1)")
                                      .arg(idList(files)));
            while (q.next()) {
                const QDateTime registered = Database::parseDateTime(q.value(4));
                // The values follow the order of File's fields, not of the SELECT: the date,
                // column 4, comes before the registration number, column 3. A registration time of
                // exactly midnight is shown as a date alone, and an unreadable date as empty text.
                m_files.insert(q.value(0).toInt(),
                               {EvrakNoFormatla(q.value(1).toInt(), q.value(2).toInt()),
                                registered.isValid() ? (registered.time() == QTime(0, 0) ? TrFormat::date(registered.date())
                                                                                         : TrFormat::dateTime(registered))
                                                     : QString(),
                                q.value(3).toString()});
            }
        }
    }

    void compute(const Dataset &ds, int row, QVariantList &values) override
    {
        const int user = ds.value(row, QStringLiteral("SorumluPersonelID")).toInt();
        // An id without a matching user gives an empty name, while a row without an id leaves the
        // slot as it was.
        if (user > 0)
            values[0] = m_users.value(user);
        values[1] = ReferansNoOlustur(ds.value(row, QStringLiteral("PreDeclarationYear")).toInt(),
                                      ds.value(row, QStringLiteral("PreDeclarationNo")).toInt());
        const int file = ds.value(row, QStringLiteral("TovanDosyaID")).toInt();
        // Without a file id, slots 2 to 4 stay untouched. With an id whose file was not found, the
        // date and registration number are emptied and the file number is left alone.
        if (file > 0) {
            const auto it = m_files.constFind(file);
            if (it != m_files.cend()) {
                values[2] = it->no;
                values[3] = it->registered;
                values[4] = it->registrationNo;
            } else {
                values[3] = QString();
                values[4] = QString();
            }
        }
    }

private:
    struct File {
        QString no;
        QString registered;
        QString registrationNo;
    };
    QHash<int, QString> m_users;
    QHash<int, File> m_files;
};
} // namespace

// Job-order lines carry no invoice line id here, so they are matched by GUID and line number
// together; a number alone would also match other invoices. The withDeleted flag does not reach
// the invoice lines, which must be live in either case.
QString invoiceJobOrders(int invoiceId, bool withDeleted)
{
    // This text continues the ON condition of the last join, which is why it begins with AND. The
    // join is an inner one, so the effect is that of a WHERE condition.
    const QString lineCondition = withDeleted ? QString() : QStringLiteral(" AND ((JL.deleted <> 1) or (JL.deleted is null))");
    const QString orderCondition = withDeleted ? QString() : QStringLiteral(" AND ") + NotDeleted;
    return QStringLiteral("SELECT * FROM VLQ_JobOrder WITH(NOLOCK) WHERE JobOrderID IN "
                          "(SELECT JL.JobOrderID FROM VLQ_JobOrderLine AS JL WITH(NOLOCK) "
                          "INNER JOIN VLQ_Invoice AS I WITH(NOLOCK) ON I.invGUID = JL.invGUID AND I.InvoiceID = %1 "
                          "INNER JOIN VLQ_InvoiceLine AS IL WITH(NOLOCK) ON IL.InvoiceID = I.InvoiceID "
                          "AND IL.line_No = JL.line_No AND ((IL.deleted <> 1) or (IL.deleted is null))"
                          "%2)%3 ORDER BY JobOrderID")
        .arg(invoiceId)
        .arg(lineCondition, orderCondition);
}

// The IN subquery lists a pre-declaration once even when several of its lines come from this
// invoice.
QString invoicePreDeclarations(int invoiceId)
{
    return QStringLiteral("SELECT * FROM VLQ_PreDeclaration WITH(NOLOCK) WHERE PreDeclarationID IN "
                          "(SELECT PL.PreDeclarationID FROM VLQ_PreDeclarationLine AS PL WITH(NOLOCK) "
                          "INNER JOIN VLQ_InvoiceLine AS IL WITH(NOLOCK) ON IL.InvoiceLineID = PL.InvoiceLineID "
                          "WHERE IL.InvoiceID = %1 AND ((IL.deleted <> 1) or (IL.deleted is null))) ORDER BY PreDeclarationID")
        .arg(invoiceId);
}

// The join yields a row per matching line, and DISTINCT folds them: an invoice with three matching
// lines is listed once. An invoice without lines drops out, because its null line number matches
// nothing in the EXISTS test.
QString jobOrderInvoices(int jobOrderId)
{
    return QStringLiteral("SELECT DISTINCT I.InvoiceID, I.InvoiceType, I.InvoiceNo, I.InvoiceDate, I.invGUID, I.customsDate, "
                          "I.messageTime, I.invCreator, I.deleted FROM VLQ_Invoice AS I WITH(NOLOCK) "
                          "LEFT JOIN VLQ_InvoiceLine AS IL WITH(NOLOCK) ON IL.InvoiceID = I.InvoiceID "
                          "WHERE EXISTS (SELECT 1 FROM VLQ_JobOrderLine AS JL WITH(NOLOCK) WHERE JL.JobOrderID = %1 "
                          "AND ((JL.deleted <> 1) or (JL.deleted is null)) AND JL.invGUID = I.invGUID AND JL.line_No = IL.line_No) "
                          "AND ((I.deleted <> 1) or (I.deleted is null)) AND ((IL.deleted <> 1) or (IL.deleted is null)) "
                          "ORDER BY I.InvoiceID")
        .arg(jobOrderId);
}

QString jobOrderPreDeclarations(int jobOrderId)
{
    return QStringLiteral("SELECT * FROM VLQ_PreDeclaration WITH(NOLOCK) WHERE PreDeclarationID IN "
                          "(SELECT PL.PreDeclarationID FROM VLQ_PreDeclarationLine AS PL WITH(NOLOCK) "
                          "INNER JOIN VLQ_JobOrderLine AS JL WITH(NOLOCK) ON JL.JobOrderLineID = PL.jobOrderLineID "
                          "WHERE JL.JobOrderID = %1 AND ((JL.deleted <> 1) or (JL.deleted is null))) ORDER BY PreDeclarationID")
        .arg(jobOrderId);
}

// Each call makes a new provider, so two lists do not overwrite each other's looked-up names and
// files.
std::shared_ptr<CalcProvider> preDeclarationColumns()
{
    return std::make_shared<PreDeclarationColumns>();
}

// The comparison is case-sensitive after trimming: " IM " gives 0, while "im" and an empty text
// give 1.
int directionIndex(const QString &type)
{
    return type.trimmed() == u"IM" ? 0 : 1;
}

int preDeclarationTypeIndex(const QString &type)
{
    // The position in this list is the returned index, so "NCTS" gives 2; reordering the entries
    // would change what callers receive.
    static const QStringList types = {QStringLiteral("ANTREPO"),      QStringLiteral("İTHALAT (IM)"),
                                      QStringLiteral("NCTS"),         QStringLiteral("IHRACAT (EX)"),
                                      QStringLiteral("9999"),         QStringLiteral("DIGER")};
    return int(types.indexOf(type.trimmed()));
}

} // namespace InformationQueries
