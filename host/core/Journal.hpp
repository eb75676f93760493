// What the host shows or does outside the project, recorded in order so that a test or a scenario
// can assert it: report-window lines, alerts with the button that answered them, debug prints,
// rubber lines, zoom boxes, web addresses opened, and the host's own error lines (an exception caught
// at the boundary, a refused request worth telling).
#pragma once

#include <string>
#include <vector>

#include "ACAPI/Coord3D.hpp"
#include "ACAPI/RubberLine.hpp"
#include "GS/Types.hpp"

namespace host {

enum class JournalKind { Report, Alert, RubberLine, ZoomBox, WebAddress, HostError };

const char* JournalKindName(JournalKind kind);

struct JournalEntry {
    JournalKind kind;
    std::string text;  // UTF-8: the line, the alert's text, the address; a readable form for the records
};

struct AlertEntry {
    std::string text;
    Int32 answer = 0;  // the button that closed it (1 the first); 0 when nobody answered
};

class Journal {
public:
    Journal() = default;
    Journal(const Journal&) = delete;
    Journal& operator=(const Journal&) = delete;

    void Report(const std::string& line);
    // Records an alert with its answer; returns the index in Alerts().
    std::size_t Alert(const std::string& text, Int32 answer);
    void RubberLine(const API_RubberLineRecord& line);
    void ZoomBox(const API_Box& box);
    void WebAddress(const std::string& address);
    void HostError(const std::string& line);
    // Debug print text (DBPrintf while this journal's host is the current one).
    void DebugPrint(const char* text) { debugText_ += text; }

    // Everything in order.
    const std::vector<JournalEntry>& Entries() const { return entries_; }
    // The texts of one kind, in order.
    std::vector<std::string> Texts(JournalKind kind) const;
    const std::vector<std::string>& Reports() const { return reports_; }
    const std::vector<AlertEntry>& Alerts() const { return alerts_; }
    const std::vector<API_RubberLineRecord>& RubberLines() const { return rubberLines_; }
    const std::vector<API_Box>& ZoomBoxes() const { return zoomBoxes_; }
    const std::vector<std::string>& WebAddresses() const { return webAddresses_; }
    // Everything DBPrintf printed since the journal began (or since Clear).
    const std::string& DebugText() const { return debugText_; }

    void Clear();

private:
    void Add(JournalKind kind, std::string text);

    std::vector<JournalEntry> entries_;
    std::vector<std::string> reports_;
    std::vector<AlertEntry> alerts_;
    std::vector<API_RubberLineRecord> rubberLines_;
    std::vector<API_Box> zoomBoxes_;
    std::vector<std::string> webAddresses_;
    std::string debugText_;
};

}  // namespace host
