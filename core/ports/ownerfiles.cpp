#include "core/ports/ownerfiles.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#ifdef Q_OS_UNIX
#include <sys/stat.h>
#endif

void OwnerOnly::restrictNewFiles()
{
#ifdef Q_OS_UNIX
    ::umask(077);
#endif
}

bool OwnerOnly::createFile(const QString &path, QString *error)
{
    QFile f(path);
    // NewOnly with permissions creates the file with these rights at once.
    if (!f.open(QIODevice::WriteOnly | QIODevice::NewOnly, QFileDevice::ReadOwner | QFileDevice::WriteOwner)) {
        if (error)
            *error = f.errorString();
        return false;
    }
    return true;
}

bool OwnerOnly::ensureFile(const QString &path)
{
    if (QFileInfo::exists(path))
        return true;
    // Another process may create it at the same moment: then it exists.
    return createFile(path) || QFileInfo::exists(path);
}

bool OwnerOnly::makeFolder(const QString &path)
{
    const QFileInfo fi(path);
    if (fi.isDir())
        return true;
    QDir parent = fi.absoluteDir();
    if (fi.fileName().isEmpty()) {
        // "folder/": the folder is the path without its separator
        return makeFolder(QDir::cleanPath(path));
    }
    if (!parent.exists() && !QDir().mkpath(parent.absolutePath()))
        return false;
    return parent.mkdir(fi.fileName(), QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner)
        || QFileInfo(path).isDir();
}
