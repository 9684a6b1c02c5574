#pragma once
// The rules of the invoice windows, apart from their widgets: the presets of
// a new invoice and line, the direction rules of the invoice type, the
// captions of the windows and lists, the highlights of the header boxes,
// the colours of the line grid's master-data columns, the questions of the
// line list and the invoice context of a line window.

#include <QColor>
#include <QDate>
#include <QString>
#include <QVariantMap>
#include <optional>

class Database;

namespace InvoiceRules {

// A new invoice: dates today, not deleted, not received, "IM", by hand,
// free of charge, a new GUID, company 1402, plant 1521, operation group 4,
// the settings' bank code, no branch, ATR state 0.
QVariantMap newInvoicePresets(const QDate &today, const QString &guid, const QString &bankCode);
// A new line: the number after the highest one used, the flags "0", not deleted.
QVariantMap newLinePresets(int invoiceId, int highestUsed);
// The highest line number the invoice has ever used, deleted lines included
// (0 for none): a new line takes the next one, so that no two lines share a
// number and every look-up by number (job-order lines, the quick update's
// and the permission imports) finds one line.
int highestLineNo(Database &db, int invoiceId);

// "İthalat Faturası Girişi" / "İhracat Faturası Güncelleme".
QString caption(const QString &invoiceType, bool isNew);
// The radio item of a type: 0 "IM", 1 anything else; and back.
int typeIndex(const QString &invoiceType);
QString typeOfIndex(int index);
// The operation group a type change writes into a row in edit or insert
// state: "4" for IM, empty for EX.
QString operationGroupFor(const QString &invoiceType);
// The four export-only boxes are enabled for EX; the pallet reference never;
// the ship name only for IM.
bool exportOnlyEnabled(const QString &invoiceType);
bool shipNameEnabled(const QString &invoiceType);

// The header boxes shown in lime: an amount, weight or count of zero (or
// none), a trade country that is empty.
bool zeroHighlighted(const QVariant &value);
bool emptyHighlighted(const QVariant &value);
inline const QColor Lime{0x00, 0xFF, 0x00};

// Captions of the invoice window's record windows: direction + what + mode
// ("İthalat Muhatap Girişi", "İhracat Fatura Kalem Güncelleme").
QString listCaption(const QString &invoiceType, const QString &what, bool isNew);
// The line window in information mode: "İthalat Fatura Kalem Görme...".
QString lineViewCaption(const QString &invoiceType);

// The line list's questions: "<n> nolu Fatura Kalemini Silmek İstiyor musunuz ?"
// and "<n> nolu Fatura Kalemini Gerimi almak istiyor sunuz ?".
QString lineQuestion(const QVariant &lineNo, bool restoring);

// The colour of a master-data column against the line's value: green text
// when the master data has none, red when they differ, none when equal.
struct CellColour {
    QColor text;
    QColor background;
};
std::optional<CellColour> masterDataColour(const QString &masterValue, const QString &lineValue);
inline const QColor MasterDataBackground{192, 220, 192};

// The invoice a line window belongs to.
struct InvoiceContext {
    int invoiceId = 0;
    QString invoiceNo;
    QString invoiceType;
    bool fromCustomer = false;
    bool found = false;
};
// The invoice of a line read from the database (the line window opened by id).
InvoiceContext invoiceOfLine(int invoiceLineId);

} // namespace InvoiceRules
