/*
 * Paints a table view's shown columns page by page with QPainter. The columns are first gathered
 * in their on-screen order and measured over every row. One factor then narrows them to the page,
 * and the fixed row height gives the number of pages before painting starts. The view supplies
 * only the order and visibility of the columns; texts, alignment and row colours come from its
 * model.
 */
#include "reports/gridpdf.h"

#include <QAbstractItemModel>
#include <QFile>
#include <QHeaderView>
#include <QPageLayout>
#include <QPageSize>
#include <QPainter>
#include <QPdfWriter>
#include <QTableView>
#include <stdexcept>

namespace {
constexpr double MarginMm = 12.7;
constexpr double HeaderFooterMm = 6.35;
} // namespace

void writeGridPdf(const QString &file, const QTableView &grid, const GridPdfOptions &o)
{
    const QAbstractItemModel *m = grid.model();
    QList<int> cols;
    for (int v = 0; m && v < m->columnCount(); ++v) {
        // Walks the columns by their place on screen and turns each into its model index, so
        // columns the user has moved print where they are seen.
        const int logical = grid.horizontalHeader()->logicalIndex(v);
        if (logical >= 0 && !grid.isColumnHidden(logical))
            cols << logical;
    }
    // Opening the file first turns an unwritable path into an error before any layout work. It
    // also empties an existing file, and it is closed so that the writer can open the same path.
    QFile probe(file);
    if (!probe.open(QIODevice::WriteOnly))
        throw std::runtime_error(QStringLiteral("HATA: PDF dosyası yazılamadı: %1").arg(file).toStdString());
    probe.close();

    QPdfWriter pdf(file);
    pdf.setTitle(o.documentTitle);
    pdf.setCreator(o.pdfCreator);
    pdf.setResolution(300);
    pdf.setPageLayout(QPageLayout(QPageSize(QPageSize::A4), QPageLayout::Landscape,
                                  QMarginsF(MarginMm, MarginMm, MarginMm, MarginMm), QPageLayout::Millimeter));
    QPainter p;
    if (!p.begin(&pdf))
        throw std::runtime_error(QStringLiteral("HATA: PDF dosyası yazılamadı: %1").arg(file).toStdString());

    // The painter's origin already lies inside the margins, so only this rectangle's width and
    // height are used below.
    const QRect page = pdf.pageLayout().paintRectPixels(pdf.resolution());
    // Pixels per millimetre: 300 / 25.4 is about 11.8, which makes the title and footer bands
    // about 75 pixels high.
    const double mm = pdf.resolution() / 25.4;
    const int band = int(HeaderFooterMm * mm);
    QFont base(QStringLiteral("DejaVu Sans"));
    base.setPointSizeF(8.0 * o.scale);
    QFont bold = base;
    bold.setBold(true);
    QFont titleFont = base;
    titleFont.setPointSizeF(13.0 * o.scale);
    titleFont.setBold(true);

    // Column widths from the captions and texts, scaled to the page width.
    p.setFont(base);
    // Measured against the PDF device; screen metrics would give widths for another resolution.
    const QFontMetrics fm(base, &pdf);
    const QFontMetrics bfm(bold, &pdf);
    const int pad = int(1.2 * mm);
    QList<double> widths;
    double total = 0;
    for (int c : cols) {
        int w = bfm.horizontalAdvance(m->headerData(c, Qt::Horizontal).toString());
        for (int r = 0; r < m->rowCount(); ++r)
            w = std::max(w, fm.horizontalAdvance(m->data(m->index(r, c)).toString()));
        widths << w + 2 * pad;
        total += w + 2 * pad;
    }
    // Only shrinks: a total of 4000 on a page 3200 wide gives 0.8, while a narrow grid keeps its
    // measured widths. The font size is not changed by it.
    const double fit = total > page.width() ? page.width() / total : 1.0;
    for (double &w : widths)
        w *= fit;
    const int rowHeight = int(fm.height() * 1.5);
    const int top = band + int(2 * mm);
    const int bottom = page.height() - band;
    // One row height is set aside for the header row. The minimum of 1 keeps the division below
    // from dividing by zero.
    const int rowsPerPage = std::max(1, (bottom - top - rowHeight) / rowHeight);
    const int rows = m ? m->rowCount() : 0;
    // Rounds up: 81 rows at 40 a page give (81 + 39) / 40 = 3. An empty grid still gets one page
    // with its title and header.
    const int pages = std::max(1, (rows + rowsPerPage - 1) / rowsPerPage);

    for (int pageNo = 1; pageNo <= pages; ++pageNo) {
        if (pageNo > 1)
            pdf.newPage();
        p.setFont(titleFont);
        p.drawText(QRect(0, 0, page.width(), band), Qt::AlignHCenter | Qt::AlignVCenter, o.title);
        // Header row on grey.
        double x = 0;
        p.setFont(bold);
        const QRectF headerRow(0, top, std::min<double>(total * fit, page.width()), rowHeight);
        p.fillRect(headerRow, QColor(0xD9, 0xD9, 0xD9));
        for (int i = 0; i < cols.size(); ++i) {
            const QRectF cell(x, top, widths[i], rowHeight);
            p.drawRect(cell);
            p.drawText(cell.adjusted(pad * fit, 0, -pad * fit, 0), Qt::AlignVCenter | Qt::AlignLeft,
                       m->headerData(cols[i], Qt::Horizontal).toString());
            x += widths[i];
        }
        p.setFont(base);
        const int first = (pageNo - 1) * rowsPerPage;
        for (int r = first; r < rows && r < first + rowsPerPage; ++r) {
            const double y = top + rowHeight * (r - first + 1);
            // Counted from the page's first row, so every page begins with an unshaded row.
            if ((r - first) % 2 == 1)
                p.fillRect(QRectF(0, y, std::min<double>(total * fit, page.width()), rowHeight), QColor(0xF2, 0xF2, 0xF2));
            // The first shown column's text colour is used for the whole row.
            const QVariant colour = m->data(m->index(r, cols.value(0)), Qt::ForegroundRole);
            p.setPen(colour.canConvert<QBrush>() ? colour.value<QBrush>().color() : QColor(Qt::black));
            x = 0;
            for (int i = 0; i < cols.size(); ++i) {
                const QRectF cell(x, y, widths[i], rowHeight);
                const QVariant align = m->data(m->index(r, cols[i]), Qt::TextAlignmentRole);
                const int flags = align.isValid() ? align.toInt() : int(Qt::AlignVCenter | Qt::AlignLeft);
                p.drawText(cell.adjusted(pad * fit, 0, -pad * fit, 0), flags, m->data(m->index(r, cols[i])).toString());
                x += widths[i];
            }
            // The footer and the next page's title and frames are drawn with this pen, so a row's
            // colour must not carry over.
            p.setPen(Qt::black);
        }
        // Footer: the creator and the page number.
        const QRect footer(0, page.height() - band, page.width(), band);
        p.drawText(footer, Qt::AlignLeft | Qt::AlignVCenter, o.creator);
        p.drawText(footer, Qt::AlignRight | Qt::AlignVCenter, QString::number(pageNo));
    }
    p.end();
}
