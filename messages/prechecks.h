#pragma once
// The checks the message window runs on a pre-declaration before it builds
// a step's packages. Each rule that fails adds a finding with its fixed text
// to the press's findings list; a blocking rule also clears the list's
// mesajGonderilebilir. Step 2 may ask one question of its own (every line
// has its bonded-warehouse release already); answering No blocks the step.

#include "core/findings.h"
#include "messages/steps.h"

#include <QSet>
#include <QString>

class Dataset;

// The pre-declaration a message window works on: the values of the current
// row of AQVLQ_PreDeclaration that the checks and builders read.
struct MessagePreDeclaration {
    int PreDeclarationID = 0;
    int PreDeclarationYear = 0;
    int PreDeclarationNo = 0;
    int TovanDosyaID = 0;
    int TovanFaturaID = 0; // the broker's service invoice
    int TovanDekontID = 0; // the broker's receipt
    QString PreDeclarationType;
    QString cpcCode;
    QString bwhCode;
    QString tescilNoStr;

    // "VLQ-<year>-<number to six digits>": the reference every question and
    // message of the window names.
    QString reference() const;
    static MessagePreDeclaration fromCurrentRow(const Dataset &preDeclarations);
};

// What the checks of a step read besides the database.
struct StepCheckInput {
    MessagePreDeclaration pd;
    QSet<QString> marks; // the step marks that read "X" (steps::stepMarks)
    bool STEP5KONTROL = false;
    bool ITHALAT9999KONTROL = false;
    bool DOVIZHESAPLAMAZORUNLU = false;
    // The window's plant, operation group and business code.
    QString plant;
    QString operationGroup;
    QString businessCode;
};

// The window's edit box a failed check sends the focus to.
enum class CheckFocus { None, Plant, OperationGroup, BusinessCode };

// Runs the checks of one step in their order, adding to `list`. The steps
// without checks (5, R, the export steps) add nothing. Returns the box to
// focus (the last check that names one).
CheckFocus runStepChecks(steps::Step step, const StepCheckInput &in, TMessageError_Array_Tipi &list);

// Supporting checks over the pre-declaration's lines (lines taken out by a
// redress are left out where the rule says so).
//
// Whether every line not taken out by a redress has an accepted step-2
// message on a "9999" pre-declaration holding the same invoice line. Lines
// without one are listed as "KS:<item> PN:<part>" joined by ", " ("Tüm ön
// beyanname" when no line has one) and counted.
bool Step2FoundAt9999forAllPreDeclarationLines(int preDeclarationId, QString &lines, int &count);
// The same for the lines whose invoice line has a permission with a
// document number: an accepted "POK" on a "9999" pre-declaration holding
// the invoice line or on the line's invoice. A line counts once per such
// permission row.
bool Step5POKFoundAt9999forAllPreDeclarationLines(int preDeclarationId, QString &lines, int &count);
// False when a line's invoice has a payment type other than "1" and "7"
// and no payment bank code.
bool joPaymentInfo(int preDeclarationId);
// Whether the bonded-warehouse release rows of the lines' invoice lines are
// at least as many as the lines.
bool invbwhInfo(int preDeclarationId);
// Whether every line has a registration of type "SD".
bool Registration_Info(int preDeclarationId);
