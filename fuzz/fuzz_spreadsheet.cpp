// The spreadsheet reader over arbitrary bytes saved as an .xlsx file: it must
// never crash, hang, read out of bounds or hold more than its limits allow;
// a file it cannot read ends with SpreadsheetError.
#include "core/xlsx/spreadsheetreader.h"

#include <QFile>
#include <QTemporaryDir>

#include <cstddef>
#include <cstdint>
#include <cstring>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    // The older .xls format is read by a library of its own; only archives here.
    if (size >= 4 && std::memcmp(data, "\xD0\xCF\x11\xE0", 4) == 0)
        return 0;
    static QTemporaryDir dir;
    static const QString file = dir.filePath(QStringLiteral("input.xlsx"));
    QFile f(file);
    if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate))
        return 0;
    f.write(reinterpret_cast<const char *>(data), qint64(size));
    f.close();
    try {
        (void)SpreadsheetReader::rows(file, 1);
    } catch (const SpreadsheetError &) {
    }
    return 0;
}
