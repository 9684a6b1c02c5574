#pragma once
// "Beyanname Bilgileri": one registration row (VLQ_RegistrationInfo) of a
// pre-declaration line, edited in place on the data module's
// AQVLQ_RegistrationInfo. The opener sets YeniKayit (a new row for the
// focused line of AQVLQ_PreDeclarationLine) or leaves the query on the row
// to edit; deleting is the opener's.

#include "core/entry/recorddialog.h"

class CodeBox;
class QLineEdit;
class QPushButton;

class TfrmRegistrationInfo : public RecordDialog {
    Q_OBJECT
public:
    explicit TfrmRegistrationInfo(QWidget *owner = nullptr);

    CodeBox *cbType;        // registrationType over VLQ_BEYANTURLERI
    CodeBox *cbLine;        // lineInformation over VLQ_HATTURLERI
    QLineEdit *edtNumber, *edtDate, *edtLineNo, *edtPackages, *edtClosure, *edtExit;
    QPushButton *btnToday;  // the third ">": today into registrationDate

protected:
    QVariantMap presets() const override;
    void afterBegin() override;
};
