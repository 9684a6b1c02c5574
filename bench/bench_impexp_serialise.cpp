// Building and serialising an import/export request of one job order with
// 10,000 invoice lines through the typed documents and the generic writer,
// against a raw QXmlStreamWriter writing the same elements, in one run.

#include "services/impexp/impexpinterface.h"
#include "services/soap/istekxml.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QXmlStreamWriter>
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

QString number(double v)
{
    return QString::number(v, 'f', QLocale::FloatingPointShortest);
}

QString viaRawWriter(const std::vector<LineData> &rows)
{
    QString text;
    QXmlStreamWriter w(&text);
    w.setAutoFormatting(true);
    w.setAutoFormattingIndent(2);
    w.writeStartElement(QStringLiteral("ImpExpInterface"));
    w.writeTextElement(QStringLiteral("actionCode"), QStringLiteral("T"));
    w.writeTextElement(QStringLiteral("webServiceReqId"), QStringLiteral("0123456789ABCDEF0123456789ABCDEF"));
    w.writeTextElement(QStringLiteral("processType"), QStringLiteral("IM"));
    w.writeTextElement(QStringLiteral("cb"), QStringLiteral("CB01"));
    w.writeStartElement(QStringLiteral("jobOrder"));
    w.writeTextElement(QStringLiteral("jobOrderId"), QStringLiteral("JO-1"));
    w.writeEndElement();
    w.writeStartElement(QStringLiteral("invoice"));
    w.writeTextElement(QStringLiteral("invoiceNo"), QStringLiteral("F-1"));
    for (const LineData &r : rows) {
        w.writeStartElement(QStringLiteral("invoiceLine"));
        w.writeTextElement(QStringLiteral("lineNo"), QString::number(r.lineNo));
        w.writeTextElement(QStringLiteral("jobOrderLine"), QString::number(r.jobOrderLine));
        w.writeTextElement(QStringLiteral("amount"), number(r.amount));
        w.writeTextElement(QStringLiteral("nWeight"), number(r.weight));
        w.writeTextElement(QStringLiteral("quantity"), number(r.quantity));
        w.writeTextElement(QStringLiteral("unit"), r.unit);
        w.writeStartElement(QStringLiteral("item"));
        w.writeTextElement(QStringLiteral("itemNo"), r.itemNo);
        w.writeTextElement(QStringLiteral("itemDesc"), r.itemDesc);
        w.writeTextElement(QStringLiteral("hsCode"), r.hsCode);
        w.writeTextElement(QStringLiteral("coo"), r.coo);
        w.writeEndElement();
        w.writeStartElement(QStringLiteral("processBasedFields"));
        w.writeTextElement(QStringLiteral("bwhCode"), r.bwhCode);
        w.writeTextElement(QStringLiteral("generalBWH"), r.generalBWH ? QStringLiteral("true") : QStringLiteral("false"));
        w.writeEndElement();
        w.writeEndElement();
    }
    w.writeEndElement();
    w.writeEndElement();
    return text.trimmed();
}

template<class F>
double bestMs(F &&f, int rounds, QString *out)
{
    double best = 1e100;
    for (int i = 0; i < rounds; ++i) {
        QElapsedTimer t;
        t.start();
        *out = f();
        best = std::min(best, t.nsecsElapsed() / 1e6);
    }
    return best;
}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    const int lines = 10000;
    const int rounds = 7;
    const std::vector<LineData> rows = generate(lines);

    QString documents;
    QString raw;
    // Rounds alternate between the two so that neither profits from running later.
    double rawMs = 1e100;
    double docMs = 1e100;
    for (int i = 0; i < rounds; ++i) {
        rawMs = std::min(rawMs, bestMs([&] { return viaRawWriter(rows); }, 1, &raw));
        docMs = std::min(docMs, bestMs([&] { return viaDocuments(rows); }, 1, &documents));
    }

    std::printf("import/export request, 1 job order, %d invoice lines (best of %d)\n", lines, rounds);
    std::printf("  raw QXmlStreamWriter            : %8.2f ms\n", rawMs);
    std::printf("  typed documents + generic writer: %8.2f ms\n", docMs);
    std::printf("  ratio (documents / raw)         : %8.2f\n", docMs / rawMs);
    std::printf("  same text                       : %s (%lld characters)\n", documents == raw ? "yes" : "NO",
                static_cast<long long>(documents.size()));
    std::printf("ratio %.2f\n", docMs / rawMs);
    return documents == raw ? 0 : 1;
}
