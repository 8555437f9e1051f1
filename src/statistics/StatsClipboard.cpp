/*
 * Offers the text and its table marker through one mime object, so that both belong to the same
 * clipboard entry.
 */
#include "statistics/StatsClipboard.h"

#include "core/DataStreams.h"
#include "resources/MiscStrings.h"
#include "shell/ProgramSettings.h"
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
    mime->setData(GetDataStreams().textTableKind, GetMiscString(MiscStrings::Misc34).toLatin1());
    QClipboard *board = QGuiApplication::clipboard();
    board->clear();
    // The clipboard takes ownership of the mime object, so it is not deleted here.
    board->setMimeData(mime);
}
