#pragma once

#include <QString>

// What the launcher keeps between runs: the highest sequence of each signed update
// list it applied, in "qvxtum.state" beside it, so an older list is refused.
namespace UpdateState {

inline const QString FileName = QStringLiteral("qvxtum.state");

// 0 when the list was never applied.
qint64 AppliedSequence(const QString &dir, const QString &listName);
// Records sequence for listName (never lowers it); false with the reason.
bool SetAppliedSequence(const QString &dir, const QString &listName, qint64 sequence,
                        QString &error);

} // namespace UpdateState
