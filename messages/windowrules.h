#pragma once
// The rules of the message window's controls, without widgets: which step
// groups, items and boxes it offers for a pre-declaration and a user, the
// boxes the automatic mode ticks, the descriptions of the steps, the codes
// and job orders it fills from the pre-declaration's lines and the preview
// setting kept in the program's ini file.

#include "messages/dispatcher.h"

#include <QSet>
#include <QString>
#include <QStringList>
#include <array>
#include <optional>

class TDM1;

inline constexpr int ImportItemCount = 9;
inline constexpr int ExportItemCount = 5;

// The step of an item of the import group (RadioGroup1) and of the export
// group (RadioGroup2), and of a step box.
steps::Step importItemStep(int item);
steps::Step exportItemStep(int item);
steps::Step boxStep(StepBox box);

struct StepControls {
    bool importGroup = true; // shown and enabled
    bool exportGroup = true;
    std::array<bool, ImportItemCount> importItems{};
    std::array<bool, ExportItemCount> exportItems{};
    std::array<bool, StepBoxCount> boxes{}; // enabled
    bool importAll = false;                 // CB_Tumu enabled
    bool exportAll = false;                 // CB_EXTumu enabled
    std::array<bool, StepBoxCount> ticked{}; // ticked by the automatic mode
};

// The controls for a pre-declaration: the groups by its type, steps 6 and 7
// closed to regime codes beginning "7" and to "9999", the boxes only for the
// full-rights user, a step without its builder nowhere, and in the automatic
// mode the boxes of the bulk sending's switches ticked (not those whose step
// is marked sent when repeated sending is off).
StepControls stepControls(const MessagePreDeclaration &pd, const QSet<QString> &marks, const TDM1 &dm);

// Title and description of an import item and of an export item (Memo1).
QStringList importItemDescription(int item);
QStringList exportItemDescription(int item);
// The text of Memo1 when a step box is clicked.
QString boxDescription();

// What a choice of an import item does to the job-order box.
enum class JobOrderBox { Refill, RefillWithPermissions, Disable, Keep };
JobOrderBox jobOrderBoxFor(int importItem);

// Operation group, plant and business code from the pre-declaration's
// lines: read line by line (from the invoice and the invoice line, when the
// line is not deleted) until all three are found.
struct LineCodes {
    QString operationGroup;
    QString plant;
    QString businessCode;
};
LineCodes kodlariSatirlardanAl(int preDeclarationId);
// "Tümü", then the job orders of the pre-declaration's lines.
QStringList isEmriListesi(int preDeclarationId);
// "Tümü", then the job orders of the lines (not taken out by a redress)
// whose invoice line has permission rows.
QStringList izinliIsEmriListesi(int preDeclarationId);

// The preview setting "Mesajları Göstermeden Gönder" in the ini file named
// after the program in its folder, section "MainSection", key
// "MessagesCheckBox2".
struct OnizlemeAyari {
    bool fileExists = false;
    // The stored value when the file has the section (a missing key reads false).
    std::optional<bool> sendWithoutPreview;
};
OnizlemeAyari onizlemeAyariOku();
// Writes the setting; false (nothing written) when the file is missing.
bool onizlemeAyariKaydet(bool sendWithoutPreview);
QString onizlemeAyarDosyasi();
