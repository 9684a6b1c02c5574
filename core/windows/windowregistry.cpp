/*
 * Maps a window's class name to the function that opens it, in one map that lives as long as the
 * program, so that open() can start a window by name and turn the opener's exceptions into error
 * boxes.
 */
#include "core/windows/windowregistry.h"
#include "core/windows/registeredwindows.h"

#include "core/db/database.h"
#include "core/ports/ports.h"

#include <QHash>

namespace WindowRegistry {
namespace {
QHash<QString, OpenerWithArgs> &openers()
{
    static QHash<QString, OpenerWithArgs> o;
    return o;
}
} // namespace

void setOpener(const QString &windowClass, Opener opener)
{
    // An empty function removes the entry; a plain opener is wrapped so that both kinds share one
    // map.
    if (opener)
        openers().insert(windowClass, [opener = std::move(opener)](QWidget *owner, const QVariantMap &) { opener(owner); });
    else
        openers().remove(windowClass);
}

void setOpenerWithArgs(const QString &windowClass, OpenerWithArgs opener)
{
    if (opener)
        openers().insert(windowClass, std::move(opener));
    else
        openers().remove(windowClass);
}

bool hasOpener(const QString &windowClass)
{
    return bool(openers().value(windowClass));
}

bool open(const QString &windowClass, QWidget *owner, const QVariantMap &args)
{
    // A copy is called, so an opener that changes the registry while it runs does not destroy
    // itself.
    const OpenerWithArgs o = openers().value(windowClass);
    if (!o)
        return false;
    try {
        o(owner, args);
    } catch (const DbError &e) {
        Ports::dialogs().error(e.text());
    } catch (const std::exception &e) {
        Ports::dialogs().error(QString::fromUtf8(e.what()));
    }
    return true;
}

QStringList registered()
{
    QStringList names = openers().keys();
    names.sort();
    return names;
}

void clear()
{
    openers().clear();
}
} // namespace WindowRegistry
