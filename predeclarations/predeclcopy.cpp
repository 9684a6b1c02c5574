/*
 * Copies a pre-declaration under a new number: its header, its lines, their registration rows and,
 * when the source is linked to a file, regime-specific rows made from that file's entries. copy()
 * does it all in one transaction and reads the source lines into memory before it writes any line.
 * typeFor() turns the regime code into the type stored in the new header. jobOrderInfo() is a
 * separate query that copy() does not run, so a caller that depends on its answer has to ask
 * first.
 */
#include "predeclarations/predeclcopy.h"

#include "core/db/database.h"
#include "core/fonksiyonlar.h"
#include "core/fonksiyonlar_db.h"
#include "core/records/records.h"
#include "core/records/rules.h"
#include "predeclarations/predeclrules.h"

#include <QHash>
#include <QSqlQuery>
#include <QSqlRecord>

namespace PreDeclarationCopy {

const QString NoJobOrder = QStringLiteral("Kopyalamak istediğiniz \"Ön Beyanname\" nin İş emri yok!\rBu yüzden kopyalayamazsınız...");
const QString Done = QStringLiteral("İşlem tamamlandı.");
const QString Failed = QStringLiteral("HATA: İşlem sırasında hata oluştu! Tekrar deneyiniz.");

QString typeFor(const QString &regimeCode)
{
    // The copy takes the same type a new pre-declaration takes for the code;
    // a code that no rule knows gives "DIGER".
    const int index = PreDeclRules::regimeRule(regimeCode).typeIndex;
    const QStringList &types = OnBeyanTurleri();
    // A negative index marks an unknown code and is replaced by position 5, so the order of
    // OnBeyanTurleri() matters here.
    return types.at(index < 0 ? 5 : index);
}

// True only when the pre-declaration has lines and each of them names a job-order line. With three
// lines of which one holds 0, the query gives 3 and 1, and the answer is false.
bool jobOrderInfo(Database &db, int preDeclarationId)
{
    QSqlQuery q = db.exec(QStringLiteral("SELECT COUNT(*), SUM(CASE WHEN jobOrderLineID IS NULL OR jobOrderLineID = 0 "
                                         "THEN 1 ELSE 0 END) FROM VLQ_PreDeclarationLine WITH(NOLOCK) "
                                         "WHERE PreDeclarationID = %1")
                              .arg(preDeclarationId));
    if (!q.next())
        return false;
    // Without lines SUM yields NULL, which toInt() reads as 0, so the count has to be tested as
    // well.
    return q.value(0).toInt() > 0 && q.value(1).toInt() == 0;
}

namespace {

// Tells a real date from an empty one: 1899-12-30, the zero day of OLE dates, is refused, while
// 1900-01-01 passes.
bool hasDate(const QVariant &v)
{
    if (v.isNull())
        return false;
    const QDateTime dt = Database::parseDateTime(v);
    return dt.isValid() && dt.date().year() > 1899;
}

// The columns of a line that the copy takes over as they are.
const QStringList &copiedLineColumns()
{
    // The order here is the order of the SELECT, of the stored values and of the INSERT, so a
    // column added here is copied with no other change. quantity, unit and jobOrderLineID must
    // stay, as copy() looks up their positions by name.
    static const QStringList c = {
        QStringLiteral("InvoiceLineID"), QStringLiteral("jobOrderLineID"), QStringLiteral("lineFOCFlag"),
        QStringLiteral("coo"),           QStringLiteral("hsCode"),         QStringLiteral("quantity"),
        QStringLiteral("unit"),          QStringLiteral("amount"),         QStringLiteral("nWeight"),
        QStringLiteral("gWeight"),       QStringLiteral("statisticalQuantity"), QStringLiteral("statisticalUom"),
        QStringLiteral("TempStockExpiryNumber"), QStringLiteral("TSA"), QStringLiteral("TransferQuantitiy"),
        QStringLiteral("numberPlate")};
    return c;
}

} // namespace

// Both progress callbacks are optional and run inside the open transaction, so a slow one prolongs
// it.
Result copy(Database &db, int sourceId, const QString &regimeCode, int userId, const QDateTime &now,
            const Progress &progress)
{
    Result r;
    TransactionGuard tx(db);
    QSqlQuery h = db.exec(QStringLiteral("SELECT PreDeclarationYear, PreDeclarationNo, TovanDosyaID, generalBWH, bwhCode, "
                                         "numberOfPackages, palletLocation, customsOfficeCode, truckArrivalDate "
                                         "FROM VLQ_PreDeclaration WHERE PreDeclarationID = %1")
                              .arg(sourceId));
    // A missing source leaves here, before a number is taken.
    if (!h.next())
        throw DbError(QStringLiteral("Ön beyanname bulunamadı: %1").arg(sourceId));
    // The number is taken for the year of now, not of the source: a 2023 pre-declaration copied in
    // 2024 gets a 2024 number.
    const int year = now.date().year();
    r.sourceReference = ReferansNoOlustur(h.value(0).toInt(), h.value(1).toInt());
    // The new header gets 0 for its three links, but the source's file is still needed below to
    // find the entries.
    const int tovanDosyaId = h.value(2).toInt();
    r.type = typeFor(regimeCode);
    const QString bwhCode = h.value(4).toString();

    const int number = SonrakiOnBeyanNoAyir(db, year);
    r.preDeclarationId = int(db.insert(
        QStringLiteral("INSERT INTO VLQ_PreDeclaration (PreDeclarationType, PreDeclarationYear, PreDeclarationNo, cpcCode, "
                       "TovanDosyaID, TovanFaturaID, TovanDekontID, SorumluPersonelID, CreateTime, DCIleCikarildi, "
                       "generalBWH, bwhCode, numberOfPackages, palletLocation, customsOfficeCode, truckArrivalDate) "
                       "VALUES (?, ?, ?, ?, 0, 0, 0, ?, ?, 0, ?, ?, ?, ?, ?, ?)"),
        {r.type, year, number, regimeCode, userId, db.bindValue(now), h.value(3), h.value(4), h.value(5), h.value(6),
         h.value(7), hasDate(h.value(8)) ? db.bindValue(Database::parseDateTime(h.value(8))) : QVariant()}));
    r.copyReference = ReferansNoOlustur(year, number);

    // The source lines first, so no statement is open while the copy writes.
    struct SourceLine {
        int id = 0;
        // Selects the file's entries for this line; the new line itself is written with 0.
        int kalemDigerId = 0;
        QVariantList values; // copiedLineColumns()
        // Stays a null variant when the source has no real date.
        QVariant expiry;
    };
    QList<SourceLine> source;
    const QStringList &cols = copiedLineColumns();
    {
        QSqlQuery l = db.exec(QStringLiteral("SELECT PreDeclarationLineID, KalemDigerID, TempStockExpiryDate, %1 "
                                             "FROM VLQ_PreDeclarationLine WHERE PreDeclarationID = %2")
                                  .arg(cols.join(u", "))
                                  .arg(sourceId));
        while (l.next()) {
            SourceLine s;
            s.id = l.value(0).toInt();
            s.kalemDigerId = l.value(1).toInt();
            if (hasDate(l.value(2)))
                s.expiry = db.bindValue(Database::parseDateTime(l.value(2)));
            // The three columns read above come first, so the copied ones start at 3.
            for (int c = 0; c < cols.size(); ++c)
                s.values << l.value(3 + c);
            source << s;
        }
    }
    if (progress.header)
        progress.header(r.sourceReference, r.copyReference, int(source.size()));

    // One placeholder per copied column plus three for the leading columns: 16 + 3 = 19.
    QStringList marks;
    for (int c = 0; c < cols.size() + 3; ++c)
        marks << QStringLiteral("?");
    const QString insertLine = QStringLiteral("INSERT INTO VLQ_PreDeclarationLine (PreDeclarationID, KalemDigerID, "
                                              "TempStockExpiryDate, %1) VALUES (%2)")
                                   .arg(cols.join(u", "), marks.join(u", "));
    const QString regCols = QStringLiteral("registrationType, registrationNumber, registrationDate, registrationLineNo, "
                                           "registrationPackageCount, lineInformation, closureDate, proofOfExitDate");
    // The summary entries of the linked file by declaration item (0: every item).
    QHash<int, TRegistrationInfos> entries;
    const int quantityIndex = int(cols.indexOf(QStringLiteral("quantity")));
    const int unitIndex = int(cols.indexOf(QStringLiteral("unit")));
    const int jobLineIndex = int(cols.indexOf(QStringLiteral("jobOrderLineID")));

    for (int i = 0; i < source.size(); ++i) {
        if (progress.line)
            progress.line(i);
        const SourceLine &s = source.at(i);
        // The first three values must follow the order of the leading columns in insertLine.
        QVariantList binds = {r.preDeclarationId, 0, s.expiry};
        binds += s.values;
        const int newLine = int(db.insert(insertLine, binds));
        // The database copies the rows itself; a line without registration rows simply adds none.
        db.execute(QStringLiteral("INSERT INTO VLQ_RegistrationInfo (PreDeclarationLineID, %1) SELECT %2, %1 "
                                  "FROM VLQ_RegistrationInfo WHERE PreDeclarationLineID = %3")
                       .arg(regCols)
                       .arg(newLine)
                       .arg(s.id));
        // The rest of the loop concerns the linked file only.
        if (tovanDosyaId <= 0)
            continue;
        const int item = s.kalemDigerId > 0 ? s.kalemDigerId : 0;
        // Lines that share an item share one fetch, and an empty result is kept too.
        if (!entries.contains(item)) {
            TRegistrationInfos list;
            DosyaOzetBeyanGetir(tovanDosyaId, item, list);
            entries.insert(item, list);
        }
        const QVariant quantity = s.values.at(quantityIndex);
        for (const TRegistrationInfo &e : entries.value(item)) {
            if (e.registrationType != u"AN")
                continue;
            // The search is not limited to this job-order line: a row anywhere with the same type,
            // number, line number and quantity counts as present, including one written earlier in
            // this loop.
            const int present =
                db.scalar(QStringLiteral("SELECT COUNT(*) FROM VLQ_jolRegimeSpecific WHERE registrationType = ? "
                                         "AND refRegistrationNo = ? AND refRegistrationLineNo = ? AND quantity = ?"),
                          {e.registrationType, e.registrationNumber, e.registrationLineNo, quantity})
                    .toInt();
            if (present > 0)
                continue;
            // An entry dated 5 March 2024 gives "#REFREGDATE#20240305||", one without a valid date
            // "#REFREGDATE#||".
            const QString addInfo = QStringLiteral("#REFREGDATE#")
                + (e.registrationDate.isValid() ? e.registrationDate.toString(QStringLiteral("yyyyMMdd")) : QString())
                + QStringLiteral("||");
            // The row belongs to the job-order line that source and copy share, but to the new
            // pre-declaration line. Quantity and unit come from the copied line, not from the
            // entry.
            db.insert(QStringLiteral("INSERT INTO VLQ_jolRegimeSpecific (JobOrderLineID, registrationType, refRegistrationNo, "
                                     "refRegistrationLineNo, quantity, quantitiyUoM, bwhCode, addInfo, fromCustomer, "
                                     "PreDeclarationLineID) VALUES (?, 'AN', ?, ?, ?, ?, ?, ?, 0, ?)"),
                      {s.values.at(jobLineIndex), e.registrationNumber, e.registrationLineNo, quantity,
                       s.values.at(unitIndex), bwhCode, addInfo, newLine});
        }
    }
    // Must stay after the last write, so that header, lines and their rows are committed together.
    tx.commit();
    return r;
}

} // namespace PreDeclarationCopy
