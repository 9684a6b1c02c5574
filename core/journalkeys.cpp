#include "core/journalkeys.h"

#include "core/db/database.h"

#include <QSet>

namespace JournalKeys {

namespace {

const QString KeyTable = QStringLiteral("VLQ_MessageKey");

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
    QList<Key> out;
    for (const char16_t *name : {InvGuid, InvoiceNo}) {
        const QString open = u'<' + QString::fromUtf16(name) + u'>';
        QSet<QString> seen;
        qsizetype at = 0;
        while ((at = xml.indexOf(open, at, Qt::CaseInsensitive)) >= 0) {
            at += open.size();
            qsizetype end = xml.indexOf(u'<', at);
            if (end < 0)
                end = xml.size();
            const QString value = xml.mid(at, std::min<qsizetype>(end - at, ValueWidth));
            at = end;
            if (!value.isEmpty() && !seen.contains(value)) {
                seen.insert(value);
                out << Key{QString::fromUtf16(name), value};
            }
        }
    }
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
            after = row.at(0).toLongLong();
            appendKeys(int(after), row.at(1).toString(), rows);
        });
        db.insertRows(KeyTable, keyColumns(), rows);
        if (read < FillPage)
            break;
    }
}

} // namespace JournalKeys
