#pragma once

#include "foundation/UCollectionEx.h"
#include "model/ListChange.h"

#include <QString>

class TCustBills;

// The logged-in trading account, with the account figures derived from its open
// positions. A record from the server is announced (Notifier()'s listChanged)
// once applied; the figures a quote moves are told by the data module's
// accountChanged.
class TCustomerItem final : public TCollectionDBItem
{
public:
    qint32 iCustId = 0;
    QString CustId;
    QString password; // PasswordDigest form only
    qint32 itype = 0; // 0 practice, 1 live
    QString CompId;
    QString Sale;
    QString FirstName;
    QString LastName;
    QString IDCard;
    QString BankName;
    QString BankCode;
    QString Tel;
    QString Fax;
    QString Email;
    QString Mobile;
    QString Area;
    QString Address;
    qint32 State = 0;
    qint32 bOnline = 0; // kept by the terminal across server updates
    double CommScale = 0;
    double MnmtScale = 0;
    double dtOpen = 0;
    double dtLogin = 0;
    double dtLogout = 0;
    QString IPLogin;
    QString Currency;
    qint32 UnitSize = 0;
    qint32 Leverage = 0;
    qint32 DefaultQty = 0;
    double Balance = 0;
    double Equity = 0;
    qint32 Qty = 0;
    qint32 Amount = 0;
    double usedMrg = 0;
    double usedMrgScale = 0;
    double usblMrg = 0;
    double usblMrgScale = 0;
    double MC = 0;
    double MinMC = 0;
    double Comm = 0;
    double Mnmt = 0;
    double Prms = 0;
    double MTMpl = 0;
    double Netpl = 0;
    qint32 OpenTrades = 0;

    // Not published: set by every computation of the account figures.
    bool Changed = false;

    const PropertyTable &properties() const override;

    // The bill lists the figures come from (not owned).
    void SetBillLists(TCustBills *positions, TCustBills *pendingOrders);
    TCustBills *Positions() const { return m_positions; }
    TCustBills *PendingOrders() const { return m_pending; }

    // Recomputes the account figures from the customer's open positions; nothing
    // happens until both bill lists are set.
    void Recalc();
    // Recomputes when either bill list changed with the last quote; true when it did.
    bool RecalcIfChanged();
    // Equity / usedMrg x 100 at 2 decimals; 0 without margin in use.
    double RiskRatio() const;
    double UnitLots() const { return UnitSize / 100000.0; }

    // Decodes a customer record from the server into this one, keeping bOnline, and
    // the password digest when the record carries none.
    // A record that does not decode changes nothing.
    bool ReadFromServer(const char *buffer, qsizetype length);
    // ReadFromServer, the figures recomputed, then announced; false changes nothing.
    bool ApplyServerRecord(const char *buffer, qsizetype length);
    TListNotifier *Notifier() const { return m_notifier.get(); }

private:
    TCustBills *m_positions = nullptr;
    TCustBills *m_pending = nullptr;
    TRecordNotifier m_notifier;
};

class TCustomers final : public TCollectionOf<TCustomerItem, TCollectionDBEx>
{
public:
    // As the base, with the password column left empty.
    bool SaveToDataSet(MemTable &table) const override;
    static void CreateFields(MemTable &table);

protected:
    const char *className() const override { return "TCustomers"; }
};
