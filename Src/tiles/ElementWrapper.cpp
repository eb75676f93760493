#include "tiles/ElementWrapper.hpp"

#include <cstring>
#include <stdexcept>
#include <string>

#include "GS/UniString.hpp"
#include "Ornavo/HostOperations.hpp"

namespace {

// The host's display name of a plain element type; empty when the host cannot name it.
std::string TypeName(UInt32 type)
{
    const API_ElemTypeRecord record = {type, API_PlainVariation, APINULLGuid};
    GS::UniString name;
    HostGetElementTypeName(record, &name);
    return name.ToUtf8();
}

}  // namespace

ElementWrapper::ElementWrapper(UInt32 expectedType, const API_Guid& guid)
{
    std::memset(&element, 0, sizeof element);
    element.header.guid = guid;
    // The answer is not examined: a failed read leaves type 0, which the type check refuses.
    HostGetElement(&element, 0);
    if (element.header.type != expectedType) {
        // The text is fixed as it stands, without a blank before "from".
        throw std::logic_error("Tried to create " + TypeName(expectedType) + "from : " +
                               TypeName(element.header.type));
    }
}
