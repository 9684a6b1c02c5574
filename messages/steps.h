#pragma once
// The vocabulary of the step messages: the steps a user picks in the message
// window, the message-type code a builder receives, the action code and
// process type its requests carry, the captions of the message list and the
// step marks of a pre-declaration.

#include <QSet>
#include <QString>
#include <QVariant>

namespace steps {

// The steps of the message window in the order the dispatcher takes them.
enum class Step {
    T,
    S2,
    S5,
    S6,
    S7,
    R,
    BeyannameIptal,
    ExTescil,
    ExKapanis,
    ExIntac,
    Beyanname,
    CBFee,
};
inline constexpr int StepCount = 12;

// The action code of the message-type code a builder receives: "ST" "T",
// "S2" "CPC", "S6" "CDI", "S7" "SC", "TESCIL" "T", "KAPAMA" "K", "INTAC"
// "IN", "IPTAL" "DC"; empty for any other code.
QString actionCodeOf(const QString &messageType);

// Caption of an action code in the message list (25 characters at most);
// empty for the codes without one.
QString ActionCodeStr(const QString &actionCode, const QString &processType);
// Caption of a journal status: 1 "BAŞARILI", 10 "HATA", else empty.
QString StatusStr(const QVariant &status);
// The step name of an action code in the count summary of the message
// window ("Step T", "Tescil", ...); empty for the codes without one.
QString summaryName(const QString &actionCode, const QString &processType);

// The step marks of a pre-declaration as the journal holds them now: the
// mark columns ("StepTStr", "Step2Str", ...) whose step has an accepted
// message related to it ("DECL" or "PDECL", either direction).
QSet<QString> stepMarks(int preDeclarationId);

} // namespace steps
