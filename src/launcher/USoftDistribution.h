#pragma once

#include "foundation/UCollectionEx.h"

#include <QByteArray>
#include <QString>

// A picture of the descriptor, kept as the file holds it; the windows decode it.
struct TDistributionPicture
{
    enum class Format
    {
        None,
        Gif,
        Jpeg,
        Bitmap
    };
    Format format = Format::None;
    QByteArray data;

    bool isEmpty() const { return data.isEmpty(); }
    // The class names the descriptor uses: "TGIFImage", "TJPEGImage", "TBitmap".
    static Format formatFromClassName(const QString &className);
    static QString classNameOf(Format format);
    // Recognises GIF, JPEG and Windows bitmap data by their signatures.
    static Format sniff(const QByteArray &data);
};

// The distribution descriptor "Distribution.dst": titles, server lines, the update
// server and two pictures. Read by the terminal and the launcher.
class TSoftDistribution final : public TCollectionItemEx
{
public:
    static constexpr qsizetype MaxRecordSize = 8192;

    QString AdminUpdateFile, ClientUpdateFile, CompanyName, CompHomepage, CompShortName;
    qint32 CustPayType = 0;
    QString CustPayUrl, DataHost, DataHost2;
    qint32 DataPort = 0, DataPort2 = 0;
    QString ImgCompTitleClassName, ImgSoftTitleClassName, ManageUpdateFile, SoftHelpUrl;
    QString SoftName, SoftStatement;
    qint32 TickHPort = 0, TickHPort2 = 0, TickHPort3 = 0, TickHPort4 = 0, TickHPort5 = 0;
    qint32 TickPort = 0, TickPort2 = 0, TickPort3 = 0, TickPort4 = 0, TickPort5 = 0;
    QString TradeHost, TradeHost2, TradeHost2B, TradeHost3, TradeHost3B, TradeHost4, TradeHost4B,
        TradeHost5, TradeHost5B, TradeHostB;
    QString TradeHostName, TradeHostName2, TradeHostName3, TradeHostName4, TradeHostName5;
    qint32 TradePort = 0, TradePort2 = 0, TradePort3 = 0, TradePort4 = 0, TradePort5 = 0;
    QString UpdateHost;
    qint32 UpdatePort = 0;
    qint32 UserRegType = 0;
    QString UserRegUrl;

    TDistributionPicture SoftTitlePicture;
    TDistributionPicture CompanyTitlePicture;

    const PropertyTable &properties() const override;

    // Reads the file. On failure returns false with errorString() and leaves the
    // descriptor empty (empty texts and zeros, no pictures).
    bool Load(const QString &fileName);
    // Writes the file in the same format, atomically.
    bool Save(const QString &fileName, QString *error = nullptr) const;
    QString errorString() const { return m_error; }

    // SoftStatement with every "<CompShortName>" (any case) replaced.
    QString Statement() const;

private:
    QString m_error;
};
