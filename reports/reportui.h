#pragma once
// What the report windows share: the read-only striped grid, the date pair
// with its "<" reset, the size of a window limited to the work area, the
// spreadsheet export of a grid with the save dialog and the closing message,
// and the error box of a failing run.

#include "core/import/import.h"
#include "reports/reportmodel.h"

#include <QDate>
#include <QList>
#include <QObject>
#include <QString>
#include <QVariantMap>
#include <exception>
#include <functional>

class QDateEdit;
class QHBoxLayout;
class QLabel;
class QPushButton;
class QTableView;
class QToolButton;
class QWidget;

namespace ReportUi {

// A read-only grid over the model: whole-row selection, striped rows, the
// model's hidden columns hidden.
QTableView *grid(QWidget *parent, const QString &name, ReportModel *model);
// Hides the columns the model marks hidden (after the model changed columns).
void applyHidden(QTableView *view);
// Widens the columns to their captions and contents (up to a limit).
void fitColumns(QTableView *view, int maxWidth = 320);

QDateEdit *date(QWidget *parent, const QString &name, const QDate &value);
// The "<" button with its hint "Tarih aralığı düzelt".
QToolButton *resetButton(QWidget *parent, const QString &name = QStringLiteral("SpeedButton12"));
QPushButton *button(QWidget *parent, const QString &name, const QString &caption);
// "Başlangıç Tarihi" [date] "Bitiş Tarihi" [date] [<] in one row.
QHBoxLayout *dateRow(QWidget *parent, QDateEdit *start, QDateEdit *end, QToolButton *reset,
                     const QString &startCaption = QStringLiteral("Başlangıç Tarihi"),
                     const QString &endCaption = QStringLiteral("Bitiş Tarihi"));

// The size, each side limited to the screen's work area.
void sizeToWorkArea(QWidget *window, int width, int height);

// A date in the short form that file names carry (dd.MM.yyyy).
QString shortDate(const QDate &d);

// The spreadsheet export of a grid: the save dialog with its title and
// proposed name; when a name is chosen the visible columns are written as
// .xlsx, the file is opened and, with a message, "BİLGİ: Dosyanız <file>
// adıyla kaydedilmiştir." is shown. Returns the file written (empty when
// the user cancelled or writing failed, which is reported).
QString exportGrid(QTableView *grid, const QString &title, const QString &proposed,
                   const QString &filter = QStringLiteral("Excel Dosyaları (*.xlsx)"), bool message = true);

// The record navigator of an editable grid: first, prior, next, last, insert,
// delete, edit, post and cancel. insert shows a new row at the end with the
// window's presets, written only by post; cancel drops it. delete asks
// "Kayıtı silmek istiyor musunuz?". setEditing(false) leaves only the moves.
class Navigator : public QObject {
    Q_OBJECT
public:
    Navigator(QWidget *parent, QTableView *grid, ReportModel *model, QVariantMap presets = {});
    QHBoxLayout *layout() const { return m_layout; }
    void setEditing(bool editing);

private:
    void move(int row);
    QTableView *m_grid;
    ReportModel *m_model;
    QHBoxLayout *m_layout;
    QList<QToolButton *> m_editButtons;
};

// The general error box of a failing statement or file.
void reportError(const std::exception &e);

// The closing box of a list window's import: "BİLGİ: Yükleme tamamlandı.
// Eklenen: <n>, güncellenen: <n>, atlanan: <n>".
void importDone(const Import::Result &r);

} // namespace ReportUi
