#pragma once
// Calculated columns of the report queries: a provider made of two small
// functions, and the batched code-name look-up the grids' name columns use.

#include "core/dataset.h"

#include <QHash>
#include <QSet>
#include <functional>
#include <memory>

class ReportCalc : public CalcProvider {
public:
    using Prepare = std::function<void(const Dataset &)>;
    using Compute = std::function<void(const Dataset &, int row, QVariantList &values)>;
    ReportCalc(QStringList fields, Prepare prepare, Compute compute)
        : m_fields(std::move(fields)), m_prepare(std::move(prepare)), m_compute(std::move(compute))
    {
    }
    QStringList fields() const override { return m_fields; }
    void prepare(const Dataset &ds) override
    {
        if (m_prepare)
            m_prepare(ds);
    }
    void compute(const Dataset &ds, int row, QVariantList &values) override { m_compute(ds, row, values); }

private:
    QStringList m_fields;
    Prepare m_prepare;
    Compute m_compute;
};

namespace ReportCalcs {
// The names of the codes in a code table as the code look-up gives them
// (ADI; "ADI SUBE" for BANKALAR), read once for all codes.
QHash<QString, QString> codeNames(const QString &table, const QSet<QString> &codes);
// The distinct non-empty texts / positive ids of a column over the rows being computed.
QSet<QString> texts(const Dataset &ds, const QString &column);
QSet<int> ids(const Dataset &ds, const QString &column);
// A provider of one column holding the name of the code in another.
std::shared_ptr<CalcProvider> codeName(const QString &field, const QString &codeColumn, const QString &table);
}
