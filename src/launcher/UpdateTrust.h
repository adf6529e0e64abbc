#pragma once

#include "launcher/UpdateManifest.h"

#include <QByteArray>
#include <QDateTime>
#include <QString>
#include <optional>

struct LauncherSettings;

// Whether an update list may be applied, and what its signature allows.
struct UpdateTrust
{
    bool accepted = false;
    bool isSigned = false;   // accepted under the installation's key
    QString reason;          // why it was refused, or the warning it was taken with
    UpdateManifest manifest; // what was signed, when isSigned
};

// Judges the list listName (its file name) fetched with its signature file
// (nullopt when the server has none). A list is taken when it is signed by the
// installation's key for this list name, not expired at now and not older than
// appliedSequence; an unsigned list only when the settings allow unsigned updates.
UpdateTrust JudgeUpdateList(const LauncherSettings &settings, const QString &listName,
                            const QByteArray &list, const std::optional<QByteArray> &signature,
                            qint64 appliedSequence, const QDateTime &now);
