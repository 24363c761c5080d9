// The crystal picture, drawn from a small 3-D model rather than by hand: a
// cube of 3 x 3 x 3 cells stands on one corner with its body diagonal, the
// [111] direction, upright; the opposite corner is cut off along a (111)
// plane. The cut is the horizontal triangle at the top, the surface on which
// the electrons fall, and the camera looks at it slightly from above, the
// way the gun and detector of the simulation look down on it.

#include "Crystal.h"
#include "Resources.h"

#include <QPainter>

#include <array>
#include <cmath>
#include <vector>

namespace beugung::resources {

namespace {

struct Vec3 {
    double x = 0, y = 0, z = 0;
};
Vec3 operator+(Vec3 a, Vec3 b) { return {a.x + b.x, a.y + b.y, a.z + b.z}; }
Vec3 operator-(Vec3 a, Vec3 b) { return {a.x - b.x, a.y - b.y, a.z - b.z}; }
Vec3 operator*(double s, Vec3 a) { return {s * a.x, s * a.y, s * a.z}; }
double Dot(Vec3 a, Vec3 b) { return a.x * b.x + a.y * b.y + a.z * b.z; }
Vec3 Cross(Vec3 a, Vec3 b) { return {a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x}; }
Vec3 Normalized(Vec3 a) { return (1.0 / std::sqrt(Dot(a, a))) * a; }
double Component(Vec3 a, int axis) { return axis == 0 ? a.x : axis == 1 ? a.y : a.z; }

// The block in cell units: 0 .. 3 along each cube axis, cut by the plane
// x + y + z = CutLevel. At 7 the cut runs through the cells next to the
// corner and leaves a triangle wide enough for the beams to meet well inside
// it. The cut face is left plain: it is the polished surface of the crystal,
// and grid lines on it would run right past the point where the beams meet.
constexpr double Cells = 3.0;
constexpr double CutLevel = 7.0;

// Camera: elevation above the horizontal, and azimuth about the upright
// diagonal (0 looks straight at one vertex of the cut, which makes the block
// look like a flat hexagon; -15 turns it so that both upper faces show, the
// right one broad, and it reads as a cube); distance from
// the block's centre for a mild perspective. Lengths in cell units.
constexpr double Elevation = 26.0;   // degrees
constexpr double Azimuth = -15.0;    // degrees
constexpr double CameraDistance = 14.0;
constexpr double Scale = 21.0;       // pixels per cell at the block's centre

constexpr double Pi = 3.14159265358979323846;

struct Face {
    std::vector<Vec3> corners;  // in order around the face
    Vec3 normal;
    QColor fill;
};

class Model {
public:
    Model()
    {
        up_ = Normalized({1, 1, 1});
        const Vec3 across = Normalized({1, -1, 0});  // horizontal
        const Vec3 along = Cross(up_, across);        // horizontal, toward the cut's vertex (3, 3, 1)
        const double az = Azimuth * Pi / 180.0;
        const Vec3 towardViewerH = std::cos(az) * along + std::sin(az) * across;
        const double el = Elevation * Pi / 180.0;
        toward_ = std::cos(el) * towardViewerH + std::sin(el) * up_;
        right_ = Normalized(Cross(up_, toward_));
        screenUp_ = Cross(toward_, right_);
        centre_ = {Cells / 2, Cells / 2, Cells / 2};
        camera_ = centre_ + CameraDistance * toward_;
        BuildFaces();
    }

    // Projection into picture coordinates before the final translation.
    QPointF Project(Vec3 p) const
    {
        const Vec3 d = p - centre_;
        const double depth = CameraDistance - Dot(d, toward_);
        const double f = CameraDistance / depth;
        return {Scale * f * Dot(d, right_), -Scale * f * Dot(d, screenUp_)};
    }

    bool Visible(const Face& face) const { return Dot(face.normal, camera_ - face.corners[0]) > 0; }

    const std::vector<Face>& Faces() const { return faces_; }
    const Face& TopFace() const { return faces_.back(); }

private:
    void BuildFaces()
    {
        // Light falls from above, front left: the cut is brightest, the upper
        // faces follow, the faces underneath are darkest, all light greys, so
        // that the shading alone tells which way the block is seen.
        const Vec3 light = Normalized(1.0 * up_ + 0.5 * toward_ - 0.5 * right_);
        auto shade = [&](Vec3 n) {
            const double lit = std::max(0.0, Dot(n, light));
            const int g = int(std::lround(160 + 72 * lit));
            return QColor(g, g, g - 3);
        };

        // The six faces of the cube, each clipped by the cut plane.
        for (int axis = 0; axis < 3; ++axis) {
            for (const double side : {0.0, Cells}) {
                // Square corners in order around the face.
                const int u = (axis + 1) % 3, v = (axis + 2) % 3;
                std::array<std::array<double, 2>, 4> uv = {{{0, 0}, {Cells, 0}, {Cells, Cells}, {0, Cells}}};
                std::vector<Vec3> square;
                for (const auto& c : uv) {
                    double coords[3];
                    coords[axis] = side;
                    coords[u] = c[0];
                    coords[v] = c[1];
                    square.push_back({coords[0], coords[1], coords[2]});
                }
                Vec3 n{0, 0, 0};
                (axis == 0 ? n.x : axis == 1 ? n.y : n.z) = side > 0 ? 1 : -1;
                Face face{ClipBelowCut(square), n, QColor()};
                face.fill = shade(n);
                faces_.push_back(face);
            }
        }
        // The cut itself, last so that TopFace() finds it.
        std::vector<Vec3> triangle = {
            {CutLevel - 2 * Cells, Cells, Cells},
            {Cells, CutLevel - 2 * Cells, Cells},
            {Cells, Cells, CutLevel - 2 * Cells},
        };
        faces_.push_back({triangle, up_, crystal::TopFaceColor});
    }

    static std::vector<Vec3> ClipBelowCut(const std::vector<Vec3>& polygon)
    {
        std::vector<Vec3> out;
        auto level = [](Vec3 p) { return p.x + p.y + p.z - CutLevel; };
        for (size_t i = 0; i < polygon.size(); ++i) {
            const Vec3 a = polygon[i], b = polygon[(i + 1) % polygon.size()];
            const double la = level(a), lb = level(b);
            if (la <= 0)
                out.push_back(a);
            if ((la < 0 && lb > 0) || (la > 0 && lb < 0))
                out.push_back(a + (la / (la - lb)) * (b - a));
        }
        return out;
    }

    Vec3 up_, toward_, right_, screenUp_, centre_, camera_;
    std::vector<Face> faces_;
};

const Model& TheModel()
{
    static const Model model;
    return model;
}

// The translation that puts the centre of the top face on the beam point.
QPointF Offset()
{
    const Model& m = TheModel();
    QPointF c;
    for (const Vec3& p : m.TopFace().corners)
        c += m.Project(p);
    c /= 3.0;
    return QPointF(CrystalBeamPointX + 0.5, CrystalBeamPointY + 0.5) - c;
}

QPolygonF Outline(const Face& face)
{
    const Model& m = TheModel();
    const QPointF offset = Offset();
    QPolygonF polygon;
    for (const Vec3& p : face.corners)
        polygon << m.Project(p) + offset;
    return polygon;
}

// Where a grid plane (cube axis `axis` = `value`) crosses a face: the segment
// between the two edge crossings, if the plane runs through the face.
bool GridSegment(const Face& face, int axis, double value, Vec3& from, Vec3& to)
{
    std::vector<Vec3> hits;
    const auto& c = face.corners;
    for (size_t i = 0; i < c.size(); ++i) {
        const Vec3 a = c[i], b = c[(i + 1) % c.size()];
        const double la = Component(a, axis) - value, lb = Component(b, axis) - value;
        if ((la < 0 && lb > 0) || (la > 0 && lb < 0))
            hits.push_back(a + (la / (la - lb)) * (b - a));
        else if (la == 0 && lb != 0)
            hits.push_back(a);
    }
    if (hits.size() != 2)
        return false;
    from = hits[0];
    to = hits[1];
    return true;
}

}  // namespace

namespace crystal {

QPolygonF TopFaceOutline()
{
    return Outline(TheModel().TopFace());
}

}  // namespace crystal

void PaintCrystal(QPainter& painter)
{
    const Model& m = TheModel();
    const QPointF offset = Offset();

    painter.save();
    painter.fillRect(QRectF(0, 0, CrystalWidth, CrystalHeight), PanelColor);
    painter.setRenderHint(QPainter::Antialiasing, true);

    QPen edge(Qt::black, 1.0);
    edge.setJoinStyle(Qt::MiterJoin);
    for (const Face& face : m.Faces()) {
        if (!m.Visible(face))
            continue;
        const QPolygonF outline = Outline(face);
        painter.setPen(Qt::NoPen);
        painter.setBrush(face.fill);
        painter.drawPolygon(outline);

        // The cell boundaries on this face.
        painter.setPen(edge);
        for (int axis = 0; axis < 3 && &face != &m.TopFace(); ++axis) {
            for (int k = 1; k < int(Cells); ++k) {
                Vec3 a, b;
                if (GridSegment(face, axis, k, a, b))
                    painter.drawLine(m.Project(a) + offset, m.Project(b) + offset);
            }
        }
        painter.setBrush(Qt::NoBrush);
        painter.drawPolygon(outline);
    }
    painter.restore();
}

QPixmap CrystalPixmap(qreal devicePixelRatio)
{
    const qreal ratio = devicePixelRatio > 0 ? devicePixelRatio : 1.0;
    // Rounded up, so that the whole logical area is covered at any ratio.
    QPixmap pixmap(int(std::ceil(CrystalWidth * ratio - 1e-9)), int(std::ceil(CrystalHeight * ratio - 1e-9)));
    pixmap.setDevicePixelRatio(ratio);
    pixmap.fill(PanelColor);
    QPainter painter(&pixmap);
    PaintCrystal(painter);
    return pixmap;
}

}  // namespace beugung::resources
