/*
 * Lets the user edit the settings of one image export in a working copy, which replaces the
 * caller's record only on acceptance. The constructor builds the controls, loads them from the
 * copy, hides those the kind does not use, and only then connects the signals. After that the
 * option slots write each change into the copy at once, while the four size fields stay plain text
 * until a change of units or accept() parses them. The busy flag keeps the slots from answering
 * changes the code itself makes. accept() checks the sizes, works out the scaling percent and
 * writes the record.
 */
#include "docfiles/ExportSettingsDialog.h"

#include "shell/MPApplication.h"
#include "shell/Messages.h"
#include "shell/ProgramSettings.h"
#include "core/Accessors.h"
#include "core/HundredthsText.h"
#include "core/ImageSettings.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QFrame>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>
#include <QVBoxLayout>

#include <cmath>
#include <utility>

// Shared by all dialogs of one run. It starts empty, and the constructor then restores nothing.
QByteArray ImageExportSettings::m_geometry;

namespace
{
ImageExportSettings::ExecHook &execHook()
{
    static ImageExportSettings::ExecHook hook;
    return hook;
}

// These are last valid indexes, not counts: 8 screen entries, 14 resolutions, 5 qualities and 2
// compressions. They must change together with the tables and the combo box entries, because the
// bounds built on them keep the table lookups in range.
constexpr int ChoiceOtherDpi = 7;
constexpr int LastDpiChoice = 13;
constexpr int LastQualityChoice = 4;
constexpr int LastCompressionChoice = 1;

// One percent for each of the screen entries 0 to 6; the steps go from 6X straight to 8X. Entry 7,
// the other DPI, has no percent here and is worked out from DpiChoices.
const int ScreenPercents[] = {100, 200, 300, 400, 500, 600, 800};
const int DpiChoices[] = {72, 100, 144, 200, 288, 300, 400, 500, 600, 700, 800, 1000, 1200, 1400};

// Parsed and converted sizes are doubles, so zero is tested with a small tolerance on both sides.
bool nearZero(double v)
{
    return std::fabs(v) < 1e-12;
}

// A size the dialog cannot show (negative, not a number, or nothing at all)
// becomes the given width with the height following the plot.
QSizeF validSize(const QSizeF &size, double width)
{
    const double w = size.width(), h = size.height();
    // NaN needs its own test, since every comparison with it is false. One zero side is allowed:
    // with a width of 400, (0, 300) stays as it is, while (-1, 300) and (0, 0) become (400, 0).
    if (std::isnan(w) || std::isnan(h) || w < 0 || h < 0 || (nearZero(w) && nearZero(h)))
        return QSizeF(width, 0);
    return size;
}

QComboBox *combo(const char *name, const QStringList &items, QWidget *parent)
{
    auto *box = new QComboBox(parent);
    box->setObjectName(QLatin1String(name));
    // Adding the first entry selects it and emits currentIndexChanged, which reaches nobody
    // because the slots are connected later.
    box->addItems(items);
    return box;
}

// Gives the widget back with its own type, so that it can be created, named and stored in one
// expression.
template <class Widget>
Widget *named(Widget *widget, const char *name)
{
    widget->setObjectName(QLatin1String(name));
    return widget;
}

// Input controls are disabled as well as hidden; a label needs only hiding.
void hideControl(QWidget *widget, bool input)
{
    widget->hide();
    if (input)
        widget->setEnabled(false);
}
} // namespace

// The record is kept by pointer and written in accept(), so it must outlive the dialog.
ImageExportSettings::ImageExportSettings(ImageSettings &settings, int kind, QWidget *parent)
    : QDialog(parent)
    , record(&settings)
    , copy(settings)
    , kind(kind)
{
    MPApplication *app = MPApplication::instance();
    // Must be known before init(), which checks the unit button and formats the sizes by it.
    // Without an application object the dialog works in inches.
    centimetres = app && IsMetricUnits();
    buildForm();
    init();
    if (!m_geometry.isEmpty())
        restoreGeometry(m_geometry);
    // Coming after the restore, this leaves the remembered geometry to decide the position, while
    // the size starts again at 296 by 200, or larger where the layout needs it.
    resize(296, 200);
}

ImageExportSettings::~ImageExportSettings() = default;

ImageExportSettings::ExecHook ImageExportSettings::setExecHook(ExecHook hook)
{
    // The previous hook is returned, so that a caller can put it back afterwards.
    return std::exchange(execHook(), std::move(hook));
}

int ImageExportSettings::run()
{
    if (execHook())
        return execHook()(*this);
    return exec();
}

// Creates the controls without their values, which init() fills in. Apart from the button box
// nothing is connected here. The dialog is the parent of the widgets and deletes them.
void ImageExportSettings::buildForm()
{
    setObjectName(QStringLiteral("ImageExportSettings"));
    setWindowTitle(tr("Export Settings"));
    auto *top = new QVBoxLayout(this);
    top->setSizeConstraint(QLayout::SetMinimumSize);

    top->addWidget(named(new QLabel(tr("Graphic Size:"), this), "label"));
    // All the radio buttons share one parent, and Qt would treat them as a single exclusive set.
    // The three groups keep the choices of size, of axis or frame, and of units independent of
    // each other.
    auto *plotSizeGroup = named(new QButtonGroup(this), "plotSizeGroup");
    auto *axisFrameGroup = named(new QButtonGroup(this), "axisFrameGroup");
    auto *unitsGroup = named(new QButtonGroup(this), "unitsGroup");

    auto *sizeGrid = new QGridLayout;
    usePlotSize = named(new QRadioButton(tr("Same as Plot Window"), this), "usePlotSize");
    useFixedSize = named(new QRadioButton(tr("Fix Size"), this), "useFixedSize");
    useAxisSize = named(new QRadioButton(tr("Axis:"), this), "useAxisSize");
    useFrameSize = named(new QRadioButton(tr("Frame:"), this), "useFrameSize");
    axisXEdit = named(new QLineEdit(this), "axisXEdit");
    axisYEdit = named(new QLineEdit(this), "axisYEdit");
    frameXEdit = named(new QLineEdit(this), "frameXEdit");
    frameYEdit = named(new QLineEdit(this), "frameYEdit");
    plotSizeGroup->addButton(usePlotSize);
    plotSizeGroup->addButton(useFixedSize);
    axisFrameGroup->addButton(useAxisSize);
    axisFrameGroup->addButton(useFrameSize);
    sizeGrid->addWidget(usePlotSize, 0, 0, 1, 3);
    sizeGrid->addWidget(useFixedSize, 1, 0, 1, 2);
    sizeGrid->addWidget(named(new QLabel(tr("X:"), this), "label_3"), 1, 2);
    sizeGrid->addWidget(named(new QLabel(tr("Y:"), this), "label_4"), 1, 3);
    sizeGrid->addWidget(useAxisSize, 2, 1);
    sizeGrid->addWidget(axisXEdit, 2, 2);
    sizeGrid->addWidget(axisYEdit, 2, 3);
    sizeGrid->addWidget(useFrameSize, 3, 1);
    sizeGrid->addWidget(frameXEdit, 3, 2);
    sizeGrid->addWidget(frameYEdit, 3, 3);
    // The narrow first column indents the axis and frame rows under the Fix Size button.
    sizeGrid->setColumnMinimumWidth(0, 16);
    top->addLayout(sizeGrid);

    auto *unitsLine = new QHBoxLayout;
    useInchUnits = named(new QRadioButton(tr("in."), this), "useInchUnits");
    useCMUnits = named(new QRadioButton(tr("cm."), this), "useCMUnits");
    unitsGroup->addButton(useInchUnits);
    unitsGroup->addButton(useCMUnits);
    unitsLine->addWidget(named(new QLabel(tr("Units:"), this), "label_2"));
    unitsLine->addWidget(useInchUnits);
    unitsLine->addWidget(useCMUnits);
    unitsLine->addStretch(1);
    top->addLayout(unitsLine);

    auto *line = named(new QFrame(this), "line");
    line->setFrameShape(QFrame::HLine);
    line->setFrameShadow(QFrame::Sunken);
    top->addWidget(line);

    auto *options = new QGridLayout;
    imageHasColor = named(new QCheckBox(tr("Color"), this), "imageHasColor");
    minimizeWhiteSpace = named(new QCheckBox(tr("Minimize White Space"), this), "minimizeWhiteSpace");
    isTransparent = named(new QCheckBox(tr("Transparent Background"), this), "isTransparent");
    // The position of an entry is what the settings store: the first seven must follow the order
    // of ScreenPercents, and the last must stay at ChoiceOtherDpi.
    screenRatioCombo = combo("screenRatioCombo",
                             {tr("1X Screen"), tr("2X Screen"), tr("3X Screen"), tr("4X Screen"), tr("5X Screen"),
                              tr("6X Screen"), tr("8X Screen"), tr("other DPI:")},
                             this);
    QStringList dpis;
    // Filled from the table that getImageScalingRatio() reads, so the number shown and the number
    // used agree.
    for (int dpi : DpiChoices)
        dpis.append(QString::number(dpi));
    exportDpiCombo = combo("exportDpiCombo", dpis, this);
    qualityLabel = named(new QLabel(tr("Quality:"), this), "qualityLabel");
    jpegQualityCombo =
        combo("jpegQualityCombo", {tr("Superb"), tr("High"), tr("Good"), tr("Average"), tr("Low")}, this);
    compressionLabel = named(new QLabel(tr("Compression:"), this), "compressionLabel");
    compressionCombo = combo("compressionCombo", {tr("None"), tr("LZW")}, this);
    options->addWidget(imageHasColor, 0, 0, 1, 3);
    options->addWidget(minimizeWhiteSpace, 1, 0, 1, 3);
    options->addWidget(isTransparent, 2, 0, 1, 3);
    options->addWidget(named(new QLabel(tr("Resolution:"), this), "resolutionLabel"), 3, 0);
    options->addWidget(screenRatioCombo, 3, 1);
    options->addWidget(exportDpiCombo, 3, 2);
    options->addWidget(qualityLabel, 4, 0);
    options->addWidget(jpegQualityCombo, 4, 1);
    options->addWidget(compressionLabel, 5, 0);
    options->addWidget(compressionCombo, 5, 1);
    top->addLayout(options);

    buttonBox = named(new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this), "buttonBox");
    top->addWidget(buttonBox);
    // This reaches the override below, which can refuse and leave the dialog open.
    connect(buttonBox, &QDialogButtonBox::accepted, this, &ImageExportSettings::accept);
    connect(buttonBox, &QDialogButtonBox::rejected, this, &ImageExportSettings::reject);
}

void ImageExportSettings::init()
{
    busy = true;
    (copy.sameAsPlotWindow ? usePlotSize : useFixedSize)->setChecked(true);
    (copy.useFrameSize ? useFrameSize : useAxisSize)->setChecked(true);
    (centimetres ? useCMUnits : useInchUnits)->setChecked(true);
    minimizeWhiteSpace->setChecked(copy.minimizeWhiteSpace);
    imageHasColor->setChecked(copy.imageHasColor);
    isTransparent->setChecked(copy.isTransparent);
    // The bounds here change only what is shown. A stored ratio of 9 shows entry 7 while the copy
    // keeps 9, which getImageScalingRatio() also takes as the other DPI.
    screenRatioCombo->setCurrentIndex(qBound(0, copy.screenRatio, ChoiceOtherDpi));
    exportDpiCombo->setCurrentIndex(qBound(0, copy.dpiIndex, LastDpiChoice));
    jpegQualityCombo->setCurrentIndex(qBound(0, copy.jpegQuality, LastQualityChoice));
    compressionCombo->setCurrentIndex(qBound(0, copy.compression, LastCompressionChoice));

    // Unlike the indexes, the sizes are repaired in the copy itself, and this must come before
    // they are shown.
    copy.axisSize = validSize(copy.axisSize, 400);
    copy.frameSize = validSize(copy.frameSize, 500);
    showSizes();
    // The resolution list counts only while the last screen entry is chosen; doSetScreenScaling()
    // keeps this up afterwards.
    exportDpiCombo->setEnabled(screenRatioCombo->currentIndex() == ChoiceOtherDpi);
    (copy.useFrameSize ? frameXEdit : axisXEdit)->setFocus(Qt::OtherFocusReason);

    const bool vector = kind == 0;
    // Hiding touches the controls only. The setting behind a hidden control stays in the copy and
    // goes back to the record unchanged.
    if (vector) {
        hideControl(imageHasColor, true);
        hideControl(isTransparent, true);
    }
    if (kind != 3) {
        hideControl(compressionCombo, true);
        hideControl(compressionLabel, false);
    }
    if (kind != 2) {
        hideControl(jpegQualityCombo, true);
        hideControl(qualityLabel, false);
    }
    // Only TIFF and PNG have a background that can be left out.
    if (kind != 3 && kind != 4)
        hideControl(isTransparent, true);
    // Connected last, so that filling the controls above cannot write values back into the copy.
    connectSlots();
    busy = false;
}

// Must run only once for a dialog, as a second run would make each slot fire twice. clicked and
// textEdited report the user's actions alone, but currentIndexChanged also fires when code changes
// the index.
void ImageExportSettings::connectSlots()
{
    connect(usePlotSize, &QRadioButton::clicked, this, &ImageExportSettings::doSameAsPlot);
    connect(useFixedSize, &QRadioButton::clicked, this, &ImageExportSettings::doFixedSize);
    connect(useAxisSize, &QRadioButton::clicked, this, &ImageExportSettings::doUseAxisSize);
    connect(useFrameSize, &QRadioButton::clicked, this, &ImageExportSettings::doUseFrameSize);
    connect(useInchUnits, &QRadioButton::clicked, this, &ImageExportSettings::doUseIn);
    connect(useCMUnits, &QRadioButton::clicked, this, &ImageExportSettings::doUseCm);
    connect(minimizeWhiteSpace, &QCheckBox::clicked, this, &ImageExportSettings::doMinWhiteSpace);
    connect(imageHasColor, &QCheckBox::clicked, this, &ImageExportSettings::doUseColor);
    connect(isTransparent, &QCheckBox::clicked, this, &ImageExportSettings::doIsTransparent);
    // In Qt 5 this signal has an int and a text form, so the int one has to be picked by name.
    const auto indexChanged = QOverload<int>::of(&QComboBox::currentIndexChanged);
    connect(screenRatioCombo, indexChanged, this, &ImageExportSettings::doSetScreenScaling);
    connect(exportDpiCombo, indexChanged, this, &ImageExportSettings::doSetDpi);
    connect(jpegQualityCombo, indexChanged, this, &ImageExportSettings::doSetQuality);
    connect(compressionCombo, indexChanged, this, &ImageExportSettings::doSetCompression);
    connect(axisXEdit, &QLineEdit::textEdited, this, &ImageExportSettings::axisXChanged);
    connect(axisYEdit, &QLineEdit::textEdited, this, &ImageExportSettings::axisYChanged);
    connect(frameXEdit, &QLineEdit::textEdited, this, &ImageExportSettings::frameXChanged);
    connect(frameYEdit, &QLineEdit::textEdited, this, &ImageExportSettings::frameYChanged);
}

// The copy holds the sizes independently of the unit shown; centimetres decides only how they are
// written out.
void ImageExportSettings::showSizes()
{
    axisXEdit->setText(DBL100ToString(copy.axisSize.width(), centimetres, true, false));
    axisYEdit->setText(DBL100ToString(copy.axisSize.height(), centimetres, true, false));
    frameXEdit->setText(DBL100ToString(copy.frameSize.width(), centimetres, true, false));
    frameYEdit->setText(DBL100ToString(copy.frameSize.height(), centimetres, true, false));
}

void ImageExportSettings::readSizes(double values[4]) const
{
    // accept() and doUseCm() rely on this order: 0 and 1 are the axis pair, 2 and 3 the frame
    // pair.
    const QLineEdit *edits[4] = {axisXEdit, axisYEdit, frameXEdit, frameYEdit};
    for (int i = 0; i < 4; ++i)
        values[i] = StrToDBL100(edits[i]->text(), centimetres, true, true);
}

int ImageExportSettings::getImageScalingRatio() const
{
    // A negative choice counts as the first entry, and anything from ChoiceOtherDpi up takes the
    // resolution list.
    const int choice = copy.screenRatio < 0 ? 0 : copy.screenRatio;
    if (choice < ChoiceOtherDpi)
        return ScreenPercents[choice];
    const int dpi = DpiChoices[qBound(0, copy.dpiIndex, LastDpiChoice)];
    // The percent is relative to 72 dpi. Index 5 is 300 dpi: 300 / 72.0 * 100 is 416.67, rounded
    // to 417. The divisor must stay a double, as whole-number division would give 400.
    return int(std::lround(dpi / 72.0 * 100));
}

// All checks come before the first change, so a refused acceptance leaves the copy, the record,
// the application's units and the stored geometry untouched and the dialog open.
void ImageExportSettings::accept()
{
    double values[4];
    readSizes(values);
    // With the plot window's size in use the fields do not matter, so they cannot hold up the
    // acceptance.
    if (!copy.sameAsPlotWindow) {
        const int first = copy.useFrameSize ? 2 : 0;
        // Only the pair in use is tested, and it is refused only when both sides are zero. A
        // single zero side passes, as in validSize().
        if (nearZero(values[first]) && nearZero(values[first + 1])) {
            MPBeep();
            return;
        }
        // 508 cm is the limit too, up to the rounding of its conversion.
        const double limit = MaxImageSideHundredths * (1 + 1e-9);
        if (values[first] > limit || values[first + 1] > limit) {
            ShowErrorMessage(tr("A side of the image may be at most %1.")
                                 .arg(centimetres ? tr("508 cm") : tr("200 inches")));
            return;
        }
    }
    // The pair not in use is kept too, held to the limit as a stored record
    // is read back, so that the preferences give back what was taken here.
    copy.axisSize = boundedImageSide(QSizeF(values[0], values[1]));
    copy.frameSize = boundedImageSide(QSizeF(values[2], values[3]));
    // The slots change only the indexes, so the percent in the copy is out of date until here. It
    // has to be set before the copy goes to the record.
    copy.scalePercent = getImageScalingRatio();
    // The unit is handed to the application rather than kept in the record, and only now, so
    // cancelling does not change it.
    if (MPApplication *app = MPApplication::instance())
        app->setEnglishOrMetric(centimetres);
    *record = copy;
    // Taken while the window is still open, before the base class closes it.
    m_geometry = saveGeometry();
    QDialog::accept();
}

void ImageExportSettings::doSameAsPlot(bool checked)
{
    if (!busy)
        copy.sameAsPlotWindow = checked;
}

// The counterpart of doSameAsPlot(): both buttons drive one flag, in opposite senses.
void ImageExportSettings::doFixedSize(bool checked)
{
    if (!busy)
        copy.sameAsPlotWindow = !checked;
}

// Choosing axis or frame also means a fixed size. Typing in a frame field while the plot window's
// size is selected therefore moves both radio choices. busy ends as false whatever it was before,
// so callers enter only when it is false.
void ImageExportSettings::selectAxisFrame(bool frame)
{
    copy.useFrameSize = frame;
    copy.sameAsPlotWindow = false;
    busy = true;
    (frame ? useFrameSize : useAxisSize)->setChecked(true);
    useFixedSize->setChecked(true);
    busy = false;
}

void ImageExportSettings::doUseAxisSize(bool checked)
{
    // The argument says whether the frame is meant, hence the reversed sense here.
    if (!busy)
        selectAxisFrame(!checked);
}

void ImageExportSettings::doUseFrameSize(bool checked)
{
    if (!busy)
        selectAxisFrame(checked);
}

// The text is ignored: an edit only selects the pair it belongs to, and the number is read later
// by readSizes().
void ImageExportSettings::axisXChanged(const QString &)
{
    if (!busy)
        selectAxisFrame(false);
}

void ImageExportSettings::axisYChanged(const QString &)
{
    if (!busy)
        selectAxisFrame(false);
}

// Works as for the axis fields, but selects the frame pair.
void ImageExportSettings::frameXChanged(const QString &)
{
    if (!busy)
        selectAxisFrame(true);
}

void ImageExportSettings::frameYChanged(const QString &)
{
    if (!busy)
        selectAxisFrame(true);
}

// Both unit buttons go through doUseCm(), so the conversion exists once.
void ImageExportSettings::doUseIn(bool checked)
{
    doUseCm(!checked);
}

void ImageExportSettings::doUseCm(bool checked)
{
    // Clicking the unit already in use must not reformat what the user has typed.
    if (busy || checked == centimetres)
        return;
    double values[4];
    // The fields have to be read before the unit changes. A field of 2.54 cm then comes back as 1
    // inch; with the unit switched first it would be taken as 2.54 inches.
    readSizes(values);
    centimetres = checked;
    // Stored without the checks for zero and for the limit, which wait until accept().
    copy.axisSize = QSizeF(values[0], values[1]);
    copy.frameSize = QSizeF(values[2], values[3]);
    busy = true;
    showSizes();
    busy = false;
}

void ImageExportSettings::doMinWhiteSpace(bool checked)
{
    if (!busy)
        copy.minimizeWhiteSpace = checked;
}

void ImageExportSettings::doUseColor(bool checked)
{
    if (!busy)
        copy.imageHasColor = checked;
}

void ImageExportSettings::doIsTransparent(bool checked)
{
    if (!busy)
        copy.isTransparent = checked;
}

void ImageExportSettings::doSetScreenScaling(int index)
{
    if (busy)
        return;
    copy.screenRatio = qBound(0, index, ChoiceOtherDpi);
    // Indexes above 6 mean the other DPI, the only entry that uses the resolution list. The chosen
    // resolution stays in the copy while the list is disabled.
    exportDpiCombo->setEnabled(index > 6);
}

void ImageExportSettings::doSetDpi(int index)
{
    // The bound turns the -1 that Qt reports for no selection into the first entry; the quality
    // and compression slots do the same.
    if (!busy)
        copy.dpiIndex = qBound(0, index, LastDpiChoice);
}

void ImageExportSettings::doSetQuality(int index)
{
    // The scale runs downwards: 0 is Superb and 4 is Low.
    if (!busy)
        copy.jpegQuality = qBound(0, index, LastQualityChoice);
}

void ImageExportSettings::doSetCompression(int index)
{
    // 0 is no compression and 1 is LZW, in the order of the combo box entries.
    if (!busy)
        copy.compression = qBound(0, index, LastCompressionChoice);
}
