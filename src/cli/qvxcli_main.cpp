#include "cli/ClientCommands.h"
#include "cli/DistCommand.h"
#include "cli/FormulaCommand.h"

#include <QCoreApplication>
#include <QTextStream>

using namespace Qt::StringLiterals;

int main(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    QTextStream out(stdout);
    QTextStream err(stderr);
    const QStringList args = app.arguments().mid(1);
    const QString group = args.value(0);
    if (group == u"dist"_s)
        return runDistCommand(args.mid(1), out, err);
    if (group == u"formula"_s)
        return runFormulaCommand(args.mid(1), out, err);
    if (isClientCommand(group))
        return runClientCommand(args, out, err);
    err << u"usage: qvxcli dist ...|formula "
           u"...|login|products|positions|pending|history|quotes|watch|"
           "order|close|modify|cancel|passwd|refresh|funds|fundsumm|bars|ping|register [options]\n"_s;
    return 2;
}
