// The platform's debug print. Output goes to the installed sink (the host's debug window); with no
// sink it is discarded. Never shown to users.
#pragma once

#include <string>

void DBPrintf(const char* format, ...) __attribute__((format(printf, 1, 2)));

namespace GS {

using DebugSink = void (*)(const char* text, void* userData);

// Installs the sink that receives every DBPrintf text; returns nothing, replaces any earlier sink.
void SetDebugSink(DebugSink sink, void* userData);

// Collects every debug print text while it lives (and restores the previous sink afterwards), so that
// tests and the host can read back what was printed.
class DebugCapture {
public:
    DebugCapture();
    ~DebugCapture();
    DebugCapture(const DebugCapture&) = delete;
    DebugCapture& operator=(const DebugCapture&) = delete;

    const std::string& Text() const { return text_; }
    void Clear() { text_.clear(); }

private:
    static void Receive(const char* text, void* self);
    std::string text_;
    DebugSink previousSink_;
    void* previousUserData_;
};

}  // namespace GS
