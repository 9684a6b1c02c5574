#include "core/import/textreader.h"

#include <QFile>
#include <QStringDecoder>
#include <algorithm>
#include <optional>
#include <stdexcept>

namespace TextReader {

namespace {
constexpr qint64 ChunkSize = 1 << 16;

// 0x80..0x9F of code page 1254; the undefined ones keep their code.
const char16_t Cp1254High[32] = {
    0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
    0x2039, 0x0152, 0x008D, 0x008E, 0x008F, 0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
    0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x009E, 0x0178,
};

char16_t cp1254(unsigned char b)
{
    if (b < 0x80)
        return b;
    if (b < 0xA0)
        return Cp1254High[b - 0x80];
    switch (b) {
    case 0xD0: return u'Ğ';
    case 0xDD: return u'İ';
    case 0xDE: return u'Ş';
    case 0xF0: return u'ğ';
    case 0xFD: return u'ı';
    case 0xFE: return u'ş';
    default: return b;
    }
}

std::runtime_error openError(const QString &file)
{
    return std::runtime_error(QStringLiteral("HATA: Dosya açılamadı: %1").arg(file).toStdString());
}

// Whether the bytes look like UTF-16 text: NUL bytes on one side of the
// byte pairs (the high half of Latin and Turkish letters) and hardly any on
// the other.
bool looksUtf16(const QByteArray &head)
{
    qsizetype even = 0, odd = 0;
    const qsizetype pairs = head.size() / 2;
    for (qsizetype i = 0; i < pairs * 2; i += 2) {
        even += head[i] == '\0';
        odd += head[i + 1] == '\0';
    }
    const qsizetype most = std::max(even, odd), least = std::min(even, odd);
    return pairs > 0 && most * 4 >= pairs && least * 8 <= most;
}

// Text files of the imports hold no control characters but tab and the
// line ends; anything else is a file of another kind (a picture, a
// spreadsheet renamed .csv) or text in an encoding the file does not mark.
bool isControl(QChar c)
{
    const char16_t u = c.unicode();
    return (u < 0x20 && u != u'\t' && u != u'\n' && u != u'\r') || u == 0x7F;
}

[[noreturn]] void notText(const QString &file, const QByteArray &head, bool marked, int line)
{
    if (!marked && looksUtf16(head))
        throw std::runtime_error(
            QStringLiteral("HATA: %1 bayt sırası işareti (BOM) olmayan UTF-16 metin; bu haliyle okunamaz. "
                           "Dosyayı UTF-8 ya da işaretli Unicode olarak kaydedip yeniden deneyin.")
                .arg(file)
                .toStdString());
    throw std::runtime_error(
        QStringLiteral("HATA: %1 bir metin dosyası değil: %2. satırda metin olmayan bayt var.")
            .arg(file)
            .arg(line)
            .toStdString());
}
} // namespace

QString fromWindows1254(const QByteArray &bytes)
{
    QString out(bytes.size(), Qt::Uninitialized);
    QChar *d = out.data();
    for (qsizetype i = 0; i < bytes.size(); ++i)
        d[i] = QChar(cp1254(static_cast<unsigned char>(bytes[i])));
    return out;
}

bool validUtf8(const QByteArray &bytes, bool last)
{
    const auto *p = reinterpret_cast<const unsigned char *>(bytes.constData());
    const qsizetype n = bytes.size();
    qsizetype i = 0;
    while (i < n) {
        const unsigned char c = p[i];
        if (c < 0x80) {
            ++i;
            continue;
        }
        int more = 0;
        unsigned int cp = 0;
        if ((c & 0xE0) == 0xC0) {
            more = 1;
            cp = c & 0x1F;
        } else if ((c & 0xF0) == 0xE0) {
            more = 2;
            cp = c & 0x0F;
        } else if ((c & 0xF8) == 0xF0) {
            more = 3;
            cp = c & 0x07;
        } else {
            return false;
        }
        for (int k = 1; k <= more; ++k) {
            if (i + k >= n)
                return !last;
            if ((p[i + k] & 0xC0) != 0x80)
                return false;
            cp = (cp << 6) | (p[i + k] & 0x3F);
        }
        // Overlong forms, surrogates and code points beyond Unicode are invalid.
        if ((more == 1 && cp < 0x80) || (more == 2 && cp < 0x800) || (more == 3 && cp < 0x10000) || cp > 0x10FFFF
            || (cp >= 0xD800 && cp <= 0xDFFF))
            return false;
        i += more + 1;
    }
    return true;
}

Encoding detect(const QByteArray &head, int &bomLength)
{
    bomLength = 0;
    if (head.startsWith("\xEF\xBB\xBF")) {
        bomLength = 3;
        return Encoding::Utf8;
    }
    if (head.startsWith("\xFF\xFE")) {
        bomLength = 2;
        return Encoding::Utf16LE;
    }
    if (head.startsWith("\xFE\xFF")) {
        bomLength = 2;
        return Encoding::Utf16BE;
    }
    return validUtf8(head) ? Encoding::Utf8 : Encoding::Windows1254;
}

void read(const QString &file, const std::function<bool(int, const QString &)> &onLine,
          const std::function<void(qint64, qint64)> &onBytes)
{
    QFile f(file);
    if (!f.open(QIODevice::ReadOnly))
        throw openError(file);
    const qint64 total = f.size();

    // The encoding: the mark, else a scan of the whole file for valid UTF-8.
    int bom = 0;
    Encoding enc = detect(f.peek(4), bom);
    if (bom == 0) {
        enc = Encoding::Utf8;
        QByteArray carry;
        while (!f.atEnd()) {
            QByteArray chunk = carry + f.read(ChunkSize);
            const bool last = f.atEnd();
            // Keep an incomplete sequence at the chunk's end for the next round.
            qsizetype cut = chunk.size();
            for (int back = 1; back <= 3 && back <= chunk.size(); ++back) {
                const unsigned char c = static_cast<unsigned char>(chunk[chunk.size() - back]);
                if ((c & 0xC0) == 0xC0) {
                    cut = chunk.size() - back;
                    break;
                }
                if ((c & 0xC0) != 0x80)
                    break;
            }
            if (last)
                cut = chunk.size();
            if (!validUtf8(chunk.left(cut), true)) {
                enc = Encoding::Windows1254;
                break;
            }
            carry = chunk.mid(cut);
        }
        if (!f.seek(0))
            throw openError(file);
    } else {
        f.read(bom);
    }

    // The decoder keeps a sequence cut by a chunk's end for the next chunk.
    std::optional<QStringDecoder> decoder;
    if (enc == Encoding::Utf8)
        decoder.emplace(QStringDecoder::Utf8);
    else if (enc == Encoding::Utf16LE)
        decoder.emplace(QStringDecoder::Utf16LE);
    else if (enc == Encoding::Utf16BE)
        decoder.emplace(QStringDecoder::Utf16BE);

    const QByteArray head = f.peek(4096);
    QString buffer;
    int number = 0;
    qint64 consumed = bom;
    bool go = true;
    // Where the search for the next line end goes on: the characters before
    // it were looked at already, so a long line is scanned once, not once
    // per chunk.
    qsizetype scanned = 0;
    while (go) {
        const QByteArray chunk = f.read(ChunkSize);
        const bool atEnd = chunk.isEmpty();
        consumed += chunk.size();
        if (!atEnd)
            buffer += decoder ? QString(decoder->decode(chunk)) : fromWindows1254(chunk);
        qsizetype start = 0;
        const qsizetype n = buffer.size();
        const QChar *d = buffer.constData();
        qsizetype i = scanned;
        for (; i < n && go; ++i) {
            const QChar c = d[i];
            if (c != u'\n' && c != u'\r') {
                if (isControl(c))
                    notText(file, head, bom > 0, number + 1);
                continue;
            }
            // A CR at the end of the buffer may be the first half of CR LF.
            if (c == u'\r' && i + 1 == n && !atEnd)
                break;
            go = onLine(++number, buffer.mid(start, i - start));
            if (c == u'\r' && i + 1 < n && d[i + 1] == u'\n')
                ++i;
            start = i + 1;
        }
        buffer.remove(0, start);
        scanned = std::max<qsizetype>(0, i - start);
        if (onBytes)
            onBytes(consumed, total);
        if (atEnd) {
            if (go && !buffer.isEmpty())
                onLine(++number, buffer);
            break;
        }
    }
}

QStringList split(const QString &line, QChar sep, bool terminated)
{
    QStringList fields = line.split(sep);
    // The piece after the last separator: dropped when fields must be
    // closed, and an empty one after a final separator adds no field.
    if (terminated || (fields.size() > 1 && fields.last().isEmpty()))
        fields.removeLast();
    return fields;
}

} // namespace TextReader
