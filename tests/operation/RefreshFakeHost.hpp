// RefreshFakeHost: an in-memory host for the tile refresh and the element event handler, answering
// from plain tables (element records, links with flags, wall relations with their outlines, object
// parameter lists, slab polygons, the earlier state of the notified element) and writing every request
// into a journal of readable lines ("GetLinks W", "Unlink W T1", ...), elements named by the names
// a test gave them. It serves no 3D model, so a wall's face gives no polygon here.
//
// Install() sets the entries of a ScopedHostTable and makes this object the host context; the
// context-free disposes reach it through a process-wide pointer while it lives. One at a time.
#pragma once

#include <map>
#include <optional>
#include <string>
#include <vector>

#include "ACAPI/Coord.hpp"
#include "ACAPI/ElementRecord.hpp"
#include "ACAPI/Guid.hpp"
#include "GS/Handle.hpp"
#include "GS/Types.hpp"
#include "support/FakeHostParts.hpp"
#include "support/ScopedHostTable.hpp"

namespace refreshtest {

using Link = fakehost::Link;

// A wall's relation: its connection lists and its outline (coordinates 1..n, contour ends 1..k; an
// empty outline gives null outline handles).
struct Relation : fakehost::ConnectionLists {
    std::vector<API_Coord> outline;
    std::vector<Int32> outlineEnds;
};

// One numeric parameter of an object's list.
struct Param {
    std::string name;
    double number;
};

// A slab's polygon in the host's form: coordinates 1..n (closing repeats included), contour ends 1..k.
struct Polygon {
    std::vector<API_Coord> coords;
    std::vector<Int32> ends;
};

// A change request as the fake saw it, with the parameter values of the list passed along.
struct Change {
    API_ElementRecord record;
    API_ElementRecord mask;
    std::map<std::string, double> params;
};

class RefreshFakeHost {
public:
    RefreshFakeHost();
    ~RefreshFakeHost();
    RefreshFakeHost(const RefreshFakeHost&) = delete;
    RefreshFakeHost& operator=(const RefreshFakeHost&) = delete;

    // ---- The model --------------------------------------------------------------------------------
    // A straight vertical wall (0.3 thick, centred, 3 high) and its relation entry, without outline.
    API_Guid AddWall(const std::string& name, API_Coord begin, API_Coord end);
    API_Guid AddSlab(const std::string& name, double level, const Polygon& polygon);
    API_Guid AddObject(const std::string& name, const std::vector<Param>& params);
    // An element of type 72 owned by owner.
    API_Guid AddOwned(const std::string& name, const API_Guid& owner);
    API_Guid AddElement(const std::string& name, UInt32 type);
    void Link(const API_Guid& from, const API_Guid& to, UInt32 flag) { links.push_back({from, to, flag}); }
    bool HasLink(const API_Guid& from, const API_Guid& to) const;

    std::map<API_Guid, API_ElementRecord> elements;
    std::vector<refreshtest::Link> links;  // in creation order
    std::map<API_Guid, Relation> relations;
    std::map<API_Guid, std::vector<Param>> params;
    std::map<API_Guid, Polygon> polygons;
    std::optional<API_ElementRecord> earlier;  // what HostGetElementBeforeChange answers; none: it fails
    std::vector<API_Guid> unreadable;          // HostGetElement fails for these

    // ---- Faults -----------------------------------------------------------------------------------
    bool throwFromGetLinks = false;

    // ---- What the add-on asked ------------------------------------------------------------------------
    std::vector<std::string> journal;
    std::vector<Change> changes;
    // Journal lines that start with prefix, in order.
    std::vector<std::string> Lines(const std::string& prefix) const;

    std::string NameOf(const API_Guid& guid) const;
    void Install(ScopedHostTable& table);

    // Parameter list handles as the host makes them; released with the fake's dispose.
    static GSHandle MakeParams(const std::vector<Param>& params);
    static std::map<std::string, double> ReadParams(GSHandle params);

private:
    API_Guid NewGuid(const std::string& name);

    std::map<API_Guid, std::string> names_;
    UInt32 next_ = 1;
};

}  // namespace refreshtest
