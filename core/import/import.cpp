#include "core/import/import.h"

#include "core/db/schema.h"
#include "core/db/sqlitebind.h"
#include "core/fonksiyonlar_db.h"
#include "core/import/textreader.h"
#include "core/records/rules.h"
#include "core/turkish.h"

#include <QHash>
#include <QSqlError>
#include <QSqlQuery>
#include <deque>
#include <map>
#include <memory>
#include <optional>
#include <sqlite3.h>

namespace Import {

namespace {

const QString NothingChanged = QStringLiteral("\n\nYükleme iptal edildi; hiçbir kayıt değiştirilmedi.");

QString sqlErrorText(const QSqlError &e)
{
    QString t = e.databaseText().trimmed();
    const QString d = e.driverText().trimmed();
    if (t.isEmpty())
        t = d;
    return t.isEmpty() ? QStringLiteral("Bilinmeyen veritabanı hatası") : t;
}

void requireName(const QString &name)
{
    if (!SqlAdiGecerli(name))
        throw ImportError(QStringLiteral("HATA: Geçersiz alan adı: %1").arg(name));
}

struct ImportStatementFinalizer {
    void operator()(sqlite3_stmt *st) const { sqlite3_finalize(st); }
};
using ImportStatement = std::unique_ptr<sqlite3_stmt, ImportStatementFinalizer>;

// The statements of one map, prepared once per set of written columns. On
// the embedded database they are stepped through the library itself (the
// driver's binding looks each value's mark up by a generated name, which
// was most of a large file's import); errors give the library's text as
// the driver did.
class Writer {
public:
    Writer(Database &db, const ColumnMap &map, QList<int> keys)
        : m_db(db), m_map(map), m_keys(std::move(keys)), m_raw(db.isSqlite() ? db.sqliteHandle() : nullptr)
    {
        requireName(map.table);
        for (const Column &c : map.columns)
            requireName(c.field);
        for (const Stamp &s : map.stamps)
            requireName(s.field);
        if (!map.firstBy.isEmpty())
            requireName(map.firstBy);
    }

    // values: one per column, used where mask has '1'. Returns false when
    // no row has the key.
    bool update(const QVariantList &values, const QByteArray &mask)
    {
        if (m_raw) {
            sqlite3_stmt *st = rawStatement(m_rawUpdates, mask, true);
            int at = 0;
            for (int c = 0; c < m_map.columns.size(); ++c) {
                if (!m_keys.contains(c) && mask[c] == '1' && !bind(st, ++at, values[c]))
                    return raiseBindError(st);
            }
            for (const Stamp &s : m_map.stamps) {
                if (s.when != Stamp::When::OnInsert && !bind(st, ++at, s.value))
                    return raiseBindError(st);
            }
            for (int k : m_keys) {
                if (!bind(st, ++at, values[k], false))
                    return raiseBindError(st);
            }
            if (!step(st))
                throw DbError(m_lastError);
            return sqlite3_changes(m_raw) > 0;
        }
        QSqlQuery &q = statement(m_updates, mask, true);
        int i = 0;
        for (int c = 0; c < m_map.columns.size(); ++c) {
            if (!m_keys.contains(c) && mask[c] == '1')
                q.bindValue(i++, m_db.bindValue(values[c]));
        }
        for (const Stamp &s : m_map.stamps) {
            if (s.when != Stamp::When::OnInsert)
                q.bindValue(i++, m_db.bindValue(s.value));
        }
        for (int k : m_keys)
            q.bindValue(i++, values[k]);
        exec(q);
        return q.numRowsAffected() > 0;
    }

    void insert(const QVariantList &values, const QByteArray &mask)
    {
        if (!tryInsert(values, mask))
            throw DbError(m_lastError);
    }

    // An insert that may fail (a key that is there already): false, and
    // the statement alone is undone.
    bool tryInsert(const QVariantList &values, const QByteArray &mask)
    {
        if (m_raw) {
            sqlite3_stmt *st = rawStatement(m_rawInserts, mask, false);
            int at = 0;
            for (int c = 0; c < m_map.columns.size(); ++c) {
                if (mask[c] == '1' && !bind(st, ++at, values[c]))
                    return bindFailed(st);
            }
            for (const Stamp &s : m_map.stamps) {
                if (!bind(st, ++at, s.value))
                    return bindFailed(st);
            }
            return step(st);
        }
        QSqlQuery &q = statement(m_inserts, mask, false);
        int i = 0;
        for (int c = 0; c < m_map.columns.size(); ++c) {
            if (mask[c] == '1')
                q.bindValue(i++, m_db.bindValue(values[c]));
        }
        for (const Stamp &s : m_map.stamps)
            q.bindValue(i++, m_db.bindValue(s.value));
        if (q.exec())
            return true;
        m_lastError = sqlErrorText(q.lastError());
        return false;
    }
    QString lastError() const { return m_lastError; }

    // Whether a row has the key (a cheaper test than an update of every
    // column when most rows are new).
    bool exists(const QVariantList &values)
    {
        if (m_raw) {
            if (!m_rawExists)
                m_rawExists = prepareRaw(QStringLiteral("SELECT 1 FROM %1 WHERE %2").arg(m_map.table, keyCondition()));
            int at = 0;
            for (int k : m_keys) {
                if (!bind(m_rawExists.get(), ++at, values[k], false))
                    return raiseBindError(m_rawExists.get());
            }
            bool found = false;
            if (!step(m_rawExists.get(), &found))
                throw DbError(m_lastError);
            return found;
        }
        if (!m_exists) {
            m_exists.emplace(m_db.handle());
            m_exists->setForwardOnly(true);
            const QString sql = QStringLiteral("SELECT 1 FROM %1 WHERE %2").arg(m_map.table, keyCondition());
            if (!m_exists->prepare(m_db.adapt(sql)))
                throw DbError(sqlErrorText(m_exists->lastError()) + u'\n' + sql);
        }
        for (int i = 0; i < m_keys.size(); ++i)
            m_exists->bindValue(i, values[m_keys[i]]);
        exec(*m_exists);
        const bool found = m_exists->next();
        m_exists->finish();
        return found;
    }

    // Frees the prepared statements (before the transaction ends).
    void finish()
    {
        m_updates.clear();
        m_inserts.clear();
        m_exists.reset();
        m_rawUpdates.clear();
        m_rawInserts.clear();
        m_rawExists.reset();
    }

    int deleteAll()
    {
        QSqlQuery q(m_db.handle());
        if (!q.exec(m_db.adapt(QStringLiteral("DELETE FROM ") + m_map.table)))
            throw DbError(sqlErrorText(q.lastError()));
        return q.numRowsAffected();
    }

private:
    void exec(QSqlQuery &q)
    {
        if (!q.exec())
            throw DbError(sqlErrorText(q.lastError()));
    }

    QString libraryError() const
    {
        const QString t = QString(reinterpret_cast<const QChar *>(sqlite3_errmsg16(m_raw))).trimmed();
        return t.isEmpty() ? QStringLiteral("Bilinmeyen veritabanı hatası") : t;
    }

    // Binds a column's or stamp's value as the connection binds it (keys:
    // as they are, convert false). The values that the connection passes
    // unchanged are bound where they are; the others (dates) are converted
    // into m_converted, which keeps them until the statement has run.
    // Texts are bound as UTF-8, which the library stores without
    // converting them itself (see bindTexts).
    bool bind(sqlite3_stmt *st, int at, const QVariant &v, bool convert = true)
    {
        const QVariant *value = &v;
        switch (v.typeId()) {
        case QMetaType::QString:
        case QMetaType::Double:
        case QMetaType::Int:
        case QMetaType::LongLong:
        case QMetaType::Bool:
            break;
        default:
            if (convert) {
                m_converted.push_back(m_db.bindValue(v));
                value = &m_converted.back();
            }
            break;
        }
        if (value->typeId() == QMetaType::QString && !SqliteBind::isDriverNull(*value)
            && appendUtf8(*static_cast<const QString *>(value->constData()), at))
            return true;
        return SqliteBind::bindAsDriver(st, at, *value) == SQLITE_OK;
    }

    // Adds a text's UTF-8 form to m_utf8 for the mark at. False for a text
    // with a character outside the basic plane or a broken pair, which is
    // bound as it is (the library converts it as it always did).
    bool appendUtf8(const QString &t, int at)
    {
        const qsizetype from = m_utf8.size();
        if (!SqliteBind::appendUtf8(m_utf8, t))
            return false;
        m_texts.push_back({at, from, m_utf8.size() - from});
        return true;
    }

    // Binds the texts gathered by bind(), now that m_utf8 holds them all.
    bool bindTexts(sqlite3_stmt *st)
    {
        for (const Utf8Text &t : m_texts) {
            if (sqlite3_bind_text(st, t.at, m_utf8.constData() + t.offset, int(t.size), SQLITE_STATIC) != SQLITE_OK)
                return false;
        }
        return true;
    }

    void clearBound()
    {
        m_converted.clear();
        m_utf8.resize(0);
        m_texts.clear();
    }

    // A value that could not be bound: false with the library's text.
    bool bindFailed(sqlite3_stmt *st)
    {
        m_lastError = libraryError();
        sqlite3_reset(st);
        sqlite3_clear_bindings(st);
        clearBound();
        return false;
    }
    // The same, raised (the caller cannot go on).
    bool raiseBindError(sqlite3_stmt *st)
    {
        bindFailed(st);
        throw DbError(m_lastError);
    }

    // Runs the bound statement to its first row or its end; found tells
    // whether there was a row. False with the library's text in
    // m_lastError when it fails; the statement is left reset either way.
    bool step(sqlite3_stmt *st, bool *found = nullptr)
    {
        if (!bindTexts(st))
            return bindFailed(st);
        const int rc = sqlite3_step(st);
        const bool ok = rc == SQLITE_ROW || rc == SQLITE_DONE;
        if (!ok)
            m_lastError = libraryError();
        if (found)
            *found = rc == SQLITE_ROW;
        // Every mark is bound again before the next run.
        sqlite3_reset(st);
        clearBound();
        return ok;
    }

    ImportStatement prepareRaw(const QString &sql)
    {
        const QString adapted = m_db.adapt(sql);
        sqlite3_stmt *st = nullptr;
        if (sqlite3_prepare16_v2(m_raw, adapted.utf16(), int(adapted.size()) * int(sizeof(QChar)), &st, nullptr)
                != SQLITE_OK
            || !st) {
            sqlite3_finalize(st);
            throw DbError(libraryError() + u'\n' + sql);
        }
        return ImportStatement(st);
    }

    sqlite3_stmt *rawStatement(std::map<QByteArray, ImportStatement> &cache, const QByteArray &mask, bool update)
    {
        auto it = cache.find(mask);
        if (it == cache.end())
            it = cache.emplace(mask, prepareRaw(update ? updateSql(mask) : insertSql(mask))).first;
        return it->second.get();
    }

    QSqlQuery &statement(QHash<QByteArray, QSqlQuery> &cache, const QByteArray &mask, bool update)
    {
        auto it = cache.find(mask);
        if (it != cache.end())
            return *it;
        const QString sql = update ? updateSql(mask) : insertSql(mask);
        QSqlQuery q(m_db.handle());
        q.setForwardOnly(true);
        if (!q.prepare(m_db.adapt(sql)))
            throw DbError(sqlErrorText(q.lastError()) + u'\n' + sql);
        return *cache.insert(mask, q);
    }

    QString updateSql(const QByteArray &mask) const
    {
        QStringList sets;
        for (int c = 0; c < m_map.columns.size(); ++c) {
            if (!m_keys.contains(c) && mask[c] == '1')
                sets << m_map.columns[c].field + QStringLiteral(" = ?");
        }
        for (const Stamp &s : m_map.stamps) {
            if (s.when == Stamp::When::Always)
                sets << s.field + QStringLiteral(" = ?");
            else if (s.when == Stamp::When::WhenEmpty)
                sets << QStringLiteral("%1 = CASE WHEN %1 IS NULL OR %1 = '' THEN ? ELSE %1 END").arg(s.field);
        }
        // An update that changes nothing still has to tell whether the row exists.
        const QString key = m_map.columns[m_keys.first()].field;
        if (sets.isEmpty())
            sets << key + QStringLiteral(" = ") + key;
        QString where = keyCondition();
        if (!m_map.firstBy.isEmpty())
            where = QStringLiteral("%1 = (SELECT MIN(%1) FROM %2 WHERE %3)").arg(m_map.firstBy, m_map.table, where);
        return QStringLiteral("UPDATE %1 SET %2 WHERE %3").arg(m_map.table, sets.join(u", "), where);
    }

    QString insertSql(const QByteArray &mask) const
    {
        QStringList names;
        for (int c = 0; c < m_map.columns.size(); ++c) {
            if (mask[c] == '1')
                names << m_map.columns[c].field;
        }
        for (const Stamp &s : m_map.stamps)
            names << s.field;
        QStringList marks;
        for (int i = 0; i < names.size(); ++i)
            marks << QStringLiteral("?");
        return QStringLiteral("INSERT INTO %1 (%2) VALUES (%3)").arg(m_map.table, names.join(u", "), marks.join(u", "));
    }

    // "k1 = ? AND k2 = ?" over the key columns.
    QString keyCondition() const
    {
        QStringList parts;
        for (int k : m_keys)
            parts << m_map.columns[k].field + QStringLiteral(" = ?");
        return parts.join(QStringLiteral(" AND "));
    }

    Database &m_db;
    const ColumnMap &m_map;
    QList<int> m_keys;
    QHash<QByteArray, QSqlQuery> m_updates, m_inserts;
    std::optional<QSqlQuery> m_exists;
    sqlite3 *m_raw = nullptr;
    std::map<QByteArray, ImportStatement> m_rawUpdates, m_rawInserts;
    ImportStatement m_rawExists;
    // The statement being bound: its converted values and its texts.
    std::deque<QVariant> m_converted;
    struct Utf8Text {
        int at;
        qsizetype offset, size;
    };
    QByteArray m_utf8;
    std::vector<Utf8Text> m_texts;
    QString m_lastError;
};

enum class Parsed { Value, Keep, Refuse, Stop };

// The row's cell, or a null text for a cell the row does not have.
const QString &cellText(const SheetRow &row, int cell)
{
    static const QString missing;
    return cell >= 0 && cell < row.cells.size() ? row.cells[cell] : missing;
}

// Whether a text is empty or only blanks (as its trimmed() would be empty).
bool isBlankCell(const QString &t)
{
    for (QChar c : t) {
        if (!c.isSpace())
            return false;
    }
    return true;
}

} // namespace

void TextSource::read(int firstRow, const std::function<bool(const SheetRow &)> &sink)
{
    TextReader::read(
        m_file,
        [&](int number, const QString &line) {
            if (number == 1 && m_header && !m_header(TextReader::split(line, m_sep, m_terminated)))
                throw std::runtime_error(QStringLiteral("HATA: Dosyanın ilk satırı beklenen başlık satırı değil "
                                                        "(%1).\nİlk satır: \"%2\"")
                                             .arg(m_expected, line.left(80))
                                             .toStdString());
            if (number < firstRow)
                return true;
            SheetRow row;
            row.number = number;
            row.cells = TextReader::split(line, m_sep, m_terminated);
            return sink(row);
        },
        [this](qint64 done, qint64 total) {
            m_done = done;
            m_total = total;
        });
}

void SheetSource::read(int firstRow, const std::function<bool(const SheetRow &)> &sink)
{
    SpreadsheetReader::read(m_file, firstRow, sink, m_sheet);
}

void RowsSource::read(int firstRow, const std::function<bool(const SheetRow &)> &sink)
{
    for (const SheetRow &r : std::as_const(m_rows)) {
        if (r.number >= firstRow && !sink(r))
            return;
    }
}

Result run(Database &db, const ColumnMap &map, Source &source, const Options &options, const ProgressFn &progress)
{
    QList<int> keyIndexes;
    QList<int> cells;
    int next = 0;
    for (int c = 0; c < map.columns.size(); ++c) {
        const Column &col = map.columns[c];
        if (col.kind == Kind::Key)
            keyIndexes << c;
        const int cell = col.source >= 0 ? col.source : next;
        cells << cell;
        next = cell + 1;
    }
    if (keyIndexes.isEmpty())
        throw ImportError(QStringLiteral("HATA: Yükleme tanımında anahtar alan yok."));
    // The sizes of the text columns: SQLite stores a longer text whole and
    // SQL Server refuses it, so a longer value is refused here with its row.
    QList<int> maxLengths;
    const Schema::Table *table = Schema::findTable(map.table);
    for (const Column &col : map.columns) {
        int max = col.maxLength;
        if (max <= 0 && table && (col.kind == Kind::Key || col.kind == Kind::Text)) {
            const Schema::Column *declared = table->column(col.field);
            if (declared && declared->isVarchar())
                max = declared->size;
        }
        maxLengths << max;
    }

    Result result;
    TransactionGuard transaction(db);
    // Declared after the guard: its statements are finished before a rollback.
    Writer writer(db, map, keyIndexes);
    const int n = int(map.columns.size());
    QVariantList values;
    values.resize(n);
    QByteArray mask(n, '0');
    int rowsRead = 0;
    int emptyRun = 0;
    bool started = false;
    int currentRow = 0;
    bool lastAdded = false;

    // Parses one cell; on Value the value is in out.
    auto parse = [&](const Column &col, int max, const QString &raw, QVariant &out, QString &why) -> Parsed {
        auto bad = [&](const QString &what) {
            why = QStringLiteral("\"%1\" alanının değeri okunamadı: \"%2\"").arg(col.label.isEmpty() ? col.field : col.label, what);
            switch (col.onInvalid) {
            case OnInvalid::KeepStored: return Parsed::Keep;
            case OnInvalid::SetNull:
                out = QVariant(QMetaType(col.kind == Kind::Date ? QMetaType::QDate : QMetaType::Double));
                return Parsed::Value;
            case OnInvalid::RefuseRow: return Parsed::Refuse;
            case OnInvalid::StopImport: return Parsed::Stop;
            }
            return Parsed::Keep;
        };
        switch (col.kind) {
        case Kind::Key:
        case Kind::Text: {
            // A missing cell is an empty text, never NULL.
            QString t = col.trim ? raw.trimmed() : raw;
            if (t.isNull())
                t = QStringLiteral("");
            if (col.transform)
                t = col.transform(t);
            if (max > 0 && t.size() > max) {
                why = QStringLiteral("\"%1\" alanının değeri en çok %2 karakter olabilir, dosyadaki %3 karakter.")
                          .arg(col.label.isEmpty() ? col.field : col.label)
                          .arg(max)
                          .arg(t.size());
                return Parsed::Refuse;
            }
            out = QVariant(std::move(t));
            return Parsed::Value;
        }
        case Kind::Flag:
            out = isBlankCell(raw) ? QStringLiteral("") : QStringLiteral("X");
            return Parsed::Value;
        case Kind::Number: {
            QString t = raw.trimmed();
            if (t.isEmpty()) {
                if (col.blank.isNull())
                    return Parsed::Keep;
                t = col.blank;
            }
            bool ok = false;
            const double v = TrFormat::parseNumber(t, &ok);
            if (!ok)
                return bad(raw);
            out = v;
            return Parsed::Value;
        }
        case Kind::Date: {
            if (isBlankCell(raw)) {
                if (col.blankKeeps)
                    return Parsed::Keep;
                out = QVariant(QMetaType(QMetaType::QDate));
                return Parsed::Value;
            }
            const QDate d = MetindenGun(raw.trimmed());
            if (!d.isValid())
                return bad(raw);
            out = d;
            return Parsed::Value;
        }
        }
        return Parsed::Keep;
    };

    auto report = [&] {
        if (progress)
            progress(Progress{rowsRead, source.done(), source.total()});
    };

    auto onRow = [&](const SheetRow &row) -> bool {
        currentRow = row.number;
        if (!started) {
            started = true;
            if (options.deleteFirst)
                result.deleted = writer.deleteAll();
        }
        ++rowsRead;
        if (options.progressEvery > 0 && rowsRead % options.progressEvery == 0)
            report();
        if (row.isEmpty()) {
            ++result.emptyRows;
            ++emptyRun;
            return options.emptyRunLimit <= 0 || emptyRun < options.emptyRunLimit;
        }
        emptyRun = 0;
        if (map.accept && !map.accept(row)) {
            ++result.skipped;
            return true;
        }
        QString why;
        for (int c = 0; c < n; ++c) {
            const Column &col = map.columns[c];
            // A column left unwritten (mask '0') keeps whatever it held.
            const Parsed p = parse(col, maxLengths[c], cellText(row, cells[c]), values[c], why);
            switch (p) {
            case Parsed::Value: mask[c] = '1'; break;
            case Parsed::Keep: mask[c] = '0'; break;
            case Parsed::Refuse:
                result.refused << RowMessage{row.number, why};
                return true;
            case Parsed::Stop:
                throw ImportError(QStringLiteral("HATA: Dosyanın %1. satırında %2").arg(row.number).arg(why)
                                  + NothingChanged);
            }
        }
        QString key;
        bool blankKey = true;
        for (int k : keyIndexes) {
            const QString part = values[k].toString();
            if (!isBlankCell(part))
                blankKey = false;
            if (k != keyIndexes.first())
                key += u' ';
            key += part;
        }
        if (blankKey) {
            ++result.skipped;
            return true;
        }
        // After a new row the next one is likely new too: a unique key is
        // inserted at once (and updated when the insert finds it there), a
        // key that may stand twice is asked for first.
        bool updated = false;
        if (map.insertMissing && lastAdded && map.firstBy.isEmpty()) {
            if (!writer.tryInsert(values, mask)) {
                if (!writer.exists(values) || !writer.update(values, mask))
                    throw DbError(writer.lastError());
                updated = true;
            }
            if (updated)
                ++result.updated;
            else
                ++result.added;
        } else {
            if (map.insertMissing && lastAdded)
                updated = writer.exists(values) && writer.update(values, mask);
            else
                updated = writer.update(values, mask);
            if (updated) {
                ++result.updated;
            } else if (map.insertMissing) {
                writer.insert(values, mask);
                ++result.added;
            } else {
                ++result.skipped;
                return true;
            }
        }
        lastAdded = !updated;
        if (map.note) {
            const QString text = map.note(row, key);
            if (!text.isEmpty())
                result.notes << RowMessage{row.number, text};
        }
        return true;
    };

    try {
        source.read(std::max(options.firstRow, 1), onRow);
    } catch (const ImportError &) {
        throw;
    } catch (const DbError &e) {
        throw ImportError(QStringLiteral("HATA: Dosyanın %1. satırı kaydedilemedi:\n%2").arg(currentRow).arg(e.text())
                          + NothingChanged);
    } catch (const SpreadsheetError &e) {
        throw ImportError(e.text() + NothingChanged);
    } catch (const std::exception &e) {
        throw ImportError(QString::fromUtf8(e.what()) + NothingChanged);
    }
    writer.finish();
    try {
        transaction.commit();
    } catch (const DbError &e) {
        throw ImportError(QStringLiteral("HATA: Yükleme kaydedilemedi:\n") + e.text() + NothingChanged);
    }
    report();
    return result;
}

QString describe(const QList<RowMessage> &messages, int maxLines)
{
    QStringList lines;
    for (int i = 0; i < messages.size() && i < maxLines; ++i)
        lines << QStringLiteral("Satır %1: %2").arg(messages[i].row).arg(messages[i].text);
    if (messages.size() > maxLines)
        lines << QStringLiteral("... ve %1 satır daha").arg(messages.size() - maxLines);
    return lines.join(u'\n');
}

} // namespace Import
