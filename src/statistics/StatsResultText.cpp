#include "statistics/StatsResultText.h"

#include "app/MPApplication.h"
#include "core/Accessors.h"
#include "core/NumberSettings.h"
#include "core/NumberText.h"

#include <QPrintDialog>
#include <QPrinter>
#include <QTextCursor>
#include <QTextEdit>

namespace StatsResultText {

namespace {
constexpr double UndefinedAbove = 1.69e308;
}

QString number(double value, int digits, int notation)
{
    if (value > UndefinedAbove)
        return GetMiscString(MiscStrings::Misc44);
    if (value < -UndefinedAbove)
        return QString();
    return IntlFtoa(value, digits, notation, false);
}

QString probability(double p, int digits, double threshold, const QString &belowText)
{
    if (p > UndefinedAbove || p < -UndefinedAbove)
        return number(p, digits, GeneralNotation);
    if (p < threshold)
        return belowText;
    return IntlFtoa(p, digits, GeneralNotation, false);
}

int labelPointSize()
{
    return 12;
}

QString lineEnd()
{
    return QString(GetConstNumberSettings().lfChar);
}

QTextCharFormat labelFormat(const QTextCharFormat &base, int pointSize)
{
    QTextCharFormat format = base;
    QFont font = MPApplication::instance()->defaultFonts().font(DefaultFonts::General);
    font.setPointSize(pointSize);
    format.setFont(font);
    return format;
}

void print(QWidget *parent, const std::function<void(QTextCursor &)> &fill, const PrintDialogHook &hook)
{
    QTextEdit document;
    QTextCursor cursor = document.textCursor();
    cursor.setCharFormat(labelFormat(cursor.charFormat(), labelPointSize()));
    cursor.beginEditBlock();
    fill(cursor);
    cursor.endEditBlock();
    QPrinter printer(QPrinter::ScreenResolution);
    bool accepted = false;
    if (hook) {
        accepted = hook(printer);
    } else {
        QPrintDialog dialog(&printer, parent);
        dialog.setWindowTitle(GetMiscString(MiscStrings::Misc20));
        accepted = dialog.exec() == QDialog::Accepted;
    }
    if (accepted)
        document.print(&printer);
}

} // namespace StatsResultText
