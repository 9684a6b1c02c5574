/*
 * Routes a message by the automatic flag as it stands at the call: either a timed box whose text
 * joins one process-wide list, or a plain box by kind.
 */
#include "core/autobox.h"

#include "core/datamodule.h"
#include "core/ports/ports.h"

namespace AutoBox {

namespace {
QStringList &kept()
{
    static QStringList texts;
    return texts;
}
} // namespace

bool automatic()
{
    // Without a data module this is false, so the plain boxes are used.
    return DM1 && DM1->Global_AutoSend;
}

void show(Kind kind, const QString &text)
{
    Dialogs &dialogs = Ports::dialogs();
    if (automatic()) {
        kept() << text;
        const QString caption = kind == Kind::Error     ? QStringLiteral("Hata")
                                : kind == Kind::Warning ? QStringLiteral("Uyarı")
                                                        : QStringLiteral("Bilgi");
        dialogs.timedInformation(text, ClosesAfterMs, caption);
        return;
    }
    switch (kind) {
    case Kind::Information: dialogs.information(text); break;
    case Kind::Warning: dialogs.warning(text); break;
    case Kind::Error: dialogs.error(text); break;
    }
}

QStringList take()
{
    QStringList texts;
    // The swap hands over the texts and leaves the shared list empty.
    texts.swap(kept());
    return texts;
}

} // namespace AutoBox
