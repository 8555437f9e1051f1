#pragma once

#include "plot/settings/LAttributes.h"
#include "richtext/LabelOptions.h"

#include <QColor>
#include <QDialog>
#include <QVector>

#include <functional>

class ColorCombo;
class FontSizeCombo;
class FontStyleCombo;
class Plot;
class PlotSettings;
class QCheckBox;
class QComboBox;
class QLineEdit;
class QPushButton;
class RecentFontComboBox;

namespace PlotOptionDialogs
{
struct Request;
}

// The text attributes of a plot's labels by label kind, and the plot's
// sub/superscript and alternate-font options. Each kind's change mask tells
// the opener which attributes to apply to the labels already on the plot.
class TextOptionsDialog : public QDialog
{
    Q_OBJECT
public:
    enum { KindCount = 11, UnofferedKind = 6 };
    // Change mask bits. ResetBit is set only by Defaults: the labels of the
    // kind are then reduced to one style run before the attributes apply.
    enum MaskBits { FamilyBit = 1, SizeBit = 2, StyleBit = 4, ColorBit = 8, AlignBit = 16, RotationBit = 32,
                    EraseBit = 64, AllAttributes = 127, ResetBit = 128 };

    TextOptionsDialog(PlotSettings &settings, const QVector<QColor> &colors, QVector<int> &changeMasks,
                      int &rebuildMode, QWidget *parent = nullptr);
    ~TextOptionsDialog() override;

    QCheckBox *kindBox(int kind) const { return kindBoxes[kind]; }
    QLineEdit *superEdit = nullptr;
    QLineEdit *subEdit = nullptr;
    QLineEdit *subSupSizeEdit = nullptr;
    RecentFontComboBox *altFontCombo = nullptr;
    QCheckBox *linkTextCheckBox = nullptr;
    RecentFontComboBox *fontComboBox = nullptr;
    FontSizeCombo *sizeComboBox = nullptr;
    FontStyleCombo *styleCombobox = nullptr;
    ColorCombo *colorComboBox = nullptr;
    QComboBox *justificationComboBox = nullptr;
    QComboBox *rotationComboBox = nullptr;
    QCheckBox *eraseBackgroundCheckBox = nullptr;
    QPushButton *defaultsButton = nullptr;
    QPushButton *selectAllLabelsButton = nullptr;

    // The kinds checked at the next opening; the program starts with kind 0.
    static void resetInitialSelection();

public slots:
    void accept() override;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void init();
    void setAllLabelControls();
    void setSubSuperValues();
    void checkCommonAttributes();
    void doKindChanged(int kind, bool on);
    void applyToSelected(int bit, const std::function<void(LAttributes &)> &write);
    void doSetDefaultsClicked();
    void doSelectAllClicked();

    PlotSettings &settings;
    QVector<QColor> colorList;
    QVector<int> &changeMasks;
    int &rebuildMode;
    LabelOptions workingOptions;
    QVector<LAttributes> workingAttributes;
    bool updating = false;
    QCheckBox *kindBoxes[KindCount] = {};
    bool commonFont = false, commonSize = false, commonStyle = false, commonColor = false,
         commonJustification = false, commonRotation = false, commonErase = false;
    LAttributes commonAttributes;
    int selectedCount = 0;
    bool selectedKinds[KindCount] = {};

    static bool m_initialSelection[KindCount];
    static QByteArray m_geometry;
};

// The Text Options road of the dialog runner: the settings given (else the
// plot's) edited on OK, the change masks and the rebuild value handed back.
bool runTextOptionsDialog(PlotOptionDialogs::Request &request);
