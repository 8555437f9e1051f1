/*
 * Shows local help pages in a single reusable window with back and forward buttons. showPage sets
 * the page and the folder it belongs to; follow then keeps links to pages of that folder in the
 * window and passes other links to the desktop.
 */
#include "widgets/HelpViewer.h"

#include <QDesktopServices>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QPointer>
#include <QTextBrowser>
#include <QToolButton>
#include <QUrl>
#include <QVBoxLayout>

namespace
{
// The window deletes itself on close, and QPointer then turns null, so the next showPage builds a
// new one.
QPointer<HelpViewer> &theViewer()
{
    static QPointer<HelpViewer> viewer;
    return viewer;
}

} // namespace

// Expects path in canonical form already; only folder is resolved here. The added slash keeps a
// sibling out: with the folder /help, /help/a.html is inside and /help2/a.html is not. A folder
// that does not exist gives false.
bool HelpViewer::isInside(const QString &path, const QString &folder)
{
    if (folder.isEmpty())
        return false;
    const QString root = QFileInfo(folder).canonicalFilePath();
    return !root.isEmpty() && path.startsWith(root + QLatin1Char('/'));
}

HelpViewer::HelpViewer() : view(new QTextBrowser(this)), back(new QToolButton(this)), forward(new QToolButton(this))
{
    setObjectName(QStringLiteral("helpViewer"));
    setAttribute(Qt::WA_DeleteOnClose);
    back->setObjectName(QStringLiteral("helpBack"));
    back->setText(tr("Back"));
    // The history starts empty; the availability signals connected below switch both buttons from
    // then on.
    back->setEnabled(false);
    forward->setObjectName(QStringLiteral("helpForward"));
    forward->setText(tr("Forward"));
    forward->setEnabled(false);
    view->setObjectName(QStringLiteral("helpPage"));
    // Links are checked here: a page of another folder or a web address is
    // not the viewer's to show.
    view->setOpenLinks(false);
    auto *buttons = new QHBoxLayout;
    buttons->addWidget(back);
    buttons->addWidget(forward);
    buttons->addStretch();
    auto *layout = new QVBoxLayout(this);
    layout->addLayout(buttons);
    layout->addWidget(view);
    connect(back, &QToolButton::clicked, view, &QTextBrowser::backward);
    connect(forward, &QToolButton::clicked, view, &QTextBrowser::forward);
    connect(view, &QTextBrowser::backwardAvailable, back, &QToolButton::setEnabled);
    connect(view, &QTextBrowser::forwardAvailable, forward, &QToolButton::setEnabled);
    connect(view, &QTextBrowser::anchorClicked, this, &HelpViewer::follow);
    connect(view, &QTextBrowser::sourceChanged, this, &HelpViewer::showTitle);
    resize(760, 640);
}

HelpViewer *HelpViewer::current()
{
    return theViewer().data();
}

// The viewer has no parent and is deleted on close, so callers should not hold on to the returned
// pointer; current gives the open viewer or null.
HelpViewer *HelpViewer::showPage(const QString &path, const QString &folder)
{
    QPointer<HelpViewer> &viewer = theViewer();
    if (!viewer)
        viewer = new HelpViewer;
    viewer->root = folder;
    viewer->view->setSource(QUrl::fromLocalFile(path));
    viewer->showTitle();
    viewer->show();
    viewer->raise();
    viewer->activateWindow();
    return viewer;
}

void HelpViewer::follow(const QUrl &url)
{
    // Links may be relative: faq.html#top on /help/index.html becomes /help/faq.html#top. The file
    // tests ignore the fragment, while setSource still gets it.
    const QUrl target = view->source().resolved(url);
    if (target.isLocalFile()) {
        const QFileInfo page(target.toLocalFile());
        const QString suffix = page.suffix().toLower();
        const bool html = suffix == QLatin1String("htm") || suffix == QLatin1String("html");
        if (html && page.isFile() && isInside(page.canonicalFilePath(), root)) {
            view->setSource(target);
            return;
        }
    }
    // Anything else (the manual, a web address) is the desktop's.
    QDesktopServices::openUrl(target);
}

void HelpViewer::showTitle()
{
    const QString title = view->documentTitle();
    // A page without a title shows its file name instead.
    setWindowTitle(title.isEmpty() ? QFileInfo(view->source().toLocalFile()).fileName() : title);
}
