// What the login dialog starts with, from a user.cfg and a Distribution.dst off
// the disk: every index it gives points into the list it belongs to.
#include "FuzzSupport.h"
#include "foundation/UClientConfig.h"
#include "launcher/USoftDistribution.h"
#include "session/LoginChoices.h"

#include <QDir>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    fuzz::ensureApp();
    fuzz::Input in(data, size);
    const QString dir = fuzz::scratchDir() + QStringLiteral("/login");
    QDir().mkpath(dir);
    fuzz::scratchFile(in.chunk(), QStringLiteral("login/user.cfg"));
    const QString descriptor =
        fuzz::scratchFile(in.rest(), QStringLiteral("login/Distribution.dst"));
    TClientConfig config;
    config.Load(false, dir);
    TSoftDistribution dist;
    dist.Load(descriptor);
    const LoginChoices c = LoginChoices::From(config, dist);
    if (c.languageIndex < 0 || c.languageIndex >= LoginChoices::LanguageItems().size() ||
        c.serverIndex < 0 || c.serverIndex >= c.servers.size() || c.accountType < 0 ||
        c.accountType > 1 || c.netLine < 0 || c.netLine > 2 || c.proxyKind < 0 || c.proxyKind > 3 ||
        (!c.user.isEmpty() && !c.users.contains(c.user, Qt::CaseInsensitive)))
        fuzz::fail("a login choice outside its list");
    return 0;
}
