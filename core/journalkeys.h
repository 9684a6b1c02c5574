#pragma once
// The journal's search keys: the content of every <invGUID> and <invoiceNo>
// element of a message's stored request, one VLQ_MessageKey row each. The
// message log finds messages by the prefix of a GUID or an invoice number
// through the index on these rows instead of reading every stored request; a
// job-order message carries the keys of all its invoices.
//
// A key is the text that directly follows the element's opening tag (the tag's
// name in any letter case) up to the next '<', as stored (not unescaped),
// cut to the column's width; an empty content gives no key.

#include <QList>
#include <QString>

class Database;

namespace JournalKeys {

inline constexpr const char16_t *InvGuid = u"invGUID";
inline constexpr const char16_t *InvoiceNo = u"invoiceNo";
inline constexpr int ValueWidth = 100;

struct Key {
    QString name;
    QString value;
    bool operator==(const Key &) const = default;
};

// The keys of one stored request, each name and value once, GUIDs first, each
// kind in the order of the text.
QList<Key> keysOf(const QString &xml);

// Writes the keys of one new message. Throws DbError.
void writeKeys(const Database &db, int messageId, const QString &xml);

// Writes the keys of every message of the journal that has none, reading the
// journal in pages in the order of its ids, so a large journal costs time in
// proportion to its size and memory for one page's keys. Throws DbError.
void fillKeys(const Database &db);

} // namespace JournalKeys
