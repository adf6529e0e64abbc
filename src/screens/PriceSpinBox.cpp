#include "screens/PriceSpinBox.h"

#include "session/OrderDialogRules.h"

#include <QLineEdit>
#include <cmath>

TPriceSpinBox::TPriceSpinBox(QWidget *parent) : QDoubleSpinBox(parent)
{
    setRange(0, 1e9);
    setAccelerated(true);
    connect(this, &QDoubleSpinBox::valueChanged, this, [this] { SetInvalid(false); });
}

void TPriceSpinBox::SetDigits(int digits)
{
    const int d = qBound(0, digits, 10);
    setDecimals(d);
    setSingleStep(std::pow(10.0, -d));
}

void TPriceSpinBox::SetLimits(double lower, double upper)
{
    m_lower = lower;
    m_upper = upper;
}

void TPriceSpinBox::ApplyBound(const PriceBound &bound, bool arrowsStop)
{
    m_bound = bound.Price;
    if (!arrowsStop)
        return;
    if (bound.Comparison == PriceBound::GreaterEqual)
        SetLimits(bound.Price, 0);
    else
        SetLimits(0, bound.Price);
}

void TPriceSpinBox::SetInvalid(bool invalid)
{
    if (invalid == m_invalid)
        return;
    m_invalid = invalid;
    setProperty("invalid", invalid);
    QPalette p = palette();
    p.setColor(QPalette::Text, invalid ? QColor(Qt::red) : QPalette().color(QPalette::Text));
    setPalette(p);
    lineEdit()->setPalette(p);
}

void TPriceSpinBox::stepBy(int steps)
{
    if (m_bound != 0) {
        setValue(OrderRules::SpinTarget(value(), steps, singleStep(), m_bound, m_lower, m_upper,
                                        decimals()));
        return;
    }
    double next = value() + steps * singleStep();
    if (m_lower != 0 && next < m_lower)
        next = m_lower;
    if (m_upper != 0 && next > m_upper)
        next = m_upper;
    setValue(next);
}

TPriceSpinBox *NamedPriceBox(const QString &name, const QString &accessibleName)
{
    auto *box = new TPriceSpinBox;
    box->setObjectName(name);
    box->setAccessibleName(accessibleName);
    return box;
}
