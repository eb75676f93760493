// Parameter lists and their handle form.
#include "core/ParamList.hpp"

#include <cstring>

namespace host {

namespace {

// Lets a failing check store its reason and yield false in one step; with a null error the message
// is simply dropped.
bool Fail(std::string* error, std::string message)
{
    if (error != nullptr)
        *error = std::move(message);
    return false;
}

// A range test, so it relies on the type ids running from API_ParReal to API_ParString with no
// foreign value between; an id outside that span has to widen it.
bool IsKnownType(UInt32 type) { return type >= API_ParReal && type <= API_ParString; }

// Reads one zero-terminated UTF-16 text out of [p, end); advances p past the terminator.
bool ReadText(const char16_t*& p, const char16_t* end, std::u16string* text)
{
    const char16_t* start = p;
    while (p < end && *p != 0)
        ++p;
    // Reaching end means no terminator was found: *text stays untouched and p is left at end. A
    // zero at once is fine and gives an empty text.
    if (p == end)
        return false;
    text->assign(start, p);
    ++p;
    return true;
}

}  // namespace

// Doubles are compared exactly, without tolerance, so a parameter holding NaN is unequal even to
// its own copy.
bool Param::operator==(const Param& o) const
{
    return name == o.name && type == o.type && dim1 == o.dim1 && dim2 == o.dim2 && number == o.number &&
           text == o.text && numbers == o.numbers && texts == o.texts;
}

const Param* ParamList::Find(const std::string& name) const
{
    // With duplicate names the first entry wins; nothing in FromHandle rejects duplicates.
    for (const Param& p : params_)
        if (p.name == name)
            return &p;
    return nullptr;
}

Param* ParamList::Find(const std::string& name)
{
    // Casting const away is sound because this overload runs only on a non-const list. The pointer
    // leads into params_, so adding or removing entries can invalidate it.
    return const_cast<Param*>(static_cast<const ParamList*>(this)->Find(name));
}

// All or nothing: the first bad record ends the read, and the records taken before it are dropped
// with the local list. The handle itself is only read and stays with the caller.
std::optional<ParamList> ParamList::FromHandle(GSHandle handle, std::string* error)
{
    ParamList list;
    if (handle == nullptr)
        return list;
    const Int32 size = BMGetHandleSize(handle);
    if (size % static_cast<Int32>(sizeof(API_AddParType)) != 0) {
        Fail(error, "parameter handle of " + std::to_string(size) + " bytes is no whole number of records");
        return std::nullopt;
    }
    const Int32 count = size / static_cast<Int32>(sizeof(API_AddParType));
    const API_AddParType* records = BMHandleData<API_AddParType>(handle);
    for (Int32 i = 0; i < count; ++i) {
        const API_AddParType& r = records[i];
        const std::string where = "parameter " + std::to_string(i + 1);
        Param p;
        // The search is bounded by the field, so a name that fills it without a zero is caught
        // here instead of being read past its end.
        const void* nameEnd = std::memchr(r.name, 0, sizeof r.name);
        if (nameEnd == nullptr) {
            Fail(error, where + ": name without terminator");
            return std::nullopt;
        }
        p.name.assign(r.name, static_cast<const char*>(nameEnd));
        if (!IsKnownType(r.typeID)) {
            Fail(error, where + " (" + p.name + "): unknown type " + std::to_string(r.typeID));
            return std::nullopt;
        }
        p.type = r.typeID;
        if (r.dim1 < 0 || r.dim2 < 0) {
            Fail(error, where + " (" + p.name + "): negative dimension");
            return std::nullopt;
        }
        p.dim1 = r.dim1;
        p.dim2 = r.dim2;
        // One nonzero dimension is enough to make an array, so 3 by 0 goes down the array path
        // with no cells and still needs its handle.
        if (!p.IsArray()) {
            p.number = r.number;
            if (p.type == API_ParString) {
                const char16_t* t = r.text;
                if (!ReadText(t, r.text + API_AddParTextCapacity, &p.text)) {
                    Fail(error, where + " (" + p.name + "): text without terminator");
                    return std::nullopt;
                }
            }
            list.params_.push_back(std::move(p));
            continue;
        }
        // Taken in 64 bits because the product of two Int32 dimensions can exceed 32: 70000 by
        // 70000 gives 4,900,000,000 cells.
        const Int64 cells = Int64{p.dim1} * Int64{p.dim2};
        if (r.array == nullptr) {
            Fail(error, where + " (" + p.name + "): array without its handle");
            return std::nullopt;
        }
        const Int32 arraySize = BMGetHandleSize(r.array);
        if (p.type == API_ParString) {
            const char16_t* t = BMHandleData<char16_t>(r.array);
            // The end counts in UTF-16 units, two bytes each; an odd last byte is left out by the
            // division.
            const char16_t* end = t + arraySize / 2;
            // The texts lie packed one after another, each with its own zero, and ReadText moves t
            // to the next. Units left over after the last cell are ignored.
            for (Int64 c = 0; c < cells; ++c) {
                std::u16string s;
                if (!ReadText(t, end, &s)) {
                    Fail(error, where + " (" + p.name + "): string array shorter than its dimensions");
                    return std::nullopt;
                }
                p.texts.push_back(std::move(s));
            }
        } else {
            // Numbers have a fixed width, so the size must match exactly: 2 by 3 needs 6 values,
            // 48 bytes. This check also keeps the copy below inside the handle.
            if (Int64{arraySize} != cells * Int64{sizeof(double)}) {
                Fail(error, where + " (" + p.name + "): array of " + std::to_string(arraySize) +
                                " bytes for " + std::to_string(cells) + " values");
                return std::nullopt;
            }
            const double* v = BMHandleData<double>(r.array);
            p.numbers.assign(v, v + cells);
        }
        list.params_.push_back(std::move(p));
    }
    return list;
}

// Depends on BMAllocateHandle giving zeroed memory: text terminators and the null array fields of
// single values are not written here.
GSHandle ParamList::ToHandle() const
{
    GSHandle handle = BMAllocateHandle(static_cast<Int32>(params_.size() * sizeof(API_AddParType)));
    if (handle == nullptr)
        return nullptr;
    for (std::size_t i = 0; i < params_.size(); ++i) {
        const Param& p = params_[i];
        API_AddParType& r = BMHandleData<API_AddParType>(handle)[i];
        std::strncpy(r.name, p.name.c_str(), sizeof r.name - 1);
        r.typeID = p.type;
        r.dim1 = p.dim1;
        r.dim2 = p.dim2;
        r.number = p.number;
        // A longer text is cut so that the last unit of the field stays free for the terminator
        // FromHandle insists on.
        const std::size_t units = std::min<std::size_t>(p.text.size(), API_AddParTextCapacity - 1);
        std::memcpy(r.text, p.text.data(), units * sizeof(char16_t));
        if (!p.IsArray())
            continue;
        GSHandle array = nullptr;
        if (p.type == API_ParString) {
            // Each text needs one unit more for its zero: "ab", "" and "c" take 3 + 1 + 2 = 6
            // units, 12 bytes.
            std::size_t total = 0;
            for (const std::u16string& s : p.texts)
                total += s.size() + 1;
            array = BMAllocateHandle(static_cast<Int32>(total * sizeof(char16_t)));
            if (array != nullptr) {
                char16_t* out = BMHandleData<char16_t>(array);
                for (const std::u16string& s : p.texts) {
                    std::memcpy(out, s.data(), s.size() * sizeof(char16_t));
                    out += s.size() + 1;
                }
            }
        } else {
            // The size follows numbers, not dim1 and dim2. Keep them in step, or FromHandle will
            // refuse the resulting handle.
            array = BMAllocateHandle(static_cast<Int32>(p.numbers.size() * sizeof(double)));
            if (array != nullptr && !p.numbers.empty())
                std::memcpy(*array, p.numbers.data(), p.numbers.size() * sizeof(double));
        }
        if (array == nullptr) {
            // Frees the arrays already attached to earlier records too; the records not reached
            // yet must hold null arrays for this to work.
            DisposeHandle(&handle);
            return nullptr;
        }
        // The handle may have moved only through BMReallocHandle, which nothing here calls.
        BMHandleData<API_AddParType>(handle)[i].array = array;
    }
    return handle;
}

void ParamList::DisposeHandle(GSHandle* handle)
{
    if (handle == nullptr || *handle == nullptr)
        return;
    const Int32 count = BMHandleCount<API_AddParType>(*handle);
    API_AddParType* records = BMHandleData<API_AddParType>(*handle);
    // The array handles go first, since their only references lie in the records that the last
    // call releases.
    for (Int32 i = 0; i < count; ++i)
        if (records[i].array != nullptr)
            BMKillHandle(&records[i].array);
    BMKillHandle(handle);
}

// The temporary share ends here, so the pointer lives only as long as the object keeps this list;
// hold SharedParamsOf's result to outlast a SetParams.
const ParamList* ParamsOf(const ObjectElement& object) { return SharedParamsOf(object).get(); }

std::shared_ptr<const ParamList> SharedParamsOf(const ObjectElement& object)
{
    // any_cast matches the stored type exactly: a shared_ptr to a non-const ParamList would read
    // as no list at all.
    const auto* p = std::any_cast<std::shared_ptr<const ParamList>>(&object.parameters);
    return p != nullptr ? *p : nullptr;
}

void SetParams(ObjectElement& object, ParamList params)
{
    // Puts a new list in place instead of editing the old one, so copies of the object that share
    // the old list keep their values.
    object.parameters = std::shared_ptr<const ParamList>(std::make_shared<const ParamList>(std::move(params)));
}

}  // namespace host
