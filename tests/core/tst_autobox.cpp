// The desktop's own message boxes behind the dialog port: the boxes of the
// automatic mode close themselves and are kept for the run's summary, the
// same boxes outside it wait for the user, and a question shows the buttons
// and the icon it is given. Every box is closed by a timer, so nothing waits.

#include "core/autobox.h"
#include "core/datamodule.h"
#include "core/ports/desktopports.h"
#include "core/ports/ports.h"

#include <QAbstractButton>
#include <QApplication>
#include <QMessageBox>
#include <QTest>
#include <QTimer>

namespace {

struct SeenBox {
    bool seen = false;
    QString title, text;
    QMessageBox::Icon icon = QMessageBox::NoIcon;
    QStringList buttons;
};

// Looks at the modal box `after` milliseconds after it was asked for; a
// watchdog closes whatever is still up after five seconds.
class BoxWatcher {
public:
    explicit BoxWatcher(int after, const std::function<void(QMessageBox *)> &act = {})
    {
        QTimer::singleShot(after, [this, act] {
            auto *box = qobject_cast<QMessageBox *>(QApplication::activeModalWidget());
            if (!box)
                return;
            seen.seen = true;
            seen.title = box->windowTitle();
            seen.text = box->text();
            seen.icon = box->icon();
            for (QAbstractButton *b : box->buttons())
                seen.buttons << b->text();
            if (act)
                act(box);
        });
        m_watchdog.setSingleShot(true);
        QObject::connect(&m_watchdog, &QTimer::timeout, [this] {
            if (auto *box = qobject_cast<QMessageBox *>(QApplication::activeModalWidget())) {
                stuck = true;
                box->reject();
            }
        });
        m_watchdog.start(5000);
    }
    SeenBox seen;
    bool stuck = false;

private:
    QTimer m_watchdog;
};

} // namespace

class TestAutoBox : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void init()
    {
        Ports::setDialogs(nullptr); // the desktop's boxes
        DM1 = &m_dm;
        AutoBox::take();
    }
    void cleanup()
    {
        m_dm.Global_AutoSend = false;
        DM1 = nullptr;
    }
    void automaticBoxClosesItself_data();
    void automaticBoxClosesItself();
    void boxWaitsOutsideTheAutomaticMode();
    void questionWithNamedButtons();

private:
    TDM1 m_dm;
};

void TestAutoBox::automaticBoxClosesItself_data()
{
    QTest::addColumn<int>("kind");
    QTest::addColumn<QString>("title");
    QTest::newRow("information") << int(AutoBox::Kind::Information) << "Bilgi";
    QTest::newRow("warning") << int(AutoBox::Kind::Warning) << "Uyarı";
    QTest::newRow("database error") << int(AutoBox::Kind::Error) << "Hata";
}

void TestAutoBox::automaticBoxClosesItself()
{
    QFETCH(int, kind);
    QFETCH(QString, title);
    m_dm.Global_AutoSend = true;
    BoxWatcher watcher(300);
    AutoBox::show(AutoBox::Kind(kind), QStringLiteral("Kayıt kilitli.\rAtlandı."));
    QVERIFY(!watcher.stuck);
    QVERIFY(watcher.seen.seen);
    QCOMPARE(watcher.seen.title, title);
    QCOMPARE(watcher.seen.text, QStringLiteral("Kayıt kilitli.\nAtlandı."));
    QCOMPARE(AutoBox::take(), QStringList{QStringLiteral("Kayıt kilitli.\rAtlandı.")});
    QCOMPARE(AutoBox::take(), QStringList{});
}

void TestAutoBox::boxWaitsOutsideTheAutomaticMode()
{
    // Well after the automatic mode's second the box is still up; the user closes it.
    BoxWatcher watcher(AutoBox::ClosesAfterMs + 500, [](QMessageBox *box) { box->accept(); });
    AutoBox::error(QStringLiteral("Veritabanı hatası."));
    QVERIFY(!watcher.stuck);
    QVERIFY(watcher.seen.seen);
    QCOMPARE(watcher.seen.title, QStringLiteral("Hata"));
    QCOMPARE(watcher.seen.icon, QMessageBox::Critical);
    QCOMPARE(AutoBox::take(), QStringList{});
}

void TestAutoBox::questionWithNamedButtons()
{
    BoxWatcher watcher(200, [](QMessageBox *box) {
        for (QAbstractButton *b : box->buttons())
            if (b->text() == QStringLiteral("VAZGEÇ"))
                b->click();
    });
    const bool ok = Ports::dialogs().confirmNamed(QStringLiteral("Gönderdiniz mi?"), QStringLiteral("Uyarı"),
                                                  Dialogs::Icon::Warning, QStringLiteral("TAMAM"),
                                                  QStringLiteral("VAZGEÇ"));
    QVERIFY(!watcher.stuck);
    QVERIFY(!ok);
    QCOMPARE(watcher.seen.icon, QMessageBox::Warning);
    QCOMPARE(watcher.seen.buttons, (QStringList{QStringLiteral("TAMAM"), QStringLiteral("VAZGEÇ")}));
    QCOMPARE(watcher.seen.title, QStringLiteral("Uyarı"));
}

QTEST_MAIN(TestAutoBox)
#include "tst_autobox.moc"
