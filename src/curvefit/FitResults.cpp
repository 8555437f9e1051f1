// The result actions of the curve-fit selections dialog: a fit's
// coefficients shown, copied to the clipboard or the calculator, and its
// curve, residuals, predicted values or confidence limits appended to the
// data window; and the Fit Results dialog.

#include "curvefit/FitResults.h"

#include "shell/DataDialogRunner.h"
#include "shell/MPApplication.h"
#include "shell/WindowLookup.h"
#include "shell/ProgramSettings.h"
#include "core/AbortCheck.h"
#include "core/Accessors.h"
#include "core/DataStreams.h"
#include "core/NumberSettings.h"
#include "core/NumberText.h"
#include "core/PictureWriters.h"
#include "core/SortRecords.h"
#include "core/TextHelpers.h"
#include "curvefit/CurveFitDialog.h"
#include "curvefit/ExtLinearStats.h"
#include "curvefit/GeneralFitCompiler.h"
#include "curvefit/FitResultsShared.h"
#include "formula/CalculatorDisplayKeeper.h"
#include "plot/settings/GeneralFitTable.h"
#include "curvefit/SplineFit.h"
#include "data/columns/RegInfo.h"
#include "data/window/DataWindow.h"
#include "formula/CProgramData.h"
#include "formula/Calculator.h"
#include "formula/numerics/SpecialFunctions.h"
#include "plot/canvas/Plot.h"
#include "plot/settings/PlotTypes.h"
#include "plot/windows/PlotWindow.h"
#include "richtext/MPTableForms.h"

#include <QClipboard>
#include <QDialogButtonBox>
#include <QGridLayout>
#include <QGuiApplication>
#include <QLabel>
#include <QMimeData>
#include <QPicture>
#include <QPixmap>
#include <QPushButton>
#include <QVBoxLayout>

#include <algorithm>
#include <cmath>

// Geometry of the Fit Results dialog when it was last accepted, shared by later instances; empty
// until then.
QByteArray DisplayFitResults::m_geometry;

using namespace FitResultsShared;

namespace
{

// EquationAttributes is an index into the plot's label attributes, ModelResult the calculator
// memory from which a model's value is read, and the other two size the program buffer.
enum { EquationAttributes = 4, ModelResult = 20, ScratchSteps = 2000, ScratchStrings = 100 };



// The reference belongs to the plot's window. Without a plot, or when its window is no PlotWindow,
// a shared empty table stands in, so callers need no null test.
const GeneralFitTable &libraryOf(const Plot *plot)
{
    static const GeneralFitTable none;
    const auto *window = plot ? qobject_cast<const PlotWindow *>(plot->getPlotWindow()) : nullptr;
    return window ? window->getGeneralFitTable() : none;
}



// Covers the Probability type alone; XYProbability is handled separately where predicted values
// are built.
bool normalProbabilityCurve(const PlotSettings &settings)
{
    return settings.plotType == PlotTypes::Probability && settings.isNormalProbScale();
}

QString confidenceTitle(int id, double alpha)
{
    // The title shows the level, not the significance: an alpha of 0.05 reads as 95.
    const NumberSettings &ns = GetConstNumberSettings();
    return misc(id) + ns.spaceChar + IntlFtoa((1 - alpha) * 100, 3, 1, false) + misc(833);
}

} // namespace

quint32 generalFitParameters(const GeneralFit &fit)
{
    // Compiles a copy, so the caller's fit stays unchanged. The result has bit k set for parameter
    // k, and 0 also stands for a model that did not compile.
    GeneralFit compiled = fit;
    if (ensureGeneralFitCompiled(nullptr, compiled))
        return 0;
    return compiled.paramListPositions;
}

void copyFitTableToClipboard(const QString &source, const MPTable &table)
{
    // Works on a copy because the line ends are converted for the clipboard only.
    QString text = source;
    const QByteArray cells = table.isEmpty() ? QByteArray() : writeTableToBuffer(table);
    // With nothing to offer, the clipboard keeps its present content.
    if (text.isEmpty() && cells.isEmpty())
        return;
    auto *mime = new QMimeData;
    if (!text.isEmpty()) {
        removeFinalEOL(text);
        convertNormalizedToLocal(text);
        mime->setText(text);
        mime->setData(GetConstDataStreams().textTableKind, misc(34).toLatin1());
    }
    if (!cells.isEmpty())
        mime->setData(GetConstDataStreams().tableCellsMime, cells);
    QClipboard *board = QGuiApplication::clipboard();
    board->clear();
    // The clipboard takes ownership of the mime object, so it must not be deleted here.
    board->setMimeData(mime);
}

// ---- The dialog's result actions

const RegInfo *CurveFitDialog::rowFit(int row, DataWindow *&window) const
{
    // Cleared first, so that a failing call leaves no stale pointer from the caller.
    window = nullptr;
    // Only a bad row or a row without a fit beeps; the later failures return null silently.
    if (row < 0 || row >= rowCount || !hasFit.at(row)) {
        MPBeep();
        return nullptr;
    }
    const MPApplication *app = MPApplication::instance();
    window = app ? GetDataWindowFromId(rowVariables.at(row).dataWindowId) : nullptr;
    if (!window)
        return nullptr;
    const int y = rowVariables.at(row).yColumn;
    if (y < 0 || y >= window->getColumnCount())
        return nullptr;
    const int f = window->findCurveFitOfType(y, fitType, false);
    // Points into the window's own fit list and is good only while that list is unchanged. Actions
    // that open a dialog or run a model copy the record first.
    return f < 0 ? nullptr : &window->getCurveFitList(y).at(f);
}

QString CurveFitDialog::buildCoeffTable(const PlotSettings &settings, int row, const VarInfo &info, const RegInfo &fit,
                                        bool shortName)
{
    // Clearing bit 8 makes plot type 13 count as type 5, so both forms get the normal-scale
    // equation.
    const bool normalProb = (settings.plotType & ~0x8) == PlotTypes::Probability && settings.isNormalProbScale();
    // Kinds without an entry here keep -1 and get an empty header. A general fit's text brings its
    // own equation line.
    int equation = -1;
    switch (fit.type) {
    case RegInfo::Linear: equation = normalProb ? 760 : 759; break;
    case RegInfo::Polynomial: equation = 742; break;
    case RegInfo::Exponential: equation = normalProb ? 762 : 761; break;
    case RegInfo::Logarithmic: equation = 763; break;
    case RegInfo::Power: equation = 764; break;
    default: break;
    }
    const QString header = equation < 0 ? QString() : misc(equation);
    const GeneralFitTable &library = libraryOf(plot);
    const bool rSquared = settings.fitOptions.isRSquared();
    // Linear fits go on to the extended statistics below; other kinds end in the plain coefficient
    // text.
    if (fit.type != RegInfo::Linear) {
        if (!fit.isGenFitType() || !library.isValidFitId(fit.getGenFitId()) ||
            library.getFitFromId(fit.getGenFitId()).paramListPositions != 0)
            return coeff_to_text(fit, library, settings.fitLabelFormat, header, rSquared, shortName);
        // A fit never compiled names no parameter: its text needs them.
        const int id = fit.getGenFitId();
        GeneralFit entry = library.getFitFromId(id);
        ensureGeneralFitCompiled(nullptr, entry);
        // The compiled entry goes into a copy of the table under the same id, so the plot window's
        // own library is not changed by building a text.
        GeneralFitTable compiled = library;
        compiled.setFit(compiled.getFitIndexFromId(id), entry, id);
        return coeff_to_text(fit, compiled, settings.fitLabelFormat, header, rSquared, shortName);
    }
    ExtLinearRegStats stats;
    // The 0 means that no confidence level is asked for and no confidence points are filled.
    CalculateExtendedLinearStats(plot, row, info, 0, fit, stats);
    // Without usable statistics the table falls back to the plain coefficients of the fit.
    if (stats.statsUnavailable)
        return coeff_to_text(fit, library, settings.fitLabelFormat, misc(759), rSquared, shortName);
    return ExtLinearFitToText(stats, rSquared, settings.fitLabelFormat, header);
}

MPTable CurveFitDialog::buildMPTable(const PlotSettings &settings, QString &text, bool isLinear)
{
    // Older or shorter attribute lists may lack the entry at index 4; default attributes are used
    // then.
    const LAttributes attributes = settings.labelAttributes.size() > EquationAttributes
                                       ? settings.labelAttributes.at(EquationAttributes)
                                       : LAttributes();
    // The other cell styles are copies of this one, so a common property must be set before the
    // copies are made.
    MPTableCellStyle base;
    if (!attributes.family.isEmpty())
        base.textFont = attributes.family;
    base.textSize = attributes.size;
    base.textAlignment = 2;
    base.hLineStyle = 4;
    base.vLineStyle = 1;
    MPTableDefaults defaults;
    defaults.topLeftCellStyle = base;
    if (isLinear)
        defaults.topLeftCellStyle.vLineStyle = 4;
    else
        defaults.topLeftCellStyle.textAlignment = 3;
    defaults.firstRowStyle = base;
    defaults.firstColumnStyle = base;
    defaults.firstColumnStyle.vLineStyle = 4;
    defaults.firstColumnStyle.hLineStyle = 2;
    defaults.bodyCellStyle = base;
    defaults.bodyCellStyle.vLineStyle = 3;
    defaults.bodyCellStyle.hLineStyle = 2;
    defaults.frameStyle = MPTableFrameStyle(6, defaults.frameStyle.frameColor);
    MPTable table = textToMPTable(text, defaults, false);
    // Measured at 72 dpi, the resolution at which the results dialog also draws the table.
    table.calcTableFrame(TableLabelOptions(settings.labelOptions), 72, 1, nullptr);
    return table;
}

// True means failure. On success the program is ready to run and memories 1 to 9 hold the
// parameters, so the caller must have saved the calculator's memories beforehand.
bool CurveFitDialog::setupCalcGeneralFitProgram(Calculator *calculator, DataWindow *window, const RegInfo &fit,
                                                CProgramData &program)
{
    const GeneralFitTable &library = libraryOf(plot);
    const int id = fit.getGenFitId();
    if (!calculator || !library.isValidFitId(id))
        return true;
    // A fit never compiled takes the parameters its model reads.
    GeneralFit general = library.getFitFromId(id);
    // Read before the model is extracted, because extraction can fill in the positions. Positions
    // already known take precedence, so parameters are assigned by the entry's own record.
    const quint32 known = general.paramListPositions;
    if (extract_generalFitModel(window, general, program))
        return true;
    const quint32 params = known != 0 ? known : general.paramListPositions;
    // Coefficients are packed but memories are numbered by parameter: with bits 2 and 5 set,
    // memory 2 gets coefficient 0 and memory 5 gets coefficient 1. Memory 0 is left for x.
    int next = 0;
    for (int k = 1; k <= 9; ++k)
        if (params & (1u << k))
            calculator->setMemory(k, coefficient(fit, next++));
    return false;
}

// Fills one value per data window row, with skip true for rows that get none. True is returned
// only for a failed calculator run or setup; when there is nothing to compute the result is false
// with both vectors empty.
bool CurveFitDialog::buildPredictedValues(int row, DataWindow *window, const RegInfo &fit, const VarInfo &info,
                                          QVector<double> &values, QVector<bool> &skip, bool residuals)
{
    values.clear();
    skip.clear();
    if (fit.pointCount == 0) {
        MPBeep();
        return false;
    }
    if (!window || !plot || window->getColumnCount() < 1)
        return false;
    PlotSettings &settings = plot->getPlotSettings();
    const int type = settings.plotType;
    const int columns = window->getColumnCount();
    // A column number out of range is moved to the nearest existing column rather than rejected,
    // which is why an empty window is refused above.
    const AbstractDataColumn &xs = window->columnRef(std::clamp<int>(info.xColumn, 0, columns - 1));
    const AbstractDataColumn &ys = window->columnRef(std::clamp<int>(info.yColumn, 0, columns - 1));
    const bool category = isCategoryType(type);
    // The destructor clears the category information on whichever return ends the function, so the
    // group list built below does not outlive this call.
    struct CategoryClear {
        PlotSettings &s;
        bool on;
        ~CategoryClear()
        {
            if (on)
                s.catInfo.clear();
        }
    } clearCategories{settings, category};

    int size = 0;
    int count = 0;
    if (category) {
        if (plot->completeGList(plot->getPlotSelection(), type != PlotTypes::Column && type != PlotTypes::HorizontalBar))
            return false;
        // Here count is the number of groups, while size must reach the row of the last one. Three
        // groups with the last on row 7 give count 3 and size 8.
        count = std::max(0, int(settings.catInfo.groupCount));
        int lastRow = -1;
        if (count < 1 || !plot->getGRow(count - 1, lastRow) || lastRow < 0)
            return false;
        size = lastRow + 1;
    } else {
        int last = window->getRowCount() - 1;
        const bool probability = type == PlotTypes::Probability;
        // Drops trailing rows without data. A Probability plot takes its x from the rank of y, so
        // the x column is not consulted there. Unusable rows further up are skipped later.
        while (last >= 0 && !(usable(ys, last) && (probability || usable(xs, last))))
            --last;
        if (last < 0)
            return false;
        size = count = last + 1;
    }
    values = QVector<double>(size, 0.0);
    // Each row starts as skipped and is released only when its value is stored, so a continue in
    // the loops below leaves an empty cell.
    skip = QVector<bool>(size, true);
    const double m0 = coefficient(fit, 0);
    const double m1 = coefficient(fit, 1);

    if (type == PlotTypes::Probability) {
        // Each pair keeps its row as the index, so results return to data order after sorting by
        // value.
        QVector<LDPair> pairs;
        pairs.reserve(count);
        for (int r = 0; r < count; ++r)
            if (usable(ys, r))
                pairs.append(LDPair(r, ys.getDataValue(r)));
        SortLDPairsOnValue(pairs.begin(), pairs.end());
        const int m = pairs.size();
        const bool normal = settings.isNormalProbScale();
        for (int k = 0; k < m; ++k) {
            // The plotting position is the middle of the rank's share: four values get 0.125,
            // 0.375, 0.625 and 0.875. On a scale that is not normal, x is the same in percent,
            // such as 12.5.
            const double p = (k + 0.5) / m;
            const double x = normal ? norm(p) : 100 * p;
            double predicted = 0;
            if (fit.type == RegInfo::Linear)
                predicted = m0 + m1 * x;
            else if (fit.type == RegInfo::Exponential)
                predicted = m0 * std::exp(m1 * x);
            const int target = pairs.at(k).index;
            values[target] = residuals ? pairs.at(k).value - predicted : predicted;
            skip[target] = false;
        }
        return false;
    }

    Calculator *calculator = nullptr;
    QVector<double> savedMemories;
    CProgramData program(ScratchSteps, ScratchStrings);
    const bool general = fit.isGenFitType();
    // The model's runs leave the calculator window showing the user's values.
    const CalculatorDisplayKeeper display(general && MPApplication::instance() ? GetCalculator() : nullptr);
    if (general) {
        const MPApplication *app = MPApplication::instance();
        calculator = app ? GetCalculator() : nullptr;
        if (!calculator)
            return true;
        // Saved before the setup overwrites memories with parameters. From here on an exit has to
        // restore them, so a new return inside the loop would leave the user's memories changed.
        savedMemories = calculator->saveCalcMemState();
        if (setupCalcGeneralFitProgram(calculator, window, fit, program)) {
            calculator->restoreCalcMemoryState(savedMemories);
            return true;
        }
    }
    // On this plot x is a percentage and the fit runs against its normal deviate, so x is
    // converted before the model sees it.
    const bool xyNormal = type == PlotTypes::XYProbability && settings.isNormalProbScale();
    const int order = std::clamp<int>(fit.order, 0, 9);
    // One check for the whole run: starting one per row would pump events
    // once per row.
    AbortCheck check(500);
    if (general)
        check.start();
    bool failed = false;
    bool firstRun = true;
    for (int i = 0; i < count; ++i) {
        int target = i;
        double x = 0;
        double y = 0;
        if (category) {
            // The two calls report in opposite ways: getGRow is true on success, getGValue is true
            // when the group has no value to use.
            if (!plot->getGRow(i, target) || plot->getGValue(row, i, x, y))
                continue;
        } else {
            if (!usable(xs, i) || !usable(ys, i))
                continue;
            x = xs.getDataValue(i);
            y = ys.getDataValue(i);
        }
        // Group rows need not fit the size taken from the last group, so the index is checked
        // before it is used for writing.
        if (target < 0 || target >= size)
            continue;
        if (xyNormal)
            x = norm(x / 100);
        double predicted = 0;
        switch (fit.type) {
        case RegInfo::Linear: predicted = m1 * x + m0; break;
        case RegInfo::Polynomial: {
            // Adds the terms with a running power: coefficients 1, 2, 3 at x = 2 give 1 + 4 + 12 =
            // 17.
            double power = 1;
            predicted = m0;
            for (int k = 1; k <= order; ++k) {
                power *= x;
                predicted += coefficient(fit, k) * power;
            }
            break;
        }
        case RegInfo::Exponential: predicted = m0 * std::exp(m1 * x); break;
        case RegInfo::Logarithmic:
            // No logarithm there: the cell stays empty instead of showing y.
            if (!(x > 0))
                continue;
            predicted = m1 * std::log10(x) + m0;
            break;
        case RegInfo::Power: predicted = m0 * std::pow(x, m1); break;
        // Predicts zero, so the residuals of this kind are the y values themselves.
        case 7: predicted = 0; break;
        // These kinds have no closed formula here; the value is interpolated in the stored curve
        // points. A true result means none was found for this x, and the row stays empty.
        case RegInfo::Weighted:
        case RegInfo::CubicSpline:
        case RegInfo::Smooth:
        case RegInfo::Interpolate:
            if (interpolateFitValue(fit.xPoints, fit.yPoints, x, predicted))
                continue;
            break;
        default:
            if (!general)
                continue;
            // The parameters stay in their memories between rows, so only x has to be set for each
            // run.
            calculator->setMemory(0, x);
            // The first run starts the program and later ones continue it, hence the flag that is
            // cleared after the first row.
            if (calculator->runCalcProgram(window, program, check, Calculator::TraceOff,
                                           firstRun ? Calculator::RunWithoutUndo : Calculator::RunContinue)) {
                failed = true;
            } else {
                predicted = calculator->getMemory(ModelResult);
            }
            firstRun = false;
            break;
        }
        // A break inside the switch leaves only the switch, so the failure is tested again here to
        // end the loop. One failed run gives up the whole column.
        if (failed)
            break;
        values[target] = residuals ? y - predicted : predicted;
        skip[target] = false;
    }
    // Reached after both success and failure, so the check is stopped and the user's memories come
    // back either way.
    if (general) {
        check.stop();
        calculator->restoreCalcMemoryState(savedMemories);
    }
    return failed;
}

void CurveFitDialog::doViewResults(int row)
{
    DataWindow *window = nullptr;
    const RegInfo *fit = rowFit(row, window);
    if (!fit || !plot)
        return;
    const PlotSettings &settings = plot->getPlotSettings();
    // The last argument shortens a long equation for display; the clipboard action passes false to
    // get it whole.
    QString text = buildCoeffTable(settings, row, rowVariables.at(row), *fit, true);
    MPTable table = buildMPTable(settings, text, fit->type == RegInfo::Linear);
    if (table.isEmpty()) {
        MPBeep();
        return;
    }
    // The dialog works from a copy, so the window's fit list may change while it is open.
    const RegInfo copy = *fit;
    DisplayFitResults dialog(copy, libraryOf(plot), text, table, this);
    DataDialogRunner::exec(dialog);
}

void CurveFitDialog::doCopyParamToClip(int row)
{
    DataWindow *window = nullptr;
    const RegInfo *fit = rowFit(row, window);
    if (!fit || !plot)
        return;
    const PlotSettings &settings = plot->getPlotSettings();
    QString text = buildCoeffTable(settings, row, rowVariables.at(row), *fit, false);
    const MPTable table = buildMPTable(settings, text, fit->type == RegInfo::Linear);
    if (table.isEmpty()) {
        MPBeep();
        return;
    }
    copyFitTableToClipboard(text, table);
}

void CurveFitDialog::doCopyParamToCalc(int row)
{
    DataWindow *window = nullptr;
    if (const RegInfo *fit = rowFit(row, window))
        CopyCFParamToCalc(*fit, libraryOf(plot));
}

void CurveFitDialog::doCopyFitToDataWindow(int row)
{
    DataWindow *window = nullptr;
    const RegInfo *fit = rowFit(row, window);
    if (!fit)
        return;
    // No points means that the curve was not computed, so there is nothing to append.
    if (fit->pointCount == 0) {
        MPBeep();
        return;
    }
    QVector<double> xs = fit->xPoints;
    const QVector<double> ys = fit->yPoints;
    // On a normal probability scale the curve's x values are deviates; the data window gets
    // percentages, 50 for a deviate of 0. The bound also covers an x vector shorter than
    // pointCount.
    if (plot && normalProbabilityCurve(plot->getPlotSettings()))
        for (int i = 0; i < std::min<int>(fit->pointCount, xs.size()); ++i)
            xs[i] = 100 * inorm(xs.at(i));
    window->addFittedValues({misc(828), misc(829)}, {xs, ys}, {}, MiscStrings::Misc834);
}

void CurveFitDialog::copyRowValues(int row, bool residuals)
{
    DataWindow *window = nullptr;
    const RegInfo *fit = rowFit(row, window);
    if (!fit)
        return;
    if (fit->pointCount == 0) {
        MPBeep();
        return;
    }
    // Running a general model can process events, so the record is copied out of the window's list
    // first.
    const RegInfo copy = *fit;
    QVector<double> values;
    QVector<bool> skip;
    // True is a failed model run, after which the partly filled column is dropped.
    if (buildPredictedValues(row, window, copy, rowVariables.at(row), values, skip, residuals)) {
        MPBeep();
        return;
    }
    window->addFittedValues({misc(residuals ? 830 : 829)}, {values}, {skip},
                            residuals ? MiscStrings::Misc835 : MiscStrings::Misc837);
}

void CurveFitDialog::doCopyResidualsToDataWindow(int row)
{
    copyRowValues(row, true);
}

void CurveFitDialog::doCopyPredictedToDataWindow(int row)
{
    copyRowValues(row, false);
}

void CurveFitDialog::doCopyConfToDataWindow(int row)
{
    DataWindow *window = nullptr;
    const RegInfo *fit = rowFit(row, window);
    if (!fit || !plot)
        return;
    ExtLinearRegStats stats;
    const RegInfo copy = *fit;
    // The statistics call below asks the user for a confidence level, and the window may be gone
    // afterwards. The id is kept so that it can be looked up again instead of using the old
    // pointer.
    const int windowId = window->getWindowId();
    const bool failed = CalculateExtendedLinearStats(plot, row, rowVariables.at(row), 1, copy, stats);
    // A record that was never filled has no limits either: nothing is
    // appended rather than empty columns titled with a level of 100 %.
    if (failed || stats.confPoints.isEmpty() || stats.statsUnavailable) {
        ShowErrorMessage(ErrorStrings::Err139);
        return;
    }
    const MPApplication *app = MPApplication::instance();
    window = app ? GetDataWindowFromId(windowId) : nullptr;
    if (!window)
        return;
    const int n = stats.confPoints.size();
    QVector<double> xs(n), lower(n), upper(n);
    // As with the fitted curve, deviates are turned back into percentages for the x column; the
    // limits are y values and stay as they are.
    const bool percent = normalProbabilityCurve(plot->getPlotSettings());
    for (int i = 0; i < n; ++i) {
        const ConfPoint &c = stats.confPoints.at(i);
        xs[i] = percent ? 100 * inorm(c.x) : c.x;
        lower[i] = c.lower;
        upper[i] = c.upper;
    }
    // Both titles carry the level of stats.alpha, the significance recorded with these limits.
    window->addFittedValues({misc(828), confidenceTitle(831, stats.alpha), confidenceTitle(832, stats.alpha)},
                            {xs, lower, upper}, {}, MiscStrings::Misc836);
}

// ---- Fit Results

DisplayFitResults::DisplayFitResults(const RegInfo &f, const GeneralFitTable &l, const QString &t, MPTable &tb,
                                     QWidget *parent)
    : QDialog(parent), fit(f), library(l), text(t), table(tb)
{
    setObjectName(QStringLiteral("DisplayFitResults"));
    setWindowTitle(tr("Fit Results"));
    resize(314, 161);
    auto *layout = new QVBoxLayout(this);
    tblTypeLbl = new QLabel(tr("Coeff Type:"), this);
    tblTypeLbl->setObjectName(QStringLiteral("tblTypeLbl"));
    tblTypeLbl->setAlignment(Qt::AlignTop);
    layout->addWidget(tblTypeLbl);
    tblDisplay = new QLabel(this);
    tblDisplay->setObjectName(QStringLiteral("tblDisplay"));
    tblDisplay->setAlignment(Qt::AlignHCenter);
    tblDisplay->setMargin(5);
    layout->addWidget(tblDisplay);
    layout->addStretch(1);
    auto *grid = new QGridLayout;
    auto *copyLbl = new QLabel(tr("Copy to..."), this);
    copyLbl->setObjectName(QStringLiteral("copyLbl"));
    copyLbl->setAlignment(Qt::AlignCenter);
    grid->addWidget(copyLbl, 0, 0, 1, 2);
    copyToCalcButton = new QPushButton(tr("Calculator"), this);
    copyToCalcButton->setObjectName(QStringLiteral("copyToCalcButton"));
    copyToClipButton = new QPushButton(tr("Clipboard"), this);
    copyToClipButton->setObjectName(QStringLiteral("copyToClipButton"));
    auto *buttonBox = new QDialogButtonBox(QDialogButtonBox::Ok, this);
    buttonBox->setObjectName(QStringLiteral("buttonBox"));
    grid->addWidget(copyToCalcButton, 1, 0);
    grid->addWidget(copyToClipButton, 1, 1);
    grid->addWidget(buttonBox, 1, 2);
    layout->addLayout(grid);
    connect(buttonBox, &QDialogButtonBox::accepted, this, &DisplayFitResults::accept);
    connect(copyToCalcButton, &QPushButton::clicked, this, &DisplayFitResults::doCopyToCalculator);
    connect(copyToClipButton, &QPushButton::clicked, this, &DisplayFitResults::doCopyToClipboard);

    // The kinds from Linear to Power, 0 to 4, map to texts 747 to 751, and general fits use 752.
    // Other kinds keep the default caption.
    int label = -1;
    if (fit.isGenFitType()) {
        label = 752;
    } else if (fit.type >= RegInfo::Linear && fit.type <= RegInfo::Power) {
        label = 747 + fit.type;
    }
    if (label >= 0)
        tblTypeLbl->setText(misc(label));
    MPApplication *app = MPApplication::instance();
    if (app) {
        const QPicture picture = writeTableToPicture(table, GetDefaultColors(),
                                                     TableLabelOptions(GetMasterPlotSettings().labelOptions));
        // Played at the table's own 72 dpi, so text and rules keep the
        // frame the table was measured in.
        const QImage image = writePictureToQImage(picture, 72, TransparentBackground);
        // If no image could be made, the label plays the picture directly.
        if (!image.isNull())
            tblDisplay->setPixmap(QPixmap::fromImage(image));
        else
            tblDisplay->setPicture(picture);
    }
    // Comes after the default resize and the content, so a remembered geometry has the last word.
    if (!m_geometry.isEmpty())
        restoreGeometry(m_geometry);
}

DisplayFitResults::~DisplayFitResults() = default;

void DisplayFitResults::accept()
{
    // Stored before the base class hides the dialog.
    m_geometry = saveGeometry();
    QDialog::accept();
}

void DisplayFitResults::doCopyToClipboard()
{
    // Copies the text and table given to the dialog, so the clipboard matches what is displayed.
    copyFitTableToClipboard(text, table);
}

void DisplayFitResults::doCopyToCalculator()
{
    CopyCFParamToCalc(fit, library);
}
