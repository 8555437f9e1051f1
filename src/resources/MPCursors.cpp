/*
 * Turns cursor ids into Qt cursors. The constructor stores only image paths and hot spots, and
 * getCursor loads the image at each call. Ids without an entry in the table fall through to the
 * standard shapes.
 */
#include "resources/MPCursors.h"

#include <QPixmap>

MPCursors::MPCursors()
{
    table.insert(Eraser, MPCursorInfo(QStringLiteral(":/cursors/resources/cursors/Eraser_cursor.png"), QPoint(11, 21)));
    table.insert(Identify, MPCursorInfo(QStringLiteral(":/cursors/resources/cursors/Ident_cursor.png"), QPoint(15, 15)));
    // The magnifiers, like the two cursors below them, have no fixed hot spot and use the middle
    // of the image.
    table.insert(ZoomIn, MPCursorInfo(QStringLiteral(":/cursors/resources/cursors/ZoomIn_cursor.png"), QPoint(-1, -1)));
    table.insert(ZoomOut, MPCursorInfo(QStringLiteral(":/cursors/resources/cursors/ZoomOut_cursor.png"), QPoint(-1, -1)));
    table.insert(CreateObject,
                 MPCursorInfo(QStringLiteral(":/cursors/resources/cursors/CreateObject_cursor.png"), QPoint(-1, -1)));
    table.insert(DataSelect,
                 MPCursorInfo(QStringLiteral(":/cursors/resources/cursors/DataSelect_cursor.png"), QPoint(-1, -1)));
}

MPCursors::~MPCursors() = default;

// Needs a running GUI application, because it creates a pixmap. The result is not kept, so each
// call loads the image again.
QCursor MPCursors::getCursor(CursorId id) const
{
    const auto it = table.constFind(id);
    if (it != table.constEnd()) {
        const QPixmap pixmap(it->imagePath);
        // Each coordinate is decided for itself. An image 32 pixels wide with x = -1 gets its hot
        // spot at 16, while the eraser keeps its 11.
        const int x = it->hotSpot.x() < 0 ? pixmap.width() / 2 : it->hotSpot.x();
        const int y = it->hotSpot.y() < 0 ? pixmap.height() / 2 : it->hotSpot.y();
        return QCursor(pixmap, x, y);
    }
    switch (id) {
    case IBeam:
        return QCursor(Qt::IBeamCursor);
    case Cross:
        return QCursor(Qt::CrossCursor);
    case HorizontalResize:
        return QCursor(Qt::SizeHorCursor);
    case VerticalResize:
        return QCursor(Qt::SizeVerCursor);
    // Takes Arrow and any id that is neither in the table nor listed above.
    default:
        return QCursor(Qt::ArrowCursor);
    }
}
