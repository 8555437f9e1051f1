// Renders the pictures of the help pages with the program itself: the full
// start-up, offscreen, in a temporary home; a data window filled by a
// formula run, the Formula Entry window, the plot selection dialog, the
// scatter plot it makes, the Plot Options dialog, the general fit
// definition dialog and the text file input format dialog. Run it after a
// change that the pictures show:
//
//     build/tools/helppictures/helppictures [help folder]   (default: the source tree's help/)
//
// It writes <help folder>/images/*.png.

#include "shell/DataDialogRunner.h"
#include "shell/MPApplication.h"
#include "shell/WindowLookup.h"
#include "shell/ProgramSettings.h"
#include "support/TemporaryHome.h"
#include "plot/settings/GeneralFit.h"
#include "curvefit/GeneralFitDialog.h"
#include "data/window/DataWindow.h"
#include "formula/Calculator.h"
#include "formulaui/FormulaEntry.h"
#include "import/TextFormatRecord.h"
#include "import/TextInputFormatDialog.h"
#include "plot/build/PlotOptionDialogs.h"
#include "plot/canvas/PlotSelection.h"
#include "plot/windows/PlotWindow.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QLineEdit>
#include <QMessageBox>
#include <QPixmap>
#include <QRadioButton>
#include <QTemporaryDir>
#include <QTextStream>
#include <QThread>

#include <cmath>
#include <cstdio>

namespace
{

QString imageFolder;
bool failed = false;

MPApplication *app()
{
    return MPApplication::instance();
}

void settle(int ms = 100)
{
    QElapsedTimer clock;
    clock.start();
    while (clock.elapsed() < ms) {
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
        QThread::msleep(5);
    }
}

void keep(QWidget &widget, const char *name)
{
    widget.show();
    widget.raise();
    settle();
    const QString path = imageFolder + QLatin1Char('/') + QLatin1String(name) + QStringLiteral(".png");
    if (!widget.grab().save(path)) {
        std::fprintf(stderr, "helppictures: cannot write %s\n", qPrintable(path));
        failed = true;
        return;
    }
    std::printf("%s\n", qPrintable(path));
}

// A data window of x from 0 to 6 in steps of 0.25; the formula run fills the
// other two columns as a user's run does.
DataWindow *dataWindow()
{
    // The start-up's empty window makes way for one of the right size.
    if (auto *first = qobject_cast<DataWindow *>(FindFrontWindowOfType(DataWindowType, true, false)))
        first->closeWindow(MP::DiscardChanges);
    settle();
    DataWindow *data = app()->createNewDataWindow(3, 25, true, true);
    for (int r = 0; r < 25; ++r) {
        data->getColumn(0)->setDataValue(r, 0.25 * r);
        data->getColumn(0)->setFillBit(r);
    }
    const char *names[] = {"x", "sin x", "damped"};
    for (int c = 0; c < 3; ++c)
        data->getColumn(c)->getColumnInfo().setColumnName(QLatin1String(names[c]));
    data->update();
    return data;
}

} // namespace

int main(int argc, char *argv[])
{
    QTemporaryDir home;
    if (!useTemporaryHome(home))
        return 2;
    int programArgc = 1;
    MPApplication program(programArgc, argv);
    program.setAttribute(Qt::AA_Use96Dpi, true);
    const QString helpFolder = argc > 1 ? QString::fromLocal8Bit(argv[1]) : QStringLiteral(MP_HELP_SOURCE_DIR);
    imageFolder = helpFolder + QStringLiteral("/images");
    QDir().mkpath(imageFolder);
    MPApplication::setMessageBoxHook([](QMessageBox &box) {
        std::fprintf(stderr, "helppictures: the program said \"%s\"\n", qPrintable(box.text()));
        return int(QMessageBox::Ok);
    });
    // The start-up makes its first data window after the splash.
    QElapsedTimer clock;
    clock.start();
    while (!FindFrontWindowOfType(DataWindowType, true, false) && clock.elapsed() < 10000)
        settle(50);
    settle(3000);

    DataWindow *data = dataWindow();
    data->resize(520, 330);
    app()->Windows_ShowHideFormulaEntry();
    FormulaEntry *formulas = GetFormulaEntryWindow();
    if (!formulas)
        return 1;
    // The angles of the example are radians.
    GetCalculator()->setDegRadMode(false);
    formulas->setFormulaText(1, QStringLiteral("c1 = sin(c0); c2 = exp(-c0 / 3) * cos(2 * c0)"));
    formulas->refreshCurrentButton();
    data->showTheWindow();
    settle();
    formulas->doRunButton();
    settle();
    keep(*data, "data-window");
    formulas->showTheWindow();
    keep(*formulas, "formula-entry");
    data->showTheWindow();
    settle();

    // The plot selection dialog as Gallery > Scatter opens it, X and Y ticked.
    DataDialogRunner::setHook([](QDialog &dialog) {
        dialog.resize(560, 420);
        keep(dialog, "plot-selection");
        dialog.reject();
    });
    app()->Gallery_Scatter();
    DataDialogRunner::setHook(nullptr);

    // The plot that Plot makes of x against both computed columns.
    const int dataId = GetIdFromDataWindow(data);
    const PlotOptionDialogs::Runner real = PlotOptionDialogs::setRunner({});
    PlotOptionDialogs::setRunner([&real, dataId, data](PlotOptionDialogs::Request &r) {
        if (r.kind != PlotOptionDialogs::Kind::PlotSelection)
            return real(r);
        PlotSelection &sel = *r.selection;
        const int g = sel.m_numGroups++;
        sel.m_dataWindowId[g] = sel.m_winRef[g] = dataId;
        sel.m_numColumns[g] = 3;
        for (int k = 0; k < 3; ++k)
            sel.m_columns[g][k] = qint16(k);
        sel.m_startRow[g] = 0;
        sel.m_endRow[g] = data->getColumn(0)->getColumnSize() - 1;
        r.code = 0;
        return true;
    });
    app()->Gallery_Scatter();
    PlotOptionDialogs::setRunner(real);
    settle(500);
    auto *plot = qobject_cast<PlotWindow *>(FindFrontWindowOfType(PlotWindowType, true, false));
    if (!plot) {
        std::fprintf(stderr, "helppictures: no plot was made\n");
        return 1;
    }
    plot->resize(620, 600);
    keep(*plot, "scatter-plot");

    DataDialogRunner::setHook([](QDialog &dialog) {
        keep(dialog, "plot-options");
        dialog.reject();
    });
    app()->Plot_PlotOptions();
    DataDialogRunner::setHook(nullptr);

    GeneralFit fit(QStringLiteral("Exponential decay"));
    fit.setEquation(QStringLiteral("m1 + m2 * exp(-m3 * M0); m1=1; m2=10; m3=0.5;"));
    {
        GeneralFitDialog dialog(fit, nullptr);
        keep(dialog, "general-fit");
    }

    QString sample = QStringLiteral("probe A;03/14/2024;12.5\nprobe B;03/15/2024;13.1\nprobe C;03/16/2024;12.9\n");
    QTextStream stream(&sample);
    TextFormatRecord record;
    record.setDefautValues();
    record.readTitles = false;
    record.delimiter = TextFormatRecord::Special;
    record.dataFormat = QStringLiteral("u; T y v");
    {
        TextFileInputFormat dialog(stream, record, nullptr);
        dialog.form().specialDelButton->setChecked(true);
        keep(dialog, "text-format");
    }
    MPApplication::setMessageBoxHook(nullptr);
    return failed ? 1 : 0;
}
