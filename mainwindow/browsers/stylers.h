#pragma once
// Row colouring and fonts of the browsers' grids, as pure functions of the
// row's values. The grid's delegate asks these for every cell.

#include <QColor>
#include <QDate>
#include <QDateTime>
#include <QPalette>
#include <QSet>
#include <QString>
#include <optional>

struct CellStyle {
    std::optional<QColor> background;
    std::optional<QColor> foreground;
    bool bold = false;
    bool italic = false;
    bool operator==(const CellStyle &o) const
    {
        return background == o.background && foreground == o.foreground && bold == o.bold && italic == o.italic;
    }
};

// The system colours the greyed and info styles use.
struct SystemColours {
    QColor menu = QColor(0xF0, 0xF0, 0xF0);
    QColor scrollBar = QColor(0xC8, 0xC8, 0xC8);
    QColor windowText = Qt::black;
    QColor infoBackground = QColor(0xFF, 0xFF, 0xE1);
};

namespace Styles {
extern const QColor Maroon, Red, Fuchsia, Yellow, Silver, Grey, Green;

// Whether an arrival counts as recent: choice 0 "1 Gün", 1 "3 Gün", 2 "7 Gün".
bool isRecent(const QDateTime &messageTime, const QDate &today, int choice);

struct InvoiceRow {
    QDateTime messageTime;
    bool deleted = false;
};
CellStyle invoice(const InvoiceRow &row, bool selected, const QDate &today, int recentChoice,
                  const SystemColours &sys = {});

struct InvoiceLineRow {
    QString itemNo;
    bool deleted = false;
};
CellStyle invoiceLine(const InvoiceLineRow &row, const QSet<QString> &itemMemo, const SystemColours &sys = {});

struct JobOrderRow {
    QDateTime messageTime;
    bool deleted = false;
    QVariant rdcStatus;  // rdc_statuStr
    QVariant declStatus; // decl_statuStr
    bool processCompleted = false;
};
CellStyle jobOrder(const JobOrderRow &row, bool selected, const QDate &today, int recentChoice,
                   const SystemColours &sys = {});

struct JobOrderLineRow {
    bool deleted = false;
    QString itemNo;   // itemNoStr
    QString iprLine;  // IPRLine
    QString hsCode;   // hvthsCodeStr
};
// The memo sets as typed; dots are removed here where the rule compares without them.
struct JobOrderLineMarks {
    QSet<QString> itemNos;
    QSet<QString> iprLines;
    QSet<QString> tariffs;
};
CellStyle jobOrderLine(const JobOrderLineRow &row, const JobOrderLineMarks &marks, const SystemColours &sys = {});

struct PreDeclarationRow {
    QString stepR;        // StepRstr
    QString missingPack;  // EksikPaketSrt
    bool cancelled = false; // DCIleCikarildi
};
CellStyle preDeclaration(const PreDeclarationRow &row, bool selected, const SystemColours &sys = {});

// How a cell is drawn from its row's style: rows without a background of
// their own are striped; a selected row shows the selection mixed with its
// rule's background, so the rule stays visible, and its text keeps the
// rule's colour where it can be read on that mixture, else black or white.
struct CellPaint {
    QColor background;
    QColor text;
    bool bold = false;
    bool italic = false;
};
CellPaint paint(const CellStyle &style, int row, bool selected, const QPalette &palette);
// WCAG contrast ratio of two colours (1 to 21).
double contrast(const QColor &a, const QColor &b);
}
