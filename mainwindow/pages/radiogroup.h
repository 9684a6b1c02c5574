#pragma once
// A captioned group of radio buttons with an item index, as the criteria use.

#include <QGroupBox>
#include <QStringList>

class QButtonGroup;

class RadioGroup : public QGroupBox {
    Q_OBJECT
public:
    RadioGroup(const QString &name, const QString &caption, const QStringList &items, int index, QWidget *parent);
    int itemIndex() const;
    void setItemIndex(int index);
    QString itemText() const;

Q_SIGNALS:
    // A click by the user (not setItemIndex).
    void clicked(int index);

private:
    QButtonGroup *m_group;
    QStringList m_items;
};
