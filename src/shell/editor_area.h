#pragma once

#include <QMetaObject>
#include <QString>
#include <QWidget>

#include <functional>

class FindDialogSettings;
class QCheckBox;
class QHBoxLayout;
class QMenu;
class QPushButton;
class QVBoxLayout;
class simple_editor;

// The plain-text editor panel used wherever free text is edited: the editor
// under a header with a "Show Row Numbers" box and Open, Save As and Print
// buttons; find with the application's shared search settings, note-file
// open and save, printing, an optional own context menu, and signals that
// the hosting window's Edit menu follows.
class editor_area : public QWidget
{
    Q_OBJECT
public:
    // The find dialog: edits the settings and answers true when accepted.
    using FindDialogRunner = std::function<bool(FindDialogSettings &settings, QWidget *parent)>;
    // Note-file commands: true when nothing was read or written. The opener
    // reads at most maxChars characters; both set name to the file's base name.
    using NoteFileOpener = std::function<bool(QString &text, int maxChars, QString &name)>;
    using NoteFileSaver = std::function<bool(const QString &text, QString &name)>;
    enum { MaxNoteChars = 900000000 };

    editor_area(bool lineNumbers, bool printButton, bool customMenu, const QString &text, QWidget *parent);

    // The application installs its Find dialog at start-up; without one Find asks nothing.
    static void setFindDialogRunner(FindDialogRunner runner);
    static FindDialogRunner getFindDialogRunner();
    // The application installs the note-file commands at start-up; without
    // them Open and Save As do nothing.
    static void installNoteFileCommands(NoteFileOpener opener, NoteFileSaver saver);
    // Tests put their own over them; an empty function puts back the installed one.
    static void setNoteFileOpener(NoteFileOpener opener);
    static void setNoteFileSaver(NoteFileSaver saver);

    simple_editor *getEditor() const { return editor; }
    bool isLineNumberAreaVisible() const;
    void setHeaderVisible(bool visible);
    bool isHeaderVisible() const { return headerVisible; }
    void setPrintButtonVisible(bool visible);
    bool isPrintButtonVisible() const { return printShown; }
    void setCustomMenuActive(bool active);
    bool isCustomMenuActive() const { return customMenu; }
    void setReadOnly(bool readOnly);
    void setRowNumberCheckBox(bool checked);
    bool getRowNumberCheckBox() const;
    // The document's own state; modified() is the panel's since the last
    // open, save or reset.
    bool isModified() const;
    bool modified() const { return modifiedFlag; }
    bool isCopyAvailable() const { return copyAvailableFlag; }
    bool isUndoAvailable() const { return undoAvailableFlag; }
    bool isRedoAvailable() const { return redoAvailableFlag; }
    QString getFileName() const { return fileName; }

    // Line ends as LF.
    QString getText() const;
    // With reset the document is replaced, its undo history and the modified
    // flag cleared; without, the text replaces all as one undoable edit.
    void setText(const QString &text, bool reset);

    // Selects the next match; true when found.
    bool findText(const QString &text, bool caseSensitive, bool wholeWords, bool backward, bool wrap);
    int getCursorPosition() const;
    void setCursorPosition(int pos, bool selectNext, bool clearSelection);
    void setEditStyleSheet(const QString &sheet);
    void setAllowEditorTabs(bool allow);
    void setEditorFocus();
    bool isEditorInFocus() const;
    // Top and bottom margins of the panel's layout.
    int topMargin() const;
    int bottomMargin() const;
    // The context menu of the current state; the caller owns it.
    QMenu *createContextMenu();

signals:
    void textChanged();
    void copyAvailable(bool value);
    void undoAvailable(bool value);
    void redoAvailable(bool value);
    void editorFocusChanged();

public slots:
    void setLineNumberAreaVisible(bool visible);
    void undo();
    void redo();
    void cut();
    void copy();
    void paste();
    // Removes the selected text only.
    void clear();
    void selectAll();
    // With findAgain and a stored search text no dialog is shown. Beeps when
    // nothing is found; answers whether a match was selected.
    bool doFind(bool findAgain);
    bool doFindAgain() { return doFind(true); }
    // Both answer true when nothing was opened or saved.
    bool openfile();
    bool savefile();
    void doPrint();
    void doPopCustomContextMenu(const QPoint &pos);

private slots:
    void relayTextChanged();
    void relayCopyAvailable(bool value);
    void relayUndoAvailable(bool value);
    void relayRedoAvailable(bool value);

private:
    void replaceAllUndoable(const QString &text);

    simple_editor *editor;
    QVBoxLayout *mainLayout;
    QHBoxLayout *headerLayout;
    QCheckBox *rowNumberBox;
    QPushButton *openButton;
    QPushButton *saveButton;
    QPushButton *printButton;
    QWidget *header;
    QMetaObject::Connection customMenuConnection;
    QString fileName;
    bool modifiedFlag = false;
    bool copyAvailableFlag = false;
    bool undoAvailableFlag = false;
    bool redoAvailableFlag = false;
    bool headerVisible = true;
    bool lineNumbersWanted;
    bool printShown;
    bool customMenu = false;
};
