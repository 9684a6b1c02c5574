#pragma once
// The fault that the import/export interface and broker-fee services raise,
// carried in the detail of a SOAP fault under "StandardFaultMessage" (fault
// namespace: the fault base followed by "/pi/KVZ_CAF_SAP_APPL/KVZ").

#include "services/soap/soapobject.h"

namespace soap {

class ExchangeLogData : public SoapObject {
public:
    Optional<QString> severity;
    QString text;
    Optional<QString> url;
    Optional<QString> id;
    SOAP_FIELDS(SOAP_FIELD(severity, "severity"), SOAP_FIELD(text, "text"), SOAP_FIELD(url, "url"),
                SOAP_FIELD(id, "id"))
};

class ExchangeFaultData : public SoapObject {
public:
    QString faultText;
    Optional<QString> faultUrl;
    Optional<OwnedList<soap::ExchangeLogData>> faultDetail;
    SOAP_FIELDS(SOAP_FIELD(faultText, "faultText"), SOAP_FIELD(faultUrl, "faultUrl"),
                SOAP_FIELD(faultDetail, "faultDetail"))
};

class StandardFaultMessage : public SoapObject {
public:
    std::unique_ptr<soap::ExchangeFaultData> standard;
    SOAP_FIELDS(SOAP_FIELD(standard, "standard"))
};

} // namespace soap
