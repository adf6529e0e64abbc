// The formula dialogs and the small controls, offscreen: the editor's fields and
// test compile, the indicator configuration reaching the library and the pages,
// the flat button and the paging list.
#include "ChartFixture.h"
#include "charts/ChartArea.h"
#include "charts/UKWChartXMng.h"
#include "formula/EditFunc.h"
#include "formula/TIndicators.h"
#include "formula/UIndContent.h"
#include "formula/UIndicatorsCfg.h"
#include "formula/XXLine.h"
#include "formula/gongsi.h"
#include "model/USYSResources.h"
#include "widgets/FlatGP.h"
#include "widgets/GListBox.h"

#include <QApplication>
#include <QCheckBox>
#include <QColorDialog>
#include <QComboBox>
#include <QDialog>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTableWidget>
#include <QTimer>
#include <QTreeWidget>
#include <QVBoxLayout>
#include <QWheelEvent>
#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

TEST(FormulaEditor, FieldsFollowTheHeaderLinesAndBack)
{
    TEditFunc1 editor;
    editor.SetProgram(u"TECHNAME:=MA5;\r\nTECHTITLE:=均线;\r\nDRAWK:=FALSE;\r\nMA5:MA(C,5);"_s);
    EXPECT_EQ(editor.NameEdit()->text(), u"MA5"_s);
    EXPECT_EQ(editor.TitleEdit()->text(), u"均线"_s);
    EXPECT_FALSE(editor.DrawK()->isChecked());

    editor.NameEdit()->setText(QString());
    editor.NameEdit()->insert(u"ma10"_s); // typed: written upper-cased
    Q_EMIT editor.NameEdit()->textEdited(editor.NameEdit()->text());
    EXPECT_TRUE(editor.Program().startsWith(u"TECHNAME:=MA10;\r\n"_s));
    editor.DrawK()->click();
    EXPECT_TRUE(editor.Program().contains(u"DRAWK:=TRUE;"_s));

    TEditFunc1 fresh;
    fresh.SetProgram(u"A:C;"_s);
    Q_EMIT fresh.TitleEdit()->textEdited(u"新"_s);
    EXPECT_EQ(fresh.Program(), u"A:C;\r\nTECHTITLE:=新;"_s); // a missing line goes at the end
}

TEST(FormulaEditor, TestCompileJudgesTheTranslationAndHelpFollowsTheList)
{
    TEditFunc1 editor;
    editor.SetProgram(u"MA5:MA(C,5);\nV5:MA(VOL,5);"_s);
    EXPECT_EQ(editor.TestCompile(), u"测试通过"_s);
    editor.SetProgram(u"A:C;\nMA5:MA(C,5;"_s);
    const QString broken = editor.TestCompile();
    EXPECT_TRUE(broken.startsWith(u"代码错误"_s));
    EXPECT_TRUE(broken.contains(u"2"_s)) << broken.toStdString(); // the line
    EXPECT_EQ(editor.Messages()->toPlainText(), broken);
    // A run that fails is no translation error.
    editor.SetProgram(u"X:WINNER(C);"_s);
    EXPECT_EQ(editor.TestCompile(), u"测试通过"_s);

    QTextCursor caret = editor.Memo()->textCursor();
    caret.setPosition(4);
    editor.Memo()->setTextCursor(caret);
    EXPECT_EQ(editor.StatusText(0), u"1"_s);
    EXPECT_EQ(editor.StatusText(1), u"5"_s);

    const QList<QListWidgetItem *> ma = editor.FuncList()->findItems(u"MA"_s, Qt::MatchExactly);
    ASSERT_EQ(ma.size(), 1);
    editor.FuncList()->setCurrentItem(ma.first());
    EXPECT_TRUE(editor.Messages()->toPlainText().startsWith(u"MA 简单移动平均"_s));
    if (const QString shots = qEnvironmentVariable("QVX_SHOT_DIR"); !shots.isEmpty()) {
        editor.SetProgram(
            u"TECHNAME:=MA;\nTECHTITLE:=均线;\nMA1:MA(CLOSE,M1);\nMA2:MA(CLOSE,M2);"_s);
        editor.TestCompile();
        editor.show();
        editor.grab().save(shots + u"/editor.png"_s);
    }
}

TEST(IndicatorDialogs, AnEditedParameterReachesTheLibraryFileAndTheOpenPages)
{
    ProgramDir dir({u"MA"_s});
    TChartArea area(dir.dir.path());
    area.OpenProduct({u"伦敦金"_s, u"XAUUSD"_s, u"XAUUSD"_s, 2}, 60, 2000, 2001);
    TGP &chart = *area.Pages()->ActiveFrame()->Chart();
    feedBars(chart, 100);
    chart.SetTemplate({u"MA"_s});
    chart.ApplyTemplate();
    QString value;
    ASSERT_TRUE(chart.Engine(0).ParameterValue(u"M1"_s, value));
    EXPECT_EQ(value, u"5"_s);

    QTimer::singleShot(0, &area, [] {
        auto *dialog = qobject_cast<TfrmIndicatorsCfg *>(QApplication::activeModalWidget());
        ASSERT_TRUE(dialog);
        const QList<QTableWidgetItem *> found =
            dialog->Indicators()->findItems(u"MA"_s, Qt::MatchExactly);
        ASSERT_FALSE(found.isEmpty());
        Q_EMIT dialog->Indicators()->cellClicked(found.first()->row(), 0);
        EXPECT_EQ(dialog->windowTitle(), u"MA - 均线"_s);
        dialog->Parameters()->item(0, 1)->setText(u"7"_s);
        dialog->accept();
    });
    area.IndicatorOptions(false);
    ASSERT_TRUE(chart.Engine(0).ParameterValue(u"M1"_s, value));
    EXPECT_EQ(value, u"7"_s);
    TIndicators saved;
    ASSERT_TRUE(saved.LoadFromFile(dir.dir.filePath(u"Chart.ind"_s)));
    EXPECT_EQ(TIndParas::FindParameter(saved.FindIndicator(u"MA"_s)->Parameters, u"M1"_s)->Value,
              u"7"_s);

    // Cancel changes nothing.
    QTimer::singleShot(0, &area, [] {
        auto *dialog = qobject_cast<TfrmIndicatorsCfg *>(QApplication::activeModalWidget());
        ASSERT_TRUE(dialog);
        dialog->Parameters()->item(0, 1)->setText(u"9"_s);
        dialog->reject();
    });
    area.IndicatorOptions(false);
    ASSERT_TRUE(chart.Engine(0).ParameterValue(u"M1"_s, value));
    EXPECT_EQ(value, u"7"_s);
}

TEST(IndicatorDialogs, TheTitleShowsTheCaptionInTheTablesLanguage)
{
    TIndicators library;
    library.AddIndicator(u"MA"_s, QString());
    library.at(0)->STitle = u"均线"_s;
    TSYSResources english;
    english.AddText(u"TGP"_s, u"Indicator(均线)"_s, true, u"Moving Averages"_s);
    english.AddText(u"TfrmIndicatorsCfg"_s, u"Title"_s, true, u"%1 (%2)"_s);
    struct Case
    {
        TSYSResources *resources;
        QString title;
    } cases[] = {{nullptr, u"MA - 均线"_s}, {&english, u"MA (Moving Averages)"_s}};
    for (const Case &c : cases) {
        QString shown;
        QTimer::singleShot(0, qApp, [&shown] {
            auto *dialog = qobject_cast<TfrmIndicatorsCfg *>(QApplication::activeModalWidget());
            if (!dialog)
                return;
            shown = dialog->windowTitle();
            dialog->reject();
        });
        EXPECT_FALSE(TfrmIndicatorsCfg::EditIndicators(library, false, nullptr, c.resources));
        EXPECT_EQ(shown, c.title);
    }
    EXPECT_EQ(library.at(0)->STitle, u"均线"_s); // the library keeps its caption as written
}

TEST(IndicatorDialogs, DesignModeAddsAndDeletesDefinitions)
{
    TIndicators library;
    library.AddIndicator(u"ONE"_s, QString());
    TfrmIndicatorsCfg dialog;
    dialog.Fill(library, true);
    EXPECT_EQ(dialog.Indicators()->rowCount(), 1);
    dialog.AddIndicator(u"TWO"_s);
    EXPECT_EQ(dialog.Indicators()->rowCount(), 2);
    dialog.DeleteRow(0);
    dialog.DeleteRow(0);
    EXPECT_EQ(dialog.Working().Count(), 0);
    EXPECT_EQ(dialog.Indicators()->rowCount(), 1); // one empty row stays
    EXPECT_EQ(library.Count(), 1);                 // the library is untouched until OK

    EXPECT_EQ(TfrmIndContent::TestCompile(u"A:MA(VOL,5);"_s), u"编译通过"_s);
    EXPECT_EQ(TfrmIndContent::TestCompile(u"A:MA(C,5;"_s), u"代码错误"_s);
}

TEST(SmallControls, FlatButtonHoverEmbossAndModalResult)
{
    QWidget window;
    auto *layout = new QVBoxLayout(&window);
    auto *one = new TFlatGP(u"一"_s, &window);
    auto *two = new TFlatGP(u"二"_s, &window);
    layout->addWidget(one);
    layout->addWidget(two);
    window.resize(120, 80);
    window.show();
    const auto moveOver = [](TFlatGP *b) {
        QMouseEvent move(QEvent::MouseMove, QPointF(5, 5), b->mapToGlobal(QPointF(5, 5)),
                         Qt::NoButton, Qt::NoButton, Qt::NoModifier);
        QApplication::sendEvent(b, &move);
    };
    moveOver(one);
    EXPECT_TRUE(one->IsHot());
    moveOver(two);
    EXPECT_TRUE(two->IsHot());
    EXPECT_FALSE(one->IsHot());
    const QImage hot = two->grab().toImage();
    EXPECT_EQ(hot.pixelColor(4, 4), two->ColorShadow);

    // Disabled: the caption embossed, highlight and shadow colours both present.
    two->setEnabled(false);
    const QImage disabled = two->grab().toImage();
    bool light = false, dark = false;
    for (int y = 0; y < disabled.height(); ++y)
        for (int x = 0; x < disabled.width(); ++x) {
            light |= disabled.pixelColor(x, y) == two->palette().color(QPalette::Light);
            dark |= disabled.pixelColor(x, y) == two->palette().color(QPalette::Dark);
        }
    EXPECT_TRUE(light && dark);

    QDialog dialog;
    auto *ok = new TFlatGP(u"确定"_s, &dialog);
    ok->ModalResult = 5;
    QTimer::singleShot(0, ok, [ok] { ok->click(); });
    EXPECT_EQ(dialog.exec(), 5);
}

TEST(SmallControls, ListPagesWithTheWheelKeepingTheScreenRow)
{
    TGListBox list;
    for (int i = 0; i < 100; ++i)
        list.addItem(QString::number(i));
    list.resize(100, 10 * list.sizeHintForRow(0) + 2 * list.frameWidth());
    list.show();
    const int page = list.PageRows();
    ASSERT_GT(page, 2);
    list.setCurrentRow(2);
    int scrolls = 0;
    QObject::connect(&list, &TGListBox::OnScroll, &list, [&] { ++scrolls; });
    QWheelEvent down(QPointF(5, 5), list.mapToGlobal(QPointF(5, 5)), QPoint(), QPoint(0, -120),
                     Qt::NoButton, Qt::NoModifier, Qt::NoScrollPhase, false);
    QApplication::sendEvent(list.viewport(), &down);
    EXPECT_EQ(list.TopRow(), page);
    EXPECT_EQ(list.currentRow(), page + 2);
    EXPECT_GT(scrolls, 0);
}

// The object list holds the drawings too: one is deleted alone, another gets a
// colour and a line style.
TEST(ChartObjectList, DrawingsAreDeletedAloneAndEdited)
{
    TGP chart;
    SetUpTerminalChart(chart);
    chart.resize(800, 418);
    feedBars(chart, 100);
    auto &lines = chart.Engine(0).ChartLines();
    for (int tool : {XXLine::TrendLine, XXLine::HorizontalLine, XXLine::Text}) {
        XXLine l;
        l.tool = tool;
        l.text = tool == XXLine::Text ? u"突破"_s : QString();
        l.bar = {10, 40, 0};
        l.price = {1990, 2010, 0};
        lines.push_back(l);
    }
    bool listed = false;
    QTimer::singleShot(0, &chart, [&] {
        auto *dialog = qobject_cast<QDialog *>(QApplication::activeModalWidget());
        ASSERT_TRUE(dialog);
        auto *list = dialog->findChild<QTreeWidget *>(u"lvObjs"_s);
        ASSERT_EQ(list->topLevelItemCount(), 3); // no indicators, three drawings
        listed = list->topLevelItem(0)->text(0) == u"趋势线"_s &&
                 list->topLevelItem(1)->text(0) == u"水平线"_s &&
                 list->topLevelItem(2)->text(1) == u"突破"_s;
        list->topLevelItem(0)->setCheckState(0, Qt::Unchecked);
        list->setCurrentItem(list->topLevelItem(1));
        auto *style = dialog->findChild<QComboBox *>(u"cbStyle"_s);
        style->setCurrentIndex(1);
        Q_EMIT style->activated(1);
        QTimer::singleShot(0, dialog, [] {
            auto *colours = qobject_cast<QColorDialog *>(QApplication::activeModalWidget());
            ASSERT_TRUE(colours);
            colours->setCurrentColor(QColor(255, 0, 0));
            colours->accept();
        });
        dialog->findChild<QPushButton *>(u"btnColour"_s)->click();
        dialog->accept();
    });
    chart.DeleteIndicators();
    EXPECT_TRUE(listed);
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_EQ(lines[0].tool, XXLine::HorizontalLine);
    EXPECT_EQ(lines[0].penStyle, 1);
    EXPECT_EQ(lines[0].colour, 0x0000FFu); // red as $BBGGRR
    EXPECT_EQ(lines[1].tool, XXLine::Text);
}
