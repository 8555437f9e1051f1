#pragma once

class QString;
class QWidget;

// Fills a window whose contents are not built yet with a short notice that
// says so, and gives it a usable size.
void ShowPendingNotice(QWidget *window, const QString &text);
