// Mask records: a zero-filled record of the changed record's own layout in which every field to be
// changed is marked by 0xFF in its first byte. The host changes the marked fields and no other.
#pragma once

namespace ACAPI {

// Marks the field of a mask record, e.g. MarkMaskField(mask.object.angle).
template <typename T>
inline void MarkMaskField(T& maskField)
{
    reinterpret_cast<unsigned char*>(&maskField)[0] = 0xFF;
}

// True when the mask record's field is marked.
template <typename T>
inline bool IsMaskFieldMarked(const T& maskField)
{
    return reinterpret_cast<const unsigned char*>(&maskField)[0] == 0xFF;
}

}  // namespace ACAPI
