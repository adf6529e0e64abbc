#include "AdminChannel.h"
#include "QvxServer.h"

#include <QCoreApplication>
#include <cstdio>
#include <malloc.h>
#include <sys/resource.h>

int main(int argc, char **argv)
{
    // Every frame's deflate state is allocated and freed again; without this the
    // heap is trimmed and regrown (page faults) for each of them.
    mallopt(M_TRIM_THRESHOLD, 64 * 1024 * 1024);
    mallopt(M_MMAP_THRESHOLD, 16 * 1024 * 1024);
    // Every connection holds a descriptor: the soft limit (often 1,024) goes up
    // to the hard one, so --max-connections is what bounds them.
    rlimit files{};
    if (getrlimit(RLIMIT_NOFILE, &files) == 0 && files.rlim_cur < files.rlim_max) {
        files.rlim_cur = files.rlim_max;
        setrlimit(RLIMIT_NOFILE, &files);
    }
    // Qt's own event dispatcher rather than GLib's, which costs more per turn
    // with thousands of sockets (docs/scaling.md); an empty QT_NO_GLIB keeps GLib.
    if (!qEnvironmentVariableIsSet("QT_NO_GLIB"))
        qputenv("QT_NO_GLIB", "1");
    QCoreApplication app(argc, argv);
    QCoreApplication::setApplicationName(QStringLiteral("qvxserver"));
    QCoreApplication::setApplicationVersion(QStringLiteral(QVX_VERSION));
    ServerOptions options;
    QString error;
    if (!options.parse(QCoreApplication::arguments(), error)) {
        std::fprintf(stderr, "%s\n", qPrintable(error));
        return 2;
    }
    if (!options.helpText.isEmpty()) {
        std::fprintf(stdout, "%s", qPrintable(options.helpText));
        return 0;
    }
    QvxServer server;
    if (!server.start(options, error)) {
        std::fprintf(stderr, "qvxserver: %s\n", qPrintable(error));
        return 1;
    }
    AdminChannel admin(server);
    QObject::connect(&server, &QvxServer::quitRequested, &app, &QCoreApplication::quit,
                     Qt::QueuedConnection);
    std::fprintf(stdout, "qvxserver: trade %d, tick %d, data %d\n", server.tradePort(),
                 server.tickPort(), server.dataPort());
    std::fflush(stdout);
    return app.exec();
}
