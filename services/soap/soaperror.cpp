/*
 * Builds the exception of a service call and its texts for the user. The constructor and text()
 * both take the kind's name from kindName(Kind), so what() and the displayed sentence agree on it.
 */
#include "services/soap/soaperror.h"

namespace soap {

SoapError::SoapError(Kind kind, const QString &message)
    : std::runtime_error(QString(kindName(kind) + QStringLiteral(": ") + message).toStdString())
    , m_kind(kind)
    , m_message(message)
{
}

QString SoapError::kindName(Kind kind)
{
    switch (kind) {
    case Kind::Transport:
        return QStringLiteral("Bağlantı");
    case Kind::Timeout:
        return QStringLiteral("Zaman aşımı");
    case Kind::Http:
        return QStringLiteral("HTTP");
    case Kind::Fault:
        return QStringLiteral("SOAP");
    case Kind::StandardFault:
        return QStringLiteral("StandardFaultMessage");
    case Kind::InvalidAnswer:
        return QStringLiteral("Cevap");
    case Kind::InvalidRequest:
        return QStringLiteral("İstek");
    }
    // Reached only by a value outside the enumeration; a new kind needs its own case above.
    return QString();
}

QString SoapError::kindName() const
{
    return kindName(m_kind);
}

QString SoapError::text() const
{
    return kindName() + QStringLiteral(" hatası oluştu. Hata Mesajı : ") + m_message;
}

} // namespace soap
