#pragma once
// Typed service documents and their one generic writer and reader.
//
// A document class derives from SoapObject and declares its elements as
// members, in element order, plus one field list (SOAP_FIELDS) that names
// each member's element. Everything else -- element order, optional and
// required elements, nil children, inline repeated elements, text forms --
// follows from the member types:
//
//   QString, qint32, qint64, bool   text / integer / Boolean, always written
//   SoapDecimal (or a subclass)     decimal kept as text, always written
//   SoapDateTime                    date-time kept as text, always written
//                                   (nil when not set)
//   std::unique_ptr<Child>          child element; nil element when empty
//   OwnedList<Child>                one element per item, no wrapper, nothing when empty
//   std::optional<scalar>           nil element when empty (integer/Boolean objects)
//   Optional<any of the above>      written only when set ("_Specified");
//                                   a date-time that is not set stays out
//
// A document owns all its children; freeing the root frees the whole tree.

#include "services/soap/soapvalues.h"

#include <QDomElement>
#include <QString>
#include <memory>
#include <optional>
#include <span>
#include <type_traits>
#include <vector>

namespace soap {

inline const QString XsiNamespace = QStringLiteral("http://www.w3.org/2001/XMLSchema-instance");

enum class Kind { Text, Int32, Int64, Boolean, Decimal, DateTime, Child, Repeated };

// An optional element: written only when its setter was called. Setting it,
// also to an empty text, 0, false or an empty list, marks it as set; nothing
// clears the mark again.
template<class T>
class Optional {
public:
    Optional() = default;
    Optional &operator=(T value)
    {
        m_value = std::move(value);
        m_specified = true;
        return *this;
    }
    void set(T value) { *this = std::move(value); }
    // Marks the element as set and gives its value for editing in place.
    T &edit()
    {
        m_specified = true;
        return m_value;
    }
    const T &value() const { return m_value; }
    bool specified() const { return m_specified; }

private:
    T m_value{};
    bool m_specified = false;
};

// A repeated element: an ordered list of owned objects.
template<class T>
class OwnedList {
public:
    T &append(std::unique_ptr<T> item = nullptr)
    {
        if (!item)
            item = std::make_unique<T>();
        m_items.push_back(std::move(item));
        return *m_items.back();
    }
    void reserve(qsizetype n) { m_items.reserve(std::size_t(n)); }
    qsizetype size() const { return qsizetype(m_items.size()); }
    bool isEmpty() const { return m_items.empty(); }
    T &operator[](qsizetype i) { return *m_items[std::size_t(i)]; }
    const T &operator[](qsizetype i) const { return *m_items[std::size_t(i)]; }
    auto begin() const { return m_items.begin(); }
    auto end() const { return m_items.end(); }

private:
    std::vector<std::unique_ptr<T>> m_items;
};

class SoapObject;

// Writes elements as text: every element unqualified, one element a line,
// indented two spaces a level, an element without content closed at once
// ("<name/>"), the text's markup characters as entities and a carriage
// return as "&#13;" (a reader turns a plain one into a line feed). The
// element names are the program's own; the texts are made XML-safe first.
class XmlOut {
public:
    enum class Mode {
        Write,
        // Writes nothing and adds up the length of what it would write, but
        // for the entities of markup characters in texts: a large text is
        // measured first so that its memory is taken once.
        Measure,
    };
    explicit XmlOut(QString &out, Mode mode = Mode::Write) : m_out(out), m_measuring(mode == Mode::Measure) {}
    void text(const QString &name, const QString &value);
    void nil(const QString &name);
    void start(const QString &name);
    void end();
    // The length measured (Mode::Measure).
    qsizetype measured() const { return m_measured; }

private:
    // Closes an open start tag and begins a new line at the current depth,
    // with room for `room` more characters after the indent: the line is
    // written through the pointer returned and ended with finish().
    QChar *newLine(qsizetype room = 0);
    void finish(const QChar *end);

    // The length of a line's start at the current depth: the closing ">" of
    // an open start tag, the line break (the first line has none) and the indent.
    qsizetype measuredLine() const
    {
        return (m_startOpen ? 1 : 0) + (m_measured > 0 ? 1 : 0) + 2 * qsizetype(m_openLengths.size());
    }

    QString &m_out;
    std::vector<QString> m_open; // the names of the open elements
    bool m_startOpen = false;    // the last start tag still lacks its ">"
    const bool m_measuring;
    qsizetype m_measured = 0;
    std::vector<qsizetype> m_openLengths; // measuring: the lengths of the open elements' names
};

// Filling every element with a sample value (tests, benchmarks).
struct SampleContext {
    int counter = 0;
    int listSize = 2;
};

struct FieldDef {
    QString element;
    Kind kind;
    bool optional;
    void (*write)(const SoapObject &, XmlOut &, const QString &element);
    void (*read)(SoapObject &, const QDomElement &);
    void (*sample)(SoapObject &, SampleContext &, const QString &element);
};
using Fields = std::span<const FieldDef>;

class SoapObject {
public:
    SoapObject() = default;
    SoapObject(const SoapObject &) = delete;
    SoapObject &operator=(const SoapObject &) = delete;
    virtual ~SoapObject() = default;
    // The element list of the class, in element order.
    virtual Fields fields() const = 0;
};

// The generic writer: the elements of an object (not the object's own element).
void writeFields(XmlOut &out, const SoapObject &object);
// The object as an element named `name` with its elements inside.
void writeElement(XmlOut &out, const QString &name, const SoapObject &object);
// The generic reader: fills an object from the child elements of `element`.
// Unknown elements are ignored; a missing optional element stays unset.
void readFields(SoapObject &object, const QDomElement &element);
bool isNil(const QDomElement &element);
void sampleFields(SoapObject &object, SampleContext &context);

namespace detail {

template<class T> struct IsUniquePtr : std::false_type {};
template<class T> struct IsUniquePtr<std::unique_ptr<T>> : std::true_type {};
template<class T> struct IsOwnedList : std::false_type {};
template<class T> struct IsOwnedList<OwnedList<T>> : std::true_type {};
template<class T> struct IsStdOptional : std::false_type {};
template<class T> struct IsStdOptional<std::optional<T>> : std::true_type {};
template<class T> struct IsOptional : std::false_type {};
template<class T> struct IsOptional<Optional<T>> : std::true_type {};

template<class T>
constexpr Kind kindOf()
{
    if constexpr (IsOptional<T>::value || IsStdOptional<T>::value)
        return kindOf<std::remove_cvref_t<decltype(std::declval<T>().value())>>();
    else if constexpr (std::is_same_v<T, QString>)
        return Kind::Text;
    else if constexpr (std::is_same_v<T, bool>)
        return Kind::Boolean;
    else if constexpr (std::is_same_v<T, qint32>)
        return Kind::Int32;
    else if constexpr (std::is_same_v<T, qint64>)
        return Kind::Int64;
    else if constexpr (std::is_base_of_v<SoapDecimal, T>)
        return Kind::Decimal;
    else if constexpr (std::is_same_v<T, SoapDateTime>)
        return Kind::DateTime;
    else if constexpr (IsUniquePtr<T>::value)
        return Kind::Child;
    else if constexpr (IsOwnedList<T>::value)
        return Kind::Repeated;
    else
        static_assert(sizeof(T) == 0, "unsupported element type");
}

// --- writing ---
inline void writeValue(XmlOut &o, const QString &n, const QString &v) { o.text(n, v); }
inline void writeValue(XmlOut &o, const QString &n, bool v)
{
    o.text(n, v ? QStringLiteral("true") : QStringLiteral("false"));
}
inline void writeValue(XmlOut &o, const QString &n, qint32 v) { o.text(n, QString::number(v)); }
inline void writeValue(XmlOut &o, const QString &n, qint64 v) { o.text(n, QString::number(v)); }
inline void writeValue(XmlOut &o, const QString &n, const SoapDecimal &v) { o.text(n, v.text()); }
inline void writeValue(XmlOut &o, const QString &n, const SoapDateTime &v)
{
    // An empty element is no date-time: a value that is not set is nil.
    if (v.isSet())
        o.text(n, v.text());
    else
        o.nil(n);
}
template<class T>
void writeValue(XmlOut &o, const QString &n, const std::unique_ptr<T> &v)
{
    if (v)
        writeElement(o, n, *v);
    else
        o.nil(n);
}
template<class T>
void writeValue(XmlOut &o, const QString &n, const OwnedList<T> &list)
{
    for (const auto &item : list)
        writeValue(o, n, item);
}
template<class T>
void writeValue(XmlOut &o, const QString &n, const std::optional<T> &v)
{
    if (v)
        writeValue(o, n, *v);
    else
        o.nil(n);
}
template<class T>
bool holdsNoValue(const T &)
{
    return false;
}
inline bool holdsNoValue(const SoapDateTime &v)
{
    return !v.isSet();
}
template<class T>
void writeValue(XmlOut &o, const QString &n, const Optional<T> &v)
{
    if (v.specified() && !holdsNoValue(v.value()))
        writeValue(o, n, v.value());
}

// --- reading ---
void readValue(QString &v, const QDomElement &e);
void readValue(bool &v, const QDomElement &e);
void readValue(qint32 &v, const QDomElement &e);
void readValue(qint64 &v, const QDomElement &e);
void readValue(SoapDecimal &v, const QDomElement &e);
void readValue(SoapDateTime &v, const QDomElement &e);
template<class T>
void readValue(std::unique_ptr<T> &v, const QDomElement &e)
{
    if (isNil(e)) {
        v.reset();
        return;
    }
    v = std::make_unique<T>();
    readFields(*v, e);
}
template<class T>
void readValue(OwnedList<T> &list, const QDomElement &e)
{
    if (isNil(e))
        return; // a list holds no missing items
    T &item = list.append();
    readFields(item, e);
}
template<class T>
void readValue(std::optional<T> &v, const QDomElement &e)
{
    if (isNil(e)) {
        v.reset();
        return;
    }
    if (!v)
        v.emplace();
    readValue(*v, e);
}
template<class T>
void readValue(Optional<T> &v, const QDomElement &e)
{
    // A nil scalar stays unset; a nil child is set without an object.
    if (!IsUniquePtr<T>::value && !IsOwnedList<T>::value && isNil(e))
        return;
    readValue(v.edit(), e);
}

// --- sample values ---
void sampleValue(QString &v, SampleContext &c, const QString &n);
void sampleValue(bool &v, SampleContext &c, const QString &n);
void sampleValue(qint32 &v, SampleContext &c, const QString &n);
void sampleValue(qint64 &v, SampleContext &c, const QString &n);
void sampleValue(SoapDecimal &v, SampleContext &c, const QString &n);
void sampleValue(SoapDateTime &v, SampleContext &c, const QString &n);
template<class T>
void sampleValue(std::unique_ptr<T> &v, SampleContext &c, const QString &)
{
    v = std::make_unique<T>();
    sampleFields(*v, c);
}
template<class T>
void sampleValue(OwnedList<T> &list, SampleContext &c, const QString &)
{
    for (int i = 0; i < c.listSize; ++i)
        sampleFields(list.append(), c);
}
template<class T>
void sampleValue(std::optional<T> &v, SampleContext &c, const QString &n)
{
    v.emplace();
    sampleValue(*v, c, n);
}
template<class T>
void sampleValue(Optional<T> &v, SampleContext &c, const QString &n)
{
    sampleValue(v.edit(), c, n);
}

template<class M> struct MemberTraits;
template<class C, class T> struct MemberTraits<T C::*> {
    using Class = C;
    using Type = T;
};

template<auto M>
struct FieldOps {
    using Class = typename MemberTraits<decltype(M)>::Class;
    using Type = typename MemberTraits<decltype(M)>::Type;
    static void write(const SoapObject &o, XmlOut &out, const QString &n)
    {
        writeValue(out, n, static_cast<const Class &>(o).*M);
    }
    static void read(SoapObject &o, const QDomElement &e) { readValue(static_cast<Class &>(o).*M, e); }
    static void sample(SoapObject &o, SampleContext &c, const QString &n)
    {
        sampleValue(static_cast<Class &>(o).*M, c, n);
    }
};

} // namespace detail

template<auto M>
FieldDef field(const QString &element)
{
    using Ops = detail::FieldOps<M>;
    using Type = typename Ops::Type;
    return FieldDef{element, detail::kindOf<Type>(), detail::IsOptional<Type>::value, &Ops::write, &Ops::read,
                    &Ops::sample};
}

} // namespace soap

// The field list of a document class, in element order.
#define SOAP_FIELDS(...)                                                                                     \
    soap::Fields fields() const override                                                                    \
    {                                                                                                        \
        using Self = std::remove_cvref_t<decltype(*this)>;                                                   \
        static const soap::FieldDef list[] = {__VA_ARGS__};                                                  \
        return list;                                                                                         \
    }
// One element: the member and the element name it is written under.
#define SOAP_FIELD(member, element) soap::field<&Self::member>(QStringLiteral(element))

// A decimal class named after its element; it behaves as SoapDecimal.
#define SOAP_DECIMAL_CLASS(Name)                                                                             \
    class Name : public soap::SoapDecimal {                                                                  \
    public:                                                                                                  \
        Name() = default;                                                                                    \
        Name(const soap::SoapDecimal &value) : soap::SoapDecimal(value) {}                                   \
    };
