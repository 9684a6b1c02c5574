#pragma once
// Bulk sending from the pre-declaration tab ("Toplu Mesaj"): the full-rights
// user picks step messages in TfrmTopluMesajGonder, then every selected
// pre-declaration of the list is opened in turn in the automatic mode, in
// which its window and the message window send the chosen steps without
// asking and close themselves. Ctrl+Alt+V clears the automatic switch; the
// run reads it after each pre-declaration and stops there.

#include <QObject>
#include <QString>
#include <QStringList>
#include <functional>

class PreDeclarationPage;
class PreDeclarationRecordCommands;
class QPushButton;
class TfrmMain;
class TfrmTopluMesajGonder;

namespace BulkMessaging {

extern const QString MsgFullRightsOnly;
extern const QString MsgOtherType;
extern const QString MsgStopped;
extern const QString MsgDone;

// The refusal of the run for the user's rights and the chosen type; empty
// when the run may go on.
QString refusal(int superKullanici, const QString &preDeclarationType);
// How the dialog opens for the chosen type: its page (0 import, 1 export)
// and steps 6 and 7 disabled for "ANTREPO" and "9999".
void prepareDialog(TfrmTopluMesajGonder &dialog, const QString &preDeclarationType);

// The rows of the list as the run walks them.
struct Rows {
    int count = 0;
    std::function<bool(int row)> selected;
    // Focuses the row and runs the open command for it.
    std::function<void(int row)> open;
    std::function<void(int value, int maximum)> progress;
};
// Walks the rows from the first until one ends with the automatic switch
// cleared; true when the run was stopped so.
bool run(const Rows &rows);

// The closing message of a run: stopped or done, followed by what the boxes
// that closed themselves during the run said.
QString summary(bool stopped, const QStringList &boxes);

} // namespace BulkMessaging

// The tab's button "Toplu Mesaj" and its run.
class BulkMessagingCommand : public QObject {
    Q_OBJECT
public:
    BulkMessagingCommand(TfrmMain *main, PreDeclarationPage *page, PreDeclarationRecordCommands *records);

    QPushButton *BitBtn39;
    void BitBtn39Click();

private:
    TfrmMain *m_main;
    PreDeclarationPage *m_page;
    PreDeclarationRecordCommands *m_records;
};
