#pragma once
// The lines of one invoice in the quick update window "Hızlı Güncelleme":
// a grid model over the invoice's live lines and the bulk operations on
// them (FOB and weight distribution, the weight and origin copies, basket
// weights, the spreadsheet import). Everything it writes goes into one
// transaction that it opens with start() and that ends with commit() or
// rollback() (or its destruction). Each bulk operation runs under a
// savepoint of its own: one that fails is undone alone, the lines are read
// again and the rest of the transaction stays for the user to keep or drop.
//
// Every operation shows its result through the Dialogs port with the
// window's texts; the window only refreshes after it.

#include "core/db/database.h"
#include "core/money.h"

#include <QAbstractTableModel>
#include <QDateTime>
#include <QHash>
#include <QStringList>
#include <functional>
#include <vector>

class Dataset;

class QuickUpdate : public QAbstractTableModel {
    Q_OBJECT
public:
    struct Header {
        int invoiceId = 0;
        QString invoiceNo;
        QVariant invoiceDate;
        QString invGUID;
        Money gWeight, nWeight;
        QString numberOfPackages;
        Money totAmount, grossAmount;
        QString invoiceType;
    };
    // The header of the invoice current in the given AQVLQ_Invoice row.
    static Header readHeader(const Dataset &invoice);

    // The grid's columns in their order (data and calculated fields) and the
    // fields whose values are amounts, quantities or weights.
    static const QStringList &columns();
    static bool isAmountField(const QString &field);
    static QString caption(const QString &field);

    explicit QuickUpdate(Database &db, QObject *parent = nullptr);
    ~QuickUpdate() override;

    // Opens the transaction and reads the lines. fullRights: the user may
    // change a filled origin and import part numbers and tariff codes.
    void start(const Header &header, bool fullRights);
    // Reads the lines again (inside the transaction).
    void reload();
    void commit();
    void rollback();
    bool inTransaction() const;
    // A cell edit or a bulk operation changed the lines.
    bool changed() const { return m_changed; }
    const Header &header() const { return m_header; }
    bool fullRights() const { return m_fullRights; }

    int lineCount() const { return int(m_rows.size()); }
    QVariant value(int row, const QString &field) const;
    Money money(int row, const QString &field) const { return Money::fromVariant(value(row, field)); }
    int lineId(int row) const;
    // Footer sum of a column: amount, gWeight, nWeight, statisticalQuantity.
    Money footer(const QString &field) const;
    // The line's tariff code differs from the master data's (red), or the
    // part has no master-data tariff code (green).
    bool tariffMismatch(int row) const;
    bool noMasterTariff(int row) const;
    // The origin cell may be edited: the line has none or the user has full rights.
    bool originEditable(int row) const;

    // One cell, as the grid edits it: written at once; false when refused.
    bool setCell(int row, const QString &field, const QVariant &value);

    // The bulk operations of the window's buttons.
    void distributeFob();                    // "Fatura FOB Tutarını Dağıt"
    void distributeWeights();                // "Brüt/Net Ağırlık Dağıt"
    void copyNetToGross();                   // "Net Agırlık -> Brüt Ağırlık"
    void copyGrossToNet();                   // "Brüt Ağırlık -> Net Agırlık"
    void copyGross(const QString &text);     // "Brüt Ağırlık Kopyala"
    void copyOrigin(const QString &origin);  // "Menşe Kopyala"
    void basketWeights();                    // "Sepet Ağırlık Dağıt"

    // The spreadsheet import ("Yükle") of the chosen columns.
    struct ImportFields {
        bool origin = true, gross = true, net = true;
        bool itemNo = false, hsCode = false; // only for the full-rights user
    };
    struct ImportOutcome {
        bool ok = false;
        int rowsRead = 0;
        int linesChanged = 0;
        int cellsChanged = 0;
        QStringList unmatched; // "Satır N: 123" for a line number the invoice does not have
        QString error;
    };
    using ProgressFn = std::function<void(int rowsRead)>;
    // Reads the file's active (first) sheet from firstRow and writes the
    // changed cells of the matching lines. A file that cannot be read or a
    // cell that is not a number stops it with the row named, and nothing of
    // the import is written. Shows no message (importFile() does).
    ImportOutcome importSheet(const QString &file, int firstRow, const ImportFields &fields,
                              const ProgressFn &progress = {});
    // importSheet() with the window's closing message or error.
    void importFile(const QString &file, int firstRow, const ImportFields &fields, const ProgressFn &progress = {});

    // QAbstractTableModel
    int rowCount(const QModelIndex &parent = {}) const override;
    int columnCount(const QModelIndex &parent = {}) const override;
    QVariant data(const QModelIndex &index, int role = Qt::DisplayRole) const override;
    bool setData(const QModelIndex &index, const QVariant &value, int role = Qt::EditRole) override;
    Qt::ItemFlags flags(const QModelIndex &index) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;

Q_SIGNALS:
    // After every cell edit and bulk operation (the window refreshes its highlights).
    void linesChanged();

private:
    struct Change {
        int row;
        QStringList fields;
        QVariantList values;
    };
    // Writes the changes (one UPDATE per line, only its changed columns)
    // under a savepoint and applies them to the rows. DbError when the
    // database refuses one; then nothing of them stays.
    void write(const std::vector<Change> &changes);
    void computeCalculated(int from, int to);
    int fieldColumn(const QString &field) const;
    // Runs a bulk operation: its error is shown with the failure sentence
    // and the lines are read again.
    void bulk(const QString &failure, const std::function<void()> &op);
    void finished(const QString &text);

    Database &m_db;
    Header m_header;
    bool m_fullRights = false;
    bool m_changed = false;
    bool m_ownTransaction = false;
    QStringList m_fields;                  // data fields read, InvoiceLineID first
    QHash<QString, int> m_fieldIndex;
    std::vector<QVariantList> m_rows;
    struct Calc {
        QString mdHsCode, mdCoo, mdCooName, cooName;
        bool found = false;
    };
    std::vector<Calc> m_calc;
    QHash<QString, QString> m_countries;   // ULKELER code -> name
    QHash<QStringList, QString> m_updateTexts; // a line's UPDATE by its changed columns
};
