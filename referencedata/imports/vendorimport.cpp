/*
 * Maps the fields of a vendor line, in file order, to FTMASRAFFIRMA and runs the shared import
 * over the text file with default options.
 */
#include "referencedata/imports/vendorimport.h"

namespace VendorImport {

Import::ColumnMap columns()
{
    Import::ColumnMap m;
    m.table = QStringLiteral("FTMASRAFFIRMA");
    // KOD1 may stand in several rows; the order of MASRAFFIRMAID settles which of them is the
    // first and gets updated.
    m.firstBy = QStringLiteral("MASRAFFIRMAID");
    m.columns = {Import::key("KOD1"),           Import::text("KOD2"),    Import::text("TURU"),
                 Import::text("ADI"),           Import::text("CADDE"),   Import::text("POSTAKODU"),
                 Import::text("IL"),            Import::text("ILCE"),    Import::text("ULKEKODU"),
                 Import::text("VERGIDAIRESI"), Import::text("VERGINO"), Import::text("TELEFON"),
                 Import::text("FAX")};
    return m;
}

Import::Result run(Database &db, const QString &file, const Import::ProgressFn &progress)
{
    Import::TextSource source(file, u';', true);
    return Import::run(db, columns(), source, {}, progress);
}

} // namespace VendorImport
