#pragma once
// The permission-status choice before step 5: the permission rows of a
// pre-declaration's invoice lines filtered by the kind of message the user
// means to send, their texts, and the menu's corrections of a row's status
// and send marks. No widgets.

#include <QList>
#include <QString>
#include <QStringList>
#include <memory>

class CalcProvider;

namespace PermissionStatus {

// The radio items of the window, in order; "Bütün İzinleri Gör" (4) lists
// every row and chooses nothing.
QStringList items();
inline constexpr int AllItem = 4;
inline constexpr int DefaultItem = 1;
// The status an item returns ("00", "10", "20", "30"); empty for "Bütün
// İzinleri Gör".
QString statusOfItem(int item);
// What the window returns when nothing was chosen.
inline const QString NothingChosen = QStringLiteral("50");

// The list statement of the pre-declaration for the item: the rows not
// soft-deleted of its lines not taken out by a redress, with the job order,
// invoice GUID and number; the status and send-state filter of the item.
QString listSql(int preDeclarationId, int item);

// "Başvuru Durumu", "Başvuru Gönderildi" and "Sonuç Gönderildi" of a row.
QString statusText(const QString &status);
QString sentText(bool sent);
// The list's calculated columns applicationStatusStr, basvuruGonderildiStr,
// sonucGonderildiStr.
std::shared_ptr<CalcProvider> calcProvider();

// The commands of the pop-up menu "Başvuru Durumu".
enum class MenuCommand { Applied, Approved, Rejected, ClearApplicationSent, ClearResultSent };
// Writes the command on each row; clearing the application mark clears the
// result mark too.
void apply(MenuCommand command, const QList<int> &permissionIds);
inline const QString NothingSelectedText = QStringLiteral("Seçilmiş herhangi bir kayıt yok.");

} // namespace PermissionStatus
