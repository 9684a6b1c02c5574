#pragma once
// The information dialog "Bilgi": a read-only memo with "&Kapat", "Kopyala"
// and, when the caller asks for it, "&Devam İçin Onayla", which confirms
// going on.

#include <QDialog>

class QPlainTextEdit;
class QPushButton;

class TfrmMyShowMessage : public QDialog {
    Q_OBJECT
public:
    explicit TfrmMyShowMessage(QWidget *parent = nullptr);

    QPlainTextEdit *MemoBilgi;
    QPushButton *BitBtnKapat, *BitBtnKopyala, *BitBtnDevamOnay;
    // Set by the caller: show the confirm button.
    bool DevamOnayAcik = false;
    // The result: the user confirmed.
    bool DevamOnay = false;

    // Shows the text modally with the confirm button; true when confirmed.
    static bool onayla(const QString &text, QWidget *parent = nullptr);

protected:
    void showEvent(QShowEvent *event) override;

private:
    void KopyalaClick();
};
