// Writes the window definition (window/FormLayout.h) and the drawing's
// designed points (tests/window/FiguresAtStart.h) as one JSON file, so that
// the browser edition's window test checks the page against the very tables
// the desktop is built and tested from, without reading C++ sources.
//
//     beugung_layout_json OUT.json
//
// Colours are [red, green, blue] as drawn (system colours resolved); a
// control drawn on its parent's colour has none.
#include "FiguresAtStart.h"
#include "FormLayout.h"

#include <nlohmann/json.hpp>

#include <fstream>
#include <iostream>

namespace {

using nlohmann::json;

json Rgb(toolkit::TColor color)
{
    return json::array({toolkit::RedOf(color), toolkit::GreenOf(color), toolkit::BlueOf(color)});
}

json Points(const figures::Points& points)
{
    json list = json::array();
    for (const toolkit::TPoint& p : points)
        list.push_back(json::array({p.X, p.Y}));
    return list;
}

json Layout()
{
    json controls = json::array();
    for (const layout::Control& c : layout::Controls) {
        const toolkit::TFont font = layout::FontOf(c.font);
        controls.push_back({
            {"name", c.name},
            {"parent", c.parent},
            {"left", c.left},
            {"top", c.top},
            {"width", c.width},
            {"height", c.height},
            {"caption", c.caption},
            {"fontPixels", font.pixels},
            {"bold", font.bold},
            {"textColour", Rgb(layout::FontColorOf(c.font))},
            {"colour", c.color == layout::ParentColor ? json(nullptr) : Rgb(c.color)},
        });
    }
    json accessible = json::array();
    for (const layout::AccessibleText& text : layout::AccessibleTexts)
        accessible.push_back({{"control", text.control}, {"name", text.name}, {"description", text.description}});
    json tabOrder = json::array();
    for (std::string_view name : layout::TabOrder)
        tabOrder.push_back(name);

    return {
        {"caption", layout::FormCaption},
        {"clientWidth", layout::ClientWidth},
        {"clientHeight", layout::ClientHeight},
        {"markerBaseTop", layout::MarkerBaseTop},
        {"meterMax", layout::MeterMax},
        // The colours the tests look for by name.
        {"colours", {{"Teal", Rgb(layout::Teal)}, {"Purple", Rgb(layout::Purple)},
                     {"LightGrey", Rgb(layout::LightGrey)}}},
        {"controls", controls},
        {"accessible", accessible},
        {"tabOrder", tabOrder},
        {"figures", {{"GunAtStart", Points(figures::GunAtStart)},
                     {"DetectorAtStart", Points(figures::DetectorAtStart)}}},
    };
}

}  // namespace

int main(int argc, char** argv)
{
    if (argc != 2) {
        std::cerr << "usage: beugung_layout_json OUT.json\n";
        return 2;
    }
    std::ofstream out(argv[1]);
    out << Layout().dump(2) << '\n';
    out.close();
    if (!out) {
        std::cerr << "beugung_layout_json: cannot write " << argv[1] << '\n';
        return 1;
    }
    return 0;
}
