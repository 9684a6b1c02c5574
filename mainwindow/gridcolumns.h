#pragma once
// The columns of a browser grid as its user sees them: the width each one
// opens at, showing or hiding one, and the column chooser of the header's
// context menu. Which columns are visible, their widths and order are kept
// by the grid layout file when the main window closes.

#include <QObject>
#include <QVector>
#include <functional>

class QMenu;
class QTableView;
class QWidget;

class GridColumns : public QObject {
    Q_OBJECT
public:
    // Whether the chooser offers a column (a column whose values are not
    // computed at the moment is not offered).
    using Available = std::function<bool(int column)>;

    // Sizes the view's columns for their captions and watches the rows that
    // arrive; one per view, owned by it.
    explicit GridColumns(QTableView *view);
    static GridColumns *of(const QTableView *view);

    // The width a column opens at: its caption's, at least MinimumWidth.
    int designedWidth(int column) const;
    // Shows or hides a column; a column shown without a usable width gets
    // its designed width.
    void setVisible(int column, bool visible);

    // The header's context menu: every column by its caption, ticked when
    // visible. Unticking the last visible column is not offered.
    void setAvailable(Available available) { m_available = std::move(available); }
    QMenu *chooserMenu(QWidget *parent);

    static constexpr int MinimumWidth = 40;
    // A column follows its content only up to this width; wider texts are cut.
    static constexpr int MaximumFitWidth = 360;

private:
    void fitToContent();
    QTableView *m_view;
    QVector<int> m_designed;
    // Columns that have not yet been fitted to their content: those still at
    // their designed width when the first rows arrive are widened for them.
    QVector<bool> m_unfitted;
    Available m_available;
};
