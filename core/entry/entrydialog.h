#pragma once
// The base of every entry window: one record of a data-module query edited
// in place, as the record windows of the system do it. Its pieces:
//   entrybinder.h  the row's fields bound to edit boxes, check boxes, radio groups
//   childlist.h    a child list rebuilt for the parent's id, "show deleted", soft delete and "Geri Al"
//   codebox.h      a code box with its ">" pick list and the name from the code table
//   fieldgrid.h    captioned boxes laid out in columns
//   typing.h       Turkish upper case while typing, Enter as a blank in memos
//
//   class TfrmPartners : public EntryDialog {
//       TfrmPartners(QWidget *owner) : EntryDialog(DM1->query("AQVLQ_Partners"), owner) { ...widgets via binder()... }
//       void showEvent(...) { beginRecord(YeniKayit, {{"partnerType", "SA"}, ...}); }
//       void save() { if (saveRecord()) accept(); }     // "Ka&ydet"
//   };
//   TfrmPartners f(this); f.setWindowTitle(...); EntryDialog::execModal(f);
//
// - beginRecord(true, presets): a row is appended to the shared query with the
//   presets; beginRecord(false): the current row is put into edit state.
//   The widgets are filled from the row.
// - saveRecord() ("Ka&ydet"): the typed values are checked, the row is posted
//   and put back into edit state; a failure is shown and the row stays as it
//   was. A new row gets its identity at the first save.
// - Closing the window (any way) cancels what was not saved, without a
//   question; formClose() runs after that for the window's own closing steps.
// - readOnlyView(keepList, lists, close): the information mode: the window
//   becomes read-only by component-name prefix (FormSadeceOku), the lists'
//   update buttons open rows as "&Gör", the close button stays usable.
// - Captions by direction: direction("IM") is "İthalat", anything else
//   "İhracat"; modeWord(new) is "Girişi", otherwise "Güncelleme".
// - execModal() shows a window modally through the installed runner, so tests
//   can drive modal windows without blocking.

#include "core/entry/entrybinder.h"

#include <QDialog>
#include <QVariantMap>
#include <functional>

class ChildList;
class QAbstractButton;

class EntryDialog : public QDialog {
    Q_OBJECT
public:
    EntryDialog(Dataset &dataset, QWidget *parent = nullptr);
    ~EntryDialog() override;

    Dataset &dataset() const { return m_ds; }
    EntryBinder &binder() { return *m_binder; }
    bool recordIsNew() const { return m_new; }

    // The row: appended with presets, or the current one put into edit state.
    void beginRecord(bool isNew, const QVariantMap &presets = {});
    // "Ka&ydet": post and stay in edit state; false (shown) when it failed.
    bool saveRecord();
    // Drops what was not saved.
    void cancelRecord();

    // The information mode of the window.
    void readOnlyView(const QString &keepList, const QList<ChildList *> &lists, QAbstractButton *closeButton,
                      bool listsFollowRows = false);

    static QString direction(const QString &type);
    static QString modeWord(bool isNew);

    // Modal showing of any window through the installed runner (default: exec()).
    using ModalRunner = std::function<int(QDialog &dialog)>;
    static int execModal(QDialog &dialog);
    static void setModalRunner(ModalRunner runner);

    // Shows the text of a failure in the error box.
    static void showError(const std::exception &e);
    // Re-opens a query on the one row of its base table with the id (the
    // windows opened by id); false (shown) when that failed.
    static bool openById(Dataset &dataset, int id);

protected:
    // The window's own showing steps; runs once, when the window is first
    // shown; a failure is shown in the error box.
    virtual void formShow() {}
    // Runs once after the window has come up (a line to open at once).
    virtual void formActivate() {}
    // The window's own closing steps; runs once, after the pending edits were cancelled.
    virtual void formClose() {}
    void showEvent(QShowEvent *event) override;
    void done(int r) override;
    // The designed size, limited to the screen's work area.
    void sizeToScreen(int width, int height);

private:
    Dataset &m_ds;
    EntryBinder *m_binder;
    bool m_new = false;
    bool m_closed = false;
    bool m_shown = false;
};
