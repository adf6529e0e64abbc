#pragma once

#include <QString>

class TUpdateItem;

// Paths of the update list, built from outside input and therefore checked here.

// True when text holds a character below U+0020 or U+007F.
bool HasControlChars(const QString &text);

// A path on the update server: "\" becomes "/", runs of "/" fold into one and a
// leading "/" goes, so the path is taken from the login directory.
QString RemotePath(const QString &path);
// SourcePath/FileName of an item as RemotePath gives it; false with the reason
// when either holds a control character.
bool ItemRemotePath(const TUpdateItem &item, QString &path, QString &error);

// Where an item belongs: dir/DesPath/FileName. False with the reason when the path
// would leave dir or is no plain path: a control character, an absolute DesPath or
// FileName, a ".." component, no file name, or an existing part of the path that
// leads out through a link.
bool ItemLocalPath(const QString &dir, const TUpdateItem &item, QString &path, QString &error);
