#include "quotes/ObserverName.h"

#include "quotes/TickObserver.h"

#include <cstdlib>
#include <typeinfo>
#if defined(__GNUG__)
#include <cxxabi.h>
#endif

QString ObserverName(const TTickObserver &observer)
{
    const char *raw = typeid(observer).name();
#if defined(__GNUG__)
    int status = 0;
    char *demangled = abi::__cxa_demangle(raw, nullptr, nullptr, &status);
    if (status == 0 && demangled) {
        const QString name = QString::fromLatin1(demangled);
        std::free(demangled);
        return name;
    }
#endif
    QString name = QString::fromLatin1(raw);
    name.remove(QStringLiteral("class "));
    return name;
}
