#include "services/soap/istekxml.h"

#include <QFile>
#include <QSaveFile>

QString IstekXmlOlustur(const soap::SoapObject &request, const QString &rootName, QDomDocument *document)
{
    QString text;
    {
        // Measured first, so that a large request's text takes its memory
        // once instead of growing (and being copied) step by step; the
        // entities of markup characters come out of a little room to spare.
        soap::XmlOut measure(text, soap::XmlOut::Mode::Measure);
        soap::writeElement(measure, rootName, request);
        text.reserve(measure.measured() + measure.measured() / 32 + 16);
        soap::XmlOut out(text);
        soap::writeElement(out, rootName, request);
    }

    if (document) {
        QDomDocument doc;
        doc.setContent(text);
        doc.insertBefore(doc.createProcessingInstruction(QStringLiteral("xml"),
                                                         QStringLiteral("version=\"1.0\" encoding=\"UTF-8\"")),
                         doc.firstChild());
        *document = doc;
    }
    return text;
}

bool IstekXmlKaydet(const QDomDocument &document, const QString &fileName)
{
    QSaveFile file(fileName);
    if (!file.open(QIODevice::WriteOnly))
        return false;
    file.write(document.toByteArray(2));
    return file.commit();
}

bool IstekXmlKaydet(const QString &text, const QString &fileName)
{
    return IstekXmlKaydet(text.toUtf8(), fileName);
}

bool IstekXmlKaydet(const QByteArray &utf8Text, const QString &fileName)
{
    // Rewritten for every request that is shown or sent: the old file is
    // removed and a new one written, without waiting for the disk (a file
    // truncated and rewritten in place is flushed on closing by some file
    // systems).
    QFile::remove(fileName);
    QFile file(fileName);
    if (!file.open(QIODevice::WriteOnly))
        return false;
    static constexpr QByteArrayView declaration = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n";
    return file.write(declaration.data(), declaration.size()) == declaration.size()
           && file.write(utf8Text) == utf8Text.size() && file.putChar('\n') && file.flush();
}
