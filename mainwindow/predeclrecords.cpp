/*
 * Finds single records for the pre-declaration commands: locate moves a query to one id and
 * replaces its SQL only when the loaded rows lack that id, while jobOrder reads through a
 * statement of its own.
 */
#include "mainwindow/predeclrecords.h"

#include "core/dataset.h"
#include "core/db/database.h"

#include <QSqlQuery>

namespace PreDeclRecords {

bool locate(Dataset &preDeclarations, Dataset *lines, int preDeclarationId)
{
    const QString key = QStringLiteral("PreDeclarationID");
    if (preDeclarations.isOpen() && preDeclarations.locate(key, preDeclarationId))
        return true;
    // From here the query loses its earlier rows and SQL, so the browser's list has to be selected
    // again afterwards. The line query is touched on this path only.
    preDeclarations.close();
    preDeclarations.setSql(
        QStringLiteral("SELECT * FROM VLQ_PreDeclaration WITH(NOLOCK) WHERE PreDeclarationID = %1").arg(preDeclarationId));
    preDeclarations.open();
    if (lines) {
        lines->close();
        lines->setSql(QStringLiteral("SELECT * FROM VLQ_PreDeclarationLine WITH(NOLOCK) WHERE PreDeclarationID = %1 "
                                     "ORDER BY PreDeclarationID,KalemSiraNo,LineFOCFlag")
                          .arg(preDeclarationId));
        lines->open();
    }
    return preDeclarations.locate(key, preDeclarationId);
}

std::optional<std::pair<int, QString>> jobOrder(Database &db, int jobOrderId)
{
    QSqlQuery q = db.exec(
        QStringLiteral("SELECT JobOrderID, HVTJobOrderID FROM VLQ_JobOrder WITH(NOLOCK) WHERE JobOrderID = %1").arg(jobOrderId));
    if (!q.next() || q.value(0).toInt() <= 0)
        return std::nullopt;
    return std::pair{q.value(0).toInt(), q.value(1).toString()};
}

} // namespace PreDeclRecords
