// The account line: the language table's HTML format read once into plain spans,
// values put into its slots, the alert colours, and no repaint without a change.
#include "screens/AccountLine.h"
#include "session/DisplayTexts.h"

#include <QApplication>
#include <QImage>
#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

namespace {

const QStringList Values = {u"8001"_s,   u"1,801.71"_s, u"1,892.90"_s,
                            u"-12.50"_s, u"631.70"_s,   u"150.09%"_s};

bool hasColour(const QImage &image, QRgb colour)
{
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            if ((image.pixel(x, y) & 0xFFFFFF) == (colour & 0xFFFFFF))
                return true;
    return false;
}

struct PaintCounter : QObject
{
    int paints = 0;
    bool eventFilter(QObject *, QEvent *event) override
    {
        paints += event->type() == QEvent::Paint;
        return false;
    }
};

} // namespace

TEST(AccountLineView, TheFormatsSpansHoldTheValuesAsPlainText)
{
    TAccountLine line;
    line.SetFormat(AccountLineFormat(nullptr));
    line.SetValues(Values, AccountAlert::None);
    EXPECT_EQ(line.text(), u"账户 8001    余额 1,801.71    净值 1,892.90    浮动盈亏 -12.50    "
                           u"可用预付款 631.70    风险率 150.09%"_s);
    EXPECT_EQ(line.accessibleName(), line.text());
    // Entities and tags of a translated format; a value is never read as markup.
    line.SetFormat(u"A <b>%s</b> &amp; B&nbsp;<B>%s</B>"_s);
    line.SetValues({u"<i>x</i>"_s, u"2"_s}, AccountAlert::None);
    EXPECT_EQ(line.text(), u"A <i>x</i> & B 2"_s);
    // A longer value asks for more room.
    const int narrow = line.sizeHint().width();
    line.SetValues({u"<i>x</i>"_s, u"2,000,000.00"_s}, AccountAlert::None);
    EXPECT_GT(line.sizeHint().width(), narrow);
}

TEST(AccountLineView, AmberAndRedNearForcedLiquidationRepaintedOnlyOnChange)
{
    TAccountLine line;
    line.SetFormat(AccountLineFormat(nullptr));
    line.resize(900, 24);
    line.show();
    const QRgb amber = qRgb(0xE0, 0x80, 0x00), red = qRgb(0xFF, 0x00, 0x00);
    struct Case
    {
        AccountAlert alert;
        bool amber, red;
    };
    for (const Case &c :
         {Case{AccountAlert::None, false, false}, Case{AccountAlert::Amber, true, false},
          Case{AccountAlert::Red, false, true}}) {
        line.SetValues(Values, c.alert);
        const QImage picture = line.grab().toImage();
        EXPECT_EQ(hasColour(picture, amber), c.amber) << int(c.alert);
        EXPECT_EQ(hasColour(picture, red), c.red) << int(c.alert);
    }
    QApplication::processEvents();
    PaintCounter counter;
    line.installEventFilter(&counter);
    line.SetValues(Values, AccountAlert::Red);
    QApplication::processEvents();
    EXPECT_EQ(counter.paints, 0);
    line.SetValues(Values, AccountAlert::Amber);
    QApplication::processEvents();
    EXPECT_EQ(counter.paints, 1);
}
