/*
 * Collects the rows behind one broker bill and turns them into the request for the fee service.
 * readFeeSource fills a FeeSource from the database, following whichever of the file, invoice and
 * receipt links are set; buildBrokerFee then works from that source and the caller's context.
 * Reading has to come first, since the builder takes a missing row as a missing record and leaves
 * out what depends on it. A missing dollar rate or vendor number does not stop the build: it
 * becomes a warning beside the finished request.
 */
#include "messages/brokerfeepackage.h"

#include "core/config.h"
#include "core/fonksiyonlar.h"
#include "core/fonksiyonlar_db.h"
#include "core/records/records.h"
#include "core/turkish.h"
#include "messages/declarationbuilder.h"
#include "messages/declarationmath.h"

#include <QFileInfo>

using declsource::SourceRow;
using soap::SoapDateTime;
using soap::SoapDecimal;

namespace feepkg {

namespace {

// A column name without an allocation per use.
#define COL(column) QStringLiteral(column)

SoapDecimal dec(Money m)
{
    return SoapDecimal::fromMoney(m);
}

} // namespace

// The folder and the file name are joined as they are, so appPath has to end with a separator. A
// missing file and a ConfigError both give an empty text, which the builder answers with a warning
// once it arrives as vendorNo.
QString vendorNumber(const QString &appPath)
{
    const QString file = appPath + QStringLiteral("Baglanti.ini");
    if (!QFileInfo::exists(file))
        return {};
    try {
        return IniFile(file).value(QStringLiteral("CBFee"), QStringLiteral("SaticiNo"));
    } catch (const ConfigError &) {
        return {};
    }
}

// Expects a fresh FeeSource: numberOfDecl and the tables of links that are not set are left as
// they were, so rows of an earlier reading would stay and look like this bill's.
void readFeeSource(const FeeLinks &links, FeeSource &s)
{
    s.links = links;
    TBeyanname &b = s.declaration;
    if (links.dosyaId < 1) {
        // The first registration of the lines that is not a summary declaration.
        declsource::SourceTable lines, registrations;
        const QString lineIds = QStringLiteral("SELECT PreDeclarationLineID FROM VLQ_PreDeclarationLine WITH(NOLOCK) "
                                               "WHERE PreDeclarationID = %1")
                                    .arg(links.preDeclarationId);
        lines.read(lineIds);
        registrations.read(QStringLiteral("SELECT * FROM VLQ_RegistrationInfo WITH(NOLOCK) WHERE PreDeclarationLineID "
                                          "IN (")
                               + lineIds + u')',
                           {}, QStringLiteral("PreDeclarationLineID"));
        bool found = false;
        // The break only leaves the inner loop; found ends the outer one, so later lines cannot
        // overwrite the registration taken.
        for (int i = 0; i < lines.size() && !found; ++i) {
            for (const SourceRow &r : registrations.rowsOf(lines.row(i).integer(COL("PreDeclarationLineID")))) {
                const QString type = r.str(COL("registrationType"));
                if (type.isEmpty() || type == u"SD")
                    continue;
                b.BeyanTuru = b.BeyanTuruFix = type;
                b.TescilNo = r.str(COL("registrationNumber"));
                b.TescilTarihi = r.date(COL("registrationDate"));
                found = true;
                break;
            }
        }
        // Three kinds are sent as BR while BeyanTuruFix keeps what was read. A TF registration
        // gives BeyanTuru BR and BeyanTuruFix TF, so build sends document type TF with declaration
        // type BR; for AT the document type is Invoice.
        if (b.BeyanTuru == u"AT" || b.BeyanTuru == u"TF" || b.BeyanTuru == u"MI")
            b.BeyanTuru = QStringLiteral("BR");
    } else {
        const QString byFile = QStringLiteral(" WITH(NOLOCK) WHERE DOSYAID = %1").arg(links.dosyaId);
        s.file.readDataset(QStringLiteral("SELECT * FROM DOSYALAR") + byFile);
        const SourceRow f = s.file.first();
        if (f.exists()) {
            b.TescilNo = f.str(COL("TESCILNO"));
            b.TescilTarihi = f.date(COL("TESCILTARIHI"));
            b.BeyanTuru = b.BeyanTuruFix = f.str(COL("BEYANTURU"));
            // Only the sent kind changes: an EX file of regime TREX goes out as TX, while
            // BeyanTuruFix stays EX for the later tests on it.
            if (f.str(COL("REJIMKODU")) == u"TREX")
                b.BeyanTuru = QStringLiteral("TX");
            s.freight.read(QStringLiteral("SELECT * FROM NAVLUN") + byFile);
            s.activity.read(QStringLiteral("SELECT * FROM FAALIYETRAPOREK") + byFile);
            // The place of the declaration in its year among the registered
            // files of the same kind and party.
            const QString party =
                f.str(COL("BEYANTURU")) == u"EX" ? QStringLiteral("GONDERICIADRESID") : QStringLiteral("ALICIADRESID");
            declsource::SourceTable count;
            // The column name cannot be a bound parameter, so it is put into the text from the two
            // literals above; the values are bound. The file counts itself when it has a TESCILNO:
            // with matching registered files 10, 14 and 20, file 14 gets 2.
            count.read(QStringLiteral("SELECT COUNT(*) AS TOPLAM FROM DOSYALAR WITH(NOLOCK) WHERE BEYANTURU = ? AND "
                                      "%1 = ? AND DOSYAYIL = ? AND DOSYAID <= ? AND TESCILNO <> ''")
                           .arg(party),
                       {f.value(COL("BEYANTURU")), f.value(party), f.value(COL("DOSYAYIL")), links.dosyaId});
            s.numberOfDecl = count.first().integer(COL("TOPLAM"));
        }
    }
    if (links.faturaId >= 1)
        s.invoice.read(QStringLiteral("SELECT * FROM FTFATURA WITH(NOLOCK) WHERE FTFATURAID = %1").arg(links.faturaId));
    if (links.dekontId >= 1) {
        s.receipt.read(QStringLiteral("SELECT * FROM FTDEKONT WITH(NOLOCK) WHERE FTDEKONTID = %1").arg(links.dekontId));
        if (!s.receipt.isEmpty())
            s.receiptLines.read(
                QStringLiteral("SELECT * FROM FTDEKONTDETAIL WITH(NOLOCK) WHERE FTDEKONTID = %1").arg(links.dekontId));
    }
    const int carrier = s.activity.first().integer(COL("TASIYICIFIRMAID"));
    if (carrier > 0)
        s.lookups.prefetchAddresses({carrier});
}

namespace {

// Builds one request and is used once, because build moves the findings out at its end. Source and
// context are held by reference and must outlive it.
class FeeBuilder {
public:
    FeeBuilder(FeeSource &source, const FeeContext &context) : src(source), ctx(context) {}
    BuiltFee build();

private:
    // Adds a warning unless the same text is there already. One build can ask for the rates of the
    // same day twice, for the reference date and for the registration date, and the day is then
    // reported once.
    void warn(const QString &text)
    {
        if (!findings.Error.isEmpty())
            for (const TMessageErrorType &e : std::as_const(findings.Error))
                if (e.ErrorType == text)
                    return;
        findings.append(true, text);
    }
    // The US dollar buying and selling rates of a day; both 0 without rates (reported).
    std::pair<double, double> dollarRates(const QDate &day);

    FeeSource &src;
    const FeeContext &ctx;
    TMessageError_Array_Tipi findings;
};

// A day without rates gives {0, 0}, so the caller goes on with a zero rate. An invalid day has its
// own text because there is no date to print.
std::pair<double, double> FeeBuilder::dollarRates(const QDate &day)
{
    const Kur::GunKurlari &rates = src.lookups.rates(day);
    if (!rates.bulundu) {
        warn(day.isValid() ? QStringLiteral("UYARI: %1 tarihli döviz kurları bulunamadı.").arg(TrFormat::date(day))
                           : QStringLiteral("UYARI: Tescil tarihi boş olduğundan dolar kuru bulunamadı."));
        return {0, 0};
    }
    return {rates.alis[0], rates.satis[0]};
}

// Some steps lean on earlier ones: the invoice number and date stand in for a missing receipt, the
// receipt lines are sorted out before the totals and the expenses, and the fee lines are counted
// before the flags are read from the counters.
BuiltFee FeeBuilder::build()
{
    auto request = std::make_unique<cbfee::TirelCBFeeWS>();
    request->actionCode = QStringLiteral("CBFEE");
    request->webServiceReqId = ctx.requestId;
    request->processType = QStringLiteral("CF");
    request->cb = ctx.cb;

    const TBeyanname &b = src.declaration;
    const SourceRow file = src.file.first();
    const SourceRow inv = src.invoice.first();
    const SourceRow rec = src.receipt.first();
    const bool linked = src.links.dosyaId >= 1;

    cbfee::documents &d = request->documents.append();
    d.company = declpkg::CompanyCode;
    d.plant = ctx.plant;
    d.operationCode = ctx.operationGroup;
    static const QStringList ownKinds = {QStringLiteral("EB"), QStringLiteral("TF"), QStringLiteral("MI")};
    d.documentType = ownKinds.contains(b.BeyanTuruFix) ? b.BeyanTuruFix : QStringLiteral("Invoice");
    d.declarationDate = declpkg::registrationDate(b.TescilTarihi);
    d.declarationType = b.BeyanTuru;
    d.declarationNo = b.TescilNo;
    if (ctx.vendorNo.isEmpty())
        warn(QStringLiteral("UYARI: Satıcı numarası (Baglanti.ini [CBFee] SaticiNo) tanımlı değil; vendorNo boş "
                            "gönderilecek."));
    d.vendorNo = ctx.vendorNo;

    if (!inv.exists()) {
        d.vendorDocCurr = QStringLiteral("TL");
    } else {
        switch (inv.integer(COL("FTLIRATURU"))) {
        case 0: d.vendorDocCurr = QStringLiteral("TL"); break;
        case 1: d.vendorDocCurr = QStringLiteral("TRY"); break;
        case 2: d.vendorDocCurr = QStringLiteral("USD"); break;
        case 3: d.vendorDocCurr = QStringLiteral("EUR"); break;
        default: break;
        }
        const QDateTime invoiceDate = inv.date(COL("FTFATURATARIHI"));
        if (const auto no = declmath::vendorDocNo(inv.integer(COL("EFATURATYPE")), inv.str(COL("FTFATURASERI")),
                                                  invoiceDate.date(), inv.integer(COL("FTFATURANO"))))
            d.vendorDocNo = *no;
        d.vendorDocDate = SoapDateTime::fromDateTime(invoiceDate);
        d.vendorRefNo = inv.str(COL("FTREFERANSNUMARASI"));
        const Money cif = inv.money(COL("FTCIFKIYMETI"));
        d.basisCustomsTaxTL = dec(cif);

        // The dollar rates: of the invoice's registration date, or of the
        // linked file's reference date.
        const QDate invoiceRegistration = inv.date(COL("FTTESCILTARIHI")).date();
        double dollar = 0;
        double selling = 0;
        // Two rates are kept: dollar converts the tax base, selling is the rate that is sent. For
        // an EX file with buying 30 and selling 31, dollar is 30 and selling is 31; for a file
        // that is neither EX nor TREX both are 31. Without a file row the invoice's own
        // registration date decides, and both are the selling rate.
        if (linked && file.exists()) {
            const auto [buy, sell] = dollarRates(ReferansTarihiGetir(*src.file.dataset()).date());
            const bool exportLike = file.str(COL("BEYANTURU")) == u"EX" || file.str(COL("REJIMKODU")) == u"TREX";
            dollar = exportLike ? buy : sell;
            selling = sell;
        } else {
            selling = invoiceRegistration.isValid() ? dollarRates(invoiceRegistration).second : 0;
            dollar = selling;
        }
        // An unlinked bill carries an explicit zero; a linked one whose division gives no value
        // leaves the field out and says so.
        if (!linked) {
            d.basisCustomsTaxUSD = dec(Money());
        } else if (const auto usd = declmath::divideR4(cif, dollar)) {
            d.basisCustomsTaxUSD = dec(*usd);
        } else {
            warn(QStringLiteral("UYARI: Dolar kuru bulunamadığından gümrük vergisi matrahının dolar karşılığı "
                                "(basisCustomsTaxUSD) gönderilmeyecek."));
        }
        double exchange = selling;
        // For regime 4051 the rate sent is the selling rate of the file's registration day; the
        // tax base above keeps the rate of the reference date.
        if (linked && file.exists() && file.str(COL("REJIMKODU")) == u"4051") {
            const QDate registered = file.date(COL("TESCILTARIHI")).date();
            exchange = registered.isValid() ? dollarRates(registered).second : 0;
        }
        d.exchangeRateUSD = SoapDecimal::fromNumber(declmath::round4(exchange));
        d.totAmount = dec(inv.money(COL("FTTOPLAMTUTAR")));
        d.totAmountwoVAT = dec(inv.money(COL("FTONTOPLAMTUTAR")));
        d.amountVat = dec(inv.money(COL("FTKDVTUTARI")));
    }

    // The receipt's lines: the "TOPLAM KDV" lines are its VAT.
    QList<declmath::ReceiptLine> lines;
    // One entry for each receipt row, VAT lines included, so that lines[i] and row i stay the same
    // line in the expense loop further down. The label is trimmed and upper-cased before the test,
    // so "Toplam Kdv" with blanks around it counts as a VAT line.
    for (int i = 0; i < src.receiptLines.size(); ++i) {
        const SourceRow l = src.receiptLines.row(i);
        lines.append({l.money(COL("FTTUTAR")), l.has(COL("FTKDV")) ? l.money(COL("FTKDV")) : Money(),
                      TrUpperCase(l.str(COL("FTBELGEADI")).trimmed()) == u"TOPLAM KDV"});
    }
    if (rec.exists()) {
        d.infoLetterNo = rec.str(COL("FTDSIRANO"));
        d.infoLetterDate = SoapDateTime::fromDateTime(rec.date(COL("FTDTARIH")));
    } else {
        if (d.vendorDocNo.specified())
            d.infoLetterNo = d.vendorDocNo.value();
        if (d.vendorDocDate.specified())
            d.infoLetterDate = d.vendorDocDate.value();
    }
    const declmath::ReceiptTotals totals = declmath::receiptTotals(lines);
    d.totAmountInfLet = dec(totals.total);
    d.totAmountInfLetwoVat = dec(totals.withoutVat);
    d.amountInfLetVat = dec(totals.vat);
    d.trucksContainers = inv.exists() ? inv.int64(COL("FTKONTEYNERSAYISI")) : 0;
    d.foc = linked && file.str(COL("ODEMESEKLIKODU")) == u"7" ? QStringLiteral("X") : QString();
    d.numberOfDecl = linked ? src.numberOfDecl : 0;
    d.businessCode = ctx.businessCode;
    if (inv.exists())
        d.cbExplanation = QStringLiteral("FATURA: ") + inv.str(COL("FTACIKLAMA"));
    // Appends to the invoice part, so it has to run after it: descriptions A and B give "FATURA: A
    // - DEKONT : B".
    if (rec.exists())
        d.cbExplanation = d.cbExplanation.value() + QStringLiteral(" - DEKONT : ") + rec.str(COL("FTDACIKLAMA"));

    // The fee lines of the invoice, counted by kind.
    declmath::ExpenseCounters counters;
    if (inv.exists()) {
        // The slots are columns numbered 1 to 14. A slot is passed over only when text, code and
        // amount are all empty, so a named fee of 0 is still sent.
        for (int n = 1; n <= 14; ++n) {
            const QString desc = inv.str(QStringLiteral("FTSERBEST%1STR").arg(n));
            const QString type = inv.str(QStringLiteral("FTSERBEST%1KODU").arg(n));
            const Money amount = inv.money(QStringLiteral("FTSERBEST%1DEGER").arg(n));
            if (desc.isEmpty() && type.isEmpty() && amount.isZero())
                continue;
            cbfee::expense &e = d.expense.append();
            e.expType = type;
            e.expTypeDesc = desc;
            e.expAmountTL = dec(amount);
            e.vatRatio = SoapDecimal::fromNumber(inv.number(COL("FTKDV")));
            counters.count(type);
        }
    }
    d.declPrintOutFlag = counters.g2Flag();

    // The receipt's expense lines with their share of its VAT.
    if (rec.exists()) {
        // The entries of vat are taken to stand for the expense lines only, so k walks them while
        // i runs over all lines. With an expense, a VAT line and another expense, i = 2 goes with
        // k = 1. Advancing k on a VAT line would give the next expense another line's tax.
        const QList<declmath::ReceiptLineVat> vat = declmath::receiptVatAmounts(lines);
        soap::OwnedList<cbfee::infLet> list;
        const int currency = rec.integer(COL("FTDLIRATURU"));
        int k = 0;
        for (int i = 0; i < src.receiptLines.size(); ++i) {
            if (lines[i].vatLine)
                continue;
            const SourceRow l = src.receiptLines.row(i);
            cbfee::infLet &e = list.append();
            e.expType = l.str(COL("MASRAFTURU"));
            e.expTypeDesc = src.lookups.name(QStringLiteral("VLQ_MASRAFTIPLERI"), l.str(COL("MASRAFTURU")));
            e.expAmountwoVAT = dec(lines[i].amount);
            e.vatAmount = dec(vat[k].vat);
            e.expAmountTL = dec(vat[k].gross);
            e.expAmount = dec(vat[k].gross);
            e.exchangeRate = SoapDecimal::fromNumber(1);
            e.expCurr = currency == 2 ? QStringLiteral("USD") : currency == 3 ? QStringLiteral("EUR") : QStringLiteral("TRY");
            const QString company = MetinSifirDoldur(l.str(COL("MASRAFTEDARIKCIKODU")), 10);
            e.expCompCode = company;
            QString companyName, taxOffice, taxNo;
            MasrafFirmaGetir(company, companyName, taxOffice, taxNo);
            e.expCompName = companyName;
            e.expCompTaxNo = taxNo;
            e.expCompTaxOff = taxOffice;
            e.expDocNo = l.str(COL("FTBELGEKODU"));
            e.expDocDate = SoapDateTime::fromDateTime(l.date(COL("FTBELGETARIHI")));
            e.paid = l.boolean(COL("ODENMIS")) ? QStringLiteral("X") : QString();
            ++k;
        }
        // A receipt made up of VAT lines alone leaves infLet unset instead of carrying an empty
        // list.
        if (!list.isEmpty())
            d.infLet = std::move(list);
    }

    // Both blocks need the file row. The freight record only adds its number and date; the amounts
    // come from the file.
    if (linked && file.exists()) {
        auto ins = std::make_unique<cbfee::insurance>();
        ins->insValue = dec(file.money(COL("SIGORTATUTARI")));
        ins->insCurr = file.str(COL("SIGORTADK"));
        ins->insValueTL = dec(file.money(COL("SIGORTATLKARSILIGI")));
        d.insurance = std::move(ins);
        auto t = std::make_unique<cbfee::transport>();
        const SourceRow freight = src.freight.first();
        if (freight.exists()) {
            t->trnInvNo = freight.str(COL("NAVLUNNO"));
            t->trnInvDate = SoapDateTime::fromDateTime(freight.date(COL("NAVLUNTARIHI")));
        }
        t->trnInvAmount = dec(file.money(COL("NAVLUNTUTARI")));
        t->trnInvCurr = file.str(COL("NAVLUNDK"));
        t->trnInvAmountTL = dec(file.money(COL("NAVLUNTLKARSILIGI")));
        const int carrier = src.activity.first().integer(COL("TASIYICIFIRMAID"));
        if (carrier > 0) {
            t->trnNo = src.lookups.address(carrier).firmaReferans;
            t->trnDesc = src.lookups.address(carrier).adi;
        }
        t->bol = file.str(COL("CIKISTAKIARACINKIMLIGI"));
        d.transport = std::move(t);
    }

    auto k = std::make_unique<cbfee::calc>();
    k->summFlag = counters.ihr5Flag();
    k->secondCustFlag = counters.ihr5Flag();
    // Asks for the kind as read: an EX file of regime TREX has TX in BeyanTuru and would fail the
    // test.
    k->specialTrans = counters.specialTrans(b.BeyanTuruFix == u"EX");
    k->engagement = counters.ith11();
    k->NCTSflag = counters.g25Flag();
    d.calc = std::move(k);
    return {std::move(request), std::move(findings)};
}

} // namespace

BuiltFee buildBrokerFee(FeeSource &source, const FeeContext &context)
{
    return FeeBuilder(source, context).build();
}

} // namespace feepkg
