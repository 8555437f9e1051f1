#include "statistics/StatsClipboard.h"

#include "shell/MPApplication.h"
#include "core/Accessors.h"
#include "core/TextHelpers.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QMimeData>

void copyTextTableToClipboard(QString text)
{
    if (text.isEmpty())
        return;
    convertNormalizedToLocal(text);
    auto *mime = new QMimeData;
    mime->setText(text);
    mime->setData(MPApplication::instance()->dataStreams().textTableKind, GetMiscString(MiscStrings::Misc34).toLatin1());
    QClipboard *board = QGuiApplication::clipboard();
    board->clear();
    board->setMimeData(mime);
}
