#pragma once

// Frames of generated labels measured before, kept across rebuilds: each
// rebuild lays out the same tick labels again, and measuring their texts
// is most of what laying them out costs. A frame is found again only for the
// same text, attributes, kind, point and label options under the same
// mapping stamp, which is everything its measure reads.

#include "plot/canvas/AxisWalk.h"
#include "plot/settings/LAttributes.h"
#include "richtext/LabelOptions.h"

#include <QHash>
#include <QPointF>
#include <QRectF>
#include <QString>

#include <cstring>

class LabelFrameCache
{
public:
    struct Key {
        quint64 stamp = 0;
        QString text;
        LAttributes attributes;
        short kind = 0;
        QPointF point;
        double superOffset = 0, subOffset = 0, subSuperSize = 0;
        QString alternateFont;

        bool operator==(const Key &o) const
        {
            const auto same = [](double a, double b) { return std::memcmp(&a, &b, sizeof a) == 0; };
            return stamp == o.stamp && kind == o.kind && same(point.x(), o.point.x()) &&
                   same(point.y(), o.point.y()) && same(superOffset, o.superOffset) &&
                   same(subOffset, o.subOffset) && same(subSuperSize, o.subSuperSize) && text == o.text &&
                   attributes == o.attributes && alternateFont == o.alternateFont;
        }
    };

    static Key keyOf(quint64 stamp, const QString &text, const LAttributes &attributes, short kind,
                     const QPointF &point, const LabelOptions &options)
    {
        return {stamp,
                text,
                attributes,
                kind,
                point,
                options.superscriptOffset,
                options.subscriptOffset,
                options.subSuperSize,
                options.alternateFont};
    }

    // The frame kept for key, or null. Stamp 0 names no mapping that stays
    // put, so nothing is kept for it.
    const QRectF *find(const Key &key) const
    {
        if (key.stamp == 0)
            return nullptr;
        const auto found = m_frames.constFind(key);
        return found != m_frames.constEnd() ? &found.value() : nullptr;
    }

    void keep(const Key &key, const QRectF &frame)
    {
        if (key.stamp == 0)
            return;
        // A page whose geometry moves on makes new keys; the old ones go at
        // once rather than piling up.
        if (m_frames.size() >= MaxFrames)
            m_frames.clear();
        m_frames.insert(key, frame);
    }

    // Room for every frame one rebuild can measure: the tick values of four
    // axes, each broken in two parts. With less, the frames of a crowded
    // plot's last axis push out those of its first, and every rebuild
    // measures them all again.
    enum { MaxFrames = 4 * 2 * (AxisWalk::MaxMajorSteps + 2) };

private:
    QHash<Key, QRectF> m_frames;
};

inline uint qHash(const LabelFrameCache::Key &key, uint seed = 0)
{
    const double x = key.point.x(), y = key.point.y();
    quint64 bits[2];
    std::memcpy(&bits[0], &x, sizeof x);
    std::memcpy(&bits[1], &y, sizeof y);
    return qHash(key.text, seed) ^ qHash(bits[0] ^ (bits[1] * 31), seed) ^ qHash(key.stamp, seed) ^
           uint(key.kind) ^ (uint(key.attributes.size) << 8) ^ (uint(key.attributes.style) << 16);
}
