#pragma once

#include <QDoubleSpinBox>

struct PriceBound;

// The order dialogs' price and offset box. Typed values are never changed behind
// the trader's back: the limits bind the arrows only, and a value that breaks its
// rule is refused at submission (the box turns red). A box with a bound jumps to
// it when an arrow leaves or reaches 0 or one step.
class TPriceSpinBox final : public QDoubleSpinBox
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(TPriceSpinBox)

public:
    explicit TPriceSpinBox(QWidget *parent = nullptr);

    // Decimals and a step of one unit of the last decimal.
    void SetDigits(int digits);
    // The arrows' limits (0 = none on that side).
    void SetLimits(double lower, double upper);
    double Lower() const { return m_lower; }
    // The bound the arrows jump to (0 = no jump).
    double Bound() const { return m_bound; }
    // The bound of a rule; with arrowsStop the arrows also stop at it.
    void ApplyBound(const PriceBound &bound, bool arrowsStop);
    // Red text while the value is refused.
    void SetInvalid(bool invalid);
    bool IsInvalid() const { return m_invalid; }

    void stepBy(int steps) override;

private:
    double m_lower = 0;
    double m_upper = 0;
    double m_bound = 0;
    bool m_invalid = false;
};

// A price box with its name and accessible name.
TPriceSpinBox *NamedPriceBox(const QString &name, const QString &accessibleName);
