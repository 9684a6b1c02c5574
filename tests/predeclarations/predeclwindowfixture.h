#pragma once
// A fixture for the pre-declaration window and its tools: the creation
// fixture's builders plus pre-declarations, their lines and sub-records, and
// the window's line query opened as the window opens it.

#include "tests/predeclarations/predeclfixture.h"

struct PreDeclWindowFixture : PreDeclFixture {
    // A pre-declaration header.
    int preDeclaration(const QString &type = QStringLiteral("İTHALAT (IM)"), const QString &cpc = QStringLiteral("4000"),
                       const QVariantMap &more = {})
    {
        QVariantMap v = {{"PreDeclarationType", type}, {"PreDeclarationYear", 2024}, {"PreDeclarationNo", ++m_no},
                         {"cpcCode", cpc},           {"CreateTime", QDateTime(QDate(2024, 3, 15), QTime(9, 0))},
                         {"DCIleCikarildi", 0}};
        for (auto it = more.cbegin(); it != more.cend(); ++it)
            v.insert(it.key(), it.value());
        return insert(QStringLiteral("VLQ_PreDeclaration"), v);
    }

    // A line of a pre-declaration with complete item fields.
    int pdLine(int pd, int invoiceLineId, int jobOrderLineId = 0, const QVariantMap &more = {})
    {
        QVariantMap v = {{"PreDeclarationID", pd}, {"InvoiceLineID", invoiceLineId}, {"jobOrderLineID", jobOrderLineId},
                         {"hsCode", "8703.23.19.10.00"}, {"unit", "ADT"},   {"statisticalUom", "KG"},
                         {"coo", "DE"},              {"quantity", 10},   {"amount", 100},
                         {"nWeight", 4},             {"gWeight", 5},     {"statisticalQuantity", 10}};
        for (auto it = more.cbegin(); it != more.cend(); ++it)
            v.insert(it.key(), it.value());
        return insert(QStringLiteral("VLQ_PreDeclarationLine"), v);
    }

    // The window's line query, opened for the pre-declaration.
    Dataset &lines(int pd)
    {
        Dataset &l = dm().query(QStringLiteral("AQVLQ_PreDeclarationLine"));
        l.close();
        l.setParam(QStringLiteral("PreDeclarationID"), pd);
        l.open();
        return l;
    }

    // KalemSiraNo of the lines by id.
    QMap<int, int> numbers(int pd)
    {
        QMap<int, int> m;
        for (const QVariantMap &r : rows(QStringLiteral("SELECT PreDeclarationLineID, KalemSiraNo FROM VLQ_PreDeclarationLine "
                                                        "WHERE PreDeclarationID = %1")
                                             .arg(pd)))
            m.insert(r.value("PreDeclarationLineID").toInt(), r.value("KalemSiraNo").toInt());
        return m;
    }

    QStringList shown() const { return fx->ports.dialogs->texts(); }

private:
    int m_no = 0;
};
