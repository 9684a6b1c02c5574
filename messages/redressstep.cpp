/*
 * Collects the registrations of type "RD" from the lines of one pre-declaration and sends them,
 * one request per job order. stepREDRESEII loads the record, checks it and asks the user, then
 * RedressPackageBuilder walks the lines through buildPerJobOrder with a RedressState that holds
 * the package being filled. Missing fields don't stop the build: they are noted as findings on the
 * package. Each finished package is serialised and delivered by the callback, and the sender is
 * told to finish after the last one.
 */
#include "messages/redressstep.h"

#include "core/fonksiyonlar.h"
#include "core/ports/ports.h"
#include "core/settings.h"
#include "messages/importstep.h"
#include "services/impexp/impexpinterface.h"

#include <QHash>

namespace {

// The redress lines as the request order walks them: no invoice records.
struct RedressData {
    // A reference, not a copy: the record given to the builder has to outlive the whole build.
    const TVLQPreDeclerationLine_Array_Type &rows;
    QHash<int, TVLQInvoiceInfoType> invoices;
    const TVLQPreDeclerationLine_Array_Type &lines() const { return rows; }
};

struct RedressState {
    int preDeclarationId = 0;
    const TVLQInvoiceInfoType *invoiceRecord = nullptr;
    QString place;
    int counter = 0;
    // Starts at -1 so that the first line gets 0, and is not reset by startDocument. With three
    // lines in the first job order and two in the second, the packages are numbered 2 and 4.
    int lineIndex = -1; // of the line last added
    std::unique_ptr<StepPackage> package;
    impexp::ImpExpInterface *doc = nullptr;
    impexp::invoice *inv = nullptr;
    QString prevGuid;
    bool haveGuid = false;

    void find(const QString &text) { package->findings.append(false, text); }

    void startDocument(const TVLQPre_DeclarationLineType &l)
    {
        package = std::make_unique<StepPackage>();
        doc = &beginImpExpPackage(*package, PackageKind::ImpExp, QStringLiteral("R"), QStringLiteral("R"),
                                  QStringLiteral("IM"), ++counter, preDeclarationId);
        // The findings go to the user as a question before the send.
        package->prompt = FindingsPrompt::Question;
        package->hvtJobOrderId = l.HVTJobOrderID;
        package->fileKey = l.HVTJobOrderID;
        doc->jobOrder = std::make_unique<impexp::jobOrder>();
        doc->jobOrder.value()->jobOrderId = l.HVTJobOrderID;
        doc->jobOrder.value()->jobOrderComments = l.declJoComments;
        haveGuid = false;
        // inv pointed into the package just replaced. It stays null until startInvoice appends an
        // invoice, so startInvoice has to run before addLine.
        inv = nullptr;
    }

    void startInvoice(const TVLQPre_DeclarationLineType &l)
    {
        inv = &doc->invoice.append();
        // Without a job order id the first invoice that has a GUID supplies the file key; later
        // invoices leave it alone.
        if (package->fileKey.isEmpty())
            package->fileKey = l.invGUID;
        if (!l.invGUID.isEmpty())
            inv->invGUID = l.invGUID;
        else
            find(QStringLiteral("fatura invGUID eksik"));
    }

    void addLine(const TVLQPre_DeclarationLineType &l)
    {
        ++lineIndex;
        impexp::invoiceLine &line = inv->invoiceLine.append();
        // A line without a number is still sent, with a finding for the user. A missing
        // jobOrderLine below is left out without any finding.
        if (l.line_No != 0)
            line.lineNo = l.line_No;
        else
            find(QStringLiteral("fatura satırı : (lineNo) satır numarası eksik"));
        if (l.jobOrderLine != 0)
            line.jobOrderLine = l.jobOrderLine;
        const TVLQRegistrationInfo_Array_Type &ri = l.RegistrationInfo;
        for (int r = 0; r < ri.count; ++r) {
            const TVLQRegistrationInfo &row = ri.RegistrationInfo.at(r);
            // Rows of other registration types are skipped. An "RD" row is added even when its
            // number or date is missing: that field stays unset and a finding names it.
            if (row.registrationType != u"RD")
                continue;
            impexp::registrationInfo &x = line.registrationInfo.edit().append();
            x.registrationType = row.registrationType;
            if (!row.registrationNumber.isEmpty())
                x.registrationNumber = row.registrationNumber;
            else
                find(QStringLiteral("Beyanname Bilgileri :: (registrationNumber) Beyanname Numarası eksik"));
            if (stepDateSet(row.registrationDate))
                x.registrationDate = soap::SoapDateTime::fromDateTime(row.registrationDate);
            else
                find(QStringLiteral("Beyanname Bilgileri :: (registrationDate) Beyanname Tarihi eksik"));
        }
    }
};

} // namespace

void RedressPackageBuilder::build(const std::function<void(StepPackage &)> &ready) const
{
    RedressData data{m_record.PreDecleration.PreDeclarationLine, {}};
    RedressState s;
    s.preDeclarationId = m_record.PreDecleration.PreDeclarationID;
    buildPerJobOrder(
        s, data,
        [&](StepPackage &package) {
            // Its number is the position of its last line.
            package.number = s.lineIndex;
            ready(package);
        },
        {}, [&](const TVLQPre_DeclarationLineType &l) { s.addLine(l); });
}

void stepREDRESEII(const StepRun &run)
{
    TVLQPredecleration record;
    OnBeyanGetir2(run.pd.PreDeclarationID, true, record);
    // A pre-declaration with no file id ends the step silently, whereas an id whose file cannot be
    // found is reported further down.
    if (record.PreDecleration.TovanDosyaID <= 0)
        return;
    if (!run.runFlag
        && !Ports::dialogs().confirm(run.reference + QStringLiteral("/Step R: Redrese paketini göndermek istiyor musunuz?\r")
                                     + QStringLiteral("Toplam ")
                                     + QString::number(record.PreDecleration.PreDeclarationLine.JobOrderCount)
                                     + QStringLiteral(" adet mesaj gönderilecektir.")))
        return;
    TVLQDosyaType file;
    DosyaGetir(record.PreDecleration.TovanDosyaID, file);
    if (!file.found) {
        My_ShowMessage(QStringLiteral("HATA: REDRESE bilgisi gönderilecek beyanname bilgisi bulunamadı!"));
        return;
    }
    // Send and close stay disabled while the packages go out.
    BusyScope busy(*run.ui);
    RedressPackageBuilder(record).build([&](StepPackage &package) {
        // Packages arrive here unserialised, so this has to come before the delivery.
        serialise(package);
        run.sender->deliver(package);
    });
    run.sender->finish();
}
