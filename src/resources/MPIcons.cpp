/*
 * Registers the image resources and serves the program's icons by id. The constructor copies the
 * path list into a hash in which the position of a path is its id. getIcon looks first among the
 * icons it has already made, then takes the path from the table, makes the icon and keeps it for
 * the next call. getPath reads the table alone and makes no icon. Both answer an unknown id with
 * an empty result, not with an error.
 */
#include "resources/MPIcons.h"

// The images (images.qrc) live in the static program library, where nothing
// would refer to them and the linker would drop them. Registering them here,
// before main() runs, keeps them in every program that has the icon table and
// lets even the splash screen find its picture.
int qInitResources_images();
namespace {
// The call matters, not its result: the variable exists only so that the function runs during
// static initialisation, and the attribute silences the warning about its lack of use. The
// function is declared outside the unnamed namespace because a declaration inside would name a
// different function, local to this source file. Its name comes from that of the resource file, so
// renaming images.qrc means changing both places. The order against static objects of other source
// files is not fixed, so their constructors cannot count on the images.
[[maybe_unused]] const int imagesRegistered = qInitResources_images();
} // namespace

namespace {
// Resource path of every icon, in id order.
const char *const iconPaths[] = {
    ":/menu_icons/resources/gallery_menu/Linear_Group.png", // 0
    ":/menu_icons/resources/gallery_menu/Line.png", // 1
    ":/menu_icons/resources/gallery_menu/Scatter.png", // 2
    ":/menu_icons/resources/gallery_menu/Double_Y.png", // 3
    ":/menu_icons/resources/gallery_menu/Double_X.png", // 4
    ":/menu_icons/resources/gallery_menu/Double_XY.png", // 5
    ":/menu_icons/resources/gallery_menu/High_Low.png", // 6
    ":/menu_icons/resources/gallery_menu/Step.png", // 7
    ":/menu_icons/resources/gallery_menu/Fill.png", // 8
    ":/menu_icons/resources/gallery_menu/Bubble.png", // 9
    ":/menu_icons/resources/gallery_menu/Stat_Group.png", // 10
    ":/menu_icons/resources/gallery_menu/Probability.png", // 11
    ":/menu_icons/resources/gallery_menu/XY_Probability.png", // 12
    ":/menu_icons/resources/gallery_menu/Histogram.png", // 13
    ":/menu_icons/resources/gallery_menu/Box.png", // 14
    ":/menu_icons/resources/gallery_menu/Percentile.png", // 15
    ":/menu_icons/resources/gallery_menu/Dot.png", // 16
    ":/menu_icons/resources/gallery_menu/Summary_Column.png", // 17
    ":/menu_icons/resources/gallery_menu/Bar_Group.png", // 18
    ":/menu_icons/resources/gallery_menu/Horizontal_Bar.png", // 19
    ":/menu_icons/resources/gallery_menu/Stack_Bar.png", // 20
    ":/menu_icons/resources/gallery_menu/Double_Y_Bar.png", // 21
    ":/menu_icons/resources/gallery_menu/Floating_Bar.png", // 22
    ":/menu_icons/resources/gallery_menu/Column.png", // 23
    ":/menu_icons/resources/gallery_menu/Stack_Column.png", // 24
    ":/menu_icons/resources/gallery_menu/Double_Y_Column.png", // 25
    ":/menu_icons/resources/gallery_menu/Floating_Column.png", // 26
    ":/menu_icons/resources/gallery_menu/Polar.png", // 27
    ":/menu_icons/resources/gallery_menu/Pie.png", // 28
    ":/menu_icons/resources/gallery_menu/Function.png", // 29
    ":/menu_icons/resources/gallery_menu/Text.png", // 30
    ":/menu_icons/resources/gallery_menu/Template.png", // 31
    ":/dataWindow_icons/resources/data_window/Expand_Header.png", // 32
    ":/dataWindow_icons/resources/data_window/Expand_Header_Pressed.png", // 33
    ":/dataWindow_icons/resources/data_window/Expand_Header_Disabled.png", // 34
    ":/dataWindow_icons/resources/data_window/Collapse_Header.png", // 35
    ":/dataWindow_icons/resources/data_window/Collapse_Header_Pressed.png", // 36
    ":/dataWindow_icons/resources/data_window/Collapse_Header_Disabled.png", // 37
    ":/dataWindow_icons/resources/data_window/Home_Normal.png", // 38
    ":/dataWindow_icons/resources/data_window/Home_Pressed.png", // 39
    ":/dataWindow_icons/resources/data_window/Home_Disabled.png", // 40
    ":/dataWindow_icons/resources/data_window/Home_Expanded.png", // 41
    ":/dataWindow_icons/resources/data_window/Home_Expanded_Pressed.png", // 42
    ":/dataWindow_icons/resources/data_window/Home_Expanded_Disabled.png", // 43
    ":/dataWindow_icons/resources/data_window/Horizontal_Split.png", // 44
    ":/dataWindow_icons/resources/data_window/Vertical_Split.png", // 45
    ":/columnFormat_icons/resources/column_format/Color_Well.png", // 46
    ":/columnFormat_icons/resources/column_format/Color_Well_Disabled.png", // 47
    ":/columnFormat_icons/resources/column_format/Color_Well_Selected.png", // 48
    ":/columnFormat_icons/resources/column_format/Bold_Button_Active.png", // 49
    ":/columnFormat_icons/resources/column_format/Bold_Button_Pressed.png", // 50
    ":/columnFormat_icons/resources/column_format/Italic_Button_Active.png", // 51
    ":/columnFormat_icons/resources/column_format/Italic_Button_Pressed.png", // 52
    ":/columnFormat_icons/resources/column_format/Underline_Button_Active.png", // 53
    ":/columnFormat_icons/resources/column_format/Underline_Button_Pressed.png", // 54
    ":/columnFormat_icons/resources/column_format/Align_Left_Active.png", // 55
    ":/columnFormat_icons/resources/column_format/Align_Center_Active.png", // 56
    ":/columnFormat_icons/resources/column_format/Align_Right_Active.png", // 57
    ":/columnFormat_icons/resources/column_format/Align_Left_Pressed.png", // 58
    ":/columnFormat_icons/resources/column_format/Align_Center_Pressed.png", // 59
    ":/columnFormat_icons/resources/column_format/Align_Right_Pressed.png", // 60
    ":/columnFormat_icons/resources/column_format/Overline_Button_Active.png", // 61
    ":/columnFormat_icons/resources/column_format/Overline_Button_Pressed.png", // 62
    ":/columnFormat_icons/resources/column_format/StrikeOut_Button_Active.png", // 63
    ":/columnFormat_icons/resources/column_format/StrikeOut_Button_Pressed.png", // 64
    ":/columnFormat_icons/resources/column_format/Normal_Button_Active.png", // 65
    ":/columnFormat_icons/resources/column_format/Normal_Button_Pressed.png", // 66
    ":/columnFormat_icons/resources/column_format/Superscript_Button_Active.png", // 67
    ":/columnFormat_icons/resources/column_format/Superscript_Button_Pressed.png", // 68
    ":/columnFormat_icons/resources/column_format/Subscript_Button_Active.png", // 69
    ":/columnFormat_icons/resources/column_format/Subscript_Button_Pressed.png", // 70
    ":/columnFormat_icons/resources/column_format/AltFont_Button_Active.png", // 71
    ":/columnFormat_icons/resources/column_format/AltFont_Button_Pressed.png", // 72
    ":/formulaWindow_icons/resources/formula/Sticky_Button.png", // 73
    ":/formulaWindow_icons/resources/formula/Sticky_Button_Disabled.png", // 74
    ":/formulaWindow_icons/resources/formula/Sticky_Button_Pressed.png", // 75
    ":/formulaWindow_icons/resources/formula/Sticky_Button_Text.png", // 76
    ":/formulaWindow_icons/resources/formula/Sticky_Button_Text_Disabled.png", // 77
    ":/formulaWindow_icons/resources/formula/Sticky_Button_Text_Pressed.png", // 78
    ":/dataTool_icons/resources/data_tools/Append_Columns_Small.png", // 79
    ":/dataTool_icons/resources/data_tools/Append_Columns_Small_Disabled.png", // 80
    ":/dataTool_icons/resources/data_tools/Append_Columns_Small_Pressed.png", // 81
    ":/dataTool_icons/resources/data_tools/Append_Rows_Small.png", // 82
    ":/dataTool_icons/resources/data_tools/Append_Rows_Small_Disabled.png", // 83
    ":/dataTool_icons/resources/data_tools/Append_Rows_Small_Pressed.png", // 84
    ":/dataTool_icons/resources/data_tools/Insert_Column_Small.png", // 85
    ":/dataTool_icons/resources/data_tools/Insert_Column_Small_Disabled.png", // 86
    ":/dataTool_icons/resources/data_tools/Insert_Column_Small_Pressed.png", // 87
    ":/dataTool_icons/resources/data_tools/Insert_Row_Small.png", // 88
    ":/dataTool_icons/resources/data_tools/Insert_Row_Small_Disabled.png", // 89
    ":/dataTool_icons/resources/data_tools/Insert_Row_Small_Pressed.png", // 90
    ":/dataTool_icons/resources/data_tools/Inspector_Small.png", // 91
    ":/dataTool_icons/resources/data_tools/Inspector_Small_Disabled.png", // 92
    ":/dataTool_icons/resources/data_tools/Inspector_Small_Pressed.png", // 93
    ":/dataTool_icons/resources/data_tools/Invert_Mask_Button_Small.png", // 94
    ":/dataTool_icons/resources/data_tools/Invert_Mask_Button_Small_Disabled.png", // 95
    ":/dataTool_icons/resources/data_tools/Invert_Mask_Button_Small_Pressed.png", // 96
    ":/dataTool_icons/resources/data_tools/Mask_Button_Small.png", // 97
    ":/dataTool_icons/resources/data_tools/Mask_Button_Small_Disabled.png", // 98
    ":/dataTool_icons/resources/data_tools/Mask_Button_Small_Pressed.png", // 99
    ":/dataTool_icons/resources/data_tools/Plot_Update_Small.png", // 100
    ":/dataTool_icons/resources/data_tools/Plot_Update_Small_Disabled.png", // 101
    ":/dataTool_icons/resources/data_tools/Plot_Update_Small_Pressed.png", // 102
    ":/dataTool_icons/resources/data_tools/Sort_Ascending_Small.png", // 103
    ":/dataTool_icons/resources/data_tools/Sort_Ascending_Small_Disabled.png", // 104
    ":/dataTool_icons/resources/data_tools/Sort_Ascending_Small_Pressed.png", // 105
    ":/dataTool_icons/resources/data_tools/Sort_Descending_Small.png", // 106
    ":/dataTool_icons/resources/data_tools/Sort_Descending_Small_Disabled.png", // 107
    ":/dataTool_icons/resources/data_tools/Sort_Descending_Small_Pressed.png", // 108
    ":/dataTool_icons/resources/data_tools/Sticky_Button_Small.png", // 109
    ":/dataTool_icons/resources/data_tools/Sticky_Button_Small_Disabled.png", // 110
    ":/dataTool_icons/resources/data_tools/Sticky_Button_Small_Pressed.png", // 111
    ":/dataTool_icons/resources/data_tools/Sticky_Button_Small_Text.png", // 112
    ":/dataTool_icons/resources/data_tools/Sticky_Button_Small_Text_Disabled.png", // 113
    ":/dataTool_icons/resources/data_tools/Sticky_Button_Small_Text_Pressed.png", // 114
    ":/dataTool_icons/resources/data_tools/Summary_Stats_Small.png", // 115
    ":/dataTool_icons/resources/data_tools/Summary_Stats_Small_Disabled.png", // 116
    ":/dataTool_icons/resources/data_tools/Summary_Stats_Small_Pressed.png", // 117
    ":/dataTool_icons/resources/data_tools/Unmask_Button_Small.png", // 118
    ":/dataTool_icons/resources/data_tools/Unmask_Button_Small_Disabled.png", // 119
    ":/dataTool_icons/resources/data_tools/Unmask_Button_Small_Pressed.png", // 120
    ":/calculator_icons/resources/calculator/calc_mode.png", // 121
    ":/calculator_icons/resources/calculator/calc_mode_on.png", // 122
    ":/calculator_icons/resources/calculator/trace_mode.png", // 123
    ":/calculator_icons/resources/calculator/trace_mode_on.png", // 124
    ":/calculator_icons/resources/calculator/run_mode.png", // 125
    ":/calculator_icons/resources/calculator/run_mode_on.png", // 126
    ":/calculator_icons/resources/calculator/Deg_off.png", // 127
    ":/calculator_icons/resources/calculator/Deg_on.png", // 128
    ":/calculator_icons/resources/calculator/Rad_off.png", // 129
    ":/calculator_icons/resources/calculator/Rad_on.png", // 130
    ":/calculator_icons/resources/calculator/x_icon.png", // 131
    ":/calculator_icons/resources/calculator/y_icon.png", // 132
    ":/plotTool_icons/resources/plot_tools/Arrow_Tool.png", // 133
    ":/plotTool_icons/resources/plot_tools/Arrow_Tool_Selected.png", // 134
    ":/plotTool_icons/resources/plot_tools/Line_Tool.png", // 135
    ":/plotTool_icons/resources/plot_tools/Line_Tool_Selected.png", // 136
    ":/plotTool_icons/resources/plot_tools/Table_Tool.png", // 137
    ":/plotTool_icons/resources/plot_tools/Table_Tool_Selected.png", // 138
    ":/plotTool_icons/resources/plot_tools/Identify_Tool.png", // 139
    ":/plotTool_icons/resources/plot_tools/Identify_Tool_Off.png", // 140
    ":/plotTool_icons/resources/plot_tools/Identify_Tool_Selected.png", // 141
    ":/plotTool_icons/resources/plot_tools/Data_Selection_Tool.png", // 142
    ":/plotTool_icons/resources/plot_tools/Data_Selection_Tool_Off.png", // 143
    ":/plotTool_icons/resources/plot_tools/Data_Selection_Tool_Selected.png", // 144
    ":/plotTool_icons/resources/plot_tools/Text_Tool.png", // 145
    ":/plotTool_icons/resources/plot_tools/Text_Tool_Selected.png", // 146
    ":/plotTool_icons/resources/plot_tools/Rectangle_Tool.png", // 147
    ":/plotTool_icons/resources/plot_tools/Rectangle_Tool_Selected.png", // 148
    ":/plotTool_icons/resources/plot_tools/Oval_Tool.png", // 149
    ":/plotTool_icons/resources/plot_tools/Oval_Tool_Selected.png", // 150
    ":/plotTool_icons/resources/plot_tools/RoundCornered_Rectangle_Tool.png", // 151
    ":/plotTool_icons/resources/plot_tools/RoundCornered_Rectangle_Tool_Selected.png", // 152
    ":/plotTool_icons/resources/plot_tools/Polygon_Tool.png", // 153
    ":/plotTool_icons/resources/plot_tools/Polygon_Tool_Selected.png", // 154
    ":/plotTool_icons/resources/plot_tools/Arc_Tool.png", // 155
    ":/plotTool_icons/resources/plot_tools/Arc_Tool_Selected.png", // 156
    ":/plotTool_icons/resources/plot_tools/Bezier_Tool.png", // 157
    ":/plotTool_icons/resources/plot_tools/Bezier_Tool_Selected.png", // 158
    ":/plotTool_icons/resources/plot_tools/Align_Tool.png", // 159
    ":/plotTool_icons/resources/plot_tools/Align_Tool_Selected.png", // 160
    ":/plotTool_icons/resources/plot_tools/Align_Bottom_White.png", // 161
    ":/plotTool_icons/resources/plot_tools/Align_Bottom_Transparent.png", // 162
    ":/plotTool_icons/resources/plot_tools/Align_Horizontal_White.png", // 163
    ":/plotTool_icons/resources/plot_tools/Align_Horizontal_Transparent.png", // 164
    ":/plotTool_icons/resources/plot_tools/Align_Left_White.png", // 165
    ":/plotTool_icons/resources/plot_tools/Align_Left_Transparent.png", // 166
    ":/plotTool_icons/resources/plot_tools/Align_Right_White.png", // 167
    ":/plotTool_icons/resources/plot_tools/Align_Right_Transparent.png", // 168
    ":/plotTool_icons/resources/plot_tools/Align_Top_White.png", // 169
    ":/plotTool_icons/resources/plot_tools/Align_Top_Transparent.png", // 170
    ":/plotTool_icons/resources/plot_tools/Align_Vertical_White.png", // 171
    ":/plotTool_icons/resources/plot_tools/Align_Vertical_Transparent.png", // 172
    ":/plotTool_icons/resources/plot_tools/Eraser_Tool.png", // 173
    ":/plotTool_icons/resources/plot_tools/Eraser_Tool_Selected.png", // 174
    ":/plotTool_icons/resources/plot_tools/Zoom_Tool.png", // 175
    ":/plotTool_icons/resources/plot_tools/Zoom_Tool_Off.png", // 176
    ":/plotTool_icons/resources/plot_tools/Zoom_Tool_Selected.png", // 177
    ":/plotTool_icons/resources/plot_tools/Rectangle_Transparent.png", // 178
    ":/plotTool_icons/resources/plot_tools/RoundCornered_Rectangle_Transparent.png", // 179
    ":/plotTool_icons/resources/plot_tools/Oval_Transparent.png", // 180
    ":/plotTool_icons/resources/plot_tools/Polygon_Transparent.png", // 181
    ":/plotTool_icons/resources/plot_tools/Arc_Transparent.png", // 182
    ":/plotTool_icons/resources/plot_tools/Bezier_Transparent.png", // 183
    ":/plotTool_icons/resources/plot_tools/Plot_InteriorTool.png", // 184
    ":/plotTool_icons/resources/plot_tools/Plot_AxisSwapTool.png", // 185
    ":/plotTool_icons/resources/plot_tools/Plot_AxisOptionsTool.png", // 186
    ":/plot_window/resources/plot_window/ShowPlotTools.png", // 187
    ":/plot_window/resources/plot_window/HidePlotTools.png", // 188
    ":/plot_window/resources/plot_window/ExtractData.png", // 189
    ":/dialogs/resources/dialogs/PlotSizing.png", // 190
    ":/dialogs/resources/dialogs/ErrorBarImage.png", // 191
    ":/dialogs/resources/dialogs/CFitView.png", // 192
    ":/app/resources/app/MPIcon_16x16.png", // 193
    ":/patterns/resources/patterns/HPat32.png", // 194
    ":/patterns/resources/patterns/VPat32.png", // 195
    ":/toolbar_icons/resources/toolbar/FileNew_16x16.png", // 196
    ":/toolbar_icons/resources/toolbar/FileOpen_16x16.png", // 197
    ":/toolbar_icons/resources/toolbar/FileSave_16x16.png", // 198
    ":/toolbar_icons/resources/toolbar/Print_16x16.png", // 199
    ":/toolbar_icons/resources/toolbar/Cut_16x16.png", // 200
    ":/toolbar_icons/resources/toolbar/Copy_16x16.png", // 201
    ":/toolbar_icons/resources/toolbar/Paste_16x16.png", // 202
    ":/toolbar_icons/resources/toolbar/Delete_16x16.png", // 203
    ":/toolbar_icons/resources/toolbar/Undo_16x16.png", // 204
    ":/toolbar_icons/resources/toolbar/Redo_16x16.png", // 205
    ":/toolbar_icons/resources/toolbar/Find_16x16.png", // 206
    ":/toolbar_icons/resources/toolbar/FindAgain_16x16.png", // 207
    ":/toolbar_icons/resources/toolbar/ObjGroup_16x16.png", // 208
    ":/toolbar_icons/resources/toolbar/ObjUngroup_16x16.png", // 209
    ":/toolbar_icons/resources/toolbar/ObjSendFront_16x16.png", // 210
    ":/toolbar_icons/resources/toolbar/ObjSendBack_16x16.png", // 211
    ":/toolbar_icons/resources/toolbar/Help_16x16.png", // 212
    ":/toolbar_icons/resources/toolbar/Empty_16x16.png", // 213
    ":/toolbar_icons/resources/toolbar/Empty_8x16.png", // 214
};
} // namespace

// Stores paths only and loads no image, so building the table costs little however many icons
// there are. Nothing checks here that a path exists among the resources.
MPIcons::MPIcons()
{
    // Taken from the list itself, so a new path at the end needs no change here. It is 215 now,
    // for the ids 0 to 214.
    const int count = int(sizeof(iconPaths) / sizeof(iconPaths[0]));
    // Makes room for all entries at once, so the hash need not grow again and again during the
    // loop.
    table.reserve(count);
    // The number is the only link between a path and its IconId: entry 28 is Pie.png, so the id
    // with value 28 shows the pie. A path put in the middle would move all later icons by one, so
    // the list and the ids must be changed together. The numbers behind the paths are comments and
    // are not checked.
    for (int id = 0; id < count; ++id)
        table.insert(static_cast<IconId>(id), QString::fromLatin1(iconPaths[id]));
}

MPIcons::~MPIcons() = default;

// Returns the icon for the id, or a null icon if the id has no path. Each icon is made at its
// first request and shared afterwards, as copies of a QIcon refer to the same data. Although the
// method is const, it adds to the cache, so calls from several threads at once would need a lock.
QIcon MPIcons::getIcon(IconId id) const
{
    // The cache is asked first. A hit ends the call without a look at the path table.
    const auto done = loaded.constFind(id);
    if (done != loaded.constEnd())
        return *done;
    // Reached only at the first request for an id, or again for an id without a path.
    const auto it = table.constFind(id);
    // The null icon is not stored, so the cache holds only ids that are in the table. Callers can
    // tell this case by isNull().
    if (it == table.constEnd())
        return QIcon();
    // A path that names no existing image still gives a QIcon object, only one that draws nothing.
    // It is cached like any other, so the path is not tried again.
    const QIcon icon(*it);
    // The insertion may rearrange the hash and make the iterator from the first search invalid. It
    // is not used after this point, and the local icon is returned instead.
    loaded.insert(id, icon);
    return icon;
}

// For callers that need the resource path itself and not an icon. It leaves the cache alone.
QString MPIcons::getPath(IconId id) const
{
    // An id outside the table, such as 215, gives a null string. value() does not add an entry for
    // it, as operator[] on a changeable hash would.
    return table.value(id);
}
