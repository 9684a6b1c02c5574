// Offline packages: reading a package file in its encodings and the operating
// firm's own tags, the preview, and the replay through the own service
// against the fake peer.

#include "messages/cevrimdisipaket.h"
#include "messages/formCevrimdisiPaket.h"
#include "services/own/valdrestws.h"
#include "services/serviceclients.h"
#include "services/soap/istekxml.h"
#include "tests/support/fakesoappeer.h"
#include "tests/support/scriptedports.h"

#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTemporaryDir>
#include <QtTest>

using namespace CevrimdisiPaket;

namespace {

// Finds the golden file by its place beside the test source, so the test does not depend on the
// working directory. A file that cannot be opened gives an empty string, which callers must check.
// The text is trimmed, so a final line break in the file does not count in comparisons.
QString goldenText(const QString &name)
{
    // __FILE__ holds the path as the compiler was given it, which may be relative; it is then
    // resolved against the parent of the directory that holds the test program.
    QFileInfo source(QString::fromUtf8(__FILE__));
    if (source.isRelative())
        source = QFileInfo(QDir(QCoreApplication::applicationDirPath() + QStringLiteral("/..")), source.filePath());
    QFile f(source.dir().filePath(QStringLiteral("../services/golden/") + name));
    return f.open(QIODevice::ReadOnly) ? QString::fromUtf8(f.readAll()).trimmed() : QString();
}

// The shortest successful answer: result OK and no errors elements. Rows that use it expect the
// "Sonuç: OK" line.
const QByteArray OkAnswer = FakeSoapPeer::envelope(
    "<NS1:osImpExpInterfaceResponse xmlns:NS1=\"urn:ValdrestWSIntf-IValdrestWS\"><return>"
    "<webServiceReqId>R</webServiceReqId><result>OK</result></return></NS1:osImpExpInterfaceResponse>");

// Leaves the ImpExpInterface element open, so each row adds its own content and the closing tag.
const QString Head = QStringLiteral("<ImpExpInterface><actionCode>I</actionCode>"
                                    "<webServiceReqId>R1</webServiceReqId><cb>CB</cb>");
const QString OneInvoice = QStringLiteral("<invoice><invoiceNo>F1</invoiceNo><invGUID>G1</invGUID></invoice>");

// The request element the peer received.
QDomElement sentRequest(const RecordedRequest &r, QDomDocument &doc)
{
    // Namespace processing must be on, because replay() looks up the nil mark with attributeNS.
    // The tree belongs to the caller's doc, which has to stay alive while the returned element is
    // used.
    doc.setContent(r.body, true);
    // Walks Envelope, Body, operation and then its first argument. Each step takes the first child
    // element, so this holds only while nothing, such as a SOAP Header, comes before the Body.
    return doc.documentElement().firstChildElement().firstChildElement().firstChildElement();
}

} // namespace

// Most tests write a package into one temporary directory and then either read it for the preview
// or replay it through replayTo(), which points the own service's client at a FakeSoapPeer. The
// result is checked from both ends: the lines shown to the user and the requests the peer
// recorded. window() drives the form instead, with its dialogs and file choice answered by
// ScriptedPorts.
class TestCevrimdisiPaket : public QObject {
    Q_OBJECT
private slots:
    // QTest runs init() before each test function and each data row, so no row goes on without a
    // usable directory.
    void init() { QVERIFY(m_dir.isValid()); }
    void encodings_data();
    void encodings();
    void firmTagsAndWrapper();
    void preview_data();
    void preview();
    void replaysAsOwnDocument();
    void replay_data();
    void replay();
    void badFiles_data();
    void badFiles();
    void window();

private:
    // Rows share the default name, so each call replaces the package of the row before it. The
    // file is closed when the function returns, so the bytes can be read back through the returned
    // path at once.
    QString write(const QByteArray &bytes, const QString &name = QStringLiteral("paket.xml"))
    {
        const QString path = m_dir.filePath(name);
        QFile f(path);
        f.open(QIODevice::WriteOnly | QIODevice::Truncate);
        f.write(bytes);
        return path;
    }
    // Runs the replay against the peer and returns the result lines. The first function makes the
    // service client, the second gives the request id used when the package has none; its fixed
    // value lets a row of replay_data() compare the id that was sent.
    QStringList replayTo(FakeSoapPeer &peer, const QString &file)
    {
        ServiceSettings s;
        // The peer's address takes the place of the own service's address, so the call goes
        // through the real client code and over HTTP to the fake.
        s.STD_VALDRESTWSADRES = peer.url(QStringLiteral("/office"));
        return CevrimdisiPaket::replay(file, [s] { return GetIValdrestWS(s); },
                                       [] { return QStringLiteral("0123456789ABCDEF0123456789ABCDEF"); });
    }
    QTemporaryDir m_dir;
};

void TestCevrimdisiPaket::encodings_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<QString>("text");
    const QString turkish = QStringLiteral("ĞÜŞİÖÇğüşıöç");
    // The expected text has no BOM: the mark selects the encoding and must not show up as a
    // character.
    QTest::newRow("UTF-8 with BOM") << QByteArray("\xEF\xBB\xBF") + turkish.toUtf8() << turkish;
    QTest::newRow("UTF-8 without BOM") << turkish.toUtf8() << turkish;
    // The bytes are the valid UTF-8 pairs C5 9E, C4 B0 and C4 9E, that is Ş, İ and Ğ, so the
    // declaration is right and they must not be read as six single-byte characters.
    QTest::newRow("declared UTF-8, holds UTF-8")
        << QByteArray("<?xml version=\"1.0\" encoding=\"utf-8\"?>\xC5\x9E\xC4\xB0\xC4\x9E")
        << QStringLiteral("<?xml version=\"1.0\" encoding=\"utf-8\"?>ŞİĞ");
    // DE DD D0 cannot be UTF-8, since DE must be followed by a byte from 80 to BF. The content
    // therefore wins over the declaration, and code page 1254 gives Ş, İ and Ğ. The declaration
    // itself stays in the text unchanged.
    QTest::newRow("declared UTF-8, holds code page 1254")
        << QByteArray("<?xml version=\"1.0\" encoding=\"utf-8\"?><a>\xDE\xDD\xD0</a>")
        << QStringLiteral("<?xml version=\"1.0\" encoding=\"utf-8\"?><a>ŞİĞ</a>");
    // One byte per letter, with neither BOM nor declaration: only the invalid UTF-8 sequences tell
    // that this is code page 1254.
    QTest::newRow("code page 1254") << QByteArray("\xD0\xDC\xDE\xDD\xD6\xC7\xF0\xFC\xFE\xFD\xF6\xE7") << turkish;
    // Starts with the little-endian BOM; the loop then adds the low byte of each character before
    // the high one, so Ğ (U+011E) becomes 1E 01.
    QByteArray utf16("\xFF\xFE");
    for (QChar c : turkish)
        utf16 += char(c.unicode() & 0xFF), utf16 += char(c.unicode() >> 8);
    QTest::newRow("UTF-16 LE with BOM") << utf16 << turkish;
}

void TestCevrimdisiPaket::encodings()
{
    QFETCH(QByteArray, bytes);
    QFETCH(QString, text);
    QCOMPARE(decode(bytes), text);
}

void TestCevrimdisiPaket::firmTagsAndWrapper()
{
    // Holds the two renamings, ImpExpInterfaceCF with a prefix and partnersInv, and the service
    // wrapper on lines of its own. The indented line that names the wrapper again is there to show
    // what must be left alone.
    const QString text = QStringLiteral(
        "<soap:Body>\n<urn:osImpExpInterface xmlns:urn=\"u\">\n"
        "<nm:ImpExpInterfaceCF xmlns:nm=\"urn:firm\"><actionCode>I</actionCode>\n"
        "<invoice><partnersInv><partnerType>S</partnerType></partnersInv></invoice>\n"
        "  <urn:osImpExpInterface stays/>\n"
        "</nm:ImpExpInterfaceCF>\n</urn:osImpExpInterface>\n</soap:Body>");
    // The wrapper's opening and closing lines go together with their line breaks, while soap:Body
    // and the indented line remain. The root loses its prefix and its CF ending but keeps the
    // xmlns:nm attribute.
    QCOMPARE(prepare(text), QStringLiteral("<soap:Body>\n"
                                           "<ImpExpInterface xmlns:nm=\"urn:firm\"><actionCode>I</actionCode>\n"
                                           "<invoice><partners><partnerType>S</partnerType></partners></invoice>\n"
                                           "  <urn:osImpExpInterface stays/>\n"
                                           "</ImpExpInterface>\n</soap:Body>"));
    // The same tags once more, now through a file and read(): the partner is found in partners()
    // only if the renaming happens before the fields are filled.
    const QString file = write(QStringLiteral("<nm:ImpExpInterfaceCF xmlns:nm=\"urn:firm\">\n"
                                              "<invoice><partnersInv><partnerType>S</partnerType></partnersInv>"
                                              "</invoice>\n</nm:ImpExpInterfaceCF>")
                                   .toUtf8());
    QDomDocument doc;
    const auto root = read(file, doc);
    QCOMPARE(root.invoice()[0].partners()[0].partnerType(), QStringLiteral("S"));
}

void TestCevrimdisiPaket::preview_data()
{
    QTest::addColumn<QString>("xml");
    QTest::addColumn<QString>("caption");
    QTest::addColumn<QStringList>("lines");
    // Shared by three rows, so differences in their lines come from the action code and the
    // elements around the invoice. The two empty invoiceLine elements are what the count of 2
    // refers to.
    const QString invoice = QStringLiteral(
        "<invoice><invoiceNo>F1</invoiceNo><invoiceDate>20240105</invoiceDate><invGUID>G1</invGUID>"
        "<operationGroup>OG</operationGroup><totAmount>10.50</totAmount><grossAmount>12</grossAmount>"
        "<currency>EUR</currency><gWeight>5</gWeight><nWeight>4</nWeight>"
        "<invoiceLine/><invoiceLine/></invoice>");
    // Values appear as they stand in the file: 10.50 keeps its zero and 20240105 is not turned
    // into a date format. A "-" line closes the job order part and another closes the invoice.
    QTest::newRow("invoice")
        << QStringLiteral("<ImpExpInterface><actionCode>I</actionCode><webServiceReqId>R1</webServiceReqId>"
                          "<jobOrder><jobOrderId>J1</jobOrderId><jobOrderDate>20240101</jobOrderDate></jobOrder>") +
               invoice + u"</ImpExpInterface>"
        << "FATURA"
        << QStringList{"İş Emri No:J1", "İş Emri Tarihi:20240101", "-", "Fatura GUID: G1", "WebServiceReqId: R1",
                       "Fatura No:F1", "Fatura Tarihi: 20240105", "Operasyon Grubu: OG", "Fatura Mal Tutar: 10.50 EUR",
                       "Fatura Top.Tutar FOB: 12 EUR", "Brüt Ağırlık: 5", "Net Ağırlık : 4", "Kalem Sayısı: 2", "-"};
    // A request id of only a space and a tab counts as missing, so the preview announces that one
    // will be produced. For JU the invoice shrinks to its GUID, the id and the number of lines.
    QTest::newRow("job order without request id")
        << QStringLiteral("<ImpExpInterface><actionCode>JU</actionCode><webServiceReqId> \t</webServiceReqId>") +
               invoice + u"</ImpExpInterface>"
        << "İŞ EMRİ GÜNCELLEME"
        << QStringList{"Fatura GUID: G1", "WebServiceReqId: YOK -> Üretilecek",
                       "Bu Fatura İçin İş Emri Verilen Kalem Sayısı: 2", "-"};
    // Here the id element is absent altogether, with the same announcement as for a blank one. A
    // BWH preview has no line count.
    QTest::newRow("bonded warehouse") << QStringLiteral("<ImpExpInterface><actionCode>BWH</actionCode>") + invoice +
                                             u"</ImpExpInterface>"
                                      << "ANTREPO GİRİŞ BİLGİSİ"
                                      << QStringList{"Fatura GUID: G1", "WebServiceReqId: YOK -> Üretilecek", "-"};
    // Action codes are case-sensitive: "i" is not "I" and has no caption.
    QTest::newRow("lower-case code") << "<ImpExpInterface><actionCode>i</actionCode></ImpExpInterface>" << ""
                                     << QStringList{};
}

void TestCevrimdisiPaket::preview()
{
    QFETCH(QString, xml);
    QFETCH(QString, caption);
    QFETCH(QStringList, lines);
    QDomDocument doc;
    const auto root = read(write(xml.toUtf8()), doc);
    QCOMPARE(actionCaption(root.actionCode()), caption);
    // Without a caption the code is unknown and the row's lines column is not compared.
    if (!caption.isEmpty())
        QCOMPARE(previewLines(root), lines);
}

void TestCevrimdisiPaket::replaysAsOwnDocument()
{
    // The own service's golden document, every element once, as a package.
    const QString golden = goldenText(QStringLiteral("own_request.xml"));
    // goldenText() returns an empty string when the file cannot be opened; stopping here keeps
    // that apart from a failure of the replay.
    QVERIFY(!golden.isEmpty());
    // The golden document has a made-up text in every field, and an unknown action code would end
    // the replay before the call, as the "unknown code" row shows. So only this element is changed
    // to a known code.
    QString package = golden;
    package.replace(QStringLiteral("<actionCode>actionCode-1</actionCode>"), QStringLiteral("<actionCode>I</actionCode>"));
    const QString file = write(package.toUtf8());
    FakeSoapPeer peer;
    peer.reply(OkAnswer);
    const QStringList out = replayTo(peer, file);
    QCOMPARE(out, (QStringList{"Web servis çağırılıyor. İşlenen Paket: " + file, "Sonuç: OK",
                               "Paketiniz başarılı bir şekilde işlendi."}));
    // Reads the request the peer received back into the own type and writes it out again. Equality
    // with the package means that its elements survived reading, sending and reading again, in
    // content and order.
    QDomDocument doc;
    const QDomElement sent = sentRequest(peer.requests.at(0), doc);
    own::ImpExpInterface again;
    soap::readFields(again, sent);
    QCOMPARE(IstekXmlOlustur(again, QStringLiteral("ImpExpInterface")), package);
}

void TestCevrimdisiPaket::replay_data()
{
    QTest::addColumn<QString>("xml");
    QTest::addColumn<QByteArray>("answer"); // empty: no call expected
    QTest::addColumn<QStringList>("lines");  // "$FILE" stands for the file's name
    QTest::addColumn<QStringList>("sent");   // element paths of the request = text ("nil" for nil)

    // The three lines of a replay that was called and accepted, shared by the rows answered with
    // OkAnswer.
    const QStringList called{"Web servis çağırılıyor. İşlenen Paket: $FILE", "Sonuç: OK",
                             "Paketiniz başarılı bir şekilde işlendi."};
    // Shows how gaps in the package reach the service: a missing jobOrder or date is sent as nil,
    // company as an element without text, and addCosts not at all. A block marked nil in the file
    // is still sent with its children, here an empty paymentType and a nil paymentDate.
    QTest::newRow("missing block, empty list, nil child")
        << Head + "<invoice><invoiceNo>F1</invoiceNo><invGUID>G1</invGUID>"
                  "<paymentInformation xmlns:xsi=\"http://www.w3.org/2001/XMLSchema-instance\" xsi:nil=\"true\"/>"
                  "<invoiceLine><lineNo>1</lineNo></invoiceLine></invoice></ImpExpInterface>"
        << OkAnswer << called
        << QStringList{"jobOrder=nil", "invoice/incoterm=nil", "invoice/company=", "invoice/invoiceDate=nil",
                       "invoice/paymentInformation/paymentType=", "invoice/paymentInformation/paymentDate=nil",
                       "invoice/invoiceLine/lineNo=1", "invoice/invoiceLine/item=nil", "invoice/addCosts=absent"};
    // The compact date 20240131 is sent as midnight of that day in ISO form, and the missing id is
    // filled with the fixed one from replayTo().
    QTest::newRow("eight-digit date and no request id")
        << "<ImpExpInterface><actionCode>J</actionCode><jobOrder><jobOrderId>J1</jobOrderId>"
           "<jobOrderDate>20240131</jobOrderDate></jobOrder>" + OneInvoice + "</ImpExpInterface>"
        << OkAnswer << called
        << QStringList{"jobOrder/jobOrderDate=2024-01-31T00:00:00",
                       "webServiceReqId=0123456789ABCDEF0123456789ABCDEF"};
    // After the result and the failure line, each errors element gives one line of code and
    // description, in the order of the answer. The empty sent list leaves the request's content
    // unchecked, but the call itself is still counted.
    QTest::newRow("refused with two errors")
        << Head + OneInvoice + "</ImpExpInterface>"
        << FakeSoapPeer::envelope("<NS1:osImpExpInterfaceResponse xmlns:NS1=\"urn:ValdrestWSIntf-IValdrestWS\">"
                                  "<return><result>ER</result><errors><errorCode>E1</errorCode><errorDescription>"
                                  "Bir</errorDescription></errors><errors><errorCode>E2</errorCode>"
                                  "<errorDescription>İki</errorDescription></errors></return>"
                                  "</NS1:osImpExpInterfaceResponse>")
        << QStringList{"Web servis çağırılıyor. İşlenen Paket: $FILE", "Sonuç: ER",
                       "HATA: Paket işlenemedi. İşlem başarısız.", "HATA: E1 - Bir", "HATA: E2 - İki"}
        << QStringList{};
    // A date in another form is not guessed at. The line names the element and the value, and the
    // empty answer column makes replay() expect no request at all.
    QTest::newRow("day.month.year date stops before the call")
        << "<ImpExpInterface><actionCode>J</actionCode><jobOrder><jobOrderId>J1</jobOrderId>"
           "<jobOrderDate>31.01.2024</jobOrderDate></jobOrder>" + OneInvoice + "</ImpExpInterface>"
        << QByteArray()
        << QStringList{"HATA: 'jobOrderDate' öğesinin değeri tarih-saat olarak okunamadı: '31.01.2024'",
                       "Alan aktarmaları sırasında hata oluştu! Şemaya uyumsuz alan var. İŞLEM GERÇEKLEŞTİRİLEMEDİ."}
        << QStringList{};
    // Both bad values are reported in one run, so the user can correct them together. totAmount
    // comes first although numberOfPackages stands first in the file, so the order of the lines is
    // not that of the file. The comma in 1,5 is not accepted as a decimal point.
    QTest::newRow("failed conversions go on to the next element")
        << Head + "<invoice><numberOfPackages>x</numberOfPackages><totAmount>1,5</totAmount></invoice>"
                  "</ImpExpInterface>"
        << QByteArray()
        << QStringList{"HATA: 'totAmount' öğesinin değeri ondalık sayı olarak okunamadı: '1,5'",
                       "HATA: 'numberOfPackages' öğesinin değeri tamsayı olarak okunamadı: 'x'",
                       "Alan aktarmaları sırasında hata oluştu! Şemaya uyumsuz alan var. İŞLEM GERÇEKLEŞTİRİLEMEDİ."}
        << QStringList{};
    QTest::newRow("no invoice") << Head + "</ImpExpInterface>" << QByteArray()
                                << QStringList{"Paket okuma işlemi sırasında hata oluştu! İŞLEM GERÇEKLEŞTİRİLEMEDİ."}
                                << QStringList{};
    // A code without a caption gives the two lines on the invalid file and then the general
    // reading failure, without a call.
    QTest::newRow("unknown code")
        << "<ImpExpInterface><actionCode>i</actionCode>" + OneInvoice + "</ImpExpInterface>" << QByteArray()
        << QStringList{"HATA: Geçersiz dosya: $FILE",
                       "Yüklenmek istenen dosya \"Fatura\", \"Fatura Güncelleme\", \"İş Emri\" yada \"İş Emri "
                       "Güncelleme\" dosyası olmalıdır.",
                       "Paket okuma işlemi sırasında hata oluştu! İŞLEM GERÇEKLEŞTİRİLEMEDİ."}
        << QStringList{};
    // "down" is a signal to replay(), not an answer body. The star stands for the rest of the
    // network error's text, which the row leaves open.
    QTest::newRow("service down") << Head + OneInvoice + "</ImpExpInterface>" << QByteArray("down")
                                  << QStringList{"Web servis çağırılıyor. İşlenen Paket: $FILE", "HATA: *",
                                                 "Web servis çağırma işleminde hata oluştu! İŞLEM GERÇEKLEŞTİRİLEMEDİ. "
                                                 "(Network yada servis adresi hatası olabilir)"}
                                  << QStringList{};
}

void TestCevrimdisiPaket::replay()
{
    QFETCH(QString, xml);
    QFETCH(QByteArray, answer);
    QFETCH(QStringList, lines);
    QFETCH(QStringList, sent);

    const QByteArray bytes = xml.toUtf8();
    const QString file = write(bytes);
    FakeSoapPeer peer;
    // The 503 status makes the call fail at the HTTP level, unlike the ER row, where the service
    // answers and refuses.
    if (answer == "down")
        peer.reply("kapalı", 503);
    else if (!answer.isEmpty())
        peer.reply(answer);
    QStringList out = replayTo(peer, file);
    for (QString &l : lines)
        l.replace(QStringLiteral("$FILE"), file);
    // An expected line ending in a star matches by its beginning: "HATA: *" accepts whatever
    // starts with "HATA: ". A match is overwritten with the pattern, so the lists can be compared
    // whole below; without a match the line stays and the comparison fails.
    for (int i = 0; i < lines.size() && i < out.size(); ++i)
        if (lines[i].endsWith(u'*') && out[i].startsWith(lines[i].chopped(1)))
            out[i] = lines[i];
    QCOMPARE(out, lines);
    // One request for each row that has an answer, including the failing ones, so a refused or
    // failed package is not sent a second time.
    QCOMPARE(peer.requests.size(), answer.isEmpty() ? 0 : 1);

    // The file is never changed.
    QFile f(file);
    QVERIFY(f.open(QIODevice::ReadOnly));
    QCOMPARE(f.readAll(), bytes);

    // Must come before the access to the first request, since rows that stop before the call have
    // recorded none.
    if (sent.isEmpty())
        return;
    QDomDocument doc;
    const QDomElement request = sentRequest(peer.requests.at(0), doc);
    for (const QString &row : sent) {
        // Splits at the first equals sign only, so the expected text may itself contain one.
        const QStringList path = row.section(u'=', 0, 0).split(u'/');
        const QString want = row.section(u'=', 1);
        // Goes down one name at a time, taking the first child of that name. A missing step gives
        // a null element, and looking for children of that gives null again, so a broken path ends
        // as a null element.
        QDomElement e = request;
        for (const QString &step : path)
            e = e.firstChildElement(step);
        // Three kinds of expectation: "absent" wants no element, "nil" an element marked xsi:nil,
        // and anything else the element's text. An empty text is also what a nil element has, so a
        // row ending in "=" proves only that the element is there.
        if (want == u"absent")
            QVERIFY2(e.isNull(), qPrintable(row));
        else if (want == u"nil")
            QVERIFY2(!e.isNull() && e.attributeNS(soap::XsiNamespace, QStringLiteral("nil")) == u"true",
                     qPrintable(row));
        else
            QCOMPARE(e.isNull() ? QStringLiteral("<yok>") : e.text(), want);
    }
}

void TestCevrimdisiPaket::badFiles_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<qint64>("size"); // a file of this size when not 0
    QTest::addColumn<QString>("message");
    QTest::newRow("truncated") << QByteArray("<ImpExpInterface><actionCode>I</actionCode><invoice>") << qint64(0)
                               << "HATA: Belge okunamadı";
    QTest::newRow("not XML") << QByteArray("actionCode;I\n") << qint64(0) << "HATA: Belge okunamadı";
    // The entity b would expand to 100 characters. The expected message is about the DOCTYPE, so
    // the document is refused for having one, whatever its entities hold.
    QTest::newRow("entity expansion")
        << QByteArray("<?xml version=\"1.0\"?><!DOCTYPE ImpExpInterface [<!ENTITY a \"aaaaaaaaaa\">"
                      "<!ENTITY b \"&a;&a;&a;&a;&a;&a;&a;&a;&a;&a;\">]><ImpExpInterface><actionCode>&b;</actionCode>"
                      "</ImpExpInterface>")
        << qint64(0) << "HATA: Belge tipi tanımı (DOCTYPE)";
    QTest::newRow("100 MB") << QByteArray() << qint64(100) * 1024 * 1024 << "HATA: Dosya çok büyük";
    // Packages are one job order's invoices, far below the limit; a larger
    // file would take many times its size to read.
    QTest::newRow("just over 16 MB") << QByteArray() << qint64(16) * 1024 * 1024 + 1
                                     << "HATA: Dosya çok büyük (en çok 16 MB okunur; çevrimdışı paketler bu "
                                        "boyuta ulaşmaz): ";
    // Well-formed XML is not enough: the root has to be the package's element, and the message
    // names the one found.
    QTest::newRow("other root") << QByteArray("<Paket/>") << qint64(0) << "HATA: Belgenin kök öğesi 'Paket'";
}

void TestCevrimdisiPaket::badFiles()
{
    QFETCH(QByteArray, bytes);
    QFETCH(qint64, size);
    QFETCH(QString, message);
    const QString file = write(bytes);
    // Growing the empty file to its size needs no 100 MB buffer in the test.
    if (size) {
        QFile f(file);
        QVERIFY(f.resize(size));
    }
    FakeSoapPeer peer;
    const QStringList out = replayTo(peer, file);
    // One line only: neither the "Web servis çağırılıyor" line nor a general failure line goes
    // with it.
    QCOMPARE(out.size(), 1);
    QVERIFY2(out.at(0).startsWith(message), qPrintable(out.at(0)));
    QVERIFY(peer.requests.isEmpty());
    // The preview's reading fails the same way.
    QDomDocument doc;
    // read() throws where replay() turns the same failure into a line, so direct callers such as
    // preview code have to catch ReadModelError.
    QVERIFY_THROWS_EXCEPTION(ReadModelError, read(file, doc));
}

void TestCevrimdisiPaket::window()
{
    // Declared before the window, so the scripted dialogs and file choice are in place while it is
    // built and outlive it. Answers are queued before the click that uses them.
    ScriptedPorts ports;
    TfrmCevrimdisiPaket w;
    QCOMPARE(w.windowTitle(), QStringLiteral("Çevrimdışı Mesaj Paketi Yükleme"));

    // Nothing chosen: the replay asks nothing.
    w.BitBtn1Click();
    QVERIFY(ports.dialogs->shown.isEmpty());

    const QString good = write(QStringLiteral("<ImpExpInterface><actionCode>BWH</actionCode>%1</ImpExpInterface>")
                                   .arg(OneInvoice)
                                   .toUtf8(),
                               QStringLiteral("iyi.xml"));
    ports.files->answers.enqueue(good);
    w.Button1Click();
    QCOMPARE(w.EditYuklenecekDosya->text(), good);
    QCOMPARE(w.EditActionCode->text(), QStringLiteral("BWH"));
    QCOMPARE(w.EditActionCodeStr->text(), QStringLiteral("ANTREPO GİRİŞ BİLGİSİ"));
    QCOMPARE(w.Memo2->toPlainText(), QStringLiteral("Fatura GUID: G1\nWebServiceReqId: YOK -> Üretilecek\n-"));
    QVERIFY(w.WebBrowser1->toPlainText().contains(u"<actionCode>BWH</actionCode>"));

    // Declining the question replays nothing.
    ports.dialogs->answers.enqueue(false);
    w.BitBtn1Click();
    // The question shows the bare file name, while the edit field above holds the full path.
    QCOMPARE(ports.dialogs->shown.last().text,
             QStringLiteral("iyi.xml paketini yerel web servis üzerinden yüklemek istiyor musunuz?"));
    QVERIFY(w.Memo1->toPlainText().isEmpty());

    // An unknown code goes to the result list; the file is still shown.
    const QString odd = write("<ImpExpInterface><actionCode>X</actionCode></ImpExpInterface>", "tuhaf.xml");
    ports.files->answers.enqueue(odd);
    w.Button1Click();
    // The same lines as the replay gives for an invalid file, but placed in the result list
    // already when the file is chosen. The preview of the package before it is cleared.
    QCOMPARE(w.Memo1->toPlainText(), CevrimdisiPaket::invalidFileLines(odd).join(u'\n'));
    QVERIFY(w.Memo2->toPlainText().isEmpty());
    QVERIFY(!w.WebBrowser1->toPlainText().isEmpty());

    // A broken file: the error box, a blank pane, the result list kept.
    const QString broken = write("<ImpExpInterface><actionCode>I", "bozuk.xml");
    ports.files->answers.enqueue(broken);
    w.Button1Click();
    QCOMPARE(ports.dialogs->shown.last().kind, QStringLiteral("error"));
    QVERIFY(ports.dialogs->shown.last().text.startsWith(u"HATA: Belge okunamadı"));
    QVERIFY(w.WebBrowser1->toPlainText().isEmpty());
    // Memo1 still holds the lines of the odd package: a file that cannot be read reports through
    // the error box and leaves the list as it was.
    QCOMPARE(w.Memo1->toPlainText(), CevrimdisiPaket::invalidFileLines(odd).join(u'\n'));
}

// The form needs widgets, so the test runs under a full application object and not a guiless one.
QTEST_MAIN(TestCevrimdisiPaket)
#include "tst_cevrimdisipaket.moc"
