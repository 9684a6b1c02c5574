/*
 * Shows the alarm list in a tab and keeps its query open only while the tab is shown. The grid is
 * bound once to the AQVLQ_Alarm dataset of DM1; each query reopens that same dataset with the
 * dates and the box as they stand. The detail window reads the current row of this dataset too, so
 * the row selected in the grid is the alarm it shows. When that window is done, detailClosed is
 * emitted.
 */
#include "referencedata/alarms/alarmpage.h"

#include "core/datamodule.h"
#include "core/ports/ports.h"
#include "referencedata/alarms/alarmlist.h"
#include "referencedata/alarms/formAlarm.h"
#include "referencedata/common/listwindow.h"
#include "core/entry/entrydialog.h"

#include <QCheckBox>
#include <QDateEdit>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QShowEvent>
#include <QTableView>
#include <QVBoxLayout>

namespace {
QDateEdit *dateBox(QWidget *parent, const QString &name, const QDate &d)
{
    auto *e = new QDateEdit(d, parent);
    e->setObjectName(name);
    e->setDisplayFormat(QStringLiteral("dd.MM.yyyy"));
    e->setCalendarPopup(true);
    return e;
}
} // namespace

AlarmPage::AlarmPage(QWidget *parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("TabSheetAlarm"));
    // The range starts as the last ten days up to today: on 15 March it runs from 5 March to 15
    // March.
    const QDate today = Ports::clock().today();
    DateTimePicker7 = dateBox(this, QStringLiteral("DateTimePicker7"), today.addDays(-10));
    DateTimePicker8 = dateBox(this, QStringLiteral("DateTimePicker8"), today);
    SpeedButton14 = new QPushButton(QStringLiteral("<"), this);
    SpeedButton14->setObjectName(QStringLiteral("SpeedButton14"));
    SpeedButton14->setMaximumWidth(30);
    CheckBoxOkunanlarDahil = new QCheckBox(QStringLiteral("Okunanlarıda göster"), this);
    CheckBoxOkunanlarDahil->setObjectName(QStringLiteral("CheckBoxOkunanlarDahil"));
    BitBtn21 = new QPushButton(QStringLiteral("Sorgula"), this);
    BitBtn21->setObjectName(QStringLiteral("BitBtn21"));
    BitBtn28 = new QPushButton(QStringLiteral("Alarm Detay"), this);
    BitBtn28->setObjectName(QStringLiteral("BitBtn28"));

    Dataset &alarms = DM1->query(QStringLiteral("AQVLQ_Alarm"));
    DBGrid1 = ListWindow::makeGrid(this, QStringLiteral("DBGrid1"));
    ListWindow::bindGrid(DBGrid1, alarms);
    auto *nav = ListWindow::makeNavigator(this, QStringLiteral("DBNavigator1"), DBGrid1);

    auto *criteria = new QHBoxLayout;
    criteria->addWidget(new QLabel(QStringLiteral("Başlangıç Tarihi"), this));
    criteria->addWidget(DateTimePicker7);
    criteria->addWidget(new QLabel(QStringLiteral("Bitiş Tarihi"), this));
    criteria->addWidget(DateTimePicker8);
    criteria->addWidget(SpeedButton14);
    criteria->addSpacing(12);
    criteria->addWidget(CheckBoxOkunanlarDahil);
    criteria->addWidget(BitBtn21);
    criteria->addStretch();
    auto *bottom = new QHBoxLayout;
    bottom->addWidget(nav);
    bottom->addStretch();
    bottom->addWidget(BitBtn28);
    auto *l = new QVBoxLayout(this);
    l->addLayout(criteria);
    l->addWidget(DBGrid1, 1);
    l->addLayout(bottom);

    connect(SpeedButton14, &QPushButton::clicked, this, [this] {
        // The clock is read again on each click, so a tab left open past midnight gets the new
        // day. Only the two dates change here; the list stays as it is until the next query.
        const QDate d = Ports::clock().today();
        DateTimePicker8->setDate(d);
        DateTimePicker7->setDate(d.addDays(-10));
    });
    connect(BitBtn21, &QPushButton::clicked, this, &AlarmPage::BitBtn21Click);
    // clicked fires on a user's click but not on setChecked, so setting the box from code does not
    // run the query.
    connect(CheckBoxOkunanlarDahil, &QCheckBox::clicked, this, &AlarmPage::BitBtn21Click);
    connect(BitBtn28, &QPushButton::clicked, this, &AlarmPage::BitBtn28Click);
    connect(DBGrid1, &QTableView::doubleClicked, this, &AlarmPage::BitBtn28Click);
}

void AlarmPage::BitBtn21Click()
{
    Dataset &alarms = DM1->query(QStringLiteral("AQVLQ_Alarm"));
    try {
        AlarmList::open(alarms, DateTimePicker7->date(), DateTimePicker8->date(),
                        CheckBoxOkunanlarDahil->isChecked());
    } catch (const DbError &e) {
        // After a failed open the method stops here, because the column layout below is meant for
        // an opened list.
        Ports::dialogs().error(e.text());
        return;
    }
    ListWindow::showColumns(DBGrid1, {{QStringLiteral("AlarmGelisZamani"), 21, QStringLiteral("Alarm Zamanı")},
                                      {QStringLiteral("IlgiTipiStr"), 13, QStringLiteral("Alarm Nedeni")},
                                      {QStringLiteral("AlarmMesaj"), 100, QStringLiteral("Alarm Mesaj")},
                                      {QStringLiteral("OkunmaZamani"), 21, QStringLiteral("Okunma Zamanı")}});
}

void AlarmPage::BitBtn28Click()
{
    Dataset &alarms = DM1->query(QStringLiteral("AQVLQ_Alarm"));
    if (!alarms.isOpen() || alarms.isEmpty())
        return;
    // The destructor emits the signal on every way out from here on, also when the window's
    // constructor throws DbError. Since f lives inside the try block, it is already destroyed when
    // the signal goes out. The return above comes earlier, so an empty list emits nothing.
    struct AfterClose {
        AlarmPage *page;
        ~AfterClose() { Q_EMIT page->detailClosed(); }
    } after{this};
    try {
        TfrmAlarm f(window());
        EntryDialog::execModal(f);
    } catch (const DbError &e) {
        Ports::dialogs().error(e.text());
    }
}

void AlarmPage::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    // Spontaneous events come from the window system, for example when a minimized window is
    // restored. Skipping them keeps the loaded list and its current row; only a real switch to the
    // tab queries again.
    if (!event->spontaneous())
        BitBtn21Click();
}

void AlarmPage::hideEvent(QHideEvent *event)
{
    QWidget::hideEvent(event);
    // The same test as in showEvent: minimizing the window must not close a list that showEvent
    // would then not reopen.
    if (!event->spontaneous())
        closeList();
}

void AlarmPage::closeList()
{
    DM1->query(QStringLiteral("AQVLQ_Alarm")).close();
}
