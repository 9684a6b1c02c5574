#pragma once
// Step 5 of the message window: the permission rows of the pre-declaration's
// invoice lines that wait for the status the user chose are reported to the
// import/export interface, one request per job order and invoice, and
// marked sent. Online each package runs in one transaction with its marks
// and is committed only when the service accepted it; offline the marks are
// written with the journal once the user confirms the e-mail.

#include "core/records/records.h"
#include "messages/steprun.h"
#include "services/send/sender.h"

#include <QDateTime>
#include <QString>
#include <functional>

class QWidget;

// The permission-status window over the run's pre-declaration: the chosen
// status ("00", "10", "20", "30") or "50" when nothing was chosen.
QString permissionDlg(QWidget *owner);
// Replaces the window (tests); an empty function restores it.
void setPermissionDialog(std::function<QString(QWidget *owner)> dialog);

// Builds the permission requests of the loaded lines and hands each one,
// not yet serialised, to `ready`; the action code follows the status.
class PermissionPackageBuilder {
public:
    PermissionPackageBuilder(const TVLQPreDeclerationLine_AT &lines, const QString &status, int preDeclarationId);

    std::function<void(int lineIndex)> lineDone;
    void build(const std::function<void(StepPackage &)> &ready);

private:
    const TVLQPreDeclerationLine_AT &m_lines;
    QString m_status;
    QString m_action;
    int m_preDeclarationId;
};

// Writes the send marks an action code leaves on the rows at `when`: "PAP"
// the application mark, "POK" and "PRJ" the result mark, "PCN" clears the
// application mark.
void writePermissionMarks(const QString &actionCode, const QList<int> &permissionIds, const QDateTime &when);

// Step 5 for the run's pre-declaration and job-order choice.
void step5(const StepRun &run);
