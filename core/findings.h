#pragma once
// The findings of a series of checks: the pre-checks of a step message, the
// missing data of a step package and the checks the main window runs before
// a pre-declaration is created. A finding carries only its text; whether it
// blocks is decided by the code that adds it, which then clears
// mesajGonderilebilir.

#include <QList>
#include <QString>

struct TMessageErrorType {
    QString FieldName;
    bool Error = false;
    QString ErrorType;
};

struct TMessageError_Array_Tipi {
    QList<TMessageErrorType> Error;
    bool mesajGonderilebilir = true;
    int Count = 0;

    // Adds one finding at the end (FieldName stays empty).
    void append(bool errorFlag, const QString &text)
    {
        Error.append(TMessageErrorType{QString(), errorFlag, text});
        Count = int(Error.size());
    }
    // Adds a finding that stops the step.
    void block(const QString &text)
    {
        append(false, text);
        mesajGonderilebilir = false;
    }
    bool isEmpty() const { return Count == 0; }
    // The list as one text: every finding preceded by a line break (CR LF),
    // so the text begins with a line break.
    QString text() const
    {
        QString t;
        for (const TMessageErrorType &e : Error)
            t += QStringLiteral("\r\n") + e.FieldName + e.ErrorType;
        return t;
    }
};
