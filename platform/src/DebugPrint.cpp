// The debug print and its sink.
#include "GS/DebugPrint.hpp"

#include <cstdarg>
#include <cstdio>
#include <vector>

namespace {
GS::DebugSink g_sink = nullptr;
void* g_sinkUserData = nullptr;
}  // namespace

void DBPrintf(const char* format, ...)
{
    if (g_sink == nullptr || format == nullptr)
        return;
    // Most texts are one short line: formatted once into the stack buffer; a longer one is formatted
    // again into a heap buffer of its size.
    char local[256];
    va_list args;
    va_start(args, format);
    va_list copy;
    va_copy(copy, args);
    const int needed = std::vsnprintf(local, sizeof local, format, copy);
    va_end(copy);
    if (needed >= 0 && static_cast<std::size_t>(needed) < sizeof local) {
        g_sink(local, g_sinkUserData);
    } else if (needed >= 0) {
        std::vector<char> buffer(static_cast<std::size_t>(needed) + 1);
        std::vsnprintf(buffer.data(), buffer.size(), format, args);
        g_sink(buffer.data(), g_sinkUserData);
    }
    va_end(args);
}

namespace GS {

void SetDebugSink(DebugSink sink, void* userData)
{
    g_sink = sink;
    g_sinkUserData = userData;
}

DebugCapture::DebugCapture() : previousSink_(g_sink), previousUserData_(g_sinkUserData)
{
    SetDebugSink(&DebugCapture::Receive, this);
}

DebugCapture::~DebugCapture() { SetDebugSink(previousSink_, previousUserData_); }

void DebugCapture::Receive(const char* text, void* self)
{
    auto* capture = static_cast<DebugCapture*>(self);
    capture->text_ += text;
    if (capture->previousSink_ != nullptr)
        capture->previousSink_(text, capture->previousUserData_);
}

}  // namespace GS
