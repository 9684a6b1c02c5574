// The spreadsheet reader over arbitrary bytes saved as an .xlsx file: it must
// never crash, hang, read out of bounds or hold more than its limits allow;
// a file it cannot read ends with SpreadsheetError.
#include "core/xlsx/spreadsheetreader.h"

#include "fuzz/inputfile.h"

#include <cstddef>
#include <cstdint>
#include <cstring>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    // The older .xls format is read by a library of its own; only archives here.
    if (size >= 4 && std::memcmp(data, "\xD0\xCF\x11\xE0", 4) == 0)
        return 0;
    const QString file = writeInputFile(QStringLiteral("input.xlsx"), data, size);
    if (file.isEmpty())
        return 0;
    try {
        (void)SpreadsheetReader::rows(file, 1);
    } catch (const SpreadsheetError &) {
    }
    return 0;
}
