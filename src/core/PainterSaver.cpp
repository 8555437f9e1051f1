/*
 * One flag pairs each save with one restore and makes repeated calls harmless; the painter must
 * outlive a pending save.
 */
#include "core/PainterSaver.h"

#include <QPainter>

PainterSaver::PainterSaver(QPainter *painter, bool save) : painter(painter)
{
    if (save)
        this->save();
}

PainterSaver::~PainterSaver()
{
    restore();
}

void PainterSaver::save()
{
    if (saved || painter == nullptr)
        return;
    painter->save();
    saved = true;
}

void PainterSaver::restore()
{
    if (!saved)
        return;
    saved = false;
    painter->restore();
}
