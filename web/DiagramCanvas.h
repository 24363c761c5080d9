// The diagrams in the browser: drawn by the desktop's own code (plot/)
// through the canvas back end of the drawing interface, into a <canvas>
// element at the screen's pixel ratio, and as PNG or SVG files to save.
#pragma once

#include "IntensityPlot.h"
#include "MapDiagram.h"

#include <emscripten/val.h>

#include <string>

namespace beugung::web {

// The family the page loads with @font-face, as the desktop's pictures use.
inline const std::string DiagramFont = "Liberation Sans";
// Pictures to save: the command line's size.
inline constexpr int PictureWidth = 1200;
inline constexpr int PictureHeight = 900;

// Draws the diagram into `canvas`, filling its CSS box (clientWidth x
// clientHeight) at the screen's device pixel ratio times any CSS zoom of the
// page: the canvas's own pixels are made to match. Every layer clears the
// canvas first: the live one has a canvas of its own over the static one.
// Returns where the values lie, in CSS pixels of the canvas.
plot::Placement PaintPlot(emscripten::val canvas, const plot::PlotContent& content,
                          const std::string& fontFamily = DiagramFont, plot::Layer layer = plot::Layer::All,
                          const plot::style::Scale* pinned = nullptr);

// The map alike; returns its plot area (the cells) in CSS pixels, for
// MapDiagram::settingAt and pointOf.
draw::Rect PaintMap(emscripten::val canvas, const plot::MapPicture& picture,
                    const std::string& fontFamily = DiagramFont);

// PictureWidth x PictureHeight pixels as a "data:image/png;base64,..."
// address, drawn into a canvas of its own.
std::string PlotPngDataUrl(const plot::PlotContent& content, const std::string& fontFamily = DiagramFont);
std::string MapPngDataUrl(const plot::MapPicture& picture, const std::string& fontFamily = DiagramFont);

// The same as an SVG document, its texts as <text> in `fontFamily`,
// measured by the browser's canvas.
std::string PlotSvg(const plot::PlotContent& content, const std::string& fontFamily = DiagramFont);
std::string MapSvg(const plot::MapPicture& picture, const std::string& fontFamily = DiagramFont);

}  // namespace beugung::web
