#pragma once

#include "formula/CalculatorEqn.h"

#include <QObject>
#include <QPoint>
#include <QVector>

class DataWindow;
class QAction;
class QMenu;
class QSignalMapper;

// The application's macro list, the formula library text, and the actions
// that run a macro from the Macros menu and from a popup menu. A macro named
// by the single minus sign shows as a separator.
class CalcEqnList : public QObject
{
    Q_OBJECT
public:
    // The application's Macros menu.

    explicit CalcEqnList(QObject *parent);
    ~CalcEqnList() override;

    int getListSize() const { return eqnList.size(); }
    // The index is clamped; callers check it against the size first.
    const CalculatorEqn &getCalculatorEqn(int index) const;
    const QVector<CalculatorEqn> &getEqnList() const { return eqnList; }
    // Replaces the list, rebuilds the actions and updates the menus.
    void setEqnList(const QVector<CalculatorEqn> &list);
    const QString &getEqnLibrary() const { return eqnLibrary; }
    void setEqnLibrary(const QString &library);
    // The index of the macro of that name (the last when several match), -1
    // after message 92 when none does.
    int findByName(const QString &name) const;

    // Rebuilds the actions and puts them into the Macros menu (when the
    // application has one) and the popup menu.
    void rebuildActionList();
    // Appends the macro actions, in list order, to a menu.
    void fillMenu(QMenu *menu) const;
    const QVector<QAction *> &getActionList() const { return actionList; }
    QMenu *getPopupMenu() const { return popupMenu; }

    // Runs a macro of the list on the window in the macro's angle mode with
    // a 500 ms abort check; beeps for an index outside the list. True when
    // the run failed.
    bool runMacro(int index, DataWindow *window);

public slots:
    void doPopMacroMenu(QPoint position);

signals:
    void runEqn(int which);
    void macroLibraryChanged();

private:
    QSignalMapper *signalMapper = nullptr;
    QVector<CalculatorEqn> eqnList;
    QVector<QAction *> actionList;
    QString eqnLibrary;
    QMenu *popupMenu = nullptr;
};
