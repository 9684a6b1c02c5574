#pragma once
// Pieces of the reference-data list windows: a read-only grid over a
// Dataset that keeps the grid's selected row and the dataset's current row
// together, the navigator (first, prior, next, last), and the search line
// ("&Araştır", "S&onraki", and the search that follows the typing).

#include <QHash>
#include <QAbstractTableModel>
#include <QTableView>
#include <QString>
#include <QWidget>
#include <functional>

class Dataset;
class EntryDialog;
class QLineEdit;
class QPushButton;
class QTableView;

// The grid's view of a Dataset: the same rows and columns, titles given by
// the window where it names its own, and, when editable, cells changed in
// place (each change posted at once; a refused one is shown and dropped) and
// a new row typed in place: startInsert() shows an empty row at the end,
// finishInsert() posts it (a refused row stays for correcting), and
// cancelInsert() drops it.
class DatasetGridModel : public QAbstractTableModel {
    Q_OBJECT
public:
    DatasetGridModel(Dataset &ds, QObject *parent);
    Dataset &dataset() const { return m_ds; }
    void setTitles(const QHash<QString, QString> &titles) { m_titles = titles; }
    void setEditable(bool editable);
    bool editable() const { return m_editable; }
    // Columns that are never edited in place.
    void setReadOnlyColumns(const QStringList &columns) { m_readOnly = columns; }

    bool inserting() const { return m_inserting; }
    // The grid row of the new row, -1 when none.
    int insertRow() const;
    void startInsert();
    bool finishInsert();
    void cancelInsert();

    int rowCount(const QModelIndex &parent = {}) const override;
    int columnCount(const QModelIndex &parent = {}) const override;
    QVariant data(const QModelIndex &index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override;
    Qt::ItemFlags flags(const QModelIndex &index) const override;
    bool setData(const QModelIndex &index, const QVariant &value, int role) override;

private:
    Dataset &m_ds;
    QHash<QString, QString> m_titles;
    QStringList m_readOnly;
    bool m_editable = false;
    bool m_inserting = false;
};

// Keeps one column of a grid in sight while the others scroll sideways: a
// second view over the same rows, laid over the grid's left edge, shows only
// that column and follows the grid's rows, selection, scrolling, widths and
// sort mark. Clicks, double clicks and the pop-up menu on it act on the grid.
// The grid's update mode hides it, so every cell can be edited in place.
class FrozenColumn : public QTableView {
    Q_OBJECT
public:
    FrozenColumn(QTableView *grid, QString field);
    // Puts the column first in the grid and lays the view over it.
    void follow();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    QTableView *m_grid;
    QString m_field;
    int m_column = -1;
};

namespace ListWindow {
// A read-only grid, one whole row selected at a time; striped rows by the
// shared grid painter when striped.
QTableView *makeGrid(QWidget *parent, const QString &name, bool striped = true);
// Shows the dataset in the grid and keeps the two current rows together.
DatasetGridModel *bindGrid(QTableView *grid, Dataset &ds);
struct GridColumn {
    QString field;
    int width = 0;   // in characters; 0: as wide as the content
    QString title;   // empty: the dataset's caption
};
// Shows only the listed columns, in that order.
void showColumns(QTableView *grid, const QList<GridColumn> &columns);
// The navigator buttons first, prior, next, last over the grid's dataset.
QWidget *makeNavigator(QWidget *parent, const QString &name, QTableView *grid);
// Gives the grid's dataset (set by bindGrid).
Dataset *datasetOf(QTableView *grid);
// The read-only / update switch of a grid: in update mode cells are edited
// in place, Insert starts a new row at the end (posted when the row is
// left, dropped by Escape) and Delete removes the current row after the
// question; read-only mode allows none of it.
void setUpdateMode(QTableView *grid, bool update);
// The record commands of a list window: "&Yeni" (F6), "Değiştir" (F2) and
// "Kayıt &Sil" (F9) as window shortcuts and the grid's pop-up menu; a
// double click on the grid is "Değiştir".
void addRecordCommands(QWidget *window, QTableView *grid, const std::function<void()> &newRow,
                       const std::function<void()> &change, const std::function<void()> &remove);
// A key box emptied by the user leaves the key NULL, so the database
// refuses the row as it refuses a row whose key was never typed.
void emptyKeyIsNull(EntryDialog *window, QLineEdit *box, const QString &field);
}

// Search boxes of a list window: each typed letter in Turkish upper case,
// Enter runs the search.
class SearchBoxKeys : public QObject {
public:
    SearchBoxKeys(QObject *parent, std::function<void()> search) : QObject(parent), m_search(std::move(search)) {}
    void watch(QLineEdit *box);
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    std::function<void()> m_search;
};

// The search line of the list windows: a box and the buttons "&Araştır" and
// "S&onraki". The search looks for the text in the column's Turkish upper
// case ("contains"); each typed key is upper-cased by the Turkish rules and
// the search runs at once from the first row, so the list follows the typing.
class SearchLine : public QWidget {
    Q_OBJECT
public:
    SearchLine(Dataset &ds, const QString &column, QWidget *parent);
    QLineEdit *edit() const { return m_edit; }
    QPushButton *searchButton() const { return m_search; }
    QPushButton *nextButton() const { return m_next; }
    // "&Araştır": from the first row; "S&onraki": from the next row, wrapping once.
    void search();
    void searchNext();

private:
    Dataset &m_ds;
    QString m_column;
    QLineEdit *m_edit;
    QPushButton *m_search;
    QPushButton *m_next;
};
