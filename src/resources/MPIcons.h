#pragma once

#include <QHash>
#include <QIcon>
#include <QString>

// Every icon of the program by id, as a compiled-in resource path.
class MPIcons
{
public:
    enum IconId : int {
        GalleryLinearGroup = 0,
        GalleryLine = 1,
        GalleryStatGroup = 10,
        GalleryBarGroup = 18,
        GalleryTemplate = 31,
        ExpandHeader = 32,
        CollapseHeader = 35,
        HomeNormal = 38,
        ColorWell = 46,
        StickyButton = 73,
        AppendColumnsSmall = 79,
        CalcMode = 121,
        ArrowTool = 133,
        ShowPlotTools = 187,
        PlotSizingImage = 190,
        ApplicationIcon = 193,
        HorizontalPattern32 = 194,
        VerticalPattern32 = 195,
        FileNew16 = 196,
        FileOpen16 = 197,
        FileSave16 = 198,
        Print16 = 199,
        Cut16 = 200,
        Copy16 = 201,
        Paste16 = 202,
        Delete16 = 203,
        Undo16 = 204,
        Redo16 = 205,
        Find16 = 206,
        FindAgain16 = 207,
        ObjGroup16 = 208,
        ObjUngroup16 = 209,
        ObjSendFront16 = 210,
        ObjSendBack16 = 211,
        Help16 = 212,
        Empty16 = 213,
        Empty8x16 = 214,
        IconCount = 215
    };

    MPIcons();
    virtual ~MPIcons();

    // The id's icon, read from its resource once, or a null icon for an id
    // outside the table.
    QIcon getIcon(IconId id) const;
    // The id's resource path, empty for an id outside the table.
    QString getPath(IconId id) const;

private:
    QHash<IconId, QString> table;
    // Each icon is read from its file once: a tool strip asks again at
    // every change of the window's menu state.
    mutable QHash<IconId, QIcon> loaded;
};
