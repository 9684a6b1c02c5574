#pragma once
// The record windows of an invoice's and an invoice line's sub-records:
// partners, additional costs, header and line additional fields, the
// bonded-warehouse unloading row, the documents of an invoice or a line,
// and the invoice's documents list.
//
// Each works on a data-module query that its opener has open and positioned
// (on the row to edit, or on the list a new row is appended to); the parent
// id of a new row comes from the current invoice (AQVLQ_Invoice) or line
// (AQVLQ_InvoiceLine).

#include "core/entry/recorddialog.h"
#include "core/gridmodel.h"

class ChildList;
class CodeBox;
class QComboBox;
class QLineEdit;
class QPlainTextEdit;

// "Adres Bilgileri Giriş & Güncelleme" over AQVLQ_Partners.
class TfrmPartners : public RecordDialog {
    Q_OBJECT
public:
    explicit TfrmPartners(QWidget *owner = nullptr);
    CodeBox *partnerType, *addrRelation, *addrCtry;
    bool DegerBulundu = false;

protected:
    TfrmPartners(Dataset &ds, QWidget *owner, const QString &name, const QString &caption, bool upperRelation);
    QVariantMap presets() const override;
    void afterBegin() override;
};

// "Fatura Yan Masrafları Giriş ve Güncellenme" over AQVLQ_InvAddCosts; the
// cost type is chosen from AQVLQ_FiyatlandirmaKosullari.
class TfrmAddCosts : public RecordDialog {
    Q_OBJECT
public:
    explicit TfrmAddCosts(QWidget *owner = nullptr);
    QComboBox *DBLookupComboBox1;

protected:
    QVariantMap presets() const override;
    void formShow() override;
    void formClose() override;
};

// "Fatura Başlığı Ek Bilgileri Giriş & Güncelleme" (AQVLQ_InvAdditionalFields)
// and "Fatura Satırları Ek Bilgileri Giriş & Güncelleme"
// (AQVLQ_InvLineAdditionalFields): a title and a one-line value.
class TfrmAdditionalFields : public RecordDialog {
    Q_OBJECT
public:
    explicit TfrmAdditionalFields(QWidget *owner = nullptr);

protected:
    TfrmAdditionalFields(Dataset &ds, QWidget *owner, const QString &name, const QString &caption);
    QVariantMap presets() const override;
};

class TfrminvLineAdditionalFields : public TfrmAdditionalFields {
    Q_OBJECT
public:
    explicit TfrminvLineAdditionalFields(QWidget *owner = nullptr);

protected:
    QVariantMap presets() const override;
};

// "Antrepoya Tahliye Bilgileri" over AQVLQ_BWH; opened on an existing row only.
class TfrmBWH : public RecordDialog {
    Q_OBJECT
public:
    explicit TfrmBWH(QWidget *owner = nullptr);
};

// "Fatura Belge Giriş & Güncelleme" (AQVLQ_FaturaBelgeler) and "Fatura Kalem
// Belge Giriş & Güncelleme" (AQVLQ_KalemBelgeler). They do not follow the
// information mode.
class TfrmFaturaBelgeGir : public RecordDialog {
    Q_OBJECT
public:
    explicit TfrmFaturaBelgeGir(QWidget *owner = nullptr);
    CodeBox *BelgeKodu;

protected:
    TfrmFaturaBelgeGir(Dataset &ds, QWidget *owner, const QString &name, const QString &caption);
    QVariantMap presets() const override;
    void afterBegin() override;
};

class TfrmFaturaKalemBelgeGir : public TfrmFaturaBelgeGir {
    Q_OBJECT
public:
    explicit TfrmFaturaKalemBelgeGir(QWidget *owner = nullptr);

protected:
    QVariantMap presets() const override;
};

// "Fatura Belgeler": the documents of the current invoice.
class TfrmFaturaBelgeler : public QDialog {
    Q_OBJECT
public:
    explicit TfrmFaturaBelgeler(QWidget *owner = nullptr);
    ~TfrmFaturaBelgeler() override;
    ChildList *list() const { return m_list; }

private:
    void openDocument(bool isNew);
    ChildList *m_list;
};

// The document lists' grid columns.
QList<GridColumn> documentColumns();
