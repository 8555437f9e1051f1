#pragma once

#include <QSplashScreen>

// The start-up picture with the program's version and build date.
class MPSplash : public QSplashScreen
{
    Q_OBJECT
public:
    MPSplash(const QPixmap &pixmap, Qt::WindowFlags flags);

    // Baseline starts of the two version texts, in widget coordinates.
    static constexpr int TextLeft = 20;
    static constexpr int VersionBaseline = 138;
    static constexpr int BuildDateBaseline = 162;

protected:
    void drawContents(QPainter *painter) override;
    void showEvent(QShowEvent *event) override;

private:
    bool firstShow = true;
};
