// An offline package file as a user picks it: read (size-checked, decoded,
// prepared, parsed, bound), previewed and turned into the own service's
// request. Any bytes must end in a package or a ReadModelError: never a
// crash, a hang or a read out of bounds.
#include "messages/cevrimdisipaket.h"
#include "services/own/valdrestws.h"

#include <QFile>
#include <QTemporaryDir>

#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    static QTemporaryDir dir;
    static const QString file = dir.filePath(QStringLiteral("paket.xml"));
    QFile f(file);
    if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate))
        return 0;
    f.write(reinterpret_cast<const char *>(data), qint64(size));
    f.close();
    try {
        QDomDocument document;
        const TXMLImpExpInterface root = CevrimdisiPaket::read(file, document);
        if (CevrimdisiPaket::actionCaption(root.actionCode()).isEmpty())
            return 0;
        (void)CevrimdisiPaket::previewLines(root);
        QStringList errors;
        (void)CevrimdisiPaket::buildRequest(root, errors);
    } catch (const ReadModelError &) {
    }
    return 0;
}
