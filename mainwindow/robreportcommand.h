#pragma once
// The job-order tab's "RÖB Raporu": the selected job orders and job-order
// lines (also those selected under other job orders) go into the data
// module's jomaster and jodetail, the browser's last line conditions into
// the report, and the regime-specific report of the selection opens.

#include <QObject>
#include <functional>

class TfrmMain;
class TfrmSelectedROBReport;

class RobReportCommand : public QObject {
    Q_OBJECT
public:
    explicit RobReportCommand(TfrmMain *main);

    // BitBtn30Click.
    void run();
    // Shows the prepared report modally; tests drive it instead.
    std::function<void(TfrmSelectedROBReport &)> showReport;

    static const QString MsgNothingSelected;

private:
    TfrmMain *m_main;
};
