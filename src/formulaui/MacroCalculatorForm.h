#pragma once

#include <QVector>

class QDialogButtonBox;
class QFrame;
class QGridLayout;
class QHBoxLayout;
class QLabel;
class QListView;
class QStringListModel;
class QPushButton;
class QToolButton;
class QVBoxLayout;
class QWidget;
class editor_area;

// The widgets of the macro calculator window: the face of image keys with
// its display, mode and angle buttons, the trace listing beside it, and the
// program editor that takes the face's place while a program is edited.
class Ui_MacroCalculator
{
public:
    // One key of the face: its object name, image file and key value.
    struct KeyDef {
        const char *name;
        const char *image;
        int value;
    };
    // The key pad in key-pad order (rows 1 to 4, columns 0 to 9), ENTER once.
    static const QVector<KeyDef> &keyPad();
    // The other image buttons: clear memory, clear program, single step, run/stop.
    static const QVector<KeyDef> &otherButtons();
    static QString imagePath(const char *image);

    void setupUi(QWidget *window);
    void retranslateUi(QWidget *window);

    QVBoxLayout *verticalLayout_4 = nullptr;
    QFrame *CalcFrame = nullptr;
    QHBoxLayout *calcFrameLayout = nullptr;
    QFrame *CalcFaceFrame = nullptr;
    QGridLayout *gridLayout = nullptr;
    QFrame *display_area_frame = nullptr;
    QFrame *display_frame = nullptr;
    QLabel *display_text = nullptr;
    QToolButton *calc_mode = nullptr;
    QToolButton *trace_mode = nullptr;
    QToolButton *run_mode = nullptr;
    QPushButton *edit_program = nullptr;
    QToolButton *degMode = nullptr;
    QToolButton *radMode = nullptr;
    // The key pad and the other image buttons, in the order of the tables above.
    QVector<QPushButton *> keys;
    QVector<QPushButton *> others;
    QPushButton *enter = nullptr;
    QFrame *TraceFrame = nullptr;
    QListView *progTrace = nullptr;
    // The rows of the trace listing, one string a step.
    QStringListModel *traceRows = nullptr;
    QPushButton *single_step = nullptr;
    QPushButton *run_stop = nullptr;
    QPushButton *clear_memory = nullptr;
    QPushButton *clear_program = nullptr;
    QFrame *EditorFrame = nullptr;
    editor_area *programEditor = nullptr;
    QDialogButtonBox *ok_cancel = nullptr;
};
