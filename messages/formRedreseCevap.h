#pragma once
// The two answer windows of the job-order window: TfrmRedreseCevap
// ("Redrese Cevap", redress requests) and TfrmDcCevap ("Beyanname İptal
// (DC) Cevap", declaration-cancel requests) on the data module's current
// job order. Each lists the job order's requests of its kind, shows the
// stored request and what it asks for, the job order's lines with their
// pre-declarations and marks, the step messages to send again, and sends
// the answer (redresecevap.h).

#include "messages/redresecevap.h"

#include <QDialog>

class QLabel;
class QListWidget;
class QPlainTextEdit;
class QPushButton;
class QTableWidget;

class RedressAnswerWindow : public QDialog {
    Q_OBJECT
public:
    // The current request's details (RedreseBilgileriniGetir / DCBilgileriniGetir).
    void BilgileriGetir();
    void GidenMesajlariGoster();
    void BitBtn2Click(); // the answer
    void DBGrid1DblClick();
    // The XML preview of a package; the XML preview dialog by default.
    std::function<bool(const QString &file)> preview;

    QTableWidget *DBGrid2, *DBGrid1;
    QPlainTextEdit *WebBrowser1, *MemoComments, *Memo1, *Memo2;
    QListWidget *StringGrid1, *StringGrid2;
    QLabel *Panel11, *LabelUyari;
    QPushButton *BitBtn2, *BitBtn4;

    const QList<RedreseCevap::Line> &lineRows() const { return m_lines; }
    const QStringList &firstList() const { return m_first; }
    // The line grid's text colour of a row: black, red (requested) or green (requested and done).
    QColor lineColour(int row) const;

protected:
    RedressAnswerWindow(QWidget *owner, RedreseCevap::Kind kind, const QString &name);

private:
    void openRequests();
    void openLines();
    int currentRequest() const;
    RedreseCevap::Kind m_kind;
    RedreseCevap::JobOrder m_jobOrder;
    QList<QVariantMap> m_requests;
    QList<RedreseCevap::Line> m_lines;
    QStringList m_first;
};

class TfrmRedreseCevap : public RedressAnswerWindow {
    Q_OBJECT
public:
    explicit TfrmRedreseCevap(QWidget *owner = nullptr);
};

class TfrmDcCevap : public RedressAnswerWindow {
    Q_OBJECT
public:
    explicit TfrmDcCevap(QWidget *owner = nullptr);
};
