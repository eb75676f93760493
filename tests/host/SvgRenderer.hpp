// A real SVG renderer for tests: rsvg-convert (Debian package librsvg2-bin), run on a file, so that a
// test proves a drawing or an icon is an image a renderer accepts and learns its pixel size.
#pragma once

#include <string>

namespace testsvg {

// The path of rsvg-convert, empty when it is not installed.
std::string FindRenderer();

// Renders the SVG file to PNG at its own size; true when the renderer succeeded and wrote a PNG,
// *width and *height its pixel size.
bool RenderFile(const std::string& renderer, const std::string& svgFile, int* width, int* height);

// The same for SVG text, written to a temporary file named after stem first.
bool RenderText(const std::string& renderer, const std::string& svg, const std::string& stem, int* width, int* height);

}  // namespace testsvg
