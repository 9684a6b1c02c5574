#pragma once
// A grid written as a PDF document with Qt's PDF writer: A4 landscape, the
// printing margins, a report title on every page, the grid's visible columns
// with a grey header row, numeric page numbers and the creator in the page
// footer. The same shown texts as the grid, scaled to fit the page width.

#include <QString>

class QTableView;

struct GridPdfOptions {
    QString title;          // printed at the top of every page
    QString documentTitle;  // the PDF's title
    QString pdfCreator;     // the PDF's creator
    QString creator;        // the report's creator, printed in the footer
    double scale = 0.9;
};

// Throws std::runtime_error when the file cannot be written.
void writeGridPdf(const QString &file, const QTableView &grid, const GridPdfOptions &options);
