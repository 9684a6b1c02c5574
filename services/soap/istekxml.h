#pragma once
// The text that the system keeps of a request: for the preview, the message
// journal and offline package files.

#include "services/soap/soapobject.h"

#include <QDomDocument>
#include <QString>

// The request as an element named `rootName` (no namespace, no prefix, no
// type attributes, every element unqualified, one element a line, indented
// one level per depth). When `document` is given it receives a document with
// that element as its document element and the declaration of version "1.0"
// and encoding "UTF-8", ready to be saved. The request is not changed.
QString IstekXmlOlustur(const soap::SoapObject &request, const QString &rootName, QDomDocument *document = nullptr);

// Writes such a document to a file in UTF-8; false when the file cannot be written.
bool IstekXmlKaydet(const QDomDocument &document, const QString &fileName);
// The same file written from the element text IstekXmlOlustur returned,
// without building a document first and without waiting for the disk (the
// request file of the preview, rewritten for every request).
bool IstekXmlKaydet(const QString &text, const QString &fileName);
// The same from the text already in UTF-8.
bool IstekXmlKaydet(const QByteArray &utf8Text, const QString &fileName);
