#pragma once
// The copy of one invoice's header fields, partners and additional costs to
// other invoices ("Alanların Kopyalanması"). The source is read once when
// the user chooses it; the copy writes every target in one transaction, so
// a value that does not convert or a refused row leaves all targets as they
// were. Partners and costs are added to a target only when an identical row
// that is not deleted is not there yet.

#include "core/db/database.h"
#include "core/money.h"

#include <QDateTime>
#include <QList>
#include <QString>
#include <QStringList>
#include <QVariantMap>

namespace FieldCopy {

enum class Kind { Text, Date, Integer, Amount, Choice };

struct Field {
    QString caption;   // the tick box's caption
    QString column;    // the VLQ_Invoice column
    Kind kind = Kind::Text;
    QString nameTable; // the code table whose name is shown beside it
};
// The copyable fields in the window's order.
const QList<Field> &fields();
// The nine partner columns compared and copied.
const QStringList &partnerColumns();

struct Cost {
    QString type;
    Money amount;
    QString belgeNo;
    QDateTime belgeTarihi; // invalid when not set
};

struct Source {
    int invoiceId = 0;
    QVariantMap values; // column -> stored value, for every field of fields()
    QList<Cost> costs, insurance, freight;
    QList<QStringList> partners; // values in partnerColumns() order
};
// The invoice's fields and its rows that are not deleted.
Source readSource(Database &db, int invoiceId);

// The window's lists: the chosen invoices that are not deleted, by id; and
// the costs (with their type's name) and partners (with their kind's name)
// of one invoice that are not deleted.
QString invoiceListSql(const QList<int> &invoiceIds);
QString costListSql(int invoiceId);
QString partnerListSql(int invoiceId);

struct Options {
    QStringList columns; // the ticked fields
    bool partners = false;
    bool allCosts = false; // "Tümü"; otherwise "Navlun" and "Sigorta" by their ticks
    bool freight = false;
    bool insurance = false;
};

// Copies to every target but the source; returns the number of targets
// written. DbError (nothing written) when a value does not convert or the
// database refuses a row.
int copy(Database &db, const Source &source, const QList<int> &targets, const Options &options);

} // namespace FieldCopy
