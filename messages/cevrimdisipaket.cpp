/*
 * Takes an interface package saved as a file, shows what is in it and sends it to the own web
 * service. read turns the bytes into text, tidies the text and parses it into a document with a
 * typed view on it; previewLines and buildRequest both work from such a view. replay strings the
 * steps together: it reads, fills in a missing request id, checks the action code, builds the
 * request, calls the service and returns its log as lines. A field that cannot be converted does
 * not stop the copying, so one run can report several, but the request is then not sent.
 */
#include "messages/cevrimdisipaket.h"

#include "core/fonksiyonlar.h"
#include "core/import/textreader.h"
#include "services/own/valdrestws.h"
#include "services/serviceclients.h"
#include "services/soap/soaperror.h"

#include <QDateTime>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QStringDecoder>
#include <algorithm>

namespace CevrimdisiPaket {

namespace {

const QString ReadFailed = QStringLiteral("Paket okuma işlemi sırasında hata oluştu! İŞLEM GERÇEKLEŞTİRİLEMEDİ.");

// The check is made on what TarihXmlFormat returns. The T test is needed because Qt also reads a
// bare date such as 2024-01-05 as a valid date-time. The error quotes the text as it stood in the
// file.
QString dateTimeText(QStringView name, const QString &fileText)
{
    const QString text = TarihXmlFormat(fileText);
    if (!text.contains(u'T') || !QDateTime::fromString(text, Qt::ISODateWithMs).isValid())
        throw ReadModelError(QStringLiteral("'%1' öğesinin değeri tarih-saat olarak okunamadı: '%2'")
                                 .arg(name.toString(), fileText));
    return text;
}

QString decimalText(QStringView name, const QString &fileText)
{
    // Takes 12, 12., .5 and -3.40, and refuses an empty text, a comma as in 1,5 and an exponent as
    // in 1e3. The text is returned unchanged, so 3.40 keeps its last zero.
    static const QRegularExpression decimal(QStringLiteral("^[+-]?([0-9]+(\\.[0-9]*)?|\\.[0-9]+)$"));
    if (!decimal.match(fileText).hasMatch())
        throw ReadModelError(QStringLiteral("'%1' öğesinin değeri ondalık sayı olarak okunamadı: '%2'")
                                 .arg(name.toString(), fileText));
    return fileText;
}

// One copy run: the conversions that failed, each under its own guard.
struct Copier {
    QStringList &errors;
    template<class F>
    void guard(F f)
    {
        // Only the failing field is given up: it stays unset, its message joins the list and the
        // copying goes on with the next one. Other kinds of exception pass through.
        try {
            f();
        } catch (const ReadModelError &e) {
            errors << QStringLiteral("HATA: ") + e.message();
        }
    }
};

// Texts read as empty when missing, so copying them when present and always
// give the same; the other kinds are copied only when their element is there.
#define CP_TEXT(d, v, n) (d).n = (v).n()
// For members named differently from their element, such as unit_ filled from unit.
#define CP_TEXT_AS(d, m, v, n) (d).m = (v).n()
// The code using it needs a Copier named c in scope, and n must be spelled exactly like the
// element, as it is turned into the name to look for. It expands to a bare if, so an else after it
// would attach to that if.
#define CP_WHEN(v, n, body)                                                                                            \
    if ((v).HasNode(u"" #n))                                                                                           \
    c.guard([&] { body; })
// Accessor and conversion both run inside the guard. With amount holding 1,5 the target stays
// unset and the error names amount and 1,5; without an amount element nothing happens at all.
#define CP_DEC(d, v, n) CP_WHEN(v, n, (d).n = soap::SoapDecimal::fromText(decimalText(u"" #n, (v).n())))
#define CP_DATE(d, v, n) CP_WHEN(v, n, (d).n = soap::SoapDateTime::fromText(dateTimeText(u"" #n, (v).n())))
#define CP_VALUE(d, v, n) CP_WHEN(v, n, (d).n = (v).n())

template<class Target, class View>
void copyAddress(Target &a, const View &v)
{
    CP_TEXT(a, v, addrNo);
    CP_TEXT(a, v, addrName);
    CP_TEXT(a, v, addrStreet);
    CP_TEXT(a, v, addrCity);
    CP_TEXT(a, v, addrCtry);
    CP_TEXT(a, v, addrState);
    CP_TEXT(a, v, addrZip);
    CP_TEXT(a, v, addrRelation);
}

// Address cannot be deduced from the arguments, so callers name Partner and Address and leave List
// to the compiler. An address object is made for each partner, even when its element is missing
// and its texts are empty.
template<class Partner, class Address, class List>
void copyPartners(soap::OwnedList<Partner> &target, const List &list)
{
    for (int i = 0; i < list.Count(); ++i) {
        const auto v = list[i];
        Partner &p = target.append();
        p.partnerType = v.partnerType();
        auto address = std::make_unique<Address>();
        copyAddress(*address, v.partnerAddress());
        p.partnerAddress = std::move(address);
    }
}

// Copies one line into an element the caller has just appended. Single sub-elements are created
// only when the package has them, so a missing one stays null; repeated ones add one target entry
// for each source entry.
void copyLine(Copier &c, own::invoiceLine &d, const TXMLImpExpInterface_invoice_invoiceLine &v)
{
    CP_VALUE(d, v, lineNo);
    CP_VALUE(d, v, jobOrderLine);
    CP_DEC(d, v, amount);
    CP_DEC(d, v, amountCIF);
    CP_DEC(d, v, nWeight);
    CP_DEC(d, v, gWeight);
    CP_DEC(d, v, quantity);
    CP_TEXT_AS(d, unit_, v, unit);
    CP_TEXT(d, v, cpcCode);
    CP_TEXT(d, v, businessUnitCodeSent);
    CP_TEXT(d, v, businessUnitCodeReceived);
    if (v.HasNode(u"item")) {
        const auto s = v.item();
        auto t = std::make_unique<own::item>();
        CP_TEXT(*t, s, itemNo);
        CP_TEXT(*t, s, itemDesc);
        CP_DEC(*t, s, unitPrice);
        CP_TEXT(*t, s, hsCode);
        CP_DEC(*t, s, statisticalQuantity);
        CP_TEXT(*t, s, statisticalUoM);
        CP_TEXT(*t, s, coo);
        d.item = std::move(t);
    }
    if (v.HasNode(u"deliveryNote")) {
        const auto s = v.deliveryNote();
        auto t = std::make_unique<own::deliveryNote>();
        CP_TEXT(*t, s, delNoteNo);
        CP_VALUE(*t, s, delNoteLineNo);
        CP_DATE(*t, s, delNoteDate);
        d.deliveryNote = std::move(t);
    }
    if (v.HasNode(u"order")) {
        const auto s = v.order();
        auto t = std::make_unique<own::order>();
        CP_TEXT(*t, s, orderNo);
        CP_VALUE(*t, s, orderLineNo);
        CP_DATE(*t, s, orderDate);
        d.order = std::move(t);
    }
    if (v.HasNode(u"bom")) {
        const auto s = v.bom();
        auto t = std::make_unique<own::bom>();
        CP_TEXT(*t, s, no);
        CP_TEXT_AS(*t, var_, s, var);
        d.bom = std::move(t);
    }
    const auto perms = v.permissionInformation();
    for (int i = 0; i < perms.Count(); ++i) {
        const auto s = perms[i];
        auto &t = d.permissionInformation.append();
        CP_TEXT(t, s, applicationStatus);
        CP_TEXT(t, s, appliedAuthority);
        CP_DATE(t, s, applicationDate);
        CP_TEXT(t, s, applicationCode);
        CP_TEXT(t, s, applicantName);
        CP_DATE(t, s, applicationResultDate);
        CP_TEXT(t, s, permissionDocNo);
        CP_DATE(t, s, permissionValidFrom);
        CP_DATE(t, s, permissionValidTo);
    }
    const auto regimes = v.regimeSpecific();
    for (int i = 0; i < regimes.Count(); ++i) {
        const auto s = regimes[i];
        auto &t = d.regimeSpecific.append();
        CP_TEXT(t, s, registrationType);
        CP_TEXT(t, s, refInvoiceNo);
        CP_VALUE(t, s, refInvoiceLineNo);
        CP_TEXT(t, s, refRegistrationNo);
        CP_VALUE(t, s, refRegistrationLineNo);
        CP_DEC(t, s, quantity);
        CP_TEXT(t, s, quantityUoM);
        CP_TEXT(t, s, bwhCode);
        CP_TEXT(t, s, addInfo);
    }
    const auto stocks = v.oneToOneStock();
    for (int i = 0; i < stocks.Count(); ++i)
        d.oneToOneStock.append().stockKey = stocks[i].stockKey();
    const auto infos = v.registrationInfo();
    for (int i = 0; i < infos.Count(); ++i) {
        const auto s = infos[i];
        auto &t = d.registrationInfo.append();
        CP_TEXT(t, s, registrationType);
        CP_TEXT(t, s, registrationNumber);
        CP_DATE(t, s, registrationDate);
        CP_VALUE(t, s, registrationLineNo);
        CP_VALUE(t, s, registrationPackageCount);
        CP_TEXT(t, s, lineInformation);
        CP_DATE(t, s, closureDate);
    }
    // These fields have a separate target type on each level: processBasedFields for the job
    // order, processBasedFields2 for the line and processBasedFields3 for the invoice.
    if (v.HasNode(u"processBasedFields")) {
        const auto s = v.processBasedFields();
        auto t = std::make_unique<own::processBasedFields2>();
        CP_DATE(*t, s, proofOfExitDate);
        CP_TEXT(*t, s, bwhCode);
        CP_DATE(*t, s, bwhUnloadingDate);
        CP_DEC(*t, s, bwhUnloadingQty);
        CP_VALUE(*t, s, bwhUnloadingPackQty);
        CP_VALUE(*t, s, generalBWH);
        CP_VALUE(*t, s, damagedMaterial);
        CP_TEXT(*t, s, bwhUnloadingComment);
        CP_DATE(*t, s, taxReceiptDate);
        CP_TEXT(*t, s, SAPSDDocument);
        CP_TEXT(*t, s, SAPBusProducer);
        CP_TEXT(*t, s, serialNumber);
        CP_TEXT(*t, s, palletLocation);
        CP_DATE(*t, s, truckArrivalDate);
        CP_VALUE(*t, s, lineFOCFlag);
        CP_TEXT(*t, s, numberPlate);
        CP_VALUE(*t, s, urgentFlag);
        CP_VALUE(*t, s, removedLine);
        CP_VALUE(*t, s, countDiffJobOrder);
        CP_VALUE(*t, s, surveillanceCertNo);
        CP_WHEN(s, surveillanceCertDate,
                t->surveillanceCertDate =
                    soap::SoapDateTime::fromText(dateTimeText(u"surveillanceCertDate", s.surveillanceCertDate())));
        d.processBasedFields = std::move(t);
    }
    const auto adds = v.additionalFields();
    for (int i = 0; i < adds.Count(); ++i) {
        auto &t = d.additionalFields.append();
        CP_TEXT_AS(t, type_, adds[i], type);
        CP_TEXT(t, adds[i], value);
    }
}

void copyInvoice(Copier &c, own::invoice &d, const TXMLImpExpInterface_invoice &v)
{
    CP_TEXT(d, v, invoiceNo);
    CP_DATE(d, v, invoiceDate);
    CP_TEXT(d, v, invGUID);
    CP_DATE(d, v, customsDate);
    CP_TEXT(d, v, company);
    CP_TEXT(d, v, plant);
    CP_TEXT(d, v, operationGroup);
    CP_DEC(d, v, totAmount);
    CP_DEC(d, v, grossAmount);
    CP_DEC(d, v, discount);
    CP_TEXT(d, v, currency);
    CP_DEC(d, v, gWeight);
    CP_DEC(d, v, nWeight);
    CP_TEXT(d, v, invCreator);
    CP_VALUE(d, v, focFlag);
    CP_VALUE(d, v, manualInvoice);
    CP_VALUE(d, v, numberOfPackages);
    CP_TEXT(d, v, billOfLading);
    CP_TEXT(d, v, houseBillofLading);
    copyPartners<own::partners2, own::partnerAddress2>(d.partners, v.partners());
    if (v.HasNode(u"incoterm")) {
        auto t = std::make_unique<own::incoterm>();
        CP_TEXT(*t, v.incoterm(), code);
        CP_TEXT(*t, v.incoterm(), desc);
        d.incoterm = std::move(t);
    }
    const auto costs = v.addCosts();
    for (int i = 0; i < costs.Count(); ++i) {
        const auto s = costs[i];
        auto &t = d.addCosts.append();
        CP_TEXT_AS(t, type_, s, type);
        CP_DEC(t, s, amount);
    }
    if (v.HasNode(u"paymentInformation")) {
        const auto s = v.paymentInformation();
        auto t = std::make_unique<own::paymentInformation>();
        CP_TEXT(*t, s, paymentType);
        CP_DATE(*t, s, paymentDate);
        CP_TEXT(*t, s, paymentBankCode);
        CP_TEXT(*t, s, paymentBankBranchCode);
        CP_TEXT(*t, s, paymentGroupNumber);
        CP_DEC(*t, s, paymentGroupAmount);
        d.paymentInformation = std::move(t);
    }
    const auto docs = v.documents();
    for (int i = 0; i < docs.Count(); ++i) {
        const auto s = docs[i];
        auto &t = d.documents.append();
        CP_TEXT(t, s, docNo);
        CP_DATE(t, s, docDate);
        CP_TEXT(t, s, docType);
    }
    if (v.HasNode(u"processBasedFields")) {
        // tnRegNo has no place in the own service's document.
        const auto s = v.processBasedFields();
        auto t = std::make_unique<own::processBasedFields3>();
        CP_TEXT(*t, s, authorizedInvoiceNumber);
        CP_TEXT(*t, s, invoiceType);
        CP_TEXT(*t, s, cancelledInvoiceId);
        CP_TEXT(*t, s, paymentTypeERP);
        CP_DEC(*t, s, additionalCosts);
        CP_DEC(*t, s, additionalCostsFOC);
        CP_TEXT(*t, s, contanierNo);
        CP_TEXT(*t, s, motType);
        CP_TEXT(*t, s, preferredBWH);
        CP_TEXT(*t, s, tradeCountry);
        CP_TEXT(*t, s, tpsApprovalId);
        CP_DATE(*t, s, tpsApprovalDate);
        d.processBasedFields = std::move(t);
    }
    const auto adds = v.additionalFields();
    for (int i = 0; i < adds.Count(); ++i) {
        auto &t = d.additionalFields.append();
        CP_TEXT_AS(t, type_, adds[i], type);
        CP_TEXT(t, adds[i], value);
    }
    const auto lines = v.invoiceLine();
    const int count = lines.Count();
    // The number of lines is known beforehand, so the list gets its room once instead of growing
    // while a long invoice is copied.
    d.invoiceLine.reserve(count);
    for (int i = 0; i < count; ++i)
        copyLine(c, d.invoiceLine.append(), lines[i]);
}

} // namespace

// Looks at the first bytes for a byte order mark, then at the content. Without a mark the bytes
// count as UTF-8 only if they are valid as such: a ş stored as FE in code page 1254 cannot occur
// in UTF-8, so it sends the file to the 1254 branch. Plain ASCII takes the UTF-8 path, with the
// same result either way.
QString decode(const QByteArray &bytes)
{
    int bom = 0;
    const TextReader::Encoding encoding = TextReader::detect(bytes.left(4), bom);
    if (encoding == TextReader::Encoding::Utf16LE || encoding == TextReader::Encoding::Utf16BE) {
        QStringDecoder d(encoding == TextReader::Encoding::Utf16LE ? QStringConverter::Utf16LE
                                                                   : QStringConverter::Utf16BE);
        return d.decode(bytes.mid(bom));
    }
    // A declaration of UTF-8 in front of code-page 1254 bytes is not believed.
    if (bom > 0 || TextReader::validUtf8(bytes))
        return QString::fromUtf8(bytes.mid(bom));
    return TextReader::fromWindows1254(bytes);
}

// Takes its text by value and reworks that buffer, so a caller that moves the text in pays for no
// copy. First the CF and Inv element names become the plain ones, then the lines are filtered and
// joined.
QString prepare(QString text)
{
    // In place: a package is read with as few copies of its text as can be.
    text.replace(QStringLiteral("<nm:ImpExpInterfaceCF"), QStringLiteral("<ImpExpInterface"));
    // Closing tags need their own replacement because of the slash. The end bracket is left out of
    // the patterns, so attributes after an opening name are kept.
    text.replace(QStringLiteral("</nm:ImpExpInterfaceCF"), QStringLiteral("</ImpExpInterface"));
    text.replace(QStringLiteral("<partnersInv"), QStringLiteral("<partners"));
    text.replace(QStringLiteral("</partnersInv"), QStringLiteral("</partners"));
    // The operation wrapper's lines are dropped; the other lines are joined
    // by LF whatever their ends were.
    QChar *d = text.data();
    const qsizetype n = text.size();
    qsizetype out = 0;
    bool first = true;
    // Each pass handles one line, from start up to end. For a, CR, LF, b the first pass keeps a
    // and moves start to 3; the second writes LF at 1 and b at 2, so out ends at 3.
    for (qsizetype start = 0; start <= n;) {
        qsizetype end = start;
        while (end < n && d[end] != u'\n' && d[end] != u'\r')
            ++end;
        const QStringView line(d + start, end - start);
        // Tested at the very start of the line, and the line goes as a whole, with anything that
        // follows the tag on it.
        if (!line.startsWith(u"<urn:osImpExpInterface") && !line.startsWith(u"</urn:osImpExpInterface")) {
            // Put before each kept line but the first, so a dropped line leaves no empty one in
            // its place. There is room for it: the line end just passed already took one or two
            // places.
            if (!first)
                d[out++] = u'\n';
            first = false;
            if (out != start) // moves left, never past what is still to be read
                std::copy(d + start, d + end, d + out);
            out += end - start;
        }
        if (end == n)
            break;
        // CR LF counts as one line end, and so does a lone CR or LF. Without the look ahead each
        // CR LF would add an empty line.
        start = end + (d[end] == u'\r' && end + 1 < n && d[end + 1] == u'\n' ? 2 : 1);
        if (start == n) {
            // A line end at the very end leaves an empty last line.
            if (!first)
                d[out++] = u'\n';
            break;
        }
    }
    text.truncate(out);
    text.squeeze();
    return text;
}

// The caller provides the document, which is filled before the view is taken from it. A file that
// cannot be opened or is too large raises ReadModelError, which replay turns into a log line.
TXMLImpExpInterface read(const QString &fileName, QDomDocument &document)
{
    QFile file(fileName);
    if (!file.open(QIODevice::ReadOnly))
        throw ReadModelError(QStringLiteral("Dosya açılamadı: %1").arg(fileName));
    // Tested before readAll, so a huge file is not loaded just to be refused.
    if (file.size() > MaxPackageSize)
        throw ReadModelError(QStringLiteral("Dosya çok büyük (en çok %1 MB okunur; çevrimdışı paketler bu boyuta "
                                            "ulaşmaz): %2")
                                 .arg(MaxPackageSize / (1024 * 1024))
                                 .arg(fileName));
    // One step at a time, so each copy is freed before the next is made.
    QString text;
    {
        const QByteArray bytes = file.readAll();
        file.close();
        text = decode(bytes);
    }
    text = prepare(std::move(text));
    ParseInterfaceDocument(text, document);
    return GetImpExpInterface(document);
}

// An unknown code gives an empty text, and replay takes that as the sign of an unsupported
// package. Adding a code here therefore also lets such packages through to the service. Codes are
// compared exactly, so a lower-case iu is unknown.
QString actionCaption(const QString &code)
{
    static const QHash<QString, QString> captions = {
        {QStringLiteral("I"), QStringLiteral("FATURA")},
        {QStringLiteral("IU"), QStringLiteral("FATURA GÜNCELLEME")},
        {QStringLiteral("IC"), QStringLiteral("FATURA İPTAL")},
        {QStringLiteral("J"), QStringLiteral("İŞ EMRİ")},
        {QStringLiteral("JU"), QStringLiteral("İŞ EMRİ GÜNCELLEME")},
        {QStringLiteral("JC"), QStringLiteral("İŞ EMRİ İPTAL")},
        {QStringLiteral("BWH"), QStringLiteral("ANTREPO GİRİŞ BİLGİSİ")},
        {QStringLiteral("UBWH"), QStringLiteral("ANTREPO GİRİŞ BİLGİSİ")},
        {QStringLiteral("GPI"), QStringLiteral("ÖDEME BİLGİSİ")},
    };
    return captions.value(code);
}

QStringList invalidFileLines(const QString &fileName)
{
    return {QStringLiteral("HATA: Geçersiz dosya: ") + fileName,
            QStringLiteral("Yüklenmek istenen dosya \"Fatura\", \"Fatura Güncelleme\", \"İş Emri\" yada \"İş Emri "
                           "Güncelleme\" dosyası olmalıdır.")};
}

namespace {
// Blanks and control characters off both ends.
QString trimmedControls(const QString &text)
{
    // Both ends move inwards over codes up to 0x20, so tabs, line ends and other controls go as
    // well as blanks. A text of nothing else leaves b equal to e and gives an empty result.
    qsizetype b = 0, e = text.size();
    while (b < e && text.at(b).unicode() <= 0x20)
        ++b;
    while (e > b && text.at(e - 1).unicode() <= 0x20)
        --e;
    return text.mid(b, e - b);
}
} // namespace

// Describes the package without changing or sending it: the job order first, then a block for each
// invoice, closed by a dash. Only I, IU, J and JU add details; for other codes a block shows just
// the GUID and the request id.
QStringList previewLines(const TXMLImpExpInterface &root)
{
    QStringList out;
    const QString code = root.actionCode();
    if (root.HasNode(u"jobOrder")) {
        const auto jo = root.jobOrder();
        out << QStringLiteral("İş Emri No:") + jo.jobOrderId() << QStringLiteral("İş Emri Tarihi:") + jo.jobOrderDate()
            << QStringLiteral("-");
    }
    const QString reqId = trimmedControls(root.webServiceReqId());
    const auto invoices = root.invoice();
    for (int i = 0; i < invoices.Count(); ++i) {
        const auto inv = invoices[i];
        out << QStringLiteral("Fatura GUID: ") + inv.invGUID();
        out << (reqId.isEmpty() ? QStringLiteral("WebServiceReqId: YOK -> Üretilecek")
                                : QStringLiteral("WebServiceReqId: ") + root.webServiceReqId());
        if (code == u"I" || code == u"IU") {
            out << QStringLiteral("Fatura No:") + inv.invoiceNo()
                << QStringLiteral("Fatura Tarihi: ") + inv.invoiceDate()
                << QStringLiteral("Operasyon Grubu: ") + inv.operationGroup()
                << QStringLiteral("Fatura Mal Tutar: ") + inv.totAmount() + u' ' + inv.currency()
                << QStringLiteral("Fatura Top.Tutar FOB: ") + inv.grossAmount() + u' ' + inv.currency()
                << QStringLiteral("Brüt Ağırlık: ") + inv.gWeight() << QStringLiteral("Net Ağırlık : ") + inv.nWeight()
                << QStringLiteral("Kalem Sayısı: ") + QString::number(inv.invoiceLine().Count());
        } else if (code == u"J" || code == u"JU") {
            out << QStringLiteral("Bu Fatura İçin İş Emri Verilen Kalem Sayısı: ") +
                       QString::number(inv.invoiceLine().Count());
        }
        out << QStringLiteral("-");
    }
    return out;
}

// The request comes back even when fields failed, so the caller has to look at errors before using
// it. Messages are added to the list, which is not cleared first.
std::unique_ptr<own::ImpExpInterface> buildRequest(const TXMLImpExpInterface &root, QStringList &errors)
{
    Copier c{errors};
    auto r = std::make_unique<own::ImpExpInterface>();
    r->actionCode = root.actionCode();
    r->webServiceReqId = root.webServiceReqId();
    r->processType = root.processType();
    r->cb = root.cb();
    if (root.HasNode(u"jobOrder")) {
        const auto v = root.jobOrder();
        auto jo = std::make_unique<own::jobOrder>();
        CP_TEXT(*jo, v, jobOrderId);
        CP_DATE(*jo, v, jobOrderDate);
        CP_TEXT(*jo, v, jobOrderCreator);
        CP_TEXT(*jo, v, jobOrderComments);
        copyPartners<own::partners, own::partnerAddress>(jo->partners, v.partners());
        if (v.HasNode(u"processBasedFields")) {
            auto p = std::make_unique<own::processBasedFields>();
            p->officeExport = v.processBasedFields().officeExport();
            jo->processBasedFields = std::move(p);
        }
        r->jobOrder = std::move(jo);
    }
    const auto invoices = root.invoice();
    for (int i = 0; i < invoices.Count(); ++i)
        copyInvoice(c, r->invoice.append(), invoices[i]);
    return r;
}

// The returned lines are the log to show, and each early exit appends its closing message to what
// is there already. The service is called only after the action code, the invoices and the
// conversions have passed their checks.
QStringList replay(const QString &fileName, const ClientFactory &client, const std::function<QString()> &newGuid)
{
    QStringList out;
    try {
        QDomDocument document;
        TXMLImpExpInterface root = read(fileName, document);
        // The id has to be set before buildRequest, which copies it from root. An empty answer
        // from newGuid leaves it as it was.
        if (root.webServiceReqId().trimmed().isEmpty()) {
            const QString id = newGuid();
            if (!id.isEmpty())
                root.Set_webServiceReqId(id);
        }
        if (actionCaption(root.actionCode()).isEmpty())
            return out << invalidFileLines(fileName) << ReadFailed;
        QStringList errors;
        const auto request = buildRequest(root, errors);
        // A package without invoices is refused even if it carries a job order.
        if (request->invoice.isEmpty())
            return out << ReadFailed;
        // One failed field is enough to hold back the whole package, as the request lacks that
        // value.
        if (!errors.isEmpty())
            return out << errors
                       << QStringLiteral("Alan aktarmaları sırasında hata oluştu! Şemaya uyumsuz alan var. İŞLEM "
                                         "GERÇEKLEŞTİRİLEMEDİ.");
        out << QStringLiteral("Web servis çağırılıyor. İşlenen Paket: ") + fileName;
        std::unique_ptr<own::ImpExpInterface_Res> answer;
        QString failure;
        try {
            // client() is called inside the try too, so an exception while the client is made is
            // reported like a failed call.
            answer = client()->osImpExpInterface(*request);
        } catch (const soap::SoapError &e) {
            failure = e.message();
        } catch (const std::exception &e) {
            failure = QString::fromUtf8(e.what());
        }
        if (!answer)
            return out << QStringLiteral("HATA: ") + failure
                       << QStringLiteral("Web servis çağırma işleminde hata oluştu! İŞLEM GERÇEKLEŞTİRİLEMEDİ. "
                                         "(Network yada servis adresi hatası olabilir)");
        out << QStringLiteral("Sonuç: ") + answer->result;
        // Only the exact result OK counts as success; the errors in the answer are listed in both
        // cases.
        out << (answer->result == u"OK" ? QStringLiteral("Paketiniz başarılı bir şekilde işlendi.")
                                        : QStringLiteral("HATA: Paket işlenemedi. İşlem başarısız."));
        for (const auto &e : answer->errors)
            out << QStringLiteral("HATA: ") + e->errorCode + QStringLiteral(" - ") + e->errorDescription;
    } catch (const ReadModelError &e) {
        out << QStringLiteral("HATA: ") + e.message();
    }
    return out;
}

} // namespace CevrimdisiPaket
