#pragma once
// The captioned boxes of an entry window laid out in columns: each add()
// puts a caption and its box (or a row of widgets) into the next cell.
//
//   FieldGrid g(groupBox, 2);          // two caption/box pairs per row
//   g.add("Fatura No", invoiceNo);
//   g.add("Döviz", currencyCodeBox, 2); // spans both pairs

#include <QString>

class QGridLayout;
class QLabel;
class QWidget;

class FieldGrid {
public:
    explicit FieldGrid(QWidget *parent, int pairsPerRow = 2);
    QGridLayout *layout() const { return m_layout; }
    // The caption's label, or nullptr for an empty caption.
    QLabel *add(const QString &caption, QWidget *box, int pairs = 1);
    // Starts a new row.
    void newRow();

private:
    QGridLayout *m_layout;
    int m_pairs;
    int m_row = 0;
    int m_col = 0;
};
