#include "app/MPApplication.h"
#include "dialogs/plot/PickerDialogs.h"

int main(int argc, char *argv[])
{
    QCoreApplication::setAttribute(Qt::AA_EnableHighDpiScaling);
    MPApplication app(argc, argv);
    installPickerDialogs();
    return app.exec();
}
