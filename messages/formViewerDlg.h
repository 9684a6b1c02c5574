#pragma once
// The XML preview "XML Görüntüleme & Gönderme": the indented text of a
// written request, read-only, with "Gönder" (result 1) and "Vazgeç"
// (result 2, also on closing).

#include <QDialog>

class QPlainTextEdit;
class QPushButton;

class TfrmViewerDlg : public QDialog {
    Q_OBJECT
public:
    explicit TfrmViewerDlg(QWidget *parent = nullptr);

    QPlainTextEdit *WebBrowser1;
    QPushButton *OKBtn, *CancelBtn;

    // Shows the file's text; false when it cannot be read.
    bool dosyaGoster(const QString &file);
    int sonuc() const { return m_result; }

    // Shows the file modally; 1 when the user pressed "Gönder", else 2.
    static int ViewXMLDlg(const QString &file, QWidget *parent = nullptr);

private:
    int m_result = 2;
};

// A read-only view of XML text in a fixed-width font (the preview and the
// message window's XML tab).
QPlainTextEdit *xmlGorunumu(QWidget *parent, const QString &objectName);
// The text of an XML file, indented; the file's text as it is when it is not
// well formed; empty when it cannot be read.
QString xmlDosyaMetni(const QString &file);
