#pragma once
// How deep the elements of an XML text from outside may nest. The DOM reader
// slows down with the square of the nesting depth (and frees a tree
// recursively), while the documents the services exchange are a few levels
// deep: a deeper text is refused before it is read into a tree.

#include <QByteArray>
#include <QString>

namespace soap {

inline constexpr int MaxXmlDepth = 256;

// Whether the elements nest deeper than limit. One pass over the characters
// settles it for a text that is well-formed as far as its markup goes (and,
// for bytes, read as UTF-8); any other text is read by the stream reader, as
// far as the first element past the limit.
bool nestedDeeperThan(const QByteArray &xml, int limit = MaxXmlDepth);
bool nestedDeeperThan(const QString &xml, int limit = MaxXmlDepth);

} // namespace soap
