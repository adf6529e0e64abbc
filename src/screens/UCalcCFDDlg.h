#pragma once

#include "screens/UBaseDlgEx.h"

class QDoubleSpinBox;
class QLineEdit;

// "贵金属计算器": dollars and yuan per ounce and per kilogram at a typed rate.
class TfrmCalcCFDDlg final : public TfrmBaseDlgEx
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(TfrmCalcCFDDlg)

public:
    explicit TfrmCalcCFDDlg(TAppDM &dm, QWidget *parent = nullptr);

    // Computes row 1..4 into its result box; a rate that is not a number leaves
    // the box as it was, marks the rate and is logged.
    void CalculateRow(int row);

private:
    QLineEdit *m_rate;
    QDoubleSpinBox *m_inputs[4];
    QDoubleSpinBox *m_results[4];
};
