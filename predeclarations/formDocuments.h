#pragma once
// "Belgeler": one document (VLQ_Documents) of the pre-declaration, edited
// in place on the data module's AQVLQ_Documents; read-only in the
// information mode.

#include "core/entry/recorddialog.h"

class QLineEdit;

class TfrmDocuments : public RecordDialog {
    Q_OBJECT
public:
    explicit TfrmDocuments(QWidget *owner = nullptr);

    bool &Yenikayit = YeniKayit;
    QLineEdit *edtType, *edtDate, *edtNo;

protected:
    QVariantMap presets() const override;
};
