/*
 * Builds the statements for the line grid's detail lists, reloads the three line queries for
 * another pre-declaration and reads the linked records of the declaration product.
 * openLineQueries() takes its SQL from the two builders and works on the shared queries of DM1, so
 * it replaces whatever they held before. The three link readers follow one pattern: an id of 0 or
 * below returns notLinked() without touching the database, any other id is looked up as a single
 * row.
 */
#include "predeclarations/predeclwindowdata.h"

#include "core/calc/calctexts.h"
#include "core/datamodule.h"
#include "core/db/database.h"
#include "core/fonksiyonlar.h"

#include <QSqlQuery>

namespace PreDeclWindowData {

const QString NotLinked = QStringLiteral("Bağlanmamış");

QString invoiceLinesSql(int preDeclarationId)
{
    // IN over the lines' ids, rather than a join, keeps an invoice line single when several lines
    // point to it. deleted is also tested for NULL, because NULL <> 1 is not true in SQL and such
    // rows would drop out.
    return QStringLiteral("SELECT * FROM VLQ_InvoiceLine WITH(NOLOCK) WHERE InvoiceLineID IN (SELECT InvoiceLineID FROM "
                          "VLQ_PreDeclarationLine WITH(NOLOCK) WHERE PreDeclarationID = %1) "
                          "AND ((deleted <> 1) or (deleted is null)) ORDER BY InvoiceLineID")
        .arg(preDeclarationId);
}

QString jobOrderLinesSql(int preDeclarationId)
{
    return QStringLiteral("SELECT * FROM VLQ_JobOrderLine WITH(NOLOCK) WHERE JobOrderLineID IN (SELECT jobOrderLineID FROM "
                          "VLQ_PreDeclarationLine WITH(NOLOCK) WHERE PreDeclarationID = %1) "
                          "AND ((deleted <> 1) or (deleted is null)) ORDER BY JobOrderLineID")
        .arg(preDeclarationId);
}

void openLineQueries(int id)
{
    Dataset &lines = DM1->query(QStringLiteral("AQVLQ_PreDeclarationLine"));
    // The lines stay closed while both details are replaced, so no line cursor moves over another
    // pre-declaration's details. This query only takes a new parameter; the details get whole new
    // statements with the id written in.
    lines.close();
    lines.setParam(QStringLiteral("PreDeclarationID"), id);
    Dataset &inv = DM1->query(QStringLiteral("AQVLQ_pdInvoiceLine"));
    inv.close();
    inv.setSql(invoiceLinesSql(id));
    inv.open();
    Dataset &jol = DM1->query(QStringLiteral("AQVLQ_pdJobOrderLine"));
    jol.close();
    jol.setSql(jobOrderLinesSql(id));
    jol.open();
    lines.open();
}

namespace {
Link notLinked()
{
    Link l;
    l.number = NotLinked;
    return l;
}
} // namespace

Link file(Database &db, int dosyaId)
{
    if (dosyaId <= 0)
        return notLinked();
    Link l;
    // linked follows from the id alone: if the row is not found, the result is still linked but
    // its number is empty, not NotLinked.
    l.linked = true;
    QSqlQuery q = db.exec(QStringLiteral("SELECT DOSYAYIL,DOSYANO,TESCILNO,TESCILTARIHI,CIKISTAKIARACINKIMLIGI "
                                         "FROM DOSYALAR WITH(NOLOCK) WHERE DOSYAID = %1")
                              .arg(dosyaId));
    if (q.next()) {
        l.number = EvrakNoFormatla(q.value(0).toInt(), q.value(1).toInt());
        l.registrationNo = q.value(2).toString();
        l.date = Database::parseDateTime(q.value(3));
        l.exitVehicle = q.value(4).toString();
    }
    return l;
}

Link invoice(Database &db, int faturaId)
{
    if (faturaId <= 0)
        return notLinked();
    Link l;
    l.linked = true;
    QSqlQuery q = db.exec(QStringLiteral("SELECT FTFATURASERI,FTFATURANO,FTFATURATARIHI,EFATURATYPE,EFATURAINVOICEID "
                                         "FROM FTFATURA WITH(NOLOCK) WHERE FTFATURAID = %1")
                              .arg(faturaId));
    if (q.next()) {
        l.number = calc::tovanFaturaStr(q.value(0).toString(), q.value(1).toString(), q.value(3), q.value(4).toString());
        l.date = Database::parseDateTime(q.value(2));
    }
    return l;
}

Link receipt(Database &db, int dekontId)
{
    if (dekontId <= 0)
        return notLinked();
    Link l;
    l.linked = true;
    QSqlQuery q = db.exec(
        QStringLiteral("SELECT FTDSIRANO,FTDTARIH FROM FTDEKONT WITH(NOLOCK) WHERE FTDEKONTID = %1").arg(dekontId));
    if (q.next()) {
        l.number = q.value(0).toString();
        l.date = Database::parseDateTime(q.value(1));
    }
    return l;
}

} // namespace PreDeclWindowData
