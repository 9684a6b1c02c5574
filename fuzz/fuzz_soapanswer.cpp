// The SOAP answer reader over arbitrary answers of a peer. An input that
// begins like an HTTP answer goes through the HTTP answer reader first (fed
// in two parts, as bytes arrive) and its body on to the SOAP reader; any
// other input is read as the body itself. Answers, faults with and without
// their detail, broken XML and unexpected elements must end in an answer or
// a SoapError: never a crash, a hang or a read out of bounds.
#include "services/serviceclients.h"
#include "services/soap/httppost.h"

#include <QByteArray>

#include <cstddef>
#include <cstdint>

namespace {

template<class Answer, class Client>
void read(const Client &client, const QByteArray &body, int status)
{
    try {
        Answer answer;
        client.readAnswer(body, status, answer);
    } catch (const soap::SoapError &) {
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    static const ServiceSettings settings;
    static const auto impExp = GetosImpExpInterface(settings);
    static const auto own = GetIValdrestWS(settings);

    QByteArray body(reinterpret_cast<const char *>(data), qsizetype(size));
    int status = 200;
    if (body.startsWith("HTTP/")) {
        soap::HttpAnswerParser parser(1 << 20);
        const QByteArrayView bytes(body);
        parser.feed(bytes.first(bytes.size() / 2));
        parser.feed(bytes.sliced(bytes.size() / 2));
        parser.finish();
        if (!parser.done())
            return 0;
        status = parser.answer().status;
        body = parser.answer().body;
    }
    read<impexp::ImpExpInterface_Res>(*impExp, body, status);
    read<own::ImpExpInterface_Res>(*own, body, status);
    return 0;
}
