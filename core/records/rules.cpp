#include "core/records/rules.h"

#include <QFile>
#include <QRegularExpression>
#include <QSaveFile>
#include <QLocale>
#include <QSet>
#include <QStringConverter>
#include <QStringList>
#include <optional>

QString RejimKoduDuzelt(const QString &regimeCode, const QString &k, const QString &e)
{
    const QString first2 = regimeCode.left(2);
    const QString first4 = regimeCode.left(4);
    QString p1 = first2;
    QString p2 = regimeCode.mid(2, 2);
    const QString kt = k.trimmed();

    if (first2 == u"40" && !kt.isEmpty() && MuafiyetKoduKontrol(kt, e.trimmed()))
        p1 = QStringLiteral("42");
    if (first2 == u"53" && k == u"KITH")
        p1 = QStringLiteral("40");
    if ((first2 == u"51" || first2 == u"61" || first2 == u"63") && k == u"KITH") {
        p1 = QStringLiteral("40");
        p2 = QStringLiteral("00");
    }
    if (regimeCode == u"5171" && k == u"KITH") {
        p1 = QStringLiteral("40");
        p2 = QStringLiteral("71");
    }
    if (first2 == u"53" && k == u"KIHR")
        p1 = QStringLiteral("10");
    if ((regimeCode == u"3151" || regimeCode == u"3153" || regimeCode == u"1040" || first2 == u"21" || first2 == u"23"
         || first2 == u"51" || first4 == u"1072")
        && k == u"KIHR") {
        p1 = QStringLiteral("10");
        p2 = QStringLiteral("00");
    }
    if (first4 == u"3151" && k == u"GIHR") {
        p1 = QStringLiteral("23");
        p2 = QStringLiteral("00");
    }
    if (regimeCode == u"5300" && k == u"KITH" && e == u"YTTSV") {
        p1 = QStringLiteral("42");
        p2 = QStringLiteral("00");
    }
    return p1 + p2;
}

bool MuafiyetKoduKontrol(const QString &a, const QString &b)
{
    static const QSet<QString> codes = {
        u"ABDBG"_qs, u"ABDSV"_qs, u"AFET"_qs,  u"AFETG"_qs, u"ASKR"_qs,  u"ATOM"_qs,  u"BKK50"_qs, u"BM1"_qs,
        u"BM2"_qs,   u"BM3"_qs,   u"BM4"_qs,   u"BMWHO"_qs, u"BTC"_qs,   u"BYNBK"_qs, u"DENTV"_qs, u"DIIB"_qs,
        u"DMOTR"_qs, u"DSİ"_qs,   u"EXBNK"_qs, u"FNSFC"_qs, u"GK1"_qs,   u"GK10"_qs,  u"GK10C"_qs, u"GK11"_qs,
        u"GK12"_qs,  u"GK168"_qs, u"GK171"_qs, u"GK2"_qs,   u"GK3"_qs,   u"GK4"_qs,   u"GK5A"_qs,  u"GK5B"_qs,
        u"GK5C"_qs,  u"GK5D"_qs,  u"GK5E"_qs,  u"GK5F"_qs,  u"GK7"_qs,   u"GK7B"_qs,  u"GK7D"_qs,  u"GK8"_qs,
        u"GK8DI"_qs, u"GK9"_qs,   u"HAYMF"_qs, u"K3167"_qs, u"KD13A"_qs, u"KD17G"_qs, u"KDG15"_qs, u"KISM"_qs,
        u"KNGRP"_qs, u"KOBİ"_qs,  u"KOSGB"_qs, u"KURYE"_qs, u"LİBYA"_qs, u"MAPRO"_qs, u"MEDA"_qs,  u"MÜZE"_qs,
        u"MİT"_qs,   u"NATO1"_qs, u"NATO2"_qs, u"NATO3"_qs, u"NATOS"_qs, u"OHAL"_qs,  u"OLMPT"_qs, u"ORMAN"_qs,
        u"OTV1"_qs,  u"PETR1"_qs, u"PETR2"_qs, u"SAĞLK"_qs, u"SGKNT"_qs, u"SNRMT"_qs, u"SSK"_qs,   u"SVLSV"_qs,
        u"TAMM"_qs,  u"TARIM"_qs, u"TCABD"_qs, u"TCMB"_qs,  u"TSK"_qs,   u"TUSA1"_qs, u"TUSA2"_qs, u"TUTUN"_qs,
        u"YABAS"_qs, u"YNGOR"_qs, u"YTTS2"_qs, u"YTTS3"_qs, u"YTTS4"_qs, u"YTTS5"_qs, u"YTTS6"_qs, u"YTTSV"_qs,
        u"YÖK"_qs,   u"ZİRAİ"_qs, u"İLAÇ1"_qs, u"İLAÇ2"_qs,
    };
    return codes.contains(a) || codes.contains(b);
}

QString GtipNoktaSil(const QString &text)
{
    QString s = text;
    return s.remove(u'.');
}

QString NoktalariSil2(const QString &text)
{
    return GtipNoktaSil(text.left(255));
}

QString GtipFormatla(const QString &code)
{
    const qsizetype n = code.size();
    if (n <= 3)
        return {};
    QString r = code.left(4);
    if (n > 4)
        r += u'.' + code.mid(4, 2);
    if (n > 6)
        r += u'.' + code.mid(6, 2);
    if (n > 8)
        r += u'.' + code.mid(8, 2);
    if (n > 10)
        r += u'.' + code.mid(10, 2);
    return r;
}

QString EtiketDegerYaz(const QString &tag, const QString &value)
{
    return u'#' + tag + u'#' + value + QStringLiteral("||");
}

QString EtiketDegerOku(const QString &tagged, const QString &tag)
{
    const QString key = u'#' + tag + u'#';
    const qsizetype at = tagged.indexOf(key);
    if (at < 0)
        return {};
    const qsizetype from = at + key.size();
    const qsizetype end = tagged.indexOf(u'|', from);
    return end < 0 ? tagged.mid(from) : tagged.mid(from, end - from);
}

QDateTime MetindenTarih(int, const QString &, const QString &, const QString &cell)
{
    const QDate d = MetindenGun(cell);
    return d.isValid() ? QDateTime(d, QTime(0, 0)) : QDateTime();
}

QDate MetindenGun(const QString &cell)
{
    // Without its separators the cell must begin with ddMMyyyy, the
    // office's short date order; what follows (a time) is ignored.
    char16_t digits[8];
    int n = 0;
    for (qsizetype i = 0; i < cell.size() && n < 8; ++i) {
        const char16_t c = cell[i].unicode();
        if (c == u'-' || c == u'.' || c == u'/')
            continue;
        if (c < u'0' || c > u'9')
            return {};
        digits[n++] = c;
    }
    if (n < 8)
        return {};
    auto number = [&](int from, int count) {
        int v = 0;
        for (int i = from; i < from + count; ++i)
            v = v * 10 + (digits[i] - u'0');
        return v;
    };
    return QDate(number(4, 4), number(2, 2), number(0, 2));
}

bool ListedeVar(const QString &item, const QString &list)
{
    QStringList items = list.split(u';');
    items.removeLast(); // the text after the last ";" is not an item
    for (const QString &i : std::as_const(items)) {
        if (i.compare(item, Qt::CaseInsensitive) == 0)
            return true;
    }
    return false;
}

QString sifirDoldur(qint64 n, int width)
{
    const QString s = QString::number(n);
    return s.size() >= width ? s.left(width) : QString(width - s.size(), u'0') + s;
}

QString ReferansNoOlustur2(int n, int m)
{
    return QStringLiteral("VLQ-") + QString::number(quint16(n)) + u'-' + sifirDoldur(m, 6);
}

QString NoBirlestir(const QString &text, int n, int m)
{
    return text + QString::number(quint16(n)) + sifirDoldur(m, 9);
}

namespace {

// The text of an XML file in the encoding it really has: a byte-order mark
// first, then UTF-16 without a mark (detected by its first "<?"), then the
// encoding its declaration names, else UTF-8. False when the encoding is
// unknown or the bytes do not decode in it.
bool xmlMetni(const QByteArray &bytes, QString &text)
{
    auto starts = [&](const char *prefix, int n) { return bytes.startsWith(QByteArrayView(prefix, n)); };
    std::optional<QStringDecoder> decoder;
    qsizetype skip = 0;
    if (starts("\xEF\xBB\xBF", 3)) {
        decoder.emplace(QStringDecoder::Utf8);
        skip = 3;
    } else if (starts("\xFF\xFE\0\0", 4)) {
        decoder.emplace(QStringDecoder::Utf32LE);
        skip = 4;
    } else if (starts("\0\0\xFE\xFF", 4)) {
        decoder.emplace(QStringDecoder::Utf32BE);
        skip = 4;
    } else if (starts("\xFF\xFE", 2)) {
        decoder.emplace(QStringDecoder::Utf16LE);
        skip = 2;
    } else if (starts("\xFE\xFF", 2)) {
        decoder.emplace(QStringDecoder::Utf16BE);
        skip = 2;
    } else if (starts("<\0?\0", 4)) {
        decoder.emplace(QStringDecoder::Utf16LE);
    } else if (starts("\0<\0?", 4)) {
        decoder.emplace(QStringDecoder::Utf16BE);
    } else if (bytes.startsWith("<?xml")) {
        const qsizetype end = bytes.indexOf("?>");
        static const QRegularExpression re(QStringLiteral(R"(\sencoding\s*=\s*["']([A-Za-z0-9._:-]+)["'])"));
        const auto m = re.match(QString::fromLatin1(bytes.left(end < 0 ? 0 : end)));
        static const QRegularExpression wide(QStringLiteral("^(UTF-?(16|32)|UCS)"), QRegularExpression::CaseInsensitiveOption);
        if (m.hasMatch() && wide.match(m.captured(1)).hasMatch())
            return false; // declared wide, but its bytes are not
        if (m.hasMatch())
            decoder.emplace(m.captured(1).toLatin1().constData());
        else
            decoder.emplace(QStringDecoder::Utf8);
    } else {
        decoder.emplace(QStringDecoder::Utf8);
    }
    if (!decoder->isValid())
        return false;
    text = decoder->decode(QByteArrayView(bytes.constData() + skip, bytes.size() - skip));
    return !decoder->hasError();
}

} // namespace

bool XmlBaslikEkle(const QString &fileName)
{
    static const QString header = QStringLiteral("<?xml version=\"1.0\" encoding=\"utf-8\"?>");
    QFile f(fileName);
    if (!f.exists())
        return true;
    if (!f.open(QIODevice::ReadOnly))
        return false;
    const QByteArray bytes = f.readAll();
    f.close();
    QString text;
    if (!xmlMetni(bytes, text))
        return false; // left as it is rather than rewritten with characters it does not hold
    const QString firstLine = text.section(u'\n', 0, 0).trimmed();
    if (!text.isEmpty() && firstLine.compare(header, Qt::CaseInsensitive) == 0)
        return true;
    // A declaration of another form (another encoding, standalone) gives way
    // to the new line: a file has one declaration, and it is now UTF-16.
    if (text.startsWith(QStringLiteral("<?xml")) && text.size() > 5 && text[5].isSpace()) {
        const qsizetype end = text.indexOf(QStringLiteral("?>"));
        if (end > 0) {
            qsizetype from = end + 2;
            if (text.mid(from, 2) == u"\r\n")
                from += 2;
            else if (from < text.size() && text[from] == u'\n')
                from += 1;
            text.remove(0, from);
        }
    }
    const QString all = header + QStringLiteral("\r\n") + text;
    QByteArray out("\xFF\xFE", 2);
    out += QStringEncoder(QStringEncoder::Utf16LE)(all);
    QSaveFile save(fileName);
    if (!save.open(QIODevice::WriteOnly) || save.write(out) != out.size())
        return false;
    return save.commit();
}

const QStringList &OnBeyanTurleri()
{
    static const QStringList t = {QStringLiteral("ANTREPO"), QStringLiteral("İTHALAT (IM)"), QStringLiteral("NCTS"),
                                  QStringLiteral("IHRACAT (EX)"), QStringLiteral("9999"), QStringLiteral("DIGER")};
    return t;
}
