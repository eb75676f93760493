/*
 * Looks up the renderer through the shell, runs it on an SVG file and reads the image size from
 * the PNG it leaves behind. Text goes through a temporary file into the same path. The renderer's
 * path comes from the lookup, and an empty one means there is nothing to run.
 */
#include "SvgRenderer.hpp"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <string>

#include <unistd.h>

namespace testsvg {

std::string FindRenderer()
{
    FILE* p = popen("command -v rsvg-convert 2>/dev/null", "r");
    if (!p)
        return {};
    char buffer[512] = {};
    std::string path;
    if (fgets(buffer, sizeof buffer, p))
        path = buffer;
    pclose(p);
    // fgets keeps the line end, which would otherwise become part of the quoted program name.
    while (!path.empty() && (path.back() == '\n' || path.back() == '\r'))
        path.pop_back();
    return path;
}

bool RenderFile(const std::string& renderer, const std::string& svgFile, int* width, int* height)
{
    // One output per process: test executables may run side by side.
    const std::string out = ::testing::TempDir() + "/ornavo_render_" + std::to_string(::getpid()) + ".png";
    // A leftover image must not make a failed run look like a success.
    std::remove(out.c_str());
    const std::string command = "'" + renderer + "' -o '" + out + "' '" + svgFile + "' 2>/dev/null";
    const int rc = std::system(command.c_str());
    std::ifstream png(out, std::ios::binary);
    const std::string bytes((std::istreambuf_iterator<char>(png)), std::istreambuf_iterator<char>());
    std::remove(out.c_str());
    // The size fields end at byte 24, and the letters PNG follow the first signature byte. On
    // failure *width and *height stay untouched.
    if (rc != 0 || bytes.size() < 24 || bytes.compare(1, 3, "PNG") != 0)
        return false;
    // The IHDR chunk: width and height, big-endian, at bytes 16 and 20.
    auto be32 = [&](std::size_t at) {
        // Without the unsigned cast, bytes from 0x80 up would extend their sign: 0xC8 must count
        // as 200.
        return (static_cast<unsigned char>(bytes[at]) << 24) | (static_cast<unsigned char>(bytes[at + 1]) << 16) |
               (static_cast<unsigned char>(bytes[at + 2]) << 8) | static_cast<unsigned char>(bytes[at + 3]);
    };
    *width = be32(16);
    *height = be32(20);
    return true;
}

bool RenderText(const std::string& renderer, const std::string& svg, const std::string& stem, int* width, int* height)
{
    const std::string in = ::testing::TempDir() + "/" + stem + "_" + std::to_string(::getpid()) + ".svg";
    {
        // The inner scope closes the stream, so the text is on disk before the renderer opens it.
        std::ofstream f(in, std::ios::binary);
        f << svg;
    }
    const bool rendered = RenderFile(renderer, in, width, height);
    std::remove(in.c_str());
    return rendered;
}

}  // namespace testsvg
