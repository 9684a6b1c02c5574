/*
 * Binds one dataset, one model and one grid into a dialog: the constructor wires them once,
 * runQuery refills the dataset beneath them, and closing the dialog closes it.
 */
#include "reports/reportwindow.h"

#include "core/datamodule.h"
#include "core/fonksiyonlar_db.h"
#include "reports/reportui.h"

#include <QTableView>

ReportWindow::ReportWindow(QWidget *owner, const QString &name, const QString &caption,
                           const QList<ReportColumn> &columns, const QString &gridName, Dataset *shared)
    : QDialog(owner), m_own(shared ? nullptr : std::make_unique<Dataset>(DM1->TovanDB, name + QStringLiteral("Query"))),
      m_ds(shared ? shared : m_own.get())
{
    setObjectName(name);
    setWindowTitle(caption);
    setWindowFlag(Qt::WindowMaximizeButtonHint);
    m_ds->setTimeout(180);
    m_model = new ReportModel(m_ds, columns, this);
    m_grid = ReportUi::grid(this, gridName, m_model);
}

bool ReportWindow::runQuery(const BuiltQuery &q)
{
    WaitCursor wait;
    try {
        // The dataset may still be open from the previous search, so it is closed before its SQL
        // changes.
        m_ds->close();
        m_ds->setSql(q.sql);
        m_ds->open(q.binds);
    } catch (const std::exception &e) {
        ReportUi::reportError(e);
        return false;
    }
    ReportUi::fitColumns(m_grid);
    return true;
}

void ReportWindow::closeQuery()
{
    m_ds->close();
}

void ReportWindow::done(int result)
{
    // accept, reject and the title bar's close all end here, so a shared dataset is closed too.
    closeQuery();
    QDialog::done(result);
}
