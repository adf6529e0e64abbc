// The shipped indicator library: every definition compiles and runs, and MACD, KDJ
// and RSI agree with the textbook definitions worked out here without the engine.
#include "FormulaFixture.h"
#include "formula/TIndicators.h"

#include <algorithm>
#include <cmath>

using namespace Qt::StringLiterals;

namespace {

const QString LibraryFile = QStringLiteral(QVX_SOURCE_DIR "/resources/Chart.ind");
constexpr int BarCount = 800;
// From here on the engine's own start values have faded below 1e-10.
constexpr int CheckFrom = 600;

class ShippedLibrary : public testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(library.LoadFromFile(LibraryFile)) << library.errorString().toStdString();
        feedBars(engine, bars);
    }

    void run(const QString &name)
    {
        const TIndicator *indicator = library.FindIndicator(name);
        ASSERT_NE(indicator, nullptr) << name.toStdString();
        QString text;
        indicator->GetProgramText(text);
        EXPECT_TRUE(engine.gs->CompileText(text)) << engine.gs->ErrorText().toStdString();
    }

    TIndicators library;
    FormulaEngine engine;
    GeneratedBars bars = generateBars(BarCount);
};

// Y[0] = X[0], then Y = (w·X + (d - w)·Y) / d.
std::vector<double> smoothed(const std::vector<double> &x, double weight, double divisor)
{
    std::vector<double> y(x.size());
    for (size_t i = 0; i < x.size(); ++i)
        y[i] = i == 0 ? x[0] : (weight * x[i] + (divisor - weight) * y[i - 1]) / divisor;
    return y;
}

std::vector<double> textbookEma(const std::vector<double> &x, int n)
{
    return smoothed(x, 2, n + 1);
}

void expectTail(const std::vector<double> &actual, const std::vector<double> &expected)
{
    ASSERT_EQ(actual.size(), expected.size());
    for (size_t i = CheckFrom; i < actual.size(); ++i)
        EXPECT_NEAR(actual[i], expected[i], 1e-9 * std::max(1.0, std::fabs(expected[i])))
            << "at bar " << i;
}

TEST_F(ShippedLibrary, HoldsTheChartMenuIndicatorsWithParametersAndNotes)
{
    for (const QString &name : {u"BOLL"_s, u"DMI"_s, u"KDJ"_s, u"W&R"_s, u"BIAS"_s, u"MACD"_s,
                                u"CCI"_s, u"CR"_s, u"MA"_s, u"RSI"_s, u"ROC"_s, u"PSY"_s}) {
        const TIndicator *indicator = library.FindIndicator(name);
        ASSERT_NE(indicator, nullptr) << name.toStdString();
        EXPECT_FALSE(indicator->STitle.isEmpty()) << name.toStdString();
        EXPECT_FALSE(indicator->GroupName.isEmpty()) << name.toStdString();
        EXPECT_GT(indicator->Parameters.Count(), 0) << name.toStdString();
        EXPECT_TRUE(indicator->Remark.startsWith(u'*')) << name.toStdString();
        EXPECT_TRUE(indicator->SProgram.endsWith(u"\r\n"_s)) << name.toStdString();
    }
    EXPECT_TRUE(library.FindIndicator(u"ma"_s)->MainWin);
    EXPECT_FALSE(library.FindIndicator(u"macd"_s)->MainWin);
}

TEST_F(ShippedLibrary, EveryIndicatorRunsOverTheSameBars)
{
    for (qsizetype k = 0; k < library.Count(); ++k) {
        const TIndicator &indicator = *library.at(k);
        SCOPED_TRACE(indicator.SName.toStdString());
        run(indicator.SName);
        EXPECT_EQ(engine.gs->StopLine(), -1) << engine.gs->ErrorText().toStdString();
        EXPECT_TRUE(engine.messages.isEmpty()) << engine.messages.join(u'\n').toStdString();
        int lines = 0;
        for (const QString &item : engine.gs->OutputItems()) {
            if (!item.startsWith(u"syline="_s))
                continue;
            const QString name = item.mid(7, item.indexOf(u"::"_s) - 7);
            const std::vector<double> values = engine.values(name);
            ASSERT_EQ(values.size(), size_t(BarCount)) << name.toStdString();
            EXPECT_TRUE(std::all_of(values.begin(), values.end(), [](double v) {
                return std::isfinite(v);
            })) << name.toStdString();
            ++lines;
        }
        EXPECT_GT(lines, 0);
    }
}

TEST_F(ShippedLibrary, MacdMatchesTheTextbook)
{
    run(u"MACD"_s);
    const std::vector<double> fast = textbookEma(bars.close, 12),
                              slow = textbookEma(bars.close, 26);
    std::vector<double> dif(bars.close.size()), macd(bars.close.size());
    for (size_t i = 0; i < dif.size(); ++i)
        dif[i] = fast[i] - slow[i];
    const std::vector<double> dea = textbookEma(dif, 9);
    for (size_t i = 0; i < dif.size(); ++i)
        macd[i] = 2 * (dif[i] - dea[i]);
    expectTail(engine.values(u"dif"_s), dif);
    expectTail(engine.values(u"dea"_s), dea);
    expectTail(engine.values(u"macd"_s), macd);
    EXPECT_TRUE(engine.gs->OutputItems().contains(u"colorstick=macd,colorred,colorcyan"_s));
}

TEST_F(ShippedLibrary, KdjMatchesTheTextbook)
{
    run(u"KDJ"_s);
    const size_t n = bars.close.size();
    std::vector<double> rsv(n), j(n);
    for (size_t i = 0; i < n; ++i) {
        const size_t from = i >= 8 ? i - 8 : 0; // nine bars
        const double high = *std::max_element(bars.high.begin() + from, bars.high.begin() + i + 1);
        const double low = *std::min_element(bars.low.begin() + from, bars.low.begin() + i + 1);
        rsv[i] = (bars.close[i] - low) / (high - low) * 100;
    }
    const std::vector<double> k = smoothed(rsv, 1, 3), d = smoothed(k, 1, 3);
    for (size_t i = 0; i < n; ++i)
        j[i] = 3 * k[i] - 2 * d[i];
    expectTail(engine.values(u"k"_s), k);
    expectTail(engine.values(u"d"_s), d);
    expectTail(engine.values(u"j"_s), j);
}

TEST_F(ShippedLibrary, RsiMatchesTheTextbook)
{
    run(u"RSI"_s);
    const size_t n = bars.close.size();
    std::vector<double> up(n), move(n);
    for (size_t i = 0; i < n; ++i) {
        const double change = i == 0 ? 0 : bars.close[i] - bars.close[i - 1];
        up[i] = std::max(change, 0.0);
        move[i] = std::fabs(change);
    }
    for (auto [name, period] : {std::pair{u"rsi1"_s, 6}, {u"rsi2"_s, 12}, {u"rsi3"_s, 24}}) {
        const std::vector<double> gains = smoothed(up, 1, period), all = smoothed(move, 1, period);
        std::vector<double> rsi(n);
        for (size_t i = 0; i < n; ++i)
            rsi[i] = all[i] == 0 ? 0 : gains[i] / all[i] * 100;
        expectTail(engine.values(name), rsi);
    }
}

TEST_F(ShippedLibrary, ParametersChangeTheProgram)
{
    TIndicator *ma = library.FindIndicator(u"MA"_s);
    TIndParas::FindParameter(ma->Parameters, u"m1"_s)->Value = u"3"_s;
    run(u"MA"_s);
    const std::vector<double> ma1 = engine.values(u"ma1"_s);
    EXPECT_NEAR(ma1[100], (bars.close[98] + bars.close[99] + bars.close[100]) / 3, 1e-9);
}

} // namespace
