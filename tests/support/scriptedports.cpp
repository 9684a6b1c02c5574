/*
 * Replaces the program's ports with doubles while a ScriptedPorts object lives, and answers
 * dialogs from queues that the test fills. Each box is recorded first, then its answer is taken
 * from the front of the queue. An empty queue marks the test as failed and yields a refusal or a
 * cancel, so the code under test can go on.
 */
#include "tests/support/scriptedports.h"

#include <QTest>

bool ScriptedDialogs::answer(QStringView kind, const QString &text, const QString &caption)
{
    // Recording comes before the queue is checked, so an onShown callback can still enqueue the
    // answer to the box being shown.
    record(kind, text, caption);
    if (answers.isEmpty()) {
        // qFail only marks the test as failed and returns, so a value must still be given back.
        QTest::qFail(qPrintable(QStringLiteral("unscripted question: ") + text), __FILE__, __LINE__);
        return false;
    }
    return answers.dequeue();
}

bool ScriptedDialogs::question(const QString &text, const QString &caption) { return answer(u"question", text, caption); }
bool ScriptedDialogs::confirm(const QString &text, const QString &caption) { return answer(u"confirm", text, caption); }

bool ScriptedDialogs::confirmNamed(const QString &text, const QString &caption, Icon icon, const QString &okText,
                                   const QString &cancelText)
{
    // Builds the record itself because record() takes no button captions or icon. The kind stays
    // "confirm" and the answer comes from the same queue as question() and confirm().
    shown.append({QStringLiteral("confirm"), text, caption, {okText, cancelText}, icon});
    if (onShown)
        onShown(shown.last());
    if (answers.isEmpty()) {
        QTest::qFail(qPrintable(QStringLiteral("unscripted question: ") + text), __FILE__, __LINE__);
        return false;
    }
    return answers.dequeue();
}

int ScriptedDialogs::choice(const QString &text, const QStringList &options, const QString &caption)
{
    // The options are stored under the text, one per line, so a test can check them through
    // texts().
    record(u"choice", text + u'\n' + options.join(u'\n'), caption);
    if (choices.isEmpty()) {
        QTest::qFail(qPrintable(QStringLiteral("unscripted choice: ") + text), __FILE__, __LINE__);
        return -1;
    }
    return choices.dequeue();
}

QStringList ScriptedDialogs::texts() const
{
    QStringList out;
    for (const auto &m : shown)
        out << m.text;
    return out;
}

ScriptedPorts::ScriptedPorts()
    : dialogs(std::make_shared<ScriptedDialogs>()), files(std::make_shared<ScriptedFileChooser>()),
      opener(std::make_shared<RecordingOpener>()), mail(std::make_shared<RecordingMail>()),
      auth(std::make_shared<FakeDomainAuth>()), launcher(std::make_shared<RecordingLauncher>()),
      clock(std::make_shared<FixedClock>())
{
    Ports::setDialogs(dialogs);
    Ports::setFiles(files);
    Ports::setOpener(opener);
    Ports::setMail(mail);
    Ports::setDomainAuth(auth);
    Ports::setLauncher(launcher);
    Ports::setClock(clock);
}

ScriptedPorts::~ScriptedPorts()
{
    // The ports are set to null, not to what was installed before, so ScriptedPorts objects should
    // not overlap.
    Ports::setDialogs(nullptr);
    Ports::setFiles(nullptr);
    Ports::setOpener(nullptr);
    Ports::setMail(nullptr);
    Ports::setDomainAuth(nullptr);
    Ports::setLauncher(nullptr);
    Ports::setClock(nullptr);
}
