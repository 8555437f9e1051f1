// The Export Settings dialog, built and driven directly: what each kind
// shows, how typing and the radio buttons choose the size, the units, the
// resolution percent and what OK and Cancel leave in the caller's record.
#include "shell/MPApplication.h"
#include "shell/ProgramSettings.h"
#include "core/Accessors.h"
#include "docfiles/ExportSettingsDialog.h"
#include "shell/MessageCatcher.h"
#include "support/MPTestMain.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>
#include <QtTest>

#include <cmath>
#include <limits>

// The tests build the dialog on an ImageSettings record, find its controls by object name, work
// them by click, key or setText, and compare the record after accept or reject. The dialog edits a
// working copy, and only a successful OK moves that copy into the caller's record and the units
// into the application. Sizes in the record are hundredths of an inch with 0 for "auto", while the
// fields show inches or centimetres. Because the units belong to the whole application, tests that
// depend on them hold a Units object that puts them back. QSizeF is made known to the meta-type
// system so that it can be a column of test data.
Q_DECLARE_METATYPE(QSizeF)

namespace
{
// Looks the control up by object name, so renaming one in the dialog means renaming it here. The
// warning names the missing control before a caller goes on to use the null result.
template <class Widget>
Widget *child(ImageExportSettings &dialog, const char *name)
{
    auto *widget = dialog.findChild<Widget *>(QLatin1String(name));
    if (!widget)
        qWarning("no control %s", name);
    return widget;
}

QString text(ImageExportSettings &dialog, const char *name)
{
    return child<QLineEdit>(dialog, name)->text();
}

// Works for radio buttons and check boxes alike, since both are QAbstractButton. click() toggles
// the button and emits clicked as a user's press does, which setChecked would not.
void click(ImageExportSettings &dialog, const char *name)
{
    child<QAbstractButton>(dialog, name)->click();
}

// The application's units for one test, put back after it.
struct Units {
    bool before;
    // The old units are read in the initialiser, before the body changes them. The destructor
    // restores them even when a failed check leaves the test early. True stands for centimetres,
    // false for inches.
    explicit Units(bool centimetres) : before(IsMetricUnits())
    {
        MPApplication::instance()->setEnglishOrMetric(centimetres);
    }
    ~Units() { MPApplication::instance()->setEnglishOrMetric(before); }
};

// Compares field by field, so a field added to ImageSettings has to be added here or the tests for
// refusal and cancel will not notice it changing. QSizeF compares its sides with a small
// tolerance.
bool sameRecord(const ImageSettings &a, const ImageSettings &b)
{
    return a.sameAsPlotWindow == b.sameAsPlotWindow && a.useFrameSize == b.useFrameSize &&
           a.axisSize == b.axisSize && a.frameSize == b.frameSize && a.scalePercent == b.scalePercent &&
           a.minimizeWhiteSpace == b.minimizeWhiteSpace && a.imageHasColor == b.imageHasColor &&
           a.isTransparent == b.isTransparent && a.screenRatio == b.screenRatio && a.dpiIndex == b.dpiIndex &&
           a.jpegQuality == b.jpegQuality && a.compression == b.compression;
}
} // namespace

class tst_ExportSettingsDialog : public QObject
{
    Q_OBJECT

private slots:
    void kindShowsItsControls_data()
    {
        QTest::addColumn<int>("kind");
        QTest::addColumn<bool>("color");
        QTest::addColumn<bool>("transparent");
        QTest::addColumn<bool>("quality");
        QTest::addColumn<bool>("compression");
        QTest::newRow("vector and copies") << 0 << false << false << false << false;
        QTest::newRow("BMP") << 1 << true << false << false << false;
        QTest::newRow("JPEG") << 2 << true << false << true << false;
        QTest::newRow("TIFF") << 3 << true << true << false << true;
        QTest::newRow("PNG") << 4 << true << true << false << false;
        // A kind beyond the known ones gets the colour choice and nothing else, the same as BMP,
        // and must not run into the special cases of its neighbours.
        QTest::newRow("a kind above PNG") << 5 << true << false << false << false;
    }

    void kindShowsItsControls()
    {
        QFETCH(int, kind);
        QFETCH(bool, color);
        QFETCH(bool, transparent);
        QFETCH(bool, quality);
        QFETCH(bool, compression);
        ImageSettings settings;
        ImageExportSettings dialog(settings, kind);
        dialog.show();
        // isVisible is true only once the dialog itself is shown, so the visibility checks have to
        // wait for this.
        QVERIFY(QTest::qWaitForWindowExposed(&dialog));
        QCOMPARE(dialog.windowTitle(), QStringLiteral("Export Settings"));
        QCOMPARE(child<QCheckBox>(dialog, "imageHasColor")->isVisible(), color);
        QCOMPARE(child<QCheckBox>(dialog, "isTransparent")->isVisible(), transparent);
        // Transparency and compression must be disabled as well as hidden for kinds that do not
        // offer them, while colour and quality are checked for visibility alone.
        QCOMPARE(child<QCheckBox>(dialog, "isTransparent")->isEnabled(), transparent);
        QCOMPARE(child<QComboBox>(dialog, "jpegQualityCombo")->isVisible(), quality);
        QCOMPARE(child<QLabel>(dialog, "qualityLabel")->isVisible(), quality);
        QCOMPARE(child<QComboBox>(dialog, "compressionCombo")->isVisible(), compression);
        QCOMPARE(child<QComboBox>(dialog, "compressionCombo")->isEnabled(), compression);
        QCOMPARE(child<QLabel>(dialog, "compressionLabel")->isVisible(), compression);
        // Every kind chooses white space and resolution.
        QVERIFY(child<QCheckBox>(dialog, "minimizeWhiteSpace")->isVisible());
        QVERIFY(child<QComboBox>(dialog, "screenRatioCombo")->isVisible());
        QVERIFY(child<QComboBox>(dialog, "exportDpiCombo")->isVisible());
        QVERIFY(dialog.width() >= 296);
        // For a look at the dialog: MP_PICTURE_DIR names a folder to keep it.
        if (qEnvironmentVariableIsSet("MP_PICTURE_DIR"))
            dialog.grab().save(QDir(qEnvironmentVariable("MP_PICTURE_DIR"))
                                   .filePath(QStringLiteral("export-settings-kind-%1.png").arg(kind)));
    }

    void controlsStartFromTheRecord()
    {
        ImageSettings settings;
        settings.sameAsPlotWindow = false;
        settings.useFrameSize = true;
        settings.minimizeWhiteSpace = true;
        settings.imageHasColor = false;
        settings.isTransparent = true;
        // Index 7 is the screen choice that hands the resolution over to the DPI box. With any
        // other choice that box would be disabled and the check further down would fail.
        settings.screenRatio = 7;
        settings.dpiIndex = 5;
        settings.jpegQuality = 3;
        settings.compression = 0;
        // Kind 3 shows transparency and compression but not JPEG quality. The quality box is still
        // filled from the record although it is hidden.
        ImageExportSettings dialog(settings, 3);
        QVERIFY(child<QRadioButton>(dialog, "useFixedSize")->isChecked());
        QVERIFY(child<QRadioButton>(dialog, "useFrameSize")->isChecked());
        QVERIFY(child<QCheckBox>(dialog, "minimizeWhiteSpace")->isChecked());
        QVERIFY(!child<QCheckBox>(dialog, "imageHasColor")->isChecked());
        QVERIFY(child<QCheckBox>(dialog, "isTransparent")->isChecked());
        QCOMPARE(child<QComboBox>(dialog, "screenRatioCombo")->currentIndex(), 7);
        QCOMPARE(child<QComboBox>(dialog, "exportDpiCombo")->currentIndex(), 5);
        QVERIFY(child<QComboBox>(dialog, "exportDpiCombo")->isEnabled());
        QCOMPARE(child<QComboBox>(dialog, "jpegQualityCombo")->currentIndex(), 3);
        QCOMPARE(child<QComboBox>(dialog, "compressionCombo")->currentIndex(), 0);
        // With a fixed frame size chosen, the cursor starts in the frame's width field, ready for
        // typing.
        QCOMPARE(dialog.focusWidget(), child<QLineEdit>(dialog, "frameXEdit"));
    }

    void typingASizeChoosesItsFrame_data()
    {
        QTest::addColumn<QString>("field");
        QTest::addColumn<QString>("frameButton");
        QTest::addColumn<bool>("useFrame");
        QTest::addColumn<QSizeF>("axis");
        QTest::addColumn<QSizeF>("frame");
        // Untouched sides keep the record's starting values, 4 inches for the axis width and 5 for
        // the frame width, with automatic heights. A typed 3 becomes 300, and a 0 in the expected
        // sizes means "auto".
        QTest::newRow("axis X") << "axisXEdit" << "useAxisSize" << false << QSizeF(300, 0) << QSizeF(500, 0);
        QTest::newRow("axis Y") << "axisYEdit" << "useAxisSize" << false << QSizeF(400, 300) << QSizeF(500, 0);
        QTest::newRow("frame X") << "frameXEdit" << "useFrameSize" << true << QSizeF(400, 0) << QSizeF(300, 0);
        QTest::newRow("frame Y") << "frameYEdit" << "useFrameSize" << true << QSizeF(400, 0) << QSizeF(500, 300);
    }

    // Typing 3 into a size field while the plot window's size is chosen
    // switches to that fixed size.
    void typingASizeChoosesItsFrame()
    {
        QFETCH(QString, field);
        QFETCH(QString, frameButton);
        QFETCH(bool, useFrame);
        QFETCH(QSizeF, axis);
        QFETCH(QSizeF, frame);
        const Units inches(false);
        ImageSettings settings;
        // Starts from the opposite frame, so the button checked below can only have been switched
        // by the typing.
        settings.useFrameSize = !useFrame;
        ImageExportSettings dialog(settings, 4);
        QLineEdit *edit = child<QLineEdit>(dialog, qPrintable(field));
        // Without selecting first, the key would be added to the text already there, giving
        // something like 43 in place of 3.
        edit->selectAll();
        // Sends real key events, so the field emits textEdited as it does for a user. setText
        // would not emit it.
        QTest::keyClicks(edit, QStringLiteral("3"));
        QVERIFY(child<QRadioButton>(dialog, "useFixedSize")->isChecked());
        QVERIFY(child<QRadioButton>(dialog, qPrintable(frameButton))->isChecked());
        // Called directly without running the dialog: accept() does its checks, copies the record
        // and sets the result in one go.
        dialog.accept();
        QCOMPARE(dialog.result(), int(QDialog::Accepted));
        QVERIFY(!settings.sameAsPlotWindow);
        QCOMPARE(settings.useFrameSize, useFrame);
        QCOMPARE(settings.axisSize, axis);
        QCOMPARE(settings.frameSize, frame);
    }

    void radioButtonsSetTheRecord()
    {
        ImageSettings settings;
        ImageExportSettings dialog(settings, 4);
        // The record starts with the plot window's size. Choosing a frame must switch to the fixed
        // size as well, which the next two checks confirm.
        click(dialog, "useFrameSize");
        QVERIFY(child<QRadioButton>(dialog, "useFixedSize")->isChecked());
        QVERIFY(!dialog.workingCopy().sameAsPlotWindow);
        QVERIFY(dialog.workingCopy().useFrameSize);
        click(dialog, "useAxisSize");
        QVERIFY(!dialog.workingCopy().useFrameSize);
        click(dialog, "usePlotSize");
        QVERIFY(dialog.workingCopy().sameAsPlotWindow);
        // Each click flips the starting value, so transparency and less white space go on while
        // colour, on from the start, goes off.
        click(dialog, "isTransparent");
        click(dialog, "imageHasColor");
        click(dialog, "minimizeWhiteSpace");
        QVERIFY(dialog.workingCopy().isTransparent);
        QVERIFY(!dialog.workingCopy().imageHasColor);
        QVERIFY(dialog.workingCopy().minimizeWhiteSpace);
        // Nothing reaches the caller before OK.
        QVERIFY(!settings.isTransparent);
        dialog.accept();
        QVERIFY(settings.isTransparent && !settings.imageHasColor && settings.minimizeWhiteSpace);
        // The last click on a size button was the plot window's, so it wins over the two frame
        // buttons clicked before.
        QVERIFY(settings.sameAsPlotWindow);
    }

    void unitsConvertTheFields_data()
    {
        QTest::addColumn<bool>("fromCentimetres");
        QTest::addColumn<QString>("button");
        QTest::addColumn<QString>("width");
        // The record starts with an axis width of 4 inches, and 4 times 2.54 gives 10.16. The
        // second row goes the other way and must arrive at a plain 4, with no digits left over
        // from rounding.
        QTest::newRow("inches to centimetres") << false << "useCMUnits" << "10.16";
        QTest::newRow("centimetres to inches") << true << "useInchUnits" << "4";
    }

    void unitsConvertTheFields()
    {
        QFETCH(bool, fromCentimetres);
        QFETCH(QString, button);
        QFETCH(QString, width);
        const Units units(fromCentimetres);
        ImageSettings settings;
        ImageExportSettings dialog(settings, 4);
        QCOMPARE(text(dialog, "axisXEdit"), fromCentimetres ? QStringLiteral("10.16") : QStringLiteral("4"));
        click(dialog, qPrintable(button));
        QCOMPARE(text(dialog, "axisXEdit"), width);
        // An automatic side has no number to convert, so the word must survive the change of
        // units.
        QCOMPARE(text(dialog, "axisYEdit"), QStringLiteral("auto"));
        QCOMPARE(text(dialog, "frameYEdit"), QStringLiteral("auto"));
        QCOMPARE(dialog.usesCentimetres(), !fromCentimetres);
        // The application takes the units only with OK.
        QCOMPARE(IsMetricUnits(), fromCentimetres);
        dialog.accept();
        QCOMPARE(IsMetricUnits(), !fromCentimetres);
        // Whichever units are shown, the record stays in hundredths of an inch: 10.16 cm / 2.54 *
        // 100 is 400 again. The tolerance in QSizeF's comparison absorbs the rounding.
        QCOMPARE(settings.axisSize, QSizeF(400, 0));
    }

    void okNeedsAFixedSize_data()
    {
        QTest::addColumn<bool>("samePlot");
        QTest::addColumn<bool>("useFrame");
        QTest::addColumn<bool>("accepted");
        QTest::newRow("fixed frame, both auto") << false << true << false;
        QTest::newRow("fixed axis, both auto") << false << false << false;
        // With the plot window's size in use the fixed sizes do not matter, so OK accepts them
        // even though all four fields are automatic.
        QTest::newRow("as the plot window") << true << true << true;
    }

    void okNeedsAFixedSize()
    {
        QFETCH(bool, samePlot);
        QFETCH(bool, useFrame);
        QFETCH(bool, accepted);
        ImageSettings settings;
        settings.sameAsPlotWindow = samePlot;
        settings.useFrameSize = useFrame;
        const ImageSettings before = settings;
        ImageExportSettings dialog(settings, 4);
        for (const char *name : {"axisXEdit", "axisYEdit", "frameXEdit", "frameYEdit"})
            child<QLineEdit>(dialog, name)->setText(QStringLiteral("auto"));
        // The counter runs on through the whole program, so only the difference counts. A refusal
        // beeps exactly once.
        const int beeps = GetBeepCount();
        // Shown so that visibility can tell the outcome: an accepted dialog closes, a refused one
        // stays open for the user to correct.
        dialog.show();
        dialog.accept();
        QCOMPARE(GetBeepCount() - beeps, accepted ? 0 : 1);
        QCOMPARE(dialog.isVisible(), !accepted);
        QCOMPARE(dialog.result() == QDialog::Accepted, accepted);
        if (accepted)
            QCOMPARE(settings.frameSize, QSizeF(0, 0));
        else
            QVERIFY(sameRecord(settings, before));
        // Closes the dialog that a refused OK left open. The checks on result and record come
        // before it because reject() sets a result of its own.
        dialog.reject();
    }

    // A fixed side past 200 inches (the largest page a PDF holds) is refused
    // with a message and the dialog stays; at the limit it is taken.
    void okHoldsTheSidesToTheLimit_data()
    {
        QTest::addColumn<bool>("centimetres");
        QTest::addColumn<bool>("useFrame");
        QTest::addColumn<QString>("width");
        QTest::addColumn<QString>("height");
        QTest::addColumn<bool>("accepted");
        QTest::newRow("axis at 200 inches") << false << false << "200" << "3" << true;
        QTest::newRow("axis height past 200 inches") << false << false << "3" << "200.5" << false;
        // 4.3e9 reads as a valid number, and in hundredths of an inch it is 4.3e11, more than a
        // 32-bit integer holds. It must meet the limit and its message, not wrap round to
        // something small.
        QTest::newRow("frame width past 200 inches") << false << true << "4.3e9" << "auto" << false;
        // 200 inches times 2.54 are 508 cm, so this row sits exactly on the limit. 509 cm in the
        // next row are about 200.4 inches.
        QTest::newRow("frame at 508 cm") << true << true << "508" << "508" << true;
        QTest::newRow("frame past 508 cm") << true << true << "509" << "2" << false;
    }

    void okHoldsTheSidesToTheLimit()
    {
        QFETCH(bool, centimetres);
        QFETCH(bool, useFrame);
        QFETCH(QString, width);
        QFETCH(QString, height);
        QFETCH(bool, accepted);
        const Units units(centimetres);
        ImageSettings settings;
        // Set in the record beforehand, so that the dialog opens with the fixed size chosen and OK
        // checks the pair filled in below.
        settings.sameAsPlotWindow = false;
        settings.useFrameSize = useFrame;
        const ImageSettings before = settings;
        ImageExportSettings dialog(settings, 4);
        child<QLineEdit>(dialog, useFrame ? "frameXEdit" : "axisXEdit")->setText(width);
        child<QLineEdit>(dialog, useFrame ? "frameYEdit" : "axisYEdit")->setText(height);
        MessageCatcher messages;
        dialog.show();
        dialog.accept();
        QCOMPARE(dialog.isVisible(), !accepted);
        // The message gives the limit in the units the dialog shows, so 200 inches turn into 508
        // cm when centimetres are in use.
        QCOMPARE(messages.texts, accepted ? QStringList()
                                          : QStringList{QStringLiteral("A side of the image may be at most %1.")
                                                            .arg(centimetres ? "508 cm" : "200 inches")});
        if (accepted) {
            const QSizeF size = useFrame ? settings.frameSize : settings.axisSize;
            // The slack is for centimetres, where 508 / 2.54 * 100 need not come out as a round
            // number. The positive width below shows that the value was kept and not turned into
            // "auto".
            QVERIFY(size.width() <= MaxImageSideHundredths + 1e-6 && size.height() <= MaxImageSideHundredths + 1e-6);
            QVERIFY(size.width() > 0);
        } else {
            QVERIFY(sameRecord(settings, before));
        }
        dialog.reject();
    }

    // The sizes of the pair not in use (or of both, with the window's size)
    // are taken without a message but held to the limit, as the preferences
    // read them back: the record kept is the one they give back.
    void unusedSizesAreHeldToTheLimit_data()
    {
        QTest::addColumn<bool>("sameAsWindow");
        QTest::addColumn<bool>("useFrame");
        QTest::addColumn<QString>("unusedEdit");
        QTest::newRow("axis width, frame in use") << false << true << "axisXEdit";
        QTest::newRow("frame height, axis in use") << false << false << "frameYEdit";
        // With the window's size in use neither pair counts, so the axis width of 5 and the huge
        // height are both unused. Only the height has to be cut down.
        QTest::newRow("axis height, window's size") << true << false << "axisYEdit";
    }

    void unusedSizesAreHeldToTheLimit()
    {
        QFETCH(bool, sameAsWindow);
        QFETCH(bool, useFrame);
        QFETCH(QString, unusedEdit);
        const Units units(false);
        ImageSettings settings;
        settings.sameAsPlotWindow = sameAsWindow;
        settings.useFrameSize = useFrame;
        ImageExportSettings dialog(settings, 4);
        // Gives the selected pair one usable side, so that OK has no reason to refuse and only the
        // oversized unused side is under test.
        child<QLineEdit>(dialog, useFrame ? "frameXEdit" : "axisXEdit")->setText(QStringLiteral("5"));
        child<QLineEdit>(dialog, qPrintable(unusedEdit))->setText(QStringLiteral("4.1e8"));
        MessageCatcher messages;
        dialog.show();
        dialog.accept();
        QVERIFY(!dialog.isVisible());
        QVERIFY(messages.texts.isEmpty());
        for (const QSizeF &size : {settings.axisSize, settings.frameSize})
            QVERIFY2(size.width() <= MaxImageSideHundredths && size.height() <= MaxImageSideHundredths,
                     qPrintable(QStringLiteral("%1 by %2").arg(size.width()).arg(size.height())));
        const QSizeF unused = unusedEdit.startsWith(QLatin1String("axis")) ? settings.axisSize : settings.frameSize;
        // The unused side must be cut to the limit itself. A value reset to 0 would pass the loop
        // above but fail here. The letter X in the field's name tells width from height.
        QCOMPARE(unusedEdit.contains(QLatin1Char('X')) ? unused.width() : unused.height(), MaxImageSideHundredths);
    }

    void resolutionPercent_data()
    {
        QTest::addColumn<int>("screen");
        QTest::addColumn<int>("dpi");
        QTest::addColumn<int>("percent");
        // The first seven screen choices have fixed percentages. These rows set DPI index 5 as
        // well, which would give 417 if it counted, so they also show that it is ignored.
        const int screens[] = {100, 200, 300, 400, 500, 600, 800};
        for (int i = 0; i < 7; ++i)
            QTest::addRow("screen choice %d", i) << i << 5 << screens[i];
        const int percents[] = {100, 139, 200, 278, 400, 417, 556, 694, 833, 972, 1111, 1389, 1667, 1944};
        // Screen choice 7 hands over to the DPI box, and the percentage comes from this list by
        // its index: index 3 gives 278 and index 5 gives 417.
        for (int i = 0; i < 14; ++i)
            QTest::addRow("other DPI choice %d", i) << 7 << i << percents[i];
    }

    void resolutionPercent()
    {
        QFETCH(int, screen);
        QFETCH(int, dpi);
        QFETCH(int, percent);
        ImageSettings settings;
        ImageExportSettings dialog(settings, 1);
        child<QComboBox>(dialog, "screenRatioCombo")->setCurrentIndex(screen);
        child<QComboBox>(dialog, "exportDpiCombo")->setCurrentIndex(dpi);
        QCOMPARE(child<QComboBox>(dialog, "exportDpiCombo")->isEnabled(), screen == 7);
        // The percentage follows the two boxes at once, before OK. The checks after accept() show
        // that the same number reaches the record.
        QCOMPARE(dialog.getImageScalingRatio(), percent);
        dialog.accept();
        QCOMPARE(settings.scalePercent, percent);
        QCOMPARE(settings.screenRatio, screen);
        // The DPI index is stored even when the box was disabled, so the choice is still there
        // when the user returns to screen choice 7.
        QCOMPARE(settings.dpiIndex, dpi);
    }

    void unusableSizesShowTheDefaults_data()
    {
        const double nan = std::numeric_limits<double>::quiet_NaN();
        QTest::addColumn<QSizeF>("axis");
        QTest::addColumn<QSizeF>("frame");
        QTest::addColumn<QStringList>("shown");
        // One bad side spoils its pair: the usable height of 5 beside the width of -1 is dropped
        // too, and the fields show 4 and auto.
        QTest::newRow("negative width") << QSizeF(-1, 5) << QSizeF(-3, 0)
                                        << QStringList{"4", "auto", "5", "auto"};
        // Two automatic sides leave no size at all, so the defaults come in. A single 0 is fine,
        // as the last row shows with "auto" beside 2.5.
        QTest::newRow("both zero") << QSizeF(0, 0) << QSizeF(0, 0) << QStringList{"4", "auto", "5", "auto"};
        QTest::newRow("not a number") << QSizeF(nan, 100) << QSizeF(100, nan)
                                      << QStringList{"4", "auto", "5", "auto"};
        QTest::newRow("usable sizes stay") << QSizeF(0, 250) << QSizeF(150, 75)
                                           << QStringList{"auto", "2.5", "1.5", "0.75"};
    }

    void unusableSizesShowTheDefaults()
    {
        QFETCH(QSizeF, axis);
        QFETCH(QSizeF, frame);
        QFETCH(QStringList, shown);
        const Units inches(false);
        ImageSettings settings;
        settings.axisSize = axis;
        settings.frameSize = frame;
        ImageExportSettings dialog(settings, 4);
        // The extra brackets keep the commas of the braced list from being read as separate
        // arguments of the macro.
        QCOMPARE((QStringList{text(dialog, "axisXEdit"), text(dialog, "axisYEdit"), text(dialog, "frameXEdit"),
                              text(dialog, "frameYEdit")}),
                 shown);
    }

    void cancelChangesNothing()
    {
        const Units inches(false);
        ImageSettings settings;
        settings.jpegQuality = 1;
        const ImageSettings before = settings;
        ImageExportSettings dialog(settings, 2);
        // Touches the units, the frame choice, two boxes and a size field before cancelling, so a
        // change written straight through to the caller or the application would show up.
        click(dialog, "useCMUnits");
        click(dialog, "useFrameSize");
        child<QComboBox>(dialog, "jpegQualityCombo")->setCurrentIndex(4);
        child<QComboBox>(dialog, "screenRatioCombo")->setCurrentIndex(6);
        // What the field holds after this key does not matter, only that an edit was made and must
        // be dropped.
        QTest::keyClicks(child<QLineEdit>(dialog, "frameXEdit"), QStringLiteral("9"));
        dialog.reject();
        QVERIFY(sameRecord(settings, before));
        QVERIFY(!IsMetricUnits());
    }

    void theHookRunsInPlaceOfExec()
    {
        ImageSettings settings;
        int seen = 0;
        // setExecHook returns the hook that was set before, and the test puts that one back after
        // run().
        const auto previous = ImageExportSettings::setExecHook([&seen](ImageExportSettings &dialog) {
            ++seen;
            // Index 6 is the 800 percent choice, which makes the change visible in the caller's
            // record after the hook has accepted.
            dialog.findChild<QComboBox *>(QStringLiteral("screenRatioCombo"))->setCurrentIndex(6);
            dialog.accept();
            // Answers as exec() would, with the dialog's result, and run() is expected to return
            // that value to its caller.
            return dialog.result();
        });
        ImageExportSettings dialog(settings, 4);
        QCOMPARE(dialog.run(), int(QDialog::Accepted));
        ImageExportSettings::setExecHook(previous);
        QCOMPARE(seen, 1);
        QCOMPARE(settings.scalePercent, 800);
        // The accepted dialog's geometry opens the next one.
        QVERIFY(!ImageExportSettings::m_geometry.isEmpty());
    }
};

MP_TEST_MAIN(tst_ExportSettingsDialog)
#include "tst_exportsettingsdialog.moc"
