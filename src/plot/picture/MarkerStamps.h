#pragma once

#include <QColor>
#include <QHash>
#include <QImage>
#include <QPointF>
#include <QRect>
#include <QTransform>
#include <QVector>

class QPainter;

// Marker symbols of one look painted once and copied at every further point.
// On a raster image whose transform moves and scales by whole pixels only,
// an aliased marker of opaque colours at a whole-unit centre covers the same
// pixels, shifted by whole pixels, wherever it stands: the copy gives exactly
// the pixels a new drawing would. Everywhere else (printers, antialiasing,
// see-through colours, other transforms, complex clips, markers that reach a
// clip edge other than a partial repaint's) the markers are drawn one by one
// as before.
class MarkerStamps
{
public:
    // Takes the painter's state as it is now; the pen, brush and hints must
    // stay as they are while markers are drawn through this.
    explicit MarkerStamps(QPainter *painter);
    ~MarkerStamps();
    MarkerStamps(const MarkerStamps &) = delete;
    MarkerStamps &operator=(const MarkerStamps &) = delete;

    // The same marker drawPlotMarker draws without smoothing small circles.
    void draw(int id, int size, const QPointF &centre, int scalePercent, const QColor &line, const QColor &fill,
              const QColor &contrast)
    {
        drawLook(look(id, size, scalePercent, line, fill, contrast), centre);
    }
    // The same in two steps, for a caller that draws many markers of few
    // looks: a handle for one look, then a marker of it at each centre.
    int look(int id, int size, int scalePercent, const QColor &line, const QColor &fill, const QColor &contrast);
    void drawLook(int handle, const QPointF &centre);

    // Whether copies can be used on this painter at all.
    bool copying() const { return m_copying; }

private:
    struct Key {
        int id;
        int size;
        int scale;
        QRgb line;
        QRgb fill;
        QRgb contrast;
        bool operator==(const Key &o) const
        {
            return id == o.id && size == o.size && scale == o.scale && line == o.line && fill == o.fill &&
                   contrast == o.contrast;
        }
    };
    friend uint qHash(const Key &k, uint seed)
    {
        return qHashBits(&k, sizeof(Key), seed);
    }
    // A row's run of opaque pixels in a stamp.
    struct Run {
        int x, y, length;
    };
    struct Stamp {
        QImage image;
        QVector<Run> runs;
        QPoint centre; // the device pixel of the marker's centre in the image
        int reach = 0; // device pixels around the centre that must be clear of clipping
        bool usable = false;
    };

    // One look as the caller gave it, with its stamp once one was asked for.
    struct Look {
        Key key;
        QColor line, fill, contrast;
        bool direct = false; // never copied: see-through colours or no copying at all
        bool looked = false; // stamp below is the answer of stampFor
        const Stamp *stamp = nullptr;
    };

    const Stamp *stampFor(const Key &key, const QPointF &centre, const QColor &line, const QColor &fill,
                          const QColor &contrast);
    void drawDirect(const Look &look, const QPointF &centre);
    // The stamp's opaque pixels into the image at a device position that
    // keeps it wholly inside the open pixels, or, cut, those of its pixels
    // that fall inside them.
    void blit(const Stamp &stamp, const QPoint &at, bool cut = false);

    QPainter *m_painter;
    // The painter's image, written directly where a copy would only
    // replace pixels; null where copies go through the painter.
    QImage *m_image = nullptr;
    bool m_copying = false;
    bool m_blitting = false;
    QTransform m_world;   // the caller's world transform
    QTransform m_toPixel; // the world transform that makes device pixels the user units
    QTransform m_device;  // user units to device pixels
    QRect m_open;         // the device pixels a copy may cover without any clipping
    QRect m_whole;        // the same without a partial repaint's system clip
    double m_penWidth = 0;
    QHash<Key, Stamp> m_stamps;
    QVector<Look> m_looks;
    QHash<Key, int> m_lookIndex; // the first look of each key
    // The copy made last: the same opaque copy at the same place again
    // changes no pixel, and dense curves repeat it many times.
    const Stamp *m_lastStamp = nullptr;
    QPoint m_lastAt;
    int m_lastHandle = -1;
    QPointF m_lastCentre; // rounded, as the copy was placed
};
