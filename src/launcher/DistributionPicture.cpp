#include "launcher/DistributionPicture.h"

#include "launcher/USoftDistribution.h"

QImage pictureImage(const TDistributionPicture &picture)
{
    const char *format = nullptr;
    switch (picture.format) {
    case TDistributionPicture::Format::Gif:
        format = "GIF";
        break;
    case TDistributionPicture::Format::Jpeg:
        format = "JPEG";
        break;
    case TDistributionPicture::Format::Bitmap:
        format = "BMP";
        break;
    case TDistributionPicture::Format::None:
        return QImage();
    }
    return QImage::fromData(picture.data, format);
}
