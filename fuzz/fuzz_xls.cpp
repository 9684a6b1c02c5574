// The .xls reader over arbitrary bytes saved as an .xls file: the file is
// read by the helper program in a child process, and whatever the child
// does (crash, garbage, nothing) must end in rows or a SpreadsheetError:
// never a crash, a hang or a read out of bounds on this side.
#include "core/xlsx/spreadsheetreader.h"

#include <QFile>
#include <QTemporaryDir>

#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    static QTemporaryDir dir;
    static const QString file = dir.filePath(QStringLiteral("input.xls"));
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
