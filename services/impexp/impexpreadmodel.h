#pragma once
// Reading a stored import/export interface document: the redress requests
// kept in VLQ_Redrese.RedreseXML, the requests the system sent, kept in
// VLQ_Message.MessageXML, and offline package files.
//
// The caller parses the text (ParseInterfaceDocument), owns the document and
// binds it once with GetImpExpInterface. The views hold no values: every
// accessor looks its child element up in the document when it is called.
//   - A text leaf gives the element's text unchanged; a missing element reads
//     as empty text.
//   - A whole-number, Boolean or "through the value" leaf that is missing,
//     empty or does not convert raises ReadModelError.
//   - A single structured child gives its view; a missing one gives a view
//     whose text leaves read empty.
//   - A repeating child gives a collection view over the parent's direct
//     children of that name, in document order, with no wrapping element.
// Element names match exactly (qualified or local name); attributes are never
// read. Looking a missing element up adds nothing to the document; only the
// writers (Set_...) add the elements they write.
// Views must not be used after their document is freed.

#include <QDomDocument>
#include <QDomElement>
#include <QString>
#include <QStringView>
#include <stdexcept>

// A failed read: a leaf that is not a single text, a value that does not
// convert, an item index out of range, a root that is not an interface
// document, or a document that cannot be parsed.
class ReadModelError : public std::runtime_error {
public:
    explicit ReadModelError(const QString &message) : std::runtime_error(message.toStdString()), m_message(message) {}
    const QString &message() const { return m_message; }

private:
    QString m_message;
};

// The largest document text that is parsed (characters, or bytes of a file).
inline constexpr qint64 MaxInterfaceDocumentSize = 64ll * 1024 * 1024;

// Parses document text into `document`. Text longer than the limit, a
// document type declaration (no DTD, so no entity expansion of any kind) and
// text that is not well-formed XML raise ReadModelError with a message the
// user can read.
void ParseInterfaceDocument(const QString &text, QDomDocument &document);

// A generic node of the document: its element, name, text and XML, and a
// look-up of a child element by name that creates nothing.
class TXMLNode {
public:
    TXMLNode() = default;
    explicit TXMLNode(const QDomElement &element) : m_e(element) {}
    // A view of a child that is not in the document (yet): reads see an
    // empty element, writers add it under `parent`.
    TXMLNode(const QDomElement &parent, QStringView name);

    const QDomElement &node() const { return m_e; }
    bool exists() const { return !m_e.isNull(); }
    QString nodeName() const { return m_e.tagName(); }
    QString text() const { return m_e.text(); }
    QString xml() const;
    // The first direct child element of that name, or a null element.
    QDomElement FindNode(QStringView name) const { return child(name); }
    bool HasNode(QStringView name) const { return !child(name).isNull(); }

    // The first of `from` and its next siblings that is a child of `parent`
    // named `name` by the read model's rules (its tag name or local name; the
    // namespace when the parent has one), or a null element.
    static QDomElement nextMatch(const QDomElement &parent, QDomNode from, QStringView name);

protected:
    static bool named(const QDomNode &candidate, QStringView name);
    static bool inNamespaceOf(const QDomElement &parent, const QDomNode &candidate);
    QDomElement child(QStringView name) const;
    QString leafText(QStringView name) const;
    QString leafValue(QStringView name) const;
    qint32 leafInt(QStringView name) const;
    bool leafBool(QStringView name) const;
    void setLeaf(QStringView name, const QString &text);
    QDomElement ensure();

    QDomElement m_e;
    QDomElement m_parent; // where a missing element is added by a writer
    QString m_name;
};

// The items of a repeating element. Reading the items in order walks the
// siblings once; the view re-reads the document on every call.
template<class Item>
class TXMLList {
public:
    TXMLList(const QDomElement &parent, QStringView itemName) : m_parent(parent), m_name(itemName) {}

    int Count() const
    {
        int n = 0;
        for (QDomElement e = first(); !e.isNull(); e = TXMLNode::nextMatch(m_parent, e.nextSibling(), m_name))
            ++n;
        return n;
    }
    Item operator[](int index) const { return Item(at(index)); }
    Item Items(int index) const { return Item(at(index)); }
    // A new empty item as the parent's last child.
    Item Add()
    {
        QDomElement e = newItem();
        m_parent.appendChild(e);
        return Item(e);
    }
    // A new empty item before the item at `index` (last when index = Count()).
    Item Insert(int index)
    {
        QDomElement e = newItem();
        if (index >= 0 && index < Count())
            m_parent.insertBefore(e, at(index));
        else
            m_parent.appendChild(e);
        m_last = QDomElement(); // the items behind the new one moved up one
        return Item(e);
    }

private:
    QDomElement newItem() const
    {
        const QString ns = m_parent.namespaceURI();
        return ns.isEmpty() ? m_parent.ownerDocument().createElement(m_name.toString())
                            : m_parent.ownerDocument().createElementNS(ns, m_name.toString());
    }
    QDomElement first() const { return TXMLNode::nextMatch(m_parent, m_parent.firstChild(), m_name); }
    QDomElement at(int index) const
    {
        if (index >= 0 && !m_parent.isNull()) {
            // Sequential reads go on from the item read last.
            QDomElement e;
            int i = 0;
            if (!m_last.isNull() && index >= m_lastIndex && m_last.parentNode() == m_parent) {
                e = m_last;
                i = m_lastIndex;
            } else {
                e = first();
            }
            for (; !e.isNull(); e = TXMLNode::nextMatch(m_parent, e.nextSibling(), m_name), ++i) {
                if (i == index) {
                    m_last = e;
                    m_lastIndex = i;
                    return e;
                }
            }
        }
        throw ReadModelError(QStringLiteral("Liste sınırları dışında: '%1' öğesinin %2. sırası yok.")
                                 .arg(m_name.toString())
                                 .arg(index));
    }

    QDomElement m_parent;
    QStringView m_name; // a literal of the view that made the list
    mutable QDomElement m_last;
    mutable int m_lastIndex = 0;
};

#define VALDREST_RM_TEXT(n)                                                                                            \
    QString n() const { return leafText(u"" #n); }                                                                     \
    void Set_##n(const QString &v) { setLeaf(u"" #n, v); }
#define VALDREST_RM_VALUE(n)                                                                                           \
    QString n() const { return leafValue(u"" #n); }                                                                    \
    void Set_##n(const QString &v) { setLeaf(u"" #n, v); }
#define VALDREST_RM_INT(n)                                                                                             \
    qint32 n() const { return leafInt(u"" #n); }                                                                       \
    void Set_##n(qint32 v) { setLeaf(u"" #n, QString::number(v)); }
#define VALDREST_RM_BOOL(n)                                                                                            \
    bool n() const { return leafBool(u"" #n); }                                                                        \
    void Set_##n(bool v) { setLeaf(u"" #n, v ? QStringLiteral("true") : QStringLiteral("false")); }
#define VALDREST_RM_CHILD(T, n)                                                                                        \
    T n() const                                                                                                        \
    {                                                                                                                  \
        const QDomElement e = child(u"" #n);                                                                           \
        return e.isNull() ? T(m_e, u"" #n) : T(e);                                                                     \
    }
#define VALDREST_RM_LIST(T, n)                                                                                         \
    TXMLList<T> n() const { return TXMLList<T>(m_e, u"" #n); }
#define VALDREST_RM_VIEW(T)                                                                                            \
    using TXMLNode::TXMLNode;                                                                                          \
    T() = default;

// ---- job order ----

class TXMLImpExpInterface_jobOrder_partners_partnerAddress : public TXMLNode {
public:
    VALDREST_RM_VIEW(TXMLImpExpInterface_jobOrder_partners_partnerAddress)
    VALDREST_RM_TEXT(addrNo)
    VALDREST_RM_TEXT(addrName)
    VALDREST_RM_TEXT(addrStreet)
    VALDREST_RM_TEXT(addrCity)
    VALDREST_RM_TEXT(addrCtry)
    VALDREST_RM_TEXT(addrState)
    VALDREST_RM_TEXT(addrZip)
    VALDREST_RM_TEXT(addrRelation)
};

class TXMLImpExpInterface_jobOrder_partners : public TXMLNode {
public:
    VALDREST_RM_VIEW(TXMLImpExpInterface_jobOrder_partners)
    VALDREST_RM_TEXT(partnerType)
    VALDREST_RM_CHILD(TXMLImpExpInterface_jobOrder_partners_partnerAddress, partnerAddress)
};
using TXMLImpExpInterface_jobOrder_partnersList = TXMLList<TXMLImpExpInterface_jobOrder_partners>;

class TXMLImpExpInterface_jobOrder_processBasedFields : public TXMLNode {
public:
    VALDREST_RM_VIEW(TXMLImpExpInterface_jobOrder_processBasedFields)
    VALDREST_RM_TEXT(officeExport)
};

class TXMLImpExpInterface_jobOrder : public TXMLNode {
public:
    VALDREST_RM_VIEW(TXMLImpExpInterface_jobOrder)
    VALDREST_RM_TEXT(jobOrderId)
    VALDREST_RM_TEXT(jobOrderDate)
    VALDREST_RM_TEXT(jobOrderCreator)
    VALDREST_RM_TEXT(jobOrderComments)
    VALDREST_RM_LIST(TXMLImpExpInterface_jobOrder_partners, partners)
    VALDREST_RM_CHILD(TXMLImpExpInterface_jobOrder_processBasedFields, processBasedFields)
};

// ---- invoice line ----

class TXMLImpExpInterface_invoice_invoiceLine_item : public TXMLNode {
public:
    VALDREST_RM_VIEW(TXMLImpExpInterface_invoice_invoiceLine_item)
    VALDREST_RM_TEXT(itemNo)
    VALDREST_RM_TEXT(itemDesc)
    VALDREST_RM_TEXT(unitPrice)
    VALDREST_RM_TEXT(hsCode)
    VALDREST_RM_TEXT(statisticalQuantity)
    VALDREST_RM_TEXT(statisticalUoM)
    VALDREST_RM_TEXT(coo)
};

class TXMLImpExpInterface_invoice_invoiceLine_deliveryNote : public TXMLNode {
public:
    VALDREST_RM_VIEW(TXMLImpExpInterface_invoice_invoiceLine_deliveryNote)
    VALDREST_RM_TEXT(delNoteNo)
    VALDREST_RM_INT(delNoteLineNo)
    VALDREST_RM_TEXT(delNoteDate)
};

class TXMLImpExpInterface_invoice_invoiceLine_order : public TXMLNode {
public:
    VALDREST_RM_VIEW(TXMLImpExpInterface_invoice_invoiceLine_order)
    VALDREST_RM_TEXT(orderNo)
    VALDREST_RM_INT(orderLineNo)
    VALDREST_RM_TEXT(orderDate)
};

class TXMLImpExpInterface_invoice_invoiceLine_bom : public TXMLNode {
public:
    VALDREST_RM_VIEW(TXMLImpExpInterface_invoice_invoiceLine_bom)
    VALDREST_RM_TEXT(no)
    VALDREST_RM_TEXT(var)
};

class TXMLImpExpInterface_invoice_invoiceLine_permissionInformation : public TXMLNode {
public:
    VALDREST_RM_VIEW(TXMLImpExpInterface_invoice_invoiceLine_permissionInformation)
    VALDREST_RM_TEXT(applicationStatus)
    VALDREST_RM_TEXT(appliedAuthority)
    VALDREST_RM_TEXT(applicationDate)
    VALDREST_RM_TEXT(applicationCode)
    VALDREST_RM_TEXT(applicantName)
    VALDREST_RM_TEXT(applicationResultDate)
    VALDREST_RM_TEXT(permissionDocNo)
    VALDREST_RM_TEXT(permissionValidFrom)
    VALDREST_RM_TEXT(permissionValidTo)
};
using TXMLImpExpInterface_invoice_invoiceLine_permissionInformationList =
    TXMLList<TXMLImpExpInterface_invoice_invoiceLine_permissionInformation>;

class TXMLImpExpInterface_invoice_invoiceLine_regimeSpecific : public TXMLNode {
public:
    VALDREST_RM_VIEW(TXMLImpExpInterface_invoice_invoiceLine_regimeSpecific)
    VALDREST_RM_TEXT(registrationType)
    VALDREST_RM_TEXT(refInvoiceNo)
    VALDREST_RM_INT(refInvoiceLineNo)
    VALDREST_RM_TEXT(refRegistrationNo)
    VALDREST_RM_INT(refRegistrationLineNo)
    VALDREST_RM_TEXT(quantity)
    VALDREST_RM_TEXT(quantityUoM)
    VALDREST_RM_TEXT(bwhCode)
    VALDREST_RM_TEXT(addInfo)
};
using TXMLImpExpInterface_invoice_invoiceLine_regimeSpecificList =
    TXMLList<TXMLImpExpInterface_invoice_invoiceLine_regimeSpecific>;

class TXMLImpExpInterface_invoice_invoiceLine_registrationInfo : public TXMLNode {
public:
    VALDREST_RM_VIEW(TXMLImpExpInterface_invoice_invoiceLine_registrationInfo)
    VALDREST_RM_TEXT(registrationType)
    VALDREST_RM_TEXT(registrationNumber)
    VALDREST_RM_TEXT(registrationDate)
    VALDREST_RM_INT(registrationLineNo)
    VALDREST_RM_INT(registrationPackageCount)
    VALDREST_RM_TEXT(lineInformation)
    VALDREST_RM_TEXT(closureDate)
};
using TXMLImpExpInterface_invoice_invoiceLine_registrationInfoList =
    TXMLList<TXMLImpExpInterface_invoice_invoiceLine_registrationInfo>;

class TXMLImpExpInterface_invoice_invoiceLine_processBasedFields : public TXMLNode {
public:
    VALDREST_RM_VIEW(TXMLImpExpInterface_invoice_invoiceLine_processBasedFields)
    VALDREST_RM_TEXT(proofOfExitDate)
    VALDREST_RM_TEXT(bwhCode)
    VALDREST_RM_TEXT(bwhUnloadingDate)
    VALDREST_RM_TEXT(bwhUnloadingQty)
    VALDREST_RM_INT(bwhUnloadingPackQty)
    VALDREST_RM_BOOL(generalBWH)
    VALDREST_RM_BOOL(damagedMaterial)
    VALDREST_RM_TEXT(bwhUnloadingComment)
    VALDREST_RM_TEXT(taxReceiptDate)
    VALDREST_RM_TEXT(SAPSDDocument)
    VALDREST_RM_TEXT(SAPBusProducer)
    VALDREST_RM_TEXT(serialNumber)
    VALDREST_RM_TEXT(palletLocation)
    VALDREST_RM_TEXT(truckArrivalDate)
    VALDREST_RM_BOOL(lineFOCFlag)
    VALDREST_RM_TEXT(numberPlate)
    VALDREST_RM_BOOL(urgentFlag)
    VALDREST_RM_BOOL(removedLine)
    VALDREST_RM_BOOL(countDiffJobOrder)
    VALDREST_RM_VALUE(surveillanceCertNo)
    VALDREST_RM_VALUE(surveillanceCertDate)
};

class TXMLImpExpInterface_invoice_invoiceLine_additionalFields : public TXMLNode {
public:
    VALDREST_RM_VIEW(TXMLImpExpInterface_invoice_invoiceLine_additionalFields)
    VALDREST_RM_TEXT(type)
    VALDREST_RM_TEXT(value)
};
using TXMLImpExpInterface_invoice_invoiceLine_additionalFieldsList =
    TXMLList<TXMLImpExpInterface_invoice_invoiceLine_additionalFields>;

class TXMLImpExpInterface_invoice_invoiceLine_oneToOneStock : public TXMLNode {
public:
    VALDREST_RM_VIEW(TXMLImpExpInterface_invoice_invoiceLine_oneToOneStock)
    VALDREST_RM_TEXT(stockKey)
};
using TXMLImpExpInterface_invoice_invoiceLine_oneToOneStockList =
    TXMLList<TXMLImpExpInterface_invoice_invoiceLine_oneToOneStock>;

class TXMLImpExpInterface_invoice_invoiceLine : public TXMLNode {
public:
    VALDREST_RM_VIEW(TXMLImpExpInterface_invoice_invoiceLine)
    VALDREST_RM_INT(lineNo)
    VALDREST_RM_INT(jobOrderLine)
    VALDREST_RM_TEXT(amount)
    VALDREST_RM_TEXT(amountCIF)
    VALDREST_RM_TEXT(nWeight)
    VALDREST_RM_TEXT(gWeight)
    VALDREST_RM_TEXT(quantity)
    VALDREST_RM_TEXT(unit)
    VALDREST_RM_TEXT(cpcCode)
    VALDREST_RM_TEXT(businessUnitCodeSent)
    VALDREST_RM_TEXT(businessUnitCodeReceived)
    VALDREST_RM_CHILD(TXMLImpExpInterface_invoice_invoiceLine_item, item)
    VALDREST_RM_CHILD(TXMLImpExpInterface_invoice_invoiceLine_deliveryNote, deliveryNote)
    VALDREST_RM_CHILD(TXMLImpExpInterface_invoice_invoiceLine_order, order)
    VALDREST_RM_CHILD(TXMLImpExpInterface_invoice_invoiceLine_bom, bom)
    VALDREST_RM_LIST(TXMLImpExpInterface_invoice_invoiceLine_permissionInformation, permissionInformation)
    VALDREST_RM_LIST(TXMLImpExpInterface_invoice_invoiceLine_regimeSpecific, regimeSpecific)
    VALDREST_RM_LIST(TXMLImpExpInterface_invoice_invoiceLine_registrationInfo, registrationInfo)
    VALDREST_RM_CHILD(TXMLImpExpInterface_invoice_invoiceLine_processBasedFields, processBasedFields)
    VALDREST_RM_LIST(TXMLImpExpInterface_invoice_invoiceLine_additionalFields, additionalFields)
    VALDREST_RM_LIST(TXMLImpExpInterface_invoice_invoiceLine_oneToOneStock, oneToOneStock)
};
using TXMLImpExpInterface_invoice_invoiceLineList = TXMLList<TXMLImpExpInterface_invoice_invoiceLine>;

// ---- invoice ----

class TXMLImpExpInterface_invoice_partners_partnerAddress : public TXMLNode {
public:
    VALDREST_RM_VIEW(TXMLImpExpInterface_invoice_partners_partnerAddress)
    VALDREST_RM_TEXT(addrNo)
    VALDREST_RM_TEXT(addrName)
    VALDREST_RM_TEXT(addrStreet)
    VALDREST_RM_TEXT(addrCity)
    VALDREST_RM_TEXT(addrCtry)
    VALDREST_RM_TEXT(addrState)
    VALDREST_RM_TEXT(addrZip)
    VALDREST_RM_TEXT(addrRelation)
};

class TXMLImpExpInterface_invoice_partners : public TXMLNode {
public:
    VALDREST_RM_VIEW(TXMLImpExpInterface_invoice_partners)
    VALDREST_RM_TEXT(partnerType)
    VALDREST_RM_CHILD(TXMLImpExpInterface_invoice_partners_partnerAddress, partnerAddress)
};
using TXMLImpExpInterface_invoice_partnersList = TXMLList<TXMLImpExpInterface_invoice_partners>;

class TXMLImpExpInterface_invoice_incoterm : public TXMLNode {
public:
    VALDREST_RM_VIEW(TXMLImpExpInterface_invoice_incoterm)
    VALDREST_RM_TEXT(code)
    VALDREST_RM_TEXT(desc)
};

class TXMLImpExpInterface_invoice_addCosts : public TXMLNode {
public:
    VALDREST_RM_VIEW(TXMLImpExpInterface_invoice_addCosts)
    VALDREST_RM_TEXT(type)
    VALDREST_RM_TEXT(amount)
};
using TXMLImpExpInterface_invoice_addCostsList = TXMLList<TXMLImpExpInterface_invoice_addCosts>;

class TXMLImpExpInterface_invoice_paymentInformation : public TXMLNode {
public:
    VALDREST_RM_VIEW(TXMLImpExpInterface_invoice_paymentInformation)
    VALDREST_RM_TEXT(paymentType)
    VALDREST_RM_TEXT(paymentDate)
    VALDREST_RM_TEXT(paymentBankCode)
    VALDREST_RM_TEXT(paymentBankBranchCode)
    VALDREST_RM_TEXT(paymentGroupNumber)
    VALDREST_RM_TEXT(paymentGroupAmount)
};

class TXMLImpExpInterface_invoice_documents : public TXMLNode {
public:
    VALDREST_RM_VIEW(TXMLImpExpInterface_invoice_documents)
    VALDREST_RM_TEXT(docNo)
    VALDREST_RM_TEXT(docDate)
    VALDREST_RM_TEXT(docType)
};
using TXMLImpExpInterface_invoice_documentsList = TXMLList<TXMLImpExpInterface_invoice_documents>;

class TXMLImpExpInterface_invoice_processBasedFields : public TXMLNode {
public:
    VALDREST_RM_VIEW(TXMLImpExpInterface_invoice_processBasedFields)
    VALDREST_RM_TEXT(authorizedInvoiceNumber)
    VALDREST_RM_TEXT(invoiceType)
    VALDREST_RM_TEXT(cancelledInvoiceId)
    VALDREST_RM_TEXT(paymentTypeERP)
    VALDREST_RM_TEXT(additionalCosts)
    VALDREST_RM_TEXT(additionalCostsFOC)
    VALDREST_RM_TEXT(contanierNo)
    VALDREST_RM_TEXT(motType)
    VALDREST_RM_TEXT(preferredBWH)
    VALDREST_RM_TEXT(tradeCountry)
    VALDREST_RM_TEXT(tnRegNo)
    VALDREST_RM_TEXT(tpsApprovalId)
    VALDREST_RM_TEXT(tpsApprovalDate)
};

class TXMLImpExpInterface_invoice_additionalFields : public TXMLNode {
public:
    VALDREST_RM_VIEW(TXMLImpExpInterface_invoice_additionalFields)
    VALDREST_RM_TEXT(type)
    VALDREST_RM_TEXT(value)
};
using TXMLImpExpInterface_invoice_additionalFieldsList = TXMLList<TXMLImpExpInterface_invoice_additionalFields>;

class TXMLImpExpInterface_invoice : public TXMLNode {
public:
    VALDREST_RM_VIEW(TXMLImpExpInterface_invoice)
    VALDREST_RM_TEXT(invoiceNo)
    VALDREST_RM_TEXT(invoiceDate)
    VALDREST_RM_TEXT(invGUID)
    VALDREST_RM_TEXT(customsDate)
    VALDREST_RM_TEXT(company)
    VALDREST_RM_TEXT(plant)
    VALDREST_RM_TEXT(operationGroup)
    VALDREST_RM_TEXT(totAmount)
    VALDREST_RM_TEXT(grossAmount)
    VALDREST_RM_TEXT(discount)
    VALDREST_RM_TEXT(currency)
    VALDREST_RM_TEXT(gWeight)
    VALDREST_RM_TEXT(nWeight)
    VALDREST_RM_TEXT(invCreator)
    VALDREST_RM_BOOL(focFlag)
    VALDREST_RM_BOOL(manualInvoice)
    VALDREST_RM_INT(numberOfPackages)
    VALDREST_RM_TEXT(billOfLading)
    VALDREST_RM_TEXT(houseBillofLading)
    VALDREST_RM_LIST(TXMLImpExpInterface_invoice_partners, partners)
    VALDREST_RM_CHILD(TXMLImpExpInterface_invoice_incoterm, incoterm)
    VALDREST_RM_LIST(TXMLImpExpInterface_invoice_addCosts, addCosts)
    VALDREST_RM_CHILD(TXMLImpExpInterface_invoice_paymentInformation, paymentInformation)
    VALDREST_RM_LIST(TXMLImpExpInterface_invoice_documents, documents)
    VALDREST_RM_CHILD(TXMLImpExpInterface_invoice_processBasedFields, processBasedFields)
    VALDREST_RM_LIST(TXMLImpExpInterface_invoice_additionalFields, additionalFields)
    VALDREST_RM_LIST(TXMLImpExpInterface_invoice_invoiceLine, invoiceLine)
};
using TXMLImpExpInterface_invoiceList = TXMLList<TXMLImpExpInterface_invoice>;

// ---- root ----

class TXMLImpExpInterface : public TXMLNode {
public:
    VALDREST_RM_VIEW(TXMLImpExpInterface)
    VALDREST_RM_TEXT(actionCode)
    VALDREST_RM_TEXT(webServiceReqId)
    VALDREST_RM_TEXT(processType)
    VALDREST_RM_TEXT(cb)
    VALDREST_RM_CHILD(TXMLImpExpInterface_jobOrder, jobOrder)
    VALDREST_RM_LIST(TXMLImpExpInterface_invoice, invoice)
};

// Binds a parsed document: the root view of its document element. A document
// without one gets an empty "ImpExpInterface" root; a root that is neither
// named nor locally named "ImpExpInterface" raises ReadModelError.
TXMLImpExpInterface GetImpExpInterface(QDomDocument &document);
