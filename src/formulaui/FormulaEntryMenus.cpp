// The Formula Entry window's own menu bar: five fixed menus of operators,
// functions, statistics, curve fits and special commands, and the Library
// menu of the formula library's macros, rebuilt whenever the library changes.
#include "formulaui/FormulaEntry.h"

#include "resources/MenuStrings.h"
#include "resources/MiscStrings.h"
#include "shell/ProgramSettings.h"
#include "core/Accessors.h"
#include "formula/CalcEqnList.h"
#include "formula/FormulaMacros.h"
#include "formulaui/FormulaEntryForm.h"
#include "shell/editor_area.h"
#include "shell/simple_editor.h"

#include <QAction>
#include <QHBoxLayout>
#include <QMenu>
#include <QMenuBar>
#include <QSignalMapper>
#include <QTextCursor>
#include <QVector>

// Each table row pairs a title with the method that fills that menu, so the bar's order is the row
// order, and a new menu needs one new row plus its build method. A second call would create a
// second bar and append the menus to m_menus again.
void FormulaEntry::buildFormulaMenus()
{
    m_menuBar = new QMenuBar(this);
    m_menuBar->setObjectName(QStringLiteral("formulaMenuBar"));
    // Inside the window: a desktop's global menu bar would take it away from
    // the window it belongs to.
    m_menuBar->setNativeMenuBar(false);
    if (isMacOS())
        m_menuBar->setStyleSheet(QStringLiteral("QMenuBar { spacing: 10px;}"));
    const struct {
        MenuStrings::MenuStringId title;
        void (FormulaEntry::*build)(QMenu *);
    } menus[] = {{MenuStrings::Menu248, &FormulaEntry::buildOperatorMenu},
                 {MenuStrings::Menu249, &FormulaEntry::buildFunctionsMenu},
                 {MenuStrings::Menu250, &FormulaEntry::buildStatisticsMenu},
                 {MenuStrings::Menu251, &FormulaEntry::buildCurveFitsMenu},
                 {MenuStrings::Menu252, &FormulaEntry::buildSpecialMenu},
                 {MenuStrings::Menu253, &FormulaEntry::buildLibraryMenu}};
    for (const auto &entry : menus) {
        QMenu *menu = m_menuBar->addMenu(GetMenuString(entry.title));
        // rebuildLibraryMenu needs this pointer to refill the menu later.
        if (entry.title == MenuStrings::Menu253)
            m_libraryMenu = menu;
        (this->*entry.build)(menu);
        m_menus.append(menu);
    }
    // Above the editor and its buttons. The top of the window belongs to the
    // application's own menu bar, which every window carries.
    ui->verticalLayout_3->insertWidget(0, m_menuBar);
}

// Replaces one menu's actions and index mapper. Each action is mapped to its row number, and the
// mapper passes that number to the given signal, so the number is meaningful only against the same
// items list. For example "<=" is row 10 of operatorItems(), and runOperatorMenuAction(10) looks
// that same row up again.
void FormulaEntry::buildItemMenu(QMenu *menu, const QVector<FunctionItemDef> &items, QVector<QAction *> &actions,
                                 QSignalMapper *&mapper, void (FormulaEntry::*signal)(int))
{
    // The mapping goes first, while the action pointer is still valid. Deleting a QAction also
    // takes it out of any menu that shows it.
    for (int i = actions.size() - 1; i >= 0; --i) {
        if (mapper)
            mapper->removeMappings(actions.at(i));
        delete actions.at(i);
    }
    actions.clear();
    // A fresh mapper starts without connections. Reusing the old one would add a further
    // connection to the signal on each rebuild, and one click would then insert its text several
    // times.
    delete mapper;
    mapper = new QSignalMapper(this);
    for (int i = 0; i < items.size(); ++i) {
        auto *action = new QAction(items.at(i).name, this);
        actions.append(action);
        mapper->setMapping(action, i);
        // The map() overload without arguments finds the row number from the sender, so the action
        // itself must be the object that was mapped.
        connect(action, &QAction::triggered, mapper, qOverload<>(&QSignalMapper::map));
    }
    connect(mapper, &QSignalMapper::mappedInt, this, signal);
    // With a null menu the actions are still made, and the caller adds them itself, as
    // buildLibraryMenu does.
    if (menu)
        menu->addActions(QList<QAction *>(actions.begin(), actions.end()));
}

void FormulaEntry::buildOperatorMenu(QMenu *menu)
{
    buildItemMenu(menu, operatorItems(), m_operatorActions, m_operatorMapper, &FormulaEntry::doOperatorMenuAction);
}

void FormulaEntry::buildFunctionsMenu(QMenu *menu)
{
    buildItemMenu(menu, functionItems(), m_functionActions, m_functionMapper, &FormulaEntry::doFunctionMenuAction);
}

void FormulaEntry::buildStatisticsMenu(QMenu *menu)
{
    buildItemMenu(menu, statisticsItems(), m_statisticsActions, m_statisticsMapper,
                  &FormulaEntry::doStatisticsMenuAction);
}

void FormulaEntry::buildCurveFitsMenu(QMenu *menu)
{
    buildItemMenu(menu, curveFitItems(), m_curveFitActions, m_curveFitMapper, &FormulaEntry::doCurveFitMenuAction);
}

void FormulaEntry::buildSpecialMenu(QMenu *menu)
{
    buildItemMenu(menu, specialItems(), m_specialActions, m_specialMapper, &FormulaEntry::doSpecialMenuAction);
}

void FormulaEntry::buildLibraryMenu(QMenu *menu)
{
    const CalcEqnList *macros = GetMacroList();
    const FormulaMacros processor(macros ? macros->getEqnLibrary() : QString());
    // Kept in a member because runLibraryMenuAction must look its index up in the list from which
    // the actions were numbered.
    m_libraryItems = libraryItems(processor.buildNameList());
    // The "Empty Menu" stand-in has no parent, so it is deleted with the list.
    buildItemMenu(nullptr, m_libraryItems, m_libraryActions, m_libraryMapper, &FormulaEntry::doLibraryMenuAction);
    if (m_libraryItems.isEmpty()) {
        auto *empty = new QAction(GetMiscString(MiscStrings::Misc9), nullptr);
        empty->setEnabled(false);
        m_libraryActions.append(empty);
    }
    if (menu) {
        // The actions belong to the window or to nobody, not to the menu, so clear() only detaches
        // them.
        menu->clear();
        menu->addActions(QList<QAction *>(m_libraryActions.begin(), m_libraryActions.end()));
    }
}

void FormulaEntry::rebuildLibraryMenu()
{
    // Null until buildFormulaMenus has run, and a library change before that needs no work because
    // the first build reads the library itself.
    if (m_libraryMenu)
        buildLibraryMenu(m_libraryMenu);
}

void FormulaEntry::runOperatorMenuAction(int which)
{
    if (which >= 0 && which < operatorItems().size())
        insertFormulaItem(operatorItems().at(which));
}

void FormulaEntry::runFunctionMenuAction(int which)
{
    if (which >= 0 && which < functionItems().size())
        insertFormulaItem(functionItems().at(which));
}

void FormulaEntry::runStatisticsMenuAction(int which)
{
    if (which >= 0 && which < statisticsItems().size())
        insertFormulaItem(statisticsItems().at(which));
}

void FormulaEntry::runCurveFitMenuAction(int which)
{
    if (which >= 0 && which < curveFitItems().size())
        insertFormulaItem(curveFitItems().at(which));
}

void FormulaEntry::runSpecialMenuAction(int which)
{
    if (which >= 0 && which < specialItems().size())
        insertFormulaItem(specialItems().at(which));
}

void FormulaEntry::runLibraryMenuAction(int which)
{
    // The bound is the current list, so an index beyond a library that has since shrunk inserts
    // nothing.
    if (which >= 0 && which < m_libraryItems.size())
        insertFormulaItem(m_libraryItems.at(which));
}

void FormulaEntry::insertFormulaItem(const FunctionItemDef &item)
{
    simple_editor *editor = ui->editorArea->getEditor();
    QTextCursor cursor = editor->textCursor();
    // One edit block, so that one Undo takes the whole insertion back.
    cursor.beginEditBlock();
    if (cursor.hasSelection())
        cursor.removeSelectedText();
    // Read after the selection is gone, when the cursor stands where the new text will begin.
    // Before the removal it could be at the selection's far end.
    const int start = cursor.position();
    cursor.insertText(item.insertText);
    cursor.endEditBlock();
    editor->setTextCursor(cursor);
    // With start 4 and "abs()" the sum is 4 + 5 - 1 = 8, which is between the parentheses.
    ui->editorArea->setCursorPosition(start + item.insertText.size() + item.cursorOffset, false, true);
    ui->editorArea->setEditorFocus();
}
