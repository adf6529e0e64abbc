#include "screens/UAbout.h"

#include "launcher/DistributionPicture.h"
#include "launcher/USoftDistribution.h"
#include "model/USYSResources.h"
#include "session/DisplayTexts.h"
#include "session/UAppDM.h"
#include "widgets/TitleDrag.h"

#include <QCoreApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QToolButton>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

namespace {

const QString Band = u"background: #6AC2DD;"_s;

QLabel *plainLabel(const QString &name, const QString &text)
{
    auto *label = new QLabel(text);
    label->setObjectName(name);
    label->setTextFormat(Qt::PlainText);
    label->setProperty("tag", 99); // data, not a translatable text
    return label;
}

} // namespace

TfrmAbout::TfrmAbout(TAppDM &dm, QWidget *parent) : TfrmBaseDlgEx(dm, u"TfrmAbout"_s, parent)
{
    const TSoftDistribution &d = *dm.Distribution;
    setWindowTitle(
        dm.Resources->GetText(u"TfrmAbout"_s, u"Title"_s, u"关于 %1 %2"_s)
            .arg(BrandName(*dm.Resources, d.SoftName), QCoreApplication::applicationVersion())
            .trimmed());
    setWindowFlags(Qt::Dialog | Qt::FramelessWindowHint);
    setFixedSize(522, 323);
    auto *strip = new QWidget;
    strip->setObjectName(u"Shape1"_s);
    strip->setFixedHeight(24);
    strip->setAttribute(Qt::WA_StyledBackground);
    strip->setStyleSheet(Band);
    InstallTitleDrag(strip);
    auto *stripRow = new QHBoxLayout(strip);
    stripRow->setContentsMargins(8, 0, 2, 0);
    QLabel *title = plainLabel(u"Label14"_s, BrandName(*dm.Resources, d.SoftName));
    title->setStyleSheet(u"font-weight: bold; color: black;"_s);
    auto *close = new QToolButton;
    close->setObjectName(u"Image2"_s);
    close->setText(u"✕"_s);
    close->setAutoRaise(true);
    close->setCursor(Qt::PointingHandCursor);
    close->setAccessibleName(dm.Resources->GetText(u"TfrmAbout"_s, u"Close"_s, u"关闭"_s));
    connect(close, &QToolButton::clicked, this, &QDialog::accept);
    stripRow->addWidget(title);
    stripRow->addStretch();
    stripRow->addWidget(close);
    auto *picture = new QLabel;
    picture->setObjectName(u"Image1"_s);
    picture->setFixedHeight(112);
    picture->setScaledContents(true);
    picture->setPixmap(QPixmap::fromImage(pictureImage(d.CompanyTitlePicture)));
    auto *statementPanel = new QWidget;
    statementPanel->setAttribute(Qt::WA_StyledBackground);
    statementPanel->setStyleSheet(Band);
    auto *statement = plainLabel(u"Label2"_s, d.Statement());
    statement->setWordWrap(true);
    statement->setStyleSheet(u"color: black;"_s);
    auto *statementLayout = new QVBoxLayout(statementPanel);
    statementLayout->addWidget(statement, 1, Qt::AlignTop);
    auto *bottom = new QWidget;
    bottom->setFixedHeight(21);
    bottom->setAttribute(Qt::WA_StyledBackground);
    bottom->setStyleSheet(Band);
    auto *bottomRow = new QHBoxLayout(bottom);
    bottomRow->setContentsMargins(0, 0, 0, 0);
    QLabel *shortName = plainLabel(u"Label1"_s, u" "_s + d.CompShortName);
    shortName->setStyleSheet(u"color: black;"_s);
    bottomRow->addWidget(shortName, 1, Qt::AlignCenter);
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(strip);
    layout->addWidget(picture);
    layout->addWidget(statementPanel, 1);
    layout->addWidget(bottom);
    FinishCreate();
}
