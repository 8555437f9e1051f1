#pragma once

#include <QByteArray>

#include <functional>

class Attributes;
class ImageSettings;
class MPTable;
class Plot;

// The plot-items record of the clipboard and the forms pasted with it.
namespace PlotClipboardRecords
{

// Groups nested deeper than this are written without their members.
enum { MaxGroupDepth = 32 };

// The record of the selected children of a group (a picture of the plot
// group stands for anything selected inside it); empty without a selection.
QByteArray copySelectedObjects(Plot &plot, int group);
// Adds the items of a record under position, through the window's undo
// steps. A record of another signature, kind or format version is ignored;
// damaged bytes stop the reading with the message, and the items read before
// stay. The reader never trusts the stored count beyond the bytes. Returns
// how many items were added.
int addObjectsFromBuffer(Plot &plot, const QByteArray &bytes, int position, bool select);
// A table laid out at 72 dpi, centred on the page; the entry or -1.
int addTableObject(Plot &plot, const MPTable &table, int position, bool select);
// A PICT picture (without a file header) as a picture object the size of
// its frame, centred on the page and scaled down to it, keeping its shape,
// when larger; the entry, or -1 when the bytes hold no picture with an area.
int addPictObject(Plot &plot, const QByteArray &pict, int position, bool select);
bool isPlaceablePict(const QByteArray &pict);
// The drawing attributes of a placed picture, image or PICT: no fill and no
// frame line until the user chooses them.
Attributes placedPictureAttributes();

// The clipboard form of a PICT picture, as other programs put it there.
extern const char *const PictMime;

// The export settings asked before the whole page is copied. Without a
// hook the settings are taken as they are.
using SettingsHook = std::function<bool(ImageSettings &)>;
SettingsHook setExportSettingsHook(SettingsHook hook);
bool runExportSettings(ImageSettings &settings);

} // namespace PlotClipboardRecords
