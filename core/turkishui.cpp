/*
 * Makes Turkish the default locale, then loads Qt's Turkish translation and installs it, with the
 * application object as the translator's owner.
 */
#include "core/turkishui.h"

#include <QCoreApplication>
#include <QLibraryInfo>
#include <QLocale>
#include <QTranslator>

bool TurkceArayuzKur(QCoreApplication &app)
{
    const QLocale turkish(QLocale::Turkish, QLocale::Turkey);
    QLocale::setDefault(turkish);
    auto *qt = new QTranslator(&app);
    if (!qt->load(turkish, QStringLiteral("qtbase"), QStringLiteral("_"),
                  QLibraryInfo::path(QLibraryInfo::TranslationsPath))) {
        // It was not installed, so it is freed now and not at the program's end.
        delete qt;
        return false;
    }
    QCoreApplication::installTranslator(qt);
    return true;
}
