#pragma once
// The windows and tools that the pre-declaration window's commands open,
// by the name under which their openers are registered in the window
// registry (core/windows/windowregistry.h). A command whose opener is not
// registered is shown disabled; the part of the program that builds the
// window or tool registers its opener and the command works.
//
// Every opener is called with the pre-declaration window as its owner
// (TfrmPreDeclaration, objectName "frmPreDeclaration"): the pre-declaration
// is the current row of the data module's AQVLQ_PreDeclaration (in edit
// state), its lines are AQVLQ_PreDeclarationLine standing on the focused
// line, and the window's accessors and request() give what a sub-record
// window needs. What the window does after an opener returns (reopening the
// lines, the cancel caption, the link fields, ...) is the window's own.

#include <QString>

namespace PreDeclWindows {
// Windows of later parts of the program.
inline const QString Messages = QStringLiteral("TfrmMessages");               // "Veri Gönder", KayitID = the pre-declaration
inline const QString RobReport = QStringLiteral("TfrmROBRapor");              // "&R.Ö.B Rapor" (RaporCagriEkran 0)
inline const QString AttachedList = QStringLiteral("TfrmEkliListe");          // "Ekli Liste"
// Pre-declaration tools.
inline const QString RedressForExport = QStringLiteral("TfrmRedreseForExport"); // "Redrese İşlemleri (EX)"
inline const QString Cancel = QStringLiteral("TfrmPreDeclarationCancel");       // "Ön Beyanname İptal" / "... Kaldır"
inline const QString QuickUpdate = QStringLiteral("TfrmPDQuickUpdate");         // "&Hızlı Güncelle", KayitID = the pre-declaration
inline const QString RegistrationCopy = QStringLiteral("TfrmPreDeclarationCopy"); // "Özet &Bey.Bilgilerini  Kopyala"
inline const QString FieldCopy = QStringLiteral("TfrmAlanKopyala");             // "A.K."
inline const QString Matching = QStringLiteral("TfrmTovanEsleme");              // Ctrl+Shift+F10
inline const QString FileLink = QStringLiteral("TfrmTovanDosyaBagla");          // file "<< Bağla"
inline const QString InvoiceLink = QStringLiteral("TfrmTovanFaturaBagla");      // invoice "<< Bağla"
inline const QString ReceiptLink = QStringLiteral("TfrmTovanDekontBagla");      // receipt "<< Bağla"
inline const QString PermissionProcess = QStringLiteral("TfrmPermissionInformationProcess"); // "TAREKS İzin İşlemleri"
inline const QString Permission = QStringLiteral("TfrmPermissionInformation");  // permission tab "Yeni" / "Güncelle"
// Commands that work in the window itself, by their handler.
inline const QString LineDelete = QStringLiteral("TfrmPreDeclaration.BitBtn6Click");         // "Sil" of the lines
inline const QString DiibCheck = QStringLiteral("TfrmPreDeclaration.AdvGlowButton6Click");   // "DIIB Kontrol"
inline const QString InvoiceUnlink = QStringLiteral("TfrmPreDeclaration.Button3Click");      // invoice "X"
inline const QString ReceiptUnlink = QStringLiteral("TfrmPreDeclaration.Button8Click");      // receipt "X"
}

// The main window's pre-declaration commands.
namespace PreDeclWindows {
inline const QString Window = QStringLiteral("TfrmPreDeclaration");  // the pre-declaration window itself
inline const QString Copy = QStringLiteral("TfrmOnBeyanKopyala");    // "Kopyala": the copy window
}

// What the copy window hands back to the main window: whether a copy was
// made and the copy's type. The main window clears it before opening the
// window and reads it after.
struct PreDeclarationCopyResult {
    bool Kopyalandi = false;
    QString LocalPreDeclarationType;
};
inline PreDeclarationCopyResult &OnBeyanKopyalaSonucu()
{
    static PreDeclarationCopyResult result;
    return result;
}
