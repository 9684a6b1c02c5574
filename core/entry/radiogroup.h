#pragma once
// A captioned group of radio buttons with an item index, as the criteria and
// the entry windows use.

#include <QGroupBox>
#include <QStringList>

class QButtonGroup;

class RadioGroup : public QGroupBox {
    Q_OBJECT
public:
    RadioGroup(const QString &name, const QString &caption, const QStringList &items, int index, QWidget *parent,
               Qt::Orientation orientation = Qt::Horizontal);
    // -1 when no item is checked.
    int itemIndex() const;
    // An index outside the items clears every button.
    void setItemIndex(int index);
    QString itemText() const;

Q_SIGNALS:
    // A click by the user (not setItemIndex).
    void clicked(int index);

private:
    QButtonGroup *m_group;
    QStringList m_items;
};
