#pragma once
// The pre-declaration record commands of the main window's pre-declaration
// tab: open a pre-declaration in its window under the record lock (also at
// a line, and as the step the bulk sending repeats), delete one with
// everything that hangs on it, hand one to the copy window, and jump from a
// pre-declaration line to its invoice, invoice line, job order or job-order
// line.

#include <QObject>

class PreDeclarationPage;
class QAction;
class QPushButton;
class QTableView;
class TfrmMain;

class PreDeclarationRecordCommands : public QObject {
    Q_OBJECT
public:
    PreDeclarationRecordCommands(TfrmMain *main, PreDeclarationPage *page);

    QPushButton *BitBtn23; // "Güncelleme"
    QPushButton *BitBtn24; // "Sil"
    QPushButton *BitBtn31; // "Kopyala"
    QAction *OnBeyannameyiSil1, *Kopyala1;
    QAction *N25, *N26, *N28, *N29;

    // "Güncelleme" and a double-click: from the pre-declaration view or, at
    // the focused line, from the line view.
    void BitBtn23Click();
    void BitBtn24Click();
    void BitBtn31Click();
    void N25Click();
    void N26Click();
    void N28Click();
    void N29Click();

    // Positions AQVLQ_PreDeclaration on the pre-declaration and opens its
    // window under the lock (code 12), which is removed when the window
    // closes, also after a failure; lineId > 0 opens that line at once.
    // False when the window is not there or the lock refused the opening.
    bool openPreDeclaration(int preDeclarationId, int lineId);

    // The view the user last worked in (the pre-declaration view or the line view).
    QTableView *focusedView() const { return m_focused; }
    void setFocusedView(QTableView *view) { m_focused = view; }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    int focusedPreDeclaration() const;
    QVariant lineValue(const QString &field) const;
    void enableCommands();
    TfrmMain *m_main;
    PreDeclarationPage *m_page;
    QTableView *m_focused;
};
