#pragma once
// The look-ups behind the main window's pre-declaration commands, apart from
// the window: the browser's shared queries put on one pre-declaration, and
// the job order a pre-declaration line names.

#include <QString>
#include <optional>
#include <utility>

class Database;
class Dataset;

namespace PreDeclRecords {

// Positions the browser's pre-declaration query on the pre-declaration; when
// the browser's list leaves it out, the query (and, when given, the
// browser's line query) is re-opened on that pre-declaration alone. False
// when it does not exist.
bool locate(Dataset &preDeclarations, Dataset *lines, int preDeclarationId);
// The id and number (HVTJobOrderID) of a job order, when it exists.
std::optional<std::pair<int, QString>> jobOrder(Database &db, int jobOrderId);

} // namespace PreDeclRecords
