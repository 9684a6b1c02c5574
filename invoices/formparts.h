#pragma once
// Small widgets the invoice and job-order windows share: named buttons, the
// mark that tells a record received from the operating firm from one entered
// by the office, and the look of a box that a rule switches off.

#include <QString>
#include <QWidget>

class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;

namespace FormParts {
// A push button with its component name.
QPushButton *button(QWidget *parent, const QString &name, const QString &caption);
QGroupBox *group(QWidget *parent, const QString &name, const QString &caption);
// A read-only name or info box.
QLineEdit *infoBox(QWidget *parent, const QString &name);
// A box switched on or off by a rule: off is the info-background colour,
// grey text and out of the tab order; its caption label greys with it.
void setBoxEnabled(QWidget *box, QLabel *caption, bool enabled);
}

// The two marks at one place: the operating firm's for a record it sent,
// the user's for one entered here.
class RecordMark : public QWidget {
    Q_OBJECT
public:
    explicit RecordMark(QWidget *parent = nullptr);
    void setFromCustomer(bool fromCustomer);
    bool fromCustomer() const;
    QLabel *firmImage() const { return m_firm; }
    QLabel *userImage() const { return m_user; }

private:
    QLabel *m_firm;
    QLabel *m_user;
};
