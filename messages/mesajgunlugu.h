#pragma once
// The message log of the whole system and the message history of one
// invoice or job order: their statements, filters and calculated columns.

#include <QDate>
#include <QString>
#include <QVariantList>

class Dataset;
class Database;

namespace MesajGunlugu {

// The "Aksiyon" caption of the log and the history: the message window's
// captions and those of the declaration and broker-fee messages.
QString ActionCodeStr(const QString &actionCode, const QString &processType);

// The log's filters as the window holds them.
struct Filtre {
    QDate start;
    QDate end;
    int direction = 1; // 0 all, 1 "Gelen", 2 "Giden"
    int status = 0;    // 0 all, 1 successful, 2 with errors
    QString requestId;
    QString processType;
    QString actionCode;
    QString invoiceNo;
    QString invGuid;
};

struct Sorgu {
    QString sql;
    QVariantList params;
};

// The log's statement. A request id finds its messages whatever the dates,
// direction and status; the other text filters always apply. Typed texts are
// bound as parameters; the invoice-number and GUID filters match as literal
// prefixes of the element's content (no LIKE wildcards), and each code or
// number matches both as typed (Turkish upper case) and in its plain ASCII
// form, in which the stored codes, numbers and GUIDs are written.
Sorgu logSql(const Filtre &filter);

// The stored request of one message (the log does not read it with its rows).
QString messageXml(const Database &db, int messageId);

// Prepares the log's query: captions and the calculated columns "Yön",
// "Aksiyon", "Statüsü", "Mesaj Aidiyet" and "Aidiyet Anahtar".
void setupLog(Dataset &log);

// The history of one record ("INV" or "JO" with its id), oldest first.
void setupHistory(Dataset &history);
QString historySql();

// The forms of a typed code or number a stored value may match: the text as
// typed, and, when it differs, the text with the dotted capital I and the
// dotless small i written as the plain capital I.
QStringList matchForms(const QString &typed);
// The text with LIKE's wildcards and its escape character ('\') escaped.
QString likeLiteral(const QString &text);

} // namespace MesajGunlugu
