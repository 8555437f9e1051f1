#pragma once

#include <QRectF>

#include <cstring>

// The last frame an item worked out from a rectangle of its own under one
// page mapping, kept with what it was made of. Nothing has to tell it of a
// change: the caller hands in the current inputs each time and the kept
// frame serves only while every one of them is bit for bit as it was.
class RectFrameMemo
{
public:
    // stamp: the plot's mapping stamp; detail: any further small input.
    template <typename Compute> QRectF get(quint64 stamp, const QRectF &source, int detail, Compute compute)
    {
        if (stamp == 0 || stamp != m_stamp || detail != m_detail || !sameBits(source, m_source)) {
            m_frame = compute();
            m_stamp = stamp;
            m_source = source;
            m_detail = detail;
        }
        return m_frame;
    }

    // Equal bits; unlike ==, no fuzzy compare, and a NaN edge equals itself.
    static bool sameBits(const QRectF &a, const QRectF &b)
    {
        return std::memcmp(&a, &b, sizeof(QRectF)) == 0;
    }
    static bool sameBits(const QPointF &a, const QPointF &b)
    {
        return std::memcmp(&a, &b, sizeof(QPointF)) == 0;
    }
    static bool sameBits(double a, double b) { return std::memcmp(&a, &b, sizeof(double)) == 0; }

private:
    quint64 m_stamp = 0;
    QRectF m_source;
    int m_detail = 0;
    QRectF m_frame;
};
