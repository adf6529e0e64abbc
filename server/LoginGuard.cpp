#include "LoginGuard.h"

#include "foundation/SameId.h"

#include <QStringList>
#include <algorithm>

using namespace Qt::StringLiterals;

LoginGuard::LoginGuard(int registrationsPerHour) : m_registrationsPerHour(registrationsPerHour)
{
    m_clock.start();
}

qint64 LoginGuard::remainingMs(const Failures &f) const
{
    if (f.count < FreeFailures)
        return 0;
    const int doublings = std::min(f.count - FreeFailures, 5);
    const qint64 delay = std::min(MaxDelayMs, FirstDelayMs << doublings);
    return std::max<qint64>(0, f.lastMs + delay - now());
}

qint64 LoginGuard::delayMs(const QString &address, const QString &account) const
{
    return std::max(remainingMs(m_addresses.value(address)),
                    remainingMs(m_accounts.value(IdKey(account))));
}

void LoginGuard::failed(const QString &address, const QString &account)
{
    forgetQuiet();
    const auto note = [this](Failures &f) {
        ++f.count;
        f.lastMs = now();
    };
    note(m_addresses[address]);
    if (!account.isEmpty())
        note(m_accounts[IdKey(account)]);
}

void LoginGuard::succeeded(const QString &account)
{
    m_accounts.remove(IdKey(account));
}

bool LoginGuard::mayRegister(const QString &address)
{
    QList<qint64> &times = m_registrations[address];
    const qint64 since = now() - RegistrationWindowMs;
    times.removeIf([since](qint64 t) { return t < since; });
    if (times.isEmpty())
        m_registrations.remove(address);
    return m_registrations.value(address).size() < m_registrationsPerHour;
}

void LoginGuard::registered(const QString &address)
{
    m_registrations[address].append(now());
}

void LoginGuard::forgetQuiet()
{
    // Sweeps only now and then: an attacker's many addresses make many entries.
    if (m_addresses.size() + m_accounts.size() < 1024)
        return;
    const qint64 before = now() - ForgetAfterMs;
    const auto quiet = [before](const Failures &f) { return f.lastMs < before; };
    m_addresses.removeIf([&](const auto &it) { return quiet(it.value()); });
    m_accounts.removeIf([&](const auto &it) { return quiet(it.value()); });
}

QString LoginGuard::listText() const
{
    QStringList parts;
    const auto list = [&](const char *kind, const QHash<QString, Failures> &entries) {
        for (auto it = entries.cbegin(); it != entries.cend(); ++it)
            if (it->count >= FreeFailures)
                parts << u"%1 %2 failures %3 wait %4 ms"_s.arg(QLatin1StringView(kind), it.key())
                             .arg(it->count)
                             .arg(remainingMs(*it));
    };
    list("address", m_addresses);
    list("account", m_accounts);
    const qint64 since = now() - RegistrationWindowMs;
    for (auto it = m_registrations.cbegin(); it != m_registrations.cend(); ++it) {
        const auto n =
            std::count_if(it->cbegin(), it->cend(), [since](qint64 t) { return t >= since; });
        if (n >= m_registrationsPerHour)
            parts << u"registrations %1 %2 in the hour"_s.arg(it.key()).arg(n);
    }
    return parts.isEmpty() ? u"none"_s : parts.join(u"; "_s);
}

int LoginGuard::clear(const QString &key)
{
    if (key == "*"_L1) {
        const auto n = m_addresses.size() + m_accounts.size() + m_registrations.size();
        m_addresses.clear();
        m_accounts.clear();
        m_registrations.clear();
        return int(n);
    }
    return int(m_addresses.remove(key) + m_accounts.remove(IdKey(key)) +
               m_registrations.remove(key));
}
