/*
 * Extracts search keys from request XML and stores them as rows. Both ways in, writeKeys() for one
 * new message and fillKeys() for a stored journal, use keysOf() through appendKeys(), so old and
 * new messages get keys by the same rules.
 */
#include "core/journalkeys.h"

#include "core/db/database.h"

#include <QSet>

namespace JournalKeys {

namespace {

const QString KeyTable = QStringLiteral("VLQ_MessageKey");

// The order must match the values appendKeys() puts in each row.
const QStringList &keyColumns()
{
    static const QStringList columns{QStringLiteral("MessageID"), QStringLiteral("KeyName"),
                                     QStringLiteral("KeyValue")};
    return columns;
}

void appendKeys(int messageId, const QString &xml, QList<QVariantList> &rows)
{
    for (const Key &k : keysOf(xml))
        rows << QVariantList{messageId, k.name, k.value};
}

// Messages at a time read by fillKeys().
constexpr int FillPage = 1000;

} // namespace

QList<Key> keysOf(const QString &xml)
{
    // One pass over the text from tag to tag (a request can be a job order of
    // hundreds of lines): only a tag that starts with an 'i' is compared with
    // the names.
    static const QString names[] = {QString::fromUtf16(InvGuid), QString::fromUtf16(InvoiceNo)};
    constexpr int kinds = int(std::size(names));
    QList<Key> found[kinds];
    QSet<QString> seen[kinds];
    const QStringView text(xml);
    const qsizetype size = text.size();
    qsizetype at = 0;
    while ((at = text.indexOf(u'<', at)) >= 0) {
        ++at;
        // Setting bit 0x20 folds 'I' to 'i'. Closing tags start with '/' and drop out here.
        if (at >= size || (text[at].unicode() | 0x20) != u'i')
            continue;
        for (int n = 0; n < kinds; ++n) {
            const qsizetype close = at + names[n].size();
            // The '>' must follow the name directly, so a tag with attributes or a longer name
            // does not match.
            if (close >= size || text[close] != u'>'
                || text.sliced(at, names[n].size()).compare(names[n], Qt::CaseInsensitive) != 0)
                continue;
            qsizetype end = text.indexOf(u'<', close + 1);
            if (end < 0)
                end = size;
            // In "<invoiceNo>A1</invoiceNo>" at is 1, close 10 and end 13, giving two characters,
            // "A1". Cutting precedes the duplicate test, so values equal in their first 100
            // characters give one key.
            const QString value = text.sliced(close + 1, std::min<qsizetype>(end - close - 1, ValueWidth)).toString();
            if (!value.isEmpty() && !seen[n].contains(value)) {
                seen[n].insert(value);
                found[n] << Key{names[n], value};
            }
            at = end;
            break;
        }
    }
    QList<Key> out;
    for (const QList<Key> &keys : found)
        out += keys;
    return out;
}

void writeKeys(const Database &db, int messageId, const QString &xml)
{
    QList<QVariantList> rows;
    appendKeys(messageId, xml, rows);
    db.insertRows(KeyTable, keyColumns(), rows);
}

void fillKeys(const Database &db)
{
    const QString page = QStringLiteral(
        "SELECT TOP %1 M.MessageID, M.MessageXML FROM VLQ_Message AS M "
        "WHERE M.MessageID > ? AND NOT EXISTS (SELECT 1 FROM VLQ_MessageKey AS K WHERE K.MessageID = M.MessageID) "
        "ORDER BY M.MessageID")
                             .arg(FillPage);
    qint64 after = 0;
    for (;;) {
        QList<QVariantList> rows;
        int read = 0;
        db.forEach(page, Binds{after}, [&](const QVariantList &row) {
            ++read;
            // Messages without any key keep matching NOT EXISTS; moving past their ids is what
            // lets the loop end.
            after = row.at(0).toLongLong();
            appendKeys(int(after), row.at(1).toString(), rows);
        });
        db.insertRows(KeyTable, keyColumns(), rows);
        // Counts messages, not keys: 2500 candidates are read as 1000, 1000 and 500, and the short
        // page ends the loop.
        if (read < FillPage)
            break;
    }
}

} // namespace JournalKeys
