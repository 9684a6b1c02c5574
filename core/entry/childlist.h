#pragma once
// A child list of an entry window: the rows of one child table that belong
// to the parent record, shown in a grid over a data-module query, with the
// list's "show deleted" box and its new / update / delete buttons.
//
//   ChildList partners(DM1->query("AQVLQ_Partners"),
//                      {"VLQ_Partners", "InvoiceID", "deleted", designedColumns}, "DBGrid4", this);
//   partners.setButtons(btnYeni, btnGuncelle, btnSil);
//   partners.setShowDeletedBox(chkSilinenler);
//   partners.openRow = [this](bool isNew) { ... open the record window ... };
//   partners.open(true, invoiceId);
//
// Opening rebuilds the statement for the parent's id:
//   SELECT * FROM <table> WITH(NOLOCK) WHERE <parentKey> = <id>
//     AND ((deleted <> 1) or (deleted is null))     -- unless the box is ticked
//     ORDER BY <orderBy>                             -- when given
// The buttons follow the current row: closed list: all disabled; no rows:
// only "new"; rows: all three, the delete button reading "Geri Al" on a
// deleted row ("Sil" otherwise) and the update button disabled there.
// "Update" on a deleted row offers the restore instead of opening the row.
// Delete asks "Silmek İstiyor musunuz ?", restore "Gerimi almak istiyor
// sunuz ?" (OK/Cancel); the answer sets `deleted` and posts the row, then the
// list is rebuilt. Hooks change the questions, refuse, write further fields
// or report afterwards. The grid and the query keep one current row.
// A list without soft delete (Definition::softDelete false) lists every row and
// deletes physically after "Kayıtı silmek istiyor musunuz?".

#include "core/gridmodel.h"

#include <QObject>
#include <QPointer>
#include <QStyledItemDelegate>
#include <functional>

class QAbstractButton;
class QCheckBox;
class QGroupBox;
class QLabel;
class QMenu;
class QPushButton;
class QTableView;
class QWidget;

// Grid cells of an entry window's lists: striped rows (optional), deleted
// rows greyed (in italics when selected), and a hook for further colours.
class EntryGridDelegate : public QStyledItemDelegate {
public:
    using Styler = std::function<void(int row, int column, QStyleOptionViewItem &option, bool selected)>;
    EntryGridDelegate(GridModel *model, bool striped, QObject *parent);
    void setStyler(Styler styler) { m_styler = std::move(styler); }
    void paint(QPainter *painter, const QStyleOptionViewItem &option, const QModelIndex &index) const override;

    static const QColor DeletedBackground; // the system menu colour
    static const QColor DeletedText;       // the system scroll-bar colour

private:
    GridModel *m_model;
    bool m_striped;
    Styler m_styler;
};

// A grid of an entry window over a model: whole rows selected, read-only,
// movable columns, designed hidden columns hidden, rows striped.
QTableView *entryGrid(QWidget *parent, const QString &name, GridModel *model, bool striped = true);

// The frame of a list as makeBox() builds it.
struct ChildListBox {
    QGroupBox *group = nullptr;
    QPushButton *newButton = nullptr;
    QPushButton *updateButton = nullptr;
    QPushButton *deleteButton = nullptr;
    QCheckBox *showDeleted = nullptr;
    QLabel *count = nullptr;
};

class ChildList : public QObject {
    Q_OBJECT
public:
    struct Definition {
        QString table;
        QString parentKey;
        QString orderBy; // without "ORDER BY"; empty: none
        QList<GridColumn> columns;
        // false: a table without `deleted` (the documents): every row is
        // listed and delete removes the row for good after KayitSil's question.
        bool softDelete = true;
    };

    static const QString DeleteQuestion;  // "Silmek İstiyor musunuz ?"
    static const QString RestoreQuestion; // "Gerimi almak istiyor sunuz ?"
    static const QString NotDeleted;      // " AND ((deleted <> 1) or (deleted is null))"

    ChildList(Dataset &dataset, Definition definition, const QString &gridName, QWidget *parent, bool striped = true);

    Dataset &dataset() const { return m_ds; }
    QTableView *grid() const { return m_grid; }
    GridModel *model() const { return m_model; }
    EntryGridDelegate *delegate() const { return m_delegate; }
    const Definition &definition() const { return m_definition; }

    void setButtons(QAbstractButton *newButton, QAbstractButton *updateButton, QAbstractButton *deleteButton);
    // The list's frame: a group box with the caption, the "Yeni" / "Güncelle"
    // / "Sil" buttons with their component names, the show-deleted box (no
    // box for an empty name) and the grid, connected to the list.
    struct BoxDefinition {
        QString caption;
        QString newName, updateName, deleteName;
        QString boxName;
        QString boxCaption = QStringLiteral("Silinenleri de göster");
        QString newCaption = QStringLiteral("Yeni");
        QString countName; // a label with the number of rows after the buttons
    };
    ChildListBox makeBox(QWidget *parent, const BoxDefinition &definition);
    // Ticking or clearing the box rebuilds the list.
    void setShowDeletedBox(QCheckBox *box);
    // A label that shows the number of rows.
    void setCountLabel(QLabel *label);

    // The statement of the list for a parent.
    static QString statement(const Definition &definition, int parentId, bool showDeleted);

    // state true: rebuild and open the list for the parent; false: close it.
    // The grid is enabled by state.
    void open(bool state, int parentId = 0);
    // Rebuilds the list for the same parent (nothing when it is closed).
    void reopen();
    void close() { open(false); }
    bool isOpen() const;
    int parentId() const { return m_parentId; }
    bool showDeleted() const;
    bool currentDeleted() const;
    bool hasRows() const;

    // Button states from the current row (not in a read-only view that
    // keeps them).
    void refreshButtons();

    // Opens the row whose key (the query's key column) is the id, looking
    // forward from the current row: a row another window handed over. False
    // when the list does not show it.
    bool openRowById(int id);

    // The list commands.
    void newRow();
    void updateRow();
    void deleteOrRestore();

    // The grid's column layout in the layout file ("Grd"): restoreLayout()
    // keeps the designed layout as the initial one and restores the user's
    // (modes 3 and 6), storeLayout() saves it (mode 4). The grid's context
    // menu "Grid'in Orj Ayarlarını Yükle" restores the initial layout; more
    // entries can be added to contextMenu().
    void restoreLayout();
    void storeLayout();
    QMenu *contextMenu() const { return m_menu; }

    // Read-only view: the update button is enabled as "&Gör" and opens rows
    // read-only, also a deleted one (nothing is restored from a view);
    // followButtons keeps the buttons following the rows.
    void setReadOnlyView(bool followButtons = false);
    bool readOnlyView() const { return m_readOnly; }

    // Opens the record window of the current row (false) or of a new one (true).
    std::function<void(bool isNew)> openRow;
    // The question before a delete (restoring false) or a restore (true);
    // a list without soft delete asks it in place of KayitSil's.
    std::function<QString(bool restoring)> question;
    // A refusal before the question; false stops (the hook told the user).
    std::function<bool(bool restoring)> allowMark;
    // Further fields written into the row before it is posted.
    std::function<void(bool restoring)> beforePost;
    // After the row was posted.
    std::function<void(bool restoring)> afterPost;
    // Rebuild the list after a delete or restore (the job-order partners keep it).
    bool reopenAfterMark = true;
    // The update button is disabled on a deleted row.
    bool disableUpdateOnDeleted = true;
    // "Update" on a deleted row offers the restore; false: it does nothing.
    bool restoreOnUpdate = true;
    // false: the record window is not available (a window of a later build):
    // "new" and "update" stay disabled, delete and restore still work.
    bool opensRows = true;

Q_SIGNALS:
    // The list's current row changed or the list was rebuilt.
    void currentChanged();

private:
    void syncGridToDataset();
    Dataset &m_ds;
    Definition m_definition;
    GridModel *m_model;
    QTableView *m_grid;
    EntryGridDelegate *m_delegate;
    QPointer<QAbstractButton> m_new, m_update, m_delete;
    QPointer<QCheckBox> m_showDeleted;
    QPointer<QLabel> m_count;
    QMenu *m_menu;
    int m_parentId = 0;
    bool m_open = false;
    bool m_readOnly = false;
    bool m_follow = true;
    bool m_syncing = false;
};
