#pragma once
// "DİİB Bakiye Raporu": the work rows the pre-declaration window's DİİB
// check left in AQVLQ_DIIBBakiyeRapor for the logged-on user, ordered by
// permit line code, with each code's group footer beneath the rows; rows
// with a finding are drawn in red, "Sadece sorunlular" keeps only them, and
// the grid is exported as a spreadsheet. The report only reads the rows.

#include "reports/diibbakiye.h"
#include "reports/reportwindow.h"

class QCheckBox;
class QPushButton;
class QSortFilterProxyModel;
class QTableWidget;

class TfrmDIIBBakiyeRapor : public ReportWindow {
    Q_OBJECT
public:
    explicit TfrmDIIBBakiyeRapor(QWidget *owner = nullptr);

    // "Sadece sorunlular"
    void CheckBox1Click();
    // "&Excel dosyası olarak kaydet"
    void BitBtn1Click();
    QString dosyaAdi() const;
    // The footers as shown.
    const QList<DiibBakiye::GroupFooter> &groups() const { return m_groups; }

    QCheckBox *CheckBox1;
    QPushButton *BitBtn1, *BitBtn2;
    QTableWidget *GroupFooters;
    QSortFilterProxyModel *Filter;

private:
    void showFooters();
    QList<DiibBakiye::GroupFooter> m_groups;
};
