#pragma once

#include <QByteArray>
#include <QString>
#include <functional>

struct sqlite3;

// The server's tables in SQLite. Each row keeps the record's own encoding beside
// the columns it is looked up by; every statement is prepared with bound values.
// Failures are reported as false and remembered until clearFailure(), so a
// caller can tell whether any write of an operation failed; they are logged at
// most once a minute, as a failing disk fails every statement.
class ServerStore final
{
public:
    // Tables of records kept under a text key.
    enum class Keyed
    {
        SysParams,
        Companies,
        Bills,
        Bars,   // minute bars of the server's quotes, "SYMBOL/minute"
        Alerts, // price alerts by their number
    };
    // Tables that only grow: rows of one customer, each with a date-time.
    enum class Journal
    {
        History,
        TradeLogs,
        Funds,
        Mails,
    };
    struct CustomerRow
    {
        QString id;
        QByteArray salt;
        QByteArray hash;
        QByteArray record;
    };

    ServerStore();
    ~ServerStore();
    ServerStore(const ServerStore &) = delete;
    ServerStore &operator=(const ServerStore &) = delete;

    enum class Durability
    {
        Full,   // a confirmed write survives a power cut (once syncLog() is done)
        Normal, // survives a crash of the process only
    };

    // Opens (creating when needed) the database and proves that it can be
    // written; ":memory:" keeps nothing.
    bool open(const QString &fileName, QString &error, Durability durability = Durability::Full);
    bool isEmpty() const;
    bool begin();
    bool commit();
    void rollback();
    bool inTransaction() const;
    // A nested step inside the open transaction.
    bool savepoint();
    bool release();
    void rollbackToSavepoint();
    // Makes every commit so far durable: syncs the write-ahead log, which is
    // all a commit writes. Safe from any thread while the store goes on; true
    // at once when nothing needs it (Normal, a memory database).
    bool syncLog() const;
    bool needsSync() const { return m_logFd >= 0; }
    bool failed() const { return m_failed; }
    void clearFailure() { m_failed = false; }

    bool put(Keyed table, const QString &key, const QByteArray &record);
    bool remove(Keyed table, const QString &key);
    bool forEach(Keyed table, const std::function<void(const QByteArray &)> &fn) const;
    bool forEachKeyed(Keyed table,
                      const std::function<void(const QString &, const QByteArray &)> &fn) const;

    bool putCompParam(const QString &compId, const QString &symbol, const QByteArray &record);
    bool forEachCompParam(const std::function<void(const QByteArray &)> &fn) const;

    bool putCustomer(const CustomerRow &row);
    bool updateCustomerRecord(const QString &id, const QByteArray &record);
    bool setCustomerSecret(const QString &id, const QByteArray &salt, const QByteArray &hash);
    bool forEachCustomer(const std::function<void(const CustomerRow &)> &fn) const;

    // Appends a row and gives its number (> 0); 0 on failure.
    qint64 append(Journal table, const QString &custId, double dt, const QByteArray &record);
    // Replaces the record of row id (a journal row's record carries its own number).
    bool rewrite(Journal table, qint64 id, const QByteArray &record);
    // Rows of custId with from <= dt <= to, in order of their numbers.
    bool forEachOf(Journal table, const QString &custId, double from, double to,
                   const std::function<void(qint64, const QByteArray &)> &fn) const;

    // The next number of a named counter, from 1; 0 on failure.
    qint64 nextNumber(const QString &name);
    qint64 value(const QString &name, qint64 defaultValue) const;
    bool setValue(const QString &name, qint64 value);

private:
    class Statement;
    bool exec(const char *sql);
    bool provesWritable();
    bool openLog();
    void noteError(const char *message) const;

    sqlite3 *m_db = nullptr;
    mutable bool m_failed = false;
    mutable qint64 m_lastLogMs = -1;
    mutable int m_unlogged = 0;
    int m_logFd = -1; // the write-ahead log, for its syncs
};
