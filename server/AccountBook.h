#pragma once

#include "model/UCompanys.h"
#include "model/UCustomers.h"
#include "model/UProducts.h"
#include "model/USYSParams.h"

#include <QHash>

class ServerStore;
class TCustBills;
class TMailItem;

// Accounts, companies and parameters of the server, kept in memory and written
// through to the store. Passwords are kept only as a salted PBKDF2 hash of the
// digest the terminal sends; customer records never hold the digest.
class AccountBook final
{
public:
    static constexpr const char *RootCompany = "root";
    static constexpr const char *PracticeCompany = "D01";
    static constexpr double PracticeDeposit = 100000;

    AccountBook(ServerStore &store, const TProducts &products);

    // Reads everything from the store; an empty store gets the defaults first.
    bool load(QString &error);
    void setBillLists(TCustBills *positions, TCustBills *pending);

    TSYSParams &sysParams() { return m_sysParams; }
    TCompanys &companies() { return m_companies; }
    TCompParams &compParams() { return m_compParams; }
    TCustomers &customers() { return m_customers; }
    TCompanyItem *company(const QString &compId) const;
    TCustomerItem *customer(const QString &custId) const;
    int serverZone() const { return m_sysParams.ParamInt(QStringLiteral("ServerTimeZone"), -5); }
    double serverNow() const;

    // What checking a login needs: the error the account alone gives (0: none),
    // else the stored salt and hash to check the digest against.
    struct LoginCheck
    {
        quint16 error = 0;
        QByteArray salt;
        QByteArray hash;
        // Whether digest is the password's; takes the time of the hash, so it
        // runs off the event loop. Safe in any thread.
        bool matches(const QString &digest) const;
    };
    LoginCheck loginCheck(const QString &custId) const;
    // Registers a practice account from the terminal's record; the id is made
    // here and the password is the id. Fills request with the stored record.
    quint16 registerPractice(TCustomerItem &request);
    // Creates a practice account with a given id (the demo account); password = id.
    bool createPractice(const QString &custId, const QString &name, QString &error);
    bool changePassword(const QString &custId, const QString &digest);
    // Books a fund movement and moves the balance; amount may be negative.
    bool book(TCustomerItem &customer, const QString &fundType, double amount,
              const QString &billId, const QString &description);
    bool saveCustomer(const TCustomerItem &customer);
    struct StoredMail
    {
        QString custId;
        QByteArray record;
    };
    // Stores a mail for custId ("*": every customer); empty when custId is unknown.
    QList<StoredMail> mail(const QString &custId, const QString &subject, const QString &content);

private:
    struct Secret
    {
        QByteArray salt;
        QByteArray hash;
    };
    bool createDefaults();
    bool addCustomer(TCustomerItem &customer, const QString &digest);
    static QByteArray hashDigest(const QString &digest, const QByteArray &salt);

    ServerStore &m_store;
    const TProducts &m_products;
    TSYSParams m_sysParams;
    TCompanys m_companies;
    TCompParams m_compParams;
    TCustomers m_customers;
    QHash<QString, Secret> m_secrets; // key: the lower-case id
    // The customers by lower-case id: the stop-out check looks up every customer
    // holding a quoted symbol.
    QHash<QString, TCustomerItem *> m_byId;
    TCustBills *m_positions = nullptr;
    TCustBills *m_pending = nullptr;
};
