// Between the plot's own points, rectangles and UTF-8 texts and Qt's.
#pragma once

#include "PlotGeometry.h"

#include <QPointF>
#include <QRectF>
#include <QString>

#include <string>
#include <string_view>

namespace beugung::plot {

// All overloads share one name, so the argument type alone chooses the conversion.
inline QPointF ToQt(const Point& p)
{
    return {p.x, p.y};
}

inline QRectF ToQt(const Rect& r)
{
    return {r.x, r.y, r.width, r.height};
}

// The length goes along with the pointer, so the view needs no terminating null.
inline QString ToQt(std::string_view text)
{
    return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
}

inline Point FromQt(const QPointF& p)
{
    return {p.x(), p.y()};
}

inline Rect FromQt(const QRectF& r)
{
    return {r.x(), r.y(), r.width(), r.height()};
}

// Yields UTF-8, the encoding the string_view overload above reads back.
inline std::string FromQt(const QString& text)
{
    return text.toStdString();
}

}  // namespace beugung::plot
