/*
 * Sets high-DPI scaling before the application object exists, as Qt requires, then runs the event
 * loop.
 */
#include "shell/MPApplication.h"

int main(int argc, char *argv[])
{
    QCoreApplication::setAttribute(Qt::AA_EnableHighDpiScaling);
    MPApplication app(argc, argv);
    return app.exec();
}
