#include "FailingVfs.h"

#include <atomic>
#include <cstring>
#include <sqlite3.h>

namespace {

std::atomic<bool> failing{false};
sqlite3_vfs *real = nullptr;
sqlite3_vfs layer;
sqlite3_io_methods methods;

struct File
{
    sqlite3_file base;
    sqlite3_file *inner;
};

sqlite3_file *inner(sqlite3_file *f)
{
    return reinterpret_cast<File *>(f)->inner;
}

int fileClose(sqlite3_file *f)
{
    const int rc = inner(f)->pMethods ? inner(f)->pMethods->xClose(inner(f)) : SQLITE_OK;
    return rc;
}
int fileRead(sqlite3_file *f, void *p, int n, sqlite3_int64 at)
{
    return inner(f)->pMethods->xRead(inner(f), p, n, at);
}
int fileWrite(sqlite3_file *f, const void *p, int n, sqlite3_int64 at)
{
    return failing ? SQLITE_FULL : inner(f)->pMethods->xWrite(inner(f), p, n, at);
}
int fileTruncate(sqlite3_file *f, sqlite3_int64 size)
{
    return failing ? SQLITE_IOERR_TRUNCATE : inner(f)->pMethods->xTruncate(inner(f), size);
}
int fileSync(sqlite3_file *f, int flags)
{
    return failing ? SQLITE_IOERR_FSYNC : inner(f)->pMethods->xSync(inner(f), flags);
}
int fileSize(sqlite3_file *f, sqlite3_int64 *size)
{
    return inner(f)->pMethods->xFileSize(inner(f), size);
}
int fileLock(sqlite3_file *f, int level)
{
    return inner(f)->pMethods->xLock(inner(f), level);
}
int fileUnlock(sqlite3_file *f, int level)
{
    return inner(f)->pMethods->xUnlock(inner(f), level);
}
int fileCheckLock(sqlite3_file *f, int *out)
{
    return inner(f)->pMethods->xCheckReservedLock(inner(f), out);
}
int fileControl(sqlite3_file *f, int op, void *arg)
{
    return inner(f)->pMethods->xFileControl(inner(f), op, arg);
}
int fileSectorSize(sqlite3_file *f)
{
    return inner(f)->pMethods->xSectorSize(inner(f));
}
int fileDevice(sqlite3_file *f)
{
    return inner(f)->pMethods->xDeviceCharacteristics(inner(f));
}
int fileShmMap(sqlite3_file *f, int page, int size, int extend, void volatile **out)
{
    return inner(f)->pMethods->xShmMap(inner(f), page, size, extend, out);
}
int fileShmLock(sqlite3_file *f, int offset, int n, int flags)
{
    return inner(f)->pMethods->xShmLock(inner(f), offset, n, flags);
}
void fileShmBarrier(sqlite3_file *f)
{
    inner(f)->pMethods->xShmBarrier(inner(f));
}
int fileShmUnmap(sqlite3_file *f, int deleteFlag)
{
    return inner(f)->pMethods->xShmUnmap(inner(f), deleteFlag);
}

int layerOpen(sqlite3_vfs *, sqlite3_filename name, sqlite3_file *f, int flags, int *outFlags)
{
    auto *file = reinterpret_cast<File *>(f);
    file->inner = reinterpret_cast<sqlite3_file *>(file + 1);
    const int rc = real->xOpen(real, name, file->inner, flags, outFlags);
    file->base.pMethods = rc == SQLITE_OK ? &methods : nullptr;
    return rc;
}
int layerDelete(sqlite3_vfs *, const char *name, int syncDir)
{
    return failing ? SQLITE_IOERR_DELETE : real->xDelete(real, name, syncDir);
}

} // namespace

void FailingVfs::install()
{
    if (real)
        return;
    real = sqlite3_vfs_find(nullptr);
    layer = *real;
    layer.zName = "failing";
    layer.szOsFile = int(sizeof(File)) + real->szOsFile;
    layer.xOpen = layerOpen;
    layer.xDelete = layerDelete;
    methods = {2,          fileClose,  fileRead,    fileWrite,      fileTruncate, fileSync,
               fileSize,   fileLock,   fileUnlock,  fileCheckLock,  fileControl,  fileSectorSize,
               fileDevice, fileShmMap, fileShmLock, fileShmBarrier, fileShmUnmap, nullptr,
               nullptr};
    sqlite3_vfs_register(&layer, 1);
}

void FailingVfs::setFailing(bool on)
{
    failing = on;
}
