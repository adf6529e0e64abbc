#pragma once

// A file layer under SQLite (its documented VFS hook) that makes every write,
// sync and truncate fail while switched on, as a full or read-only disk does.
namespace FailingVfs {
// Installs the layer as the default for databases opened from now on.
void install();
void setFailing(bool failing);
} // namespace FailingVfs
