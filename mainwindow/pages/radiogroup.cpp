/*
 * Builds a titled row of radio buttons in which a button's id is its position in the item list, so
 * index, button and text stay in step.
 */
#include "mainwindow/pages/radiogroup.h"

#include <QButtonGroup>
#include <QHBoxLayout>
#include <QRadioButton>

RadioGroup::RadioGroup(const QString &name, const QString &caption, const QStringList &items, int index, QWidget *parent)
    : QGroupBox(caption, parent), m_group(new QButtonGroup(this)), m_items(items)
{
    setObjectName(name);
    auto *l = new QHBoxLayout(this);
    l->setContentsMargins(4, 2, 4, 2);
    for (int i = 0; i < items.size(); ++i) {
        auto *b = new QRadioButton(items[i], this);
        m_group->addButton(b, i);
        l->addWidget(b);
    }
    setItemIndex(index);
    connect(m_group, &QButtonGroup::idClicked, this, &RadioGroup::clicked);
}

int RadioGroup::itemIndex() const
{
    return m_group->checkedId();
}

void RadioGroup::setItemIndex(int index)
{
    // An index without a button, such as -1, leaves the present choice unchanged.
    if (auto *b = m_group->button(index))
        b->setChecked(true);
}

QString RadioGroup::itemText() const
{
    // With nothing checked the index is -1, and value() gives an empty string.
    return m_items.value(itemIndex());
}
