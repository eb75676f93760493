/*
 * Holds the project's elements in slots, applies edits to them, and computes wall relations and
 * bodies when they are asked for. An edit makes its checks first and returns a refusal before
 * changing anything; after that it updates the slot, the indexes and the creation order, and
 * clears cached results that depended on the old state. Relations and models are cached in the
 * slot and rebuilt on the next request. Walls depend on the walls they join and on their openings,
 * so an edit must also invalidate those neighbours or the owner. The grid and the opening lists
 * may be shared, and are copied before they are written.
 */
#include "model/Project.hpp"

#include <algorithm>
#include <cmath>

#include "model/BodyMaker.hpp"
#include "model/WallGeometry.hpp"

namespace host {

namespace {

constexpr double kFit = 1e-6;  // m of slack when an opening is checked against its wall

// Guids the project makes: "4F524E48-0000-4000-8000-" and the creation number in 12 hex digits.
GS::Guid GuidFromNumber(UInt64 n)
{
    API_Guid g{};
    g.time_low = 0x4F524E48u;
    g.time_hi_and_version = 0x4000;
    g.clock_seq_hi_and_reserved = 0x80;
    // The lowest byte goes last, so n = 0x0102 ends in 01 02. Only the low 48 bits of n fit.
    for (int k = 0; k < 6; ++k)
        g.node[5 - k] = static_cast<std::uint8_t>(n >> (8 * k));
    return GS::Guid(g);
}

bool Finite(std::initializer_list<double> values)
{
    return std::all_of(values.begin(), values.end(), [](double v) { return std::isfinite(v); });
}

}  // namespace

const char* StatusName(Status status)
{
    switch (status) {
    case Status::Ok: return "Ok";
    case Status::NotFound: return "NotFound";
    case Status::WrongType: return "WrongType";
    case Status::InvalidArgument: return "InvalidArgument";
    case Status::InvalidStory: return "InvalidStory";
    case Status::InvalidOwner: return "InvalidOwner";
    case Status::Duplicate: return "Duplicate";
    case Status::NotSupported: return "NotSupported";
    }
    return "Unknown";
}

// There is a story from the start, and SetStories refuses an empty list, so stories_.front() can
// be used without a check.
Project::Project() : counter_(std::make_shared<Counter>()), stories_{Story{0, 0.0, "Story 0"}} {}

// --- Stories ------------------------------------------------------------------------------------

std::optional<double> Project::StoryLevel(Int16 index) const
{
    // Stories are contiguous, so the distance from the first index is the position: with a first
    // story of -2, story 1 is at position 3. Int32 keeps the subtraction from overflowing.
    const Int32 pos = Int32{index} - Int32{stories_.front().index};
    if (pos < 0 || pos >= static_cast<Int32>(stories_.size()))
        return std::nullopt;
    return stories_[static_cast<std::size_t>(pos)].level;
}

// Replaces the whole story list. All refusals come before stories_ is assigned, so a refused call
// leaves the project as it was.
EditResult Project::SetStories(Int16 firstIndex, const std::vector<double>& levels)
{
    // With firstIndex = -1 and three levels, last is 1. The upper limit below keeps every index
    // within Int16.
    const Int32 last = Int32{firstIndex} + static_cast<Int32>(levels.size()) - 1;
    if (levels.empty() || firstIndex > 0 || last < 0 || last > 32767)
        return RefusedEdit(Status::InvalidStory, "stories must be contiguous and include story 0");
    // The negated comparison refuses equal levels as well as falling ones.
    for (std::size_t i = 0; i < levels.size(); ++i)
        if (!std::isfinite(levels[i]) || (i > 0 && !(levels[i] > levels[i - 1])))
            return RefusedEdit(Status::InvalidStory, "story levels must be finite and rising");
    std::vector<UInt32> moved;
    for (const auto& [order, slot] : order_) {
        if (slot == kNoSlot)
            continue;
        const Element& e = *slots_[slot].element;
        // An opening has no story of its own to check; it stands in its owner wall, which this
        // loop visits itself.
        if (e.Type() == ElementType::Opening)
            continue;
        const Int16 s = StoryOf(e.data);
        if (s < firstIndex || s > last)
            return RefusedEdit(Status::InvalidStory, "an element stands on a story that would be removed", e.guid);
        // StoryLevel still reads the old list here, so this finds the elements whose level really
        // changes. It has to run before stories_ is replaced.
        if (StoryLevel(s) != levels[static_cast<std::size_t>(s - firstIndex)])
            moved.push_back(slot);
    }
    std::vector<Story> stories;
    for (std::size_t i = 0; i < levels.size(); ++i) {
        const Int16 index = static_cast<Int16>(firstIndex + static_cast<Int32>(i));
        std::string name = "Story " + std::to_string(index);
        // A story that keeps its index keeps its name; new ones get the default name.
        for (const Story& s : stories_)
            if (s.index == index)
                name = s.name;
        stories.push_back({index, levels[i], name});
    }
    stories_ = std::move(stories);
    for (UInt32 s : moved)
        Invalidate(s);
    EditResult result;
    result.affected = InCreationOrder(std::move(moved), kNoSlot);
    return result;
}

// Passes all levels through SetStories, so the rising rule holds here too: with levels 0, 3, 6,
// moving story 1 to 7 is refused because 6 is not above 7.
EditResult Project::SetStoryLevel(Int16 index, double level)
{
    if (!StoryLevel(index))
        return RefusedEdit(Status::InvalidStory, "no story " + std::to_string(index));
    std::vector<double> levels;
    for (const Story& s : stories_)
        levels.push_back(s.index == index ? level : s.level);
    return SetStories(stories_.front().index, levels);
}

// --- Elements -----------------------------------------------------------------------------------

const std::vector<GS::Guid>& Project::Slot::Openings() const
{
    // One static empty list lets the function return a reference for slots that have no list.
    static const std::vector<GS::Guid> none;
    return openings ? *openings : none;
}

// Gives a list that may be written: it is created when missing and copied when another holder
// shares it, so that holder does not see the edit. Use Openings() for reading, which makes no
// copy.
std::vector<GS::Guid>& Project::Slot::OwnOpenings()
{
    if (openings == nullptr)
        openings = std::make_shared<std::vector<GS::Guid>>();
    else if (openings.use_count() > 1)
        openings = std::make_shared<std::vector<GS::Guid>>(*openings);
    return *openings;
}

EditResult RefusedEdit(Status status, std::string message, const GS::Guid& guid)
{
    EditResult r;
    r.status = status;
    r.message = std::move(message);
    r.guid = guid;
    return r;
}

// A miss comes back as GuidIndex::kNone while callers compare with kNoSlot, so the two constants
// must stay equal.
UInt32 Project::SlotIdOf(const GS::Guid& guid) const
{
    return slotOf_.Find(guid);
}

// Do not keep the pointer across edits: Delete resets the slot, and a later insert may give it to
// another element.
const Project::Slot* Project::SlotOf(const GS::Guid& guid) const
{
    const UInt32 s = SlotIdOf(guid);
    return s == kNoSlot ? nullptr : &slots_[s];
}

// Checks data against the current project without changing it. self is null for a new element and
// the element's own guid for a change; the first problem found is returned.
EditResult Project::Validate(const ElementData& data, const GS::Guid* self) const
{
    auto storyOk = [&](Int16 story) { return StoryLevel(story).has_value(); };
    auto bad = [&](const std::string& message) { return RefusedEdit(Status::InvalidArgument, message); };
    if (const Wall* w = std::get_if<Wall>(&data)) {
        if (const std::string m = ValidateWall(*w); !m.empty())
            return bad(m);
        if (!storyOk(w->story))
            return RefusedEdit(Status::InvalidStory, "no story " + std::to_string(w->story));
        // Only an existing wall can have openings, so this applies to changes alone. Change has
        // already found the guid, so SlotOf is not null here.
        if (self && IsCurved(*w) && !SlotOf(*self)->Openings().empty())
            return RefusedEdit(Status::NotSupported, "openings in curved walls are not modelled");
        return {};
    }
    if (const Opening* o = std::get_if<Opening>(&data)) {
        const Wall* owner = Get<Wall>(o->owner);
        if (!owner)
            return RefusedEdit(Status::InvalidOwner, "an opening's owner must be a wall");
        if (IsCurved(*owner))
            return RefusedEdit(Status::NotSupported, "openings in curved walls are not modelled");
        if (!Finite({o->position, o->width, o->height, o->sillHeight}) || !(o->width > 0.0) || !(o->height > 0.0) ||
            o->sillHeight < 0.0)
            return bad("opening sizes must be positive and its sill not negative");
        if (o->kind == OpeningKind::Door && o->sillHeight != 0.0)
            return bad("a door's sill height is 0");
        // kFit absorbs rounding: a sill of 0.9 and a height of 2.1 must fit a wall of 3.0 even if
        // the sum comes out a trace higher.
        if (o->sillHeight + o->height > owner->height + kFit)
            return bad("opening reaches above its wall");
        const double length = Distance(owner->begin, owner->end);
        // position is the opening's middle, measured along the reference line. In a 4 m wall, an
        // opening 1 m wide may stand from 0.5 to 3.5.
        if (o->position - o->width / 2.0 < -kFit || o->position + o->width / 2.0 > length + kFit)
            return bad("opening reaches beyond its wall's reference line");
        for (const GS::Guid& other : SlotOf(o->owner)->Openings()) {
            // Without this, a changed opening would be found to overlap its own old place.
            if (self && other == *self)
                continue;
            const Opening* e = Get<Opening>(other);
            // Two rectangles overlap when they do so both along the wall and in height. The
            // comparisons are strict, so openings may touch: widths of 1 at positions 1 and 2 meet
            // at 1.5 and pass.
            const bool overlap = o->position - o->width / 2.0 < e->position + e->width / 2.0 &&
                                 e->position - e->width / 2.0 < o->position + o->width / 2.0 &&
                                 o->sillHeight < e->sillHeight + e->height && e->sillHeight < o->sillHeight + o->height;
            if (overlap)
                return bad("opening overlaps another opening of its wall");
        }
        return {};
    }
    std::string message;
    Int16 story = 0;
    if (const Slab* s = std::get_if<Slab>(&data)) {
        message = ValidateSlab(*s);
        story = s->story;
    } else if (const Roof* r = std::get_if<Roof>(&data)) {
        message = ValidateRoof(*r);
        story = r->story;
    } else if (const Column* c = std::get_if<Column>(&data)) {
        message = ValidateColumn(*c);
        story = c->story;
    } else if (const ObjectElement* ob = std::get_if<ObjectElement>(&data)) {
        if (!Finite({ob->a, ob->b, ob->position.x, ob->position.y, ob->angle, ob->level}))
            message = "object values must be finite";
        story = ob->story;
    }
    if (!message.empty())
        return bad(message);
    if (!storyOk(story))
        return RefusedEdit(Status::InvalidStory, "no story " + std::to_string(story));
    return {};
}

// The number is only read here; Insert advances the counter once the element is accepted, so a
// refused call uses up no number. The guid and the creation order thus carry the same number.
EditResult Project::Add(ElementData data)
{
    return Insert(GuidFromNumber(counter_->nextElement), std::move(data));
}

EditResult Project::AddWithGuid(const GS::Guid& guid, ElementData data)
{
    if (guid.IsNull())
        return RefusedEdit(Status::InvalidArgument, "an element's guid must not be null");
    return Insert(guid, std::move(data));
}

EditResult Project::Insert(const GS::Guid& guid, ElementData data)
{
    if (slotOf_.Find(guid) != kNoSlot)
        return RefusedEdit(Status::Duplicate, "guid already in use", guid);
    EditResult result = Validate(data, nullptr);
    if (!result.Ok())
        return result;
    auto e = std::make_shared<Element>();
    e->guid = guid;
    // Elements with a guid from outside take a creation number as well, so order is defined for
    // all of them.
    e->order = counter_->nextElement++;
    e->data = std::move(data);
    UInt32 slot;
    // Freed slots are reused, so a slot id says nothing about age; use order for that.
    if (!freeSlots_.empty()) {
        slot = freeSlots_.back();
        freeSlots_.pop_back();
    } else {
        slot = static_cast<UInt32>(slots_.size());
        slots_.emplace_back();
    }
    slots_[slot].element = e;
    slotOf_.Set(guid, slot);
    // Creation numbers only rise, so appending keeps order_ sorted, which the binary search in
    // Delete relies on.
    order_.emplace_back(e->order, slot);
    // Index reads the element from its slot, so the slot must be filled first.
    Index(slot);
    result.guid = guid;
    std::vector<UInt32> touched;
    // The joined walls' cached relations were computed without this wall, and an owner's cached
    // body lacks the new opening, so both must be dropped.
    if (e->Type() == ElementType::Wall)
        touched = JoinedSlots(slot);
    else if (const Opening* o = e->As<Opening>())
        touched = {SlotIdOf(o->owner)};
    for (UInt32 s : touched)
        Invalidate(s);
    result.affected = InCreationOrder(std::move(touched), slot);
    return result;
}

// Replaces an element's data while its guid, creation number and slot stay the same. The
// neighbours or owner are collected both before and after the change, since either set may need
// new geometry.
EditResult Project::Change(const GS::Guid& guid, ElementData data)
{
    const UInt32 slot = SlotIdOf(guid);
    if (slot == kNoSlot)
        return RefusedEdit(Status::NotFound, "no such element", guid);
    // Holding the old element keeps it alive after the slot is overwritten; before and o point
    // into it.
    const std::shared_ptr<const Element> old = slots_[slot].element;
    if (TypeOf(data) != old->Type())
        return RefusedEdit(Status::WrongType, "a change cannot alter an element's type", guid);
    EditResult result = Validate(data, &guid);
    result.guid = guid;
    if (!result.Ok())
        return result;
    // If a wall moves from a corner with A to a corner with B, this finds A and the second pass
    // finds B. Both are invalidated and reported.
    std::vector<UInt32> touched;
    if (old->Type() == ElementType::Wall)
        touched = JoinedSlots(slot);
    else if (const Opening* o = old->As<Opening>())
        touched = {SlotIdOf(o->owner)};
    // A wall keeps its place in the indexes unless its story or reference line moves.
    bool reindex = true;
    if (const Wall* before = old->As<Wall>()) {
        const Wall& after = std::get<Wall>(data);
        reindex = before->story != after.story || before->begin != after.begin || before->end != after.end ||
                  before->arcAngle != after.arcAngle;
    }
    // Must run before the slot is overwritten, because Unindex looks up the old story, line or
    // owner from the slot's element.
    if (reindex)
        Unindex(slot);
    // A fresh object is made rather than editing the old one, so holders of a pointer from
    // FindShared keep an unchanged element.
    auto e = std::make_shared<Element>(*old);
    e->data = std::move(data);
    slots_[slot].element = e;
    if (reindex)
        Index(slot);
    // Must come before the second JoinedSlots call, which would otherwise return the neighbours
    // from the old cached relation.
    Invalidate(slot);
    for (UInt32 s : touched)
        Invalidate(s);
    std::vector<UInt32> now;
    if (e->Type() == ElementType::Wall)
        now = JoinedSlots(slot);
    else if (const Opening* o = e->As<Opening>())
        now = {SlotIdOf(o->owner)};
    for (UInt32 s : now) {
        Invalidate(s);
        touched.push_back(s);
    }
    // A wall joined both before and after is in the list twice; InCreationOrder drops the repeat.
    result.affected = InCreationOrder(std::move(touched), slot);
    return result;
}

// Deleting a wall deletes its openings too. They are listed in removed, while affected holds the
// surviving joined walls, or the owner of a deleted opening.
EditResult Project::Delete(const GS::Guid& guid)
{
    const UInt32 slot = SlotIdOf(guid);
    if (slot == kNoSlot)
        return RefusedEdit(Status::NotFound, "no such element", guid);
    const std::shared_ptr<const Element> e = slots_[slot].element;
    EditResult result;
    result.guid = guid;
    std::vector<UInt32> touched;
    if (e->Type() == ElementType::Wall) {
        touched = JoinedSlots(slot);
        // This is a copy, which the loop below needs: releasing an opening takes it out of the
        // wall's own list.
        result.removed = slots_[slot].Openings();
    } else if (const Opening* o = e->As<Opening>()) {
        touched = {SlotIdOf(o->owner)};
    }
    // Unindex, Invalidate and the search in order_ all need the slot's contents, so the slot is
    // cleared only after them. Its id then goes to freeSlots_ for reuse.
    auto release = [this](UInt32 s) {
        Unindex(s);
        Invalidate(s);
        const Element& gone = *slots_[s].element;
        // Creation numbers are unique, so the pair with slot 0 finds the one entry of that order.
        // The entry is only marked dead, which leaves the others in place and sorted.
        const auto pos = std::lower_bound(order_.begin(), order_.end(), std::make_pair(gone.order, UInt32{0}));
        pos->second = kNoSlot;
        ++deadOrders_;
        slotOf_.Erase(gone.guid);
        slots_[s] = Slot{};
        freeSlots_.push_back(s);
    };
    for (const GS::Guid& o : result.removed)
        release(SlotIdOf(o));
    release(slot);
    // Dead entries are swept out once they are more than half: with 10 entries, at the sixth. This
    // spreads the cost of the sweep over many deletions.
    if (deadOrders_ * 2 > order_.size()) {
        order_.erase(std::remove_if(order_.begin(), order_.end(), [](const auto& o) { return o.second == kNoSlot; }),
                     order_.end());
        deadOrders_ = 0;
    }
    for (UInt32 s : touched)
        Invalidate(s);
    result.affected = InCreationOrder(std::move(touched), kNoSlot);
    return result;
}

// Copies the grid before a write if another holder shares it. Each change to the grid must go
// through here.
WallGrid& Project::OwnGrid()
{
    if (grid_.use_count() > 1)
        grid_ = std::make_shared<WallGrid>(*grid_);
    return *grid_;
}

void Project::Index(UInt32 slot)
{
    const Element& e = *slots_[slot].element;
    if (const Wall* w = e.As<Wall>()) {
        auto& list = wallsByStory_[w->story];
        // A wall that is indexed again may be older than others on its story, so it is inserted by
        // creation number rather than appended.
        list.insert(std::upper_bound(list.begin(), list.end(), std::make_pair(e.order, slot)), {e.order, slot});
        OwnGrid().Insert(slot, *w);
    } else if (const Opening* o = e.As<Opening>()) {
        auto& list = slots_[SlotIdOf(o->owner)].OwnOpenings();
        // Keep creation order also when an opening moves to another wall.
        const auto pos = std::find_if(list.begin(), list.end(), [&](const GS::Guid& g) { return Find(g)->order > e.order; });
        list.insert(pos, e.guid);
    }
}

// Undoes Index and must see the same data: call it while the slot still holds the element as it
// was indexed. Other types than walls and openings have no entries here.
void Project::Unindex(UInt32 slot)
{
    const Element& e = *slots_[slot].element;
    if (const Wall* w = e.As<Wall>()) {
        const auto s = wallsByStory_.find(w->story);
        if (s != wallsByStory_.end()) {
            auto& list = s->second;
            const auto pos = std::lower_bound(list.begin(), list.end(), std::make_pair(e.order, UInt32{0}));
            if (pos != list.end() && pos->second == slot)
                list.erase(pos);
            if (list.empty())
                wallsByStory_.erase(s);
        }
        OwnGrid().Remove(slot, *w);
    } else if (const Opening* o = e.As<Opening>()) {
        const UInt32 owner = SlotIdOf(o->owner);
        if (owner != kNoSlot) {
            auto& list = slots_[owner].OwnOpenings();
            list.erase(std::remove(list.begin(), list.end(), e.guid), list.end());
        }
    }
}

const Element* Project::Find(const GS::Guid& guid) const
{
    const Slot* s = SlotOf(guid);
    return s ? s->element.get() : nullptr;
}

// Unlike the plain pointer from Find, this one keeps the element alive after it is changed or
// deleted, showing its state at the time of the call.
std::shared_ptr<const Element> Project::FindShared(const GS::Guid& guid) const
{
    const Slot* s = SlotOf(guid);
    return s ? s->element : nullptr;
}

std::vector<GS::Guid> Project::Elements() const
{
    std::vector<GS::Guid> all;
    all.reserve(order_.size());
    // order_ gives creation order directly; entries marked kNoSlot belong to deleted elements.
    for (const auto& [order, slot] : order_)
        if (slot != kNoSlot)
            all.push_back(slots_[slot].element->guid);
    return all;
}

std::vector<GS::Guid> Project::Elements(ElementType type) const
{
    std::vector<GS::Guid> found;
    for (const auto& [order, slot] : order_)
        if (slot != kNoSlot && slots_[slot].element->Type() == type)
            found.push_back(slots_[slot].element->guid);
    return found;
}

std::vector<GS::Guid> Project::WallsOnStory(Int16 story) const
{
    std::vector<GS::Guid> found;
    const auto s = wallsByStory_.find(story);
    if (s != wallsByStory_.end())
        for (const auto& [order, slot] : s->second)
            found.push_back(slots_[slot].element->guid);
    return found;
}

std::vector<GS::Guid> Project::OpeningsOf(const GS::Guid& wall) const
{
    const Slot* s = SlotOf(wall);
    return s ? s->Openings() : std::vector<GS::Guid>{};
}

// Sorting pairs of order and slot puts repeats side by side for unique to drop: slots 7, 3, 7 with
// orders 12 and 5 give the guids of 3 and then 7. Pass kNoSlot as except to leave none out.
std::vector<GS::Guid> Project::InCreationOrder(std::vector<UInt32> slots, UInt32 except) const
{
    std::vector<std::pair<UInt64, UInt32>> ordered;
    for (UInt32 s : slots)
        if (s != except && s != kNoSlot && slots_[s].element)
            ordered.push_back({slots_[s].element->order, s});
    std::sort(ordered.begin(), ordered.end());
    ordered.erase(std::unique(ordered.begin(), ordered.end()), ordered.end());
    std::vector<GS::Guid> guids;
    for (const auto& [order, s] : ordered)
        guids.push_back(slots_[s].element->guid);
    return guids;
}

// --- Derived ------------------------------------------------------------------------------------

void Project::Invalidate(UInt32 slot)
{
    if (slot == kNoSlot)
        return;
    Slot& s = slots_[slot];
    s.relation.reset();
    if (s.model) {
        // The range is needed to remove the body numbers, so this comes before the model is reset.
        // Otherwise GetBody would find a slot without a model.
        for (Int32 i = s.model->range.first; i <= s.model->range.last; ++i)
            bodyOwners_.erase(i);
        s.model.reset();
    }
}

// May compute and cache the wall's relation. For other element types the list is empty.
std::vector<UInt32> Project::JoinedSlots(UInt32 slot) const
{
    std::vector<UInt32> joined;
    if (const auto rel = RelationOf(slot))
        for (const GS::Guid& g : rel->ConnectedWalls())
            joined.push_back(SlotIdOf(g));
    return joined;
}

// Returns the cached relation or computes it from the walls the grid finds nearby. It is null for
// an element that is not a wall.
std::shared_ptr<const WallRelation> Project::RelationOf(UInt32 slot) const
{
    const Slot& s = slots_[slot];
    if (s.relation)
        return s.relation;
    const Wall* w = s.element->As<Wall>();
    if (!w)
        return nullptr;
    std::vector<WallInput> near;
    for (UInt32 id : grid_->Near(*w)) {
        if (id == slot)
            continue;
        const Element& e = *slots_[id].element;
        near.push_back({e.guid, e.order, e.As<Wall>()});
    }
    // Sorting by creation number makes the input independent of the order in which the grid
    // returns walls.
    std::sort(near.begin(), near.end(), [](const WallInput& a, const WallInput& b) { return a.order < b.order; });
    s.relation = std::make_shared<const WallRelation>(ComputeWallRelation({s.element->guid, s.element->order, w}, near));
    return s.relation;
}

std::shared_ptr<const WallRelation> Project::GetWallRelation(const GS::Guid& wall) const
{
    const UInt32 slot = SlotIdOf(wall);
    return slot == kNoSlot ? nullptr : RelationOf(slot);
}

// Builds the element's bodies from its current data and story level and caches them until
// Invalidate. Types without a branch below get a model with no bodies, which is cached as well.
std::shared_ptr<const ElementModel> Project::ModelOf(UInt32 slot) const
{
    const Slot& s = slots_[slot];
    if (s.model)
        return s.model;
    const Element& e = *s.element;
    auto model = std::make_shared<ElementModel>();
    model->element = e.guid;
    const double level = StoryLevel(StoryOf(e.data)).value_or(0.0);
    if (const Wall* w = e.As<Wall>()) {
        std::vector<const Opening*> openings;
        for (const GS::Guid& o : s.Openings())
            openings.push_back(Get<Opening>(o));
        model->bodies.push_back(MakeWallBody(*w, *RelationOf(slot), level, openings));
    } else if (const Slab* sl = e.As<Slab>()) {
        model->bodies.push_back(MakeSlabBody(*sl, level));
    } else if (const Roof* r = e.As<Roof>()) {
        model->bodies.push_back(MakeRoofBody(*r, level));
    } else if (const Column* c = e.As<Column>()) {
        model->bodies.push_back(MakeColumnBody(*c, level));
    }
    // Each build takes new body numbers. If nextBody is 8, a wall's single body becomes 8; after
    // an edit and a rebuild it has a later number, and 8 no longer finds anything.
    if (!model->bodies.empty()) {
        model->range.first = counter_->nextBody;
        model->range.last = model->range.first + static_cast<Int32>(model->bodies.size()) - 1;
        counter_->nextBody = model->range.last + 1;
        for (Int32 i = model->range.first; i <= model->range.last; ++i)
            bodyOwners_.emplace(i, slot);
    }
    s.model = std::move(model);
    return s.model;
}

std::shared_ptr<const ElementModel> Project::GetModel(const GS::Guid& guid) const
{
    const UInt32 slot = SlotIdOf(guid);
    return slot == kNoSlot ? nullptr : ModelOf(slot);
}

// Builds the model if needed, so the returned numbers can be passed to GetBody until the next edit
// that invalidates the element.
BodyRange Project::Get3DInfo(const GS::Guid& guid) const
{
    const auto model = GetModel(guid);
    return model ? model->range : BodyRange{};
}

// Finds bodies of models that are cached now and builds none, so Get3DInfo or GetModel must come
// first. An unknown or outdated number gives null.
std::shared_ptr<const Body> Project::GetBody(Int32 index) const
{
    const auto it = bodyOwners_.find(index);
    if (it == bodyOwners_.end())
        return nullptr;
    const std::shared_ptr<const ElementModel>& model = slots_[it->second].model;
    // The returned pointer refers to one body but shares ownership of the whole model, so the body
    // outlives a later Invalidate.
    return std::shared_ptr<const Body>(model, &model->bodies[static_cast<std::size_t>(index - model->range.first)]);
}

}  // namespace host
