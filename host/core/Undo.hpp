// The host's undo history: before every undoable command the host keeps the project, the links and
// the observed elements as they were; undo puts them back. Project copies share their immutable
// elements, so a step costs one pointer per element plus the links; the observed set is shared until
// it next changes.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "core/Events.hpp"
#include "core/Links.hpp"
#include "model/Project.hpp"

namespace host {

struct UndoStep {
    std::string text;  // the command's undo text, UTF-8
    std::shared_ptr<const Project> project;
    Links links;
    std::shared_ptr<const ObservedSet> observed;
};

class UndoStack {
public:
    void Push(UndoStep step);
    // The last step, removed from the history; false when there is none.
    bool Pop(UndoStep* step);
    std::size_t Depth() const { return steps_.size(); }
    bool Empty() const { return steps_.empty(); }
    // Undo texts of the steps that can be undone, oldest first.
    std::vector<std::string> Texts() const;
    // Every undo text ever recorded, oldest first (undone ones too).
    const std::vector<std::string>& History() const { return history_; }
    void Clear() { steps_.clear(); }

private:
    std::vector<UndoStep> steps_;
    std::vector<std::string> history_;
};

}  // namespace host
