#include "ServerStore.h"

#include "foundation/USysDebugLog.h"

#include <QDateTime>
#include <QElapsedTimer>
#include <QFileInfo>
#include <fcntl.h>
#include <sqlite3.h>
#include <unistd.h>

using namespace Qt::StringLiterals;

namespace {

constexpr qint64 ErrorLogIntervalMs = 60000;

// Exclusive locking before WAL keeps the WAL index in heap memory: a mapped
// index file turns a file system that stops writing into SIGBUS.
const char *const Pragmas = R"(
PRAGMA locking_mode = EXCLUSIVE;
PRAGMA journal_mode = WAL;
)";

const char *const Schema = R"(
CREATE TABLE IF NOT EXISTS meta(name TEXT PRIMARY KEY, value INTEGER NOT NULL);
CREATE TABLE IF NOT EXISTS sysparams(id TEXT PRIMARY KEY COLLATE NOCASE, rec BLOB NOT NULL);
CREATE TABLE IF NOT EXISTS companies(id TEXT PRIMARY KEY COLLATE NOCASE, rec BLOB NOT NULL);
CREATE TABLE IF NOT EXISTS bills(id TEXT PRIMARY KEY COLLATE NOCASE, rec BLOB NOT NULL);
CREATE TABLE IF NOT EXISTS bars(id TEXT PRIMARY KEY COLLATE NOCASE, rec BLOB NOT NULL);
CREATE TABLE IF NOT EXISTS alerts(id TEXT PRIMARY KEY COLLATE NOCASE, rec BLOB NOT NULL);
CREATE TABLE IF NOT EXISTS compparams(compid TEXT COLLATE NOCASE, symbol TEXT COLLATE NOCASE,
  rec BLOB NOT NULL, PRIMARY KEY(compid, symbol));
CREATE TABLE IF NOT EXISTS customers(id TEXT PRIMARY KEY COLLATE NOCASE, salt BLOB NOT NULL,
  hash BLOB NOT NULL, rec BLOB NOT NULL);
CREATE TABLE IF NOT EXISTS history(id INTEGER PRIMARY KEY, custid TEXT COLLATE NOCASE,
  dt REAL, rec BLOB NOT NULL);
CREATE TABLE IF NOT EXISTS tradelogs(id INTEGER PRIMARY KEY, custid TEXT COLLATE NOCASE,
  dt REAL, rec BLOB NOT NULL);
CREATE TABLE IF NOT EXISTS funds(id INTEGER PRIMARY KEY, custid TEXT COLLATE NOCASE,
  dt REAL, rec BLOB NOT NULL);
CREATE TABLE IF NOT EXISTS mails(id INTEGER PRIMARY KEY, custid TEXT COLLATE NOCASE,
  dt REAL, rec BLOB NOT NULL);
CREATE INDEX IF NOT EXISTS history_cust ON history(custid, dt);
CREATE INDEX IF NOT EXISTS funds_cust ON funds(custid, dt);
CREATE INDEX IF NOT EXISTS mails_cust ON mails(custid, dt);
)";

// Table names are fixed here, never taken from input.
const char *keyedName(ServerStore::Keyed table)
{
    switch (table) {
    case ServerStore::Keyed::SysParams:
        return "sysparams";
    case ServerStore::Keyed::Companies:
        return "companies";
    case ServerStore::Keyed::Bills:
        return "bills";
    case ServerStore::Keyed::Bars:
        return "bars";
    case ServerStore::Keyed::Alerts:
        return "alerts";
    }
    return "";
}

const char *journalName(ServerStore::Journal table)
{
    switch (table) {
    case ServerStore::Journal::History:
        return "history";
    case ServerStore::Journal::TradeLogs:
        return "tradelogs";
    case ServerStore::Journal::Funds:
        return "funds";
    case ServerStore::Journal::Mails:
        return "mails";
    }
    return "";
}

} // namespace

// One prepared statement with bound values; finalised when it goes out of scope.
class ServerStore::Statement final
{
public:
    Statement(const ServerStore &store, const QByteArray &sql) : m_store(store), m_db(store.m_db)
    {
        if (sqlite3_prepare_v2(m_db, sql.constData(), int(sql.size()), &m_stmt, nullptr) !=
            SQLITE_OK)
            fail();
    }
    ~Statement() { sqlite3_finalize(m_stmt); }
    Statement(const Statement &) = delete;
    Statement &operator=(const Statement &) = delete;

    Statement &bind(const QString &text)
    {
        const QByteArray utf8 = text.toUtf8();
        if (m_stmt)
            sqlite3_bind_text(m_stmt, ++m_index, utf8.constData(), int(utf8.size()),
                              SQLITE_TRANSIENT);
        return *this;
    }
    Statement &bind(const QByteArray &blob)
    {
        if (m_stmt)
            sqlite3_bind_blob(m_stmt, ++m_index, blob.constData(), int(blob.size()),
                              SQLITE_TRANSIENT);
        return *this;
    }
    Statement &bind(double value)
    {
        if (m_stmt)
            sqlite3_bind_double(m_stmt, ++m_index, value);
        return *this;
    }
    Statement &bind(qint64 value)
    {
        if (m_stmt)
            sqlite3_bind_int64(m_stmt, ++m_index, value);
        return *this;
    }
    // True while a row is there; ok() tells an error from the end.
    bool step()
    {
        if (!m_stmt)
            return false;
        const int rc = sqlite3_step(m_stmt);
        if (rc == SQLITE_ROW)
            return true;
        if (rc != SQLITE_DONE)
            fail();
        return false;
    }
    bool run()
    {
        step();
        return m_ok;
    }
    bool ok() const { return m_ok; }
    QByteArray blob(int column) const
    {
        const void *data = sqlite3_column_blob(m_stmt, column);
        return QByteArray(static_cast<const char *>(data), sqlite3_column_bytes(m_stmt, column));
    }
    QString text(int column) const
    {
        return QString::fromUtf8(
            reinterpret_cast<const char *>(sqlite3_column_text(m_stmt, column)),
            sqlite3_column_bytes(m_stmt, column));
    }
    qint64 integer(int column) const { return sqlite3_column_int64(m_stmt, column); }

private:
    void fail()
    {
        m_ok = false;
        m_store.noteError(sqlite3_errmsg(m_db));
    }

    const ServerStore &m_store;
    sqlite3 *m_db = nullptr;
    sqlite3_stmt *m_stmt = nullptr;
    int m_index = 0;
    bool m_ok = true;
};

ServerStore::ServerStore() = default;

ServerStore::~ServerStore()
{
    sqlite3_close(m_db);
    if (m_logFd >= 0)
        ::close(m_logFd);
}

bool ServerStore::open(const QString &fileName, QString &error, Durability durability)
{
    // A commit does not sync by itself: the group commit syncs the log off the
    // event loop and answers once that is done, which is what a full sync gives.
    if (sqlite3_open_v2(fileName.toUtf8().constData(), &m_db,
                        SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr) != SQLITE_OK ||
        !exec(Pragmas) || !exec("PRAGMA synchronous = NORMAL") || !exec(Schema)) {
        error = u"%1: %2"_s.arg(fileName, QString::fromUtf8(sqlite3_errmsg(m_db)));
        return false;
    }
    // A file the system will not let us write opens read-only without complaint.
    if (!provesWritable()) {
        error =
            u"%1: cannot be written (%2)"_s.arg(fileName, QString::fromUtf8(sqlite3_errmsg(m_db)));
        return false;
    }
    if (durability == Durability::Full && !openLog()) {
        error = u"%1: its log cannot be opened for syncing"_s.arg(fileName);
        return false;
    }
    sqlite3_busy_timeout(m_db, 2000);
    return true;
}

bool ServerStore::openLog()
{
    const char *name = sqlite3_db_filename(m_db, "main");
    if (!name || !*name)
        return true; // in memory
    const QByteArray log = QByteArray(name) + "-wal";
    m_logFd = ::open(log.constData(), O_RDONLY | O_CLOEXEC);
    if (m_logFd < 0)
        return false;
    // The log's name in its directory must last as well.
    const QByteArray dir = QFileInfo(QString::fromUtf8(log)).absolutePath().toUtf8();
    const int dirFd = ::open(dir.constData(), O_RDONLY | O_CLOEXEC);
    const bool ok = dirFd >= 0 && ::fsync(dirFd) == 0;
    if (dirFd >= 0)
        ::close(dirFd);
    return ok;
}

bool ServerStore::syncLog() const
{
    return m_logFd < 0 || ::fdatasync(m_logFd) == 0;
}

bool ServerStore::provesWritable()
{
    if (sqlite3_db_readonly(m_db, "main") != 0)
        return false;
    if (!begin())
        return false;
    const bool ok = setValue(u"opened"_s, QDateTime::currentSecsSinceEpoch()) && commit();
    if (!ok)
        rollback();
    clearFailure();
    return ok;
}

void ServerStore::noteError(const char *message) const
{
    m_failed = true;
    static QElapsedTimer clock;
    if (!clock.isValid())
        clock.start();
    if (m_lastLogMs >= 0 && clock.elapsed() - m_lastLogMs < ErrorLogIntervalMs) {
        ++m_unlogged;
        return;
    }
    DebugLogFmt("Storage error: %s (%d more in the last minute)", QString::fromUtf8(message),
                m_unlogged);
    m_lastLogMs = clock.elapsed();
    m_unlogged = 0;
}

bool ServerStore::exec(const char *sql)
{
    char *message = nullptr;
    if (sqlite3_exec(m_db, sql, nullptr, nullptr, &message) == SQLITE_OK)
        return true;
    noteError(message ? message : sqlite3_errmsg(m_db));
    sqlite3_free(message);
    return false;
}

bool ServerStore::isEmpty() const
{
    Statement s(*this, "SELECT COUNT(*) FROM companies");
    return s.step() && s.integer(0) == 0;
}

bool ServerStore::begin()
{
    return exec("BEGIN IMMEDIATE");
}

bool ServerStore::commit()
{
    return exec("COMMIT");
}

void ServerStore::rollback()
{
    // The engine may have rolled back already (a full disk does that).
    if (inTransaction())
        exec("ROLLBACK");
}

bool ServerStore::inTransaction() const
{
    return sqlite3_get_autocommit(m_db) == 0;
}

bool ServerStore::savepoint()
{
    return exec("SAVEPOINT step");
}

bool ServerStore::release()
{
    return exec("RELEASE step");
}

void ServerStore::rollbackToSavepoint()
{
    if (inTransaction() && exec("ROLLBACK TO step"))
        exec("RELEASE step");
}

bool ServerStore::put(Keyed table, const QString &key, const QByteArray &record)
{
    const QByteArray sql =
        "INSERT OR REPLACE INTO "_ba + keyedName(table) + "(id, rec) VALUES(?, ?)";
    return Statement(*this, sql).bind(key).bind(record).run();
}

bool ServerStore::remove(Keyed table, const QString &key)
{
    const QByteArray sql = "DELETE FROM "_ba + keyedName(table) + " WHERE id = ?";
    return Statement(*this, sql).bind(key).run();
}

bool ServerStore::forEach(Keyed table, const std::function<void(const QByteArray &)> &fn) const
{
    Statement s(*this, "SELECT rec FROM "_ba + keyedName(table) + " ORDER BY rowid");
    while (s.step())
        fn(s.blob(0));
    return s.ok();
}

bool ServerStore::forEachKeyed(
    Keyed table, const std::function<void(const QString &, const QByteArray &)> &fn) const
{
    Statement s(*this, "SELECT id, rec FROM "_ba + keyedName(table) + " ORDER BY rowid");
    while (s.step())
        fn(s.text(0), s.blob(1));
    return s.ok();
}

bool ServerStore::putCompParam(const QString &compId, const QString &symbol,
                               const QByteArray &record)
{
    return Statement(*this,
                     "INSERT OR REPLACE INTO compparams(compid, symbol, rec) VALUES(?, ?, ?)")
        .bind(compId)
        .bind(symbol)
        .bind(record)
        .run();
}

bool ServerStore::forEachCompParam(const std::function<void(const QByteArray &)> &fn) const
{
    Statement s(*this, "SELECT rec FROM compparams ORDER BY rowid");
    while (s.step())
        fn(s.blob(0));
    return s.ok();
}

bool ServerStore::putCustomer(const CustomerRow &row)
{
    return Statement(*this, "INSERT INTO customers(id, salt, hash, rec) VALUES(?, ?, ?, ?)")
        .bind(row.id)
        .bind(row.salt)
        .bind(row.hash)
        .bind(row.record)
        .run();
}

bool ServerStore::updateCustomerRecord(const QString &id, const QByteArray &record)
{
    return Statement(*this, "UPDATE customers SET rec = ? WHERE id = ?")
        .bind(record)
        .bind(id)
        .run();
}

bool ServerStore::setCustomerSecret(const QString &id, const QByteArray &salt,
                                    const QByteArray &hash)
{
    return Statement(*this, "UPDATE customers SET salt = ?, hash = ? WHERE id = ?")
        .bind(salt)
        .bind(hash)
        .bind(id)
        .run();
}

bool ServerStore::forEachCustomer(const std::function<void(const CustomerRow &)> &fn) const
{
    Statement s(*this, "SELECT id, salt, hash, rec FROM customers ORDER BY rowid");
    while (s.step())
        fn(CustomerRow{s.text(0), s.blob(1), s.blob(2), s.blob(3)});
    return s.ok();
}

qint64 ServerStore::append(Journal table, const QString &custId, double dt,
                           const QByteArray &record)
{
    const QByteArray sql =
        "INSERT INTO "_ba + journalName(table) + "(custid, dt, rec) VALUES(?, ?, ?)";
    if (!Statement(*this, sql).bind(custId).bind(dt).bind(record).run())
        return 0;
    return sqlite3_last_insert_rowid(m_db);
}

bool ServerStore::rewrite(Journal table, qint64 id, const QByteArray &record)
{
    const QByteArray sql = "UPDATE "_ba + journalName(table) + " SET rec = ? WHERE id = ?";
    return Statement(*this, sql).bind(record).bind(id).run();
}

bool ServerStore::forEachOf(Journal table, const QString &custId, double from, double to,
                            const std::function<void(qint64, const QByteArray &)> &fn) const
{
    const QByteArray sql = "SELECT id, rec FROM "_ba + journalName(table) +
                           " WHERE custid = ? AND dt >= ? AND dt <= ? ORDER BY id";
    Statement s(*this, sql);
    s.bind(custId).bind(from).bind(to);
    while (s.step())
        fn(s.integer(0), s.blob(1));
    return s.ok();
}

qint64 ServerStore::nextNumber(const QString &name)
{
    const qint64 next = value(name, 0) + 1;
    return setValue(name, next) ? next : 0;
}

qint64 ServerStore::value(const QString &name, qint64 defaultValue) const
{
    Statement s(*this, "SELECT value FROM meta WHERE name = ?");
    s.bind(name);
    return s.step() ? s.integer(0) : defaultValue;
}

bool ServerStore::setValue(const QString &name, qint64 value)
{
    return Statement(*this, "INSERT OR REPLACE INTO meta(name, value) VALUES(?, ?)")
        .bind(name)
        .bind(value)
        .run();
}
