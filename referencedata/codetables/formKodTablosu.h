#pragma once
// The list and edit windows of a code table (one pair per table of
// CodeTables::all(), named by the table's window classes).

#include "core/entry/recorddialog.h"
#include "referencedata/codetables/codetables.h"

#include <QDialog>

class QCheckBox;
class QLineEdit;
class QTableView;
class SearchLine;

class TfrmKodTablosu : public QDialog {
    Q_OBJECT
public:
    TfrmKodTablosu(const CodeTableDef &def, QWidget *owner = nullptr);
    ~TfrmKodTablosu() override;

    const CodeTableDef &def() const { return m_def; }
    Dataset &dataset() const { return m_ds; }

    // "&Yeni (F6)", "&Değiştir (F2)" (also a double click), "&Sil (F9)".
    void Yeni();
    void Degistir();
    void Sil();

    QTableView *DBGrid1;
    SearchLine *Arama;

protected:
    void done(int r) override;

private:
    void openEdit(bool isNew);
    const CodeTableDef &m_def;
    Dataset &m_ds;
};

class TfrmKodGir : public RecordDialog {
    Q_OBJECT
public:
    TfrmKodGir(const CodeTableDef &def, QWidget *owner = nullptr);

    QLineEdit *DBEdit1; // code
    QLineEdit *DBEdit2; // name
    QLineEdit *DBEdit3 = nullptr; // the further column
    QCheckBox *DBCheckBox1; // "İptal"

protected:
    QVariantMap presets() const override;
};
