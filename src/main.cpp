#include "app/MPApplication.h"
#include "dialogs/plot/PickerDialogs.h"
#include "docfiles/ImageExport.h"

int main(int argc, char *argv[])
{
    QCoreApplication::setAttribute(Qt::AA_EnableHighDpiScaling);
    MPApplication app(argc, argv);
    installPickerDialogs();
    installImageExport();
    return app.exec();
}
