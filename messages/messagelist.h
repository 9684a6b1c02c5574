#pragma once
// The message list of the message window: every journalled message related
// to the pre-declaration, the errors of the chosen message and a summary of
// how many job orders each step has reached.

#include <QList>
#include <QString>
#include <QStringList>
#include <memory>

class CalcProvider;
class Dataset;
class Database;

// The list's statement: the relations "DECL", "PDECL" and "CBFEE" of the
// record bound to the one parameter, with their messages, in relation order.
QString messageListSql();
// Prepares the window's list query: statement, captions and the calculated
// "Aksiyon" and "Statüsü" columns.
void setupMessageList(Dataset &list);
// The errors of one message (parameter MessageID), with their captions.
void setupMessageErrors(Dataset &errors);

// One message of the list as the summary reads it.
struct ListedMessage {
    QString inOut;
    QString actionCode;
    QString processType;
    QString hvtJobOrderId;
    int status = 0;
};
// The list's messages in list order.
QList<ListedMessage> listedMessages(const Dataset &list);

// The summary box: the number of job orders, then per action code of the
// outgoing messages (in the order of first appearance) its step name, the
// number of job orders it went to and, when that is not all of them, the
// job orders without an accepted message of that code.
QStringList messageSummary(const QList<ListedMessage> &messages, const QStringList &jobOrders);
