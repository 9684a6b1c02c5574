#include "core/db/sampledata.h"

#include "core/db/database.h"
#include "core/ports/ports.h"

#include <tuple>

int SampleData::insertUser(Database &db, const QString &logon, const QString &fullName,
                           const QString &cipheredPassword, int superUser)
{
    return int(db.insert(QStringLiteral("INSERT INTO KULLANICI (LOGONADI, ADISOYADI, SIFRE, SUPERUSER) VALUES (?, ?, ?, ?)"),
                         {logon, fullName, cipheredPassword, superUser}));
}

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
    for (const auto &[table, rows] : codes) {
        const QString t = QString::fromLatin1(table);
        if (db.scalar(QStringLiteral("SELECT COUNT(*) FROM %1").arg(t)).toInt() != 0)
            continue;
        for (const auto &[code, name] : rows)
            db.insert(QStringLiteral("INSERT INTO %1 (KODU, ADI, IPTAL) VALUES (?, ?, 0)").arg(t),
                      {QString::fromUtf8(code), QString::fromUtf8(name)});
    }

    // A few invoices, a job order and a pre-declaration of the last days, so a
    // new installation shows something in each browser.
    if (db.scalar(QStringLiteral("SELECT COUNT(*) FROM VLQ_Invoice")).toInt() != 0)
        return;
    const QDateTime now = Ports::clock().now();
    const qint64 inv1 = db.insert(
        QStringLiteral("INSERT INTO VLQ_Invoice (invGUID, InvoiceNo, InvoiceDate, messageTime, InvoiceType, currency, "
                       "totAmount, billOfLading, deleted) VALUES (?, ?, ?, ?, 'IM', 'EUR', 1250.50, ?, 0)"),
        {QStringLiteral("5F1C0A2B9D8E4F7A8B6C5D4E3F2A1B0C"), QStringLiteral("ORN-2024-0001"), now.addDays(-1),
         now.addDays(-1), QStringLiteral("34ORN001")});
    const qint64 inv2 = db.insert(
        QStringLiteral("INSERT INTO VLQ_Invoice (invGUID, InvoiceNo, InvoiceDate, messageTime, InvoiceType, currency, "
                       "totAmount, deleted) VALUES (?, ?, ?, ?, 'IM', 'USD', 830.00, 0)"),
        {QStringLiteral("A7E3B1C9D2F04E6B8A5C7D9E1F3B2A40"), QStringLiteral("ORN-2024-0002"), now.addDays(-3),
         now.addDays(-3)});
    QList<qint64> lines;
    for (const auto &line : {std::tuple{inv1, 1, "PRC-100", "870323191000"}, std::tuple{inv1, 2, "PRC-200", "840999000000"},
                             std::tuple{inv2, 1, "PRC-300", "401110000000"}}) {
        lines << db.insert(QStringLiteral("INSERT INTO VLQ_InvoiceLine (InvoiceID, line_No, itemNo, hsCode, quantity, unit, "
                                          "deleted) VALUES (?, ?, ?, ?, 1, 'ADT', 0)"),
                           {std::get<0>(line), std::get<1>(line), QString::fromLatin1(std::get<2>(line)),
                            QString::fromLatin1(std::get<3>(line))});
    }
    const qint64 jo = db.insert(
        QStringLiteral("INSERT INTO VLQ_JobOrder (HVTJobOrderID, processType, JobOrderDate, messageTime, deleted) "
                       "VALUES (?, 'IM', ?, ?, 0)"),
        {QStringLiteral("HVT-ORN-0001"), now.addDays(-1), now.addDays(-1)});
    const qint64 jol = db.insert(
        QStringLiteral("INSERT INTO VLQ_JobOrderLine (JobOrderID, jobOrderLine, invGUID, line_No, cpcCode, deleted) "
                       "VALUES (?, 1, ?, 1, '4000', 0)"),
        {jo, QStringLiteral("5F1C0A2B9D8E4F7A8B6C5D4E3F2A1B0C")});
    const qint64 pd = db.insert(QStringLiteral("INSERT INTO VLQ_PreDeclaration (PreDeclarationType, PreDeclarationYear, "
                                               "PreDeclarationNo, cpcCode, numberOfPackages, CreateTime) "
                                               "VALUES ('ANTREPO', ?, 1, '4000', 2, ?)"),
                                {now.date().year(), now.addDays(-1)});
    // Its lines, complete enough to be numbered: the job order's line and the other two.
    const QList<std::tuple<qint64, qint64, const char *>> pdLines = {
        {lines[0], jol, "870323191000"}, {lines[1], 0, "840999000000"}, {lines[2], 0, "401110000000"}};
    int item = 0;
    for (const auto &[line, jobOrderLine, hsCode] : pdLines) {
        db.insert(QStringLiteral("INSERT INTO VLQ_PreDeclarationLine (PreDeclarationID, InvoiceLineID, jobOrderLineID, "
                                 "KalemSiraNo, hsCode, quantity, unit, coo, statisticalQuantity, statisticalUom, amount) "
                                 "VALUES (?, ?, ?, ?, ?, 1, 'ADT', 'DE', 1, 'ADT', 100)"),
                  {pd, line, jobOrderLine, ++item, QString::fromLatin1(hsCode)});
    }
}
