#include "model/FormTranslation.h"
#include "model/LangSource.h"
#include "model/USYSResources.h"

#include <QFile>
#include <QRegularExpression>
#include <QSaveFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

namespace {

class TResItems final : public TCollectionOf<TResItem, TCollectionEx>
{
};

QString resId(const TSYSResources &r, qsizetype i)
{
    return r.at(i)->ResID;
}

bool writeFile(const QString &name, const QByteArray &bytes)
{
    QFile file(name);
    return file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size();
}

QList<LangEntry> readSource(const QString &name)
{
    QFile file(name);
    QList<LangEntry> entries;
    if (file.open(QIODevice::ReadOnly))
        ParseLangSource(QString::fromUtf8(file.readAll()), entries);
    return entries;
}

QStringList placeholders(const QString &text)
{
    QStringList out;
    for (const auto &m : QRegularExpression(u"%[sd]"_s).globalMatch(text))
        out << m.captured();
    return out;
}

} // namespace

TEST(LangSource, ParsesEscapesAndRejectsBrokenLines)
{
    QList<LangEntry> entries;
    ASSERT_TRUE(ParseLangSource(
        u"# comment\n\n|Sell|卖出\r\nTfrmLogin | btnOK |a|b\\n\\t\\\\x\\q\n"_s, entries));
    ASSERT_EQ(entries.size(), 2);
    EXPECT_EQ(entries[0], (LangEntry{QString(), u"Sell"_s, u"卖出"_s}));
    EXPECT_EQ(entries[1], (LangEntry{u"TfrmLogin"_s, u"btnOK"_s, u"a|b\n\t\\x\\q"_s}));
    EXPECT_EQ(FormatLangSource({entries[1]}), u"TfrmLogin|btnOK|a|b\\n\\t\\\\x\\\\q\n"_s);
    // A carriage return in a text, even its last character, survives the source form.
    const QList<LangEntry> withCr = {{u"C"_s, u"R"_s, u"line\r\nnext\r"_s}};
    QList<LangEntry> back;
    ASSERT_TRUE(ParseLangSource(FormatLangSource(withCr), back));
    EXPECT_EQ(back, withCr);

    QString error;
    EXPECT_FALSE(ParseLangSource(u"|ok|x\nno separators\n"_s, entries, &error));
    EXPECT_EQ(error, u"line 2: expected \"class id|resource id|text\""_s);
    EXPECT_FALSE(ParseLangSource(u"cls||text\n"_s, entries, &error));
}

TEST(Resources, BuiltInTextsInTheirOrder)
{
    const TSYSResources r;
    const QStringList named{u"PRACTICE"_s,
                            u"LIVE"_s,
                            u"Bid"_s,
                            u"Ask"_s,
                            u"Sell"_s,
                            u"Buy"_s,
                            u"SellES"_s,
                            u"SellEL"_s,
                            u"BuyES"_s,
                            u"BuyEL"_s,
                            u"MarketBill"_s,
                            u"PendingBill"_s,
                            u"MarketClose"_s,
                            u"StopLimit"_s,
                            u"Low"_s,
                            u"High"_s,
                            u"Open"_s,
                            u"Close"_s,
                            u"Date"_s,
                            u"SymbolCloseAll"_s,
                            u"ConfirmSymbolCloseAll2"_s,
                            u"ChangePasswordSucc"_s,
                            u"ResSigoffSysConfirmMessage"_s,
                            u"AccountSimpleInfoShow"_s,
                            u"Pricepanel"_s,
                            u"MarketCharting"_s,
                            u"AccInfo"_s,
                            u"RegistCustFailed"_s,
                            u"RegistCustSuccess"_s,
                            u"AlertMailSubject"_s,
                            u"AlertMailBody"_s,
                            u"AlertAbove"_s,
                            u"AlertBelow"_s};
    QStringList numbered;
    const auto range = [&](int from, int to) {
        for (int n = from; n <= to; ++n)
            numbered << QString::number(n);
    };
    range(10001, 10004), range(20002, 20007), range(20100, 20104), range(30000, 30014);
    numbered << u"30030"_s << u"30051"_s << u"40000"_s << u"40001"_s << u"30015"_s << u"50001"_s
             << u"50002"_s;
    range(60001, 60009), range(61001, 61005);
    const QStringList expected = named + numbered;
    ASSERT_EQ(r.Count(), expected.size());
    for (qsizetype i = 0; i < r.Count(); ++i) {
        EXPECT_EQ(resId(r, i), expected[i]);
        EXPECT_TRUE(r.at(i)->ClassId.isEmpty());
    }
    EXPECT_EQ(r.at(4)->Resource, u"卖出"_s);
    EXPECT_EQ(r.FindText(QString(), u"10002"_s)->Resource, u"网络连接无效或操作超时"_s);
    EXPECT_EQ(r.FindText(QString(), u"60005"_s)->Resource, u"60005"_s);
    EXPECT_EQ(r.FindText(QString(), u"AccountSimpleInfoShow"_s)->Resource,
              u"账户 <B>%s</B>  余额 <B>%s</B> 净值 <B>%s</B> 浮动盈亏 <B>%s</B> 可用保证金 "
              u"<B>%s</B> 风险率 <B>%s</B>"_s);
}

TEST(Resources, MissingTextsAreAddedWithTheirFirstDefault)
{
    TSYSResources r;
    const qsizetype before = r.Count();
    EXPECT_EQ(r.GetText(u"TfrmLogin"_s, u"btnOK"_s, u"登录"_s), u"登录"_s);
    EXPECT_EQ(r.GetText(u"tfrmlogin"_s, u"BTNOK"_s, u"Other"_s), u"登录"_s);
    EXPECT_EQ(r.Count(), before + 1);
    EXPECT_EQ(r.GetTextById(QString(), 20005, u"x"_s), u"密码错误,登录失败"_s);
    EXPECT_EQ(r.GetTextById(QString(), 99999, u"新"_s), u"新"_s);

    r.AddText(QString(), u"sell"_s, false, u"Sell"_s);
    EXPECT_EQ(r.GetText(QString(), u"Sell"_s, QString()), u"卖出"_s);
    r.AddText(QString(), u"sell"_s, true, u"Sell"_s);
    EXPECT_EQ(r.GetText(QString(), u"Sell"_s, QString()), u"Sell"_s);
    r.AddText(u"X"_s, u"Y"_s, false, u"z"_s);
    EXPECT_EQ(r.Count(), before + 3);
}

TEST(Resources, LanguageCodeByFileName)
{
    const struct
    {
        QString file;
        int code;
    } cases[] = {
        {u"/opt/qvx/Simplified.lng"_s, TSYSResources::Simplified},
        {u"/opt/qvx/English.lng"_s, TSYSResources::English},
        {u"/opt/qvx/Traditional.lng"_s, TSYSResources::Traditional},
        {u"/home/English/Traditional.lng"_s, TSYSResources::Traditional},
        {QString(), TSYSResources::Traditional},
    };
    for (const auto &c : cases) {
        TSYSResources r;
        r.FileName = c.file;
        EXPECT_EQ(r.LanguageCode(), c.code) << c.file.toStdString();
    }
}

TEST(Resources, LoadMergesTheFileOverBuiltInsAndSorts)
{
    QTemporaryDir dir;
    TResItems file;
    const struct
    {
        const char *cls, *res;
        QString text;
    } rows[] = {{"TfrmMain", "b", u"B"_s},
                {"", "Sell", u"Sell"_s},
                {"TfrmMain", "B", u"upper"_s},
                {"", "ask", u"Ask (file)"_s},
                {"TfrmMain", "Caption", u"Main"_s}};
    for (const auto &row : rows) {
        TResItem *item = file.Add();
        item->ClassId = QString::fromLatin1(row.cls);
        item->ResID = QString::fromLatin1(row.res);
        item->Resource = row.text;
    }
    file.FileName = LanguageFileName(dir.path(), u"English"_s);
    ASSERT_TRUE(file.SaveToFile());

    TSYSResources r;
    r.FileName = file.FileName;
    ASSERT_TRUE(r.LoadFromFile());
    EXPECT_EQ(r.LanguageCode(), TSYSResources::English);
    EXPECT_EQ(r.GetText(QString(), u"Sell"_s, QString()), u"Sell"_s); // the file wins
    EXPECT_EQ(r.GetText(QString(), u"Ask"_s, QString()), u"Ask (file)"_s);
    EXPECT_EQ(r.GetText(QString(), u"Buy"_s, QString()), u"买入"_s); // built-in came back
    EXPECT_EQ(r.Count(), TSYSResources().Count() + 3);
    for (qsizetype i = 1; i < r.Count(); ++i) {
        const TResItem &a = *r.at(i - 1);
        const TResItem &b = *r.at(i);
        const int byClass = a.ClassId.compare(b.ClassId, Qt::CaseSensitive);
        ASSERT_TRUE(byClass < 0 || (byClass == 0 && a.ResID.compare(b.ResID) <= 0))
            << i << ": " << b.ResID.toStdString();
    }
    // Ordinal with case: "ask" after every capitalised id, "B" before "Caption" before "b".
    const qsizetype main = r.Count() - 3;
    EXPECT_EQ(resId(r, main), u"B"_s);
    EXPECT_EQ(resId(r, main + 1), u"Caption"_s);
    EXPECT_EQ(resId(r, main + 2), u"b"_s);
    EXPECT_EQ(resId(r, main - 1), u"ask"_s);
}

TEST(Resources, CutFileKeepsTheCompleteRecordsAndTheBuiltIns)
{
    QTemporaryDir dir;
    TResItems file;
    for (const char *id : {"Sell", "Buy"}) {
        TResItem *item = file.Add();
        item->ResID = QString::fromLatin1(id);
        item->Resource = u"English "_s + item->ResID;
    }
    const QByteArray bytes = file.encoded();
    const QString name = dir.filePath(u"English.lng"_s);
    ASSERT_TRUE(writeFile(name, bytes.chopped(2)));

    TSYSResources r;
    r.FileName = name;
    EXPECT_FALSE(r.LoadFromFile());
    EXPECT_EQ(r.GetText(QString(), u"Sell"_s, QString()), u"English Sell"_s);
    EXPECT_EQ(r.GetText(QString(), u"Buy"_s, QString()), u"买入"_s);
    EXPECT_EQ(r.Count(), TSYSResources().Count());

    r.FileName = dir.filePath(u"missing.lng"_s);
    EXPECT_TRUE(r.LoadFromFile());
    EXPECT_EQ(r.GetText(QString(), u"Sell"_s, QString()), u"卖出"_s);
}

TEST(Resources, SaveWritesWhatLoadReads)
{
    QTemporaryDir dir;
    TSYSResources r;
    r.FileName = dir.filePath(u"Simplified.lng"_s);
    r.GetText(u"TfrmExplorer"_s, u"actTrade_New"_s, u"新订单"_s);
    ASSERT_TRUE(r.SaveToFile());
    TSYSResources loaded;
    loaded.FileName = r.FileName;
    ASSERT_TRUE(loaded.LoadFromFile());
    EXPECT_EQ(loaded.Count(), r.Count());
    EXPECT_EQ(loaded.GetText(u"TfrmExplorer"_s, u"actTrade_New"_s, QString()), u"新订单"_s);
}

TEST(Resources, TranslateFormSkipsWhatMustStay)
{
    TSYSResources r;
    r.AddText(u"TfrmLogin"_s, u"Caption"_s, true, u"Login"_s);
    r.AddText(u"TfrmLogin"_s, u"btnOK"_s, true, u"OK"_s);
    r.AddText(u"TfrmLogin"_s, u"lblEmpty"_s, true, QString());
    TranslationTarget form{u"TfrmLogin"_s, 0, true, false, u"登录"_s};
    QList<TranslationTarget> parts{
        {u"btnOK"_s, 0, true, false, u"确定"_s},
        {u"btnKeep"_s, TranslationTarget::KeepTag, true, false, u"保留"_s},
        {u"N1"_s, 0, true, false, u"-"_s},
        {u"actItem"_s, 0, true, true, u"动作"_s},
        {QString(), 0, true, false, u"无名"_s},
        {u"pnlBack"_s, 0, false, false, u"面板"_s},
        {u"lblBlank"_s, 0, true, false, QString()},
        {u"lblEmpty"_s, 0, true, false, u"原文"_s},
        {u"lblNew"_s, 0, true, false, u"新文字"_s},
    };
    const qsizetype before = r.Count();
    TranslateForm(r, QString(), form, parts);
    EXPECT_EQ(form.caption, u"Login"_s);
    const QStringList captions{u"OK"_s,   u"保留"_s, u"-"_s,    u"动作"_s,  u"无名"_s,
                               u"面板"_s, QString(), u"原文"_s, u"新文字"_s};
    for (qsizetype i = 0; i < parts.size(); ++i)
        EXPECT_EQ(parts[i].caption, captions[i]) << parts[i].name.toStdString();
    EXPECT_EQ(r.Count(), before + 1); // lblNew was missing and is now listed
    EXPECT_EQ(r.FindText(u"TfrmLogin"_s, u"lblNew"_s)->Resource, u"新文字"_s);

    TranslationTarget kept{u"TfrmOther"_s, TranslationTarget::KeepTag, true, false, u"原"_s};
    QList<TranslationTarget> none;
    TranslateForm(r, u"TfrmLogin"_s, kept, none);
    EXPECT_EQ(kept.caption, u"原"_s);
}

// The three language files the build lays beside the programs.
TEST(LanguageFiles, AllThreeLoadAndHoldEveryBuiltInText)
{
    const QString bin = QStringLiteral(QVX_BIN_DIR);
    const TSYSResources builtIn;
    for (const char *language : {"Simplified", "Traditional", "English"}) {
        SCOPED_TRACE(language);
        TResItems raw;
        raw.FileName = LanguageFileName(bin, QString::fromLatin1(language));
        ASSERT_TRUE(QFile::exists(raw.FileName));
        ASSERT_TRUE(raw.LoadFromFile());
        for (qsizetype i = 0; i < builtIn.Count(); ++i) {
            const TResItem &b = *builtIn.at(i);
            const TResItem *found = nullptr;
            for (qsizetype k = 0; k < raw.Count() && !found; ++k)
                if (raw.at(k)->ClassId == b.ClassId && raw.at(k)->ResID == b.ResID)
                    found = raw.at(k);
            ASSERT_NE(found, nullptr) << b.ResID.toStdString();
            EXPECT_FALSE(found->Resource.isEmpty()) << b.ResID.toStdString();
            EXPECT_EQ(placeholders(found->Resource), placeholders(b.Resource))
                << b.ResID.toStdString();
        }
        TSYSResources loaded;
        loaded.FileName = raw.FileName;
        ASSERT_TRUE(loaded.LoadFromFile());
        EXPECT_EQ(loaded.Count(), raw.Count());
    }
    TSYSResources traditional;
    traditional.FileName = LanguageFileName(bin, u"Traditional"_s);
    traditional.LoadFromFile();
    EXPECT_EQ(traditional.GetText(QString(), u"Sell"_s, QString()), u"賣出"_s);
    // Taiwan phrases, with our term corrections after the conversion.
    EXPECT_EQ(traditional.GetText(QString(), u"AccInfo"_s, QString()), u"帳戶資訊"_s);
    EXPECT_EQ(traditional.GetText(u"TfrmExplorer"_s, u"actChart_GannFan"_s, QString()),
              u"干氏扇型"_s);
    EXPECT_EQ(traditional.GetText(u"TfrmOrderNewDlg"_s, u"lblType"_s, QString()), u"類型："_s);
    EXPECT_EQ(traditional.GetText(u"TKWChartXMng"_s, u"MaxPages"_s, QString()),
              u"最多只能同時開啟 5 個圖表."_s);
}

// Each correction of the table is applied, and none of the converted terms is left
// in the Traditional file.
TEST(LanguageFiles, TraditionalTermCorrections)
{
    QFile table(QStringLiteral(QVX_SOURCE_DIR "/resources/lang/TraditionalTerms.txt"));
    ASSERT_TRUE(table.open(QIODevice::ReadOnly));
    QList<TermCorrection> corrections;
    QString error;
    ASSERT_TRUE(ParseTermCorrections(QString::fromUtf8(table.readAll()), corrections, &error))
        << error.toStdString();
    ASSERT_GE(corrections.size(), 2);
    EXPECT_EQ(ApplyTermCorrections(u"幹氏扇型 模擬賬戶 對賬: 交易型別"_s, corrections),
              u"干氏扇型 模擬帳戶 對帳: 交易類型"_s);
    EXPECT_FALSE(ParseTermCorrections(u"# c\n幹氏|\n"_s, corrections, &error));
    EXPECT_TRUE(error.contains(u"line 2"_s)) << error.toStdString();

    TResItems items;
    items.FileName = LanguageFileName(QStringLiteral(QVX_BIN_DIR), u"Traditional"_s);
    ASSERT_TRUE(items.LoadFromFile());
    for (qsizetype i = 0; i < items.Count(); ++i)
        for (const TermCorrection &c : corrections)
            EXPECT_FALSE(items.at(i)->Resource.contains(c.converted))
                << items.at(i)->ResID.toStdString();
}

// Every Simplified Chinese entry has a real English text, with the same placeholders.
TEST(LanguageFiles, EnglishSourceTranslatesEveryEntry)
{
    const QString dir = QStringLiteral(QVX_SOURCE_DIR "/resources/lang/");
    const QList<LangEntry> simplified = readSource(dir + u"Simplified.txt"_s);
    const QList<LangEntry> english = readSource(dir + u"English.txt"_s);
    ASSERT_FALSE(simplified.isEmpty());
    ASSERT_EQ(english.size(), simplified.size());
    const QRegularExpression chinese(u"\\p{Han}"_s);
    for (qsizetype i = 0; i < simplified.size(); ++i) {
        const LangEntry &zh = simplified[i];
        const LangEntry &en = english[i];
        SCOPED_TRACE(zh.classId.toStdString() + "|" + zh.resId.toStdString());
        EXPECT_EQ(en.classId, zh.classId);
        EXPECT_EQ(en.resId, zh.resId);
        EXPECT_FALSE(en.text.isEmpty());
        EXPECT_FALSE(en.text.contains(chinese));
        EXPECT_EQ(placeholders(en.text), placeholders(zh.text));
    }
}
