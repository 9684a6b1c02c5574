#pragma once
// "Tovan Kalem Diğer Eşleme": analyses which lines of the pre-declaration
// current in AQVLQ_PreDeclaration are not yet matched to a detail row of its
// linked declaration file and matches the ones that have exactly one
// candidate (tovaneslestirme.h). The analysis runs once per opening; the
// match once after an analysis that found matchable lines.

#include <QDialog>

class QLineEdit;
class QPlainTextEdit;
class QPushButton;

class TfrmTovanEsleme : public QDialog {
    Q_OBJECT
public:
    explicit TfrmTovanEsleme(QWidget *owner = nullptr);

    void SpeedButton1Click(); // "&Analiz Et"
    void SpeedButton2Click(); // "&EŞLE"

    QLineEdit *EditKalemSayisi, *EditDosyaNo, *EditTescilNo, *EditTescilTarihi, *EditBaglanmamis, *EditBagli,
        *EditEslenebilir, *EditEslenemeyecek;
    QPlainTextEdit *Memo1;
    QPushButton *SpeedButton1, *SpeedButton2, *BitBtnKapat;

private:
    int m_preDeclarationId = 0;
    int m_dosyaId = 0;
    int m_matchable = 0;
};
