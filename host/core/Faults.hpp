// Fault injection and call counts per host operation: any operation can be told to fail with a given
// error code at its n-th call, or from its n-th call on; a sweep can also fail the n-th call of any
// operation. Every call that reaches the host's function table is counted here first.
#pragma once

#include <array>
#include <vector>

#include "ACAPI/HostTable.hpp"
#include "GS/Types.hpp"

namespace host {

class Faults {
public:
    // The nth call (1-based, counted from the last ResetCounts) of op fails with code; only that one.
    void FailAt(ACAPI::HostOperation op, UInt32 nthCall, GSErrCode code);
    // The nth call of op and every later one fail with code.
    void FailFrom(ACAPI::HostOperation op, UInt32 nthCall, GSErrCode code);
    // The nth call of any host operation (counted over all of them, selector operations and their
    // dispatcher call counted once each) fails with code: how a sweep walks every call of a scenario.
    void FailAtAnyCall(UInt64 nthCall, GSErrCode code);
    // Removes every rule; counts stay.
    void ClearRules();
    // Counts back to zero; rules stay (their n counts from here).
    void ResetCounts();

    // Calls of op so far, failed ones included.
    UInt32 CallCount(ACAPI::HostOperation op) const;
    UInt64 TotalCallCount() const { return total_; }
    // Calls that a rule made fail.
    UInt32 InjectedCount() const { return injected_; }

    // Counts one call of op and answers the code it must fail with, NoError when no rule applies.
    // Called by the table's entry wrapper before the operation runs.
    GSErrCode OnCall(ACAPI::HostOperation op);

private:
    struct Rule {
        ACAPI::HostOperation op;  // HostOperation::Count: any operation, by the total count
        UInt64 nth;
        bool fromThenOn;
        GSErrCode code;
    };
    std::array<UInt32, ACAPI::HostOperationCount> calls_{};
    UInt64 total_ = 0;
    UInt32 injected_ = 0;
    std::vector<Rule> rules_;
};

}  // namespace host
