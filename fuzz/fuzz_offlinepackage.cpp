// An offline package file as a user picks it: read (size-checked, decoded,
// prepared, parsed, bound), previewed and turned into the own service's
// request. Any bytes must end in a package or a ReadModelError: never a
// crash, a hang or a read out of bounds.
#include "messages/cevrimdisipaket.h"
#include "services/own/valdrestws.h"

#include "fuzz/inputfile.h"

#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QString file = writeInputFile(QStringLiteral("paket.xml"), data, size);
    if (file.isEmpty())
        return 0;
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
