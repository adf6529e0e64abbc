#include "foundation/UiTools.h"
#include "launcher/DistributionPicture.h"
#include "launcher/USoftDistribution.h"

#include <QAbstractButton>
#include <QApplication>
#include <QFile>
#include <QMessageBox>
#include <QTimer>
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
