#pragma once
// "Ekli Liste": the attached list of the pre-declaration current in
// AQVLQ_PreDeclaration (ekliliste.h), in its import or export variant, and
// its export as a spreadsheet.

#include "reports/ekliliste.h"

#include <QDialog>

class QPushButton;
class QStandardItemModel;
class QTableView;

class TfrmEkliListe : public QDialog {
    Q_OBJECT
public:
    explicit TfrmEkliListe(QWidget *owner = nullptr);
    // "&Excel Dosyası Olarak Kaydet . . "
    void BitBtn1Click();
    QString dosyaAdi() const;

    QTableView *cxGrid1DBTableView1; // import variant
    QTableView *cxGrid2DBTableView1; // export variant
    QStandardItemModel *Model;
    QPushButton *BitBtn1, *BitBtn2;
    // The grid shown.
    QTableView *grid() const;

private:
    bool m_export = false;
    int m_year = 0, m_number = 0;
};
