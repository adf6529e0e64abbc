#include "screens/AccountTools.h"

#include "foundation/ToolsMisc.h"

#include <QUrl>
#include <cmath>

using namespace Qt::StringLiterals;

PasswordCheck CheckPasswordChange(const QString &storedDigest, const QString &oldText,
                                  const QString &newText, const QString &confirmText,
                                  QString &newDigest)
{
    if (PasswordDigest(oldText).compare(storedDigest, Qt::CaseInsensitive) != 0)
        return PasswordCheck::WrongOld;
    const QString fresh = newText.trimmed();
    if (fresh.isEmpty() || fresh != confirmText.trimmed())
        return PasswordCheck::Mismatch;
    newDigest = PasswordDigest(fresh);
    return PasswordCheck::Ok;
}

double RoundHalfEven3(double value)
{
    if (!std::isfinite(value))
        return 0;
    // The shortest decimal text of the double is what the user typed or saw; the
    // rounding decides on its digits, not on the binary neighbour.
    const QString text = QString::number(std::fabs(value) * 1000, 'f', 6);
    const qsizetype dot = text.indexOf(u'.');
    double whole = text.left(dot).toDouble();
    const QString fraction = text.mid(dot + 1);
    const int first = fraction.at(0).digitValue();
    const bool restZero = fraction.mid(1).count(u'0') == fraction.size() - 1;
    if (first > 5 || (first == 5 && !restZero) ||
        (first == 5 && restZero && std::fmod(whole, 2) != 0))
        whole += 1;
    const double rounded = whole / 1000;
    return value < 0 ? -rounded : rounded;
}

bool ParseExchangeRate(const QString &text, double &rate)
{
    bool ok = false;
    const double value = text.trimmed().toDouble(&ok);
    if (!ok || !std::isfinite(value) || value < 0)
        return false;
    rate = value;
    return true;
}

double CalcCFDRow(int row, double rate, double input)
{
    double result = 0;
    switch (row) {
    case 1:
        result = rate * input;
        break;
    case 2:
        result = rate == 0 ? 0 : input / rate;
        break;
    case 3:
        result = rate == 0 ? 0 : rate * input * 1000 / GramsPerOunce;
        break;
    case 4:
        result = rate == 0 ? 0 : input * GramsPerOunce / rate / 1000;
        break;
    default:
        break;
    }
    return RoundHalfEven3(result);
}

QString CustPayAddress(const QString &pattern, const QString &custId)
{
    QString address = pattern;
    return address.replace(u"%s"_s, QString::fromLatin1(QUrl::toPercentEncoding(custId.toUpper())));
}
