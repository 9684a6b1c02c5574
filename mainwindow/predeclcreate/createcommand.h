#pragma once
// The main window's command "Ön Beyanname" of the invoice tab and of the
// job-order tab: it collects the selected rows and lines, runs the
// pre-checks and puts their findings to the user, opens the selection
// window, and after a creation shows the new pre-declaration in the
// pre-declaration browser, by its id, and opens it under its record lock
// when the pre-declaration window is there.

#include "mainwindow/predeclcreate/lineselection.h"

#include <QObject>
#include <functional>

class TfrmMain;
class TfrmSelected;

class PreDeclarationCreateCommand : public QObject {
    Q_OBJECT
public:
    // Hooks the command to the tabs' buttons and the grids' pop-up menus.
    explicit PreDeclarationCreateCommand(TfrmMain *main);

    // The command of the invoice tab (false) or of the job-order tab (true).
    void run(bool jobOrders);

    // Shows the prepared selection window modally; tests drive it instead.
    std::function<void(TfrmSelected &)> showSelection;

    LineSelectionMemory *invoiceSelection() const { return m_invoices; }
    LineSelectionMemory *jobOrderSelection() const { return m_jobOrders; }

    static const QString MsgNothingSelectedInvoices;
    static const QString MsgNothingSelectedJobOrders;

private:
    void showCreated(int id, int typeIndex);
    TfrmMain *m_main;
    LineSelectionMemory *m_invoices;
    LineSelectionMemory *m_jobOrders;
};
