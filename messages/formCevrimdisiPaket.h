#pragma once
// "Çevrimdışı Mesaj Paketi Yükleme": picks an offline package file, shows what
// it holds and replays it through the office's own web service. The window
// writes nothing to the database and never changes the file.

#include <QDialog>

class QLineEdit;
class QPlainTextEdit;
class QPushButton;

class TfrmCevrimdisiPaket : public QDialog {
    Q_OBJECT
public:
    explicit TfrmCevrimdisiPaket(QWidget *parent = nullptr);

    QLineEdit *EditYuklenecekDosya, *EditActionCode, *EditActionCodeStr;
    QPushButton *Button1, *BitBtn1, *BitBtn2;
    QPlainTextEdit *Memo1, *Memo2, *WebBrowser1;

    void Button1Click();
    void BitBtn1Click();

protected:
    void showEvent(QShowEvent *event) override;

private:
    bool m_sized = false;
};
