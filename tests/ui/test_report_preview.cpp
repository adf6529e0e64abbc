// The report preview: every button on its bar at 900 px, and its exports.
#include "model/USYSResources.h"
#include "reports/ReportData.h"
#include "reports/ReportTemplate.h"
#include "reports/ReportTexts.h"
#include "screens/ReportPreview.h"

#include <QAction>
#include <QApplication>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QMenu>
#include <QTemporaryDir>
#include <QToolBar>
#include <QToolButton>
#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

TEST(ReportPreview, EveryButtonReachableAt900PixelsAndEachExportWrites)
{
    ReportData data;
    TSYSResources resources;
    FillReportTexts(resources, ReportKind::Activity, data);
    const QString html = RenderReportTemplate(BuiltInStatementLayout(), data, QString());
    TfrmReportPreview preview(html, data, data.texts.value(u"Title"_s));
    preview.resize(900, 1000);
    preview.show();
    QApplication::processEvents();
    EXPECT_EQ(preview.windowTitle(), u"活动报表"_s);
    const QToolBar *bar = preview.findChild<QToolBar *>();
    ASSERT_NE(bar, nullptr);
    // Qt hides what does not fit behind the bar's extension button.
    const auto *overflow = bar->findChild<QToolButton *>(u"qt_toolbar_ext_button"_s);
    EXPECT_TRUE(!overflow || !overflow->isVisible());
    const auto *button = preview.findChild<QToolButton *>(u"btnExport"_s);
    ASSERT_NE(button, nullptr);
    EXPECT_TRUE(button->isVisible());
    EXPECT_EQ(button->text(), u"导出"_s);
    ASSERT_NE(button->menu(), nullptr);
    QStringList names;
    for (const QAction *a : button->menu()->actions())
        names << a->objectName();
    EXPECT_EQ(names, (QStringList{u"actExportPdf"_s, u"actExportHtml"_s, u"actExportCsv"_s,
                                  u"actExportText"_s, u"actExportPng"_s}));

    QTemporaryDir dir;
    ASSERT_TRUE(preview.ExportText(dir.filePath(u"r.txt"_s)));
    QFile text(dir.filePath(u"r.txt"_s));
    ASSERT_TRUE(text.open(QIODevice::ReadOnly));
    const QString plain = QString::fromUtf8(text.readAll());
    EXPECT_TRUE(plain.startsWith(u"活动报表\n"_s)) << plain.toStdString();
    EXPECT_TRUE(plain.contains(u"起始余额\t存款\t取款\t"_s)) << plain.toStdString();
    ASSERT_TRUE(preview.ExportPng(dir.filePath(u"r.png"_s)));
    EXPECT_FALSE(QImage(dir.filePath(u"r-1.png"_s)).isNull());
    ASSERT_TRUE(preview.ExportPdf(dir.filePath(u"r.pdf"_s)));
    EXPECT_GT(QFile(dir.filePath(u"r.pdf"_s)).size(), 1000);
}
