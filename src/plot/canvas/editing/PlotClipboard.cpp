#include "shell/MPApplication.h"
#include "shell/ProgramSettings.h"
#include "shell/Messages.h"
#include "core/Accessors.h"
#include "core/ImageSettings.h"
#include "core/MPException.h"
#include "core/PictureWriters.h"
#include "core/TextHelpers.h"
#include "plot/canvas/Plot.h"
#include "plot/canvas/editing/PlotClipboardRecords.h"
#include "plot/canvas/editing/PlotExportDrawing.h"
#include "plot/canvas/PlotWindowLink.h"
#include "plot/objects/GroupObject.h"
#include "plot/objects/ImageObject.h"
#include "plot/objects/TableObject.h"
#include "richtext/MPTableForms.h"
#include "richtext/TableStyles.h"

#include <QApplication>
#include <QClipboard>
#include <QDataStream>
#include <QImage>
#include <QMimeData>
#include <QPainter>
#include <QPicture>

#include <functional>
#include <memory>
#include <new>

namespace
{

enum { FormatVersion = 3, PictureResolution = 72, PlotGroupResolution = 1200, RootEntry = 1 };

bool hasSteps(const PlotWindowLink *link)
{
    return link && link->hasUndoSteps();
}

DataStreams streamsOf()
{
    MPApplication *app = MPApplication::instance();
    return app ? GetDataStreams() : DataStreams();
}

// Everything the plot builds: the plot frame and the groups that are not
// the user's own or the fit equations.
bool isPlotTypeObject(const Plot &plot, int entry)
{
    const int type = plot.getOrderListObjectType(entry);
    if (type == PlotDataObjectType)
        return true;
    if (type != GroupObjectType)
        return false;
    const GroupObject *g = plot.getGroupObject(entry);
    return g && g->groupClass != GroupObject::UserGroup && g->groupClass != GroupObject::FitEquationGroup;
}

void writeItem(const Plot &plot, QDataStream &out, int entry, int depth);

void writeChildren(const Plot &plot, QDataStream &out, int group, int depth)
{
    QVector<int> members;
    const GroupObject *g = plot.getGroupObject(group);
    const QVector<PListObject> &list = plot.getOrderList();
    for (int e = g ? g->firstMember : -1, steps = 0; e > 0 && e < list.size() && steps < list.size(); ++steps) {
        members.append(e);
        e = list.at(e).next;
    }
    out << qint32(members.size());
    for (int member : members)
        writeItem(plot, out, member, depth + 1);
}

void writeItem(const Plot &plot, QDataStream &out, int entry, int depth)
{
    const PListObject &item = plot.getOrderList().at(entry);
    if (item.kind == PListObject::LabelKind) {
        out << qint32(0);
        plot.getLabels().at(item.index).writeToStream(out, 0);
        return;
    }
    const PlotObject &holder = plot.getObjects().at(item.index);
    out << qint32(holder.getType());
    holder.writeToStream(out, 0);
    if (holder.getType() == GroupObjectType) {
        if (depth < PlotClipboardRecords::MaxGroupDepth)
            writeChildren(plot, out, entry, depth);
        else
            out << qint32(0);
    }
}

// The plot group as one picture object at its place on the page. Its
// drawing is recorded at a printer's resolution, so that line widths and
// text keep the sizes the plot gives them at any resolution the object is
// later drawn, printed or exported at; the frame on the page is the
// recording's bounds brought back to points.
PlotObject plotGroupAsObject(Plot &plot, int plotGroup)
{
    const QPicture picture = plot.drawItemAsPicture(plotGroup, PlotGroupResolution);
    const QRectF source(picture.boundingRect());
    const double toPoints = double(PictureResolution) / PlotGroupResolution;
    const QRectF low(source.x() * toPoints, source.y() * toPoints, source.width() * toPoints,
                     source.height() * toPoints);
    return PlotObject(new PictureObject(plot.MapRectLowToRef(low), picture, source,
                                        PlotClipboardRecords::placedPictureAttributes()));
}

// The forms of a copy. Its image is drawn from the copy's own picture
// record only when a program asks the clipboard for it: a paste inside the
// program takes the picture, and an image at the export size takes seconds
// and up to the export's limit of memory. Nothing here points into the plot,
// whose window may close before the image is asked for.
class CopyData : public QMimeData
{
public:
    // The image is offered from the picture record at resolution (dots an
    // inch), on white and in colour, as a copy's always is.
    void offerImage(double resolution)
    {
        imageResolution = resolution;
        imageOffered = true;
    }
    QStringList formats() const override
    {
        QStringList list = QMimeData::formats();
        if (imageOffered && !list.contains(imageMime()))
            list.append(imageMime());
        return list;
    }
    bool hasFormat(const QString &mimeType) const override { return formats().contains(mimeType); }

protected:
    QVariant retrieveData(const QString &mimeType, QVariant::Type type) const override
    {
        if (!imageOffered || mimeType != imageMime())
            return QMimeData::retrieveData(mimeType, type);
        // Kept once drawn: a platform asks again for each image format.
        if (image.isNull()) {
            const QPicture picture = readQPictureFromBuffer(QMimeData::retrieveData(streamsOf().pictureMime,
                                                                                    QVariant::ByteArray).toByteArray());
            if (!picture.isNull())
                image = writePictureToQImage(picture, imageResolution, WhiteBackground);
        }
        return image.isNull() ? QVariant() : QVariant(image);
    }

private:
    static QString imageMime() { return QStringLiteral("application/x-qt-image"); }
    double imageResolution = PictureResolution;
    bool imageOffered = false;
    mutable QImage image;
};

// The picture forms of a copy beside the items, on this platform the
// picture record and the image. An image larger than an export may take is
// left out with a message, and the picture is copied without it. False when
// the picture holds nothing to copy.
bool addPictureForms(CopyData &data, const QPicture &picture, double resolution)
{
    const QByteArray bytes = writeQPictureToBuffer(picture);
    if (bytes.isEmpty())
        return false;
    data.setData(streamsOf().pictureMime, bytes);
    const ExportRaster raster(picture.boundingRect());
    if (raster.fits())
        data.offerImage(resolution);
    else if (MPApplication::instance())
        ShowErrorMessage(QCoreApplication::translate("Plot", "The copy holds the picture but no image: %1")
                             .arg(raster.refusal()));
    return true;
}

} // namespace

QByteArray PlotClipboardRecords::copySelectedObjects(Plot &plot, int group)
{
    QByteArray bytes;
    if (plot.countSelectedObjects(group, 1) < 1)
        return bytes;
    const DataStreams streams = streamsOf();
    QDataStream out(&bytes, QIODevice::WriteOnly);
    out.setVersion(streams.streamVersion);
    out << quint32(streams.signature) << streams.plotObjectsKind << qint32(streams.streamVersion)
        << qint16(FormatVersion);
    const int plotGroup = plot.findNthObjectOfType(group, GroupObjectType, GroupObject::PlotGroup, 1);
    const bool insidePlotGroup = plotGroup > 0 && plot.countSelectedObjects(plotGroup, 1) > 0;
    QVector<int> children;
    const GroupObject *g = plot.getGroupObject(group);
    const QVector<PListObject> &list = plot.getOrderList();
    for (int e = g ? g->firstMember : -1, steps = 0; e > 0 && e < list.size() && steps < list.size(); ++steps) {
        children.append(e);
        e = list.at(e).next;
    }
    qint32 count = insidePlotGroup ? 1 : 0;
    for (int child : children)
        if (list.at(child).isSelected() && !isPlotTypeObject(plot, child))
            ++count;
    out << count;
    for (int child : children) {
        if (list.at(child).isSelected() && !isPlotTypeObject(plot, child)) {
            writeItem(plot, out, child, 0);
        } else if (child == plotGroup && insidePlotGroup) {
            const PlotObject object = plotGroupAsObject(plot, plotGroup);
            out << qint32(object.getType());
            object.writeToStream(out, 0);
        }
    }
    return bytes;
}

bool Plot::doCopy()
{
    MPApplication *app = MPApplication::instance();
    auto data = std::make_unique<CopyData>();
    if (isSelectionAvailable(1)) {
        QByteArray items;
        try {
            items = PlotClipboardRecords::copySelectedObjects(*this, RootEntry);
        } catch (const std::bad_alloc &) {
            if (app)
                ShowErrorMessage(ErrorStrings::Err4);
            return true;
        }
        if (items.isEmpty())
            return true;
        data->setData(streamsOf().plotObjectsKind, items);
        addPictureForms(*data, drawSelectionToPicture(PictureResolution, true), PictureResolution);
    } else {
        ImageSettings settings = app ? GetImageSettings(1) : ImageSettings();
        if (!PlotClipboardRecords::runExportSettings(settings))
            return true;
        if (app)
            GetImageSettings(1) = settings;
        if (!addPictureForms(*data, drawPlotToPicture(settings), settings.scalePercent * PictureResolution / 100.0))
            return true;
    }
    QApplication::clipboard()->setMimeData(data.release());
    return false;
}

bool Plot::doCut()
{
    if (!isSelectionAvailable(1))
        return true;
    doCopy();
    const bool steps = hasSteps(m_windowLink);
    if (steps)
        m_windowLink->beginUndoMacro(MiscStrings::Misc505);
    DeleteSelection();
    if (steps)
        m_windowLink->endUndoMacro();
    return true;
}

bool Plot::doPaste()
{
    const QMimeData *data = QApplication::clipboard()->mimeData();
    if (!data)
        return false;
    const DataStreams streams = streamsOf();
    auto inMacro = [this](MiscStrings::MiscStringId title, const std::function<void()> &add) {
        doClearSelection(RootEntry, true);
        const bool steps = hasSteps(m_windowLink);
        if (steps)
            m_windowLink->beginUndoMacro(title);
        add();
        if (steps)
            m_windowLink->endUndoMacro();
        emit selectionChanged();
        update();
    };
    if (data->hasFormat(streams.plotObjectsKind)) {
        const QByteArray bytes = data->data(streams.plotObjectsKind);
        inMacro(MiscStrings::Misc506, [&] { PlotClipboardRecords::addObjectsFromBuffer(*this, bytes, RootEntry, true); });
        return true;
    }
    if (data->hasFormat(streams.tableCellsMime)) {
        QByteArray bytes = data->data(streams.tableCellsMime);
        inMacro(MiscStrings::Misc507, [&] {
            if (bytes.isEmpty())
                return;
            MPTable table = readTableFromBuffer(bytes);
            if (!table.isEmpty())
                PlotClipboardRecords::addTableObject(*this, table, RootEntry, true);
        });
        return true;
    }
    // A PICT picture becomes a picture object drawn from its own bytes; one
    // that holds no picture leaves the other forms to be tried.
    if (data->hasFormat(QLatin1String(PlotClipboardRecords::PictMime))) {
        const QByteArray pict = data->data(QLatin1String(PlotClipboardRecords::PictMime));
        if (PlotClipboardRecords::isPlaceablePict(pict)) {
            inMacro(MiscStrings::Misc508, [&] { PlotClipboardRecords::addPictObject(*this, pict, RootEntry, true); });
            return true;
        }
    }
    if (data->hasFormat(streams.pictureMime)) {
        const QPicture picture = readQPictureFromBuffer(data->data(streams.pictureMime));
        inMacro(MiscStrings::Misc508, [&] {
            if (!picture.isNull())
                addPictureObject(picture, RootEntry, true);
        });
        return true;
    }
    if (data->hasImage()) {
        const QImage image = qvariant_cast<QImage>(data->imageData());
        inMacro(MiscStrings::Misc508, [&] {
            if (!image.isNull())
                addImageObject(image, RootEntry, true);
        });
        return true;
    }
    if (data->hasText()) {
        QString text = data->text();
        normalizeEOL(text);
        inMacro(MiscStrings::Misc507, [&] {
            if (!text.isEmpty())
                addTableFromText(text, RootEntry, true);
        });
        return true;
    }
    return false;
}
