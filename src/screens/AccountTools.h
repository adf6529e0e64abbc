#pragma once

#include <QString>

// The decisions of the account tools, apart from their windows.

// What the password dialog found, in the order it checks.
enum class PasswordCheck
{
    Ok,
    WrongOld, // the old password's digest is not the one held since login
    Mismatch, // the new password is empty or differs from its confirmation
};

// Checks the three boxes of the password dialog against storedDigest (the
// digest held since login, compared without case); on Ok, newDigest is the
// digest of the trimmed new password, the one to send.
PasswordCheck CheckPasswordChange(const QString &storedDigest, const QString &oldText,
                                  const QString &newText, const QString &confirmText,
                                  QString &newDigest);

// The precious-metal calculator: grams per troy ounce as the trade uses it.
inline constexpr double GramsPerOunce = 31.103;

// Rounds to 3 decimals, halves to the even neighbour (decided on the decimal text,
// so 0.0125 is a half even though its double lies just below it).
double RoundHalfEven3(double value);
// The exchange rate typed by the user: a finite number not below 0.
bool ParseExchangeRate(const QString &text, double &rate);
// Row 1..4 of the calculator: dollars/oz -> yuan/oz, yuan/oz -> dollars/oz,
// dollars/oz -> yuan/kg, yuan/kg -> dollars/oz; rows 2 to 4 give 0 at rate 0.
// Rounded as above.
double CalcCFDRow(int row, double rate, double input);

// The fund page's address: every "%s" in pattern replaced literally by the
// upper-cased customer id, percent-encoded; nothing else in it is a format.
QString CustPayAddress(const QString &pattern, const QString &custId);
