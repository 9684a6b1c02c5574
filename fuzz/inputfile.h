// The fuzzer's bytes as the file a user picks: written to one file of the
// given name in a folder that lives as long as the harness.
#pragma once

#include <QFile>
#include <QString>
#include <QTemporaryDir>

#include <cstddef>
#include <cstdint>

// The file's path, or an empty text when it could not be written.
inline QString writeInputFile(const QString &name, const uint8_t *data, size_t size)
{
    static QTemporaryDir dir;
    const QString file = dir.filePath(name);
    QFile f(file);
    if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate))
        return {};
    f.write(reinterpret_cast<const char *>(data), qint64(size));
    return file;
}
