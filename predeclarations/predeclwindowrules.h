#pragma once
// The rules of the pre-declaration window that need no widgets: the
// bonded-area rule of the save, the send guard, the colours of the header's
// required fields, the regime explanation of 9999, the captions the window
// shows, and the save itself (rule and post in one transaction).

#include <QString>

class Database;
class Dataset;

namespace PreDeclWindowRules {

// Whether the regime code's first two characters are "71" or "99".
bool regimeNeedsBwh(const QString &cpcCode);

// What the save does with generalBWH and the lines' TSA flag.
struct SaveDecision {
    bool setGeneralBwh = false; // false: generalBWH stays as it is
    bool generalBwh = false;
    bool markLinesTsa = false;  // every line of the pre-declaration gets TSA = true
};
// With a bonded-area code and a regime 71... or 99...: a code beginning
// "C06" is no general bonded warehouse; under 99... a code beginning "G" or
// "SS" is none either and makes every line a temporary-storage line; any
// other code is one. Nothing changes in every other case.
SaveDecision saveRule(const QString &cpcCode, const QString &bwhCode);

// The refusal of "Veri Gönder": the regime code + " rejim kodu için
// Antrepo/Supalan/GDA boş geçemezsiniz !" for a regime 71... or 99...
// without a bonded-area code; empty when the send may go on.
QString sendRefusal(const QString &cpcCode, const QString &bwhCode);

// The bonded-area box is lime (required) while it is empty under a regime
// code ending in "71" or beginning "71" or "99".
bool bwhHighlighted(const QString &cpcCode, const QString &bwhCode);
// "Kap Adeti" is lime while it is 0.
bool packagesHighlighted(int numberOfPackages);

// The explanation shown for the regime code 9999 (other codes show their
// name from REJIMKODLARI).
extern const QString Regime9999Explanation;
bool isRegime9999(const QString &cpcCode);

// "Ön Beyanname İptal Kaldır" for a cancelled pre-declaration, else "Ön Beyanname İptal".
QString cancelCaption(bool dcIleCikarildi);
// The type + " ÖN BEYANNAMESİ".
QString windowCaption(const QString &preDeclarationType);

// "Ka&ydet" of the window: applies the save rule to the header's current row
// and posts it; the lines' TSA marks and the header are written in one
// transaction, so a failure leaves nothing half-written. The header is put
// back into edit state; the decision taken is returned. DbError when writing
// failed (the row stays in edit state with what was typed).
SaveDecision save(Database &db, Dataset &header);

} // namespace PreDeclWindowRules
