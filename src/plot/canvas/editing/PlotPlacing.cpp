/*
 * Adds new items to a plot from stored item records, tables, text, PICT data, images and pictures.
 * The single-item functions refuse an empty source with -1, wrap the rest in a PlotObject fitted
 * to the page, and pass it to addHolder. The record reader checks a header first, then adds
 * labels, objects and nested groups recursively and returns a count instead of an entry. Additions
 * go through the window link when it keeps undo steps, and straight to the plot otherwise.
 */
#include "shell/MPApplication.h"
#include "shell/ProgramSettings.h"
#include "core/ImageSettings.h"
#include "core/MPException.h"
#include "plot/canvas/Plot.h"
#include "plot/canvas/PlotWindowLink.h"
#include "plot/canvas/editing/PlotClipboardRecords.h"
#include "plot/objects/GroupObject.h"
#include "plot/objects/ImageObject.h"
#include "plot/objects/MacPictObject.h"
#include "plot/objects/MacPicture.h"
#include "plot/objects/TableObject.h"
#include "richtext/MPTableForms.h"
#include "richtext/TableStyles.h"

#include <QDataStream>
#include <QImage>
#include <QPicture>

#include <utility>

namespace
{

// The format number must match exactly; the type limit is the first guard against damaged records.
enum { FormatVersion = 3, MaxObjectType = 17 };

// A plot without a window link counts as having no undo steps.
bool hasSteps(const PlotWindowLink *link)
{
    return link && link->hasUndoSteps();
}

// Adds an object through the undo path or directly, and returns the new entry. Only a positive
// entry is a success, and only then is the plot marked as changed.
int addHolder(Plot &plot, const PlotObject &holder, int group, int position, bool select)
{
    PlotWindowLink *link = plot.getWindowLink();
    const int entry = hasSteps(link) ? link->buildAddObject(holder, group, position, select, true)
                                     : plot.doAddObject(holder, group, position, -1, select);
    if (entry > 0)
        plot.markPlotChanged(true);
    return entry;
}

// The counterpart of addHolder for labels, which are not held in a PlotObject.
int addLabel(Plot &plot, const PlotLabel &label, int group, int position, bool select)
{
    PlotWindowLink *link = plot.getWindowLink();
    const int entry = hasSteps(link) ? link->buildAddLabel(label, group, position, select, true)
                                     : plot.doAddLabel(label, group, position, -1, select);
    if (entry > 0)
        plot.markPlotChanged(true);
    return entry;
}

// Reads one item record and adds it under group; throws MPException on
// damaged bytes. Returns the number of items added (members included).
int readItem(Plot &plot, QDataStream &in, int group, int position, bool select, int depth)
{
    qint32 type = -1;
    in >> type;
    // Must come before the type is looked at: a failed read leaves 0 in the variable, which would
    // pass for a label.
    if (in.status() != QDataStream::Ok)
        throw MPException(MP::InconsistentContents, ErrorStrings::Err16);
    if (type == 0) {
        PlotLabel label;
        label.readFromStream(in);
        return addLabel(plot, label, group, position, select) > 0 ? 1 : 0;
    }
    if (type < 1 || type > MaxObjectType || type == 13 || type == 14)
        throw MPException(MP::InconsistentContents, ErrorStrings::Err16);
    PlotObject holder;
    // The holder needs an object of the right type before it can read, because the record that
    // follows is read by that object.
    holder.setObjectData(int(type));
    if (!holder.hasData())
        throw MPException(MP::InconsistentContents, ErrorStrings::Err16);
    holder.readFromStream(in);
    if (type == GroupObjectType) {
        const auto *g = static_cast<const GroupObject *>(holder.getObject());
        qint32 children = 0;
        in >> children;
        // Depth counts from 0 at the top level. The limit keeps damaged or deeply nested bytes
        // from recursing without end, and it is tested before the group is added.
        if (in.status() != QDataStream::Ok || depth >= PlotClipboardRecords::MaxGroupDepth)
            throw MPException(MP::InconsistentContents, ErrorStrings::Err16);
        PlotWindowLink *link = plot.getWindowLink();
        // A stored root group is added as a user group, so reading records does not bring in a
        // second root.
        const int cls = g->groupClass == GroupObject::RootGroup ? int(GroupObject::UserGroup) : int(g->groupClass);
        const int made = hasSteps(link) ? link->buildAddGroup(group, position, cls)
                                        : plot.AddGroup(group, position, cls, plot.nextOrderListItem());
        if (made <= 0)
            return 0;
        // The group counts as one item itself. Its members are added unselected, since selecting
        // applies to the group as a whole.
        int added = 1;
        // The count is only a bound: the bytes end the reading first.
        for (qint32 i = 0; i < children && !in.atEnd(); ++i)
            added += readItem(plot, in, made, -1, false, depth + 1);
        // The frame depends on the members, so it is computed once they are all in, and before the
        // group is selected.
        plot.calcGroupFrame(made);
        if (select)
            plot.selectListItem(made, true);
        return added;
    }
    // Layout objects belong only in a layout window. The record has already been read in full
    // here, so skipping it leaves the stream at the start of the next item.
    if (type == LayoutObjectType && !(plot.getWindowLink() && plot.getWindowLink()->isLayoutWindow()))
        return 0;
    return addHolder(plot, holder, group, position, select) > 0 ? 1 : 0;
}

// The hook lives in a function static, so it exists on first use whatever the order of static
// initialisation. It is returned by reference so that setExportSettingsHook can exchange it.
PlotClipboardRecords::SettingsHook &settingsHook()
{
    static PlotClipboardRecords::SettingsHook hook;
    return hook;
}

} // namespace

namespace PlotClipboardRecords
{

// Reads signature, kind, stream version, format and count in that order, then the items. A header
// that does not match returns 0 without a message, as the bytes may simply be something else. The
// position argument is handed to readItem as the group that receives the top-level items.
int addObjectsFromBuffer(Plot &plot, const QByteArray &bytes, int position, bool select)
{
    // Without a running application the default stream settings are used.
    const DataStreams streams =
        MPApplication::instance() ? GetDataStreams() : DataStreams();
    QDataStream in(bytes);
    // Set before the kind is read, because the stream version governs how a QString is decoded.
    in.setVersion(streams.streamVersion);
    quint32 signature = 0;
    QString kind;
    qint32 version = 0;
    qint16 format = 0;
    in >> signature;
    if (in.status() != QDataStream::Ok || signature != streams.signature)
        return 0;
    in >> kind;
    if (in.status() != QDataStream::Ok || kind != streams.plotObjectsKind)
        return 0;
    in >> version;
    // Read as the data windows' records are: an older stream version is
    // taken, a newer one than the program knows is not.
    if (version != in.version() && version > 0 && version <= streams.maxStreamVersion)
        in.setVersion(version);
    in >> format;
    if (in.status() != QDataStream::Ok || format != FormatVersion)
        return 0;
    qint32 count = 0;
    in >> count;
    int added = 0;
    // Damaged bytes and lack of memory end the reading with a message, but items added before that
    // stay in the plot.
    try {
        // Both the count and the end of the bytes stop the loop; a zero or negative count reads
        // nothing.
        for (qint32 i = 0; i < count && !in.atEnd(); ++i)
            added += readItem(plot, in, position, -1, select, 0);
    } catch (const MPException &error) {
        if (MPApplication *app = MPApplication::instance())
            app->showErrorMessage(error.message());
    } catch (const std::bad_alloc &) {
        if (MPApplication *app = MPApplication::instance())
            app->showErrorMessage(ErrorStrings::Err4);
    }
    plot.checkAndReportErrors();
    return added;
}

// Places a table by its top left corner only; the table's own layout decides its size.
int addTableObject(Plot &plot, const MPTable &source, int position, bool select)
{
    if (source.isEmpty())
        return -1;
    // A copy is laid out, since the source is const and the layout is stored in the table.
    MPTable table = source;
    const TableLabelOptions options(plot.getPlotSettings().labelOptions);
    // Laid out at 72 with scale 1, so the frame size is in the plot's low-resolution units.
    const QRectF frame = table.calcTableFrame(options, 72, 1, nullptr);
    const QRectF placed = plot.RescaleFrameToFit(QRectF(QPointF(0, 0), frame.size()), true);
    const PlotObject holder(new TableObject(plot.MapPtLowToRef(placed.topLeft()), table, Attributes()));
    // The object goes into group 1, and a position of 1 is passed on as -1, as in the other
    // single-item functions here.
    const int entry = addHolder(plot, holder, 1, position == 1 ? -1 : position, select);
    plot.checkAndReportErrors();
    return entry;
}

const char *const PictMime = "image/x-pict";

Attributes placedPictureAttributes()
{
    // New pictures show no frame line until the user chooses one.
    Attributes attributes;
    attributes.fillPattern = 0;
    attributes.penPattern = 1;
    attributes.foreColor = 7;
    attributes.backColor = 0;
    attributes.lineThickness = 1;
    // Style 8 alone hides the frame: pen pattern and thickness are already set for a visible line,
    // so choosing another style is enough to show one.
    attributes.lineStyle = 8;
    return attributes;
}

// Asks for a positive frame as well as valid data, because the frame is scaled to fit the page
// afterwards.
bool isPlaceablePict(const QByteArray &pict)
{
    const Carbon_MacPicture picture(pict);
    const QRectF frame = picture.getPictFrame();
    return picture.isPictureValid() && frame.width() > 0 && frame.height() > 0;
}

int addPictObject(Plot &plot, const QByteArray &pict, int position, bool select)
{
    if (!isPlaceablePict(pict))
        return -1;
    const QRectF frame = Carbon_MacPicture(pict).getPictFrame();
    // The frame is in points, as the plot's low-resolution coordinates are.
    const QRectF box = plot.MapRectLowToRef(plot.RescaleFrameToFit(QRectF(QPointF(0, 0), frame.size()), true));
    // The object keeps the picture's original frame beside the placed box, so the two may differ
    // in size.
    const PlotObject holder(new MacPictObject(box, pict, frame, placedPictureAttributes()));
    const int entry = addHolder(plot, holder, 1, position == 1 ? -1 : position, select);
    plot.checkAndReportErrors();
    return entry;
}

// Installs a hook and hands back the one it replaces, so a caller can put the old one back. An
// empty hook removes the current one.
SettingsHook setExportSettingsHook(SettingsHook hook)
{
    return std::exchange(settingsHook(), std::move(hook));
}

// With no hook installed the settings stay as they are and the answer is true. A hook may change
// them, and its answer is returned.
bool runExportSettings(ImageSettings &settings)
{
    if (settingsHook())
        return settingsHook()(settings);
    return true;
}

} // namespace PlotClipboardRecords

int Plot::addImageObject(const QImage &image, int position, bool select)
{
    if (image.isNull())
        return -1;
    // One image pixel counts as one low-resolution unit before the fit, whatever resolution the
    // image itself states.
    const QRectF frame = RescaleFrameToFit(QRectF(0, 0, image.width(), image.height()), true);
    const PlotObject holder(
        new ImageObject(MapRectLowToRef(frame), image, PlotClipboardRecords::placedPictureAttributes()));
    const int entry = addHolder(*this, holder, 1, position == 1 ? -1 : position, select);
    checkAndReportErrors();
    return entry;
}

// Unlike the image and PICT versions, the source rectangle keeps its own origin when it is fitted,
// and it is stored with the picture so that the drawing can be mapped into the placed box.
int Plot::addPictureObject(const QPicture &picture, int position, bool select)
{
    const QRectF source(picture.boundingRect());
    if (picture.isNull() || !(source.width() > 0) || !(source.height() > 0))
        return -1;
    const QRectF frame = RescaleFrameToFit(source, false);
    const PlotObject holder(new PictureObject(MapRectLowToRef(frame), picture, source,
                                              PlotClipboardRecords::placedPictureAttributes()));
    const int entry = addHolder(*this, holder, 1, position == 1 ? -1 : position, select);
    checkAndReportErrors();
    return entry;
}

// Text that is not empty but parses to an empty table is also refused with -1, by addTableObject.
int Plot::addTableFromText(const QString &text, int position, bool select)
{
    if (text.isEmpty())
        return -1;
    return PlotClipboardRecords::addTableObject(*this, textToMPTable(text, false), position, select);
}
