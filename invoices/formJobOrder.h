#pragma once
// The job-order window "İş Emri - Giriş & Güncelleme": the job order current
// in AQVLQ_JobOrder with its lines and partners, the line's delete and
// restore, the manual cancel, the message history and the answers to the
// redress and declaration-cancel requests.
//
// A job order received from the operating firm (fromCustomer) is shown
// read-only with a few controls left usable. The main window adds the lock
// of an existing job order before opening it; the window adds the lock of a
// new one at its first save and removes the lock when it closes.

#include "core/entry/entrydialog.h"

class ChildList;
class QCheckBox;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class RadioGroup;
class RecordMark;

class TfrmJobOrder : public EntryDialog {
    Q_OBJECT
public:
    explicit TfrmJobOrder(QWidget *owner = nullptr);
    ~TfrmJobOrder() override;

    bool yeniKayit = false;

    // Shows the job order by id with the caption; acts only for "info"; the
    // read-only state follows the job order's fromCustomer. No lock.
    static int Edit(const QString &EditType, const QString &TransType, int OrderNo, const QString &FormCaption);

    void BitBtn7Click();    // "Ka&ydet"
    void BitBtnIESilClick(); // the lines' "Sil" / "Geri Al"
    void IptalClick();       // "İş Emri İptal"
    void RedreseDCCheck();
    void JobOrderLineOpen(bool open);
    void joPartnersOpen(bool open);
    int jobOrderId() const;
    QString processType() const;

    ChildList *lines = nullptr;
    ChildList *partners = nullptr;
    RadioGroup *DBRadioGroup1;
    RecordMark *mark;
    QPushButton *BitBtn7, *BitBtn8; // "Ka&ydet", "&Kapat"
    QPushButton *AdvGlowButtonMesaj, *BitBtnRedrese, *BitBtnDC, *AdvGlowButtonIptal;
    QCheckBox *DBCheckBox1; // "İş Emri Kapatıldı"
    QLineEdit *edtOfficeExport;
    QLabel *LabelAciklama;

protected:
    void formShow() override;
    void formActivate() override;
    void formClose() override;

private:
    void processTypeRules();
    void openLine(bool isNew);
    void openPartner(bool isNew);
    QLabel *m_officeExportLabel = nullptr;
    QString m_fixedCaption;
};

// "İş Emri İptal": the manual cancel of the job order current in
// AQVLQ_JobOrder. The reason and the tick are written into the job order
// only when "&ONAY" passes every check; the job order's lines and partners
// are marked deleted with it, in one transaction.
class TfrmJobOrderDeleteManuel : public QDialog {
    Q_OBJECT
public:
    explicit TfrmJobOrderDeleteManuel(QWidget *owner = nullptr);
    bool Silindi = false;
    QLineEdit *DBEdit1;       // "İptal Nedeni"
    QCheckBox *DBCheckBox1;   // "İş Emri iptal edilsin"
    QPushButton *BitBtnOnay, *BitBtnKapat;
    void onay();
};
