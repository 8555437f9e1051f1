#pragma once

#include <QDataStream>
#include <QMargins>
#include <QPageLayout>
#include <QPageSize>
#include <QRect>
#include <QSize>

// The page a window prints on and a page layout is drawn on, in points.
// Printable area: every margin at least 20 points, 27 on every side when no
// margin is set.
class PaperSize
{
public:
    enum : qint32 { StreamTag = qint32(0xF000004Eu) };
    enum : qint16 { StreamVersion = 1 };
    enum { DefaultMargin = 27, MinimumMargin = 20 };
    // Largest page side or margin (either sign) a record holds: far beyond
    // any real page, small enough that the printable-area sums cannot
    // overflow. The writer clamps to it and the reader refuses what is outside.
    enum { MaximumPoints = 1000000 };

    PaperSize(QPageSize::PageSizeId id = QPageSize::Letter,
              QPageLayout::Orientation orientation = QPageLayout::Portrait,
              const QMargins &margins = QMargins());

    void setLayout(const QPageLayout &layout);
    void setSize(QPageSize::PageSizeId id, QPageLayout::Orientation orientation);
    void setSize(const QSize &points, QPageLayout::Orientation orientation, QPageSize::PageSizeId id);
    void setMargins(const QMargins &margins) { this->margins = margins; }
    void setOrientation(QPageLayout::Orientation orientation) { this->orientation = orientation; }

    QPageSize::PageSizeId getId() const { return id; }
    QPageLayout::Orientation getOrientation() const { return orientation; }
    QSize getSize() const { return size; }
    QMargins getMargins() const { return margins; }

    QRect getRect() const { return getRect(orientation); }
    QRect getRect(QPageLayout::Orientation orientation) const;
    int getWidth() const { return getRect().width(); }
    int getHeight() const { return getRect().height(); }
    double getWidthInches() const { return getWidth() / 72.0; }
    double getHeightInches() const { return getHeight() / 72.0; }

    void writeToStream(QDataStream &stream, int formatVersion = 0) const;
    // Throws MPException; the paper keeps its values when reading fails.
    void readFromStream(QDataStream &stream);

private:
    QMargins effectiveMargins() const;

    QPageSize::PageSizeId id;
    QPageLayout::Orientation orientation;
    QSize size;
    QMargins margins;
};

inline QDataStream &operator<<(QDataStream &stream, const PaperSize &paper)
{
    paper.writeToStream(stream, 0);
    return stream;
}

inline QDataStream &operator>>(QDataStream &stream, PaperSize &paper)
{
    paper.readFromStream(stream);
    return stream;
}
