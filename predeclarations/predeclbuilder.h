#pragma once
// Building a pre-declaration from the selected lines: the rows the build
// reads (one statement for the lines, one per kind of look-up), the values
// every line gets with its checks, the header, and the writer that puts
// header and lines into the database in one transaction. Nothing is written
// before every line has passed its checks, and a failure while writing
// leaves nothing behind: the transaction is rolled back with its number.

#include "core/db/database.h"
#include "core/records/records.h"
#include "predeclarations/predeclrules.h"
#include "predeclarations/selection.h"

#include <QHash>
#include <QList>
#include <QSet>
#include <functional>
#include <stdexcept>

// An invoice line with the columns of its invoice that the build reads.
struct InvoiceLineSource {
    bool found = false; // the invoice line exists
    int InvoiceLineID = 0, InvoiceID = 0, line_No = 0;
    QString itemNo, coo, hsCode, unit, iprUnit, statisticalUoM;
    Decimal4 quantity, iprQuantity, gWeight, nWeight, statisticalQuantity;
    Money amount, amountCIF;
    bool lineDeleted = false;

    bool invoiceFound = false;
    bool invoiceDeleted = false;
    QString InvoiceNo, InvoiceType, billOfLading, pBFpreferredBWH, incotermCode, paymentType, BTBFormNo;
    int numberOfPackages = 0;

    bool hasIprQuantity() const { return !iprQuantity.isZero(); }
    bool isExport() const { return InvoiceType == u"EX"; }
};

// A job-order line with the invoices its GUID names (lowest id first), each
// with its line of the job-order line's line number.
struct JobOrderLineSource {
    int JobOrderLineID = 0, JobOrderID = 0, jobOrderLine = 0, line_No = 0;
    QString invGUID, IPRLine, cpcCode, HVTJobOrderID;
    Decimal4 quantity, iprQuantity;
    QList<InvoiceLineSource> invoices;

    // The invoice the line belongs to: the first live one with its GUID (a
    // deleted invoice that shares the GUID is passed over), on its live line
    // of the number when it has one; none when every invoice is deleted.
    const InvoiceLineSource *invoice() const
    {
        const InvoiceLineSource *live = nullptr;
        for (const InvoiceLineSource &l : invoices) {
            if (l.invoiceDeleted || (live && live->InvoiceID != l.InvoiceID))
                continue;
            if (!live)
                live = &l;
            if (l.found && !l.lineDeleted)
                return &l;
        }
        return live;
    }
};

// Moved in memory as they are when their lists grow.
Q_DECLARE_TYPEINFO(InvoiceLineSource, Q_RELOCATABLE_TYPE);
Q_DECLARE_TYPEINFO(JobOrderLineSource, Q_RELOCATABLE_TYPE);

// The listed lines of one mode, in list order.
struct SelectedRows {
    bool jobOrders = false;
    QList<InvoiceLineSource> invoiceLines;
    QList<JobOrderLineSource> jobOrderLines;
    int count() const { return int(jobOrders ? jobOrderLines.size() : invoiceLines.size()); }
};

// A regime-specific row of a job-order line.
struct RegimeSpecificRow {
    QString refRegistrationNo;
    QString addInfo;
};

// One VLQ_PreDeclarationLine row.
struct PreDeclLine {
    int InvoiceLineID = 0;
    int jobOrderLineID = 0;
    QString numberPlate, coo, hsCode, unit, statisticalUom;
    Decimal4 quantity, statisticalQuantity, gWeight, nWeight;
    Money amount;
};
Q_DECLARE_TYPEINFO(PreDeclLine, Q_RELOCATABLE_TYPE);

// The VLQ_PreDeclaration row; the number is taken by the writer.
struct PreDeclHeader {
    int year = 0;
    QDateTime createTime;
    int userId = 0;
    QString cpcCode;
    QString type;
    QString palletLocation;
    QString customsOfficeCode;
    bool hasBwhCode = false;
    QString bwhCode;
    bool jobOrderMode = false; // writes generalBWH, DCIleCikarildi and numberOfPackages
    int numberOfPackages = 0;
};

// A line that fails its checks: the text names the invoice line and the field.
class PreDeclLineError : public std::runtime_error {
public:
    explicit PreDeclLineError(const QString &text) : std::runtime_error(text.toStdString()), m_text(text) {}
    QString text() const { return m_text; }

private:
    QString m_text;
};

namespace PreDeclBuild {
// The selection's lines in list order (one statement). expectedLines, when
// known (the listed lines), is the room the list is given at once.
SelectedRows readRows(Database &db, const PreDeclarationSelection &s, qsizetype expectedLines = 0);
// The regime-specific rows of the job-order lines, in their order.
QHash<int, QList<RegimeSpecificRow>> regimeSpecificRows(const QSet<int> &jobOrderLineIds);

// "HATA: <invoice no> nolu faturanın <line no>. satırının" + field.
QString lineError(const QString &invoiceNo, int lineNo, const QString &field);
// The values of an invoice-mode line; PreDeclLineError on the first failing check.
PreDeclLine invoiceLine(const InvoiceLineSource &l, const TPartCodes &md);
// The origin tag of a job-order line of regime 6323: the first non-empty
// "ORIGIN" of its regime-specific rows.
QString originTag(const QList<RegimeSpecificRow> &rows);
// The DİİB line-code paragraph of a job-order line whose code the part's
// master data does not allow; empty when it matches or nothing is to be compared.
QString iprLineMismatch(const JobOrderLineSource &l, const TPartCodes &md);
// The values of a job-order-mode line; PreDeclLineError on the first failing check.
PreDeclLine jobOrderLine(const JobOrderLineSource &l, const TPartCodes &md, const QString &originTag,
                         int typeIndex);

// Writes header and lines in one transaction on the connection and
// returns the new PreDeclarationID; the number the header got in number.
// DbError when writing fails (then nothing is written).
int write(Database &db, const PreDeclHeader &header, const QList<PreDeclLine> &lines, int *number = nullptr);
}

// The second group of checks and the build of "Tamam": reads what it needs
// with a few set-based statements, checks, computes and writes, and shows
// its stops and failures through the dialogs port.
class PreDeclarationBuilder {
public:
    struct Request {
        PreDeclarationSelection selection;
        QString regimeCode;
        int typeIndex = 0;
        // The line the list stands on (InvoiceLineID or JobOrderLineID);
        // with regime 9999 in invoice mode it names the line whose invoice
        // gives the bonded warehouse. 0: the first line.
        int focusedLine = 0;
    };
    struct Outcome {
        bool created = false;
        int id = 0;
        int number = 0;
        int typeIndex = 0;
    };

    explicit PreDeclarationBuilder(Database &db) : m_db(db) {}
    // Called after each computed line (done, total), for a progress bar.
    std::function<void(int, int)> progress;

    // PreDecDataPost: the settings are reloaded, the entry checks run, the
    // pre-declaration is built and written. On success DM1's KayitID holds
    // the new id and KayitID2 the type index.
    Outcome PreDecDataPost(const Request &r, const SelectedRows &rows);

    // The entry checks; true when the build may go on (a stop was shown).
    bool entryChecks(const Request &r, const SelectedRows &rows);
    // FaturaFOBDagitimOK: findings of the invoices whose lines do not add
    // up to their gross amount; empty when all agree.
    QStringList FaturaFOBDagitimOK(const QList<int> &invoiceIds);
    // The distinct invoices of the lines (invLineFaturalar, JoLineFaturalar).
    static QList<int> invoicesOf(const SelectedRows &rows);

private:
    Outcome build(const Request &r, const SelectedRows &rows);
    Database &m_db;
};
