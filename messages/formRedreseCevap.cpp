/*
 * Shows the redress or declaration-cancel requests of one job order and answers the selected one;
 * the two subclasses differ in the kind and object name they pass. The constructor copies the
 * current job order, openRequests fills the upper grid, and selecting another row runs
 * BilgileriGetir. That rebuilds the details in a fixed order: the asked-for numbers in m_first,
 * then the lines, marked against m_first, then the messages to resend, worked out from the lines.
 * Grid row r stands for entry r of m_requests or m_lines, so grid and list must be refilled
 * together.
 */
#include "messages/formRedreseCevap.h"

#include "core/datamodule.h"
#include "core/fonksiyonlar_db.h"
#include "core/formayar.h"
#include "core/ports/ports.h"
#include "core/turkish.h"
#include "core/windows/windowregistry.h"
#include "messages/formViewerDlg.h"
#include "services/impexp/impexpreadmodel.h"
#include "services/soap/istekxml.h"

#include <QFile>
#include <QGridLayout>
#include <QGroupBox>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScreen>
#include <QTableWidget>
#include <QVBoxLayout>

namespace {
QTableWidget *redressGrid(QWidget *parent, const char *name, const QStringList &captions)
{
    auto *g = new QTableWidget(parent);
    g->setObjectName(QLatin1String(name));
    g->setEditTriggers(QAbstractItemView::NoEditTriggers);
    g->setSelectionBehavior(QAbstractItemView::SelectRows);
    g->setSelectionMode(QAbstractItemView::SingleSelection);
    g->verticalHeader()->hide();
    // The column count has to be set before the captions: setHorizontalHeaderLabels fills existing
    // columns and ignores captions beyond them.
    g->setColumnCount(int(captions.size()));
    g->setHorizontalHeaderLabels(captions);
    return g;
}

QPlainTextEdit *redressMemo(QWidget *parent, const char *name)
{
    auto *m = new QPlainTextEdit(parent);
    m->setObjectName(QLatin1String(name));
    m->setReadOnly(true);
    return m;
}

// An unset or unreadable time gives an empty cell, so a request that has no answer time yet shows
// a blank there.
QString timeText(const QVariant &v)
{
    const QDateTime d = Database::parseDateTime(v);
    return d.isValid() ? TrFormat::dateTime(d) : QString();
}

QWidget *titled(QWidget *parent, const QString &caption, QWidget *content)
{
    auto *box = new QGroupBox(caption, parent);
    auto *l = new QVBoxLayout(box);
    // Adding the content to the layout makes the group box its parent, in place of the window it
    // was created with.
    l->addWidget(content);
    return box;
}
} // namespace

RedressAnswerWindow::RedressAnswerWindow(QWidget *owner, RedreseCevap::Kind kind, const QString &name)
    : QDialog(owner), m_kind(kind)
{
    const RedreseCevap::Texts &t = RedreseCevap::texts(kind);
    setObjectName(name);
    setWindowTitle(t.caption);
    DBGrid2 = redressGrid(this, "DBGrid2", {QStringLiteral("Redrese ID"), QStringLiteral("Redrese Açıklama"), QStringLiteral("Geliş Zamanı"),
                                     QStringLiteral("Cevap Zamanı"), QStringLiteral("Statü")});
    // The captions must match the cells openLines writes, in number and order: six for a redress,
    // seven for a cancellation, which adds the registration number before the two yes/no columns.
    const QStringList lineCaptions =
        kind == RedreseCevap::Kind::Redress
            ? QStringList{QStringLiteral("İş Emri S.No"), QStringLiteral("Fatura GUID"), QStringLiteral("Fatura S.No"),
                          QStringLiteral("Ön Beyanname No"), QStringLiteral("Redrese talep var mı?"),
                          QStringLiteral("Redrese yapıldı mı?")}
            : QStringList{QStringLiteral("İş Emri S.No"), QStringLiteral("Fatura GUID"), QStringLiteral("Fatura S.No"),
                          QStringLiteral("Ön Beyanname No"), QStringLiteral("Bey.Tescil No"),
                          QStringLiteral("İptal talep var mı?"), QStringLiteral("İptal yapıldı mı?")};
    DBGrid1 = redressGrid(this, "DBGrid1", lineCaptions);
    WebBrowser1 = redressMemo(this, "WebBrowser1");
    MemoComments = redressMemo(this, "MemoComments");
    MemoComments->setStyleSheet(QStringLiteral("color: red; font-weight: bold;"));
    MemoComments->setMaximumHeight(70);
    Memo1 = redressMemo(this, "Memo1");
    Memo2 = redressMemo(this, "Memo2");
    Memo2->setStyleSheet(QStringLiteral("color: green;"));
    StringGrid1 = new QListWidget(this);
    StringGrid1->setObjectName(QStringLiteral("StringGrid1"));
    StringGrid2 = new QListWidget(this);
    StringGrid2->setObjectName(QStringLiteral("StringGrid2"));
    Panel11 = new QLabel(QStringLiteral("Sonuç"), this);
    Panel11->setObjectName(QStringLiteral("Panel11"));
    LabelUyari = new QLabel(t.warning, this);
    LabelUyari->setObjectName(QStringLiteral("LabelUyari"));
    LabelUyari->setStyleSheet(QStringLiteral("color: red;"));
    LabelUyari->setWordWrap(true);
    BitBtn2 = new QPushButton(t.answerButton, this);
    BitBtn2->setObjectName(QStringLiteral("BitBtn2"));
    BitBtn2->setDefault(true);
    BitBtn4 = new QPushButton(QStringLiteral("&Kapat"), this);
    BitBtn4->setObjectName(QStringLiteral("BitBtn4"));

    auto *top = new QHBoxLayout;
    top->addWidget(titled(this, t.header, DBGrid2), 3);
    auto *right = new QVBoxLayout;
    right->addWidget(WebBrowser1, 1);
    right->addWidget(MemoComments);
    top->addLayout(right, 2);
    auto *lists = new QHBoxLayout;
    lists->addWidget(titled(this, t.firstList, StringGrid1));
    lists->addWidget(titled(this, t.secondList, StringGrid2));
    auto *memos = new QHBoxLayout;
    memos->addWidget(Memo1);
    memos->addWidget(Memo2);
    auto *buttons = new QHBoxLayout;
    buttons->addWidget(LabelUyari, 1);
    buttons->addWidget(BitBtn2);
    buttons->addWidget(BitBtn4);
    auto *l = new QVBoxLayout(this);
    l->addLayout(top, 2);
    l->addLayout(lists, 1);
    l->addWidget(DBGrid1, 3);
    l->addWidget(Panel11);
    l->addLayout(memos, 1);
    l->addLayout(buttons);

    QScreen *screen = QGuiApplication::primaryScreen();
    const QRect area = screen ? screen->availableGeometry() : QRect(0, 0, 1200, 758);
    // The window shrinks to the usable screen area: on a screen 1024 wide it is 1024 wide, on a
    // wider one it stays at 1200. Without a screen the fallback area keeps the full size.
    resize(qMin(1200, area.width()), YukseklikSinirla(758, area));

    // A public function object, so a caller can put another preview in its place after
    // construction; BitBtn2Click hands it on to the answer. True means that the user pressed
    // "Gönder".
    preview = [this](const QString &file) { return TfrmViewerDlg::ViewXMLDlg(file, this) == 1; };
    connect(BitBtn2, &QPushButton::clicked, this, &RedressAnswerWindow::BitBtn2Click);
    connect(BitBtn4, &QPushButton::clicked, this, &QDialog::reject);
    connect(DBGrid1, &QTableWidget::cellDoubleClicked, this, &RedressAnswerWindow::DBGrid1DblClick);
    // The signal also fires when the current cell moves sideways in its row. Comparing the rows
    // avoids rereading the database and rewriting the file for the same request.
    connect(DBGrid2, &QTableWidget::currentCellChanged, this, [this](int row, int, int previous) {
        if (row != previous)
            BilgileriGetir();
    });

    // The values are copied once, so later reads do not depend on where the shared dataset stands.
    // Without a current row m_jobOrder keeps its default values.
    Dataset &jo = DM1->query(QStringLiteral("AQVLQ_JobOrder"));
    if (jo.isOpen() && jo.currentRow() >= 0) {
        m_jobOrder.JobOrderID = jo.integer(QStringLiteral("JobOrderID"));
        m_jobOrder.HVTJobOrderID = jo.text(QStringLiteral("HVTJobOrderID"));
        m_jobOrder.processType = jo.text(QStringLiteral("processType"));
        m_jobOrder.declJoComments = jo.text(QStringLiteral("declJoComments"));
    }
    // openRequests selects a row with the grid's signals blocked, so the details have to be filled
    // by the explicit call after it.
    openRequests();
    BilgileriGetir();
}

// Rereads the requests and refills the upper grid without touching the details. The constructor
// follows it with BilgileriGetir; BitBtn2Click uses it alone, to refresh the state of the answered
// row.
void RedressAnswerWindow::openRequests()
{
    m_requests.clear();
    try {
        // The number of m_kind is compared with the Tipi column, so renumbering the enum would
        // select other rows. The newest request comes first, which makes row 0 the natural default
        // selection.
        QSqlQuery q = DM1->TovanDB.exec(QStringLiteral("SELECT RedreseID, RedreseComments, RedreseGelisZamani, OnayRetZamani, "
                                                       "Statu, RedreseXML FROM VLQ_Redrese WITH(NOLOCK) WHERE JobOrderID = %1 "
                                                       "AND Tipi = %2 ORDER BY RedreseGelisZamani DESC, RedreseID DESC")
                                            .arg(m_jobOrder.JobOrderID)
                                            .arg(int(m_kind)));
        while (q.next())
            m_requests << QVariantMap{{"RedreseID", q.value(0)}, {"RedreseComments", q.value(1)},
                                      {"RedreseGelisZamani", q.value(2)}, {"OnayRetZamani", q.value(3)},
                                      {"Statu", q.value(4)}, {"RedreseXML", q.value(5)}};
    } catch (const DbError &e) {
        // The grid is still rebuilt after a failed query. As m_requests was emptied beforehand, no
        // rows of an earlier read remain on show.
        Ports::dialogs().error(e.text());
    }
    // Changing the row count or the current cell would otherwise emit currentCellChanged and run
    // BilgileriGetir in the middle of the refill.
    const QSignalBlocker block(DBGrid2);
    // The selection has to be read before the row count changes. The same row number is selected
    // again if it still exists, otherwise row 0: with row 2 selected, five requests keep row 2 and
    // two requests fall back to row 0.
    const int keep = DBGrid2->currentRow();
    DBGrid2->setRowCount(int(m_requests.size()));
    for (int r = 0; r < m_requests.size(); ++r) {
        const QVariantMap &q = m_requests[r];
        const QStringList cells = {q.value("RedreseID").toString(), q.value("RedreseComments").toString(),
                                   timeText(q.value("RedreseGelisZamani")), timeText(q.value("OnayRetZamani")),
                                   q.value("Statu").toInt() == 1 ? QStringLiteral("Cevaplandı") : QStringLiteral("-")};
        for (int c = 0; c < cells.size(); ++c)
            DBGrid2->setItem(r, c, new QTableWidgetItem(cells[c]));
    }
    DBGrid2->resizeColumnsToContents();
    if (!m_requests.isEmpty())
        DBGrid2->setCurrentCell(keep >= 0 && keep < m_requests.size() ? keep : 0, 0);
}

// Maps the grid selection to an index in m_requests, or -1 when nothing is selected or the list is
// shorter. Callers test for -1 before they index the list.
int RedressAnswerWindow::currentRequest() const
{
    const int r = DBGrid2->currentRow();
    return r >= 0 && r < m_requests.size() ? r : -1;
}

void RedressAnswerWindow::BilgileriGetir()
{
    const RedreseCevap::Texts &t = RedreseCevap::texts(m_kind);
    const QString file = DM1->AppPath + t.fileName;
    // The file of the previously shown request goes first, so that without a selected request no
    // older XML stays under this name.
    QFile::remove(file);
    WebBrowser1->clear();
    MemoComments->clear();
    StringGrid1->clear();
    StringGrid2->clear();
    m_first.clear();
    const int r = currentRequest();
    // Both kinds fill the same controls from different sources: a redress reads its remarks and
    // invoices from the stored XML, a cancellation takes the numbers quoted in the request's
    // comment. With no request selected, xml or the comment is empty and the same path runs.
    try {
        QString xml;
        if (r >= 0) {
            xml = m_requests[r].value("RedreseXML").toString();
            IstekXmlKaydet(xml, file);
            WebBrowser1->setPlainText(xml);
        }
        if (m_kind == RedreseCevap::Kind::Redress) {
            MemoComments->setPlainText(RedreseCevap::documentComments(xml));
            m_first = RedreseCevap::invoicesToRemove(DM1->TovanDB, m_jobOrder.JobOrderID, xml);
        } else {
            const QString comments = r >= 0 ? m_requests[r].value("RedreseComments").toString() : QString();
            MemoComments->setPlainText(comments);
            m_first = RedreseCevap::quotedNumbers(comments);
        }
        StringGrid1->addItems(m_first);
        // The second list is derived from m_first, so it must follow the assignment above. An
        // exception here leaves the lists filled so far, and the lines below are still refreshed.
        StringGrid2->addItems(RedreseCevap::preDeclarations(DM1->TovanDB, m_jobOrder.JobOrderID, m_kind, m_first));
    } catch (const ReadModelError &e) {
        Ports::dialogs().error(e.message());
    } catch (const DbError &e) {
        Ports::dialogs().error(e.text());
    }
    // openLines marks the rows by m_first, and GidenMesajlariGoster evaluates m_lines, so neither
    // call can move ahead of what it reads.
    openLines();
    GidenMesajlariGoster();
}

// Reloads the lines and redraws the lower grid against the present m_first; it does not read the
// request again. After an error the list is emptied, so the grid shows no rows.
void RedressAnswerWindow::openLines()
{
    try {
        m_lines = RedreseCevap::lines(DM1->TovanDB, m_jobOrder.JobOrderID, m_kind);
    } catch (const DbError &e) {
        m_lines.clear();
        Ports::dialogs().error(e.text());
    }
    const bool redress = m_kind == RedreseCevap::Kind::Redress;
    auto yesNo = [](bool b) { return b ? QStringLiteral("Evet") : QStringLiteral("Hayır"); };
    DBGrid1->setRowCount(int(m_lines.size()));
    for (int r = 0; r < m_lines.size(); ++r) {
        const RedreseCevap::Line &l = m_lines[r];
        // Four common cells, one more for a cancellation and two yes/no cells make the six or
        // seven columns set up in the constructor.
        QStringList cells = {QString::number(l.jobOrderLine), l.invGUID, QString::number(l.line_No), l.OnBeyannameStr()};
        if (!redress)
            cells << l.TESCILNO;
        cells << yesNo(RedreseCevap::requested(l, m_kind, m_first)) << yesNo(RedreseCevap::approval(l, m_kind));
        const QColor colour = lineColour(r);
        for (int c = 0; c < cells.size(); ++c) {
            auto *item = new QTableWidgetItem(cells[c]);
            item->setForeground(colour);
            DBGrid1->setItem(r, c, item);
        }
    }
    DBGrid1->resizeColumnsToContents();
}

// The row must be a valid index of m_lines. A line that was not asked for stays black even when it
// counts as done, because the request is tested first.
QColor RedressAnswerWindow::lineColour(int row) const
{
    const RedreseCevap::Line &l = m_lines.at(row);
    if (!RedreseCevap::requested(l, m_kind, m_first))
        return QColor(Qt::black);
    return RedreseCevap::approval(l, m_kind) ? QColor(Qt::darkGreen) : QColor(Qt::red);
}

void RedressAnswerWindow::GidenMesajlariGoster()
{
    Memo1->clear();
    Memo2->clear();
    const int r = currentRequest();
    const bool answered = r >= 0 && m_requests[r].value("Statu").toInt() == 1;
    // Without a selected request answered is false and the time is invalid; both still go into
    // messagesToResend, which sorts the messages into the before and after lists shown in the two
    // memos.
    const QDateTime time = r >= 0 ? Database::parseDateTime(m_requests[r].value("OnayRetZamani")) : QDateTime();
    try {
        const RedreseCevap::Resend resend = RedreseCevap::messagesToResend(DM1->TovanDB, m_lines, answered, time);
        Memo1->setPlainText(resend.before.join(u'\n'));
        Memo2->setPlainText(resend.after.join(u'\n'));
    } catch (const DbError &e) {
        Ports::dialogs().error(e.text());
    }
    if (!Memo1->toPlainText().isEmpty()) {
        Panel11->setText(QStringLiteral("Sonuç: Belirtilen ön beyannameler için aşağıdaki mesajların tümü yeniden "
                                        "gönderilmelidir!"));
        Panel11->setStyleSheet(QStringLiteral("color: green;"));
    }
}

void RedressAnswerWindow::BitBtn2Click()
{
    const int r = currentRequest();
    if (r < 0)
        return;
    try {
        // The selected request's ID and the copied job order identify what is answered. An
        // exception ends up in a message box, and the requests are reread either way, so the grid
        // shows the stored state.
        RedreseCevap::answer(DM1->TovanDB, m_kind, m_requests[r].value("RedreseID").toInt(), m_jobOrder, preview);
    } catch (const std::exception &e) {
        Ports::dialogs().error(QString::fromUtf8(e.what()));
    }
    // The lists stay; the answered row shows its state.
    openRequests();
}

void RedressAnswerWindow::DBGrid1DblClick()
{
    const int row = DBGrid1->currentRow();
    // The row is checked against m_lines before it is used, and a line whose pre-declaration text
    // is "-" has nothing to open.
    if (row < 0 || row >= m_lines.size() || m_lines[row].OnBeyannameStr() == u"-")
        return;
    // This is the shared dataset that other windows also reach by name. Its previous query is
    // replaced here and not restored.
    Dataset &pd = DM1->query(QStringLiteral("AQVLQ_PreDeclaration"));
    try {
        pd.close();
        pd.setSql(QStringLiteral("SELECT * FROM VLQ_PreDeclaration WITH(NOLOCK) WHERE PreDeclarationID = %1")
                      .arg(m_lines[row].PreDeclarationID));
        pd.open();
        // The window opens on exactly one matching record; if the pre-declaration no longer
        // exists, the double click does nothing visible.
        if (pd.recordCount() == 1)
            WindowRegistry::open(QStringLiteral("TfrmPreDeclaration"), this);
    } catch (const std::exception &e) {
        Ports::dialogs().error(QString::fromUtf8(e.what()));
    }
    // Runs after success and after an exception, so the dataset does not stay open. The lines and
    // the resend lists are then read again, as the opened window may have changed them, while the
    // selected request and m_first stay.
    pd.close();
    openLines();
    GidenMesajlariGoster();
}

TfrmRedreseCevap::TfrmRedreseCevap(QWidget *owner)
    : RedressAnswerWindow(owner, RedreseCevap::Kind::Redress, QStringLiteral("frmRedreseCevap"))
{
}

TfrmDcCevap::TfrmDcCevap(QWidget *owner)
    : RedressAnswerWindow(owner, RedreseCevap::Kind::DeclarationCancel, QStringLiteral("frmDcCevap"))
{
}
