/*
 * Fills a database with a small set of records that agree with each other, using the ids returned
 * by the inserts to tie children to parents. The path runs from code tables to invoices and their
 * lines, then a job order, a pre-declaration and a declaration file, the last four built from the
 * same array of sample lines. The tables must exist beforehand. Code tables are checked one by one
 * for being empty, while everything from the invoices on depends on VLQ_Invoice being empty. Users
 * and settings are separate calls that the sample records do not make.
 */
#include "core/db/sampledata.h"

#include "core/db/database.h"
#include "core/ports/ports.h"
#include "core/settings.h"

#include <tuple>

// The password is stored exactly as passed, so the caller has to cipher it first. Each call
// inserts a row without looking for an existing logon; the key of the new row is narrowed to int
// for the caller.
int SampleData::insertUser(Database &db, const QString &logon, const QString &fullName,
                           const QString &cipheredPassword, int superUser)
{
    return int(db.insert(QStringLiteral("INSERT INTO KULLANICI (LOGONADI, ADISOYADI, SIFRE, SUPERUSER) VALUES (?, ?, ?, ?)"),
                         {logon, fullName, cipheredPassword, superUser}));
}

// Adds the default settings row through VarsayilanSabitlerEkle(), then overwrites three of its
// values with those the samples need. Only the gateway is set in k; the other members keep their
// initial values.
void SampleData::insertSettings(Database &db, const QString &gateway)
{
    KurulumDegerleri k;
    k.apiGecidi = gateway;
    if (!VarsayilanSabitlerEkle(db, k))
        return;
    // There is no WHERE, so the statement reaches every row of VLQ_SABITLER. The return above
    // keeps it from running when no defaults were added, which leaves settings already in place as
    // they were.
    db.execute(QStringLiteral("UPDATE VLQ_SABITLER SET STD_FATURADANIZINVERILENREJIMLER = '40;71;NC;', "
                              "STD_IMPORTGUMRUK = '340100', STD_PALETLOKASYONU = 'ORNEK'"));
}

// Safe order for changes here: a parent is inserted before the rows that carry its id, and new
// code tables belong above the VLQ_Invoice check, because nothing below it runs once an invoice
// exists.
void SampleData::insertSampleRecords(Database &db)
{
    if (db.scalar(QStringLiteral("SELECT COUNT(*) FROM SABITLER")).toInt() == 0)
        db.insert(QStringLiteral("INSERT INTO SABITLER (LOKASYONADI, DOMAINUSERKULLANILACAK, KILITYONETIMI) VALUES (?, ?, ?)"),
                  {QStringLiteral("MERKEZ"), 0, 1});

    // A few codes of the tables the entry windows pick from.
    const QList<std::pair<const char *, QList<std::pair<const char *, const char *>>>> codes = {
        {"ULKELER", {{"052", "TÜRKİYE"}, {"400", "AMERİKA BİRLEŞİK DEVLETLERİ"}, {"004", "ALMANYA"}}},
        {"DOVIZCINSLERI", {{"EUR", "EURO"}, {"USD", "ABD DOLARI"}, {"TRY", "TÜRK LİRASI"}}},
        {"OLCUBIRIMLERI", {{"ADT", "ADET"}, {"KG", "KİLOGRAM"}}},
        {"TESLIMSEKILLERI", {{"EXW", "İŞYERİNDE TESLİM"}, {"FCA", "TAŞIYICIYA TESLİM"}, {"CIF", "MASRAFLAR, SİGORTA VE NAVLUN"}}},
        {"ODEMESEKILLERI", {{"1", "PEŞİN ÖDEME"}, {"2", "MAL MUKABİLİ"}}},
        {"TASIMAARACLARI", {{"3", "KARAYOLU"}, {"1", "DENİZYOLU"}}},
        {"ANTREPOLAR", {{"C34000001", "ÖRNEK ANTREPO"}}},
        {"BELGEKODLARI", {{"0380", "FATURA"}, {"N380", "TİCARİ FATURA"}}},
        {"BEYANTURLERI", {{"IM", "İTHALAT"}, {"EX", "İHRACAT"}}},
        {"ALICISATICIILISKILERI", {{"6", "İLİŞKİSİZ"}, {"1", "İLİŞKİLİ"}}},
        {"VLQ_MUHATAPTURLERI", {{"SA", "SATICI"}, {"BY", "ALICI"}}},
        {"VLQ_OPERASYONGRUPLARI", {{"4", "İTHALAT"}, {"1", "İHRACAT"}}},
        {"VLQ_FIYATLANDIRMAKOSULLARI", {{"NAVL", "NAVLUN"}, {"SIGO", "SİGORTA"}}},
    };
    // Each table is judged on its own: one existing row, even with a different code, keeps all the
    // samples of that table out, while the tables after it are still filled.
    for (const auto &[table, rows] : codes) {
        // A table name cannot be a bound parameter, so it is put into the SQL text; the names come
        // only from the list above.
        const QString t = QString::fromLatin1(table);
        if (db.scalar(QStringLiteral("SELECT COUNT(*) FROM %1").arg(t)).toInt() != 0)
            continue;
        // The names hold Turkish letters outside Latin-1, so they are read as UTF-8; fromLatin1()
        // would garble them.
        for (const auto &[code, name] : rows)
            db.insert(QStringLiteral("INSERT INTO %1 (KODU, ADI, IPTAL) VALUES (?, ?, 0)").arg(t),
                      {QString::fromUtf8(code), QString::fromUtf8(name)});
    }

    // The code names the regime boxes show.
    if (db.scalar(QStringLiteral("SELECT COUNT(*) FROM REJIMKODLARI")).toInt() == 0) {
        // std::pair is spelled out because a bare nested brace list gives the loop no element type
        // to deduce. Code 4000 is the one used by the job order lines, the pre-declaration and the
        // file below.
        for (const auto &[code, name] : {std::pair{"4000", "SERBEST DOLAŞIMA GİRİŞ"},
                                         std::pair{"4071", "ANTREPODAN SERBEST DOLAŞIMA GİRİŞ"},
                                         std::pair{"7100", "ANTREPO REJİMİ"}})
            db.insert(QStringLiteral("INSERT INTO REJIMKODLARI (KODU, ADI, IPTAL) VALUES (?, ?, 0)"),
                      {QString::fromUtf8(code), QString::fromUtf8(name)});
    }

    // A few invoices, a job order and a pre-declaration of the last days, so a
    // new installation shows something in each browser. The lines carry what
    // a pre-declaration is made of, and each invoice's gross amount is the
    // sum of its lines, so both series go the whole way as they are.
    if (db.scalar(QStringLiteral("SELECT COUNT(*) FROM VLQ_Invoice")).toInt() != 0)
        return;
    // Read once for all records, so that dates counted back from it keep their distances even if
    // the run crosses midnight.
    const QDateTime now = Ports::clock().now();
    // Amounts and weights are text, so a value such as 1250.50 is bound as written and does not
    // pass through binary floating point.
    struct SampleInvoice {
        const char *guid, *no, *currency, *amount, *gWeight, *nWeight;
        int daysAgo;
        const char *billOfLading;
    };
    // The position in this array is what SampleLine::invoice refers to. The totals must follow the
    // lines: for the first invoice 1000.50 + 250.00 = 1250.50, gross weight 1450 + 42.5 = 1492.5
    // and net weight 1380 + 40 = 1420.
    const SampleInvoice invoices[] = {
        {"5F1C0A2B9D8E4F7A8B6C5D4E3F2A1B0C", "ORN-2024-0001", "EUR", "1250.50", "1492.5", "1420", 1, "34ORN001"},
        {"A7E3B1C9D2F04E6B8A5C7D9E1F3B2A40", "ORN-2024-0002", "USD", "830.00", "48", "44", 3, "34ORN002"},
    };
    // Filled in the order of invoices[], so one index serves both.
    QList<qint64> invoiceIds;
    for (const SampleInvoice &i : invoices) {
        // The same amount is bound to totAmount and grossAmount. Freight 120 and insurance 12.5
        // are not part of it; they stand only in VLQ_InvAddCosts, under document numbers such as
        // FRE-ORN-2024-0001 and INS-ORN-2024-0001.
        invoiceIds << db.insert(
            QStringLiteral("INSERT INTO VLQ_Invoice (invGUID, InvoiceNo, InvoiceDate, messageTime, InvoiceType, currency, "
                           "totAmount, grossAmount, gWeight, nWeight, incotermCode, paymentType, numberOfPackages, "
                           "billOfLading, pBFpreferredBWH, pBFtradeCountry, ATRNO, deleted) "
                           "VALUES (?, ?, ?, ?, 'IM', ?, ?, ?, ?, ?, 'FCA', '1', 2, ?, 'C34000001', 'DE', ?, 0)"),
            {QString::fromLatin1(i.guid), QString::fromLatin1(i.no), now.addDays(-i.daysAgo), now.addDays(-i.daysAgo),
             QString::fromLatin1(i.currency), QString::fromLatin1(i.amount), QString::fromLatin1(i.amount),
             QString::fromLatin1(i.gWeight), QString::fromLatin1(i.nWeight), QString::fromLatin1(i.billOfLading),
             QString(QStringLiteral("ATR-") + QString::fromLatin1(i.no))});
        // Freight and insurance with their documents.
        for (const auto &[type, amount] : {std::pair{"FREIGHT", "120"}, std::pair{"INSURANCE", "12.5"}})
            db.insert(QStringLiteral("INSERT INTO VLQ_InvAddCosts (InvoiceID, type, amount, belgeNo, belgeTarihi, deleted) "
                                     "VALUES (?, ?, ?, ?, ?, 0)"),
                      {invoiceIds.last(), QString::fromLatin1(type), QString::fromLatin1(amount),
                       QString(QString::fromLatin1(type).left(3) + u'-' + QString::fromLatin1(i.no)),
                       now.addDays(-i.daysAgo)});
    }
    // invoice is a zero-based position in invoices[], not a database id; lineNo counts from 1
    // within its invoice. The part code ties the line to VLQ_MasterData and later to KALEMDIGER.
    struct SampleLine {
        int invoice, lineNo;
        const char *part, *hsCode, *coo, *quantity, *amount, *gWeight, *nWeight, *statQuantity, *statUnit;
    };
    // Where the statistical unit is KG the statistical quantity equals the net weight (40 and 44);
    // where it is ADT it equals the quantity (1). Changing an amount or weight here also means
    // changing the invoice and file totals.
    const SampleLine sampleLines[] = {
        {0, 1, "PRC-100", "870323191000", "DE", "1", "1000.50", "1450", "1380", "1", "ADT"},
        {0, 2, "PRC-200", "840999000000", "DE", "10", "250.00", "42.5", "40", "40", "KG"},
        {1, 1, "PRC-300", "401110000000", "US", "4", "830.00", "48", "44", "44", "KG"},
    };
    // Runs parallel to sampleLines; the pre-declaration loop relies on this.
    QList<qint64> lines;
    for (const SampleLine &l : sampleLines) {
        lines << db.insert(QStringLiteral("INSERT INTO VLQ_InvoiceLine (InvoiceID, line_No, itemNo, hsCode, coo, quantity, "
                                          "unit, amount, gWeight, nWeight, statisticalQuantity, statisticalUoM, deleted) "
                                          "VALUES (?, ?, ?, ?, ?, ?, 'ADT', ?, ?, ?, ?, ?, 0)"),
                           {invoiceIds[l.invoice], l.lineNo, QString::fromLatin1(l.part), QString::fromLatin1(l.hsCode),
                            QString::fromLatin1(l.coo), QString::fromLatin1(l.quantity), QString::fromLatin1(l.amount),
                            QString::fromLatin1(l.gWeight), QString::fromLatin1(l.nWeight),
                            QString::fromLatin1(l.statQuantity), QString::fromLatin1(l.statUnit)});
    }
    // The parts' master data.
    for (const auto &[part, name, gtip, coo] :
         {std::tuple{"PRC-100", "BİNEK OTOMOBİL", "8703.23.19.10.00", "DE"},
          std::tuple{"PRC-200", "MOTOR PARÇASI", "8409.99.00.00.00", "DE"},
          std::tuple{"PRC-300", "DIŞ LASTİK", "4011.10.00.00.00", "US"}}) {
        // Master data is checked per part, so an existing row for a part is kept. Its GTIP is the
        // line's hsCode with dots: 870323191000 becomes 8703.23.19.10.00.
        if (db.scalar(QStringLiteral("SELECT COUNT(*) FROM VLQ_MasterData WHERE PARCAKODU = ?"), {QString::fromLatin1(part)})
                .toInt()
            == 0)
            db.insert(QStringLiteral("INSERT INTO VLQ_MasterData (PARCAKODU, PARCATANIMITR, GTIP, COO, IHRBEYANNO) "
                                     "VALUES (?, ?, ?, ?, ?)"),
                      {QString::fromLatin1(part), QString::fromUtf8(name), QString::fromLatin1(gtip),
                       QString::fromLatin1(coo), QString(QStringLiteral("BYN-") + QString::fromLatin1(part))});
    }
    // The job order carries every invoice line.
    const qint64 jo = db.insert(
        QStringLiteral("INSERT INTO VLQ_JobOrder (HVTJobOrderID, processType, JobOrderDate, messageTime, deleted) "
                       "VALUES (?, 'IM', ?, ?, 0)"),
        {QStringLiteral("HVT-ORN-0001"), now.addDays(-1), now.addDays(-1)});
    // Also parallel to sampleLines, so index i means the same goods in lines and in jobOrderLines.
    QList<qint64> jobOrderLines;
    // Counts across both invoices, unlike line_No: the third sample line becomes jobOrderLine 3
    // with line_No 1.
    int jobLine = 0;
    for (const SampleLine &l : sampleLines) {
        // A job order line finds its invoice line by invGUID and line_No together, not by an id,
        // so both must equal what was stored with the invoice.
        jobOrderLines << db.insert(
            QStringLiteral("INSERT INTO VLQ_JobOrderLine (JobOrderID, jobOrderLine, invGUID, line_No, quantity, cpcCode, "
                           "deleted) VALUES (?, ?, ?, ?, ?, '4000', 0)"),
            {jo, ++jobLine, QString::fromLatin1(invoices[l.invoice].guid), l.lineNo, QString::fromLatin1(l.quantity)});
    }
    // CreateTime has to be given, as the column refuses null and has no default. TovanDosyaID
    // stays null: the pre-declaration is not yet linked to the file inserted below.
    const qint64 pd = db.insert(QStringLiteral("INSERT INTO VLQ_PreDeclaration (PreDeclarationType, PreDeclarationYear, "
                                               "PreDeclarationNo, cpcCode, numberOfPackages, CreateTime) "
                                               "VALUES ('ANTREPO', ?, 1, '4000', 2, ?)"),
                                {now.date().year(), now.addDays(-1)});
    // Its lines, complete enough to be numbered: the job order's lines.
    int item = 0;
    // Goes by index because three parallel lists are read together.
    for (qsizetype i = 0; i < lines.size(); ++i) {
        const SampleLine &l = sampleLines[i];
        // Quantities, weights and codes are copied from the sample line, while the two ids record
        // which invoice line and job order line they came from. KalemSiraNo runs 1, 2, 3.
        db.insert(QStringLiteral("INSERT INTO VLQ_PreDeclarationLine (PreDeclarationID, InvoiceLineID, jobOrderLineID, "
                                 "KalemSiraNo, hsCode, quantity, unit, coo, statisticalQuantity, statisticalUom, amount, "
                                 "gWeight, nWeight) VALUES (?, ?, ?, ?, ?, ?, 'ADT', ?, ?, ?, ?, ?, ?)"),
                  {pd, lines[i], jobOrderLines[i], ++item, QString::fromLatin1(l.hsCode), QString::fromLatin1(l.quantity),
                   QString::fromLatin1(l.coo), QString::fromLatin1(l.statQuantity), QString::fromLatin1(l.statUnit),
                   QString::fromLatin1(l.amount), QString::fromLatin1(l.gWeight), QString::fromLatin1(l.nWeight)});
    }

    // One file of the declaration product, with an item for each sample
    // line, to link to a pre-declaration of these lines.
    const qint64 file = db.insert(QStringLiteral("INSERT INTO DOSYALAR (DOSYAYIL, DOSYANO, TESCILNO, TESCILTARIHI, "
                                                 "REJIMKODU, BEYANTURU, KAPADEDI, KALEMSAYISI, BRUTAGIRLIK, NETAGIRLIK) "
                                                 "VALUES (?, 1, ?, ?, '4000', 'IM', 6, 3, 1540.5, 1464)"),
                                  {now.date().year(), QStringLiteral("%1340100IM000001").arg(now.date().year() % 100, 2, 10, QChar(u'0')),
                                   now.addDays(-1)});
    // Item numbers start again at 1 for the file. The head row just inserted must agree with the
    // items: 3 items of 2 packages give 6, gross weight 1450 + 42.5 + 48 = 1540.5 and net weight
    // 1380 + 40 + 44 = 1464.
    item = 0;
    for (const SampleLine &l : sampleLines) {
        const qint64 k = db.insert(QStringLiteral("INSERT INTO KALEMLER (DOSYAID, GTIP, KALEMSIRANO, MENSEIULKEKODU, "
                                                  "BRUTAGIRLIK, NETAGIRLIK, FATURATUTARI, MIKTARISTATISTIKI, "
                                                  "OLCUBIRIMIISTATISTIKI, KAPADEDI) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, 2)"),
                                   {file, QString::fromLatin1(l.hsCode), ++item, QString::fromLatin1(l.coo),
                                    QString::fromLatin1(l.gWeight), QString::fromLatin1(l.nWeight),
                                    QString::fromLatin1(l.amount), QString::fromLatin1(l.statQuantity),
                                    QString::fromLatin1(l.statUnit)});
        // One detail row per item, so it carries the item's full amount. The pre-declaration lines
        // leave KalemDigerID null, which keeps these rows free to be linked.
        db.insert(QStringLiteral("INSERT INTO KALEMDIGER (KALEMID, STOKKODU, FATURATUTARI) VALUES (?, ?, ?)"),
                  {k, QString::fromLatin1(l.part), QString::fromLatin1(l.amount)});
    }
}
