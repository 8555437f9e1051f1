/*
 * Edits the sizes of arrowheads in a list, with a live preview, and can store the result in a plot
 * as one undo step. The dialog works on a copy of the list plus one separate head, the entry on
 * show. Spin box changes go to that head and the preview; getValues() moves the head into the copy
 * when another entry is chosen or OK is pressed. The runner gives the dialog a further copy, so
 * the request and the plot change only after OK.
 */
#include "dialogs/plot/ArrowHeadEditor.h"

#include "shell/DataDialogRunner.h"
#include "dialogs/plot/OkCancelBox.h"
#include "dialogs/plot/PlotEditStep.h"
#include "plot/build/PlotOptionDialogs.h"
#include "plot/canvas/Plot.h"
#include "widgets/pickers/PatternPickers.h"

#include <QDialogButtonBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPaintEvent>
#include <QPainter>
#include <QPushButton>
#include <QSignalBlocker>
#include <QSpinBox>
#include <QVBoxLayout>

#include <algorithm>

// Geometry of the last accepted dialog, shared by later ones; Cancel leaves it as it was.
QByteArray EditArrowHead::m_geometry;

DrawArrowHead::DrawArrowHead(QWidget *parent) : QWidget(parent), head(0) {}

DrawArrowHead::DrawArrowHead(const ArrowHead &h, QRect f, QWidget *parent) : QWidget(parent), head(h), frame(f) {}

DrawArrowHead::~DrawArrowHead() = default;

// The frame serves as the size hint and nothing else: painting goes by the widget's real width and
// height. A default-built frame gives a hint of 0 by 0.
QSize DrawArrowHead::sizeHint() const
{
    return frame.size();
}

void DrawArrowHead::setArrowHead(ArrowHead value)
{
    head = value;
    update();
}

void DrawArrowHead::setFrame(QRect value)
{
    frame = value;
    update();
}

void DrawArrowHead::paintEvent(QPaintEvent *event)
{
    if (event->rect().isEmpty())
        return;
    // The border keeps one pixel free on each side. For a width of 120 it runs from 1 to 118, and
    // the centre cx computed below is 1 + 118 * 0.5 = 60.
    const int x1 = 1, y1 = 1, x2 = width() - 2, y2 = height() - 2;
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    QPen pen(Qt::black, 1);
    painter.setPen(pen);
    painter.setBrush(QBrush(Qt::black, Qt::Dense4Pattern));
    painter.drawRect(QRect(QPoint(x1, y1), QPoint(x2, y2)));
    // A copy, because the type may be changed for drawing while the stored head must keep its own.
    ArrowHead shown = head;
    // Half the distance between tip and tail, so that the arrow lies evenly around the centre.
    // Length 24 and inset 20 give t = 6, which puts the tip at cx + 6 and the tail at cx - 6.
    const int t = std::max(shown.length, shown.inset) / 4;
    const double cx = x1 + (x2 - x1 + 1) * 0.5;
    const double cy = y1 + (y2 - y1 + 1) * 0.5;
    // Types 6 to 10 are drawn as types 1 to 5; type 7, for instance, is drawn as 2.
    if (shown.type >= 6 && shown.type <= 10)
        shown.type = short(shown.type - 5);
    painter.setBrush(Qt::black);
    QPointF tip(cx + t, cy);
    QPointF tail(cx - t, cy);
    shown.paintArrow(&painter, tip, tail, pen, 144);
}

EditArrowHead::EditArrowHead(QVector<ArrowHead> &l, int i, bool f, QWidget *parent)
    : QDialog(parent), list(l), working(l), flag(f)
{
    setWindowTitle(tr("Edit Arrowhead"));
    resize(303, 195);
    auto *layout = new QHBoxLayout(this);
    auto *left = new QVBoxLayout;
    auto *form = new QFormLayout;
    arrowheadMenu = new ArrowComboBox(this);
    arrowheadMenu->setMinimumWidth(110);
    // The upper limit of 999 keeps the doubled value, at most 1998, well inside the short it is
    // stored in.
    auto spin = [this] {
        auto *box = new QSpinBox(this);
        box->setRange(0, 999);
        return box;
    };
    heightSpinBox = spin();
    lengthSpinBox = spin();
    insetSpinBox = spin();
    auto *menuLabel = new QLabel(tr("Dimensions:"), this);
    form->addRow(menuLabel, arrowheadMenu);
    form->addRow(tr("Height:"), heightSpinBox);
    form->addRow(tr("Length:"), lengthSpinBox);
    form->addRow(tr("Inset"), insetSpinBox);
    left->addLayout(form);
    defaultButton = new QPushButton(tr("Defaults"), this);
    // Keeps Enter in a spin box from pressing Defaults.
    defaultButton->setAutoDefault(false);
    left->addWidget(defaultButton, 0, Qt::AlignLeft);
    left->addStretch();
    layout->addLayout(left);
    auto *right = new QVBoxLayout;
    arrowDisplay = new DrawArrowHead(this);
    arrowDisplay->setMinimumSize(120, 80);
    arrowDisplay->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
    right->addWidget(arrowDisplay, 1);
    auto *box = okCancelBox(this);
    right->addWidget(box);
    layout->addLayout(right, 1);

    // For an empty list clampIndex() gives 0, which is no valid position, so the size is tested
    // again before the entry is read.
    index = clampIndex(i);
    if (index >= 0 && index < working.size())
        head = working.at(index);
    arrowDisplay->setArrowHead(head);
    arrowDisplay->setFrame(QRect(QPoint(0, 0), QPoint(99, 99)));
    const int count = std::min(int(working.size()), int(ArrowHead::StyleCount));
    if (count <= 1) {
        arrowheadMenu->hide();
        menuLabel->hide();
    }
    // Menu and spin boxes are loaded before the connections are made. Otherwise indexModified()
    // could run first and write the still unset spin box values into the working list.
    arrowheadMenu->setCurrentIndex(index);
    setValues();
    heightSpinBox->setFocus();
    connect(heightSpinBox, QOverload<int>::of(&QSpinBox::valueChanged), this, &EditArrowHead::heightModified);
    connect(lengthSpinBox, QOverload<int>::of(&QSpinBox::valueChanged), this, &EditArrowHead::lengthModified);
    connect(insetSpinBox, QOverload<int>::of(&QSpinBox::valueChanged), this, &EditArrowHead::insetModified);
    connect(arrowheadMenu, QOverload<int>::of(&QComboBox::currentIndexChanged), this, &EditArrowHead::indexModified);
    connect(defaultButton, &QPushButton::clicked, this, &EditArrowHead::setDefaultValues);
    if (!m_geometry.isEmpty())
        restoreGeometry(m_geometry);
}

EditArrowHead::~EditArrowHead() = default;

// Limits a position to the entries that exist and to the number of styles: with five entries and
// at least five styles, 7 becomes 4. An empty list gives 0.
int EditArrowHead::clampIndex(int value) const
{
    const int count = std::min(int(working.size()), int(ArrowHead::StyleCount));
    return std::clamp(value, 0, std::max(0, count - 1));
}

// Halving drops the odd unit: a stored length of 7 shows as 3, and getValues() turns that into 6.
void EditArrowHead::setValues()
{
    heightSpinBox->setValue(head.height / 2);
    lengthSpinBox->setValue(head.length / 2);
    insetSpinBox->setValue(head.inset / 2);
}

// Reads the spin boxes into head and stores head under the present index, so it has to run before
// index changes. Height is kept at 1 or more, so a height box at 0 stores 1, while length and
// inset may be 0.
void EditArrowHead::getValues()
{
    head.length = short(std::max(0, 2 * lengthSpinBox->value()));
    head.height = short(std::max(1, 2 * heightSpinBox->value()));
    head.inset = short(std::max(0, 2 * insetSpinBox->value()));
    if (index >= 0 && index < working.size())
        working[index] = head;
}

void EditArrowHead::heightModified(int value)
{
    head.height = short(std::max(1, 2 * value));
    arrowDisplay->setArrowHead(head);
}

void EditArrowHead::lengthModified(int value)
{
    head.length = short(std::max(0, 2 * value));
    arrowDisplay->setArrowHead(head);
}

void EditArrowHead::insetModified(int value)
{
    head.inset = short(std::max(0, 2 * value));
    arrowDisplay->setArrowHead(head);
}

void EditArrowHead::indexModified(int value)
{
    // A combo box reports -1 when it has no current item; the entry on show then stays.
    if (value == -1)
        return;
    getValues();
    index = clampIndex(value);
    if (index < working.size())
        head = working.at(index);
    // Setting the spin boxes runs their slots, which refresh the preview, but only where a number
    // changes. The call after it covers heads that differ in type alone.
    setValues();
    arrowDisplay->setArrowHead(head);
}

void EditArrowHead::setDefaultValues()
{
    // A single entry can be of any style, so its own type is kept. In a longer list the position
    // is the style, and all entries up to the style count are reset, not just the one on show.
    if (working.size() == 1) {
        head.init(head.type);
    } else {
        for (int i = 0; i < working.size() && i < ArrowHead::StyleCount; ++i)
            working[i] = ArrowHead(i);
        if (index < working.size())
            head = working.at(index);
    }
    setValues();
    arrowDisplay->setArrowHead(head);
}

void EditArrowHead::accept()
{
    getValues();
    list = working;
    m_geometry = saveGeometry();
    QDialog::accept();
}

// Returns true only after OK. Without heads to edit it returns false and opens no dialog.
bool runEditArrowHeadsDialog(PlotOptionDialogs::Request &request)
{
    if (!request.arrowHeads || request.arrowHeads->isEmpty())
        return false;
    Plot *plot = request.plot;
    // The plot's list (itself or a whole copy of it) becomes the plot's on OK
    // as one undo step; a one-line list is the caller's to apply.
    QVector<ArrowHead> &plotList = plot ? plot->getPlotSettings().arrowHeads : *request.arrowHeads;
    // The list counts as the plot's own if it is the same object or has the same size, provided
    // that size is above 1. A request with one head for a plot with five changes the request
    // alone.
    const bool ownList = plot && (request.arrowHeads == &plotList ||
                                  (request.arrowHeads->size() > 1 && request.arrowHeads->size() == plotList.size()));
    // The step is built before the dialog runs and recorded after the plot has its new list. On
    // Cancel it is discarded unrecorded.
    std::unique_ptr<PlotEditStep> step;
    QVector<ArrowHead> edited = *request.arrowHeads;
    if (ownList)
        step = std::make_unique<PlotEditStep>(*plot, MiscStrings::Misc548);
    EditArrowHead dialog(edited, request.arrowIndex, true, request.parent);
    if (DataDialogRunner::exec(dialog) != QDialog::Accepted)
        return false;
    *request.arrowHeads = edited;
    if (ownList) {
        plotList = edited;
        plot->updateMasterPlotSettings();
        PlotEditStep::record(std::move(step));
    }
    return true;
}
