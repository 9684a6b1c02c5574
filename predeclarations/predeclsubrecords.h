#pragma once
// The sub-record tabs of the pre-declaration window: the focused line's
// permission information, the regime-specific rows of its job-order line,
// the bonded-area discharges of its invoice line, its registration
// information, the redress note of its job order, and the pre-declaration's
// documents. Each tab has its own small list of the lines over the one line
// query; moving in any list moves the one line cursor and reloads the tabs.

#include "core/gridmodel.h"

#include <QObject>

class ChildList;
class QCheckBox;
class QLabel;
class QPushButton;
class QTabWidget;
class QTableView;
class QWidget;
class TfrmPreDeclaration;

// Grids over the one line query: choosing a row in any of them moves the
// query, a move of the query chooses the row in each of them.
class SharedLineCursor : public QObject {
    Q_OBJECT
public:
    SharedLineCursor(Dataset &lines, QObject *parent);
    Dataset &lines() const { return m_lines; }
    // A grid over the lines with the given columns.
    QTableView *addView(QWidget *parent, const QString &name, const QList<GridColumn> &columns, GridModel **model = nullptr);
    // Selects the query's current row in every grid.
    void sync();

Q_SIGNALS:
    // The current line changed or the lines were opened again.
    void moved();

private:
    Dataset &m_lines;
    QList<QPair<QTableView *, GridModel *>> m_views;
    bool m_syncing = false;
};

class PreDeclSubRecordTabs : public QObject {
    Q_OBJECT
public:
    PreDeclSubRecordTabs(TfrmPreDeclaration *window, SharedLineCursor *cursor, QTabWidget *tabs);

    ChildList *permissions = nullptr;
    ChildList *regimeSpecific = nullptr;
    ChildList *bwh = nullptr;
    ChildList *registrations = nullptr;
    ChildList *documents = nullptr;

    QCheckBox *ChkIzinSilinen, *ChkRejimSilinen, *ChkBwhSilinen;
    QPushButton *BtnIzinYeni, *BtnIzinGuncelle, *BtnIzinSil, *BtnTareks;
    QPushButton *BtnRejimYeni, *BtnRejimGuncelle, *BtnRejimSil;
    QPushButton *BtnBwhYeni, *BtnBwhGor, *BtnBwhSil;
    QPushButton *BtnKayitYeni, *BtnKayitGuncelle, *BtnKayitSil;
    QPushButton *BtnIlgiliIsEmri;
    QPushButton *BtnBelgeYeni, *BtnBelgeGuncelle, *BtnBelgeSil;
    QLabel *LabelIsEmri;
    QWidget *PermissionLinesPanel; // its width is kept in the layout file

    static const QString NoJobOrder;

    // Reloads the tabs of the focused line (a tab whose key is missing stays as it was).
    void reloadLine();
    void reloadPermissions();
    void reloadRegimeSpecific();
    void reloadBwh();
    void reloadRegistrations();
    void reloadRedress();
    // Opens the pre-declaration's documents.
    void openDocuments(int preDeclarationId);
    void closeAll();
    // The panel width of the permission tab (FormAyarIslem "Grd").
    void restoreLayout();
    void storeLayout();

private:
    QWidget *linesList(QWidget *parent, const QString &name, bool withInvoice);
    void openPermission(bool isNew);
    void openJobOrder();
    TfrmPreDeclaration *m_window;
    SharedLineCursor *m_cursor;
};
