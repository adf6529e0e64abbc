#include "launcher/UpdateState.h"

#include "foundation/IniFile.h"
#include "foundation/ToolsPaths.h"

using namespace Qt::StringLiterals;

namespace {

const QString Section = u"AppliedSequence"_s;

QString stateFile(const QString &dir)
{
    return JoinPath({dir, UpdateState::FileName});
}

} // namespace

namespace UpdateState {

qint64 AppliedSequence(const QString &dir, const QString &listName)
{
    return qMax<qint64>(
        0, IniFile(stateFile(dir), IniFile::Encoding::Utf8).readInteger(Section, listName, 0));
}

bool SetAppliedSequence(const QString &dir, const QString &listName, qint64 sequence,
                        QString &error)
{
    IniFile ini(stateFile(dir), IniFile::Encoding::Utf8);
    if (ini.readInteger(Section, listName, 0) >= sequence)
        return true;
    ini.writeInteger(Section, listName, sequence);
    if (!ini.save()) {
        error = ini.errorString();
        return false;
    }
    return true;
}

} // namespace UpdateState
