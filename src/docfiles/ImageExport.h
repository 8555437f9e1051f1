#pragma once

#include "resources/FileTypes.h"

#include <QByteArray>
#include <QString>

class ImageSettings;
class PlotWindow;
class QPicture;

// Plots and the layout page written as BMP, JPEG, TIFF, PNG, SVG or PDF.
// Every file is written beside its target and moved over it only when
// complete; a failure leaves an earlier file as it was and is told with the
// file's name.

// The Export Settings dialog's kind for a file type: 0 vector formats, 1 BMP,
// 2 JPEG (".jpeg" and ".jpg"), 3 TIFF (".tiff" and ".tif"), 4 PNG; -1 for a
// type that cannot be exported (gif, and the metafiles on this platform).
int imageExportKind(FileTypes::FileTypeId type);

// Edits settings in the Export Settings dialog of the type's kind; true when
// the user cancelled or the type cannot be exported (then no dialog opens).
bool getImageExportSettings(FileTypes::FileTypeId type, ImageSettings &settings);

// Asks for the application's export settings, keeps what was chosen, then
// exports; true when cancelled or failed.
bool saveImageFile(PlotWindow *window, const QString &path, FileTypes::FileTypeId type);
// Exports with the given settings; true on failure, which has been shown.
bool saveImageFile(PlotWindow *window, const QString &path, FileTypes::FileTypeId type, ImageSettings &settings);

// Metafile bytes of a picture; this build has no metafile converter and
// answers an empty array.
QByteArray writePictureAsEMF(const QPicture &picture, double resolution);
QByteArray writePictureAsWMF(const QPicture &picture, double resolution);

// Installs the image writer of the save commands and the settings dialog
// that the plot canvas asks before it copies the page.
void installImageExport();
