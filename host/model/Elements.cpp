/*
 * Derives an element's type tag, printable name and story from the variant that holds it. The tag
 * is the variant's index cast to the enumeration, so enumerators and alternatives must keep the
 * same order.
 */
#include "model/Elements.hpp"

namespace host {

const char* ElementTypeName(ElementType type)
{
    switch (type) {
    case ElementType::Wall: return "Wall";
    case ElementType::Opening: return "Opening";
    case ElementType::Slab: return "Slab";
    case ElementType::Object: return "Object";
    case ElementType::Roof: return "Roof";
    case ElementType::Column: return "Column";
    }
    // Reached by a value cast from a number outside the enumerators.
    return "Unknown";
}

// The alternatives of ElementData stand in the order of ElementType.
static_assert(std::is_same_v<std::variant_alternative_t<static_cast<std::size_t>(ElementType::Column), ElementData>, Column>);
static_assert(std::is_same_v<std::variant_alternative_t<static_cast<std::size_t>(ElementType::Object), ElementData>,
                             ObjectElement>);

ElementType TypeOf(const ElementData& data)
{
    return static_cast<ElementType>(data.index());
}

Int16 StoryOf(const ElementData& data)
{
    return std::visit(
        [](const auto& e) -> Int16 {
            using T = std::decay_t<decltype(e)>;
            // Opening has no story member, so the other branch must be discarded at compile time;
            // a plain if would not compile.
            if constexpr (std::is_same_v<T, Opening>)
                return -32768;
            else
                return e.story;
        },
        data);
}

}  // namespace host
