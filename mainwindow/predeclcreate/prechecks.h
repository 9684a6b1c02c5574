#pragma once
// The checks the main window runs over a selection before the selection
// window opens: every check that finds something adds a finding, none
// blocks, and all findings are put to the user in one OK/Cancel question.
// Each series reads its rows with a few set-based statements and changes
// nothing. A failing statement throws DbError (the command then ends with
// the error box), except the count of lines already in a pre-declaration,
// whose failure becomes a finding of its own.

#include "core/findings.h"
#include "core/records/records.h"
#include "predeclarations/selection.h"

#include <QHash>
#include <QList>
#include <QSet>
#include <QString>

namespace PreDeclPreChecks {
// The question that shows the findings (OK goes on).
QString question(const TMessageError_Array_Tipi &findings, bool jobOrders);
// The finding of a count of lines already in a pre-declaration that could not run.
QString countFailed(const QString &error);
}

// The invoice series: invoices (master) and invoice lines (detail) selected
// on the invoice tab, with the tab's Import/Export choice.
class InvoicePreChecks {
public:
    InvoicePreChecks(QList<int> master, QList<int> detail, int direction);
    // Reads the rows and runs the checks in order.
    TMessageError_Array_Tipi run();

    bool invMasterDataBeyanNoInfo() const;
    bool invPreDeclarationInfo(QString *failure = nullptr) const;
    bool paymentInfo() const;
    bool invtradeCountryInfo() const;
    bool PartnersNKInfo() const;
    bool invAtrNoInfo() const;
    bool invNavlunInfo() const { return costMissing(QStringLiteral("FREIGHT")); }
    bool invSigortaInfo() const { return costMissing(QStringLiteral("INSURANCE")); }
    bool invbwhInfo() const;
    QString invMDGtipBosHVTGtipVar() const;

    void read();

private:
    bool costMissing(const QString &type) const;
    struct LineRow {
        int lineId = 0, invoiceId = 0, lineNo = 0;
        QString itemNo, hsCode, tradeCountry, partnerCountry;
        bool partnerDeleted = false;
    };
    struct Invoice {
        QString type, atrNo, paymentType, bankCode;
        bool hasCarrier = false;
        QString carrier; // the first carrier's address number
        QList<QString> costs[2]; // document numbers of the freight and insurance costs
    };
    QList<int> m_master, m_detail;
    int m_direction = 0;
    QList<LineRow> m_rows;       // invoice-line rows with the seller/buyer partner
    QList<int> m_invoiceIds;     // the selection's invoices (whole ones and the lines'), not deleted
    QHash<int, Invoice> m_invoices;
    QHash<QString, TPartCodes> m_parts;
};

// The job-order series: job orders (jomaster) and job-order lines (jodetail)
// with the job-order tab's Import/Export choice and line conditions.
class JobOrderPreChecks {
public:
    explicit JobOrderPreChecks(PreDeclarationSelection selection);
    TMessageError_Array_Tipi run();

    bool joMasterDataBeyanNoInfo() const;
    bool jobusinessUnitCodeInfo() const;
    bool joPreDeclarationInfo(QString *failure = nullptr) const;
    QString joZorunluDIIBInfoVar() const;
    bool paymentInfo() const;
    bool jotradeCountryInfo() const;
    bool joPartnersNKInfo() const;
    bool jobwhInfo() const;
    bool jobatrnoInfo() const;
    bool jobNavlunInfo() const;
    bool jobsigortaInfo() const;
    QString joMDGtipBosHVTGtipVar() const;

    void read();

private:
    struct Row {
        int lineId = 0, jobOrderLine = 0, invoiceId = 0;
        QString cpcCode, processType, itemNo, hsCode, businessUnit, tradeCountry, atrNo, paymentType, bankCode,
            partnerCountry;
        bool invoiceDeleted = false, lineDeleted = false, partnerDeleted = false, hasLine = false;
    };
    bool all(const Row &r) const { return !r.invoiceDeleted && !r.lineDeleted && !r.partnerDeleted; }
    QList<const Row *> distinctLines(bool invoiceAndLineLive) const;
    PreDeclarationSelection m_sel;
    QList<int> m_lineIds;
    QList<Row> m_rows;
    QList<QPair<QString, bool>> m_carriers; // carrier address numbers of the import rows (live ones: true)
    QHash<int, int> m_costs[2];             // invoice -> not-deleted freight / insurance costs
    QHash<QString, TPartCodes> m_parts;
};
