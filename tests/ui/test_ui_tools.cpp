#include "app/UShader.h"
#include "launcher/DistributionPicture.h"
#include "launcher/USoftDistribution.h"
#include "model/USYSResources.h"
#include "widgets/DialogPlacement.h"
#include "widgets/UiTools.h"
#include "widgets/WidgetTranslation.h"

#include <QAbstractButton>
#include <QApplication>
#include <QFile>
#include <QLabel>
#include <QMessageBox>
#include <QPushButton>
#include <QTableWidget>
#include <QTimer>
#include <QTreeWidget>
#include <QUrl>
#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

namespace {

// Answers the next modal box with the given button and records its caption.
void answerNextBox(QMessageBox::StandardButton button, QString *caption)
{
    QTimer::singleShot(0, qApp, [=] {
        auto *box = qobject_cast<QMessageBox *>(QApplication::activeModalWidget());
        ASSERT_NE(box, nullptr);
        *caption = box->windowTitle();
        box->button(button)->click();
    });
}

TDistributionPicture demoPicture(const char *name)
{
    QFile file(QStringLiteral(QVX_SOURCE_DIR "/resources/demo/") + QString::fromLatin1(name));
    EXPECT_TRUE(file.open(QIODevice::ReadOnly));
    TDistributionPicture picture;
    picture.data = file.readAll();
    picture.format = TDistributionPicture::sniff(picture.data);
    return picture;
}

} // namespace

TEST(UiTools, MessageBoxCaptions)
{
    QString caption;
    answerNextBox(QMessageBox::Ok, &caption);
    ShowInfo(nullptr, u"done"_s);
    EXPECT_EQ(caption, u"信息"_s);

    answerNextBox(QMessageBox::Yes, &caption);
    EXPECT_TRUE(AskYesNo(nullptr, u"sure?"_s));
    EXPECT_EQ(caption, u"询问"_s);
    answerNextBox(QMessageBox::No, &caption);
    EXPECT_FALSE(AskYesNo(nullptr, u"sure?"_s));
}

TEST(UiTools, UrlForText)
{
    EXPECT_EQ(UrlForText(u"www.example.com"_s), u"http://www.example.com"_s);
    EXPECT_EQ(UrlForText(u"https://example.com/pay"_s), u"https://example.com/pay"_s);
    EXPECT_EQ(UrlForText(u"HTTP://EXAMPLE.COM"_s), u"HTTP://EXAMPLE.COM"_s);
}

TEST(DistributionPicture, Decodes)
{
    const TDistributionPicture soft = demoPicture("SoftTitle.gif");
    ASSERT_EQ(soft.format, TDistributionPicture::Format::Gif);
    const QImage image = pictureImage(soft);
    EXPECT_EQ(image.size(), QSize(400, 120));

    // A picture labelled with the wrong format is still shown by its content.
    TDistributionPicture mislabelled = soft;
    mislabelled.format = TDistributionPicture::Format::Jpeg;
    EXPECT_EQ(pictureImage(mislabelled).size(), QSize(400, 120));

    TDistributionPicture garbage{TDistributionPicture::Format::Bitmap, QByteArray("BM-garbage")};
    EXPECT_TRUE(pictureImage(garbage).isNull());
    EXPECT_TRUE(pictureImage(TDistributionPicture()).isNull());
}

TEST(UiTools, OnlyWebAddressesAreOpened)
{
    EXPECT_TRUE(IsWebUrl(QUrl(u"https://example.com/pay?id=1"_s)));
    EXPECT_TRUE(IsWebUrl(QUrl(UrlForText(u"www.example.com"_s))));
    EXPECT_FALSE(IsWebUrl(QUrl(u"file:///etc/passwd"_s)));
    EXPECT_FALSE(IsWebUrl(QUrl(u"javascript:alert(1)"_s)));
    EXPECT_FALSE(IsWebUrl(QUrl(u"http://"_s)));
    // A descriptor's program path never reaches the system's "open".
    EXPECT_FALSE(OpenUrl(u"/usr/bin/xterm"_s));
    EXPECT_FALSE(OpenUrl(u"smb://host/share"_s));
}

TEST(UiTools, TranslateWidgetsUsesTheTableAndKeepsTaggedTexts)
{
    TSYSResources table;
    table.AddText(u"TfrmTest"_s, u"Caption"_s, true, u"Test window"_s);
    table.AddText(u"TfrmTest"_s, u"btnOk"_s, true, u"OK"_s);
    table.AddText(u"TfrmTest"_s, u"lblData"_s, true, u"replaced"_s);
    QWidget window;
    window.setObjectName(u"TfrmTest"_s);
    window.setWindowTitle(u"测试"_s);
    auto *ok = new QPushButton(u"确定"_s, &window);
    ok->setObjectName(u"btnOk"_s);
    auto *data = new QLabel(u"8001"_s, &window);
    data->setObjectName(u"lblData"_s);
    data->setProperty("tag", 99);
    auto *fresh = new QLabel(u"新"_s, &window);
    fresh->setObjectName(u"lblNew"_s);
    table.AddText(u"TfrmTest"_s, u"lvObjs_Column(1)"_s, true, u"Title"_s);
    table.AddText(u"TfrmTest"_s, u"grdParms_Column(0)"_s, true, u"Parameter"_s);
    auto *list = new QTreeWidget(&window);
    list->setObjectName(u"lvObjs"_s);
    list->setHeaderLabels({u"名称"_s, u"标题"_s});
    auto *grid = new QTableWidget(0, 2, &window);
    grid->setObjectName(u"grdParms"_s);
    grid->setHorizontalHeaderLabels({u"参数"_s, u"值"_s});
    TranslateWidgets(table, &window);
    EXPECT_EQ(list->headerItem()->text(0), u"名称"_s);
    EXPECT_EQ(list->headerItem()->text(1), u"Title"_s);
    EXPECT_EQ(grid->horizontalHeaderItem(0)->text(), u"Parameter"_s);
    EXPECT_EQ(grid->horizontalHeaderItem(1)->text(), u"值"_s);
    EXPECT_EQ(window.windowTitle(), u"Test window"_s);
    EXPECT_EQ(ok->text(), u"OK"_s);
    EXPECT_EQ(data->text(), u"8001"_s);
    EXPECT_EQ(fresh->text(), u"新"_s);
    // A missing text is added for translators with the current one as default.
    ASSERT_NE(table.FindText(u"TfrmTest"_s, u"lblNew"_s), nullptr);
}

TEST(Shader, BandsRunFromOneColourToTheOther)
{
    const QColor from(0, 0, 255), to(255, 0, 0);
    EXPECT_EQ(ShaderBandColor(from, to, 0), from);
    EXPECT_EQ(ShaderBandColor(from, to, 64), QColor(128, 0, 128)); // 127.5 rounds up
    EXPECT_EQ(ShaderBandColor(from, to, 127), QColor(253, 0, 2));
    TShader shader;
    shader.resize(40, 256);
    const QImage image = shader.grab().toImage();
    EXPECT_EQ(image.pixelColor(10, 0), QColor(0, 0, 255)); // blue at the top
    EXPECT_EQ(image.pixelColor(10, 255), QColor(0, 0, 2)); // the last band, nearly black
}

TEST(DialogPlacement, ADialogSitsCentredOverItsParentAndInsideTheScreen)
{
    const QRect screen(0, 0, 1280, 900);
    const QMargins frame(1, 20, 1, 1);
    const struct
    {
        QRect parent;
        QSize dialog;
        QPoint at;
    } cases[] = {
        {{369, 249, 522, 323}, {206, 347}, {525, 226}},  // over the login, frame included
        {{0, 0, 300, 200}, {400, 300}, {0, 0}},          // larger than its parent at the corner
        {{1000, 700, 280, 200}, {400, 300}, {878, 579}}, // kept on the screen's right and bottom
    };
    for (const auto &c : cases)
        EXPECT_EQ(CentredDialogPosition(c.parent, frame, c.dialog, screen), c.at)
            << c.parent.x() << "," << c.parent.y();
}
