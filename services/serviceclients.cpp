#include "services/serviceclients.h"

namespace servicebindings {

static QString action(const ServiceSettings &s)
{
    return s.actionBase + QStringLiteral("/xi/WebService/soap1.1");
}

QString faultNamespace(const ServiceSettings &s)
{
    return s.faultBase + QStringLiteral("/pi/KVZ_CAF_SAP_APPL/KVZ");
}

soap::Binding impExp(const ServiceSettings &s)
{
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
    return {QStringLiteral("ImpExpInterface"), QStringLiteral("ImpExpInterface_Res"),
            QStringLiteral("urn:ValdrestWSIntf-IValdrestWS"),
            QStringLiteral("urn:ValdrestWSIntf-IValdrestWS#osImpExpInterface"), QStringLiteral("osImpExpInterface"),
            QString()};
}

} // namespace servicebindings

static const QString &pick(const ServiceSettings &s, const QString &live, const QString &test)
{
    return s.TestProd != 0 ? live : test;
}

// The caption of an address in the settings window, live or test.
static QString addressCaption(const ServiceSettings &s, const char *service)
{
    return QStringLiteral("WS Adres: ") + QString::fromUtf8(service)
        + (s.TestProd != 0 ? QString() : QStringLiteral(" (TEST)"));
}

static const QString AddressPage = QStringLiteral("Web Servis Adresler");

std::shared_ptr<osImpExpInterface> GetosImpExpInterface(const ServiceSettings &s)
{
    auto c = std::make_shared<osImpExpInterface>(servicebindings::impExp(s), pick(s, s.WSA_IMPEXP, s.WSA_IMPEXPTEST),
                                                 s.RioUser, s.RioPassword, s.timeoutMs, s.maxAnswerBytes);
    c->setAddressSetting(AddressPage, addressCaption(s, "İthalat İhracat Arayüzü"));
    return c;
}

std::shared_ptr<osTirelDeclWS> GetosTirelDeclWS(const ServiceSettings &s)
{
    auto c = std::make_shared<osTirelDeclWS>(servicebindings::declaration(s),
                                             pick(s, s.WSA_DECLARATION, s.WSA_DECLARATIONTEST), s.RioUser,
                                             s.RioPassword, s.timeoutMs, s.maxAnswerBytes);
    c->setAddressSetting(AddressPage, addressCaption(s, "Beyanname Arayüzü"));
    return c;
}

std::shared_ptr<osTirelCBFeeWS> GetosTirelCBFeeWS(const ServiceSettings &s)
{
    auto c = std::make_shared<osTirelCBFeeWS>(servicebindings::cbFee(s), pick(s, s.WSA_CBFEE, s.WSA_CBFEETEST),
                                              s.RioUser, s.RioPassword, s.timeoutMs, s.maxAnswerBytes);
    c->setAddressSetting(AddressPage, addressCaption(s, "Fatura Dekont Arayüzü"));
    return c;
}

std::shared_ptr<IValdrestWS> GetIValdrestWS(const ServiceSettings &s)
{
    auto c = std::make_shared<IValdrestWS>(servicebindings::valdrestWS(),
                                           s.STD_VALDRESTWSADRES + QStringLiteral("/soap/IValdrestWS"), QString(),
                                           QString(), s.timeoutMs, s.maxAnswerBytes);
    c->setAddressSetting(QStringLiteral("Çevrimdışı Değerler"),
                         QStringLiteral("Çevrimdışı  durumda gelen mesajların işleneceği yerel web servis adresi"));
    return c;
}
