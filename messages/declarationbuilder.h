#pragma once
// The declaration package: the request of the declaration service built from
// a declaration file of the declaration product as its source read it, with
// the findings of what could not be computed (missing or zero rates, numbers
// that are not numbers). The builder reads nothing itself but names of
// codes, addresses and day rates, through the source's look-ups.

#include "core/findings.h"
#include "messages/declarationsource.h"
#include "services/decl/tireldeclws.h"

#include <QString>
#include <functional>
#include <memory>

namespace declpkg {

// The company code of the operating firm in every package.
inline const QString CompanyCode = QStringLiteral("1402");

// What the builder takes from the window and the settings.
struct DeclarationContext {
    QString processType; // "DC" the declaration, "DX" its cancellation
    QString plant;       // the window's plant
    QString requestId;   // a new GUID as 32 hexadecimal digits
    QString cb;          // the broker code (CbKoduGetir)
    // Called after each item with the items done and their number.
    std::function<void(int done, int total)> progress;
};

struct BuiltDeclaration {
    std::unique_ptr<decl::TirelDeclWS> request;
    // Warnings only: the package can still go.
    TMessageError_Array_Tipi findings;
};

BuiltDeclaration buildDeclaration(declsource::DeclarationSource &source, const DeclarationContext &context);

// A registration date that is always sent (the declaration's and the
// representative's): the date, or for a file not registered yet the
// system's empty date 30.12.1899, written without a zone.
soap::SoapDateTime registrationDate(const QDateTime &date);

// The rate kind of the conversions: the file's BEYANTURU when it is "IM" or
// "EX", else "DEFAULT".
QString rateKindOf(const QString &beyanTuru);

} // namespace declpkg
