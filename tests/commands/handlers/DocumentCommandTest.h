#pragma once

#include "CommandTestSupport.h"

#include <QObject>

// A command test whose every test function starts and ends with no document
// open, so that no window of one test becomes the front window of the next.
class DocumentCommandTest : public QObject
{
    Q_OBJECT

private slots:
    void init()
    {
        closeEveryDocument();
    }

    void cleanup()
    {
        closeEveryDocument();
    }
};
