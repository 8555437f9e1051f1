/*
 * Builds the widget tree of the calculator window in code and hands it out through public
 * pointers. Two static tables give each image button its name, picture and value; small helpers
 * turn a table row into a button, and setupUi places the buttons in nested layouts. The table
 * order and values are part of the layout: key values are turned into grid cells by arithmetic,
 * and the other buttons are picked by index. The pointers are null until setupUi has run, and it
 * calls retranslateUi last because that writes to widgets made before it. Qt's parent links own
 * the widgets, so nothing is deleted here.
 */
#include "formulaui/MacroCalculatorForm.h"

#include "shell/editor_area.h"

#include <QCoreApplication>
#include <QDialogButtonBox>
#include <QFrame>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QListView>
#include <QStringListModel>
#include <QPalette>
#include <QPushButton>
#include <QSpacerItem>
#include <QToolButton>
#include <QVBoxLayout>

namespace {
const QColor KeyFace(245, 245, 245);
// The icon is 10 pixels narrower and 4 lower than the key, which leaves a rim of light face, 5
// pixels at the sides and 2 above and below.
const QSize KeySize(41, 23);
const QSize KeyIconSize(31, 19);

// The keys' light face, by the button and background colours of their
// palette. A style sheet draws the same, but hands the style a new palette
// on every paint, so the button pictures the style keeps in the pixmap
// cache were never found again: each repaint of the window added some
// 200 KB to the cache, up to its limit.
void paintKeyFace(QPushButton *button)
{
    // The button's palette can only be changed by setting a new one, so a copy is altered and set
    // back; roles other than these two, such as the text colour, keep their values.
    QPalette palette = button->palette();
    palette.setColor(QPalette::Button, KeyFace);
    palette.setColor(QPalette::Window, KeyFace);
    button->setPalette(palette);
    // Has Qt fill the button's rectangle from the palette before the style draws, so the parent
    // does not show through around the key.
    button->setAutoFillBackground(true);
}

QPushButton *imageButton(QWidget *parent, const Ui_MacroCalculator::KeyDef &key)
{
    auto *button = new QPushButton(parent);
    button->setObjectName(QLatin1String(key.name));
    button->setFixedSize(KeySize);
    paintKeyFace(button);
    button->setIcon(QIcon(Ui_MacroCalculator::imagePath(key.image)));
    button->setIconSize(KeyIconSize);
    // A click must not move the keyboard focus onto a key, or a Space typed next would press that
    // key again.
    button->setFocusPolicy(Qt::NoFocus);
    return button;
}

// Makes a frameless button of which only the picture is seen, so its state has to be shown by
// changing the image. The icon may be smaller than the button: the mode buttons are 16 high with a
// 13 high picture, which leaves a small gap between them.
QToolButton *lampButton(QWidget *parent, const char *name, const char *image, const QSize &size,
                        const QSize &iconSize)
{
    auto *button = new QToolButton(parent);
    button->setObjectName(QLatin1String(name));
    button->setFixedSize(size);
    button->setStyleSheet(QStringLiteral("border: 0"));
    button->setIcon(QIcon(Ui_MacroCalculator::imagePath(image)));
    button->setIconSize(iconSize);
    button->setFocusPolicy(Qt::NoFocus);
    return button;
}
} // namespace

// For the keys with a positive value the tens digit is the row of the pad and the units digit its
// column, so a changed value also moves the key. The values must agree with
// MacroCalculator::KeyValues. There is no 35 or 45, since ENTER covers both of those places and
// carries -1 instead. The table is built on the first call and lives as long as the program, so
// the reference stays valid.
const QVector<Ui_MacroCalculator::KeyDef> &Ui_MacroCalculator::keyPad()
{
    static const QVector<KeyDef> keys = {
        {"sqrt_x", "sqrt.png", 10},         {"e_to_x", "e(x).png", 11},
        {"ten_to_x", "10(x).png", 12},      {"y_to_x", "y(x).png", 13},
        {"one_over_x", "1overx.png", 14},   {"chng_sign", "cngsign.png", 15},
        {"num_7", "num_7.png", 16},         {"num_8", "num_8.png", 17},
        {"num_9", "num_9.png", 18},         {"divide", "div.png", 19},
        {"ln", "ln.png", 20},               {"log", "log.png", 21},
        {"sine", "sine.png", 22},           {"cosine", "cosine.png", 23},
        {"tangent", "tan.png", 24},         {"eex", "eex.png", 25},
        {"num_4", "num_4.png", 26},         {"num_5", "num_5.png", 27},
        {"num_6", "num_6.png", 28},         {"multiply", "mult.png", 29},
        {"to_polar", "topolar.png", 30},    {"to_rect", "torect.png", 31},
        {"x_squared", "xsqrd.png", 32},     {"exch_xy", "exchxy.png", 33},
        {"clear_entry", "clearentry.png", 34}, {"enter", "enter.png", -1},
        {"num_1", "num_1.png", 36},         {"num_2", "num_2.png", 37},
        {"num_3", "num_3.png", 38},         {"minus", "minus.png", 39},
        {"sci_notation", "sci.png", 40},    {"fixed_notation", "fix.png", 41},
        {"inverse", "inverse.png", 42},     {"store", "store.png", 43},
        {"recall", "recall.png", 44},       {"num_0", "num_0.png", 46},
        {"decimal", "decimal.png", 47},     {"pi", "pi.png", 48},
        {"plus", "plus.png", 49}};
    return keys;
}

const QVector<Ui_MacroCalculator::KeyDef> &Ui_MacroCalculator::otherButtons()
{
    // setupUi takes these by position, 0 to 3, so a new button belongs at the end. The negative
    // values are no grid positions and must not go through the key pad's arithmetic.
    static const QVector<KeyDef> buttons = {{"clear_memory", "clear_mem.png", -4},
                                            {"clear_program", "clear_prog.png", -5},
                                            {"single_step", "single_step.png", -6},
                                            {"run_stop", "run_stop.png", -7}};
    return buttons;
}

QString Ui_MacroCalculator::imagePath(const char *image)
{
    // The leading ":/" names a resource built into the program. A wrong file name is not reported;
    // the button just has no picture.
    return QStringLiteral(":/calculator_icons/resources/calculator/") + QLatin1String(image);
}

void Ui_MacroCalculator::setupUi(QWidget *window)
{
    window->setObjectName(QStringLiteral("MacroCalculator"));
    // The starting size is that of the face, 461 by 197, plus the 4 pixel right margin set below.
    window->resize(465, 197);
    verticalLayout_4 = new QVBoxLayout(window);
    verticalLayout_4->setObjectName(QStringLiteral("verticalLayout_4"));
    verticalLayout_4->setContentsMargins(0, 0, 4, 0);
    verticalLayout_4->setSpacing(0);

    CalcFrame = new QFrame(window);
    CalcFrame->setObjectName(QStringLiteral("CalcFrame"));
    CalcFrame->setMinimumHeight(197);
    CalcFrame->setFrameShape(QFrame::NoFrame);
    calcFrameLayout = new QHBoxLayout(CalcFrame);
    calcFrameLayout->setContentsMargins(0, 0, 0, 0);
    calcFrameLayout->setSpacing(0);

    CalcFaceFrame = new QFrame(CalcFrame);
    CalcFaceFrame->setObjectName(QStringLiteral("CalcFaceFrame"));
    // The face never grows or shrinks. Together with its top left alignment in calcFrameLayout
    // this gives all extra room to the trace listing.
    CalcFaceFrame->setFixedSize(461, 197);
    CalcFaceFrame->setFrameShape(QFrame::Box);
    gridLayout = new QGridLayout(CalcFaceFrame);
    gridLayout->setObjectName(QStringLiteral("gridLayout"));
    gridLayout->setContentsMargins(2, 2, 2, 2);
    gridLayout->setHorizontalSpacing(2);
    gridLayout->setVerticalSpacing(2);
    // Column 0 is only a thin strip at the left edge; the ten key columns are 1 to 10, which is
    // why the placement below adds 1 to a key's column.
    gridLayout->setColumnMinimumWidth(0, 1);
    for (int column = 1; column <= 10; ++column)
        gridLayout->setColumnMinimumWidth(column, 32);
    for (int row = 1; row <= 5; ++row)
        gridLayout->setRowMinimumHeight(row, 20);

    // The display with the mode, edit and angle buttons, over rows 0 and 1.
    display_area_frame = new QFrame(CalcFaceFrame);
    display_area_frame->setObjectName(QStringLiteral("display_area_frame"));
    display_area_frame->setFrameShape(QFrame::Box);
    display_area_frame->setLineWidth(1);
    auto *displayRow = new QHBoxLayout(display_area_frame);
    displayRow->setContentsMargins(4, 2, 4, 2);
    auto *displayColumn = new QVBoxLayout;
    // The stretching spacer takes the spare height, so the display sits at the bottom of its
    // column.
    displayColumn->addItem(new QSpacerItem(10, 4, QSizePolicy::Minimum, QSizePolicy::Expanding));
    display_frame = new QFrame(display_area_frame);
    display_frame->setObjectName(QStringLiteral("display_frame"));
    display_frame->setFrameShape(QFrame::Box);
    display_frame->setLineWidth(2);
    auto *displayBox = new QVBoxLayout(display_frame);
    displayBox->setContentsMargins(4, 4, 4, 4);
    display_text = new QLabel(display_frame);
    display_text->setObjectName(QStringLiteral("display_text"));
    // With a fixed size a long number cannot widen the display and shift the buttons beside it.
    display_text->setFixedSize(171, 21);
    display_text->setStyleSheet(QStringLiteral("background-color: white"));
    display_text->setFrameShape(QFrame::Panel);
    display_text->setFrameShadow(QFrame::Sunken);
    display_text->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    displayBox->addWidget(display_text);
    displayColumn->addWidget(display_frame);
    displayRow->addLayout(displayColumn);

    auto *modeLayout = new QVBoxLayout;
    modeLayout->setObjectName(QStringLiteral("mode_layout"));
    modeLayout->setSpacing(1);
    // The starting images must match the window's starting state: m_calcMode is true there, so
    // this one is lit and the trace and run images are not.
    calc_mode = lampButton(display_area_frame, "calc_mode", "calc_mode_on.png", QSize(68, 16), QSize(68, 13));
    trace_mode = lampButton(display_area_frame, "trace_mode", "trace_mode.png", QSize(68, 16), QSize(68, 13));
    run_mode = lampButton(display_area_frame, "run_mode", "run_mode.png", QSize(68, 16), QSize(68, 13));
    modeLayout->addWidget(calc_mode);
    modeLayout->addWidget(trace_mode);
    modeLayout->addWidget(run_mode);
    displayRow->addLayout(modeLayout);

    auto *programLayout = new QVBoxLayout;
    programLayout->setObjectName(QStringLiteral("program_layout"));
    edit_program = new QPushButton(display_area_frame);
    edit_program->setObjectName(QStringLiteral("edit_program"));
    paintKeyFace(edit_program);
    edit_program->setFocusPolicy(Qt::NoFocus);
    programLayout->addWidget(edit_program);
    auto *angleRow = new QHBoxLayout;
    degMode = lampButton(display_area_frame, "degMode", "Deg_on.png", QSize(33, 19), QSize(33, 19));
    radMode = lampButton(display_area_frame, "radMode", "Rad_off.png", QSize(33, 19), QSize(33, 19));
    // A tool button with an icon shows only the icon by default, so this text is not seen while
    // the image is set.
    degMode->setText(QStringLiteral("..."));
    radMode->setText(QStringLiteral("..."));
    angleRow->addWidget(degMode);
    angleRow->addWidget(radMode);
    programLayout->addLayout(angleRow);
    displayRow->addLayout(programLayout);
    // The display spans rows 0 and 1 but stops at column 9; column 10 is left free for the two
    // clear buttons.
    gridLayout->addWidget(display_area_frame, 0, 0, 2, 10);

    for (const KeyDef &def : otherButtons())
        others.append(imageButton(CalcFaceFrame, def));
    clear_memory = others.at(0);
    clear_program = others.at(1);
    gridLayout->addWidget(clear_memory, 0, 10);
    gridLayout->addWidget(clear_program, 1, 10);

    for (int row = 2; row <= 5; ++row)
        gridLayout->addItem(new QSpacerItem(1, 20, QSizePolicy::Fixed, QSizePolicy::Minimum), row, 0);
    for (const KeyDef &def : keyPad()) {
        QPushButton *button = imageButton(CalcFaceFrame, def);
        keys.append(button);
        // ENTER cannot use the formula below: -1 / 10 + 1 is 1 and -1 % 10 + 1 is 0, a cell under
        // the display. It is placed by hand in column 6, over rows 4 and 5, and its fixed size
        // replaces the one from imageButton.
        if (def.value == -1) {
            enter = button;
            button->setFixedSize(33, 55);
            button->setIconSize(QSize(31, 45));
            gridLayout->addWidget(button, 4, 6, 2, 1, Qt::AlignCenter);
        } else {
            // Values start at 10, so the first key row is 2, just below the display. Key 27, for
            // example, goes to row 27 / 10 + 1 = 3 and column 27 % 10 + 1 = 8.
            gridLayout->addWidget(button, def.value / 10 + 1, def.value % 10 + 1);
        }
    }
    calcFrameLayout->addWidget(CalcFaceFrame, 0, Qt::AlignLeft | Qt::AlignTop);

    TraceFrame = new QFrame(CalcFrame);
    TraceFrame->setObjectName(QStringLiteral("TraceFrame"));
    TraceFrame->setFrameShape(QFrame::NoFrame);
    auto *traceLayout = new QVBoxLayout(TraceFrame);
    traceLayout->setContentsMargins(0, 0, 4, 4);
    traceLayout->setSpacing(4);
    progTrace = new QListView(TraceFrame);
    progTrace->setObjectName(QStringLiteral("progTrace"));
    progTrace->setMinimumSize(80, 160);
    progTrace->setFocusPolicy(Qt::NoFocus);
    // Rows of a QStringListModel are editable by default; without this a double click could alter
    // the listing.
    progTrace->setEditTriggers(QAbstractItemView::NoEditTriggers);
    // Lets the view measure one row for all of them, which keeps long programs quick; it relies on
    // rows of equal height.
    progTrace->setUniformItemSizes(true);
    progTrace->setSelectionMode(QAbstractItemView::SingleSelection);
    // setModel does not take ownership, so the model is made a child of the list and goes with it.
    traceRows = new QStringListModel(progTrace);
    progTrace->setModel(traceRows);
    traceLayout->addWidget(progTrace);
    auto *sstLayout = new QHBoxLayout;
    sstLayout->setObjectName(QStringLiteral("sst_rs_layout"));
    sstLayout->setContentsMargins(2, 0, 2, 0);
    single_step = others.at(2);
    run_stop = others.at(3);
    // Both buttons were made as children of the face. A widget is placed and hidden with its
    // parent, so they must belong to the trace frame to come and go with the listing.
    single_step->setParent(TraceFrame);
    run_stop->setParent(TraceFrame);
    sstLayout->addWidget(single_step);
    sstLayout->addItem(new QSpacerItem(4, 10, QSizePolicy::Expanding, QSizePolicy::Minimum));
    sstLayout->addWidget(run_stop);
    traceLayout->addLayout(sstLayout);
    calcFrameLayout->addWidget(TraceFrame);
    verticalLayout_4->addWidget(CalcFrame);

    // The editor shares the vertical layout with CalcFrame, and neither is hidden here. The window
    // class shows one and hides the other.
    EditorFrame = new QFrame(window);
    EditorFrame->setObjectName(QStringLiteral("EditorFrame"));
    EditorFrame->setFrameShape(QFrame::NoFrame);
    auto *editorLayout = new QVBoxLayout(EditorFrame);
    editorLayout->setContentsMargins(4, 4, 0, 4);
    programEditor = new editor_area(true, false, false, QString(), EditorFrame);
    programEditor->setObjectName(QStringLiteral("programEditor"));
    programEditor->setMinimumWidth(500);
    editorLayout->addWidget(programEditor);
    ok_cancel = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, EditorFrame);
    ok_cancel->setObjectName(QStringLiteral("ok_cancel"));
    editorLayout->addWidget(ok_cancel);
    verticalLayout_4->addWidget(EditorFrame);

    retranslateUi(window);
}

// Can run only after the widgets exist. It also writes the display text, so a call on a window in
// use replaces the value shown with 0.0.
void Ui_MacroCalculator::retranslateUi(QWidget *window)
{
    window->setWindowTitle(QCoreApplication::translate("MacroCalculator", "Macro Calculator"));
    display_text->setText(QStringLiteral("0.0"));
    edit_program->setText(QCoreApplication::translate("MacroCalculator", "Edit Program"));
}
