#pragma once
// The one send path of the step messages. A step builder turns the records
// of a pre-declaration into packages (a request document, its text and its
// findings) and hands each finished package to a StepSender; the sender
// decides what becomes of it. Online, the findings are shown, the request is
// previewed, sent, its answer shown and the exchange journalled; offline
// (a sender of its own) the package is written to a file for the e-mail.
// Builders never call a service or a journal writer themselves; neither
// does the permission window, which sends its single row the same way.

#include "core/findings.h"
#include "core/journal.h"
#include "services/soap/soapobject.h"

#include <QDateTime>
#include <QString>
#include <functional>
#include <memory>

namespace impexp {
class ImpExpInterface;
}

// What the send path shows in the message window. The window implements it;
// tests script it.
class MessageUi {
public:
    virtual ~MessageUi() = default;
    // The findings dialog "Hata Mesajları": true when the user pressed "&Tamam".
    virtual bool confirmFindings(const QString &text) = 0;
    // The XML preview of a written request file: true when the user pressed "Gönder".
    virtual bool previewXml(const QString &file) = 0;
    // Shows a request file on the window's XML tab.
    virtual void showXml(const QString &file) = 0;
    // The first panel of the status bar.
    virtual void setStatus(const QString &text) = 0;
    virtual void setProgress(int value, int maximum) = 0;
    // While busy the send and close commands are disabled and the hourglass
    // shows; pending window events may then be processed.
    virtual void setBusy(bool busy) = 0;
    virtual void processEvents() {}
    // Re-reads the window's message list and its counts.
    virtual void refreshMessages() = 0;
};

// Marks the window busy for its lifetime, whatever way the scope is left.
class BusyScope {
public:
    explicit BusyScope(MessageUi &ui) : m_ui(ui) { m_ui.setBusy(true); }
    ~BusyScope() { m_ui.setBusy(false); }
    BusyScope(const BusyScope &) = delete;
    BusyScope &operator=(const BusyScope &) = delete;

private:
    MessageUi &m_ui;
};

// An information text of the message window: in the automatic mode a box
// that closes itself after 1000 ms, else the plain information box.
void My_ShowMessage(const QString &text);

// Which service a package goes to and how it is journalled.
enum class PackageKind {
    ImpExp,           // import/export interface; journalled also when refused (sendMessages)
    ImpExpPermission, // import/export interface, permission messages (sendMessagesV2)
    Declaration,      // declaration service: the declaration ("DC") or its cancellation ("DX")
    BrokerFee,        // broker-fee service
};

// How a package's findings are put to the user online.
enum class FindingsPrompt {
    Dialog,  // the findings dialog "Hata Mesajları"
    Question // an OK/Cancel box ending in "Hatalara rağmen mesajı göndermek istiyormusunuz?"
};

struct StepPackage {
    PackageKind kind = PackageKind::ImpExp;
    FindingsPrompt prompt = FindingsPrompt::Dialog;
    std::unique_ptr<soap::SoapObject> document;
    // The element name of the request in its text ("ImpExpInterface").
    QString rootName = QStringLiteral("ImpExpInterface");
    // Filled by serialise(): the request's text, as journalled, and the same
    // text in UTF-8, as saved to the files and posted.
    QString xml;
    QByteArray text;
    // Also saved here when set: the package file a declaration or broker-fee
    // request leaves in the program folder.
    QString packageFile;

    QString messageType; // the code the builder was handed ("ST", ...)
    QString actionCode;
    QString requestId;
    QString processType;
    QString hvtJobOrderId; // the request's job order; empty without one
    // Offline file names: the job-order id, or without one the first
    // invoice's GUID, and the package's number in its builder call.
    QString fileKey;
    int number = 0;
    int preDeclarationId = 0; // related "DECL"
    int invoiceId = 0;        // permission messages: related "INV"
    // Permission messages: the plain box after an accepted, journalled
    // package instead of the self-closing one of the job order.
    QString acceptedText;
    TMessageError_Array_Tipi findings;
    // The send marks the package leaves on its own rows (permission
    // packages); throws DbError when they cannot be written. Online the
    // builder writes them inside the package's transaction; offline they are
    // written with the journal, only after the user confirmed the mail.
    std::function<void()> statusMarks;
};

// Begins a package of the import/export interface: its kind, message type,
// action and process code, a new request id, its number and the
// pre-declaration it is journalled to; and its request with the same header
// (action code, request id, process type) and the broker code. The request
// is the package's document.
impexp::ImpExpInterface &beginImpExpPackage(StepPackage &package, PackageKind kind, const QString &messageType,
                                            const QString &actionCode, const QString &processType, int number,
                                            int preDeclarationId);

// A date of a request counts as given when it is later than 30.12.2000.
bool stepDateSet(const QDateTime &d);

// Writes the package's request text once and saves it as "test.xml" in the
// program folder (the file the preview and the XML tab show), and as its
// package file when it has one; the same bytes are posted.
void serialise(StepPackage &package);
// AppPath + "test.xml".
QString testXmlFile();

class StepSender {
public:
    virtual ~StepSender() = default;
    // Offers one finished package; "OK" when it went and was accepted (or
    // written, offline), empty otherwise.
    virtual QString deliver(StepPackage &package) = 0;
    // After a builder's last package (offline: the e-mail step).
    virtual void finish() {}
};

// Sends through the operating firm's services at once.
class OnlineSender : public StepSender {
public:
    // sendWithoutPreview: the window's "Mesajları Göstermeden Gönder".
    OnlineSender(MessageUi &ui, bool sendWithoutPreview);

    QString deliver(StepPackage &package) override;

    // One exchange of a request, journalled "DECL" to the pre-declaration,
    // also when the answer refused it; the import/export interface, the
    // declaration and the broker-fee service differ only in their call, how
    // the answer's errors are shown, their journal writer and their texts.
    QString sendMessages(const StepPackage &package);
    // The same for the permission messages: journalled only when accepted,
    // with a second relation "INV" for "PAP", "POK", "PRJ" and "PCN".
    QString sendMessagesV2(const StepPackage &package);

    // The call of the import/export interface with the request's text in
    // UTF-8; replaceable in tests. Throws soap::SoapError (or a settings
    // error) when no answer came.
    using ImpExpCall = std::function<JournalAnswer(const QByteArray &requestText)>;
    static void setImpExpCall(ImpExpCall call);
    // Calls the import/export interface through the call in place (the
    // redress and declaration-cancel answers send through it too).
    static JournalAnswer exchangeImpExp(const QByteArray &requestText);

private:
    // Calls the package's service; false when no answer came (the failure
    // was shown).
    bool exchange(const StepPackage &package, JournalAnswer &answer);
    // Journals one exchange; false when the rows could not be written.
    bool journalExchange(const StepPackage &package, const JournalAnswer &answer);
    // Runs the journal writes of one exchange all or none.
    bool journal(const std::function<bool()> &write);

    MessageUi &m_ui;
    bool m_sendWithoutPreview;
};

// "İş Emri No: <id> -> Mesajınız başarılı bir şekilde gönderilmiştir."
QString basariliGonderimMetni(const QString &hvtJobOrderId);

// One package written offline during a builder call.
struct TMessageOffLineType {
    QString FileName; // full path
    QString MessageType;
    QString AcctionCode;
    QString webServiceReqId;
    QString processType;
    QString HVTJobOrderID;
    QString MessageXML;
    int inv_pd_jo_ID = 0;
    int invID = 0;
    PackageKind kind = PackageKind::ImpExp;
    std::function<void()> statusMarks;
};

// AppPath + "qjv_<job order or invoice GUID>_<number>_<action code>.xml": the
// package file of an import, export, redress or permission package.
QString offlinePackageFile(const StepPackage &package);

// Writes every package to its file and, after the builder's last one, hands
// all files to one e-mail in the desktop's mail program. Only when the user
// confirms that the mail went are the packages journalled as accepted.
class OfflineSender : public StepSender {
public:
    explicit OfflineSender(MessageUi &ui);

    QString deliver(StepPackage &package) override;
    void finish() override;

    const QList<TMessageOffLineType> &packages() const { return arrayOfMassageOffLine; }

private:
    // Journals the collected packages; shows what the builder's kind shows.
    void journalAll();
    void deleteFiles() const;

    MessageUi &m_ui;
    QList<TMessageOffLineType> arrayOfMassageOffLine;
};

// The texts of the mail step.
QString mailClientMissingText();
QString mailSentQuestion(const QString &userName);
QString offlineMailBody();
