#include "messages/redressstep.h"

#include "core/fonksiyonlar.h"
#include "core/ports/ports.h"
#include "core/settings.h"
#include "messages/importstep.h"
#include "services/impexp/impexpinterface.h"

#include <QUuid>

void RedressPackageBuilder::build(const std::function<void(StepPackage &)> &ready) const
{
    const TVLQPreDeclerationLine_Array_Type &lines = m_record.PreDecleration.PreDeclarationLine;
    std::unique_ptr<StepPackage> package;
    impexp::ImpExpInterface *doc = nullptr;
    impexp::invoice *inv = nullptr;
    QString prevGuid;
    for (int i = 0; i < lines.count; ++i) {
        const TVLQPre_DeclarationLineType &l = lines.PreDeclerationLine.at(i);
        if (i == 0 || l.HVTJobOrderID != lines.PreDeclerationLine.at(i - 1).HVTJobOrderID) {
            package = std::make_unique<StepPackage>();
            auto request = std::make_unique<impexp::ImpExpInterface>();
            doc = request.get();
            package->document = std::move(request);
            package->kind = PackageKind::ImpExp;
            // The findings go to the user as a question before the send.
            package->prompt = FindingsPrompt::Question;
            package->messageType = QStringLiteral("R");
            package->actionCode = QStringLiteral("R");
            package->requestId = GuidToHex32(QUuid::createUuid());
            package->processType = QStringLiteral("IM");
            package->preDeclarationId = m_record.PreDecleration.PreDeclarationID;
            package->hvtJobOrderId = l.HVTJobOrderID;
            package->fileKey = l.HVTJobOrderID;
            doc->actionCode = package->actionCode;
            doc->webServiceReqId = package->requestId;
            doc->processType = package->processType;
            doc->cb = CbKoduGetir();
            doc->jobOrder = std::make_unique<impexp::jobOrder>();
            doc->jobOrder.value()->jobOrderId = l.HVTJobOrderID;
            doc->jobOrder.value()->jobOrderComments = l.declJoComments;
            inv = nullptr;
        }
        if (!inv || l.invGUID != prevGuid) {
            inv = &doc->invoice.append();
            prevGuid = l.invGUID;
            if (package->fileKey.isEmpty())
                package->fileKey = l.invGUID;
            if (!l.invGUID.isEmpty())
                inv->invGUID = l.invGUID;
            else
                package->findings.append(false, QStringLiteral("fatura invGUID eksik"));
        }
        impexp::invoiceLine &line = inv->invoiceLine.append();
        if (l.line_No != 0)
            line.lineNo = l.line_No;
        else
            package->findings.append(false, QStringLiteral("fatura satırı : (lineNo) satır numarası eksik"));
        if (l.jobOrderLine != 0)
            line.jobOrderLine = l.jobOrderLine;
        const TVLQRegistrationInfo_Array_Type &ri = l.RegistrationInfo;
        for (int r = 0; r < ri.count; ++r) {
            const TVLQRegistrationInfo &row = ri.RegistrationInfo.at(r);
            if (row.registrationType != u"RD")
                continue;
            impexp::registrationInfo &x = line.registrationInfo.edit().append();
            x.registrationType = row.registrationType;
            if (!row.registrationNumber.isEmpty())
                x.registrationNumber = row.registrationNumber;
            else
                package->findings.append(
                    false, QStringLiteral("Beyanname Bilgileri :: (registrationNumber) Beyanname Numarası eksik"));
            if (stepDateSet(row.registrationDate))
                x.registrationDate = soap::SoapDateTime::fromDateTime(row.registrationDate);
            else
                package->findings.append(false,
                                         QStringLiteral("Beyanname Bilgileri :: (registrationDate) Beyanname Tarihi eksik"));
        }
        const bool last = i + 1 >= lines.count;
        if (last || lines.PreDeclerationLine.at(i + 1).HVTJobOrderID != l.HVTJobOrderID) {
            package->number = i;
            ready(*package);
            package.reset();
            doc = nullptr;
            inv = nullptr;
        }
    }
}

void stepREDRESEII(const StepRun &run)
{
    TVLQPredecleration record;
    OnBeyanGetir2(run.pd.PreDeclarationID, true, record);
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
        serialise(package);
        run.sender->deliver(package);
    });
    run.sender->finish();
}
