#pragma once
// The main window's alarm tab: the date range, "Okunanlarıda göster",
// "Sorgula", the alarm list and "Alarm Detay", which opens the detail window
// and then tells the main window to count the unread alarms again.

#include <QWidget>

class QCheckBox;
class QDateEdit;
class QPushButton;
class QTableView;

class AlarmPage : public QWidget {
    Q_OBJECT
public:
    explicit AlarmPage(QWidget *parent = nullptr);

    // "Sorgula" (also the box and showing the tab).
    void BitBtn21Click();
    // "Alarm Detay" (also a double click on the list): nothing on an empty list.
    void BitBtn28Click();
    // Hiding the tab closes the list.
    void closeList();

    QDateEdit *DateTimePicker7, *DateTimePicker8;
    QCheckBox *CheckBoxOkunanlarDahil;
    QPushButton *BitBtn21, *BitBtn28, *SpeedButton14;
    QTableView *DBGrid1;

protected:
    // Showing the tab runs the list query; hiding it closes the list.
    void showEvent(QShowEvent *event) override;
    void hideEvent(QHideEvent *event) override;

Q_SIGNALS:
    // The detail window closed: the alarm count follows.
    void detailClosed();
};
