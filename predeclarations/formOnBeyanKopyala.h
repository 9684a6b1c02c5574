#pragma once
// "Ön Beyannameyi Kopyalamak...": copies the pre-declaration on which the
// data module's AQVLQ_PreDeclaration stands under a regime code the user
// types or picks (PreDeclarationCopy). The result is read by the opener from
// Kopyalandi and LocalPreDeclarationType.

#include <QDialog>

class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QProgressBar;
class QPushButton;
class QStatusBar;

class TfrmOnBeyanKopyala : public QDialog {
    Q_OBJECT
public:
    explicit TfrmOnBeyanKopyala(QWidget *owner = nullptr);

    bool Kopyalandi = false;
    QString LocalPreDeclarationType;

    // The source pre-declaration (the current row of AQVLQ_PreDeclaration unless set).
    void setSource(int preDeclarationId) { m_sourceId = preDeclarationId; }

    void Edit1Exit();
    void BitBtn1Click(); // "Kopyala"
    void BitBtn3Click(); // ">"

    QLineEdit *Edit1;
    QPlainTextEdit *Memo1;
    QPushButton *BitBtn1, *BitBtn2, *BitBtn3;
    QLabel *PanelUst;
    QStatusBar *StatusBar1;
    QLabel *StatusPanel;
    QProgressBar *ProgressBar1;

private:
    int m_sourceId = 0;
};
