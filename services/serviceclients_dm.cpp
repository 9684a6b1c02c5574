#include "core/datamodule.h"
#include "core/settings.h"
#include "services/serviceclients.h"

ServiceSettings serviceSettingsFromDataModule()
{
    ServiceSettings s;
    s.TestProd = DM1->TestProd;
    s.WSA_IMPEXP = DM1->WSA_IMPEXP;
    s.WSA_IMPEXPTEST = DM1->WSA_IMPEXPTEST;
    s.WSA_DECLARATION = DM1->WSA_DECLARATION;
    s.WSA_DECLARATIONTEST = DM1->WSA_DECLARATIONTEST;
    s.WSA_CBFEE = DM1->WSA_CBFEE;
    s.WSA_CBFEETEST = DM1->WSA_CBFEETEST;
    s.STD_VALDRESTWSADRES = DM1->STD_VALDRESTWSADRES;
    s.RioUser = DM1->RioUser;
    s.RioPassword = DM1->RioPassword;
    return s;
}

// The operating firm's services: the user and password are refreshed from
// the settings row just before each call.
std::shared_ptr<osImpExpInterface> GetosImpExpInterface()
{
    ServisKimlikleriniYukle();
    return GetosImpExpInterface(serviceSettingsFromDataModule());
}

std::shared_ptr<osTirelDeclWS> GetosTirelDeclWS()
{
    ServisKimlikleriniYukle();
    return GetosTirelDeclWS(serviceSettingsFromDataModule());
}

std::shared_ptr<osTirelCBFeeWS> GetosTirelCBFeeWS()
{
    ServisKimlikleriniYukle();
    return GetosTirelCBFeeWS(serviceSettingsFromDataModule());
}

std::shared_ptr<IValdrestWS> GetIValdrestWS()
{
    // The own service's address may have been changed in the settings window.
    SabitleriYukle();
    return GetIValdrestWS(serviceSettingsFromDataModule());
}
