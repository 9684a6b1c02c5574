#pragma once
// A record window of the common shape: the boxes of one row of a
// data-module query, "Ka&ydet" (BitBtn1: post, then close) and "&Kapat"
// (BitBtn2: close; what was not saved is dropped).
//
//   class TfrmAdditionalFields : public RecordDialog {
//       TfrmAdditionalFields(QWidget *owner)
//           : RecordDialog(DM1->query("AQVLQ_InvAdditionalFields"), owner, "frmAdditionalFields", "Başlık", true)
//       { FieldGrid g(fieldsArea(), 1); g.add("Ek Bilgi Başlığı", binder().lineEdit(...)); }
//       QVariantMap presets() const override { return {{"InvoiceID", ...}, {"deleted", 0}}; }
//   };
//   TfrmAdditionalFields f(this); f.YeniKayit = true; f.setWindowTitle(caption); EntryDialog::execModal(f);
//
// On showing, the row is appended with presets() (YeniKayit) or put into
// edit state, afterBegin() runs (name boxes), and a window that follows the
// information mode (DM1->FormOnlyInfo) becomes read-only with only "&Kapat"
// usable.

#include "core/entry/entrydialog.h"

class QPushButton;

class RecordDialog : public EntryDialog {
    Q_OBJECT
public:
    RecordDialog(Dataset &dataset, QWidget *owner, const QString &objectName, const QString &designCaption,
                 bool followsInfoMode);

    bool YeniKayit = false;
    QPushButton *BitBtn1; // "Ka&ydet"
    QPushButton *BitBtn2; // "&Kapat"

    // "Ka&ydet": posts, puts the row back into edit state and closes.
    void save();

protected:
    QWidget *fieldsArea() const { return m_fields; }
    virtual QVariantMap presets() const { return {}; }
    virtual void afterBegin() {}
    void formShow() override;

private:
    QWidget *m_fields;
    bool m_followsInfo;
};
