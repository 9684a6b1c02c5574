/*
 * Lays out captioned boxes on a grid where each caption/box pair takes two grid columns, the
 * caption on the even one and the box on the odd one. A cursor of row and pair position moves
 * forward with each box and wraps when the row is full.
 */
#include "core/entry/fieldgrid.h"

#include <QGridLayout>
#include <QLabel>
#include <QWidget>

FieldGrid::FieldGrid(QWidget *parent, int pairsPerRow) : m_layout(new QGridLayout(parent)), m_pairs(pairsPerRow)
{
    m_layout->setHorizontalSpacing(6);
    m_layout->setVerticalSpacing(3);
    for (int i = 0; i < pairsPerRow; ++i)
        m_layout->setColumnStretch(2 * i + 1, 1);
}

QLabel *FieldGrid::add(const QString &caption, QWidget *box, int pairs)
{
    pairs = qBound(1, pairs, m_pairs);
    if (m_col + pairs > m_pairs)
        newRow();
    QLabel *label = nullptr;
    if (!caption.isEmpty()) {
        label = new QLabel(caption, m_layout->parentWidget());
        label->setBuddy(box);
        m_layout->addWidget(label, m_row, 2 * m_col, Qt::AlignRight | Qt::AlignVCenter);
    }
    // A box over 2 pairs starting at pair 0 covers grid columns 1 to 3, swallowing the second
    // caption column.
    m_layout->addWidget(box, m_row, 2 * m_col + 1, 1, 2 * pairs - 1);
    // Spare height goes below the last row, not between the boxes.
    m_layout->setRowStretch(m_row, 0);
    m_layout->setRowStretch(m_row + 1, 1);
    m_col += pairs;
    if (m_col >= m_pairs)
        newRow();
    return label;
}

void FieldGrid::newRow()
{
    if (m_col == 0)
        return;
    ++m_row;
    m_col = 0;
}
