#pragma once
// The clients of the four SOAP services and the factories that make them from
// the current settings. Each call of a factory gives a new client for one
// call; it is freed when the last reference goes.

#include "services/cbfee/tirelcbfeews.h"
#include "services/decl/tireldeclws.h"
#include "services/impexp/impexpinterface.h"
#include "services/own/valdrestws.h"
#include "services/soap/soapclient.h"

#include <QString>
#include <memory>

// What the factories need of the data module's settings.
struct ServiceSettings {
    int TestProd = 0; // not 0: live addresses
    QString WSA_IMPEXP;
    QString WSA_IMPEXPTEST;
    QString WSA_DECLARATION;
    QString WSA_DECLARATIONTEST;
    QString WSA_CBFEE;
    QString WSA_CBFEETEST;
    QString STD_VALDRESTWSADRES;
    QString RioUser;
    QString RioPassword;
    // The deadline of one call and the largest answer taken.
    int timeoutMs = soap::DefaultTimeoutMs;
    qint64 maxAnswerBytes = soap::DefaultMaxAnswerBytes;
    // URI prefixes of the operating firm's bindings: its namespace, the
    // exchange infrastructure's SOAP action and its intranet (fault namespace).
    QString serviceBase = QStringLiteral("http://tirel.com.tr");
    QString actionBase = QStringLiteral("http://sap.com");
    QString faultBase = QStringLiteral("http://tirel.intra");
};

namespace servicebindings {
soap::Binding impExp(const ServiceSettings &s);
soap::Binding declaration(const ServiceSettings &s);
soap::Binding cbFee(const ServiceSettings &s);
soap::Binding valdrestWS();
QString faultNamespace(const ServiceSettings &s);
}

// The import/export interface; operation osImpExpInterface.
class osImpExpInterface : public soap::SoapClient {
public:
    using SoapClient::SoapClient;
    std::unique_ptr<impexp::ImpExpInterface_Res> call(const impexp::ImpExpInterface &request)
    {
        return invokeAs<impexp::ImpExpInterface_Res>(request);
    }
    // The request's text as IstekXmlOlustur wrote it.
    std::unique_ptr<impexp::ImpExpInterface_Res> callText(const QByteArray &requestText)
    {
        return invokeTextAs<impexp::ImpExpInterface_Res>(requestText);
    }
};

// The declaration service; operation osTirelDeclWS (request "TirelDeclWS",
// answer "TirelDeclWS_Res"). It declares no fault type: every fault is a
// plain failure.
class osTirelDeclWS : public soap::SoapClient {
public:
    using SoapClient::SoapClient;
    std::unique_ptr<decl::TirelDeclWS_Res> call(const decl::TirelDeclWS &request)
    {
        return invokeAs<decl::TirelDeclWS_Res>(request);
    }
    // The request's text as IstekXmlOlustur wrote it.
    std::unique_ptr<decl::TirelDeclWS_Res> callText(const QByteArray &requestText)
    {
        return invokeTextAs<decl::TirelDeclWS_Res>(requestText);
    }
};

// The broker-fee service; operation osTirelCBFeeWS (request "TirelCBFeeWS",
// answer "TirelCBFeeWS_Res"); a fault with the declared detail fails with
// the kind StandardFaultMessage.
class osTirelCBFeeWS : public soap::SoapClient {
public:
    using SoapClient::SoapClient;
    std::unique_ptr<cbfee::TirelCBFeeWS_Res> call(const cbfee::TirelCBFeeWS &request)
    {
        return invokeAs<cbfee::TirelCBFeeWS_Res>(request);
    }
    // The request's text as IstekXmlOlustur wrote it.
    std::unique_ptr<cbfee::TirelCBFeeWS_Res> callText(const QByteArray &requestText)
    {
        return invokeTextAs<cbfee::TirelCBFeeWS_Res>(requestText);
    }
};

// The office's own service; operation osImpExpInterface.
class IValdrestWS : public soap::SoapClient {
public:
    using SoapClient::SoapClient;
    std::unique_ptr<own::ImpExpInterface_Res> osImpExpInterface(const own::ImpExpInterface &request)
    {
        return invokeAs<own::ImpExpInterface_Res>(request);
    }
};

std::shared_ptr<osImpExpInterface> GetosImpExpInterface(const ServiceSettings &settings);
std::shared_ptr<osTirelDeclWS> GetosTirelDeclWS(const ServiceSettings &settings);
std::shared_ptr<osTirelCBFeeWS> GetosTirelCBFeeWS(const ServiceSettings &settings);
// Never sends credentials, whatever RioUser holds; the address is
// STD_VALDRESTWSADRES followed by "/soap/IValdrestWS" whatever TestProd is.
std::shared_ptr<IValdrestWS> GetIValdrestWS(const ServiceSettings &settings);

// The settings in force: the live/test switch, the addresses and the
// credentials that the data module holds now.
ServiceSettings serviceSettingsFromDataModule();

// The factories as the windows call them: a new client from the data
// module's current settings.
std::shared_ptr<osImpExpInterface> GetosImpExpInterface();
std::shared_ptr<osTirelDeclWS> GetosTirelDeclWS();
std::shared_ptr<osTirelCBFeeWS> GetosTirelCBFeeWS();
std::shared_ptr<IValdrestWS> GetIValdrestWS();
