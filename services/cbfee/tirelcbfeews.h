/*
 * Holds a customs broker's fee bill as a tree of plain data objects, plus the small tree for the
 * service's answer. The request root owns a list of documents, and each document owns its fee
 * lines, its receipt lines and at most one insurance, transport and calculation block. The classes
 * carry values and a field table only: no amount is derived from another or compared with it, so
 * lines and totals agree only when the builder makes them agree. A new element has to be entered
 * twice, as a member and in SOAP_FIELDS, both times in element order.
 */
#pragma once
// The request of the operating firm's broker-fee service ("TirelCBFeeWS") and
// its answer ("TirelCBFeeWS_Res"). Members are declared in element order;
// SOAP_FIELDS gives the element names. Every element is optional (written
// only when set) except the root's "cb" and "documents" and the document's
// "expense", which are always written (a list once per entry, nothing when
// empty). The request's text for the preview, the journal and the offline
// package is named "TirelCBFeeCF" (BrokerFeeTextRoot), while the SOAP body
// carries "TirelCBFeeWS".

#include "services/soap/soapfault.h"
#include "services/soap/soapobject.h"

namespace cbfee {

using soap::Optional;
using soap::OwnedList;
using soap::SoapDateTime;

// The root name of the request's text.
inline const QString BrokerFeeTextRoot = QStringLiteral("TirelCBFeeCF");

// Decimal classes, one per decimal element; the second "expAmountTL" carries a digit.
// documents
SOAP_DECIMAL_CLASS(basisCustomsTaxUSD)
SOAP_DECIMAL_CLASS(basisCustomsTaxTL)
SOAP_DECIMAL_CLASS(exchangeRateUSD)
SOAP_DECIMAL_CLASS(totAmount)
SOAP_DECIMAL_CLASS(totAmountwoVAT)
SOAP_DECIMAL_CLASS(amountVat)
SOAP_DECIMAL_CLASS(totAmountInfLet)
SOAP_DECIMAL_CLASS(totAmountInfLetwoVat)
SOAP_DECIMAL_CLASS(amountInfLetVat)
// expense
SOAP_DECIMAL_CLASS(expAmountTL2)
SOAP_DECIMAL_CLASS(vatRatio)
// infLet
SOAP_DECIMAL_CLASS(expAmountTL)
SOAP_DECIMAL_CLASS(expAmountwoVAT)
SOAP_DECIMAL_CLASS(vatAmount)
SOAP_DECIMAL_CLASS(expAmount)
SOAP_DECIMAL_CLASS(exchangeRate)
// insurance
SOAP_DECIMAL_CLASS(insValue)
SOAP_DECIMAL_CLASS(insValueTL)
// transport
SOAP_DECIMAL_CLASS(trnInvAmount)
SOAP_DECIMAL_CLASS(trnInvAmountTL)

// A fee line of the broker's invoice.
class expense : public soap::SoapObject {
public:
    Optional<QString> expType;
    Optional<QString> expTypeDesc;
    // The digit is in the class name only; the element is still "expAmountTL". The plain
    // cbfee::expAmountTL is the receipt line's class, so the two must not be swapped when code is
    // copied between expense and infLet.
    Optional<cbfee::expAmountTL2> expAmountTL;
    // The cbfee:: prefix is needed wherever a member has the name of its class: inside the class
    // body the bare name stands for the member, and using it for both is an error.
    Optional<cbfee::vatRatio> vatRatio;
    // A text and not a bool, so the caller supplies the flag's exact value; leaving it unset drops
    // the element.
    Optional<QString> priceDiffFlag;
    SOAP_FIELDS(SOAP_FIELD(expType, "expType"), SOAP_FIELD(expTypeDesc, "expTypeDesc"),
                SOAP_FIELD(expAmountTL, "expAmountTL"), SOAP_FIELD(vatRatio, "vatRatio"),
                SOAP_FIELD(priceDiffFlag, "priceDiffFlag"))
};

// A line of the receipt of expenses paid on the firm's behalf.
class infLet : public soap::SoapObject {
public:
    Optional<QString> expType;
    Optional<QString> expTypeDesc;
    // expAmountTL, expAmountwoVAT, vatAmount and expAmount are four separate values. Setting one,
    // or setting exchangeRate, leaves the others as they were.
    Optional<cbfee::expAmountTL> expAmountTL;
    Optional<cbfee::expAmountwoVAT> expAmountwoVAT;
    Optional<cbfee::vatAmount> vatAmount;
    Optional<cbfee::expAmount> expAmount;
    Optional<cbfee::exchangeRate> exchangeRate;
    Optional<QString> expCompCode;
    Optional<QString> expCompName;
    // Kept as text so that leading zeros survive: "0123456789" stored as a number would come back
    // as 123456789.
    Optional<QString> expCompTaxNo;
    Optional<QString> expCompTaxOff;
    Optional<QString> expCurr;
    Optional<QString> expDocNo;
    Optional<SoapDateTime> expDocDate;
    Optional<QString> paid;
    SOAP_FIELDS(SOAP_FIELD(expType, "expType"), SOAP_FIELD(expTypeDesc, "expTypeDesc"),
                SOAP_FIELD(expAmountTL, "expAmountTL"), SOAP_FIELD(expAmountwoVAT, "expAmountwoVAT"),
                SOAP_FIELD(vatAmount, "vatAmount"), SOAP_FIELD(expAmount, "expAmount"),
                SOAP_FIELD(exchangeRate, "exchangeRate"), SOAP_FIELD(expCompCode, "expCompCode"),
                SOAP_FIELD(expCompName, "expCompName"), SOAP_FIELD(expCompTaxNo, "expCompTaxNo"),
                SOAP_FIELD(expCompTaxOff, "expCompTaxOff"), SOAP_FIELD(expCurr, "expCurr"),
                SOAP_FIELD(expDocNo, "expDocNo"), SOAP_FIELD(expDocDate, "expDocDate"), SOAP_FIELD(paid, "paid"))
};

// A document holds at most one such block. The value, its currency and the TL value are set one by
// one, so a block can exist with only some of them.
class insurance : public soap::SoapObject {
public:
    Optional<cbfee::insValue> insValue;
    Optional<QString> insCurr;
    Optional<cbfee::insValueTL> insValueTL;
    SOAP_FIELDS(SOAP_FIELD(insValue, "insValue"), SOAP_FIELD(insCurr, "insCurr"), SOAP_FIELD(insValueTL, "insValueTL"))
};

// The freight.
class transport : public soap::SoapObject {
public:
    Optional<QString> trnInvNo;
    Optional<SoapDateTime> trnInvDate;
    // Not converted into trnInvAmountTL: the amount, trnInvCurr and the TL amount each need their
    // own assignment.
    Optional<cbfee::trnInvAmount> trnInvAmount;
    Optional<QString> trnInvCurr;
    Optional<cbfee::trnInvAmountTL> trnInvAmountTL;
    Optional<QString> trnNo;
    Optional<QString> trnDesc;
    Optional<QString> bol;
    SOAP_FIELDS(SOAP_FIELD(trnInvNo, "trnInvNo"), SOAP_FIELD(trnInvDate, "trnInvDate"),
                SOAP_FIELD(trnInvAmount, "trnInvAmount"), SOAP_FIELD(trnInvCurr, "trnInvCurr"),
                SOAP_FIELD(trnInvAmountTL, "trnInvAmountTL"), SOAP_FIELD(trnNo, "trnNo"),
                SOAP_FIELD(trnDesc, "trnDesc"), SOAP_FIELD(bol, "bol"))
};

// Flags of the fee calculation.
class calc : public soap::SoapObject {
public:
    Optional<QString> summFlag;
    Optional<QString> secondCustFlag;
    Optional<QString> specialTrans;
    // The one number among text flags. A 0 that is set is written, while an unset value leaves the
    // element out, so 0 must not be used to mean "not given".
    Optional<qint64> engagement;
    Optional<QString> NCTSflag;
    SOAP_FIELDS(SOAP_FIELD(summFlag, "summFlag"), SOAP_FIELD(secondCustFlag, "secondCustFlag"),
                SOAP_FIELD(specialTrans, "specialTrans"), SOAP_FIELD(engagement, "engagement"),
                SOAP_FIELD(NCTSflag, "NCTSflag"))
};

// The broker's bill for one declaration.
class documents : public soap::SoapObject {
public:
    Optional<QString> company;
    Optional<QString> plant;
    Optional<QString> operationCode;
    Optional<QString> documentType;
    // The declaration, the vendor document and the information letter each have their own date,
    // and none of them falls back to another.
    Optional<SoapDateTime> declarationDate;
    Optional<QString> declarationType;
    Optional<QString> declarationNo;
    Optional<QString> vendorNo;
    Optional<QString> vendorDocNo;
    Optional<SoapDateTime> vendorDocDate;
    Optional<QString> vendorDocCurr;
    Optional<QString> vendorRefNo;
    Optional<QString> infoLetterNo;
    Optional<SoapDateTime> infoLetterDate;
    Optional<cbfee::basisCustomsTaxUSD> basisCustomsTaxUSD;
    Optional<cbfee::basisCustomsTaxTL> basisCustomsTaxTL;
    Optional<cbfee::exchangeRateUSD> exchangeRateUSD;
    // The total, the total without VAT and the VAT are stored side by side. With 100 in
    // totAmountwoVAT and 20 in amountVat, totAmount stays unset until the caller puts 120 there.
    Optional<cbfee::totAmount> totAmount;
    Optional<cbfee::totAmountwoVAT> totAmountwoVAT;
    Optional<cbfee::amountVat> amountVat;
    // The same three figures again for the information letter. They are not added up from the
    // infLet lines.
    Optional<cbfee::totAmountInfLet> totAmountInfLet;
    Optional<cbfee::totAmountInfLetwoVat> totAmountInfLetwoVat;
    Optional<cbfee::amountInfLetVat> amountInfLetVat;
    Optional<qint64> trucksContainers;
    Optional<QString> businessCode;
    Optional<QString> cbExplanation;
    Optional<QString> foc;
    Optional<qint64> numberOfDecl;
    Optional<QString> declPrintOutFlag;
    // A plain list has no unset state, so entries can be appended at once.
    OwnedList<cbfee::expense> expense;
    // Unlike expense, this list sits inside an Optional, which has to be given a list before lines
    // can be added to it.
    Optional<OwnedList<cbfee::infLet>> infLet;
    // Two layers: the Optional tells whether the element is set, the pointer owns the object. Both
    // have to be filled before a field of the block can be assigned.
    Optional<std::unique_ptr<cbfee::insurance>> insurance;
    Optional<std::unique_ptr<cbfee::transport>> transport;
    Optional<std::unique_ptr<cbfee::calc>> calc;
    SOAP_FIELDS(SOAP_FIELD(company, "company"), SOAP_FIELD(plant, "plant"), SOAP_FIELD(operationCode, "operationCode"),
                SOAP_FIELD(documentType, "documentType"), SOAP_FIELD(declarationDate, "declarationDate"),
                SOAP_FIELD(declarationType, "declarationType"), SOAP_FIELD(declarationNo, "declarationNo"),
                SOAP_FIELD(vendorNo, "vendorNo"), SOAP_FIELD(vendorDocNo, "vendorDocNo"),
                SOAP_FIELD(vendorDocDate, "vendorDocDate"), SOAP_FIELD(vendorDocCurr, "vendorDocCurr"),
                SOAP_FIELD(vendorRefNo, "vendorRefNo"), SOAP_FIELD(infoLetterNo, "infoLetterNo"),
                SOAP_FIELD(infoLetterDate, "infoLetterDate"), SOAP_FIELD(basisCustomsTaxUSD, "basisCustomsTaxUSD"),
                SOAP_FIELD(basisCustomsTaxTL, "basisCustomsTaxTL"), SOAP_FIELD(exchangeRateUSD, "exchangeRateUSD"),
                SOAP_FIELD(totAmount, "totAmount"), SOAP_FIELD(totAmountwoVAT, "totAmountwoVAT"),
                SOAP_FIELD(amountVat, "amountVat"), SOAP_FIELD(totAmountInfLet, "totAmountInfLet"),
                SOAP_FIELD(totAmountInfLetwoVat, "totAmountInfLetwoVat"), SOAP_FIELD(amountInfLetVat, "amountInfLetVat"),
                SOAP_FIELD(trucksContainers, "trucksContainers"), SOAP_FIELD(businessCode, "businessCode"),
                SOAP_FIELD(cbExplanation, "cbExplanation"), SOAP_FIELD(foc, "foc"),
                SOAP_FIELD(numberOfDecl, "numberOfDecl"), SOAP_FIELD(declPrintOutFlag, "declPrintOutFlag"),
                SOAP_FIELD(expense, "expense"), SOAP_FIELD(infLet, "infLet"), SOAP_FIELD(insurance, "insurance"),
                SOAP_FIELD(transport, "transport"), SOAP_FIELD(calc, "calc"))
};

// Type class of the request root.
class TirelCBFeeWS2 : public soap::SoapObject {
public:
    Optional<QString> actionCode;
    Optional<QString> webServiceReqId;
    Optional<QString> processType;
    // No Optional, so there is no way to leave it out: an unfilled cb is still written, as an
    // empty element.
    QString cb;
    // One request can carry several bills; actionCode, processType and cb stand once and apply to
    // the request as a whole.
    OwnedList<cbfee::documents> documents;
    SOAP_FIELDS(SOAP_FIELD(actionCode, "actionCode"), SOAP_FIELD(webServiceReqId, "webServiceReqId"),
                SOAP_FIELD(processType, "processType"), SOAP_FIELD(cb, "cb"), SOAP_FIELD(documents, "documents"))
};

// The request element "TirelCBFeeWS"; builders create this class.
class TirelCBFeeWS : public TirelCBFeeWS2 {};

// ---- answer ----

class errors : public soap::SoapObject {
public:
    // Code and description are set independently, so a reader has to cope with one of them
    // missing.
    Optional<QString> errorCode;
    Optional<QString> errorDescription;
    SOAP_FIELDS(SOAP_FIELD(errorCode, "errorCode"), SOAP_FIELD(errorDescription, "errorDescription"))
};

// Split like the request: this class has the fields and the derived one adds nothing. New answer
// elements belong here.
class TirelCBFeeWS_Res2 : public soap::SoapObject {
public:
    Optional<QString> webServiceReqId;
    // Absent and empty are different states, so test that it is set before comparing its text.
    Optional<QString> result;
    // Test the Optional before walking the list: an answer without any errors element leaves it
    // unset, which is not the same as holding an empty list.
    Optional<OwnedList<cbfee::errors>> errors;
    SOAP_FIELDS(SOAP_FIELD(webServiceReqId, "webServiceReqId"), SOAP_FIELD(result, "result"),
                SOAP_FIELD(errors, "errors"))
};

class TirelCBFeeWS_Res : public TirelCBFeeWS_Res2 {};

// The service's declared fault: the same three classes as the import/export
// interface's, read by the client from a fault's detail.
using StandardFaultMessage = soap::StandardFaultMessage;
using ExchangeFaultData = soap::ExchangeFaultData;
using ExchangeLogData = soap::ExchangeLogData;

} // namespace cbfee
