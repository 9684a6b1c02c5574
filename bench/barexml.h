#pragma once
// The shortest writer of a request's text in the program's form: one
// element a line, indented by two spaces a level, an empty text as "<name/>",
// a nil element with its instance namespace, the text's markup characters
// and a carriage return as entities. The benchmarks set the program's
// documents and generic writer against it; it writes straight into the text,
// without documents, field tables or a stack of open names.

#include <QList>
#include <QString>
#include <QXmlStreamReader>
#include <vector>

namespace barexml {

class Writer {
public:
    explicit Writer(QString &out) : m_out(out) {}

    void start(QStringView name)
    {
        line();
        m_out += u'<';
        m_out += name;
        m_out += u'>';
        ++m_depth;
    }
    void end(QStringView name)
    {
        --m_depth;
        line();
        m_out += QLatin1StringView("</");
        m_out += name;
        m_out += u'>';
    }
    void text(QStringView name, QStringView value)
    {
        line();
        m_out += u'<';
        m_out += name;
        if (value.isEmpty()) {
            m_out += QLatin1StringView("/>");
            return;
        }
        m_out += u'>';
        escaped(value);
        m_out += QLatin1StringView("</");
        m_out += name;
        m_out += u'>';
    }
    void nil(QStringView name)
    {
        line();
        m_out += u'<';
        m_out += name;
        m_out += QLatin1StringView(" xmlns:xsi=\"http://www.w3.org/2001/XMLSchema-instance\" xsi:nil=\"true\"/>");
    }

private:
    void line()
    {
        if (!m_out.isEmpty())
            m_out += u'\n';
        m_out.resize(m_out.size() + 2 * m_depth, u' ');
    }
    void escaped(QStringView text)
    {
        const QChar *p = text.data();
        const qsizetype n = text.size();
        qsizetype from = 0;
        for (qsizetype i = 0; i < n; ++i) {
            const char16_t c = p[i].unicode();
            if (c > u'>' || (c != u'<' && c != u'>' && c != u'&' && c != u'"' && c != u'\r'))
                continue;
            m_out.append(p + from, i - from);
            switch (c) {
            case u'<': m_out += QLatin1StringView("&lt;"); break;
            case u'>': m_out += QLatin1StringView("&gt;"); break;
            case u'&': m_out += QLatin1StringView("&amp;"); break;
            case u'"': m_out += QLatin1StringView("&quot;"); break;
            default: m_out += QLatin1StringView("&#13;"); break;
            }
            from = i + 1;
        }
        m_out.append(p + from, n - from);
    }

    QString &m_out;
    qsizetype m_depth = 0;
};

// A text taken apart into the writer's steps (outside the clock), so that
// the bare side writes exactly the program's text from its names and values.
struct Step {
    enum Kind { Start, Text, Nil, End } kind;
    QString name;
    QString value;
};

inline std::vector<Step> stepsOf(const QString &text)
{
    std::vector<Step> out;
    QXmlStreamReader r(text);
    std::vector<size_t> open; // the Start steps of the open elements
    while (!r.atEnd()) {
        switch (r.readNext()) {
        case QXmlStreamReader::StartElement:
            if (r.attributes().value(QStringLiteral("http://www.w3.org/2001/XMLSchema-instance"), QStringLiteral("nil"))
                == u"true") {
                out.push_back({Step::Nil, r.qualifiedName().toString(), {}});
                r.skipCurrentElement();
                break;
            }
            open.push_back(out.size());
            out.push_back({Step::Start, r.qualifiedName().toString(), {}});
            break;
        case QXmlStreamReader::Characters:
            if (!r.isWhitespace() && !open.empty())
                out[open.back()].value += r.text();
            break;
        case QXmlStreamReader::EndElement: {
            const size_t at = open.back();
            open.pop_back();
            if (at + 1 == out.size()) // no child: a text element, empty or not
                out[at].kind = Step::Text;
            else
                out.push_back({Step::End, out[at].name, {}});
            break;
        }
        default: break;
        }
    }
    return out;
}

inline QString write(const std::vector<Step> &steps)
{
    QString text;
    Writer w(text);
    for (const Step &s : steps) {
        switch (s.kind) {
        case Step::Start: w.start(s.name); break;
        case Step::Text: w.text(s.name, s.value); break;
        case Step::Nil: w.nil(s.name); break;
        case Step::End: w.end(s.name); break;
        }
    }
    return text;
}

} // namespace barexml
