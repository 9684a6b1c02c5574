/*
 * Sends the declaration, its cancellation and the broker-fee message for one run. A step asks for
 * confirmation unless the run was already confirmed, reads its source tables, has a builder turn
 * them into a request with findings, wraps both in a StepPackage and passes that to the run's
 * sender. Reading and building sit in inner blocks, so the wait cursor and the builder's context
 * are gone before delivery starts. A refusal on the way returns early, and nothing reaches the
 * sender.
 */
#include "messages/declarationstep.h"

#include "core/datamodule.h"
#include "core/fonksiyonlar.h"
#include "core/fonksiyonlar_db.h"
#include "core/ports/ports.h"
#include "core/settings.h"
#include "messages/brokerfeepackage.h"
#include "messages/declarationbuilder.h"

#include <QUuid>

// Nothing is put between AppPath and the name, so AppPath has to end in its own separator.
// Reference "A1" with "DC" gives qjv_A1_DC.xml; the same step run again for that reference gets
// the same path.
QString declarationPackageFile(const QString &reference, const QString &processType)
{
    return DM1->AppPath + QStringLiteral("qjv_") + reference + u'_' + processType + QStringLiteral(".xml");
}

namespace {

// The request of a step as the send path takes it.
StepPackage packageOf(const StepRun &run, PackageKind kind, std::unique_ptr<soap::SoapObject> request,
                      const QString &rootName, const QString &actionCode, const QString &requestId,
                      const QString &processType, TMessageError_Array_Tipi findings)
{
    // The process type fills three places: the file name, messageType and processType. Request and
    // findings are moved in, so the caller's built result must not be used afterwards.
    StepPackage p;
    p.kind = kind;
    p.prompt = FindingsPrompt::Dialog;
    p.document = std::move(request);
    p.rootName = rootName;
    p.packageFile = declarationPackageFile(run.reference, processType);
    p.messageType = processType;
    p.actionCode = actionCode;
    p.requestId = requestId;
    p.processType = processType;
    p.fileKey = run.reference;
    p.number = 1;
    p.preDeclarationId = run.pd.PreDeclarationID;
    p.findings = std::move(findings);
    return p;
}

// The order matters: the document is serialised first, so that the sender receives a finished
// package, and finish() closes the run only after deliver() has returned.
void deliver(const StepRun &run, StepPackage &package)
{
    serialise(package);
    run.ui->setStatus(QString());
    run.sender->deliver(package);
    run.sender->finish();
}

} // namespace

void stepDeclaration(const StepRun &run, const QString &processType, const QString &caption)
{
    // Without a linked declaration file there is nothing to send, and nothing is said.
    if (run.pd.TovanDosyaID <= 0)
        return;
    // Only "DC" gets the sending question; any other process type is worded as a cancellation.
    const QString question = run.reference + u'/' + caption
                             + (processType == u"DC"
                                    ? QStringLiteral(": Declaration (Beyanname) paketini göndermek istiyor musunuz?")
                                    : QStringLiteral(": Declaration Cancel (Beyanname İptal) paketini göndermek istiyor "
                                                     "musunuz?"));
    // With runFlag set the user has already agreed to the whole batch, so no step asks again.
    if (!run.runFlag && !Ports::dialogs().confirm(question))
        return;

    MessageUi &ui = *run.ui;
    BusyScope busy(ui);
    // Declared outside the block because it must outlive the source tables and still be there for
    // deliver().
    StepPackage package;
    {
        WaitCursor wait;
        declsource::DeclarationSource source;
        // NoFile and NoForm leave the function from inside the block; the scope objects are
        // released on the way out, and no package is built.
        switch (declsource::readDeclarationSource(run.pd.TovanDosyaID, run.pd.PreDeclarationID, source)) {
        case declsource::SourceState::NoFile:
            My_ShowMessage(QStringLiteral("HATA: İlgili Tovan dosyası bulunamadı! Mesaj gönderilemez."));
            return;
        case declsource::SourceState::NoForm:
            My_ShowMessage(QStringLiteral("HATA: Tovan beyanname önyüzü henüz oluşturulmamış! Lütfen önce Tovan "
                                          "üzerinden Beyanname ana form dökümünüzü alıp daha sonra paketinizi "
                                          "gönderiniz."));
            return;
        case declsource::SourceState::Read: break;
        }
        declpkg::DeclarationContext context;
        context.processType = processType;
        context.plant = run.plant;
        context.requestId = GuidToHex32(QUuid::createUuid());
        context.cb = CbKoduGetir();
        // Called by the builder as it works through its total; processing events here lets the
        // window repaint during a long build. It holds ui by reference, which is fine because
        // context ends with this block.
        context.progress = [&ui](int done, int total) {
            ui.setProgress(done, total);
            ui.processEvents();
        };
        declpkg::BuiltDeclaration built = declpkg::buildDeclaration(source, context);
        package = packageOf(run, PackageKind::Declaration, std::move(built.request), decl::DeclarationTextRoot,
                            QStringLiteral("DECL"), context.requestId, processType, std::move(built.findings));
    }
    deliver(run, package);
}

// Unlike the declaration, this step does not stop when the file id is 0 or less; what it lacks
// shows up as an empty invoice or receipt below.
void stepCBFee(const StepRun &run)
{
    if (!run.runFlag
        && !Ports::dialogs().confirm(run.reference
                                     + QStringLiteral("/Step CBFee: Hizmet Faturası paketini göndermek istiyor musunuz?")))
        return;

    MessageUi &ui = *run.ui;
    BusyScope busy(ui);
    // Kept outside the reading block, since the questions and later the builder both need it.
    feepkg::FeeSource source;
    {
        WaitCursor wait;
        feepkg::readFeeSource({run.pd.PreDeclarationID, run.pd.TovanDosyaID, run.pd.TovanFaturaID, run.pd.TovanDekontID},
                              source);
    }
    // Both questions are put before either refusal is told.
    const bool invoiceOk = !source.invoice.isEmpty()
                           || Ports::dialogs().question(QStringLiteral("Bu beyanname için fatura bilgisi bulunamadı mesajı "
                                                                       "yine de göndermek istiyor musunuz?"));
    // The question is put only when the receipt table is empty. Answering yes sets receiptOk
    // although there is no receipt, and the package is then built without one. This is asked in a
    // batch run too, as runFlag is not looked at here.
    const bool receiptOk = !source.receipt.isEmpty()
                           || Ports::dialogs().question(QStringLiteral("Bu beyanname için dekont bilgisi bulunamadı mesajı "
                                                                       "yine de göndermek istiyor musunuz?"));
    if (!receiptOk)
        My_ShowMessage(QStringLiteral("HATA: Bu mesajı gönderebilmeniz için dekontun kesilmiş olması gerekir!"));
    if (!invoiceOk)
        My_ShowMessage(QStringLiteral("HATA: Bu mesajı gönderebilmeniz için hizmet faturasının kesilmiş olması gerekir!"));
    // One refusal is enough to stop; with both refused, the receipt's message came first and then
    // the invoice's.
    if (!invoiceOk || !receiptOk)
        return;

    StepPackage package;
    {
        // A second wait cursor, started only now so that it does not cover the dialogs above.
        WaitCursor wait;
        feepkg::FeeContext context;
        context.requestId = GuidToHex32(QUuid::createUuid());
        context.cb = CbKoduGetir();
        context.plant = run.plant;
        context.operationGroup = run.operationGroup;
        context.businessCode = run.businessCode;
        context.vendorNo = feepkg::vendorNumber(DM1->AppPath);
        feepkg::BuiltFee built = feepkg::buildBrokerFee(source, context);
        package = packageOf(run, PackageKind::BrokerFee, std::move(built.request), cbfee::BrokerFeeTextRoot,
                            QStringLiteral("CBFEE"), context.requestId, QStringLiteral("CF"), std::move(built.findings));
    }
    deliver(run, package);
}
