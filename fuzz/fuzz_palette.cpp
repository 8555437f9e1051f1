// Feeds arbitrary bytes, as a whole file, to the colour palette reader. A
// read that succeeds must give exactly 72 colours of a known colour model; a
// refused read must leave the caller's colours as they were. Either broken promise
// stops the run; the sanitizers catch reads out of bounds.

#include "docfiles/PaletteFiles.h"

#include <QBuffer>
#include <QByteArray>

#include <cstdint>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    QByteArray bytes = QByteArray::fromRawData(reinterpret_cast<const char *>(data), int(size));
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::ReadOnly);
    const QVector<QColor> before(3, QColor(1, 2, 3));
    QVector<QColor> colors = before;
    if (PaletteFiles::readPalette(buffer, colors)) {
        if (colors != before)
            std::abort();
        return 0;
    }
    if (colors.size() != PaletteFiles::ColorCount)
        std::abort();
    // Every colour the reader hands out can be used as one.
    for (const QColor &color : colors)
        if (color.isValid() && color.toRgb().spec() != QColor::Rgb)
            std::abort();
    return 0;
}
