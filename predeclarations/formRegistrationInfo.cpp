/*
 * Edits one registration row through widgets bound to a dataset of the shared data module. The
 * constructor hands AQVLQ_RegistrationInfo to RecordDialog, binds the edits to its fields and
 * stacks them in a one-column grid. presets() supplies the link to the pre-declaration line and
 * afterBegin() completes the display of an existing row. The current row of
 * AQVLQ_PreDeclarationLine decides which line is linked, so the opener must have positioned that
 * query.
 */
#include "predeclarations/formRegistrationInfo.h"

#include "core/datamodule.h"
#include "core/entry/codebox.h"
#include "core/entry/fieldgrid.h"
#include "core/ports/ports.h"

#include <QLineEdit>
#include <QPushButton>
#include <QHBoxLayout>

TfrmRegistrationInfo::TfrmRegistrationInfo(QWidget *owner)
    : RecordDialog(DM1->query(QStringLiteral("AQVLQ_RegistrationInfo")), owner, QStringLiteral("frmRegistrationInfo"),
                   QStringLiteral("Beyanname Bilgileri"), false)
{
    EntryBinder &b = binder();
    QWidget *area = fieldsArea();
    cbType = new CodeBox({QStringLiteral("Beyanname Türleri"), QStringLiteral("VLQ_BEYANTURLERI"), QStringLiteral("KODU,ADI")}, area);
    cbType->setNames(QStringLiteral("DBEdit1"), QStringLiteral("Button1"), QStringLiteral("Edit1"));
    // Only the code is bound to the row; the name beside it belongs to the code box and has to be
    // refreshed separately, see afterBegin().
    b.bind(cbType->edit(), QStringLiteral("registrationType"), EntryBinder::Text, EntryBinder::Upper);
    edtNumber = b.lineEdit(area, QStringLiteral("DBEdit2"), QStringLiteral("registrationNumber"), EntryBinder::Text,
                           EntryBinder::Upper);
    edtDate = b.lineEdit(area, QStringLiteral("DBEdit3"), QStringLiteral("registrationDate"), EntryBinder::Date);
    btnToday = new QPushButton(QStringLiteral(">"), area);
    btnToday->setObjectName(QStringLiteral("Button3"));
    btnToday->setFixedWidth(22);
    // Keeps the button out of the tab order and leaves the focus where it was when the button is
    // clicked.
    btnToday->setFocusPolicy(Qt::NoFocus);
    auto *date = new QWidget(area);
    auto *dl = new QHBoxLayout(date);
    dl->setContentsMargins(0, 0, 0, 0);
    dl->addWidget(edtDate, 1);
    dl->addWidget(btnToday);
    edtLineNo = b.lineEdit(area, QStringLiteral("DBEdit4"), QStringLiteral("registrationLineNo"), EntryBinder::Integer,
                           EntryBinder::Upper);
    edtPackages = b.lineEdit(area, QStringLiteral("DBEdit5"), QStringLiteral("registrationPackageCount"),
                             EntryBinder::Integer, EntryBinder::Upper);
    cbLine = new CodeBox({QStringLiteral("Hat Türleri"), QStringLiteral("VLQ_HATTURLERI"), QStringLiteral("KODU,ADI")}, area);
    cbLine->setNames(QStringLiteral("DBEdit6"), QStringLiteral("Button2"), QStringLiteral("Edit2"));
    b.bind(cbLine->edit(), QStringLiteral("lineInformation"), EntryBinder::Text, EntryBinder::Upper);
    edtClosure = b.lineEdit(area, QStringLiteral("DBEdit7"), QStringLiteral("closureDate"), EntryBinder::Date);
    edtExit = b.lineEdit(area, QStringLiteral("DBEdit8"), QStringLiteral("proofOfExitDate"), EntryBinder::Date);

    FieldGrid g(area, 1);
    g.add(QStringLiteral("Beyanname Türü"), cbType);
    g.add(QStringLiteral("Beyanname / Dilekçe Numarası"), edtNumber);
    g.add(QStringLiteral("Beyanname Tarihi"), date);
    g.add(QStringLiteral("Beyanname Kalemi"), edtLineNo);
    g.add(QStringLiteral("Beyanname Kap Adeti"), edtPackages);
    g.add(QStringLiteral("Hat Bilgisi"), cbLine);
    g.add(QStringLiteral("Beyanname Kapanış Tarihi"), edtClosure);
    g.add(QStringLiteral("İntaç Tarihi"), edtExit);
    resize(520, 330);

    connect(btnToday, &QPushButton::clicked, this, [this] {
        // The dataset gets today's date at 00:00 first, and loadField() then copies it into the
        // edit, which would otherwise go on showing the old date.
        dataset().setField(QStringLiteral("registrationDate"), QDateTime(Ports::clock().today(), QTime(0, 0)));
        binder().loadField(QStringLiteral("registrationDate"));
    });
}

QVariantMap TfrmRegistrationInfo::presets() const
{
    // With the line query closed or without a current row the preset is an invalid QVariant, so
    // field() is not asked for a row that is not there.
    Dataset &lines = DM1->query(QStringLiteral("AQVLQ_PreDeclarationLine"));
    return {{QStringLiteral("PreDeclarationLineID"), lines.isOpen() && lines.currentRow() >= 0
                                                         ? lines.field(QStringLiteral("PreDeclarationLineID"))
                                                         : QVariant()}};
}

void TfrmRegistrationInfo::afterBegin()
{
    // The presets of a new row hold no codes, so there are no names to look up for it.
    if (YeniKayit)
        return;
    cbLine->refreshName();
    cbType->refreshName();
}
