// The main window's texts and the login dialog's starting state.
#include "foundation/UClientConfig.h"
#include "launcher/USoftDistribution.h"
#include "model/UCustomers.h"
#include "model/UMails.h"
#include "model/USYSResources.h"
#include "session/DisplayTexts.h"
#include "session/LoginChoices.h"

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

TEST(AccountLine, AmberBelowTheForcedSaleLevelPlusFiftyRedBelowPlusTwenty)
{
    struct Case
    {
        double risk;
        int forceSell;
        AccountAlert alert;
    };
    using enum AccountAlert;
    const Case cases[] = {
        {90.00, 70, Amber},                     // exactly the level + 20
        {89.99, 70, Red},    {0.00, 70, None},  // no margin used
        {119.99, 70, Amber}, {120.0, 70, None}, // the level + 50
        {150.0, 70, None},   {19.99, 0, Red},
        {-5.0, 70, Red}, // a negative equity is the most urgent case
    };
    for (const Case &c : cases)
        EXPECT_EQ(AccountLineAlert(c.risk, c.forceSell), c.alert) << c.risk;
}

TEST(AccountLine, ValuesArePlainMoneyTexts)
{
    TCustomerItem c;
    c.CustId = u"<b>8001</b>"_s; // plain text: shown as it stands, never as markup
    c.Balance = 1234567.891;
    c.Equity = 900;
    c.usedMrg = 1000; // risk 90 %
    c.MTMpl = -12.5;
    c.usblMrg = 0;
    EXPECT_EQ(AccountLineValues(c), QStringList({u"<b>8001</b>"_s, u"1,234,567.89"_s, u"900.00"_s,
                                                 u"-12.50"_s, u"0.00"_s, u"90.00%"_s}));
    // The built-in format keeps its four spaces in HTML and its six slots.
    EXPECT_TRUE(AccountLineFormat(nullptr).contains(u"&nbsp;&nbsp;&nbsp;&nbsp;余额"_s));
    EXPECT_EQ(AccountLineFormat(nullptr).count(u"%s"_s), 6);
}

TEST(DisplayTexts, PlaceholdersAreFilledOnce)
{
    EXPECT_EQ(FillPlaceholders(u"%s and %s"_s, {u"%s"_s, u"x"_s}), u"%s and x"_s);
    EXPECT_EQ(FillPlaceholders(u"%s %d %s"_s, {u"a"_s}), u"a %d "_s);
    EXPECT_EQ(FillPlaceholders(u"100%"_s, {u"a"_s}), u"100%"_s);
}

TEST(DisplayTexts, CaptionAndMailAlert)
{
    EXPECT_EQ(MainCaption(u"Quorvix"_s, u"模拟账户"_s, u"Demo"_s), u"Quorvix (模拟账户) Demo"_s);
    TMailItem mail;
    mail.subject = u"<img src=x>Rates %s"_s;
    mail.dt = 46000.5;
    EXPECT_EQ(
        MailAlertText(u"<P><b>System Message</b><BR><br>%s<br><BR><b>Time:</b>%s"_s, mail),
        u"<P><b>System Message</b><BR><br>&lt;img src=x&gt;Rates %s<br><BR><b>Time:</b>2025-12-09 12:00:00"_s);
}

TEST(DisplayTexts, BrandInTheTablesLanguage)
{
    TSYSResources resources;
    resources.FileName = u"/opt/qvx/Traditional.lng"_s;
    EXPECT_EQ(BrandName(resources, u"Quorvix 贵金属交易终端"_s), u"Quorvix 貴金屬交易終端"_s);
    resources.FileName = u"/opt/qvx/Simplified.lng"_s;
    EXPECT_EQ(BrandName(resources, u"Quorvix 贵金属交易终端"_s), u"Quorvix 贵金属交易终端"_s);
}

TEST(LoginChoices, StartingState)
{
    TClientConfig config;
    TSoftDistribution d;
    d.TradeHostName = u"模拟服务器"_s;
    d.TradeHostName3 = u"三号"_s; // the empty second name is skipped
    config.LanguageName = u"Klingon"_s;
    config.LastServer = 2;
    config.UserList = {u"8001"_s, u"8002"_s};
    config.LastUser = u"8003"_s;
    LoginChoices c = LoginChoices::From(config, d);
    EXPECT_EQ(c.languageIndex, 1); // falls back to 简体中文
    EXPECT_EQ(c.servers, (QStringList{u"自动选择"_s, u"模拟服务器"_s, u"三号"_s}));
    EXPECT_EQ(c.serverIndex, 2);
    EXPECT_EQ(c.user, QString()); // not in the list

    config.LanguageName = u"English"_s;
    config.LastServer = 3; // beyond the list: ignored
    config.LastUser = u"8002"_s;
    c = LoginChoices::From(config, d);
    EXPECT_EQ(c.languageIndex, 0);
    EXPECT_EQ(c.serverIndex, 0);
    EXPECT_EQ(c.user, u"8002"_s);
    EXPECT_EQ(LoginChoices::LanguageWord(0), u"English"_s);
    EXPECT_EQ(LoginChoices::LanguageWord(1), u"Simplified"_s);
    EXPECT_EQ(LoginChoices::LanguageWord(2), u"Traditional"_s);
}
