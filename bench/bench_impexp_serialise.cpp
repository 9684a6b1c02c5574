// Building and serialising an import/export request of one job order with
// 10,000 invoice lines through the typed documents and the generic writer,
// against the shortest direct writer of the same text from the same values
// (barexml.h), in one run; both taken at their best round on the thread's
// processor time. The last line is the ratio; the run fails unless both
// wrote the same text.
//
//   bench_impexp_serialise [lines, default 10000] [rounds, default 7]
// At four times the data: bench_impexp_serialise 40000.

#include "bench/barexml.h"
#include "bench/benchclock.h"
#include "services/impexp/impexpinterface.h"
#include "services/soap/istekxml.h"
#include "services/soap/soapvalues.h"

#include <QCoreApplication>
#include <algorithm>
#include <cstdio>
#include <vector>

namespace {

struct LineData {
    int lineNo;
    int jobOrderLine;
    double amount;
    double weight;
    double quantity;
    QString unit;
    QString itemNo;
    QString itemDesc;
    QString hsCode;
    QString coo;
    QString bwhCode;
    bool generalBWH;
};

std::vector<LineData> generate(int n)
{
    std::vector<LineData> rows;
    rows.reserve(std::size_t(n));
    for (int i = 0; i < n; ++i)
        rows.push_back({i + 1, i / 10 + 1, 1000.25 + i, 12.5 + i % 100, double(i % 40 + 1), QStringLiteral("ADT"),
                        QStringLiteral("MAT-%1").arg(i, 6, 10, QLatin1Char('0')),
                        QStringLiteral("Parça açıklaması %1 & <özel>").arg(i), QStringLiteral("8708999790"),
                        QStringLiteral("DE"), QStringLiteral("W%1").arg(i % 7), i % 2 == 0});
    return rows;
}

QString viaDocuments(const std::vector<LineData> &rows)
{
    impexp::ImpExpInterface request;
    request.actionCode = QStringLiteral("T");
    request.webServiceReqId = QStringLiteral("0123456789ABCDEF0123456789ABCDEF");
    request.processType = QStringLiteral("IM");
    request.cb = QStringLiteral("CB01");
    auto jo = std::make_unique<impexp::jobOrder>();
    jo->jobOrderId = QStringLiteral("JO-1");
    request.jobOrder = std::move(jo);
    auto &inv = request.invoice.append();
    inv.invoiceNo = QStringLiteral("F-1");
    inv.invoiceLine.reserve(qsizetype(rows.size()));
    for (const LineData &r : rows) {
        auto &line = inv.invoiceLine.append();
        line.lineNo = r.lineNo;
        line.jobOrderLine = r.jobOrderLine;
        line.amount = soap::SoapDecimal::fromNumber(r.amount);
        line.nWeight = soap::SoapDecimal::fromNumber(r.weight);
        line.quantity = soap::SoapDecimal::fromNumber(r.quantity);
        line.unit_ = r.unit;
        auto item = std::make_unique<impexp::item>();
        item->itemNo = r.itemNo;
        item->itemDesc = r.itemDesc;
        item->hsCode = r.hsCode;
        item->coo = r.coo;
        line.item = std::move(item);
        auto p = std::make_unique<impexp::processBasedFields3>();
        p->bwhCode = r.bwhCode;
        p->generalBWH = r.generalBWH;
        line.processBasedFields = std::move(p);
    }
    return IstekXmlOlustur(request, QStringLiteral("ImpExpInterface"));
}

// A number's text as the request carries it, written by the same routine the
// documents use: the writers are compared, not two ways of printing a double.
QString number(double v)
{
    return soap::SoapDecimal::fromNumber(v).text();
}

QString viaDirectWriter(const std::vector<LineData> &rows)
{
    QString text;
    barexml::Writer w(text);
    w.start(u"ImpExpInterface");
    w.text(u"actionCode", u"T");
    w.text(u"webServiceReqId", u"0123456789ABCDEF0123456789ABCDEF");
    w.text(u"processType", u"IM");
    w.text(u"cb", u"CB01");
    w.start(u"jobOrder");
    w.text(u"jobOrderId", u"JO-1");
    w.end(u"jobOrder");
    w.start(u"invoice");
    w.text(u"invoiceNo", u"F-1");
    for (const LineData &r : rows) {
        w.start(u"invoiceLine");
        w.text(u"lineNo", QString::number(r.lineNo));
        w.text(u"jobOrderLine", QString::number(r.jobOrderLine));
        w.text(u"amount", number(r.amount));
        w.text(u"nWeight", number(r.weight));
        w.text(u"quantity", number(r.quantity));
        w.text(u"unit", r.unit);
        w.start(u"item");
        w.text(u"itemNo", r.itemNo);
        w.text(u"itemDesc", r.itemDesc);
        w.text(u"hsCode", r.hsCode);
        w.text(u"coo", r.coo);
        w.end(u"item");
        w.start(u"processBasedFields");
        w.text(u"bwhCode", r.bwhCode);
        w.text(u"generalBWH", r.generalBWH ? u"true" : u"false");
        w.end(u"processBasedFields");
        w.end(u"invoiceLine");
    }
    w.end(u"invoice");
    w.end(u"ImpExpInterface");
    return text;
}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    const int lines = argc > 1 ? std::max(1, atoi(argv[1])) : 10000;
    const int rounds = argc > 2 ? std::max(1, atoi(argv[2])) : 7;
    const std::vector<LineData> rows = generate(lines);

    QString documents;
    QString raw;
    // Rounds alternate between the two so that neither profits from running later.
    QList<benchclock::Span> rawRuns, docRuns;
    benchclock::Watch w;
    for (int i = 0; i < rounds; ++i) {
        w.restart();
        raw = viaDirectWriter(rows);
        rawRuns << w.elapsed();
        w.restart();
        documents = viaDocuments(rows);
        docRuns << w.elapsed();
    }
    const double rawMs = benchclock::best(rawRuns, &benchclock::Span::cpu) / 1e6;
    const double docMs = benchclock::best(docRuns, &benchclock::Span::cpu) / 1e6;

    std::printf("import/export request, 1 job order, %d invoice lines (best of %d, processor time)\n", lines, rounds);
    std::printf("  direct writer                   : %8.2f ms\n", rawMs);
    std::printf("  typed documents + generic writer: %8.2f ms\n", docMs);
    std::printf("  ratio (documents / direct)      : %8.2f\n", docMs / rawMs);
    std::printf("  same text                       : %s (%lld characters)\n", documents == raw ? "yes" : "NO",
                static_cast<long long>(documents.size()));
    std::printf("ratio %.2f\n", docMs / rawMs);
    return documents == raw ? 0 : 1;
}
