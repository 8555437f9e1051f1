#pragma once

#include <QPixmap>
#include <QSize>

// The program's picture, drawn at run time: a marigold flower beside the
// program name on a light background. The splash form keeps the flower to the
// right, so the left side below the name is free for the version texts.
enum class PictureLayout { About, Splash };
QPixmap DrawProgramPicture(const QSize &size, PictureLayout layout = PictureLayout::About);
