// Fault rules and call counts.
#include "core/Faults.hpp"

namespace host {

void Faults::FailAt(ACAPI::HostOperation op, UInt32 nthCall, GSErrCode code)
{
    rules_.push_back({op, nthCall, false, code});
}

void Faults::FailFrom(ACAPI::HostOperation op, UInt32 nthCall, GSErrCode code)
{
    rules_.push_back({op, nthCall, true, code});
}

void Faults::FailAtAnyCall(UInt64 nthCall, GSErrCode code)
{
    rules_.push_back({ACAPI::HostOperation::Count, nthCall, false, code});
}

void Faults::ClearRules() { rules_.clear(); }

void Faults::ResetCounts()
{
    calls_.fill(0);
    total_ = 0;
    injected_ = 0;
}

UInt32 Faults::CallCount(ACAPI::HostOperation op) const
{
    const UInt32 k = ACAPI::ToIndex(op);
    return k < calls_.size() ? calls_[k] : 0;
}

GSErrCode Faults::OnCall(ACAPI::HostOperation op)
{
    const UInt32 k = ACAPI::ToIndex(op);
    if (k >= calls_.size())
        return NoError;
    const UInt64 nth = ++calls_[k];
    const UInt64 nthAny = ++total_;
    for (const Rule& r : rules_) {
        const bool any = r.op == ACAPI::HostOperation::Count;
        if (!any && r.op != op)
            continue;
        const UInt64 n = any ? nthAny : nth;
        if (n == r.nth || (r.fromThenOn && n > r.nth)) {
            ++injected_;
            return r.code;
        }
    }
    return NoError;
}

}  // namespace host
