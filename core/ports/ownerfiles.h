#pragma once
// Files the program writes into its folder are readable by their owner only,
// from the moment they exist: the embedded database holds the user passwords,
// whose cipher must not be open to other accounts of the machine. A file is
// never created open and narrowed afterwards.

#include <QString>

namespace OwnerOnly {
// From now on every file and folder this process creates is closed to
// other accounts (the process's file-creation mask on POSIX systems; on
// Windows new files take the folder's access list). The program and
// valdrest-prepare call it first thing.
void restrictNewFiles();

// Creates an empty file readable and writable by its owner only. False when
// a file of that name exists already or it cannot be created.
bool createFile(const QString &path, QString *error = nullptr);

// Creates the file owner-only when it is missing; an existing file is left
// as it is. False when it is missing and cannot be created.
bool ensureFile(const QString &path);

// Creates the folder (with its parents) when missing; the folder itself is
// open to its owner only.
bool makeFolder(const QString &path);
}
