// The statement adapter over arbitrary statement texts: it must never crash,
// hang or read out of bounds, whatever the nesting of brackets and quotes.
#include "core/db/sqladapter.h"

#include <QString>

#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QString sql = QString::fromUtf8(reinterpret_cast<const char *>(data), qsizetype(size));
    (void)SqlAdapter::toSqlite(sql);
    return 0;
}
