#pragma once
// "Ekli Liste": the invoices of a pre-declaration in the layout of the list
// attached to a declaration, an import variant (seller, insurance, freight,
// payment and reference declarations) and an export variant (buyer, the
// office's own sender address and, for regime 3151, the vehicle data).

#include <QList>
#include <QString>
#include <QStringList>
#include <QVariant>

class Database;

namespace EkliListe {

struct Column {
    QString caption;
    enum class Kind { Text, Date, Amount, Integer } kind = Kind::Text;
    bool hidden = false;
};

struct Table {
    QList<Column> columns;
    QList<QVariantList> rows; // typed values in the columns' order
};

bool exportVariant(const QString &preDeclarationType);
// The list of the pre-declaration; senderName is the export variant's sender.
Table build(Database &db, int preDeclarationId, const QString &preDeclarationType, const QString &cpcCode,
            const QString &senderName);
// "EKLILISTE_VLQ" + year + "_" + number + ".xlsx"
QString fileName(int year, int number);

} // namespace EkliListe
