#pragma once
// "İhracat Tescillerinden Fatura Çıkarma İşlemleri (İhracat Redrese)": the
// lines of the pre-declaration current in AQVLQ_PreDeclaration, the check
// whether the typed invoice can come out of the registered export
// declaration, and its removal after the confirmation window
// TfrmRedreseForExportOnay ("Redrese Onay").

#include "predeclarations/redreseihracat.h"

#include <QDialog>

class QCheckBox;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QTableWidget;
class QTextEdit;

class TfrmRedreseForExportOnay : public QDialog {
    Q_OBJECT
public:
    explicit TfrmRedreseForExportOnay(QWidget *owner = nullptr);
    QString FaturaNo;
    void setText(const QStringList &lines);
    void BitBtn1Click(); // "ONAYLA"
    void BitBtn2Click(); // "&Vazgeç"
    QPlainTextEdit *Memo1;
    QCheckBox *CheckBoxOnay;
    QPushButton *BitBtn1, *BitBtn2;

protected:
    void reject() override;
};

class TfrmRedreseForExport : public QDialog {
    Q_OBJECT
public:
    explicit TfrmRedreseForExport(QWidget *owner = nullptr);

    void BitBtn1Click(); // "Fatura Çıkarılabilir mi?"
    void BitBtn2Click(); // "Faturayı Beyannameden Çıkar"
    void reload();
    // The confirmation window is shown through this (tests answer it).
    std::function<bool(TfrmRedreseForExportOnay &)> confirm;

    QLineEdit *EditFaturaNo;
    QTableWidget *DBGrid1;
    QTextEdit *MemoSonuc;
    QPushButton *BitBtn1, *BitBtn2, *BitBtn3;

private:
    void paintLines();
    int m_preDeclarationId = 0;
    int m_dosyaId = 0;
    QList<RedreseIhracat::Line> m_lines;
};
