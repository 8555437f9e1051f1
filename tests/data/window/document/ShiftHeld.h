#pragma once

#include "data/window/DataWindow.h"

#include <QGuiApplication>
#include <QtTest>

// Closes the window with the Shift key held, as the user's no-question close.
// False when the platform plugin does not report a held Shift key; nothing
// was closed then.
inline bool closeWithShiftHeld(DataWindow *window, bool &closed)
{
    QWindow *handle = window->windowHandle();
    QTest::keyPress(handle, Qt::Key_Shift, Qt::ShiftModifier);
    const bool held = QGuiApplication::keyboardModifiers() & Qt::ShiftModifier;
    closed = held && window->closeWindow(MP::AskSave);
    QTest::keyRelease(handle, Qt::Key_Shift, Qt::NoModifier);
    return held;
}
