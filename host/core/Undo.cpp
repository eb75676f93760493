// The undo history.
#include "core/Undo.hpp"

namespace host {

// Push copies the text to history_ before moving the step into steps_, and Pop takes from steps_
// alone, so undone texts stay in the history.
void UndoStack::Push(UndoStep step)
{
    history_.push_back(step.text);
    steps_.push_back(std::move(step));
}

bool UndoStack::Pop(UndoStep* step)
{
    if (steps_.empty())
        return false;
    *step = std::move(steps_.back());
    steps_.pop_back();
    return true;
}

std::vector<std::string> UndoStack::Texts() const
{
    std::vector<std::string> texts;
    for (const UndoStep& s : steps_)
        texts.push_back(s.text);
    return texts;
}

}  // namespace host
