/*
 * Models one request to the web service and its answer as two separate trees of passive data
 * objects. ImpExpInterface is the top of the request: it holds one job order and a list of
 * invoices, each invoice holds its lines, and the lines hold the small detail classes. The
 * SOAP_FIELDS lists tie members to element names, so a member that is renamed in C++ keeps its
 * element as long as the string stays. Nothing here checks or converts values. A new object starts
 * with empty texts, empty optionals and null children, and whoever fills the tree must create the
 * children first.
 */
#pragma once
// The document of the office's own web service (IValdrestWS): the
// import/export interface document in the form the operating firm sends it to
// the office. Every element is always written: a text never filled is an
// empty element, a missing child, decimal, date-time, integer or Boolean is a
// nil element. Members are declared in element order.

#include "services/soap/soapobject.h"

#include <optional>

namespace own {

using soap::OwnedList;
using Text = QString;
using Integer = std::optional<qint32>;
using Boolean = std::optional<bool>;
using Decimal = std::optional<soap::SoapDecimal>;
using DateTime = std::optional<soap::SoapDateTime>;

// Used through a pointer by invoiceLine. A null pointer and a default-built item differ in the
// output: the first gives one nil element, the second gives an item element with its seven
// children, empty or nil.
class item : public soap::SoapObject {
public:
    Text itemNo;
    Text itemDesc;
    // The read view hands this element out as unchanged text, so copying from there needs a
    // conversion. An empty optional means no price, while a decimal of 0 is a real value and is
    // not written as nil.
    Decimal unitPrice;
    Text hsCode;
    Decimal statisticalQuantity;
    Text statisticalUoM;
    Text coo;
    SOAP_FIELDS(SOAP_FIELD(itemNo, "itemNo"), SOAP_FIELD(itemDesc, "itemDesc"), SOAP_FIELD(unitPrice, "unitPrice"),
                SOAP_FIELD(hsCode, "hsCode"), SOAP_FIELD(statisticalQuantity, "statisticalQuantity"),
                SOAP_FIELD(statisticalUoM, "statisticalUoM"), SOAP_FIELD(coo, "coo"))
};

class deliveryNote : public soap::SoapObject {
public:
    Text delNoteNo;
    // Empty optional and 0 are different here too. If the written document is read back with the
    // read view, an unset number has no text, and delNoteLineNo() raises ReadModelError on it; the
    // neighbouring text leaves can still be read.
    Integer delNoteLineNo;
    DateTime delNoteDate;
    SOAP_FIELDS(SOAP_FIELD(delNoteNo, "delNoteNo"), SOAP_FIELD(delNoteLineNo, "delNoteLineNo"),
                SOAP_FIELD(delNoteDate, "delNoteDate"))
};

class order : public soap::SoapObject {
public:
    Text orderNo;
    Integer orderLineNo;
    DateTime orderDate;
    SOAP_FIELDS(SOAP_FIELD(orderNo, "orderNo"), SOAP_FIELD(orderLineNo, "orderLineNo"),
                SOAP_FIELD(orderDate, "orderDate"))
};

class bom : public soap::SoapObject {
public:
    Text no;
    // The trailing underscore exists only in C++; the element is "var", and the read view looks
    // for exactly that name.
    Text var_;
    SOAP_FIELDS(SOAP_FIELD(no, "no"), SOAP_FIELD(var_, "var"))
};

// One entry of the line's repeating element. The four dates are independent optionals, and nothing
// here enforces that permissionValidFrom lies before permissionValidTo.
class permissionInformation : public soap::SoapObject {
public:
    Text applicationStatus;
    Text appliedAuthority;
    DateTime applicationDate;
    Text applicationCode;
    Text applicantName;
    DateTime applicationResultDate;
    Text permissionDocNo;
    DateTime permissionValidFrom;
    DateTime permissionValidTo;
    SOAP_FIELDS(SOAP_FIELD(applicationStatus, "applicationStatus"), SOAP_FIELD(appliedAuthority, "appliedAuthority"),
                SOAP_FIELD(applicationDate, "applicationDate"), SOAP_FIELD(applicationCode, "applicationCode"),
                SOAP_FIELD(applicantName, "applicantName"),
                SOAP_FIELD(applicationResultDate, "applicationResultDate"),
                SOAP_FIELD(permissionDocNo, "permissionDocNo"),
                SOAP_FIELD(permissionValidFrom, "permissionValidFrom"),
                SOAP_FIELD(permissionValidTo, "permissionValidTo"))
};

class regimeSpecific : public soap::SoapObject {
public:
    Text registrationType;
    Text refInvoiceNo;
    // Set independently of refInvoiceNo: a filled invoice number with an empty line number is
    // accepted and gives a text element followed by a nil one. The same holds for the registration
    // pair below.
    Integer refInvoiceLineNo;
    Text refRegistrationNo;
    Integer refRegistrationLineNo;
    Decimal quantity;
    Text quantityUoM;
    Text bwhCode;
    Text addInfo;
    SOAP_FIELDS(SOAP_FIELD(registrationType, "registrationType"), SOAP_FIELD(refInvoiceNo, "refInvoiceNo"),
                SOAP_FIELD(refInvoiceLineNo, "refInvoiceLineNo"), SOAP_FIELD(refRegistrationNo, "refRegistrationNo"),
                SOAP_FIELD(refRegistrationLineNo, "refRegistrationLineNo"), SOAP_FIELD(quantity, "quantity"),
                SOAP_FIELD(quantityUoM, "quantityUoM"), SOAP_FIELD(bwhCode, "bwhCode"),
                SOAP_FIELD(addInfo, "addInfo"))
};

// Wraps a single text in a class because the element repeats and each occurrence has its own
// stockKey child.
class oneToOneStock : public soap::SoapObject {
public:
    Text stockKey;
    SOAP_FIELDS(SOAP_FIELD(stockKey, "stockKey"))
};

// Has a registrationType of its own, as regimeSpecific does. The two are separate members in
// separate lists, and setting one leaves the other untouched.
class registrationInfo : public soap::SoapObject {
public:
    Text registrationType;
    Text registrationNumber;
    DateTime registrationDate;
    Integer registrationLineNo;
    Integer registrationPackageCount;
    Text lineInformation;
    DateTime closureDate;
    SOAP_FIELDS(SOAP_FIELD(registrationType, "registrationType"), SOAP_FIELD(registrationNumber, "registrationNumber"),
                SOAP_FIELD(registrationDate, "registrationDate"), SOAP_FIELD(registrationLineNo, "registrationLineNo"),
                SOAP_FIELD(registrationPackageCount, "registrationPackageCount"),
                SOAP_FIELD(lineInformation, "lineInformation"), SOAP_FIELD(closureDate, "closureDate"))
};

// "processBasedFields" of the invoice line (in this document the line's set
// is processBasedFields2).
class processBasedFields2 : public soap::SoapObject {
public:
    DateTime proofOfExitDate;
    Text bwhCode;
    DateTime bwhUnloadingDate;
    Decimal bwhUnloadingQty;
    // A whole number, unlike the decimal bwhUnloadingQty above it, so a fractional quantity cannot
    // be held here.
    Integer bwhUnloadingPackQty;
    // Has three states: empty, false and true. Testing the optional itself asks only whether it
    // was set: after generalBWH = false, "if (generalBWH)" is taken, while "*generalBWH" is false.
    // The other Boolean members behave the same way.
    Boolean generalBWH;
    Boolean damagedMaterial;
    Text bwhUnloadingComment;
    DateTime taxReceiptDate;
    Text SAPSDDocument;
    Text SAPBusProducer;
    Text serialNumber;
    Text palletLocation;
    DateTime truckArrivalDate;
    Boolean lineFOCFlag;
    Text numberPlate;
    Boolean urgentFlag;
    Boolean removedLine;
    Boolean countDiffJobOrder;
    // A never-filled text is written as an empty element. The read view reads this one with
    // leafValue, not leafText, so an empty one raises ReadModelError there instead of giving empty
    // text. The date below is read the same way.
    Text surveillanceCertNo;
    DateTime surveillanceCertDate;
    SOAP_FIELDS(SOAP_FIELD(proofOfExitDate, "proofOfExitDate"), SOAP_FIELD(bwhCode, "bwhCode"),
                SOAP_FIELD(bwhUnloadingDate, "bwhUnloadingDate"), SOAP_FIELD(bwhUnloadingQty, "bwhUnloadingQty"),
                SOAP_FIELD(bwhUnloadingPackQty, "bwhUnloadingPackQty"), SOAP_FIELD(generalBWH, "generalBWH"),
                SOAP_FIELD(damagedMaterial, "damagedMaterial"), SOAP_FIELD(bwhUnloadingComment, "bwhUnloadingComment"),
                SOAP_FIELD(taxReceiptDate, "taxReceiptDate"), SOAP_FIELD(SAPSDDocument, "SAPSDDocument"),
                SOAP_FIELD(SAPBusProducer, "SAPBusProducer"), SOAP_FIELD(serialNumber, "serialNumber"),
                SOAP_FIELD(palletLocation, "palletLocation"), SOAP_FIELD(truckArrivalDate, "truckArrivalDate"),
                SOAP_FIELD(lineFOCFlag, "lineFOCFlag"), SOAP_FIELD(numberPlate, "numberPlate"),
                SOAP_FIELD(urgentFlag, "urgentFlag"), SOAP_FIELD(removedLine, "removedLine"),
                SOAP_FIELD(countDiffJobOrder, "countDiffJobOrder"), SOAP_FIELD(surveillanceCertNo, "surveillanceCertNo"),
                SOAP_FIELD(surveillanceCertDate, "surveillanceCertDate"))
};

// "additionalFields" of the invoice line.
class additionalFields : public soap::SoapObject {
public:
    // Written as "type"; as with var_, the underscore never reaches the document.
    Text type_;
    Text value;
    SOAP_FIELDS(SOAP_FIELD(type_, "type"), SOAP_FIELD(value, "value"))
};

// Cannot be copied, because it owns its single children through unique_ptr.
class invoiceLine : public soap::SoapObject {
public:
    Integer lineNo;
    Integer jobOrderLine;
    Decimal amount;
    Decimal amountCIF;
    Decimal nWeight;
    Decimal gWeight;
    Decimal quantity;
    Text unit_;
    Text cpcCode;
    Text businessUnitCodeSent;
    Text businessUnitCodeReceived;
    // The member has the same name as its class, so inside this class "item" means the member. The
    // own:: prefix is what still reaches the type; the other children need it for the same reason.
    std::unique_ptr<own::item> item;
    std::unique_ptr<own::deliveryNote> deliveryNote;
    std::unique_ptr<own::order> order;
    std::unique_ptr<own::bom> bom;
    OwnedList<own::permissionInformation> permissionInformation;
    OwnedList<own::regimeSpecific> regimeSpecific;
    // Stands before registrationInfo because members follow element order. The read view lists it
    // last, which does no harm there since it looks elements up by name; do not take the order
    // from that class.
    OwnedList<own::oneToOneStock> oneToOneStock;
    OwnedList<own::registrationInfo> registrationInfo;
    // The type must be processBasedFields2. The class without a number belongs to the job order
    // and has only officeExport, yet all three variants are written under the same element name.
    std::unique_ptr<own::processBasedFields2> processBasedFields;
    OwnedList<own::additionalFields> additionalFields;
    SOAP_FIELDS(SOAP_FIELD(lineNo, "lineNo"), SOAP_FIELD(jobOrderLine, "jobOrderLine"), SOAP_FIELD(amount, "amount"),
                SOAP_FIELD(amountCIF, "amountCIF"), SOAP_FIELD(nWeight, "nWeight"), SOAP_FIELD(gWeight, "gWeight"),
                SOAP_FIELD(quantity, "quantity"), SOAP_FIELD(unit_, "unit"), SOAP_FIELD(cpcCode, "cpcCode"),
                SOAP_FIELD(businessUnitCodeSent, "businessUnitCodeSent"),
                SOAP_FIELD(businessUnitCodeReceived, "businessUnitCodeReceived"), SOAP_FIELD(item, "item"),
                SOAP_FIELD(deliveryNote, "deliveryNote"), SOAP_FIELD(order, "order"), SOAP_FIELD(bom, "bom"),
                SOAP_FIELD(permissionInformation, "permissionInformation"),
                SOAP_FIELD(regimeSpecific, "regimeSpecific"), SOAP_FIELD(oneToOneStock, "oneToOneStock"),
                SOAP_FIELD(registrationInfo, "registrationInfo"), SOAP_FIELD(processBasedFields, "processBasedFields"),
                SOAP_FIELD(additionalFields, "additionalFields"))
};

// Shared by both partner classes: partners holds it directly and partners2 holds a class derived
// from it.
class partnerAddress : public soap::SoapObject {
public:
    Text addrNo;
    Text addrName;
    Text addrStreet;
    Text addrCity;
    Text addrCtry;
    Text addrState;
    Text addrZip;
    Text addrRelation;
    SOAP_FIELDS(SOAP_FIELD(addrNo, "addrNo"), SOAP_FIELD(addrName, "addrName"), SOAP_FIELD(addrStreet, "addrStreet"),
                SOAP_FIELD(addrCity, "addrCity"), SOAP_FIELD(addrCtry, "addrCtry"), SOAP_FIELD(addrState, "addrState"),
                SOAP_FIELD(addrZip, "addrZip"), SOAP_FIELD(addrRelation, "addrRelation"))
};

// Adds nothing, so it has the members and field list of its base, and a field added to
// partnerAddress appears in the invoice's addresses as well. The inherited list cannot name a
// member declared only here.
class partnerAddress2 : public partnerAddress {};

// One partner of the job order, despite the plural name, which is that of the repeating element.
class partners : public soap::SoapObject {
public:
    Text partnerType;
    std::unique_ptr<own::partnerAddress> partnerAddress;
    SOAP_FIELDS(SOAP_FIELD(partnerType, "partnerType"), SOAP_FIELD(partnerAddress, "partnerAddress"))
};

// The invoice's counterpart of partners, with the same two elements but a different address type,
// so the objects of one cannot be put into the other's list.
class partners2 : public soap::SoapObject {
public:
    Text partnerType;
    std::unique_ptr<own::partnerAddress2> partnerAddress;
    SOAP_FIELDS(SOAP_FIELD(partnerType, "partnerType"), SOAP_FIELD(partnerAddress, "partnerAddress"))
};

class processBasedFields : public soap::SoapObject {
public:
    Text officeExport;
    SOAP_FIELDS(SOAP_FIELD(officeExport, "officeExport"))
};

class incoterm : public soap::SoapObject {
public:
    Text code;
    Text desc;
    SOAP_FIELDS(SOAP_FIELD(code, "code"), SOAP_FIELD(desc, "desc"))
};

class addCosts : public soap::SoapObject {
public:
    Text type_;
    Decimal amount;
    SOAP_FIELDS(SOAP_FIELD(type_, "type"), SOAP_FIELD(amount, "amount"))
};

class paymentInformation : public soap::SoapObject {
public:
    Text paymentType;
    DateTime paymentDate;
    Text paymentBankCode;
    Text paymentBankBranchCode;
    Text paymentGroupNumber;
    Decimal paymentGroupAmount;
    SOAP_FIELDS(SOAP_FIELD(paymentType, "paymentType"), SOAP_FIELD(paymentDate, "paymentDate"),
                SOAP_FIELD(paymentBankCode, "paymentBankCode"),
                SOAP_FIELD(paymentBankBranchCode, "paymentBankBranchCode"),
                SOAP_FIELD(paymentGroupNumber, "paymentGroupNumber"),
                SOAP_FIELD(paymentGroupAmount, "paymentGroupAmount"))
};

// One document reference per object; the plural is the element's name, and several of them go into
// the invoice's list.
class documents : public soap::SoapObject {
public:
    Text docNo;
    DateTime docDate;
    Text docType;
    SOAP_FIELDS(SOAP_FIELD(docNo, "docNo"), SOAP_FIELD(docDate, "docDate"), SOAP_FIELD(docType, "docType"))
};

// "processBasedFields" of the invoice (in this document the invoice's set is
// processBasedFields3).
class processBasedFields3 : public soap::SoapObject {
public:
    Text authorizedInvoiceNumber;
    Text invoiceType;
    Text cancelledInvoiceId;
    Text paymentTypeERP;
    Decimal additionalCosts;
    Decimal additionalCostsFOC;
    // The spelling is the same in the read view and in the element name. Names match exactly, so
    // changing the string on one side only would make the read view return empty text.
    Text contanierNo;
    Text motType;
    Text preferredBWH;
    Text tradeCountry;
    // The read view of this element also has a tnRegNo before this one; this class has no member
    // for it, so a copy from the view cannot carry it over.
    Text tpsApprovalId;
    DateTime tpsApprovalDate;
    SOAP_FIELDS(SOAP_FIELD(authorizedInvoiceNumber, "authorizedInvoiceNumber"), SOAP_FIELD(invoiceType, "invoiceType"),
                SOAP_FIELD(cancelledInvoiceId, "cancelledInvoiceId"), SOAP_FIELD(paymentTypeERP, "paymentTypeERP"),
                SOAP_FIELD(additionalCosts, "additionalCosts"), SOAP_FIELD(additionalCostsFOC, "additionalCostsFOC"),
                SOAP_FIELD(contanierNo, "contanierNo"), SOAP_FIELD(motType, "motType"),
                SOAP_FIELD(preferredBWH, "preferredBWH"), SOAP_FIELD(tradeCountry, "tradeCountry"),
                SOAP_FIELD(tpsApprovalId, "tpsApprovalId"), SOAP_FIELD(tpsApprovalDate, "tpsApprovalDate"))
};

// "additionalFields" of the invoice.
class additionalFields2 : public soap::SoapObject {
public:
    Text type_;
    Text value;
    SOAP_FIELDS(SOAP_FIELD(type_, "type"), SOAP_FIELD(value, "value"))
};

class invoice : public soap::SoapObject {
public:
    Text invoiceNo;
    DateTime invoiceDate;
    Text invGUID;
    DateTime customsDate;
    Text company;
    Text plant;
    Text operationGroup;
    Decimal totAmount;
    Decimal grossAmount;
    Decimal discount;
    Text currency;
    Decimal gWeight;
    Decimal nWeight;
    Text invCreator;
    Boolean focFlag;
    Boolean manualInvoice;
    Integer numberOfPackages;
    Text billOfLading;
    // Note the small "of", unlike billOfLading above. Element names are case-sensitive, and the
    // read view uses this same form.
    Text houseBillofLading;
    // Takes partners2, not partners, which is the job order's class.
    OwnedList<own::partners2> partners;
    std::unique_ptr<own::incoterm> incoterm;
    OwnedList<own::addCosts> addCosts;
    std::unique_ptr<own::paymentInformation> paymentInformation;
    OwnedList<own::documents> documents;
    std::unique_ptr<own::processBasedFields3> processBasedFields;
    // The numbering runs the other way from what processBasedFields suggests: here the invoice has
    // the class with the 2 and the line has the one without a number.
    OwnedList<own::additionalFields2> additionalFields;
    OwnedList<own::invoiceLine> invoiceLine;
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

// Held at most once per request, through a pointer, whereas invoices form a list beside it and not
// beneath it.
class jobOrder : public soap::SoapObject {
public:
    Text jobOrderId;
    DateTime jobOrderDate;
    Text jobOrderCreator;
    Text jobOrderComments;
    OwnedList<own::partners> partners;
    std::unique_ptr<own::processBasedFields> processBasedFields;
    SOAP_FIELDS(SOAP_FIELD(jobOrderId, "jobOrderId"), SOAP_FIELD(jobOrderDate, "jobOrderDate"),
                SOAP_FIELD(jobOrderCreator, "jobOrderCreator"), SOAP_FIELD(jobOrderComments, "jobOrderComments"),
                SOAP_FIELD(partners, "partners"), SOAP_FIELD(processBasedFields, "processBasedFields"))
};

// The name matters to the reading side: GetImpExpInterface raises ReadModelError for a document
// whose root is neither named nor locally named "ImpExpInterface".
class ImpExpInterface : public soap::SoapObject {
public:
    Text actionCode;
    Text webServiceReqId;
    Text processType;
    Text cb;
    std::unique_ptr<own::jobOrder> jobOrder;
    OwnedList<own::invoice> invoice;
    SOAP_FIELDS(SOAP_FIELD(actionCode, "actionCode"), SOAP_FIELD(webServiceReqId, "webServiceReqId"),
                SOAP_FIELD(processType, "processType"), SOAP_FIELD(cb, "cb"), SOAP_FIELD(jobOrder, "jobOrder"),
                SOAP_FIELD(invoice, "invoice"))
};

// One code and description pair. The answer can hold several of these objects.
class errors : public soap::SoapObject {
public:
    Text errorCode;
    Text errorDescription;
    SOAP_FIELDS(SOAP_FIELD(errorCode, "errorCode"), SOAP_FIELD(errorDescription, "errorDescription"))
};

class ImpExpInterface_Res : public soap::SoapObject {
public:
    Text webServiceReqId;
    // Plain text with no fixed set of values here, and independent of the errors list: filling one
    // does not change the other.
    Text result;
    OwnedList<own::errors> errors;
    SOAP_FIELDS(SOAP_FIELD(webServiceReqId, "webServiceReqId"), SOAP_FIELD(result, "result"),
                SOAP_FIELD(errors, "errors"))
};

} // namespace own
