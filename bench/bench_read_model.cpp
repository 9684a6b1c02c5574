// Reading a stored import/export document of 10,000 fully filled invoice lines
// through the read model, touching every element once, against parsing the
// same text into a QDomDocument and visiting every element once, in one run.

#include "services/impexp/impexpreadmodel.h"
#include "services/own/valdrestws.h"
#include "services/soap/istekxml.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <algorithm>
#include <cstdio>

namespace {

QString documentText(int lines)
{
    // One line of the own service's form carries every line element the
    // read model knows.
    own::invoiceLine sample;
    soap::SampleContext context;
    context.listSize = 1;
    soap::sampleFields(sample, context);
    const QString line = IstekXmlOlustur(sample, QStringLiteral("invoiceLine"));
    QString text = QStringLiteral("<ImpExpInterface><actionCode>I</actionCode><webServiceReqId>0123</webServiceReqId>"
                                  "<jobOrder><jobOrderId>JO-1</jobOrderId></jobOrder><invoice>"
                                  "<invoiceNo>F-1</invoiceNo><focFlag>false</focFlag>"
                                  "<numberOfPackages>3</numberOfPackages>");
    text.reserve(text.size() + qsizetype(lines) * (line.size() + 1) + 64);
    for (int i = 0; i < lines; ++i) {
        text += line;
        text += u'\n';
    }
    text += QStringLiteral("</invoice></ImpExpInterface>");
    return text;
}

qsizetype visitDom(const QDomElement &e)
{
    qsizetype n = 0;
    bool leaf = true;
    for (QDomElement c = e.firstChildElement(); !c.isNull(); c = c.nextSiblingElement()) {
        leaf = false;
        n += visitDom(c);
    }
    return leaf ? n + e.text().size() : n + 1;
}

qsizetype baseline(const QString &text)
{
    QDomDocument doc;
    if (!doc.setContent(text))
        return -1;
    return visitDom(doc.documentElement());
}

#define S(v, n) n_ += v.n().size()
#define I(v, n) n_ += v.n()

qsizetype viaReadModel(const QString &text)
{
    QDomDocument doc;
    ParseInterfaceDocument(text, doc);
    const TXMLImpExpInterface root = GetImpExpInterface(doc);
    qsizetype n_ = 0;
    S(root, actionCode); S(root, webServiceReqId);
    S(root.jobOrder(), jobOrderId);
    const auto invoices = root.invoice();
    for (int k = 0; k < invoices.Count(); ++k) {
        const auto inv = invoices[k];
        S(inv, invoiceNo); I(inv, focFlag); I(inv, numberOfPackages);
        const auto lines = inv.invoiceLine();
        const int count = lines.Count();
        for (int i = 0; i < count; ++i) {
            const auto ln = lines[i];
            I(ln, lineNo); I(ln, jobOrderLine); S(ln, amount); S(ln, amountCIF); S(ln, nWeight); S(ln, gWeight);
            S(ln, quantity); S(ln, unit); S(ln, cpcCode); S(ln, businessUnitCodeSent); S(ln, businessUnitCodeReceived);
            const auto it = ln.item();
            S(it, itemNo); S(it, itemDesc); S(it, unitPrice); S(it, hsCode); S(it, statisticalQuantity);
            S(it, statisticalUoM); S(it, coo);
            const auto dn = ln.deliveryNote();
            S(dn, delNoteNo); I(dn, delNoteLineNo); S(dn, delNoteDate);
            const auto od = ln.order();
            S(od, orderNo); I(od, orderLineNo); S(od, orderDate);
            const auto bm = ln.bom();
            S(bm, no); S(bm, var);
            const auto perms = ln.permissionInformation();
            for (int j = 0; j < perms.Count(); ++j) {
                const auto a = perms[j];
                S(a, applicationStatus); S(a, appliedAuthority); S(a, applicationDate); S(a, applicationCode);
                S(a, applicantName); S(a, applicationResultDate); S(a, permissionDocNo);
                S(a, permissionValidFrom); S(a, permissionValidTo);
            }
            const auto regs = ln.regimeSpecific();
            for (int j = 0; j < regs.Count(); ++j) {
                const auto a = regs[j];
                S(a, registrationType); S(a, refInvoiceNo); I(a, refInvoiceLineNo); S(a, refRegistrationNo);
                I(a, refRegistrationLineNo); S(a, quantity); S(a, quantityUoM); S(a, bwhCode); S(a, addInfo);
            }
            const auto infos = ln.registrationInfo();
            for (int j = 0; j < infos.Count(); ++j) {
                const auto a = infos[j];
                S(a, registrationType); S(a, registrationNumber); S(a, registrationDate);
                I(a, registrationLineNo); I(a, registrationPackageCount); S(a, lineInformation); S(a, closureDate);
            }
            const auto p = ln.processBasedFields();
            S(p, proofOfExitDate); S(p, bwhCode); S(p, bwhUnloadingDate); S(p, bwhUnloadingQty);
            I(p, bwhUnloadingPackQty); I(p, generalBWH); I(p, damagedMaterial); S(p, bwhUnloadingComment);
            S(p, taxReceiptDate); S(p, SAPSDDocument); S(p, SAPBusProducer); S(p, serialNumber);
            S(p, palletLocation); S(p, truckArrivalDate); I(p, lineFOCFlag); S(p, numberPlate); I(p, urgentFlag);
            I(p, removedLine); I(p, countDiffJobOrder); S(p, surveillanceCertNo); S(p, surveillanceCertDate);
            const auto adds = ln.additionalFields();
            for (int j = 0; j < adds.Count(); ++j) {
                const auto a = adds[j];
                S(a, type); S(a, value);
            }
            const auto stocks = ln.oneToOneStock();
            for (int j = 0; j < stocks.Count(); ++j)
                S(stocks[j], stockKey);
        }
    }
    return n_;
}

template<class F>
double bestMs(F f, qsizetype &result)
{
    double best = 1e18;
    for (int round = 0; round < 3; ++round) {
        QElapsedTimer t;
        t.start();
        result = f();
        best = std::min(best, t.nsecsElapsed() / 1e6);
    }
    return best;
}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    const QString text = documentText(10000);
    std::printf("document: 10000 invoice lines, %lld characters\n", static_cast<long long>(text.size()));
    qsizetype a = 0, b = 0;
    const double raw = bestMs([&] { return baseline(text); }, a);
    const double model = bestMs([&] { return viaReadModel(text); }, b);
    std::printf("QDomDocument parse and visit: %.1f ms\n", raw);
    std::printf("read model parse and read:    %.1f ms\n", model);
    std::printf("ratio %.2f\n", model / raw);
    return 0;
}
