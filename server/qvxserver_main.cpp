#include "AdminChannel.h"
#include "QvxServer.h"

#include <QCoreApplication>
#include <cstdio>
#include <malloc.h>

int main(int argc, char **argv)
{
    // Every frame's deflate state is allocated and freed again; without this the
    // heap is trimmed and regrown (page faults) for each of them.
    mallopt(M_TRIM_THRESHOLD, 64 * 1024 * 1024);
    mallopt(M_MMAP_THRESHOLD, 16 * 1024 * 1024);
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
