#pragma once
// Typing rules of edit boxes: Turkish upper case for codes, numbers and
// names as they are typed, and the Enter key turned into a blank in the
// multi-line boxes whose text must stay on one line.

#include <QObject>

class QWidget;

// Replaces every character typed into the watched editors (line edits and
// plain-text memos) by its Turkish upper case; an editor whose property
// "codeCase" is true takes the upper case of codes (CodeUpperCase).
class TurkishUpperCaseFilter : public QObject {
public:
    using QObject::QObject;
    void watch(QWidget *editor);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
};

// Enter and Return in the watched memos insert a blank instead of a line break.
class EnterAsBlankFilter : public QObject {
public:
    using QObject::QObject;
    void watch(QWidget *memo);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
};
