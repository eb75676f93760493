// The host's project: its stories and elements, the order in which the elements were made, and
// what the host derives from them on request (wall relations, 3D models), cached per element.
//
// Ownership and copying: elements are immutable values held by shared pointers, so a copy of a
// project (an undo snapshot) shares them and costs one pointer per element; derived data is shared
// the same way and recomputed in a copy only where that copy changes. Guids and creation order come
// from one counter shared by a project and all its copies, so a guid is never given twice.
//
// Derived data is computed on request and cached: a wall's relation from the walls near it (found
// through a spatial grid), an element's bodies from its values, its wall's relation and its story.
// A change invalidates the element itself, the walls it was joined to and those it is joined to
// after the change, and for an opening its wall; nothing else is recomputed.
//
// Not thread-safe: used on the host's thread only (the caches are filled by const queries).
#pragma once

#include <map>
#include <memory>
#include <optional>
#include <string>
#include <unordered_map>
#include <utility>
#include <vector>

#include "GS/Guid.hpp"
#include "model/Body.hpp"
#include "model/Elements.hpp"
#include "model/GuidIndex.hpp"
#include "model/WallGrid.hpp"
#include "model/WallJoints.hpp"

namespace host {

enum class Status : std::uint8_t {
    Ok,
    NotFound,         // no element with that guid
    WrongType,        // a change that would alter the element's type
    InvalidArgument,  // values out of range; the message says which
    InvalidStory,     // no such story, or a story table that is not contiguous and rising
    InvalidOwner,     // an opening whose owner is not a wall
    Duplicate,        // a guid that is already in use
    NotSupported,     // something the host does not model (an opening in a curved wall)
};

const char* StatusName(Status status);

struct EditResult {
    Status status = Status::Ok;
    std::string message;             // why the edit was refused
    GS::Guid guid;                   // the element made, changed or deleted
    // Other elements whose derived geometry changed with this edit (walls joined to a changed wall
    // before or after, an opening's wall, the elements of a story whose level moved), in creation
    // order, without the element itself and without `removed`.
    std::vector<GS::Guid> affected;
    std::vector<GS::Guid> removed;   // elements deleted along with it (a wall's openings)

    bool Ok() const { return status == Status::Ok; }
};

// An edit refused with status and why, naming the element concerned (none by default).
EditResult RefusedEdit(Status status, std::string message, const GS::Guid& guid = {});

// Project-wide body indices of one element's bodies: an inclusive range, empty when first > last.
struct BodyRange {
    Int32 first = 0;
    Int32 last = -1;
    bool Empty() const { return first > last; }
    Int32 Count() const { return Empty() ? 0 : last - first + 1; }
};

// The 3D model of one element: its bodies in index order and where they stand in the project's
// body numbering. Walls, slabs, roofs and columns have one body each; openings (cut into their
// wall) and objects have none.
struct ElementModel {
    GS::Guid element;
    std::vector<Body> bodies;
    BodyRange range;
};

class Project {
public:
    Project();

    // --- Stories --------------------------------------------------------------------------------
    // A new project has the single story 0 at level 0.
    // Replaces the story table: stories firstIndex, firstIndex + 1, ... with the given levels,
    // strictly rising; story 0 must be among them and every element's story must remain.
    EditResult SetStories(Int16 firstIndex, const std::vector<double>& levels);
    EditResult SetStoryLevel(Int16 index, double level);
    const std::vector<Story>& Stories() const { return stories_; }
    Int16 FirstStoryIndex() const { return stories_.front().index; }
    std::optional<double> StoryLevel(Int16 index) const;

    // --- Elements -------------------------------------------------------------------------------
    // Makes an element with a new guid. An opening's owner must be a straight wall.
    EditResult Add(ElementData data);
    // Makes an element with the given (non-null, unused) guid, e.g. when a project is read from a file.
    EditResult AddWithGuid(const GS::Guid& guid, ElementData data);
    // Replaces an element's values; its type, guid and creation order stay.
    EditResult Change(const GS::Guid& guid, ElementData data);
    // Deletes an element; a wall takes its openings with it.
    EditResult Delete(const GS::Guid& guid);

    EditResult AddWall(const Wall& w) { return Add(w); }
    EditResult AddOpening(const Opening& o) { return Add(o); }
    EditResult AddSlab(const Slab& s) { return Add(s); }
    EditResult AddObject(const ObjectElement& o) { return Add(o); }
    EditResult AddRoof(const Roof& r) { return Add(r); }
    EditResult AddColumn(const Column& c) { return Add(c); }

    // The element, or null. The pointer is valid until the element is changed or deleted; hold the
    // shared pointer of FindShared to keep it longer.
    const Element* Find(const GS::Guid& guid) const;
    std::shared_ptr<const Element> FindShared(const GS::Guid& guid) const;
    template <class T> const T* Get(const GS::Guid& guid) const
    {
        const Element* e = Find(guid);
        return e ? e->As<T>() : nullptr;
    }
    std::size_t ElementCount() const { return slotOf_.Size(); }
    // All elements, or those of one type, in creation order.
    std::vector<GS::Guid> Elements() const;
    std::vector<GS::Guid> Elements(ElementType type) const;
    std::vector<GS::Guid> WallsOnStory(Int16 story) const;
    // A wall's openings in creation order; empty for anything else.
    std::vector<GS::Guid> OpeningsOf(const GS::Guid& wall) const;

    // --- Derived --------------------------------------------------------------------------------
    // The wall's relation with the walls of its story; null when the guid is not a wall.
    std::shared_ptr<const WallRelation> GetWallRelation(const GS::Guid& wall) const;
    // The element's 3D model; null when there is no such element. Building it gives its bodies new
    // project-wide indices; they stay valid until the element's model is invalidated by a change.
    std::shared_ptr<const ElementModel> GetModel(const GS::Guid& guid) const;
    // The element's body index range (empty for an unknown element or one without bodies).
    BodyRange Get3DInfo(const GS::Guid& guid) const;
    // The body of a project-wide index handed out by Get3DInfo or GetModel; null when that index is
    // unknown or its element's model has since been invalidated (deleted or changed).
    std::shared_ptr<const Body> GetBody(Int32 index) const;

private:
    // Shared by a project and its copies: guids, creation order and body indices are never reissued.
    struct Counter {
        UInt64 nextElement = 1;
        Int32 nextBody = 1;
    };
    // One element and what is derived from it, held densely so that the grid and the joint
    // computation reach a wall without a hash lookup. A free slot has no element.
    struct Slot {
        std::shared_ptr<const Element> element;
        // A wall's openings, in creation order; shared by copies until one of them changes the list.
        std::shared_ptr<std::vector<GS::Guid>> openings;

        const std::vector<GS::Guid>& Openings() const;
        std::vector<GS::Guid>& OwnOpenings();
        mutable std::shared_ptr<const WallRelation> relation;
        mutable std::shared_ptr<const ElementModel> model;
    };
    static constexpr UInt32 kNoSlot = 0xFFFFFFFFu;

    EditResult Insert(const GS::Guid& guid, ElementData data);
    EditResult Validate(const ElementData& data, const GS::Guid* self) const;
    UInt32 SlotIdOf(const GS::Guid& guid) const;
    const Slot* SlotOf(const GS::Guid& guid) const;
    std::shared_ptr<const WallRelation> RelationOf(UInt32 slot) const;
    std::shared_ptr<const ElementModel> ModelOf(UInt32 slot) const;
    // The slots of the walls joined to a wall (all five lists).
    std::vector<UInt32> JoinedSlots(UInt32 slot) const;
    void Invalidate(UInt32 slot);
    WallGrid& OwnGrid();
    void Index(UInt32 slot);
    void Unindex(UInt32 slot);
    std::vector<GS::Guid> InCreationOrder(std::vector<UInt32> slots, UInt32 except) const;

    std::shared_ptr<Counter> counter_;
    std::vector<Story> stories_;
    std::vector<Slot> slots_;
    std::vector<UInt32> freeSlots_;
    GuidIndex slotOf_;
    // (creation order, slot), ascending; a deleted element leaves kNoSlot until the next compaction.
    std::vector<std::pair<UInt64, UInt32>> order_;
    std::size_t deadOrders_ = 0;
    std::map<Int16, std::vector<std::pair<UInt64, UInt32>>> wallsByStory_;  // per story, ascending order
    // Shared by copies until one of them adds, removes or moves a wall (then that one copies it), so
    // an undo snapshot of a change that leaves the walls in place does not copy the grid.
    std::shared_ptr<WallGrid> grid_ = std::make_shared<WallGrid>();
    mutable std::unordered_map<Int32, UInt32> bodyOwners_;  // live body index -> slot
};

}  // namespace host
