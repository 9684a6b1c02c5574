/*
 * Builds a framed row or column of radio buttons and treats the checked one as an item index. The
 * button ids are the item positions, so reading, setting and the click signal share one numbering.
 */
#include "core/entry/radiogroup.h"

#include <QButtonGroup>
#include <QHBoxLayout>
#include <QRadioButton>
#include <QVBoxLayout>

RadioGroup::RadioGroup(const QString &name, const QString &caption, const QStringList &items, int index, QWidget *parent,
                       Qt::Orientation orientation)
    : QGroupBox(caption, parent), m_group(new QButtonGroup(this)), m_items(items)
{
    setObjectName(name);
    QBoxLayout *l = orientation == Qt::Horizontal ? static_cast<QBoxLayout *>(new QHBoxLayout(this))
                                                  : static_cast<QBoxLayout *>(new QVBoxLayout(this));
    l->setContentsMargins(4, 2, 4, 2);
    for (int i = 0; i < items.size(); ++i) {
        auto *b = new QRadioButton(items[i], this);
        m_group->addButton(b, i);
        l->addWidget(b);
    }
    setItemIndex(index);
    // idClicked comes only from user clicks, so setItemIndex() stays silent.
    connect(m_group, &QButtonGroup::idClicked, this, &RadioGroup::clicked);
}

int RadioGroup::itemIndex() const
{
    return m_group->checkedId();
}

void RadioGroup::setItemIndex(int index)
{
    if (auto *b = m_group->button(index)) {
        b->setChecked(true);
        return;
    }
    // No item: every button cleared.
    m_group->setExclusive(false);
    // An exclusive group refuses to uncheck its checked button, hence the exclusivity is lifted
    // around this loop.
    for (QAbstractButton *b : m_group->buttons())
        b->setChecked(false);
    m_group->setExclusive(true);
}

QString RadioGroup::itemText() const
{
    // With nothing checked the index is -1 and value() yields an empty string.
    return m_items.value(itemIndex());
}
