// The declaration, its cancellation and the broker-fee package taken by the
// message window's dispatcher and sent through its send path to fake
// declaration and broker-fee services: the requests, the journal, the
// package files, the texts shown, and what stops a package before it goes.

#include "messages/declarationstep.h"
#include "messages/dispatcher.h"
#include "tests/messages/declarationfixture.h"
#include "tests/messages/messagesfixture.h"

#include <QFile>
#include <QRegularExpression>
#include <QTest>

namespace {

const QByteArray DeclNs = "http://tirel.com.tr/Tirel/Declaration";
const QByteArray FeeNs = "http://tirel.com.tr/Tirel/CBFee";

// Builds a reply in which only the root element carries the prefix n and the children stay
// unprefixed. Names and texts are pasted in without escaping, so callers must pass none of the
// characters that XML reserves. With no errors given, the reply ends after the result element.
QByteArray answerOf(const QByteArray &ns, const QByteArray &root, const QByteArray &result,
                    const QList<QPair<QByteArray, QByteArray>> &errors = {})
{
    QByteArray body = "<n:" + root + " xmlns:n=\"" + ns + "\"><webServiceReqId>R1</webServiceReqId><result>" + result
                      + "</result>";
    // Each pair becomes its own errors element after the result, in the order given. The tests
    // rely on that order: E1 before E2 here becomes "E1 - BİR\rE2 - İKİ\r" in the box and "E1 E2"
    // in the journal line.
    for (const auto &e : errors)
        body += "<errors><errorCode>" + e.first + "</errorCode><errorDescription>" + e.second
                + "</errorDescription></errors>";
    return FakeSoapPeer::envelope(body + "</n:" + root + ">");
}
QByteArray declAnswer(const QByteArray &result, const QList<QPair<QByteArray, QByteArray>> &errors = {})
{
    return answerOf(DeclNs, "TirelDeclWS_Res", result, errors);
}
QByteArray feeAnswer(const QByteArray &result, const QList<QPair<QByteArray, QByteArray>> &errors = {})
{
    return answerOf(FeeNs, "TirelCBFeeWS_Res", result, errors);
}

// The request element of a recorded body (Envelope/Body/<request>).
QDomElement requestOf(const RecordedRequest &r)
{
    // The document is static so that the tree behind the returned element outlives the call. The
    // next call replaces it, so finish reading one request before asking for another.
    static QDomDocument doc;
    doc = QDomDocument();
    // The true switches on namespace processing; without it localName(), which the tests compare,
    // would be empty.
    doc.setContent(r.body, true);
    // Steps down by position, not by name: root, its first child element, then that one's first. A
    // header element placed before the body would therefore be followed instead of the request.
    return doc.documentElement().firstChildElement().firstChildElement();
}

// The declaration file and the broker's bill of a pre-declaration
// "VLQ-2024-000015", with the two services on a fake peer.
struct SendFixture : FeeFixture {
    ScriptedPorts ports;
    FakeSoapPeer peer;
    ScriptedMessageUi ui;

    SendFixture()
    {
        // The closing slash is needed because file names are appended directly, as with
        // Baglanti.ini below and the package names in the mail test.
        DM1->AppPath = f.dir.path() + u'/';
        // Online is the starting state, and press() picks its sender by this flag. A test that
        // wants the offline way must therefore change it after building the fixture.
        DM1->CalismaTipi = true;
        DM1->TestProd = 0;
        SabitleriYukle();
        // Both services live on the one peer and are told apart by path, /decl or /cbfee, which
        // the tests compare. The user and password written here come back in the Authorization
        // header as the Base64 form of "wsuser:wspass".
        f.db().execute(QStringLiteral("UPDATE VLQ_SABITLER SET WSA_DECLARATIONTEST = ?, WSA_CBFEETEST = ?, "
                                      "WEBSERVICEUSER = ?, WEBSERVICEPASSWORD = ?, DOVIZHESAPLAMAZORUNLU = 0"),
                       {peer.url(QStringLiteral("/decl")), peer.url(QStringLiteral("/cbfee")), QStringLiteral("wsuser"),
                        QStringLiteral("wspass")});
        // Loaded a second time because the first load ran before the peer's addresses and the
        // login were written to the table.
        SabitleriYukle();
        // Year 2024 and number 15 give the "2024-000015" part of the name seen in questions and
        // file names, the number padded to six digits. The invoice and receipt links set here are
        // the ones brokerFeeRefusals() sets back to 0 to provoke its questions.
        f.db().execute(QStringLiteral("UPDATE VLQ_PreDeclaration SET PreDeclarationYear = 2024, PreDeclarationNo = 15, "
                                      "PreDeclarationType = ?, TovanFaturaID = ?, TovanDekontID = ? "
                                      "WHERE PreDeclarationID = ?"),
                       {QStringLiteral("İTHALAT (IM)"), faturaId, dekontId, preDeclarationId});
        // SaticiNo reaches the broker-fee request as vendorNo, which brokerFee() compares with
        // 12345678.
        QFile ini(DM1->AppPath + QStringLiteral("Baglanti.ini"));
        if (ini.open(QIODevice::WriteOnly))
            ini.write("[CBFee]\r\nSaticiNo=12345678\r\n");
    }
    // Leaves the automatic mode off whatever a test did with it, since in that mode a run goes
    // without its question.
    ~SendFixture() { DM1->Global_AutoSend = false; }

    MessagePreDeclaration current()
    {
        // The query is closed and opened again so that it rereads the table. Tests change the row
        // by SQL after the fixture is built, for instance setting TovanDosyaID to 0, and a query
        // left open could still hold the old values.
        Dataset &q = DM1->query(QStringLiteral("AQVLQ_PreDeclaration"));
        q.close();
        q.open();
        q.locate(QStringLiteral("PreDeclarationID"), preDeclarationId);
        return MessagePreDeclaration::fromCurrentRow(q);
    }

    // One press of "Gönder" with the radio item chosen.
    void press(int importItem, bool withoutPreview = true)
    {
        // The sender is chosen at each press from the current CalismaTipi. The preview flag
        // reaches the online sender alone; offline it has no effect.
        std::unique_ptr<StepSender> sender;
        if (DM1->CalismaTipi)
            sender = std::make_unique<OnlineSender>(ui, withoutPreview);
        else
            sender = std::make_unique<OfflineSender>(ui);
        // The run holds plain pointers to the sender and the ui. The sender is owned by this
        // method, so the press must be finished with it before the method returns.
        StepRun run;
        run.pd = current();
        // These three codes are recognisable on purpose: the tests find P100 as plant in the head,
        // OG1 as operationCode and BU7 as businessCode in the fee documents.
        run.plant = QStringLiteral("P100");
        run.operationGroup = QStringLiteral("OG1");
        run.businessCode = QStringLiteral("BU7");
        run.ui = &ui;
        run.sender = sender.get();
        // No box is ticked, so just the radio item counts: 6 is the declaration, 7 the broker fee
        // and 8 the cancellation.
        StepSelection selection;
        selection.importItem = importItem;
        MessageDispatcher(StepCheckInput{}).press(selection, run);
    }

    // The texts of the boxes shown, without the questions asked.
    QStringList boxes() const
    {
        QStringList out;
        for (const ShownMessage &m : std::as_const(ports.dialogs->shown)) {
            // The two kinds of question differ: "confirm" is the step's own, asked before sending,
            // and "question" is the one about a missing invoice or receipt. Everything else, such
            // as the "timed" success text, is kept in the order shown.
            if (m.kind != u"confirm" && m.kind != u"question")
                out << m.text;
        }
        return out;
    }
    QString packageFile(const QString &processType) const
    {
        return declarationPackageFile(QStringLiteral("VLQ-2024-000015"), processType);
    }
    // "Status ActionCode/processType" of the journal rows, with their
    // relations and error rows.
    QStringList journal()
    {
        QStringList out;
        // The inner join decides what is listed: a message without a relation row would not appear
        // at all, and one with two relations would give two lines. Ordering by MessageID puts the
        // declaration ahead of the cancellation that was sent after it.
        f.db().forEach(QStringLiteral("SELECT M.MessageID, M.Status, M.ActionCode, M.processType, M.MessageType, "
                                      "M.InOut, R.RelationType, R.RelationRecordId FROM VLQ_Message M JOIN "
                                      "VLQ_MessageRelation R ON R.MessageID = M.MessageID ORDER BY M.MessageID"),
                       {}, [&](const QVariantList &r) {
                           // A refused declaration reads "10 DECL/DC IMPEXP GIDEN DECL:pd E1 E2".
                           // The record id is written as "pd" when it is the fixture's
                           // pre-declaration, so the expected lines need no generated id; a
                           // relation to another record would show its number and fail the
                           // comparison.
                           QString line = QStringLiteral("%1 %2/%3 %4 %5 %6:%7")
                                              .arg(r[1].toString(), r[2].toString(), r[3].toString(), r[4].toString(),
                                                   r[5].toString(), r[6].toString(),
                                                   r[7].toInt() == preDeclarationId ? QStringLiteral("pd")
                                                                                    : r[7].toString());
                           // The error codes are appended in the order their rows were written,
                           // which lets one line show both that they were stored and in what
                           // order.
                           f.db().forEach(QStringLiteral("SELECT errorCode FROM VLQ_MessageReturn WHERE MessageID = ? "
                                                         "ORDER BY MessageReturnID"),
                                          {r[0]}, [&](const QVariantList &e) { line += u' ' + e[0].toString(); });
                           out << line;
                       });
        return out;
    }
};

// A missing child gives a null element and so an empty text. A comparison with a non-empty value
// then fails in the ordinary way.
QString leaf(const QDomElement &parent, const QString &name)
{
    return parent.firstChildElement(name).text();
}

} // namespace

// Each test function, and each data row, builds a fresh SendFixture, so journal rows and recorded
// requests do not carry over. Replies and answers have to be queued before the press, because the
// whole path from question to journal runs inside that one call.
class TestDeclarationSend : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void declarationAndCancel();
    void offlineByMail_data();
    void offlineByMail();
    void brokerFee();
    void failures_data();
    void failures();
    void nothingSent_data();
    void nothingSent();
    void brokerFeeRefusals_data();
    void brokerFeeRefusals();
};

// The confirmed column is the answer to the second question, the one that follows the mail. The
// plain literals suit the QString columns because QTest stores a streamed const char pointer as a
// QString.
void TestDeclarationSend::offlineByMail_data()
{
    QTest::addColumn<int>("importItem");
    QTest::addColumn<QString>("file");
    QTest::addColumn<QString>("actionCode");
    QTest::addColumn<QString>("processType");
    QTest::addColumn<bool>("confirmed");
    QTest::newRow("declaration, OK") << 6 << "qjv_VLQ-2024-000015_DC.xml" << "DECL" << "DC" << true;
    QTest::newRow("cancellation, Cancel") << 8 << "qjv_VLQ-2024-000015_DX.xml" << "DECL" << "DX" << false;
    QTest::newRow("broker fee, OK") << 7 << "qjv_VLQ-2024-000015_CF.xml" << "CBFEE" << "CF" << true;
}

void TestDeclarationSend::offlineByMail()
{
    // The package file the step leaves is mailed instead of sent, and
    // journalled as accepted only after the user's OK.
    QFETCH(int, importItem);
    QFETCH(QString, file);
    QFETCH(QString, actionCode);
    QFETCH(QString, processType);
    QFETCH(bool, confirmed);
    SendFixture x;
    // Switched after the fixture is built, because its constructor sets the online mode.
    DM1->CalismaTipi = false;
    // The first answer lets the step go, the second says whether the mail was really sent off. The
    // second is declined in the cancellation row.
    x.ports.dialogs->answers << true << confirmed;
    x.press(importItem);
    // Set back before the checks: a failing QVERIFY or QCOMPARE returns from the function at once
    // and would skip a reset placed at the end.
    DM1->CalismaTipi = true;

    QVERIFY(x.peer.requests.isEmpty());
    // The mail goes out in both cases, since the user is asked after it. Declining holds back the
    // journal row, not the mail.
    QCOMPARE(x.ports.mail->sent.size(), 1);
    QCOMPARE(x.ports.mail->sent.first().attachments, QStringList{DM1->AppPath + file});
    // The package file is gone once it has been mailed, even when the user then declines. After an
    // online send it stays in the folder.
    QVERIFY(!QFile::exists(DM1->AppPath + file));
    const QString where = QStringLiteral("Status = 1 AND MessageType = 'IMPEXP' AND ActionCode = '%1' AND processType = '%2' "
                                         "AND InOut = 'GIDEN'")
                              .arg(actionCode, processType);
    // A declined confirmation leaves no row with status 1, and the next check shows that no
    // relation row is left either.
    QCOMPARE(x.f.db().scalar(QStringLiteral("SELECT COUNT(*) FROM VLQ_Message WHERE ") + where).toInt(), confirmed ? 1 : 0);
    QCOMPARE(x.f.db().scalar(QStringLiteral("SELECT COUNT(*) FROM VLQ_MessageRelation WHERE RelationType = 'DECL' AND "
                                            "RelationRecordId = ?"),
                             {x.preDeclarationId})
                 .toInt(),
             confirmed ? 1 : 0);
    // The window is refreshed along with the journal entry and not for a mail that was left
    // unconfirmed.
    QCOMPARE(x.ui.refreshes, confirmed ? 1 : 0);
}

void TestDeclarationSend::declarationAndCancel()
{
    SendFixture x;
    // Two replies for two presses; the peer hands them out as the requests arrive.
    x.peer.reply(declAnswer("OK"));
    x.peer.reply(declAnswer("OK"));
    // One answer for each press, as the preview is switched off and success brings no further
    // question.
    x.ports.dialogs->answers << true << true;
    x.press(6); // "Step - Beyanname"
    x.press(8); // "Step - Beyanname İptal"

    QCOMPARE(x.peer.requests.size(), 2);
    const RecordedRequest &dc = x.peer.requests.at(0);
    const RecordedRequest &dx = x.peer.requests.at(1);
    QCOMPARE(dc.path, QStringLiteral("/decl"));
    QCOMPARE(dc.header("Authorization"), "Basic " + QByteArray("wsuser:wspass").toBase64());
    const QDomElement request = requestOf(dc);
    QCOMPARE(request.localName(), QStringLiteral("TirelDeclWS"));
    QCOMPARE(leaf(request, "actionCode"), QStringLiteral("DECL"));
    QCOMPARE(leaf(request, "processType"), QStringLiteral("DC"));
    // The id cannot be known beforehand, so its shape is checked: exactly 32 digits or capitals A
    // to F, with no dashes or braces.
    QVERIFY(QRegularExpression(QStringLiteral("^[0-9A-F]{32}$")).match(leaf(request, "webServiceReqId")).hasMatch());
    QCOMPARE(leaf(request.firstChildElement("head"), "plant"), QStringLiteral("P100"));
    // The cancellation must carry the lines of the declaration too, not just a bare head. This
    // call replaces the document behind the request variable, which is not read again below.
    QCOMPARE(requestOf(dx).firstChildElement("head").firstChildElement("item").isNull(), false);

    // The cancellation is the same request with its own id and process type.
    auto normalised = [](const QByteArray &body) {
        QString text = QString::fromUtf8(body);
        text.replace(QRegularExpression(QStringLiteral("<webServiceReqId>[0-9A-F]{32}</webServiceReqId>")), QString());
        text.replace(QStringLiteral("<processType>DX</processType>"), QStringLiteral("<processType>DC</processType>"));
        return text;
    };
    // Guards the comparison that follows, which would also pass if the same bytes had simply been
    // sent twice.
    QVERIFY(dc.body != dx.body);
    QCOMPARE(normalised(dx.body), normalised(dc.body));

    // Only the questions and the texts differ.
    QCOMPARE(x.ports.dialogs->shown.at(0).text,
             QStringLiteral("VLQ-2024-000015/Step Beyanname: Declaration (Beyanname) paketini göndermek istiyor musunuz?"));
    // Index 2, because each press adds two entries: question, success box, question, success box.
    QCOMPARE(x.ports.dialogs->shown.at(2).text,
             QStringLiteral("VLQ-2024-000015/Step Beyanname İptal: Declaration Cancel (Beyanname İptal) paketini "
                            "göndermek istiyor musunuz?"));
    QCOMPARE(x.boxes(), (QStringList{QStringLiteral("STEP Beyanname mesajınız başarılı bir şekilde gönderilmiştir."),
                                     QStringLiteral("STEP Beyanname iptal mesajınız başarılı bir şekilde "
                                                    "gönderilmiştir.")}));
    QCOMPARE(x.ports.dialogs->shown.at(1).kind, QStringLiteral("timed"));
    QCOMPARE(x.ports.dialogs->shown.at(1).caption, QStringLiteral("Bilgi"));
    // The extra parentheses keep the macro from taking the comma between the two lines as the end
    // of an argument.
    QCOMPARE(x.journal(), (QStringList{"1 DECL/DC IMPEXP GIDEN DECL:pd", "1 DECL/DX IMPEXP GIDEN DECL:pd"}));
    QCOMPARE(x.ui.refreshes, 2);

    // Each package stays in the program folder under its process type, as sent.
    for (const QString &type : {QStringLiteral("DC"), QStringLiteral("DX")}) {
        QFile file(x.packageFile(type));
        QVERIFY2(file.open(QIODevice::ReadOnly), qPrintable(file.fileName()));
        // The process type is looked for inside the file as well as in its name, so a cancellation
        // that overwrote the DC file, or wrote the wrong type into its own, would be caught.
        QVERIFY(file.readAll().contains(QByteArray("<processType>" + type.toLatin1() + "</processType>")));
    }
    // The journal keeps the package as bare XML that begins with the request element, without the
    // SOAP envelope and without a prefix.
    const QString journalled =
        x.f.db().scalar(QStringLiteral("SELECT MessageXML FROM VLQ_Message WHERE processType = 'DC'")).toString();
    QVERIFY(journalled.startsWith(QStringLiteral("<TirelDeclWS>")));
}

void TestDeclarationSend::brokerFee()
{
    SendFixture x;
    x.peer.reply(feeAnswer("OK"));
    x.ports.dialogs->answers << true;
    x.press(7); // "Step - CBFee (Fatura)"

    QCOMPARE(x.ports.dialogs->shown.at(0).text,
             QStringLiteral("VLQ-2024-000015/Step CBFee: Hizmet Faturası paketini göndermek istiyor musunuz?"));
    QCOMPARE(x.peer.requests.size(), 1);
    QCOMPARE(x.peer.requests.at(0).path, QStringLiteral("/cbfee"));
    const QDomElement request = requestOf(x.peer.requests.at(0));
    QCOMPARE(request.localName(), QStringLiteral("TirelCBFeeWS"));
    QCOMPARE(leaf(request, "actionCode"), QStringLiteral("CBFEE"));
    QCOMPARE(leaf(request, "processType"), QStringLiteral("CF"));
    const QDomElement documents = request.firstChildElement("documents");
    // The vendor number comes from Baglanti.ini, while the next two values come from the run that
    // press() fills.
    QCOMPARE(leaf(documents, "vendorNo"), QStringLiteral("12345678"));
    QCOMPARE(leaf(documents, "operationCode"), QStringLiteral("OG1"));
    QCOMPARE(leaf(documents, "businessCode"), QStringLiteral("BU7"));
    QCOMPARE(leaf(documents, "vendorDocNo"), QStringLiteral("ABC2024000000057"));
    QCOMPARE(x.boxes(), QStringList{QStringLiteral("STEP CBFee mesajınız başarılı bir şekilde gönderilmiştir.")});
    // The fee is journalled under its own action code, but its relation is of type DECL like that
    // of the declaration, because it belongs to the same pre-declaration.
    QCOMPARE(x.journal(), QStringList{"1 CBFEE/CF IMPEXP GIDEN DECL:pd"});
    QFile file(x.packageFile(QStringLiteral("CF")));
    QVERIFY(file.open(QIODevice::ReadOnly));
    // The element sought in the file is TirelCBFeeCF, not the TirelCBFeeWS that names the request
    // sent.
    QVERIFY(file.readAll().contains("<TirelCBFeeCF>"));
}

// The rows separate two outcomes. An answer that refuses is journalled with status 10 and its
// error codes, while a SOAP fault leaves no journal row. In both cases the box that says the
// sending failed comes last.
void TestDeclarationSend::failures_data()
{
    QTest::addColumn<int>("importItem");
    QTest::addColumn<int>("status");
    QTest::addColumn<QByteArray>("reply");
    QTest::addColumn<QStringList>("expectedBoxes");
    QTest::addColumn<QStringList>("expectedJournal");

    const QString declFailed = QStringLiteral("HATA: Beyanname bilgileriniz gönderilemedi!");
    const QString fault = QStringLiteral("SOAP hatası oluştu. Hata Mesajı : Sunucu meşgul");
    // The fault text has to be the same as the one at the end of the expected box above, since the
    // box repeats it.
    const QByteArray faultBody = FakeSoapPeer::fault("soap:Server", "Sunucu meşgul");
    // All errors of an answer share one box, each ended by a carriage return, and the general
    // failure text follows in a second box.
    QTest::newRow("declaration refused with errors")
        << 6 << 200 << declAnswer("ER", {{"E1", "BİR"}, {"E2", "İKİ"}})
        << QStringList{QStringLiteral("E1 - BİR\rE2 - İKİ\r"), declFailed}
        << QStringList{"10 DECL/DC IMPEXP GIDEN DECL:pd E1 E2"};
    QTest::newRow("cancellation refused")
        << 8 << 200 << declAnswer("ER", {{"E9", "YOK"}})
        << QStringList{QStringLiteral("E9 - YOK\r"), QStringLiteral("HATA: Beyanname iptal bilgileriniz gönderilemedi!")}
        << QStringList{"10 DECL/DX IMPEXP GIDEN DECL:pd E9"};
    // Accepted for the window, journalled with status 10.
    QTest::newRow("declaration with an empty result")
        << 6 << 200 << declAnswer("")
        << QStringList{QStringLiteral("STEP Beyanname mesajınız başarılı bir şekilde gönderilmiştir.")}
        << QStringList{"10 DECL/DC IMPEXP GIDEN DECL:pd"};
    // A fault gives the declaration three boxes: the fault itself, the complaint that the answer
    // is empty, and the failure. The broker fee row further down expects no complaint about the
    // empty answer, so it has two.
    QTest::newRow("declaration fault")
        << 6 << 500 << faultBody
        << QStringList{fault,
                       QStringLiteral("HVT tarafına gönderilen (DECL) beyanname paketi için HVT tarafından hiçbir bilgi "
                                      "dönülmedi! Lütfen HVT'yi konu hakkında uyarınız.\rCevap paketinin içeriği boş. "
                                      "Boş olamaz!"),
                       declFailed}
        << QStringList{};
    QTest::newRow("broker fee refused")
        << 7 << 200 << feeAnswer("ER", {{"F1", "EKSİK"}}) << QStringList{QStringLiteral("F1 - EKSİK\r"), declFailed}
        << QStringList{"10 CBFEE/CF IMPEXP GIDEN DECL:pd F1"};
    QTest::newRow("broker fee fault") << 7 << 500 << faultBody << QStringList{fault, declFailed} << QStringList{};
}

void TestDeclarationSend::failures()
{
    QFETCH(int, importItem);
    QFETCH(int, status);
    QFETCH(QByteArray, reply);
    QFETCH(QStringList, expectedBoxes);
    QFETCH(QStringList, expectedJournal);
    SendFixture x;
    x.peer.reply(reply, status);
    x.ports.dialogs->answers << true;
    x.press(importItem);
    // Exactly one request also means that a refusal or a fault is not followed by another attempt.
    QCOMPARE(x.peer.requests.size(), 1);
    QCOMPARE(x.boxes(), expectedBoxes);
    QCOMPARE(x.journal(), expectedJournal);
}

// The rows follow the order in which a package can be stopped: no linked file, question declined,
// data missing, preview declined. A package file is left behind in the preview rows alone.
void TestDeclarationSend::nothingSent_data()
{
    QTest::addColumn<int>("importItem");
    QTest::addColumn<QString>("change");
    QTest::addColumn<QList<bool>>("answers"); // the step's question, then the preview
    QTest::addColumn<QStringList>("expectedBoxes");
    QTest::addColumn<bool>("packageFileLeft");

    // Without a linked file not even the question is asked.
    QTest::newRow("declaration without a linked file")
        << 6 << "UPDATE VLQ_PreDeclaration SET TovanDosyaID = 0" << QList<bool>{} << QStringList{} << false;
    QTest::newRow("cancellation without a linked file")
        << 8 << "UPDATE VLQ_PreDeclaration SET TovanDosyaID = 0" << QList<bool>{} << QStringList{} << false;
    QTest::newRow("question declined") << 6 << "" << QList<bool>{false} << QStringList{} << false;
    // The link is still set here and the file it points to is gone, so the question is asked first
    // and the error comes after the yes.
    QTest::newRow("linked file missing")
        << 6 << "DELETE FROM DOSYALAR" << QList<bool>{true}
        << QStringList{"HATA: İlgili Tovan dosyası bulunamadı! Mesaj gönderilemez."} << false;
    QTest::newRow("declaration form missing")
        << 8 << "DELETE FROM BEYANNAME1" << QList<bool>{true}
        << QStringList{"HATA: Tovan beyanname önyüzü henüz oluşturulmamış! Lütfen önce Tovan üzerinden Beyanname ana "
                       "form dökümünüzü alıp daha sonra paketinizi gönderiniz."}
        << false;
    // The package was written before the preview and stays.
    QTest::newRow("preview declined") << 6 << "" << QList<bool>{true, false} << QStringList{} << true;
    QTest::newRow("broker fee preview declined") << 7 << "" << QList<bool>{true, false} << QStringList{} << true;
}

void TestDeclarationSend::nothingSent()
{
    QFETCH(int, importItem);
    QFETCH(QString, change);
    QFETCH(QList<bool>, answers);
    QFETCH(QStringList, expectedBoxes);
    QFETCH(bool, packageFileLeft);
    SendFixture x;
    // Runs after the fixture is complete; press() rereads the row, so the change is seen.
    if (!change.isEmpty())
        x.f.db().exec(change);
    // The first answer goes to the dialogs and whatever remains belongs to the preview. For {true,
    // false} the question gets true and the preview false; for {true} nothing remains.
    if (!answers.isEmpty())
        x.ports.dialogs->answers << answers.takeFirst();
    x.ui.previewAnswers = answers;
    // The preview is switched on only if an answer for it is left, which is why this test comes
    // after takeFirst().
    x.press(importItem, answers.isEmpty());
    QCOMPARE(x.peer.requests.size(), 0);
    QCOMPARE(x.boxes(), expectedBoxes);
    QCOMPARE(x.journal(), QStringList{});
    // An empty queue shows that the step's question was really asked in the rows that supply an
    // answer. Otherwise a step that stopped too early would pass unnoticed.
    QVERIFY(x.ports.dialogs->answers.isEmpty());
    const QString type = importItem == 7 ? QStringLiteral("CF") : importItem == 8 ? QStringLiteral("DX") : QStringLiteral("DC");
    QCOMPARE(QFile::exists(x.packageFile(type)), packageFileLeft);
    if (packageFileLeft)
        QCOMPARE(x.ui.previewsShown.size(), 1);
}

// A missing document does not stop the fee by itself; a no to its question does. The sent column
// is true just where both questions are answered yes.
void TestDeclarationSend::brokerFeeRefusals_data()
{
    QTest::addColumn<QString>("change");
    QTest::addColumn<QList<bool>>("answers"); // the invoice's question, then the receipt's
    QTest::addColumn<QStringList>("expectedQuestions");
    QTest::addColumn<QStringList>("expectedBoxes");
    QTest::addColumn<bool>("sent");

    const QString noInvoice =
        QStringLiteral("Bu beyanname için fatura bilgisi bulunamadı mesajı yine de göndermek istiyor musunuz?");
    const QString noReceipt =
        QStringLiteral("Bu beyanname için dekont bilgisi bulunamadı mesajı yine de göndermek istiyor musunuz?");
    const QString needReceipt = QStringLiteral("HATA: Bu mesajı gönderebilmeniz için dekontun kesilmiş olması gerekir!");
    const QString needInvoice =
        QStringLiteral("HATA: Bu mesajı gönderebilmeniz için hizmet faturasının kesilmiş olması gerekir!");
    QTest::newRow("no invoice, refused") << "UPDATE VLQ_PreDeclaration SET TovanFaturaID = 0" << QList<bool>{false}
                                         << QStringList{noInvoice} << QStringList{needInvoice} << false;
    QTest::newRow("no receipt, refused") << "UPDATE VLQ_PreDeclaration SET TovanDekontID = 0" << QList<bool>{false} << QStringList{noReceipt}
                                         << QStringList{needReceipt} << false;
    // Both questions are asked even after the first no, invoice before receipt. The refusals come
    // in the opposite order, receipt before invoice.
    QTest::newRow("neither, both refused")
        << "UPDATE VLQ_PreDeclaration SET TovanFaturaID = 0, TovanDekontID = 0" << QList<bool>{false, false}
        << QStringList{noInvoice, noReceipt} << QStringList{needReceipt, needInvoice} << false;
    // A yes for the invoice silences its refusal, yet the no for the receipt is enough to hold the
    // package back.
    QTest::newRow("neither, receipt refused")
        << "UPDATE VLQ_PreDeclaration SET TovanFaturaID = 0, TovanDekontID = 0" << QList<bool>{true, false}
        << QStringList{noInvoice, noReceipt} << QStringList{needReceipt} << false;
    QTest::newRow("neither, both accepted")
        << "UPDATE VLQ_PreDeclaration SET TovanFaturaID = 0, TovanDekontID = 0" << QList<bool>{true, true}
        << QStringList{noInvoice, noReceipt}
        << QStringList{QStringLiteral("STEP CBFee mesajınız başarılı bir şekilde gönderilmiştir.")} << true;
}

void TestDeclarationSend::brokerFeeRefusals()
{
    QFETCH(QString, change);
    QFETCH(QList<bool>, answers);
    QFETCH(QStringList, expectedQuestions);
    QFETCH(QStringList, expectedBoxes);
    QFETCH(bool, sent);
    SendFixture x;
    x.f.db().exec(change);
    // Queued for the refused rows too, so that a package sent by mistake gets a normal answer and
    // shows up in the boxes and the request count.
    x.peer.reply(feeAnswer("OK"));
    // The step's own question is answered yes first; the answers of the row follow for the invoice
    // and the receipt.
    x.ports.dialogs->answers << true;
    for (bool a : answers)
        x.ports.dialogs->answers << a;
    x.press(7);
    QStringList questions;
    for (const ShownMessage &m : std::as_const(x.ports.dialogs->shown)) {
        if (m.kind == u"question")
            questions << m.text;
    }
    QCOMPARE(questions, expectedQuestions);
    QCOMPARE(x.boxes(), expectedBoxes);
    QCOMPARE(x.peer.requests.size(), sent ? 1 : 0);
    if (sent) {
        const QDomElement documents = requestOf(x.peer.requests.at(0)).firstChildElement("documents");
        // This row has neither invoice nor receipt, so the currency and the amount in letters have
        // nothing to be read from and go out as TL and 0.
        QCOMPARE(leaf(documents, "vendorDocCurr"), QStringLiteral("TL"));
        QCOMPARE(leaf(documents, "totAmountInfLet"), QStringLiteral("0"));
    }
}

// No GUI application is created, so the code run here must not open real widgets; the dialogs and
// the ui are scripted.
QTEST_GUILESS_MAIN(TestDeclarationSend)
#include "tst_declarationsend.moc"
