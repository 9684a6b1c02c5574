#pragma once
// The job-order-line window "İş Emri Kalem Bilgileri Giriş & Güncelleme":
// the line current in AQVLQ_JobOrderLine with its regime-specific rows,
// additional fields and stock keys, the redress mark ("<<Çıkar"), the jump
// to the linked invoice line and the two surveillance-document commands.
// The read-only state follows the line's job order (fromCustomer).

#include "core/entry/entrydialog.h"

#include <QDateTime>

class ChildList;
class QCheckBox;
class QLineEdit;
class QPushButton;
class RecordMark;

class TfrmJobOrderLine : public EntryDialog {
    Q_OBJECT
public:
    explicit TfrmJobOrderLine(QWidget *owner = nullptr);
    ~TfrmJobOrderLine() override;

    bool yeniKayit = false;

    // Shows the line by id read-only with the caption; acts only for "info". No lock.
    static int Edit(const QString &EditType, const QString &TransType, int OrderNo, const QString &FormCaption);

    void BitBtn1Click();          // "Ka&ydet"
    void CikarClick();            // "<<Çıkar"
    void FaturaSatiriClick();     // the linked invoice line
    void GozetimSilClick();       // "<< Göz.Bilg.Sil"
    void GozetimDegistirClick();  // "<< Göz.Bilg.Değiştir"
    void TablolariAc(bool open);
    int lineId() const;

    ChildList *regimeRows = nullptr;
    ChildList *fields = nullptr;
    ChildList *stockKeys = nullptr;
    RecordMark *mark;
    QPushButton *BitBtn1, *BitBtn2, *BitBtnCikar, *SpeedButton1, *BitBtnGozetimSil, *BitBtnGozetimDegistir;
    QPushButton *BitBtnStokYeni, *BitBtnStokSil;
    // The job order of the line: its id, direction and whether the operating firm sent it.
    int jobOrderId = 0;
    QString processType;
    bool fromCustomer = false;

protected:
    void formShow() override;
    void formClose() override;

private:
    void refreshSurveillanceButton();
    bool m_byId = false;
};

// The input dialog of "<< Göz.Bilg.Sil": an explanation is required.
class TfrmGozetimBilgiSil : public QDialog {
    Q_OBJECT
public:
    explicit TfrmGozetimBilgiSil(const QString &userName, QWidget *owner = nullptr);
    QLineEdit *Edit1;
    QPushButton *BitBtnSil, *BitBtnVazgec;
    QString aciklama() const;
};

// "Gözetim Belge Bilgileri Güncelleme" over the current job-order line.
// Closing without a save restores the three boxes it changed and leaves the
// rest of the line's pending edits alone.
class TfrmJobOrderLineGozetimDegistir : public QDialog {
    Q_OBJECT
public:
    explicit TfrmJobOrderLineGozetimDegistir(QWidget *owner = nullptr);
    QString surveillenceCertNoOld;
    QDateTime surveillenceCertDateOld;
    QLineEdit *DBEdit1, *DBEdit2, *DBEdit3; // number, date, explanation
    QLineEdit *DBEdit4, *DBEdit5, *EditDegistiren, *DBEdit6;
    QPushButton *BitBtn1, *BitBtn2;
    void kaydet();

protected:
    void showEvent(QShowEvent *event) override;
    void done(int r) override;

private:
    class EntryBinder *m_binder;
    QVariant m_explanation, m_rawNo, m_rawDate;
    bool m_saved = false;
    bool m_shown = false;
};
