#pragma once

#include "formula/Tbian.h"
#include "formula/gongsi.h"

#include <QStringList>
#include <gtest/gtest.h>
#include <memory>
#include <vector>

// An engine fed with series, its messages collected instead of shown.
class FormulaEngine
{
public:
    explicit FormulaEngine(TGS *parent = nullptr) : gs(std::make_unique<TGS>(parent))
    {
        gs->SetMessageSink([this](const QString &text) { messages.append(text); });
    }

    FormulaEngine &feed(const QString &name, const std::vector<double> &values)
    {
        gs->AddSeriesData(name, values.data(), int(values.size()));
        return *this;
    }

    // The values of a series after the last run; empty when there is none.
    std::vector<double> values(const QString &name) const
    {
        const Tbian *s = gs->FindSeries(name);
        if (!s)
            return {};
        return std::vector<double>(s->data(), s->data() + s->count());
    }

    // Compiles "R:=<expression>;" and returns R.
    std::vector<double> eval(const QString &expression)
    {
        const bool ok = gs->CompileText(QStringLiteral("R:=") + expression + QStringLiteral(";"));
        EXPECT_TRUE(ok) << expression.toStdString() << ": " << gs->ErrorText().toStdString();
        EXPECT_EQ(gs->StopLine(), -1)
            << expression.toStdString() << " stopped: " << gs->ErrorText().toStdString();
        return values(QStringLiteral("R"));
    }

    std::unique_ptr<TGS> gs;
    QStringList messages;
};

// Bars with open, high, low, close, date and time made from a fixed random source.
struct GeneratedBars
{
    std::vector<double> date, time, open, high, low, close, vol;
};
GeneratedBars generateBars(int count, unsigned startValue = 7);
void feedBars(FormulaEngine &engine, const GeneratedBars &bars);

// Element-wise comparison with a relative tolerance.
void expectSeriesNear(const std::vector<double> &actual, const std::vector<double> &expected,
                      double tolerance = 1e-9);
