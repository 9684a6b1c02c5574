/*
 * Gives a one-row record window its frame: an area for the boxes above a save and a close button.
 * Showing the window begins the row and may then lock it for viewing. The save button closes the
 * window only after a successful post, the close button goes through reject().
 */
#include "core/entry/recorddialog.h"

#include "core/datamodule.h"

#include <QHBoxLayout>
#include <QPushButton>
#include <QVBoxLayout>

RecordDialog::RecordDialog(Dataset &dataset, QWidget *owner, const QString &objectName, const QString &designCaption,
                           bool followsInfoMode)
    : EntryDialog(dataset, owner), m_fields(new QWidget(this)), m_followsInfo(followsInfoMode)
{
    setObjectName(objectName);
    setWindowTitle(designCaption);
    BitBtn1 = new QPushButton(QStringLiteral("Ka&ydet"), this);
    BitBtn1->setObjectName(QStringLiteral("BitBtn1"));
    BitBtn2 = new QPushButton(QStringLiteral("&Kapat"), this);
    BitBtn2->setObjectName(QStringLiteral("BitBtn2"));
    for (QPushButton *b : {BitBtn1, BitBtn2})
        b->setAutoDefault(false);
    auto *buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(BitBtn1);
    buttons->addWidget(BitBtn2);
    auto *l = new QVBoxLayout(this);
    l->addWidget(m_fields, 1);
    l->addLayout(buttons);
    connect(BitBtn1, &QPushButton::clicked, this, &RecordDialog::save);
    connect(BitBtn2, &QPushButton::clicked, this, &QDialog::reject);
}

void RecordDialog::formShow()
{
    // A failure is shown here and not passed on, so the information mode below is applied even
    // when the row could not be begun.
    try {
        beginRecord(YeniKayit, YeniKayit ? presets() : QVariantMap());
        afterBegin();
    } catch (const std::exception &e) {
        showError(e);
    }
    if (m_followsInfo && DM1 && DM1->FormOnlyInfo)
        readOnlyView(QString(), {}, BitBtn2);
}

void RecordDialog::save()
{
    // After a failed save the window stays open with the typed values.
    if (saveRecord())
        accept();
}
