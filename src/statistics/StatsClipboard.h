#pragma once

#include <QString>

// Puts result text on the clipboard as plain text, with the one-byte marker
// under the text-table kind that tells the program's own paste it is a table.
// Line ends are converted to the local form; an empty text changes nothing.
void copyTextTableToClipboard(QString text);
