#pragma once
// One SOAP 1.1 client over HTTP POST: the request object is written as the
// SOAP body, the answer and the faults are read with the generic reader.
// A call waits in a local event loop that leaves out user input, so the
// window stays painted while the user cannot start anything else. Each call
// has a connection of its own, posts its request once, ends at one deadline
// and takes an answer up to a size limit.

#include "services/soap/soaperror.h"
#include "services/soap/soapobject.h"

#include <QByteArray>
#include <QString>
#include <QUrl>
#include <memory>

namespace soap {

inline const QString SoapEnvelopeNamespace = QStringLiteral("http://schemas.xmlsoap.org/soap/envelope/");

struct Binding {
    QString requestElement;  // e.g. "ImpExpInterface"
    QString answerElement;   // e.g. "ImpExpInterface_Res"
    QString ns;              // namespace of the root elements (or of the operation)
    QString soapAction;
    // Empty: the request object itself is the body's element (literal
    // parameter). Otherwise the body holds this operation element, in `ns`,
    // with the parameter element inside, and the answer comes back inside the
    // operation's answer element.
    QString operation;
    // Namespace of the declared "StandardFaultMessage" fault; empty when the
    // service declares no fault.
    QString faultNamespace;
};

// The deadline of one call, from its start to the last byte of the answer.
inline constexpr int DefaultTimeoutMs = 180000;
// The largest answer body taken. The answers hold a result and a list of
// errors; this leaves room for thousands of them.
inline constexpr qint64 DefaultMaxAnswerBytes = 4 * 1024 * 1024;

// Whether basic credentials may go to this address: https, or plain http to
// this computer (localhost or a loopback address).
bool mayCarryCredentials(const QUrl &url);

class SoapClient {
public:
    SoapClient(Binding binding, QString address, QString user, QString password, int timeoutMs,
               qint64 maxAnswerBytes = DefaultMaxAnswerBytes);
    virtual ~SoapClient();
    SoapClient(const SoapClient &) = delete;
    SoapClient &operator=(const SoapClient &) = delete;

    // The name of the setting the address comes from, for messages about it.
    void setAddressSetting(const QString &name) { m_addressSetting = name; }
    // The setting the address comes from, by its page and caption in the
    // settings window: an address without a server names it.
    void setAddressCaption(const QString &page, const QString &caption)
    {
        m_addressPage = page;
        m_addressCaption = caption;
    }

    const Binding &binding() const { return m_binding; }
    const QString &address() const { return m_address; }
    const QString &user() const { return m_user; }
    int timeoutMs() const { return m_timeoutMs; }
    qint64 maxAnswerBytes() const { return m_maxAnswerBytes; }

    // Posts the request and fills `answer`; throws SoapError on any failure.
    void invoke(const SoapObject &request, SoapObject &answer);
    // The same for a request already written as its text (IstekXmlOlustur's
    // form, in UTF-8): the text is posted as it is, not written again.
    void invokeText(const QByteArray &requestText, SoapObject &answer);

    template<class Answer>
    std::unique_ptr<Answer> invokeAs(const SoapObject &request)
    {
        auto answer = std::make_unique<Answer>();
        invoke(request, *answer);
        return answer;
    }
    template<class Answer>
    std::unique_ptr<Answer> invokeTextAs(const QByteArray &requestText)
    {
        auto answer = std::make_unique<Answer>();
        invokeText(requestText, *answer);
        return answer;
    }

    // The SOAP envelope of a request as it goes on the wire.
    QByteArray envelope(const SoapObject &request) const;
    // The envelope around a request's text: the content of the text's root
    // element goes into the body's request element (whatever the root's
    // name), unchanged.
    QByteArray envelopeOfText(QByteArrayView requestText) const;
    // Reads an HTTP answer: a SOAP fault or an answer that is not the
    // expected SOAP message throws SoapError.
    void readAnswer(const QByteArray &body, int httpStatus, SoapObject &answer) const;

private:
    // Posts an envelope and reads its answer.
    void post(const QByteArray &body, SoapObject &answer);

    Binding m_binding;
    QString m_address;
    QString m_addressPage;
    QString m_addressCaption;
    QString m_user;
    QString m_password;
    QString m_addressSetting;
    int m_timeoutMs;
    qint64 m_maxAnswerBytes;
};

} // namespace soap
