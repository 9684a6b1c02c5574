// The text file of an import as a user picks it: encoding found, checked to
// be text, split into lines and fields. Any bytes must end in lines or in
// the reader's refusal (std::runtime_error): never a crash, a hang or a read
// out of bounds.
#include "core/import/textreader.h"

#include <QFile>
#include <QTemporaryDir>

#include <cstddef>
#include <cstdint>
#include <stdexcept>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    static QTemporaryDir dir;
    static const QString file = dir.filePath(QStringLiteral("liste.csv"));
    QFile f(file);
    if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate))
        return 0;
    f.write(reinterpret_cast<const char *>(data), qint64(size));
    f.close();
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
