#pragma once

#include <QWidget>

class QTextBrowser;
class QToolButton;
class QUrl;

// The program's own window for its help pages, for a desktop that cannot
// open them: the shipped HTML with its pictures, its links followed inside
// the window. One window serves every page.
class HelpViewer : public QWidget
{
    Q_OBJECT
public:
    // Shows the local page in the viewer, made when needed, and raises it.
    // Links may open pages inside folder only; any other address is handed
    // to the desktop.
    static HelpViewer *showPage(const QString &path, const QString &folder);
    // The viewer on the screen, if any.
    static HelpViewer *current();
    // True when the canonical path lies inside folder (an empty folder holds nothing).
    static bool isInside(const QString &path, const QString &folder);

    QTextBrowser *browser() const { return view; }

private:
    HelpViewer();
    void follow(const QUrl &url);
    void showTitle();

    QTextBrowser *view;
    QToolButton *back;
    QToolButton *forward;
    QString root;
};
