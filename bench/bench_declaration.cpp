// Building and serialising the declaration package of a file with 999 items,
// each with five taxes and three documents, from the embedded database:
// the package's reader, builder and generic writer against the limit of the
// same work: the statements the reader ran, recorded once with their values
// and replayed through the sqlite3 library (barereplay.h), and the same text
// written by the direct writer (barexml.h) from the names and values taken
// from the package's text beforehand. Both sides are taken at their best
// round on the thread's processor time. Prints both times, the statements
// each ran, the elements each wrote and, last, the ratio; the run fails
// unless both wrote the same text.
//
//   bench_declaration [items, default 999] [rounds, default 7]
// At four times the data: bench_declaration 3996.

#include "bench/barereplay.h"
#include "bench/barexml.h"
#include "bench/benchclock.h"
#include "core/datamodule.h"
#include "messages/declarationbuilder.h"
#include "services/soap/istekxml.h"
#include "tests/support/fixture_records.h"

#include <QCoreApplication>
#include <algorithm>
#include <cstdio>
#include <vector>

namespace {

const char *const TaxCodes[] = {"40", "10", "59", "60", "93"};

void generate(RecordsFixture &f, int items, int &dosyaId, int &preDeclarationId)
{
    TransactionGuard tx(f.db());
    const QDateTime registered(QDate(2024, 3, 5), QTime(10, 30));
    for (const auto &[t, k, a] : std::initializer_list<std::tuple<const char *, const char *, const char *>>{
             {"GUMRUKLER", "341300", "İSTANBUL GÜMRÜK MÜDÜRLÜĞÜ"},
             {"ULKELER", "400", "AMERİKA BİRLEŞİK DEVLETLERİ"},
             {"ULKELER", "DE", "ALMANYA"},
             {"ODEMESEKILLERI", "2", "MAL MUKABİLİ ÖDEME"},
             {"OLCUBIRIMLERI", "ADT", "ADET"},
             {"OLCUBIRIMLERI", "KG", "KİLOGRAM"},
             {"AMBALAJLAR", "PK", "PAKET"},
             {"GMRAMBALAJLAR", "PK", "PAKET"},
             {"SOZLESMETURLERI", "11", "KESİN ALIM"},
             {"TASIMAARACLARI", "30", "KAMYON"},
             {"TASIMASEKILLERI", "3", "KARAYOLU"},
             {"OZELLIKLER", "1", "BEDELLİ"},
             {"GIRISCIKISAMACLARI", "1", "SERBEST DOLAŞIM"}})
        f.add(QString::fromLatin1(t), {{"KODU", QString::fromUtf8(k)}, {"ADI", QString::fromUtf8(a)}});
    f.add("SABITLER", {{"IKDV_2018_11799_KONTROL", 0}});
    f.add("KURLAR", {{"KURTARIHI", QDateTime(registered.date(), QTime(0, 0))}, {"ALIS01", 30.1}, {"SATIS01", 30.5},
                     {"ALIS12", 32.9}, {"SATIS12", 33.25}});
    const int shipper = f.add("ADRES", {{"ADI", "ACME PARTS INC."}, {"CADDE", "MAIN STREET 1"}, {"ULKEKODU", "400"},
                                        {"VERGINO", "999"}});
    const int consignee = f.add("ADRES", {{"ADI", "HARVANE OTOMOTİV A.Ş."}, {"CADDE", "ÇARŞI CAD. 1"},
                                          {"ULKEKODU", "052"}, {"VERGINO", "1234567890"}});
    dosyaId = f.add("DOSYALAR", {{"DOSYAYIL", 2024}, {"DOSYANO", 15}, {"TESCILNO", "24341300IM000123"},
                                 {"TESCILTARIHI", registered}, {"BEYANTURU", "IM"}, {"REJIMKODU", "4000"},
                                 {"GONDERILENGUMRUKKODU", "341300"}, {"KALEMSAYISI", items}, {"KAPADEDI", items * 2},
                                 {"BRUTAGIRLIK", 1234.5}, {"FATURATUTARI", 1000000}, {"FATURADK", "USD"},
                                 {"FATURATLKARSILIGI", 30500000}, {"ODEMESEKLIKODU", "2"}, {"SOZLESMETURUKODU", "11"},
                                 {"GONDERICIADRESID", shipper}, {"ALICIADRESID", consignee},
                                 {"GIDECEGISEVKULKESIKODU", "400"}, {"CIKISTAKIARACINTIPININKODU", "30"},
                                 {"DAHILITASIMASEKLIKODU", "3"}, {"SINIRGUMRUKKODU", "341300"}});
    f.add("BEYANNAME1", {{"DOSYAID", dosyaId}, {"BEYAN1", "IM"}, {"BEYAN2", "A"}, {"BEYAN3", "3"},
                         {"DOVIZKURU", 30.5}, {"EDIKULLANICIADI", "OPERATÖR"}, {"TESLIMSEKLI", "CIF"}});
    for (int n = 1; n <= items; ++n) {
        const int id = f.add("KALEMLER", {{"DOSYAID", dosyaId},
                                          {"KALEMSIRANO", n},
                                          {"GTIP", "8708.99.97.90.00"},
                                          {"FATURATUTARI", 1000 + n},
                                          {"FATURADK", "USD"},
                                          {"FATURATLKARSILIGI", (1000 + n) * 30.5},
                                          {"NETAGIRLIK", 10.25},
                                          {"BRUTAGIRLIK", 11.5},
                                          {"MIKTAR31", n % 7 + 1},
                                          {"OLCUBIRIMI31", "ADT"},
                                          {"MIKTARISTATISTIKI", 4.5},
                                          {"OLCUBIRIMIISTATISTIKI", "KG"},
                                          {"MENSEIULKEKODU", n % 2 ? "DE" : "400"},
                                          {"AMBALAJKODU", "PK"},
                                          {"ODEMESEKLI", "2"},
                                          {"KALEMISLEMNITELIGI", "11"},
                                          {"GIRISCIKISAMACI", "1"},
                                          {"BEDELLIBEDELSIZ", "1"},
                                          {"CIFDOLAR", 1100 + n},
                                          {"KAPADEDI", 2},
                                          {"KAPCINSI", "PK"},
                                          {"TICARITANIMI", QStringLiteral("YEDEK PARÇA %1").arg(n)}});
        const double rates[] = {20, 10, 5, 10, 2};
        for (int t = 0; t < 5; ++t)
            f.add("KALEMGIDENVERGILER", {{"KALEMID", id}, {"VERGIKODU", TaxCodes[t]}, {"ORAN", rates[t]},
                                         {"MIKTAR", 100.5 * (t + 1)}, {"VERGIMATRAHI", 1000 + n}, {"TIPI", "C"},
                                         {"ACIKLAMA", QStringLiteral("VERGİ %1").arg(TaxCodes[t])}});
        const char *documents[] = {"0301", "N002", "Y101"};
        for (int d = 0; d < 3; ++d)
            f.add("BELGELER", {{"KALEMID", id}, {"BELGEKODU", documents[d]},
                               {"BELGEADI", QStringLiteral("BELGE %1 & <ek>").arg(d)}, {"VARLIGI", "V"},
                               {"REFERANSI", QStringLiteral("R-%1-%2").arg(n).arg(d)}, {"TAMAMLAMATARIHI", registered}});
    }
    preDeclarationId = f.add("VLQ_PreDeclaration", {{"TovanDosyaID", dosyaId}});
    tx.commit();
}

struct Run {
    QString text;
    qint64 statements = 0;
};

// ---- the package's own path
Run viaPackage(Database &db, int dosyaId, int preDeclarationId)
{
    const qint64 before = db.statementCount();
    declsource::DeclarationSource source;
    declsource::readDeclarationSource(dosyaId, preDeclarationId, source);
    declpkg::DeclarationContext context;
    context.processType = QStringLiteral("DC");
    context.plant = QStringLiteral("P100");
    context.requestId = QStringLiteral("0123456789ABCDEF0123456789ABCDEF");
    context.cb = QStringLiteral("QJV");
    const declpkg::BuiltDeclaration built = declpkg::buildDeclaration(source, context);
    Run r;
    r.text = IstekXmlOlustur(*built.request, decl::DeclarationTextRoot);
    r.statements = db.statementCount() - before;
    return r;
}

// ---- the baseline: the package's statements replayed bare and its text
// written by the direct writer from its names and values

Run viaBare(Database &db, const QList<barereplay::Recorded> &statements, const std::vector<barexml::Step> &steps)
{
    Run run;
    barereplay::Replayer(db).replay(statements);
    run.statements = statements.size();
    run.text = barexml::write(steps);
    return run;
}

qsizetype elements(const QString &text)
{
    // Every element, empty or not, begins with "<" followed by its name.
    return text.count(u'<') - text.count(QStringLiteral("</"));
}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    const int items = argc > 1 ? std::max(1, QByteArray(argv[1]).toInt()) : 999;
    const int rounds = argc > 2 ? std::max(1, QByteArray(argv[2]).toInt()) : 7;
    RecordsFixture f;
    DM1->FirmaKey = QStringLiteral("VALDREST");
    int dosyaId = 0;
    int preDeclarationId = 0;
    generate(f, items, dosyaId, preDeclarationId);

    // The package's statements and text, taken once before the clock.
    QList<barereplay::Recorded> statements;
    f.db().setStatementObserver([&](const QString &sql, const Binds &b) { statements.append({sql, b}); });
    const QString expected = viaPackage(f.db(), dosyaId, preDeclarationId).text;
    f.db().setStatementObserver({});
    const std::vector<barexml::Step> steps = barexml::stepsOf(expected);

    Run package, raw;
    QList<benchclock::Span> packageRuns, rawRuns;
    benchclock::Watch w;
    // Rounds alternate between the two so that neither profits from running later.
    for (int i = 0; i < rounds; ++i) {
        w.restart();
        raw = viaBare(f.db(), statements, steps);
        rawRuns << w.elapsed();
        w.restart();
        package = viaPackage(f.db(), dosyaId, preDeclarationId);
        packageRuns << w.elapsed();
    }
    const double packageMs = benchclock::best(packageRuns, &benchclock::Span::cpu) / 1e6;
    const double rawMs = benchclock::best(rawRuns, &benchclock::Span::cpu) / 1e6;
    const bool same = raw.text == package.text;

    std::printf("declaration package, %d items with 5 taxes and 3 documents each (best of %d, processor time)\n", items,
                rounds);
    std::printf("  bare sqlite3 statements + direct writer: %8.2f ms  %4lld statements  %7lld elements\n", rawMs,
                static_cast<long long>(raw.statements), static_cast<long long>(elements(raw.text)));
    std::printf("  reader + builder + generic writer      : %8.2f ms  %4lld statements  %7lld elements\n", packageMs,
                static_cast<long long>(package.statements), static_cast<long long>(elements(package.text)));
    std::printf("  same text                              : %s (%lld characters)\n", same ? "yes" : "NO",
                static_cast<long long>(package.text.size()));
    std::printf("ratio %.2f\n", packageMs / rawMs);
    return same ? 0 : 1;
}
