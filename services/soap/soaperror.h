#pragma once
// The one failure of a service call. Callers show it as
// "<kind> hatası oluştu. Hata Mesajı : <message>" (text()).

#include <QString>
#include <memory>
#include <stdexcept>

namespace soap {

class StandardFaultMessage;

class SoapError : public std::runtime_error {
public:
    enum class Kind {
        Transport,      // no connection, refused, DNS, TLS ...
        Timeout,        // no progress within the time-out
        Http,           // an HTTP error status, or a redirect (never followed)
        Fault,          // a SOAP fault
        StandardFault,  // a SOAP fault carrying StandardFaultMessage in its detail
        InvalidAnswer,  // the answer is not the expected SOAP message
        InvalidRequest, // the request cannot be sent as it is
    };

    SoapError(Kind kind, const QString &message);

    Kind kind() const { return m_kind; }
    // The failure's kind name as shown to the user.
    QString kindName() const;
    QString message() const { return m_message; }
    // "<kind> hatası oluştu. Hata Mesajı : <message>"
    QString text() const;

    static QString kindName(Kind kind);

    int httpStatus = 0;
    QString faultCode;
    // Set for Kind::StandardFault: the fault data read from the detail.
    std::shared_ptr<StandardFaultMessage> standardFault;

private:
    Kind m_kind;
    QString m_message;
};

} // namespace soap
