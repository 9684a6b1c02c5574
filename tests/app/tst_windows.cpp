// Every registered window, and the main window with the windows it opens
// itself, opened on a small sample database on a 1366x768 screen: each opens
// without an error box, fits the screen, shows no raw field or object name as
// a caption, cuts no button or caption, closes by Escape and writes nothing.
// A new window is covered by registering it. Enter presses no button but the
// window's main action, and an entry window opens with the focus in its first
// box; Enter on a browser row opens its record.

#include "app/wiring.h"
#include "core/dataset.h"
#include "core/entry/entrydialog.h"
#include "core/db/sampledata.h"
#include "core/gridmodel.h"
#include "core/settings.h"
#include "core/windows/windowfit.h"
#include "core/windows/windowkeys.h"
#include "core/windows/registeredwindows.h"
#include "core/windows/windowregistry.h"
#include "mainwindow/formMain.h"
#include "mainwindow/pages/invoicepage.h"
#include "mainwindow/pages/joborderpage.h"
#include "mainwindow/pages/predeclpage.h"
#include "predeclarations/formPreDeclaration.h"
#include "tests/mainwindow/browserfixture.h"

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QAbstractProxyModel>
#include <QAbstractScrollArea>
#include <QAction>
#include <QApplication>
#include <QCryptographicHash>
#include <QDialog>
#include <QDir>
#include <QGroupBox>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMessageBox>
#include <QPixmap>
#include <QPushButton>
#include <QRegularExpression>
#include <QScreen>
#include <QSqlQueryModel>
#include <QSqlRecord>
#include <QTabBar>
#include <QTableView>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

namespace {
const QRect Screen(0, 0, 1366, 768);

// A caption that is an identifier written as code is: "InvoiceLineID", "BwhID", "line_No".
bool codeShaped(const QString &text)
{
    static const QRegularExpression ident(QStringLiteral("^[A-Za-z][A-Za-z0-9_]*$"));
    static const QRegularExpression camel(QStringLiteral("[a-z][A-Z]|_"));
    return ident.match(text).hasMatch() && camel.match(text).hasMatch();
}

QAbstractItemModel *sourceOf(QAbstractItemModel *m)
{
    while (auto *p = qobject_cast<QAbstractProxyModel *>(m))
        m = p->sourceModel();
    return m;
}

// The field names of the data the window's grids show, and its widgets' names.
QSet<QString> rawNames(QWidget *w)
{
    QSet<QString> names;
    for (QAbstractItemView *v : w->findChildren<QAbstractItemView *>()) {
        QAbstractItemModel *m = sourceOf(v->model());
        if (auto *g = qobject_cast<GridModel *>(m)) {
            for (const GridColumn &c : g->columns())
                names.insert(c.field);
            if (g->source())
                m = g->source();
        }
        if (auto *ds = qobject_cast<Dataset *>(m)) {
            for (const QString &f : ds->fieldNames())
                names.insert(f);
        } else if (auto *q = qobject_cast<QSqlQueryModel *>(m)) {
            const QSqlRecord r = q->record();
            for (int i = 0; i < r.count(); ++i)
                names.insert(r.fieldName(i));
        }
    }
    for (QObject *o : w->findChildren<QObject *>()) {
        if (!o->objectName().isEmpty())
            names.insert(o->objectName());
    }
    return names;
}

bool inScrollArea(QWidget *child, QWidget *window)
{
    for (QWidget *p = child->parentWidget(); p && p != window; p = p->parentWidget()) {
        if (qobject_cast<QAbstractScrollArea *>(p))
            return true;
    }
    return false;
}

// What a user would see wrong in the window as it opened.
QStringList faults(QWidget *w)
{
    QStringList out;
    const QRect frame = w->frameGeometry();
    if (!Screen.contains(frame))
        out << QStringLiteral("frame %1,%2 %3x%4 is not on the 1366x768 screen")
                   .arg(frame.x())
                   .arg(frame.y())
                   .arg(frame.width())
                   .arg(frame.height());
    const QSet<QString> names = rawNames(w);
    const auto raw = [&](const QString &text) {
        const QString t = text.trimmed();
        // A caption starts with a capital; "brows" or "deleted" is a name.
        static const QRegularExpression lowerWord(QStringLiteral("^[a-z][a-z0-9]+$"));
        return (names.contains(t) && codeShaped(t)) || (t.endsWith(QLatin1String("ID")) && codeShaped(t))
               || lowerWord.match(t).hasMatch();
    };
    for (QLabel *l : w->findChildren<QLabel *>()) {
        if (l->isVisibleTo(w) && raw(l->text()))
            out << QStringLiteral("label \"%1\"").arg(l->text());
    }
    // A box that only shows a value shows it whole.
    for (QLineEdit *e : w->findChildren<QLineEdit *>()) {
        if (e->isVisibleTo(w) && e->isReadOnly() && !e->text().isEmpty()
            && e->fontMetrics().horizontalAdvance(e->text()) > e->contentsRect().width() - 6)
            out << QStringLiteral("box %1 cuts \"%2\"").arg(e->objectName(), e->text());
    }
    for (QGroupBox *g : w->findChildren<QGroupBox *>()) {
        if (g->isVisibleTo(w) && raw(g->title()))
            out << QStringLiteral("group \"%1\"").arg(g->title());
    }
    for (QAbstractButton *b : w->findChildren<QAbstractButton *>()) {
        if (!b->isVisibleTo(w) || inScrollArea(b, w))
            continue;
        if (raw(b->text()))
            out << QStringLiteral("button \"%1\"").arg(b->text());
        const QRect r(b->mapTo(w, QPoint(0, 0)), b->size());
        if (!w->rect().contains(r))
            out << QStringLiteral("button \"%1\" cut off").arg(b->text());
    }
    for (QTabBar *t : w->findChildren<QTabBar *>()) {
        if (!t->isVisibleTo(w))
            continue;
        for (int i = 0; i < t->count(); ++i) {
            const QString text = t->tabText(i);
            if (raw(text))
                out << QStringLiteral("tab \"%1\"").arg(text);
            const QRect r = t->tabRect(i);
            if (!t->usesScrollButtons() && r.right() > t->width())
                out << QStringLiteral("tab \"%1\" cut off").arg(text);
            if (t->count() <= 3 && r.right() > t->width())
                out << QStringLiteral("tab \"%1\" of a short tab bar is out of sight").arg(text);
            QString plain = text;
            plain.remove(u'&');
            if (r.width() < t->fontMetrics().horizontalAdvance(plain))
                out << QStringLiteral("tab \"%1\" cut").arg(text);
        }
    }
    for (QHeaderView *h : w->findChildren<QHeaderView *>()) {
        if (!h->isVisibleTo(w) || h->orientation() != Qt::Horizontal || !h->model())
            continue;
        for (int i = 0; i < h->count(); ++i) {
            if (h->isSectionHidden(i))
                continue;
            const QString text = h->model()->headerData(i, Qt::Horizontal).toString();
            if (raw(text))
                out << QStringLiteral("header \"%1\"").arg(text);
            const bool stretched = h->stretchLastSection() && h->visualIndex(i) == h->count() - 1;
            if (!stretched && h->sectionSize(i) < h->fontMetrics().horizontalAdvance(text) + 8)
                out << QStringLiteral("header \"%1\" cut (%2 px)").arg(text).arg(h->sectionSize(i));
        }
    }
    out.removeDuplicates();
    return out;
}

// What the keyboard would do wrong in the window as it opened: Enter pressing
// a button that is not the main action, or a main action that deletes or
// switches a mode; an entry window not ready for typing in its first box.
QStringList keyFaults(QWidget *w)
{
    QStringList out;
    if (qobject_cast<QDialog *>(w) && !qobject_cast<QMessageBox *>(w)) {
        static const QRegularExpression risky(QStringLiteral("\\bSil\\b|Geri Al|Kaldır|Beyannameden Çıkar|"
                                                             "ÇEVRİMDIŞI|ÇEVRİMİÇİ"),
                                              QRegularExpression::UseUnicodePropertiesOption);
        for (QPushButton *b : w->findChildren<QPushButton *>()) {
            if (!b->isVisibleTo(w) || b->window() != w)
                continue;
            if (b->isDefault() && risky.match(QString(b->text()).remove(u'&')).hasMatch())
                out << QStringLiteral("Enter presses \"%1\"").arg(b->text());
            else if (b->autoDefault() && !b->isDefault())
                out << QStringLiteral("Enter presses \"%1\" when it has the focus").arg(b->text());
        }
    }
    if (qobject_cast<EntryDialog *>(w)) {
        // Tab follows the layout: along a row from left to right, and up
        // only into a new column to the right.
        QWidget *prev = nullptr;
        for (QWidget *c = w->nextInFocusChain(); c != w; c = c->nextInFocusChain()) {
            if (c->window() != w || c->focusProxy() || !(c->focusPolicy() & Qt::TabFocus) || !c->isEnabled()
                || !c->isVisibleTo(w))
                continue;
            if (prev && prev->parentWidget() == c->parentWidget()) {
                const QRect a = prev->geometry(), b = c->geometry();
                const bool sameRow = std::abs(a.center().y() - b.center().y()) <= 4;
                if ((sameRow && b.left() < a.left()) || (!sameRow && b.bottom() < a.top() && b.left() <= a.right()))
                    out << QStringLiteral("Tab goes from %1 back to %2").arg(prev->objectName(), c->objectName());
            }
            prev = c;
        }
        QWidget *first = WindowKeys::firstBox(w);
        QWidget *focus = QApplication::focusWidget();
        if (first && focus != first)
            out << QStringLiteral("the focus is on %1, not on the first box %2")
                       .arg(focus ? focus->objectName() : QStringLiteral("nothing"), first->objectName());
    }
    return out;
}

// Every table's rows, as one digest per table.
QMap<QString, QByteArray> contents(Database &db)
{
    QSqlQuery tables = db.exec(QStringLiteral("SELECT name FROM sqlite_master WHERE type = 'table' AND name NOT LIKE "
                                              "'sqlite_%' ORDER BY name"));
    QStringList names;
    while (tables.next())
        names << tables.value(0).toString();
    QMap<QString, QByteArray> out;
    for (const QString &t : names) {
        QCryptographicHash hash(QCryptographicHash::Sha1);
        QSqlQuery q = db.exec(QStringLiteral("SELECT * FROM %1").arg(t));
        while (q.next()) {
            for (int i = 0; i < q.record().count(); ++i)
                hash.addData(QByteArray(q.value(i).toString().toUtf8() + '\x1f'));
            hash.addData("\n");
        }
        out.insert(t, hash.result());
    }
    return out;
}
} // namespace

class TestWindows : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void initTestCase();
    void cleanupTestCase();
    void mainWindowFits();
    void opensFitsAndClosesByEscape_data();
    void opensFitsAndClosesByEscape();
    void captionsReadAsWritten_data();
    void captionsReadAsWritten();
    void listsShowTurkishCaptions_data();
    void listsShowTurkishCaptions();
    void enterOnBrowserRowOpensRecord_data();
    void enterOnBrowserRowOpensRecord();

private:
    // Opens what the row names and handles each window that comes up.
    void open(const QString &window, const QString &trigger);
    // Runs the step and handles each window that comes up meanwhile (fresh:
    // forgetting the windows handled before).
    void handling(const std::function<void()> &step, bool fresh = true);
    void handle(QWidget *w);

    std::unique_ptr<BrowserFixture> m_fx;
    std::unique_ptr<TfrmMain> m_main;
    QStringList m_opened;
    QStringList m_faults;
    QSet<QWidget *> m_handled;
    // What the row does in each window it opened before closing it.
    std::function<void(QWidget *)> m_inside;
    QString m_preDeclarationShown; // the number the pre-declaration window showed
    QHash<QString, QSet<QString>> m_captions; // every caption and grid header a window showed, by class
};

void TestWindows::initTestCase()
{
    QCOMPARE(QGuiApplication::primaryScreen()->geometry(), Screen);
    m_fx = std::make_unique<BrowserFixture>();
    TDM1 &dm = m_fx->fx->dm;
    dm.TestProd = 1;
    dm.LOKASYONADI = "MERKEZ";
    dm.KullaniciADI = "Ayşe Yılmaz";
    dm.KullaniciId = SampleData::insertUser(m_fx->db(), "ayse", "Ayşe Yılmaz", QString(), 1);
    dm.SuperKullanici = 1;
    dm.Uyarlama = "2";
    dm.Derleme = "118";
    SampleData::insertSampleRecords(m_fx->db());
    SabitleriYukle(); // the settings row, as the start-up makes it
    const QDateTime now = m_fx->fx->ports.clock->value;
    m_fx->insert("VLQ_Alarm", {{"AlarmGelisZamani", now.addDays(-1)}, {"Okundu", 1}});
    installWindowOpeners();
    m_main = std::make_unique<TfrmMain>(nullptr, "Valdrest");
    m_main->showMaximized();
    QVERIFY(QTest::qWaitForWindowExposed(m_main.get()));
    // The windows of the current pre-declaration are opened from its tab, on
    // the focused row: the tab is shown once, so the sample one is current.
    m_main->PageControl1->setCurrentIndex(2);
    m_main->PageControl1->setCurrentIndex(0);
    m_fx->fx->ports.dialogs->shown.clear();
}

void TestWindows::cleanupTestCase()
{
    qInfo().noquote() << "windows opened:" << m_opened.join(QStringLiteral(", "));
    m_main.reset();
    WindowRegistry::clear();
    m_fx.reset();
}

void TestWindows::mainWindowFits()
{
    const QSize min = m_main->minimumSizeHint().expandedTo(m_main->minimumSize());
    QVERIFY2(min.width() <= Screen.width() && min.height() <= Screen.height(),
             qPrintable(QStringLiteral("minimum %1x%2").arg(min.width()).arg(min.height())));
    m_faults.clear();
    const QStringList f = faults(m_main.get());
    QVERIFY2(f.isEmpty(), qPrintable(f.join(QStringLiteral("; "))));
}

void TestWindows::opensFitsAndClosesByEscape_data()
{
    QTest::addColumn<QString>("window");
    QTest::addColumn<QString>("trigger"); // a button or action of the main window; empty: the registry
    QTest::addColumn<QString>("refusal"); // the refusal a command rightly shows for the sample record
    // Commands that check the sample pre-declaration before they open anything.
    const QHash<QString, QString> refusals = {
        {QStringLiteral("TfrmPreDeclaration.AdvGlowButton6Click"),
         QStringLiteral("HATA: Bu işlem sadece 5100 yada 5171 ön beyannamelerde yapılabilmektedir!")},
        {QStringLiteral("TfrmPreDeclarationCancel"),
         QStringLiteral("HATA: Bu ön beyanname henüz bir Tovan beyanname dosyasına bağlı değildir. İşlem yapılamaz.")},
    };
    for (const QString &w : WindowRegistry::registered())
        QTest::newRow(qPrintable(w)) << w << QString() << refusals.value(w);
    // The windows the main window opens itself.
    QTest::newRow("TfrmInvoice (Yeni Fatura)") << "TfrmInvoice" << "BitBtn2" << QString();
    QTest::newRow("TfrmNavlunSigortaDagit") << "TfrmNavlunSigortaDagit" << "NavlunSigortaDat1" << QString();
    QTest::newRow("TfrmAlarm") << "TfrmAlarm" << "BitBtn28" << QString();
}

void TestWindows::handle(QWidget *w)
{
    m_handled.insert(w);
    QTest::qWait(30); // the window's own first steps after showing
    if (!w->isVisible())
        return;
    if (auto *pd = qobject_cast<TfrmPreDeclaration *>(w))
        m_preDeclarationShown = pd->referenceNo();
    QSet<QString> &captions = m_captions[QString::fromLatin1(w->metaObject()->className())];
    for (QLabel *l : w->findChildren<QLabel *>())
        captions << l->text();
    for (QAbstractButton *b : w->findChildren<QAbstractButton *>())
        captions << b->text();
    for (QHeaderView *h : w->findChildren<QHeaderView *>())
        for (int i = 0; h->model() && h->orientation() == Qt::Horizontal && i < h->count(); ++i)
            captions << h->model()->headerData(i, Qt::Horizontal).toString();
    m_opened << QStringLiteral("%1 \"%2\"").arg(QString::fromLatin1(w->metaObject()->className()), w->windowTitle());
    m_faults << faults(w) << keyFaults(w);
    if (m_inside)
        handling([&] { m_inside(w); }, false);
    // Run on a real display with VALDREST_WINDOW_SHOTS set to a folder: a
    // picture of the whole screen with each window open, to look at.
    const QString shots = qEnvironmentVariable("VALDREST_WINDOW_SHOTS");
    if (!shots.isEmpty()) {
        QTest::qWait(150);
        QGuiApplication::primaryScreen()->grabWindow(0).save(
            QStringLiteral("%1/%2-%3.png").arg(shots).arg(m_opened.size(), 3, 10, QLatin1Char('0'))
                .arg(QString::fromLatin1(w->metaObject()->className())));
    }
    QWidget *target = QApplication::focusWidget();
    if (!target || !w->isAncestorOf(target))
        target = w;
    QTest::keyClick(target, Qt::Key_Escape);
    for (int i = 0; i < 20 && w->isVisible(); ++i)
        QTest::qWait(10);
    if (w->isVisible()) {
        m_faults << QStringLiteral("%1 stays open on Escape").arg(QString::fromLatin1(w->metaObject()->className()));
        if (auto *d = qobject_cast<QDialog *>(w))
            d->reject();
        else
            w->close();
    }
}

void TestWindows::handling(const std::function<void()> &step, bool fresh)
{
    if (fresh)
        m_handled.clear(); // a new window may take the address of one closed before
    QTimer poll;
    poll.setInterval(15);
    connect(&poll, &QTimer::timeout, this, [&] {
        QWidget *w = QApplication::activeModalWidget();
        if (!w || m_handled.contains(w) || !w->isVisible())
            return;
        handle(w);
    });
    poll.start();
    step();
    poll.stop();
    // A window shown without a modal loop.
    for (QWidget *w : QApplication::topLevelWidgets()) {
        if (w != m_main.get() && w->isVisible() && !m_handled.contains(w) && !qobject_cast<QMenu *>(w))
            handle(w);
    }
}

void TestWindows::open(const QString &window, const QString &trigger)
{
    handling([&] {
    if (trigger.isEmpty()) {
        QVERIFY2(WindowRegistry::open(window, m_main.get()), qPrintable(window));
    } else if (auto *b = m_main->findChild<QAbstractButton *>(trigger)) {
        QWidget *page = b->parentWidget();
        while (page && !qobject_cast<QTabWidget *>(page->parentWidget() ? page->parentWidget()->parentWidget() : nullptr))
            page = page->parentWidget();
        if (page)
            m_main->PageControl1->setCurrentWidget(page);
        b->click();
    } else if (auto *a = m_main->findChild<QAction *>(trigger)) {
        a->trigger();
    } else {
        QFAIL(qPrintable(QStringLiteral("no command ") + trigger));
    }
    });
}

void TestWindows::opensFitsAndClosesByEscape()
{
    QFETCH(QString, window);
    QFETCH(QString, trigger);
    QFETCH(QString, refusal);
    ScriptedDialogs &dialogs = *m_fx->fx->ports.dialogs;
    dialogs.shown.clear();
    // Every question is answered "no" and every choice cancelled: opening and closing writes nothing.
    dialogs.answers = QQueue<bool>({false, false, false, false, false, false});
    dialogs.choices = QQueue<int>({-1, -1, -1});
    m_faults.clear();
    const QMap<QString, QByteArray> before = contents(m_fx->db());
    open(window, trigger);
    for (const ShownMessage &m : dialogs.shown) {
        if (m.kind == QLatin1String("error") && m.text != refusal)
            m_faults << QStringLiteral("error box: ") + m.text;
    }
    const QMap<QString, QByteArray> after = contents(m_fx->db());
    for (auto it = after.cbegin(); it != after.cend(); ++it) {
        if (before.value(it.key()) != it.value())
            m_faults << QStringLiteral("%1 was written").arg(it.key());
    }
    // Grid layouts go to the per-build layout file, named with the build's number.
    QDir folder(m_fx->fx->appPath());
    for (const QString &stray : folder.entryList({QStringLiteral("*Derleme.ini")})) {
        m_faults << QStringLiteral("layout file ") + stray;
        folder.remove(stray);
    }
    // The windows of the current pre-declaration open on the sample one, as
    // from the pre-declaration tab.
    if (window == QLatin1String("TfrmPreDeclaration")) {
        const QString sample = QStringLiteral("VLQ-%1-000001").arg(m_fx->fx->ports.clock->value.date().year());
        if (m_preDeclarationShown != sample)
            m_faults << QStringLiteral("shows pre-declaration \"%1\", not the sample %2").arg(m_preDeclarationShown, sample);
    }
    m_faults.removeDuplicates();
    QVERIFY2(m_faults.isEmpty(), qPrintable(window + QStringLiteral(": ") + m_faults.join(QStringLiteral("; "))));
}

void TestWindows::captionsReadAsWritten_data()
{
    QTest::addColumn<QString>("window"); // opened by opensFitsAndClosesByEscape
    QTest::addColumn<QString>("caption");
    QTest::newRow("pre-declaration creation time") << "TfrmPreDeclaration" << "Oluşturulma Zamanı";
    QTest::newRow("DIIB balance permit") << "TfrmDIIBBakiyeRapor" << "DIIB Belge No";
    QTest::newRow("DIIB balance tariff") << "TfrmDIIBBakiyeRapor" << "GTIP Uyumlu";
}

void TestWindows::captionsReadAsWritten()
{
    QFETCH(QString, window);
    QFETCH(QString, caption);
    QVERIFY2(m_captions.contains(window), qPrintable(window));
    QVERIFY2(m_captions.value(window).contains(caption), qPrintable(caption));
}

void TestWindows::listsShowTurkishCaptions_data()
{
    QTest::addColumn<QString>("query");
    QTest::addColumn<QString>("field");
    QTest::addColumn<QString>("caption"); // empty: any caption that is not the field's name
    // The discharge list of the invoice-line and pre-declaration-line windows.
    QTest::newRow("discharge id") << "AQVLQ_BWH" << "BwhID" << "";
    QTest::newRow("discharge invoice line") << "AQVLQ_BWH" << "InvoiceLineID" << "";
    QTest::newRow("discharge pre-declaration line") << "AQVLQ_BWH" << "PreDeclarationLineID" << "";
    QTest::newRow("discharge job order") << "AQVLQ_BWH" << "HVTJobOrderID" << "HVT İş Emri Numarası";
    QTest::newRow("discharge damaged") << "AQVLQ_BWH" << "damagedMaterial" << "Hasarlı Malzeme";
    QTest::newRow("discharge urgent") << "AQVLQ_BWH" << "urgentFlag" << "Acil";
    // The affected records of the alarm detail window: every field of the table.
    for (const char *f : {"AlarmEtkilenenID", "AlarmID", "EtkilenenTuru", "IlgiliRecordId", "IlgiliKayitNo",
                          "EtkilenenTuruStr", "Aciklama"})
        QTest::newRow(f) << "AQVLQ_AlarmEtkilenen" << f << "";
}

void TestWindows::listsShowTurkishCaptions()
{
    QFETCH(QString, query);
    QFETCH(QString, field);
    QFETCH(QString, caption);
    const QString shown = DM1->query(query).caption(field);
    if (caption.isEmpty())
        QVERIFY2(shown != field && !codeShaped(shown), qPrintable(shown));
    else
        QCOMPARE(shown, caption);
}

void TestWindows::enterOnBrowserRowOpensRecord_data()
{
    QTest::addColumn<int>("tab");
    QTest::addColumn<QString>("window");
    QTest::addColumn<QString>("lines"); // the window's list of lines
    QTest::addColumn<QString>("line");  // the window Enter opens from that list
    QTest::newRow("invoice") << 0 << "TfrmInvoice" << "DBGrid1" << "TfrmInvoiceLine";
    QTest::newRow("job order") << 1 << "TfrmJobOrder" << "DBGrid1" << "TfrmJobOrderLine";
    QTest::newRow("pre-declaration") << 2 << "TfrmPreDeclaration" << "PDcxGrid1DBTableView1" << "TfrmPreDeclarationLine";
}

// Enter on the focused row of a browser opens it as a double-click does, and
// Enter on a line in the window opened opens the line; every window keeps
// the keyboard conventions.
void TestWindows::enterOnBrowserRowOpensRecord()
{
    QFETCH(int, tab);
    QFETCH(QString, window);
    QFETCH(QString, lines);
    QFETCH(QString, line);
    m_main->pageControl()->setCurrentIndex(tab);
    m_main->F7();
    QTableView *grid = tab == 0   ? m_main->invoicePage()->masterView()
                       : tab == 1 ? m_main->jobOrderPage()->masterView()
                                  : m_main->preDeclarationPage()->masterView();
    QVERIFY2(grid->model()->rowCount() > 0, "the sample folder lists a record");
    QVERIFY(QTest::qWaitForWindowActive(m_main.get()));
    grid->setFocus();
    grid->setCurrentIndex(grid->model()->index(0, 0));
    QTRY_COMPARE(QApplication::focusWidget(), grid);
    m_faults.clear();
    const int before = m_opened.size();
    m_inside = [&](QWidget *w) {
        auto *list = w->findChild<QTableView *>(lines);
        if (QString::fromLatin1(w->metaObject()->className()) != window || !list || list->model()->rowCount() == 0)
            return;
        list->setFocus();
        list->setCurrentIndex(list->model()->index(0, 0));
        QTest::keyClick(list, Qt::Key_Return);
    };
    handling([&] { QTest::keyClick(grid, Qt::Key_Return); });
    m_inside = nullptr;
    const QStringList opened = m_opened.mid(before);
    QVERIFY2(opened.size() == 2 && opened[0].startsWith(window + u' ') && opened[1].startsWith(line + u' '),
             qPrintable(opened.join(u',')));
    m_faults.removeDuplicates();
    QVERIFY2(m_faults.isEmpty(), qPrintable(m_faults.join(QStringLiteral("; "))));
    // The browser has the keyboard again.
    QTRY_COMPARE(QApplication::focusWidget(), grid);
}

int main(int argc, char **argv)
{
    // An offscreen screen of the common office laptop, with window frames.
    QTemporaryDir dir;
    QFile config(dir.filePath(QStringLiteral("screen.json")));
    if (!config.open(QIODevice::WriteOnly))
        return 1;
    config.write(R"({"windowFrameMargins": true, "screens": [{"name": "laptop", "x": 0, "y": 0, "width": 1366,
                    "height": 768, "logicalDpi": 96, "logicalBaseDpi": 96, "dpr": 1}]})");
    config.close();
    const QByteArray platform = qgetenv("QT_QPA_PLATFORM");
    if (platform.isEmpty() || platform.startsWith("offscreen"))
        qputenv("QT_QPA_PLATFORM", "offscreen:configfile=" + config.fileName().toUtf8());
    QApplication app(argc, argv);
    WindowFit::install(app);
    WindowKeys::install(app);
    TestWindows t;
    return QTest::qExec(&t, argc, argv);
}

#include "tst_windows.moc"
