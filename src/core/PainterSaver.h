#pragma once

class QPainter;

// Saves a painter's state and restores it exactly once, at the latest when the
// guard goes out of scope.
class PainterSaver
{
public:
    PainterSaver(QPainter *painter, bool save);
    virtual ~PainterSaver();

    PainterSaver(const PainterSaver &) = delete;
    PainterSaver &operator=(const PainterSaver &) = delete;

    void save();
    void restore();
    bool isSaved() const { return saved; }

private:
    QPainter *painter;
    bool saved = false;
};
