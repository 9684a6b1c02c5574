// Reading stored interface documents: every element against the golden
// request documents, the kinds of leaves, look-ups, namespaces, collections
// and the parser's bounds.

#include "services/impexp/impexpreadmodel.h"

#include <QFile>
#include <QFileInfo>
#include <QtTest>
#include <functional>

namespace {

// Reads a golden document from the golden folder beside this source file. A file that cannot be
// opened gives a null string instead of failing here, so a caller has to check for empty text
// before it parses, as everyElement does.
QString golden(const QString &name)
{
    // A relative source path is relative to the build folder.
    QFileInfo source(QString::fromUtf8(__FILE__));
    if (source.isRelative())
        source = QFileInfo(QDir(QCoreApplication::applicationDirPath() + QStringLiteral("/..")), source.filePath());
    QFile f(source.dir().filePath(QStringLiteral("golden/") + name));
    if (!f.open(QIODevice::ReadOnly))
        return {};
    return QString::fromUtf8(f.readAll());
}

// Every leaf the read model offers, as "path=value"; a leaf that cannot be
// read gives "path=!". Leaves whose element is missing go to `missing`.
struct Visit {
    // Leaves whose element is in the document, among them those that are there but cannot be read.
    // Such a leaf stands here as "path=!" and so differs from the text that dump gives for it.
    QStringList present;
    QStringList missing;

    // Runs one getter and files its result as a line. Only ReadModelError counts as "cannot be
    // read"; another exception passes through and fails the test function.
    template<class V, class F>
    void leaf(const V &view, const QString &path, const QString &name, F get)
    {
        QString value;
        try {
            value = get();
        } catch (const ReadModelError &) {
            value = QStringLiteral("!");
        }
        // The index is fixed at 0 because a getter names no position. If a document repeated a
        // leaf under one parent, dump would give the second one [1], and the comparison in
        // everyElement would fail. HasNode and not the value picks the list, so an empty element
        // and a missing one stay apart though both may read as "".
        const QString line = path + name + u"[0]=" + value;
        (view.HasNode(name) ? present : missing).append(line);
    }
};

// The one name n serves as the element's name and as the getter, so a getter has to be spelled
// exactly like its element. A variable called `visit` must be in scope where the macro is used.
// QVariant brings the kinds of result to one text form: 12 gives "12", a Boolean gives "true" or
// "false", and text stays as it is. L(jo, j, jobOrderId) for an id of 7 adds
// "ImpExpInterface[0]/jobOrder[0]/jobOrderId[0]=7".
#define L(v, p, n) visit.leaf(v, p, QStringLiteral(#n), [&] { return QVariant(v.n()).toString(); })

// Shared by the partners of the job order and those of an invoice, whose address types may differ,
// hence the `auto` parameter. The path p must end in a slash, since leaf appends the name
// directly.
void address(Visit &visit, const auto &a, const QString &p)
{
    L(a, p, addrNo); L(a, p, addrName); L(a, p, addrStreet); L(a, p, addrCity);
    L(a, p, addrCtry); L(a, p, addrState); L(a, p, addrZip); L(a, p, addrRelation);
}

// Calls body for each item of a repeated element with the item's path, built the way dump builds
// it: the second partner under "X/" gets "X/partners[1]/". An empty list calls nothing, so its
// leaves show up neither as present nor as missing.
template<class List, class F>
void each(const List &list, const QString &p, const QString &name, F body)
{
    for (int i = 0; i < list.Count(); ++i)
        body(list[i], p + name + u'[' + QString::number(i) + u"]/");
}

// Walks the whole read model by hand. A getter that is not listed here goes untested when the
// golden file lacks its element; if the file has the element, everyElement fails because dump
// finds a line that has no counterpart. A new leaf in the model therefore needs its L entry here.
Visit visitAll(const TXMLImpExpInterface &root)
{
    Visit visit;
    const QString r = QStringLiteral("ImpExpInterface[0]/");
    L(root, r, actionCode); L(root, r, webServiceReqId); L(root, r, processType); L(root, r, cb);
    // Single groups are visited even when their element is not in the document. Their leaves then
    // land in `missing` under the path they would have had, with [0] as the index of the group.
    const auto jo = root.jobOrder();
    const QString j = r + u"jobOrder[0]/";
    L(jo, j, jobOrderId); L(jo, j, jobOrderDate); L(jo, j, jobOrderCreator); L(jo, j, jobOrderComments);
    each(jo.partners(), j, QStringLiteral("partners"), [&](const auto &pa, const QString &p) {
        L(pa, p, partnerType);
        address(visit, pa.partnerAddress(), p + u"partnerAddress[0]/");
    });
    // The groups called processBasedFields under the job order, the invoice and the line hold
    // different leaves, so each is visited with its own list of names.
    const auto jp = jo.processBasedFields();
    L(jp, j + u"processBasedFields[0]/", officeExport);
    each(root.invoice(), r, QStringLiteral("invoice"), [&](const auto &inv, const QString &p) {
        L(inv, p, invoiceNo); L(inv, p, invoiceDate); L(inv, p, invGUID); L(inv, p, customsDate);
        L(inv, p, company); L(inv, p, plant); L(inv, p, operationGroup); L(inv, p, totAmount);
        L(inv, p, grossAmount); L(inv, p, discount); L(inv, p, currency); L(inv, p, gWeight);
        L(inv, p, nWeight); L(inv, p, invCreator); L(inv, p, focFlag); L(inv, p, manualInvoice);
        L(inv, p, numberOfPackages); L(inv, p, billOfLading); L(inv, p, houseBillofLading);
        each(inv.partners(), p, QStringLiteral("partners"), [&](const auto &pa, const QString &q) {
            L(pa, q, partnerType);
            address(visit, pa.partnerAddress(), q + u"partnerAddress[0]/");
        });
        const auto ic = inv.incoterm();
        L(ic, p + u"incoterm[0]/", code); L(ic, p + u"incoterm[0]/", desc);
        each(inv.addCosts(), p, QStringLiteral("addCosts"), [&](const auto &a, const QString &q) {
            L(a, q, type); L(a, q, amount);
        });
        const auto pi = inv.paymentInformation();
        const QString pp = p + u"paymentInformation[0]/";
        L(pi, pp, paymentType); L(pi, pp, paymentDate); L(pi, pp, paymentBankCode);
        L(pi, pp, paymentBankBranchCode); L(pi, pp, paymentGroupNumber); L(pi, pp, paymentGroupAmount);
        each(inv.documents(), p, QStringLiteral("documents"), [&](const auto &d, const QString &q) {
            L(d, q, docNo); L(d, q, docDate); L(d, q, docType);
        });
        const auto pb = inv.processBasedFields();
        const QString b = p + u"processBasedFields[0]/";
        L(pb, b, authorizedInvoiceNumber); L(pb, b, invoiceType); L(pb, b, cancelledInvoiceId);
        L(pb, b, paymentTypeERP); L(pb, b, additionalCosts); L(pb, b, additionalCostsFOC);
        L(pb, b, contanierNo); L(pb, b, motType); L(pb, b, preferredBWH); L(pb, b, tradeCountry);
        L(pb, b, tnRegNo); L(pb, b, tpsApprovalId); L(pb, b, tpsApprovalDate);
        each(inv.additionalFields(), p, QStringLiteral("additionalFields"), [&](const auto &a, const QString &q) {
            L(a, q, type); L(a, q, value);
        });
        // From here on the paths nest one level deeper for each group: p is the invoice, q the
        // line, and the innermost lambdas get the path of their own item. Passing the wrong one
        // still compiles and shows only as a path that dump does not have.
        each(inv.invoiceLine(), p, QStringLiteral("invoiceLine"), [&](const auto &ln, const QString &q) {
            L(ln, q, lineNo); L(ln, q, jobOrderLine); L(ln, q, amount); L(ln, q, amountCIF);
            L(ln, q, nWeight); L(ln, q, gWeight); L(ln, q, quantity); L(ln, q, unit); L(ln, q, cpcCode);
            L(ln, q, businessUnitCodeSent); L(ln, q, businessUnitCodeReceived);
            const auto it = ln.item();
            const QString ip = q + u"item[0]/";
            L(it, ip, itemNo); L(it, ip, itemDesc); L(it, ip, unitPrice); L(it, ip, hsCode);
            L(it, ip, statisticalQuantity); L(it, ip, statisticalUoM); L(it, ip, coo);
            const auto dn = ln.deliveryNote();
            const QString dp = q + u"deliveryNote[0]/";
            L(dn, dp, delNoteNo); L(dn, dp, delNoteLineNo); L(dn, dp, delNoteDate);
            const auto od = ln.order();
            const QString op = q + u"order[0]/";
            L(od, op, orderNo); L(od, op, orderLineNo); L(od, op, orderDate);
            const auto bm = ln.bom();
            L(bm, q + u"bom[0]/", no); L(bm, q + u"bom[0]/", var);
            each(ln.permissionInformation(), q, QStringLiteral("permissionInformation"),
                 [&](const auto &a, const QString &s) {
                     L(a, s, applicationStatus); L(a, s, appliedAuthority); L(a, s, applicationDate);
                     L(a, s, applicationCode); L(a, s, applicantName); L(a, s, applicationResultDate);
                     L(a, s, permissionDocNo); L(a, s, permissionValidFrom); L(a, s, permissionValidTo);
                 });
            each(ln.regimeSpecific(), q, QStringLiteral("regimeSpecific"), [&](const auto &a, const QString &s) {
                L(a, s, registrationType); L(a, s, refInvoiceNo); L(a, s, refInvoiceLineNo);
                L(a, s, refRegistrationNo); L(a, s, refRegistrationLineNo); L(a, s, quantity);
                L(a, s, quantityUoM); L(a, s, bwhCode); L(a, s, addInfo);
            });
            each(ln.registrationInfo(), q, QStringLiteral("registrationInfo"), [&](const auto &a, const QString &s) {
                L(a, s, registrationType); L(a, s, registrationNumber); L(a, s, registrationDate);
                L(a, s, registrationLineNo); L(a, s, registrationPackageCount); L(a, s, lineInformation);
                L(a, s, closureDate);
            });
            const auto lp = ln.processBasedFields();
            const QString s = q + u"processBasedFields[0]/";
            L(lp, s, proofOfExitDate); L(lp, s, bwhCode); L(lp, s, bwhUnloadingDate); L(lp, s, bwhUnloadingQty);
            L(lp, s, bwhUnloadingPackQty); L(lp, s, generalBWH); L(lp, s, damagedMaterial);
            L(lp, s, bwhUnloadingComment); L(lp, s, taxReceiptDate); L(lp, s, SAPSDDocument);
            L(lp, s, SAPBusProducer); L(lp, s, serialNumber); L(lp, s, palletLocation);
            L(lp, s, truckArrivalDate); L(lp, s, lineFOCFlag); L(lp, s, numberPlate); L(lp, s, urgentFlag);
            L(lp, s, removedLine); L(lp, s, countDiffJobOrder); L(lp, s, surveillanceCertNo);
            L(lp, s, surveillanceCertDate);
            each(ln.additionalFields(), q, QStringLiteral("additionalFields"), [&](const auto &a, const QString &t) {
                L(a, t, type); L(a, t, value);
            });
            each(ln.oneToOneStock(), q, QStringLiteral("oneToOneStock"), [&](const auto &a, const QString &t) {
                L(a, t, stockKey);
            });
        });
    });
    return visit;
}

// Every leaf element of the document as "path=text", each step with its index
// among the siblings of its name.
void dump(const QDomElement &e, const QString &path, QStringList &out)
{
    // Counts the siblings by tag name, so other elements in between do not matter: partners, x,
    // partners become partners[0], x[0] and partners[1]. A name not met before starts at 0,
    // because QHash inserts a default value for it. The tag name includes a prefix if there is
    // one.
    QHash<QString, int> seen;
    bool leaf = true;
    for (QDomElement c = e.firstChildElement(); !c.isNull(); c = c.nextSiblingElement()) {
        leaf = false;
        const int i = seen[c.tagName()]++;
        dump(c, path + c.tagName() + u'[' + QString::number(i) + u"]/", out);
    }
    // Only an element without child elements gives a line; text that stands beside child elements
    // is left out. The path arrives with its closing slash, which is cut off:
    // "ImpExpInterface[0]/cb[0]/" with the text 5 becomes "ImpExpInterface[0]/cb[0]=5". An empty
    // element gives "path=".
    if (leaf) {
        QString p = path;
        p.chop(1);
        out << p + u'=' + e.text();
    }
}

// The model is visited in the order of visitAll and the file in document order, so both sides are
// sorted before they are compared. The list is taken by value and the caller's stays as it was.
QStringList sorted(QStringList l)
{
    l.sort();
    return l;
}

// Wraps the body in a root element and binds the model to it. The body goes in as markup without
// escaping and may hold several siblings. The caller supplies the document, so a test can also
// look at the DOM itself after the model has worked on it.
TXMLImpExpInterface bind(QDomDocument &doc, const QString &body)
{
    ParseInterfaceDocument(QStringLiteral("<ImpExpInterface>") + body + QStringLiteral("</ImpExpInterface>"), doc);
    return GetImpExpInterface(doc);
}

} // namespace

// Qt Test runs the private slots as test functions. A slot ending in _data fills the table for the
// function of the same name without that ending, which then runs once for each row.
class TestReadModel : public QObject {
    Q_OBJECT
private slots:
    void everyElement_data();
    void everyElement();
    void leaves_data();
    void leaves();
    void lookups();
    void namespaces_data();
    void namespaces();
    void childNames_data();
    void childNames();
    void parserBounds_data();
    void parserBounds();
    void writers();
};

void TestReadModel::everyElement_data()
{
    QTest::addColumn<QString>("file");
    // Paths of leaves the model has no getter for, written without the last index, because
    // everyElement cuts that off before it looks a path up here.
    QTest::addColumn<QStringList>("onlyInFile");
    // Complete lines as Visit writes them, value included: "=" for a leaf that reads as empty text
    // when its element is missing, "=!" for one that refuses to be read.
    QTest::addColumn<QStringList>("missing");
    const QString line = QStringLiteral("ImpExpInterface[0]/invoice[0]/invoiceLine[0]/");
    const QString linePb = line + u"processBasedFields[0]/";
    const QString invPb = QStringLiteral("ImpExpInterface[0]/invoice[0]/processBasedFields[0]/");
    // The sent request: its four line fields of its own are passed over; the
    // model's own-service leaves are missing (text empty, the others unreadable).
    QTest::newRow("sent request")
        << "impexp_request.xml"
        << QStringList{linePb + u"permitsToBeTaken", linePb + u"subjectToHandling",
                       linePb + u"packSubjToHandling", linePb + u"taxReceiptNo"}
        << QStringList{invPb + u"tpsApprovalId[0]=", invPb + u"tpsApprovalDate[0]=", line + u"amountCIF[0]=",
                       linePb + u"countDiffJobOrder[0]=!", linePb + u"surveillanceCertNo[0]=!",
                       linePb + u"surveillanceCertDate[0]=!"};
    // The own service's document: only tnRegNo is not there.
    QTest::newRow("own service document") << "own_request.xml" << QStringList{}
                                          << QStringList{invPb + u"tnRegNo[0]="};
}

// Compares two independent readings of one document, the getters through visitAll and the plain
// DOM through dump. This works in both directions: an element without a getter is left over in
// `expected`, and a getter with a wrong name or value shows in `visit`.
void TestReadModel::everyElement()
{
    QFETCH(QString, file);
    QFETCH(QStringList, onlyInFile);
    QFETCH(QStringList, missing);

    const QString text = golden(file);
    QVERIFY(!text.isEmpty());
    QDomDocument doc;
    ParseInterfaceDocument(text, doc);
    const Visit visit = visitAll(GetImpExpInterface(doc));

    QStringList expected;
    // The start path has to be the same text as the one visitAll starts from, otherwise no line
    // would match.
    dump(doc.documentElement(), QStringLiteral("ImpExpInterface[0]/"), expected);
    // The key is the part before the first equals sign, so a value may contain one itself. Then
    // the last index goes: ".../processBasedFields[0]/taxReceiptNo[0]" becomes
    // ".../processBasedFields[0]/taxReceiptNo". The indices further up stay, so the entries apply
    // to the first line of the first invoice and to no other.
    expected.erase(std::remove_if(expected.begin(), expected.end(),
                                  [&](const QString &l) {
                                      const QString key = l.section(u'=', 0, 0);
                                      return onlyInFile.contains(key.left(key.lastIndexOf(u'[')));
                                  }),
                   expected.end());
    // Whole numbers and Booleans come back as values: the golden file writes them
    // in the form the values print in.
    QCOMPARE(sorted(visit.present), sorted(expected));
    // Compared with the values and not just by name, so a leaf that changes from empty text to a
    // failed read, or the other way round, is noticed as well.
    QCOMPARE(sorted(visit.missing), sorted(missing));
    // Reading changed nothing.
    QCOMPARE(doc.toString(-1), [&] {
        QDomDocument again;
        ParseInterfaceDocument(text, again);
        return again.toString(-1);
    }());
}

void TestReadModel::leaves_data()
{
    QTest::addColumn<QString>("body");
    QTest::addColumn<QString>("leaf");
    // An empty string means that the read succeeds and gives empty text, which is a different
    // outcome from "!".
    QTest::addColumn<QString>("expected"); // "!" = the read fails

    // The templates are filled with arg(), which does not scan the inserted text for place markers
    // again. So `pb` below, made by putting a text with %1 into `line`, still has one %1 left for
    // the row's own markup.
    const QString inv = QStringLiteral("<invoice>%1</invoice>");
    const QString line = QStringLiteral("<invoice><invoiceLine>%1</invoiceLine></invoice>");
    const QString pb = line.arg(QStringLiteral("<processBasedFields>%1</processBasedFields>"));
    // A missing group is no error for a text leaf below it: jobOrder() gives something that can be
    // asked, and the leaf reads as empty.
    QTest::newRow("no jobOrder: id") << "" << "jobOrderId" << "";
    QTest::newRow("no jobOrder: comments") << "" << "jobOrderComments" << "";
    QTest::newRow("first of two jobOrders") << "<jobOrder><jobOrderId>A</jobOrderId></jobOrder>"
                                               "<jobOrder><jobOrderId>B</jobOrderId></jobOrder>"
                                            << "jobOrderId" << "A";
    // A leaf with something beside its text is refused as a whole. Reading just the "A" would hide
    // that the element is not a plain leaf.
    QTest::newRow("comment beside text") << "<jobOrder><jobOrderId>A<!-- x --></jobOrderId></jobOrder>"
                                         << "jobOrderId" << "!";
    QTest::newRow("child element in a leaf") << "<jobOrder><jobOrderId><x/></jobOrderId></jobOrder>"
                                             << "jobOrderId" << "!";
    // The blanks at both ends and the bare "<" must survive, so a text leaf is neither trimmed nor
    // escaped on reading.
    QTest::newRow("CDATA untrimmed") << "<jobOrder><jobOrderId><![CDATA[ A<B ]]></jobOrderId></jobOrder>"
                                     << "jobOrderId" << " A<B ";
    QTest::newRow("empty invoiceNo") << inv.arg("<invoiceNo/>") << "invoiceNo" << "";
    QTest::newRow("missing totAmount") << inv.arg("") << "totAmount" << "";
    // Amounts are handed on as text. A detour through a floating point number would print 1234.5
    // and lose the last zero.
    QTest::newRow("decimal unconverted") << inv.arg("<totAmount>1234.50</totAmount>") << "totAmount" << "1234.50";
    // Unlike text, a whole number has no value that could stand for "not there", so a missing or
    // empty element fails instead of reading as 0.
    QTest::newRow("missing numberOfPackages") << inv.arg("") << "numberOfPackages" << "!";
    QTest::newRow("empty numberOfPackages") << inv.arg("<numberOfPackages></numberOfPackages>")
                                            << "numberOfPackages" << "!";
    QTest::newRow("signed numberOfPackages") << inv.arg("<numberOfPackages>-12</numberOfPackages>")
                                             << "numberOfPackages" << "-12";
    QTest::newRow("numberOfPackages not a number") << inv.arg("<numberOfPackages>1a</numberOfPackages>")
                                                   << "numberOfPackages" << "!";
    // Booleans are read from a word, where "False" with a capital also counts, or from a number,
    // where 0 is false and both 1 and -1 are true. A single letter fails, and so does an empty
    // element.
    QTest::newRow("focFlag true") << inv.arg("<focFlag>true</focFlag>") << "focFlag" << "true";
    QTest::newRow("focFlag False") << inv.arg("<focFlag>False</focFlag>") << "focFlag" << "false";
    QTest::newRow("focFlag 1") << inv.arg("<focFlag>1</focFlag>") << "focFlag" << "true";
    QTest::newRow("focFlag -1") << inv.arg("<focFlag>-1</focFlag>") << "focFlag" << "true";
    QTest::newRow("focFlag 0") << inv.arg("<focFlag>0</focFlag>") << "focFlag" << "false";
    QTest::newRow("focFlag letter") << inv.arg("<focFlag>T</focFlag>") << "focFlag" << "!";
    QTest::newRow("empty manualInvoice") << inv.arg("<manualInvoice/>") << "manualInvoice" << "!";
    QTest::newRow("missing lineNo") << line.arg("") << "lineNo" << "!";
    QTest::newRow("empty jobOrderLine") << line.arg("<jobOrderLine/>") << "jobOrderLine" << "!";
    QTest::newRow("lineNo") << line.arg("<lineNo>10</lineNo>") << "lineNo" << "10";
    // This leaf returns text, yet a missing or an empty element fails, in contrast to serialNumber
    // below, which reads as empty when it is missing. The same contrast shows in the "=!" entries
    // of everyElement_data.
    QTest::newRow("missing surveillanceCertNo") << pb.arg("") << "surveillanceCertNo" << "!";
    QTest::newRow("empty surveillanceCertNo") << pb.arg("<surveillanceCertNo/>") << "surveillanceCertNo" << "!";
    QTest::newRow("surveillanceCertDate") << pb.arg("<surveillanceCertDate>20240101</surveillanceCertDate>")
                                          << "surveillanceCertDate" << "20240101";
    QTest::newRow("missing serialNumber") << pb.arg("") << "serialNumber" << "";
    QTest::newRow("generalBWH true") << pb.arg("<generalBWH>true</generalBWH>") << "generalBWH" << "true";
    QTest::newRow("generalBWH 0") << pb.arg("<generalBWH>0</generalBWH>") << "generalBWH" << "false";
    QTest::newRow("empty urgentFlag") << pb.arg("<urgentFlag/>") << "urgentFlag" << "!";
    // Elements the model does not know stand before and after the wanted one and must not disturb
    // the look-up by name.
    QTest::newRow("sent-only fields passed over")
        << pb.arg("<numberPlate>34 AB 1</numberPlate><permitsToBeTaken>x</permitsToBeTaken>"
                  "<urgentFlag>true</urgentFlag><taxReceiptNo>9</taxReceiptNo>")
        << "urgentFlag" << "true";
    QTest::newRow("no item: itemNo") << line.arg("") << "itemNo" << "";
    QTest::newRow("no item: hsCode") << line.arg("") << "hsCode" << "";
    QTest::newRow("no processBasedFields: tnRegNo") << inv.arg("") << "tnRegNo" << "";
    // Both fields may stand in one document and each getter finds its own. The name with the plus
    // sign is a key in the table of leaves() and not an element.
    QTest::newRow("tnRegNo and tpsApprovalId")
        << inv.arg("<processBasedFields><tnRegNo>T1</tnRegNo><tpsApprovalId>P1</tpsApprovalId></processBasedFields>")
        << "tnRegNo+tpsApprovalId" << "T1+P1";
}

void TestReadModel::leaves()
{
    QFETCH(QString, body);
    QFETCH(QString, leaf);
    QFETCH(QString, expected);

    QDomDocument doc;
    const auto root = bind(doc, body);
    // Maps the name in a row to the read it stands for. The reads are kept as functions and only
    // the chosen one is called; running them all would fail on rows without an invoice, since
    // invoice()[0] throws on an empty list. A new leaf name in the data needs an entry here.
    const std::map<QString, std::function<QString()>> read = {
        {"jobOrderId", [&] { return root.jobOrder().jobOrderId(); }},
        {"jobOrderComments", [&] { return root.jobOrder().jobOrderComments(); }},
        {"invoiceNo", [&] { return root.invoice()[0].invoiceNo(); }},
        {"totAmount", [&] { return root.invoice()[0].totAmount(); }},
        {"numberOfPackages", [&] { return QString::number(root.invoice()[0].numberOfPackages()); }},
        {"focFlag", [&] { return QVariant(root.invoice()[0].focFlag()).toString(); }},
        {"manualInvoice", [&] { return QVariant(root.invoice()[0].manualInvoice()).toString(); }},
        {"lineNo", [&] { return QString::number(root.invoice()[0].invoiceLine()[0].lineNo()); }},
        {"jobOrderLine", [&] { return QString::number(root.invoice()[0].invoiceLine()[0].jobOrderLine()); }},
        {"itemNo", [&] { return root.invoice()[0].invoiceLine()[0].item().itemNo(); }},
        {"hsCode", [&] { return root.invoice()[0].invoiceLine()[0].item().hsCode(); }},
        {"surveillanceCertNo",
         [&] { return root.invoice()[0].invoiceLine()[0].processBasedFields().surveillanceCertNo(); }},
        {"surveillanceCertDate",
         [&] { return root.invoice()[0].invoiceLine()[0].processBasedFields().surveillanceCertDate(); }},
        {"serialNumber", [&] { return root.invoice()[0].invoiceLine()[0].processBasedFields().serialNumber(); }},
        {"generalBWH",
         [&] { return QVariant(root.invoice()[0].invoiceLine()[0].processBasedFields().generalBWH()).toString(); }},
        {"urgentFlag",
         [&] { return QVariant(root.invoice()[0].invoiceLine()[0].processBasedFields().urgentFlag()).toString(); }},
        {"tnRegNo", [&] { return root.invoice()[0].processBasedFields().tnRegNo(); }},
        {"tnRegNo+tpsApprovalId",
         [&] {
             const auto p = root.invoice()[0].processBasedFields();
             // Naming QString fixes the return type of the lambda. Where Qt's string builder is
             // switched on, the plus signs give an unevaluated expression that refers to
             // temporaries, and it must not leave the function.
             return QString(p.tnRegNo() + u'+' + p.tpsApprovalId());
         }},
    };
    // Checked first, because at() would otherwise throw std::out_of_range for a mistyped name, and
    // the catch below does not take that.
    QVERIFY2(read.count(leaf), qPrintable(leaf));
    QString got;
    try {
        got = read.at(leaf)();
    } catch (const ReadModelError &e) {
        // A failed read must also say something, so an error without a message fails the row even
        // where "!" is expected.
        QVERIFY(!e.message().isEmpty());
        got = QStringLiteral("!");
    }
    QCOMPARE(got, expected);
}

// The elements x, y and z stand between the items on purpose: an index counts the elements of the
// wanted name and not the child nodes.
void TestReadModel::lookups()
{
    QDomDocument doc;
    const auto root = bind(doc, "<invoice><invoiceNo>1</invoiceNo></invoice><x/>"
                                "<invoice><invoiceNo>2</invoiceNo>"
                                "<partners><partnerType>A</partnerType></partners><y/>"
                                "<partners><partnerType>B</partnerType></partners>"
                                "<partnersInv><partnerType>C</partnerType></partnersInv>"
                                "<invoiceLine><registrationInfo><registrationLineNo>5</registrationLineNo>"
                                "</registrationInfo><registrationInfo><registrationLineNo>2</registrationLineNo>"
                                "</registrationInfo><oneToOneStock><stockKey>K1</stockKey></oneToOneStock>"
                                "<oneToOneStock><stockKey>K2</stockKey></oneToOneStock></invoiceLine>"
                                "</invoice><z/><invoice><invoiceNo>3</invoiceNo></invoice>");
    const auto invoices = root.invoice();
    QCOMPARE(invoices.Count(), 3);
    QCOMPARE(invoices[0].invoiceNo() + invoices[1].invoiceNo() + invoices[2].invoiceNo(), QStringLiteral("123"));
    // Backwards after forwards still finds each item.
    QCOMPARE(invoices[0].invoiceNo(), QStringLiteral("1"));
    // An index outside the list throws, at the end as well as below zero. This differs from a
    // missing single group such as jobOrder, which can still be read.
    QVERIFY_THROWS_EXCEPTION(ReadModelError, invoices[3]);
    QVERIFY_THROWS_EXCEPTION(ReadModelError, invoices[-1]);

    const auto partners = invoices[1].partners();
    QCOMPARE(partners.Count(), 2); // partnersInv is another element
    QCOMPARE(partners[1].partnerType(), QStringLiteral("B"));
    QCOMPARE(invoices[0].partners().Count(), 0);
    const auto line = invoices[1].invoiceLine()[0];
    // Items come in document order. The line numbers 5 and 2 are given out of order so that any
    // sorting by them would show.
    QCOMPARE(line.registrationInfo()[0].registrationLineNo(), 5);
    QCOMPARE(line.registrationInfo()[1].registrationLineNo(), 2);
    QCOMPARE(line.oneToOneStock().Count(), 2);
    QCOMPARE(line.oneToOneStock()[1].stockKey(), QStringLiteral("K2"));
    // The only invoiceLine belongs to the second invoice. A look-up that searched beyond the
    // direct parent would find it here too.
    QCOMPARE(invoices[2].invoiceLine().Count(), 0);

    // Generic access finds without creating.
    QVERIFY(!root.HasNode(u"jobOrder"));
    // The getter runs between two identical checks: if reading the missing group created its
    // element, the second HasNode would be true.
    QCOMPARE(root.jobOrder().jobOrderId(), QString());
    QVERIFY(!root.HasNode(u"jobOrder"));

    // Binding to a document without any root creates the root element. A root of another name is
    // refused instead, as the last row of namespaces_data shows.
    QDomDocument empty;
    QCOMPARE(GetImpExpInterface(empty).invoice().Count(), 0);
    QCOMPARE(empty.documentElement().tagName(), QStringLiteral("ImpExpInterface"));
}

void TestReadModel::namespaces_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("expected"); // jobOrderId, "!" = does not bind
    // Children without a namespace are accepted below a root that has one, so a document that puts
    // a prefix on its root alone can still be read.
    QTest::newRow("prefixed root, children in none")
        << "<nm:ImpExpInterface xmlns:nm=\"urn:a\"><jobOrder><jobOrderId>7</jobOrderId></jobOrder>"
           "</nm:ImpExpInterface>"
        << "7";
    QTest::newRow("prefixed root, children in its namespace")
        << "<nm:ImpExpInterface xmlns:nm=\"urn:a\"><nm:jobOrder><nm:jobOrderId>8</nm:jobOrderId></nm:jobOrder>"
           "</nm:ImpExpInterface>"
        << "8";
    // The two prefixes are bound to "urn:A" and "URN:a". The XML namespace rules tell these apart,
    // the model does not, so the job order is found.
    QTest::newRow("namespace compared without case")
        << "<nm:ImpExpInterface xmlns:nm=\"urn:A\" xmlns:o=\"URN:a\"><o:jobOrder><jobOrderId>9</jobOrderId>"
           "</o:jobOrder></nm:ImpExpInterface>"
        << "9";
    // The foreign jobOrder is treated like a missing one. The read therefore gives empty text and
    // not an error.
    QTest::newRow("child in another namespace is not seen")
        << "<nm:ImpExpInterface xmlns:nm=\"urn:a\" xmlns:o=\"urn:b\"><o:jobOrder><jobOrderId>9</jobOrderId>"
           "</o:jobOrder></nm:ImpExpInterface>"
        << "";
    // The root name begins with the expected one but has to match in full.
    QTest::newRow("other root") << "<ImpExpInterfaceCF><jobOrder/></ImpExpInterfaceCF>" << "!";
}

void TestReadModel::namespaces()
{
    QFETCH(QString, text);
    QFETCH(QString, expected);
    QDomDocument doc;
    ParseInterfaceDocument(text, doc);
    try {
        // If the root binds although the row expects "!", the comparison itself fails, since the
        // text read is not "!". No separate check is needed for that case.
        QCOMPARE(GetImpExpInterface(doc).jobOrder().jobOrderId(), expected);
    } catch (const ReadModelError &e) {
        QCOMPARE(QStringLiteral("!"), expected);
        // The message has to name the root that was found. The name is fixed here, so a further
        // row that does not bind would need the same root or a column for it.
        QVERIFY(e.message().contains(u"ImpExpInterfaceCF"));
    }
}

void TestReadModel::childNames_data()
{
    // A caller may load its document with or without namespace processing;
    // without it an element has a qualified name only.
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("namespaceProcessing");
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("expected"); // the child's text, "-" = none
    const QString plain = QStringLiteral("<ImpExpInterface><cb>5</cb></ImpExpInterface>");
    const QString prefixed = QStringLiteral("<nm:ImpExpInterface xmlns:nm=\"urn:a\"><nm:cb>6</nm:cb></nm:ImpExpInterface>");
    QTest::newRow("plain, with namespaces") << plain << true << "cb" << "5";
    QTest::newRow("plain, without namespaces") << plain << false << "cb" << "5";
    QTest::newRow("prefixed, by local name") << prefixed << true << "cb" << "6";
    // Without namespace processing the element is known as "nm:cb" only, so asking for "cb" finds
    // nothing, while the next row finds it under its full name.
    QTest::newRow("prefixed, without namespaces, by local name") << prefixed << false << "cb" << "-";
    QTest::newRow("prefixed, without namespaces, by qualified name") << prefixed << false << "nm:cb" << "6";
    // Prefixed and plain elements are candidates alike, and document order decides between them.
    // Trying one kind first over the whole list would give 2 if the plain kind came first.
    QTest::newRow("the first of a prefixed and a plain one")
        << "<nm:ImpExpInterface xmlns:nm=\"urn:a\"><nm:cb>1</nm:cb><cb>2</cb></nm:ImpExpInterface>" << true << "cb"
        << "1";
    // Here "cb" is the prefix and the local name is x. A comparison that looked at just the start
    // of the qualified name would stop at this element and give 1.
    QTest::newRow("a prefix of that name is no name")
        << "<nm:ImpExpInterface xmlns:nm=\"urn:a\"><cb:x xmlns:cb=\"urn:a\">1</cb:x><cb>2</cb></nm:ImpExpInterface>"
        << true << "cb" << "2";
}

void TestReadModel::childNames()
{
    QFETCH(QString, text);
    QFETCH(bool, namespaceProcessing);
    QFETCH(QString, name);
    QFETCH(QString, expected);
    QDomDocument doc;
    // The document is loaded through QDom directly, so that the row can choose whether namespaces
    // are processed.
    QVERIFY(doc.setContent(text, namespaceProcessing));
    // FindNode gives a null element when there is no match. The dash keeps that apart from an
    // element that was found but is empty.
    const QDomElement found = TXMLNode(doc.documentElement()).FindNode(name);
    QCOMPARE(found.isNull() ? QStringLiteral("-") : found.text(), expected);
}

void TestReadModel::parserBounds_data()
{
    QTest::addColumn<QString>("text");
    // A part of the error text the row expects. An empty string means that the document has to
    // parse.
    QTest::addColumn<QString>("message");
    QTest::newRow("truncated") << "<ImpExpInterface><jobOrder><jobOrderId>1</jobOrderId>" << "Belge okunamadı";
    QTest::newRow("not XML") << "actionCode=I" << "Belge okunamadı";
    QTest::newRow("empty") << "" << "Belge okunamadı";
    // Each entity repeats the one before it ten times: a is 10 characters, b is 100 and c is
    // 1,000. The expected message names DOCTYPE, so the document is turned away for having one and
    // not for the size it would grow to.
    QTest::newRow("entity expansion")
        << "<?xml version=\"1.0\"?><!DOCTYPE ImpExpInterface [<!ENTITY a \"aaaaaaaaaa\">"
           "<!ENTITY b \"&a;&a;&a;&a;&a;&a;&a;&a;&a;&a;\"><!ENTITY c \"&b;&b;&b;&b;&b;&b;&b;&b;&b;&b;\">]>"
           "<ImpExpInterface><cb>&c;</cb></ImpExpInterface>"
        << "DOCTYPE";
    QTest::newRow("external entity")
        << "<!DOCTYPE ImpExpInterface [<!ENTITY x SYSTEM \"file:///etc/passwd\">]>"
           "<ImpExpInterface><cb>&x;</cb></ImpExpInterface>"
        << "DOCTYPE";
    // One character over the limit. The text is all blanks and would be unreadable anyway, so the
    // expected message shows that the size is reported and not the failed parse.
    QTest::newRow("too large") << QString(MaxInterfaceDocumentSize + 1, u' ') << "çok büyük";
    // As deep as the SOAP reader allows and no deeper.
    auto nested = [](int depth, bool closed) {
        QString t = QStringLiteral("<ImpExpInterface>");
        for (int i = 1; i < depth; ++i)
            t += QStringLiteral("<a>");
        if (closed) {
            for (int i = 1; i < depth; ++i)
                t += QStringLiteral("</a>");
            t += QStringLiteral("</ImpExpInterface>");
        }
        return t;
    };
    QTest::newRow("257 levels") << nested(257, true) << "Belgede elemanlar 256 seviyeden derin.";
    // The text is too deep and also truncated. The depth has to be the error that is reported,
    // although the missing end tags would make the document unreadable as well.
    QTest::newRow("40,000 levels, never closed") << nested(40000, false) << "Belgede elemanlar 256 seviyeden derin.";
    QTest::newRow("256 levels") << nested(256, true) << "";
    // Markup that looks like an end or an empty element but is none, and the
    // other way round, does not hide a level or add one.
    auto around = [](int depth, const QString &open, const QString &inside) -> QString {
        QString t = QStringLiteral("<ImpExpInterface>");
        for (int i = 1; i < depth; ++i)
            t += open + inside;
        for (int i = 1; i < depth; ++i)
            t += QStringLiteral("</a>");
        return t + QStringLiteral("</ImpExpInterface>");
    };
    const QString deeper = QStringLiteral("Belgede elemanlar 256 seviyeden derin.");
    // If "/>" inside the quotes were taken for the end of an empty element, no level would seem to
    // be added and the document would pass the depth check. Both kinds of quotes are tried.
    QTest::newRow("257 levels, '/>' in attribute values") << around(257, QStringLiteral("<a x=\"/>\" y='/>'>"), QString()) << deeper;
    // An end tag counted inside a comment would cancel the start tag before it, so the depth would
    // seem never to grow. The next two rows do the same with character data and processing
    // instructions.
    QTest::newRow("257 levels, end tags in comments") << around(257, QStringLiteral("<a>"), QStringLiteral("<!-- </a> -->")) << deeper;
    QTest::newRow("257 levels, end tags in character data")
        << around(257, QStringLiteral("<a>"), QStringLiteral("<![CDATA[</a>]]>")) << deeper;
    QTest::newRow("257 levels, end tags in instructions") << around(257, QStringLiteral("<a>"), QStringLiteral("<?p </a> ?>")) << deeper;
    // An empty element counts as a level of its own but does not stay open: 255 levels and one
    // <b/> in the deepest make 256. If the level were not given back, the two empty elements at
    // each step would soon pass the limit. The ">" in quotes must not end the tag.
    QTest::newRow("256 levels with the empty ones, empty elements between")
        << around(255, QStringLiteral("<a>"), QStringLiteral("<b/><c x='>' />")) << "";
    // The same with one level more: the empty element in the deepest of 256 levels is at level 257
    // and is refused.
    QTest::newRow("257 levels with the empty ones") << around(256, QStringLiteral("<a>"), QStringLiteral("<b/>")) << deeper;
    // The opposite mistake: start tags counted here would push a document of just 256 levels over
    // the limit.
    QTest::newRow("256 levels, start tags in comments and character data")
        << around(256, QStringLiteral("<a>"), QStringLiteral("<!-- <b> --><![CDATA[<b><b>]]>")) << "";
    QTest::newRow("256 levels, a start tag in an attribute value") << around(256, QStringLiteral("<a x=\"&lt;b\">"), QString()) << "";
}

void TestReadModel::parserBounds()
{
    QFETCH(QString, text);
    QFETCH(QString, message);
    QDomDocument doc;
    try {
        ParseInterfaceDocument(text, doc);
        // Reached only when the parser accepted the text, so a row that expects an error fails
        // here.
        QVERIFY2(message.isEmpty(), "parsed");
    } catch (const ReadModelError &e) {
        // An error is right only where the row names one. A contains() with an empty string is
        // true for any text, which is why the empty message is checked separately.
        QVERIFY2(!message.isEmpty() && e.message().contains(message), qPrintable(e.message()));
    }
}

void TestReadModel::writers()
{
    QDomDocument doc;
    // The element exists already and holds a blank. The setter has to replace this content: the
    // value read back must be "ABC" with nothing in front of it.
    auto root = bind(doc, "<webServiceReqId> </webServiceReqId>");
    root.Set_webServiceReqId(QStringLiteral("ABC"));
    QCOMPARE(root.webServiceReqId(), QStringLiteral("ABC"));
    // Add appends a new invoice and returns it for writing. The check further down relies on its
    // being the last child of the root.
    auto inv = root.invoice().Add();
    inv.Set_numberOfPackages(12);
    inv.Set_focFlag(true);
    // The new invoice has no processBasedFields yet. Writing a leaf through the group has to
    // create the group too, whereas the read in lookups leaves a missing group missing.
    inv.processBasedFields().Set_tnRegNo(QStringLiteral("T"));
    // Looks at the DOM without the model, so a writer and a getter that were wrong in the same way
    // could not cover for each other.
    QCOMPARE(doc.documentElement().lastChildElement().firstChildElement(QStringLiteral("numberOfPackages")).text(), "12");
    QCOMPARE(root.invoice()[0].focFlag(), true);
    QCOMPARE(root.invoice()[0].processBasedFields().tnRegNo(), QStringLiteral("T"));
    // Inserting at 0 puts the new invoice in front. The one with 12 packages moves from index 0 to
    // 1, where the next block looks for it.
    root.invoice().Insert(0).Set_invoiceNo(QStringLiteral("first"));
    QCOMPARE(root.invoice()[0].invoiceNo(), QStringLiteral("first"));
    // One list, read on after an insert: the items behind it moved up one.
    auto list = root.invoice();
    // This read comes before the insert on purpose: the list has already found item 1 when the new
    // item takes that place.
    QCOMPARE(list[1].numberOfPackages(), 12);
    list.Insert(1).Set_invoiceNo(QStringLiteral("second"));
    QCOMPARE(list.Count(), 3);
    QCOMPARE(list[1].invoiceNo(), QStringLiteral("second"));
    // The invoice with 12 packages has now moved from index 1 to 2. A position remembered from the
    // earlier read must not lead to the wrong item.
    QCOMPARE(list[2].numberOfPackages(), 12);
}

// Supplies a main() with a QCoreApplication and no GUI. The application object has to exist,
// because golden asks it for the folder of the program when the source path is relative.
QTEST_GUILESS_MAIN(TestReadModel)
#include "tst_readmodel.moc"
