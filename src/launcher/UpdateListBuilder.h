#pragma once

#include <QString>

class TUpdateItems;

// Lists every file under dir (sorted by path, links not followed) as an update
// item: its name, MD5 and size, DesPath its directory relative to dir ("/"
// separators, empty at the top) and SourcePath sourcePath/DesPath. The file named
// skip (the list itself) and its ".sig" are left out. False with the reason when dir cannot
// be read or a file is too large for the list's 32-bit size.
bool BuildUpdateList(const QString &dir, const QString &sourcePath, const QString &skip,
                     TUpdateItems &items, QString &error);
