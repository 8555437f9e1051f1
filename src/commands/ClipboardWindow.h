#pragma once

#include "shell/WindowBase.h"
#include "richtext/MPTable.h"

#include <QImage>
#include <QPicture>
#include <QWidget>

class QTextEdit;
class QVBoxLayout;

// Paints one picture, image or table, scaled down to fit; a cross when it
// shows nothing.
class ClipboardDisplay : public QWidget
{
    Q_OBJECT
public:
    explicit ClipboardDisplay(QWidget *parent);

    void displayPicture(const QPicture &content);
    void displayImage(const QImage &content);
    void displayMPTable(const MPTable &content);
    void clearDisplayType();
    bool isDisplayTypeEmpty() const { return showsTable; }
    bool isShowingTable() const { return showsTable; }
    bool isShowingImage() const { return showsImage; }
    bool isShowingPicture() const { return showsPicture; }
    const MPTable &getTable() const { return table; }

    // The content's size when it fits into space, else the largest size of
    // its aspect ratio that does; at (0, 0).
    static QRectF RescaleFrameToFit(const QRectF &content, const QRectF &space);

    QSize sizeHint() const override;

    // Content is stored directly by the window.
    bool showsTable = false;
    bool showsImage = false;
    bool showsPicture = false;
    MPTable table;
    QImage image;
    QPicture picture;

protected:
    void paintEvent(QPaintEvent *event) override;
};

// The floating window that always shows what the clipboard holds.
class ClipboardWindow : public WindowBase
{
    Q_OBJECT
public:
    explicit ClipboardWindow(QWidget *parent);

    void updateDisplayContents();
    bool AcceptCloseEvent() override;
    bool eventFilter(QObject *watched, QEvent *event) override;

    QTextEdit *getTextView() const { return textView; }
    ClipboardDisplay *getDisplay() const { return display; }

signals:
    void aboutToHide();

public slots:
    bool doClose(bool modifier = false) override;
    void adjustMenuState() override;
    void adjustWindowPosition(bool resetPosition = false) override;
    void setActiveUndoStack() override {}
    void doUndo() override {}
    void doRedo() override {}
    // The clipboard is shown, not edited: the text shown can be selected and
    // copied; every other document command reaching the window (from the
    // menus of the History palette in front of it) is refused with a beep.
    bool doSave() override;
    bool doSaveAs() override;
    void doPageSetup() override;
    void doPrint() override;
    void doCut(bool modifier = false) override;
    void doCopy(bool modifier = false) override;
    void doPaste(bool modifier = false) override;
    void doClear(bool modifier = false) override;
    void doFind(bool again = false) override;
    void doSelectAll() override;
    void receiveClipboardChanged();

protected:
    void closeEvent(QCloseEvent *event) override;
    void showEvent(QShowEvent *event) override;

private:
    void showText(const QString &text);
    void showDisplay();

    QVBoxLayout *layout = nullptr;
    QTextEdit *textView = nullptr;
    ClipboardDisplay *display = nullptr;
};
