#pragma once
// The quick update of one pre-declaration's lines: every line with the
// columns of its invoice line, invoice, job-order line and exporter
// declaration, edited in place inside one transaction that stays open from
// the opening to the leaving of the window, where it is committed or rolled
// back. Opening sets every line's transfer quantity to its quantity inside
// that transaction, so only a save keeps it.
//
// Each change is written at once with a statement prepared once per column.

#include <QDate>
#include <QList>
#include <QSqlQuery>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <memory>
#include <vector>

class Database;
class TransactionGuard;

class PDQuickUpdate {
public:
    // Begins the transaction and loads the lines; DbError leaves nothing open.
    PDQuickUpdate(Database &db, int preDeclarationId);
    ~PDQuickUpdate(); // rolls back a transaction still open
    PDQuickUpdate(const PDQuickUpdate &) = delete;
    PDQuickUpdate &operator=(const PDQuickUpdate &) = delete;

    // The stored columns the grid edits and the calculated ones it shows.
    static const QStringList &editableColumns();
    static const QStringList &calculatedColumns();
    static QString caption(const QString &column);

    QString regimeCode() const { return m_cpcCode; }
    int rowCount() const { return m_rowCount; }
    QVariant value(int row, const QString &column) const;
    int lineId(int row) const;
    // Reads the lines again (inside the transaction).
    void reload();

    // Writes one stored column of a line at once; false when the value did
    // not change. DbError when the statement fails.
    bool setValue(int row, const QString &column, const QVariant &value);

    // Whether something was changed (degisiklikVar).
    bool changed() const { return m_changed; }
    void setChanged() { m_changed = true; }
    bool inTransaction() const { return m_tx != nullptr; }
    void commit();
    void rollback();

    // ">": three years on, one day back (from 29 February: 28 February three
    // years on, one day back).
    static QDate proposedExpiry(const QDate &today);
    // "Geçici IM/EX Süre Sonu Kopyala": the date onto every line (filtered or
    // not) whose invoice number begins with the trimmed prefix (all lines for
    // an empty one). Returns the lines written.
    int copyExpiry(const QDate &date, const QString &prefix);
    // "Birleştirme" (true) / "Birleştir" (false) on the given rows.
    void setNoMerge(const QList<int> &rows, bool noMerge);

    // "Filtrele": each non-empty field must equal the row's column.
    struct Filter {
        QString invoiceNo, plate, hsCode, coo, itemNo, lineCode;
    };
    bool matches(int row, const Filter &filter) const;

    // Leaving the window, with its questions through the dialog port; true
    // when the window closes.
    enum class Leave { Save, Close, CloseBox };
    bool leave(Leave how);

    static const QString SaveQuestion;      // "Yapılan değişiklikler Kaydedilsin mi?"
    static const QString CloseQuestion;     // "Yapılan değişiklikler kaydedilmeden Kapatılacaktır!"
    static const QString CloseBoxQuestion;  // "Yapılan değişiklikler kaydedililecektir!"
    static const QString CopyDone;          // "Kopyalama işlemi başarı ile tamamlandı!"
    static const QString CopyFailed;        // "Kopyalama başarısız oldu, tekrar deneyiniz!"
    static const QString WrongDate;         // "Yanlış tarih girişi tekrar deneyiniz!"
    static const QString PrefixHelp;

private:
    void load();
    int columnIndex(const QString &column) const;
    QVariant *line(int row)
    {
        return m_blocks[size_t(row / LinesPerBlock)].data() + size_t(row % LinesPerBlock) * size_t(m_columns.size());
    }
    const QVariant *line(int row) const
    {
        return m_blocks[size_t(row / LinesPerBlock)].constData() + size_t(row % LinesPerBlock) * size_t(m_columns.size());
    }
    Database &m_db;
    int m_id = 0;
    QString m_cpcCode;
    std::unique_ptr<TransactionGuard> m_tx;
    QStringList m_columns;
    // Every line's values, one line after the other, a line as wide as
    // m_columns, in blocks of LinesPerBlock lines: an edit of line after line
    // then reads and writes at an even stride instead of in a list of its own
    // per line, and a block is small enough to come from the heap's reused
    // memory rather than fresh pages on every opening.
    static constexpr int LinesPerBlock = 64;
    std::vector<QList<QVariant>> m_blocks;
    int m_rowCount = 0;
    QStringList m_update; // each editable column's update, by its place
    std::vector<int> m_editColumns; // each editable column's place in a row, by its place
    std::vector<char> m_editKinds;  // what each editable column holds, by its place
    int m_idColumn = -1;
    int m_noMergeTextColumn = -1;
    QVariantList m_editValues; // setValue's values, kept between edits
    bool m_changed = false;
};
