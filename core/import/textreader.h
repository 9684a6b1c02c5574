#pragma once
// Reads a text file for the imports line by line, without holding the file
// in memory. The encoding comes from the byte-order mark (UTF-8, UTF-16 LE
// or BE); a file without one is read as UTF-8 when all of it is valid UTF-8,
// otherwise in the Turkish Windows code page (1254), the code page the
// office's programs write. Line ends may be CR LF, LF or CR.

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <functional>

namespace TextReader {
enum class Encoding { Utf8, Utf16LE, Utf16BE, Windows1254 };

// The encoding a file of these bytes is read in; bomLength is set to the
// length of its byte-order mark (0 when none).
Encoding detect(const QByteArray &head, int &bomLength);
// Whether the bytes are valid UTF-8 (an incomplete sequence at the very end
// counts as valid when last is false: the next chunk may complete it).
bool validUtf8(const QByteArray &bytes, bool last = true);
// Windows-1254 bytes to text.
QString fromWindows1254(const QByteArray &bytes);

// Calls onLine for every line with its 1-based number until it returns
// false or the file ends; onBytes, when given, with the bytes read so far
// and the file's size. A file that cannot be opened raises std::runtime_error
// with the message the user sees ("HATA: Dosya açılamadı: ..."), and so does
// a file that is not text: control characters other than tab and the line
// ends (a picture or a spreadsheet renamed .txt), or UTF-16 without its
// byte-order mark; the lines before the first such character have been
// delivered by then.
void read(const QString &file, const std::function<bool(int number, const QString &line)> &onLine,
          const std::function<void(qint64 done, qint64 total)> &onBytes = {});

// The fields of a line split at sep, without quoting or trimming. With
// terminated, only fields closed by sep count: the text after the last sep
// is dropped ("a;b;c" gives a and b). Otherwise a final sep closes the last
// field and adds no empty one ("a;b;" and "a;b" both give a and b).
QStringList split(const QString &line, QChar sep, bool terminated);
}
