#pragma once

#include "foundation/UCollectionEx.h"

#include <QString>

// A dealer company: the top company "root" or the customer's own.
class TCompanyItem final : public TCollectionDBItem
{
public:
    QString CompId;
    QString PCompID; // parent company
    QString Password;
    qint32 Grade = 0;
    QString CName;
    QString ShortName;
    QString HomePage;
    QString Email;
    QString Address;
    QString PostCode;
    QString Fax;
    QString Tel;
    QString Linker; // contact person
    QString Mobile;
    double Comm = 0;
    double Mnmt = 0;
    QString PCustIdPrefix;
    QString POrderIdPrefix;
    QString CustIdPrefix;
    QString OrderIdPrefix;
    QString QtyList; // the quantities the order dialogs offer, separated by ";"
    qint32 state = 0;
    qint32 Online = 0; // kept by the terminal across server updates
    double dtOpen = 0;
    double dtLogin = 0;
    double dtLogout = 0;
    QString IPLogin;

    const PropertyTable &properties() const override;

    // Decodes a company record from the server into this one, keeping Online.
    // A record that does not decode changes nothing.
    bool ReadFromServer(const char *buffer, qsizetype length);
};

class TCompanys final : public TCollectionOf<TCompanyItem, TCollectionDBEx>
{
public:
    // As the base, with the password column left empty.
    bool SaveToDataSet(MemTable &table) const override;
    static void CreateFields(MemTable &table);

protected:
    const char *className() const override { return "TCompanys"; }
};
