// The three diagrams of the info page. Each is drawn to scale from the same
// lattice the simulation uses (row spacing 215.8 pm, plane spacing 203.46 pm,
// nearest-neighbour distance a0 = a / sqrt 2), so that the pictures agree
// with the numbers in the text.

#include "InfoPage.h"

#include <QFont>
#include <QFontMetricsF>
#include <QPainter>
#include <QPainterPath>

#include <algorithm>
#include <cmath>
#include <vector>

namespace beugung::resources::infopage {

namespace {

constexpr double Pi = 3.14159265358979323846;
constexpr double RowSpacing = 215.8;     // pm, the grating constant of the surface
constexpr double PlaneSpacing = 203.46;  // pm, between (111) planes
constexpr int LabelPixels = 11;

const QColor Ink(0, 0, 0);
const QColor Beam(176, 36, 28);          // the electron paths stand out in red
const QColor PlaneFill(120, 160, 215, 110);

QFont LabelFont(const QString& family, bool bold = false)
{
    QFont font(family);
    font.setPixelSize(LabelPixels);
    font.setBold(bold);
    return font;
}

// An arrow head at `tip`, pointing along the direction from `from` to `tip`.
void ArrowHead(QPainter& p, QPointF from, QPointF tip, qreal size = 6)
{
    const QPointF d = tip - from;
    const qreal length = std::hypot(d.x(), d.y());
    if (length <= 0)
        return;
    const QPointF u = d / length;
    const QPointF n(-u.y(), u.x());
    QPolygonF head;
    head << tip << tip - size * u + 0.45 * size * n << tip - size * u - 0.45 * size * n;
    const QColor c = p.pen().color();
    p.save();
    p.setPen(Qt::NoPen);
    p.setBrush(c);
    p.drawPolygon(head);
    p.restore();
}

void Arrow(QPainter& p, QPointF from, QPointF tip, qreal head = 6)
{
    const QPointF d = tip - from;
    const qreal length = std::hypot(d.x(), d.y());
    // The shaft stops inside the head, so the tip stays pointed.
    p.drawLine(from, length > 0 ? tip - d / length * (head * 0.6) : tip);
    ArrowHead(p, from, tip, head);
}

// A dimension line between `a` and `b` with end ticks across it.
void Dimension(QPainter& p, QPointF a, QPointF b)
{
    p.drawLine(a, b);
    const QPointF d = b - a;
    const qreal length = std::hypot(d.x(), d.y());
    const QPointF n = QPointF(-d.y(), d.x()) / length * 3.5;
    p.drawLine(a - n, a + n);
    p.drawLine(b - n, b + n);
}

void Atom(QPainter& p, QPointF centre, qreal radius, const QColor& fill)
{
    p.setPen(QPen(QColor(40, 40, 40), 0.8));
    p.setBrush(fill);
    p.drawEllipse(centre, radius, radius);
}

}  // namespace

void PaintLatticeSection(QPainter& p, const QRectF& area, const QString& family)
{
    p.save();
    p.setRenderHint(QPainter::Antialiasing, true);
    const QFont font = LabelFont(family);
    const QFontMetricsF fm(font);
    p.setFont(font);

    // To scale: 36 pixels for one row spacing.
    const qreal dx = 36;
    const qreal dz = dx * PlaneSpacing / RowSpacing;
    const qreal radius = 6.5;
    const qreal left = area.left() + 14;
    const qreal surface = area.bottom() - 2 * dz - radius - 1;
    constexpr int rowsShown = 7;

    // Three planes, each shifted by a third of the row spacing against the
    // one above (stacking A, B, C); deeper planes paler, as their waves are
    // weaker.
    const QColor fills[] = {QColor(70, 70, 70), QColor(140, 140, 140), QColor(195, 195, 195)};
    for (int plane = 2; plane >= 0; --plane) {
        for (int n = 0; n < rowsShown; ++n)
            Atom(p, QPointF(left + (n + plane / 3.0) * dx, surface + plane * dz), radius, fills[plane]);
    }

    // Spacing of the planes, right of the atoms.
    p.setPen(QPen(Ink, 1));
    const qreal lastTop = left + (rowsShown - 1) * dx;
    const qreal dimX = lastTop + dx / 3 + radius + 14;
    Dimension(p, QPointF(dimX, surface), QPointF(dimX, surface + dz));
    p.setPen(QPen(Ink, 0.8, Qt::DotLine));
    p.drawLine(QPointF(lastTop + radius + 2, surface), QPointF(dimX - 4, surface));
    p.drawLine(QPointF(lastTop + dx / 3 + radius + 2, surface + dz), QPointF(dimX - 4, surface + dz));
    p.setPen(Ink);
    p.drawText(QPointF(dimX + 7, surface + dz / 2 + fm.capHeight() / 2), QStringLiteral("203,46 pm"));

    // Row spacing, above the two left surface atoms.
    p.setPen(QPen(Ink, 1));
    const qreal rowY = surface - radius - 8;
    Dimension(p, QPointF(left, rowY), QPointF(left + dx, rowY));
    p.setPen(Ink);
    p.drawText(QPointF(left - 4, rowY - 6), QStringLiteral("d = 215,8 pm"));

    // Electrons falling perpendicularly onto two neighbouring rows A and B,
    // and the waves they send off at the angle beta; the stretch of A's path
    // from A to the foot of the perpendicular from B is the path difference
    // d sin beta.
    const double beta = 50.7 * Pi / 180;
    const QPointF a(left + 3 * dx, surface), b(left + 4 * dx, surface);
    const QPointF along(std::sin(beta), -std::cos(beta));
    const qreal top = area.top() + 8;
    const qreal rayLength = (surface - top) / std::cos(beta);
    p.setPen(QPen(Beam, 1.4));
    for (const QPointF& atom : {a, b}) {
        Arrow(p, QPointF(atom.x(), top), QPointF(atom.x(), atom.y() - radius - 1.5));
        Arrow(p, atom + along * (radius + 1.5), atom + along * rayLength);
    }
    const QPointF foot = a + along * (dx * std::sin(beta));
    p.setPen(QPen(Ink, 0.8, Qt::DashLine));
    p.drawLine(b, foot);
    p.setPen(QPen(Beam, 3.5, Qt::SolidLine, Qt::FlatCap));
    p.drawLine(a + along * (radius + 1), foot);

    // The angle beta at B, between the normal (the incident beam) and the
    // scattered wave.
    p.setPen(QPen(Ink, 0.9));
    p.setBrush(Qt::NoBrush);
    const qreal arc = 24;
    const QRectF arcBox(b.x() - arc, b.y() - arc, 2 * arc, 2 * arc);
    QPainterPath path;
    path.arcMoveTo(arcBox, 90);
    path.arcTo(arcBox, 90, -50.7);
    p.drawPath(path);
    const QPointF betaAt = b + QPointF(std::sin(beta / 2), -std::cos(beta / 2)) * (arc + 8);
    p.drawText(QPointF(betaAt.x() - 3, betaAt.y() + 4), QStringLiteral("β"));

    p.setFont(LabelFont(family, true));
    p.drawText(QPointF(a.x() - radius - 10, surface + radius + 11), QStringLiteral("A"));
    p.drawText(QPointF(b.x() - radius - 10, surface + radius + 11), QStringLiteral("B"));
    p.restore();
}

void PaintAxesSketch(QPainter& p, const QRectF& area, const QString& family)
{
    p.save();
    p.setRenderHint(QPainter::Antialiasing, true);

    // An oblique view: x to the right, y into the picture (drawn up to the
    // right, shortened), z up. a0 in pixels.
    const double a0 = 25.0;
    const QPointF origin(area.left() + area.width() * 0.42, area.top() + area.height() * 0.64);
    auto project = [&](double x, double y, double z) {
        return origin + QPointF(x + 0.36 * y, -0.50 * y - z);
    };
    const double rowFactor = std::sqrt(0.75), layerFactor = std::sqrt(2.0 / 3.0);

    // Two (111) layers around the origin, the lower one (s = 1) shifted and
    // paler; the atom positions follow the formulas in the text. A tinted
    // sheet for the x-y plane lies between them, so the lower layer reads as
    // lying underneath.
    for (int s = 1; s >= 0; --s) {
        if (s == 0) {
            QPolygonF sheet;
            sheet << project(-2.9 * a0, -1.2 * a0, 0) << project(2.7 * a0, -1.2 * a0, 0)
                  << project(2.7 * a0, 2.1 * a0, 0) << project(-2.9 * a0, 2.1 * a0, 0);
            p.setPen(QPen(QColor(120, 150, 190), 0.8));
            p.setBrush(QColor(205, 220, 240, 170));
            p.drawPolygon(sheet);
        }
        const QColor fill = s == 0 ? QColor(110, 110, 110) : QColor(200, 200, 200);
        // Farther atoms first, so nearer ones overlap them.
        std::vector<std::pair<double, QPointF>> atoms;
        for (int i = -4; i <= 4; ++i) {
            for (int j = -4; j <= 4; ++j) {
                const double x = (i + j + s) * a0 / 2;
                const double y = rowFactor * (i - j + s / 3.0) * a0;
                if (x < -2.6 * a0 || x > 2.4 * a0 || y < -0.9 * a0 || y > 1.8 * a0)
                    continue;
                atoms.push_back({y, project(x, y, -layerFactor * s * a0)});
            }
        }
        std::sort(atoms.begin(), atoms.end(), [](const auto& l, const auto& r) { return l.first > r.first; });
        for (const auto& atom : atoms)
            Atom(p, atom.second, 4.3, fill);
    }

    // The axes from the atom at the origin.
    const QFont font = LabelFont(family, true);
    p.setFont(font);
    p.setPen(QPen(Ink, 1.4));
    const QPointF o = project(0, 0, 0);
    const QPointF xEnd = project(3.1 * a0, 0, 0);
    const QPointF yEnd = project(0, 2.6 * a0, 0);
    const QPointF zEnd = project(0, 0, 2.0 * a0);
    Arrow(p, o, xEnd, 7);
    Arrow(p, o, yEnd, 7);
    Arrow(p, o, zEnd, 7);
    p.drawText(xEnd + QPointF(-2, 14), QStringLiteral("x"));
    p.drawText(yEnd + QPointF(5, 3), QStringLiteral("y"));
    p.drawText(zEnd + QPointF(6, 6), QStringLiteral("z"));
    p.restore();
}

void PaintCubicCell(QPainter& p, const QRectF& area, const QString& family)
{
    p.save();
    p.setRenderHint(QPainter::Antialiasing, true);

    // Cabinet projection of the face-centred cube; edge in pixels.
    const double edge = std::min(area.width() * 0.56, (area.height() - 24) / 1.34);
    const QPointF origin(area.left() + 8, area.bottom() - 18);
    auto project = [&](double x, double y, double z) {
        return origin + QPointF(x * edge + y * edge * 0.42, -y * edge * 0.34 - z * edge);
    };

    // Edges: the three hidden ones meeting at the back lower corner dashed.
    struct Edge {
        int a[3], b[3];
    };
    const Edge edges[] = {
        {{0, 0, 0}, {1, 0, 0}}, {{0, 0, 0}, {0, 0, 1}}, {{1, 0, 0}, {1, 0, 1}}, {{0, 0, 1}, {1, 0, 1}},
        {{1, 0, 0}, {1, 1, 0}}, {{1, 0, 1}, {1, 1, 1}}, {{0, 0, 1}, {0, 1, 1}}, {{0, 1, 1}, {1, 1, 1}},
        {{1, 1, 0}, {1, 1, 1}},
    };
    const Edge hidden[] = {{{0, 1, 0}, {1, 1, 0}}, {{0, 1, 0}, {0, 1, 1}}, {{0, 0, 0}, {0, 1, 0}}};
    auto at = [&](const int c[3]) { return project(c[0], c[1], c[2]); };

    p.setPen(QPen(QColor(110, 110, 110), 0.9, Qt::DashLine));
    for (const Edge& e : hidden)
        p.drawLine(at(e.a), at(e.b));

    // A plane of the {111} family through three corners, the one that faces
    // the viewer; it holds three corner atoms and three face centres, a piece
    // of the close-packed triangular net.
    auto inPlane = [](double x, double y, double z) { return std::abs(x - y + z - 1) < 1e-9; };
    QPolygonF plane;
    plane << project(1, 0, 0) << project(1, 1, 1) << project(0, 0, 1);
    p.setPen(QPen(QColor(40, 80, 150), 1.0));
    p.setBrush(PlaneFill);
    p.drawPolygon(plane);

    // Atoms, farther ones first.
    struct Site {
        double x, y, z;
    };
    std::vector<Site> sites;
    for (int x = 0; x <= 1; ++x)
        for (int y = 0; y <= 1; ++y)
            for (int z = 0; z <= 1; ++z)
                sites.push_back({double(x), double(y), double(z)});
    sites.push_back({0.5, 0.5, 0});
    sites.push_back({0.5, 0.5, 1});
    sites.push_back({0.5, 0, 0.5});
    sites.push_back({0.5, 1, 0.5});
    sites.push_back({0, 0.5, 0.5});
    sites.push_back({1, 0.5, 0.5});
    std::sort(sites.begin(), sites.end(), [](const Site& l, const Site& r) { return l.y > r.y; });

    p.setPen(QPen(Ink, 1.1));
    for (const Edge& e : edges)
        p.drawLine(at(e.a), at(e.b));

    for (const Site& s : sites) {
        const bool onPlane = inPlane(s.x, s.y, s.z);
        Atom(p, project(s.x, s.y, s.z), onPlane ? 5.0 : 4.2, onPlane ? QColor(60, 60, 60) : QColor(205, 205, 205));
    }

    const QFont font = LabelFont(family);
    p.setFont(font);
    p.setPen(Ink);
    const QPointF bottomMid = project(0.5, 0, 0);
    p.drawText(bottomMid + QPointF(-3, 15), QStringLiteral("a"));
    // The plane's name to the right of the cube, pointing at its middle.
    const QFontMetricsF fm(font);
    const QString label = QStringLiteral("(1,1,1)");
    const QPointF centre = (plane[0] + plane[1] + plane[2]) / 3;
    const QPointF labelAt(area.right() - fm.horizontalAdvance(label), project(1, 0.5, 0.2).y() + 16);
    p.setPen(QPen(QColor(40, 80, 150), 0.8));
    p.drawLine(centre, QPointF(labelAt.x() + 8, labelAt.y() - fm.ascent() - 1));
    p.setPen(Ink);
    p.drawText(labelAt, label);
    p.restore();
}

}  // namespace beugung::resources::infopage
