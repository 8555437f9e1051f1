#pragma once

#include "shell/MPApplication.h"

#include <QtTest>

// Like QTEST_MAIN, but the application is the program's own, initialised
// without splash, windows, timers or start-up files.
#define MP_TEST_MAIN(TestObject)                                                                              \
    int main(int argc, char *argv[])                                                                          \
    {                                                                                                         \
        qputenv("QT_QPA_PLATFORM", qgetenv("QT_QPA_PLATFORM").isEmpty() ? QByteArray("offscreen")            \
                                                                        : qgetenv("QT_QPA_PLATFORM"));       \
        MPApplication app(argc, argv, MPApplication::StartupMode::InitOnly);                                  \
        app.setAttribute(Qt::AA_Use96Dpi, true);                                                              \
        TestObject tc;                                                                                        \
        QTEST_SET_MAIN_SOURCE_PATH                                                                            \
        return QTest::qExec(&tc, argc, argv);                                                                 \
    }
