#pragma once
// Offline packages of the import/export interface: a file that did not reach
// the office online is read, previewed and replayed through the office's own
// web service. Nothing is written to the database and the file is never
// changed: every preview and replay reads it anew.

#include "services/impexp/impexpreadmodel.h"

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <functional>
#include <memory>

class IValdrestWS;
namespace own {
class ImpExpInterface;
}

namespace CevrimdisiPaket {

// The text of a package file. A byte-order mark selects the encoding; a file
// without one is read as UTF-8 when its XML declaration names UTF-8 or its
// bytes are valid UTF-8, otherwise in the Turkish code page (1254).
QString decode(const QByteArray &bytes);

// The largest package file read. A package holds one job order's invoices,
// a few megabytes at most; its document tree takes many times the file's
// size, so a larger file is refused before it is read.
inline constexpr qint64 MaxPackageSize = 16ll * 1024 * 1024;

// The document text of a package: the operating firm's root and partner tags
// renamed to the interface's, the lines of an operation wrapper dropped.
QString prepare(QString text);

// Reads the file (size-checked, decoded, prepared, parsed) into `document`
// and binds it; raises ReadModelError with a message the user can read.
TXMLImpExpInterface read(const QString &fileName, QDomDocument &document);

// The caption of an action code ("FATURA", ...); empty for a code that no
// package may carry (compared exactly).
QString actionCaption(const QString &actionCode);

// The two lines that report a file of an unknown action code.
QStringList invalidFileLines(const QString &fileName);

// The preview lines of a bound package with a known action code.
QStringList previewLines(const TXMLImpExpInterface &root);

// The own service's request from a bound package by the copy rules. Each
// date-time, decimal, integer or Boolean conversion that fails adds
// "HATA: <message>" to `errors` and copying goes on.
std::unique_ptr<own::ImpExpInterface> buildRequest(const TXMLImpExpInterface &root, QStringList &errors);

using ClientFactory = std::function<std::shared_ptr<IValdrestWS>()>;

// Replays the file through the own service: the lines it adds to the result
// list, in order. `newGuid` gives the 32-digit request id of a package
// without one (in memory only).
QStringList replay(const QString &fileName, const ClientFactory &client, const std::function<QString()> &newGuid);

} // namespace CevrimdisiPaket
