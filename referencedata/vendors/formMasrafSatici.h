#pragma once
// The expense vendors "Masraf Satıcı Firmalar": the list with search, new,
// change and delete, the edit window of one vendor, and the import of a
// vendor file.

#include "core/entry/recorddialog.h"
#include "referencedata/common/importwindow.h"

class QLineEdit;
class QTableView;
class SearchLine;

class TfrmMasrafSatici : public ImportWindow {
    Q_OBJECT
public:
    explicit TfrmMasrafSatici(QWidget *owner = nullptr);

    void Yeni();
    void Guncelle();
    void Sil();
    // "Dosyadan Yükle (; .csv)".
    void DosyadanYukle();
    Dataset &dataset() const { return m_ds; }

    QTableView *DBGrid1;
    SearchLine *Arama;

    static const QString MsgDeleteQuestion;

protected:
    void done(int r) override;

private:
    void openEdit(bool isNew);
    Dataset &m_ds;
};

class TfrmMasrafFirmaGir : public RecordDialog {
    Q_OBJECT
public:
    explicit TfrmMasrafFirmaGir(QWidget *owner = nullptr);
    QList<QLineEdit *> boxes; // KOD1 to FAX
};
