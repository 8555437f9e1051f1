#pragma once

#include "core/ImageSettings.h"

#include <QDialog>
#include <functional>

class QButtonGroup;
class QCheckBox;
class QComboBox;
class QDialogButtonBox;
class QLabel;
class QLineEdit;
class QRadioButton;

// The "Export Settings" dialog: the size, units, colour, white space,
// background, resolution, JPEG quality and TIFF compression of one export.
// It edits a copy and writes the caller's record back only when accepted;
// the controls a kind does not use are hidden.
class ImageExportSettings : public QDialog
{
    Q_OBJECT
public:
    // Kinds: 0 vector formats and copies, 1 BMP, 2 JPEG, 3 TIFF, 4 PNG.
    ImageExportSettings(ImageSettings &settings, int kind, QWidget *parent = nullptr);
    ~ImageExportSettings() override;

    // Runs the dialog modally, or hands it to the test hook when one is set.
    int run();
    // Test hook: when set, run() passes the dialog to it instead of exec();
    // it answers the dialog's result.
    using ExecHook = std::function<int(ImageExportSettings &)>;
    static ExecHook setExecHook(ExecHook hook);
    // The window geometry of the last accepted dialog.
    static QByteArray m_geometry;

    // The scaling percent of the current resolution choices.
    int getImageScalingRatio() const;
    // The working copy, as the controls have left it.
    const ImageSettings &workingCopy() const { return copy; }
    bool usesCentimetres() const { return centimetres; }

public slots:
    void accept() override;
    void doSameAsPlot(bool checked);
    void doFixedSize(bool checked);
    void doUseAxisSize(bool checked);
    void doUseFrameSize(bool checked);
    void doUseIn(bool checked);
    void doUseCm(bool checked);
    void doMinWhiteSpace(bool checked);
    void doUseColor(bool checked);
    void doIsTransparent(bool checked);
    void doSetScreenScaling(int index);
    void doSetDpi(int index);
    void doSetQuality(int index);
    void doSetCompression(int index);
    void axisXChanged(const QString &text);
    void axisYChanged(const QString &text);
    void frameXChanged(const QString &text);
    void frameYChanged(const QString &text);

private:
    void buildForm();
    void init();
    void connectSlots();
    void selectAxisFrame(bool frame);
    void showSizes();
    // The four size fields parsed in the current units: axis x, y, frame x, y.
    void readSizes(double values[4]) const;

    ImageSettings *record;
    ImageSettings copy;
    int kind;
    bool centimetres;
    bool busy = false;

    QRadioButton *usePlotSize = nullptr;
    QRadioButton *useFixedSize = nullptr;
    QRadioButton *useAxisSize = nullptr;
    QRadioButton *useFrameSize = nullptr;
    QRadioButton *useInchUnits = nullptr;
    QRadioButton *useCMUnits = nullptr;
    QLineEdit *axisXEdit = nullptr;
    QLineEdit *axisYEdit = nullptr;
    QLineEdit *frameXEdit = nullptr;
    QLineEdit *frameYEdit = nullptr;
    QCheckBox *imageHasColor = nullptr;
    QCheckBox *minimizeWhiteSpace = nullptr;
    QCheckBox *isTransparent = nullptr;
    QComboBox *screenRatioCombo = nullptr;
    QComboBox *exportDpiCombo = nullptr;
    QLabel *qualityLabel = nullptr;
    QComboBox *jpegQualityCombo = nullptr;
    QLabel *compressionLabel = nullptr;
    QComboBox *compressionCombo = nullptr;
    QDialogButtonBox *buttonBox = nullptr;
};
