/*
 * Describes how the five cells of a basket row go into VLQ_Sepet and hands that map, a sheet
 * source and the options to the shared import. Nothing is kept between calls.
 */
#include "referencedata/imports/basketimport.h"

#include "core/fonksiyonlar.h"

namespace BasketImport {

Import::ColumnMap columns()
{
    Import::ColumnMap m;
    m.table = QStringLiteral("VLQ_Sepet");
    // The order here is the order of the cells in the sheet; moving an entry would fill the field
    // from another cell.
    m.columns = {
        Import::key(QStringLiteral("PARCAKODU")).trimmed(),
        Import::number(QStringLiteral("SEPETKG"))
            .blankAs(QStringLiteral("1"))
            .invalid(Import::OnInvalid::StopImport)
            .named(QStringLiteral("Sepet Ağırlık KG")),
        Import::text(QStringLiteral("TICARITANIMI")),
        Import::text(QStringLiteral("GTIP")).with(NoktalariSil),
        Import::number(QStringLiteral("KDVORANI")),
    };
    return m;
}

Import::Result importSheet(Database &db, const QString &file, int firstRow, bool deleteFirst,
                           const Import::ProgressFn &progress)
{
    Import::SheetSource source(file);
    Import::Options o;
    o.firstRow = firstRow;
    o.emptyRunLimit = 8;
    o.deleteFirst = deleteFirst;
    return Import::run(db, columns(), source, o, progress);
}

} // namespace BasketImport
