// Writing and reading the service documents: golden files of every document
// type, the edge cases of optional/required/nil/repeated elements, and the
// text forms of decimals and date-times.

#include "core/money.h"
#include "services/cbfee/tirelcbfeews.h"
#include "services/decl/tireldeclws.h"
#include "services/impexp/impexpinterface.h"
#include "services/serviceclients.h"
#include "services/own/valdrestws.h"
#include "services/soap/istekxml.h"
#include "services/soap/soaperror.h"
#include "services/soap/soapfault.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLocale>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>
#include <QTimeZone>
#include <functional>
#include <memory>

using namespace soap;

namespace {

// Finds the golden files from the path of this source file, so they are read, and rewritten on
// update, in the source tree and not beside the program. The relative branch needs the application
// object for applicationDirPath(), so call this only while the tests run.
QDir goldenDir()
{
    // A relative source path (a compiler cache may rewrite it so) is relative
    // to the build folder, the parent of the test's own folder.
    QFileInfo source(QString::fromUtf8(__FILE__));
    if (source.isRelative())
        source = QFileInfo(QDir(QCoreApplication::applicationDirPath() + QStringLiteral("/..")), source.filePath());
    return QDir(source.dir().filePath(QStringLiteral("golden")));
}

// The element text without the line breaks and indentation between elements.
QString compact(const QString &text)
{
    // Static, so the pattern is compiled once. It needs a line break between > and <, so an
    // element holding just blanks keeps them, while one holding just a line break would lose it.
    static const QRegularExpression between(QStringLiteral(">\\s*\\n\\s*<"));
    QString t = text;
    return t.replace(between, QStringLiteral("><")).trimmed();
}

// Parses the text and reads its root element into a new T. Malformed XML gives a null pointer, so
// callers check the pointer first; an error thrown by readFields passes through to the test.
template<class T>
std::unique_ptr<T> readBack(const QString &text)
{
    QDomDocument doc;
    // The second argument turns namespace processing on, so that a prefix such as xsi is resolved
    // to its URI in the parsed elements.
    if (!doc.setContent(text, true))
        return nullptr;
    auto object = std::make_unique<T>();
    // The root element is handed over whatever it is called; its tag name is not compared with the
    // type here.
    readFields(*object, doc.documentElement());
    return object;
}

// One document to write. The object is held by its base class because the cases come from several
// services, and the root name stands apart because one type can be written under different names.
// A null object means that no case has the name.
struct Case {
    std::unique_ptr<SoapObject> object;
    QString root;
};

// Builds the object for one row of edgeCases_data(), found by the row's name. Both places must
// spell the name alike: a row without a branch here fails in edgeCases() on the null object, and a
// branch without a row is not run at all.
Case buildCase(const QString &name)
{
    using namespace impexp;
    // An untouched request still writes its required cb, as an empty element. The optional
    // elements are left out.
    if (name == u"impexp never set")
        return {std::make_unique<ImpExpInterface>(), QStringLiteral("ImpExpInterface")};
    if (name == u"impexp head only") {
        auto r = std::make_unique<ImpExpInterface>();
        r->actionCode = QStringLiteral("PAP");
        r->webServiceReqId = QStringLiteral("0123456789ABCDEF0123456789ABCDEF");
        r->processType = QStringLiteral("IM");
        r->cb = QStringLiteral("CB01");
        return {std::move(r), QStringLiteral("ImpExpInterface")};
    }
    if (name == u"empty optional text, integer 0, empty invoice") {
        auto r = std::make_unique<ImpExpInterface>();
        // Assigning a null string counts as setting the optional text, so an empty actionCode
        // element is expected. Leaving the member alone would leave the element out.
        r->actionCode = QString();
        // The item is appended and left blank on purpose: its presence in the list alone must give
        // an empty invoice element.
        auto &inv = r->invoice.append();
        Q_UNUSED(inv);
        auto &inv2 = r->invoice.append();
        // Zero is a set value and must be written as 0, not taken for a missing number.
        inv2.numberOfPackages = 0;
        inv2.invoiceNo = QString();
        return {std::move(r), QStringLiteral("ImpExpInterface")};
    }
    if (name == u"partner without address is nil") {
        auto r = std::make_unique<ImpExpInterface>();
        auto jo = std::make_unique<jobOrder>();
        // append() returns a reference to the new item, so its field can be set in the same
        // statement. This partner gets no address, and the expected text has a nil partnerAddress
        // for it, although other unset members are left out.
        jo->partners.edit().append().partnerType = QStringLiteral("SH");
        r->jobOrder = std::move(jo);
        auto &inv = r->invoice.append();
        auto &p = inv.partners.edit().append();
        // The counterpart to the partner above: once an address object is there, it is written as
        // a normal element holding just its set field.
        p.partnerAddress = std::make_unique<partnerAddress2>();
        p.partnerAddress->addrCtry = QStringLiteral("DE");
        return {std::move(r), QStringLiteral("ImpExpInterface")};
    }
    if (name == u"renamed elements") {
        auto r = std::make_unique<ImpExpInterface>();
        auto &inv = r->invoice.append();
        auto &cost = inv.addCosts.edit().append();
        // The member names in this case end in an underscore that the elements do not have: type_,
        // unit_ and var_ must come out as type, unit and var.
        cost.type_ = QStringLiteral("FRT");
        cost.amount = SoapDecimal::fromNumber(10.5);
        inv.additionalFields.edit().append().type_ = QStringLiteral("K1");
        // invoice and invoiceLine are appended to directly, while lists such as addCosts go
        // through edit(), because those also keep whether they were set at all.
        auto &line = inv.invoiceLine.append();
        line.unit_ = QStringLiteral("KG");
        auto b = std::make_unique<bom>();
        b->var_ = QStringLiteral("V1");
        line.bom = std::move(b);
        line.additionalFields.edit().append().type_ = QStringLiteral("K2");
        return {std::move(r), QStringLiteral("ImpExpInterface")};
    }
    if (name == u"three items inline, empty set list gives nothing") {
        auto r = std::make_unique<ImpExpInterface>();
        auto &inv = r->invoice.append();
        // The three items must come out as three sibling documents elements in the order of
        // appending, with no element wrapped around them.
        for (const char *d : {"A", "B", "C"})
            inv.documents.edit().append().docNo = QString::fromLatin1(d);
        // Two ways to a list that is set but has no items: assigning an empty list here, and
        // calling edit() without appending on the next line. Neither may leave an element in the
        // text.
        inv.addCosts = OwnedList<addCosts>();
        inv.additionalFields.edit();
        return {std::move(r), QStringLiteral("ImpExpInterface")};
    }
    if (name == u"permission line") {
        auto r = std::make_unique<ImpExpInterface>();
        auto &line = r->invoice.append().invoiceLine.append();
        line.lineNo = 1;
        line.jobOrderLine = 7;
        line.permissionInformation.edit().append().permissionDocNo = QStringLiteral("P-1");
        return {std::move(r), QStringLiteral("ImpExpInterface")};
    }
    if (name == u"permissions after bom, before regimeSpecific") {
        auto r = std::make_unique<ImpExpInterface>();
        auto &line = r->invoice.append().invoiceLine.append();
        // setters called in another order than the elements stand
        line.regimeSpecific.edit().append().bwhCode = QStringLiteral("W1");
        // edit() is called twice on the same list. The second call must keep the item added by the
        // first, as the expected text holds both A1 and A2.
        line.permissionInformation.edit().append().applicationCode = QStringLiteral("A1");
        line.permissionInformation.edit().append().applicationCode = QStringLiteral("A2");
        // An object without set fields is still written, as an empty bom element, and it comes
        // before the permissions although it is set last.
        line.bom = std::make_unique<bom>();
        return {std::move(r), QStringLiteral("ImpExpInterface")};
    }
    if (name == u"Booleans false and integers 0") {
        auto r = std::make_unique<ImpExpInterface>();
        auto &line = r->invoice.append().invoiceLine.append();
        auto p = std::make_unique<processBasedFields3>();
        // Each field set here holds the default value of its type. All of them must be written,
        // since what counts is that they were set and not what they hold.
        p->bwhUnloadingPackQty = 0;
        p->generalBWH = false;
        p->damagedMaterial = false;
        p->lineFOCFlag = false;
        p->packSubjToHandling = 0;
        p->urgentFlag = false;
        p->removedLine = false;
        line.processBasedFields = std::move(p);
        // The second object sets a single text, which shows the other side: its unset flags and
        // counts stay out of the document.
        auto p2 = std::make_unique<processBasedFields3>();
        p2->bwhCode = QStringLiteral("W");
        r->invoice.append().invoiceLine.append().processBasedFields = std::move(p2);
        return {std::move(r), QStringLiteral("ImpExpInterface")};
    }
    if (name == u"unsafe characters are dropped") {
        auto r = std::make_unique<ImpExpInterface>();
        // The control characters 0x01 and 0x0B and the lone surrogate 0xD800 must vanish, which
        // leaves ABC. The tab and the Turkish and accented letters stay, and the four markup
        // characters become entities.
        r->cb = QStringLiteral("A") + QChar(0x01) + QStringLiteral("B") + QChar(0x0B) + QChar(0xD800)
            + QStringLiteral("C&<>\"é\tŞ");
        return {std::move(r), QStringLiteral("ImpExpInterface")};
    }
    if (name == u"own head only") {
        // The own service has a type of the same name with other rules: its unset jobOrder is
        // written as nil where the import/export request leaves it out.
        auto r = std::make_unique<own::ImpExpInterface>();
        r->actionCode = QStringLiteral("T");
        r->webServiceReqId = QStringLiteral("ID1");
        r->processType = QStringLiteral("EX");
        r->cb = QStringLiteral("CB01");
        return {std::move(r), QStringLiteral("ImpExpInterface")};
    }
    if (name == u"own never filled") {
        // With no field set, the own request still writes its head texts as empty elements and
        // jobOrder as nil. The empty invoice list gives no element.
        return {std::make_unique<own::ImpExpInterface>(), QStringLiteral("ImpExpInterface")};
    }
    if (name == u"own line without objects") {
        auto r = std::make_unique<own::ImpExpInterface>();
        r->jobOrder = std::make_unique<own::jobOrder>();
        auto &line = r->invoice.append().invoiceLine.append();
        // Zero has to appear as 0 here and not as nil, which is what the unset lineNo beside it
        // becomes.
        line.jobOrderLine = 0;
        // A decimal made from text keeps its digits as given, so 12.50 stays 12.50. One made from
        // a Money value loses its trailing zeros.
        line.amount = SoapDecimal::fromText(QStringLiteral("12.50"));
        line.unit_ = QStringLiteral("ADT");
        auto p = std::make_unique<own::processBasedFields2>();
        // This flag is set to false and written as false, while damagedMaterial is left unset and
        // comes out as nil. The two states must stay apart.
        p->generalBWH = false;
        p->bwhUnloadingPackQty = 0;
        line.processBasedFields = std::move(p);
        return {std::move(r), QStringLiteral("ImpExpInterface")};
    }
    if (name == u"declaration with cb and head only") {
        auto r = std::make_unique<decl::TirelDeclWS>();
        // The head has no fields set and must give an empty head element. cb is not set either and
        // is written empty all the same.
        r->head = std::make_unique<decl::head>();
        return {std::move(r), decl::DeclarationTextRoot};
    }
    if (name == u"declaration renamed elements and parties") {
        auto r = std::make_unique<decl::TirelDeclWS>();
        r->actionCode = QStringLiteral("DECL");
        r->processType = QStringLiteral("DX");
        r->cb = QStringLiteral("CB01");
        auto h = std::make_unique<decl::head>();
        // Each appended supplier becomes its own supplier element, side by side in the head.
        h->supplier.append().addrName = QStringLiteral("S1");
        h->supplier.append().addrName = QStringLiteral("S2");
        auto ct = std::make_unique<decl::custTrans>();
        auto inl = std::make_unique<decl::motInl>();
        inl->type_ = QStringLiteral("KAMYON");
        inl->country = QStringLiteral("052");
        ct->motInl = std::move(inl);
        auto brd = std::make_unique<decl::motBrd>();
        brd->type_ = QStringLiteral("GEMI");
        ct->motBrd = std::move(brd);
        h->custTrans = std::move(ct);
        auto g = std::make_unique<decl::guarantor>();
        g->addrTaxNr = QStringLiteral("123");
        h->guarantor = std::move(g);
        auto ex = std::make_unique<decl::export_>();
        ex->consignee = QStringLiteral("ALICI");
        h->export_ = std::move(ex);
        // These totals are set after the parties but stand before them in the expected text. The
        // order of the elements belongs to the type and does not follow the order of the
        // assignments.
        h->numberOfDeclForms = QStringLiteral("2");
        h->numberOfItems = 3;
        h->totalGrossWeight = SoapDecimal::fromNumber(1250.5);
        auto &it = h->item.append();
        it.type_ = QStringLiteral("TESCİLLİ");
        it.cylinder = 4;
        r->head = std::move(h);
        return {std::move(r), decl::DeclarationTextRoot};
    }
    if (name == u"declaration head totals in order") {
        // The part is written on its own, without the declaration around it. Its type is called
        // calc2, so the element name calc has to be given as the root.
        auto c = std::make_unique<decl::calc2>();
        // lists set before the leaves: the order is the element order
        c->duty.edit().append().dutyCode = QStringLiteral("40");
        for (const char *code : {"001", "002", "003"})
            c->overseasExp.edit().append().expCode = QString::fromLatin1(code);
        for (const char *code : {"010", "011"})
            c->inlandExp.edit().append().expCode = QString::fromLatin1(code);
        c->taxPaymentDesc = QStringLiteral("gümkart");
        // Raw money counts ten-thousandths: 12345600 / 10000 is 1234.56, and the text must stop
        // there without filling up to four decimals.
        c->ciFValueTL = SoapDecimal::fromMoney(Money::fromRaw(12345600));
        return {std::move(c), QStringLiteral("calc")};
    }
    if (name == u"declaration item lists in order") {
        auto it = std::make_unique<decl::item>();
        // The container is set first and stands last in the expected text, after duty and packing.
        it->container.edit().append().contNo = QStringLiteral("C1");
        it->packing = std::make_unique<decl::packing>();
        for (const char *t : {"1", "2", "3"})
            it->edi.edit().append().typeCode = QString::fromLatin1(t);
        // The two items each fill a different field. If an item were merged with its neighbour or
        // took over its values, the expected text would show it.
        it->prevDecl.edit().append().declItemNo = 1;
        it->prevDecl.edit().append().declNo = QStringLiteral("B2");
        auto c = std::make_unique<decl::calc>();
        // This member is a text, so its comma is written as it stands. The money value on the next
        // line is a decimal: 360000 / 10000 gives 36 without a decimal point.
        c->KKDF = QStringLiteral("12,5");
        c->Ndeductiblevat = SoapDecimal::fromMoney(Money::fromRaw(360000));
        it->calc = std::move(c);
        it->duty.edit().append().dutyTypeCode = QStringLiteral("40");
        it->hsCode = QStringLiteral("870323191000");
        return {std::move(it), QStringLiteral("item")};
    }
    if (name == u"value declaration boxes in order") {
        auto v = std::make_unique<decl::vdf>();
        v->field10a = 7;
        auto &vi = v->vdfItem.edit().append();
        // The boxes are set in falling order. The expected order is 13a, 16, 18, 17a, 19, so 18
        // comes before 17a: do not sort the fields by number.
        vi.field19 = QStringLiteral("19");
        vi.field18 = SoapDecimal::fromNumber(18);
        vi.field17a = SoapDecimal::fromNumber(17.5);
        vi.field16 = QStringLiteral("16");
        vi.field13a = QStringLiteral("13,5");
        v->vdfItem.edit().append().declItemNo = 2;
        return {std::move(v), QStringLiteral("vdf")};
    }
    if (name == u"broker-fee two documents") {
        auto r = std::make_unique<cbfee::TirelCBFeeWS>();
        r->actionCode = QStringLiteral("CBFEE");
        // The running number goes into trucksContainers, engagement and the expense type, so the
        // two documents differ and a mix-up between them would show.
        for (int n = 1; n <= 2; ++n) {
            auto &d = r->documents.append();
            d.calc = std::make_unique<cbfee::calc>();
            // edit() gives access to the object assigned on the line above, so the field is set in
            // place without building the object apart.
            d.calc.edit()->engagement = n;
            d.transport = std::make_unique<cbfee::transport>();
            d.insurance = std::make_unique<cbfee::insurance>();
            d.infLet.edit().append().paid = QStringLiteral("X");
            d.expense.append().expType = QStringLiteral("ÖZ-%1").arg(n);
            d.numberOfDecl = 0;
            d.trucksContainers = n;
        }
        return {std::move(r), cbfee::BrokerFeeTextRoot};
    }
    if (name == u"broker-fee style root name") {
        // The outer tag comes from the root name given to the writer. Here an import/export
        // request must appear under TirelCBFeeCF.
        auto r = std::make_unique<ImpExpInterface>();
        r->cb = QStringLiteral("X");
        return {std::move(r), QStringLiteral("TirelCBFeeCF")};
    }
    // An unknown name gives a Case with a null object, which edgeCases() reports as a failure
    // instead of reading through it.
    return {};
}

// A document with a required date-time, as the declaration documents have.
class Stamp : public SoapObject {
public:
    // Held directly and not as an optional, which makes the element required: without a value it
    // is written as nil instead of being left out.
    SoapDateTime at;
    QString note;
    // The fields are written in the order listed here, at before note, and the expected texts of
    // the stamp rows rely on it.
    SOAP_FIELDS(SOAP_FIELD(at, "at"), SOAP_FIELD(note, "note"))
};

} // namespace

// Qt Test runs the private slots in order of declaration. A slot ending in _data fills the rows
// for the slot of the same name, which then runs once per row. initTestCase() and
// cleanupTestCase() run once around them all, so the changed locale holds for every test between.
class TestSoapDocuments : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void initTestCase();
    void cleanupTestCase();
    void golden_data();
    void golden();
    void edgeCases_data();
    void edgeCases();
    void documentForSaving();
    void decimalFromNumber_data();
    void decimalFromNumber();
    void decimalRefusesNonNumbers();
    void decimalFromMoney_data();
    void decimalFromMoney();
    void invalidDateTimeIsNotSet_data();
    void invalidDateTimeIsNotSet();
    void textEscaping_data();
    void textEscaping();
    void carriageReturnRoundTrip_data();
    void carriageReturnRoundTrip();
    void dateTimeFromValue_data();
    void dateTimeFromValue();
    void dateTimeOmitZeroMilliseconds_data();
    void dateTimeOmitZeroMilliseconds();
    void dateTimeFromLocalValue();
    void readerKeepsUnsetOptionalsUnset();
    void readerRefusesBadInteger();

private:
    QLocale m_savedLocale;
    // Empty both when TZ was not set and when it was set to an empty text; cleanupTestCase()
    // unsets the variable in both cases.
    QByteArray m_savedTz;
};

void TestSoapDocuments::initTestCase()
{
    // A Turkish locale uses a decimal comma: nothing written may depend on it.
    m_savedLocale = QLocale();
    QLocale::setDefault(QLocale(QLocale::Turkish, QLocale::Turkey));
    // Kept because dateTimeFromLocalValue() changes TZ for the whole process.
    m_savedTz = qgetenv("TZ");
}

void TestSoapDocuments::cleanupTestCase()
{
    // Both the locale and TZ are state of the process, so they are put back here, after the last
    // test.
    QLocale::setDefault(m_savedLocale);
    if (m_savedTz.isEmpty())
        qunsetenv("TZ");
    else
        qputenv("TZ", m_savedTz);
}

void TestSoapDocuments::golden_data()
{
    // The file name is more than a path: golden() also picks the document type and the root name
    // by it, so a new row needs a branch there.
    QTest::addColumn<QString>("file");
    QTest::newRow("import/export request") << "impexp_request.xml";
    QTest::newRow("import/export answer") << "impexp_answer.xml";
    QTest::newRow("standard fault") << "standardfault.xml";
    QTest::newRow("own service request") << "own_request.xml";
    QTest::newRow("own service answer") << "own_answer.xml";
    QTest::newRow("declaration request") << "decl_request.xml";
    QTest::newRow("declaration answer") << "decl_answer.xml";
    QTest::newRow("broker-fee request") << "cbfee_request.xml";
    QTest::newRow("broker-fee answer") << "cbfee_answer.xml";
}

// Fills a document with sample values, writes it and compares the text with the stored file. Then
// it reads the text into a blank object of the same type and writes that again; the second text
// must equal the first.
void TestSoapDocuments::golden()
{
    QFETCH(QString, file);

    // Every element filled, every list with one item.
    std::unique_ptr<SoapObject> object;
    // A factory and not just an object, because the test needs two of the same type: one to fill
    // with samples and a blank one to read into.
    std::function<std::unique_ptr<SoapObject>()> fresh;
    QString root;
    if (file == u"impexp_request.xml") {
        fresh = [] { return std::make_unique<impexp::ImpExpInterface>(); };
        root = QStringLiteral("ImpExpInterface");
    } else if (file == u"impexp_answer.xml") {
        fresh = [] { return std::make_unique<impexp::ImpExpInterface_Res>(); };
        root = QStringLiteral("ImpExpInterface_Res");
    } else if (file == u"standardfault.xml") {
        fresh = [] { return std::make_unique<StandardFaultMessage>(); };
        root = QStringLiteral("StandardFaultMessage");
    } else if (file == u"own_request.xml") {
        fresh = [] { return std::make_unique<own::ImpExpInterface>(); };
        root = QStringLiteral("ImpExpInterface");
    } else if (file == u"own_answer.xml") {
        fresh = [] { return std::make_unique<own::ImpExpInterface_Res>(); };
        root = QStringLiteral("ImpExpInterface_Res");
    } else if (file == u"decl_request.xml") {
        fresh = [] { return std::make_unique<decl::TirelDeclWS>(); };
        root = decl::DeclarationTextRoot;
    } else if (file == u"decl_answer.xml") {
        fresh = [] { return std::make_unique<decl::TirelDeclWS_Res>(); };
        root = QStringLiteral("TirelDeclWS_Res");
    } else if (file == u"cbfee_request.xml") {
        fresh = [] { return std::make_unique<cbfee::TirelCBFeeWS>(); };
        root = cbfee::BrokerFeeTextRoot;
    } else {
        // This branch takes whatever file name is left. A new row without its own branch above
        // would be built as a broker-fee answer.
        fresh = [] { return std::make_unique<cbfee::TirelCBFeeWS_Res>(); };
        root = QStringLiteral("TirelCBFeeWS_Res");
    }
    object = fresh();
    SampleContext context;
    context.listSize = 1;
    // The sample values have to be the same on each run, since the text made from them is compared
    // with a file on disk.
    sampleFields(*object, context);
    const QString text = IstekXmlOlustur(*object, root);

    const QString path = goldenDir().filePath(file);
    // With the variable set, the file is first overwritten with the present output, so the
    // comparison below proves little and the changed file has to be looked at by hand. Only its
    // presence counts: a value of 0 updates the files as well.
    if (qEnvironmentVariableIsSet("VALDREST_UPDATE_GOLDEN")) {
        // The file object must end with this block. Its destructor writes out the buffered bytes
        // and closes the file before the same path is opened for reading below.
        QFile out(path);
        QVERIFY(out.open(QIODevice::WriteOnly | QIODevice::Truncate));
        out.write(text.toUtf8() + '\n');
    }
    QFile in(path);
    QVERIFY2(in.open(QIODevice::ReadOnly), qPrintable(path));
    // Trimming takes off the line feed added when the file was written. The file is not opened in
    // text mode, so line ends are compared as stored: a golden file saved with CR LF would not
    // match.
    QCOMPARE(text, QString::fromUtf8(in.readAll()).trimmed());

    // The reader reads every element back.
    QDomDocument doc;
    QVERIFY(doc.setContent(text, true));
    auto again = fresh();
    readFields(*again, doc.documentElement());
    // Comparing texts avoids comparing objects field by field. An element that the reader passed
    // over would be missing, empty or nil in the second text.
    QCOMPARE(IstekXmlOlustur(*again, root), text);
}

// Each row gives the expected text for the object that buildCase() makes under the same name. The
// texts are on one line because edgeCases() takes out the indentation before comparing.
void TestSoapDocuments::edgeCases_data()
{
    QTest::addColumn<QString>("expected");
    // Finishes an element whose start, such as <jobOrder, comes right before it. The xsi prefix is
    // declared again on each nil element and not once on the root.
    const QString nil = QStringLiteral(" xmlns:xsi=\"http://www.w3.org/2001/XMLSchema-instance\" xsi:nil=\"true\"/>");

    QTest::newRow("impexp never set") << "<ImpExpInterface><cb/></ImpExpInterface>";
    QTest::newRow("impexp head only")
        << "<ImpExpInterface><actionCode>PAP</actionCode><webServiceReqId>0123456789ABCDEF0123456789ABCDEF"
           "</webServiceReqId><processType>IM</processType><cb>CB01</cb></ImpExpInterface>";
    QTest::newRow("empty optional text, integer 0, empty invoice")
        << "<ImpExpInterface><actionCode/><cb/><invoice/>"
           "<invoice><invoiceNo/><numberOfPackages>0</numberOfPackages></invoice></ImpExpInterface>";
    QTest::newRow("partner without address is nil")
        << "<ImpExpInterface><cb/><jobOrder><partners><partnerType>SH</partnerType><partnerAddress" + nil
            + "</partners></jobOrder><invoice><partners><partnerAddress><addrCtry>DE</addrCtry></partnerAddress>"
              "</partners></invoice></ImpExpInterface>";
    // The two additionalFields lists belong to different levels: K1 to the invoice and K2 to its
    // line.
    QTest::newRow("renamed elements")
        << "<ImpExpInterface><cb/><invoice><addCosts><type>FRT</type><amount>10.5</amount></addCosts>"
           "<additionalFields><type>K1</type></additionalFields><invoiceLine><unit>KG</unit><bom><var>V1</var>"
           "</bom><additionalFields><type>K2</type></additionalFields></invoiceLine></invoice></ImpExpInterface>";
    QTest::newRow("three items inline, empty set list gives nothing")
        << "<ImpExpInterface><cb/><invoice><documents><docNo>A</docNo></documents><documents><docNo>B"
           "</docNo></documents><documents><docNo>C</docNo></documents></invoice></ImpExpInterface>";
    QTest::newRow("permission line")
        << "<ImpExpInterface><cb/><invoice><invoiceLine><lineNo>1</lineNo><jobOrderLine>7</jobOrderLine>"
           "<permissionInformation><permissionDocNo>P-1</permissionDocNo></permissionInformation></invoiceLine>"
           "</invoice></ImpExpInterface>";
    QTest::newRow("permissions after bom, before regimeSpecific")
        << "<ImpExpInterface><cb/><invoice><invoiceLine><bom/><permissionInformation><applicationCode>A1"
           "</applicationCode></permissionInformation><permissionInformation><applicationCode>A2</applicationCode>"
           "</permissionInformation><regimeSpecific><bwhCode>W1</bwhCode></regimeSpecific></invoiceLine>"
           "</invoice></ImpExpInterface>";
    QTest::newRow("Booleans false and integers 0")
        << "<ImpExpInterface><cb/><invoice><invoiceLine><processBasedFields>"
           "<bwhUnloadingPackQty>0</bwhUnloadingPackQty><generalBWH>false</generalBWH>"
           "<damagedMaterial>false</damagedMaterial><lineFOCFlag>false</lineFOCFlag>"
           "<packSubjToHandling>0</packSubjToHandling><urgentFlag>false</urgentFlag>"
           "<removedLine>false</removedLine></processBasedFields></invoiceLine></invoice>"
           "<invoice><invoiceLine><processBasedFields><bwhCode>W</bwhCode></processBasedFields></invoiceLine>"
           "</invoice></ImpExpInterface>";
    // The quotation mark is expected as an entity even in element text, while the tab stays a
    // plain character.
    QTest::newRow("unsafe characters are dropped")
        << "<ImpExpInterface><cb>ABC&amp;&lt;&gt;&quot;é\tŞ</cb></ImpExpInterface>";
    QTest::newRow("own head only")
        << "<ImpExpInterface><actionCode>T</actionCode><webServiceReqId>ID1</webServiceReqId>"
           "<processType>EX</processType><cb>CB01</cb><jobOrder" + nil + "</ImpExpInterface>";
    QTest::newRow("own never filled")
        << "<ImpExpInterface><actionCode/><webServiceReqId/><processType/>"
           "<cb/><jobOrder" + nil + "</ImpExpInterface>";
    // The full rule of the own document in one text: an unset text becomes an empty element, and
    // an unset number, date, flag or object becomes a nil element. A member added to one of these
    // types needs its place here as well.
    QTest::newRow("own line without objects")
        << "<ImpExpInterface><actionCode/><webServiceReqId/><processType/>"
           "<cb/><jobOrder><jobOrderId/><jobOrderDate" + nil
            + "<jobOrderCreator/><jobOrderComments/><processBasedFields" + nil
            + "</jobOrder><invoice><invoiceNo/><invoiceDate" + nil + "<invGUID/><customsDate"
            + nil + "<company/><plant/><operationGroup/><totAmount" + nil
            + "<grossAmount" + nil + "<discount" + nil + "<currency/><gWeight" + nil + "<nWeight" + nil
            + "<invCreator/><focFlag" + nil + "<manualInvoice" + nil + "<numberOfPackages" + nil
            + "<billOfLading/><houseBillofLading/><incoterm" + nil
            + "<paymentInformation" + nil + "<processBasedFields" + nil + "<invoiceLine><lineNo" + nil
            + "<jobOrderLine>0</jobOrderLine><amount>12.50</amount><amountCIF" + nil + "<nWeight" + nil + "<gWeight"
            + nil + "<quantity" + nil
            + "<unit>ADT</unit><cpcCode/><businessUnitCodeSent/>"
              "<businessUnitCodeReceived/><item" + nil + "<deliveryNote" + nil + "<order"
            + nil + "<bom" + nil + "<processBasedFields><proofOfExitDate" + nil + "<bwhCode/>"
            + "<bwhUnloadingDate" + nil + "<bwhUnloadingQty" + nil + "<bwhUnloadingPackQty>0</bwhUnloadingPackQty>"
            + "<generalBWH>false</generalBWH><damagedMaterial" + nil + "<bwhUnloadingComment/>"
            + "<taxReceiptDate" + nil + "<SAPSDDocument/><SAPBusProducer/>"
            + "<serialNumber/><palletLocation/><truckArrivalDate" + nil
            + "<lineFOCFlag" + nil + "<numberPlate/><urgentFlag" + nil + "<removedLine" + nil
            + "<countDiffJobOrder" + nil + "<surveillanceCertNo/><surveillanceCertDate" + nil
            + "</processBasedFields></invoiceLine></invoice></ImpExpInterface>";
    QTest::newRow("broker-fee style root name") << "<TirelCBFeeCF><cb>X</cb></TirelCBFeeCF>";
    QTest::newRow("declaration with cb and head only") << "<TirelDeclWS><cb/><head/></TirelDeclWS>";
    QTest::newRow("declaration renamed elements and parties")
        << "<TirelDeclWS><actionCode>DECL</actionCode><processType>DX</processType><cb>CB01</cb><head>"
           "<numberOfDeclForms>2</numberOfDeclForms><numberOfItems>3</numberOfItems>"
           "<totalGrossWeight>1250.5</totalGrossWeight>"
           "<supplier><addrName>S1</addrName></supplier><supplier><addrName>S2</addrName></supplier>"
           "<custTrans><motInl><type>KAMYON</type><country>052</country></motInl><motBrd><type>GEMI</type>"
           "</motBrd></custTrans><guarantor><addrTaxNr>123</addrTaxNr></guarantor>"
           "<export><consignee>ALICI</consignee></export>"
           "<item><type>TESCİLLİ</type><cylinder>4</cylinder></item></head></TirelDeclWS>";
    // The two leaves come first, then overseasExp, inlandExp and duty, although buildCase() sets
    // duty before all of them.
    QTest::newRow("declaration head totals in order")
        << "<calc><ciFValueTL>1234.56</ciFValueTL><taxPaymentDesc>gümkart</taxPaymentDesc>"
           "<overseasExp><expCode>001</expCode></overseasExp><overseasExp><expCode>002</expCode></overseasExp>"
           "<overseasExp><expCode>003</expCode></overseasExp><inlandExp><expCode>010</expCode></inlandExp>"
           "<inlandExp><expCode>011</expCode></inlandExp><duty><dutyCode>40</dutyCode></duty></calc>";
    QTest::newRow("declaration item lists in order")
        << "<item><hsCode>870323191000</hsCode><calc><KKDF>12,5</KKDF><Ndeductiblevat>36</Ndeductiblevat></calc>"
           "<prevDecl><declItemNo>1</declItemNo></prevDecl><prevDecl><declNo>B2</declNo></prevDecl>"
           "<edi><typeCode>1</typeCode></edi><edi><typeCode>2</typeCode></edi><edi><typeCode>3</typeCode></edi>"
           "<duty><dutyTypeCode>40</dutyTypeCode></duty><packing/><container><contNo>C1</contNo></container></item>";
    QTest::newRow("value declaration boxes in order")
        << "<vdf><field10a>7</field10a><vdfItem><field13a>13,5</field13a><field16>16</field16>"
           "<field18>18</field18><field17a>17.5</field17a><field19>19</field19></vdfItem>"
           "<vdfItem><declItemNo>2</declItemNo></vdfItem></vdf>";
    // Within each document the expected order runs from trucksContainers to calc, nearly the
    // reverse of the order in which buildCase() sets the fields.
    QTest::newRow("broker-fee two documents")
        << "<TirelCBFeeCF><actionCode>CBFEE</actionCode><cb/>"
           "<documents><trucksContainers>1</trucksContainers><numberOfDecl>0</numberOfDecl>"
           "<expense><expType>ÖZ-1</expType></expense><infLet><paid>X</paid></infLet><insurance/><transport/>"
           "<calc><engagement>1</engagement></calc></documents>"
           "<documents><trucksContainers>2</trucksContainers><numberOfDecl>0</numberOfDecl>"
           "<expense><expType>ÖZ-2</expType></expense><infLet><paid>X</paid></infLet><insurance/><transport/>"
           "<calc><engagement>2</engagement></calc></documents></TirelCBFeeCF>";
}

// Builds the object named by the current row, writes it and compares it with the expected text. It
// then checks that the writer's measuring run agrees on the length and that the text is
// well-formed.
void TestSoapDocuments::edgeCases()
{
    QFETCH(QString, expected);
    Case c = buildCase(QString::fromUtf8(QTest::currentDataTag()));
    QVERIFY(c.object);
    const QString text = IstekXmlOlustur(*c.object, c.root);
    // The indentation is taken out here, so this test does not check it; golden() and
    // documentForSaving() compare the text with its line breaks.
    QCOMPARE(compact(text), expected);
    // The length measured beforehand is the text's to the character where
    // no text needs an entity.
    QString unused;
    // In this mode the writer is asked for the length alone. The constructor still wants a target
    // string, and that string is not looked at afterwards.
    XmlOut measure(unused, XmlOut::Mode::Measure);
    writeElement(measure, c.root, *c.object);
    // An entity is longer than the character it stands for, for example five characters for one &,
    // so texts holding an & are left out. The length compared includes the indentation, as it is
    // that of the uncompacted text.
    if (!text.contains(u'&'))
        QCOMPARE(measure.measured(), text.size());
    // Whatever was written reads back.
    QDomDocument doc;
    // This shows that the text is well-formed, with its prefixes declared. The fields are not read
    // into an object here.
    QVERIFY(doc.setContent(text, true));
}

// The writer can also hand back a DOM document next to the text. This test checks the exact layout
// of the text and then the file made from that document.
void TestSoapDocuments::documentForSaving()
{
    impexp::ImpExpInterface request;
    request.processType = QStringLiteral("IM");
    request.cb = QStringLiteral("Ğ1");
    request.invoice.append().invoiceNo = QStringLiteral("F-1");
    QDomDocument doc;
    const QString text = IstekXmlOlustur(request, QStringLiteral("ImpExpInterface"), &doc);
    // Compared without compact() to pin down the layout: two blanks per level, no line break at
    // the end and no XML declaration. The declaration appears only in the saved file.
    QCOMPARE(text,
             QStringLiteral("<ImpExpInterface>\n  <processType>IM</processType>\n  <cb>Ğ1</cb>\n  <invoice>\n"
                            "    <invoiceNo>F-1</invoiceNo>\n  </invoice>\n</ImpExpInterface>"));
    QCOMPARE(doc.documentElement().tagName(), QStringLiteral("ImpExpInterface"));

    // The folder and the file in it are removed when this object goes out of scope.
    QTemporaryDir dir;
    const QString file = dir.filePath(QStringLiteral("test.xml"));
    QVERIFY(IstekXmlKaydet(doc, file));
    QFile in(file);
    QVERIFY(in.open(QIODevice::ReadOnly));
    const QByteArray saved = in.readAll();
    QVERIFY2(saved.startsWith("<?xml version=\"1.0\" encoding=\"UTF-8\"?>"), saved.constData());
    // The literal is split because a hex escape takes in all hex digits that follow: without the
    // split, the 1 would become part of \x9e. The two bytes C4 9E are the letter Ğ in UTF-8.
    QVERIFY(saved.contains("<cb>\xc4\x9e" "1</cb>")); // UTF-8
}

// The expected texts follow from two limits: a number is rounded to 15 significant digits, and at
// most 64 places are kept after the point.
void TestSoapDocuments::decimalFromNumber_data()
{
    QTest::addColumn<double>("value");
    QTest::addColumn<QString>("text");
    QTest::newRow("1234.5") << 1234.5 << "1234.5";
    QTest::newRow("zero") << 0.0 << "0";
    // The sign of a negative zero must not reach the text.
    QTest::newRow("negative zero") << -0.0 << "0";
    QTest::newRow("negative") << -2.75 << "-2.75";
    QTest::newRow("tenth") << 0.1 << "0.1";
    QTest::newRow("no group separators") << 1234567.891 << "1234567.891";
    QTest::newRow("no exponent, large") << 1e20 << "100000000000000000000";
    QTest::newRow("no exponent, small") << 1e-7 << "0.0000001";
    // By way of the packed decimal: 15 significant digits, no binary noise.
    QTest::newRow("0.1 + 0.2") << 0.1 + 0.2 << "0.3";
    // The product is a little below 115 in binary. Rounded to 15 digits it becomes 115 again, and
    // the zeros after the point are dropped.
    QTest::newRow("1.15 * 100") << 1.15 * 100 << "115";
    QTest::newRow("4.35 * 100") << 4.35 * 100 << "435";
    QTest::newRow("1.005 * 1000") << 1.005 * 1000 << "1005";
    QTest::newRow("0.7 + 0.1") << 0.7 + 0.1 << "0.8";
    QTest::newRow("negative sum") << -(0.1 + 0.2) << "-0.3";
    // Summed in a loop so that the rounding errors pile up: the result is slightly below 1, and 15
    // digits bring it back to 1.
    QTest::newRow("sum of a tenth ten times") << [] {
        double v = 0;
        for (int i = 0; i < 10; ++i)
            v += 0.1;
        return v;
    }() << "1";
    QTest::newRow("one third") << 1.0 / 3 << "0.333333333333333";
    QTest::newRow("two thirds") << 2.0 / 3 << "0.666666666666667";
    // Rounding the fifteen nines up carries through all of them, so the number gains a digit
    // before the point.
    QTest::newRow("rounding carries into a new digit") << 9.9999999999999982 << "10";
    QTest::newRow("fifteen digits kept") << 123456789.012345 << "123456789.012345";
    // Ten digits stand before the point, which leaves five after it: 1234567890.12345|67 rounds up
    // to 1234567890.12346.
    QTest::newRow("sixteenth digit rounded") << 1234567890.1234567 << "1234567890.12346";
    // Rounding also reaches digits before the point: the first 15 become 123456789012346, and five
    // zeros keep the size of the number.
    QTest::newRow("large, fifteen digits") << 12345678901234567890.0 << "12345678901234600000";
    // A 1 and 63 zeros, 64 digits in all. decimalRefusesNonNumbers() checks that 1e64, one digit
    // longer, is refused.
    QTest::newRow("largest power the packed decimal holds") << 1e63 << "1" + QString(63, u'0');
    QTest::newRow("last place of the packed decimal") << 1e-64 << "0." + QString(63, u'0') + "1";
    QTest::newRow("rounded at the last place") << 1.7e-64 << "0." + QString(63, u'0') + "2";
    // The 1 falls on place 62, the 2 on 63 and the 3 on 64. The 4 would need place 65 and is lost.
    QTest::newRow("digits beyond the last place") << 1.234e-62 << "0." + QString(61, u'0') + "123";
    QTest::newRow("below the last place") << 1e-70 << "0";
    // A negative number that rounds away must give 0 and not -0.
    QTest::newRow("negative below the last place") << -1e-70 << "0";
}

void TestSoapDocuments::decimalFromNumber()
{
    QFETCH(double, value);
    QFETCH(QString, text);
    // Makes sure that the Turkish locale from initTestCase() is in force. With a decimal point as
    // the default, the rows would pass even if the writer used the locale.
    QCOMPARE(QLocale().decimalPoint(), QStringLiteral(","));
    QCOMPARE(SoapDecimal::fromNumber(value).text(), text);
    // The same value is checked once more inside an element, so that the writer is shown to use
    // the text of the decimal unchanged.
    impexp::invoice inv;
    inv.totAmount = SoapDecimal::fromNumber(value);
    QCOMPARE(compact(IstekXmlOlustur(inv, QStringLiteral("invoice"))),
             QStringLiteral("<invoice><totAmount>%1</totAmount></invoice>").arg(text));
}

// Values that have no decimal text must raise an InvalidRequest error while the request is being
// filled, before a document is written from them.
void TestSoapDocuments::decimalRefusesNonNumbers()
{
    try {
        // Reaching the line after this one means no error was raised; QFAIL then ends the test.
        SoapDecimal::fromNumber(std::numeric_limits<double>::quiet_NaN());
        QFAIL("NaN accepted");
    } catch (const SoapError &e) {
        QCOMPARE(e.kind(), SoapError::Kind::InvalidRequest);
    }
    QVERIFY_THROWS_EXCEPTION(SoapError, SoapDecimal::fromNumber(std::numeric_limits<double>::infinity()));
    // More digits before the point than the packed decimal holds.
    for (const double big : {1e64, -9.99e70, std::numeric_limits<double>::max()}) {
        try {
            SoapDecimal::fromNumber(big);
            QFAIL("too large a number accepted");
        } catch (const SoapError &e) {
            QCOMPARE(e.kind(), SoapError::Kind::InvalidRequest);
            // Only the fixed beginning of the message is compared, since the message goes on after
            // it.
            QVERIFY2(e.message().startsWith(QStringLiteral("Sayı ondalık alana sığmıyor: ")), qPrintable(e.message()));
        }
    }
}

// Money is kept as a whole number of ten-thousandths, so the expected texts are exact, with no
// rounding and at most four decimals.
void TestSoapDocuments::decimalFromMoney_data()
{
    QTest::addColumn<qint64>("raw"); // ten-thousandths
    QTest::addColumn<QString>("text");
    QTest::newRow("zero") << qint64(0) << "0";
    QTest::newRow("whole") << qint64(1150000) << "115";
    QTest::newRow("cents") << qint64(12345600) << "1234.56";
    QTest::newRow("trailing zero dropped") << qint64(15000) << "1.5";
    QTest::newRow("four decimals") << qint64(12345) << "1.2345";
    QTest::newRow("smallest unit") << qint64(1) << "0.0001";
    QTest::newRow("negative") << qint64(-12345) << "-1.2345";
    // 50 ten-thousandths are 0.0050. The sign has to survive although the part before the point is
    // zero, and only the last zero is dropped.
    QTest::newRow("negative below one") << qint64(-50) << "-0.005";
    // Beyond the 15 digits of a double: exact all the same.
    QTest::newRow("eighteen digits") << qint64(123456789012345678) << "12345678901234.5678";
    QTest::newRow("largest") << std::numeric_limits<qint64>::max() << "922337203685477.5807";
    // The positive counterpart of this number does not fit into qint64, so simply negating the raw
    // value before writing its digits would overflow.
    QTest::newRow("smallest") << std::numeric_limits<qint64>::min() << "-922337203685477.5808";
}

void TestSoapDocuments::decimalFromMoney()
{
    QFETCH(qint64, raw);
    QFETCH(QString, text);
    const Money amount = Money::fromRaw(raw);
    QCOMPARE(SoapDecimal::fromMoney(amount).text(), text);
    impexp::invoice inv;
    inv.totAmount = SoapDecimal::fromMoney(amount);
    QCOMPARE(compact(IstekXmlOlustur(inv, QStringLiteral("invoice"))),
             QStringLiteral("<invoice><totAmount>%1</totAmount></invoice>").arg(text));
}

// The same missing date-time is put into three kinds of document: one leaves an optional element
// out, one writes nil for what is unset, and one has a required element.
void TestSoapDocuments::invalidDateTimeIsNotSet_data()
{
    QTest::addColumn<QString>("document");
    QTest::addColumn<bool>("fromText"); // set as an empty text instead of an invalid value
    QTest::addColumn<QString>("expected");
    const QString nil = QStringLiteral(" xmlns:xsi=\"http://www.w3.org/2001/XMLSchema-instance\" xsi:nil=\"true\"/>");
    QTest::newRow("optional element is left out")
        << "impexp" << false << "<registrationInfo><registrationNumber>R1</registrationNumber></registrationInfo>";
    QTest::newRow("optional element, empty text") << "impexp" << true
                                                  << "<registrationInfo><registrationNumber>R1</registrationNumber>"
                                                     "</registrationInfo>";
    // delNoteLineNo is nil too, because the test does not set it and the own document writes its
    // unset members.
    QTest::newRow("own document writes nil") << "own" << false
                                             << "<deliveryNote><delNoteNo>D1</delNoteNo><delNoteLineNo" + nil
            + "<delNoteDate" + nil + "</deliveryNote>";
    QTest::newRow("own document, empty text") << "own" << true
                                              << "<deliveryNote><delNoteNo>D1</delNoteNo><delNoteLineNo" + nil
            + "<delNoteDate" + nil + "</deliveryNote>";
    QTest::newRow("required element writes nil") << "required" << false << "<stamp><at" + nil + "<note>N</note></stamp>";
    QTest::newRow("required element, empty text") << "required" << true << "<stamp><at" + nil + "<note>N</note></stamp>";
}

void TestSoapDocuments::invalidDateTimeIsNotSet()
{
    QFETCH(QString, document);
    QFETCH(bool, fromText);
    QFETCH(QString, expected);
    // An invalid QDateTime and an empty text both have to give a value that is not set.
    const SoapDateTime notSet = fromText ? SoapDateTime::fromText(QString()) : SoapDateTime::fromDateTime(QDateTime());
    QVERIFY(!notSet.isSet());
    QString text;
    if (document == u"impexp") {
        impexp::registrationInfo r;
        r.registrationNumber = QStringLiteral("R1");
        // Assigning an unset date-time must leave the optional element out. This differs from
        // optional texts, where assigning a null string gives an empty element.
        r.registrationDate = notSet;
        text = IstekXmlOlustur(r, QStringLiteral("registrationInfo"));
    } else if (document == u"own") {
        own::deliveryNote d;
        d.delNoteNo = QStringLiteral("D1");
        d.delNoteDate = notSet;
        text = IstekXmlOlustur(d, QStringLiteral("deliveryNote"));
    } else {
        // Stands in for the documents with a required date-time, where the missing value has to
        // show as nil.
        Stamp st;
        st.at = notSet;
        st.note = QStringLiteral("N");
        text = IstekXmlOlustur(st, QStringLiteral("stamp"));
    }
    QCOMPARE(compact(text), expected);
    // The envelope on the wire follows the same rules.
    own::ImpExpInterface request;
    auto jo = std::make_unique<own::jobOrder>();
    jo->jobOrderDate = notSet;
    request.jobOrder = std::move(jo);
    // Default settings are enough, as the test looks only at the bytes of the envelope. This part
    // runs in every row with the own request, whichever document the row names.
    const QByteArray wire = GetIValdrestWS(ServiceSettings{})->envelope(request);
    QVERIFY2(wire.contains("<jobOrderDate xmlns:xsi=\"http://www.w3.org/2001/XMLSchema-instance\" xsi:nil=\"true\"/>"),
             wire.constData());
}

// The written column is what must stand between the tags. Characters that XML 1.0 does not allow
// are dropped, markup characters are escaped and the rest stays as it is.
void TestSoapDocuments::textEscaping_data()
{
    QTest::addColumn<QString>("value");
    QTest::addColumn<QString>("written");
    QTest::newRow("markup characters") << "<a> & \"b\" 'c'" << "&lt;a&gt; &amp; &quot;b&quot; 'c'";
    QTest::newRow("blanks kept") << "  \t x \n " << "  \t x \n ";
    // An XML parser turns a raw CR LF or a lone CR into a line feed. Written as a reference, the
    // carriage return survives reading; the line feed needs no such care.
    QTest::newRow("carriage return as a reference") << "a\r\nb\r" << "a&#13;\nb&#13;";
    QTest::newRow("letters beyond Latin") << QString::fromUtf8("İŞĞ ü 😀") << QString::fromUtf8("İŞĞ ü 😀");
    // The literals are split because b and c are hex digits and would otherwise be taken into the
    // escape before them.
    QTest::newRow("characters XML cannot carry dropped") << QString::fromUtf16(u"a\x01" "b\xFFFE" "c")
                                                           << "abc";
    // 0xD800 is followed by b and 0xDFFF by c, so neither is half of a pair and both go. The pair
    // at the end forms one character and stays.
    QTest::newRow("lone surrogate dropped, a pair kept") << QString::fromUtf16(u"a\xD800" "b\xDFFF" "c\xD83D\xDE00")
                                                         << QString::fromUtf16(u"abc\xD83D\xDE00");
    QTest::newRow("dropped beside markup") << QString::fromUtf16(u"<\x01>&\x1F") << "&lt;&gt;&amp;";
    // With every character dropped, the expected text is a start tag and an end tag with no text
    // between them, unlike the short empty element written for a text that was never set.
    QTest::newRow("nothing XML can carry") << QString::fromUtf16(u"\x01\x02") << "";
    QTest::newRow("private use kept") << QString::fromUtf16(u"\xE000" "a\xFFFD") << QString::fromUtf16(u"\xE000" "a\xFFFD");
}

void TestSoapDocuments::textEscaping()
{
    QFETCH(QString, value);
    QFETCH(QString, written);
    impexp::ImpExpInterface request;
    // The value goes into the required cb and into an optional text inside jobOrder, so both kinds
    // of member are checked for the same escaping.
    request.cb = value;
    auto jo = std::make_unique<impexp::jobOrder>();
    jo->jobOrderComments = value;
    request.jobOrder = std::move(jo);
    // Compared without compact(), so the blanks and line breaks of the value count. Both places
    // marked %1 are filled by the one arg() call.
    QCOMPARE(IstekXmlOlustur(request, QStringLiteral("ImpExpInterface")),
             QStringLiteral("<ImpExpInterface>\n  <cb>%1</cb>\n  <jobOrder>\n    <jobOrderComments>%1</jobOrderComments>\n"
                            "  </jobOrder>\n</ImpExpInterface>")
                 .arg(written));
}

void TestSoapDocuments::carriageReturnRoundTrip_data()
{
    QTest::addColumn<QString>("value");
    QTest::newRow("lone carriage return") << "satır 1\rsatır 2";
    QTest::newRow("CR LF") << "satır 1\r\nsatır 2";
    QTest::newRow("leading and trailing") << "\rortada\r";
    QTest::newRow("carriage returns around a blank") << "\r \r.";
    QTest::newRow("line feed and tab") << "a\n\tb";
    QTest::newRow("CR beside escaped characters") << "<a>&\r\"b\"";
}

// Sends one value along four ways and expects it back unchanged: the element text, the file saved
// from the DOM document, the file saved from the text, and the service envelope.
void TestSoapDocuments::carriageReturnRoundTrip()
{
    QFETCH(QString, value);
    impexp::ImpExpInterface request;
    request.cb = value;
    auto jo = std::make_unique<impexp::jobOrder>();
    jo->jobOrderComments = value;
    request.jobOrder = std::move(jo);

    // The element text, and the document saved to a file and loaded again.
    QDomDocument doc;
    const QString text = IstekXmlOlustur(request, QStringLiteral("ImpExpInterface"), &doc);
    auto back = readBack<impexp::ImpExpInterface>(text);
    // Must come before the comparisons, because readBack() gives a null pointer for malformed
    // text.
    QVERIFY(back);
    QCOMPARE(back->cb, value);
    QCOMPARE(back->jobOrder.value()->jobOrderComments.value(), value);
    QTemporaryDir dir;
    const QString file = dir.filePath(QStringLiteral("test.xml"));
    QVERIFY(IstekXmlKaydet(doc, file));
    QFile in(file);
    QVERIFY(in.open(QIODevice::ReadOnly));
    QDomDocument saved;
    // The raw bytes are parsed, so the parser takes the encoding from the XML declaration in the
    // file.
    QVERIFY(saved.setContent(in.readAll(), true));
    impexp::ImpExpInterface fromFile;
    readFields(fromFile, saved.documentElement());
    QCOMPARE(fromFile.cb, value);
    // Written from the text, without a document: the same value comes back.
    const QString fromText = dir.filePath(QStringLiteral("text.xml"));
    QVERIFY(IstekXmlKaydet(text, fromText));
    QFile textIn(fromText);
    QVERIFY(textIn.open(QIODevice::ReadOnly));
    const QByteArray textBytes = textIn.readAll();
    // The declaration is added on saving and followed by one line feed, with the root element
    // directly after it.
    QVERIFY(textBytes.startsWith("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<ImpExpInterface>"));
    QDomDocument savedText;
    QVERIFY(savedText.setContent(textBytes, true));
    impexp::ImpExpInterface fromTextFile;
    readFields(fromTextFile, savedText.documentElement());
    QCOMPARE(fromTextFile.cb, value);
    QCOMPARE(fromTextFile.jobOrder.value()->jobOrderComments.value(), value);

    // The envelope on the wire.
    QDomDocument wire;
    QVERIFY(wire.setContent(GetosImpExpInterface(ServiceSettings{})->envelope(request), true));
    impexp::ImpExpInterface posted;
    // Steps from the envelope's root to its first child element and on to the first child of that,
    // which must be the request. An element put before either of them would be read instead.
    readFields(posted, wire.documentElement().firstChildElement().firstChildElement());
    QCOMPARE(posted.cb, value);
    QCOMPARE(posted.jobOrder.value()->jobOrderComments.value(), value);
}

void TestSoapDocuments::dateTimeFromValue_data()
{
    QTest::addColumn<QDateTime>("value");
    QTest::addColumn<QString>("text");
    const QDate d(2024, 3, 5);
    // Each value here carries its own zone or offset, so the expected texts do not depend on the
    // zone of the machine.
    QTest::newRow("three hours east") << QDateTime(d, QTime(10, 20, 30, 123), QTimeZone("Europe/Istanbul"))
                                      << "2024-03-05T10:20:30.123+03:00";
    // Five milliseconds are filled up to three digits, .005, as .5 would mean half a second.
    QTest::newRow("UTC") << QDateTime(d, QTime(10, 20, 30, 5), QTimeZone::utc()) << "2024-03-05T10:20:30.005Z";
    // A zone with offset zero must give Z just as UTC does, and the milliseconds are written even
    // when they are zero.
    QTest::newRow("zero offset zone") << QDateTime(d, QTime(7, 0), QTimeZone(0)) << "2024-03-05T07:00:00.000Z";
    // The offset in seconds is -(10800 + 1800) = -12600, which is -03:30: the sign applies to the
    // hours and minutes together.
    QTest::newRow("west with minutes") << QDateTime(d, QTime(23, 59, 59, 999), QTimeZone(-(3 * 3600 + 30 * 60)))
                                       << "2024-03-05T23:59:59.999-03:30";
    // Years below 1000 are filled up to four digits.
    QTest::newRow("early year") << QDateTime(QDate(987, 1, 2), QTime(1, 2, 3), QTimeZone(3600))
                                << "0987-01-02T01:02:03.000+01:00";
}

void TestSoapDocuments::dateTimeFromValue()
{
    QFETCH(QDateTime, value);
    QFETCH(QString, text);
    QCOMPARE(SoapDateTime::fromDateTime(value).text(), text);
}

void TestSoapDocuments::dateTimeOmitZeroMilliseconds_data()
{
    QTest::addColumn<QString>("before");
    QTest::addColumn<QString>("after");
    QTest::newRow("zero ms, offset") << "2024-03-05T10:20:30.000+03:00" << "2024-03-05T10:20:30+03:00";
    QTest::newRow("zero ms, Z") << "2024-03-05T10:20:30.000Z" << "2024-03-05T10:20:30Z";
    // Only a fraction that is zero as a whole goes: the last zero of .120 stays.
    QTest::newRow("non-zero ms kept") << "2024-03-05T10:20:30.120+03:00" << "2024-03-05T10:20:30.120+03:00";
    // This fraction begins with .000 but is not zero. Cutting those characters without looking at
    // the next digit would change the value.
    QTest::newRow("finer fraction kept") << "2024-03-05T10:20:30.0001Z" << "2024-03-05T10:20:30.0001Z";
}

void TestSoapDocuments::dateTimeOmitZeroMilliseconds()
{
    QFETCH(QString, before);
    QFETCH(QString, after);
    SoapDateTime d = SoapDateTime::fromText(before);
    // Changes the value in place, so the text is read from the same object afterwards.
    d.omitZeroMilliseconds();
    QCOMPARE(d.text(), after);
}

void TestSoapDocuments::dateTimeFromLocalValue()
{
    // A local value carries the workstation's offset.
    qputenv("TZ", "Europe/Istanbul");
    // The date is in July to show that no summer time is added: Istanbul is at +03:00 all year.
    QDateTime local(QDate(2024, 7, 1), QTime(9, 0), Qt::LocalTime);
    QCOMPARE(SoapDateTime::fromDateTime(local).text(), QStringLiteral("2024-07-01T09:00:00.000+03:00"));
    qputenv("TZ", "UTC");
    // The value is built anew after TZ has changed, so that its offset is worked out in the new
    // zone. The same clock time now gets Z.
    local = QDateTime(QDate(2024, 7, 1), QTime(9, 0), Qt::LocalTime);
    QCOMPARE(SoapDateTime::fromDateTime(local).text(), QStringLiteral("2024-07-01T09:00:00.000Z"));
    // If TZ was empty before, the tests that follow run with Istanbul time until cleanupTestCase()
    // unsets the variable. A failed comparison above leaves the function earlier, and the
    // restoring is then left to cleanupTestCase().
    qputenv("TZ", m_savedTz.isEmpty() ? QByteArray("Europe/Istanbul") : m_savedTz);
}

// Missing, unknown, repeated and nil elements in one test: the first stay unset, the second are
// passed over, the third gather in a list and the last read as missing.
void TestSoapDocuments::readerKeepsUnsetOptionalsUnset()
{
    const QString xml = QStringLiteral(
        "<ImpExpInterface_Res><result>ER</result><unknown>x</unknown><errors><errorCode>E1</errorCode></errors>"
        "<errors><errorDescription>ikinci</errorDescription></errors></ImpExpInterface_Res>");
    auto res = readBack<impexp::ImpExpInterface_Res>(xml);
    QVERIFY(res);
    QVERIFY(!res->webServiceReqId.specified());
    QCOMPARE(res->result.value(), QStringLiteral("ER"));
    // The two errors elements stand side by side in the answer without a list element around them
    // and must be gathered into one list in their order.
    QCOMPARE(res->errors.value().size(), 2);
    QCOMPARE(res->errors.value()[0].errorCode.value(), QStringLiteral("E1"));
    // The first item has no description. It has to stay unset and must not take over the text of
    // the second one.
    QVERIFY(!res->errors.value()[0].errorDescription.specified());
    QCOMPARE(res->errors.value()[1].errorDescription.value(), QStringLiteral("ikinci"));

    // A nil child of the own document reads back as missing.
    auto ownReq = readBack<own::ImpExpInterface>(QStringLiteral(
        "<ImpExpInterface xmlns:xsi=\"http://www.w3.org/2001/XMLSchema-instance\"><cb>C</cb>"
        "<jobOrder xsi:nil=\"true\"/><invoice><invoiceLine><lineNo xsi:nil=\"true\"/><jobOrderLine>3"
        "</jobOrderLine></invoiceLine></invoice></ImpExpInterface>"));
    QVERIFY(ownReq);
    // A nil object leaves the pointer null and does not create an empty object, so code using a
    // request that was read must check it.
    QVERIFY(!ownReq->jobOrder);
    QCOMPARE(ownReq->invoice.size(), 1);
    // A nil number has no value at all, which keeps it apart from a 0 that was sent.
    QVERIFY(!ownReq->invoice[0].invoiceLine[0].lineNo.has_value());
    QCOMPARE(ownReq->invoice[0].invoiceLine[0].jobOrderLine.value(), 3);
}

void TestSoapDocuments::readerRefusesBadInteger()
{
    QDomDocument doc;
    // The text begins with valid digits on purpose: a reader that stopped at the first wrong
    // character would accept it as 12.
    QVERIFY(doc.setContent(QStringLiteral("<invoice><numberOfPackages>12a</numberOfPackages></invoice>")));
    impexp::invoice inv;
    try {
        readFields(inv, doc.documentElement());
        QFAIL("accepted");
    } catch (const SoapError &e) {
        // Bad content found while reading is reported as InvalidAnswer, unlike the InvalidRequest
        // raised when a value cannot be written.
        QCOMPARE(e.kind(), SoapError::Kind::InvalidAnswer);
        // The whole message is compared: it has to name the element and repeat the refused text,
        // so changing its wording means changing this line.
        QCOMPARE(e.message(), QStringLiteral("\"numberOfPackages\" elemanında geçersiz tamsayı değeri: 12a"));
    }
}

// Creates a QCoreApplication without a GUI, which goldenDir() relies on, and runs the slots. The
// moc file is included after it because the class with Q_OBJECT is defined in this source file and
// not in a header.
QTEST_GUILESS_MAIN(TestSoapDocuments)
#include "tst_soapdocuments.moc"
