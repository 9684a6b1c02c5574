/*
 * Reads one sheet of an Excel workbook and hands it to a callback row by row, each cell already
 * turned into display text; a callback that returns false ends the reading. read() looks at the
 * first bytes of the file. A ZIP file is streamed in this process, each XML part passing from Zip
 * through TokenGuard into the XML parser. An old binary file is read by a child process, whose
 * records, written by writeXlsRows(), are decoded in readXls(). In the ZIP form the workbook,
 * shared strings and styles are read before the sheet, because cells refer to them by index.
 * Failures are thrown as SpreadsheetError.
 */
#include "core/xlsx/spreadsheetreader.h"

#include "core/turkish.h"

#include <QCoreApplication>
#include <QDataStream>
#include <QDateTime>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QProcess>
#include <QXmlStreamReader>
#include <QRegularExpression>
#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstring>
#include <vector>
#include <memory>

#include <freexl.h>
#include <unzip.h>

// A row without cells and a row whose cells hold only white space both count as empty; rows()
// relies on this to find the end of the data.
bool SheetRow::isEmpty() const
{
    for (const QString &c : cells) {
        if (!c.trimmed().isEmpty())
            return false;
    }
    return true;
}

namespace SpreadsheetReader {

// Walks the format code once and looks for date and time letters outside quoted text, brackets and
// escapes. "dd.mm.yyyy hh:mm" sets both flags, while "[Red]0.00" sets neither, because the 'd' of
// the colour name is skipped with its bracket.
void classifyFormat(const QString &code, bool &isDate, bool &hasTime)
{
    isDate = hasTime = false;
    bool quoted = false, bracket = false;
    for (int i = 0; i < code.size(); ++i) {
        const QChar c = code[i];
        if (quoted) {
            if (c == u'"')
                quoted = false;
            continue;
        }
        if (bracket) {
            if (c == u']')
                bracket = false;
            continue;
        }
        if (c == u'"') {
            quoted = true;
        } else if (c == u'[') {
            bracket = true;
        } else if (c == u'\\' || c == u'_' || c == u'*') {
            // Each of these three characters takes the next one as a literal or a filler, so the
            // 'd' in "\d" must not count as a day.
            ++i;
        } else {
            // 'm' may be a month or a minute and counts as a date only; hours and seconds set both
            // flags, so hasTime is not set here without isDate.
            const QChar l = c.toLower();
            if (l == u'd' || l == u'y' || l == u'm')
                isDate = true;
            else if (l == u'h' || l == u's')
                isDate = hasTime = true;
        }
    }
    if (code.compare(QStringLiteral("General"), Qt::CaseInsensitive) == 0)
        isDate = hasTime = false;
}

namespace {

// Writes exactly two digits and moves p past them. v must lie in 0..99 and the buffer must have
// room for both characters.
void put2(QChar *&p, int v)
{
    *p++ = QChar(u'0' + v / 10);
    *p++ = QChar(u'0' + v % 10);
}

} // namespace

// Turns a serial day number into text: the whole part counts days from the base date, the fraction
// is the time of day. With both format flags 45292.5 gives "01.01.2024 12:00:00". A value that
// cannot be shown as a date is written as a plain number.
QString numberText(double value, bool dateFormat, bool timeFormat, bool date1904)
{
    if (!dateFormat)
        return TrFormat::number(value, 10);
    // 2958466 is 1 January 10000, past the last day Excel shows.
    if (!std::isfinite(value) || value < 0 || value >= 2958466.0)
        return TrFormat::number(value, 10);
    const double days = std::floor(value);
    // Rounded to milliseconds before the seconds are cut off below. 0.0416666666 of a day is
    // 3599999.99 ms; rounded it shows 01:00:00, while cutting it directly would show 00:59:59.
    int ms = int(std::llround((value - days) * 86400000.0));
    qint64 whole = qint64(days);
    // Rounding can reach a full day: 0.999999999999 gives 86400000 ms. It is carried into the day
    // count, otherwise the hour would be written as 24.
    if (ms >= 86400000) {
        ms -= 86400000;
        ++whole;
    }
    // With 30.12.1899 as day 0, serial 61 falls on 01.03.1900. Below 61 the base moves on by one
    // day, so that serial 1 is 01.01.1900 and 59 is 28.02.1900; 60 and 61 then both show
    // 01.03.1900.
    QDate base = date1904 ? QDate(1904, 1, 1) : QDate(1899, 12, 30);
    // The 1900 system counts a 29 February 1900 that never was.
    if (!date1904 && whole < 61)
        base = QDate(1899, 12, 31);
    int year = 0, month = 0, day = 0;
    base.addDays(whole).getDate(&year, &month, &day);
    // The check on the value above is not enough: the 1904 base lies later, so a smaller serial
    // already passes the year 9999, and the carry can add a day. The year is written with exactly
    // four digits.
    if (year > 9999)
        return TrFormat::number(value, 10);
    // Written digit by digit: a calendar day and a clock time, no time zone.
    const int seconds = ms / 1000;
    // Day 0 of the 1900 system is no real date, so 0.5 shows as "12:00:00". In the 1904 system day
    // 0 is 01.01.1904 and is written out.
    const bool onlyTime = timeFormat && whole == 0 && !date1904;
    // The length is fixed beforehand: 8 for a time, 10 for a date, 19 for both with the space. The
    // text starts uninitialised, so the writes below must fill exactly this many characters;
    // change both together.
    QString out(onlyTime ? 8 : (timeFormat ? 19 : 10), Qt::Uninitialized);
    QChar *p = out.data();
    if (!onlyTime) {
        put2(p, day);
        *p++ = u'.';
        put2(p, month);
        *p++ = u'.';
        // The year goes out in two halves, 2024 as 20 and 24.
        put2(p, year / 100);
        put2(p, year % 100);
        if (timeFormat)
            *p++ = u' ';
    }
    if (timeFormat) {
        // The carry above keeps seconds below 86400, so the hour is at most 23.
        put2(p, seconds / 3600);
        *p++ = u':';
        put2(p, seconds / 60 % 60);
        *p++ = u':';
        put2(p, seconds % 60);
    }
    return out;
}

namespace {

// %1 is the file and %2 the reason.
const QString Unreadable = QStringLiteral("HATA: Excel dosyası okunamadı: %1\n%2");
const QString NotXlsx = QStringLiteral("Dosya geçerli bir .xlsx dosyası değil.");

// Does not return, so callers go on without a return of their own, and a switch case that ends in
// it does not run into the next.
[[noreturn]] void fail(const QString &file, const QString &why)
{
    // The two-argument form of arg() fills both places in one pass, so a "%2" in a file name stays
    // as it is.
    throw SpreadsheetError(Unreadable.arg(file, why));
}

// where is the place as the reader of the message should see it, built by the where() functions of
// the callers.
QString tooLongText(const QString &where)
{
    return QStringLiteral("Çok uzun metin (%1): bir hücre en çok %2 karakter olabilir.").arg(where).arg(MaxCellLength);
}

// The letters of a 0-based column, the inverse of columnIndex(). The letters run from 1 to 26 with
// no zero, hence the c - 1 at each step: 25 gives "Z", 26 gives "AA", and 27 starts with c = 28,
// giving 'B', then c = 1, giving "AB".
QString columnName(int col)
{
    QString name;
    for (int c = col + 1; c > 0; c = (c - 1) / 26)
        name.prepend(QChar(u'A' + (c - 1) % 26));
    return name;
}

// The parser keeps a whole token (a run of text, a tag, a comment) in memory
// before it hands it over, so the bytes of a part pass this guard first: a
// token longer than the limit ends the reading before it is held. Between two
// '<' lie at most one tag and one run of text (a '<' inside a tag is an error
// the parser stops at); comments, CDATA sections and processing instructions
// may hold '<' and are followed to their ends. Parts of a workbook are UTF-8
// or UTF-16 and have no document type declaration (whose entities could
// multiply the text); anything else is refused, so that the guard sees the
// same tokens as the parser.
class TokenGuard {
public:
    // Anything but Ok is final: the guard is left in the middle of a token and must not be fed
    // again. streamXml() throws in both cases.
    enum Result { Ok, TooLong, Invalid };
    // Counted in characters of the guard's unit, so bytes for UTF-8 and 16-bit units for UTF-16.
    static constexpr qsizetype MaxToken = qsizetype(1) << 20;

    // Takes the next chunk of a part. Chunks may break anywhere, even inside a character, because
    // all progress is kept in the members. The first chunk settles the unit size for the whole
    // part, so it must hold the part's beginning with its XML declaration.
    Result feed(const char *data, qsizetype n)
    {
        const auto *p = reinterpret_cast<const unsigned char *>(data);
        if (m_unit == Unknown) {
            const Result r = start(p, n);
            if (r != Ok)
                return r;
        }
        if (m_unit == Byte)
            return feedBytes(p, n);
        for (qsizetype i = 0; i < n; ++i) {
            // The first byte of a 16-bit unit waits in m_odd for its partner, which may come with
            // the next chunk. In little-endian order 3C then 00 makes '<'.
            if (m_odd < 0) {
                m_odd = p[i];
                continue;
            }
            const char16_t c = m_unit == Utf16LE ? char16_t(m_odd | (p[i] << 8)) : char16_t((m_odd << 8) | p[i]);
            m_odd = -1;
            if (!step(c))
                return m_result;
        }
        return Ok;
    }

private:
    enum Unit { Unknown, Byte, Utf16LE, Utf16BE };
    enum State { Content, Open, Bang, Comment, CData, Pi };

    // Finds the unit size from the first bytes and checks that the encoding the declaration names
    // agrees with it. The head is decoded only for this check; feed() then goes through the same
    // bytes again as content.
    Result start(const unsigned char *p, qsizetype n)
    {
        const qsizetype headBytes = std::min<qsizetype>(n, 512);
        // UTF-32, with its mark or without: not for workbooks, and its
        // characters would hide behind what look like '<' in 16-bit units.
        if (n >= 4 && ((p[2] == 0 && p[3] == 0 && ((p[0] == 0xFF && p[1] == 0xFE) || (p[0] == '<' && p[1] == 0)))
                       || (p[0] == 0 && p[1] == 0 && ((p[2] == 0xFE && p[3] == 0xFF) || (p[2] == 0 && p[3] == '<'))))) {
            m_unit = Byte;
            m_result = Invalid;
            return Invalid;
        }
        QString head;
        // Recognised by the byte order mark FF FE, or without one by '<' followed by a zero byte,
        // since a part begins with a tag or a declaration.
        if (n >= 2 && ((p[0] == 0xFF && p[1] == 0xFE) || (p[0] == '<' && p[1] == 0))) {
            m_unit = Utf16LE;
            for (qsizetype i = 0; i + 1 < headBytes; i += 2)
                head += QChar(char16_t(p[i] | (p[i + 1] << 8)));
        } else if (n >= 2 && ((p[0] == 0xFE && p[1] == 0xFF) || (p[0] == 0 && p[1] == '<'))) {
            m_unit = Utf16BE;
            for (qsizetype i = 0; i + 1 < headBytes; i += 2)
                head += QChar(char16_t((p[i] << 8) | p[i + 1]));
        } else {
            m_unit = Byte;
            // The three-byte UTF-8 mark is skipped because the pattern below is tied to the start
            // of the text. Latin-1 is enough here, as the declaration itself is plain ASCII.
            const qsizetype bom = n >= 3 && p[0] == 0xEF && p[1] == 0xBB && p[2] == 0xBF ? 3 : 0;
            head = QString::fromLatin1(reinterpret_cast<const char *>(p) + bom, headBytes - bom);
        }
        // In the 16-bit cases the mark was decoded along with the rest and has to go for the same
        // reason.
        if (head.startsWith(QChar(0xFEFF)))
            head.remove(0, 1);
        // The declaration names the encoding the parser will use.
        static const QRegularExpression re(QStringLiteral(R"(^<\?xml[^>]*?\sencoding\s*=\s*["']([^"']*)["'])"));
        const auto m = re.match(head);
        // Without a named encoding the parser goes by the mark or takes UTF-8, which matches the
        // unit found here.
        if (!m.hasMatch())
            return Ok;
        const QString enc = m.captured(1).toLower();
        // A byte-wide part that calls itself "utf-16" or "iso-8859-9" is refused: the parser would
        // decode it into other characters than the ones counted here.
        const bool ok = m_unit == Byte ? (enc == u"utf-8" || enc == u"utf8")
                                       : (enc == u"utf-16" || enc == u"utf-16le" || enc == u"utf-16be");
        if (ok)
            return Ok;
        m_result = Invalid;
        return Invalid;
    }

    // The quick path for UTF-8: text between tags is skipped with memchr and only its length is
    // added; everything else goes through step(). All characters that matter to the guard are
    // ASCII, so the bytes of longer characters can be counted without decoding.
    Result feedBytes(const unsigned char *p, qsizetype n)
    {
        qsizetype i = 0;
        while (i < n) {
            if (m_state == Content) {
                // Skip to the next '<' at once.
                const void *lt = std::memchr(p + i, '<', size_t(n - i));
                const qsizetype run = lt ? static_cast<const unsigned char *>(lt) - (p + i) : n - i;
                // Added to what earlier chunks left, so a run of text split over several chunks is
                // still measured as one.
                m_length += run;
                if (m_length > MaxToken) {
                    m_result = TooLong;
                    return TooLong;
                }
                i += run;
                if (!lt)
                    break;
            }
            if (!step(p[i++]))
                return m_result;
        }
        return Ok;
    }

    // One character; false when the guard stops the reading.
    bool step(char16_t c)
    {
        // Counted before the state is looked at, so the limit holds in every state, including an
        // unclosed comment.
        if (++m_length > MaxToken) {
            m_result = TooLong;
            return false;
        }
        switch (m_state) {
        case Content:
            if (c == u'<') {
                m_state = Open;
                // The count starts again at each '<' in content. It then runs on over the tag and
                // the text behind it, so in <t>abc the tag and "abc" are measured together up to
                // the next '<'.
                m_length = 1;
            }
            break;
        case Open:
            if (c == u'!') {
                m_state = Bang;
                m_bang.clear();
            } else if (c == u'?') {
                m_state = Pi;
                m_p1 = 0;
            } else {
                // Any other character begins an ordinary tag. Its inside is treated as content,
                // since only the next '<' matters for the length.
                m_state = c == u'<' ? Open : Content;
                if (c == u'<')
                    m_length = 1;
            }
            break;
        case Bang:
            // Collects what follows "<!" until it is a comment or a CDATA start. One character
            // that fits neither ends the reading, so "<!DOCTYPE" is refused at its 'D' and m_bang
            // stays at seven characters or fewer.
            m_bang += QChar(c);
            if (m_bang == u"--") {
                m_state = Comment;
                // Cleared so that the dashes that open the comment do not count towards its end:
                // "<!-->" is still open.
                m_p1 = m_p2 = 0;
            } else if (m_bang == u"[CDATA[") {
                m_state = CData;
                m_p1 = m_p2 = 0;
            } else if (!QStringView(u"--").startsWith(m_bang) && !QStringView(u"[CDATA[").startsWith(m_bang)) {
                m_result = Invalid; // a document type or other declaration
                return false;
            }
            break;
        case Comment:
        case CData: {
            // Comments end with "-->" and CDATA with "]]>", so the same test serves both with a
            // different mark. A '<' inside changes nothing here.
            const char16_t mark = m_state == Comment ? u'-' : u']';
            if (c == u'>' && m_p1 == mark && m_p2 == mark) {
                m_state = Content;
                m_length = 0;
            }
            // The older character is moved before the newer one is replaced; the other order would
            // put the same character in both.
            m_p2 = m_p1;
            m_p1 = c;
            break;
        }
        case Pi:
            // Instructions, the XML declaration among them, end only at "?>"; a lone '>' belongs
            // to their text.
            if (c == u'>' && m_p1 == u'?') {
                m_state = Content;
                m_length = 0;
            }
            m_p1 = c;
            break;
        }
        return true;
    }

    Unit m_unit = Unknown;
    State m_state = Content;
    Result m_result = Ok;
    // Characters since the last point where the count was restarted; carried from chunk to chunk.
    qsizetype m_length = 0;
    // The waiting first byte of a 16-bit unit, or -1 when none waits.
    int m_odd = -1;
    // The last character and the one before it, for finding the end of a comment, CDATA section or
    // instruction.
    char16_t m_p1 = 0, m_p2 = 0;
    QString m_bang;
};

// Owns the open archive. It has one current entry at a time, which has() moves and stream() reads,
// so a sink must not call either of them on the same object.
class Zip {
public:
    explicit Zip(const QString &file) : m_file(file)
    {
        m_zip = unzOpen64(QFile::encodeName(file).constData());
        if (!m_zip)
            fail(file, NotXlsx);
    }
    ~Zip()
    {
        if (m_zip)
            unzClose(m_zip);
    }
    // A copy would close the same handle a second time.
    Zip(const Zip &) = delete;
    Zip &operator=(const Zip &) = delete;

    // Besides answering, a successful search makes the entry the current one, which the calls in
    // stream() then work on.
    bool has(const QString &entry) { return unzLocateFile(m_zip, entry.toUtf8().constData(), 0) == UNZ_OK; }

    // Streams the entry to sink(data, size) in chunks until the sink returns
    // false or the entry ends; false when the entry does not exist. An entry
    // that inflates beyond limit, does not inflate or fails its checksum is
    // an error.
    template <typename Sink>
    bool stream(const QString &entry, qint64 limit, Sink &&sink)
    {
        if (!has(entry))
            return false;
        unz_file_info64 info{};
        if (unzGetCurrentFileInfo64(m_zip, &info, nullptr, 0, nullptr, 0, nullptr, 0) != UNZ_OK)
            fail(m_file, QStringLiteral("Bozuk sıkıştırılmış veri: ") + entry);
        // The size the archive states is checked first, so an entry that admits to being too large
        // is refused before anything is inflated.
        if (info.uncompressed_size > quint64(limit))
            tooBig(entry, limit);
        if (unzOpenCurrentFile(m_zip) != UNZ_OK)
            fail(m_file, QStringLiteral("Bozuk sıkıştırılmış veri: ") + entry);
        // Closes the entry when the sink stops early or an exception leaves the loop.
        struct Closer {
            unzFile zip;
            ~Closer()
            {
                if (zip)
                    unzCloseCurrentFile(zip);
            }
        } closer{m_zip};
        // Allocated with the first entry, 64 KB, and used again for the later ones. The sink must
        // copy what it wants to keep, as the next read overwrites it.
        if (m_buffer.isEmpty())
            m_buffer.resize(1 << 16);
        quint64 total = 0;
        for (;;) {
            const int n = unzReadCurrentFile(m_zip, m_buffer.data(), unsigned(m_buffer.size()));
            if (n < 0)
                fail(m_file, QStringLiteral("Bozuk sıkıştırılmış veri: ") + entry);
            if (n == 0)
                break;
            // The stated size is only a claim, so the bytes that really come out are counted
            // against the limit as well.
            total += quint64(n);
            if (total > quint64(limit))
                tooBig(entry, limit);
            // An early end skips the checksum and size checks below, because they need the whole
            // entry.
            if (!sink(m_buffer.constData(), qsizetype(n)))
                return true; // the reader has what it wanted
        }
        // Disarmed before the explicit close, whose result is needed: the checksum is known only
        // once the entry has been read to its end, and the entry must not be closed twice.
        closer.zip = nullptr;
        if (unzCloseCurrentFile(m_zip) == UNZ_CRCERROR)
            fail(m_file, QStringLiteral("Dosya bozuk: %1 bölümünün sağlama toplamı (CRC) tutmuyor.").arg(entry));
        if (total != info.uncompressed_size)
            fail(m_file, QStringLiteral("Dosya bozuk: %1 bölümü eksik.").arg(entry));
        return true;
    }

private:
    [[noreturn]] void tooBig(const QString &entry, qint64 limit)
    {
        // limit is in bytes; shifting by 20 gives megabytes.
        fail(m_file, QStringLiteral("Dosyanın %1 bölümü açıldığında %2 MB sınırını aşıyor.").arg(entry).arg(limit >> 20));
    }

    QString m_file;
    unzFile m_zip = nullptr;
    QByteArray m_buffer;
};

// Streams an XML part through the guard into the parser and calls
// onToken(reader) for every token until it returns false. False when the
// part does not exist; a part that is not well-formed is an error. where()
// names the place for a text that is too long.
template <typename OnToken, typename Where>
bool streamXml(Zip &zip, const QString &file, const QString &part, qint64 limit, OnToken &&onToken, Where &&where)
{
    QXmlStreamReader x;
    TokenGuard guard;
    // The depth shows when the root element closes. The parser reports a missing end as "more data
    // needed", so rootClosed is what tells a complete part from one cut short.
    int depth = 0;
    bool rootClosed = false, stopped = false;
    const bool found = zip.stream(part, limit, [&](const char *data, qsizetype n) {
        // The guard sees each chunk before the parser does, so an oversized token is refused
        // before the parser has collected it.
        switch (guard.feed(data, n)) {
        case TokenGuard::Ok:
            break;
        case TokenGuard::TooLong:
            fail(file, tooLongText(where()));
        case TokenGuard::Invalid:
            fail(file, QStringLiteral("Dosya geçerli bir .xlsx dosyası değil (%1).").arg(part));
        }
        // The chunk is copied, since Zip uses its buffer again for the next read.
        x.addData(QByteArray(data, n));
        while (!stopped) {
            const QXmlStreamReader::TokenType t = x.readNext();
            // Invalid means either a real error or a token that goes on in the next chunk. The
            // second leaves the loop, and readNext() resumes there after the next addData().
            if (t == QXmlStreamReader::Invalid)
                break;
            if (t == QXmlStreamReader::StartElement)
                ++depth;
            else if (t == QXmlStreamReader::EndElement && --depth == 0)
                rootClosed = true;
            if (!onToken(x))
                stopped = true;
        }
        // A premature end is normal between chunks and is therefore let through; anything else is
        // a fault in the part.
        if (x.hasError() && x.error() != QXmlStreamReader::PrematureEndOfDocumentError)
            fail(file, part + QStringLiteral(": ") + x.errorString());
        return !stopped;
    });
    if (!found)
        return false;
    // Reached after the last chunk: if the root is still open the part is incomplete. A reading
    // stopped by onToken is exempt, as it left the rest unread on purpose.
    if (!stopped && !rootClosed)
        fail(file, part + QStringLiteral(": Belge eksik."));
    return true;
}

// Turns a relationship target into an entry name. Targets are relative to "xl/":
// "worksheets/sheet1.xml" becomes "xl/worksheets/sheet1.xml", "/xl/a.xml" loses its slash, and
// "../a.xml" becomes "a.xml" at the root of the archive.
QString resolveTarget(const QString &target)
{
    if (target.startsWith(u'/'))
        return target.mid(1);
    QString t = target;
    QString base = QStringLiteral("xl/");
    while (t.startsWith(QStringLiteral("../"))) {
        t = t.mid(3);
        base.clear();
    }
    return base + t;
}

// The 0-based column of a reference such as "AB12"; -1 without letters or
// past the last column Excel has.
int columnIndex(QStringView ref)
{
    // Read as base 26 with digits from 1: in "AB12" 'A' gives 1, 'B' gives 1 * 26 + 2 = 28, the
    // digit ends the loop, and the result is 27. The limit is tested after each letter, so a long
    // run of letters cannot overflow.
    int col = 0;
    for (QChar c : ref) {
        int letter;
        if (c >= u'A' && c <= u'Z')
            letter = c.unicode() - u'A' + 1;
        else if (c >= u'a' && c <= u'z')
            letter = c.unicode() - u'a' + 1;
        else
            break;
        col = col * 26 + letter;
        if (col > MaxColumns)
            return -1;
    }
    return col - 1;
}

// The shared strings of the workbook, held as one text.
class SharedStrings {
public:
    // Each string is appended to the pool and only its end is noted; it begins where the one
    // before ended. "ab" and "cde" give the pool "abcde" with the ends 2 and 5, and at(1) takes
    // three characters from position 2.
    void add(QStringView s)
    {
        m_pool += s;
        m_ends.push_back(quint32(m_pool.size()));
    }
    qsizetype size() const { return qsizetype(m_ends.size()); }
    QString at(qsizetype i) const
    {
        // i must lie in 0..size() - 1; it is not checked here, so the caller does it.
        const quint32 from = i == 0 ? 0 : m_ends[size_t(i - 1)];
        return QString(m_pool.constData() + from, qsizetype(m_ends[size_t(i)] - from));
    }

private:
    QString m_pool;
    std::vector<quint32> m_ends;
};

// Other stands for types cellType() does not know. Such a cell is tried as a number and, if it is
// none, shown as it is stored.
enum class CellType { Number, Shared, Inline, Text, Boolean, Other };

// Element and attribute names compared in place: a sheet has millions.
template <size_t N>
inline bool named(QStringView n, const char16_t (&s)[N])
{
    // N counts the closing zero of the literal, hence N - 1.
    if (n.size() != qsizetype(N - 1))
        return false;
    for (size_t i = 0; i + 1 < N; ++i) {
        if (n[qsizetype(i)] != s[i])
            return false;
    }
    return true;
}

// A whole number of up to nine digits read at once; else toInt's answer
// (0 for anything that is not a number).
inline int smallNumber(QStringView v)
{
    // Nine digits are at most 999999999 and fit an int; longer texts go to toInt, which notices an
    // overflow.
    if (v.isEmpty() || v.size() > 9)
        return v.toInt();
    int out = 0;
    for (QChar c : v) {
        if (c < u'0' || c > u'9')
            return v.toInt();
        out = out * 10 + (c.unicode() - u'0');
    }
    return out;
}

CellType cellType(QStringView t)
{
    // A cell without a type attribute is a number.
    if (t.isEmpty() || t == u"n")
        return CellType::Number;
    if (t == u"s")
        return CellType::Shared;
    if (t == u"inlineStr")
        return CellType::Inline;
    // Formula results and error values such as #N/A carry their text in the value itself.
    if (t == u"str" || t == u"e")
        return CellType::Text;
    if (t == u"b")
        return CellType::Boolean;
    return CellType::Other;
}

// The text of a number as the sheet stores it, when it can be shown as it
// stands: TrFormat::number would give the same digits with a decimal comma.
// Integers of up to 15 digits, and decimals of up to 10 places below 100000,
// come back from a double exactly so; anything else goes through one.
bool shownAsStored(QStringView v, QString &out)
{
    const qsizetype n = v.size();
    qsizetype i = 0;
    const bool negative = n > 0 && v[0] == u'-';
    if (negative)
        ++i;
    const qsizetype intStart = i;
    while (i < n && v[i] >= u'0' && v[i] <= u'9')
        ++i;
    const qsizetype intDigits = i - intStart;
    // A leading zero is refused because the number would show without it: "007" has to become 7.
    if (intDigits == 0 || intDigits > 15 || (intDigits > 1 && v[intStart] == u'0'))
        return false;
    const bool fraction = i < n;
    if (fraction) {
        // What follows the digits must be a decimal point, so "1e3" is refused here and goes
        // through a double.
        if (v[i] != u'.' || intDigits > 5)
            return false;
        const qsizetype fracStart = ++i;
        while (i < n && v[i] >= u'0' && v[i] <= u'9')
            ++i;
        const qsizetype places = i - fracStart;
        // A trailing zero is refused as well, since "1.50" has to show as 1,5. The text must end
        // with the decimals.
        if (i != n || places == 0 || places > 10 || v[n - 1] == u'0')
            return false;
    } else if (negative && v[intStart] == u'0') {
        // This concerns whole numbers only; "-0.5" took the branch above and is kept as "-0,5".
        return false; // "-0" shows as 0
    }
    out = v.toString();
    // Only the separator changes; "12.5" becomes "12,5".
    if (fraction)
        out[intStart + intDigits] = u',';
    return true;
}

// A number in its plain stored form (-?D+(.D+)?([eE][+-]?D+)?, as a sheet
// stores dates with times and long decimals) read directly: the nearest
// double, as QString::toDouble gives it. Any other text, and a number out of
// range, is read by toDouble.
double storedNumber(QStringView v, bool *ok)
{
    // The form is checked while the characters are copied, each to the same index it has in v, so
    // that digits[0..n) is the whole text once i reaches n. Longer texts skip this path. ok must
    // not be null.
    char digits[48];
    const qsizetype n = v.size();
    if (n > 0 && n <= qsizetype(sizeof digits)) {
        qsizetype i = 0;
        auto run = [&] {
            const qsizetype from = i;
            while (i < n && v[i] >= u'0' && v[i] <= u'9') {
                digits[i] = char(v[i].unicode());
                ++i;
            }
            return i > from;
        };
        auto take = [&](char16_t c) {
            if (i < n && v[i] == c) {
                digits[i++] = char(c);
                return true;
            }
            return false;
        };
        take(u'-');
        bool plain = run();
        if (plain && take(u'.'))
            plain = run();
        if (plain && (take(u'e') || take(u'E'))) {
            // At most one sign is taken, because the second call runs only if the first finds
            // nothing.
            take(u'-') || take(u'+');
            plain = run();
        }
        // Only a text that fits the plain form to its last character gets to from_chars, which
        // always expects a decimal point whatever the locale. "1." fails because run() needs at
        // least one digit.
        if (plain && i == n) {
            double d = 0;
            const auto [end, error] = std::from_chars(digits, digits + n, d);
            if (error == std::errc() && end == digits + n) {
                *ok = true;
                return d;
            }
        }
    }
    return v.toDouble(ok);
}

// Reads the parts in the order they depend on each other: workbook, relationships, shared strings,
// styles, then the sheet itself. Rows reach onRow while the sheet is still being inflated, so an
// error late in the sheet comes after earlier rows have already been handed on.
void readXlsx(const QString &file, int firstRow, const std::function<bool(const SheetRow &)> &onRow, int sheetIndex)
{
    Zip zip(file);
    const QString workbookPart = QStringLiteral("xl/workbook.xml");
    if (!zip.has(workbookPart))
        fail(file, NotXlsx);

    // Workbook: the sheet's part and the date system.
    QStringList sheetIds;
    bool date1904 = false;
    const auto noText = [&] { return workbookPart; };
    streamXml(
        zip, file, workbookPart, MaxPartBytes,
        [&](QXmlStreamReader &x) {
            if (!x.isStartElement())
                return true;
            if (x.name() == u"sheet") {
                // The ids are collected in the order of the workbook's sheets, which is what
                // sheetIndex counts.
                sheetIds << x.attributes()
                                .value(QStringLiteral("http://schemas.openxmlformats.org/officeDocument/2006/relationships"),
                                       QStringLiteral("id"))
                                .toString();
            } else if (x.name() == u"workbookPr") {
                const auto v = x.attributes().value(QStringLiteral("date1904"));
                // Decides the base date for every date cell of the workbook, so it must be known
                // before the sheet is read.
                date1904 = v == u"1" || v == u"true";
            }
            return true;
        },
        noText);
    if (sheetIds.isEmpty())
        fail(file, QStringLiteral("Dosyada çalışma sayfası yok."));
    // sheetIndex is 0-based; the message counts from 1.
    if (sheetIndex < 0 || sheetIndex >= sheetIds.size())
        fail(file, QStringLiteral("Çalışma sayfası bulunamadı: %1").arg(sheetIndex + 1));
    QString sheetPart;
    const QString relsPart = QStringLiteral("xl/_rels/workbook.xml.rels");
    streamXml(
        zip, file, relsPart, MaxPartBytes,
        [&](QXmlStreamReader &x) {
            // The name of a sheet's part need not follow its position, so the relationship with
            // the sheet's id decides it.
            if (x.isStartElement() && x.name() == u"Relationship"
                && x.attributes().value(QStringLiteral("Id")) == sheetIds[sheetIndex])
                sheetPart = resolveTarget(x.attributes().value(QStringLiteral("Target")).toString());
            return true;
        },
        [&] { return relsPart; });
    // Without a matching relationship the usual name is tried: index 0 gives
    // "xl/worksheets/sheet1.xml". If that does not exist either, the error comes when the sheet is
    // read.
    if (sheetPart.isEmpty())
        sheetPart = QStringLiteral("xl/worksheets/sheet%1.xml").arg(sheetIndex + 1);

    // Shared strings: the text of the <t> elements of each <si>, phonetic runs left out.
    SharedStrings shared;
    {
        const QString part = QStringLiteral("xl/sharedStrings.xml");
        QString text;
        bool inSi = false, inT = false;
        int phonetic = 0;
        // The string being read is not in the table yet, so its number, counted from 1, is size()
        // + 1.
        const auto where = [&] { return QStringLiteral("%1, %2. metin").arg(part).arg(shared.size() + 1); };
        // The result is not looked at: a workbook without shared strings has no such part, and the
        // table simply stays empty.
        streamXml(
            zip, file, part, MaxPartBytes,
            [&](QXmlStreamReader &x) {
                switch (x.tokenType()) {
                case QXmlStreamReader::StartElement:
                    if (x.name() == u"si") {
                        inSi = true;
                        text.clear();
                    } else if (x.name() == u"rPh") {
                        ++phonetic;
                    } else if (x.name() == u"t" && inSi) {
                        // Formatted text has several <t> elements in one <si>. text is cleared
                        // only at the next <si>, so their contents join into one string.
                        inT = true;
                    }
                    break;
                case QXmlStreamReader::EndElement:
                    if (x.name() == u"si" && inSi) {
                        inSi = false;
                        // Empty strings are added too, because cells refer to the strings by
                        // position.
                        shared.add(text);
                    } else if (x.name() == u"rPh") {
                        --phonetic;
                    } else if (x.name() == u"t") {
                        inT = false;
                    }
                    break;
                case QXmlStreamReader::Characters:
                    if (inT && phonetic == 0) {
                        text += x.text();
                        // Checked after every piece, so a string made of many short runs is
                        // stopped as soon as it passes the limit.
                        if (text.size() > MaxCellLength)
                            fail(file, tooLongText(where()));
                    }
                    break;
                default:
                    break;
                }
                return true;
            },
            where);
    }

    // Styles: which cell formats show dates and times.
    QList<int> xfDate; // 0 no, 1 date, 2 date and time, 3 time only
    {
        const QString part = QStringLiteral("xl/styles.xml");
        // Format codes by id. In the styles part they come before the cell formats, so the table
        // is filled when the first <xf> is read.
        QHash<int, QString> custom;
        // <xf> elements also occur in the list of named styles. Only those inside cellXfs count,
        // since that is the list a cell's style number points into.
        bool inCellXfs = false;
        streamXml(
            zip, file, part, MaxPartBytes,
            [&](QXmlStreamReader &x) {
                if (x.isStartElement() && x.name() == u"numFmt") {
                    custom.insert(x.attributes().value(QStringLiteral("numFmtId")).toInt(),
                                  x.attributes().value(QStringLiteral("formatCode")).toString());
                } else if (x.isStartElement() && x.name() == u"cellXfs") {
                    inCellXfs = true;
                } else if (x.isEndElement() && x.name() == u"cellXfs") {
                    inCellXfs = false;
                } else if (inCellXfs && x.isStartElement() && x.name() == u"xf") {
                    const int id = x.attributes().value(QStringLiteral("numFmtId")).toInt();
                    int kind = 0;
                    // A code given in the file is judged by its letters and goes before the
                    // built-in meaning of the id. The built-in formats below need no code in the
                    // file and are known by number alone.
                    if (custom.contains(id)) {
                        bool d = false, t = false;
                        classifyFormat(custom.value(id), d, t);
                        kind = d ? (t ? 2 : 1) : 0;
                    } else if ((id >= 14 && id <= 17) || (id >= 27 && id <= 31) || (id >= 34 && id <= 36)
                               || (id >= 50 && id <= 58)) {
                        kind = 1;
                    } else if (id == 22) {
                        kind = 2;
                    } else if ((id >= 18 && id <= 21) || (id >= 32 && id <= 33) || (id >= 45 && id <= 47)) {
                        kind = 3;
                    }
                    // Plain formats are added as 0, so that the position in the list stays equal
                    // to the style number.
                    xfDate << kind;
                }
                return true;
            },
            [&] { return part; });
    }

    // The sheet, streamed token by token, so that a chunk may end anywhere inside an element.
    int expected = std::max(firstRow, 1);
    bool stop = false;
    SheetRow row;
    bool inRow = false;
    // Row numbers and cell references may be left out in the file; a row or cell without one comes
    // right after the one before it.
    int nextRowNumber = 1;
    int nextCol = 0;
    CellType type = CellType::Number;
    QString cellValue, inlineText;
    int cellCol = 0, cellStyle = 0;
    bool inCell = false, haveValue = false;
    bool inV = false, inIs = false, inT = false;
    int phonetic = 0;

    // Hands rows on in rising order without gaps from firstRow. With firstRow 2 and stored rows 1,
    // 2 and 5, row 1 is dropped, 2 is passed on, 3 and 4 are made up as empty rows, then 5
    // follows. A row number that was already passed is dropped. Nothing is added after the last
    // stored row.
    auto deliver = [&](const SheetRow &r) {
        if (stop || r.number < expected)
            return;
        while (expected < r.number && !stop) {
            SheetRow empty;
            empty.number = expected++;
            // The callback may stop at a made-up row too; the real row is then not delivered.
            stop = !onRow(empty);
        }
        if (stop)
            return;
        ++expected;
        stop = !onRow(r);
    };
    // The display text of the cell that has just closed, from the type, style and value collected
    // since its start tag. An empty result means the cell is left blank.
    auto cellText = [&]() -> QString {
        switch (type) {
        case CellType::Shared: {
            bool ok = false;
            // An index that is no number or lies outside the table gives an empty text instead of
            // an error.
            const qsizetype i = cellValue.toLongLong(&ok);
            return ok && i >= 0 && i < shared.size() ? shared.at(i) : QString();
        }
        case CellType::Inline:
            return inlineText;
        case CellType::Text:
            return cellValue;
        case CellType::Boolean:
            return cellValue == u"1" ? QStringLiteral("DOĞRU") : QStringLiteral("YANLIŞ");
        case CellType::Number:
        case CellType::Other:
            break;
        }
        // A cell that has only a format and no value is blank, not zero.
        if (!haveValue || cellValue.isEmpty())
            return QString();
        // A style number outside the table, or a workbook without styles, is treated as a plain
        // number.
        const int kind = cellStyle >= 0 && cellStyle < xfDate.size() ? xfDate[cellStyle] : 0;
        QString shown;
        if (kind == 0 && shownAsStored(cellValue, shown))
            return shown;
        bool ok = false;
        // Most dates without a time are short whole numbers such as 45292 and need no general
        // parsing. Seven digits cover all serials that can be shown as dates. cellValue[0] exists
        // because empty values have returned above.
        const bool wholeDay = kind != 0 && cellValue.size() <= 7 && cellValue[0] != u'-'
            && std::all_of(cellValue.cbegin(), cellValue.cend(), [](QChar c) { return c >= u'0' && c <= u'9'; });
        const double d = wholeDay ? double(smallNumber(cellValue)) : storedNumber(cellValue, &ok);
        // ok is set only by storedNumber(), so wholeDay is tested first. A text that is no number
        // is shown as it is.
        if (!wholeDay && !ok)
            return cellValue;
        // A pure time below one day, always counted in the 1900 system so that no date appears:
        // 0.25 gives "06:00:00". If rounding carries into the next day, the text gains a date, and
        // the last eight characters are still the time.
        if (kind == 3 && d >= 0 && d < 1)
            return numberText(d, true, true, false).right(8);
        // A time-only format with a value of a day or more keeps its date: 1.5 gives "01.01.1900
        // 12:00:00" in the 1900 system.
        return numberText(d, kind != 0, kind >= 2, date1904);
    };
    // Gives the narrowest place known at the moment: the cell, else the row, else the part. It
    // reads the state of the running parse, so it must be called while the fault is at hand.
    auto where = [&]() -> QString {
        if (inCell)
            return QStringLiteral("satır %1, sütun %2").arg(row.number).arg(cellCol >= 0 ? columnName(cellCol) : QStringLiteral("?"));
        if (inRow)
            return QStringLiteral("satır %1").arg(row.number);
        return sheetPart;
    };
    auto checkLength = [&](const QString &text) {
        if (text.size() > MaxCellLength)
            fail(file, tooLongText(where()));
    };

    // A small state machine: start tags set the flags, text is collected only while a flag is set,
    // and end tags turn it into a cell or a row. Formula text and the white space between elements
    // meet no flag and are ignored.
    const bool found = streamXml(
        zip, file, sheetPart, MaxSheetBytes,
        [&](QXmlStreamReader &x) {
            switch (x.tokenType()) {
            case QXmlStreamReader::Characters:
                if (inV) {
                    // The text of one value may arrive in several pieces, so it is appended and
                    // its length checked each time.
                    cellValue += x.text();
                    checkLength(cellValue);
                } else if (inT && phonetic == 0) {
                    if (inlineText.isEmpty())
                        inlineText = x.text().toString(); // one allocation, handed on to the row
                    else
                        inlineText += x.text();
                    checkLength(inlineText);
                }
                break;
            case QXmlStreamReader::StartElement: {
                const auto n = x.name();
                if (named(n, u"v") && inCell) {
                    inV = true;
                    haveValue = true;
                    // resize(0) instead of clear(), so that the buffer can serve the next cell as
                    // well.
                    cellValue.resize(0);
                } else if (named(n, u"row")) {
                    inRow = true;
                    // Rows of a sheet tend to be equally wide, so the width of the last one is
                    // reserved for the next.
                    const qsizetype width = row.cells.size();
                    row = SheetRow();
                    row.cells.reserve(width);
                    const auto r = x.attributes().value(QStringLiteral("r"));
                    bool ok = true;
                    row.number = r.isEmpty() ? nextRowNumber : r.toInt(&ok);
                    // The upper bound also limits how many empty rows deliver() has to make up for
                    // a gap. ok starts as true so that a missing number passes with the counted
                    // one.
                    if (!ok || row.number < 1 || row.number > MaxRows)
                        fail(file, QStringLiteral("Geçersiz satır numarası: %1")
                                       .arg(r.isEmpty() ? QString::number(nextRowNumber) : r.left(20).toString()));
                    nextRowNumber = row.number + 1;
                    nextCol = 0;
                } else if (named(n, u"c") && inRow) {
                    inCell = true;
                    haveValue = false;
                    cellValue.resize(0);
                    inlineText.clear();
                    const QXmlStreamAttributes attributes = x.attributes();
                    QStringView t, style, ref;
                    // The attributes are walked once, instead of being searched three times for
                    // each cell.
                    for (const QXmlStreamAttribute &a : attributes) {
                        const QStringView name = a.qualifiedName();
                        if (named(name, u"t"))
                            t = a.value();
                        else if (named(name, u"s"))
                            style = a.value();
                        else if (named(name, u"r"))
                            ref = a.value();
                    }
                    type = cellType(t);
                    // A cell without a style gets 0, the first cell format.
                    cellStyle = smallNumber(style);
                    cellCol = ref.isEmpty() ? nextCol : columnIndex(ref);
                    // After a reference that cannot be used, nextCol is set past the last column,
                    // so following cells without a reference are dropped rather than put in a
                    // wrong place.
                    nextCol = cellCol >= 0 && cellCol < MaxColumns ? cellCol + 1 : MaxColumns;
                } else if (named(n, u"is") && inCell) {
                    inIs = true;
                } else if (named(n, u"t") && inIs) {
                    inT = true;
                } else if (named(n, u"rPh") && inIs) {
                    ++phonetic;
                }
                break;
            }
            case QXmlStreamReader::EndElement: {
                const auto n = x.name();
                if (named(n, u"v")) {
                    inV = false;
                } else if (named(n, u"t")) {
                    inT = false;
                } else if (named(n, u"is")) {
                    inIs = false;
                } else if (named(n, u"rPh")) {
                    --phonetic;
                } else if (named(n, u"c") && inCell) {
                    inCell = false;
                    // Column -1 and columns past the limit are left out of the row without an
                    // error.
                    if (cellCol >= 0 && cellCol < MaxColumns) {
                        const QString t = cellText();
                        if (!t.isEmpty()) {
                            // The row grows only up to its last non-empty cell, and skipped
                            // columns become empty texts: values in A and D give four cells. A
                            // callback must therefore check the size before it takes a column.
                            if (row.cells.size() <= cellCol)
                                row.cells.resize(cellCol + 1);
                            row.cells[cellCol] = t;
                        }
                    }
                } else if (named(n, u"row") && inRow) {
                    inRow = false;
                    // Delivered at the end tag, when all cells of the row are in place.
                    deliver(row);
                }
                break;
            }
            default:
                break;
            }
            // Once the callback has stopped, false goes through streamXml() to Zip::stream(), and
            // the rest of the sheet is not inflated.
            return !stop;
        },
        where);
    if (!found)
        fail(file, QStringLiteral("Çalışma sayfası bulunamadı: ") + sheetPart);
}

// The text of one cell as FreeXL reports it, in the same number form numberText() uses for plain
// numbers. Dates arrive as ISO text and are parsed before being written in the program's own form;
// types not listed here, such as an empty cell, give an empty text.
QString freexlText(const FreeXL_CellValue &v)
{
    switch (v.type) {
    case FREEXL_CELL_INT:
        return QString::number(v.value.int_value);
    case FREEXL_CELL_DOUBLE:
        return TrFormat::number(v.value.double_value, 10);
    case FREEXL_CELL_TEXT:
    case FREEXL_CELL_SST_TEXT:
        return QString::fromUtf8(v.value.text_value);
    case FREEXL_CELL_DATE:
        return TrFormat::date(QDate::fromString(QString::fromLatin1(v.value.text_value), QStringLiteral("yyyy-MM-dd")));
    case FREEXL_CELL_DATETIME:
        return TrFormat::dateTime(QDateTime::fromString(QString::fromLatin1(v.value.text_value), QStringLiteral("yyyy-MM-dd HH:mm:ss")));
    case FREEXL_CELL_TIME:
        return QString::fromLatin1(v.value.text_value);
    default:
        return QString();
    }
}

} // namespace

// Reads the old format inside the calling process. writeXlsRows() uses it in the helper program;
// read() goes through readXls() instead.
void readXlsHere(const QString &file, int firstRow, const std::function<bool(const SheetRow &)> &onRow, int sheetIndex)
{
    const void *h = nullptr;
    const int rc = freexl_open(QFile::encodeName(file).constData(), &h);
    // Set up before the result is checked, so that the handle is also released when one of the
    // errors below is thrown.
    struct Closer {
        const void *h;
        ~Closer()
        {
            if (h)
                freexl_close(h);
        }
    } closer{h};
    if (rc != FREEXL_OK)
        throw SpreadsheetError(Unreadable.arg(file, QStringLiteral("Dosya geçerli bir .xls dosyası değil.")));
    unsigned int sheets = 0;
    // The negative index is ruled out before the cast, which would turn it into a large number.
    if (freexl_get_info(h, FREEXL_BIFF_SHEET_COUNT, &sheets) != FREEXL_OK || sheetIndex < 0 || unsigned(sheetIndex) >= sheets)
        throw SpreadsheetError(Unreadable.arg(file, QStringLiteral("Çalışma sayfası bulunamadı: %1").arg(sheetIndex + 1)));
    if (freexl_select_active_worksheet(h, unsigned(sheetIndex)) != FREEXL_OK)
        throw SpreadsheetError(Unreadable.arg(file, QStringLiteral("Çalışma sayfası seçilemedi.")));
    unsigned int rows = 0;
    unsigned short cols = 0;
    if (freexl_worksheet_dimensions(h, &rows, &cols) != FREEXL_OK)
        throw SpreadsheetError(Unreadable.arg(file, QStringLiteral("Sayfa boyutu okunamadı.")));
    // firstRow counts from 1 and FreeXL from 0, so firstRow 2 starts at r = 1, and the row number
    // adds the 1 back. Values below 1 start at the first row.
    for (unsigned r = unsigned(std::max(firstRow, 1)) - 1; r < rows; ++r) {
        SheetRow row;
        row.number = int(r) + 1;
        for (unsigned short c = 0; c < cols; ++c) {
            FreeXL_CellValue v;
            if (freexl_get_cell_value(h, r, c, &v) != FREEXL_OK)
                throw SpreadsheetError(Unreadable.arg(file, QStringLiteral("Hücre okunamadı.")));
            row.cells << freexlText(v);
        }
        // Empty cells at the end are removed, so that a row ends at its last filled cell just as
        // one from an .xlsx sheet does.
        while (!row.cells.isEmpty() && row.cells.last().isEmpty())
            row.cells.removeLast();
        if (!onRow(row))
            return;
    }
}

namespace {

const QString NotXls = QStringLiteral("Dosya geçerli bir .xls dosyası değil.");

// The helper program that reads .xls files: beside the program, or where
// VALDREST_XLS_HELPER names it (the test run's build folders).
QString xlsHelper()
{
    const QString set = qEnvironmentVariable("VALDREST_XLS_HELPER");
    if (!set.isEmpty())
        return set;
#ifdef Q_OS_WIN
    const QString name = QStringLiteral("valdrest-xls.exe");
#else
    const QString name = QStringLiteral("valdrest-xls");
#endif
    return QCoreApplication::applicationDirPath() + u'/' + name;
}

// The old format is read by a library that trusts what the file says about
// its own layout; a crafted file can make it read memory it does not own.
// So it runs in a short-lived child process, whose rows come back over its
// standard output: whatever goes wrong in there, the program only sees that
// the file was not readable.
void readXls(const QString &file, int firstRow, const std::function<bool(const SheetRow &)> &onRow, int sheetIndex)
{
    // Runs the helper, waits for it to end, and only then decodes its output. The callback thus
    // runs entirely in this process, after the child has gone.
    const QString helper = xlsHelper();
    QProcess child;
    child.setProgram(helper);
    // The order is file, sheet, first row, while writeXlsRows() takes the first row before the
    // sheet.
    child.setArguments({file, QString::number(sheetIndex), QString::number(firstRow)});
    // Standard output carries the records alone. Messages on the error channel are dropped, as
    // mixed in they would garble the stream.
    child.setProcessChannelMode(QProcess::SeparateChannels);
    child.setStandardErrorFile(QProcess::nullDevice());
    child.setStandardInputFile(QProcess::nullDevice());
    child.start(QIODevice::ReadOnly);
    if (!child.waitForStarted(30000))
        throw SpreadsheetError(Unreadable.arg(
            file, QStringLiteral(".xls dosyalarını okuyan yardımcı program başlatılamadı: %1").arg(helper)));
    // A sheet of the old format holds at most 65,536 rows of 256 cells;
    // its rows are taken whole before they are handed on.
    const bool finished = child.waitForFinished(XlsTimeoutMs);
    if (!finished) {
        child.kill();
        // A short wait after the kill, so that the process has ended before the QProcess object is
        // destroyed.
        child.waitForFinished(5000);
    }
    const QByteArray out = child.readAllStandardOutput();
    // Output of a child that was killed, crashed or returned an error code is not decoded at all,
    // even if it looks complete.
    if (!finished || child.exitStatus() != QProcess::NormalExit || child.exitCode() != 0)
        throw SpreadsheetError(Unreadable.arg(file, NotXls));
    QDataStream in(out);
    // Must be the same version as in writeXlsRows(), or the two sides may disagree on how texts
    // and lists are laid out.
    in.setVersion(QDataStream::Qt_6_0);
    // Rows are held back until the end mark has been seen, so the callback gets either the rows of
    // a complete run or none.
    QList<SheetRow> rows;
    for (;;) {
        quint8 tag = 0;
        in >> tag;
        if (in.status() != QDataStream::Ok)
            break;
        // Each record starts with a one-byte tag: 'R' a row with its number and cells, 'E' an
        // error text, 'Z' the end. A new tag has to be added on both sides, since an unknown one
        // counts as garbled output.
        if (tag == 'R') {
            SheetRow row;
            qint32 number = 0;
            in >> number >> row.cells;
            row.number = number;
            if (in.status() != QDataStream::Ok)
                break;
            rows << row;
        } else if (tag == 'E') {
            QString text;
            in >> text;
            if (in.status() != QDataStream::Ok)
                break;
            // The child has already built the full message with the file name, so it is not
            // wrapped a second time.
            throw SpreadsheetError(text);
        } else if (tag == 'Z') {
            for (const SheetRow &row : std::as_const(rows)) {
                if (!onRow(row))
                    return;
            }
            return;
        } else {
            break;
        }
    }
    // Cut short or garbled: the child did not get to its end.
    throw SpreadsheetError(Unreadable.arg(file, NotXls));
}

} // namespace

// The sending side of readXls(): writes the rows to out as tagged records. A SpreadsheetError does
// not leave this function but becomes an 'E' record. It may follow rows already written, which the
// receiver then discards.
void writeXlsRows(const QString &file, int firstRow, int sheetIndex, QIODevice &out)
{
    QDataStream s(&out);
    s.setVersion(QDataStream::Qt_6_0);
    try {
        readXlsHere(file, firstRow, [&](const SheetRow &row) {
            s << quint8('R') << qint32(row.number) << row.cells;
            // All rows are sent; a callback that wants to stop does so on the receiving side.
            return true;
        }, sheetIndex);
        s << quint8('Z');
    } catch (const SpreadsheetError &e) {
        s << quint8('E') << e.text();
    }
}

void read(const QString &file, int firstRow, const std::function<bool(const SheetRow &)> &onRow, int sheetIndex)
{
    const QFileInfo fi(file);
    if (!fi.isFile())
        throw SpreadsheetError(QStringLiteral("HATA: Dosya bulunamadı: %1").arg(file));
    QFile f(file);
    QByteArray magic;
    // A file that cannot be opened leaves magic empty and ends in the last error below.
    if (f.open(QIODevice::ReadOnly))
        magic = f.read(8);
    f.close();
    // The content decides, not the file extension: "PK" begins a ZIP archive, D0 CF 11 E0 the
    // container of the old format. An .xlsx file saved under the name .xls is therefore still
    // read.
    if (magic.startsWith("PK"))
        readXlsx(file, firstRow, onRow, sheetIndex);
    else if (magic.startsWith("\xD0\xCF\x11\xE0"))
        readXls(file, firstRow, onRow, sheetIndex);
    else
        throw SpreadsheetError(Unreadable.arg(file, QStringLiteral("Dosya bir Excel dosyası değil.")));
}

// Collects the non-empty rows of a sheet. Empty rows are left out but counted: with emptyRunLimit
// 3 the third empty row in succession ends the reading, and data below it is not seen. Each row
// keeps its sheet number, so gaps remain visible to the caller.
QList<SheetRow> rows(const QString &file, int firstRow, int emptyRunLimit, int sheetIndex)
{
    QList<SheetRow> out;
    int emptyRun = 0;
    qint64 cells = 0;
    read(
        file, firstRow,
        [&](const SheetRow &r) {
            if (r.isEmpty()) {
                ++emptyRun;
                return emptyRun < emptyRunLimit;
            }
            emptyRun = 0;
            // The width of the row is counted, blank cells in between included, because they take
            // up memory too. Going over the limit is an error, so the caller does not get a
            // shortened list.
            cells += r.cells.size();
            if (cells > MaxCollectedCells)
                throw SpreadsheetError(Unreadable.arg(file, QStringLiteral("Sayfa çok büyük: %1 hücreden fazlası okunamaz.")
                                                                .arg(MaxCollectedCells)));
            out << r;
            return true;
        },
        sheetIndex);
    return out;
}

} // namespace SpreadsheetReader
