#pragma once
// The findings dialog "Hata Mesajları": the findings of a package, read-only,
// and the question whether to send in spite of them. Its result is 1 for
// "&Tamam" and 2 for "Vazgeç" or closing.

#include <QDialog>

class QLabel;
class QPushButton;
class QTextEdit;

class TfrmHataMesajDlg : public QDialog {
    Q_OBJECT
public:
    explicit TfrmHataMesajDlg(QWidget *parent = nullptr);

    QTextEdit *RichEdit1;
    QLabel *Label1;
    QPushButton *OKBtn, *CancelBtn;

    // 1 when "&Tamam" was pressed, else 2.
    int sonuc() const { return m_result; }

    // Shows the text modally; 1 when the user confirmed, 2 otherwise.
    static int ViewHataMesajDlg(const QString &text, QWidget *parent = nullptr);

private:
    int m_result = 2;
};
