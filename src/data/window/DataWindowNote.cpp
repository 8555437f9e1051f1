// The data window's posted-note editor and its pending view state.

#include "data/window/DataWindow.h"

#include "shell/FramePlacement.h"
#include "shell/MPApplication.h"
#include "shell/ProgramSettings.h"
#include "shell/MiscSettings.h"
#include "data/grid/DataTable.h"
#include "data/window/DataToolWidget.h"
#include "data/window/DecodedDataFile.h"
#include "shell/editor_area.h"
#include "shell/simple_editor.h"

#include <QBoxLayout>
#include <QSplitter>
#include <QTableView>

#include <algorithm>

namespace
{
enum { MinNoteHeight = 100, MinGridHeight = 200, MinSplitGridHeight = 202 };
}

void DataWindow::setUpNoteEditor()
{
    connect(this, &DataWindow::DWPostedNoteChanged, this, &DataWindow::postedNoteChanged);
}

// Made at its first use: most windows never show their note, and a new
// window is made faster without it. Until then the posted note is the text
// it would hold.
editor_area *DataWindow::editArea() const
{
    if (noteEditor == nullptr) {
        auto *self = const_cast<DataWindow *>(this);
        self->noteEditor = new editor_area(false, false, true, postedNote, self);
        noteEditor->hide();
        self->updateEditAreaFontandSize();
        self->updateEditAreaRowNumbers();
    }
    return noteEditor;
}

void DataWindow::disconnectEditArea()
{
    for (const QMetaObject::Connection &connection : qAsConst(editorConnections))
        disconnect(connection);
    editorConnections.clear();
}

QWidget *DataWindow::gridPart() const
{
    ensureGrid();
    return gridContainer;
}

bool DataWindow::noteEditorHasFocus() const
{
    return noteShown && noteEditor != nullptr && noteEditor->isEditorInFocus();
}

void DataWindow::updateEditAreaFontandSize()
{
    MPApplication *app = MPApplication::instance();
    if (app == nullptr || noteEditor == nullptr)
        return;
    const MiscSettings &settings = GetMiscSettings();
    QFont font = noteEditor->getEditor()->getEditorFont();
    if (!settings.editorFontFamily.isEmpty())
        font.setFamily(settings.editorFontFamily);
    if (settings.editorFontSize > 0)
        font.setPointSize(settings.editorFontSize);
    noteEditor->getEditor()->setEditorFont(font);
}

void DataWindow::updateEditAreaRowNumbers()
{
    if (MPApplication::instance() && noteEditor != nullptr)
        noteEditor->setRowNumberCheckBox(GetMiscSettings().showEditorLineNumbers);
}

void DataWindow::toggleEditArea()
{
    if (noteShown)
        hideEditArea();
    else
        showEditArea();
    adjustMenuState();
}

void DataWindow::adjustEditAreaSize(QSize &windowSize, int &gridHeight, int &noteHeight, bool showing) const
{
    const int top = editArea()->topMargin();
    noteHeight = std::max(noteHeight, int(MinNoteHeight));
    if (isWindowStateLarge()) {
        // A maximised or full-screen window keeps its size; the panes share it.
        if (showing) {
            const int split = std::max(windowSize.height() - noteHeight - top, int(MinSplitGridHeight));
            gridHeight = split - 2;
            noteHeight = windowSize.height() - split - top;
        }
        return;
    }
    if (showing) {
        // The window grows only as far as the screen allows, down to the smallest note.
        if (MPApplication *app = MPApplication::instance()) {
            const int frameHeight = MPApplication::windowFrameGeometry(this).height();
            const int room = app->getScreenFrameFromWidget(this).height() - frameHeight - top - 2;
            noteHeight = std::max(std::min(noteHeight, room), int(MinNoteHeight));
        }
        windowSize.setHeight(windowSize.height() + noteHeight + top + 2);
        // Never taller than a read of its data file gives back (the stored
        // size fitted to the screen, then its frame to the room the screen
        // leaves), or a save and an open would change the window and its
        // split. The note gives way first, down to its smallest, so that a
        // hide gives the window back its own height; then the grid.
        int most = clampedWindowSize(windowSize).height();
        if (MPApplication *app = MPApplication::instance()) {
            const int frameExtra = MPApplication::windowFrameGeometry(this).height() - height();
            most = std::min(most, app->getScreenFrameFromWidget(this).height() - ScreenBottomMargin - frameExtra);
        }
        int over = windowSize.height() - most;
        if (over > 0) {
            const int fromNote = std::min(over, std::max(0, noteHeight - int(MinNoteHeight)));
            noteHeight -= fromNote;
            over -= fromNote;
            const int fromGrid = std::min(over, std::max(0, gridHeight - int(MinSplitGridHeight)));
            gridHeight -= fromGrid;
            windowSize.setHeight(windowSize.height() - fromNote - fromGrid);
        }
    } else {
        gridHeight = std::max(gridHeight, int(MinGridHeight));
        // The note's own height is remembered, so that the next show grows the window as much again.
        // The window loses what the note and its handle took; the menu bar and margins stay.
        const int panes = noteSplitter ? noteSplitter->height() : gridHeight;
        windowSize.setHeight(windowSize.height() - panes + gridHeight);
    }
}

void DataWindow::showEditArea()
{
    if (noteShown)
        return;
    noteShown = true;
    QWidget *grid = gridPart();
    QSize size = getWindowSize();
    int gridHeight = grid->height();
    int noteHeight = editorHeight;
    adjustEditAreaSize(size, gridHeight, noteHeight, true);

    auto *box = qobject_cast<QBoxLayout *>(layout());
    box->removeWidget(grid);
    noteSplitter = new QSplitter(Qt::Vertical, this);
    // The handle takes exactly what the window grows by beyond the note, so
    // the grid part keeps its height and a hide gives the window back its own.
    noteSplitter->setHandleWidth(editArea()->topMargin() + 2);
    noteSplitter->addWidget(grid);
    noteSplitter->addWidget(noteEditor);
    noteSplitter->setSizes({gridHeight, noteHeight});
    noteEditor->show();
    box->addWidget(noteSplitter);
    noteSplitter->show();
    resizeForNote(size, {gridHeight, noteHeight});

    editorConnections = {
        connect(noteEditor, &editor_area::textChanged, this, &DataWindow::getEditAreaModified),
        connect(noteEditor, &editor_area::copyAvailable, this, &DataWindow::getEditAreaCopyAvailable),
        connect(noteEditor, &editor_area::undoAvailable, this, &DataWindow::getEditAreaUndoAvailable),
        connect(noteEditor, &editor_area::redoAvailable, this, &DataWindow::getEditAreaRedoAvailable),
        connect(noteEditor, &editor_area::editorFocusChanged, this, &DataWindow::getEditAreaFocusChanged)};
    box->update();
    noteEditor->setEditorFocus();
    // Only a window the note pushed off the screen moves.
    MPApplication *app = MPApplication::instance();
    if (app && !app->getScreenFrameFromWidget(this).contains(MPApplication::windowFrameGeometry(this)))
        app->validateWindowPosition(this);
}

void DataWindow::hideEditArea()
{
    if (!noteShown)
        return;
    noteShown = false;
    QWidget *grid = gridPart();
    QSize size = getWindowSize();
    int gridHeight = grid->height();
    int noteHeight = noteSplitter->sizes().value(1, noteEditor->height());
    disconnectEditArea();
    adjustEditAreaSize(size, gridHeight, noteHeight, false);
    editorHeight = noteHeight;

    getEditAreaText();
    setPostedNoteState();

    auto *box = qobject_cast<QBoxLayout *>(layout());
    grid->setParent(this);
    noteEditor->setParent(this);
    noteEditor->hide();
    box->removeWidget(noteSplitter);
    delete noteSplitter;
    noteSplitter = nullptr;
    box->addWidget(grid);
    grid->show();
    resizeForNote(size, {});
    dataTable->setFocusView(0);
}

void DataWindow::resizeForNote(const QSize &size, const QList<int> &paneHeights)
{
    if (isWindowStateLarge()) {
        if (noteSplitter && !paneHeights.isEmpty())
            noteSplitter->setSizes(paneHeights);
        return;
    }
    if (this->size() == size) {
        if (noteSplitter && !paneHeights.isEmpty())
            noteSplitter->setSizes(paneHeights);
        return;
    }
    noteSizeRequest = size;
    noteSplitSizes = paneHeights;
    resize(size);
}

bool DataWindow::takeNoteResize(const QSize &size)
{
    if (!noteSizeRequest.isValid())
        return false;
    const bool asked = size == noteSizeRequest;
    if (asked && noteSplitter && !noteSplitSizes.isEmpty())
        noteSplitter->setSizes(noteSplitSizes);
    noteSizeRequest = QSize();
    noteSplitSizes.clear();
    return asked;
}

void DataWindow::getEditAreaText()
{
    postedNote = editArea()->getText();
}

void DataWindow::setEditAreaText()
{
    // An editor not yet made takes the posted note when it is made.
    if (noteEditor != nullptr)
        noteEditor->setText(postedNote, true);
}

void DataWindow::putPostedNote(const QString &text)
{
    postedNote = text;
    emit DWPostedNoteChanged(!postedNote.isEmpty());
}

void DataWindow::setPostedNoteState()
{
    if (toolWidget)
        toolWidget->EditTextModified(!postedNote.isEmpty());
}

void DataWindow::postedNoteChanged(bool hasText)
{
    Q_UNUSED(hasText)
    setEditAreaText();
    setPostedNoteState();
}

QSize DataWindow::getWindowSize() const
{
    return size();
}

QSize DataWindow::dataTableFrameSize() const
{
    return gridPart()->frameSize();
}

QSize DataWindow::editAreaFrameSize() const
{
    return editArea()->frameSize();
}

void DataWindow::getEditAreaModified()
{
    setWindowChanged(true);
    adjustMenuState();
}

void DataWindow::getEditAreaCopyAvailable(bool available)
{
    Q_UNUSED(available)
    adjustMenuState();
}

void DataWindow::getEditAreaUndoAvailable(bool available)
{
    Q_UNUSED(available)
    adjustMenuState();
}

void DataWindow::getEditAreaRedoAvailable(bool available)
{
    Q_UNUSED(available)
    adjustMenuState();
}

void DataWindow::getEditAreaFocusChanged()
{
    adjustMenuState();
}

void DataWindow::doEditorAreaUndo()
{
    editArea()->undo();
}

void DataWindow::doEditorAreaRedo()
{
    editArea()->redo();
}

bool DataWindow::noteTakes(void (editor_area::*operation)())
{
    if (!noteEditorHasFocus())
        return false;
    (noteEditor->*operation)();
    return true;
}

void DataWindow::doFind(bool again)
{
    if (noteEditorHasFocus())
        noteEditor->doFind(again);
    else
        findInCells(again);
}

void DataWindow::doSelectAll()
{
    if (!noteTakes(&editor_area::selectAll))
        grid()->selectAll();
}

QString DataWindow::currentNoteText() const
{
    // While the editor is shown the note is only brought up to date when it hides.
    return noteShown ? noteEditor->getText() : postedNote;
}
