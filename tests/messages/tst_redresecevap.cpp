// The redress and declaration-cancel answers: what the stored request asks
// for, the confirmation, the approval and rejection packages, the answer
// against the fake peer (an accepted answer marks the request and journals
// the exchange, a refused one does neither), the messages to send again and
// the two windows.

#include "messages/formRedreseCevap.h"
#include "messages/redresecevap.h"
#include "services/impexp/impexpinterface.h"
#include "tests/messages/messagesfixture.h"

#include <QDomDocument>
#include <QFile>
#include <QLabel>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QTableWidget>
#include <QTest>

using RedreseCevap::Kind;

namespace {
// Walks by position, not by name: root, its first child element, then that one's first child. A
// header element ahead of Body would shift the path. A body that does not parse ends in a null
// element, because the parse result is not checked here.
QDomElement requestOf(const RecordedRequest &r)
{
    QDomDocument doc;
    doc.setContent(r.body, true);
    return doc.documentElement().firstChildElement().firstChildElement(); // Envelope/Body/ImpExpInterface
}

// Collects direct children only, in document order; a match nested deeper is not found. An empty
// list means the element is absent, so a caller that uses first() on the result needs at least one
// match.
QList<QDomElement> elements(const QDomElement &parent, const QString &name)
{
    QList<QDomElement> out;
    for (QDomElement e = parent.firstChildElement(name); !e.isNull(); e = e.nextSiblingElement(name))
        out << e;
    return out;
}

// The stored request of a redress: the job order keeps the invoices named.
QString redressRequest(const QStringList &keptGuids)
{
    // The invoices listed are the ones that stay, so what is asked to be removed is the job
    // order's other invoices. With the sample data, keeping G-B alone asks for G-A, G-C and G-D.
    // An empty list asks for them all.
    QString xml = QStringLiteral("<ImpExpInterface><actionCode>RD</actionCode><jobOrder><jobOrderId>J1</jobOrderId>"
                                 "<jobOrderComments>Fatura çıkarılsın</jobOrderComments></jobOrder>");
    for (const QString &g : keptGuids)
        xml += QStringLiteral("<invoice><invGUID>%1</invGUID></invoice>").arg(g);
    return xml + QStringLiteral("</ImpExpInterface>");
}
} // namespace

// Qt Test runs the private slots as test functions and pairs each _data slot with the test of the
// same name; init() and cleanup() run around every test function and around every data row.
class TestRedreseCevap : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void init();
    void cleanup();
    void quotedNumbers_data();
    void quotedNumbers();
    void confirmation_data();
    void confirmation();
    void requestedInvoicesAndPreDeclarations();
    void packagesGroupInvoicesAndCarryRedressRegistrations();
    void acceptedAnswerMarksTheRequest_data();
    void acceptedAnswerMarksTheRequest();
    void declinedPreviewStillOffersTheOtherPackage();
    void declarationCancelAnswersByCancelledPreDeclarations();
    void messagesBeforeAndAfterTheAnswer();
    void windowsShowTheRequest();

private:
    // Job order J1: invoice A (lines 1, 2 in pre-declaration 1; line 1 taken
    // out), invoice B (line 1 in pre-declaration 2), invoice C (line 1 in no
    // pre-declaration, taken out on the job-order line), a deleted line.
    void sample();
    // Holds the database, the fake peer and the dialog recorder of one test run. The ids below are
    // valid only for this fixture and only after sample() has filled them.
    std::unique_ptr<MessagesFixture> f;
    int m_jo = 0, m_pd1 = 0, m_pd2 = 0, m_request = 0;
    QList<int> m_pdLines;
};

void TestRedreseCevap::init()
{
    f = std::make_unique<MessagesFixture>();
    // The same test object serves all tests and sample() appends to this list, so old ids would
    // otherwise stay in front and positions 0 to 2 would point into a destroyed fixture. The plain
    // ids need no reset, since sample() overwrites them.
    m_pdLines.clear();
}

void TestRedreseCevap::cleanup()
{
    // Destroys the fixture before the next init() builds its own. Left to the assignment in
    // init(), the new fixture would be constructed while the old one was still alive.
    f.reset();
}

void TestRedreseCevap::sample()
{
    m_jo = f->jobOrder(QStringLiteral("J1"), {{"processType", "EX"}, {"declJoComments", "iş emri notu"}});
    const int a = f->invoice(QStringLiteral("A"));
    const int b = f->invoice(QStringLiteral("B"));
    // The registration number of this file is what a cancel request quotes. Only pre-declaration 1
    // is linked to it, so 24EX1 can lead to that one alone.
    const int file = f->insert(QStringLiteral("DOSYALAR"), {{"TESCILNO", "24EX1"}});
    m_pd1 = f->preDeclaration(QStringLiteral("IHRACAT (EX)"), QStringLiteral("1000"), {{"PreDeclarationNo", 1}, {"TovanDosyaID", file}});
    // No file is linked here, so no quoted number finds this pre-declaration. The DCIleCikarildi
    // flag marks it as cancelled, which is what turns its line into an approval when a declaration
    // cancel is answered.
    m_pd2 = f->preDeclaration(QStringLiteral("IHRACAT (EX)"), QStringLiteral("1000"), {{"PreDeclarationNo", 2}, {"DCIleCikarildi", 1}});
    m_pdLines << f->pdLine(m_pd1, f->invoiceLine(a, 1), f->jobOrderLine(m_jo, 1, QStringLiteral("G-A")), 1,
                           {{"RedreseIleCikarildi", 1}});
    m_pdLines << f->pdLine(m_pd1, f->invoiceLine(a, 2), f->jobOrderLine(m_jo, 2, QStringLiteral("G-A")), 2);
    m_pdLines << f->pdLine(m_pd2, f->invoiceLine(b, 1), f->jobOrderLine(m_jo, 1, QStringLiteral("G-B")), 1);
    // No pdLine() call follows for this line, so the redress flag has to be read from the
    // job-order line itself.
    f->jobOrderLine(m_jo, 1, QStringLiteral("G-C"), {{"RedreseIleCikarildi", 1}});
    // A deleted line is left out of lines(), yet its invoice G-D still counts among the invoices
    // to remove.
    f->jobOrderLine(m_jo, 9, QStringLiteral("G-D"), {{"deleted", 1}});
    f->registration(m_pdLines[0], QStringLiteral("RD"));
    f->registration(m_pdLines[0], QStringLiteral("EX"));
    f->registration(m_pdLines[1], QStringLiteral("RD"), {{"registrationNumber", "R-2"}});
    // Tipi 0 is the redress kind and Tipi 1, used further down, the declaration cancel. Statu 0
    // means not answered yet, so answer() goes straight to its confirmation without first asking
    // about a repeat.
    m_request = f->insert(QStringLiteral("VLQ_Redrese"),
                          {{"JobOrderID", m_jo}, {"Tipi", 0}, {"Statu", 0}, {"RedreseXML", redressRequest({"G-B"})},
                           {"RedreseGelisZamani", QDateTime(QDate(2024, 3, 10), QTime(9, 0))}, {"RedreseComments", "Redrese"}});
}

void TestRedreseCevap::quotedNumbers_data()
{
    QTest::addColumn<QString>("comments");
    QTest::addColumn<QStringList>("numbers");
    // Only the text between a pair of quotes is taken; the words around the pairs are dropped and
    // the order of appearance is kept.
    QTest::newRow("two numbers") << "İptal: \"24EX1\" ve \"24EX2\"" << QStringList{"24EX1", "24EX2"};
    QTest::newRow("repeated") << "\"24EX1\" \"24EX1\"" << QStringList{"24EX1"};
    QTest::newRow("unmatched quote ends the scan") << "\"24EX1\" \"24EX2" << QStringList{"24EX1"};
    // The scan stops at the first pair with nothing in it, so 24EX1 is not found although its own
    // quotes are complete.
    QTest::newRow("empty pair ends the scan") << "\"\" \"24EX1\"" << QStringList{};
    QTest::newRow("no quotes") << "iptal edilsin" << QStringList{};
}

void TestRedreseCevap::quotedNumbers()
{
    QFETCH(QString, comments);
    QFETCH(QStringList, numbers);
    QCOMPARE(RedreseCevap::quotedNumbers(comments), numbers);
}

void TestRedreseCevap::confirmation_data()
{
    // Held as int and cast back to Kind in the test: 0 selects the redress wording, 1 the
    // declaration-cancel wording.
    QTest::addColumn<int>("kind");
    QTest::addColumn<int>("approvals");
    QTest::addColumn<int>("rejections");
    QTest::addColumn<QString>("text");
    // A count of zero drops its whole bracketed part. With both at zero only the frame of the
    // sentence is left, and the question is still a complete text.
    QTest::newRow("no lines") << 0 << 0 << 0 << "ONAY: gönderilecektir. Onaylıyor musunuz?";
    QTest::newRow("both") << 0 << 2 << 1
                          << "ONAY: (2 Adet iş emri satırı için redrese ONAY paketi) (1 Adet iş emri satırı için redrese "
                             "RET paketi) gönderilecektir. Onaylıyor musunuz?";
    QTest::newRow("cancel, rejections only")
        << 1 << 0 << 3 << "ONAY: (3 Adet iş emri satırı için DC - Beyanname İptal RET paketi) gönderilecektir. Onaylıyor musunuz?";
}

void TestRedreseCevap::confirmation()
{
    QFETCH(int, kind);
    QFETCH(int, approvals);
    QFETCH(int, rejections);
    QFETCH(QString, text);
    QCOMPARE(RedreseCevap::confirmation(Kind(kind), approvals, rejections), text);
}

void TestRedreseCevap::requestedInvoicesAndPreDeclarations()
{
    sample();
    // The result is the job order's invoices minus the kept ones. G-A stands on two job-order
    // lines but is listed once.
    const QStringList first = RedreseCevap::invoicesToRemove(f->db(), m_jo, redressRequest({"G-B"}));
    QCOMPARE(first, (QStringList{"G-A", "G-C", "G-D"}));
    // Three invoices are asked for but only G-A is on a pre-declaration, so one reference comes
    // back, and once only although two of its lines match.
    QCOMPARE(RedreseCevap::preDeclarations(f->db(), m_jo, Kind::Redress, first), QStringList{"VLQ-2024-000001"});
    QCOMPARE(RedreseCevap::documentComments(redressRequest({})), QStringLiteral("Fatura çıkarılsın"));
    // Every invoice kept: nothing requested.
    QVERIFY(RedreseCevap::invoicesToRemove(f->db(), m_jo, redressRequest({"G-A", "G-B", "G-C", "G-D"})).isEmpty());
    // Cancel: the pre-declarations whose file carries a requested number.
    QCOMPARE(RedreseCevap::preDeclarations(f->db(), m_jo, Kind::DeclarationCancel, {"24EX1"}), QStringList{"VLQ-2024-000001"});
    // With no number quoted nothing may match, not even pre-declaration 2, which has no linked
    // file and so no number of its own.
    QVERIFY(RedreseCevap::preDeclarations(f->db(), m_jo, Kind::DeclarationCancel, {}).isEmpty());

    const QList<RedreseCevap::Line> lines = RedreseCevap::lines(f->db(), m_jo, Kind::Redress);
    QCOMPARE(lines.size(), 4);
    QStringList shown;
    // Reduces each line to its invoice, its pre-declaration and a plus or minus for approval, so
    // that order, reference and decision are checked in one comparison.
    for (const RedreseCevap::Line &l : lines)
        shown << l.invGUID + u' ' + l.OnBeyannameStr() + u' ' + (RedreseCevap::approval(l, Kind::Redress) ? u'+' : u'-');
    // The plus follows the redress flag wherever it is stored: on the pre-declaration line for the
    // first A line, on the job-order line for C. C has no pre-declaration and shows a dash as its
    // reference.
    QCOMPARE(shown, (QStringList{"G-A VLQ-2024-000001 +", "G-A VLQ-2024-000001 -", "G-B VLQ-2024-000002 -", "G-C - +"}));
}

void TestRedreseCevap::packagesGroupInvoicesAndCarryRedressRegistrations()
{
    sample();
    QList<RedreseCevap::Line> lines = RedreseCevap::lines(f->db(), m_jo, Kind::Redress);
    // A, B and A again: the two A lines stay in one invoice element, C (no
    // pre-declaration line) has no registrations.
    const QList<RedreseCevap::Line> package = {lines[0], lines[2], lines[1], lines[3]};
    // The values are handed over directly instead of being read from the database; the third comes
    // out as processType and the fourth as jobOrderComments.
    RedreseCevap::JobOrder jo{m_jo, QStringLiteral("J1"), QStringLiteral("EX"), QStringLiteral("iş emri notu")};
    // The flag alone chooses between AP and RJ. build() does not filter by approval: this list
    // mixes approved and rejected lines and all four go in, so the caller has to split them first.
    const auto doc = RedreseCevap::build(f->db(), Kind::Redress, true, jo, package);
    QCOMPARE(doc->actionCode.value(), QStringLiteral("AP"));
    QCOMPARE(doc->webServiceReqId.value().size(), 32);
    QCOMPARE(doc->processType.value(), QStringLiteral("EX"));
    QCOMPARE(doc->jobOrder.value()->jobOrderComments.value(), QStringLiteral("iş emri notu"));
    QCOMPARE(doc->invoice.size(), 4); // A, B, A, C: a new element whenever the GUID changes
    QCOMPARE(doc->invoice[0].invoiceLine[0].registrationInfo.value().size(), 1);
    QCOMPARE(doc->invoice[0].invoiceLine[0].registrationInfo.value()[0].registrationNumber.value(), QStringLiteral("R-RD"));
    // B has no registration at all. The element must then be unspecified rather than an empty
    // list, so that it does not appear in the message.
    QVERIFY(!doc->invoice[1].invoiceLine[0].registrationInfo.specified());
    QCOMPARE(doc->invoice[2].invoiceLine[0].registrationInfo.value()[0].registrationNumber.value(), QStringLiteral("R-2"));
    QVERIFY(!doc->invoice[3].invoiceLine[0].registrationInfo.specified());
    // The sample created this line with number 1; the message carries it as 10.
    QCOMPARE(doc->invoice[3].invoiceLine[0].jobOrderLine.value(), 10);
    // In query order the two A lines share one element.
    const auto ordered = RedreseCevap::build(f->db(), Kind::Redress, false, jo, lines);
    QCOMPARE(ordered->actionCode.value(), QStringLiteral("RJ"));
    // A, A, B, C gives three elements, because a line joins the element before it when the GUID is
    // the same. Lines of one invoice must therefore be adjacent, which the query order ensures
    // here.
    QCOMPARE(ordered->invoice.size(), 3);
    QCOMPARE(ordered->invoice[0].invoiceLine.size(), 2);
}

// Three shapes count as accepted: the result OK, an empty result without errors, and an empty
// result whose first error code is OK. The last shows that an error entry does not by itself mean
// a refusal.
void TestRedreseCevap::acceptedAnswerMarksTheRequest_data()
{
    QTest::addColumn<QByteArray>("result");
    QTest::addColumn<QByteArray>("errorCode");
    QTest::addColumn<bool>("accepted");
    QTest::newRow("OK") << QByteArray("OK") << QByteArray() << true;
    QTest::newRow("empty without errors") << QByteArray() << QByteArray() << true;
    QTest::newRow("first error OK") << QByteArray() << QByteArray("OK") << true;
    QTest::newRow("refused") << QByteArray("ER") << QByteArray("E12") << false;
}

void TestRedreseCevap::acceptedAnswerMarksTheRequest()
{
    QFETCH(QByteArray, result);
    QFETCH(QByteArray, errorCode);
    QFETCH(bool, accepted);
    sample();
    // Fixes the time so that the stored answer time can be compared exactly, down to the second.
    f->fx->ports.clock->value = QDateTime(QDate(2024, 3, 20), QTime(14, 0, 5));
    QList<QPair<QByteArray, QByteArray>> errors;
    if (!errorCode.isEmpty())
        errors << qMakePair(errorCode, QByteArray("Hatalı satır"));
    // One reply for each package, both the same within a row, so either both packages are accepted
    // or both are refused.
    f->peer->reply(MessagesFixture::answer(result, errors));
    f->peer->reply(MessagesFixture::answer(result, errors));
    // One yes is enough: the sample's request is unanswered, so the confirmation is the only
    // question asked.
    f->dialogs().answers << true;
    RedreseCevap::JobOrder jo{m_jo, QStringLiteral("J1"), QStringLiteral("EX"), QString()};
    QStringList previewed;
    // The callback receives the file of each package before it is sent, and returning true lets
    // that package go. The return value of answer() counts accepted packages, not sent ones.
    const int sent = RedreseCevap::answer(f->db(), Kind::Redress, m_request, jo, [&](const QString &file) {
        previewed << file;
        return true;
    });
    QCOMPARE(previewed.size(), 2);
    // Two requests are expected in the refused row as well: a refusal of the approval package does
    // not hold back the rejection package.
    QCOMPARE(f->peer->requests.size(), 2);
    QCOMPARE(elements(requestOf(f->peer->requests[0]), QStringLiteral("actionCode")).first().text(), QStringLiteral("AP"));
    QCOMPARE(elements(requestOf(f->peer->requests[1]), QStringLiteral("actionCode")).first().text(), QStringLiteral("RJ"));
    QCOMPARE(sent, accepted ? 2 : 0);
    // The sample stores a single request, so the query needs no condition and its first row is the
    // one answered.
    QSqlQuery q = f->db().exec(QStringLiteral("SELECT Statu, OnayRetZamani, OnayRetKullanici FROM VLQ_Redrese"));
    QVERIFY(q.next());
    QCOMPARE(q.value(0).toInt() == 1, accepted);
    // The exchange is journalled against the job order, one relation for each accepted package:
    // two in the accepted rows, none in the refused row.
    QCOMPARE(f->count(QStringLiteral("VLQ_MessageRelation"),
                      QStringLiteral("RelationType = 'JO' AND RelationRecordId = %1").arg(m_jo)),
             accepted ? 2 : 0);
    // value() returns an empty message when fewer than two were shown, so a missing dialog fails
    // the comparison instead of reading past the list.
    const QString first = f->dialogs().shown.value(1).text; // after the confirmation
    if (accepted) {
        QCOMPARE(Database::parseDateTime(q.value(1)), QDateTime(QDate(2024, 3, 20), QTime(14, 0, 5)));
        QCOMPARE(q.value(2).toInt(), 7);
        QVERIFY(f->dialogs().texts().contains(
            QStringLiteral("STEP REDRESE Onay görenler mesajınız başarılı bir şekilde gönderilmiştir.")));
        // The rejection message comes last, which fixes the order of sending: approvals first,
        // then rejections.
        QCOMPARE(f->dialogs().texts().last(),
                 QStringLiteral("STEP REDRESE Ret görenler mesajınız başarılı bir şekilde gönderilmiştir."));
    } else {
        QCOMPARE(first, QStringLiteral("E12 - Hatalı satır\r"));
        QCOMPARE(f->dialogs().texts().last(), QStringLiteral("HATA: İş Emri redrese bilgileriniz gönderilemedi!"));
        // A refusal leaves the answer time null, so the request can be answered later without the
        // question about a repeat.
        QVERIFY(q.value(1).isNull());
    }
}

void TestRedreseCevap::declinedPreviewStillOffersTheOtherPackage()
{
    sample();
    // Marks the request as answered by hand, which makes answer() open with its question about
    // sending again.
    f->db().execute(QStringLiteral("UPDATE VLQ_Redrese SET Statu = 1"));
    // One reply covers the whole test: the cancelled call sends nothing, and in the second call
    // only one of the two packages passes its preview.
    f->peer->reply(MessagesFixture::answer("OK"));
    RedreseCevap::JobOrder jo{m_jo, QStringLiteral("J1"), QStringLiteral("EX"), QString()};
    // Already answered: the question first; Cancel ends the command.
    f->dialogs().answers << false;
    QCOMPARE(RedreseCevap::answer(f->db(), Kind::Redress, m_request, jo, [](const QString &) { return true; }), 0);
    QCOMPARE(f->dialogs().texts(),
             QStringList{"UYARI: Redrese cevabı önceden gönderilmiş! Tekrar göndermek istiyor musunuz?"});
    // The first yes agrees to send again, the second answers the confirmation.
    f->dialogs().answers << true << true;
    int previews = 0;
    // The first preview gives 1 == 2 and declines the approvals, the second gives 2 == 2 and lets
    // the rejections go. Declining therefore skips one package and does not end the command, and
    // the count returned is 1.
    QCOMPARE(RedreseCevap::answer(f->db(), Kind::Redress, m_request, jo, [&](const QString &) { return ++previews == 2; }), 1);
    QCOMPARE(f->peer->requests.size(), 1);
    QCOMPARE(elements(requestOf(f->peer->requests[0]), QStringLiteral("actionCode")).first().text(), QStringLiteral("RJ"));
}

void TestRedreseCevap::declarationCancelAnswersByCancelledPreDeclarations()
{
    sample();
    // A cancel request names its declarations as quoted numbers in the comments, so no RedreseXML
    // is stored. It belongs to the same job order as the sample's redress request.
    const int dc = f->insert(QStringLiteral("VLQ_Redrese"), {{"JobOrderID", m_jo}, {"Tipi", 1}, {"RedreseComments", "\"24EX1\""}});
    const QList<RedreseCevap::Line> lines = RedreseCevap::lines(f->db(), m_jo, Kind::DeclarationCancel);
    QCOMPARE(lines.size(), 3); // the line taken out by redress is not read
    int approvals = 0;
    for (const RedreseCevap::Line &l : lines)
        approvals += RedreseCevap::approval(l, Kind::DeclarationCancel) ? 1 : 0;
    QCOMPARE(approvals, 1); // pre-declaration 2 is cancelled
    // The first line is on pre-declaration 1, whose file has this registration number. Being
    // requested is separate from being approved: that pre-declaration is not cancelled, so its
    // line is answered with a rejection.
    QCOMPARE(RedreseCevap::requested(lines[0], Kind::DeclarationCancel, {"24EX1"}), true);
    // The approval package is accepted and the rejection package refused, the mixed case that the
    // accepted and refused rows above do not cover.
    f->peer->reply(MessagesFixture::answer("OK"));
    f->peer->reply(MessagesFixture::answer("ER", {{"E1", "Ret"}}));
    f->dialogs().answers << true;
    RedreseCevap::JobOrder jo{m_jo, QStringLiteral("J1"), QStringLiteral("EX"), QString()};
    QCOMPARE(RedreseCevap::answer(f->db(), Kind::DeclarationCancel, dc, jo, [](const QString &) { return true; }), 1);
    QCOMPARE(elements(requestOf(f->peer->requests[0]), QStringLiteral("actionCode")).first().text(), QStringLiteral("APC"));
    // The full list fixes both counts and order: three lines split into one approval and two
    // rejections, then the success of the first package, then the error line and the failure text
    // of the second.
    QCOMPARE(f->dialogs().texts(),
             (QStringList{"ONAY: (1 Adet iş emri satırı için DC - Beyanname İptal ONAY paketi) (2 Adet iş emri satırı için DC - "
                          "Beyanname İptal RET paketi) gönderilecektir. Onaylıyor musunuz?",
                          "STEP \"DC -Beyanname İptal\" Onay görenler mesajınız başarılı bir şekilde gönderilmiştir.",
                          "E1 - Ret\r", "HATA: DC - Beyanname iptal bilgileriniz gönderilemedi!"}));
    // One accepted package is enough to mark the request, even though the other was refused.
    QCOMPARE(f->db().scalar(QStringLiteral("SELECT Statu FROM VLQ_Redrese WHERE RedreseID = %1").arg(dc)).toInt(), 1);
    // The redress request of the same job order must stay unanswered, so the update has to go by
    // the request's own id and not by job order.
    QCOMPARE(f->db().scalar(QStringLiteral("SELECT Statu FROM VLQ_Redrese WHERE RedreseID = %1").arg(m_request)).toInt(), 0);
}

void TestRedreseCevap::messagesBeforeAndAfterTheAnswer()
{
    sample();
    // A message belongs to a pre-declaration only through its DECL relation, so both rows are
    // needed for it to be found.
    auto message = [&](int pd, const char *code, const QDateTime &at) {
        const int m = f->insert(QStringLiteral("VLQ_Message"), {{"ActionCode", code}, {"MessageTime", at}});
        f->insert(QStringLiteral("VLQ_MessageRelation"), {{"MessageID", m}, {"RelationType", "DECL"}, {"RelationRecordId", pd}});
    };
    message(m_pd1, "T", QDateTime(QDate(2024, 3, 1), QTime(9, 0)));
    message(m_pd1, "2", QDateTime(QDate(2024, 3, 2), QTime(9, 0)));
    message(m_pd1, "T", QDateTime(QDate(2024, 3, 3), QTime(9, 0)));
    message(m_pd2, "T", QDateTime(QDate(2024, 3, 25), QTime(9, 0)));
    const QList<RedreseCevap::Line> lines = RedreseCevap::lines(f->db(), m_jo, Kind::Redress);
    // With false the request counts as unanswered, so no dividing time applies and all messages
    // fall into the first list.
    const RedreseCevap::Resend open = RedreseCevap::messagesToResend(f->db(), lines, false, {});
    // Codes are joined in time order and a repeated code is kept, hence T,2,T. Pre-declaration 1
    // has two lines but gets one entry.
    QCOMPARE(open.before, (QStringList{"VLQ-2024-000001 = T,2,T", "VLQ-2024-000002 = T"}));
    QVERIFY(open.after.isEmpty());
    // The answer time is 700 ms later than the message with code 2, yet that message counts as
    // after the answer. The comparison works on whole seconds, and an equal second belongs to the
    // later list.
    const RedreseCevap::Resend answered =
        RedreseCevap::messagesToResend(f->db(), lines, true, QDateTime(QDate(2024, 3, 2), QTime(9, 0, 0, 700)));
    // Pre-declaration 2 has its only message on 25 March and so gets no entry at all here, rather
    // than one with an empty code list.
    QCOMPARE(answered.before, QStringList{"VLQ-2024-000001 = T"});
    QCOMPARE(answered.after, (QStringList{"VLQ-2024-000001 = 2,T", "VLQ-2024-000002 = T"}));
}

void TestRedreseCevap::windowsShowTheRequest()
{
    sample();
    // A second request, of the other kind, on the same job order. Each window must pick out its
    // own.
    f->insert(QStringLiteral("VLQ_Redrese"), {{"JobOrderID", m_jo}, {"Tipi", 1}, {"RedreseComments", "\"24EX1\""},
                                              {"RedreseGelisZamani", QDateTime(QDate(2024, 3, 11), QTime(9, 0))}});
    // The windows take their job order from the current row of this shared dataset. It is reopened
    // after the inserts so that the new row is in it, and locate() then makes J1 the current row
    // before a window is built.
    Dataset &jo = f->dm().query(QStringLiteral("AQVLQ_JobOrder"));
    jo.close();
    jo.setSql(QStringLiteral("SELECT * FROM VLQ_JobOrder"));
    jo.open();
    jo.locate(QStringLiteral("JobOrderID"), m_jo);
    {
        TfrmRedreseCevap w;
        QCOMPARE(w.windowTitle(), QStringLiteral("Redrese Cevap"));
        // Two requests are stored for the job order, but only the redress one may be listed.
        QCOMPARE(w.DBGrid2->rowCount(), 1);
        QCOMPARE(w.MemoComments->toPlainText(), QStringLiteral("Fatura çıkarılsın"));
        // The three invoices to remove, G-A, G-C and G-D, worked out from the stored request that
        // keeps G-B.
        QCOMPARE(w.StringGrid1->count(), 3);
        QCOMPARE(w.StringGrid2->item(0)->text(), QStringLiteral("VLQ-2024-000001"));
        QCOMPARE(w.DBGrid1->rowCount(), 4);
        // Column 4 shows here that the line was taken out; in the cancel window below the same
        // column holds the registration number.
        QCOMPARE(w.DBGrid1->item(0, 4)->text(), QStringLiteral("Evet"));
        QCOMPARE(w.lineColour(0), QColor(Qt::darkGreen)); // requested and taken out
        QCOMPARE(w.lineColour(1), QColor(Qt::red));       // requested, not yet
        QCOMPARE(w.lineColour(2), QColor(Qt::black));     // not requested
        // Building the window leaves the request's XML as a file in the application folder.
        QVERIFY(QFile::exists(f->fx->appPath() + QStringLiteral("redrese.xml")));
    }
    TfrmDcCevap w;
    QCOMPARE(w.windowTitle(), QStringLiteral("Beyanname İptal (DC) Cevap"));
    QCOMPARE(w.MemoComments->toPlainText(), QStringLiteral("\"24EX1\""));
    // The number appears without the quotes that surround it in the comments.
    QCOMPARE(w.StringGrid1->item(0)->text(), QStringLiteral("24EX1"));
    QCOMPARE(w.DBGrid1->rowCount(), 3);
    QCOMPARE(w.DBGrid1->item(0, 4)->text(), QStringLiteral("24EX1"));
    QCOMPARE(w.LabelUyari->text(), QStringLiteral("UYARI: Beyanname iptal cevaplandıktan sonra olumlu yada olumsuz ilgili "
                                                  "beyannamelerdeki belirtilen tüm mesajlar yeniden gönderilmelidir!"));
}

// Supplies main() with the application object that the widgets need. The moc file is included
// below because the Q_OBJECT class is defined in this source file and not in a header.
QTEST_MAIN(TestRedreseCevap)
#include "tst_redresecevap.moc"
