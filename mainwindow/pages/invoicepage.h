#pragma once
// The tab "Fatura": the invoice criteria, the invoice grid and its lines.

#include "mainwindow/browsers/invoicebrowser.h"
#include "mainwindow/gridmodel.h"

#include <QWidget>

class QCheckBox;
class QDateEdit;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QTableView;
class RadioGroup;

class InvoicePage : public QWidget {
    Q_OBJECT
public:
    explicit InvoicePage(QWidget *parent = nullptr);

    InvoiceCriteria criteria() const;
    // BitBtn1Click: checks the criteria and runs the query.
    void BitBtn1Click();
    // BitBtn27Click: clears every criterion and runs the query.
    void BitBtn27Click();
    // The "<" button: the last ten days.
    void resetRange();
    // ChkInvoiceCalculatedClick.
    void ChkInvoiceCalculatedClick();
    // The eight optional calculated columns.
    void setOptionalColumnsVisible(bool visible);
    static const QStringList &optionalColumns();

    QTableView *masterView() const { return m_master; }
    QTableView *detailView() const { return m_detail; }
    GridModel *masterModel() const { return m_masterModel; }
    GridModel *detailModel() const { return m_detailModel; }

    QDateEdit *DateTimePicker1, *DateTimePicker2;
    RadioGroup *RadioGroup1, *RadioGroup4, *RadioGroupFaturaSiralama;
    QCheckBox *Chkdeleted, *ChkInvoiceCalculated, *CheckBoxATRKopya;
    QLineEdit *EditGUID, *EditERPFaturaNo, *EditIrsaliyeNo;
    // "Ön Beyanname": a pre-declaration from the selected invoices and lines.
    QPushButton *BitBtnOnBeyanname;
    QPlainTextEdit *MemoFatura, *MemoPlaka, *MemoSaseNo, *MemoBTBFormNo, *MemoTPSOnayNo, *MemoOdemeGrupNo,
        *MemoMalzemeNumarasi, *MemoMDGtip;

private:
    void followMaster();
    GridModel *m_masterModel;
    GridModel *m_detailModel;
    QTableView *m_master;
    QTableView *m_detail;
    QSet<QString> m_itemMarks; // item numbers of the last query
};
