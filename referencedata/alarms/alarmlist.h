#pragma once
// The alarm list of the main window's alarm tab and the read mark of one
// alarm. Alarms arrive from outside; marking one read is the only write.

#include "core/dataset.h"

#include <QDate>
#include <QDateTime>

namespace AlarmList {
// The list's statement: the alarms that arrived from the start day's
// 00:00:00 to the end day's 23:59:59, the unread ones only (a NULL read
// flag is unread) unless read ones are wanted, newest first.
QString sql(const QDate &from, const QDate &to, bool withRead);
// Runs the statement on the data module's AQVLQ_Alarm.
void open(Dataset &alarms, const QDate &from, const QDate &to, bool withRead);
// Marks the current alarm read by the user at the time. An alarm removed
// meanwhile raises DbError and nothing changes.
void markRead(Dataset &alarms, int userId, const QDateTime &now);

extern const QString MsgMarked;
}
