// Every window the terminal opens, walked in English and in Chinese: no visible
// text in the other language, except product and user data.
#include "WindowFixture.h"
#include "app/UCustRegister.h"
#include "app/UExplorer.h"
#include "app/UloginX.h"
#include "formula/TIndicators.h"
#include "formula/UIndicatorsCfg.h"
#include "foundation/UClientConfig.h"
#include "model/UCompanys.h"
#include "model/UCustomers.h"
#include "model/UProducts.h"
#include "model/USYSParams.h"
#include "model/USYSResources.h"
#include "reports/AccountReports.h"
#include "reports/ReportTemplate.h"
#include "screens/BacktestWindow.h"
#include "screens/ReportPreview.h"
#include "screens/UAbout.h"
#include "screens/UAccountDlgX.h"
#include "screens/UAccountPwd.h"
#include "screens/UAccountRpt.h"
#include "screens/UBroadcastDlg.h"
#include "screens/UCalcCFDDlg.h"
#include "screens/UCustFundInOut.h"
#include "screens/UOrderNewDlg.h"
#include "screens/UOrderSellDlg.h"
#include "screens/UTradePendDlg.h"
#include "session/LoginChoices.h"
#include "session/UAppDM.h"

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QFileDialog>
#include <QGroupBox>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QRegularExpression>
#include <QStyle>
#include <QTabBar>
#include <functional>
#include <iostream>
#include <memory>

using namespace Qt::StringLiterals;

namespace {

// The texts a user sees in window: its title, labels, buttons, hints, group boxes,
// tabs, column headers, combo box items and every action of its menus and tool bars.
QStringList visibleTexts(QWidget *window)
{
    QStringList texts{window->windowTitle()};
    const auto add = [&](const QString &where, const QString &text) {
        if (!text.trimmed().isEmpty())
            texts.append(where + u": "_s + text);
    };
    for (QLabel *l : window->findChildren<QLabel *>())
        if (l->isVisibleTo(window))
            add(l->objectName(), l->text());
    for (QAbstractButton *b : window->findChildren<QAbstractButton *>())
        if (b->isVisibleTo(window))
            add(b->objectName(), b->text());
    for (QLineEdit *e : window->findChildren<QLineEdit *>())
        if (e->isVisibleTo(window))
            add(e->objectName(), e->placeholderText());
    for (QGroupBox *g : window->findChildren<QGroupBox *>())
        add(g->objectName(), g->title());
    for (QTabBar *t : window->findChildren<QTabBar *>())
        for (int i = 0; i < t->count(); ++i)
            add(t->objectName(), t->tabText(i));
    for (QHeaderView *h : window->findChildren<QHeaderView *>()) {
        if (!h->model() || h->isHidden())
            continue;
        const int n = h->orientation() == Qt::Horizontal ? h->model()->columnCount() : 0;
        for (int i = 0; i < n; ++i)
            add(h->parentWidget()->objectName(),
                h->model()->headerData(i, Qt::Horizontal).toString());
    }
    for (QComboBox *c : window->findChildren<QComboBox *>())
        for (int i = 0; i < c->count(); ++i)
            add(c->objectName(), c->itemText(i));
    for (QAction *a : window->findChildren<QAction *>())
        if (!a->isSeparator())
            add(a->objectName(), a->text());
    return texts;
}

struct Walk
{
    QString language;
    bool english;
};

class LanguageWalk : public WindowFixture, public ::testing::WithParamInterface<Walk>
{
protected:
    // Product and user data may be in any language.
    QString withoutData(QString text) const
    {
        QStringList data{dm->Customer->FirstName, dm->Customer->LastName, dm->Customer->Address,
                         dm->Company->CName, dm->Company->Address};
        data += LoginChoices::LanguageItems(); // each language by its own name
        for (qsizetype i = 0; i < dm->Products->Count(); ++i)
            data.append(dm->Products->at(i)->sName);
        for (const QString &d : std::as_const(data))
            if (!d.isEmpty())
                text.remove(d);
        return text;
    }

    // The texts of window that are in the other language.
    QStringList strays(QWidget *window) const
    {
        static const QRegularExpression han(u"\\p{Han}"_s);
        static const QRegularExpression latinWord(u"\\b[A-Za-z]{3,}\\b"_s);
        QStringList found;
        const QStringList texts = visibleTexts(window);
        for (qsizetype i = 0; i < texts.size(); ++i) {
            const QString t = withoutData(texts[i]);
            const QString shown = i == 0 ? t : t.section(u": "_s, 1);
            // In Chinese only the window titles are checked: codes, units and
            // names (PDF, MACD, E-Mail) are Latin in any language.
            const bool stray = GetParam().english
                                   ? shown.contains(han)
                                   : i == 0 && !shown.contains(han) && shown.contains(latinWord);
            if (stray)
                found.append(window->objectName() + u" | "_s + texts[i]);
        }
        return found;
    }
};

// Hints that do not fit their box: a trader would read half a word.
QStringList cutHints(QWidget *window)
{
    QStringList cut;
    for (QLineEdit *e : window->findChildren<QLineEdit *>()) {
        if (!e->isVisibleTo(window) || e->placeholderText().isEmpty())
            continue;
        const int frame = e->style()->pixelMetric(QStyle::PM_DefaultFrameWidth, nullptr, e);
        const QMargins m = e->textMargins();
        const int room = e->width() - 2 * frame - 4 - m.left() - m.right();
        if (e->fontMetrics().horizontalAdvance(e->placeholderText()) > room)
            cut << e->objectName() + u": "_s + e->placeholderText();
    }
    return cut;
}

} // namespace

TEST_P(LanguageWalk, EveryWindowSpeaksTheTerminalsLanguage)
{
    dm->ClientConfig->LanguageName = GetParam().language;
    dm->Resources->FileName = LanguageFileName(dir.path(), GetParam().language);
    dm->Resources->LoadFromFile();
    ASSERT_TRUE(loginAs(u"8001"_s, u"8001"_s));
    ASSERT_EQ(dm->Resources->LanguageCode() == TSYSResources::English, GetParam().english);
    TReportEngine engine;
    // A library as the terminal ships it: names as written, Chinese captions.
    TIndicators library;
    library.AddIndicator(u"MA"_s, QString())->STitle = u"均线"_s;
    const ReportData report = BuildReportData(
        *dm, ReportKind::Customer, dm->SysParams->ServerNow() - 1, dm->SysParams->ServerNow());
    const std::vector<std::function<std::unique_ptr<QWidget>()>> windows = {
        [&] { return std::make_unique<TfrmLoginX>(*dm); },
        [&] { return std::make_unique<TfrmExplorer>(*dm); },
        [&] { return std::make_unique<TfrmOrderNewDlg>(*dm); },
        [&] { return std::make_unique<TfrmOrderSellDlg>(*dm); },
        [&] { return std::make_unique<TfrmTradePendDlg>(*dm); },
        [&] { return std::make_unique<TfrmAccountDlgX>(*dm); },
        [&] { return std::make_unique<TfrmAccountPwd>(*dm); },
        [&] { return std::make_unique<TfrmAccountRpt>(*dm); },
        [&] { return std::make_unique<TfrmCalcCFDDlg>(*dm); },
        [&] { return std::make_unique<TfrmCustFundInOut>(*dm); },
        [&] { return std::make_unique<TfrmBroadcastDlg>(*dm); },
        [&] { return std::make_unique<TfrmAbout>(*dm); },
        [&] { return std::make_unique<TfrmCustRegister>(*dm); },
        [&] { return std::make_unique<TfrmBacktest>(*dm); },
        [&] {
            auto indicators = std::make_unique<TfrmIndicatorsCfg>(nullptr, dm->Resources.get());
            indicators->Fill(library, false);
            return indicators;
        },
        [&] {
            return std::make_unique<TfrmReportPreview>(
                FillAccountReport(engine, dir.path(), ReportKind::Customer, report), report,
                report.texts.value(u"Title"_s));
        },
        [&] {
            auto files = std::make_unique<QFileDialog>();
            files->setObjectName(u"QFileDialog"_s);
            files->setOption(QFileDialog::DontUseNativeDialog);
            return files;
        },
    };
    QStringList found;
    for (const auto &make : windows) {
        const std::unique_ptr<QWidget> window = make();
        window->show();
        QApplication::processEvents();
        std::cout << "walked " << window->objectName().toStdString() << ": \""
                  << window->windowTitle().toStdString() << "\"\n";
        found += strays(window.get());
        found += cutHints(window.get());
        // Qt's own dialogs speak the terminal's language too.
        if (auto *files = qobject_cast<QFileDialog *>(window.get()); files && !GetParam().english) {
            static const QRegularExpression han(u"\\p{Han}"_s);
            EXPECT_TRUE(visibleTexts(files).join(u' ').contains(han))
                << visibleTexts(files).join(u'\n').toStdString();
        }
    }
    EXPECT_TRUE(found.isEmpty()) << found.join(u'\n').toStdString();
}

INSTANTIATE_TEST_SUITE_P(Languages, LanguageWalk,
                         ::testing::Values(Walk{u"English"_s, true}, Walk{u"Simplified"_s, false}),
                         [](const auto &info) { return info.param.language.toStdString(); });
