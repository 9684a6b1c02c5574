#pragma once
// The question window "Yeni Derleme": the sizes and times of the program file
// on disk and of the published build, and whether to update now.

#include <QDialog>

class QPlainTextEdit;
class QPushButton;

class TfrmGuncellemeSorusu : public QDialog {
    Q_OBJECT
public:
    explicit TfrmGuncellemeSorusu(QWidget *parent = nullptr);

    bool GuncellemeYap = false;
    QPlainTextEdit *bilgi() const { return m_text; }
    QPushButton *evet() const { return m_yes; }
    QPushButton *hayir() const { return m_no; }

    // Shows the window modally with the text; true when "&EVET" was pressed.
    static bool Sor(const QString &bilgi);

private:
    QPlainTextEdit *m_text = nullptr;
    QPushButton *m_yes = nullptr;
    QPushButton *m_no = nullptr;
};
