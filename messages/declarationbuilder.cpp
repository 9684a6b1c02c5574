#include "messages/declarationbuilder.h"

#include "core/fonksiyonlar.h"
#include "core/fonksiyonlar_db.h"
#include "core/records/rules.h"
#include "core/turkish.h"
#include "messages/declarationmath.h"

#include <QSet>
#include <bit>
#include <cmath>

using declsource::SourceRow;
using soap::SoapDateTime;
using soap::SoapDecimal;

namespace declpkg {

soap::SoapDateTime registrationDate(const QDateTime &date)
{
    if (date.isValid())
        return soap::SoapDateTime::fromDateTime(date);
    return soap::SoapDateTime::fromText(QStringLiteral("1899-12-30T00:00:00"));
}

QString rateKindOf(const QString &beyanTuru)
{
    return beyanTuru == u"IM" || beyanTuru == u"EX" ? beyanTuru : QStringLiteral("DEFAULT");
}

namespace {

// A column name without an allocation per use.
#define COL(column) QStringLiteral(column)

SoapDateTime when(const QDateTime &t)
{
    return SoapDateTime::fromDateTime(t);
}

QString writeNumberText(double v)
{
    return TrFormat::number(v);
}

// A column compared as the server compares text: without trailing blanks and
// without regard to case.
bool sameText(const QString &value, const QString &code)
{
    QString v = value;
    while (v.endsWith(u' '))
        v.chop(1);
    return TrUpperCase(v) == code;
}

// "EVET" for a text starting with "E", "HAYIR" with "H", else nothing.
std::optional<QString> yesNo(const QString &t)
{
    if (t.startsWith(u'E'))
        return QStringLiteral("EVET");
    if (t.startsWith(u'H'))
        return QStringLiteral("HAYIR");
    return std::nullopt;
}

template<class T>
void setIf(soap::Optional<T> &element, const std::optional<T> &value)
{
    if (value)
        element = *value;
}

class Builder {
public:
    Builder(declsource::DeclarationSource &source, const DeclarationContext &context)
        : src(source), ctx(context), names(source.lookups)
    {
    }

    BuiltDeclaration build();

private:
    // ---- conversions, with a finding for each that fails on an amount
    std::optional<Money> toLira(Money amount, const QString &currency, const QString &kind, const QDate &day);
    std::optional<Money> toLira(Money amount, const QString &currency) { return toLira(amount, currency, rateKind, refDate); }
    void reportConversion(const declmath::Conversion &conv, const QString &currency, const QDate &day);
    void reportNoRates(const QDate &day);
    double dollarRate(const QDate &day, bool buying);
    void warn(const QString &text);
    // A date column as a date-time element, each stored text converted once.
    SoapDateTime dateOf(const SourceRow &row, const QString &column);
    // A number as a decimal element: rates, weights and quantities repeat
    // from item to item, so each number is written out once.
    SoapDecimal num(double v);
    // Amounts as decimal elements and texts, and numbers as texts: zeros and
    // the amounts of one item's taxes repeat, so the texts of the last ones
    // written are kept (a few hundred, each in the slot its value chooses).
    SoapDecimal dec(Money m);
    QString amountText(Money m);
    QString numberText(double v);

    template<class P>
    void fillParty(P &party, int addressId);
    void fillHead(decl::head &h);
    void fillParties(decl::head &h);
    void fillTransport(decl::head &h);
    void fillGuarantee(decl::head &h);
    void fillSummaryDeclarations(decl::head &h);
    void fillTotals(decl::head &h);
    void fillValueDeclaration(decl::head &h);
    void fillItem(decl::item &it, const SourceRow &row, decl::head &h);
    void fillItemCalc(decl::calc &calc, const SourceRow &row, const SourceRow &answer);
    Money nonDeductibleVat(const SourceRow &row);
    void fillItemTaxes(decl::item &it, decl::calc &calc, const SourceRow &row, const SourceRow &answer);

    declsource::DeclarationSource &src;
    const DeclarationContext &ctx;
    declsource::Lookups &names;
    SourceRow file;
    SourceRow form;
    SourceRow answer; // the accepted answer, when there is one
    QString beyanTuru;
    QString rejimKodu;
    QString rateKind;
    QDate refDate;
    QDate registrationDay;
    bool exportLike = false; // "EX" or regime "TREX": buying rates
    declmath::TVergiler totals;
    TMessageError_Array_Tipi findings;
    QSet<QString> reported;
    QHash<QString, SoapDateTime> dates;
    struct WallTime {
        qint64 day;
        int msecs;
        int zoneKind; // local, UTC or a fixed offset
        int offset;
        bool operator==(const WallTime &) const = default;
        friend size_t qHash(const WallTime &w, size_t seed = 0) noexcept
        {
            return qHashMulti(seed, w.day, w.msecs, w.zoneKind, w.offset);
        }
    };
    QHash<WallTime, SoapDateTime> wallDates;
    QHash<quint64, SoapDecimal> numbers; // by the number's bits
    template<class T>
    struct Recent {
        static constexpr int Bits = 8;
        struct Slot {
            quint64 key = 0;
            bool used = false;
            T value;
        };
        std::vector<Slot> table = std::vector<Slot>(size_t(1) << Bits);
        template<class Make>
        const T &of(quint64 key, Make &&make)
        {
            Slot &s = table[size_t((key * 0x9E3779B97F4A7C15ull) >> (64 - Bits))];
            if (!s.used || s.key != key) {
                s.value = make();
                s.key = key;
                s.used = true;
            }
            return s.value;
        }
    };
    Recent<SoapDecimal> amountDecimals; // by the amount's ten-thousandths
    Recent<QString> amountTexts;
    Recent<QString> numberTexts; // by the number's bits
};

QString name(declsource::Lookups &names, const QString &table, const QString &code)
{
    return names.name(table, code);
}

SoapDecimal Builder::num(double v)
{
    if (!std::isfinite(v))
        return SoapDecimal::fromNumber(v); // refused as before
    const quint64 bits = std::bit_cast<quint64>(v);
    auto it = numbers.constFind(bits);
    if (it == numbers.cend())
        it = numbers.insert(bits, SoapDecimal::fromNumber(v));
    return *it;
}

SoapDecimal Builder::dec(Money m)
{
    return amountDecimals.of(quint64(m.raw()), [&] { return SoapDecimal::fromMoney(m); });
}

// An amount as a text element carries it: its plain decimals with the
// decimal comma, no grouping, no trailing zeros (the decimal element's digits).
QString Builder::amountText(Money m)
{
    return amountTexts.of(quint64(m.raw()), [&] { return QString(dec(m).text()).replace(u'.', u','); });
}

QString Builder::numberText(double v)
{
    return numberTexts.of(std::bit_cast<quint64>(v), [&] { return writeNumberText(v); });
}

SoapDateTime Builder::dateOf(const SourceRow &row, const QString &column)
{
    const QVariant v = row.value(column);
    if (v.isNull())
        return {};
    if (v.metaType().id() == QMetaType::QDateTime) {
        // A date-time read as one: known by its wall time and its kind,
        // without writing it out as text first.
        const QDateTime *t = static_cast<const QDateTime *>(v.constData());
        const Qt::TimeSpec zoneKind = t->timeSpec();
        if (t->isValid() && zoneKind != Qt::TimeZone) {
            const WallTime key{t->date().toJulianDay(), t->time().msecsSinceStartOfDay(), int(zoneKind),
                               zoneKind == Qt::OffsetFromUTC ? t->offsetFromUtc() : 0};
            auto it = wallDates.constFind(key);
            if (it == wallDates.cend())
                it = wallDates.insert(key, when(*t));
            return *it;
        }
    }
    const QString key = v.toString();
    auto it = dates.constFind(key);
    if (it == dates.cend())
        it = dates.insert(key, when(row.date(column)));
    return *it;
}

void Builder::warn(const QString &text)
{
    if (reported.contains(text))
        return;
    reported.insert(text);
    findings.append(true, text);
}

void Builder::reportNoRates(const QDate &day)
{
    warn(day.isValid() ? QStringLiteral("UYARI: %1 tarihli döviz kurları bulunamadı; bu kurlarla çevrilecek tutarlar "
                                        "gönderilmeyecek.")
                             .arg(TrFormat::date(day))
                       : QStringLiteral("UYARI: Beyannamenin tescil tarihi boş; tescil tarihinin döviz kurlarıyla "
                                        "çevrilecek tutarlar gönderilmeyecek."));
}

void Builder::reportConversion(const declmath::Conversion &conv, const QString &currency, const QDate &day)
{
    if (conv.badCode)
        warn(QStringLiteral("UYARI: \"%1\" geçerli bir döviz cinsi değil; bu dövizdeki tutarlar çevrilemedi.")
                 .arg(currency));
    else if (conv.noRates)
        reportNoRates(day);
    else if (conv.zeroRate)
        warn(QStringLiteral("UYARI: %1 için %2 tarihli kur sıfır. Döviz kuru hatalı yada girilmemiş! Lütfen "
                            "düzeltin...")
                 .arg(currency, TrFormat::date(day)));
}

std::optional<Money> Builder::toLira(Money amount, const QString &currency, const QString &kind, const QDate &day)
{
    const declmath::Conversion conv = declmath::convert(names.rates(day), kind, currency, amount);
    if (conv.ok)
        return conv.lira;
    if (!amount.isZero())
        reportConversion(conv, currency, day);
    return std::nullopt;
}

double Builder::dollarRate(const QDate &day, bool buying)
{
    const Kur::GunKurlari &rates = names.rates(day);
    if (!rates.bulundu)
        return 0;
    return buying ? rates.alis[0] : rates.satis[0];
}

template<class P>
void Builder::fillParty(P &party, int addressId)
{
    const declsource::Address &a = names.address(addressId);
    party.addrName = a.adi;
    party.addrStreet = a.cadde.trimmed().left(80);
    party.addrLoc = a.ilIlce;
    party.addrCtry = a.ulkeKodu;
    party.addrZip = a.postaKodu;
    party.addrTaxNr = a.vergiNo;
}

BuiltDeclaration Builder::build()
{
    file = src.file.first();
    form = src.form.first();
    answer = src.approved.first();
    beyanTuru = file.str(COL("BEYANTURU"));
    rejimKodu = file.str(COL("REJIMKODU"));
    rateKind = rateKindOf(beyanTuru);
    refDate = ReferansTarihiGetir(*src.file.dataset()).date();
    registrationDay = file.date(COL("TESCILTARIHI")).date();
    exportLike = beyanTuru == u"EX" || rejimKodu == u"TREX";

    auto request = std::make_unique<decl::TirelDeclWS>();
    request->actionCode = QStringLiteral("DECL");
    request->webServiceReqId = ctx.requestId;
    request->processType = ctx.processType;
    request->cb = ctx.cb;
    request->head = std::make_unique<decl::head>();
    decl::head &h = *request->head;

    fillHead(h);
    fillParties(h);
    fillTransport(h);
    fillGuarantee(h);
    fillSummaryDeclarations(h);
    fillTotals(h);
    fillValueDeclaration(h);

    const int total = src.items.size();
    h.item.reserve(total);
    for (int i = 0; i < total; ++i) {
        fillItem(h.item.append(), src.items.row(i), h);
        if (ctx.progress)
            ctx.progress(i + 1, total);
    }
    if (!totals.isEmpty()) {
        soap::OwnedList<decl::duty2> duties;
        for (const declmath::TVergi &v : std::as_const(totals)) {
            decl::duty2 &d = duties.append();
            d.dutyCode = v.VergiKodu;
            d.dutyDesc = v.VergiAdi;
            d.dutyBase = dec(v.VergiMatrahi);
            d.dutyRate = num(v.VergiOrani);
            d.dutyValue = dec(v.Tutar);
            d.dutyPaymentType = v.OdemeSekli;
        }
        h.calc.edit()->duty = std::move(duties);
    }
    return {std::move(request), std::move(findings)};
}

void Builder::fillHead(decl::head &h)
{
    h.company = CompanyCode;
    h.plant = ctx.plant;
    const SourceRow act = src.activity.first();
    if (act.exists()) {
        QString job = act.str(COL("ISEMRINUMARASI"));
        if (beyanTuru == u"AN" && job.trimmed().isEmpty())
            job = QStringLiteral("ANTREPO");
        if (job.trimmed().isEmpty())
            job = QStringLiteral("ISEMRIYOK");
        h.jobOrderNr = job;
        const int damping = act.integer(COL("DAMPINGFIRMAID"));
        h.dampingCompDesc = names.addressName(damping);
        h.dampingCompCode = names.taxNumber(damping);
        const int carrier = act.integer(COL("TASIYICIFIRMAID"));
        if (carrier > 0)
            h.transportCompany = names.address(carrier).adi;
        if (!act.isNull(COL("GECITHSONAERMETARIHI")))
            h.expiryDateOfTempImp = dateOf(act, COL("GECITHSONAERMETARIHI"));
        h.tempImpExplanation = act.str(COL("GECITHTANIMLAMA"));
        h.overtimeReason = act.str(COL("MESAIONAYACIKLAMA"));
        h.numberOfVehicles = act.int64(COL("ARACSAYISI"));
        h.updateExplanation = act.str(COL("DEGISIKLIKACIKLAMASI"));
    }
    h.cbReferenceNo = file.str(COL("REFERANSNUMARASI"));
    h.declarationNo = file.str(COL("TESCILNO"));
    h.declarationDate = file.isNull(COL("TESCILTARIHI")) ? registrationDate({}) : dateOf(file, COL("TESCILTARIHI"));
    h.declarationType = rejimKodu == u"TREX" ? QStringLiteral("TX") : beyanTuru;
    h.declCustOfficeCode = file.str(COL("GONDERILENGUMRUKKODU"));
    h.declCustOffice = name(names, QStringLiteral("GUMRUKLER"), file.str(COL("GONDERILENGUMRUKKODU")));
    h.cb = ctx.cb;
    h.declarationField1 = form.str(COL("BEYAN1"));
    h.declarationField2 = form.str(COL("BEYAN2"));
    h.numberOfDeclForms = form.str(COL("BEYAN3"));
    h.customsProcedure = rejimKodu;
    if (!src.businessCode.isEmpty())
        h.businessCode = src.businessCode;
    h.billOfLading = file.str(COL("YUKBELGELERISAYISI"));
    h.numberOfItems = file.int64(COL("KALEMSAYISI"));
    h.packageCount = file.int64(COL("KAPADEDI"));
    h.totalGrossWeight = num(file.number(COL("BRUTAGIRLIK")));
    h.declValue = dec(file.money(COL("FATURATUTARI")));
    h.declCurrency = file.str(COL("FATURADK"));
    h.exchangeRate = num(declmath::round4(form.number(COL("DOVIZKURU"))));
    h.paymentBankCode = file.str(COL("BANKAKODU"));
    h.paymentBank = name(names, QStringLiteral("BANKALAR"), file.str(COL("BANKAKODU")));
    h.paymentCode = file.str(COL("ODEMESEKLIKODU"));
    h.paymentType = name(names, QStringLiteral("ODEMESEKILLERI"), file.str(COL("ODEMESEKLIKODU"))).left(10);
    h.bwhCode = file.str(COL("ANTREPOKODU"));
    h.bwh = name(names, QStringLiteral("ANTREPOLAR"), file.str(COL("ANTREPOKODU")));
    h.locationOfGoods = file.str(COL("ESYANINBULUNDUGUYER"));
    h.simplifiedProcCode = file.str(COL("BASITUSULKODU"));
    h.simplifiedProcDesc = name(names, QStringLiteral("BASITUSULKODLARI"), file.str(COL("BASITUSULKODU")));
    QString documents;
    for (int n = 1; n <= 8; ++n)
        documents += form.str(QStringLiteral("BELGELER%1").arg(n));
    h.addDefinition = documents.trimmed().left(250);
    h.faxInvoice = src.faxInvoices.isEmpty() ? QString() : QStringLiteral("X");
    h.placeOfLading = file.str(COL("YUKLEMEBOSALTMAYERI"));
    h.buyerSupplRelCode = file.str(COL("ALICISATICIILISKISIKODU"));
    h.buyerSupplRelDesc = name(names, QStringLiteral("ALICISATICIILISKILERI"), file.str(COL("ALICISATICIILISKISIKODU")));
    h.transTypeCode = file.str(COL("SOZLESMETURUKODU"));
    h.transTypeDesc = name(names, QStringLiteral("SOZLESMETURLERI"), file.str(COL("SOZLESMETURUKODU")));
    h.compensatoryTax = dec(file.money(COL("TELAFIEDICIVERGITUTARI")));
    h.nameOfCBOperator = form.str(COL("EDIKULLANICIADI"));
    h.writtenEngagement = QString();
    auto terms = std::make_unique<decl::incoTerm>();
    terms->code = form.str(COL("TESLIMSEKLI"));
    terms->desc = form.str(COL("TESLIMYERI"));
    h.incoTerm = std::move(terms);
}

void Builder::fillParties(decl::head &h)
{
    auto parties = [&](auto &list, const char *own, const char *other, int kind) {
        for (const char *column : {own, other}) {
            const int id = file.integer(QString::fromLatin1(column));
            if (id >= 1)
                fillParty(list.append(), id);
        }
        for (int i = 0; i < src.otherParties.size(); ++i) {
            const SourceRow r = src.otherParties.row(i);
            if (r.integer(COL("GONDERICIALICI")) == kind && r.integer(COL("GONDERICIALICIID")) > 0)
                fillParty(list.append(), r.integer(COL("GONDERICIALICIID")));
        }
    };
    parties(h.supplier, "GONDERICIADRESID", "DIGERGONDERICIADRESID", 0);
    parties(h.consignee, "ALICIADRESID", "DIGERALICIADRESID", 1);
    if (const int id = file.integer(COL("MALIMUSAVIRADRESID")); id > 0)
        fillParty(h.finAdv.append(), id);
    if (const int id = file.integer(COL("BEYANSAHIBIADRESID")); id > 0)
        fillParty(h.declarant.append(), id);
    if (const int id = file.integer(COL("SORUMLUADRESID")); id > 0) {
        auto g = std::make_unique<decl::guarantor>();
        fillParty(*g, id);
        h.guarantor = std::move(g);
    }
}

void Builder::fillTransport(decl::head &h)
{
    auto t = std::make_unique<decl::custTrans>();
    auto country = [&](soap::Optional<QString> &codeElement, soap::Optional<QString> &nameElement,
                       const char *column) {
        codeElement = file.str(QString::fromLatin1(column));
        nameElement = name(names, QStringLiteral("ULKELER"), file.str(QString::fromLatin1(column)));
    };
    country(t->lastDspcCtry, t->lastDspcCtryDesc, "GIDECEGISEVKULKESIKODU");
    country(t->cot, t->cotDesc, "TICARETYAPILANULKEKODU");
    country(t->dspcCtry, t->dspcCtryDesc, "CIKISULKEKODU");
    country(t->destPlace, t->destPlaceDesc, "GIDECEGIULKEKODU");
    if (file.boolean(COL("KONTEYNER")))
        t->contIndicator = QStringLiteral("X");
    t->contNo = QString();
    t->officeEntryCode = file.str(COL("SINIRGUMRUKKODU"));
    t->officeEntry = name(names, QStringLiteral("GUMRUKLER"), file.str(COL("SINIRGUMRUKKODU")));
    auto inl = std::make_unique<decl::motInl>();
    inl->type_ = name(names, QStringLiteral("TASIMAARACLARI"), file.str(COL("CIKISTAKIARACINTIPININKODU")));
    inl->country = file.str(COL("CIKISTAKIARACINULKEKODU"));
    inl->vehicleId = file.str(COL("CIKISTAKIARACINKIMLIGI"));
    inl->mode = file.str(COL("DAHILITASIMASEKLIKODU"));
    inl->modeDesc = name(names, QStringLiteral("TASIMASEKILLERI"), file.str(COL("DAHILITASIMASEKLIKODU")));
    t->motInl = std::move(inl);
    auto brd = std::make_unique<decl::motBrd>();
    brd->type_ = name(names, QStringLiteral("TASIMAARACLARI"), file.str(COL("SINIRDAKIARACINTIPINIKODU")));
    brd->country = file.str(COL("SINIRDAKIARACINULKESI"));
    brd->vehicleId = file.str(COL("SINIRDAKIARACINKIMLIGI"));
    brd->mode = file.str(COL("SINIRDAKITASIMASEKLIKODU"));
    brd->modeDesc = name(names, QStringLiteral("TASIMASEKILLERI"), file.str(COL("SINIRDAKITASIMASEKLIKODU")));
    t->motBrd = std::move(brd);
    h.custTrans = std::move(t);

    auto tr = std::make_unique<decl::transit>();
    tr->dspcCustOffCode = file.str(COL("SINIRGUMRUKKODU"));
    tr->dspcCustOffDesc = name(names, QStringLiteral("GUMRUKLER"), file.str(COL("SINIRGUMRUKKODU")));
    tr->dspcCustOffice = file.str(COL("VARISGUMRUKKODU"));
    tr->dspcCustOfficeDesc = name(names, QStringLiteral("GUMRUKLER"), file.str(COL("VARISGUMRUKKODU")));
    tr->finalDestCustOff = file.str(COL("TRANSITGUZERGAHI"));
    tr->btoFlag = QString(); // an item to be re-exported makes it "X"
    h.transit = std::move(tr);
}

void Builder::fillGuarantee(decl::head &h)
{
    const SourceRow g = src.guarantee.first();
    if (g.exists()) {
        auto b = std::make_unique<decl::bonds>();
        const QString kind = g.str(COL("TEMINATTURUKODU"));
        b->depositCode = kind;
        b->deposit = name(names, QStringLiteral("TEMINATTURLERI"), kind);
        b->cashAmount = dec(g.money(COL("NAKDITEMINATTUTARI")));
        b->bankDepositAmount = dec(g.money(COL("TEMINATMEKTUBUTUTARI")));
        b->otherDepositAmount = dec(g.money(COL("DIGERTEMINATTUTARI")));
        static const QStringList global = {QStringLiteral("GLOBAL"), QStringLiteral("GTRANT"), QStringLiteral("GTR1"),
                                           QStringLiteral("GTR2"),   QStringLiteral("UND"),    QStringLiteral("GTR10")};
        if (answer.exists() && global.contains(kind))
            b->totalDepositAmount = num(answer.number(COL("TEMINATABAGLANACAKTOPLAMVERGITUTARI"))
                                        * g.number(COL("TEMINATDEGERYUZDESI")) / 100 * g.number(COL("ORAN")) / 100);
        else
            b->totalDepositAmount = dec(g.money(COL("TOPLAMTEMINATTUTARI")));
        b->otherDepositRef = g.str(COL("DIGERTEMINATNO"));
        b->globalDepositRef = g.str(COL("GLOBALTEMINATNO"));
        b->depositPercentage = num(g.number(COL("ORAN")));
        b->explanation = g.str(COL("ACIKLAMA"));
        h.bonds = std::move(b);
    }

    auto r = std::make_unique<decl::repr>();
    r->repPlace = form.str(COL("BEYANYERITESCILTARIHI"));
    r->repDate = file.isNull(COL("TESCILTARIHI")) ? registrationDate({}) : dateOf(file, COL("TESCILTARIHI"));
    r->repCBId = file.str(COL("TESCILEGIDENBILGEKODU"));
    const SourceRow user = src.representative.first();
    if (user.exists()) {
        r->repCBName = user.str(COL("EDITAMADI"));
        r->repAuthCertNo = user.str(COL("KARNENO"));
    } else {
        r->repCBName = form.str(COL("EDIKULLANICIADI"));
        r->repAuthCertNo = form.str(COL("EDIKULLANICIADI"));
    }
    h.repr = std::move(r);
}

void Builder::fillSummaryDeclarations(decl::head &h)
{
    soap::OwnedList<decl::prevDecl2> list;
    auto entry = [&](const SourceRow &summary, const SourceRow &line, const QString &document) {
        decl::prevDecl2 &p = list.append();
        p.declarationNo = summary.str(COL("OZETBEYANNO"));
        if (!summary.isNull(COL("OZETBEYANTARIHI")))
            p.declarationDate = dateOf(summary, COL("OZETBEYANTARIHI"));
        p.handlingInfo = document;
        p.bwh = line.str(COL("AMBARKODU"));
        p.bwhDesc = name(names, QStringLiteral("AMBARLAR"), line.str(COL("AMBARKODU")));
        if (line.str(COL("TSTUMUBIRKISMI")) == u"3")
            p.partial = QStringLiteral("X");
        if (line.str(COL("BASKABIRREJILEACILACAK")) == u"1")
            p.otherRegime = QStringLiteral("X");
        p.handlingLineNo = line.int64(COL("SATIRNO"));
        p.packageCount = qint64(std::trunc(line.number(COL("ACMAMIKTARI"))));
    };
    for (int i = 0; i < src.summaries.size(); ++i) {
        const SourceRow s = src.summaries.row(i);
        const int summaryId = s.integer(COL("OZETBEYANID"));
        if (s.integer(COL("TASIMASENEDITEKLICOKLU")) != 0) {
            for (const SourceRow &doc : src.summaryDocs.rowsOf(summaryId))
                for (const SourceRow &line : src.summaryDocLines.rowsOf(doc.integer(COL("TASIMASENETID"))))
                    entry(s, line, doc.str(COL("TASIMASENEDINO")));
        } else {
            for (const SourceRow &line : src.summaryLines.rowsOf(summaryId))
                entry(s, line, s.str(COL("TASIMASENEDINO")));
        }
    }
    if (!list.isEmpty())
        h.prevDecl = std::move(list);
}

void Builder::fillTotals(decl::head &h)
{
    auto k = std::make_unique<decl::calc2>();
    k->declTotalAmountTL = dec(file.money(COL("FATURATLKARSILIGI")));
    if (file.money(COL("NAVLUNTUTARI")) > Money()) {
        k->declFreightCostTL = dec(file.money(COL("NAVLUNTLKARSILIGI")));
        k->declFreightCost = dec(file.money(COL("NAVLUNTUTARI")));
        k->declFreightCostCurr = file.str(COL("NAVLUNDK"));
    }
    if (file.money(COL("SIGORTATUTARI")) > Money())
        k->declInsuranceCostTL = dec(file.money(COL("SIGORTATLKARSILIGI")));

    const Money cif = file.money(COL("FATURATLKARSILIGI")) + file.money(COL("NAVLUNTLKARSILIGI"))
        + file.money(COL("SIGORTATLKARSILIGI")) + file.money(COL("YURTDISIHARCAMALARTLKARSILIGI"));
    double rate = 0;
    if (!file.isNull(COL("TESCILTARIHI"))) {
        rate = dollarRate(refDate, exportLike);
        if (!names.rates(refDate).bulundu)
            reportNoRates(refDate);
    }
    k->ciFValueTL = dec(cif);
    std::optional<Money> basisUsd = declmath::divideR4(cif, rate);

    const SourceRow overseas = src.overseas.first();
    const QString overseasCurrency = file.str(COL("YURTDISIHARCAMALARDK"));
    if (overseas.exists() && overseas.money(COL("YURTDISIDETAYDIGER")) > Money()) {
        if (const auto tl = toLira(overseas.money(COL("YURTDISIDETAYDIGER")), overseasCurrency))
            k->overseasExpTL = dec(*tl);
    }
    if (!answer.exists()) {
        k->totalInlandExpTL = dec(file.money(COL("YURTICIHARCAMALARTUTARI")));
        k->totalOverseasExpTL = dec(file.money(COL("YURTDISIHARCAMALARTLKARSILIGI")));
    } else {
        k->custTaxBaseTL = dec(answer.money(COL("TOPLAMGUMRUKVERGISIMATRAHITUTARI")));
        const Money answerCif = answer.money(COL("TOPLAMCIFDEGERITUTARI"));
        k->ciFValueTL = dec(answerCif);
        if (answerCif > Money()) {
            const declmath::Conversion conv =
                declmath::convert(names.rates(refDate), rateKind, QStringLiteral("TRY"), answerCif);
            if (!conv.ok)
                reportConversion(conv, QStringLiteral("TRY"), refDate);
            else if (!conv.noDollarRate)
                basisUsd = conv.usd;
        }
        k->custTaxValueTL = dec(answer.money(COL("TOPLAMGUMRUKVERGISITUTARI")));
        k->totalInlandExpTL = dec(answer.money(COL("TOPLAMYURTICIHARCAMALARTUTARI")));
        k->totalOverseasExpTL = dec(answer.money(COL("TOPLAMYURTDISIHARCAMALARTUTARI")));
        k->customsVATBaseTL = dec(answer.money(COL("TOPLAMKDVMATRAHITUTARI")));
    }
    if (basisUsd)
        k->basisForCustTaxUSD = dec(*basisUsd);
    else
        warn(QStringLiteral("UYARI: Dolar kuru bulunamadığından (tescil ya da referans tarihinin kuru) gümrük "
                            "vergisi matrahının dolar karşılığı gönderilmeyecek."));

    k->deferredPayment = QString();
    const QString payment2 = file.str(COL("ODEMESEKLIKODU2"));
    const QString code = payment2.left(1);
    k->taxPaymentCode = code;
    k->taxPaymentDesc = code == u"K" ? QStringLiteral("gümkart") : code == u"P" ? QStringLiteral("peşin (cash)")
                                                                                : QString();

    if (overseas.exists()) {
        soap::OwnedList<decl::overseasExp> list;
        struct Part {
            Money amount;
            const char16_t *code;
            const char16_t *desc;
        };
        const Part parts[] = {
            {overseas.money(COL("KOMISYONLAR")), u"001", u"KOMİSYONLAR"},
            {overseas.money(COL("DEPOLAMA")), u"002", u"DEMURAJ(DEPOLAMA)"},
            {overseas.money(COL("ROYALTILISANSTUTARI")), u"003", u"ROYALTİ LİSANS TUTARI"},
            {overseas.money(COL("BANKA")), u"004", u"FAİZ (BANKA)"},
            {overseas.money(COL("YURTDISIDETAYDIGER")) + overseas.money(COL("GOZETIMTUTARI")), u"005",
             u"YURT DIŞI DETAY DİĞER"},
        };
        for (const Part &p : parts) {
            if (!(p.amount > Money()))
                continue;
            decl::overseasExp &e = list.append();
            e.expCode = QString::fromUtf16(p.code);
            e.expDesc = QString::fromUtf16(p.desc);
            e.expAmount = dec(p.amount);
            e.expCurr = overseasCurrency;
            e.expAmountTL = dec(toLira(p.amount, overseasCurrency).value_or(Money()));
        }
        k->overseasExp = std::move(list);
    }
    const SourceRow inland = src.inland.first();
    if (inland.exists()) {
        soap::OwnedList<decl::inlandExp> list;
        static const struct {
            const char *column;
            const char16_t *code;
            const char16_t *desc;
        } parts[] = {{"BANKAKOMISYONU", u"010", u"BANKA KOMİSYONU"}, {"ARDIYE", u"011", u"DEPOLAMA (ARDİYE)"},
                     {"TAHLIYE", u"012", u"TAHLİYE"},                {"LIMAN", u"013", u"LİMAN"},
                     {"KULTURFONU", u"014", u"KÜLTÜR FONU"},         {"KKDF", u"015", u"KKDF TUTARI"},
                     {"CEVRE", u"016", u"ÇEVRE"},                    {"YURTICIDETAYDIGER", u"017", u"YURT İÇİ DİĞER"}};
        for (const auto &p : parts) {
            const Money amount = inland.money(QString::fromLatin1(p.column));
            if (!(amount > Money()))
                continue;
            decl::inlandExp &e = list.append();
            e.expCode = QString::fromUtf16(p.code);
            e.expDesc = QString::fromUtf16(p.desc);
            e.expAmountTL = dec(amount);
        }
        k->inlandExp = std::move(list);
    }
    h.calc = std::move(k);

    const SourceRow union_ = src.unionMessage.first();
    if (rateKind == u"EX" && union_.exists()) {
        auto e = std::make_unique<decl::export_>();
        e->exportersUnionCode = union_.str(COL("GENSEK"));
        e->exportersUnionDesc = name(names, QStringLiteral("GENELSEKRETERLIKLER"), union_.str(COL("GENSEK")));
        e->criptoCode = union_.str(COL("CRYPTO"));
        h.export_ = std::move(e);
    }
}

void Builder::fillValueDeclaration(decl::head &h)
{
    const SourceRow v = src.value.first();
    if (!v.exists())
        return;
    auto f = std::make_unique<decl::vdf>();
    const SoapDateTime registered = file.isNull(COL("TESCILTARIHI")) ? SoapDateTime()
                                                                     : dateOf(file, COL("TESCILTARIHI"));
    f->invoiceNumber = v.str(COL("FATURATARIHSAYISI"));
    f->invoiceDate = registered;
    f->contractNumber = v.str(COL("SOZLESMETARIHSAYISI"));
    f->contractDate = registered;
    f->decisionNumber = v.str(COL("GUMRUKIDARESIKARARI"));
    f->decisionDate = registered;
    const QString relation = file.str(COL("ALICISATICIILISKISIKODU"));
    if (!relation.isEmpty())
        f->field7a = relation.startsWith(u'0') ? QStringLiteral("VAR")
                                                : relation.startsWith(u'6') ? QStringLiteral("YOK") : QString();
    if (relation == u"0") {
        const QString m = v.str(COL("MUNASEBET"));
        if (m.isEmpty())
            f->field7b = QStringLiteral("HAYIR");
        else
            setIf(f->field7b, yesNo(m));
        if (!v.str(COL("EMSAL")).isEmpty())
            setIf(f->field7c, yesNo(v.str(COL("EMSAL"))));
    }
    f->field7cDetail = v.str(COL("ALICISATICIAYRINTILAR"));
    setIf(f->field8a, yesNo(v.str(COL("KISITLAMALAR"))));
    setIf(f->field8b, yesNo(v.str(COL("EDIM"))));
    f->field8bDetail = v.str(COL("KISITLAMALARAYRINTILAR"));
    setIf(f->field9a, yesNo(v.str(COL("ROYALTI"))));
    setIf(f->field9b, yesNo(v.str(COL("SATICIYAINTIKAL"))));
    f->field10bPlace = v.str(COL("SEHIRYER"));
    f->field10bDate = registered;

    soap::OwnedList<decl::vdfItem> items;
    for (int i = 0; i < src.valueItems.size(); ++i) {
        const SourceRow k = src.valueItems.row(i);
        decl::vdfItem &e = items.append();
        Money netPrice, commission, royalty, freight, insurance;
        const SourceRow item = src.item(k.integer(COL("KALEMID")));
        if (item.exists()) {
            const QString currency = item.str(COL("FATURADK"));
            e.declItemNo = item.int64(COL("KALEMSIRANO"));
            e.hsCode = NoktalariSil2(item.str(COL("GTIP"))).left(12);
            e.field11a = dec(item.money(COL("FATURATUTARI")));
            e.field11b = dec(k.money(COL("DOLAYLIODEME")));
            double rate = 1, buying = 1, usd = 0, eur = 0;
            bool valid = false;
            if (Kur::kurlariGetir(names.rates(refDate), rateKind, currency, rate, buying, usd, eur, valid))
                e.field11bExcRate = num(declmath::round4(rate));
            if (const auto tl = toLira(item.money(COL("FATURATUTARI")) + k.money(COL("DOLAYLIODEME")), currency)) {
                netPrice = *tl;
                e.field12 = dec(netPrice);
            }
            const SourceRow abroad = src.itemOverseas.firstOf(item.integer(COL("KALEMID")));
            if (abroad.exists()) {
                const QString abroadCurrency = item.str(COL("YURTDISIHARCAMALARDK"));
                if (abroad.money(COL("KOMISYONLAR")) > Money()) {
                    if (const auto tl = toLira(abroad.money(COL("KOMISYONLAR")), abroadCurrency)) {
                        commission = *tl;
                        e.field13a = amountText(commission);
                    }
                }
                if (abroad.money(COL("ROYALTILISANSTUTARI")) > Money()) {
                    if (const auto tl = toLira(abroad.money(COL("ROYALTILISANSTUTARI")), abroadCurrency)) {
                        royalty = *tl;
                        e.field15 = amountText(royalty);
                    }
                }
            }
            if (item.money(COL("NAVLUNTUTARI")) > Money()) {
                if (const auto tl = toLira(item.money(COL("NAVLUNTUTARI")), item.str(COL("NAVLUNDK")))) {
                    freight = *tl;
                    e.field17a = dec(freight);
                }
            }
            if (item.money(COL("SIGORTATUTARI")) > Money()) {
                if (const auto tl = toLira(item.money(COL("SIGORTATUTARI")), item.str(COL("SIGORTADK")))) {
                    insurance = *tl;
                    e.field17b = dec(insurance);
                }
            }
        }
        e.field13b = amountText(k.money(COL("TELLALIYE")));
        e.field13c = amountText(k.money(COL("KAPAMBALAJBEDELI")));
        e.field14a = amountText(k.money(COL("ITHALAKATILANMALZEME")));
        e.field14b = amountText(k.money(COL("ITHALAURETIMARACLAR")));
        e.field14c = amountText(k.money(COL("ITHALAURETIMTUKETIMMALZEMESI")));
        e.field14d = amountText(k.money(COL("PLANTASLAK")));
        e.field16 = amountText(k.money(COL("DOLAYLIINTIKAL")));
        const Money additions = k.money(COL("TELLALIYE")) + commission + royalty + freight + insurance
            + k.money(COL("KAPAMBALAJBEDELI")) + k.money(COL("ITHALAKATILANMALZEME")) + k.money(COL("ITHALAURETIMARACLAR"))
            + k.money(COL("ITHALAURETIMTUKETIMMALZEMESI")) + k.money(COL("PLANTASLAK")) + k.money(COL("DOLAYLIINTIKAL"));
        e.field18 = dec(additions);
        e.field19 = amountText(k.money(COL("GIRISSONRASINAKLIYE")));
        e.field20 = amountText(k.money(COL("TEKNIKYARDIM")));
        e.field21a = dec(k.money(COL("DIGERODEMELER")));
        e.field21b = k.str(COL("DIGERODEMELERNITELIGI"));
        e.field22 = amountText(k.money(COL("VERGIHARCFON")));
        const Money deductions = k.money(COL("GIRISSONRASINAKLIYE")) + k.money(COL("TEKNIKYARDIM"))
            + k.money(COL("DIGERODEMELER")) + k.money(COL("VERGIHARCFON"));
        e.field23 = dec(deductions);
        // As the form's total is sent: the deductions are added too.
        e.field24 = dec(netPrice + additions + deductions);
    }
    f->vdfItem = std::move(items);
    h.vdf = std::move(f);
}

void Builder::fillItem(decl::item &it, const SourceRow &row, decl::head &h)
{
    const int kalemId = row.integer(COL("KALEMID"));
    const SourceRow itemAnswer = answer.exists() ? src.itemAnswer(row.integer(COL("KALEMSIRANO"))) : SourceRow();

    it.hsCode = NoktalariSil2(row.str(COL("GTIP"))).left(12);
    it.declItemNo = row.int64(COL("KALEMSIRANO"));
    it.prefRequestCode = row.str(COL("ULUSLARARASIANLASMAKODU"));
    it.prefRequestExpl = name(names, QStringLiteral("ULUSLARARASIANLASMALAR"), row.str(COL("ULUSLARARASIANLASMAKODU")));
    it.secondProcProdFlag = row.str(COL("IKINCILISLEMGORMUS"));
    it.price = dec(row.money(COL("FATURATUTARI")));
    it.priceCurr = row.str(COL("FATURADK"));
    it.priceTL = dec(row.money(COL("FATURATLKARSILIGI")));
    if (rateKind == u"EX") {
        const Money fileAmount = file.money(COL("FATURATUTARI"));
        const Money itemAmount = row.money(COL("FATURATUTARI"));
        const bool positive = !fileAmount.isZero() && !itemAmount.isZero()
            && (itemAmount > Money()) == (fileAmount > Money());
        it.fobValue = dec(positive ? declmath::shareR2(file.money(COL("FATURAFOBDOLAR")), itemAmount, fileAmount)
                                   : Money());
    }
    it.netWeight = num(row.number(COL("NETAGIRLIK")));
    it.grossWeight = num(row.number(COL("BRUTAGIRLIK")));
    it.materialQty = num(row.number(COL("MIKTAR31")));
    it.materialQtyUoMDesc = name(names, QStringLiteral("OLCUBIRIMLERI"), row.str(COL("OLCUBIRIMI31")));
    it.statlQty = num(row.number(COL("MIKTARISTATISTIKI")));
    it.statQtyUoMDesc = name(names, QStringLiteral("OLCUBIRIMLERI"), row.str(COL("OLCUBIRIMIISTATISTIKI")));
    it.closureQty = num(row.number(COL("KAPATMAMIKTARI")));
    it.closureQtyUoMCode = row.str(COL("KAPATMABIRIMI"));
    it.closureQtyUoMDesc = name(names, QStringLiteral("OLCUBIRIMLERI"), row.str(COL("KAPATMABIRIMI")));
    it.uomForMeasure1 = numberText(row.number(COL("MIKTARALGILAMA1")));
    it.uomForMeasureCode1 = row.str(COL("OLCUBIRIMIALGILAMA1"));
    it.uomForMeasure2 = numberText(row.number(COL("MIKTARALGILAMA2")));
    it.uomForMeasureCode2 = row.str(COL("OLCUBIRIMIALGILAMA2"));
    it.uomForMeasure3 = numberText(row.number(COL("MIKTARALGILAMA3")));
    it.uomForMeasureCode3 = row.str(COL("OLCUBIRIMIALGILAMA3"));
    it.coo = row.str(COL("MENSEIULKEKODU"));
    it.packageCode = row.str(COL("AMBALAJKODU"));
    it.packageCodeDesc = name(names, QStringLiteral("AMBALAJLAR"), row.str(COL("AMBALAJKODU")));
    if (const int maker = row.integer(COL("IMALATCIID")); maker > 0)
        it.manufacturer = names.address(maker).adi;
    if (h.export_.specified() && h.export_.value() && !h.export_.value()->exportersUnionCode.value().isEmpty()) {
        it.exportersUnionCode = h.export_.value()->exportersUnionCode.value();
        it.exportersUnionDesc = h.export_.value()->exportersUnionDesc.value();
    }
    if (row.str(COL("MAHRECEIADE")) == u"1") {
        it.btoFlag = QStringLiteral("X");
        h.transit.edit()->btoFlag = QStringLiteral("X");
    }
    const SourceRow payment = src.itemPayments.firstOf(kalemId);
    const QString paymentCode = payment.exists() ? payment.str(COL("ODEMESEKLIKODU")) : row.str(COL("ODEMESEKLI"));
    it.paymentTypeCode = paymentCode;
    it.paymentTypeDesc = name(names, QStringLiteral("ODEMESEKILLERI"), paymentCode);
    it.transactionTypeCode = row.str(COL("KALEMISLEMNITELIGI"));
    it.transactionTypeDesc = name(names, QStringLiteral("SOZLESMETURLERI"), row.str(COL("KALEMISLEMNITELIGI")));
    it.enterExitReasonCode = row.str(COL("GIRISCIKISAMACI"));
    it.enterExitReasonDesc = name(names, QStringLiteral("GIRISCIKISAMACLARI"), row.str(COL("GIRISCIKISAMACI"))).left(300);
    it.usageInfoCode = row.str(COL("BEDELLIBEDELSIZ"));
    it.usagePurpose = name(names, QStringLiteral("OZELLIKLER"), row.str(COL("BEDELLIBEDELSIZ")));
    it.cpc = RejimKoduDuzelt(rejimKodu, row.str(COL("ALTREJIM1KODU")), row.str(COL("ALTREJIM2KODU")));
    it.importQuota = row.str(COL("KOTAKODU"));
    it.iprLineNo = row.str(COL("SATIRKODU"));
    it.usedMaterial = row.str(COL("ESYABELIRTECI"));
    it.itemExplanation = row.str(COL("ACIKLAMA_44"));
    it.exemptionCode1 = row.str(COL("ALTREJIM1KODU"));
    it.exemptionCode1Desc = name(names, QStringLiteral("MUAFIYETLER"), row.str(COL("ALTREJIM1KODU")));
    it.exemptionCode2 = row.str(COL("ALTREJIM2KODU"));
    it.exemptionCode2Desc = name(names, QStringLiteral("MUAFIYETLER"), row.str(COL("ALTREJIM2KODU")));
    it.exemptionCode3 = row.str(COL("ALTREJIM3KODU"));
    it.exemptionCode3Desc = name(names, QStringLiteral("MUAFIYETLER"), row.str(COL("ALTREJIM3KODU")));
    it.atrExplanation = QString();
    it.invIncentiveNo = QString();
    it.surveillanceIncrease = QString();
    it.validationMethod = QString();

    // Vehicle data.
    const SourceRow brand = src.brands.firstOf(kalemId);
    if (brand.exists()) {
        const QString kind = brand.str(COL("MARKA_TURU"));
        if (kind.startsWith(u'0'))
            it.type_ = QStringLiteral("TESCİLSİZ");
        else if (kind.startsWith(u'1'))
            it.type_ = QStringLiteral("TESCİLLİ");
        it.registrationNo = brand.str(COL("MARKA_TESCIL_NO"));
        it.brand = brand.str(COL("MARKA_ADI"));
        it.chassisNumber = brand.str(COL("REFERANS_NO"));
        it.modelYear = brand.str(COL("MODEL_YILI"));
        it.model = brand.str(COL("MODEL"));
        const QString capacity = brand.str(COL("MOTOR_HACMI")).trimmed();
        bool ok = true;
        const double cc = capacity.isEmpty() ? 0 : TrFormat::parseNumber(capacity, &ok);
        if (ok)
            it.engineCapacity = num(cc);
        else
            warn(QStringLiteral("UYARI: %1. kalemin motor hacmi bir sayı değil (\"%2\"); motor hacmi gönderilmeyecek.")
                     .arg(row.integer(COL("KALEMSIRANO")))
                     .arg(capacity));
        const QString cylinders = brand.str(COL("SILINDIR_ADEDI")).trimmed();
        bool whole = true;
        const qint64 n = cylinders.isEmpty() ? 0 : cylinders.toLongLong(&whole);
        if (whole)
            it.cylinder = n;
        else
            warn(QStringLiteral("UYARI: %1. kalemin silindir adedi bir tam sayı değil (\"%2\"); silindir adedi "
                                "gönderilmeyecek.")
                     .arg(row.integer(COL("KALEMSIRANO")))
                     .arg(cylinders));
        it.color = brand.str(COL("RENK")).left(20);
    }

    auto calc = std::make_unique<decl::calc>();
    fillItemCalc(*calc, row, itemAnswer);

    // Previous declarations drawn on.
    soap::OwnedList<decl::prevDecl> previous;
    for (const SourceRow &o : src.openings.rowsOf(kalemId)) {
        decl::prevDecl &p = previous.append();
        p.declNo = o.str(COL("ACILACAKBEYANNAMENUMARASI"));
        p.declItemNo = o.int64(COL("ACILACAKKALEMSIRANO"));
        p.declItemQty = num(o.number(COL("ACMAMIKTARI")));
        p.explanation = o.str(COL("BILGININTANIMI"));
    }
    it.prevDecl = std::move(previous);

    // Tariff questions, warnings and documents.
    soap::OwnedList<decl::edi> edis;
    const int answerId = itemAnswer.integer(COL("KALEMCEVAPID"));
    if (itemAnswer.exists()) {
        for (const SourceRow &m : src.tariffMessages.rowsOf(answerId)) {
            const QString kind = m.str(COL("TIPI")).trimmed();
            if (kind == u"Q") {
                decl::edi &e = edis.append();
                e.typeCode = QStringLiteral("1");
                e.typeDesc = QStringLiteral("Question");
                const QString code = m.str(COL("KOD"));
                e.ediCode = code;
                e.ediDesc = m.str(COL("MESAJ")).left(240);
                if (!code.isEmpty()) {
                    for (const SourceRow &q : src.questions.rowsOf(kalemId)) {
                        if (q.str(COL("TARIFESORUSUKODU")) != code)
                            continue;
                        const QString reply = q.str(COL("CEVAP"));
                        if (reply.startsWith(u'0'))
                            e.answer = QStringLiteral("Hayır");
                        else if (reply.startsWith(u'1'))
                            e.answer = QStringLiteral("Evet");
                        break;
                    }
                }
            } else if (kind == u"A" || kind == u"D") {
                decl::edi &e = edis.append();
                e.typeCode = QStringLiteral("2");
                e.typeDesc = QStringLiteral("Warning");
                e.ediCode = m.str(COL("KOD"));
                e.ediDesc = m.str(COL("MESAJ")).left(240);
                e.answer = QString();
            }
        }
    }
    for (const SourceRow &d : src.documents.rowsOf(kalemId)) {
        decl::edi &e = edis.append();
        e.typeCode = QStringLiteral("3");
        e.typeDesc = QStringLiteral("Document");
        e.ediCode = d.str(COL("BELGEKODU"));
        e.ediDesc = d.str(COL("BELGEADI")).left(240);
        const QString presence = d.str(COL("VARLIGI"));
        if (presence.startsWith(u'S'))
            e.answer = QStringLiteral("Sonra");
        else if (presence.startsWith(u'V'))
            e.answer = QStringLiteral("Var");
        else if (presence.startsWith(u'Y'))
            e.answer = QStringLiteral("Yok");
        e.documentNo = d.str(COL("REFERANSI"));
        if (!d.isNull(COL("TAMAMLAMATARIHI")))
            e.documentDate = dateOf(d, COL("TAMAMLAMATARIHI"));
    }
    if (!edis.isEmpty())
        it.edi = std::move(edis);

    fillItemTaxes(it, *calc, row, itemAnswer);
    it.calc = std::move(calc);

    // Complementary information.
    if (itemAnswer.exists()) {
        soap::OwnedList<decl::complInfo> infos;
        QList<SourceRow> usages;
        for (const SourceRow &m : src.tariffMessages.rowsOf(answerId))
            if (sameText(m.str(COL("TIPI")), QStringLiteral("E")))
                usages.append(m);
        const QList<SourceRow> complementary = src.complementary.rowsOf(kalemId);
        for (const SourceRow &m : std::as_const(usages)) {
            decl::complInfo &ci = infos.append();
            ci.usage = m.str(COL("KOD"));
            const QString message = m.str(COL("MESAJ"));
            ci.usageDesc = message;
            if (complementary.isEmpty())
                continue;
            SourceRow chosen;
            for (const SourceRow &k : complementary) {
                const QString code = k.str(COL("TAMAMLAYICIBILGIKODU"));
                if (!code.isEmpty() && message.contains(code)) {
                    chosen = k;
                    break;
                }
            }
            if (!chosen.exists() && usages.size() == 1 && complementary.size() == 1)
                chosen = complementary.first();
            if (chosen.exists()) {
                ci.taxCodeGr1 = chosen.str(COL("TAMAMLAYICIBILGIKODU"));
                ci.taxRatioGr2 = chosen.str(COL("TAMAMLAYICIBILGININDEGERI"));
            }
        }
        if (!infos.isEmpty())
            it.complInfo = std::move(infos);
    }

    // Packages.
    auto pack = std::make_unique<decl::packing>();
    pack->pCount = row.int64(COL("KAPADEDI"));
    pack->pType = row.str(COL("KAPCINSI"));
    pack->pTypeDesc = name(names, QStringLiteral("GMRAMBALAJLAR"), row.str(COL("KAPCINSI")));
    pack->pBrand = row.str(COL("KAPKONTEYNERMARKASI"));
    pack->pBrandNo = row.str(COL("KAPKONTEYNERNUMARASI"));
    const QString contents = row.str(COL("TICARITANIMIMUHTEVIYAT"));
    pack->tradeDef = contents.isEmpty() ? row.str(COL("TICARITANIMI")) : contents + u' ' + row.str(COL("TICARITANIMI"));
    it.packing = std::move(pack);

    // Containers.
    soap::OwnedList<decl::container> containers;
    for (const SourceRow &k : src.containers.rowsOf(kalemId)) {
        decl::container &ct = containers.append();
        ct.contNo = k.str(COL("KONTEYNERNO"));
        ct.contCtry = k.str(COL("ULKEKODU"));
        ct.contCtryDesc = name(names, QStringLiteral("ULKELER"), k.str(COL("ULKEKODU")));
    }
    if (!containers.isEmpty())
        it.container = std::move(containers);
}

void Builder::fillItemCalc(decl::calc &k, const SourceRow &row, const SourceRow &itemAnswer)
{
    const int kalemId = row.integer(COL("KALEMID"));
    k.cifValue = dec(row.money(COL("CIFDOLAR")));
    k.freightCostsInt = dec(row.money(COL("NAVLUNTUTARI")));
    k.insuranceCosts = dec(row.money(COL("SIGORTATUTARI")));
    Money customsBase, vatBase;
    if (itemAnswer.exists()) {
        for (const SourceRow &t : src.assessedTaxes.rowsOf(itemAnswer.integer(COL("KALEMCEVAPID")))) {
            const QString code = t.str(COL("VERGIKODU")).trimmed();
            if (code == u"10")
                customsBase += t.money(COL("VERGIMATRAHI"));
            else if (code == u"40")
                vatBase += t.money(COL("VERGIMATRAHI"));
        }
    }
    k.custTaxBasesTL = dec(customsBase);
    k.custVATBaseTL = dec(vatBase);

    const SourceRow abroad = src.itemOverseas.firstOf(kalemId);
    if (abroad.exists()) {
        const QString currency = row.str(COL("YURTDISIHARCAMALARDK"));
        if (const auto tl = toLira(abroad.money(COL("KOMISYONLAR")) + abroad.money(COL("DEPOLAMA"))
                                       + abroad.money(COL("BANKA")),
                                   currency))
            k.cifOtherExpenses = dec(*tl);
        if (const auto tl = toLira(abroad.money(COL("ROYALTILISANSTUTARI")), currency))
            k.royaltyLicense = dec(*tl);
        k.regDocDiffUSD = dec(abroad.money(COL("KALEMKAYITBELGEFARKI")));
        if (const auto tl = toLira(abroad.money(COL("KALEMKAYITBELGEFARKI")), currency))
            k.regDocDiffTL = dec(*tl);
        if (const auto tl = toLira(abroad.money(COL("GOZETIMTUTARI")), currency))
            k.valueCompl = dec(*tl);
        if (const auto tl = toLira(abroad.money(COL("YURTDISIDETAYDIGER")), currency))
            k.totalOverseasExp = dec(*tl);
        k.overseasExpDesc = abroad.str(COL("YURTDISIDETAYDIGERACIKLAMA"));
    }
    k.banderole = QString();
    const SourceRow home = src.itemInland.firstOf(kalemId);
    if (home.exists()) {
        k.KKDF = amountText(home.money(COL("KKDF")));
        k.KKDFFlag = QString();
        k.totalInlandExp = dec(home.money(COL("YURTICIDETAYDIGER")));
    }
    k.statisticalValue = dec(exportLike ? row.money(COL("ISTATISTIKIKIYMET")) : row.money(COL("CIFDOLAR")));
    if (!registrationDay.isValid() || !names.rates(registrationDay).bulundu)
        reportNoRates(registrationDay);
    k.exchangeRateUSD = num(declmath::round4(dollarRate(registrationDay, exportLike)));
    k.Ndeductiblevat = dec(nonDeductibleVat(row));

    if (home.exists()) {
        soap::OwnedList<decl::inlExp> list;
        static const struct {
            const char *column;
            const char16_t *code;
            const char16_t *desc;
        } parts[] = {{"BANKAKOMISYONU", u"010", u"BANKA KOMİSYONU"}, {"ARDIYE", u"011", u"DEPOLAMA (ARDİYE)"},
                     {"TAHLIYE", u"012", u"TAHLİYE"},                {"LIMAN", u"013", u"LİMAN"},
                     {"KULTURFONU", u"014", u"KÜLTÜR FONU"},         {"KKDF", u"015", u"KKDF TUTARI"},
                     {"CEVRE", u"016", u"ÇEVRE"},                    {"YURTICIDETAYDIGER", u"017", u"YURT İÇİ DİĞER"}};
        for (const auto &p : parts) {
            const Money amount = home.money(QString::fromLatin1(p.column));
            if (!(amount > Money()))
                continue;
            decl::inlExp &e = list.append();
            e.expCode = QString::fromUtf16(p.code);
            e.expDesc = QString::fromUtf16(p.desc);
            e.expAmountTL = dec(amount);
        }
        if (!list.isEmpty())
            k.inlExp = std::move(list);
    }
}

Money Builder::nonDeductibleVat(const SourceRow &row)
{
    const int kalemId = row.integer(COL("KALEMID"));
    QList<declmath::DeclaredTax> taxes;
    for (const SourceRow &t : src.declaredTaxes.rowsOf(kalemId))
        taxes.append({t.str(COL("VERGIKODU")).trimmed(), t.number(COL("ORAN")), t.money(COL("MIKTAR"))});

    const double fds = answer.exists() ? answer.number(COL("FATURANINDOVIZSATISI")) : 0;
    Money surveillance, difference;
    const SourceRow abroad = src.itemOverseas.firstOf(kalemId);
    if (abroad.exists()) {
        const QString currency = row.str(COL("YURTDISIHARCAMALARDK"));
        const bool invoiceCurrency = fds > 0 && row.str(COL("FATURADK")) == currency;
        // At the registration date's rates of the package's rate kind; an
        // amount that cannot be converted counts 0 (and is reported).
        auto lira = [&](Money amount) {
            if (!(amount > Money()))
                return Money();
            if (invoiceCurrency)
                return declmath::multiplyR4(amount, fds);
            return toLira(amount, currency, rateKind, registrationDay).value_or(Money());
        };
        surveillance = lira(abroad.money(COL("GOZETIMTUTARI")));
        difference = lira(abroad.money(COL("KALEMKAYITBELGEFARKI")));
    }

    QString reference;
    for (const SourceRow &d : src.documents.rowsOf(kalemId)) {
        if (sameText(d.str(COL("BELGEKODU")), QStringLiteral("0301")) && !d.isNull(COL("VARLIGI"))
            && !sameText(d.str(COL("VARLIGI")), QStringLiteral("Y"))) {
            reference = d.str(COL("REFERANSI"));
            break;
        }
    }
    const QString origin = row.str(COL("MENSEIULKEKODU"));
    const QString tariffOrigin = row.str(COL("TARIFEMENSEIULKEKODU"));
    const bool exempt = (src.ikdv11799 && UlkeListesiKontrol(reference, origin, tariffOrigin))
        || (src.ikdv11973 && AbdGtipKontrol(row.str(COL("GTIP")), origin, tariffOrigin));
    return declmath::nonDeductibleVat(taxes, surveillance, difference, exempt).total;
}

void Builder::fillItemTaxes(decl::item &it, decl::calc &calc, const SourceRow &row, const SourceRow &itemAnswer)
{
    soap::OwnedList<decl::duty> duties;
    auto add = [&](const SourceRow &t, const QString &nameColumn, const QString &rateColumn,
                   const QString &valueColumn) {
        decl::duty &d = duties.append();
        const QString code = t.str(COL("VERGIKODU"));
        const QString desc = t.str(nameColumn);
        const Money base = t.money(COL("VERGIMATRAHI"));
        const double rate = t.number(rateColumn);
        const Money value = t.money(valueColumn);
        const QString payment = declmath::dutyPaymentType(t.str(COL("TIPI")));
        d.dutyTypeCode = code;
        d.dutyDescription = desc;
        d.dutyBase = dec(base);
        d.dutyRate = num(rate);
        d.dutyValue = dec(value);
        if (!payment.isEmpty())
            d.dutyPaymentType = payment;
        if (code.trimmed() == u"60")
            calc.banderole = amountText(base);
        declmath::addTax(totals, code, desc, base, rate, value, payment);
    };
    if (!answer.exists()) {
        for (const SourceRow &t : src.declaredTaxes.rowsOf(row.integer(COL("KALEMID"))))
            add(t, COL("ACIKLAMA"), COL("ORAN"), COL("MIKTAR"));
    } else if (itemAnswer.exists()) {
        for (const SourceRow &t : src.assessedTaxes.rowsOf(itemAnswer.integer(COL("KALEMCEVAPID"))))
            add(t, COL("TANIMI"), COL("VERGININORANI"), COL("TUTARI"));
    }
    if (!duties.isEmpty())
        it.duty = std::move(duties);
}

} // namespace

BuiltDeclaration buildDeclaration(declsource::DeclarationSource &source, const DeclarationContext &context)
{
    return Builder(source, context).build();
}

} // namespace declpkg
