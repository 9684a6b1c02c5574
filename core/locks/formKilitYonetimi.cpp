/*
 * Builds the window that lists the record locks and offers commands to remove one, to remove the
 * stale ones and to reload. The data and rules live in m_logic; the window shows its dataset in a
 * grid and keeps the grid's selected row and the dataset's current row equal in both directions.
 * Button, menu and key signals arrive at the three public commands, which run the logic through
 * command() so that a database error ends as a message. The signals are connected before the list
 * is first opened.
 */
#include "core/locks/formKilitYonetimi.h"

#include "core/formayar.h"
#include "core/ports/ports.h"

#include <QAction>
#include <QBoxLayout>
#include <QFrame>
#include <QHeaderView>
#include <QLabel>
#include <QMenu>
#include <QPushButton>
#include <QStatusBar>
#include <QTableView>
#include <QToolButton>

TfrmKilitYonetimi::TfrmKilitYonetimi(Database &db, QWidget *parent) : QDialog(parent), m_logic(db)
{
    setObjectName(QStringLiteral("frmKilitYonetimi"));
    setWindowTitle(QStringLiteral("Dosya Kilit Yönetimi"));
    resize(742, 616);

    auto *root = new QVBoxLayout(this);

    auto *header = new QFrame(this);
    header->setObjectName(QStringLiteral("pnlBaslik"));
    auto *headerRow = new QHBoxLayout(header);
    auto *title = new QLabel(QStringLiteral(" Kullanıcılar hangi dosyaları kullanıyor"), header);
    QFont bold = title->font();
    bold.setBold(true);
    title->setFont(bold);
    auto *refresh = new QToolButton(header);
    refresh->setObjectName(QStringLiteral("btnTazele"));
    refresh->setText(QStringLiteral("(F5) Tazele"));
    refresh->setAutoRaise(true);
    headerRow->addWidget(title);
    headerRow->addStretch();
    headerRow->addWidget(refresh);
    root->addWidget(header);

    m_grid = new QTableView(this);
    m_grid->setObjectName(QStringLiteral("grdKilitler"));
    m_grid->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_grid->setSelectionBehavior(QAbstractItemView::SelectRows);
    m_grid->setSelectionMode(QAbstractItemView::SingleSelection);
    // The view does not take ownership of a delegate, so the grid is passed as its parent to have
    // it deleted with the grid.
    m_grid->setItemDelegate(new DBGridSatirBoya(m_grid));
    m_grid->setWordWrap(false);
    m_grid->setContextMenuPolicy(Qt::ActionsContextMenu);
    m_grid->setModel(&m_logic.liste());
    root->addWidget(m_grid, 1);

    auto *navigator = new QHBoxLayout;
    const struct {
        const char *name;
        const char *text;
        void (Dataset::*move)();
    } moves[] = {{"btnIlk", "|<", &Dataset::first},
                 {"btnOnceki", "<", &Dataset::prior},
                 {"btnSonraki", ">", &Dataset::next},
                 {"btnSon", ">|", &Dataset::last}};
    for (const auto &m : moves) {
        auto *b = new QToolButton(this);
        b->setObjectName(QString::fromLatin1(m.name));
        b->setText(QString::fromLatin1(m.text));
        // The lambda runs long after the local array is gone, so it captures its own copy of the
        // member pointer.
        auto move = m.move;
        connect(b, &QToolButton::clicked, this, [this, move] {
            // On a closed or empty list the four buttons do nothing.
            if (m_logic.liste().isOpen() && !m_logic.liste().isEmpty())
                (m_logic.liste().*move)();
        });
        navigator->addWidget(b);
    }
    navigator->addStretch();
    root->addLayout(navigator);

    auto *removeAction = new QAction(QStringLiteral("Kilit Kaldır..."), this);
    removeAction->setShortcut(QKeySequence(Qt::Key_F9));
    removeAction->setShortcutContext(Qt::WindowShortcut);
    auto *separator = new QAction(this);
    separator->setSeparator(true);
    auto *refreshAction = new QAction(QStringLiteral("Bilgileri Tazele"), this);
    refreshAction->setShortcut(QKeySequence(Qt::Key_F5));
    refreshAction->setShortcutContext(Qt::WindowShortcut);
    // The grid's context menu is built from the grid's own actions, in this order. The dialog gets
    // the two commands as well, but not the separator, which has a meaning only in the menu.
    m_grid->addActions({removeAction, separator, refreshAction});
    addAction(removeAction);
    addAction(refreshAction);

    auto *buttons = new QHBoxLayout;
    auto *btnRemove = new QPushButton(QStringLiteral("K&ilit Kaldır (F9)"), this);
    btnRemove->setObjectName(QStringLiteral("btnKilitKaldir"));
    auto *btnStale = new QPushButton(QStringLiteral("Eski Kilitleri Kaldır"), this);
    btnStale->setObjectName(QStringLiteral("btnEskiKilitler"));
    auto *btnClose = new QPushButton(QStringLiteral("&Kapat"), this);
    btnClose->setObjectName(QStringLiteral("btnKapat"));
    // Push buttons in a dialog are auto-default unless told otherwise, and Enter would then press
    // one of them. With all three switched off, Enter cannot start a removal by accident.
    btnClose->setAutoDefault(false);
    btnRemove->setAutoDefault(false);
    btnStale->setAutoDefault(false);
    buttons->addWidget(btnRemove);
    buttons->addWidget(btnStale);
    buttons->addStretch();
    buttons->addWidget(btnClose);
    root->addLayout(buttons);
    auto *status = new QStatusBar(this);
    status->setSizeGripEnabled(false);
    root->addWidget(status);

    connect(refresh, &QToolButton::clicked, this, &TfrmKilitYonetimi::Tazele);
    connect(refreshAction, &QAction::triggered, this, &TfrmKilitYonetimi::Tazele);
    connect(removeAction, &QAction::triggered, this, &TfrmKilitYonetimi::KilitKaldir);
    connect(btnRemove, &QPushButton::clicked, this, &TfrmKilitYonetimi::KilitKaldir);
    connect(btnStale, &QPushButton::clicked, this, &TfrmKilitYonetimi::EskiKilitleriKaldir);
    connect(btnClose, &QPushButton::clicked, this, &QDialog::reject); // also Esc

    // Dataset to grid: the navigator buttons move the dataset's row, and the selection follows.
    connect(&m_logic.liste(), &Dataset::currentRowChanged, this, [this] { syncSelection(); });
    // A model reset clears the view's selection, so columns and selection are set again. The view
    // connected its own reset handling in setModel above, so it has run by the time this lambda
    // does.
    connect(&m_logic.liste(), &QAbstractItemModel::modelReset, this, [this] {
        layoutColumns();
        syncSelection();
    });
    // Grid to dataset: setModel creates the selection model, so this connection has to come after
    // it.
    connect(m_grid->selectionModel(), &QItemSelectionModel::currentRowChanged, this,
            [this](const QModelIndex &current) {
                // The comparison ends the round trip. When a button moves the dataset from row 2
                // to 3, syncSelection selects row 3, this handler sees 3 on both sides and stops.
                if (current.isValid() && current.row() != m_logic.liste().currentRow())
                    m_logic.liste().setCurrentRow(current.row());
            });

    // This first opening does not go through command(), so a DbError here leaves the constructor
    // and reaches whoever creates the window.
    m_logic.ac();
    layoutColumns();
    syncSelection();
}

// The list is closed while grid and logic both still exist; m_logic is destroyed right after this
// body, the child widgets later by the base class.
TfrmKilitYonetimi::~TfrmKilitYonetimi() { m_logic.kapat(); }

// Hides all columns, then shows the four wanted ones and moves them to the front. A field the
// dataset lacks is skipped, so the method can also run when the fields are not there.
void TfrmKilitYonetimi::layoutColumns()
{
    Dataset &ds = m_logic.liste();
    const QStringList shown{QStringLiteral("TABLOKODUSTR"), QStringLiteral("KAYITIDSTR"),
                            QStringLiteral("KULLANICIIDSTR"), QStringLiteral("ZAMAN")};
    QHeaderView *h = m_grid->horizontalHeader();
    for (int c = 0; c < ds.columnCount(); ++c)
        m_grid->setColumnHidden(c, true);
    for (int i = 0; i < shown.size(); ++i) {
        const int c = ds.fieldIndex(shown[i]);
        if (c < 0)
            continue;
        m_grid->setColumnHidden(c, false);
        // Visual positions are looked up anew because earlier moves shift them; a move to position
        // i leaves the columns before i in place. With ZAMAN as column 4 and the texts as 5, 6 and
        // 7, the visible order becomes 5, 6, 7, 4.
        h->moveSection(h->visualIndex(c), i);
    }
    const int widths[][2] = {{ds.fieldIndex(QStringLiteral("TABLOKODUSTR")), 160},
                             {ds.fieldIndex(QStringLiteral("KULLANICIIDSTR")), 260},
                             {ds.fieldIndex(QStringLiteral("ZAMAN")), 140}};
    for (const auto &w : widths)
        if (w[0] >= 0)
            m_grid->setColumnWidth(w[0], w[1]);
    // The record text has no set width: it takes its longest text.
    if (const int record = ds.fieldIndex(QStringLiteral("KAYITIDSTR")); record >= 0) {
        m_grid->resizeColumnToContents(record);
        // 120 pixels is the lower limit: a content width of 90 becomes 120, one of 300 stays.
        m_grid->setColumnWidth(record, std::max(m_grid->columnWidth(record), 120));
    }
}

// Brings the grid to the dataset's current row. With no current row, or one outside the record
// count, the selection is left as it is.
void TfrmKilitYonetimi::syncSelection()
{
    const int row = m_logic.liste().currentRow();
    if (row >= 0 && row < m_logic.liste().recordCount())
        m_grid->selectRow(row);
}

namespace {
// A database error ends the command and shows the database's message.
template <typename F>
void command(F &&f)
{
    // Only DbError is turned into a message; other exceptions pass through to the caller.
    try {
        f();
    } catch (const DbError &e) {
        Ports::dialogs().error(e.text());
    }
}
} // namespace

// The confirmation question and the reopening of the list belong to the logic, so these commands
// add nothing but the error handling.
void TfrmKilitYonetimi::KilitKaldir() { command([this] { m_logic.kilitKaldir(); }); }
void TfrmKilitYonetimi::EskiKilitleriKaldir() { command([this] { m_logic.eskiKilitleriKaldir(); }); }
void TfrmKilitYonetimi::Tazele() { command([this] { m_logic.tazele(); }); }
