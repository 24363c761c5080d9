/*
 * Turns drawing calls into SVG markup by appending to two strings: body_ for what is seen, defs_
 * for the clips and gradients it refers to by id. The present transformation, clip, pen, brush and
 * font live in state_ and are written out as attributes when an element is drawn, so a later
 * change leaves earlier markup alone. Save and Restore therefore only copy state_ and write
 * nothing. Document joins both strings under a header; images travel inside it as Base64 PNG data
 * built here byte by byte.
 */
#include "SvgCanvas.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <numbers>

namespace beugung::draw {

namespace {

constexpr double Radians = std::numbers::pi / 180;

std::string ColorText(Color c)
{
    static constexpr char digits[] = "0123456789abcdef";
    std::string text = "#";
    for (int channel : {c.red, c.green, c.blue}) {
        text += digits[(channel >> 4) & 15];
        text += digits[channel & 15];
    }
    return text;
}

// The value goes in as it stands, so free text has to pass XmlEscaped first, as the font family
// does in DrawTextAt.
std::string Attribute(const char* name, const std::string& value)
{
    return std::string(" ") + name + "=\"" + value + "\"";
}

// The point at `degrees` (counter-clockwise on screen from 3 o'clock) on the
// ellipse inside `box`.
Point OnEllipse(const Rect& box, double degrees)
{
    const Point c = box.center();
    return {c.x + box.width / 2 * std::cos(degrees * Radians), c.y - box.height / 2 * std::sin(degrees * Radians)};
}

// An elliptic arc as path data from its start, split in halves so that a
// whole turn stays drawable.
std::string ArcData(const Rect& box, double start, double sweep)
{
    std::string data;
    // SVG leaves out an arc whose two ends coincide, as those of a full turn do. Two pieces of a
    // sweep up to 360 degrees span at most 180 each, so the large-arc flag can stay 0; 270 becomes
    // 135 and 135.
    const int pieces = std::abs(sweep) > 180 ? 2 : 1;
    for (int i = 1; i <= pieces; ++i) {
        const Point end = OnEllipse(box, start + sweep * i / pieces);
        // Counter-clockwise on screen is SVG's negative direction.
        data += " A" + SvgNumber(box.width / 2) + " " + SvgNumber(box.height / 2) + " 0 0 " +
                (sweep > 0 ? "0 " : "1 ") + SvgNumber(end.x) + " " + SvgNumber(end.y);
    }
    return data;
}

std::uint32_t Crc(const std::string& bytes, std::size_t from)
{
    static const auto table = [] {
        std::array<std::uint32_t, 256> t{};
        for (std::uint32_t n = 0; n < 256; ++n) {
            std::uint32_t c = n;
            for (int k = 0; k < 8; ++k)
                c = c & 1 ? 0xEDB88320u ^ (c >> 1) : c >> 1;
            t[n] = c;
        }
        return t;
    }();
    std::uint32_t c = 0xFFFFFFFFu;
    for (std::size_t i = from; i < bytes.size(); ++i)
        c = table[(c ^ static_cast<unsigned char>(bytes[i])) & 0xFF] ^ (c >> 8);
    return c ^ 0xFFFFFFFFu;
}

void Big32(std::string& out, std::uint32_t v)
{
    for (int shift : {24, 16, 8, 0})
        out += static_cast<char>((v >> shift) & 0xFF);
}

// The length counts the data alone, while the checksum covers type and data, which is why `start`
// is taken after the length has gone out. `type` has to be the four letters of a PNG chunk.
void Chunk(std::string& out, const char* type, const std::string& data)
{
    Big32(out, static_cast<std::uint32_t>(data.size()));
    const std::size_t start = out.size();
    out += type;
    out += data;
    Big32(out, Crc(out, start));
}

}  // namespace

// Works on a whole number of thousandths instead of formatting a double, so no exponent can get
// into the markup. -12.5 becomes -12500, its magnitude splits into 12 and 500, the fraction loses
// its zeros and the sign is put in front.
std::string SvgNumber(double value)
{
    if (!std::isfinite(value))
        return "0";
    const long long thousandths = std::llround(value * 1000);
    // Negated as unsigned, because the smallest long long has no positive counterpart and negating
    // it would overflow.
    const unsigned long long magnitude = thousandths < 0 ? 0ULL - static_cast<unsigned long long>(thousandths)
                                                         : static_cast<unsigned long long>(thousandths);
    std::string text = std::to_string(magnitude / 1000);
    unsigned long long fraction = magnitude % 1000;
    if (fraction != 0) {
        // Adding 1000 keeps the leading zeros: a fraction of 5 gives "1005", then "005". The loop
        // below stops by itself, as the fraction is not 0.
        std::string digits = std::to_string(fraction + 1000).substr(1);
        while (digits.back() == '0')
            digits.pop_back();
        text += "." + digits;
    }
    // The sign follows the rounded value, so -0.0004 is written as 0 and not as -0.
    if (thousandths < 0)
        text.insert(0, 1, '-');
    return text;
}

// One pass over the input, so the ampersands of entities just written are not escaped again. Bytes
// of multi-byte UTF-8 characters match no case and pass through unchanged.
std::string XmlEscaped(std::string_view text)
{
    std::string out;
    out.reserve(text.size());
    for (char c : text) {
        switch (c) {
        case '&': out += "&amp;"; break;
        case '<': out += "&lt;"; break;
        case '>': out += "&gt;"; break;
        case '"': out += "&quot;"; break;
        case '\'': out += "&apos;"; break;
        default: out += c;
        }
    }
    return out;
}

// Builds the scanlines first, then wraps them in zlib blocks, then in PNG chunks, since each layer
// needs the length or checksum of the one inside it. `pixels` must hold at least width * height
// entries, row by row; a 2 x 2 image makes 18 raw bytes, a filter byte and 8 colour bytes per row.
std::string PngOf(const Image& image)
{
    std::string raw;
    raw.reserve(static_cast<std::size_t>(image.height) * (1 + 4 * static_cast<std::size_t>(image.width)));
    for (int y = 0; y < image.height; ++y) {
        raw += '\0';  // no filter
        for (int x = 0; x < image.width; ++x) {
            const std::uint32_t p = image.pixels[static_cast<std::size_t>(y) * image.width + x];
            for (int shift : {16, 8, 0, 24})
                raw += static_cast<char>((p >> shift) & 0xFF);
        }
    }
    // A zlib stream of stored blocks: no compression, a few kilobytes for a
    // map of some thousand cells.
    std::string zlib = "\x78\x01";
    // A stored block has a 16-bit length, hence the cut at 65535 bytes: 70000 bytes give a block
    // of 65535 marked 0 and one of 4465 marked 1, the final one. Testing `at == 0` lets empty data
    // still produce a final block.
    for (std::size_t at = 0; at < raw.size() || at == 0;) {
        const std::size_t length = std::min<std::size_t>(65535, raw.size() - at);
        const bool last = at + length >= raw.size();
        zlib += static_cast<char>(last ? 1 : 0);
        zlib += static_cast<char>(length & 0xFF);
        zlib += static_cast<char>(length >> 8);
        zlib += static_cast<char>(~length & 0xFF);
        zlib += static_cast<char>((~length >> 8) & 0xFF);
        zlib.append(raw, at, length);
        at += length;
        if (last)
            break;
    }
    // Adler-32 over the raw bytes, not over the blocks; zlib expects it at the end of the stream,
    // high byte first, unlike the block lengths.
    std::uint32_t a = 1, b = 0;
    for (unsigned char c : raw) {
        a = (a + c) % 65521;
        b = (b + a) % 65521;
    }
    Big32(zlib, (b << 16) | a);

    std::string png = "\x89PNG\r\n\x1a\n";
    std::string header;
    Big32(header, static_cast<std::uint32_t>(image.width));
    Big32(header, static_cast<std::uint32_t>(image.height));
    // The count of 5 is needed: without it the string would stop at the first zero byte.
    header += std::string("\x08\x06\x00\x00\x00", 5);  // 8 bits, RGBA, deflate, no filter, no interlace
    Chunk(png, "IHDR", header);
    Chunk(png, "IDAT", zlib);
    Chunk(png, "IEND", {});
    return png;
}

// Three bytes make 24 bits and those make four characters. One or two bytes left over are filled
// up with zero bits and padded: the single byte 0x4D gives "TQ==".
std::string Base64(std::string_view bytes)
{
    static constexpr char alphabet[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
    std::string out;
    out.reserve((bytes.size() + 2) / 3 * 4);
    for (std::size_t i = 0; i < bytes.size(); i += 3) {
        // Here and below through unsigned char, since a plain char above 127 may be negative and
        // its sign bits would spoil the other bits of v.
        std::uint32_t v = static_cast<unsigned char>(bytes[i]) << 16;
        if (i + 1 < bytes.size())
            v |= static_cast<unsigned char>(bytes[i + 1]) << 8;
        if (i + 2 < bytes.size())
            v |= static_cast<unsigned char>(bytes[i + 2]);
        out += alphabet[(v >> 18) & 63];
        out += alphabet[(v >> 12) & 63];
        out += i + 1 < bytes.size() ? alphabet[(v >> 6) & 63] : '=';
        out += i + 2 < bytes.size() ? alphabet[v & 63] : '=';
    }
    return out;
}

SvgCanvas::SvgCanvas(double width, double height, Measure measure)
    : width_(width), height_(height), measure_(std::move(measure))
{
}

std::string SvgCanvas::Document(std::string_view title, std::string_view description) const
{
    std::string svg = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n";
    svg += "<svg xmlns=\"http://www.w3.org/2000/svg\" version=\"1.1\"" + Attribute("width", SvgNumber(width_)) +
           Attribute("height", SvgNumber(height_)) +
           Attribute("viewBox", "0 0 " + SvgNumber(width_) + " " + SvgNumber(height_)) + ">\n";
    svg += "<title>" + XmlEscaped(title) + "</title>\n";
    svg += "<desc>" + XmlEscaped(description) + "</desc>\n";
    if (!defs_.empty())
        svg += "<defs>\n" + defs_ + "</defs>\n";
    svg += body_;
    svg += "</svg>\n";
    return svg;
}

// The copy includes the clip's id, so Restore returns to the earlier clip although later
// definitions stay in defs_. nextId_ is not part of State: going back would hand out an id twice.
void SvgCanvas::Save()
{
    saved_.push_back(state_);
}

void SvgCanvas::Restore()
{
    if (!saved_.empty()) {
        state_ = saved_.back();
        saved_.pop_back();
    }
}

// The offset counts in the present units and directions, not in page pixels: after Scale(2, 2),
// Translate(3, 0) adds 6 to m[4].
void SvgCanvas::Translate(double dx, double dy)
{
    Matrix& m = state_.matrix;
    m[4] += m[0] * dx + m[2] * dy;
    m[5] += m[1] * dx + m[3] * dy;
}

void SvgCanvas::Scale(double sx, double sy)
{
    Matrix& m = state_.matrix;
    m[0] *= sx;
    m[1] *= sx;
    m[2] *= sy;
    m[3] *= sy;
}

// Positive degrees turn clockwise on screen, as y grows downwards: 90 from the identity gives 0,
// 1, -1, 0, which sends the x axis down.
void SvgCanvas::Rotate(double degrees)
{
    const double c = std::cos(degrees * Radians);
    const double s = std::sin(degrees * Radians);
    Matrix& m = state_.matrix;
    // m[0] and m[1] are overwritten before the last two lines need their old values.
    const Matrix old = m;
    m[0] = old[0] * c + old[2] * s;
    m[1] = old[1] * c + old[3] * s;
    m[2] = -old[0] * s + old[2] * c;
    m[3] = -old[1] * s + old[3] * c;
}

// Length of the transformed unit step along x. A rotation leaves it unchanged and the y scale
// plays no part: Scale(2, 3) gives 2.
double SvgCanvas::DevicePixelsPerUnit() const
{
    return std::hypot(state_.matrix[0], state_.matrix[1]);
}

std::string SvgCanvas::Placement() const
{
    std::string text;
    const Matrix& m = state_.matrix;
    if (m != Matrix{1, 0, 0, 1, 0, 0}) {
        if (m[0] == 1 && m[1] == 0 && m[2] == 0 && m[3] == 1)
            text += Attribute("transform", "translate(" + SvgNumber(m[4]) + " " + SvgNumber(m[5]) + ")");
        else
            text += Attribute("transform", "matrix(" + SvgNumber(m[0]) + " " + SvgNumber(m[1]) + " " +
                                               SvgNumber(m[2]) + " " + SvgNumber(m[3]) + " " + SvgNumber(m[4]) +
                                               " " + SvgNumber(m[5]) + ")");
    }
    if (state_.clip != 0)
        text += Attribute("clip-path", "url(#c" + std::to_string(state_.clip) + ")");
    return text;
}

// A first clip gets the id c1; a second one, set while it holds, becomes c2 and refers to c1, so
// the chain runs through the definitions. The number comes from the counter the gradients share.
void SvgCanvas::AddClip(const std::string& shape)
{
    // The clip holds the shape in the present transformation; an earlier
    // clip narrows it further.
    const int id = nextId_++;
    defs_ += "<clipPath id=\"c" + std::to_string(id) + "\"";
    if (state_.clip != 0)
        defs_ += Attribute("clip-path", "url(#c" + std::to_string(state_.clip) + ")");
    // Cleared so that Placement writes the transformation alone; the earlier clip is already named
    // on the clipPath element itself.
    state_.clip = 0;
    defs_ += "><" + shape + Placement() + "/></clipPath>\n";
    state_.clip = id;
}

void SvgCanvas::ClipRect(const Rect& rect)
{
    AddClip("rect" + Attribute("x", SvgNumber(rect.x)) + Attribute("y", SvgNumber(rect.y)) +
            Attribute("width", SvgNumber(rect.width)) + Attribute("height", SvgNumber(rect.height)));
}

void SvgCanvas::ClipPath(const Path& path)
{
    AddClip("path" + Attribute("d", PathData(path)));
}

std::string SvgCanvas::StrokeAttributes() const
{
    const Pen& pen = state_.pen;
    if (!pen.visible)
        return Attribute("stroke", "none");
    std::string text = Attribute("stroke", ColorText(pen.color)) + Attribute("stroke-width", SvgNumber(pen.width));
    if (pen.color.alpha != 255)
        text += Attribute("stroke-opacity", SvgNumber(pen.color.alpha / 255.0));
    // Indexed by the enum's value, so these lists must follow the order in which the pen's cap and
    // join kinds are declared.
    static constexpr const char* caps[] = {"butt", "square", "round"};
    static constexpr const char* joins[] = {"miter", "bevel", "round"};
    text += Attribute("stroke-linecap", caps[static_cast<int>(pen.cap)]);
    text += Attribute("stroke-linejoin", joins[static_cast<int>(pen.join)]);
    std::vector<double> dashes;
    // Lengths are in pen widths and multiplied out below: a Dashed pen of width 2 gives "8,4". An
    // empty list means no attribute and a solid line.
    if (pen.dash == Dash::Dashed)
        dashes = {4, 2};
    else if (pen.dash == Dash::Pattern)
        dashes = pen.pattern;
    if (!dashes.empty()) {
        std::string list;
        for (double d : dashes)
            list += (list.empty() ? "" : ",") + SvgNumber(d * pen.width);
        text += Attribute("stroke-dasharray", list);
    }
    return text;
}

// With even-odd filling an area enclosed twice stays open, so a path inside another cuts a hole
// whatever its direction.
std::string SvgCanvas::FillAttributes() const
{
    if (!state_.brush)
        return Attribute("fill", "none");
    std::string text = Attribute("fill", ColorText(*state_.brush));
    if (state_.brush->alpha != 255)
        text += Attribute("fill-opacity", SvgNumber(state_.brush->alpha / 255.0));
    return text + Attribute("fill-rule", "evenodd");
}

void SvgCanvas::Shape(const std::string& shape, bool filled)
{
    if (!state_.pen.visible && !(filled && state_.brush))
        return;
    // SVG fills shapes black unless told otherwise, so open lines need the explicit fill of none.
    body_ += "<" + shape + Placement() + (filled ? FillAttributes() : Attribute("fill", "none")) + StrokeAttributes() +
             "/>\n";
}

namespace {

std::string Points(const std::vector<Point>& points)
{
    std::string text;
    for (const Point& p : points) {
        if (!text.empty())
            text += ' ';
        text += SvgNumber(p.x);
        text += ',';
        text += SvgNumber(p.y);
    }
    return text;
}

}  // namespace

void SvgCanvas::DrawLine(Point from, Point to)
{
    Shape("line" + Attribute("x1", SvgNumber(from.x)) + Attribute("y1", SvgNumber(from.y)) +
              Attribute("x2", SvgNumber(to.x)) + Attribute("y2", SvgNumber(to.y)),
          false);
}

// Each pair of points is a line of its own, all in one path element: "M0 0L5 0M0 2L5 2". An odd
// point at the end is ignored.
void SvgCanvas::DrawLines(const std::vector<Point>& ends)
{
    std::string data;
    for (std::size_t i = 1; i < ends.size(); i += 2) {
        data += 'M';
        data += SvgNumber(ends[i - 1].x) + " " + SvgNumber(ends[i - 1].y);
        data += 'L';
        data += SvgNumber(ends[i].x) + " " + SvgNumber(ends[i].y);
    }
    if (!data.empty())
        Shape("path" + Attribute("d", data), false);
}

void SvgCanvas::DrawPolyline(const std::vector<Point>& points)
{
    if (points.size() >= 2)
        Shape("polyline" + Attribute("points", Points(points)), false);
}

void SvgCanvas::DrawPolygon(const std::vector<Point>& points)
{
    if (!points.empty())
        Shape("polygon" + Attribute("points", Points(points)), true);
}

void SvgCanvas::DrawRect(const Rect& rect)
{
    Shape("rect" + Attribute("x", SvgNumber(rect.x)) + Attribute("y", SvgNumber(rect.y)) +
              Attribute("width", SvgNumber(rect.width)) + Attribute("height", SvgNumber(rect.height)),
          true);
}

void SvgCanvas::DrawRoundedRect(const Rect& rect, double rx, double ry)
{
    Shape("rect" + Attribute("x", SvgNumber(rect.x)) + Attribute("y", SvgNumber(rect.y)) +
              Attribute("width", SvgNumber(rect.width)) + Attribute("height", SvgNumber(rect.height)) +
              Attribute("rx", SvgNumber(rx)) + Attribute("ry", SvgNumber(ry)),
          true);
}

void SvgCanvas::DrawEllipse(Point centre, double rx, double ry)
{
    Shape("ellipse" + Attribute("cx", SvgNumber(centre.x)) + Attribute("cy", SvgNumber(centre.y)) +
              Attribute("rx", SvgNumber(rx)) + Attribute("ry", SvgNumber(ry)),
          true);
}

// Puts down the start point, which ArcData takes for granted. A box of 20 x 20 at the origin,
// start 0 and sweep 90 give "M20 10 A10 10 0 0 0 10 0", from 3 o'clock to the top.
void SvgCanvas::DrawArc(const Rect& box, double start, double sweep)
{
    const Point from = OnEllipse(box, start);
    Shape("path" + Attribute("d", "M" + SvgNumber(from.x) + " " + SvgNumber(from.y) + ArcData(box, start, sweep)),
          false);
}

std::string SvgCanvas::PathData(const Path& path) const
{
    std::string data;
    for (const Path::Element& e : path.Elements()) {
        switch (e.kind) {
        case Path::Kind::Move:
            data += "M" + SvgNumber(e.to.x) + " " + SvgNumber(e.to.y);
            break;
        case Path::Kind::Line:
            data += "L" + SvgNumber(e.to.x) + " " + SvgNumber(e.to.y);
            break;
        case Path::Kind::Arc: {
            // An arc is joined to what went before by a straight line to its start. As the first
            // element it opens the path with M instead, since path data may not begin with L.
            const Point from = OnEllipse(e.box, e.start);
            data += data.empty() ? 'M' : 'L';
            data += SvgNumber(from.x) + " " + SvgNumber(from.y) + ArcData(e.box, e.start, e.sweep);
            break;
        }
        case Path::Kind::Close:
            data += "Z";
            break;
        }
    }
    return data;
}

void SvgCanvas::DrawPath(const Path& path)
{
    if (!path.Empty())
        Shape("path" + Attribute("d", PathData(path)), true);
}

// Bypasses Shape: the colour comes from the argument, and no outline is written whatever the pen.
void SvgCanvas::FillRect(const Rect& rect, Color color)
{
    std::string fill = Attribute("fill", ColorText(color));
    if (color.alpha != 255)
        fill += Attribute("fill-opacity", SvgNumber(color.alpha / 255.0));
    body_ += "<rect" + Attribute("x", SvgNumber(rect.x)) + Attribute("y", SvgNumber(rect.y)) +
             Attribute("width", SvgNumber(rect.width)) + Attribute("height", SvgNumber(rect.height)) + Placement() +
             fill + "/>\n";
}

// Each call adds a gradient of its own to defs_. With userSpaceOnUse its ends are in the same
// coordinates as the rectangle, so the element's transformation moves both together.
void SvgCanvas::FillRectGradient(const Rect& rect, Point from, Point to, const std::vector<GradientStop>& stops)
{
    const std::string id = "g" + std::to_string(nextId_++);
    defs_ += "<linearGradient id=\"" + id + "\" gradientUnits=\"userSpaceOnUse\"" + Attribute("x1", SvgNumber(from.x)) +
             Attribute("y1", SvgNumber(from.y)) + Attribute("x2", SvgNumber(to.x)) + Attribute("y2", SvgNumber(to.y)) +
             ">\n";
    for (const GradientStop& stop : stops)
        defs_ += "<stop" + Attribute("offset", SvgNumber(stop.at)) +
                 Attribute("stop-color", ColorText(ToColor(stop.color))) + "/>\n";
    defs_ += "</linearGradient>\n";
    body_ += "<rect" + Attribute("x", SvgNumber(rect.x)) + Attribute("y", SvgNumber(rect.y)) +
             Attribute("width", SvgNumber(rect.width)) + Attribute("height", SvgNumber(rect.height)) + Placement() +
             Attribute("fill", "url(#" + id + ")") + "/>\n";
}

TextMetrics SvgCanvas::MeasureText(const Font& font, std::string_view text) const
{
    return measure_(font, text);
}

// Centres the line by its measured size. With top 10, height 30, text height 20 and ascent 16 the
// baseline is 10 + 5 + 16 = 31. The left edge rests on the measured width, as no text-anchor is
// written.
void SvgCanvas::DrawText(const Rect& box, std::string_view text)
{
    const TextMetrics metrics = MeasureText(state_.font, text);
    const double baseline = box.top() + (box.height - metrics.height) / 2 + metrics.ascent;
    const double left = box.center().x - metrics.width / 2;
    DrawTextAt(Point{left, baseline}, text);
}

// Text is filled in the pen's colour, not the brush's, and has no outline; an invisible pen
// therefore means no text at all.
void SvgCanvas::DrawTextAt(Point baseline, std::string_view text)
{
    if (!state_.pen.visible || text.empty())
        return;
    const Font& font = state_.font;
    std::string family = font.family.empty() ? "sans-serif" : XmlEscaped(font.family) + ", sans-serif";
    std::string attributes = Attribute("x", SvgNumber(baseline.x)) + Attribute("y", SvgNumber(baseline.y)) +
                             Placement() + Attribute("font-family", family) +
                             Attribute("font-size", SvgNumber(font.pixelSize));
    if (font.bold)
        attributes += Attribute("font-weight", "bold");
    if (font.italic)
        attributes += Attribute("font-style", "italic");
    attributes += Attribute("fill", ColorText(state_.pen.color));
    if (state_.pen.color.alpha != 255)
        attributes += Attribute("fill-opacity", SvgNumber(state_.pen.color.alpha / 255.0));
    // xml:space keeps the runs of spaces between the subtitle's parts.
    body_ += "<text" + attributes + " xml:space=\"preserve\">" + XmlEscaped(text) + "</text>\n";
}

void SvgCanvas::DrawImage(const Rect& target, const Image& image)
{
    if (image.width <= 0 || image.height <= 0)
        return;
    // The image is stretched to the target whatever its proportions, and its cells keep hard
    // edges. A viewer drops an image-rendering value it does not know; the last one it knows
    // holds.
    body_ += "<image" + Attribute("x", SvgNumber(target.x)) + Attribute("y", SvgNumber(target.y)) +
             Attribute("width", SvgNumber(target.width)) + Attribute("height", SvgNumber(target.height)) +
             Placement() + Attribute("preserveAspectRatio", "none") +
             Attribute("style", "image-rendering:pixelated;image-rendering:crisp-edges") +
             Attribute("href", "data:image/png;base64," + Base64(PngOf(image))) + "/>\n";
}

}  // namespace beugung::draw
