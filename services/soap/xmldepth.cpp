#include "services/soap/xmldepth.h"

#include <QXmlStreamReader>

namespace soap {

namespace {
bool deeperThan(QXmlStreamReader &reader, int limit)
{
    int depth = 0;
    while (!reader.atEnd()) {
        switch (reader.readNext()) {
        case QXmlStreamReader::StartElement:
            if (++depth > limit)
                return true;
            break;
        case QXmlStreamReader::EndElement:
            --depth;
            break;
        default:
            break;
        }
    }
    return false;
}
} // namespace

bool nestedDeeperThan(const QByteArray &xml, int limit)
{
    QXmlStreamReader reader(xml);
    return deeperThan(reader, limit);
}

bool nestedDeeperThan(const QString &xml, int limit)
{
    QXmlStreamReader reader(xml);
    return deeperThan(reader, limit);
}

} // namespace soap
