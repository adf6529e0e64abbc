#include "cli/DistCommand.h"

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
    err << u"usage: qvxcli dist write|read ...\n"_s;
    return 2;
}
