// The ODBC connection string built from configuration values that anyone
// with the configuration file could have written: whatever the values, the
// string is well formed, so that it carries exactly its own attributes and
// every value reaches the driver unchanged. A value that no connection
// string can carry is refused with a ConfigError.
//
// Input: the mode and switches (first byte), then the values separated by
// 0xFF bytes (which UTF-8 text never holds), in this order: ODBC driver,
// server, database, user, password, workstation.
#include "core/config.h"

#include <QList>
#include <QPair>
#include <QStringList>

#include <cstddef>
#include <cstdint>

namespace {
using Attributes = QList<QPair<QString, QString>>;

// Reads a connection string by the ODBC rules: key=value pairs separated by
// ';'; a value in braces may hold anything, a '}' inside it doubled.
bool parse(const QString &s, Attributes &out)
{
    qsizetype i = 0;
    while (i < s.size()) {
        const qsizetype eq = s.indexOf(u'=', i);
        if (eq < 0)
            return false;
        const QString key = s.mid(i, eq - i);
        if (key.isEmpty() || key.contains(u';') || key.contains(u'{') || key.contains(u'}'))
            return false;
        i = eq + 1;
        QString value;
        if (i < s.size() && s.at(i) == u'{') {
            ++i;
            for (;;) {
                if (i >= s.size())
                    return false; // unterminated
                if (s.at(i) == u'}') {
                    if (i + 1 < s.size() && s.at(i + 1) == u'}') {
                        value += u'}';
                        i += 2;
                        continue;
                    }
                    ++i;
                    break;
                }
                value += s.at(i++);
            }
            if (i < s.size() && s.at(i) != u';')
                return false; // text after the closing brace
        } else {
            const qsizetype end = s.indexOf(u';', i);
            value = s.mid(i, (end < 0 ? s.size() : end) - i);
            if (value.contains(u'{') || value.contains(u'}'))
                return false;
            i = end < 0 ? s.size() : end;
        }
        out.append({key, value});
        if (i < s.size())
            ++i; // the ';'
    }
    return true;
}

QString valueOf(const Attributes &a, const QString &key, int &count)
{
    QString v;
    count = 0;
    for (const auto &p : a) {
        if (p.first.compare(key, Qt::CaseInsensitive) == 0) {
            v = p.second;
            ++count;
        }
    }
    return v;
}

void check(bool ok)
{
    if (!ok)
        __builtin_trap();
}
} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    if (size == 0)
        return 0;
    const AuthMode mode = AuthMode(1 + data[0] % 3);
    const QList<QByteArray> parts = QByteArray(reinterpret_cast<const char *>(data + 1), qsizetype(size - 1)).split('\xff');
    auto part = [&](int i) { return i < parts.size() ? QString::fromUtf8(parts.at(i)) : QString(); };
    ConnectionConfig c;
    c.driver = ConnectionConfig::Driver::SqlServer;
    c.odbcDriver = part(0);
    c.server = part(1);
    c.database = part(2);
    c.user = part(3);
    c.password = part(4);
    c.workstation = part(5);
    c.encrypt = data[0] & 0x10;
    c.trustServerCertificate = data[0] & 0x20;

    QString s;
    try {
        s = odbcConnectionString(c, mode);
    } catch (const ConfigError &) {
        return 0; // refused, which is fine
    }
    check(!s.contains(QChar(0)));
    Attributes a;
    check(parse(s, a));
    int n = 0;
    check(valueOf(a, QStringLiteral("Driver"), n) == c.odbcDriver && n == 1);
    check(valueOf(a, QStringLiteral("Server"), n) == c.server && n == 1);
    check(valueOf(a, QStringLiteral("Database"), n) == c.database && n == 1);
    if (mode == AuthMode::Integrated) {
        valueOf(a, QStringLiteral("UID"), n);
        check(n == 0);
        valueOf(a, QStringLiteral("PWD"), n);
        check(n == 0);
    } else {
        check(valueOf(a, QStringLiteral("UID"), n) == c.user && n == 1);
        check(valueOf(a, QStringLiteral("PWD"), n) == c.password && n == 1);
    }
    check(valueOf(a, QStringLiteral("Encrypt"), n) == (c.encrypt ? u"yes" : u"no") && n == 1);
    check(valueOf(a, QStringLiteral("TrustServerCertificate"), n) == (c.trustServerCertificate ? u"yes" : u"no") && n == 1);
    if (mode != AuthMode::DirectoryPassword && !c.workstation.isEmpty())
        check(valueOf(a, QStringLiteral("WSID"), n) == c.workstation && n == 1);
    // Nothing else than the attributes the program writes.
    static const QStringList known{QStringLiteral("Driver"), QStringLiteral("Server"), QStringLiteral("Database"),
                                   QStringLiteral("UID"), QStringLiteral("PWD"), QStringLiteral("Authentication"),
                                   QStringLiteral("Trusted_Connection"), QStringLiteral("Encrypt"),
                                   QStringLiteral("TrustServerCertificate"), QStringLiteral("APP"), QStringLiteral("WSID"),
                                   QStringLiteral("TDS_Version"), QStringLiteral("ClientCharset")};
    for (const auto &p : a)
        check(known.contains(p.first));
    return 0;
}
