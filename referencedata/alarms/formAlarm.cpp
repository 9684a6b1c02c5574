/*
 * Shows one alarm in a dialog, lists the records it affects and lets the user mark it read. The
 * alarm is the current row of the AQVLQ_Alarm dataset shared with the list, so that dataset must
 * be open and on a row before the window is built. The constructor opens the second dataset for
 * that alarm's id, and done closes it again. The text boxes are filled by hand through showRow,
 * which therefore has to run again after the row changes.
 */
#include "referencedata/alarms/formAlarm.h"

#include "core/datamodule.h"
#include "core/fonksiyonlar_db.h"
#include "core/formayar.h"
#include "core/ports/ports.h"
#include "referencedata/alarms/alarmlist.h"
#include "referencedata/common/listwindow.h"

#include <QCheckBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTableView>
#include <QVBoxLayout>

// Both members are references to datasets held by DM1, not copies: a mark made here is written
// through the same dataset the list displays.
TfrmAlarm::TfrmAlarm(QWidget *owner)
    : QDialog(owner), m_alarms(DM1->query(QStringLiteral("AQVLQ_Alarm"))),
      m_affected(DM1->query(QStringLiteral("AQVLQ_AlarmEtkilenen")))
{
    setObjectName(QStringLiteral("frmAlarm"));
    setWindowTitle(QStringLiteral("Alarm Bilgileri"));
    resize(760, 560);

    auto *info = new QGroupBox(QStringLiteral("Alarm Bilgileri"), this);
    auto *form = new QFormLayout(info);
    auto readOnly = [&](const QString &name) {
        auto *e = new QLineEdit(info);
        e->setObjectName(name);
        e->setReadOnly(true);
        return e;
    };
    m_time = readOnly(QStringLiteral("DBEdit1"));
    m_reason = readOnly(QStringLiteral("DBEdit2"));
    m_message = new QPlainTextEdit(info);
    m_message->setObjectName(QStringLiteral("DBMemo1"));
    m_message->setReadOnly(true);
    m_message->setMaximumHeight(90);
    m_readTime = readOnly(QStringLiteral("DBEdit3"));
    DBCheckBox1 = new QCheckBox(QStringLiteral("Mesaj okundu"), info);
    DBCheckBox1->setObjectName(QStringLiteral("DBCheckBox1"));
    // The read mark is set only by its command.
    DBCheckBox1->setAttribute(Qt::WA_TransparentForMouseEvents);
    // A QCheckBox has no read-only mode. Ignoring the mouse is not enough, since the space key
    // would still toggle a focused box, so it is kept out of the focus order too.
    DBCheckBox1->setFocusPolicy(Qt::NoFocus);
    EditOkuyanKullanici = readOnly(QStringLiteral("EditOkuyanKullanici"));
    QPalette p = EditOkuyanKullanici->palette();
    p.setColor(QPalette::Base, FormRenk::InfoBk);
    EditOkuyanKullanici->setPalette(p);
    form->addRow(QStringLiteral("Alarm Zamanı"), m_time);
    form->addRow(QStringLiteral("Alarm Nedeni"), m_reason);
    form->addRow(QStringLiteral("ALARM MESAJI"), m_message);
    form->addRow(QStringLiteral("Okunma Zamanı"), m_readTime);
    form->addRow(QString(), DBCheckBox1);
    form->addRow(QStringLiteral("Okuyan Kullanıcı"), EditOkuyanKullanici);

    auto *detail = new QGroupBox(QStringLiteral("Alarm Detay Bilgiler"), this);
    auto *dl = new QVBoxLayout(detail);
    DBGrid1 = ListWindow::makeGrid(detail, QStringLiteral("DBGrid1"), false);
    ListWindow::bindGrid(DBGrid1, m_affected);
    dl->addWidget(DBGrid1);
    dl->addWidget(ListWindow::makeNavigator(detail, QStringLiteral("DBNavigator1"), DBGrid1));

    auto *mark = new QPushButton(QStringLiteral("Okundu Olarak İşaretle"), this);
    mark->setObjectName(QStringLiteral("BitBtn1"));
    auto *close = new QPushButton(QStringLiteral("&Kapat"), this);
    close->setObjectName(QStringLiteral("BitBtn2"));
    connect(mark, &QPushButton::clicked, this, &TfrmAlarm::BitBtn1Click);
    connect(close, &QPushButton::clicked, this, &QDialog::reject);
    auto *buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(mark);
    buttons->addWidget(close);

    auto *l = new QVBoxLayout(this);
    l->addWidget(info);
    l->addWidget(detail, 1);
    l->addLayout(buttons);

    // FormCreate: the affected records of the current alarm.
    m_affected.close();
    // The id must be set while the dataset is closed and before open, so that the query runs for
    // this alarm and not for the one shown before. A DbError raised here leaves the constructor
    // and is reported by AlarmPage::BitBtn28Click.
    m_affected.setParam(QStringLiteral("AlarmID"), m_alarms.integer(QStringLiteral("AlarmID")));
    m_affected.open();
    DBGrid1->resizeColumnsToContents();
    showRow();
    // The row holds only the reader's id, so the name is looked up separately and is not part of
    // showRow.
    EditOkuyanKullanici->setText(KullaniciAdiSoyadiGetir(m_alarms.integer(QStringLiteral("OkuyanKullanici"))));
}

TfrmAlarm::~TfrmAlarm() = default;

// Copies the current row into the read-only boxes. The two times are read as model cells by row
// and column, the other values by field name.
void TfrmAlarm::showRow()
{
    m_time->setText(m_alarms.data(m_alarms.index(m_alarms.currentRow(), m_alarms.fieldIndex(QStringLiteral("AlarmGelisZamani")))).toString());
    m_reason->setText(m_alarms.text(QStringLiteral("IlgiTipiStr")));
    m_message->setPlainText(m_alarms.text(QStringLiteral("AlarmMesaj")));
    m_readTime->setText(m_alarms.data(m_alarms.index(m_alarms.currentRow(), m_alarms.fieldIndex(QStringLiteral("OkunmaZamani")))).toString());
    DBCheckBox1->setChecked(m_alarms.boolean(QStringLiteral("Okundu")));
}

void TfrmAlarm::BitBtn1Click()
{
    try {
        // On failure the method returns before any box is refreshed, so the window keeps showing
        // the alarm as it was.
        AlarmList::markRead(m_alarms, DM1->KullaniciId, Ports::clock().now());
    } catch (const DbError &e) {
        Ports::dialogs().error(e.text());
        return;
    }
    showRow();
    // The current user has just become the reader, so the name comes from the same id that was
    // passed to markRead.
    EditOkuyanKullanici->setText(KullaniciAdiSoyadiGetir(DM1->KullaniciId));
    Ports::dialogs().information(AlarmList::MsgMarked);
}

void TfrmAlarm::done(int r)
{
    // Kapat, Esc and the title bar's close button all end in done, which makes it the one place
    // for this. m_alarms stays open because the list behind the window still uses it.
    m_affected.close();
    QDialog::done(r);
}
