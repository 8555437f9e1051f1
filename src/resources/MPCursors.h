#pragma once

#include <QCursor>
#include <QHash>
#include <QPoint>
#include <QString>

// A cursor image and its hot spot; a coordinate of -1 means the middle of the image.
class MPCursorInfo
{
public:
    MPCursorInfo() = default;
    MPCursorInfo(const QString &path, const QPoint &hotSpot) : imagePath(path), hotSpot(hotSpot) {}

    void clear()
    {
        imagePath.clear();
        hotSpot = QPoint(-1, -1);
    }

    QString imagePath;
    QPoint hotSpot{-1, -1};
};

// The program's custom cursors by id; negative ids name standard shapes.
class MPCursors
{
public:
    enum CursorId {
        VerticalResize = -5,
        HorizontalResize = -4,
        Cross = -3,
        IBeam = -2,
        Arrow = -1,
        Eraser = 1,
        Identify = 2,
        ZoomIn = 3,
        ZoomOut = 4,
        CreateObject = 5,
        DataSelect = 6
    };

    MPCursors();
    virtual ~MPCursors();

    QCursor getCursor(CursorId id) const;
    MPCursorInfo getCursorInfo(CursorId id) const { return table.value(id); }

private:
    QHash<CursorId, MPCursorInfo> table;
};
