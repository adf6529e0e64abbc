#pragma once

#include <QString>
#include <QStringList>

class TCustomerItem;
class TSYSResources;
class TSoftDistribution;
class TMailItem;

// The texts the main window shows, built outside any widget so that tables of
// cases can check them.

// format with each "%s" replaced by the next value, in one pass: a value that
// itself holds "%s" stays as it is.
QString FillPlaceholders(const QString &format, const QStringList &values);

// The account line's format from the language table: HTML (bold values, entities)
// with six "%s", read once by the line's view.
QString AccountLineFormat(TSYSResources *resources);
// How near forced liquidation the account is: red when the risk ratio is not 0 and
// below forceSellLevel + 20, amber below forceSellLevel + 50, else none.
enum class AccountAlert
{
    None,
    Amber,
    Red
};
AccountAlert AccountLineAlert(double riskRatio, int forceSellLevel);
// The account line's values, as plain text: id, balance, equity, floating profit,
// usable margin and the risk ratio with "%".
QStringList AccountLineValues(const TCustomerItem &customer);

// The brand (the descriptor's SoftName) in the table's language: converted in a
// Traditional terminal, as the descriptor holds it otherwise.
QString BrandName(const TSYSResources &resources, const QString &softName);

// "<SoftName> (<practice or live text>) <FirstName>".
QString MainCaption(const QString &softName, const QString &accountTypeText,
                    const QString &firstName);

// One entry of the mail alert in format ("%s" the subject, escaped, then the time).
QString MailAlertText(const QString &format, const TMailItem &mail);
