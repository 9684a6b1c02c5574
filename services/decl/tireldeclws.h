/*
 * Models a whole customs declaration as one tree. The root owns a single head, and under it hang
 * the parties, transport data, deposits, totals, the value declaration form and the items, which
 * in turn own their amounts, duties and packing. A builder fills the tree from the root down; no
 * count or total is taken from the lists, so keeping them in step is the builder's work. Many
 * members have the name of their class, which is why types are written with the decl:: prefix. The
 * answer is a separate small tree with the request id, a result and a list of errors.
 */
#pragma once
// The request of the operating firm's declaration service ("TirelDeclWS") and
// its answer ("TirelDeclWS_Res"). Members are declared in element order;
// SOAP_FIELDS gives the element names. Every element is optional (written
// only when set) except the root's "cb" and "head" and the head's lists
// "supplier", "consignee", "finAdv", "declarant" and "item", which are always
// written (a list once per entry, nothing when empty).
//
// "calc", "duty" and "prevDecl" stand twice with two layouts: under "head"
// they are the classes calc2, duty2 and prevDecl2, under "item" calc, duty and
// prevDecl. The property export_ of the head is written as "export" and the
// property type_ of item, motInl and motBrd as "type".

#include "services/soap/soapobject.h"

namespace decl {

using soap::Optional;
using soap::OwnedList;
using soap::SoapDateTime;

// The root name of the request's text, the same as its SOAP element.
inline const QString DeclarationTextRoot = QStringLiteral("TirelDeclWS");

// Decimal classes, one per decimal element; a name that comes a second or
// third time carries a digit.
// head
SOAP_DECIMAL_CLASS(totalGrossWeight)
SOAP_DECIMAL_CLASS(declValue)
SOAP_DECIMAL_CLASS(exchangeRate)
SOAP_DECIMAL_CLASS(compensatoryTax)
// bonds
SOAP_DECIMAL_CLASS(cashAmount)
SOAP_DECIMAL_CLASS(bankDepositAmount)
SOAP_DECIMAL_CLASS(otherDepositAmount)
SOAP_DECIMAL_CLASS(totalDepositAmount)
SOAP_DECIMAL_CLASS(depositPercentage)
// calc2
SOAP_DECIMAL_CLASS(declTotalAmountTL)
SOAP_DECIMAL_CLASS(declFreightCostTL)
SOAP_DECIMAL_CLASS(declFreightCost)
SOAP_DECIMAL_CLASS(declInsuranceCostTL)
SOAP_DECIMAL_CLASS(ciFValueTL)
SOAP_DECIMAL_CLASS(basisForCustTaxUSD)
SOAP_DECIMAL_CLASS(overseasExpTL)
SOAP_DECIMAL_CLASS(custTaxBaseTL)
SOAP_DECIMAL_CLASS(custTaxValueTL)
SOAP_DECIMAL_CLASS(totalInlandExpTL)
SOAP_DECIMAL_CLASS(totalOverseasExpTL)
SOAP_DECIMAL_CLASS(customsVATBaseTL)
// overseasExp, inlandExp, inlExp
SOAP_DECIMAL_CLASS(expAmount)
SOAP_DECIMAL_CLASS(expAmountTL)
SOAP_DECIMAL_CLASS(expAmountTL2)
SOAP_DECIMAL_CLASS(expAmountTL3)
// duty2 and duty
SOAP_DECIMAL_CLASS(dutyBase)
SOAP_DECIMAL_CLASS(dutyRate)
SOAP_DECIMAL_CLASS(dutyValue)
SOAP_DECIMAL_CLASS(dutyBase2)
SOAP_DECIMAL_CLASS(dutyRate2)
SOAP_DECIMAL_CLASS(dutyValue2)
// item
SOAP_DECIMAL_CLASS(price)
SOAP_DECIMAL_CLASS(priceTL)
SOAP_DECIMAL_CLASS(fobValue)
SOAP_DECIMAL_CLASS(netWeight)
SOAP_DECIMAL_CLASS(grossWeight)
SOAP_DECIMAL_CLASS(materialQty)
SOAP_DECIMAL_CLASS(statlQty)
SOAP_DECIMAL_CLASS(closureQty)
SOAP_DECIMAL_CLASS(engineCapacity)
// calc of the item
SOAP_DECIMAL_CLASS(cifValue)
SOAP_DECIMAL_CLASS(freightCostsInt)
SOAP_DECIMAL_CLASS(insuranceCosts)
SOAP_DECIMAL_CLASS(custTaxBasesTL)
SOAP_DECIMAL_CLASS(custVATBaseTL)
SOAP_DECIMAL_CLASS(cifOtherExpenses)
SOAP_DECIMAL_CLASS(royaltyLicense)
SOAP_DECIMAL_CLASS(regDocDiffUSD)
SOAP_DECIMAL_CLASS(regDocDiffTL)
SOAP_DECIMAL_CLASS(valueCompl)
SOAP_DECIMAL_CLASS(totalOverseasExp)
SOAP_DECIMAL_CLASS(totalInlandExp)
SOAP_DECIMAL_CLASS(statisticalValue)
SOAP_DECIMAL_CLASS(exchangeRateUSD)
SOAP_DECIMAL_CLASS(Ndeductiblevat)
// prevDecl of the item
SOAP_DECIMAL_CLASS(declItemQty)
// vdfItem
SOAP_DECIMAL_CLASS(field11a)
SOAP_DECIMAL_CLASS(field11b)
SOAP_DECIMAL_CLASS(field11bExcRate)
SOAP_DECIMAL_CLASS(field12)
SOAP_DECIMAL_CLASS(field18)
SOAP_DECIMAL_CLASS(field17a)
SOAP_DECIMAL_CLASS(field17b)
SOAP_DECIMAL_CLASS(field21a)
SOAP_DECIMAL_CLASS(field23)
SOAP_DECIMAL_CLASS(field24)

// ---- parts of the head ----

class incoTerm : public soap::SoapObject {
public:
    // The code comes first here, while custTrans puts descriptions before their codes. Both are
    // texts, so a mix-up compiles without a warning.
    Optional<QString> code;
    Optional<QString> desc;
    SOAP_FIELDS(SOAP_FIELD(code, "code"), SOAP_FIELD(desc, "desc"))
};

// The six elements of a party; supplier, consignee, finAdv, declarant and
// guarantor are five classes of this layout.
class party : public soap::SoapObject {
public:
    // A field added to this class or to its table appears in all five derived parties at once.
    Optional<QString> addrName;
    Optional<QString> addrStreet;
    Optional<QString> addrLoc;
    Optional<QString> addrCtry;
    Optional<QString> addrZip;
    // A text, so leading zeros of a tax number are kept.
    Optional<QString> addrTaxNr;
    SOAP_FIELDS(SOAP_FIELD(addrName, "addrName"), SOAP_FIELD(addrStreet, "addrStreet"), SOAP_FIELD(addrLoc, "addrLoc"),
                SOAP_FIELD(addrCtry, "addrCtry"), SOAP_FIELD(addrZip, "addrZip"), SOAP_FIELD(addrTaxNr, "addrTaxNr"))
};
// The derived classes inherit members and field table unchanged. They are still unrelated types: a
// supplier cannot be stored where a consignee is expected, even though the layout is identical.
class supplier : public party {};
class consignee : public party {};
class finAdv : public party {};
class declarant : public party {};
// The head holds the guarantor as one optional block, whereas the other four parties are lists
// there.
class guarantor : public party {};

// Means of transport; motInl and motBrd are two classes of this layout.
class meansOfTransport : public soap::SoapObject {
public:
    // The second argument of SOAP_FIELD decides the element name, so the underscore stays in the
    // C++ code. Renaming the member does not change the message, but changing the string does.
    Optional<QString> type_;
    Optional<QString> country;
    Optional<QString> vehicleId;
    // The mode and its description are two free texts; setting one does not look up the other.
    Optional<QString> mode;
    Optional<QString> modeDesc;
    SOAP_FIELDS(SOAP_FIELD(type_, "type"), SOAP_FIELD(country, "country"), SOAP_FIELD(vehicleId, "vehicleId"),
                SOAP_FIELD(mode, "mode"), SOAP_FIELD(modeDesc, "modeDesc"))
};
// Kept apart from motBrd by type only. custTrans can hold one of each, so both can be given in one
// declaration with different vehicles and countries.
class motInl : public meansOfTransport {};
class motBrd : public meansOfTransport {};

// Place and country data of the declaration, with the two means of transport. In four pairs the
// description precedes its code, for example cotDesc before cot, so values must be assigned by
// name and not by the order usual in the other classes.
class custTrans : public soap::SoapObject {
public:
    Optional<QString> lastDspcCtryDesc;
    Optional<QString> lastDspcCtry;
    Optional<QString> cotDesc;
    Optional<QString> cot;
    Optional<QString> dspcCtryDesc;
    Optional<QString> dspcCtry;
    Optional<QString> destPlaceDesc;
    Optional<QString> destPlace;
    Optional<QString> contIndicator;
    // A single container number for the declaration. The containers of an item are a list of their
    // own with a contNo in each entry, and the two are not linked.
    Optional<QString> contNo;
    // Text first and code second, as in the pairs above, but here it is the code that has the
    // suffix.
    Optional<QString> officeEntry;
    Optional<QString> officeEntryCode;
    // An Optional around an owning pointer: create the object and store it before setting vehicle
    // fields. motInl and motBrd are filled separately, and either may be left out.
    Optional<std::unique_ptr<decl::motInl>> motInl;
    Optional<std::unique_ptr<decl::motBrd>> motBrd;
    SOAP_FIELDS(SOAP_FIELD(lastDspcCtryDesc, "lastDspcCtryDesc"), SOAP_FIELD(lastDspcCtry, "lastDspcCtry"),
                SOAP_FIELD(cotDesc, "cotDesc"), SOAP_FIELD(cot, "cot"), SOAP_FIELD(dspcCtryDesc, "dspcCtryDesc"),
                SOAP_FIELD(dspcCtry, "dspcCtry"), SOAP_FIELD(destPlaceDesc, "destPlaceDesc"),
                SOAP_FIELD(destPlace, "destPlace"), SOAP_FIELD(contIndicator, "contIndicator"),
                SOAP_FIELD(contNo, "contNo"), SOAP_FIELD(officeEntry, "officeEntry"),
                SOAP_FIELD(officeEntryCode, "officeEntryCode"), SOAP_FIELD(motInl, "motInl"),
                SOAP_FIELD(motBrd, "motBrd"))
};

// Two pairs with nearly the same names stand here: dspcCustOffCode with dspcCustOffDesc, and
// dspcCustOffice with dspcCustOfficeDesc. They are four different elements, and since all are
// texts the compiler will not catch a swap.
class transit : public soap::SoapObject {
public:
    Optional<QString> dspcCustOffCode;
    Optional<QString> dspcCustOffDesc;
    Optional<QString> dspcCustOffice;
    Optional<QString> dspcCustOfficeDesc;
    Optional<QString> finalDestCustOff;
    // An item has a btoFlag too. The two are independent, so a value set here does not reach the
    // items.
    Optional<QString> btoFlag;
    SOAP_FIELDS(SOAP_FIELD(dspcCustOffCode, "dspcCustOffCode"), SOAP_FIELD(dspcCustOffDesc, "dspcCustOffDesc"),
                SOAP_FIELD(dspcCustOffice, "dspcCustOffice"), SOAP_FIELD(dspcCustOfficeDesc, "dspcCustOfficeDesc"),
                SOAP_FIELD(finalDestCustOff, "finalDestCustOff"), SOAP_FIELD(btoFlag, "btoFlag"))
};

// The head holds at most one of these. Place, date and the three repCB and certificate texts are
// each optional, so a partly filled block is possible.
class repr : public soap::SoapObject {
public:
    Optional<QString> repPlace;
    Optional<SoapDateTime> repDate;
    Optional<QString> repCBName;
    Optional<QString> repCBId;
    Optional<QString> repAuthCertNo;
    SOAP_FIELDS(SOAP_FIELD(repPlace, "repPlace"), SOAP_FIELD(repDate, "repDate"), SOAP_FIELD(repCBName, "repCBName"),
                SOAP_FIELD(repCBId, "repCBId"), SOAP_FIELD(repAuthCertNo, "repAuthCertNo"))
};

class bonds : public soap::SoapObject {
public:
    Optional<QString> depositCode;
    Optional<QString> deposit;
    // The deposit amounts are not summed. With cashAmount at 100 and bankDepositAmount at 50,
    // totalDepositAmount is still unset, and the caller has to store 150 itself.
    Optional<decl::cashAmount> cashAmount;
    Optional<decl::bankDepositAmount> bankDepositAmount;
    Optional<decl::otherDepositAmount> otherDepositAmount;
    Optional<decl::totalDepositAmount> totalDepositAmount;
    // Comes after the total and not next to otherDepositAmount; this position is the element order
    // and has to be kept when fields are regrouped.
    Optional<QString> otherDepositRef;
    Optional<QString> globalDepositRef;
    // Stored independently of the amounts above, so changing a deposit does not change the
    // percentage.
    Optional<decl::depositPercentage> depositPercentage;
    Optional<QString> explanation;
    SOAP_FIELDS(SOAP_FIELD(depositCode, "depositCode"), SOAP_FIELD(deposit, "deposit"),
                SOAP_FIELD(cashAmount, "cashAmount"), SOAP_FIELD(bankDepositAmount, "bankDepositAmount"),
                SOAP_FIELD(otherDepositAmount, "otherDepositAmount"),
                SOAP_FIELD(totalDepositAmount, "totalDepositAmount"), SOAP_FIELD(otherDepositRef, "otherDepositRef"),
                SOAP_FIELD(globalDepositRef, "globalDepositRef"), SOAP_FIELD(depositPercentage, "depositPercentage"),
                SOAP_FIELD(explanation, "explanation"))
};

// Written as "export".
class export_ : public soap::SoapObject {
public:
    // The same two union elements exist on each item. Filling them here does not fill them there.
    Optional<QString> exportersUnionCode;
    Optional<QString> exportersUnionDesc;
    Optional<QString> criptoCode;
    Optional<QString> consignee; // a text here, not the party block
    SOAP_FIELDS(SOAP_FIELD(exportersUnionCode, "exportersUnionCode"),
                SOAP_FIELD(exportersUnionDesc, "exportersUnionDesc"), SOAP_FIELD(criptoCode, "criptoCode"),
                SOAP_FIELD(consignee, "consignee"))
};

// "prevDecl" of the head.
class prevDecl2 : public soap::SoapObject {
public:
    // This layout identifies a previous declaration by declarationNo and date. The item's prevDecl
    // uses declNo with an item number and quantity instead, so code for one cannot serve the
    // other.
    Optional<QString> declarationNo;
    Optional<SoapDateTime> declarationDate;
    Optional<QString> handlingInfo;
    Optional<QString> warehouse;
    Optional<QString> bwh;
    Optional<QString> bwhDesc;
    // A text and not a bool; the caller supplies the value as it should appear in the element.
    Optional<QString> partial;
    Optional<QString> otherRegime;
    // handlingLineNo and packageCount are the only numbers in this class. As they are Optional, 0
    // is a value of its own and differs from not given.
    Optional<qint64> handlingLineNo;
    Optional<qint64> packageCount;
    SOAP_FIELDS(SOAP_FIELD(declarationNo, "declarationNo"), SOAP_FIELD(declarationDate, "declarationDate"),
                SOAP_FIELD(handlingInfo, "handlingInfo"), SOAP_FIELD(warehouse, "warehouse"), SOAP_FIELD(bwh, "bwh"),
                SOAP_FIELD(bwhDesc, "bwhDesc"), SOAP_FIELD(partial, "partial"), SOAP_FIELD(otherRegime, "otherRegime"),
                SOAP_FIELD(handlingLineNo, "handlingLineNo"), SOAP_FIELD(packageCount, "packageCount"))
};

// ---- totals of the head ----

class overseasExp : public soap::SoapObject {
public:
    // An expense line with an amount in its own currency and one in TL. inlandExp has the same
    // code and description but only the TL amount.
    Optional<QString> expCode;
    Optional<QString> expDesc;
    // expAmount belongs with expCurr, and expAmountTL is a separate figure. An amount of 100 with
    // a currency set does not produce a TL amount.
    Optional<decl::expAmount> expAmount;
    Optional<QString> expCurr;
    Optional<decl::expAmountTL> expAmountTL;
    SOAP_FIELDS(SOAP_FIELD(expCode, "expCode"), SOAP_FIELD(expDesc, "expDesc"), SOAP_FIELD(expAmount, "expAmount"),
                SOAP_FIELD(expCurr, "expCurr"), SOAP_FIELD(expAmountTL, "expAmountTL"))
};

class inlandExp : public soap::SoapObject {
public:
    Optional<QString> expCode;
    Optional<QString> expDesc;
    // The digit separates this decimal class from those of overseasExp and inlExp, which also have
    // an element "expAmountTL". All three write the same element name.
    Optional<decl::expAmountTL2> expAmountTL;
    SOAP_FIELDS(SOAP_FIELD(expCode, "expCode"), SOAP_FIELD(expDesc, "expDesc"), SOAP_FIELD(expAmountTL, "expAmountTL"))
};

// "duty" of the head's calc.
class duty2 : public soap::SoapObject {
public:
    // Named dutyCode here but dutyTypeCode in the item's duty; likewise dutyDesc here and
    // dutyDescription there. The difference is part of the element names, so the two cannot be
    // unified.
    Optional<QString> dutyCode;
    Optional<QString> dutyDesc;
    // Base, rate and value are three inputs. A dutyBase of 1000 and a dutyRate of 20 leave
    // dutyValue unset; no product is formed.
    Optional<decl::dutyBase> dutyBase;
    Optional<decl::dutyRate> dutyRate;
    Optional<decl::dutyValue> dutyValue;
    Optional<QString> dutyPaymentType;
    SOAP_FIELDS(SOAP_FIELD(dutyCode, "dutyCode"), SOAP_FIELD(dutyDesc, "dutyDesc"), SOAP_FIELD(dutyBase, "dutyBase"),
                SOAP_FIELD(dutyRate, "dutyRate"), SOAP_FIELD(dutyValue, "dutyValue"),
                SOAP_FIELD(dutyPaymentType, "dutyPaymentType"))
};

// "calc" of the head.
class calc2 : public soap::SoapObject {
public:
    Optional<decl::declTotalAmountTL> declTotalAmountTL;
    // The TL freight comes before the freight in its own currency, the reverse of overseasExp.
    // declFreightCostCurr goes with declFreightCost, not with this figure.
    Optional<decl::declFreightCostTL> declFreightCostTL;
    Optional<decl::declFreightCost> declFreightCost;
    Optional<QString> declFreightCostCurr;
    Optional<decl::declInsuranceCostTL> declInsuranceCostTL;
    // The capital F is part of the element name and has to stay. The item's calc has its own
    // cifValue, spelled differently.
    Optional<decl::ciFValueTL> ciFValueTL;
    Optional<decl::basisForCustTaxUSD> basisForCustTaxUSD;
    // Three members look alike: this amount, the amount totalOverseasExpTL and the list
    // overseasExp. Each is its own element, and neither amount is built from the list.
    Optional<decl::overseasExpTL> overseasExpTL;
    // Close to the item's custTaxBasesTL, but without the "s"; check the spelling when code is
    // copied between the two calc classes.
    Optional<decl::custTaxBaseTL> custTaxBaseTL;
    Optional<decl::custTaxValueTL> custTaxValueTL;
    // Set by the caller. Two inlandExp lines of 30 and 20 do not make this 50.
    Optional<decl::totalInlandExpTL> totalInlandExpTL;
    Optional<decl::totalOverseasExpTL> totalOverseasExpTL;
    Optional<decl::customsVATBaseTL> customsVATBaseTL;
    Optional<QString> deferredPayment;
    Optional<QString> taxPaymentCode;
    Optional<QString> taxPaymentDesc;
    // These three lists are optional as a whole, so the Optional has to be given a list before the
    // first line is appended.
    Optional<OwnedList<decl::overseasExp>> overseasExp;
    Optional<OwnedList<decl::inlandExp>> inlandExp;
    // The member and element are "duty", but the entries are duty2 objects. The class named duty
    // belongs to items and does not fit in this list.
    Optional<OwnedList<decl::duty2>> duty;
    SOAP_FIELDS(SOAP_FIELD(declTotalAmountTL, "declTotalAmountTL"), SOAP_FIELD(declFreightCostTL, "declFreightCostTL"),
                SOAP_FIELD(declFreightCost, "declFreightCost"), SOAP_FIELD(declFreightCostCurr, "declFreightCostCurr"),
                SOAP_FIELD(declInsuranceCostTL, "declInsuranceCostTL"), SOAP_FIELD(ciFValueTL, "ciFValueTL"),
                SOAP_FIELD(basisForCustTaxUSD, "basisForCustTaxUSD"), SOAP_FIELD(overseasExpTL, "overseasExpTL"),
                SOAP_FIELD(custTaxBaseTL, "custTaxBaseTL"), SOAP_FIELD(custTaxValueTL, "custTaxValueTL"),
                SOAP_FIELD(totalInlandExpTL, "totalInlandExpTL"), SOAP_FIELD(totalOverseasExpTL, "totalOverseasExpTL"),
                SOAP_FIELD(customsVATBaseTL, "customsVATBaseTL"), SOAP_FIELD(deferredPayment, "deferredPayment"),
                SOAP_FIELD(taxPaymentCode, "taxPaymentCode"), SOAP_FIELD(taxPaymentDesc, "taxPaymentDesc"),
                SOAP_FIELD(overseasExp, "overseasExp"), SOAP_FIELD(inlandExp, "inlandExp"), SOAP_FIELD(duty, "duty"))
};

// ---- items ----

class inlExp : public soap::SoapObject {
public:
    // Has the same three elements as the head's inlandExp, yet it is a class of its own with its
    // own decimal class, so lines cannot be moved from one list to the other.
    Optional<QString> expCode;
    Optional<QString> expDesc;
    Optional<decl::expAmountTL3> expAmountTL;
    SOAP_FIELDS(SOAP_FIELD(expCode, "expCode"), SOAP_FIELD(expDesc, "expDesc"), SOAP_FIELD(expAmountTL, "expAmountTL"))
};

// "calc" of an item.
class calc : public soap::SoapObject {
public:
    // The item's amounts. They stand beside the head's calc2 without any link: changing an item
    // here leaves the head's totals as they are.
    Optional<decl::cifValue> cifValue;
    Optional<decl::freightCostsInt> freightCostsInt;
    Optional<decl::insuranceCosts> insuranceCosts;
    // Spelled "Bases" here and "Base" in the head's class. The VAT base differs too: custVATBaseTL
    // here, customsVATBaseTL there.
    Optional<decl::custTaxBasesTL> custTaxBasesTL;
    Optional<decl::custVATBaseTL> custVATBaseTL;
    Optional<decl::cifOtherExpenses> cifOtherExpenses;
    Optional<decl::royaltyLicense> royaltyLicense;
    // The USD and TL differences are separate inputs. The exchangeRateUSD further down is not
    // applied to either of them.
    Optional<decl::regDocDiffUSD> regDocDiffUSD;
    Optional<decl::regDocDiffTL> regDocDiffTL;
    Optional<decl::valueCompl> valueCompl;
    // An item has only this total and a description for overseas expenses. The single lines exist
    // at head level alone, in calc2.
    Optional<decl::totalOverseasExp> totalOverseasExp;
    Optional<QString> overseasExpDesc;
    Optional<QString> banderole;
    // KKDF is a text although amounts around it are decimal classes, so the caller decides how it
    // is formatted. KKDFFlag is independent of it.
    Optional<QString> KKDF;
    Optional<QString> KKDFFlag;
    // Not summed from inlExp, the list at the end of this class; whoever adds a line has to adjust
    // this total as well.
    Optional<decl::totalInlandExp> totalInlandExp;
    Optional<decl::statisticalValue> statisticalValue;
    Optional<decl::exchangeRateUSD> exchangeRateUSD;
    // The capital first letter and the small rest are the element's own spelling, so do not adapt
    // it to the neighbouring names.
    Optional<decl::Ndeductiblevat> Ndeductiblevat;
    Optional<OwnedList<decl::inlExp>> inlExp;
    SOAP_FIELDS(SOAP_FIELD(cifValue, "cifValue"), SOAP_FIELD(freightCostsInt, "freightCostsInt"),
                SOAP_FIELD(insuranceCosts, "insuranceCosts"), SOAP_FIELD(custTaxBasesTL, "custTaxBasesTL"),
                SOAP_FIELD(custVATBaseTL, "custVATBaseTL"), SOAP_FIELD(cifOtherExpenses, "cifOtherExpenses"),
                SOAP_FIELD(royaltyLicense, "royaltyLicense"), SOAP_FIELD(regDocDiffUSD, "regDocDiffUSD"),
                SOAP_FIELD(regDocDiffTL, "regDocDiffTL"), SOAP_FIELD(valueCompl, "valueCompl"),
                SOAP_FIELD(totalOverseasExp, "totalOverseasExp"), SOAP_FIELD(overseasExpDesc, "overseasExpDesc"),
                SOAP_FIELD(banderole, "banderole"), SOAP_FIELD(KKDF, "KKDF"), SOAP_FIELD(KKDFFlag, "KKDFFlag"),
                SOAP_FIELD(totalInlandExp, "totalInlandExp"), SOAP_FIELD(statisticalValue, "statisticalValue"),
                SOAP_FIELD(exchangeRateUSD, "exchangeRateUSD"), SOAP_FIELD(Ndeductiblevat, "Ndeductiblevat"),
                SOAP_FIELD(inlExp, "inlExp"))
};

// "prevDecl" of an item.
class prevDecl : public soap::SoapObject {
public:
    // An item may refer to several of these. Each entry points to one line of an earlier
    // declaration through declNo and declItemNo, and declItemQty holds the quantity.
    Optional<QString> declNo;
    // Refers to the earlier declaration's item, not to the item that owns this entry, which has a
    // declItemNo of its own.
    Optional<qint64> declItemNo;
    Optional<decl::declItemQty> declItemQty;
    Optional<QString> explanation;
    SOAP_FIELDS(SOAP_FIELD(declNo, "declNo"), SOAP_FIELD(declItemNo, "declItemNo"),
                SOAP_FIELD(declItemQty, "declItemQty"), SOAP_FIELD(explanation, "explanation"))
};

// One document or question entry of an item, with a type pair, a code pair, an answer and a
// document number and date. Each is optional, so an entry can carry an answer without a document
// or a document without an answer.
class edi : public soap::SoapObject {
public:
    Optional<QString> typeCode;
    Optional<QString> typeDesc;
    Optional<QString> ediCode;
    Optional<QString> ediDesc;
    Optional<QString> answer;
    Optional<QString> documentNo;
    Optional<SoapDateTime> documentDate;
    SOAP_FIELDS(SOAP_FIELD(typeCode, "typeCode"), SOAP_FIELD(typeDesc, "typeDesc"), SOAP_FIELD(ediCode, "ediCode"),
                SOAP_FIELD(ediDesc, "ediDesc"), SOAP_FIELD(answer, "answer"), SOAP_FIELD(documentNo, "documentNo"),
                SOAP_FIELD(documentDate, "documentDate"))
};

// "duty" of an item.
class duty : public soap::SoapObject {
public:
    // The head's duty2 calls the first two elements dutyCode and dutyDesc. The remaining four
    // names are the same, which makes the difference easy to miss.
    Optional<QString> dutyTypeCode;
    Optional<QString> dutyDescription;
    // The digit 2 marks the item's decimal classes; duty2, the head's class, uses those without a
    // digit. The digits thus run opposite to those of the duty classes themselves.
    Optional<decl::dutyBase2> dutyBase;
    Optional<decl::dutyRate2> dutyRate;
    Optional<decl::dutyValue2> dutyValue;
    Optional<QString> dutyPaymentType;
    SOAP_FIELDS(SOAP_FIELD(dutyTypeCode, "dutyTypeCode"), SOAP_FIELD(dutyDescription, "dutyDescription"),
                SOAP_FIELD(dutyBase, "dutyBase"), SOAP_FIELD(dutyRate, "dutyRate"), SOAP_FIELD(dutyValue, "dutyValue"),
                SOAP_FIELD(dutyPaymentType, "dutyPaymentType"))
};

class complInfo : public soap::SoapObject {
public:
    Optional<QString> usage;
    Optional<QString> usageDesc;
    Optional<QString> taxCodeGr1;
    // A ratio kept as text and not in a decimal class, so it appears in the form the caller gives
    // it. Note also that group 1 has a code and group 2 a ratio.
    Optional<QString> taxRatioGr2;
    SOAP_FIELDS(SOAP_FIELD(usage, "usage"), SOAP_FIELD(usageDesc, "usageDesc"), SOAP_FIELD(taxCodeGr1, "taxCodeGr1"),
                SOAP_FIELD(taxRatioGr2, "taxRatioGr2"))
};

// An item has at most one packing block, while its containers are a list.
class packing : public soap::SoapObject {
public:
    // Optional, so a count of 0 is written and an unset count is left out.
    Optional<qint64> pCount;
    Optional<QString> pType;
    Optional<QString> pTypeDesc;
    Optional<QString> pBrand;
    Optional<QString> pBrandNo;
    Optional<QString> tradeDef;
    SOAP_FIELDS(SOAP_FIELD(pCount, "pCount"), SOAP_FIELD(pType, "pType"), SOAP_FIELD(pTypeDesc, "pTypeDesc"),
                SOAP_FIELD(pBrand, "pBrand"), SOAP_FIELD(pBrandNo, "pBrandNo"), SOAP_FIELD(tradeDef, "tradeDef"))
};

// One container of an item. A second container means a second entry in the item's list, not a
// second number in contNo.
class container : public soap::SoapObject {
public:
    Optional<QString> contNo;
    Optional<QString> contCtry;
    Optional<QString> contCtryDesc;
    SOAP_FIELDS(SOAP_FIELD(contNo, "contNo"), SOAP_FIELD(contCtry, "contCtry"), SOAP_FIELD(contCtryDesc, "contCtryDesc"))
};

// One goods line of the declaration, with its classification, price, quantities and reason codes,
// followed by vehicle data and the nested blocks. The long run of texts is assigned by name only;
// nothing ties a code to its description.
class item : public soap::SoapObject {
public:
    Optional<QString> hsCode;
    // The value declaration's vdfItem repeats this number and hsCode. The copies are independent,
    // so renumbering items means updating both places.
    Optional<qint64> declItemNo;
    Optional<QString> prefRequestCode;
    Optional<QString> prefRequestExpl;
    Optional<QString> secondProcProdFlag;
    // priceCurr belongs to this amount. priceTL is filled on its own and not converted from it,
    // and fobValue has no currency member beside it.
    Optional<decl::price> price;
    Optional<QString> priceCurr;
    Optional<decl::priceTL> priceTL;
    Optional<decl::fobValue> fobValue;
    Optional<decl::netWeight> netWeight;
    Optional<decl::grossWeight> grossWeight;
    // This quantity has only a unit description, while closureQty has a unit code and a
    // description.
    Optional<decl::materialQty> materialQty;
    Optional<QString> materialQtyUoMDesc;
    // The amount is spelled "statl" and its unit "stat". Both are element names, so neither may be
    // changed to match the other.
    Optional<decl::statlQty> statlQty;
    Optional<QString> statQtyUoMDesc;
    Optional<decl::closureQty> closureQty;
    Optional<QString> closureQtyUoMCode;
    Optional<QString> closureQtyUoMDesc;
    // Three numbered pairs instead of a list, with the text before the code. A fourth unit would
    // need new members and new table entries.
    Optional<QString> uomForMeasure1;
    Optional<QString> uomForMeasureCode1;
    Optional<QString> uomForMeasure2;
    Optional<QString> uomForMeasureCode2;
    Optional<QString> uomForMeasure3;
    Optional<QString> uomForMeasureCode3;
    Optional<QString> coo;
    Optional<QString> packageCode;
    Optional<QString> packageCodeDesc;
    Optional<QString> manufacturer;
    Optional<QString> exportersUnionCode;
    Optional<QString> exportersUnionDesc;
    Optional<QString> btoFlag;
    Optional<QString> paymentTypeCode;
    Optional<QString> paymentTypeDesc;
    Optional<QString> transactionTypeCode;
    Optional<QString> transactionTypeDesc;
    Optional<QString> enterExitReasonCode;
    Optional<QString> enterExitReasonDesc;
    Optional<QString> usageInfoCode;
    Optional<QString> usagePurpose;
    Optional<QString> cpc;
    Optional<QString> importQuota;
    Optional<QString> iprLineNo;
    Optional<QString> usedMaterial;
    Optional<QString> itemExplanation;
    // Three fixed slots with a description each. Gaps are not closed: exemptionCode2 can be set
    // while exemptionCode1 is unset.
    Optional<QString> exemptionCode1;
    Optional<QString> exemptionCode1Desc;
    Optional<QString> exemptionCode2;
    Optional<QString> exemptionCode2Desc;
    Optional<QString> exemptionCode3;
    Optional<QString> exemptionCode3Desc;
    Optional<QString> atrExplanation;
    Optional<QString> invIncentiveNo;
    Optional<QString> invIncentiveLineNo;
    Optional<QString> surveillanceIncrease;
    Optional<QString> validationMethod;
    // Starts the vehicle fields, which run down to color. As each is optional, goods without such
    // data simply leave the group unset.
    Optional<QString> type_;
    Optional<QString> registrationNo;
    Optional<QString> brand;
    Optional<QString> chassisNumber;
    // The model year is text, so no date type or range applies to it, while cylinder below is a
    // whole number and engineCapacity a decimal.
    Optional<QString> modelYear;
    Optional<QString> model;
    Optional<decl::engineCapacity> engineCapacity;
    Optional<qint64> cylinder;
    Optional<QString> color;
    // Here the element "calc" is the item's class; under the head the same name means calc2. There
    // is at most one per item, so it is an owned pointer and not a list.
    Optional<std::unique_ptr<decl::calc>> calc;
    // The entries are prevDecl objects, not the head's prevDecl2. This list, like edi, duty,
    // complInfo and container, needs its Optional set before an entry is added.
    Optional<OwnedList<decl::prevDecl>> prevDecl;
    Optional<OwnedList<decl::edi>> edi;
    Optional<OwnedList<decl::duty>> duty;
    Optional<OwnedList<decl::complInfo>> complInfo;
    // The one single block between the lists. Storing a second packing replaces the first.
    Optional<std::unique_ptr<decl::packing>> packing;
    Optional<OwnedList<decl::container>> container;
    SOAP_FIELDS(SOAP_FIELD(hsCode, "hsCode"), SOAP_FIELD(declItemNo, "declItemNo"),
                SOAP_FIELD(prefRequestCode, "prefRequestCode"), SOAP_FIELD(prefRequestExpl, "prefRequestExpl"),
                SOAP_FIELD(secondProcProdFlag, "secondProcProdFlag"), SOAP_FIELD(price, "price"),
                SOAP_FIELD(priceCurr, "priceCurr"), SOAP_FIELD(priceTL, "priceTL"), SOAP_FIELD(fobValue, "fobValue"),
                SOAP_FIELD(netWeight, "netWeight"), SOAP_FIELD(grossWeight, "grossWeight"),
                SOAP_FIELD(materialQty, "materialQty"), SOAP_FIELD(materialQtyUoMDesc, "materialQtyUoMDesc"),
                SOAP_FIELD(statlQty, "statlQty"), SOAP_FIELD(statQtyUoMDesc, "statQtyUoMDesc"),
                SOAP_FIELD(closureQty, "closureQty"), SOAP_FIELD(closureQtyUoMCode, "closureQtyUoMCode"),
                SOAP_FIELD(closureQtyUoMDesc, "closureQtyUoMDesc"), SOAP_FIELD(uomForMeasure1, "uomForMeasure1"),
                SOAP_FIELD(uomForMeasureCode1, "uomForMeasureCode1"), SOAP_FIELD(uomForMeasure2, "uomForMeasure2"),
                SOAP_FIELD(uomForMeasureCode2, "uomForMeasureCode2"), SOAP_FIELD(uomForMeasure3, "uomForMeasure3"),
                SOAP_FIELD(uomForMeasureCode3, "uomForMeasureCode3"), SOAP_FIELD(coo, "coo"),
                SOAP_FIELD(packageCode, "packageCode"), SOAP_FIELD(packageCodeDesc, "packageCodeDesc"),
                SOAP_FIELD(manufacturer, "manufacturer"), SOAP_FIELD(exportersUnionCode, "exportersUnionCode"),
                SOAP_FIELD(exportersUnionDesc, "exportersUnionDesc"), SOAP_FIELD(btoFlag, "btoFlag"),
                SOAP_FIELD(paymentTypeCode, "paymentTypeCode"), SOAP_FIELD(paymentTypeDesc, "paymentTypeDesc"),
                SOAP_FIELD(transactionTypeCode, "transactionTypeCode"),
                SOAP_FIELD(transactionTypeDesc, "transactionTypeDesc"),
                SOAP_FIELD(enterExitReasonCode, "enterExitReasonCode"),
                SOAP_FIELD(enterExitReasonDesc, "enterExitReasonDesc"), SOAP_FIELD(usageInfoCode, "usageInfoCode"),
                SOAP_FIELD(usagePurpose, "usagePurpose"), SOAP_FIELD(cpc, "cpc"), SOAP_FIELD(importQuota, "importQuota"),
                SOAP_FIELD(iprLineNo, "iprLineNo"), SOAP_FIELD(usedMaterial, "usedMaterial"),
                SOAP_FIELD(itemExplanation, "itemExplanation"), SOAP_FIELD(exemptionCode1, "exemptionCode1"),
                SOAP_FIELD(exemptionCode1Desc, "exemptionCode1Desc"), SOAP_FIELD(exemptionCode2, "exemptionCode2"),
                SOAP_FIELD(exemptionCode2Desc, "exemptionCode2Desc"), SOAP_FIELD(exemptionCode3, "exemptionCode3"),
                SOAP_FIELD(exemptionCode3Desc, "exemptionCode3Desc"), SOAP_FIELD(atrExplanation, "atrExplanation"),
                SOAP_FIELD(invIncentiveNo, "invIncentiveNo"), SOAP_FIELD(invIncentiveLineNo, "invIncentiveLineNo"),
                SOAP_FIELD(surveillanceIncrease, "surveillanceIncrease"),
                SOAP_FIELD(validationMethod, "validationMethod"), SOAP_FIELD(type_, "type"),
                SOAP_FIELD(registrationNo, "registrationNo"), SOAP_FIELD(brand, "brand"),
                SOAP_FIELD(chassisNumber, "chassisNumber"), SOAP_FIELD(modelYear, "modelYear"),
                SOAP_FIELD(model, "model"), SOAP_FIELD(engineCapacity, "engineCapacity"),
                SOAP_FIELD(cylinder, "cylinder"), SOAP_FIELD(color, "color"), SOAP_FIELD(calc, "calc"),
                SOAP_FIELD(prevDecl, "prevDecl"), SOAP_FIELD(edi, "edi"), SOAP_FIELD(duty, "duty"),
                SOAP_FIELD(complInfo, "complInfo"), SOAP_FIELD(packing, "packing"), SOAP_FIELD(container, "container"))
};

// ---- value declaration form ----

class vdfItem : public soap::SoapObject {
public:
    // Names the item this entry is about, together with hsCode. Nothing here checks that an item
    // with that number exists.
    Optional<qint64> declItemNo;
    Optional<QString> hsCode;
    Optional<decl::field11a> field11a;
    Optional<decl::field11b> field11b;
    // A rate next to field11b and stored on its own; setting it does not recalculate field11b.
    Optional<decl::field11bExcRate> field11bExcRate;
    Optional<decl::field12> field12;
    // The lettered parts of fields 13 and 14 are separate text elements. An unset part is left out
    // by itself, so 13c may appear without 13a.
    Optional<QString> field13a;
    Optional<QString> field13b;
    Optional<QString> field13c;
    Optional<QString> field14a;
    Optional<QString> field14b;
    Optional<QString> field14c;
    Optional<QString> field14d;
    Optional<QString> field15;
    Optional<QString> field16;
    Optional<decl::field18> field18; // before field17a and field17b
    Optional<decl::field17a> field17a;
    Optional<decl::field17b> field17b;
    Optional<QString> field19;
    Optional<QString> field20;
    // The two halves of field 21 have different types, this one a decimal and field21b a text, so
    // they cannot be filled by the same code.
    Optional<decl::field21a> field21a;
    Optional<QString> field21b;
    Optional<QString> field22;
    Optional<decl::field23> field23;
    Optional<decl::field24> field24;
    SOAP_FIELDS(SOAP_FIELD(declItemNo, "declItemNo"), SOAP_FIELD(hsCode, "hsCode"), SOAP_FIELD(field11a, "field11a"),
                SOAP_FIELD(field11b, "field11b"), SOAP_FIELD(field11bExcRate, "field11bExcRate"),
                SOAP_FIELD(field12, "field12"), SOAP_FIELD(field13a, "field13a"), SOAP_FIELD(field13b, "field13b"),
                SOAP_FIELD(field13c, "field13c"), SOAP_FIELD(field14a, "field14a"), SOAP_FIELD(field14b, "field14b"),
                SOAP_FIELD(field14c, "field14c"), SOAP_FIELD(field14d, "field14d"), SOAP_FIELD(field15, "field15"),
                SOAP_FIELD(field16, "field16"), SOAP_FIELD(field18, "field18"), SOAP_FIELD(field17a, "field17a"),
                SOAP_FIELD(field17b, "field17b"), SOAP_FIELD(field19, "field19"), SOAP_FIELD(field20, "field20"),
                SOAP_FIELD(field21a, "field21a"), SOAP_FIELD(field21b, "field21b"), SOAP_FIELD(field22, "field22"),
                SOAP_FIELD(field23, "field23"), SOAP_FIELD(field24, "field24"))
};

// The value declaration form of the whole declaration: its header here and one vdfItem for each
// item line it covers. The head holds at most one.
class vdf : public soap::SoapObject {
public:
    // Invoice, contract and decision each come as a number and a date. The two are independent
    // Optionals, so a number without a date is possible.
    Optional<QString> invoiceNumber;
    Optional<SoapDateTime> invoiceDate;
    Optional<QString> contractNumber;
    Optional<SoapDateTime> contractDate;
    Optional<QString> decisionNumber;
    Optional<SoapDateTime> decisionDate;
    Optional<QString> field7a;
    Optional<QString> field7b;
    Optional<QString> field7c;
    // Only 7c and 8b have a Detail text. It is set separately from the answer it belongs to, and
    // changing the answer does not clear it.
    Optional<QString> field7cDetail;
    Optional<QString> field8a;
    Optional<QString> field8b;
    Optional<QString> field8bDetail;
    Optional<QString> field9a;
    Optional<QString> field9b;
    // The only number in this class, so it has to be given as a value and not as text like the
    // fields above it.
    Optional<qint64> field10a;
    // Field 10b is split into a place and a date, two elements with a type of their own each.
    Optional<QString> field10bPlace;
    Optional<SoapDateTime> field10bDate;
    // Optional on top of the optional form, so a form may be sent with its header fields alone.
    Optional<OwnedList<decl::vdfItem>> vdfItem;
    SOAP_FIELDS(SOAP_FIELD(invoiceNumber, "invoiceNumber"), SOAP_FIELD(invoiceDate, "invoiceDate"),
                SOAP_FIELD(contractNumber, "contractNumber"), SOAP_FIELD(contractDate, "contractDate"),
                SOAP_FIELD(decisionNumber, "decisionNumber"), SOAP_FIELD(decisionDate, "decisionDate"),
                SOAP_FIELD(field7a, "field7a"), SOAP_FIELD(field7b, "field7b"), SOAP_FIELD(field7c, "field7c"),
                SOAP_FIELD(field7cDetail, "field7cDetail"), SOAP_FIELD(field8a, "field8a"),
                SOAP_FIELD(field8b, "field8b"), SOAP_FIELD(field8bDetail, "field8bDetail"),
                SOAP_FIELD(field9a, "field9a"), SOAP_FIELD(field9b, "field9b"), SOAP_FIELD(field10a, "field10a"),
                SOAP_FIELD(field10bPlace, "field10bPlace"), SOAP_FIELD(field10bDate, "field10bDate"),
                SOAP_FIELD(vdfItem, "vdfItem"))
};

// ---- head ----

class head : public soap::SoapObject {
public:
    // The body of the declaration: general data first, then the nested blocks and lists, with the
    // items last. This is the element order, so a new block goes where its element belongs and not
    // simply at the end.
    Optional<QString> company;
    Optional<QString> plant;
    Optional<QString> jobOrderNr;
    Optional<QString> cbReferenceNo;
    Optional<QString> declarationNo;
    Optional<QString> declarationType;
    Optional<SoapDateTime> declarationDate;
    Optional<QString> declCustOfficeCode;
    Optional<QString> declCustOffice;
    // Not the root's cb. This one is optional and set on its own; filling the root's value does
    // not fill it.
    Optional<QString> cb;
    Optional<QString> declarationField1;
    Optional<QString> declarationField2;
    // A text despite its name, unlike numberOfItems and numberOfVehicles below, which are whole
    // numbers.
    Optional<QString> numberOfDeclForms;
    Optional<QString> customsProcedure;
    Optional<QString> businessCode;
    Optional<QString> billOfLading;
    // Not counted from the item list. After three items are appended it is still unset, and the
    // caller has to store 3.
    Optional<qint64> numberOfItems;
    Optional<qint64> packageCount;
    Optional<decl::totalGrossWeight> totalGrossWeight;
    Optional<qint64> numberOfVehicles;
    // The declared value in declCurrency. exchangeRate is stored beside it, and no TL value is
    // worked out here; TL totals are in calc.
    Optional<decl::declValue> declValue;
    Optional<QString> declCurrency;
    Optional<decl::exchangeRate> exchangeRate;
    // For the bank and the payment type the code comes before the text. The dampingComp pair
    // further down has it the other way round.
    Optional<QString> paymentBankCode;
    Optional<QString> paymentBank;
    Optional<QString> paymentCode;
    Optional<QString> paymentType;
    Optional<QString> bwhCode;
    Optional<QString> bwh;
    Optional<QString> locationOfGoods;
    Optional<QString> simplifiedProcCode;
    Optional<QString> simplifiedProcDesc;
    // Description first, code second, against the order of the simplifiedProc pair just above.
    Optional<QString> dampingCompDesc;
    Optional<QString> dampingCompCode;
    Optional<QString> addDefinition;
    Optional<QString> faxInvoice;
    Optional<QString> transportCompany;
    Optional<QString> placeOfLading;
    Optional<QString> buyerSupplRelCode;
    Optional<QString> buyerSupplRelDesc;
    Optional<QString> transTypeCode;
    Optional<QString> transTypeDesc;
    Optional<decl::compensatoryTax> compensatoryTax;
    Optional<QString> updateExplanation;
    Optional<QString> nameOfCBOperator;
    // A date, with its explanation as a separate text after it; either may be given alone.
    Optional<SoapDateTime> expiryDateOfTempImp;
    Optional<QString> tempImpExplanation;
    Optional<QString> overtimeReason;
    Optional<QString> writtenEngagement;
    Optional<std::unique_ptr<decl::incoTerm>> incoTerm;
    // Four plain lists of parties. They have no unset state, so a party can be appended directly,
    // and a declaration can hold several of each kind.
    OwnedList<decl::supplier> supplier;
    OwnedList<decl::consignee> consignee;
    OwnedList<decl::finAdv> finAdv;
    OwnedList<decl::declarant> declarant;
    // From here the single blocks each need an object stored in the Optional before their fields
    // can be set. An Optional that is set but holds a null pointer is a different state from an
    // unset one.
    Optional<std::unique_ptr<decl::custTrans>> custTrans;
    Optional<std::unique_ptr<decl::transit>> transit;
    Optional<std::unique_ptr<decl::bonds>> bonds;
    Optional<std::unique_ptr<decl::guarantor>> guarantor;
    Optional<std::unique_ptr<decl::repr>> repr;
    // Entries are prevDecl2, the head's layout with a declaration date. It is a list although it
    // stands among single blocks.
    Optional<OwnedList<decl::prevDecl2>> prevDecl;
    // Takes a calc2. The class calc is the item's and does not fit here, although both are written
    // under the same element name.
    Optional<std::unique_ptr<decl::calc2>> calc;
    // "export" is a C++ keyword and cannot name a class or a member, hence the underscore in both.
    Optional<std::unique_ptr<decl::export_>> export_;
    Optional<std::unique_ptr<decl::vdf>> vdf;
    // Always present as a list, so items can be appended without setting an Optional first. Their
    // order in the list is independent of declItemNo.
    OwnedList<decl::item> item;
    SOAP_FIELDS(SOAP_FIELD(company, "company"), SOAP_FIELD(plant, "plant"), SOAP_FIELD(jobOrderNr, "jobOrderNr"),
                SOAP_FIELD(cbReferenceNo, "cbReferenceNo"), SOAP_FIELD(declarationNo, "declarationNo"),
                SOAP_FIELD(declarationType, "declarationType"), SOAP_FIELD(declarationDate, "declarationDate"),
                SOAP_FIELD(declCustOfficeCode, "declCustOfficeCode"), SOAP_FIELD(declCustOffice, "declCustOffice"),
                SOAP_FIELD(cb, "cb"), SOAP_FIELD(declarationField1, "declarationField1"),
                SOAP_FIELD(declarationField2, "declarationField2"), SOAP_FIELD(numberOfDeclForms, "numberOfDeclForms"),
                SOAP_FIELD(customsProcedure, "customsProcedure"), SOAP_FIELD(businessCode, "businessCode"),
                SOAP_FIELD(billOfLading, "billOfLading"), SOAP_FIELD(numberOfItems, "numberOfItems"),
                SOAP_FIELD(packageCount, "packageCount"), SOAP_FIELD(totalGrossWeight, "totalGrossWeight"),
                SOAP_FIELD(numberOfVehicles, "numberOfVehicles"), SOAP_FIELD(declValue, "declValue"),
                SOAP_FIELD(declCurrency, "declCurrency"), SOAP_FIELD(exchangeRate, "exchangeRate"),
                SOAP_FIELD(paymentBankCode, "paymentBankCode"), SOAP_FIELD(paymentBank, "paymentBank"),
                SOAP_FIELD(paymentCode, "paymentCode"), SOAP_FIELD(paymentType, "paymentType"),
                SOAP_FIELD(bwhCode, "bwhCode"), SOAP_FIELD(bwh, "bwh"), SOAP_FIELD(locationOfGoods, "locationOfGoods"),
                SOAP_FIELD(simplifiedProcCode, "simplifiedProcCode"),
                SOAP_FIELD(simplifiedProcDesc, "simplifiedProcDesc"), SOAP_FIELD(dampingCompDesc, "dampingCompDesc"),
                SOAP_FIELD(dampingCompCode, "dampingCompCode"), SOAP_FIELD(addDefinition, "addDefinition"),
                SOAP_FIELD(faxInvoice, "faxInvoice"), SOAP_FIELD(transportCompany, "transportCompany"),
                SOAP_FIELD(placeOfLading, "placeOfLading"), SOAP_FIELD(buyerSupplRelCode, "buyerSupplRelCode"),
                SOAP_FIELD(buyerSupplRelDesc, "buyerSupplRelDesc"), SOAP_FIELD(transTypeCode, "transTypeCode"),
                SOAP_FIELD(transTypeDesc, "transTypeDesc"), SOAP_FIELD(compensatoryTax, "compensatoryTax"),
                SOAP_FIELD(updateExplanation, "updateExplanation"), SOAP_FIELD(nameOfCBOperator, "nameOfCBOperator"),
                SOAP_FIELD(expiryDateOfTempImp, "expiryDateOfTempImp"),
                SOAP_FIELD(tempImpExplanation, "tempImpExplanation"), SOAP_FIELD(overtimeReason, "overtimeReason"),
                SOAP_FIELD(writtenEngagement, "writtenEngagement"), SOAP_FIELD(incoTerm, "incoTerm"),
                SOAP_FIELD(supplier, "supplier"), SOAP_FIELD(consignee, "consignee"), SOAP_FIELD(finAdv, "finAdv"),
                SOAP_FIELD(declarant, "declarant"), SOAP_FIELD(custTrans, "custTrans"), SOAP_FIELD(transit, "transit"),
                SOAP_FIELD(bonds, "bonds"), SOAP_FIELD(guarantor, "guarantor"), SOAP_FIELD(repr, "repr"),
                SOAP_FIELD(prevDecl, "prevDecl"), SOAP_FIELD(calc, "calc"), SOAP_FIELD(export_, "export"),
                SOAP_FIELD(vdf, "vdf"), SOAP_FIELD(item, "item"))
};

// ---- root ----

// Type class of the request root.
class TirelDeclWS2 : public soap::SoapObject {
public:
    // The three optional texts describe the request itself and not the declaration.
    // webServiceReqId also exists in the answer, where it can be compared with the value sent.
    Optional<QString> actionCode;
    Optional<QString> webServiceReqId;
    Optional<QString> processType;
    // A plain text without an unset state, so the builder has to fill it; otherwise an empty
    // element is written.
    QString cb;
    // Starts as a null pointer, so the head has to be created before any of its fields is set. A
    // unique_ptr has one owner, which also means that a request cannot be copied implicitly, only
    // moved or passed by reference.
    std::unique_ptr<decl::head> head;
    SOAP_FIELDS(SOAP_FIELD(actionCode, "actionCode"), SOAP_FIELD(webServiceReqId, "webServiceReqId"),
                SOAP_FIELD(processType, "processType"), SOAP_FIELD(cb, "cb"), SOAP_FIELD(head, "head"))
};

// The request element "TirelDeclWS"; builders create this class.
class TirelDeclWS : public TirelDeclWS2 {};

// ---- answer ----

class errors : public soap::SoapObject {
public:
    // Either text can be missing, so test each before using it in a message.
    Optional<QString> errorCode;
    Optional<QString> errorDescription;
    SOAP_FIELDS(SOAP_FIELD(errorCode, "errorCode"), SOAP_FIELD(errorDescription, "errorDescription"))
};

// The fields of the answer are here, and the derived class only gives them the element's name, as
// with the request's two classes.
class TirelDeclWS_Res2 : public soap::SoapObject {
public:
    Optional<QString> webServiceReqId;
    // A text whose values are not listed or checked here. An answer without this element leaves it
    // unset, which is not the same as an empty result.
    Optional<QString> result;
    // Look at the Optional first and then at the list: unset means that no list was stored at all.
    Optional<OwnedList<decl::errors>> errors;
    SOAP_FIELDS(SOAP_FIELD(webServiceReqId, "webServiceReqId"), SOAP_FIELD(result, "result"),
                SOAP_FIELD(errors, "errors"))
};

// Adds no members of its own; code that reads the answer finds everything through the base class.
class TirelDeclWS_Res : public TirelDeclWS_Res2 {};

} // namespace decl
