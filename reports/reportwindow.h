#pragma once
// The frame of the report and query windows: a modal dialog with its own
// query on the data module's connection, shown in a read-only grid of
// designed columns; the search runs the built statement under the hourglass
// and shows a failing statement in the error box; closing the window
// closes the query.

#include "core/db/sqlparts.h"
#include "reports/reportmodel.h"

#include <QDialog>
#include <memory>

class QTableView;

class ReportWindow : public QDialog {
    Q_OBJECT
public:
    Dataset &dataset() const { return *m_ds; }
    ReportModel *model() const { return m_model; }
    QTableView *gridView() const { return m_grid; }

    // Runs the statement; false (after the error box) when it failed.
    bool runQuery(const BuiltQuery &q);
    void closeQuery();

protected:
    // shared: a query of the data module the window works on; else the
    // window has a query of its own.
    ReportWindow(QWidget *owner, const QString &name, const QString &caption, const QList<ReportColumn> &columns,
                 const QString &gridName = QStringLiteral("cxGrid1DBTableView1"), Dataset *shared = nullptr);
    void done(int result) override;

    std::unique_ptr<Dataset> m_own;
    Dataset *m_ds;
    ReportModel *m_model = nullptr;
    QTableView *m_grid = nullptr;
};
