// The text file of an import as a user picks it: encoding found, checked to
// be text, split into lines and fields. Any bytes must end in lines or in
// the reader's refusal (std::runtime_error): never a crash, a hang or a read
// out of bounds.
#include "core/import/textreader.h"

#include "fuzz/inputfile.h"

#include <cstddef>
#include <cstdint>
#include <stdexcept>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QString file = writeInputFile(QStringLiteral("liste.csv"), data, size);
    if (file.isEmpty())
        return 0;
    try {
        TextReader::read(file, [](int, const QString &line) {
            (void)TextReader::split(line, u';', true);
            (void)TextReader::split(line, u';', false);
            return true;
        });
    } catch (const std::runtime_error &) {
    }
    return 0;
}
