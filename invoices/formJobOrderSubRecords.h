#pragma once
// The record windows of a job order's and a job-order line's sub-records:
// partners (AQVLQ_joPartners), regime-specific rows (AQVLQ_jolRegimeSpecific)
// with the editor of their tagged detail text, additional fields
// (AQVLQ_jolAdditionalFields) and stock keys (AQVLQ_jolOneToOneStock).
// Listing, soft delete and restore are the opening windows' work.

#include "core/entry/recorddialog.h"
#include "invoices/formInvoiceSubRecords.h"

#include <QDialog>

class CodeBox;
class QLineEdit;

// "İş Emri - Muhattap Giriş&Güncelleme".
class TfrmJoPartners : public TfrmPartners {
    Q_OBJECT
public:
    explicit TfrmJoPartners(QWidget *owner = nullptr);
    bool &yeniKayit = YeniKayit;

protected:
    QVariantMap presets() const override;
};

// "İş Emri - Rejime Özel Bilgiler Gİriş&Güncelleme"; location "JobOrderLine"
// or "PreDeclaration" tells whose job-order line a new row belongs to.
class TfrmJoRegimeSpecific : public RecordDialog {
    Q_OBJECT
public:
    explicit TfrmJoRegimeSpecific(QWidget *owner = nullptr);
    bool &yenikayit = YeniKayit;
    QString location = QStringLiteral("JobOrderLine");
    bool DegerBulundu = false;
    CodeBox *cbRegistrationType, *cbUoM, *cbBwhCode;
    QPushButton *BitBtnDetay;
    // "Detay Bilgiler <addInfo> Düzenle".
    void editDetail();

protected:
    QVariantMap presets() const override;
    void afterBegin() override;
};

// "Detay Bilgiler Düzenle": one box per tag of the detail text.
class TfrmRegimeSpecificaddInfo : public QDialog {
    Q_OBJECT
public:
    explicit TfrmRegimeSpecificaddInfo(QWidget *owner = nullptr);
    // The text handed in; on return the new text, or "999" for "&Vazgeç".
    QString GelenDetayStr;
    QList<QLineEdit *> edits; // in the tags' order
    QPushButton *BitBtnAktar, *BitBtnVazgec;
    void aktar();
    void vazgec();

protected:
    void showEvent(QShowEvent *event) override;

private:
    bool m_shown = false;
};

// "İş Emri Ek Alanlar".
class TfrmJoAdditionalFields : public RecordDialog {
    Q_OBJECT
public:
    explicit TfrmJoAdditionalFields(QWidget *owner = nullptr);
    bool &yenikayit = YeniKayit;

protected:
    QVariantMap presets() const override;
};

// "Stok Anahtarı": an existing key only; closing closes the stock-key query.
class TfrmJoOneToOneStock : public RecordDialog {
    Q_OBJECT
public:
    explicit TfrmJoOneToOneStock(QWidget *owner = nullptr);
    bool &yenikayit = YeniKayit;

protected:
    void formClose() override;
};
