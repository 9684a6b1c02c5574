/*
 * Turns the lines of a pre-declaration into TESCIL, KAPAMA or INTAC requests and sends them.
 * stepTKIN loads the record, asks for confirmation where needed, loads the details and gives
 * sendStepPackages a callback that runs the builder. The builder's State holds the package being
 * filled, and its doc and inv pointers say where the next invoice and line go, so startDocument
 * has to run before startInvoice, and that before addLine. A value that a check finds missing does
 * not stop the build; depending on the step, the check adds a finding to the package.
 */
#include "messages/exportstep.h"

#include "core/datamodule.h"
#include "core/fonksiyonlar.h"
#include "core/fonksiyonlar_db.h"
#include "core/ports/ports.h"
#include "core/records/recordio.h"
#include "core/settings.h"
#include "messages/steps.h"
#include "services/impexp/impexpinterface.h"


namespace {

soap::SoapDateTime xmlDate(const QDateTime &d)
{
    return soap::SoapDateTime::fromDateTime(d);
}

} // namespace

// ---------------------------------------------------------------- data

void ExportStepData::loadDetails(const ExportStepOptions &options)
{
    // Only these two options are handed on; whatever else ImportStepOptions holds keeps its
    // default.
    ImportStepOptions base;
    base.messageType = options.messageType;
    base.STD_NAKLIYECIADRESID = options.STD_NAKLIYECIADRESID;
    ImportStepData::loadDetails(base);

    // Cleared before the early return, so that loading again without STD_CBUFAZI leaves no
    // vehicles from an earlier load.
    vehicles.clear();
    if (!options.STD_CBUFAZI)
        return;
    // The ids come from `items`, so this has to follow the base class's load. The set asks for
    // each KALEMID once, however many items share it.
    QSet<int> kalemIds;
    for (auto it = items.cbegin(); it != items.cend(); ++it)
        kalemIds.insert(it->kalemid);
    // The first vehicle row of each item.
    recordio::eachRow(QStringLiteral("SELECT KALEMID, MARKA_ADI, MODEL_YILI, MODEL FROM MARKA WHERE KALEMID IN (%1) "
                                     "ORDER BY KALEMID, MARKAID"),
                      kalemIds, [&](const Dataset &q) {
                          const int kalemId = recordio::integer(q, QStringLiteral("KALEMID"));
                          // Rows arrive by rising MARKAID within an item, so the first one seen
                          // has the lowest MARKAID and the later ones are passed over.
                          if (vehicles.contains(kalemId))
                              return;
                          vehicles.insert(kalemId, {recordio::str(q, QStringLiteral("MARKA_ADI")),
                                                    recordio::str(q, QStringLiteral("MODEL_YILI")),
                                                    recordio::str(q, QStringLiteral("MODEL"))});
                      });
}

// ---------------------------------------------------------------- builder

struct ExportPackageBuilder::State {
    // Data and options are held by reference and must outlive the State.
    const ExportStepData &d;
    const ExportStepOptions &o;
    QString action;
    bool isTescil, isKapama, isIntac, registrationOrClosure;

    std::unique_ptr<StepPackage> package;
    // `doc` refers to the request begun for `package`, and `inv` to an invoice inside that
    // request, so both go stale when the next package is started.
    impexp::ImpExpInterface *doc = nullptr;
    impexp::invoice *inv = nullptr;
    // startInvoice and fileRegistrations dereference this, so it has to point to the current
    // line's invoice before either runs.
    const TVLQInvoiceInfoType *invoiceRecord = nullptr;
    QString prevGuid;
    bool haveGuid = false;
    int counter = 0;
    QString place; // "<invoice> nolu Faturanın "

    State(const ExportStepData &data, const ExportStepOptions &options) : d(data), o(options)
    {
        action = steps::actionCodeOf(o.messageType);
        isTescil = o.messageType == u"TESCIL";
        isKapama = o.messageType == u"KAPAMA";
        isIntac = o.messageType == u"INTAC";
        // False for INTAC, whose requests therefore go without the carrier partner, bills of
        // lading, weights, regime-specific data and the descriptive registration fields.
        registrationOrClosure = isTescil || isKapama;
    }

    void find(const QString &text) { package->findings.append(false, place + text); }
    // A finding that only the registration step reports.
    void findOnTescil(const QString &text)
    {
        // In the other steps the same gap passes silently and the element is simply not set.
        if (isTescil)
            find(text);
    }

    // Opens a new request from the first line of its job order. The package is replaced here, so
    // the previous one must have been handed over by then.
    void startDocument(const TVLQPre_DeclarationLineType &l)
    {
        package = std::make_unique<StepPackage>();
        doc = &beginImpExpPackage(*package, PackageKind::ImpExp, o.messageType, action, QStringLiteral("EX"), ++counter,
                                  d.record.PreDecleration.PreDeclarationID);
        package->hvtJobOrderId = l.HVTJobOrderID;
        package->fileKey = l.HVTJobOrderID;
        // Every export request names its job order, an empty one included.
        doc->jobOrder = std::make_unique<impexp::jobOrder>();
        impexp::jobOrder &jo = *doc->jobOrder.value();
        jo.jobOrderId = l.HVTJobOrderID;
        // The export customs office comes from the file record. Without it, registration and
        // closure report a finding, while INTAC goes on without the field and without a message.
        if (d.file.found && !d.file.SinirGumrukKodu.isEmpty()) {
            jo.processBasedFields = std::make_unique<impexp::processBasedFields>();
            jo.processBasedFields.value()->officeExport = d.file.SinirGumrukKodu;
        } else if (registrationOrClosure) {
            find(QStringLiteral("Iş Emri : İhracat Gümrük bilgisi eksik"));
        }
        // The new request has no invoice yet: `inv` must not keep pointing into the previous
        // package, and the GUID remembered from there no longer counts.
        haveGuid = false;
        inv = nullptr;
    }

    // Adds an invoice to the current request. INTAC needs no more than its GUID; registration and
    // closure also carry the carrier and the bills of lading.
    void startInvoice(const TVLQPre_DeclarationLineType &l)
    {
        const TVLQInvoiceInfoType &i = *invoiceRecord;
        inv = &doc->invoice.append();
        // With an empty job-order id the first non-empty invoice GUID becomes the file key; later
        // invoices do not replace it.
        if (package->fileKey.isEmpty())
            package->fileKey = l.invGUID;
        if (!l.invGUID.isEmpty())
            inv->invGUID = l.invGUID;
        else
            find(QStringLiteral("fatura invGUID eksik"));
        if (!registrationOrClosure)
            return;
        impexp::partners2 &p = inv->partners.edit().append();
        p.partnerType = QStringLiteral("NK");
        p.partnerAddress = std::make_unique<impexp::partnerAddress2>();
        p.partnerAddress->addrNo = d.carrierNo;
        p.partnerAddress->addrName = d.carrierName;
        // Number and date are joined by a slash: "X12" with date "D" gives "X12/D", and without a
        // date just "X12". A date without a number is not sent.
        if (!i.billOfLading.isEmpty())
            inv->billOfLading = i.billOfLading + (i.billOfLadingDate.isEmpty() ? QString() : u'/' + i.billOfLadingDate);
        if (!i.houseBillOfLading.isEmpty())
            inv->houseBillofLading =
                i.houseBillOfLading + (i.houseBillOfLadingDate.isEmpty() ? QString() : u'/' + i.houseBillOfLadingDate);
    }

    // The proof-of-exit date of the line: the first row that has one gives
    // it; every row met before that is a finding.
    void proofOfExit(impexp::invoiceLine &line, bool &given, const QDateTime &date)
    {
        // `given` is shared by all registration rows of one line. With rows that have no date, a
        // date and another date, the first adds a finding, the second sets the field and the third
        // is ignored. A line without rows gets neither a date nor a finding.
        if (given)
            return;
        if (!stepDateSet(date)) {
            find(QStringLiteral("pBF Bilgileri : (proofOfExitDate) İntaç Tarihi Eksik"));
            return;
        }
        auto fields = std::make_unique<impexp::processBasedFields3>();
        fields->proofOfExitDate = xmlDate(date);
        line.processBasedFields = std::move(fields);
        given = true;
    }

    void localRegistrations(const TVLQPre_DeclarationLineType &l, impexp::invoiceLine &line, bool &proofGiven)
    {
        const TVLQRegistrationInfo_Array_Type &ri = l.RegistrationInfo;
        for (int r = 0; r < ri.count; ++r) {
            const TVLQRegistrationInfo &row = ri.RegistrationInfo.at(r);
            // An element is appended for each row before anything is checked. In the INTAC step it
            // stays empty, because the exit date goes on the line itself and not on this element.
            impexp::registrationInfo &x = line.registrationInfo.edit().append();
            if (registrationOrClosure) {
                if (!row.registrationType.isEmpty())
                    x.registrationType = row.registrationType;
                else
                    findOnTescil(QStringLiteral("Beyanname Bilgileri :: (registrationType) Beyanname Türü eksik"));
                if (!row.registrationNumber.isEmpty())
                    x.registrationNumber = row.registrationNumber;
                else
                    findOnTescil(QStringLiteral("Beyanname Bilgileri :: (registrationNumber) Beyanname Numarası eksik"));
                if (stepDateSet(row.registrationDate))
                    x.registrationDate = xmlDate(row.registrationDate);
                else
                    findOnTescil(QStringLiteral("Beyanname Bilgileri :: (registrationDate) Beyanname Tarihi eksik"));
                // Zero stands for a missing number here, as it does for the package count below.
                if (row.registrationLineNo != 0)
                    x.registrationLineNo = row.registrationLineNo;
                else
                    findOnTescil(QStringLiteral("Beyanname Bilgileri :: (registrationLineNo) Beyanname Kalem Nosu eksik"));
                if (row.registrationPackageCount != 0)
                    x.registrationPackageCount = row.registrationPackageCount;
                else
                    findOnTescil(QStringLiteral("Beyanname Bilgileri :: (registrationPackageCount) Beyanname Kap Adeti eksik"));
                if (!row.lineInformation.isEmpty())
                    x.lineInformation = row.lineInformation;
                else
                    findOnTescil(QStringLiteral("Beyanname Bilgileri :: (lineInformation) Beyanname Hat bilgisi eksik"));
            }
            // Unlike the fields above, a missing closure date is reported by the closure step,
            // once for each row that lacks it.
            if (isKapama) {
                if (stepDateSet(row.closureDate))
                    x.closureDate = xmlDate(row.closureDate);
                else
                    find(QStringLiteral("Beyanname Bilgileri :: (closureDate) Beyanname Kapanış Tarihi eksik"));
            }
            if (isIntac)
                proofOfExit(line, proofGiven, row.proofOfExitDate);
        }
    }

    // Does the same as localRegistrations with the rows of the file, looked up by the line's
    // KalemDigerID; an unknown id gives no rows. The finding texts have a single colon where
    // localRegistrations has a double one, which tells the two sources apart.
    void fileRegistrations(const TVLQPre_DeclarationLineType &l, impexp::invoiceLine &line, bool &proofGiven)
    {
        const TRegistrationInfos rows = d.fileRegistrations.value(l.KalemDigerID);
        for (const TRegistrationInfo &row : rows) {
            impexp::registrationInfo &x = line.registrationInfo.edit().append();
            if (registrationOrClosure) {
                if (!row.registrationType.isEmpty())
                    x.registrationType = row.registrationType;
                else
                    findOnTescil(QStringLiteral("Beyanname Bilgileri : (registrationType) Beyanname Türü eksik"));
                if (!row.registrationNumber.isEmpty())
                    x.registrationNumber = row.registrationNumber;
                else
                    findOnTescil(QStringLiteral("Beyanname Bilgileri : (registrationNumber) Beyanname Numarası eksik"));
                if (stepDateSet(row.registrationDate))
                    x.registrationDate = xmlDate(row.registrationDate);
                else
                    findOnTescil(QStringLiteral("Beyanname Bilgileri : (registrationDate) Beyanname Tarihi eksik"));
                if (row.registrationLineNo != 0)
                    x.registrationLineNo = row.registrationLineNo;
                else
                    findOnTescil(QStringLiteral("Beyanname Bilgileri : (registrationLineNo) Beyanname Kalem Nosu eksik"));
                // The cut comes before the zero check: 2.9 is sent as 2, while 0.75 becomes 0 and
                // counts as missing.
                const int packages = int(row.registrationPackageCount); // truncated to a whole number
                if (packages != 0)
                    x.registrationPackageCount = packages;
                else
                    findOnTescil(QStringLiteral("Beyanname Bilgileri : (registrationPackageCount) Beyanname Kap Adeti eksik"));
                if (!row.lineInformation.isEmpty())
                    x.lineInformation = row.lineInformation;
                else
                    findOnTescil(QStringLiteral("Beyanname Bilgileri : (lineInformation) Beyanname Hat bilgisi eksik"));
            }
            if (isKapama) {
                // Paid in cash or by the broker: the file's own closing; else
                // the time the tax receipts were taken.
                const QString &payment = invoiceRecord->paymentType;
                // Either way the date belongs to the whole file and not to the row, so the line's
                // rows all get the same closure date, or each adds the same finding.
                if (payment == u"1" || payment == u"7") {
                    if (stepDateSet(d.file.KapanmaTarihi))
                        x.closureDate = xmlDate(d.file.KapanmaTarihi);
                    else
                        find(QStringLiteral("Beyanname Bilgileri : Beyanname KAPANMA (Tovan Kapanma) Tarihi eksik"));
                } else if (stepDateSet(d.activity.VergiMakbuzlariAlinmaZamani)) {
                    x.closureDate = xmlDate(d.activity.VergiMakbuzlariAlinmaZamani);
                } else {
                    find(QStringLiteral("Beyanname Bilgileri : Beyanname KAPANMA (Vergi Makbuzları alınma Zamanı)Tarihi "
                                        "eksik"));
                }
            }
            // The date is the same for each row: if it is set, the first row settles it, and if
            // not, each row adds a finding unless a local registration already gave the date.
            if (isIntac)
                proofOfExit(line, proofGiven, d.activity.IntacTarihi);
        }
    }

    void additionalFields(const TVLQPre_DeclarationLineType &l, impexp::invoiceLine &line)
    {
        auto add = [&](const QString &type, const QString &value) {
            impexp::additionalFields &f = line.additionalFields.edit().append();
            f.type_ = type;
            f.value = value;
        };
        // Only a closure whose cpcCode begins with 2 needs the expiry date: 2300 does, 1000 does
        // not. The time part is fixed text, so the value always ends in " 00:00:00".
        if (isKapama && d.record.PreDecleration.cpcCode.startsWith(u'2')) {
            if (stepDateSet(l.TempStockExpiryDate))
                add(QStringLiteral("TEMPSTOCKEXPIRYDATE"),
                    l.TempStockExpiryDate.toString(QStringLiteral("dd.MM.yyyy")) + QStringLiteral(" 00:00:00"));
            else
                find(QStringLiteral("Ek Bilgiler : (TEMPSTOCKEXPIRYDATE) Geçici İhracat Süre Sonu bigisi eksik..."));
        }
        // loadDetails fills `vehicles` only with this option; without the return, each line would
        // be reported as lacking its vehicle.
        if (!o.STD_CBUFAZI)
            return;
        const auto item = d.items.constFind(l.KalemDigerID);
        // Two lookups lead to the vehicle, from the line to its item and from the item's kalemid
        // to the vehicle. A missing item is mapped to the end of `vehicles`, so the one check
        // below covers both cases.
        const auto vehicle = item == d.items.cend() ? d.vehicles.cend() : d.vehicles.constFind(item->kalemid);
        if (vehicle == d.vehicles.cend()) {
            find(QStringLiteral("Ek Bilgiler GENEL: (MARKA/MODEL) Araç Model bigileri eksik..."));
            return;
        }
        // The proof-of-exit step carries no vehicle data: it always lists them as missing.
        auto field = [&](const QString &type, const QString &value, const QString &missing) {
            // Each field is judged alone: with an empty model, registration still sends brand and
            // year and reports only the model.
            if (registrationOrClosure && !value.isEmpty())
                add(type, value);
            else
                find(missing);
        };
        field(QStringLiteral("VEHICLEBRAND"), vehicle->brand,
              QStringLiteral("Ek Bilgiler : (VEHICLEBRAND) Araç Markası bigisi eksik..."));
        field(QStringLiteral("MODELYEAR"), vehicle->modelYear,
              QStringLiteral("Ek Bilgiler : (MODELYEAR) Araç Model Yılı bigisi eksik..."));
        field(QStringLiteral("MODELDETAIL"), vehicle->model,
              QStringLiteral("Ek Bilgiler : (MODELDETAIL) Araç Model bigileri eksik..."));
    }

    // Fills one invoice line from one pre-declaration line: numbers and quantities first, then
    // regime data, registrations and additional fields. It appends to the invoice that `inv`
    // points to.
    void addLine(const TVLQPre_DeclarationLineType &l)
    {
        impexp::invoiceLine &line = inv->invoiceLine.append();
        if (l.line_No != 0)
            line.lineNo = l.line_No;
        else
            find(QStringLiteral("fatura satırı : (lineNo) satır numarası eksik"));
        if (l.jobOrderLine != 0)
            line.jobOrderLine = l.jobOrderLine;
        else
            find(QStringLiteral("fatura satırı : (jobOrderLine) İş emri satır numarası eksik"));
        // Weights are optional: a zero leaves the element out and adds no finding.
        if (registrationOrClosure) {
            if (l.nWeight != 0)
                line.nWeight = soap::SoapDecimal::fromNumber(l.nWeight);
            if (l.gWeight > 0)
                line.gWeight = soap::SoapDecimal::fromNumber(l.gWeight);
        }
        if (!l.businessUnitCodeReceived.isEmpty())
            line.businessUnitCodeReceived = l.businessUnitCodeReceived;
        else
            findOnTescil(QStringLiteral("fatura satırı : BU Code eksik"));
        // The item element exists only to carry the statistical quantity and its unit, so a zero
        // quantity drops the unit too.
        if (l.statisticalQuantity != 0) {
            auto goods = std::make_unique<impexp::item>();
            goods->statisticalQuantity = soap::SoapDecimal::fromNumber(l.statisticalQuantity);
            goods->statisticalUoM = l.statisticalUom;
            line.item = std::move(goods);
        } else {
            findOnTescil(QStringLiteral("fatura satırı : (statisticalQuantity, statisticalUOM) İstatistiki Miktar eksik"));
        }
        if (registrationOrClosure)
            appendRegimeSpecific(d, l, line);

        // Starts anew for each line and is passed to both sources. The local registrations run
        // first, so an exit date found there wins over the file's.
        bool proofGiven = false;
        if (o.localRegistrations)
            localRegistrations(l, line, proofGiven);
        if (d.file.found)
            fileRegistrations(l, line, proofGiven);
        additionalFields(l, line);
    }
};

// The data is kept by reference and must live as long as the builder; the options are the
// builder's own copy.
ExportPackageBuilder::ExportPackageBuilder(const ExportStepData &data, ExportStepOptions options)
    : m_data(data), m_options(std::move(options))
{
}

void ExportPackageBuilder::build(const std::function<void(StepPackage &)> &ready, const ImportPackageBuilder::Progress &progress)
{
    // A fresh State for each call restarts the document counter, so the first request of a build
    // has number 1.
    State s(m_data, m_options);
    buildPerJobOrder(s, m_data, ready, progress, [&](const TVLQPre_DeclarationLineType &l) { s.addLine(l); });
}

// ---------------------------------------------------------------- the step

void stepTKIN(const StepRun &run, const QString &messageType, const QString &caption)
{
    MessageUi &ui = *run.ui;
    ExportStepOptions options;
    options.messageType = messageType;
    options.localRegistrations = run.localRegistrations;
    options.STD_CBUFAZI = DM1->STD_CBUFAZI;
    options.STD_NAKLIYECIADRESID = DM1->STD_NAKLIYECIADRESID;

    ExportStepData data;
    // The job-order count checked next comes from this load; the details wait until the user has
    // agreed, so a declined question costs only this step.
    data.loadRecord(run.pd.PreDeclarationID, run.jobOrder);
    // Lines without a job order form one group too; without lines there is nothing to send.
    if (data.jobOrderCount < 1)
        return;
    const QString count = QString::number(data.jobOrderCount);
    ui.setStatus(messageType + QStringLiteral(" için ") + count + QStringLiteral(" mesaj hazırlanacak"));
    // With runFlag set, several steps go in one press and no question is asked here.
    if (!run.runFlag
        && !Ports::dialogs().confirm(run.reference + u'/' + caption + QStringLiteral(": Mesaj göndermek istiyor musunuz?\r")
                                     + QStringLiteral("Toplam ") + count + QStringLiteral(" adet mesaj gönderilecektir."))) {
        // Takes back the "mesaj hazırlanacak" text set before the question.
        ui.setStatus(QString());
        return;
    }

    // Created after the question, so the busy state covers only loading and sending, and it ends
    // when the function returns.
    BusyScope busy(ui);
    data.loadDetails(options);
    ExportPackageBuilder builder(data, options);
    // The callback uses `builder` and, through it, `data` by reference, so both have to stay alive
    // until sendStepPackages returns. The line count is passed along as the size of the work.
    sendStepPackages(run, messageType, data.lines().count,
                     [&](const auto &ready, const auto &progress) { builder.build(ready, progress); });
}
