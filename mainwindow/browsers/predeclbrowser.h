#pragma once
// The pre-declaration browser's criteria, checks and statements.

#include "mainwindow/browsers/invoicebrowser.h" // QueryRefusal
#include "mainwindow/browsers/sqlparts.h"

#include <QDate>
#include <QString>
#include <QStringList>
#include <optional>

struct PreDeclarationCriteria {
    QDate start;
    QDate end;
    int type = 0;            // index into PreDeclarationBrowser::types()
    QString registrationNo;  // "Tescil Numarası"
    QString year;            // "Ön Beyanname Yıl"
    QString number;          // "Ön Beyanname No"
    bool showCancelled = false;

    bool hasRegistrationNo() const { return !registrationNo.trimmed().isEmpty(); }
    bool hasYearAndNumber() const { return !year.trimmed().isEmpty() && !number.trimmed().isEmpty(); }
};

namespace PreDeclarationBrowser {
// The stored values of PreDeclarationType, by index of the type choice.
const QStringList &types();

std::optional<QueryRefusal> validate(const PreDeclarationCriteria &c);
// The declaration file that carries the registration number.
BuiltQuery fileLookup(const PreDeclarationCriteria &c);
QString fileNotFoundMessage(const PreDeclarationCriteria &c);
// The pre-declarations; fileId is the looked-up file when a registration
// number is typed.
BuiltQuery mainQuery(const PreDeclarationCriteria &c, std::optional<int> fileId);
BuiltQuery lineQuery(const PreDeclarationCriteria &c, std::optional<int> fileId);
}
