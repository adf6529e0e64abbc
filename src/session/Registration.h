#pragma once

#include <QString>

class TAppDM;

// Opening a practice account: the registration fields, their rules and the request.
struct RegistrationFields
{
    QString name, idCard, area, address, tel, mobile, email;
};

// The first field that breaks its rule, in the order they are checked ("name",
// "area", "idcard", "email", "address", "tel", "mobile"); empty when all keep them.
QString FirstInvalidRegistrationField(const RegistrationFields &fields);

// Connects to the practice server and asks for a new account; on success newId is
// the account's id (a new practice account's password is its id) and text the
// success message, else text says why.
bool RegisterPracticeAccount(TAppDM &dm, const RegistrationFields &fields, QString &newId,
                             QString &text);
