// DG::Icon: an icon named by the resource module that carries it and its icon id ([ICON id]).
#pragma once

#include "GS/ResModule.hpp"
#include "GS/Types.hpp"

namespace DG {

class Icon {
public:
    Icon() = default;
    Icon(GSResModule module, Int32 iconId) : module_(module), id_(iconId) {}

    GSResModule GetResourceModule() const { return module_; }
    Int32 GetResourceId() const { return id_; }
    // Whether it names an icon at all (a module and a non-zero id); not whether the module carries it.
    bool IsEmpty() const { return module_ == InvalidResModule || id_ == 0; }
    bool operator==(const Icon& o) const { return module_ == o.module_ && id_ == o.id_; }
    bool operator!=(const Icon& o) const { return !(*this == o); }

private:
    GSResModule module_ = InvalidResModule;
    Int32 id_ = 0;
};

}  // namespace DG
