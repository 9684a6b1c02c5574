#pragma once
// "Ön Beyanname ve Tovan Beyanname İptal İşlemleri": cancels the
// pre-declaration together with its linked declaration file, or takes the
// cancel back with or without the file (PreDeclarationCancel).

#include <QDialog>

class QCheckBox;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;

class TfrmPreDeclarationCancel : public QDialog {
    Q_OBJECT
public:
    // The pre-declaration, whether it is cancelled now, and its linked file.
    TfrmPreDeclarationCancel(int preDeclarationId, bool cancelled, int tovanDosyaId, QWidget *owner = nullptr);

    QString OnBeyannameNo; // set by the opener before the window shows
    // The state written (DCIleCikarildi) once "&ONAYLA" completed.
    bool written() const { return m_written; }
    bool cancelledNow() const { return m_cancelledNow; }

    void FormShow();
    void BitBtn1Click(); // "&ONAYLA"

    QPlainTextEdit *Memo1;
    QCheckBox *CheckBoxTovanBeyannameDurumu;
    QLabel *LabelAciklama;
    QLineEdit *EditAciklama;
    QPushButton *BitBtn1, *BitBtn2;

protected:
    void showEvent(QShowEvent *event) override;

private:
    int m_id = 0;
    bool m_cancelled = false;
    int m_dosyaId = 0;
    bool m_uncancel = false;
    bool m_written = false;
    bool m_cancelledNow = false;
};
