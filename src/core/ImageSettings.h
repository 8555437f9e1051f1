#pragma once

#include <QSizeF>

class QDataStream;

// Options of image export and of copying pictures.
class ImageSettings
{
public:
    bool sameAsPlotWindow = true;
    bool useFrameSize = false;
    QSizeF axisSize{400, 0};  // hundredths of an inch; 0 means automatic
    QSizeF frameSize{500, 0};
    int scalePercent = 100;
    bool minimizeWhiteSpace = false;
    bool imageHasColor = true;
    bool isTransparent = false;
    int screenRatio = 0; // index of "1X Screen" .. "8X Screen", 7 "other DPI:"
    int dpiIndex = 0;
    int jpegQuality = 0;
    int compression = 1; // TIFF: 0 none, 1 LZW
};

// The longest side a fixed export size may have, in hundredths of an inch:
// 200 inches, the largest page a PDF holds. A longer one draws nothing a
// user can use and takes the drawing of its axes and dashes past any bound.
constexpr double MaxImageSideHundredths = 20000;
// The size with each side held to MaxImageSideHundredths.
QSizeF boundedImageSide(const QSizeF &hundredths);

void SetDefaultImageExportSettings(ImageSettings &settings, int screenRatio);
// Stream form versions 1 (integer sizes) and 2 (double sizes); other versions write nothing.
void WriteImageExportSettings(QDataStream &stream, const ImageSettings &settings, int version);
ImageSettings ReadImageExportSettings(QDataStream &stream, int version);
