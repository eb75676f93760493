// A copy of a host's function table in which every entry first reads the clock, calls the host's own
// entry and reads the clock again, so that a benchmark can tell the time spent inside host calls from
// the time spent in the add-on's own code. Built for host interface 28 (the add-on library the
// benchmarks link).
//
// How it measures: time is summed per operation from std::chrono::steady_clock around the outermost
// host call only; a host call made while another one runs (the host calling back into the add-on,
// which calls the host again) counts as part of the outer one. The undoable-command entry is passed
// through untimed, because it runs add-on code. A timed call costs two clock reads more than a plain
// one (about 50 ns on the benchmark machine); a benchmark that reports shares should also run with
// the plain table and say what the wrapping itself added.
//
// The entries are plain functions, so the timings are process-wide: one TimedHostTable at a time.
// Host thread only.
#pragma once

#include <array>
#include <cstdint>
#include <vector>

#include "ACAPI/HostTable.hpp"
#include "core/Host.hpp"

namespace benchtiming {

struct HostCallTotals {
    std::int64_t nanoseconds = 0;  // summed over the outermost calls
    std::uint64_t calls = 0;
    std::array<std::uint64_t, ACAPI::HostOperationCount> callsOf{};  // per operation (its enum index)
};

class TimedHostTable {
public:
    // Copies host's table (interface 28 only; anything else throws std::invalid_argument) and makes it
    // the one whose entries are timed. The host must outlive this table.
    explicit TimedHostTable(const host::Host& host);
    ~TimedHostTable();
    TimedHostTable(const TimedHostTable&) = delete;
    TimedHostTable& operator=(const TimedHostTable&) = delete;

    // The table to hand to the add-on's table install; valid while this object lives.
    const void* Entries() const { return entries_.data(); }

    static const HostCallTotals& Totals();
    static void ResetTotals();

private:
    std::vector<ACAPI::HostEntry> entries_;
};

}  // namespace benchtiming
