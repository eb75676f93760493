// Makes the closed 3D bodies of the model's elements from their model values: walls (trimmed by
// their joints, cut by their openings, slanted or curved), slabs, roofs and columns. Every
// coordinate is a model coordinate with z absolute (the story's level included).
#pragma once

#include <vector>

#include "model/Body.hpp"
#include "model/Elements.hpp"
#include "model/WallJoints.hpp"

namespace host {

// Where an opening cuts its wall, along the reference line (m from the wall's begin) and in height
// (absolute z). A cut that reaches the wall's bottom is a notch.
struct OpeningCut {
    double from = 0.0;
    double to = 0.0;
    double bottom = 0.0;
    double top = 0.0;
    bool notch = false;
};

// The cuts of a straight wall's openings (given in creation order): each kept at least 1 mm inside
// both faces' ends and below the top. An opening that no longer fits (after a change of its wall) is
// narrowed to what fits, and left out when nothing fits or when it comes closer than 1 mm to an
// earlier opening of the wall.
std::vector<OpeningCut> PlaceOpenings(const Wall& wall, const WallRelation& relation, double storyLevel,
                                      const std::vector<const Opening*>& openings);

// The wall's body: a prism between its two end cuts (a skewed one for slanted faces, a faceted arc
// for a curved wall), with a hole through both faces and reveals for every window and a notch for
// every opening at the bottom. Openings of a curved wall are not cut (the project refuses them).
Body MakeWallBody(const Wall& wall, const WallRelation& relation, double storyLevel,
                  const std::vector<const Opening*>& openings);

Body MakeSlabBody(const Slab& slab, double storyLevel);
Body MakeRoofBody(const Roof& roof, double storyLevel);
Body MakeColumnBody(const Column& column, double storyLevel);

// Empty when valid, otherwise what is wrong.
std::string ValidateSlab(const Slab& slab);
std::string ValidateRoof(const Roof& roof);
std::string ValidateColumn(const Column& column);

}  // namespace host
