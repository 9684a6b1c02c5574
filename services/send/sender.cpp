/*
 * Carries a finished step package either to its web service at once or, offline, into one e-mail,
 * and journals the result. A package is begun, filled by its builder and passed through
 * serialise(), which fixes its text; after that a sender's deliver() takes it. OnlineSender
 * settles findings and preview, then exchange() posts the text and a journal writer stores it with
 * the answer. OfflineSender only collects files and their data in deliver(); finish() must follow
 * the last package, because mailing, the user's confirmation, journalling and file removal all
 * happen there. Both report success as "OK" and anything else as an empty string.
 */
#include "services/send/sender.h"

#include "core/autobox.h"
#include "core/config.h"
#include "core/datamodule.h"
#include "core/fonksiyonlar.h"
#include "core/ports/ports.h"
#include "core/settings.h"
#include "services/impexp/impexpinterface.h"
#include "services/serviceclients.h"
#include "services/soap/istekxml.h"
#include "services/soap/soaperror.h"

#include <QFile>
#include <QUuid>

namespace {

// Shared by the import/export texts in textsOf() and by the permission path, which does not use
// textsOf().
const QString GonderilemediMetni = QStringLiteral("HATA: paket gönderilemedi!");

// The answer of any of the three services as the journal keeps it.
template <class Answer>
JournalAnswer journalAnswer(const Answer &res)
{
    JournalAnswer answer;
    answer.result = res.result.value();
    // The error list is an optional element, so it is read only when the answer carried it.
    // Otherwise answer.errors stays empty, which the senders read together with an empty result as
    // acceptance.
    if (res.errors.specified()) {
        const auto &errors = res.errors.value();
        for (qsizetype i = 0; i < errors.size(); ++i)
            answer.errors.append({errors[i].errorCode.value(), errors[i].errorDescription.value()});
    }
    return answer;
}

// The default target of impExpCall(). Any exception from the call passes through to whoever
// invoked it; exchange() is where it becomes a message.
JournalAnswer callImpExp(const QByteArray &requestText)
{
    // The factory reads the service user and password just before the call.
    return journalAnswer(*GetosImpExpInterface()->callText(requestText));
}

// The package's text is posted as it was written: it must be a request of
// the service it goes to.
template <class Request>
void checkRequest(const StepPackage &package)
{
    // The pointer form of dynamic_cast yields null for a null document as well as for a request of
    // another service, so both end here along with an empty text. The throw happens inside the try
    // block of exchange(), so the user sees a message and nothing is posted. Only the document's
    // type is compared; the text itself is not parsed.
    if (!dynamic_cast<const Request *>(package.document.get()) || package.text.isEmpty())
        throw soap::SoapError(soap::SoapError::Kind::InvalidRequest,
                              QStringLiteral("Paket bu servisin isteği değil."));
}

// What a package's user is told after its exchange.
struct SendTexts {
    QString failure;        // the package did not go or was refused
    QString journalFailure; // the exchange could not be journalled
    QString success;        // the self-closing box of an accepted package
};

SendTexts textsOf(const StepPackage &p)
{
    // Shared by the declaration and broker-fee texts; the import/export packages name another
    // table in theirs.
    const QString notJournalled = QStringLiteral("HATA: Mesajınız VLQ_Message tablosuna yazılamadı!");
    switch (p.kind) {
    case PackageKind::Declaration:
        // Any process type other than "DC" gets the cancellation texts.
        if (p.processType == u"DC")
            return {QStringLiteral("HATA: Beyanname bilgileriniz gönderilemedi!"), notJournalled,
                    QStringLiteral("STEP Beyanname mesajınız başarılı bir şekilde gönderilmiştir.")};
        return {QStringLiteral("HATA: Beyanname iptal bilgileriniz gönderilemedi!"), notJournalled,
                QStringLiteral("STEP Beyanname iptal mesajınız başarılı bir şekilde gönderilmiştir.")};
    case PackageKind::BrokerFee:
        return {QStringLiteral("HATA: Beyanname bilgileriniz gönderilemedi!"), notJournalled,
                QStringLiteral("STEP CBFee mesajınız başarılı bir şekilde gönderilmiştir.")};
    // These kinds leave the switch for the common return below. There is no default label, so
    // compilers that check enum switches can point out a newly added kind.
    case PackageKind::ImpExp:
    case PackageKind::ImpExpPermission: break;
    }
    return {GonderilemediMetni, QStringLiteral("HATA: Mesajınız <Mesaj> tablosuna yazılamadı!"),
            basariliGonderimMetni(p.hvtJobOrderId)};
}

// Holds the import/export call in a function-local static, set to callImpExp on first use. It is
// returned by reference so that setImpExpCall() can replace it; the one stored call serves every
// OnlineSender and the static exchangeImpExp().
OnlineSender::ImpExpCall &impExpCall()
{
    static OnlineSender::ImpExpCall call = callImpExp;
    return call;
}

} // namespace

void My_ShowMessage(const QString &text)
{
    AutoBox::information(text);
}

impexp::ImpExpInterface &beginImpExpPackage(StepPackage &package, PackageKind kind, const QString &messageType,
                                            const QString &actionCode, const QString &processType, int number,
                                            int preDeclarationId)
{
    // The reference is taken before the pointer moves into the package. Moving a unique_ptr leaves
    // the object where it is, so the reference stays valid, also for the caller, as long as the
    // package keeps this document.
    auto request = std::make_unique<impexp::ImpExpInterface>();
    impexp::ImpExpInterface &doc = *request;
    package.document = std::move(request);
    package.kind = kind;
    package.messageType = messageType;
    package.actionCode = actionCode;
    package.requestId = GuidToHex32(QUuid::createUuid());
    package.processType = processType;
    package.number = number;
    package.preDeclarationId = preDeclarationId;
    doc.actionCode = actionCode;
    // The request and the package carry the same id, so the journal rows written from the package
    // can be matched to the request that was posted.
    doc.webServiceReqId = package.requestId;
    doc.processType = processType;
    doc.cb = CbKoduGetir();
    return doc;
}

// The limit itself does not count: 30.12.2000 00:00 gives false, 30.12.2000 00:01 gives true, and
// 29.12.2000 23:59 gives false. An invalid date gives false before any comparison.
bool stepDateSet(const QDateTime &d)
{
    // Compared on the wall clock: no offset of the time zone is needed.
    static const QDate limit(2000, 12, 30);
    return d.isValid() && (d.date() > limit || (d.date() == limit && d.time() > QTime(0, 0)));
}

QString testXmlFile()
{
    // AppPath is joined without a separator, so it has to end with one for the file to lie in the
    // program folder.
    return DM1->AppPath + QStringLiteral("test.xml");
}

// Must run after the document, rootName and packageFile are complete: what is changed in the
// document later reaches neither the files, the posted bytes nor the journal.
void serialise(StepPackage &package)
{
    package.xml = IstekXmlOlustur(*package.document, package.rootName);
    package.text = package.xml.toUtf8();
    // Each package overwrites the same test.xml. A package therefore has to be delivered before
    // the next one is serialised, or the preview would show the other request.
    IstekXmlKaydet(package.text, testXmlFile());
    if (!package.packageFile.isEmpty())
        IstekXmlKaydet(package.text, package.packageFile);
}

QString basariliGonderimMetni(const QString &hvtJobOrderId)
{
    return QStringLiteral("İş Emri No: ") + hvtJobOrderId + QStringLiteral(" -> Mesajınız başarılı bir şekilde gönderilmiştir.");
}

// The window is kept as a reference, so it must outlive the sender.
OnlineSender::OnlineSender(MessageUi &ui, bool sendWithoutPreview) : m_ui(ui), m_sendWithoutPreview(sendWithoutPreview)
{
}

void OnlineSender::setImpExpCall(ImpExpCall call)
{
    // An empty function puts the real service call back, which is how a replacement is undone.
    impExpCall() = call ? std::move(call) : ImpExpCall(callImpExp);
}

JournalAnswer OnlineSender::exchangeImpExp(const QByteArray &requestText)
{
    return impExpCall()(requestText);
}

QString OnlineSender::deliver(StepPackage &package)
{
    // Shown before the findings are judged, so the user can look at the request even when it is
    // then stopped.
    m_ui.showXml(testXmlFile());
    const TMessageError_Array_Tipi &f = package.findings;
    // With no findings the package goes straight on to the preview. With findings there are three
    // ways: a refusal shows the text and ends, an unattended run with mere warnings goes on by
    // itself, and otherwise the user decides.
    if (!f.isEmpty()) {
        if (!f.mesajGonderilebilir) {
            My_ShowMessage(f.text());
            return {};
        }
        // The declaration and broker-fee builders find warnings only: an
        // unattended run shows them in a box that closes itself and sends.
        const bool warningsOnly = package.kind == PackageKind::Declaration || package.kind == PackageKind::BrokerFee;
        if (warningsOnly && AutoBox::automatic()) {
            AutoBox::warning(f.text().trimmed());
        } else {
            // The dialog brings its own wording, while the plain question box needs the sentence
            // asking whether to send despite the errors appended to the findings.
            const bool goOn = package.prompt == FindingsPrompt::Dialog
                                  ? m_ui.confirmFindings(f.text())
                                  : Ports::dialogs().confirm(f.text()
                                                             + QStringLiteral("\r\nHatalara rağmen mesajı göndermek "
                                                                              "istiyormusunuz?"));
            if (!goOn)
                return {};
        }
    }
    // The conditions are tested from left to right, so the preview opens only when neither the
    // window's option nor the global automatic sending is on. Closing it without sending ends the
    // delivery before any service call, and nothing is journalled.
    if (!m_sendWithoutPreview && !DM1->Global_AutoSend && !m_ui.previewXml(testXmlFile()))
        return {};
    // Permission packages take their own path because they are journalled only when accepted and
    // may need a second relation.
    switch (package.kind) {
    case PackageKind::ImpExp:
    case PackageKind::Declaration:
    case PackageKind::BrokerFee: return sendMessages(package);
    case PackageKind::ImpExpPermission: return sendMessagesV2(package);
    }
    // Every listed kind has returned above; this only gives the function a result for a value
    // outside the enumeration.
    return {};
}

// The result tells whether an answer came, not whether it was favourable: a refusal also returns
// true, and the caller judges it from the answer. On false the answer must not be used.
bool OnlineSender::exchange(const StepPackage &package, JournalAnswer &answer)
{
    // The request check, the creation of the service client and the call share one try block, so a
    // failure in any of them is shown in the same way. Exceptions of other types than the three
    // caught here pass on to the caller.
    try {
        switch (package.kind) {
        case PackageKind::ImpExp:
        case PackageKind::ImpExpPermission:
            checkRequest<impexp::ImpExpInterface>(package);
            answer = impExpCall()(package.text);
            break;
        case PackageKind::Declaration:
            checkRequest<decl::TirelDeclWS>(package);
            answer = journalAnswer(*GetosTirelDeclWS()->callText(package.text));
            break;
        case PackageKind::BrokerFee:
            checkRequest<cbfee::TirelCBFeeWS>(package);
            answer = journalAnswer(*GetosTirelCBFeeWS()->callText(package.text));
            break;
        }
    } catch (const soap::SoapError &e) {
        // This box gives the cause; the caller then adds its own general failure text. A
        // declaration gets one more box in between, about the reply that is lacking.
        My_ShowMessage(e.text());
        if (package.kind == PackageKind::Declaration)
            My_ShowMessage(QStringLiteral("HVT tarafına gönderilen (DECL) beyanname paketi için HVT tarafından hiçbir "
                                          "bilgi dönülmedi! Lütfen HVT'yi konu hakkında uyarınız.\rCevap paketinin "
                                          "içeriği boş. Boş olamaz!"));
        return false;
    } catch (const DbError &e) {
        My_ShowMessage(QStringLiteral("Veritabanı hatası oluştu. Hata Mesajı : ") + e.text());
        return false;
    } catch (const ConfigError &e) {
        My_ShowMessage(QStringLiteral("Ayar hatası oluştu. Hata Mesajı : ") + e.text);
        return false;
    }
    if (package.kind == PackageKind::Declaration || package.kind == PackageKind::BrokerFee) {
        // The declaration and broker-fee services' errors in one box, when
        // the answer did not accept the package.
        if ((answer.result == u"ER" || answer.result.isEmpty()) && !answer.errors.isEmpty()) {
            // One line per error in the form "code - description". Two errors "E1"/"a" and
            // "E2"/"b" give "E1 - a" and "E2 - b", each followed by a carriage return.
            QString text;
            for (const JournalError &e : std::as_const(answer.errors))
                text += e.errorCode + QStringLiteral(" - ") + e.errorDescription + u'\r';
            if (text.trimmed() != u"OK")
                My_ShowMessage(text);
        }
        return true;
    }
    // The import/export interface shows a box for each error, whatever the result says, so an
    // answer with "OK" can still bring messages along.
    for (const JournalError &e : std::as_const(answer.errors))
        My_ShowMessage(e.errorCode + QStringLiteral("   ") + e.errorDescription);
    return true;
}

bool OnlineSender::journalExchange(const StepPackage &p, const JournalAnswer &answer)
{
    // The declaration and broker-fee writers keep a transaction of their own.
    const QString group = QStringLiteral("IMPEXP"), out = QStringLiteral("GIDEN"), decl = QStringLiteral("DECL");
    // The declaration and broker-fee writers are called directly, since wrapping them in journal()
    // would put a second transaction around their own. They get an empty string where the
    // import/export writer gets the job order.
    switch (p.kind) {
    case PackageKind::Declaration:
        return MesajKaydetCevapW(group, p.actionCode, p.requestId, p.processType, out, QString(), p.xml, answer, decl,
                                 p.preDeclarationId);
    case PackageKind::BrokerFee:
        return MesajKaydetCevap2(group, p.actionCode, p.requestId, p.processType, out, QString(), p.xml, answer, decl,
                                 p.preDeclarationId);
    case PackageKind::ImpExp:
    case PackageKind::ImpExpPermission: break;
    }
    return journal([&] {
        return MesajKaydetCevap(group, p.actionCode, p.requestId, p.processType, out, p.hvtJobOrderId, p.xml, answer, decl,
                                p.preDeclarationId);
    });
}

// Turns a false from the callback and a standard exception alike into false, without a message;
// telling the user is left to the caller.
bool OnlineSender::journal(const std::function<bool()> &write)
{
    // The rows of one exchange are written all or none; inside a caller's
    // transaction (a permission package) they join it.
    try {
        TransactionGuard tx(DM1->TovanDB);
        // Returning here skips the commit, so the rows this callback had already written are not
        // kept.
        if (!write())
            return false;
        tx.commit();
        return true;
    } catch (const std::exception &) {
        return false;
    }
}

QString OnlineSender::sendMessages(const StepPackage &p)
{
    const SendTexts texts = textsOf(p);
    JournalAnswer answer;
    // Without an answer there is nothing to journal, so this path ends before the writer.
    if (!exchange(p, answer)) {
        My_ShowMessage(texts.failure);
        return {};
    }
    // An empty result counts as accepted only when no errors came with it. Result "" with no
    // errors is accepted, "" with one error is refused, "ER" is refused, and "OK" is accepted even
    // with errors.
    const bool accepted = answer.result == u"OK" || (answer.result.isEmpty() && answer.errors.isEmpty());
    // Written before acceptance is acted on, so that a refused exchange leaves its journal rows
    // too.
    const bool written = journalExchange(p, answer);
    if (!written)
        My_ShowMessage(texts.journalFailure);
    if (!accepted) {
        m_ui.refreshMessages();
        My_ShowMessage(texts.failure);
        return {};
    }
    // The success box needs both acceptance and a journal entry. If only the journal failed, the
    // user has already seen that message.
    if (written) {
        m_ui.refreshMessages();
        Ports::dialogs().timedInformation(texts.success, 1000, QStringLiteral("Bilgi"));
    }
    // The service has accepted the package, so the builder is told "OK" even when journalling
    // failed; an empty result would make it look unsent.
    return QStringLiteral("OK");
}

QString OnlineSender::sendMessagesV2(const StepPackage &p)
{
    JournalAnswer answer;
    QString outcome;
    if (exchange(p, answer) && (answer.result == u"OK" || (answer.result.isEmpty() && answer.errors.isEmpty()))) {
        // Set before journalling because acceptance by the service decides the outcome, not the
        // writing of the rows.
        outcome = QStringLiteral("OK");
        // Lives outside the lambda and is captured by reference, so the id can be read after the
        // transaction to choose the message.
        int messageId = 0;
        journal([&] {
            messageId = MesajKaydetCevapId(QStringLiteral("IMPEXP"), p.actionCode, p.requestId, p.processType,
                                           QStringLiteral("GIDEN"), p.hvtJobOrderId, p.xml, answer, 0,
                                           QStringLiteral("DECL"), p.preDeclarationId);
            static const QStringList withInvoice = {QStringLiteral("PAP"), QStringLiteral("POK"), QStringLiteral("PRJ"),
                                                    QStringLiteral("PCN")};
            // The second write runs only when the first returned an id of at least 1, which it is
            // handed in place of the 0 used above. Its own result replaces messageId, so if it
            // returns 0 the lambda gives false and the first row is not committed either.
            if (messageId >= 1 && withInvoice.contains(p.actionCode))
                messageId = MesajKaydetCevapId(QStringLiteral("IMPEXP"), p.actionCode, p.requestId, p.processType,
                                               QStringLiteral("GIDEN"), p.hvtJobOrderId, p.xml, answer, messageId,
                                               QStringLiteral("INV"), p.invoiceId);
            return messageId >= 1;
        });
        if (messageId < 1)
            My_ShowMessage(QStringLiteral("HATA: Mesajınız <Mesaj> tablosuna yazılırken bir hata oluştu!"));
        else if (!p.acceptedText.isEmpty())
            My_ShowMessage(p.acceptedText);
        else
            Ports::dialogs().timedInformation(basariliGonderimMetni(p.hvtJobOrderId), 1000, QStringLiteral("Bilgi"));
    } else {
        My_ShowMessage(GonderilemediMetni);
    }
    // Reached on every outcome, so the list is read again after a refusal or a failed exchange as
    // well.
    m_ui.refreshMessages();
    return outcome;
}

// ---------------------------------------------------------------- offline

QString offlinePackageFile(const StepPackage &p)
{
    // Key "4711", number 2 and action code "PAP" give "qjv_4711_2_PAP.xml" behind AppPath. The
    // number keeps packages of one builder call apart when they share key and action code; a later
    // call with the same three values arrives at the same file name.
    return DM1->AppPath + QStringLiteral("qjv_") + p.fileKey + u'_' + QString::number(p.number) + u'_' + p.actionCode
           + QStringLiteral(".xml");
}

QString mailClientMissingText()
{
    // What DesktopMailClient::available() looks for.
    return QStringLiteral("HATA: ePosta gönderebilmeniz için bu bilgisayarda xdg-email programının kurulu ve mailto: "
                          "bağlantıları için bir ePosta programının ayarlı olması gerekir!\rLütfen bunları ayarladıktan "
                          "sonra tekrar deneyiniz.");
}

QString mailSentQuestion(const QString &userName)
{
    // The text explains what each button leads to by its name, so it has to stay in step with the
    // "TAMAM" and "VAZGEÇ" labels passed in finish().
    return QStringLiteral("Sayın ") + userName
           + QStringLiteral(",\r\rÇEVRİMDIŞI paketleriniz e-posta ile gönderilmek üzere hazırlandı.\r\r"
                            "Şu anda Microsoft Outlook'ta hazırlanmış e-posta göndermeye hazırdır.\r\r"
                            "Hazırlanmış olan e-Postayı Gönderdikten sonra TAMAM tuşuna başınız!!!\r"
                            "   eğer postayı göndermeden TAMAM tuşuna basarsanız, Gönderilmiş gibi işlem "
                            "yapılacaktır...\r\r"
                            "Eğer göndermekten vazgeçtiyseniz VAZGEÇ tuşuna basınız!!!\r"
                            "   eğer postayı gönderdikten sonra VAZGEÇ tuşuna basarsanız, Gönderilmemiş gibi işlem "
                            "yapılacaktır.");
}

QString offlineMailBody()
{
    // Builds twelve lines: the greeting, nine empty ones where the user can write, the closing
    // words and a last empty one. The join therefore ends the body with a line break.
    QStringList lines{QStringLiteral("Sayın İlgili,")};
    for (int i = 0; i < 9; ++i)
        lines << QString();
    lines << QStringLiteral("İyi çalışmalar dileriz.") << QString();
    return lines.join(QStringLiteral("\r\n"));
}

// Here too the window is held by reference and must still exist when finish() runs.
OfflineSender::OfflineSender(MessageUi &ui) : m_ui(ui) {}

QString OfflineSender::deliver(StepPackage &p)
{
    // Findings that only warn neither stop nor show: the package goes to its
    // file as it is. A package its builder refused stays home, as online.
    if (!p.findings.mesajGonderilebilir) {
        My_ShowMessage(p.findings.text());
        return {};
    }
    // Declaration and broker-fee packages were saved under their own name
    // when they were serialised.
    QString file = p.packageFile;
    // An empty name marks an import/export or permission package, whose file is first written
    // here. If that fails the package is not collected, so it is neither mailed nor journalled.
    if (file.isEmpty()) {
        file = offlinePackageFile(p);
        if (!IstekXmlKaydet(p.text, file)) {
            My_ShowMessage(QStringLiteral("HATA: Paket dosyası yazılamadı! ") + file);
            return {};
        }
    }
    // The entry copies what finish() needs, because the builder's package may be gone by then.
    TMessageOffLineType e;
    e.FileName = file;
    e.MessageType = p.messageType;
    e.AcctionCode = p.actionCode;
    e.webServiceReqId = p.requestId;
    e.processType = p.processType;
    e.HVTJobOrderID = p.hvtJobOrderId;
    // Journalling uses this copy of the text, not the file.
    e.MessageXML = p.xml;
    e.inv_pd_jo_ID = p.preDeclarationId;
    e.invID = p.invoiceId;
    e.kind = p.kind;
    // Only stored here and called later from journalAll(), so whatever the function refers to must
    // live until finish() is done.
    e.statusMarks = p.statusMarks;
    arrayOfMassageOffLine.append(e);
    return QStringLiteral("OK");
}

void OfflineSender::finish()
{
    // Also protects journalAll(), which reads the first entry without a check of its own.
    if (arrayOfMassageOffLine.isEmpty())
        return;
    MailClient &mail = Ports::mail();
    if (!mail.available()) {
        // The files stay for a later try; nothing is journalled.
        My_ShowMessage(mailClientMissingText());
        // The list is emptied on each way out of finish(), so that a later run with the same
        // sender does not mail or journal these packages again.
        arrayOfMassageOffLine.clear();
        return;
    }
    MailMessage m;
    m.to = DM1->STD_MAILTO;
    m.subject = DM1->STD_MAILSUBJECT;
    m.body = offlineMailBody();
    // A file that has disappeared since deliver() is left out of the attachments; its entry stays
    // in the list. std::as_const keeps the loop from detaching the shared Qt list.
    for (const TMessageOffLineType &e : std::as_const(arrayOfMassageOffLine))
        if (QFile::exists(e.FileName))
            m.attachments << e.FileName;
    if (!mail.send(m)) {
        // The mail program could not take the mail: the files stay.
        My_ShowMessage(QStringLiteral("HATA: ePosta programı başlatılamadı! Paket dosyaları program klasöründe "
                                      "bırakıldı."));
        arrayOfMassageOffLine.clear();
        return;
    }
    // The question names its buttons "TAMAM" and "VAZGEÇ".
    const bool sent = Ports::dialogs().confirmNamed(mailSentQuestion(DM1->KullaniciADI), QStringLiteral("Uyarı"),
                                                    Dialogs::Icon::Warning, QStringLiteral("TAMAM"),
                                                    QStringLiteral("VAZGEÇ"));
    if (sent)
        journalAll();
    // The files go whether the user confirmed or declined; only the two early returns above leave
    // them in place. The list must still be filled here, since it supplies the names.
    deleteFiles();
    if (sent)
        m_ui.refreshMessages();
    arrayOfMassageOffLine.clear();
}

void OfflineSender::deleteFiles() const
{
    for (const TMessageOffLineType &e : arrayOfMassageOffLine)
        if (QFile::exists(e.FileName))
            QFile::remove(e.FileName);
}

void OfflineSender::journalAll()
{
    const QString group = QStringLiteral("IMPEXP"), out = QStringLiteral("GIDEN"), decl = QStringLiteral("DECL"),
                  ok = QStringLiteral("OK");
    // The first package's kind chooses the branch and the closing message for the whole list, so
    // one run is expected to hold packages of one builder kind.
    const PackageKind kind = arrayOfMassageOffLine.first().kind;
    if (kind == PackageKind::Declaration || kind == PackageKind::BrokerFee) {
        // Their writers keep a transaction of their own, one per package.
        for (const TMessageOffLineType &e : std::as_const(arrayOfMassageOffLine)) {
            // The writer is chosen per entry, and a failure is reported per entry, so one package
            // that cannot be journalled does not keep the others from being written.
            const bool written =
                e.kind == PackageKind::Declaration
                    ? MesajKaydetEPostaW(group, e.AcctionCode, e.webServiceReqId, e.processType, out, QString(),
                                         e.MessageXML, ok, decl, e.inv_pd_jo_ID)
                    : MesajKaydetEPosta2(group, e.AcctionCode, e.webServiceReqId, e.processType, out, QString(),
                                         e.MessageXML, ok, decl, e.inv_pd_jo_ID);
            if (!written)
                My_ShowMessage(QStringLiteral("HATA: Mesajınız <Mesaj> tablosuna yazılamadı!"));
        }
        return;
    }
    // One transaction for all packages, committed after the last one
    // whatever the single results.
    int written = 0;
    // Declared outside the try block, like the counter, because the messages after the transaction
    // depend on both.
    int lastId = 0;
    try {
        TransactionGuard tx(DM1->TovanDB);
        for (const TMessageOffLineType &e : std::as_const(arrayOfMassageOffLine)) {
            if (e.kind == PackageKind::ImpExpPermission) {
                lastId = MesajKaydetEPostaId(group, e.AcctionCode, e.webServiceReqId, e.processType, out,
                                             e.HVTJobOrderID, e.MessageXML, ok, 0, decl, e.inv_pd_jo_ID);
                static const QStringList withInvoice = {QStringLiteral("PAP"), QStringLiteral("POK"),
                                                        QStringLiteral("PRJ")};
                // As in the online path, the invoice relation is written only after the first row
                // succeeded and is handed that row's id. If it fails, lastId drops below 1 and the
                // send marks are not set.
                if (lastId >= 1 && withInvoice.contains(e.AcctionCode))
                    lastId = MesajKaydetEPostaId(group, e.AcctionCode, e.webServiceReqId, e.processType, out,
                                                 e.HVTJobOrderID, e.MessageXML, ok, lastId, QStringLiteral("INV"),
                                                 e.invID);
                // The package's send marks go with its journal rows.
                if (lastId >= 1) {
                    ++written;
                    // Runs inside the open transaction and is optional. A standard exception from
                    // it leaves the loop before the commit, which affects the rows of all packages
                    // in the list, not just this one.
                    if (e.statusMarks)
                        e.statusMarks();
                }
            } else if (MesajKaydetEPosta(group, e.AcctionCode, e.webServiceReqId, e.processType, out, e.HVTJobOrderID,
                                         e.MessageXML, ok, decl, e.inv_pd_jo_ID)) {
                ++written;
            }
        }
        tx.commit();
    } catch (const std::exception &) {
        // Results counted before the exception were never committed. If the third package throws
        // after two were written, the count goes from 2 back to 0, so no success is announced.
        written = 0;
        lastId = 0;
    }
    if (kind == PackageKind::ImpExpPermission) {
        My_ShowMessage(lastId >= 1 ? QStringLiteral("Mesajınız başarılı bir şekilde gönderilmiştir.")
                                   : QStringLiteral("HATA: Mesajınız <Mesaj> tablosuna yazılırken bir hata oluştu!"));
    } else if (written == arrayOfMassageOffLine.size()) {
        My_ShowMessage(QString::number(written) + QStringLiteral(" adet Mesajınız başarılı bir şekilde <Mesaj> tablosuna "
                                                                 "yazıldı! ."));
    }
}
