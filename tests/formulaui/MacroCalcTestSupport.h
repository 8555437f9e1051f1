#pragma once

#include "FormulaUiTestSupport.h"

#include "core/Accessors.h"
#include "core/NumberSettings.h"
#include "core/NumberText.h"
#include "formula/Calculator.h"
#include "formulaui/MacroCalculator.h"

#include <QAbstractButton>
#include <QHash>
#include <QLabel>
#include <QItemSelectionModel>
#include <QListView>

// The one macro calculator window of the application, shown.
inline MacroCalculator *calculatorWindow()
{
    MPApplication *app = MPApplication::instance();
    app->do_showHideMacroCalc(true);
    return app->getMacroCalculatorWindow();
}

inline Calculator &theCalculator()
{
    return *MPApplication::instance()->getCalculator();
}

inline QAbstractButton *faceButton(QWidget *window, const QString &name)
{
    auto *button = window->findChild<QAbstractButton *>(name);
    if (!button)
        qWarning() << "no button" << name;
    return button;
}

// Clicks the face's keys named in the text, separated by blanks: a digit or
// "." names its key, anything else is the key's object name.
inline void pressKeys(MacroCalculator *window, const QString &sequence)
{
    static const QHash<QString, QString> aliases = {
        {QStringLiteral("."), QStringLiteral("decimal")},   {QStringLiteral("+"), QStringLiteral("plus")},
        {QStringLiteral("-"), QStringLiteral("minus")},     {QStringLiteral("*"), QStringLiteral("multiply")},
        {QStringLiteral("/"), QStringLiteral("divide")},    {QStringLiteral("sto"), QStringLiteral("store")},
        {QStringLiteral("rcl"), QStringLiteral("recall")},  {QStringLiteral("inv"), QStringLiteral("inverse")},
        {QStringLiteral("chs"), QStringLiteral("chng_sign")}, {QStringLiteral("ce"), QStringLiteral("clear_entry")},
        {QStringLiteral("fix"), QStringLiteral("fixed_notation")}, {QStringLiteral("sci"), QStringLiteral("sci_notation")},
        {QStringLiteral("sin"), QStringLiteral("sine")},
    };
    for (const QString &token : sequence.split(QLatin1Char(' '), Qt::SkipEmptyParts)) {
        QString name = aliases.value(token, token);
        if (token.size() == 1 && token.at(0).isDigit())
            name = QStringLiteral("num_") + token;
        QAbstractButton *button = faceButton(window, name);
        QVERIFY2(button, qPrintable(token));
        QTest::mouseClick(button, Qt::LeftButton);
    }
}

// Back to an idle calculator: no pending key, an empty program, a clear
// stack, fixed notation with five digits, degree mode, the decimal point.
inline void resetCalculator(MacroCalculator *window)
{
    Calculator &calc = theCalculator();
    GetNumberSettings().decimalComma = false;
    for (int guard = 0; guard < 4 && window->keyState() != MacroCalculator::Idle; ++guard) {
        if (window->keyState() == MacroCalculator::InvArmed)
            window->doCalcKeyPress(MacroCalculator::InvKey);
        else if (window->keyState() == MacroCalculator::Typing)
            window->doCalcKeyPress(MacroCalculator::EnterKey);
        else
            window->doCalcKeyPress(MacroCalculator::Num0);
    }
    calc.doCalcCmd(34, 5, true);
    calc.setDegRadMode(true);
    for (int n = 0; n < Calculator::MemoryCount; ++n)
        calc.setMemory(n, 0.0);
    calc.setProgram(calc.emptyProgram());
}

// A program from text that must be valid.
inline CProgramData programOf(const QString &text)
{
    CProgramData program = theCalculator().emptyProgram();
    QString error;
    if (Calculator::parseProgram(text, error, program))
        qWarning() << "test program refused at" << error;
    return program;
}

// Whether the button shows the icon table's image.
inline bool showsIcon(QAbstractButton *button, int id)
{
    const QSize size = button->iconSize();
    return button->icon().pixmap(size).toImage() == GetMPIcon(MPIcons::IconId(id)).pixmap(size).toImage();
}

// The rows the trace listing shows.
inline QStringList listingRows(QListView *list)
{
    QStringList rows;
    for (int i = 0; i < list->model()->rowCount(); ++i)
        rows << list->model()->index(i, 0).data().toString();
    return rows;
}

// The selected row of the listing, -1 for none; the current row must be it.
inline int selectedListingRow(QListView *list)
{
    const QModelIndexList selected = list->selectionModel()->selectedIndexes();
    if (selected.size() != 1)
        return -1;
    return selected.first().row() == list->currentIndex().row() ? selected.first().row() : -2;
}
