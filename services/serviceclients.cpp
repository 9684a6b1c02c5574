/*
 * Builds the SOAP clients from a ServiceSettings. A binding function puts together the message
 * names, namespaces and action, pick chooses the live or test address with the name of its
 * setting, and make joins both with the credentials and limits into a new client. The office's own
 * service bypasses pick and make, as it has one address and no login. Nothing is kept between
 * calls, so a changed setting takes effect through the next client made.
 */
#include "services/serviceclients.h"

namespace servicebindings {

static QString action(const ServiceSettings &s)
{
    // The prefix and the path are joined as they are, so a prefix that ends in a slash would give
    // a double slash. The same holds for the other prefixes here.
    return s.actionBase + QStringLiteral("/xi/WebService/soap1.1");
}

QString faultNamespace(const ServiceSettings &s)
{
    return s.faultBase + QStringLiteral("/pi/KVZ_CAF_SAP_APPL/KVZ");
}

soap::Binding impExp(const ServiceSettings &s)
{
    // The values are matched by position, so a change in the order of soap::Binding has to be
    // repeated in each of these functions.
    return {QStringLiteral("ImpExpInterface"), QStringLiteral("ImpExpInterface_Res"),
            s.serviceBase + QStringLiteral("/Tirel/ImpExpInterface"), action(s), QString(), faultNamespace(s)};
}

soap::Binding declaration(const ServiceSettings &s)
{
    // The declaration service declares no fault type.
    return {QStringLiteral("TirelDeclWS"), QStringLiteral("TirelDeclWS_Res"),
            s.serviceBase + QStringLiteral("/Tirel/Declaration"), action(s), QString(), QString()};
}

soap::Binding cbFee(const ServiceSettings &s)
{
    return {QStringLiteral("TirelCBFeeWS"), QStringLiteral("TirelCBFeeWS_Res"),
            s.serviceBase + QStringLiteral("/Tirel/CBFee"), action(s), QString(), faultNamespace(s)};
}

soap::Binding valdrestWS()
{
    // The message names equal those of impExp; the namespace and the action tell the two services
    // apart.
    return {QStringLiteral("ImpExpInterface"), QStringLiteral("ImpExpInterface_Res"),
            QStringLiteral("urn:ValdrestWSIntf-IValdrestWS"),
            QStringLiteral("urn:ValdrestWSIntf-IValdrestWS#osImpExpInterface"), QStringLiteral("osImpExpInterface"),
            QString()};
}

} // namespace servicebindings

// The live or the test address, and the name of its setting.
static std::pair<QString, QString> pick(const ServiceSettings &s, const QString &live, const QString &test,
                                        const char *liveName)
{
    const QString name = QString::fromLatin1(liveName);
    // With TestProd 0 and "WSA_CBFEE" this gives the test address and "WSA_CBFEETEST". Any other
    // value of TestProd, even a negative one, means live.
    return s.TestProd != 0 ? std::pair{live, name} : std::pair{test, name + QStringLiteral("TEST")};
}

// The caption of an address in the settings window, live or test.
static QString addressCaption(const ServiceSettings &s, const char *service)
{
    // The service names hold Turkish letters such as "İ" in UTF-8, which fromLatin1 would garble.
    return QStringLiteral("WS Adres: ") + QString::fromUtf8(service)
        + (s.TestProd != 0 ? QString() : QStringLiteral(" (TEST)"));
}

template<class Client>
static std::shared_ptr<Client> make(const ServiceSettings &s, soap::Binding binding,
                                    const std::pair<QString, QString> &address, const char *service)
{
    auto client = std::make_shared<Client>(std::move(binding), address.first, s.RioUser, s.RioPassword, s.timeoutMs,
                                           s.maxAnswerBytes);
    // The name comes from the same pick as the address, so the two can't name different settings.
    client->setAddressSetting(address.second);
    client->setAddressCaption(QStringLiteral("Web Servis Adresler"), addressCaption(s, service));
    return client;
}

std::shared_ptr<osImpExpInterface> GetosImpExpInterface(const ServiceSettings &s)
{
    return make<osImpExpInterface>(s, servicebindings::impExp(s), pick(s, s.WSA_IMPEXP, s.WSA_IMPEXPTEST, "WSA_IMPEXP"),
                                   "İthalat İhracat Arayüzü");
}

std::shared_ptr<osTirelDeclWS> GetosTirelDeclWS(const ServiceSettings &s)
{
    return make<osTirelDeclWS>(s, servicebindings::declaration(s),
                               pick(s, s.WSA_DECLARATION, s.WSA_DECLARATIONTEST, "WSA_DECLARATION"), "Beyanname Arayüzü");
}

std::shared_ptr<osTirelCBFeeWS> GetosTirelCBFeeWS(const ServiceSettings &s)
{
    return make<osTirelCBFeeWS>(s, servicebindings::cbFee(s), pick(s, s.WSA_CBFEE, s.WSA_CBFEETEST, "WSA_CBFEE"),
                               "Fatura Dekont Arayüzü");
}

std::shared_ptr<IValdrestWS> GetIValdrestWS(const ServiceSettings &s)
{
    // Using make here would hand RioUser and RioPassword to this service.
    auto c = std::make_shared<IValdrestWS>(servicebindings::valdrestWS(),
                                           s.STD_VALDRESTWSADRES + QStringLiteral("/soap/IValdrestWS"), QString(),
                                           QString(), s.timeoutMs, s.maxAnswerBytes);
    c->setAddressCaption(QStringLiteral("Çevrimdışı Değerler"),
                         QStringLiteral("Çevrimdışı  durumda gelen mesajların işleneceği yerel web servis adresi"));
    return c;
}
