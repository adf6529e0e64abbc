#pragma once

#include <QElapsedTimer>
#include <QHash>
#include <QList>
#include <QString>

// Failed logins back off per source address and per account: the first
// FreeFailures cost nothing, then each further attempt waits a delay that
// doubles up to MaxDelayMs before it is checked. Registrations are counted per
// source address over the last hour. Entries quiet for ForgetAfterMs go.
class LoginGuard final
{
public:
    static constexpr int FreeFailures = 5;
    static constexpr qint64 FirstDelayMs = 1000;
    static constexpr qint64 MaxDelayMs = 30000;
    static constexpr qint64 ForgetAfterMs = 15 * 60 * 1000;
    static constexpr qint64 RegistrationWindowMs = 60 * 60 * 1000;

    explicit LoginGuard(int registrationsPerHour = 20);

    // How long an attempt from address on account waits before it is checked.
    qint64 delayMs(const QString &address, const QString &account) const;
    // account: empty when the id named no account (only the address counts).
    void failed(const QString &address, const QString &account);
    void succeeded(const QString &account);
    bool mayRegister(const QString &address);
    void registered(const QString &address);

    // One line for the operator: every address and account that waits, and
    // every address that registered within the hour.
    QString listText() const;
    // Clears what is kept about key (an address or an account; "*": all);
    // gives how many entries went.
    int clear(const QString &key);

private:
    struct Failures
    {
        int count = 0;
        qint64 lastMs = 0;
    };
    qint64 now() const { return m_clock.elapsed(); }
    qint64 remainingMs(const Failures &f) const;
    void forgetQuiet();

    int m_registrationsPerHour;
    QElapsedTimer m_clock;
    QHash<QString, Failures> m_addresses;
    QHash<QString, Failures> m_accounts; // key: IdKey of the account id
    QHash<QString, QList<qint64>> m_registrations;
};
