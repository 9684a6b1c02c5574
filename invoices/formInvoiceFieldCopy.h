#pragma once
// "Alanların Kopyalanması": the invoices of DM1->master; a double-click
// chooses the source, the ticked fields, partners and costs of it are copied
// to the other listed invoices with "&Kopyala" (see FieldCopy).

#include "invoices/fieldcopy.h"

#include <QDialog>
#include <QHash>
#include <memory>

class Dataset;
class QCheckBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;
class QTableView;

class TfrmInvoiceFieldCopy : public QDialog {
    Q_OBJECT
public:
    explicit TfrmInvoiceFieldCopy(QWidget *owner = nullptr);
    ~TfrmInvoiceFieldCopy() override;

    // The listed invoices (AQLInvoice) and the focused one's costs and partners.
    Dataset &invoices() { return *m_invoices; }
    // Chooses the focused row as the source (the grid's double-click).
    void chooseSource();
    // "&Kopyala".
    void copyClick();
    QCheckBox *tick(const QString &column) const { return m_ticks.value(column); }

    QTableView *cxGrid1, *gridCosts, *gridPartners;
    QLabel *Label1;
    QCheckBox *CheckBoxPartners, *CheckBoxAll, *CheckBoxFreight, *CheckBoxInsurance;
    QPushButton *BitBtnKopyala, *BitBtnVazgec;
    int KayID = 0;

protected:
    void showEvent(QShowEvent *event) override;

private:
    void focusRow();
    void costGroups(QCheckBox *changed);

    std::unique_ptr<Dataset> m_invoices, m_costs, m_partners;
    QHash<QString, QCheckBox *> m_ticks;
    QHash<QString, QLineEdit *> m_boxes;
    QHash<QString, QLineEdit *> m_names;
    QList<QRadioButton *> m_atr;
    FieldCopy::Source m_source;
    bool m_shown = false;
};
