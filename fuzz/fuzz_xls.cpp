// The .xls reader over arbitrary bytes saved as an .xls file: the file is
// read by the helper program in a child process, and whatever the child
// does (crash, garbage, nothing) must end in rows or a SpreadsheetError:
// never a crash, a hang or a read out of bounds on this side.
#include "core/xlsx/spreadsheetreader.h"

#include "fuzz/inputfile.h"

#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QString file = writeInputFile(QStringLiteral("input.xls"), data, size);
    if (file.isEmpty())
        return 0;
    try {
        (void)SpreadsheetReader::rows(file, 1);
    } catch (const SpreadsheetError &) {
    }
    return 0;
}
