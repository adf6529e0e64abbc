#pragma once

#include "FormulaFixture.h"

#include <QString>
#include <vector>

// One call of a function over a family's bars: the values it must give, or the
// error text with which it must stop the run.
struct FunctionCase
{
    const char *name;
    QString expression;
    std::vector<double> expected; // empty: the run stops
    QString error = {};
};

// Runs "R:=<expression>;" and checks the outcome.
inline void checkFunctionCase(FormulaEngine &engine, const FunctionCase &c)
{
    ASSERT_TRUE(engine.gs->CompileText(QStringLiteral("R:=") + c.expression + u';'))
        << engine.gs->ErrorText().toStdString();
    if (c.expected.empty()) {
        EXPECT_EQ(engine.gs->StopLine(), engine.gs->TranslatedProgram().size() - 1);
        EXPECT_EQ(engine.gs->ErrorText(), c.error);
        return;
    }
    EXPECT_EQ(engine.gs->StopLine(), -1) << engine.gs->ErrorText().toStdString();
    expectSeriesNear(engine.values(QStringLiteral("r")), c.expected, 1e-12);
}

inline std::string functionCaseName(const testing::TestParamInfo<FunctionCase> &info)
{
    return info.param.name;
}
