/*
 * Runs text through a keyed transform that changes only characters 32 to 126 and keeps the length.
 * SifreleCoz wraps it: enciphering puts nine digits in front, deciphering drops them again. Both
 * directions use the one process-wide period, which must be set beforehand and be the same for
 * both.
 */
#include "core/cipher.h"

#include <QRandomGenerator>

namespace {
int g_period = 0;
std::function<quint32()> g_prefixSource;

struct State {
    quint32 s = 0;
    int c = 0;
    int period = 0;

    int step(int x)
    {
        const bool bit29 = (s >> 29) & 1u;
        s &= 0x1FFFFFFFu;
        if (bit29)
            s ^= 1u;
        const quint32 q = s / 95u;
        int y = int((qint64(q) - (x - 32)) % 95);
        // A q smaller than x - 32 leaves a negative remainder: s = 0 and x = 65 give -33, lifted
        // to 62 and then to 94.
        if (y < 0)
            y += 95;
        y += 32;
        ++c;
        if (c == period)
            c = 0;
        // x and y enter only through their XOR, so deciphering, where they swap places, passes
        // through the same states.
        s = s + s + quint32((y ^ x) & 0xFF) + quint32(c);
        return y;
    }
};

bool printable(char16_t code) { return code >= 32 && code <= 126; }
} // namespace

QString Cipher::transform(const QString &data, const QString &key, int counterPeriod)
{
    State st;
    st.period = counterPeriod;
    for (QChar k : key) {
        if (printable(k.unicode()))
            st.step(k.unicode());
    }
    QString out = data;
    for (qsizetype i = 0; i < out.size(); ++i) {
        const char16_t x = out.at(i).unicode();
        if (printable(x))
            out[i] = QChar(char16_t(st.step(x)));
    }
    return out;
}

int Cipher::counterPeriod() { return g_period; }
void Cipher::setCounterPeriod(int period) { g_period = period; }
void Cipher::setPrefixSource(std::function<quint32()> source) { g_prefixSource = std::move(source); }

QString SifreleCoz(const QString &text, const QString &key, bool sifrele)
{
    if (sifrele) {
        const quint32 r = g_prefixSource ? g_prefixSource() % 999999999u
                                         : QRandomGenerator::global()->bounded(999999999u);
        const QString prefix = QString::number(r).leftJustified(9, u'0', true);
        return Cipher::transform(prefix + text, key, g_period);
    }
    return Cipher::transform(text, key, g_period).mid(9);
}
