#pragma once
// "Alan Kopyala": the temporary import/export expiry date and permit number
// of the focused line of AQVLQ_PreDeclarationLine onto the other lines of
// the pre-declaration that are ticked (FieldCopy).

#include <QDate>
#include <QDialog>

class Dataset;
class QCheckBox;
class QLineEdit;
class QListWidget;
class QPushButton;

class TfrmAlanKopyala : public QDialog {
    Q_OBJECT
public:
    // lines stands on the source line; it is returned to it after reading.
    TfrmAlanKopyala(Dataset &lines, int preDeclarationId, QWidget *owner = nullptr);

    void BitBtn5Click(); // "Kop&yala"
    int written() const { return m_written; }

    QLineEdit *EditOBKID, *EditIsEmriNo, *EditIsEmriSira, *EditFaturaNo, *EditFaturaSira, *EditParcaNo, *EditSureSonu,
        *EditIzinNo;
    QCheckBox *CheckBoxSureSonu, *CheckBoxIzinNo;
    QPushButton *BitBtnAlanHepsi, *BitBtnAlanHicbiri, *BitBtnHepsi, *BitBtnHicbiri, *BitBtn5, *BitBtnKapat;
    QListWidget *CheckListBox1;

private:
    int m_id = 0;
    int m_sourceId = 0;
    QDate m_date;
    QString m_number;
    int m_written = 0;
};
