#include "services/soap/xmldepth.h"

#include <QByteArrayView>
#include <QStringView>
#include <QXmlStreamReader>
#include <algorithm>
#include <cstring>

namespace soap {

namespace {

bool deeperThan(QXmlStreamReader &reader, int limit)
{
    int depth = 0;
    while (!reader.atEnd()) {
        switch (reader.readNext()) {
        case QXmlStreamReader::StartElement:
            if (++depth > limit)
                return true;
            break;
        case QXmlStreamReader::EndElement:
            --depth;
            break;
        default:
            break;
        }
    }
    return false;
}

// The first `ch` in [from, end), or end.
const char16_t *depthScanFind(const char16_t *from, const char16_t *end, char16_t ch)
{
    const qsizetype at = QStringView(from, end).indexOf(QChar(ch));
    return at < 0 ? end : from + at;
}

const char *depthScanFind(const char *from, const char *end, char ch)
{
    const void *at = std::memchr(from, ch, size_t(end - from));
    return at ? static_cast<const char *>(at) : end;
}

// Whether the elements of a text surely nest no deeper than limit, told in
// one pass over its characters (the stream reader costs about as much as
// building the tree). Markup is followed as far as it is well-formed: start
// tags (with their quoted attribute values, and an empty element's "/>"),
// end tags, comments, character data sections and instructions. On
// well-formed markup the count is the reader's, so on the part of any text
// the reader accepts it never counts less. A level over the limit, or
// anything else (a declaration, markup left open), gives false: the stream
// reader decides then. Char is a UTF-16 unit or a byte of a text whose markup
// characters are single ASCII bytes.
template<typename Char>
bool surelyNotDeeper(const Char *c, qsizetype n, int limit)
{
    const Char *const end = c + n;
    const auto find = [end](const Char *from, Char ch) { return depthScanFind(from, end, ch); };
    // Past the first `seq` at or after `from`, or nullptr when there is none.
    const auto past = [end](const Char *from, const char *seq, qsizetype len) -> const Char * {
        for (const Char *p = from; end - p >= len; ++p) {
            p = depthScanFind(p, end - (len - 1), Char(seq[0]));
            if (p == end - (len - 1))
                return nullptr;
            if (std::equal(seq, seq + len, p, [](char a, Char b) { return Char(a) == b; }))
                return p + len;
        }
        return nullptr;
    };
    const auto startsWith = [end](const Char *at, const char *seq, qsizetype len) {
        return end - at >= len && std::equal(seq, seq + len, at, [](char a, Char b) { return Char(a) == b; });
    };
    int depth = 0;
    const Char *i = c;
    for (;;) {
        const Char *lt = find(i, Char('<'));
        if (lt == end)
            return true;
        i = lt + 1;
        if (i == end)
            return false;
        const Char first = *i;
        if (first == Char('/')) {
            --depth;
            continue;
        }
        if (first == Char('?')) {
            i = past(i + 1, "?>", 2);
            if (!i)
                return false;
            continue;
        }
        if (first == Char('!')) {
            if (startsWith(i, "!--", 3))
                i = past(i + 3, "-->", 3);
            else if (startsWith(i, "![CDATA[", 8))
                i = past(i + 8, "]]>", 3);
            else
                return false;
            if (!i)
                return false;
            continue;
        }
        if (++depth > limit)
            return false;
        // To the tag's end, over its quoted values.
        for (;; ++i) {
            if (i == end)
                return false;
            const Char ch = *i;
            if (ch == Char('"') || ch == Char('\'')) {
                i = find(i + 1, ch);
                if (i == end)
                    return false;
            } else if (ch == Char('<')) {
                return false;
            } else if (ch == Char('>')) {
                if (i[-1] == Char('/'))
                    --depth;
                ++i;
                break;
            }
        }
    }
}

// Whether the reader sees the bytes as UTF-8, in which every byte of a markup
// character is that character: no byte-order mark of UTF-16 or UTF-32 and no
// NUL among the first bytes (the reader tells those forms by them), and no
// declared encoding other than one UTF-8.
bool readAsUtf8(QByteArrayView xml)
{
    if (xml.startsWith("\xEF\xBB\xBF"))
        xml = xml.sliced(3);
    else if (xml.startsWith("\xFE\xFF") || xml.startsWith("\xFF\xFE"))
        return false;
    if (xml.first(std::min<qsizetype>(xml.size(), 4)).contains('\0'))
        return false;
    if (!xml.startsWith("<?xml"))
        return true;
    const qsizetype close = xml.indexOf("?>");
    const QByteArrayView declaration = xml.first(close < 0 ? xml.size() : close);
    const qsizetype at = declaration.indexOf("encoding");
    if (at < 0)
        return true;
    // The reader takes every encoding it is given, the last one winning and
    // decoding the bytes again: a second one is left to the reader.
    if (declaration.indexOf("encoding", at + 8) >= 0)
        return false;
    const QByteArrayView rest = declaration.sliced(at + 8).trimmed();
    if (!rest.startsWith('='))
        return false;
    const QByteArrayView value = rest.sliced(1).trimmed();
    if (value.size() < 2 || (value[0] != '"' && value[0] != '\''))
        return false;
    const qsizetype quote = value.indexOf(value[0], 1);
    return quote > 0 && value.sliced(1, quote - 1).compare("UTF-8", Qt::CaseInsensitive) == 0;
}

} // namespace

bool nestedDeeperThan(const QByteArray &xml, int limit)
{
    if (readAsUtf8(xml) && surelyNotDeeper(xml.constData(), xml.size(), limit))
        return false;
    QXmlStreamReader reader(xml);
    return deeperThan(reader, limit);
}

bool nestedDeeperThan(const QString &xml, int limit)
{
    // The reader takes a text as UTF-16 whatever its declaration says.
    if (surelyNotDeeper(QStringView(xml).utf16(), xml.size(), limit))
        return false;
    QXmlStreamReader reader(xml);
    return deeperThan(reader, limit);
}

} // namespace soap
