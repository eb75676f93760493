// The host's journal.
#include "core/Journal.hpp"

#include <cstdio>

namespace host {

// Keeps what the host shows in two forms: one ordered list of kind and text, and typed lists for
// reports, alerts, rubber lines, zoom boxes and web addresses. A recording method appends the full
// value to its typed list and a text form through Add, so order across kinds can be read only from
// the entries. Host errors go to the entries alone.
const char* JournalKindName(JournalKind kind)
{
    switch (kind) {
        case JournalKind::Report: return "report";
        case JournalKind::Alert: return "alert";
        case JournalKind::RubberLine: return "rubber line";
        case JournalKind::ZoomBox: return "zoom";
        case JournalKind::WebAddress: return "web";
        case JournalKind::HostError: return "host error";
    }
    return "?";
}

void Journal::Add(JournalKind kind, std::string text) { entries_.push_back({kind, std::move(text)}); }

void Journal::Report(const std::string& line)
{
    reports_.push_back(line);
    Add(JournalKind::Report, line);
}

// The answer is kept only in the typed list, since the ordered entry holds just the text. The
// first alert returns 0, and Clear makes earlier indices meaningless.
std::size_t Journal::Alert(const std::string& text, Int32 answer)
{
    alerts_.push_back({text, answer});
    Add(JournalKind::Alert, text);
    return alerts_.size() - 1;
}

void Journal::RubberLine(const API_RubberLineRecord& line)
{
    rubberLines_.push_back(line);
    char text[160];
    // %g keeps six significant digits, so 1234.5678 reads 1234.57 here; the exact coordinates stay
    // in rubberLines_.
    std::snprintf(text, sizeof text, "%d (%g, %g, %g) - (%g, %g, %g)", line.lineKind, line.begin.x, line.begin.y,
                  line.begin.z, line.end.x, line.end.y, line.end.z);
    Add(JournalKind::RubberLine, text);
}

void Journal::ZoomBox(const API_Box& box)
{
    zoomBoxes_.push_back(box);
    char text[128];
    std::snprintf(text, sizeof text, "(%g, %g) - (%g, %g)", box.xMin, box.yMin, box.xMax, box.yMax);
    Add(JournalKind::ZoomBox, text);
}

void Journal::WebAddress(const std::string& address)
{
    webAddresses_.push_back(address);
    Add(JournalKind::WebAddress, address);
}

void Journal::HostError(const std::string& line) { Add(JournalKind::HostError, line); }

std::vector<std::string> Journal::Texts(JournalKind kind) const
{
    std::vector<std::string> texts;
    for (const JournalEntry& e : entries_)
        if (e.kind == kind)
            texts.push_back(e.text);
    return texts;
}

void Journal::Clear()
{
    entries_.clear();
    reports_.clear();
    alerts_.clear();
    rubberLines_.clear();
    zoomBoxes_.clear();
    webAddresses_.clear();
    debugText_.clear();
}

}  // namespace host
