/*
 * Each factory here makes a child of the given parent, so Qt deletes the widget with that parent.
 * The object name it sets lets findChild reach the widget. RecordMark keeps no flag of its own:
 * which of its two labels is hidden is the state, written by setFromCustomer and read back by
 * fromCustomer.
 */
#include "invoices/formparts.h"

#include "core/formayar.h"

#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

namespace FormParts {

QPushButton *button(QWidget *parent, const QString &name, const QString &caption)
{
    auto *b = new QPushButton(caption, parent);
    b->setObjectName(name);
    // A push button in a QDialog is auto-default, so Enter in an edit box could press it.
    b->setAutoDefault(false);
    return b;
}

QGroupBox *group(QWidget *parent, const QString &name, const QString &caption)
{
    auto *g = new QGroupBox(caption, parent);
    g->setObjectName(name);
    return g;
}

QLineEdit *infoBox(QWidget *parent, const QString &name)
{
    auto *e = new QLineEdit(parent);
    e->setObjectName(name);
    e->setReadOnly(true);
    e->setFocusPolicy(Qt::NoFocus);
    QPalette p = e->palette();
    p.setColor(QPalette::Base, parent->palette().color(QPalette::Window));
    e->setPalette(p);
    return e;
}

void setBoxEnabled(QWidget *box, QLabel *caption, bool enabled)
{
    if (!box)
        return;
    box->setEnabled(enabled);
    QPalette p = box->palette();
    // Changing just the Disabled colour group leaves the normal look intact for when the box is
    // enabled again.
    p.setColor(QPalette::Disabled, QPalette::Base, FormRenk::InfoBk);
    p.setColor(QPalette::Disabled, QPalette::Text, Qt::gray);
    box->setPalette(p);
    // Enabling sets StrongFocus whatever the box had before, so an infoBox passed here would
    // become a tab stop.
    box->setFocusPolicy(enabled ? Qt::StrongFocus : Qt::NoFocus);
    if (caption)
        caption->setEnabled(enabled);
}

} // namespace FormParts

RecordMark::RecordMark(QWidget *parent) : QWidget(parent), m_firm(new QLabel(this)), m_user(new QLabel(this))
{
    m_firm->setObjectName(QStringLiteral("ImageHVT"));
    m_user->setObjectName(QStringLiteral("ImageKullanici"));
    // A mark, not a command: the words say whose record it is, in the
    // mark's colour on the window's own background.
    m_firm->setText(QStringLiteral("Harvane tarafından gönderilmiş kayıt"));
    m_user->setText(QStringLiteral("Kullanıcı tarafından girilmiş kayıt"));
    for (QLabel *l : {m_firm, m_user})
        l->setAlignment(Qt::AlignVCenter | Qt::AlignLeft);
    m_firm->setStyleSheet(QStringLiteral("color:#A8400A;font-weight:bold;"));
    m_user->setStyleSheet(QStringLiteral("color:#2B5797;font-weight:bold;"));
    auto *l = new QHBoxLayout(this);
    l->setContentsMargins(0, 0, 0, 0);
    l->addWidget(m_firm);
    l->addWidget(m_user);
    setFromCustomer(false);
}

void RecordMark::setFromCustomer(bool fromCustomer)
{
    m_firm->setVisible(fromCustomer);
    m_user->setVisible(!fromCustomer);
}

bool RecordMark::fromCustomer() const
{
    // isHidden reports an explicit hide; isVisible would also be false while the window is not yet
    // shown.
    return !m_firm->isHidden();
}
