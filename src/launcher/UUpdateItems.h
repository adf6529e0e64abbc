#pragma once

#include "foundation/UCollectionEx.h"

#include <QByteArrayView>
#include <QString>

// One file of the installation as the update list names it.
class TUpdateItem final : public TCollectionItemEx
{
public:
    QString FileName;
    QString SourcePath; // directory on the update server
    QString DesPath;    // directory under the program directory, may be empty
    qint32 FileSize = 0;
    QString CheckSum; // MD5 of the file, 32 hexadecimal digits, any case
    qint32 NeedRestart = 0;
    QString Version;

    const PropertyTable &properties() const override;
};

// The update list: its records back to back, no count and no header.
class TUpdateItems final : public TCollectionOf<TUpdateItem>
{
public:
    // Appends the items decoded from the list's bytes. An item that cannot be read
    // is dropped and ends the reading; the items before it stay. False when that
    // happened.
    bool ReadList(QByteArrayView bytes);

protected:
    const char *className() const override { return "TUpdateItems"; }
};

// The MD5 digest of a file's whole content as 32 lowercase hexadecimal digits;
// empty when it cannot be read.
QString FileMd5(const QString &fileName);
