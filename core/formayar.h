#pragma once
// Window routines shared by the record windows: the layout of grids and
// panel widths kept in an ini file of the program folder, the read-only look
// of a whole window by component-name prefix, the look of a single edit box,
// the striping of grid rows and the size limits of a window.
//
// Widgets keep the component names of the system as objectName: "DBEdit3",
// "BitBtn1", "DBGrid1", "cxDBNavigator1", ... Grids are QTableViews; panels
// are plain containers (QWidget or QFrame).

#include <QColor>
#include <QRect>
#include <QString>
#include <QStyledItemDelegate>

class QHeaderView;
class QLineEdit;
class QWidget;

// The layout file: AppPath + executable base name + suffix + ".ini".
QString FormAyarDosyasi(const QString &suffix);
// Layout operation on a grid or panel: 3 record the design layout (only into
// an existing section that has none yet), 4 save the current layout, 5
// restore the design layout, 6 restore the saved layout; other modes and
// other controls are left alone. The section is the objectName of the
// control's window.
void FormAyarIslem(const QString &suffix, QWidget *control, int mode);
// The width of a grid column, or for a hidden one the width it gets when it
// is shown again.
int KolonGenisligi(QHeaderView *header, int logical);
// Gives a grid column a saved width. A width below 1 is no width (a hidden
// column reads as 0 wide) and leaves the column as it is.
void KolonGenisligiVer(QHeaderView *header, int logical, int width);

// Read-only mode for every child of the window whose name is not in the
// ";"-terminated keep list (names compared without regard to case).
void FormSadeceOku(QWidget *window, const QString &keepList);
// The editable or read-only look of a data-bound edit box.
void DBEditDuzenlenebilir(QLineEdit *edit, bool editable);

// Colours of the system (the class library's named colours).
namespace FormRenk {
inline const QColor InfoBk{0xFF, 0xFF, 0xE1};   // clInfoBk
inline const QColor Maroon{0x80, 0x00, 0x00};   // $000080
inline const QColor Selected{0xA6, 0xCA, 0xF0}; // $F0CAA6
inline const QColor OddRow{0xFA, 0xF0, 0xE6};   // $E6F0FA
inline const QColor EvenRow{0xFF, 0xF8, 0xDC};  // $DCF8FF
}

// Brush colour of a grid cell: the selection colour when selected or
// focused, else by the 1-based record number (odd or even).
QColor DBGridSatirRengi(int recordNumber, bool selectedOrFocused);
// Draws grid cells striped by DBGridSatirRengi (black text on selected rows).
class DBGridSatirBoya : public QStyledItemDelegate {
public:
    using QStyledItemDelegate::QStyledItemDelegate;
    void paint(QPainter *painter, const QStyleOptionViewItem &option, const QModelIndex &index) const override;
};

// The value, or 99 % of the work area's height (98 % of its width) when it is not below that.
int YukseklikSinirla(int height, const QRect &workArea);
int GenislikSinirla(int width, const QRect &workArea);
