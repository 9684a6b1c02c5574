/*
 * Builds the import step messages of a pre-declaration and passes them to the send path one at a
 * time. stepIIT67 loads the record, asks the user, loads the details and starts the builder;
 * sendStepPackages serialises and delivers each package as soon as it is complete. ImportStepData
 * holds what was read, while the builder's State holds the current document and what carries over
 * from line to line. Missing values do not stop the build: the element is left out and a finding
 * is added to the package. loadRecord must run before loadDetails, and both before build.
 */
#include "messages/importstep.h"

#include "core/datamodule.h"
#include "core/fonksiyonlar.h"
#include "core/fonksiyonlar_db.h"
#include "core/ports/ports.h"
#include "core/records/rules.h"
#include "core/settings.h"
#include "messages/steps.h"
#include "services/impexp/impexpinterface.h"

#include <QHash>

namespace {

QString decimalText(double v)
{
    return soap::SoapDecimal::fromNumber(v).text();
}

// An exact, case-sensitive comparison. An empty value matches none of the lists used here, so a
// registration row without a type counts as "none of these".
bool oneOf(const QString &v, std::initializer_list<const char16_t *> list)
{
    for (const char16_t *s : list) {
        if (v == QStringView(s))
            return true;
    }
    return false;
}

} // namespace

// ---------------------------------------------------------------- data

void ImportStepData::loadRecord(int preDeclarationId, const QString &jobOrder)
{
    // The lines of one job order are those of all job orders with the
    // others left out: the same lines, in the same order, with every column
    // (the invoice line's permit and handling values included).
    OnBeyanGetir2(preDeclarationId, false, record);
    TVLQPreDeclerationLine_Array_Type &lines = record.PreDecleration.PreDeclarationLine;
    // "Tümü" keeps the lines of all job orders. Otherwise the matching lines are copied out first,
    // because the list they come from is replaced below.
    if (jobOrder != u"Tümü") {
        ArrayOfPreDeclarationLine kept;
        for (int i = 0; i < lines.count; ++i) {
            if (lines.PreDeclerationLine.at(i).HVTJobOrderID == jobOrder)
                kept.append(lines.PreDeclerationLine.at(i));
        }
        // count, JobOrderCount and the list must change together. Of three lines for job orders A,
        // A and B, choosing A leaves count 2 and JobOrderCount 1; an unknown job order leaves 0
        // and 0. The list then still holds one default line, which the loops here never reach
        // because they run to count.
        lines.count = int(kept.size());
        lines.JobOrderCount = kept.isEmpty() ? 0 : 1;
        lines.PreDeclerationLine = kept.isEmpty() ? ArrayOfPreDeclarationLine{TVLQPre_DeclarationLineType{}} : kept;
    }
    jobOrderCount = lines.JobOrderCount;
}

void ImportStepData::loadDetails(const ImportStepOptions &options)
{
    const TVLQPre_DeclarationType &pd = record.PreDecleration;
    // Reset first, so a reused object cannot carry over the file of an earlier load. From here on
    // file.found decides whether the file's values or those of the pre-declaration are used.
    file = TVLQDosyaType{};
    if (pd.TovanDosyaID > 0)
        DosyaGetir(pd.TovanDosyaID, file);
    FaaliyetRaporEkGetir(pd.TovanDosyaID, activity);

    // Collects the IDs of all lines first, so each kind of record is fetched in one bulk call.
    // Sets drop repeats: three lines on the same invoice ask for it once. Item and job-order-line
    // IDs that are zero or negative are not asked for.
    QSet<int> invoiceIds, itemIds, jobOrderLineIds;
    for (int i = 0; i < lines().count; ++i) {
        const TVLQPre_DeclarationLineType &l = lines().PreDeclerationLine.at(i);
        invoiceIds.insert(l.InvoiceID);
        if (l.KalemDigerID > 0)
            itemIds.insert(l.KalemDigerID);
        if (l.jobOrderLineID > 0)
            jobOrderLineIds.insert(l.jobOrderLineID);
    }
    invoices = FaturaBilgiGetirToplu(invoiceIds);
    items = KalemGetirToplu(itemIds);
    // Cleared separately, because the fetch is skipped without a file and older rows would remain.
    fileRegistrations.clear();
    if (file.found)
        fileRegistrations = DosyaOzetBeyanGetirToplu(pd.TovanDosyaID, itemIds);
    regime = GonderilecekRejimBilgileri(jobOrderLineIds);

    carrierNo.clear();
    carrierName.clear();
    // The carrier goes with step 2 and the export registration and closure.
    if (options.messageType == u"S2" || options.messageType == u"TESCIL" || options.messageType == u"KAPAMA") {
        QString adi, cadde, postaKodu, ilIlce, ulke, vergiDairesi, vergiNo, y1, y2, tel, faks, referans;
        // With a file the carrier comes from its activity record, otherwise from the configured
        // default address. Of the returned address parts the reference and the name are kept;
        // startInvoice writes them as the partner of step 2.
        AdresBilgileriGetir(file.found ? activity.TasiyiciFirmaID : options.STD_NAKLIYECIADRESID, adi, cadde, postaKodu,
                            ilIlce, ulke, vergiDairesi, vergiNo, y1, y2, tel, faks, referans);
        carrierNo = referans;
        carrierName = adi;
    }
}

void appendRegimeSpecific(const ImportStepData &data, const TVLQPre_DeclarationLineType &l, impexp::invoiceLine &line)
{
    // Such IDs were left out when loadDetails collected the keys, so there is nothing to look up.
    if (l.jobOrderLineID <= 0)
        return;
    for (const TVLQjolRegimeSpecificType &r : data.regime.value(l.jobOrderLineID)) {
        // Each record becomes an element of its own, and a field is set when the record has a
        // value; empty texts and zeros leave it out. None of these omissions gives a finding.
        impexp::regimeSpecific &x = line.regimeSpecific.edit().append();
        if (!r.registrationType.isEmpty())
            x.registrationType = r.registrationType;
        if (!r.refInvoiceNo.isEmpty())
            x.refInvoiceNo = r.refInvoiceNo;
        if (r.refInvoiceLineNo != 0)
            x.refInvoiceLineNo = r.refInvoiceLineNo;
        if (!r.refRegistrationNo.isEmpty())
            x.refRegistrationNo = r.refRegistrationNo;
        if (r.refRegistrationLineNo != 0)
            x.refRegistrationLineNo = r.refRegistrationLineNo;
        if (r.quantity != 0)
            x.quantity = soap::SoapDecimal::fromNumber(r.quantity);
        if (!r.quantitiyUoM.isEmpty())
            x.quantityUoM = r.quantitiyUoM;
        if (!r.bwhCode.isEmpty())
            x.bwhCode = r.bwhCode;
        if (!r.addInfo.isEmpty())
            x.addInfo = r.addInfo;
    }
}


// ---------------------------------------------------------------- builder

struct ImportPackageBuilder::State {
    // State refers to the data and the options without copying them, so both must outlive it.
    const ImportStepData &d;
    const ImportStepOptions &o;
    QString action;
    bool isT, is2, is6, is7;
    QString cpc, left, right;
    bool tOnNcts, twoOn71;
    // Packages the file can still hand out. The number runs down over the whole build and is not
    // reset for a new document.
    int remaining = 0;
    // The item number whose package count was last dealt with; -1 means none in this document yet.
    int lastItem = -1;
    QDateTime lastLocalClosure; // step 7 without a file

    std::unique_ptr<StepPackage> package;
    // doc and inv point into the current package and become invalid when it is replaced.
    impexp::ImpExpInterface *doc = nullptr;
    impexp::invoice *inv = nullptr;
    const TVLQInvoiceInfoType *invoiceRecord = nullptr;
    QString prevGuid;
    bool haveGuid = false;
    int counter = 0;

    QString place;     // "<invoice> nolu Faturanın "
    QString linePlace; // place + "<line> nolu satırında "

    // The texts of the date-times written so far. A stored date recurs on
    // many lines, and the offset of each local date-time is asked of the
    // system's time zone.
    QHash<std::pair<qint64, int>, soap::SoapDateTime> dateTexts;

    soap::SoapDateTime xmlDate(const QDateTime &v)
    {
        // The cache key holds the day and the milliseconds of the day but no offset, which is
        // sufficient for local times alone. Times in any other specification are converted
        // directly.
        if (v.timeSpec() != Qt::LocalTime)
            return soap::SoapDateTime::fromDateTime(v);
        const std::pair<qint64, int> key{v.date().toJulianDay(), v.time().msecsSinceStartOfDay()};
        auto it = dateTexts.constFind(key);
        if (it == dateTexts.cend())
            it = dateTexts.insert(key, soap::SoapDateTime::fromDateTime(v));
        return *it;
    }

    State(const ImportStepData &data, const ImportStepOptions &options) : d(data), o(options)
    {
        action = steps::actionCodeOf(o.messageType);
        isT = o.messageType == u"ST";
        is2 = o.messageType == u"S2";
        is6 = o.messageType == u"S6";
        is7 = o.messageType == u"S7";
        cpc = d.record.PreDecleration.cpcCode;
        // Most rules test the first two characters of the procedure code, some the last two:
        // "7100" gives "71" and "00". "NCTS" is also split, into "NC" and "TS", but it is compared
        // as a whole.
        left = cpc.left(2);
        right = cpc.right(2);
        tOnNcts = isT && cpc == u"NCTS";
        twoOn71 = is2 && left == u"71";
        remaining = d.file.found ? d.file.KapAdeti : 0;
        // Step 7 without a file takes its tax receipt date from the local registrations. The loop
        // overwrites the value at each match, so the last matching row in line order counts, not
        // the latest date.
        if (is7 && !d.file.found) {
            for (int i = 0; i < d.lines().count; ++i) {
                const TVLQRegistrationInfo_Array_Type &ri = d.lines().PreDeclerationLine.at(i).RegistrationInfo;
                for (int r = 0; r < ri.count; ++r) {
                    if (oneOf(ri.RegistrationInfo.at(r).registrationType, {u"AT", u"MI", u"TF", u"IM"}))
                        lastLocalClosure = ri.RegistrationInfo.at(r).closureDate;
                }
            }
        }
    }

    // Usable after startDocument has created a package. Findings belong to the document under
    // construction and do not carry over to the next one.
    TMessageError_Array_Tipi &findings() { return package->findings; }
    void find(const QString &text) { findings().append(false, text); }

    void startDocument(const TVLQPre_DeclarationLineType &l)
    {
        package = std::make_unique<StepPackage>();
        // The counter rises before it is passed on, so the first document of a build has number 1.
        // The returned reference points into the new package.
        doc = &beginImpExpPackage(*package, PackageKind::ImpExp, o.messageType, action, QStringLiteral("IM"), ++counter,
                                  d.record.PreDecleration.PreDeclarationID);
        // A line without a job order leaves the job order out of its own
        // request only; the requests of other job orders keep theirs.
        if (!l.HVTJobOrderID.isEmpty()) {
            doc->jobOrder = std::make_unique<impexp::jobOrder>();
            doc->jobOrder.value()->jobOrderId = l.HVTJobOrderID;
            package->hvtJobOrderId = l.HVTJobOrderID;
            package->fileKey = l.HVTJobOrderID;
        }
        // inv pointed into the previous package and has to be dropped. Clearing lastItem lets an
        // item number that also ended the previous document send its packages again, still within
        // what remaining allows.
        lastItem = -1;
        haveGuid = false;
        inv = nullptr;
    }

    // Adds an invoice to the current document and makes it the target of the following lines. It
    // needs a started document and a set invoiceRecord.
    void startInvoice(const TVLQPre_DeclarationLineType &l)
    {
        const TVLQInvoiceInfoType &i = *invoiceRecord;
        inv = &doc->invoice.append();
        // Applies when the line had no job order: the GUID of the document's first invoice that
        // has one becomes the key instead.
        if (package->fileKey.isEmpty())
            package->fileKey = l.invGUID;
        if (!l.invGUID.isEmpty())
            inv->invGUID = l.invGUID;
        else
            find(place + QStringLiteral("invGUID eksik"));
        // A missing weight leaves the element out and records a finding, so one pass gathers the
        // gaps of the whole document. The test is for a positive value, so a negative weight is
        // reported as well.
        if (i.gWeight > 0)
            inv->gWeight = soap::SoapDecimal::fromNumber(i.gWeight);
        else
            find(place + QStringLiteral("(gWeight) brüt ağırlık sıfır olamaz!"));
        if (i.nWeight > 0)
            inv->nWeight = soap::SoapDecimal::fromNumber(i.nWeight);
        else
            find(place + QStringLiteral("(nWeight) net ağırlık sıfır olamaz!"));
        if (i.numberofPackages >= 1)
            inv->numberOfPackages = i.numberofPackages;
        else
            find(place + QStringLiteral("(numberofPackages) paket sıfır olamaz!"));
        // Number and date share one element: "ABC" with date text "X" becomes "ABC/X", and without
        // a date it stays "ABC".
        if (!i.billOfLading.isEmpty())
            inv->billOfLading = i.billOfLading + (i.billOfLadingDate.isEmpty() ? QString() : u'/' + i.billOfLadingDate);
        else
            find(place + QStringLiteral("(billOfLading) Konşimento boş olamaz!"));
        // The file's delivery terms win over those of the invoice. Without a file both code and
        // description must be present; otherwise the element is left out without a finding.
        if (d.file.found) {
            inv->incoterm = std::make_unique<impexp::incoterm>();
            inv->incoterm.value()->code = d.file.TeslimSekli;
            inv->incoterm.value()->desc = d.file.TeslimYeri;
        } else if (!i.incotermCode.isEmpty() && !i.incotermDesc.isEmpty()) {
            inv->incoterm = std::make_unique<impexp::incoterm>();
            inv->incoterm.value()->code = i.incotermCode;
            inv->incoterm.value()->desc = i.incotermDesc;
        }
        if ((is6 || is7) && !i.tnRegNo.isEmpty()) {
            inv->processBasedFields = std::make_unique<impexp::processBasedFields2>();
            inv->processBasedFields.value()->tnRegNo = i.tnRegNo;
        }
        // Step 2 names the carrier on each invoice, using the values loadDetails fetched for this
        // message type.
        if (is2) {
            impexp::partners2 &p = inv->partners.edit().append();
            p.partnerType = QStringLiteral("NK");
            p.partnerAddress = std::make_unique<impexp::partnerAddress2>();
            p.partnerAddress->addrNo = d.carrierNo;
            p.partnerAddress->addrName = d.carrierName;
        }
    }

    void invoiceShipName()
    {
        if (!o.STD_CBUFAZI)
            return;
        if (invoiceRecord->SHIPNAME.isEmpty()) {
            find(place + QStringLiteral("Ek Bilgiler : <SHIPNAME> Gemi Adı Eksik!..."));
            return;
        }
        // build calls this for each line, not once per invoice. Assigning a whole new list, rather
        // than appending to the old one, keeps a single SHIPNAME entry however many lines the
        // invoice has.
        soap::OwnedList<impexp::additionalFields2> fields;
        impexp::additionalFields2 &f = fields.append();
        f.type_ = QStringLiteral("SHIPNAME");
        f.value = invoiceRecord->SHIPNAME;
        inv->additionalFields = std::move(fields);
    }

    // Writes the registrations stored with the line itself. Type, number and date are expected in
    // each step; the other fields become mandatory by step and procedure. hasSummary belongs to
    // the caller and starts false for each line.
    void localRegistrations(const TVLQPre_DeclarationLineType &l, impexp::invoiceLine &line, bool &hasSummary)
    {
        // lineRules demands the line number, package count and line information, packageRules the
        // package count alone. In step 2 "5800" and "4071" fall under both, while "9900" has to
        // give just the package count.
        const bool lineRules = tOnNcts || (is2 && (left == u"71" || left == u"58" || right == u"71"));
        const bool packageRules = lineRules || (is2 && left == u"99");
        const TVLQRegistrationInfo_Array_Type &ri = l.RegistrationInfo;
        for (int r = 0; r < ri.count; ++r) {
            const TVLQRegistrationInfo &row = ri.RegistrationInfo.at(r);
            // Skipped before an element is appended, so no empty registration goes out for it.
            if (is2 && cpc == u"NCTS" && row.registrationType == u"NC")
                continue;
            impexp::registrationInfo &x = line.registrationInfo.edit().append();
            if (!row.registrationType.isEmpty())
                x.registrationType = row.registrationType;
            else
                find(linePlace + QStringLiteral("Beyanname Bilgileri :: (registrationType) Beyanname Türü eksik"));
            if (!row.registrationNumber.isEmpty())
                x.registrationNumber = row.registrationNumber;
            else
                find(linePlace + QStringLiteral("Beyanname Bilgileri :: (registrationNumber) Beyanname Numarası eksik"));
            if (stepDateSet(row.registrationDate))
                x.registrationDate = xmlDate(row.registrationDate);
            else
                find(linePlace + QStringLiteral("Beyanname Bilgileri :: (registrationDate) Beyanname Tarihi eksik"));
            if (row.registrationLineNo != 0)
                x.registrationLineNo = row.registrationLineNo;
            else if (lineRules)
                find(linePlace + QStringLiteral("Beyanname Bilgileri :: (registrationLineNo) Beyanname Kalem Nosu eksik"));
            if (row.registrationPackageCount != 0)
                x.registrationPackageCount = row.registrationPackageCount;
            else if (packageRules)
                find(linePlace + QStringLiteral("Beyanname Bilgileri :: (registrationPackageCount) Beyanname Kap Adeti eksik"));
            if (!row.lineInformation.isEmpty())
                x.lineInformation = row.lineInformation;
            else if (lineRules)
                find(linePlace + QStringLiteral("Beyanname Bilgileri :: (lineInformation) Beyanname Hat bilgisi eksik"));
            // Closure dates belong to step 7 and to these types; for other types or steps a stored
            // date is not sent.
            if (is7 && oneOf(row.registrationType, {u"AN", u"AT", u"IM", u"EX", u"TR", u"TX"})) {
                if (stepDateSet(row.closureDate))
                    x.closureDate = xmlDate(row.closureDate);
                else
                    find(linePlace + QStringLiteral("Beyanname Bilgileri :: (closureDate) Beyanname Kapanış Tarihi eksik"));
            }
            // Procedure 99 needs a summary declaration, type SD. The rows are judged in order: SD
            // followed by IM passes, while a row that comes before the first SD blocks the
            // message. Unlike find(), these findings use block(), and their text says that the
            // message cannot be sent.
            if (left == u"99") {
                if (row.registrationType == u"SD") {
                    hasSummary = true;
                } else if (!hasSummary) {
                    findings().block(QStringLiteral("Özet Beyan : eksik! (Mesag gönderilemez)..."));
                }
            }
        }
    }

    // Writes the registrations found through the line's item in the file. They are appended to the
    // same list as the local ones, so a line can carry both.
    void fileRegistrations(const TVLQPre_DeclarationLineType &l, impexp::invoiceLine &line)
    {
        const bool rules = tOnNcts || (is2 && (left == u"99" || left == u"71"));
        // Step 6 insists on type, number and date but not on line number, package count or line
        // information, hence two separate flags.
        const bool identity = is6 || rules;
        const TRegistrationInfos rows = d.fileRegistrations.value(l.KalemDigerID);
        for (const TRegistrationInfo &row : rows) {
            impexp::registrationInfo &x = line.registrationInfo.edit().append();
            const QString &type = row.registrationType;
            if (!type.isEmpty())
                x.registrationType = type;
            else if (identity)
                find(linePlace + QStringLiteral("Beyanname Bilgileri : (registrationType) Beyanname Türü eksik"));
            if (!row.registrationNumber.isEmpty())
                x.registrationNumber = row.registrationNumber;
            else if (identity)
                find(linePlace + QStringLiteral("Beyanname Bilgileri : (registrationNumber) Beyanname Numarası eksik"));
            if (stepDateSet(row.registrationDate))
                x.registrationDate = xmlDate(row.registrationDate);
            else if (identity)
                find(linePlace + QStringLiteral("Beyanname Bilgileri : (registrationDate) Beyanname Tarihi eksik"));
            // For these four types neither a line number nor a package count is sent, and neither
            // is asked for. A row without a type is treated as counted.
            const bool counted = !oneOf(type, {u"MI", u"TF", u"AT", u"RD"});
            if (counted) {
                if (row.registrationLineNo != 0)
                    x.registrationLineNo = row.registrationLineNo;
                else if (type != u"SD" && rules)
                    find(linePlace + QStringLiteral("Beyanname Bilgileri : (registrationLineNo) Beyanname Kalem Nosu eksik"));
                const int packages = int(row.registrationPackageCount); // truncated to a whole number
                // A summary declaration sends its package count as it stands, without drawing on
                // remaining or marking the item number as done.
                if (type == u"SD") {
                    if (packages != 0)
                        x.registrationPackageCount = packages;
                } else if (l.KalemSiraNo != lastItem) {
                    // A file's package count goes out once per item number and
                    // never beyond the packages the file has left.
                    if (packages != 0) {
                        // With 10 packages in the file, an item with 6 sends 6 and leaves 4, the
                        // next with 8 sends 4 and leaves 0, and a third with 5 sends no count at
                        // all.
                        const int sent = std::min(packages, remaining);
                        if (sent > 0)
                            x.registrationPackageCount = sent;
                        remaining = std::max(0, remaining - sent);
                    } else if (rules) {
                        find(linePlace + QStringLiteral("Beyanname Bilgileri : (registrationPackageCount) Beyanname Kap "
                                                        "Adeti eksik"));
                    }
                    // Marked for a zero count as well, so consecutive rows of one item number
                    // report a missing count once. Just the latest number is remembered: with
                    // items 1, 2, 1 the third is treated as new.
                    lastItem = l.KalemSiraNo;
                }
            }
            if (!oneOf(type, {u"SD", u"MI", u"TF", u"AT", u"RD"})) {
                if (!row.lineInformation.isEmpty())
                    x.lineInformation = row.lineInformation;
                else if (rules)
                    find(linePlace + QStringLiteral("Beyanname Bilgileri : (lineInformation) Beyanname Hat bilgisi eksik"));
            }
            // AT is not in this list, although localRegistrations asks for a closure date on that
            // type.
            if (is7 && oneOf(type, {u"AN", u"IM", u"EX", u"TR", u"TX"})) {
                if (stepDateSet(row.closureDate))
                    x.closureDate = xmlDate(row.closureDate);
                else
                    find(linePlace + QStringLiteral("Beyanname Bilgileri : (closureDate) Beyanname Kapanış Tarihi eksik"));
            }
        }
    }

    // The line's process fields; returns the "TSA" value to add, if any.
    QString processFields(const TVLQPre_DeclarationLineType &l, impexp::invoiceLine &line)
    {
        // Fills the dates, permits and warehouse data of the line. The TSA value is settled along
        // with the warehouse code but goes into another list, so it is returned for
        // additionalFields to write.
        const TVLQPre_DeclarationType &pd = d.record.PreDecleration;
        auto fields = std::make_unique<impexp::processBasedFields3>();
        impexp::processBasedFields3 &p = *fields;
        // A stored unloading date goes out in every step; its absence is a finding just in step 2
        // under procedure 71.
        if (stepDateSet(d.activity.AntrepoyaAlinmaZamani))
            p.bwhUnloadingDate = xmlDate(d.activity.AntrepoyaAlinmaZamani);
        else if (twoOn71)
            find(linePlace + QStringLiteral("pBF Bilgileri :  (bwhUnloadingDate) Antrepoya alım tarih Bilgisi eksik"));
        // With a file the receipt comes from its activity record, and a missing date is reported.
        // Without one the closure date found by the constructor stands in, and its absence is
        // passed over silently.
        if (is7) {
            if (d.file.found) {
                if (!d.activity.VergiMakbuzlariNo.isEmpty())
                    p.taxReceiptNo = d.activity.VergiMakbuzlariNo;
                if (stepDateSet(d.activity.VergiMakbuzlariAlinmaZamani))
                    p.taxReceiptDate = xmlDate(d.activity.VergiMakbuzlariAlinmaZamani);
                else
                    find(linePlace + QStringLiteral("pBF Bilgileri : (taxReceiptDate)  Vergi dekont tarihi eksik"));
            } else if (stepDateSet(lastLocalClosure)) {
                p.taxReceiptDate = xmlDate(lastLocalClosure);
            }
        }
        if (tOnNcts || twoOn71) {
            // The exact code 7100 takes the arrival from the file's activity record; other codes
            // beginning with 71, and NCTS, take it from the pre-declaration.
            const QDateTime arrival = cpc == u"7100" ? d.activity.AracGelisZamani : pd.truckArrivalDate;
            if (stepDateSet(arrival))
                p.truckArrivalDate = xmlDate(arrival);
            else
                find(linePlace + QStringLiteral("pBF Bilgileri : (truckarrivalDate) araç varış tarihi eksik"));
        }
        if (isT || is2) {
            if (!l.numberPlate.isEmpty()) {
                const TVLQInvoiceInfoType &i = *invoiceRecord;
                p.numberPlate = i.billOfLading + (i.billOfLadingDate.isEmpty() ? QString() : u'/' + i.billOfLadingDate);
            } else {
                find(linePlace + QStringLiteral("pBF Bilgileri : (numberPlate) Tır Plaka nosu eksik"));
            }
        }
        // These three permit and handling values are sent and demanded in step 2 when STD_CBUFAZI
        // is set; otherwise they are neither written nor reported.
        if (is2 && o.STD_CBUFAZI) {
            if (!l.permitsToBeTaken.isEmpty())
                p.permitsToBeTaken = l.permitsToBeTaken;
            else
                find(linePlace + QStringLiteral("pBF Bilgileri : (permitsToBeTaken) alınacak izinler eksik"));
            if (!l.subjectToHandling.isEmpty())
                p.subjectToHandling = l.subjectToHandling;
            else
                find(linePlace + QStringLiteral("pBF Bilgileri : (subjectToHandling) elleçlemeye Tabi eksik"));
            if (l.packSubjToHandling != 0)
                p.packSubjToHandling = l.packSubjToHandling;
            else
                find(linePlace + QStringLiteral("pBF Bilgileri : (packSubjToHandling) elleçlemeye Tabi Kap Adeti eksik"));
        }
        QString tsa;
        // The order of the branches matters, because the last filled case catches what the
        // prefixes above it did not. A code starting with G yields TSA "True" under procedure 99;
        // under 71 it falls through and is sent alone, without generalBWH or TSA. C06 sends
        // generalBWH under both procedures but sets no TSA. An empty code is a finding for NCTS in
        // step ST and for procedure 71 in step 2.
        if (tOnNcts || (is2 && (left == u"71" || left == u"99")) || is6 || is7) {
            const QString &bwh = pd.bwhCode;
            if (bwh.startsWith(u"C06") && (left == u"71" || left == u"99")) {
                p.bwhCode = bwh;
                p.generalBWH = pd.generalBWH;
            } else if (bwh.startsWith(u"G") && left == u"99") {
                p.bwhCode = bwh;
                p.generalBWH = pd.generalBWH;
                tsa = QStringLiteral("True");
            } else if (bwh.startsWith(u"SS") && left == u"99") {
                p.bwhCode = bwh;
                p.generalBWH = pd.generalBWH;
                tsa = QStringLiteral("False");
            } else if (!bwh.isEmpty()) {
                p.bwhCode = bwh;
            } else if (tOnNcts || twoOn71) {
                find(linePlace + QStringLiteral("Antrepo Kodu : <bwhCode> Antrepo kodu eksik!..."));
            }
        }
        line.processBasedFields = std::move(fields);
        return tsa;
    }

    void additionalFields(const TVLQPre_DeclarationLineType &l, impexp::invoiceLine &line, const QString &tsa)
    {
        const TVLQPre_DeclarationType &pd = d.record.PreDecleration;
        auto add = [&](const QString &type, const QString &value) {
            impexp::additionalFields &f = line.additionalFields.edit().append();
            f.type_ = type;
            f.value = value;
        };
        // Steps 6 and 7 under procedures 53 and 58 need the end date of the temporary import. The
        // time part is always written as midnight, whatever time is stored.
        if ((is6 || is7) && (left == u"53" || left == u"58")) {
            if (stepDateSet(l.TempStockExpiryDate))
                add(QStringLiteral("TEMPSTOCKEXPIRYDATE"), l.TempStockExpiryDate.toString(QStringLiteral("dd.MM.yyyy")) + QStringLiteral(" 00:00:00"));
            else
                find(linePlace + QStringLiteral("Geçici İthalat Süre sonu/ATA KARNE Süre sonu <TEMPSTOCKEXPIRYDATE> girilmemiştir. "));
        }
        if (!tsa.isEmpty())
            add(QStringLiteral("TSA"), tsa);
        if (isT) {
            if (l.TransferQuantitiy != 0)
                add(QStringLiteral("TRANSFERQUANTITY"), decimalText(l.TransferQuantitiy));
            else
                find(linePlace + QStringLiteral("Ek Bilgiler : <TRANSFERQUANTITY> TRIM/NCTS Transfer Miktarı GİRİLMEMİŞ!..."));
        }
        if (is2 && stepDateSet(pd.truckArrivalDate)) {
            const QDateTime t = cpc == u"7100" && d.file.found ? d.activity.AracGelisZamani : pd.truckArrivalDate;
            // Carries the clock time without separators: 14:05:09 becomes "140509".
            add(QStringLiteral("TRACKARRIVALTIME"), t.toString(QStringLiteral("HHmmss")));
        }
        if (is6 || is7) {
            // An ID that loadDetails did not load yields a default item instead of an error, so
            // the checks below still run for that line.
            const TVLQKalemType item = d.items.value(l.KalemDigerID);
            const QString facts = QStringLiteral("Kalem Diğer ID: ") + QString::number(l.KalemDigerID);
            if (item.KDVOrani != 0)
                add(QStringLiteral("VATRATE"), decimalText(item.KDVOrani) + QStringLiteral(".00"));
            else if (cpc != u"6323")
                find(linePlace + QStringLiteral("KDV Oranı : eksik!... ") + facts + QStringLiteral(" Beyanname No: ")
                     + item.Dosya.TescilNo + QStringLiteral(" Kalem Sıra: ") + QString::number(item.kalemsirano)
                     + QStringLiteral(" KDV Oranı: ") + decimalText(item.KDVOrani));
            if (!item.KDVOdemeTipi.isEmpty())
                add(QStringLiteral("VATRATETYPE"), item.KDVOdemeTipi);
            else if (cpc != u"6323")
                find(linePlace + QStringLiteral("KDV Tipi : Eksik!... ") + facts + QStringLiteral("Beyanname No: ")
                     + item.Dosya.TescilNo + QStringLiteral(" Kalem Sıra: ") + QString::number(item.kalemsirano)
                     + QStringLiteral(" KDV Odeme Tipi: ") + item.KDVOdemeTipi);
        }
    }

    // Appends one line to the current invoice, so startInvoice must have run. linePlace has to
    // name this line already, because it begins the text of its findings.
    void addLine(const TVLQPre_DeclarationLineType &l)
    {
        impexp::invoiceLine &line = inv->invoiceLine.append();
        if (l.line_No != 0)
            line.lineNo = l.line_No;
        else
            find(linePlace + QStringLiteral("fatura satırı : (lineNo) satır numarası eksik"));
        // Steps 6 and 7 require the job order line number; in the other steps it is sent when
        // known and not missed when absent.
        if (is6 || is7) {
            if (l.jobOrderLine != 0)
                line.jobOrderLine = l.jobOrderLine;
            else
                find(linePlace + QStringLiteral("fatura satırı : (jobOrderLine) İş emri satır numarası eksik"));
        } else if (l.jobOrderLine != 0) {
            line.jobOrderLine = l.jobOrderLine;
        }
        if (l.nWeight != 0)
            line.nWeight = soap::SoapDecimal::fromNumber(l.nWeight);
        if (l.gWeight > 0)
            line.gWeight = soap::SoapDecimal::fromNumber(l.gWeight);

        // A line whose item belongs to a registered file sends that file's procedure code, built
        // with the item's two sub-codes. This affects the code that is written; the step rules
        // keep testing the pre-declaration's code.
        const auto item = d.items.constFind(l.KalemDigerID);
        const QString lineCpc = item != d.items.cend() && item->Dosya.found
                                    ? RejimKoduDuzelt(item->Dosya.RejimKodu, item->AltRejim1Kodu, item->AltRejim2Kodu)
                                    : cpc;
        if (!lineCpc.isEmpty())
            line.cpcCode = lineCpc;
        else
            find(linePlace + QStringLiteral("fatura satırı : Gümrük Rejimi(cpcCode) eksik"));
        line.businessUnitCodeReceived = l.businessUnitCodeReceived.isEmpty() ? o.businessCode : l.businessUnitCodeReceived;

        auto goods = std::make_unique<impexp::item>();
        // At most 12 characters of the cleaned code go out. A longer one is cut at the right
        // without a finding.
        const QString hs = NoktalariSil(l.hsCode).left(12);
        if (!hs.isEmpty())
            goods->hsCode = hs;
        else
            find(linePlace + QStringLiteral("fatura satırı : GTIP eksik"));
        // Quantity, unit and origin are set without a check, so a zero quantity is written rather
        // than left out.
        goods->statisticalQuantity = soap::SoapDecimal::fromNumber(l.statisticalQuantity);
        goods->statisticalUoM = l.statisticalUom;
        goods->coo = l.coo;
        line.item = std::move(goods);

        // Matched by job order line ID, so it adds nothing for a line that has none.
        appendRegimeSpecific(d, l, line);

        bool hasSummary = false;
        if (o.localRegistrations)
            localRegistrations(l, line, hasSummary);
        // A line with no local registrations never enters the loop that looks for the summary
        // declaration, so procedure 99 has to be blocked here. This holds even when the local
        // registrations are switched off for the run.
        if (l.RegistrationInfo.count == 0 && left == u"99")
            findings().block(QStringLiteral("Özet Beyan : eksik! (Mesag gönderilemez)..."));
        if (d.file.found)
            fileRegistrations(l, line);

        // The TSA value returned here is an input of additionalFields, which fixes the order of
        // the two calls.
        const QString tsa = processFields(l, line);
        additionalFields(l, line, tsa);
    }
};

ImportPackageBuilder::ImportPackageBuilder(const ImportStepData &data, ImportStepOptions options)
    : m_data(data), m_options(std::move(options))
{
}

void ImportPackageBuilder::build(const std::function<void(StepPackage &)> &ready, const Progress &progress)
{
    // A fresh State for each build makes document numbers and the file's package allowance start
    // over, so calling build twice does not continue the first run.
    State s(m_data, m_options);
    buildPerJobOrder(s, m_data, ready, progress, [&](const TVLQPre_DeclarationLineType &l) {
        // Set before anything is added, so each finding names the right line.
        s.linePlace = s.place + QString::number(l.line_No) + QStringLiteral(" nolu satırında ");
        s.invoiceShipName();
        s.addLine(l);
    });
}

// ---------------------------------------------------------------- the step

void stepIIT67(const StepRun &run, const QString &messageType, const QString &caption)
{
    MessageUi &ui = *run.ui;
    ImportStepOptions options;
    options.messageType = messageType;
    options.localRegistrations = run.localRegistrations;
    options.businessCode = run.businessCode;
    options.STD_CBUFAZI = DM1->STD_CBUFAZI;
    options.STD_NAKLIYECIADRESID = DM1->STD_NAKLIYECIADRESID;

    ImportStepData data;
    // The record alone gives the number of messages for the question. The costlier lookups in
    // loadDetails wait until the user has agreed.
    data.loadRecord(run.pd.PreDeclarationID, run.jobOrder);
    const QString count = QString::number(data.jobOrderCount);
    ui.setStatus(messageType + QStringLiteral(" için ") + count + QStringLiteral(" mesaj hazırlanacak"));
    // An automatic run skips the question and goes straight on. Declining clears the status text
    // and returns before the window is marked busy or anything is built.
    if (!run.runFlag
        && !Ports::dialogs().confirm(run.reference + u'/' + caption + QStringLiteral(": Mesajı göndermek istiyor musunuz?\r")
                                     + QStringLiteral("Toplam ") + count + QStringLiteral(" adet mesaj gönderilecektir."))) {
        ui.setStatus(QString());
        return;
    }

    // Send and close stay disabled for the whole step: the window's events
    // are processed between the lines and during the service calls.
    BusyScope busy(ui);
    // The options matter here too: the message type decides whether the carrier is looked up.
    data.loadDetails(options);
    const int lineCount = data.lines().count;
    ImportPackageBuilder builder(data, options);
    // The maximum is the index of the last line: five lines give 4, and no lines give 0 instead of
    // -1.
    sendStepPackages(run, messageType, std::max(0, lineCount - 1),
                     [&](const auto &ready, const auto &progress) { builder.build(ready, progress); });
}

// Runs any step's builder and sends its packages between build steps, not after them all. The
// first package may therefore already be delivered while the second is still being assembled.
void sendStepPackages(const StepRun &run, const QString &messageType, int progressMaximum, const StepPackageBuild &build)
{
    MessageUi &ui = *run.ui;
    ui.setProgress(0, progressMaximum);
    ImportPackageBuilder::Progress progress;
    // Both progress functions capture locals by reference and are valid for the duration of this
    // call.
    progress.documentStarted = [&](int number) {
        ui.setStatus(messageType + QStringLiteral(" için ") + QString::number(number) + QStringLiteral(". mesaj hazırlanıyor."));
    };
    progress.lineDone = [&](int index) {
        ui.setProgress(index, progressMaximum);
        // Keeps the window painting and responding during a long build. User events can therefore
        // run between two lines, so the caller must have disabled sending and closing.
        ui.processEvents();
    };
    // The hourglass shows while the lines are read, not over the questions
    // and boxes of the send path.
    auto wait = std::make_unique<WaitCursor>();
    build(
        [&](StepPackage &package) {
            // The package is handled completely inside this callback, from serialising to
            // delivery, before the builder moves on to the next document.
            const QString number = QString::number(package.number);
            ui.setStatus(messageType + QStringLiteral(" için ") + number + QStringLiteral(". mesaj tamamlandı."));
            ui.setProgress(0, progressMaximum);
            // The wait cursor has to go before serialising and delivering, as the send path may
            // put questions to the user; a new one is set up afterwards for the next package.
            wait.reset();
            serialise(package);
            // CalismaTipi affects just the status text at this point. The package is given to the
            // sender in either mode.
            if (DM1->CalismaTipi)
                ui.setStatus(messageType + QStringLiteral(" için ") + number + QStringLiteral(". mesaj gönderiliyor."));
            run.sender->deliver(package);
            ui.setStatus(QString());
            wait = std::make_unique<WaitCursor>();
        },
        progress);
    // The cursor set up after the last package is still active here and is removed before
    // finish(). finish() runs once per step, also when the builder produced no package, but is not
    // reached if the build throws.
    wait.reset();
    run.sender->finish();
}
