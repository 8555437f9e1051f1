/*
 * Builds the widgets and layouts of the window and hands them out through public pointers. setupUi
 * must run once before any pointer is used; it creates everything first and calls retranslateUi
 * last, since that sets texts on the finished widgets. The window owns the widgets through Qt's
 * parent links, so deleting the form object does not delete them.
 */
#include "formulaui/FormulaEntryForm.h"

#include "shell/editor_area.h"

#include <QCoreApplication>
#include <QFrame>
#include <QHBoxLayout>
#include <QPushButton>
#include <QRadioButton>
#include <QSpacerItem>
#include <QToolButton>
#include <QVBoxLayout>

// Two columns share one horizontal layout: the editor over the button row, and the radios over
// Help and Run.
void Ui_FormulaEntry::setupUi(QWidget *window)
{
    window->setObjectName(QStringLiteral("FormulaEntry"));
    window->resize(660, 147);
    formulaMainLayout = new QHBoxLayout(window);
    formulaMainLayout->setObjectName(QStringLiteral("formulaMainLayout"));

    verticalLayout_3 = new QVBoxLayout;
    verticalLayout_3->setObjectName(QStringLiteral("verticalLayout_3"));
    verticalLayout_3->setSpacing(0);
    // Created without a parent; it becomes a child of the window when verticalLayout_3 is added to
    // the main layout below.
    editorArea = new editor_area(true, false, false, QString(), nullptr);
    editorArea->setObjectName(QStringLiteral("editorArea"));
    editorArea->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::MinimumExpanding);
    editorArea->setMinimumSize(0, 42);
    verticalLayout_3->addWidget(editorArea);

    fButtonLayout = new QHBoxLayout;
    fButtonLayout->setObjectName(QStringLiteral("fButtonLayout"));
    fButtonLayout->setSpacing(5);
    noteButton = new QToolButton(window);
    noteButton->setObjectName(QStringLiteral("noteButton"));
    noteButton->setStyleSheet(QStringLiteral("border: 0"));
    // Stands until FormulaEntry::setNoteIcon first replaces it.
    noteButton->setIcon(QIcon(QStringLiteral(":/formulaWindow_icons/resources/formula/Sticky_Button.png")));
    noteButton->setIconSize(QSize(32, 32));
    fButtonLayout->addWidget(noteButton);
    for (int i = 0; i < int(fButtons.size()); ++i) {
        // A stretching spacer goes before each F button, so extra width is shared out between the
        // buttons.
        fButtonLayout->addItem(new QSpacerItem(5, 20, QSizePolicy::MinimumExpanding, QSizePolicy::Minimum));
        fButtons[i] = new QPushButton(window);
        fButtons[i]->setObjectName(QStringLiteral("f%1Button").arg(i + 1));
        fButtons[i]->setMinimumWidth(50);
        fButtonLayout->addWidget(fButtons[i]);
    }
    verticalLayout_3->addLayout(fButtonLayout);
    formulaMainLayout->addLayout(verticalLayout_3);

    verticalLayout_4 = new QVBoxLayout;
    verticalLayout_4->setObjectName(QStringLiteral("verticalLayout_4"));
    degRadFrame = new QFrame(window);
    degRadFrame->setObjectName(QStringLiteral("degRadFrame"));
    degRadFrame->setFrameShape(QFrame::NoFrame);
    degRadFrame->setFrameShadow(QFrame::Raised);
    verticalLayout = new QVBoxLayout(degRadFrame);
    verticalLayout->setObjectName(QStringLiteral("verticalLayout"));
    verticalLayout->setContentsMargins(0, 0, 0, 0);
    // Both radios have degRadFrame as parent, which makes them exclusive in Qt: checking one
    // unchecks the other, so callers need only set the one they want.
    degreeButton = new QRadioButton(degRadFrame);
    degreeButton->setObjectName(QStringLiteral("degreeButton"));
    verticalLayout->addWidget(degreeButton);
    radianButton = new QRadioButton(degRadFrame);
    radianButton->setObjectName(QStringLiteral("radianButton"));
    verticalLayout->addWidget(radianButton);
    verticalLayout_4->addWidget(degRadFrame);
    helpButton = new QPushButton(window);
    helpButton->setObjectName(QStringLiteral("helpButton"));
    verticalLayout_4->addWidget(helpButton);
    runButton = new QPushButton(window);
    runButton->setObjectName(QStringLiteral("runButton"));
    verticalLayout_4->addWidget(runButton);
    // Takes up the spare height, which keeps the radios and buttons at the top of the column.
    verticalLayout_4->addItem(new QSpacerItem(20, 0, QSizePolicy::Minimum, QSizePolicy::MinimumExpanding));
    formulaMainLayout->addLayout(verticalLayout_4);

    retranslateUi(window);
}

// Sets texts only, so it can be called again without building anything anew. Index 0 gets the
// label F1, in step with the object names given in setupUi.
void Ui_FormulaEntry::retranslateUi(QWidget *window)
{
    window->setWindowTitle(QCoreApplication::translate("FormulaEntry", "Formula Entry"));
    noteButton->setText(QStringLiteral("..."));
    for (int i = 0; i < int(fButtons.size()); ++i)
        fButtons[i]->setText(QStringLiteral("F%1").arg(i + 1));
    degreeButton->setText(QCoreApplication::translate("FormulaEntry", "degrees"));
    radianButton->setText(QCoreApplication::translate("FormulaEntry", "radians"));
    helpButton->setText(QCoreApplication::translate("FormulaEntry", "Help..."));
    runButton->setText(QCoreApplication::translate("FormulaEntry", "Run"));
}
