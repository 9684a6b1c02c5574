#pragma once
// What the browser tabs share: the busy cursor guard, the styled grid
// delegate, the Turkish upper-casing of typed criteria and the grid pair of
// a master view with its detail view.

#include "core/entry/typing.h"
#include "mainwindow/browsers/stylers.h"
#include "mainwindow/gridmodel.h"

#include <QAbstractButton>
#include <QPushButton>
#include <QDate>
#include <QHash>
#include <QStyledItemDelegate>
#include <functional>

class QAction;
class QDateEdit;
class QLayout;
class QScrollArea;
class QTableView;
class QWidget;

// Shows the busy cursor until the scope ends, on every exit.
class BusyCursor {
public:
    BusyCursor();
    ~BusyCursor();
    BusyCursor(const BusyCursor &) = delete;
    BusyCursor &operator=(const BusyCursor &) = delete;
};

// Colours and fonts of a grid's cells from a styler of the row (none: the
// rows are only striped).
class StyledRowDelegate : public QStyledItemDelegate {
public:
    using Styler = std::function<CellStyle(int row, bool selected)>;
    StyledRowDelegate(Styler styler, QObject *parent);

protected:
    void initStyleOption(QStyleOptionViewItem *option, const QModelIndex &index) const override;

private:
    Styler m_styler;
};

namespace PageCommon {
QTableView *makeGrid(QWidget *parent, const QString &name, GridModel *model);
// The criteria column of a browser tab: as wide as its boxes, scrolling
// up and down when the screen is lower than the column.
QScrollArea *criteriaPanel(QWidget *parent, QLayout *criteria);
QDateEdit *makeDate(QWidget *parent, const QString &name, const QDate &date);
// Hides the designed hidden columns.
void applyDesignedVisibility(QTableView *view);
// Shows a failing statement's text in the general error box.
void reportError(const std::exception &e);
}

namespace PageCommon {
// Designed columns from their field names; a leading '!' marks a hidden one.
// captions: the grid's own captions by field, for the fields whose query
// gives none or another.
QList<GridColumn> designed(const QStringList &fields, const QHash<QString, QString> &captions = {});
// The dataset rows of a view's selected rows, in order.
QList<int> selectedSourceRows(QTableView *view);
// Clears the selection and focuses and selects the first row when there is one.
void focusFirstRow(QTableView *view);

// A push button with the component name that layouts and rules refer to.
QPushButton *button(QWidget *parent, const QString &name, const QString &caption);

// The pop-up menu of a browser view: "Tümünü Seç" and "Seçileni Kaldır"
// press the page's buttons of the same name.
void addSelectionMenu(QTableView *view, QAbstractButton *selectAll, QAbstractButton *clearSelection);

// A button for a command that the pop-up menus offer too: pressing it runs
// the command's action, and it is enabled exactly when the action is, so
// that every place of a command follows the one rule that enables it.
void runsAction(QAbstractButton *button, QAction *action);
}
