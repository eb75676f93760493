#include "operation/TileParameters.hpp"

#include <cstring>
#include <limits>

#include "ACAPI/AddParType.hpp"

namespace {

// Whole-name match: the entry's name, read within its fixed capacity, equals name terminator included.
// An entry whose name fills the capacity without a terminator matches nothing.
bool HasName(const API_AddParType& entry, const char* name, std::size_t nameLength)
{
    if (nameLength >= static_cast<std::size_t>(API_AddParNameCapacity))
        return false;
    return std::memcmp(entry.name, name, nameLength + 1) == 0;
}

// Calls write(entry) for every entry named name; the list's block is looked up afresh per entry, since
// writing an array may allocate and the list's block could move with it.
template <typename Write>
Int32 ForEachNamed(GSHandle params, const char* name, Write write)
{
    if (params == nullptr || name == nullptr)
        return 0;
    const std::size_t nameLength = std::strlen(name);
    const Int32 count = BMHandleCount<API_AddParType>(params);
    Int32 written = 0;
    for (Int32 i = 0; i < count; ++i) {
        API_AddParType& entry = BMHandleData<API_AddParType>(params)[i];
        if (HasName(entry, name, nameLength) && write(entry))
            ++written;
    }
    return written;
}

}  // namespace

Int32 WriteNumberParameter(GSHandle params, const char* name, double value)
{
    return ForEachNamed(params, name, [value](API_AddParType& entry) {
        entry.number = value;
        return true;
    });
}

Int32 WriteArrayParameter(GSHandle params, const char* name, Int32 rows, Int32 columns, const double* values)
{
    if (rows < 0 || columns < 0)
        return 0;
    const long long cells = static_cast<long long>(rows) * columns;
    const long long bytes = cells * static_cast<long long>(sizeof(double));
    if (bytes > std::numeric_limits<Int32>::max() || (cells > 0 && values == nullptr))
        return 0;
    const Int32 size = static_cast<Int32>(bytes);
    return ForEachNamed(params, name, [&](API_AddParType& entry) {
        if (entry.array == nullptr) {
            // The list owns its entries' value handles and releases them with itself.
            entry.array = BMAllocateHandle(size, "kt_ array parameter");
            if (entry.array == nullptr)
                return false;
        } else if (!BMReallocHandle(entry.array, size)) {
            return false;
        }
        entry.dim1 = rows;
        entry.dim2 = columns;
        if (size > 0)
            std::memcpy(*entry.array, values, static_cast<std::size_t>(size));
        return true;
    });
}

Int32 WriteAnglesParameter(GSHandle params, const GS::Array<double>& angles)
{
    if (angles.IsEmpty())
        return 0;
    const Int32 rows = static_cast<Int32>(angles.GetSize() / 2);
    GS::Array<double> values;
    for (Int32 i = 0; i < rows * 2; ++i)
        values.Push(angles[static_cast<UInt32>(i)]);
    return WriteArrayParameter(params, TileAnglesParName, rows, 2, rows > 0 ? &values[0] : nullptr);
}
