/*
 * Declares the object tree a caller fills to send a request, and the smaller tree that takes the
 * answer. A request runs from the root through an optional job order and a list of invoices down
 * to the invoice lines, a single child being held by unique_ptr and a repeated one by OwnedList.
 * The classes only hold data; the SOAP_FIELDS table in each ties its members to the XML. Parts are
 * declared before the classes that hold them, because members and owning pointers need the
 * complete type. Where one element name has different content at different levels, numbered
 * classes keep the C++ types apart while the element name stays the same.
 */
#pragma once
// The request of the operating firm's import/export interface in the form the
// system sends it ("ImpExpInterface"), and its answer ("ImpExpInterface_Res").
// Members are declared in element order; SOAP_FIELDS gives the element names.
// Optional elements are soap::Optional (written only when set); "cb",
// "invoice", "partnerAddress" and "invoiceLine" are required.

#include "services/soap/soapobject.h"

namespace impexp {

using soap::Optional;
using soap::OwnedList;
using soap::SoapDateTime;

// Decimal classes, one per decimal element.
SOAP_DECIMAL_CLASS(totAmount)
SOAP_DECIMAL_CLASS(grossAmount)
SOAP_DECIMAL_CLASS(discount)
SOAP_DECIMAL_CLASS(gWeight)
SOAP_DECIMAL_CLASS(nWeight)
SOAP_DECIMAL_CLASS(amount2)
SOAP_DECIMAL_CLASS(paymentGroupAmount)
SOAP_DECIMAL_CLASS(additionalCosts)
SOAP_DECIMAL_CLASS(additionalCostsFOC)
SOAP_DECIMAL_CLASS(amount)
SOAP_DECIMAL_CLASS(nWeight2)
SOAP_DECIMAL_CLASS(gWeight2)
SOAP_DECIMAL_CLASS(quantity2)
SOAP_DECIMAL_CLASS(unitPrice)
SOAP_DECIMAL_CLASS(statisticalQuantity)
SOAP_DECIMAL_CLASS(quantity)
SOAP_DECIMAL_CLASS(bwhUnloadingQty)

// ---- invoice line and its parts ----

class item : public soap::SoapObject {
public:
    Optional<QString> itemNo;
    Optional<QString> itemDesc;
    // The type is written with its namespace because the member has the same name. Inside the
    // class the plain name would mean the type before this line and the member after it, which the
    // language does not allow. The other members named after their class are qualified for the
    // same reason.
    Optional<impexp::unitPrice> unitPrice;
    Optional<QString> hsCode;
    // The quantity and statisticalUoM are separate optional elements, so the class accepts one
    // without the other; whoever fills the line decides whether they go together.
    Optional<impexp::statisticalQuantity> statisticalQuantity;
    Optional<QString> statisticalUoM;
    Optional<QString> coo;
    // Entries follow the member declarations one for one. A new element needs its member and its
    // entry at the same position in both places, or the element order and the declaration order
    // drift apart.
    SOAP_FIELDS(SOAP_FIELD(itemNo, "itemNo"), SOAP_FIELD(itemDesc, "itemDesc"), SOAP_FIELD(unitPrice, "unitPrice"),
                SOAP_FIELD(hsCode, "hsCode"), SOAP_FIELD(statisticalQuantity, "statisticalQuantity"),
                SOAP_FIELD(statisticalUoM, "statisticalUoM"), SOAP_FIELD(coo, "coo"))
};

// Held by an invoice line through a unique_ptr, so a line carries at most one delivery note.
class deliveryNote : public soap::SoapObject {
public:
    // Kept as text, so leading zeros survive: "00471" stays as it is, where an integer would turn
    // it into 471. The line number below is a plain 32-bit integer and has no such form to keep.
    Optional<QString> delNoteNo;
    Optional<qint32> delNoteLineNo;
    Optional<SoapDateTime> delNoteDate;
    SOAP_FIELDS(SOAP_FIELD(delNoteNo, "delNoteNo"), SOAP_FIELD(delNoteLineNo, "delNoteLineNo"),
                SOAP_FIELD(delNoteDate, "delNoteDate"))
};

// Built like deliveryNote, but with element names of its own. The two are unrelated types, so
// neither can be passed for the other.
class order : public soap::SoapObject {
public:
    Optional<QString> orderNo;
    Optional<qint32> orderLineNo;
    Optional<SoapDateTime> orderDate;
    SOAP_FIELDS(SOAP_FIELD(orderNo, "orderNo"), SOAP_FIELD(orderLineNo, "orderLineNo"),
                SOAP_FIELD(orderDate, "orderDate"))
};

class bom : public soap::SoapObject {
public:
    Optional<QString> no;
    // The trailing underscore belongs to the C++ name only; the string in SOAP_FIELD gives the
    // element name "var". The members type_ and unit_ in other classes work the same way.
    Optional<QString> var_;
    SOAP_FIELDS(SOAP_FIELD(no, "no"), SOAP_FIELD(var_, "var"))
};

// An invoice line holds a list of these, so several permissions can be attached to one line, each
// with its own status and dates.
class permissionInformation : public soap::SoapObject {
public:
    Optional<QString> applicationStatus;
    Optional<QString> appliedAuthority;
    Optional<SoapDateTime> applicationDate;
    Optional<QString> applicationCode;
    Optional<QString> applicantName;
    Optional<SoapDateTime> applicationResultDate;
    Optional<QString> permissionDocNo;
    // Start and end are independent optional values. The class does not compare them, so the order
    // of the two dates is up to the code that fills them.
    Optional<SoapDateTime> permissionValidFrom;
    Optional<SoapDateTime> permissionValidTo;
    SOAP_FIELDS(SOAP_FIELD(applicationStatus, "applicationStatus"), SOAP_FIELD(appliedAuthority, "appliedAuthority"),
                SOAP_FIELD(applicationDate, "applicationDate"), SOAP_FIELD(applicationCode, "applicationCode"),
                SOAP_FIELD(applicantName, "applicantName"),
                SOAP_FIELD(applicationResultDate, "applicationResultDate"),
                SOAP_FIELD(permissionDocNo, "permissionDocNo"),
                SOAP_FIELD(permissionValidFrom, "permissionValidFrom"),
                SOAP_FIELD(permissionValidTo, "permissionValidTo"))
};

// Repeats within an invoice line. The ref members are plain text and numbers, not pointers, so
// nothing here ties them to an invoice object in the same request.
class regimeSpecific : public soap::SoapObject {
public:
    Optional<QString> registrationType;
    Optional<QString> refInvoiceNo;
    Optional<qint32> refInvoiceLineNo;
    Optional<QString> refRegistrationNo;
    Optional<qint32> refRegistrationLineNo;
    // Uses the decimal class quantity, while the quantity of the invoice line itself uses
    // quantity2. The element name is the same in both, the C++ types are not interchangeable.
    Optional<impexp::quantity> quantity;
    Optional<QString> quantityUoM;
    Optional<QString> bwhCode;
    Optional<QString> addInfo;
    SOAP_FIELDS(SOAP_FIELD(registrationType, "registrationType"), SOAP_FIELD(refInvoiceNo, "refInvoiceNo"),
                SOAP_FIELD(refInvoiceLineNo, "refInvoiceLineNo"), SOAP_FIELD(refRegistrationNo, "refRegistrationNo"),
                SOAP_FIELD(refRegistrationLineNo, "refRegistrationLineNo"), SOAP_FIELD(quantity, "quantity"),
                SOAP_FIELD(quantityUoM, "quantityUoM"), SOAP_FIELD(bwhCode, "bwhCode"),
                SOAP_FIELD(addInfo, "addInfo"))
};

// Also a list on the invoice line. It shares the element name registrationType with
// regimeSpecific, but the two members are independent and setting one leaves the other untouched.
class registrationInfo : public soap::SoapObject {
public:
    Optional<QString> registrationType;
    Optional<QString> registrationNumber;
    Optional<SoapDateTime> registrationDate;
    // Both this number and the package count are qint32, so they hold whole values up to
    // 2147483647.
    Optional<qint32> registrationLineNo;
    Optional<qint32> registrationPackageCount;
    Optional<QString> lineInformation;
    Optional<SoapDateTime> closureDate;
    SOAP_FIELDS(SOAP_FIELD(registrationType, "registrationType"), SOAP_FIELD(registrationNumber, "registrationNumber"),
                SOAP_FIELD(registrationDate, "registrationDate"), SOAP_FIELD(registrationLineNo, "registrationLineNo"),
                SOAP_FIELD(registrationPackageCount, "registrationPackageCount"),
                SOAP_FIELD(lineInformation, "lineInformation"), SOAP_FIELD(closureDate, "closureDate"))
};

// "processBasedFields" of the invoice line.
class processBasedFields3 : public soap::SoapObject {
public:
    // These fields sit one level below the line, so a line that needs even one of them must first
    // create this object and put it in its processBasedFields.
    Optional<SoapDateTime> proofOfExitDate;
    Optional<QString> bwhCode;
    Optional<SoapDateTime> bwhUnloadingDate;
    // A decimal amount, whereas bwhUnloadingPackQty below counts in whole numbers; a fractional
    // value fits only here.
    Optional<impexp::bwhUnloadingQty> bwhUnloadingQty;
    Optional<qint32> bwhUnloadingPackQty;
    // An optional flag has three states: unset, false and true. Unset leaves the element out,
    // while an assigned false is still sent, so do not assign false merely to mean "not known".
    Optional<bool> generalBWH;
    Optional<bool> damagedMaterial;
    Optional<QString> bwhUnloadingComment;
    Optional<SoapDateTime> taxReceiptDate;
    // XML names are case-sensitive, so the capitals in the SOAP_FIELD string are part of the
    // element name and must stay when the member is renamed.
    Optional<QString> SAPSDDocument;
    Optional<QString> SAPBusProducer;
    Optional<QString> serialNumber;
    Optional<QString> palletLocation;
    Optional<SoapDateTime> truckArrivalDate;
    // Separate from focFlag of the invoice. Neither is derived from the other here, so both have
    // to be set where both are wanted.
    Optional<bool> lineFOCFlag;
    Optional<QString> numberPlate;
    Optional<QString> permitsToBeTaken;
    // Text, although packSubjToHandling next to it is an integer; the two names look alike but
    // take different types.
    Optional<QString> subjectToHandling;
    Optional<qint32> packSubjToHandling;
    Optional<bool> urgentFlag;
    // Setting the flag does not take the line out of the invoice's list; it is only one more value
    // carried with the line.
    Optional<bool> removedLine;
    Optional<QString> taxReceiptNo;
    SOAP_FIELDS(SOAP_FIELD(proofOfExitDate, "proofOfExitDate"), SOAP_FIELD(bwhCode, "bwhCode"),
                SOAP_FIELD(bwhUnloadingDate, "bwhUnloadingDate"), SOAP_FIELD(bwhUnloadingQty, "bwhUnloadingQty"),
                SOAP_FIELD(bwhUnloadingPackQty, "bwhUnloadingPackQty"), SOAP_FIELD(generalBWH, "generalBWH"),
                SOAP_FIELD(damagedMaterial, "damagedMaterial"), SOAP_FIELD(bwhUnloadingComment, "bwhUnloadingComment"),
                SOAP_FIELD(taxReceiptDate, "taxReceiptDate"), SOAP_FIELD(SAPSDDocument, "SAPSDDocument"),
                SOAP_FIELD(SAPBusProducer, "SAPBusProducer"), SOAP_FIELD(serialNumber, "serialNumber"),
                SOAP_FIELD(palletLocation, "palletLocation"), SOAP_FIELD(truckArrivalDate, "truckArrivalDate"),
                SOAP_FIELD(lineFOCFlag, "lineFOCFlag"), SOAP_FIELD(numberPlate, "numberPlate"),
                SOAP_FIELD(permitsToBeTaken, "permitsToBeTaken"), SOAP_FIELD(subjectToHandling, "subjectToHandling"),
                SOAP_FIELD(packSubjToHandling, "packSubjToHandling"), SOAP_FIELD(urgentFlag, "urgentFlag"),
                SOAP_FIELD(removedLine, "removedLine"), SOAP_FIELD(taxReceiptNo, "taxReceiptNo"))
};

// "additionalFields" of the invoice line.
class additionalFields : public soap::SoapObject {
public:
    // One type and value pair. The line holds a list of them, so each further pair is a new object
    // and not a second value in this one.
    Optional<QString> type_;
    // Always text in this class, so a number or a date has to be formatted by the code that fills
    // it.
    Optional<QString> value;
    SOAP_FIELDS(SOAP_FIELD(type_, "type"), SOAP_FIELD(value, "value"))
};

// One entry of the invoice's required list. It owns its parts through unique_ptr, which makes the
// object movable but not copyable; a second, similar line has to be built anew.
class invoiceLine : public soap::SoapObject {
public:
    Optional<qint32> lineNo;
    Optional<qint32> jobOrderLine;
    Optional<impexp::amount> amount;
    // The line has its own decimal classes nWeight2, gWeight2 and quantity2, although the elements
    // are called "nWeight", "gWeight" and "quantity". The invoice header uses nWeight and gWeight
    // without the number.
    Optional<impexp::nWeight2> nWeight;
    Optional<impexp::gWeight2> gWeight;
    Optional<impexp::quantity2> quantity;
    Optional<QString> unit_;
    Optional<QString> cpcCode;
    Optional<QString> businessUnitCodeSent;
    Optional<QString> businessUnitCodeReceived;
    // There are two ways to be empty: the Optional can be unset, or set and hold a null pointer.
    // Create the object before assigning it, and leave the Optional unset when there is no item.
    Optional<std::unique_ptr<impexp::item>> item;
    Optional<std::unique_ptr<impexp::deliveryNote>> deliveryNote;
    Optional<std::unique_ptr<impexp::order>> order;
    Optional<std::unique_ptr<impexp::bom>> bom;
    // From here on, lists alternate with single objects: permissions, regimes, registrations and
    // additional fields repeat, while processBasedFields occurs once at most.
    Optional<OwnedList<impexp::permissionInformation>> permissionInformation;
    Optional<OwnedList<impexp::regimeSpecific>> regimeSpecific;
    Optional<OwnedList<impexp::registrationInfo>> registrationInfo;
    Optional<std::unique_ptr<impexp::processBasedFields3>> processBasedFields;
    Optional<OwnedList<impexp::additionalFields>> additionalFields;
    SOAP_FIELDS(SOAP_FIELD(lineNo, "lineNo"), SOAP_FIELD(jobOrderLine, "jobOrderLine"), SOAP_FIELD(amount, "amount"),
                SOAP_FIELD(nWeight, "nWeight"), SOAP_FIELD(gWeight, "gWeight"), SOAP_FIELD(quantity, "quantity"),
                SOAP_FIELD(unit_, "unit"), SOAP_FIELD(cpcCode, "cpcCode"),
                SOAP_FIELD(businessUnitCodeSent, "businessUnitCodeSent"),
                SOAP_FIELD(businessUnitCodeReceived, "businessUnitCodeReceived"), SOAP_FIELD(item, "item"),
                SOAP_FIELD(deliveryNote, "deliveryNote"), SOAP_FIELD(order, "order"), SOAP_FIELD(bom, "bom"),
                SOAP_FIELD(permissionInformation, "permissionInformation"),
                SOAP_FIELD(regimeSpecific, "regimeSpecific"), SOAP_FIELD(registrationInfo, "registrationInfo"),
                SOAP_FIELD(processBasedFields, "processBasedFields"),
                SOAP_FIELD(additionalFields, "additionalFields"))
};

// ---- invoice header and its parts ----

class partnerAddress : public soap::SoapObject {
public:
    // Every part is optional, even though the address object itself is required in a partner. An
    // address with a single part filled is therefore a valid state of this class.
    Optional<QString> addrNo;
    Optional<QString> addrName;
    Optional<QString> addrStreet;
    Optional<QString> addrCity;
    Optional<QString> addrCtry;
    Optional<QString> addrState;
    // Text for the same reason as other codes: "01234" keeps its leading zero.
    Optional<QString> addrZip;
    Optional<QString> addrRelation;
    SOAP_FIELDS(SOAP_FIELD(addrNo, "addrNo"), SOAP_FIELD(addrName, "addrName"), SOAP_FIELD(addrStreet, "addrStreet"),
                SOAP_FIELD(addrCity, "addrCity"), SOAP_FIELD(addrCtry, "addrCtry"), SOAP_FIELD(addrState, "addrState"),
                SOAP_FIELD(addrZip, "addrZip"), SOAP_FIELD(addrRelation, "addrRelation"))
};

// "partnerAddress" of the invoice partner: the same elements.
class partnerAddress2 : public partnerAddress {};

// Job-order partner.
class partners : public soap::SoapObject {
public:
    Optional<QString> partnerType;
    // Without Optional there is no unset state, but a new partner starts with a null pointer here.
    // The address must be created before the partner is sent.
    std::unique_ptr<impexp::partnerAddress> partnerAddress;
    SOAP_FIELDS(SOAP_FIELD(partnerType, "partnerType"), SOAP_FIELD(partnerAddress, "partnerAddress"))
};

// Invoice partner ("partners" of the invoice).
class partners2 : public soap::SoapObject {
public:
    Optional<QString> partnerType;
    // Takes partnerAddress2, so a plain partnerAddress object does not fit here, although the
    // derived class adds nothing to it. Like the job-order partner, it starts out null.
    std::unique_ptr<impexp::partnerAddress2> partnerAddress;
    SOAP_FIELDS(SOAP_FIELD(partnerType, "partnerType"), SOAP_FIELD(partnerAddress, "partnerAddress"))
};

// "processBasedFields" of the job order.
class processBasedFields : public soap::SoapObject {
public:
    // The only field at this level. The invoice and the invoice line have larger classes for the
    // element of the same name.
    Optional<QString> officeExport;
    SOAP_FIELDS(SOAP_FIELD(officeExport, "officeExport"))
};

// A code with its description. The class does not derive one from the other, so both have to be
// supplied if both are to be sent.
class incoterm : public soap::SoapObject {
public:
    Optional<QString> code;
    Optional<QString> desc;
    SOAP_FIELDS(SOAP_FIELD(code, "code"), SOAP_FIELD(desc, "desc"))
};

class addCosts : public soap::SoapObject {
public:
    Optional<QString> type_;
    // Uses amount2, because the class amount belongs to the invoice line. Each addCosts object
    // holds one type with its amount, and several costs become several objects in the invoice's
    // list.
    Optional<impexp::amount2> amount;
    SOAP_FIELDS(SOAP_FIELD(type_, "type"), SOAP_FIELD(amount, "amount"))
};

// Held once per invoice at most, so one invoice cannot carry two payments in this structure.
class paymentInformation : public soap::SoapObject {
public:
    Optional<QString> paymentType;
    Optional<SoapDateTime> paymentDate;
    // Bank and branch codes are text, which keeps leading zeros and any letters.
    Optional<QString> paymentBankCode;
    Optional<QString> paymentBankBranchCode;
    Optional<QString> paymentGroupNumber;
    Optional<impexp::paymentGroupAmount> paymentGroupAmount;
    SOAP_FIELDS(SOAP_FIELD(paymentType, "paymentType"), SOAP_FIELD(paymentDate, "paymentDate"),
                SOAP_FIELD(paymentBankCode, "paymentBankCode"),
                SOAP_FIELD(paymentBankBranchCode, "paymentBankBranchCode"),
                SOAP_FIELD(paymentGroupNumber, "paymentGroupNumber"),
                SOAP_FIELD(paymentGroupAmount, "paymentGroupAmount"))
};

// A reference made of number, date and type; it has no member for the content of a document. The
// invoice holds a list of them.
class documents : public soap::SoapObject {
public:
    Optional<QString> docNo;
    Optional<SoapDateTime> docDate;
    Optional<QString> docType;
    SOAP_FIELDS(SOAP_FIELD(docNo, "docNo"), SOAP_FIELD(docDate, "docDate"), SOAP_FIELD(docType, "docType"))
};

// "processBasedFields" of the invoice.
class processBasedFields2 : public soap::SoapObject {
public:
    Optional<QString> authorizedInvoiceNumber;
    Optional<QString> invoiceType;
    Optional<QString> cancelledInvoiceId;
    Optional<QString> paymentTypeERP;
    // Two separate decimal classes for two separate elements. Neither is computed from the
    // addCosts list of the invoice, so the values have to be kept in step by the caller.
    Optional<impexp::additionalCosts> additionalCosts;
    Optional<impexp::additionalCostsFOC> additionalCostsFOC;
    // The member and the element string are spelled alike, and the string is what appears in the
    // XML; changing it changes the message.
    Optional<QString> contanierNo;
    Optional<QString> motType;
    Optional<QString> preferredBWH;
    Optional<QString> tradeCountry;
    Optional<QString> tnRegNo;
    SOAP_FIELDS(SOAP_FIELD(authorizedInvoiceNumber, "authorizedInvoiceNumber"), SOAP_FIELD(invoiceType, "invoiceType"),
                SOAP_FIELD(cancelledInvoiceId, "cancelledInvoiceId"), SOAP_FIELD(paymentTypeERP, "paymentTypeERP"),
                SOAP_FIELD(additionalCosts, "additionalCosts"), SOAP_FIELD(additionalCostsFOC, "additionalCostsFOC"),
                SOAP_FIELD(contanierNo, "contanierNo"), SOAP_FIELD(motType, "motType"),
                SOAP_FIELD(preferredBWH, "preferredBWH"), SOAP_FIELD(tradeCountry, "tradeCountry"),
                SOAP_FIELD(tnRegNo, "tnRegNo"))
};

// "additionalFields" of the invoice.
class additionalFields2 : public soap::SoapObject {
public:
    // Has the same two elements as additionalFields of the line but is a type of its own, so pairs
    // cannot be moved between the invoice list and a line list.
    Optional<QString> type_;
    Optional<QString> value;
    SOAP_FIELDS(SOAP_FIELD(type_, "type"), SOAP_FIELD(value, "value"))
};

// Owns its partners, costs, documents and lines, so they live as long as the invoice does and are
// not shared with another invoice.
class invoice : public soap::SoapObject {
public:
    Optional<QString> invoiceNo;
    Optional<SoapDateTime> invoiceDate;
    Optional<QString> invGUID;
    Optional<SoapDateTime> customsDate;
    Optional<QString> company;
    Optional<QString> plant;
    Optional<QString> operationGroup;
    // The three totals are independent values. Nothing here sums the lines or subtracts the
    // discount, so they must be worked out before they are set.
    Optional<impexp::totAmount> totAmount;
    Optional<impexp::grossAmount> grossAmount;
    Optional<impexp::discount> discount;
    Optional<QString> currency;
    // Gross weight comes before net weight here, while the invoice line has them the other way
    // round. Keep each order as it is, since it is the element order.
    Optional<impexp::gWeight> gWeight;
    Optional<impexp::nWeight> nWeight;
    Optional<QString> invCreator;
    Optional<bool> focFlag;
    Optional<bool> manualInvoice;
    Optional<qint32> numberOfPackages;
    Optional<QString> billOfLading;
    Optional<QString> houseBillofLading;
    // Holds partners2, not the partners class of the job order, although both elements are named
    // "partners".
    Optional<OwnedList<impexp::partners2>> partners;
    Optional<std::unique_ptr<impexp::incoterm>> incoterm;
    Optional<OwnedList<impexp::addCosts>> addCosts;
    Optional<std::unique_ptr<impexp::paymentInformation>> paymentInformation;
    Optional<OwnedList<impexp::documents>> documents;
    Optional<std::unique_ptr<impexp::processBasedFields2>> processBasedFields;
    Optional<OwnedList<impexp::additionalFields2>> additionalFields;
    // Not optional: the list exists from the start but is empty, so at least one line has to be
    // added for the required element to appear.
    OwnedList<impexp::invoiceLine> invoiceLine;
    SOAP_FIELDS(SOAP_FIELD(invoiceNo, "invoiceNo"), SOAP_FIELD(invoiceDate, "invoiceDate"),
                SOAP_FIELD(invGUID, "invGUID"), SOAP_FIELD(customsDate, "customsDate"), SOAP_FIELD(company, "company"),
                SOAP_FIELD(plant, "plant"), SOAP_FIELD(operationGroup, "operationGroup"),
                SOAP_FIELD(totAmount, "totAmount"), SOAP_FIELD(grossAmount, "grossAmount"),
                SOAP_FIELD(discount, "discount"), SOAP_FIELD(currency, "currency"), SOAP_FIELD(gWeight, "gWeight"),
                SOAP_FIELD(nWeight, "nWeight"), SOAP_FIELD(invCreator, "invCreator"), SOAP_FIELD(focFlag, "focFlag"),
                SOAP_FIELD(manualInvoice, "manualInvoice"), SOAP_FIELD(numberOfPackages, "numberOfPackages"),
                SOAP_FIELD(billOfLading, "billOfLading"), SOAP_FIELD(houseBillofLading, "houseBillofLading"),
                SOAP_FIELD(partners, "partners"), SOAP_FIELD(incoterm, "incoterm"), SOAP_FIELD(addCosts, "addCosts"),
                SOAP_FIELD(paymentInformation, "paymentInformation"), SOAP_FIELD(documents, "documents"),
                SOAP_FIELD(processBasedFields, "processBasedFields"),
                SOAP_FIELD(additionalFields, "additionalFields"), SOAP_FIELD(invoiceLine, "invoiceLine"))
};

// ---- job order ----

class jobOrder : public soap::SoapObject {
public:
    // Hangs directly under the root, beside the invoices. Invoice lines can point to it by number
    // through jobOrderLine, without a C++ reference between the objects.
    Optional<QString> jobOrderId;
    Optional<SoapDateTime> jobOrderDate;
    Optional<QString> jobOrderCreator;
    Optional<QString> jobOrderComments;
    Optional<OwnedList<impexp::partners>> partners;
    Optional<std::unique_ptr<impexp::processBasedFields>> processBasedFields;
    SOAP_FIELDS(SOAP_FIELD(jobOrderId, "jobOrderId"), SOAP_FIELD(jobOrderDate, "jobOrderDate"),
                SOAP_FIELD(jobOrderCreator, "jobOrderCreator"), SOAP_FIELD(jobOrderComments, "jobOrderComments"),
                SOAP_FIELD(partners, "partners"), SOAP_FIELD(processBasedFields, "processBasedFields"))
};

// ---- root ----

// Type class of the request root.
class ImpExpInterface2 : public soap::SoapObject {
public:
    Optional<QString> actionCode;
    Optional<QString> webServiceReqId;
    Optional<QString> processType;
    // A plain QString has no unset state. It begins as a null string, so a forgotten assignment is
    // not visible as a missing Optional.
    QString cb;
    Optional<std::unique_ptr<impexp::jobOrder>> jobOrder;
    // One request can carry several invoices. They share the single job order and the header
    // values above.
    OwnedList<impexp::invoice> invoice;
    SOAP_FIELDS(SOAP_FIELD(actionCode, "actionCode"), SOAP_FIELD(webServiceReqId, "webServiceReqId"),
                SOAP_FIELD(processType, "processType"), SOAP_FIELD(cb, "cb"), SOAP_FIELD(jobOrder, "jobOrder"),
                SOAP_FIELD(invoice, "invoice"))
};

// The request element "ImpExpInterface"; builders create this class.
class ImpExpInterface : public ImpExpInterface2 {};

// ---- answer ----

class errors : public soap::SoapObject {
public:
    // Code and description are both optional, so code that reads an answer must check each before
    // using it.
    Optional<QString> errorCode;
    Optional<QString> errorDescription;
    SOAP_FIELDS(SOAP_FIELD(errorCode, "errorCode"), SOAP_FIELD(errorDescription, "errorDescription"))
};

// Type class of the answer root, paired with an empty derived class in the same way as the
// request.
class ImpExpInterface_Res2 : public soap::SoapObject {
public:
    Optional<QString> webServiceReqId;
    Optional<QString> result;
    // Unset when the answer has no such element, so test the Optional before walking the list.
    Optional<OwnedList<impexp::errors>> errors;
    SOAP_FIELDS(SOAP_FIELD(webServiceReqId, "webServiceReqId"), SOAP_FIELD(result, "result"),
                SOAP_FIELD(errors, "errors"))
};

// Adds no members; everything is inherited, and the separate class gives the answer element its
// own C++ type.
class ImpExpInterface_Res : public ImpExpInterface_Res2 {};

} // namespace impexp
