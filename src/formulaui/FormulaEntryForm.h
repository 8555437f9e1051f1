#pragma once

#include <array>

class QFrame;
class QHBoxLayout;
class QPushButton;
class QRadioButton;
class QToolButton;
class QVBoxLayout;
class QWidget;
class editor_area;

// The widgets of the Formula Entry window: the editor above the note and F
// buttons on the left, the angle radios, Help and Run on the right.
class Ui_FormulaEntry
{
public:
    void setupUi(QWidget *window);
    void retranslateUi(QWidget *window);

    QHBoxLayout *formulaMainLayout = nullptr;
    QVBoxLayout *verticalLayout_3 = nullptr;
    editor_area *editorArea = nullptr;
    QHBoxLayout *fButtonLayout = nullptr;
    QToolButton *noteButton = nullptr;
    std::array<QPushButton *, 8> fButtons{};
    QVBoxLayout *verticalLayout_4 = nullptr;
    QFrame *degRadFrame = nullptr;
    QVBoxLayout *verticalLayout = nullptr;
    QRadioButton *degreeButton = nullptr;
    QRadioButton *radianButton = nullptr;
    QPushButton *helpButton = nullptr;
    QPushButton *runButton = nullptr;
};
