/*
 * Declares a modal-style settings editor that keeps three copies of its data apart: the caller's
 * record by reference, a snapshot of it from opening, and a working copy. The shown axis and its
 * link are held once more in their own members, so control values travel from widget to working
 * axis to working settings and then to the plot or the caller. The load methods fill the widgets
 * and the store methods read them back, guided by a set of fields the user typed in. Slots react
 * to single controls, while static helpers translate between combo rows and stored codes. The full
 * settings header is included because these records are members by value; the widget classes
 * appear only as pointers and need no definition here.
 */
#pragma once

#include "plot/settings/PlotSettings.h"

#include <QByteArray>
#include <QColor>
#include <QDialog>
#include <QSet>
#include <QVector>

class ColorCombo;
class ColorCombo2;
class LineWidthCombo;
class NotationCombo;
class Plot;
class PlotDialogSession;
class QAbstractButton;
class QCheckBox;
class QComboBox;
class QDialogButtonBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QPushButton;
class QRadioButton;
class QStackedWidget;
class QTabBar;
class QWidget;
namespace PlotOptionDialogs
{
struct Request;
}

// The four axes of one plot, or of the master style, in one dialog: a tab
// per axis and an All tab; the controls edit a working copy, Preview writes
// it into the plot, OK writes it back and Cancel leaves the settings as they
// were at opening.
class AxisOptionsDialog : public QDialog
{
    Q_OBJECT
public:
    // The settings reference and the address of rebuildMode are kept for the life of the dialog,
    // so both must outlive it. Passing a temporary or a local that ends earlier would leave accept
    // or reject writing to dead storage.
    AxisOptionsDialog(PlotSettings &settings, int &rebuildMode, int axis, Plot *plot, QWidget *parent,
                      PlotDialogSession *session = nullptr);
    ~AxisOptionsDialog() override;

    // Qt calls this for objects on which the dialog was installed as a filter. Returning true
    // swallows the event, so anything not handled must go on to the base class or the watched
    // widget stops responding.
    bool eventFilter(QObject *watched, QEvent *event) override;

    // The widgets, by their object names.
    struct Form {
        // Pointers start as null and the struct has no destructor, so it owns nothing: destroying
        // it frees no widget, and a pointer used before it is assigned is a null access.
        QTabBar *axisAllTabs = nullptr;
        QListWidget *itemGroupList = nullptr;
        QStackedWidget *itemStack = nullptr, *axisStack = nullptr, *allStack = nullptr;
        QPushButton *defaultsButton = nullptr, *previewButton = nullptr;
        QDialogButtonBox *buttonBox = nullptr;
        // Limits
        QStackedWidget *limitsStack = nullptr;
        // Limits come in three parallel sets of controls, plain, histogram and bubble, with
        // separate widgets for the same idea, such as maximum or reversed direction. Code that
        // reads a limit must first know which set is on show, or it picks up text from a hidden
        // page.
        QComboBox *axisScaleCombo = nullptr, *axisLinkCombo = nullptr;
        QLineEdit *axisMaxValueEdit = nullptr, *axisAnchorValueEdit = nullptr, *axisMinValueEdit = nullptr;
        QCheckBox *axisMaxAutoCheck = nullptr, *axisAnchorAutoCheck = nullptr, *axisMinAutoCheck = nullptr;
        QCheckBox *axisReverseDirectionCheck = nullptr;
        QLabel *axisAutoLabel = nullptr;
        QLineEdit *histAxisBinSizeEdit = nullptr, *histAxisRefValueEdit = nullptr;
        QRadioButton *histAxisRefLocMiddleButton = nullptr, *histAxisRefLocEdgeButton = nullptr;
        QRadioButton *histAxisExpandYesButton = nullptr, *histAxisExpandNoButton = nullptr;
        QLineEdit *histAxisBinsAddMaxEdit = nullptr, *histAxisBinsSubMinEdit = nullptr;
        QCheckBox *histAxisReverseDirectionCheck = nullptr;
        QLineEdit *bubbleAxisMaxEdit = nullptr, *bubbleAxisAnchorEdit = nullptr, *bubbleAxisMinEdit = nullptr;
        QCheckBox *bubbleAxisMaxAutoCheck = nullptr, *bubbleAxisAnchorAutoCheck = nullptr,
                  *bubbleAxisMinAutoCheck = nullptr;
        QComboBox *bubbleAxisLevelsCombo = nullptr, *bubbleAxisScaleCombo = nullptr;
        QLineEdit *bubbleAxisNumLevelsEdit = nullptr, *bubbleAxisMaxSizeEdit = nullptr;
        QCheckBox *bubbleAxisReverseDirectionCheck = nullptr;
        // Position
        QRadioButton *axisPositionAtBaseButton = nullptr, *axisPositionAtPercentButton = nullptr,
                     *axisPositionAtValueButton = nullptr;
        QLineEdit *axisPositionPercentEdit = nullptr, *axisPositionAtValueEdit = nullptr;
        QCheckBox *axisPositionNoAxisButton = nullptr, *axisPositionExchangeXYButton = nullptr;
        // Breaks
        QCheckBox *axisBreakShowBreakCheck = nullptr;
        QLineEdit *axisBreakOmitFromEdit = nullptr, *axisBreakOmitToEdit = nullptr, *axisBreakPositionEdit = nullptr,
                  *axisBreakGapWidthEdit = nullptr, *axisBreakCapLenthEdit = nullptr;
        QComboBox *axisBreakGapStyleCombo = nullptr, *axisBreakPostBreakIntervalCombo = nullptr,
                  *axisBreakMajorTickCombo = nullptr, *axisBreakMinorTickCombo = nullptr;
        QLineEdit *axisBreakMajorTickEdit = nullptr, *axisBreakMinorTickEdit = nullptr;
        // Ticks & Grids
        QComboBox *axisTicksMajorTickCombo = nullptr, *axisTicksMajorGridCombo = nullptr,
                  *axisTicksMajorNumCombo = nullptr;
        QComboBox *axisTicksMinorTickCombo = nullptr, *axisTicksMinorGridCombo = nullptr,
                  *axisTicksMinorNumCombo = nullptr;
        QLineEdit *axisTicksMajorNumEdit = nullptr, *axisTicksMinorNumEdit = nullptr;
        // Colors
        ColorCombo *axisColorsAxisCombo = nullptr, *axisColorsMajorTickCombo = nullptr,
                   *axisColorsMinorTickCombo = nullptr, *axisColorsMajorGridCombo = nullptr,
                   *axisColorsMinorGridCombo = nullptr;
        QCheckBox *axisColorsLinkTicksCheck = nullptr, *axisColorsLinkGridsCheck = nullptr;
        // Labels
        QStackedWidget *labelFormatStack = nullptr;
        QComboBox *axisLabelsPlacementCombo = nullptr, *axisLabelsFormatCombo = nullptr,
                  *axisLabelsDigitsCombo = nullptr;
        NotationCombo *axisLabelsNotationCombo = nullptr;
        QLabel *axisLabelsDigitsLabel = nullptr;
        QLineEdit *axisLabelsPlacmentEdit = nullptr;
        QComboBox *dateFormatCombo = nullptr, *datePrecisionCombo = nullptr;
        QCheckBox *axisLabelsShowZerosCheck = nullptr, *axisLabelsShowThousandsCheck = nullptr,
                  *axisLabelsShortYearCheck = nullptr;
        QWidget *labelPrefixFrame = nullptr;
        QCheckBox *axisLabelsPrefixCheck = nullptr, *axisLabelsSuffixCheck = nullptr;
        QLineEdit *axisLabelsPrefixEdit = nullptr, *axisLabelsSuffixEdit = nullptr;
        // All
        ColorCombo2 *allColorsInteriorCombo = nullptr, *allColorsBackgroundCombo = nullptr;
        QCheckBox *allColorsTransparentInteriorCheck = nullptr, *allColorsTransparentBackgroundCheck = nullptr;
        QLineEdit *allTicMajorInLenEdit = nullptr, *allTicMajorOutLenEdit = nullptr, *allTicMinorInLenEdit = nullptr,
                  *allTicMinorOutLenEdit = nullptr;
        LineWidthCombo *allThicknessTicCombo = nullptr, *allThicknessGridCombo = nullptr,
                       *allThicknessAxisCombo = nullptr;
    };
    // Public and mutable, so outside code can drive the controls directly. Values set that way
    // reach the settings through the same slots and store methods as user input.
    Form ui;

    // What tests and the callers read.
    const PlotSettings &getWorkingSettings() const { return workingSettings; }
    // A separate object from the axis held inside workingSettings. An edit made here is not
    // visible through getWorkingSettings until it has been stored there, so the two getters can
    // differ in the middle of an edit.
    const Axis &getWorkingAxis() const { return workingAxis; }
    const ALink &getWorkingLink() const { return workingLink; }
    int getCurrentAxis() const { return currentAxis; }
    int dataTypeOf(int tab) const;
    // Unlike the getters above it is not const, so it cannot be called through a const dialog and
    // may update members.
    int getRebuildMode();

    // Maps between combos and fields.
    static int mapTicIntervalToCombo(int mode);
    // Inverse direction of the map above; the two must change together, or a mode loaded into the
    // combo comes back as another. QComboBox uses row -1 for no selection, so an index argument is
    // not certain to be a real row.
    static int mapTicIntervalComboToValue(int index);
    static int mapNumberFormat(int value);
    static int mapNotationFormat(int options);
    static int mapNotationComboToBit(int index);
    // Needs the date format as well as the digits, because the row for a precision depends on
    // which format is in use. The inverse below gets by with the row alone.
    static int mapDateDigitsToCombo(int digits, int dateFormat);
    static int mapDateComboToDigits(int index);
    static int mapLineWidthToScale(int index);
    static int mapScaleToLineWidth(int scale);
    static QString NumToAxisBreakPosition(double value);
    static double AxisBreakPositionToNum(const QString &text);
    // Whether an axis tab (2 X2, 3 Y2) is tied to its first axis for a plot type.
    static bool axisAllowsLinking(int plotType, int axis);

public slots:
    void accept() override;
    // QDialog also routes Escape and the window's close box here, not just the Cancel button.
    // Undoing a preview therefore belongs in this override; tied to the button alone, it would be
    // skipped on those other ways out.
    void reject() override;

private slots:
    // One working axis serves whichever tab is shown, so the values of the axis being left must be
    // read before currentAxis moves on. In the other order they would be stored under the new axis
    // or overwritten by its load.
    void doTabBarChanged(int index);
    // A list widget has current row -1 when it is empty, which can happen while the list is
    // refilled, so the row must be checked before it selects a page.
    void doGroupListRowChanged(int row);
    void doGroupListSelectionChanged();
    void doPreviewClicked(bool);
    void doSetDefaultsClicked(bool);
    // Limits and position
    void doAxisScaleChanged(int index);
    void doAxisLinkingChanged(int index);
    // QComboBox emits activated for a choice by the user, even of the same row, whereas
    // currentIndexChanged also fires when code sets the row. Work that should follow a user's
    // choice alone belongs here and not in the changed slot.
    void doAxisLinkingActivated(int index);
    void doAxisMaxAutoClicked(bool ticked);
    void doAxisAnchorAutoClicked(bool ticked);
    void doAxisMinAutoClicked(bool ticked);
    void doAxisReverseDirectionClicked(bool ticked);
    void doAxisMaxEdited(const QString &);
    void doAxisMinEdited(const QString &);
    void doAxisAnchorEdited(const QString &);
    void doBubbleMaxValueEdited(const QString &);
    void doBubbleMinValueEdited(const QString &);
    void doBubbleAnchorValueEdited(const QString &);
    // In a radio pair, moving from one button to the other toggles both: one reports false and the
    // other true. The argument tells the two apart, so a handler that ignores it could apply the
    // choice being left.
    void doHistRefValueMiddle(bool on);
    void doHistRefValueEdge(bool on);
    void doHistExpandYes(bool on);
    void doHistExpandNo(bool on);
    void doHistBinsEdited(const QString &);
    void doBubbleLevelsComboChanged(int index);
    void doBubbleLevelsValueEdited(const QString &text);
    void doBubbleScaleComboChanged(int index);
    // Takes a mode and not the button's checked state. A clicked(bool) signal connected straight
    // to it would deliver true as mode 1 whichever button was pressed, so the connection has to
    // supply the mode.
    void doPositionClicked(int mode);
    void doAxisPositionPercentEdited(const QString &);
    void doAxisPositionValueEdited(const QString &);
    void doNoAxisClicked(bool ticked);
    void doSwapXYClicked(bool ticked);
    // Breaks
    void doAxisShowBreakClicked(bool ticked);
    void doAxisBreakGapStyleChanged(int index);
    void doAxisBreakPostIntervalChanged(int index);
    void doAxisBreakMajorTickChanged(int index);
    void doAxisBreakMinorTickChanged(int index);
    void doAxisBreakFieldEdited(const QString &);
    void doAxisBreakMajorNumEdited(const QString &text);
    void doAxisBreakMinorNumEdited(const QString &);
    // Ticks, grids and colours
    void doMajorTicDisplayChanged(int index);
    void doMinorTicDisplayChanged(int index);
    void doMajorGridDisplayChanged(int index);
    void doMinorGridDisplayChanged(int index);
    void doMajorTicNumberCombo(int index);
    void doMinorTicNumberCombo(int index);
    void doMajorTicNumberEdited(const QString &text);
    void doMinorTicNumberEdited(const QString &);
    void axisColorChanged(int index);
    void majorTickColorChanged(int index);
    void minorTickColorChanged(int index);
    void majorGridColorChanged(int index);
    void minorGridColorChanged(int index);
    void linkTickColorsClicked(bool ticked);
    void linkGridColorsClicked(bool ticked);
    void interiorColorChanged(int index);
    void backgroundColorChanged(int index);
    void transparentInteriorClicked(bool ticked);
    void transparentBackgroundClicked(bool ticked);
    void tickThicknessChanged(int index);
    void gridThicknessChanged(int index);
    void axisThicknessChanged(int index);
    // Labels
    void doLabelsNumberPlacementChanged(int index);
    void doLabelsNumberPlacementEdited(const QString &);
    void doLabelsNumberFormatChanged(int index);
    void doLabelsNumberDigitsChanged(int index);
    void doLabelsNumberNotationChanged(int index);
    void doLabelsNumberShowTrailingClicked(bool on);
    void doLabelsNumberShowThousandsClicked(bool on);
    void doLabelsNumberShowPrefixClicked(bool on);
    void doLabelsNumberShowSuffixClicked(bool on);
    void doLabelsNumberPrefixEdited(const QString &text);
    void doLabelsNumberSuffixEdited(const QString &text);
    void doLabelsDateShortYearClicked(bool on);
    void doDateFormatChanged(int index);
    void doDateDigitsChanged(int index);

private:
    // The form and its pages.
    void buildForm();
    QWidget *buildLimitsPage();
    QWidget *buildPositionPage();
    QWidget *buildBreaksPage();
    QWidget *buildTicksPage();
    QWidget *buildColorsPage();
    QWidget *buildLabelsPage();
    QWidget *buildAllColorsPage();
    QWidget *buildAllLengthPage();
    QWidget *buildAllThicknessPage();
    void connectControls();

    void init();
    void getAxisDataTypes();
    void setAxisControlGroups();
    void setCurrentAxisControlValues();
    // False, with a message and nothing stored, when a field holds a number
    // that is not finite.
    bool getCurrentAxisControlValues();
    // Qt's text-to-double conversion accepts "inf" and "nan" as valid, so a successful parse does
    // not prove a finite number. Checking has to come before the first store, since a failure
    // halfway would leave some fields stored and others not.
    bool checkEditedFields();
    void setAllTabControlValues();
    void getAllTabControlValues();
    // leavingRow is a reference, so the call can update the caller's remembered row; pass the
    // variable that belongs to the list being handled, not a copy.
    void fillGroupList(int firstRow, int lastRow, int &leavingRow, int row, QStackedWidget *pages, int page);
    void buildAxisGroupList();
    void buildAllGroupList();
    void setGroupListTable(int tab);
    void setPositionLabels();
    // Settings into the caller's record, keeping its reference points and lastSwap.
    void writeSettings(const PlotSettings &from);

    // Page parts of loading and storing.
    void loadLimitsPages();
    void storeLimitsPages();
    void loadPositionPage();
    void storePositionPage();
    void loadBreaksPage();
    void storeBreaksPage();
    void loadTicksPage();
    void storeTickCounts();
    void loadLabelsPage();
    void storeLabelsPage();
    void setAxisTicksGroupEnable();
    void setAxisColorGroupEnable();
    void setLabelNumberGroupEnable();
    void setLabelNumberFormatDigitsText(int index);
    void doBuildDateFormatMenu();
    // The choices depend on the format, so after a format change this list must be rebuilt before
    // a precision row is selected; a row number from the old list may mean something else in the
    // new one.
    void doBuildDateDigitsMenu(int format);
    void doBuildTimeFormatMenu();
    // A count typed into a tick-number field: text that is not a whole
    // number makes the mode an interval, a whole number makes an automatic
    // mode a fixed count. True when the mode changed.
    static bool typedTickCount(const QString &text, short &mode);
    void setAnchorAutoEnable();
    void setBreakTickLock();
    void setShowAxisBreak(bool on, bool tick);
    bool breakAllowed() const;
    bool ticksOpen() const;
    void fillLinkCombo();

    // Texts of values on the shown axis.
    LabelFormat displayFormat() const;
    LabelFormat parseFormat() const;
    int conversionKind() const;
    QString valueText(double value) const;
    // Reverse of valueText. Text is read under parseFormat and shown under displayFormat, so a
    // change to one format must still let displayed text be read back.
    double textValue(const QString &text) const;
    bool isNormalProbAxis() const;
    QString limitText(double z) const;
    double limitValue(const QString &text) const;
    QString tickNumberText(const ATics &tics, short dateUnit) const;
    // Results come back through the three reference arguments. The mode must be settled first,
    // because it decides whether the text is taken as an interval or as a count.
    void readTickNumber(const QString &text, short mode, double &interval, double &count, short &dateUnit) const;
    // Looks up the widget's address, not its text, so a field typed in and then restored by hand
    // still counts as edited.
    bool edited(const QLineEdit *edit) const { return editedFields.contains(edit); }
    int plotType() const { return workingSettings.plotType; }

    Plot *plot;
    PlotSettings &settings;
    // Preview changes the plot before OK is pressed, so Cancel needs this untouched snapshot to go
    // back to. Writing edits into it would make them impossible to cancel.
    PlotSettings openingSettings;
    PlotSettings workingSettings;
    Axis workingAxis;
    ALink workingLink;
    // Has no initializer here, like plot, session and hasPlot, so the constructor must set all
    // four; reading one earlier is undefined.
    int *rebuildMode;
    PlotDialogSession *session;
    // The axis tabs and the All tab have different group lists, so the last row is remembered
    // separately for each; the same row number can stand for different pages.
    int axisTabRow = 0;
    int allTabRow = 0;
    int currentAxis = 0;
    // Declared in the order X, X2, Y, Y2, which is not the tab order: X2 comes second here but is
    // tab 2 counted from zero. Look a type up through dataTypeOf and not by position.
    int xDataType = 0, x2DataType = 0, yDataType = 0, y2DataType = 0;
    int shownDataType = 0;
    // Hides QWidget::palette() inside this class; code that wants the widget's own palette must
    // write the qualified name.
    QVector<QColor> palette;
    bool hasPlot;
    bool previewed = false;
    bool basicLimitsShown = true, histogramLimitsShown = false, bubbleLimitsShown = false;
    bool linkedAxis = false;
    bool axisListShown = true;
    // Changing a combo row or a check state from code emits change signals just as user input
    // does. This flag lets slots recognise a load in progress; left set after a load, it would
    // make them disregard real edits.
    bool updatingControls = false;
    bool fullRebuildNeeded = false;
    // Fields typed in since the shown axis was loaded; only these are read back.
    QSet<const QLineEdit *> editedFields;

    // Static, so one value is shared by all instances and outlives each dialog; it needs a single
    // definition in a source file.
    static QByteArray m_geometry;
};

// The axis options dialog behind the plot dialog runner: over the request's
// plot (one undo step on OK) or, without a plot, over its settings (the
// master style, whose file is then marked modified). Answers the rebuild
// mode in the request's code.
bool runAxisOptionsDialog(PlotOptionDialogs::Request &request);
