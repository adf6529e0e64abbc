#include "screens/UCalcCFDDlg.h"

#include "foundation/USysDebugLog.h"
#include "model/USYSResources.h"
#include "screens/AccountTools.h"
#include "session/UAppDM.h"

#include <QDoubleSpinBox>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

namespace {

struct RowSpec
{
    const char16_t *input, *inputUnit, *button, *result, *resultUnit;
};

// The units by their language-table key.
constexpr RowSpec Rows[] = {
    {u"AdvSpinEdit1", u"UnitUsdOz", u"btnSubmit2", u"AdvSpinEdit2", u"UnitCnyOz"},
    {u"AdvSpinEdit3", u"UnitCnyOz", u"Button1", u"AdvSpinEdit4", u"UnitUsdOz"},
    {u"AdvSpinEdit5", u"UnitUsdOz", u"Button3", u"AdvSpinEdit7", u"UnitCnyKg"},
    {u"AdvSpinEdit6", u"UnitCnyKg", u"Button4", u"AdvSpinEdit8", u"UnitUsdOz"},
};

QString unitText(TSYSResources &resources, const char16_t *key)
{
    const QString k = QString::fromUtf16(key);
    const QString fallback = k == u"UnitUsdOz"_s   ? u"美元/盎司"_s
                             : k == u"UnitCnyOz"_s ? u"人民币/盎司"_s
                                                   : u"人民币/千克"_s;
    return resources.GetText(u"TfrmCalcCFDDlg"_s, k, fallback);
}

QDoubleSpinBox *spinBox(const char16_t *name, const QString &unit, bool readOnly)
{
    auto *box = new QDoubleSpinBox;
    box->setObjectName(QString::fromUtf16(name));
    box->setDecimals(3);
    box->setSingleStep(0.01);
    box->setRange(0, 1e12);
    box->setReadOnly(readOnly);
    box->setButtonSymbols(readOnly ? QAbstractSpinBox::NoButtons : QAbstractSpinBox::UpDownArrows);
    box->setAccessibleName(unit);
    box->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    return box;
}

QLabel *unitLabel(const QString &unit)
{
    auto *label = new QLabel(unit);
    label->setProperty("tag", 99); // units are not translated per box
    return label;
}

} // namespace

TfrmCalcCFDDlg::TfrmCalcCFDDlg(TAppDM &dm, QWidget *parent)
    : TfrmBaseDlgEx(dm, u"TfrmCalcCFDDlg"_s, parent), m_rate(new QLineEdit(u"6.17"_s))
{
    setWindowTitle(u"贵金属计算器"_s);
    auto *rateLabel = new QLabel(u"人民币汇率"_s);
    rateLabel->setObjectName(u"lblRate"_s);
    m_rate->setObjectName(u"Edit1"_s);
    m_rate->setAccessibleName(u"人民币汇率"_s);
    rateLabel->setBuddy(m_rate);
    auto *grid = new QGridLayout;
    grid->addWidget(rateLabel, 0, 0);
    grid->addWidget(m_rate, 0, 1);
    for (int i = 0; i < 4; ++i) {
        const RowSpec &line = Rows[i];
        const QString inputUnit = unitText(*dm.Resources, line.inputUnit);
        const QString resultUnit = unitText(*dm.Resources, line.resultUnit);
        m_inputs[i] = spinBox(line.input, inputUnit, false);
        m_results[i] = spinBox(line.result, resultUnit, true);
        auto *button = new QPushButton(u"计算 >>"_s);
        button->setObjectName(QString::fromUtf16(line.button));
        button->setAutoDefault(false);
        connect(button, &QPushButton::clicked, this, [this, i] { CalculateRow(i + 1); });
        grid->addWidget(m_inputs[i], i + 1, 0);
        grid->addWidget(unitLabel(inputUnit), i + 1, 1);
        grid->addWidget(button, i + 1, 2);
        grid->addWidget(m_results[i], i + 1, 3);
        grid->addWidget(unitLabel(resultUnit), i + 1, 4);
    }
    auto *exit = new QPushButton(u"退出"_s);
    exit->setObjectName(u"btnExit"_s);
    exit->setDefault(true);
    connect(exit, &QPushButton::clicked, this, &QDialog::reject);
    auto *layout = new QVBoxLayout(this);
    layout->addLayout(grid);
    layout->addWidget(exit, 0, Qt::AlignRight);
    resize(458, 239);
    FinishCreate();
}

void TfrmCalcCFDDlg::CalculateRow(int row)
{
    double rate = 0;
    if (!ParseExchangeRate(m_rate->text(), rate)) {
        m_rate->setStyleSheet(u"color: red;"_s);
        DebugLogFmt("Calculator: the rate \"%s\" is not a number", m_rate->text());
        return;
    }
    m_rate->setStyleSheet(QString());
    m_results[row - 1]->setValue(CalcCFDRow(row, rate, m_inputs[row - 1]->value()));
}
