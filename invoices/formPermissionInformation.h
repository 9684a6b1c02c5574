#pragma once
// "İzin Bilgileri Giriş & Düzenleme": one permission row of an invoice line
// over the data module's AQVLQ_PermissionInformation, entered or edited in
// place. Opened from a pre-declaration it also sends the row as a
// permission message ("İzin Bilgisi Gönder", Permission::RowSender).

#include "core/entry/recorddialog.h"

#include <functional>

class CodeBox;
class QCheckBox;
class QPushButton;
class RadioGroup;

class TfrmPermissionInformation : public RecordDialog {
    Q_OBJECT
public:
    explicit TfrmPermissionInformation(QWidget *owner = nullptr);

    // Set by the opener: 0 opened from the invoice-line window, 1 from the
    // pre-declaration window, 2 from the permission-status window.
    int location = 0;
    int localInvoicelineID = 0; // the invoice line of a new row (locations 1 and 2)
    int PreDeclarationID = 0;
    int JobOrderID = 0;
    // The XML preview of the request ("Gönder": true); the opener sets it.
    std::function<bool(const QString &file)> xmlPreview;

    RadioGroup *RadioGroup1;
    CodeBox *izinKodu;
    QCheckBox *DBCheckBox1, *DBCheckBox2;
    QPushButton *Button1; // "İzin Bilgisi Gönder"

    // "İzin Bilgisi Gönder".
    void Button1Click();

protected:
    QVariantMap presets() const override;
    void afterBegin() override;
};
