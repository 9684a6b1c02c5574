#pragma once
// Small makers of the named buttons and edit boxes the pre-declaration
// tools' windows lay out (the object name is the original component's).

#include <QLineEdit>
#include <QPushButton>

namespace ToolWidgets {

inline QPushButton *button(QWidget *parent, const QString &caption, const char *name, int width = 0)
{
    auto *b = new QPushButton(caption, parent);
    b->setObjectName(QString::fromLatin1(name));
    if (width > 0)
        b->setFixedWidth(width);
    return b;
}

inline QLineEdit *edit(QWidget *parent, const char *name, int width = 0)
{
    auto *e = new QLineEdit(parent);
    e->setObjectName(QString::fromLatin1(name));
    if (width > 0)
        e->setFixedWidth(width);
    return e;
}

} // namespace ToolWidgets
