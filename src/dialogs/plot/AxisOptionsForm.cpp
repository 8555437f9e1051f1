// The widgets of the axis options dialog and their connections.

#include "dialogs/plot/AxisOptionsDialog.h"

#include "resources/MenuStrings.h"
#include "core/Accessors.h"
#include "widgets/controls/ColorPickers.h"
#include "widgets/pickers/LinePickers.h"
#include "widgets/pickers/PatternPickers.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QFrame>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QStackedWidget>
#include <QTabBar>
#include <QVBoxLayout>
#include <QStringList>

namespace
{
// Sets the object name and hands the same pointer back with its own type, so a widget can be
// created, named and stored in a ui field in one expression without a cast. The name is read as
// Latin-1. Where the widget goes into a ui field, the string repeats the spelling of that field,
// odd spellings such as axisBreakCapLenthEdit included, and a findChild call or a style sheet
// would match on exactly that string.
template <typename W>
W *named(W *widget, const char *name)
{
    widget->setObjectName(QLatin1String(name));
    return widget;
}

// A number field that a refused value names by its label.
QLineEdit *numberField(QWidget *parent, const char *name, const QString &label)
{
    auto *edit = named(new QLineEdit(parent), name);
    // The label travels as a dynamic property, so code that holds a plain QLineEdit pointer can
    // read it back with property("fieldName"); no subclass or lookup table is needed.
    edit->setProperty("fieldName", label);
    // This is only a starting width. A caller may set a smaller one afterwards, as buildLabelsPage
    // does with 60.
    edit->setMinimumWidth(110);
    return edit;
}

// The order of the items matters more than their text: the load and slot methods work with row
// numbers, so moving or inserting an entry changes what a stored code means. Filling an empty
// combo makes row 0 current and emits currentIndexChanged, which reaches no slot of the dialog
// because connectControls runs after the pages are built.
QComboBox *comboOf(QWidget *parent, const char *name, const QStringList &items)
{
    auto *combo = named(new QComboBox(parent), name);
    combo->addItems(items);
    return combo;
}

// The caller has to place the line with a column span, for instance 1 row by 3 columns on the
// bubble page; without a span it would be only as wide as the first column.
QFrame *hLine(QWidget *parent)
{
    auto *line = new QFrame(parent);
    line->setFrameShape(QFrame::HLine);
    line->setFrameShadow(QFrame::Sunken);
    return line;
}

// Starts from the label's own font and changes only the weight, so family and size still follow
// the application's font.
QLabel *heading(const QString &text, QWidget *parent)
{
    auto *label = new QLabel(text, parent);
    QFont f = label->font();
    f.setBold(true);
    label->setFont(f);
    return label;
}
} // namespace

// Builds three alternative layouts for the same page and puts them on one stack: basic at index 0,
// histogram at 1 and bubble at 2, in the order of the addWidget calls. The page is created without
// a parent, so the caller must put it into a parent, which then deletes it. The fields stay empty
// here; loadLimitsPages fills them and storeLimitsPages reads them back.
QWidget *AxisOptionsDialog::buildLimitsPage()
{
    auto *page = named(new QWidget, "axisLimits");
    auto *outer = new QVBoxLayout(page);
    // The stacked layouts bring their own margins; a margin here as well would indent this page
    // twice.
    outer->setContentsMargins(0, 0, 0, 0);
    ui.limitsStack = named(new QStackedWidget(page), "limitsStack");
    outer->addWidget(ui.limitsStack);

    // No parent is given because QStackedWidget::addWidget takes the widget over at the end of the
    // block.
    auto *basic = named(new QWidget, "basicLimits");
    auto *g = new QGridLayout(basic);
    g->addWidget(new QLabel(tr("Scale:"), basic), 0, 0);
    // The row number is the scale code itself. doAxisScaleChanged writes the index straight into
    // workingAxis.scale and loadLimitsPages selects the row from it, so Ln has to stay at row 2 to
    // go on meaning code 2.
    ui.axisScaleCombo = comboOf(basic, "axisScaleCombo", {tr("Linear"), tr("Log"), tr("Ln"), tr("Log2")});
    g->addWidget(ui.axisScaleCombo, 0, 1);
    // Column heading for the three check boxes below it, which carry no text of their own. It has
    // a ui field so that it can be reached together with them.
    ui.axisAutoLabel = named(new QLabel(tr("Auto"), basic), "axisAutoLabel");
    g->addWidget(ui.axisAutoLabel, 1, 2, Qt::AlignHCenter);
    g->addWidget(new QLabel(tr("Maximum:"), basic), 2, 0);
    ui.axisMaxValueEdit = numberField(basic, "axisMaxValueEdit", tr("Maximum:"));
    g->addWidget(ui.axisMaxValueEdit, 2, 1);
    ui.axisMaxAutoCheck = named(new QCheckBox(basic), "axisMaxAutoCheck");
    g->addWidget(ui.axisMaxAutoCheck, 2, 2, Qt::AlignHCenter);
    g->addWidget(new QLabel(tr("Anchor Tick:"), basic), 3, 0);
    ui.axisAnchorValueEdit = numberField(basic, "axisAnchorValueEdit", tr("Anchor Tick:"));
    g->addWidget(ui.axisAnchorValueEdit, 3, 1);
    ui.axisAnchorAutoCheck = named(new QCheckBox(basic), "axisAnchorAutoCheck");
    g->addWidget(ui.axisAnchorAutoCheck, 3, 2, Qt::AlignHCenter);
    g->addWidget(new QLabel(tr("Minimum:"), basic), 4, 0);
    ui.axisMinValueEdit = numberField(basic, "axisMinValueEdit", tr("Minimum:"));
    g->addWidget(ui.axisMinValueEdit, 4, 1);
    ui.axisMinAutoCheck = named(new QCheckBox(basic), "axisMinAutoCheck");
    g->addWidget(ui.axisMinAutoCheck, 4, 2, Qt::AlignHCenter);
    // Rows 5 and 7 hold no widget and serve as fixed gaps. The empty row 9 and column 3 further
    // down take the spare space, which keeps the controls together at the top left.
    g->setRowMinimumHeight(5, 8);
    ui.axisReverseDirectionCheck = named(new QCheckBox(tr("Reverse Axis Direction"), basic),
                                         "axisReverseDirectionCheck");
    g->addWidget(ui.axisReverseDirectionCheck, 6, 0, 1, 3);
    g->setRowMinimumHeight(7, 8);
    g->addWidget(new QLabel(tr("Link To:"), basic), 8, 0);
    // Stays empty here because its entries depend on the axis and the plot type; fillLinkCombo
    // puts them in. The size policy lets the combo grow with texts that arrive after the layout is
    // made.
    ui.axisLinkCombo = named(new QComboBox(basic), "axisLinkCombo");
    ui.axisLinkCombo->setMinimumWidth(190);
    ui.axisLinkCombo->setSizeAdjustPolicy(QComboBox::AdjustToContents);
    g->addWidget(ui.axisLinkCombo, 8, 1, 1, 2);
    g->setRowStretch(9, 1);
    g->setColumnStretch(3, 1);
    ui.limitsStack->addWidget(basic);

    auto *hist = named(new QWidget, "histLimits");
    auto *h = new QGridLayout(hist);
    h->addWidget(new QLabel(tr("Bin Size:"), hist), 0, 0);
    // The bin size and the reference value get no slot in connectControls. Typing in them changes
    // nothing at once; storeLimitsPages picks the text up later.
    ui.histAxisBinSizeEdit = numberField(hist, "histAxisBinSizeEdit", tr("Bin Size:"));
    h->addWidget(ui.histAxisBinSizeEdit, 0, 1);
    h->addWidget(new QLabel(tr("Reference Value:"), hist), 1, 0);
    ui.histAxisRefValueEdit = numberField(hist, "histAxisRefValueEdit", tr("Reference Value:"));
    h->addWidget(ui.histAxisRefValueEdit, 1, 1);
    h->addWidget(new QLabel(tr("Reference Value Location:"), hist), 2, 0, 1, 2);
    // Radio buttons with the same parent exclude one another by default. Both pairs on this page
    // are children of hist, so without a group for each pair, choosing Yes under the expand
    // question would clear the choice of Middle or Edge.
    auto *refGroup = new QButtonGroup(hist);
    ui.histAxisRefLocMiddleButton = named(new QRadioButton(tr("Middle of Bin"), hist), "histAxisRefLocMiddleButton");
    ui.histAxisRefLocEdgeButton = named(new QRadioButton(tr("Edge of Bin"), hist), "histAxisRefLocEdgeButton");
    refGroup->addButton(ui.histAxisRefLocMiddleButton);
    refGroup->addButton(ui.histAxisRefLocEdgeButton);
    h->addWidget(ui.histAxisRefLocMiddleButton, 3, 0);
    h->addWidget(ui.histAxisRefLocEdgeButton, 3, 1);
    h->addWidget(hLine(hist), 4, 0, 1, 2);
    h->addWidget(new QLabel(tr("Expand X axis limits?"), hist), 5, 0, 1, 2);
    // The second pair of the page, kept apart from refGroup. The group is a child of hist and is
    // deleted with it.
    auto *expandGroup = new QButtonGroup(hist);
    ui.histAxisExpandYesButton = named(new QRadioButton(tr("Yes"), hist), "histAxisExpandYesButton");
    ui.histAxisExpandNoButton = named(new QRadioButton(tr("No"), hist), "histAxisExpandNoButton");
    expandGroup->addButton(ui.histAxisExpandYesButton);
    expandGroup->addButton(ui.histAxisExpandNoButton);
    h->addWidget(ui.histAxisExpandYesButton, 6, 0);
    h->addWidget(ui.histAxisExpandNoButton, 6, 1);
    h->addWidget(new QLabel(tr("Bins Added to Max:"), hist), 7, 0);
    // Typing into this field or the next one also selects Yes above, through doHistBinsEdited,
    // because the two counts belong to the expansion of the axis.
    ui.histAxisBinsAddMaxEdit = numberField(hist, "histAxisBinsAddMaxEdit", tr("Bins Added to Max:"));
    h->addWidget(ui.histAxisBinsAddMaxEdit, 7, 1);
    h->addWidget(new QLabel(tr("Bins Subtracted from Min:"), hist), 8, 0);
    ui.histAxisBinsSubMinEdit = numberField(hist, "histAxisBinsSubMinEdit", tr("Bins Subtracted from Min:"));
    h->addWidget(ui.histAxisBinsSubMinEdit, 8, 1);
    // A widget can sit on one stack page only, so each of the three layouts has its own reverse
    // box. The three boxes share one slot and one value, workingAxis.reversed.
    ui.histAxisReverseDirectionCheck = named(new QCheckBox(tr("Reverse Axis Direction"), hist),
                                             "histAxisReverseDirectionCheck");
    h->addWidget(ui.histAxisReverseDirectionCheck, 9, 0, 1, 2);
    h->setRowStretch(10, 1);
    h->setColumnStretch(2, 1);
    ui.limitsStack->addWidget(hist);

    // Repeats the maximum, anchor and minimum rows with widgets of its own, but they edit the same
    // workingAxis.limits as the basic layout. A change to how limits behave usually has to be made
    // for both sets.
    auto *bubble = named(new QWidget, "bubbleLimits");
    auto *b = new QGridLayout(bubble);
    b->addWidget(new QLabel(tr("Auto"), bubble), 0, 2, Qt::AlignHCenter);
    b->addWidget(new QLabel(tr("Maximum:"), bubble), 1, 0);
    ui.bubbleAxisMaxEdit = numberField(bubble, "bubbleAxisMaxEdit", tr("Maximum:"));
    b->addWidget(ui.bubbleAxisMaxEdit, 1, 1);
    ui.bubbleAxisMaxAutoCheck = named(new QCheckBox(bubble), "bubbleAxisMaxAutoCheck");
    b->addWidget(ui.bubbleAxisMaxAutoCheck, 1, 2, Qt::AlignHCenter);
    b->addWidget(new QLabel(tr("Anchor Tick:"), bubble), 2, 0);
    ui.bubbleAxisAnchorEdit = numberField(bubble, "bubbleAxisAnchorEdit", tr("Anchor Tick:"));
    b->addWidget(ui.bubbleAxisAnchorEdit, 2, 1);
    ui.bubbleAxisAnchorAutoCheck = named(new QCheckBox(bubble), "bubbleAxisAnchorAutoCheck");
    b->addWidget(ui.bubbleAxisAnchorAutoCheck, 2, 2, Qt::AlignHCenter);
    b->addWidget(new QLabel(tr("Minimum:"), bubble), 3, 0);
    ui.bubbleAxisMinEdit = numberField(bubble, "bubbleAxisMinEdit", tr("Minimum:"));
    b->addWidget(ui.bubbleAxisMinEdit, 3, 1);
    ui.bubbleAxisMinAutoCheck = named(new QCheckBox(bubble), "bubbleAxisMinAutoCheck");
    b->addWidget(ui.bubbleAxisMinAutoCheck, 3, 2, Qt::AlignHCenter);
    b->addWidget(new QLabel(tr("Levels:"), bubble), 4, 0);
    // These rows are not the stored codes. mapTicIntervalToCombo and mapTicIntervalComboToValue
    // translate between them; Fixed #, for example, is row 1 here and spacing method 0 in the
    // axis.
    ui.bubbleAxisLevelsCombo = comboOf(bubble, "bubbleAxisLevelsCombo", {tr("Auto"), tr("Fixed #"), tr("Interval")});
    b->addWidget(ui.bubbleAxisLevelsCombo, 4, 1);
    // The field stands under the combo with no label of its own, so it borrows the combo's label
    // as its field name.
    ui.bubbleAxisNumLevelsEdit = numberField(bubble, "bubbleAxisNumLevelsEdit", tr("Levels:"));
    b->addWidget(ui.bubbleAxisNumLevelsEdit, 5, 1);
    b->addWidget(hLine(bubble), 6, 0, 1, 3);
    b->addWidget(heading(tr("Bubble Size:"), bubble), 7, 0);
    b->addWidget(new QLabel(tr("Max Size:"), bubble), 8, 0);
    ui.bubbleAxisMaxSizeEdit = numberField(bubble, "bubbleAxisMaxSizeEdit", tr("Max Size:"));
    b->addWidget(ui.bubbleAxisMaxSizeEdit, 8, 1);
    b->addWidget(new QLabel(tr("Scale:"), bubble), 9, 0);
    // Area must stay at row 0: doBubbleScaleComboChanged turns row 0 into bubbleSizeByArea 1 and
    // any other row into 0.
    ui.bubbleAxisScaleCombo = comboOf(bubble, "bubbleAxisScaleCombo", {tr("Area"), tr("Diameter")});
    b->addWidget(ui.bubbleAxisScaleCombo, 9, 1);
    ui.bubbleAxisReverseDirectionCheck = named(new QCheckBox(tr("Reverse Order"), bubble),
                                               "bubbleAxisReverseDirectionCheck");
    b->addWidget(ui.bubbleAxisReverseDirectionCheck, 10, 0, 1, 3);
    b->setRowStretch(11, 1);
    b->setColumnStretch(3, 1);
    ui.limitsStack->addWidget(bubble);
    return page;
}

// Builds the page that says where the axis line is drawn: at its side of the graph, a percentage
// away from it, or at a value on the other axis. Typing in either number field selects the radio
// button beside it through the edited slots, so a user need not click the button first. The page
// has no parent until the caller places it.
QWidget *AxisOptionsDialog::buildPositionPage()
{
    auto *page = named(new QWidget, "axisPosition");
    auto *g = new QGridLayout(page);
    auto *group = new QButtonGroup(page);
    ui.axisPositionAtBaseButton = named(new QRadioButton(tr("Axis"), page), "axisPositionAtBaseButton");
    ui.axisPositionAtPercentButton = named(new QRadioButton(tr("% from Axis"), page), "axisPositionAtPercentButton");
    ui.axisPositionAtValueButton = named(new QRadioButton(tr("At Value"), page), "axisPositionAtValueButton");
    // The ids 0, 1 and 2 follow the position modes that loadPositionPage compares with and that
    // connectControls passes to doPositionClicked.
    group->addButton(ui.axisPositionAtBaseButton, 0);
    group->addButton(ui.axisPositionAtPercentButton, 1);
    group->addButton(ui.axisPositionAtValueButton, 2);
    // The two field names keep these general texts, even after setPositionLabels has given the
    // radio buttons captions for a particular side.
    ui.axisPositionPercentEdit = numberField(page, "axisPositionPercentEdit", tr("% from Axis"));
    ui.axisPositionAtValueEdit = numberField(page, "axisPositionAtValueEdit", tr("At Value"));
    g->addWidget(ui.axisPositionAtBaseButton, 0, 0);
    g->addWidget(ui.axisPositionAtPercentButton, 1, 0);
    g->addWidget(ui.axisPositionPercentEdit, 1, 1);
    g->addWidget(ui.axisPositionAtValueButton, 2, 0);
    g->addWidget(ui.axisPositionAtValueEdit, 2, 1);
    g->setRowMinimumHeight(3, 8);
    // Despite their names these two are check boxes. They are outside the button group, so they
    // can be ticked alongside any of the three positions.
    ui.axisPositionNoAxisButton = named(new QCheckBox(tr("Turn Off Axis"), page), "axisPositionNoAxisButton");
    ui.axisPositionExchangeXYButton = named(new QCheckBox(tr("Exchange X and Y Axis"), page),
                                            "axisPositionExchangeXYButton");
    g->addWidget(ui.axisPositionNoAxisButton, 4, 0, 1, 2);
    g->addWidget(ui.axisPositionExchangeXYButton, 5, 0, 1, 2);
    g->setRowStretch(6, 1);
    g->setColumnStretch(2, 1);
    return page;
}

// Lays the page out in four columns, so that a second label and field fit beside the first on the
// Omit and Gap Style rows. Wider items span two columns or the full four. loadBreaksPage fills the
// controls, and changing most of them also ticks the Show Axis Break box through setShowAxisBreak.
QWidget *AxisOptionsDialog::buildBreaksPage()
{
    auto *page = named(new QWidget, "axisBreaks");
    auto *g = new QGridLayout(page);
    ui.axisBreakShowBreakCheck = named(new QCheckBox(tr("Show Axis Break"), page), "axisBreakShowBreakCheck");
    g->addWidget(ui.axisBreakShowBreakCheck, 0, 0, 1, 4);
    g->addWidget(new QLabel(tr("Omit:"), page), 1, 0);
    ui.axisBreakOmitFromEdit = numberField(page, "axisBreakOmitFromEdit", tr("Omit:"));
    g->addWidget(ui.axisBreakOmitFromEdit, 1, 1);
    g->addWidget(new QLabel(tr("To:"), page), 1, 2);
    ui.axisBreakOmitToEdit = numberField(page, "axisBreakOmitToEdit", tr("To:"));
    g->addWidget(ui.axisBreakOmitToEdit, 1, 3);
    g->addWidget(new QLabel(tr("Position:"), page), 2, 0);
    ui.axisBreakPositionEdit = numberField(page, "axisBreakPositionEdit", tr("Position:"));
    g->addWidget(ui.axisBreakPositionEdit, 2, 1);
    g->addWidget(new QLabel(tr("Width:"), page), 3, 0);
    ui.axisBreakGapWidthEdit = numberField(page, "axisBreakGapWidthEdit", tr("Width:"));
    g->addWidget(ui.axisBreakGapWidthEdit, 3, 1);
    g->addWidget(new QLabel(tr("Gap Style:"), page), 4, 0);
    // The row number is stored directly as breakInfo.gapStyle, with Plain as 0 and Curved as 3.
    ui.axisBreakGapStyleCombo = comboOf(page, "axisBreakGapStyleCombo", {tr("Plain"), tr("Flat"), tr("Slant"), tr("Curved")});
    g->addWidget(ui.axisBreakGapStyleCombo, 4, 1);
    g->addWidget(new QLabel(tr("Length:"), page), 4, 2);
    ui.axisBreakCapLenthEdit = numberField(page, "axisBreakCapLenthEdit", tr("Length:"));
    g->addWidget(ui.axisBreakCapLenthEdit, 4, 3);
    g->addWidget(hLine(page), 5, 0, 1, 4);
    g->addWidget(new QLabel(tr("Post Break Interval:"), page), 6, 0, 1, 2);
    // Auto at row 0 shifts the scales down by one against axisScaleCombo: Log is row 2 here and
    // row 1 there. postScaleCode takes the one off again and gives Auto the scale of the axis
    // itself.
    ui.axisBreakPostBreakIntervalCombo = comboOf(page, "axisBreakPostBreakIntervalCombo",
                                                 {tr("Auto"), tr("Linear"), tr("Log"), tr("Ln"), tr("Log2")});
    g->addWidget(ui.axisBreakPostBreakIntervalCombo, 6, 2, 1, 2);
    g->addWidget(new QLabel(tr("Major Ticks"), page), 7, 0);
    // Rows go through the same two mapping methods as the tick and bubble level combos, so the
    // order Auto, Fixed #, Interval has to be the same in these places.
    ui.axisBreakMajorTickCombo = comboOf(page, "axisBreakMajorTickCombo", {tr("Auto"), tr("Fixed #"), tr("Interval")});
    g->addWidget(ui.axisBreakMajorTickCombo, 7, 1);
    ui.axisBreakMajorTickEdit = numberField(page, "axisBreakMajorTickEdit", tr("Major Ticks"));
    g->addWidget(ui.axisBreakMajorTickEdit, 7, 2, 1, 2);
    g->addWidget(new QLabel(tr("Minor Ticks"), page), 8, 0);
    // Minor ticks have no Interval entry, so this combo ends at row 1 and spacing method 2 has no
    // row in it.
    ui.axisBreakMinorTickCombo = comboOf(page, "axisBreakMinorTickCombo", {tr("Auto"), tr("Fixed #")});
    g->addWidget(ui.axisBreakMinorTickCombo, 8, 1);
    ui.axisBreakMinorTickEdit = numberField(page, "axisBreakMinorTickEdit", tr("Minor Ticks"));
    g->addWidget(ui.axisBreakMinorTickEdit, 8, 2, 1, 2);
    g->setRowStretch(9, 1);
    return page;
}

// Builds two blocks of the same shape, major in rows 0 to 4 and minor in rows 6 to 10, with a line
// in row 5. When the axis scale switches between linear and logarithmic, doAxisScaleChanged sets
// the two quantity combos as well, so this page can change while the user works on the Limits
// page.
QWidget *AxisOptionsDialog::buildTicksPage()
{
    auto *page = named(new QWidget, "axisTicksGrids");
    auto *g = new QGridLayout(page);
    // One list serves both blocks, which guarantees that a row number means the same tick or grid
    // style for major and minor.
    const QStringList ticks{tr("In"), tr("Out"), tr("Both"), tr("None")};
    const QStringList grids{tr("Gray"), tr("Solid"), tr("None")};
    g->addWidget(heading(tr("Major Interval"), page), 0, 0, 1, 2);
    g->addWidget(new QLabel(tr("Display Tick:"), page), 1, 0);
    ui.axisTicksMajorTickCombo = comboOf(page, "axisTicksMajorTickCombo", ticks);
    g->addWidget(ui.axisTicksMajorTickCombo, 1, 1);
    g->addWidget(new QLabel(tr("Display Grid:"), page), 2, 0);
    ui.axisTicksMajorGridCombo = comboOf(page, "axisTicksMajorGridCombo", grids);
    g->addWidget(ui.axisTicksMajorGridCombo, 2, 1);
    g->addWidget(new QLabel(tr("Quantity:"), page), 3, 0);
    ui.axisTicksMajorNumCombo = comboOf(page, "axisTicksMajorNumCombo", {tr("Auto"), tr("Fixed #"), tr("Interval")});
    g->addWidget(ui.axisTicksMajorNumCombo, 3, 1);
    // The label Quantity: appears twice on this page, so the field takes the heading of its block
    // as its name; a message about a refused value then tells the two apart.
    ui.axisTicksMajorNumEdit = numberField(page, "axisTicksMajorNumEdit", tr("Major Interval"));
    g->addWidget(ui.axisTicksMajorNumEdit, 4, 1);
    g->addWidget(hLine(page), 5, 0, 1, 2);
    g->addWidget(heading(tr("Minor Interval"), page), 6, 0, 1, 2);
    g->addWidget(new QLabel(tr("Display Tick:"), page), 7, 0);
    ui.axisTicksMinorTickCombo = comboOf(page, "axisTicksMinorTickCombo", ticks);
    g->addWidget(ui.axisTicksMinorTickCombo, 7, 1);
    g->addWidget(new QLabel(tr("Display Grid:"), page), 8, 0);
    ui.axisTicksMinorGridCombo = comboOf(page, "axisTicksMinorGridCombo", grids);
    g->addWidget(ui.axisTicksMinorGridCombo, 8, 1);
    g->addWidget(new QLabel(tr("Quantity:"), page), 9, 0);
    ui.axisTicksMinorNumCombo = comboOf(page, "axisTicksMinorNumCombo", {tr("Auto"), tr("Fixed #")});
    g->addWidget(ui.axisTicksMinorNumCombo, 9, 1);
    ui.axisTicksMinorNumEdit = numberField(page, "axisTicksMinorNumEdit", tr("Minor Interval"));
    g->addWidget(ui.axisTicksMinorNumEdit, 10, 1);
    g->setRowStretch(11, 1);
    g->setColumnStretch(2, 1);
    return page;
}

// Builds five colour rows with two link boxes. Each box stands between the major and the minor row
// it ties together: rows 1 and 3 for ticks, rows 4 and 6 for grids. The slots react to the colour
// signal of the combos and not to their row numbers.
QWidget *AxisOptionsDialog::buildColorsPage()
{
    auto *page = named(new QWidget, "axisColors");
    auto *g = new QGridLayout(page);
    // Adds a label and a named colour combo in one grid row and returns the combo for the ui
    // field. Capturing by reference is sound because the lambda is called only while page and g
    // are still in scope.
    const auto colorRow = [&](int row, const QString &label, const char *name) {
        g->addWidget(new QLabel(label, page), row, 0);
        auto *combo = named(new ColorCombo(page), name);
        combo->setMinimumWidth(150);
        g->addWidget(combo, row, 1);
        return combo;
    };
    ui.axisColorsAxisCombo = colorRow(0, tr("Axis:"), "axisColorsAxisCombo");
    ui.axisColorsMajorTickCombo = colorRow(1, tr("Major Tick:"), "axisColorsMajorTickCombo");
    ui.axisColorsLinkTicksCheck = named(new QCheckBox(tr("Link Tick Colors"), page), "axisColorsLinkTicksCheck");
    g->addWidget(ui.axisColorsLinkTicksCheck, 2, 1);
    ui.axisColorsMinorTickCombo = colorRow(3, tr("Minor Tick:"), "axisColorsMinorTickCombo");
    ui.axisColorsMajorGridCombo = colorRow(4, tr("Major Grid:"), "axisColorsMajorGridCombo");
    ui.axisColorsLinkGridsCheck = named(new QCheckBox(tr("Link Grid Colors"), page), "axisColorsLinkGridsCheck");
    g->addWidget(ui.axisColorsLinkGridsCheck, 5, 1);
    ui.axisColorsMinorGridCombo = colorRow(6, tr("Minor Grid:"), "axisColorsMinorGridCombo");
    g->setRowStretch(7, 1);
    g->setColumnStretch(2, 1);
    return page;
}

// Builds the label settings in one column: placement on top, then a stack with number formats at
// index 0 and date formats at index 1, then the check boxes and the prefix and suffix rows. Those
// below the stack stay in place when its page changes, so hiding the ones that do not suit the
// data has to be done separately.
QWidget *AxisOptionsDialog::buildLabelsPage()
{
    auto *page = named(new QWidget, "axisLabels");
    auto *v = new QVBoxLayout(page);
    auto *top = new QGridLayout;
    top->addWidget(new QLabel(tr("Placement:"), page), 0, 0);
    // Auto has to stay first: doAxisLinkingActivated selects row 0 when it sets the placement back
    // to automatic.
    ui.axisLabelsPlacementCombo = comboOf(page, "axisLabelsPlacementCombo", {tr("Auto"), tr("Every Nth"), tr("None")});
    top->addWidget(ui.axisLabelsPlacementCombo, 0, 1);
    ui.axisLabelsPlacmentEdit = numberField(page, "axisLabelsPlacmentEdit", tr("Every Nth"));
    // The field only takes the number for Every Nth, so the general minimum of 110 is brought down
    // to 60.
    ui.axisLabelsPlacmentEdit->setMinimumWidth(60);
    top->addWidget(ui.axisLabelsPlacmentEdit, 0, 2);
    top->setColumnStretch(3, 1);
    v->addLayout(top);

    ui.labelFormatStack = named(new QStackedWidget(page), "labelFormatStack");
    auto *numbers = new QWidget;
    auto *n = new QGridLayout(numbers);
    n->setContentsMargins(0, 0, 0, 0);
    n->addWidget(new QLabel(tr("Format:"), numbers), 0, 0);
    QStringList formats;
    // Walks the menu string ids as plain integers. This relies on the ids from Menu223 to Menu226
    // following one another without gaps, and their order becomes the row order of the format
    // combo.
    for (int id = MenuStrings::Menu223; id <= MenuStrings::Menu226; ++id)
        formats << GetMenuString(MenuStrings::MenuStringId(id));
    ui.axisLabelsFormatCombo = comboOf(numbers, "axisLabelsFormatCombo", formats);
    n->addWidget(ui.axisLabelsFormatCombo, 0, 1);
    ui.axisLabelsDigitsLabel = new QLabel(GetMenuString(MenuStrings::Menu460), numbers);
    n->addWidget(ui.axisLabelsDigitsLabel, 1, 0);
    QStringList digits;
    // Seventeen entries from 0 to 16, so the row number equals the number of digits: row 5 reads
    // 5.
    for (int d = 0; d <= 16; ++d)
        digits << QString::number(d);
    ui.axisLabelsDigitsCombo = comboOf(numbers, "axisLabelsDigitsCombo", digits);
    n->addWidget(ui.axisLabelsDigitsCombo, 1, 1);
    n->addWidget(new QLabel(tr("Notation:"), numbers), 2, 0);
    ui.axisLabelsNotationCombo = named(new NotationCombo(numbers), "axisLabelsNotationCombo");
    // Entries go in through addNotationItem and not addItem. As with the formats, the ids from
    // Menu455 to Menu459 must be consecutive, and their order fixes the rows.
    for (int id = MenuStrings::Menu455; id <= MenuStrings::Menu459; ++id)
        ui.axisLabelsNotationCombo->addNotationItem(GetMenuString(MenuStrings::MenuStringId(id)));
    n->addWidget(ui.axisLabelsNotationCombo, 2, 1);
    n->setColumnStretch(2, 1);
    ui.labelFormatStack->addWidget(numbers);
    auto *dates = new QWidget;
    auto *d = new QGridLayout(dates);
    d->setContentsMargins(0, 0, 0, 0);
    d->addWidget(new QLabel(tr("Format:"), dates), 0, 0);
    // This combo and the precision combo are left empty here and get their entries elsewhere;
    // AdjustToContents makes them follow the width of the texts once these arrive.
    ui.dateFormatCombo = named(new QComboBox(dates), "dateFormatCombo");
    ui.dateFormatCombo->setSizeAdjustPolicy(QComboBox::AdjustToContents);
    d->addWidget(ui.dateFormatCombo, 0, 1);
    d->addWidget(new QLabel(tr("Precision:"), dates), 1, 0);
    ui.datePrecisionCombo = named(new QComboBox(dates), "datePrecisionCombo");
    ui.datePrecisionCombo->setSizeAdjustPolicy(QComboBox::AdjustToContents);
    d->addWidget(ui.datePrecisionCombo, 1, 1);
    d->setRowStretch(2, 1);
    d->setColumnStretch(2, 1);
    ui.labelFormatStack->addWidget(dates);
    v->addWidget(ui.labelFormatStack);

    ui.axisLabelsShowZerosCheck = named(new QCheckBox(tr("Show Trailing Zeros"), page), "axisLabelsShowZerosCheck");
    ui.axisLabelsShowThousandsCheck = named(new QCheckBox(tr("Show Thousands"), page), "axisLabelsShowThousandsCheck");
    ui.axisLabelsShortYearCheck = named(new QCheckBox(tr("Use short year format"), page), "axisLabelsShortYearCheck");
    v->addWidget(ui.axisLabelsShowZerosCheck);
    v->addWidget(ui.axisLabelsShowThousandsCheck);
    v->addWidget(ui.axisLabelsShortYearCheck);
    // Both rows sit in one frame, so that prefix and suffix can be hidden or disabled with a
    // single call. The two edits are made without numberField, since their text is free and not a
    // number to be checked.
    ui.labelPrefixFrame = named(new QFrame(page), "labelPrefixFrame");
    auto *p = new QGridLayout(ui.labelPrefixFrame);
    p->setContentsMargins(0, 0, 0, 0);
    ui.axisLabelsPrefixCheck = named(new QCheckBox(tr("Prefix:"), ui.labelPrefixFrame), "axisLabelsPrefixCheck");
    ui.axisLabelsPrefixEdit = named(new QLineEdit(ui.labelPrefixFrame), "axisLabelsPrefixEdit");
    ui.axisLabelsSuffixCheck = named(new QCheckBox(tr("Suffix:"), ui.labelPrefixFrame), "axisLabelsSuffixCheck");
    ui.axisLabelsSuffixEdit = named(new QLineEdit(ui.labelPrefixFrame), "axisLabelsSuffixEdit");
    p->addWidget(ui.axisLabelsPrefixCheck, 0, 0);
    p->addWidget(ui.axisLabelsPrefixEdit, 0, 1);
    p->addWidget(ui.axisLabelsSuffixCheck, 1, 0);
    p->addWidget(ui.axisLabelsSuffixEdit, 1, 1);
    v->addWidget(ui.labelPrefixFrame);
    v->addStretch(1);
    return page;
}

// Builds the colours of the plot area and of what lies behind it, each with a transparency box
// under its combo. The combos are of type ColorCombo2, yet connectControls listens to the signal
// of ColorCombo, so ColorCombo2 has to remain derived from it.
QWidget *AxisOptionsDialog::buildAllColorsPage()
{
    auto *page = named(new QWidget, "allColors");
    auto *g = new QGridLayout(page);
    g->addWidget(new QLabel(tr("Interior:"), page), 0, 0);
    ui.allColorsInteriorCombo = named(new ColorCombo2(page), "allColorsInteriorCombo");
    ui.allColorsInteriorCombo->setMinimumWidth(150);
    g->addWidget(ui.allColorsInteriorCombo, 0, 1);
    ui.allColorsTransparentInteriorCheck = named(new QCheckBox(tr("Transparent Interior"), page),
                                                 "allColorsTransparentInteriorCheck");
    g->addWidget(ui.allColorsTransparentInteriorCheck, 1, 1);
    g->addWidget(new QLabel(tr("Background:"), page), 2, 0);
    ui.allColorsBackgroundCombo = named(new ColorCombo2(page), "allColorsBackgroundCombo");
    ui.allColorsBackgroundCombo->setMinimumWidth(150);
    g->addWidget(ui.allColorsBackgroundCombo, 2, 1);
    ui.allColorsTransparentBackgroundCheck = named(new QCheckBox(tr("Transparent Background"), page),
                                                   "allColorsTransparentBackgroundCheck");
    g->addWidget(ui.allColorsTransparentBackgroundCheck, 3, 1);
    g->setRowStretch(4, 1);
    g->setColumnStretch(2, 1);
    return page;
}

// Builds four length fields in two blocks, major in rows 0 to 2 and minor in rows 4 to 6.
// connectControls gives them no slot of their own, so typing in them has no immediate effect on
// other controls.
QWidget *AxisOptionsDialog::buildAllLengthPage()
{
    auto *page = named(new QWidget, "allTicLength");
    auto *g = new QGridLayout(page);
    g->addWidget(heading(tr("Major Ticks"), page), 0, 0, 1, 2);
    g->addWidget(new QLabel(tr("Inside Length:"), page), 1, 0);
    ui.allTicMajorInLenEdit = numberField(page, "allTicMajorInLenEdit", tr("Inside Length:"));
    g->addWidget(ui.allTicMajorInLenEdit, 1, 1);
    g->addWidget(new QLabel(tr("Outside Length:"), page), 2, 0);
    ui.allTicMajorOutLenEdit = numberField(page, "allTicMajorOutLenEdit", tr("Outside Length:"));
    g->addWidget(ui.allTicMajorOutLenEdit, 2, 1);
    g->addWidget(hLine(page), 3, 0, 1, 2);
    g->addWidget(heading(tr("Minor Ticks"), page), 4, 0, 1, 2);
    g->addWidget(new QLabel(tr("Inside Length:"), page), 5, 0);
    ui.allTicMinorInLenEdit = numberField(page, "allTicMinorInLenEdit", tr("Inside Length:"));
    g->addWidget(ui.allTicMinorInLenEdit, 5, 1);
    g->addWidget(new QLabel(tr("Outside Length:"), page), 6, 0);
    ui.allTicMinorOutLenEdit = numberField(page, "allTicMinorOutLenEdit", tr("Outside Length:"));
    g->addWidget(ui.allTicMinorOutLenEdit, 6, 1);
    g->setRowStretch(7, 1);
    g->setColumnStretch(2, 1);
    return page;
}

// Builds three line width rows for ticks, grid and axis line. No entries are added to the combos
// here, and connectControls treats them as ordinary combos whose row number goes to the slot.
QWidget *AxisOptionsDialog::buildAllThicknessPage()
{
    auto *page = named(new QWidget, "allThickness");
    auto *g = new QGridLayout(page);
    // Works like colorRow on the colours page: it fills one grid row and returns the combo for the
    // ui field.
    const auto row = [&](int r, const QString &label, const char *name) {
        g->addWidget(new QLabel(label, page), r, 0);
        auto *combo = named(new LineWidthCombo(page), name);
        g->addWidget(combo, r, 1);
        return combo;
    };
    ui.allThicknessTicCombo = row(0, tr("Tick Thickness:"), "allThicknessTicCombo");
    ui.allThicknessGridCombo = row(1, tr("Grid Thickness:"), "allThicknessGridCombo");
    ui.allThicknessAxisCombo = row(2, tr("Axis Thickness:"), "allThicknessAxisCombo");
    g->setRowStretch(3, 1);
    g->setColumnStretch(2, 1);
    return page;
}

// Ties the controls to the slots once, after the pages and the outer controls exist and the pages
// have been placed in the dialog. Calling it earlier would use ui pointers that are not set yet;
// calling it twice would run each slot twice. The choice of signal decides which slots also run
// when the dialog itself changes a control.
void AxisOptionsDialog::connectControls()
{
    using D = AxisOptionsDialog;
    // currentIndexChanged also fires when code sets the row, so the combo slots depend on
    // updatingControls or on blocked signals to ignore changes made by the dialog. QOverload picks
    // the int version of the signal.
    const auto index = [this](QComboBox *c, void (D::*slot)(int)) {
        connect(c, QOverload<int>::of(&QComboBox::currentIndexChanged), this, slot);
    };
    // clicked fires for the user's action and not for setChecked, so the load methods can set
    // boxes without running these slots.
    const auto click = [this](QAbstractButton *b, void (D::*slot)(bool)) { connect(b, &QAbstractButton::clicked, this, slot); };
    // textEdited fires when the user types and not on setText. That is why a load method can fill
    // a field without marking a limit as fixed or switching a break on.
    const auto typed = [this](QLineEdit *e, void (D::*slot)(const QString &)) {
        connect(e, &QLineEdit::textEdited, this, slot);
    };
    // The tab bar, the group list, the two push buttons and the button box are not created by the
    // page builders above; they too must exist before this method runs.
    connect(ui.axisAllTabs, &QTabBar::currentChanged, this, &D::doTabBarChanged);
    // A list keeps its current row and its selection separately, and either can change without the
    // other, hence two signals and two slots.
    connect(ui.itemGroupList, &QListWidget::currentRowChanged, this, &D::doGroupListRowChanged);
    connect(ui.itemGroupList, &QListWidget::itemSelectionChanged, this, &D::doGroupListSelectionChanged);
    click(ui.defaultsButton, &D::doSetDefaultsClicked);
    click(ui.previewButton, &D::doPreviewClicked);
    connect(ui.buttonBox, &QDialogButtonBox::accepted, this, &D::accept);
    connect(ui.buttonBox, &QDialogButtonBox::rejected, this, &D::reject);
    // Limits and position
    index(ui.axisScaleCombo, &D::doAxisScaleChanged);
    index(ui.axisLinkCombo, &D::doAxisLinkingChanged);
    // activated comes after currentIndexChanged and is also sent when the user picks the entry
    // that is already current. This lets a second choice of the custom entry open the formula
    // dialog again.
    connect(ui.axisLinkCombo, QOverload<int>::of(&QComboBox::activated), this, &D::doAxisLinkingActivated);
    // The basic and the bubble box share one slot, because both stand for the same flag in
    // workingAxis.limits and the slot needs only the ticked state.
    for (QCheckBox *c : {ui.axisMaxAutoCheck, ui.bubbleAxisMaxAutoCheck})
        click(c, &D::doAxisMaxAutoClicked);
    for (QCheckBox *c : {ui.axisAnchorAutoCheck, ui.bubbleAxisAnchorAutoCheck})
        click(c, &D::doAxisAnchorAutoClicked);
    for (QCheckBox *c : {ui.axisMinAutoCheck, ui.bubbleAxisMinAutoCheck})
        click(c, &D::doAxisMinAutoClicked);
    for (QCheckBox *c : {ui.axisReverseDirectionCheck, ui.histAxisReverseDirectionCheck, ui.bubbleAxisReverseDirectionCheck})
        click(c, &D::doAxisReverseDirectionClicked);
    typed(ui.axisMaxValueEdit, &D::doAxisMaxEdited);
    typed(ui.axisMinValueEdit, &D::doAxisMinEdited);
    typed(ui.axisAnchorValueEdit, &D::doAxisAnchorEdited);
    click(ui.histAxisRefLocMiddleButton, &D::doHistRefValueMiddle);
    click(ui.histAxisRefLocEdgeButton, &D::doHistRefValueEdge);
    click(ui.histAxisExpandYesButton, &D::doHistExpandYes);
    click(ui.histAxisExpandNoButton, &D::doHistExpandNo);
    // Both counts lead to one slot, since it only switches the expansion on and does not look at
    // the text.
    typed(ui.histAxisBinsAddMaxEdit, &D::doHistBinsEdited);
    typed(ui.histAxisBinsSubMinEdit, &D::doHistBinsEdited);
    index(ui.bubbleAxisLevelsCombo, &D::doBubbleLevelsComboChanged);
    index(ui.bubbleAxisScaleCombo, &D::doBubbleScaleComboChanged);
    typed(ui.bubbleAxisMaxEdit, &D::doBubbleMaxValueEdited);
    typed(ui.bubbleAxisAnchorEdit, &D::doBubbleAnchorValueEdited);
    typed(ui.bubbleAxisMinEdit, &D::doBubbleMinValueEdited);
    typed(ui.bubbleAxisNumLevelsEdit, &D::doBubbleLevelsValueEdited);
    click(ui.axisPositionExchangeXYButton, &D::doSwapXYClicked);
    click(ui.axisPositionNoAxisButton, &D::doNoAxisClicked);
    // doPositionClicked takes a mode number and not the checked state, so small lambdas bind 0, 1
    // and 2 to the three buttons.
    connect(ui.axisPositionAtBaseButton, &QAbstractButton::clicked, this, [this](bool on) { if (on) doPositionClicked(0); });
    connect(ui.axisPositionAtPercentButton, &QAbstractButton::clicked, this, [this](bool on) { if (on) doPositionClicked(1); });
    connect(ui.axisPositionAtValueButton, &QAbstractButton::clicked, this, [this](bool on) { if (on) doPositionClicked(2); });
    typed(ui.axisPositionPercentEdit, &D::doAxisPositionPercentEdited);
    typed(ui.axisPositionAtValueEdit, &D::doAxisPositionValueEdited);
    // Breaks
    click(ui.axisBreakShowBreakCheck, &D::doAxisShowBreakClicked);
    index(ui.axisBreakGapStyleCombo, &D::doAxisBreakGapStyleChanged);
    index(ui.axisBreakPostBreakIntervalCombo, &D::doAxisBreakPostIntervalChanged);
    index(ui.axisBreakMajorTickCombo, &D::doAxisBreakMajorTickChanged);
    index(ui.axisBreakMinorTickCombo, &D::doAxisBreakMinorTickChanged);
    // These five fields need no slot of their own: typing in one only switches the break on, and
    // storeBreaksPage reads the numbers later.
    for (QLineEdit *e : {ui.axisBreakOmitFromEdit, ui.axisBreakOmitToEdit, ui.axisBreakPositionEdit,
                         ui.axisBreakGapWidthEdit, ui.axisBreakCapLenthEdit})
        typed(e, &D::doAxisBreakFieldEdited);
    typed(ui.axisBreakMajorTickEdit, &D::doAxisBreakMajorNumEdited);
    typed(ui.axisBreakMinorTickEdit, &D::doAxisBreakMinorNumEdited);
    // Ticks, grids and colours
    index(ui.axisTicksMajorTickCombo, &D::doMajorTicDisplayChanged);
    index(ui.axisTicksMajorGridCombo, &D::doMajorGridDisplayChanged);
    index(ui.axisTicksMajorNumCombo, &D::doMajorTicNumberCombo);
    index(ui.axisTicksMinorTickCombo, &D::doMinorTicDisplayChanged);
    index(ui.axisTicksMinorGridCombo, &D::doMinorGridDisplayChanged);
    index(ui.axisTicksMinorNumCombo, &D::doMinorTicNumberCombo);
    typed(ui.axisTicksMajorNumEdit, &D::doMajorTicNumberEdited);
    typed(ui.axisTicksMinorNumEdit, &D::doMinorTicNumberEdited);
    connect(ui.axisColorsAxisCombo, &ColorCombo::currentColorChanged, this, &D::axisColorChanged);
    connect(ui.axisColorsMajorTickCombo, &ColorCombo::currentColorChanged, this, &D::majorTickColorChanged);
    connect(ui.axisColorsMinorTickCombo, &ColorCombo::currentColorChanged, this, &D::minorTickColorChanged);
    connect(ui.axisColorsMajorGridCombo, &ColorCombo::currentColorChanged, this, &D::majorGridColorChanged);
    connect(ui.axisColorsMinorGridCombo, &ColorCombo::currentColorChanged, this, &D::minorGridColorChanged);
    click(ui.axisColorsLinkTicksCheck, &D::linkTickColorsClicked);
    click(ui.axisColorsLinkGridsCheck, &D::linkGridColorsClicked);
    // The ColorCombo2 objects are connected through the signal they inherit from ColorCombo.
    connect(ui.allColorsInteriorCombo, &ColorCombo::currentColorChanged, this, &D::interiorColorChanged);
    connect(ui.allColorsBackgroundCombo, &ColorCombo::currentColorChanged, this, &D::backgroundColorChanged);
    click(ui.allColorsTransparentInteriorCheck, &D::transparentInteriorClicked);
    click(ui.allColorsTransparentBackgroundCheck, &D::transparentBackgroundClicked);
    index(ui.allThicknessTicCombo, &D::tickThicknessChanged);
    index(ui.allThicknessGridCombo, &D::gridThicknessChanged);
    index(ui.allThicknessAxisCombo, &D::axisThicknessChanged);
    // Labels
    index(ui.axisLabelsPlacementCombo, &D::doLabelsNumberPlacementChanged);
    index(ui.axisLabelsFormatCombo, &D::doLabelsNumberFormatChanged);
    index(ui.axisLabelsDigitsCombo, &D::doLabelsNumberDigitsChanged);
    index(ui.axisLabelsNotationCombo, &D::doLabelsNumberNotationChanged);
    click(ui.axisLabelsShowZerosCheck, &D::doLabelsNumberShowTrailingClicked);
    click(ui.axisLabelsShowThousandsCheck, &D::doLabelsNumberShowThousandsClicked);
    click(ui.axisLabelsPrefixCheck, &D::doLabelsNumberShowPrefixClicked);
    click(ui.axisLabelsSuffixCheck, &D::doLabelsNumberShowSuffixClicked);
    typed(ui.axisLabelsPlacmentEdit, &D::doLabelsNumberPlacementEdited);
    typed(ui.axisLabelsPrefixEdit, &D::doLabelsNumberPrefixEdited);
    typed(ui.axisLabelsSuffixEdit, &D::doLabelsNumberSuffixEdited);
    click(ui.axisLabelsShortYearCheck, &D::doLabelsDateShortYearClicked);
    index(ui.dateFormatCombo, &D::doDateFormatChanged);
    index(ui.datePrecisionCombo, &D::doDateDigitsChanged);
    // The wheel changes no combo, and Ctrl+1 .. 5 picks a tab from any control.
    for (QWidget *w : findChildren<QWidget *>())
        w->installEventFilter(this);
}
