// Internals of the info page, shared with its tests.
#pragma once

#include "Resources.h"

#include <QRectF>
#include <QString>

#include <vector>

class QPainter;

namespace beugung::resources::infopage {

// Where the page put each of its pieces, in logical page coordinates.
struct Block {
    int column = -1;  // 0 left, 1 right, -1 spanning the page (the heading)
    QRectF rect;      // the space the piece occupies
    QString what;     // a short name, for messages
};

struct Layout {
    QRectF columns[2];          // the area each column may fill
    std::vector<Block> blocks;  // in drawing order
};

// Paints the page and reports its layout; PaintInfoPage is this without the
// report.
Layout PaintAndReport(QPainter& painter, Edition edition = Edition::Desktop);

// The diagrams, each drawn into `area` (logical pixels).
void PaintLatticeSection(QPainter& painter, const QRectF& area, const QString& family);
void PaintAxesSketch(QPainter& painter, const QRectF& area, const QString& family);
void PaintCubicCell(QPainter& painter, const QRectF& area, const QString& family);

}  // namespace beugung::resources::infopage
