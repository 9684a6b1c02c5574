/*
 * Couples a code edit box with a pick list and a read-only name read from the code table. A typed
 * code gets its name looked up when editing finishes; the button runs pick(), which writes the
 * chosen code, looks up its name and then emits picked(). The function that opens the pick list is
 * shared by all code boxes of the process.
 */
#include "core/entry/codebox.h"

#include "core/db/database.h"
#include "core/fonksiyonlar_db.h"
#include "core/ports/ports.h"
#include "core/secim/formsecim.h"

#include <QHBoxLayout>
#include <QLineEdit>
#include <QPushButton>

namespace {
CodeBox::Picker &picker()
{
    static CodeBox::Picker p;
    return p;
}
} // namespace

void CodeBox::setPicker(Picker p)
{
    // An empty function brings back the Secim window, since pick() tests the picker before calling
    // it.
    picker() = std::move(p);
}

CodeBox::CodeBox(const PickDefinition &definition, QWidget *parent)
    : QWidget(parent), m_definition(definition), m_edit(new QLineEdit(this)), m_button(new QPushButton(QStringLiteral(">"), this)),
      m_name(new QLineEdit(this))
{
    setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
    auto *l = new QHBoxLayout(this);
    l->setContentsMargins(0, 0, 0, 0);
    l->setSpacing(2);
    m_button->setFixedWidth(22);
    // Without focus on the button, a click leaves the cursor in the code box and does not end the
    // editing there.
    m_button->setFocusPolicy(Qt::NoFocus);
    m_edit->setProperty("codeCase", true);
    m_name->setReadOnly(true);
    m_name->setFocusPolicy(Qt::NoFocus);
    QPalette p = m_name->palette();
    p.setColor(QPalette::Base, palette().color(QPalette::Window));
    m_name->setPalette(p);
    l->addWidget(m_edit, 1);
    l->addWidget(m_button);
    if (definition.nameBox)
        l->addWidget(m_name, 2);
    else
        m_name->hide();
    connect(m_button, &QPushButton::clicked, this, &CodeBox::pick);
    connect(m_edit, &QLineEdit::editingFinished, this, &CodeBox::refreshName);
}

void CodeBox::setNames(const QString &edit, const QString &button, const QString &name)
{
    m_edit->setObjectName(edit);
    m_button->setObjectName(button);
    m_name->setObjectName(name);
}

QString CodeBox::code() const
{
    return m_edit->text().trimmed();
}

void CodeBox::pick()
{
    const QString start = m_edit->text();
    QString chosen;
    try {
        chosen = picker() ? picker()(m_definition, start)
                          : Secim(m_definition.title, m_definition.table, m_definition.columns, m_definition.returnColumn, start,
                                  m_definition.turkishList, m_definition.addressKind);
    } catch (const DbError &e) {
        Ports::dialogs().error(e.text());
        return;
    }
    chosen = chosen.trimmed();
    // Both sides are compared trimmed: with " A1" in the box and "A1" chosen, the text stays as
    // typed and picked() is not emitted.
    if (chosen.isEmpty() || chosen == start.trimmed()) {
        refreshName();
        return;
    }
    m_edit->setText(chosen);
    // setText() does not raise editingFinished, so the look-up is made here, before the signal,
    // and a receiver of picked() finds found() up to date.
    refreshName();
    Q_EMIT picked(code());
}

void CodeBox::clearName()
{
    m_name->clear();
}

void CodeBox::refreshName()
{
    if (!m_definition.nameBox) {
        m_found = true;
        return;
    }
    // Stays false when the look-up throws, so after a database error the code counts as not found.
    bool found = false;
    try {
        m_name->setText(KodAdiGetir(m_definition.table, code(), found));
    } catch (const DbError &e) {
        m_name->clear();
        Ports::dialogs().error(e.text());
    }
    m_found = found;
    m_name->setCursorPosition(0);
}
