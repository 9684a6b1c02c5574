#include "core/xlsx/texcel.h"

#include "core/dataset.h"
#include "core/ports/ports.h"

#include <QDate>
#include <QDateTime>
#include <QDir>
#include <QHeaderView>
#include <QRegularExpression>
#include <QTableView>
#include <QTemporaryFile>
#include <vector>

#include <xlsxwriter.h>

namespace {

// Rows from which a workbook is written in constant-memory mode.
constexpr int BigGridRows = 5000;

class SheetWriter {
public:
    SheetWriter(const TExcel &excel, bool constantMemory) : m_excel(excel)
    {
        m_file = excel.Folder.trimmed();
        if (m_file.isEmpty()) {
            QTemporaryFile tmp(QDir::tempPath() + QStringLiteral("/Valdrest_XXXXXX.xlsx"));
            tmp.setAutoRemove(false);
            if (!tmp.open())
                throw ExcelHatasi(QStringLiteral("HATA: Geçici Excel dosyası oluşturulamadı!"));
            m_file = tmp.fileName();
        } else if (!m_file.endsWith(QStringLiteral(".xlsx"), Qt::CaseInsensitive)) {
            m_file += QStringLiteral(".xlsx");
        }
        const QByteArray tmpDir = QDir::tempPath().toUtf8();
        lxw_workbook_options options = {};
        options.constant_memory = constantMemory ? LXW_TRUE : LXW_FALSE;
        options.tmpdir = const_cast<char *>(tmpDir.constData());
        m_book = workbook_new_opt(m_file.toUtf8().constData(), &options);
        if (!m_book)
            throw ExcelHatasi(QStringLiteral("HATA: Excel dosyası oluşturulamadı: %1").arg(m_file));
        const QString name = excel.WorkSheetsName.isEmpty() ? QStringLiteral("sayfa1") : excel.WorkSheetsName;
        const QByteArray n = name.toUtf8();
        if (workbook_validate_sheet_name(m_book, n.constData()) != LXW_NO_ERROR) {
            workbook_close(m_book);
            throw ExcelHatasi(QStringLiteral("HATA: Geçersiz sayfa adı: %1").arg(name));
        }
        m_sheet = workbook_add_worksheet(m_book, n.constData());
        m_bold = workbook_add_format(m_book);
        format_set_bold(m_bold);

        if (!excel.Bold.trimmed().isEmpty())
            m_hasBold = parseRange(excel.Bold.trimmed(), m_boldR1, m_boldC1, m_boldR2, m_boldC2);
        const QString a = excel.AutoFit.Baslangic.trimmed(), b = excel.AutoFit.Bitis.trimmed();
        if (!a.isEmpty() && !b.isEmpty()) {
            lxw_row_t r;
            m_hasFit = parseRange(a + u':' + b, r, m_fitC1, r, m_fitC2);
        }
    }

    ~SheetWriter()
    {
        if (m_book)
            workbook_close(m_book);
    }

    lxw_format *numberFormat(const QString &code)
    {
        lxw_format *f = workbook_add_format(m_book);
        format_set_num_format(f, code.toUtf8().constData());
        return f;
    }

    // Cells are written row by row, columns ascending within a row.
    void write(int row, int col, const QVariant &v, bool boolAsX = true, lxw_format *numFmt = nullptr,
               bool tolerant = false)
    {
        moveTo(row);
        lxw_format *bold = inBold(row, col) ? m_bold : nullptr;
        lxw_error err = LXW_NO_ERROR;
        QString shown;
        if (v.isNull() || !v.isValid()) {
            if (bold)
                err = worksheet_write_blank(m_sheet, row, col, bold);
        } else {
            switch (v.typeId()) {
            case QMetaType::Bool:
                shown = boolAsX ? (v.toBool() ? QStringLiteral("X") : QString()) : v.toString();
                err = writeText(row, col, shown, bold);
                break;
            case QMetaType::Int:
            case QMetaType::UInt:
            case QMetaType::LongLong:
            case QMetaType::ULongLong:
            case QMetaType::Double:
            case QMetaType::Float:
            case QMetaType::Short:
            case QMetaType::UShort: {
                const double d = v.toDouble();
                shown = QString::number(d, 'g', 15);
                lxw_format *f = bold ? bold : numFmt;
                if (bold && numFmt)
                    f = combined(numFmt);
                err = worksheet_write_number(m_sheet, row, col, d, f);
                break;
            }
            case QMetaType::QDate:
            case QMetaType::QDateTime: {
                const QDateTime dt = v.typeId() == QMetaType::QDate ? QDateTime(v.toDate(), QTime(0, 0)) : v.toDateTime();
                const bool withTime = dt.time() != QTime(0, 0);
                lxw_datetime x = {dt.date().year(), dt.date().month(), dt.date().day(),
                                  dt.time().hour(), dt.time().minute(), dt.time().second() + dt.time().msec() / 1000.0};
                lxw_format *&f = withTime ? (bold ? m_boldDateTime : m_dateTime) : (bold ? m_boldDate : m_date);
                if (!f) {
                    f = numberFormat(withTime ? QStringLiteral("dd.mm.yyyy hh:mm:ss") : QStringLiteral("dd.mm.yyyy"));
                    if (bold)
                        format_set_bold(f);
                }
                shown = withTime ? QStringLiteral("00.00.0000 00:00:00") : QStringLiteral("00.00.0000");
                err = worksheet_write_datetime(m_sheet, row, col, &x, f);
                break;
            }
            default:
                shown = v.toString();
                err = writeText(row, col, shown, bold);
                break;
            }
        }
        if (err != LXW_NO_ERROR && !tolerant)
            throw ExcelHatasi(QStringLiteral("HATA: Excel hücresi yazılamadı (%1, %2): %3")
                                  .arg(row + 1)
                                  .arg(col + 1)
                                  .arg(QString::fromUtf8(lxw_strerror(err))));
        if (err == LXW_NO_ERROR)
            markWritten(col, shown);
    }

    QString finish()
    {
        moveTo(int(m_hasBold ? std::max<lxw_row_t>(m_boldR2, lxw_row_t(std::max(m_row, 0))) + 1 : m_row + 1));
        if (m_hasFit) {
            for (lxw_col_t c = m_fitC1; c <= m_fitC2; ++c) {
                const int chars = c < m_widths.size() ? m_widths[c] : 0;
                if (chars > 0)
                    worksheet_set_column(m_sheet, c, c, std::min(255.0, chars * 1.1 + 2.0), nullptr);
            }
        }
        lxw_workbook *book = m_book;
        m_book = nullptr;
        const lxw_error err = workbook_close(book);
        if (err != LXW_NO_ERROR)
            throw ExcelHatasi(QStringLiteral("HATA: Excel dosyası kaydedilemedi: %1\n%2")
                                  .arg(m_file, QString::fromUtf8(lxw_strerror(err))));
        Ports::opener().open(m_file);
        return m_file;
    }

private:
    static bool parseRange(const QString &range, lxw_row_t &r1, lxw_col_t &c1, lxw_row_t &r2, lxw_col_t &c2)
    {
        static const QRegularExpression re(QStringLiteral(R"(^\$?([A-Za-z]{1,3})\$?(\d+)(?::\$?([A-Za-z]{1,3})\$?(\d+))?$)"));
        const auto m = re.match(range);
        if (!m.hasMatch())
            throw ExcelHatasi(QStringLiteral("HATA: Geçersiz hücre aralığı: %1").arg(range));
        const QByteArray first = (m.captured(1) + m.captured(2)).toUpper().toLatin1();
        const QByteArray last = m.captured(3).isEmpty() ? first : (m.captured(3) + m.captured(4)).toUpper().toLatin1();
        r1 = lxw_name_to_row(first.constData());
        c1 = lxw_name_to_col(first.constData());
        r2 = lxw_name_to_row(last.constData());
        c2 = lxw_name_to_col(last.constData());
        if (r1 > r2)
            std::swap(r1, r2);
        if (c1 > c2)
            std::swap(c1, c2);
        return true;
    }

    bool inBold(int row, int col) const
    {
        return m_hasBold && lxw_row_t(row) >= m_boldR1 && lxw_row_t(row) <= m_boldR2 && lxw_col_t(col) >= m_boldC1
            && lxw_col_t(col) <= m_boldC2;
    }

    lxw_format *combined(lxw_format *numFmt)
    {
        if (!m_boldNumber) {
            m_boldNumber = numberFormat(QStringLiteral("##################"));
            format_set_bold(m_boldNumber);
        }
        Q_UNUSED(numFmt)
        return m_boldNumber;
    }

    lxw_error writeText(int row, int col, QString text, lxw_format *f)
    {
        if (text.size() > 32767)
            text.truncate(32767);
        return worksheet_write_string(m_sheet, row, col, text.toUtf8().constData(), f);
    }

    void markWritten(int col, const QString &shown)
    {
        if (m_hasBold && size_t(col) < m_written.size())
            m_written[size_t(col)] = true;
        if (m_hasFit && lxw_col_t(col) >= m_fitC1 && lxw_col_t(col) <= m_fitC2) {
            if (m_widths.size() <= size_t(col))
                m_widths.resize(size_t(col) + 1, 0);
            m_widths[size_t(col)] = std::max(m_widths[size_t(col)], int(shown.size()));
        }
    }

    // Finishes the rows before 'row': bold cells of the range that got no value are written blank.
    void moveTo(int row)
    {
        if (row == m_row)
            return;
        if (m_hasBold) {
            for (int r = std::max(m_row, 0); r < row; ++r) {
                if (lxw_row_t(r) < m_boldR1 || lxw_row_t(r) > m_boldR2)
                    continue;
                for (lxw_col_t c = m_boldC1; c <= m_boldC2; ++c) {
                    if (r == m_row && size_t(c) < m_written.size() && m_written[size_t(c)])
                        continue;
                    worksheet_write_blank(m_sheet, r, c, m_bold);
                }
            }
            m_written.assign(size_t(m_boldC2) + 1, false);
        }
        m_row = row;
    }

    const TExcel &m_excel;
    QString m_file;
    lxw_workbook *m_book = nullptr;
    lxw_worksheet *m_sheet = nullptr;
    lxw_format *m_bold = nullptr, *m_date = nullptr, *m_dateTime = nullptr, *m_boldDate = nullptr,
               *m_boldDateTime = nullptr, *m_boldNumber = nullptr;
    bool m_hasBold = false, m_hasFit = false;
    lxw_row_t m_boldR1 = 0, m_boldR2 = 0;
    lxw_col_t m_boldC1 = 0, m_boldC2 = 0, m_fitC1 = 0, m_fitC2 = 0;
    int m_row = -1;
    std::vector<bool> m_written;
    std::vector<int> m_widths;
};

QList<int> visibleColumns(const QTableView &grid)
{
    QList<int> cols;
    const QAbstractItemModel *m = grid.model();
    if (!m)
        return cols;
    const QHeaderView *h = grid.horizontalHeader();
    for (int v = 0; v < m->columnCount(); ++v) {
        const int logical = h ? h->logicalIndex(v) : v;
        if (logical >= 0 && !grid.isColumnHidden(logical))
            cols << logical;
    }
    return cols;
}

QVariant cell(const QAbstractItemModel &m, int row, int col)
{
    return m.data(m.index(row, col), Qt::EditRole);
}

QString caption(const QAbstractItemModel &m, int col)
{
    return m.headerData(col, Qt::Horizontal, Qt::DisplayRole).toString();
}

} // namespace

QStringList ExcelListeBol(const QString &liste)
{
    QStringList out;
    for (const QString &s : liste.split(u';')) {
        if (!s.isEmpty())
            out << s;
    }
    return out;
}

QString ExcelAlanAdi(const QAbstractItemModel &model, int column)
{
    if (const auto *ds = qobject_cast<const Dataset *>(&model))
        return ds->fieldNames().value(column);
    const QVariant user = model.headerData(column, Qt::Horizontal, Qt::UserRole);
    return user.isValid() ? user.toString() : caption(model, column);
}

QString ExcExport(const TExcel &excel, const QTableView &grid)
{
    const QAbstractItemModel *m = grid.model();
    const int rows = m ? m->rowCount() : 0;
    SheetWriter w(excel, rows >= BigGridRows);
    const QList<int> cols = visibleColumns(grid);
    for (int i = 0; i < cols.size(); ++i)
        w.write(0, i, caption(*m, cols[i]));
    for (int r = 0; r < rows; ++r) {
        for (int i = 0; i < cols.size(); ++i)
            w.write(r + 1, i, cell(*m, r, cols[i]), false);
    }
    return w.finish();
}

QString ExcExport2Grid(const TExcel &excel, const QTableView &grid1, const QTableView &grid2)
{
    const QAbstractItemModel *m1 = grid1.model();
    const QAbstractItemModel *m2 = grid2.model();
    const int rows = m1 ? m1->rowCount() : 0;
    SheetWriter w(excel, rows >= BigGridRows);
    const QList<int> c1 = visibleColumns(grid1);
    const QList<int> c2 = visibleColumns(grid2);
    for (int i = 0; i < c1.size(); ++i)
        w.write(0, i, caption(*m1, c1[i]));
    for (int i = 0; i < c2.size(); ++i)
        w.write(0, int(c1.size()) + i, caption(*m2, c2[i]));
    int current2 = -1;
    if (m2 && m2->rowCount() > 0) {
        current2 = grid2.currentIndex().isValid() ? grid2.currentIndex().row() : 0;
        if (const auto *ds = qobject_cast<const Dataset *>(m2); ds && ds->currentRow() >= 0)
            current2 = ds->currentRow();
    }
    for (int r = 0; r < rows; ++r) {
        for (int i = 0; i < c1.size(); ++i)
            w.write(r + 1, i, cell(*m1, r, c1[i]), false);
        for (int i = 0; current2 >= 0 && i < c2.size(); ++i)
            w.write(r + 1, int(c1.size()) + i, cell(*m2, current2, c2[i]), false);
    }
    return w.finish();
}

QString ExcExportDs(const TExcel &excel, const QAbstractItemModel &model)
{
    const int rows = model.rowCount();
    const int cols = model.columnCount();
    SheetWriter w(excel, rows >= BigGridRows);
    for (int c = 0; c < cols; ++c)
        w.write(0, c, caption(model, c));
    for (int r = 0; r < rows; ++r) {
        for (int c = 0; c < cols; ++c)
            w.write(r + 1, c, cell(model, r, c), true, nullptr, true);
    }
    return w.finish();
}

QString ExcExportInvInvLine(const TExcel &excel, const QTableView &grid, const QVariant &faturaNo,
                            const QVariant &faturaTarihi, const QString &faturaGuid, const QString &plakaNo,
                            const QString &basliklar, const QString &alanlar)
{
    Q_UNUSED(basliklar) // the header row uses the columns' own captions
    const QAbstractItemModel *m = grid.model();
    const int rows = m ? m->rowCount() : 0;
    SheetWriter w(excel, rows >= BigGridRows);
    lxw_format *longNumber = w.numberFormat(QStringLiteral("##################"));
    const QString line = QStringLiteral("----------------");
    const QStringList captions = {QStringLiteral("Fatura No"), QStringLiteral("Fatura Tarihi"),
                                  QStringLiteral("Fatura GUID"), QStringLiteral("Plaka No"), line};
    const QVariantList values = {faturaNo, faturaTarihi, faturaGuid, plakaNo, line};
    for (int r = 0; r < 5; ++r) {
        w.write(r, 0, captions[r]);
        w.write(r, 1, values[r], false, r == 2 ? longNumber : nullptr);
    }
    const QStringList names = ExcelListeBol(alanlar);
    QList<int> cols;
    if (m) {
        for (int c : visibleColumns(grid)) {
            if (names.contains(ExcelAlanAdi(*m, c)))
                cols << c;
        }
    }
    for (int i = 0; i < cols.size(); ++i)
        w.write(5, i, caption(*m, cols[i]));
    for (int r = 0; r < rows; ++r) {
        for (int i = 0; i < cols.size(); ++i)
            w.write(6 + r, i, cell(*m, r, cols[i]), false, longNumber);
    }
    return w.finish();
}

QString ExcExportSchema(const TExcel &excel, const QString &basliklar)
{
    SheetWriter w(excel, false);
    const QStringList captions = ExcelListeBol(basliklar);
    for (int i = 0; i < captions.size(); ++i)
        w.write(0, i, captions[i]);
    return w.finish();
}
