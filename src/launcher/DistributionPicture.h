#pragma once

#include <QImage>

struct TDistributionPicture;

// Decodes a descriptor picture, trying its stated format first; a null image when
// it is empty or does not decode.
QImage pictureImage(const TDistributionPicture &picture);
