// A stored interface document (a journalled request, a redress answer's XML)
// read into the read model: parsed with its bounds (size, DOCTYPE, nesting)
// and walked through the accessors the windows use. Any text must end in a
// bound document or a ReadModelError: never a crash, a hang or a read out of
// bounds.
#include "services/impexp/impexpreadmodel.h"

#include <QString>

#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QString text = QString::fromUtf8(reinterpret_cast<const char *>(data), qsizetype(size));
    try {
        QDomDocument document;
        ParseInterfaceDocument(text, document);
        TXMLImpExpInterface root = GetImpExpInterface(document);
        (void)root.actionCode();
        (void)root.webServiceReqId();
        if (root.HasNode(u"jobOrder"))
            (void)root.jobOrder().jobOrderId();
        const auto invoices = root.invoice();
        const int invoiceCount = invoices.Count();
        for (int i = 0; i < invoiceCount; ++i) {
            const auto invoice = invoices[i];
            (void)invoice.invGUID();
            (void)invoice.invoiceNo();
            const auto lines = invoice.invoiceLine();
            const int lineCount = lines.Count();
            for (int k = 0; k < lineCount; ++k)
                (void)lines[k].text();
        }
    } catch (const ReadModelError &) {
    }
    return 0;
}
