/*
 * Turns a project and its tile shapes into one SVG text by stacking panels down the page.
 * WriteProjectSvg keeps a running y position: it draws plans story by story, then an elevation for
 * each distinct face key, and both draw functions return the height they used so that the next
 * panel starts below. A panel first gathers its geometry into a Box, then fixes a Mapping from
 * metres to pixels, and only then emits markup, because no pixel position is known until the box
 * is complete. The markup collects in one Document, whose Finish adds the page size, styles and
 * clip paths at the end.
 */
#include "svg/ProjectSvg.hpp"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <limits>
#include <sstream>

#include "model/HostPolygon.hpp"
#include "model/WallGeometry.hpp"

namespace host::svg {

namespace {

constexpr double kMargin = 24.0;  // px around every panel
// px kept free above the frame for the panel's title, whose baseline is 15 px below the panel's
// top.
constexpr double kTitleHeight = 22.0;

// Bounding box that starts inverted (minimum at +infinity, maximum at -infinity), so the first
// added point sets all four sides and no separate "has points" flag is needed.
struct Box {
    double minX = std::numeric_limits<double>::infinity();
    double minY = std::numeric_limits<double>::infinity();
    double maxX = -std::numeric_limits<double>::infinity();
    double maxY = -std::numeric_limits<double>::infinity();
    void Add(Vec2 p)
    {
        minX = std::min(minX, p.x);
        minY = std::min(minY, p.y);
        maxX = std::max(maxX, p.x);
        maxY = std::max(maxY, p.y);
    }
    // A single point gives minX == maxX and so is not empty; its width and height are merely 0.
    bool Empty() const { return !(minX <= maxX && minY <= maxY); }
    double Width() const { return Empty() ? 0.0 : maxX - minX; }
    double Height() const { return Empty() ? 0.0 : maxY - minY; }
};

// Two decimals for SVG attributes. Values that would round to zero are replaced by 0.0 first, so
// -0.004 prints as "0.00" and not "-0.00".
std::string Num(double v)
{
    char buffer[32];
    std::snprintf(buffer, sizeof buffer, "%.2f", std::fabs(v) < 0.005 ? 0.0 : v);
    return buffer;
}

// Model metres to pixels of one panel: x right, y flipped, offset into the panel's place.
struct Mapping {
    Box box;
    double scale = 60.0;
    double left = 0.0;
    double top = 0.0;
    double X(double x) const { return left + (x - box.minX) * scale; }
    // Measured down from maxY, so the highest model point lands on the panel's top edge. With maxY
    // 3.5, scale 60 and top 22, y = 3 becomes 22 + 0.5 * 60 = 52.
    double Y(double y) const { return top + (box.maxY - y) * scale; }
    std::string P(Vec2 p) const { return Num(X(p.x)) + "," + Num(Y(p.y)); }
    double Width() const { return box.Width() * scale; }
    double Height() const { return box.Height() * scale; }
};

// Takes the box by value because it pads its own copy. An empty box becomes a point at the origin
// and, with 0.5 m of padding, a 1 m square panel.
Mapping MakeMapping(Box box, const SvgOptions& options, double left, double top)
{
    if (box.Empty())
        box.Add({0.0, 0.0});
    // Pad a degenerate extent so that a lone point or line still gets a visible panel.
    const double pad = std::max({0.5, 0.05 * box.Width(), 0.05 * box.Height()});
    // The padding was computed once from the original extent; all four sides get the same amount.
    box.minX -= pad;
    box.minY -= pad;
    box.maxX += pad;
    box.maxY += pad;
    Mapping m;
    m.box = box;
    // One scale serves both directions, so shapes keep their proportions. The limit applies to the
    // padded width and not to the height: a 30 m plan is padded by 1.5 m to 33 m, which at 60 px
    // per metre is 1980 px, so with a limit of 1600 the scale drops to about 48.5.
    m.scale = options.pixelsPerMetre;
    if (box.Width() * m.scale > options.maxPanelWidth)
        m.scale = options.maxPanelWidth / box.Width();
    m.left = left;
    m.top = top;
    return m;
}

// Puts all rings into one path as closed subpaths. Under the even-odd fill rule a ring inside
// another then becomes a hole, whatever direction either one runs in.
std::string RingsPath(const Mapping& m, const std::vector<std::vector<Vec2>>& rings)
{
    std::string d;
    for (const auto& ring : rings) {
        // An empty ring has no first point to move to.
        if (ring.empty())
            continue;
        d += "M" + m.P(ring[0]);
        for (std::size_t i = 1; i < ring.size(); ++i)
            d += " L" + m.P(ring[i]);
        d += " Z ";
    }
    return d;
}

// Gathers body markup and definitions in separate streams, so a clip path can be defined in the
// middle of drawing a panel and still end up in the defs block ahead of the body.
class Document {
public:
    // Line and Defs write markup as it is; text from outside has to go through Text or XmlEscape
    // first.
    void Line(const std::string& s) { body_ << s << '\n'; }
    void Defs(const std::string& s) { defs_ << s << '\n'; }
    void Text(double x, double y, const std::string& text, const char* cls)
    {
        Line("<text class=\"" + std::string(cls) + "\" x=\"" + Num(x) + "\" y=\"" + Num(y) + "\">" + XmlEscape(text) +
             "</text>");
    }
    // The class names in the style block must match those the draw functions write. A shape whose
    // class has no rule here falls back to SVG's default black fill.
    std::string Finish(double width, double height, const std::string& title) const
    {
        std::ostringstream out;
        out << "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
            << "<svg xmlns=\"http://www.w3.org/2000/svg\" version=\"1.1\" width=\"" << Num(width) << "\" height=\""
            << Num(height) << "\" viewBox=\"0 0 " << Num(width) << " " << Num(height) << "\">\n"
            << "<title>" << XmlEscape(title) << "</title>\n"
            << "<style>\n"
            << "text { font-family: sans-serif; fill: #222; }\n"
            << ".title { font-size: 15px; font-weight: bold; }\n"
            << ".label { font-size: 11px; }\n"
            << ".note { font-size: 11px; fill: #a00; }\n"
            << ".slab { fill: #d9d9d9; stroke: #777; stroke-width: 1; fill-rule: evenodd; }\n"
            << ".wall { fill: #8c8c8c; stroke: #333; stroke-width: 1; fill-rule: evenodd; }\n"
            << ".opening { fill: #ffffff; stroke: #1f5fa8; stroke-width: 1; }\n"
            << ".roof { fill: none; stroke: #8a4b2a; stroke-width: 1; stroke-dasharray: 6 3; }\n"
            << ".column { fill: #555; stroke: #222; stroke-width: 1; }\n"
            << ".object { fill: #7bb37b; stroke: #2d6a2d; stroke-width: 1; }\n"
            << ".tilemark { fill: #e07b00; stroke: #7a3f00; stroke-width: 1; }\n"
            << ".tiledir { stroke: #e07b00; stroke-width: 2; }\n"
            << ".tile { fill: #f3e1c2; fill-rule: evenodd; stroke: none; }\n"
            << ".grid { stroke: #b08850; stroke-width: 0.7; }\n"
            << ".outline { fill: none; stroke: #5a3a10; stroke-width: 1.5; fill-rule: evenodd; }\n"
            << ".frame { fill: none; stroke: #ccc; stroke-width: 1; }\n"
            << "</style>\n";
        if (!defs_.str().empty())
            out << "<defs>\n" << defs_.str() << "</defs>\n";
        out << body_.str() << "</svg>\n";
        return out.str();
    }

private:
    std::ostringstream defs_;
    std::ostringstream body_;
};

// For straight walls only, since it relies on StraightFrame; the caller filters out curved ones.
// The opening's position is its middle along the wall: position 2.0 and width 1.0 span 1.5 to 2.5.
std::vector<Vec2> OpeningOutline(const Wall& wall, const Opening& opening)
{
    const WallFrame f = StraightFrame(wall);
    // Taking the larger and the smaller offset makes the corner order independent of which face
    // lies on which side.
    const double left = std::max(Face1Offset(wall), Face0Offset(wall));
    const double right = std::min(Face1Offset(wall), Face0Offset(wall));
    const double s0 = opening.position - opening.width / 2.0, s1 = opening.position + opening.width / 2.0;
    return {f.At(s0, left), f.At(s1, left), f.At(s1, right), f.At(s0, right)};
}

// The corners are rotated about the column's centre before being moved to its position; the other
// order would swing the column around the model origin.
std::vector<Vec2> ColumnOutline(const Column& c)
{
    std::vector<Vec2> ring;
    const double hx = c.width / 2.0, hy = c.depth / 2.0;
    for (Vec2 corner : {Vec2{-hx, -hy}, Vec2{hx, -hy}, Vec2{hx, hy}, Vec2{-hx, hy}})
        ring.push_back(c.position + Rotated(corner, c.angle));
    return ring;
}

// An empty result means no label, and DrawPlan then writes nothing for that element.
std::string LabelOf(const SvgOptions& options, const GS::Guid& guid)
{
    const auto it = options.labels.find(guid);
    return it == options.labels.end() ? std::string() : it->second;
}

// The plan of one story; returns its height in px.
double DrawPlan(Document& doc, const Project& project, Int16 story, const std::vector<const TileShape*>& tiles,
                const SvgOptions& options, double top, double* width)
{
    // First pass: picks the story's elements and grows the box by their extents, so the later
    // passes only need to go through onStory.
    Box box;
    std::vector<GS::Guid> onStory;
    for (const GS::Guid& g : project.Elements()) {
        const Element* e = project.Find(g);
        // An opening is placed on the story of its owner wall, so the two are drawn in the same
        // plan. If the owner is not found, the opening's own story value stands.
        Int16 s = StoryOf(e->data);
        if (const Opening* o = e->As<Opening>())
            if (const Wall* w = project.Get<Wall>(o->owner))
                s = w->story;
        if (s != story)
            continue;
        onStory.push_back(g);
        if (const Wall* w = e->As<Wall>()) {
            if (auto rel = project.GetWallRelation(g))
                for (const auto& ring : FacetHostPolygon(rel->outline))
                    for (Vec2 p : ring)
                        box.Add(p);
            // The axis ends count even without a joint outline, so such a wall still has room in
            // the panel for its label.
            box.Add(w->begin);
            box.Add(w->end);
        } else if (const Slab* sl = e->As<Slab>()) {
            for (const auto& ring : FacetHostPolygon(sl->polygon))
                for (Vec2 p : ring)
                    box.Add(p);
        } else if (const Roof* r = e->As<Roof>()) {
            for (Vec2 p : r->outline)
                box.Add(p);
        } else if (const Column* c = e->As<Column>()) {
            for (Vec2 p : ColumnOutline(*c))
                box.Add(p);
        } else if (const ObjectElement* ob = e->As<ObjectElement>()) {
            box.Add(ob->position);
        }
    }
    // The box has to be final here: every coordinate below goes through this mapping.
    const Mapping m = MakeMapping(box, options, kMargin, top + kTitleHeight);
    *width = m.Width() + 2 * kMargin;
    doc.Text(kMargin, top + 15.0, "Plan, story " + std::to_string(story), "title");
    doc.Line("<g class=\"plan\" id=\"plan-story-" + std::to_string(story) + "\">");
    doc.Line("<rect class=\"frame\" x=\"" + Num(m.left) + "\" y=\"" + Num(m.top) + "\" width=\"" + Num(m.Width()) +
             "\" height=\"" + Num(m.Height()) + "\"/>");
    // Slabs under walls, walls under openings, marks on top.
    for (const GS::Guid& g : onStory)
        if (const Slab* s = project.Get<Slab>(g))
            doc.Line("<path class=\"slab\" d=\"" + RingsPath(m, FacetHostPolygon(s->polygon)) + "\"/>");
    for (const GS::Guid& g : onStory)
        if (const Roof* r = project.Get<Roof>(g))
            doc.Line("<path class=\"roof\" d=\"" + RingsPath(m, {r->outline}) + "\"/>");
    // A wall without a relation gets no shape, though it can still be labelled below.
    for (const GS::Guid& g : onStory)
        if (project.Get<Wall>(g))
            if (auto rel = project.GetWallRelation(g))
                doc.Line("<path class=\"wall\" d=\"" + RingsPath(m, FacetHostPolygon(rel->outline)) + "\"/>");
    for (const GS::Guid& g : onStory)
        if (const Opening* o = project.Get<Opening>(g))
            if (const Wall* w = project.Get<Wall>(o->owner))
                if (!IsCurved(*w))
                    doc.Line("<path class=\"opening\" d=\"" + RingsPath(m, {OpeningOutline(*w, *o)}) + "\"/>");
    for (const GS::Guid& g : onStory)
        if (const Column* c = project.Get<Column>(g))
            doc.Line("<path class=\"column\" d=\"" + RingsPath(m, {ColumnOutline(*c)}) + "\"/>");
    // Tiles are objects too; their guids are collected so that the next loop leaves out the plain
    // square and they show only the tile mark.
    std::vector<GS::Guid> tileGuids;
    for (const TileShape* t : tiles)
        tileGuids.push_back(t->guid);
    for (const GS::Guid& g : onStory)
        if (const ObjectElement* ob = project.Get<ObjectElement>(g))
            if (std::find(tileGuids.begin(), tileGuids.end(), g) == tileGuids.end())
                doc.Line("<rect class=\"object\" x=\"" + Num(m.X(ob->position.x) - 4) + "\" y=\"" +
                         Num(m.Y(ob->position.y) - 4) + "\" width=\"8\" height=\"8\"/>");
    for (const TileShape* t : tiles) {
        // 12 px converted back to metres, so the direction line keeps its length on paper at any
        // scale. At 60 px per metre it is 0.2 m in the model.
        const Vec2 tip = t->position + 12.0 / m.scale * Rotated({1.0, 0.0}, t->angle);
        doc.Line("<line class=\"tiledir\" x1=\"" + Num(m.X(t->position.x)) + "\" y1=\"" + Num(m.Y(t->position.y)) +
                 "\" x2=\"" + Num(m.X(tip.x)) + "\" y2=\"" + Num(m.Y(tip.y)) + "\"/>");
        // Drawn after the line so that the dot covers the line's start.
        doc.Line("<circle class=\"tilemark\" cx=\"" + Num(m.X(t->position.x)) + "\" cy=\"" + Num(m.Y(t->position.y)) +
                 "\" r=\"3.5\"/>");
    }
    // Labels come last so that no shape of this plan covers them.
    for (const GS::Guid& g : onStory) {
        const std::string label = LabelOf(options, g);
        if (label.empty())
            continue;
        Vec2 at;
        const Element* e = project.Find(g);
        if (const Wall* w = e->As<Wall>())
            at = w->begin + 0.25 * (w->end - w->begin);  // off the middle, where openings often are
        else if (const Slab* s = e->As<Slab>())
            at = s->polygon.coords.size() > 1 ? s->polygon.coords[1] : Vec2{};
        else if (const Roof* r = e->As<Roof>())
            at = r->outline.empty() ? Vec2{} : r->outline[0];
        else if (const Column* c = e->As<Column>())
            at = c->position;
        else if (const ObjectElement* ob = e->As<ObjectElement>())
            at = ob->position;
        else if (const Opening* o = e->As<Opening>()) {
            // Without a straight owner wall there is no frame to place the label in, so the
            // opening stays unlabelled, just as it stays undrawn above.
            const Wall* w = project.Get<Wall>(o->owner);
            if (!w || IsCurved(*w))
                continue;
            at = StraightFrame(*w).At(o->position, 0.0);
        }
        doc.Text(m.X(at.x) + 4, m.Y(at.y) - 4, label, "label");
    }
    doc.Line("</g>");
    // Title, panel and bottom margin; the caller adds this to its running y.
    return kTitleHeight + m.Height() + kMargin;
}

// The elevation of one face; returns its height in px.
double DrawFace(Document& doc, const std::vector<const TileShape*>& tiles, const SvgOptions& options, double top,
                int* clipCounter, double* width)
{
    // One box over all tiles of the face: they share a frame, so their relative positions survive
    // in the elevation.
    Box box;
    for (const TileShape* t : tiles)
        for (const auto& ring : t->rings)
            for (Vec2 p : ring)
                box.Add(p);
    const Mapping m = MakeMapping(box, options, kMargin, top + kTitleHeight);
    *width = m.Width() + 2 * kMargin;
    // Needs at least one tile. The caller builds each group from a face key found in the tiles, so
    // a group is not empty.
    doc.Text(kMargin, top + 15.0, tiles.front()->faceLabel, "title");
    doc.Line("<g class=\"elevation\">");
    doc.Line("<rect class=\"frame\" x=\"" + Num(m.left) + "\" y=\"" + Num(m.top) + "\" width=\"" + Num(m.Width()) +
             "\" height=\"" + Num(m.Height()) + "\"/>");
    std::string notes;
    for (const TileShape* t : tiles) {
        // Recorded before the test for rings, so a tile that cannot be drawn still has its problem
        // shown.
        if (!t->problem.empty())
            notes += (notes.empty() ? "" : "; ") + std::string("kt_coords: ") + t->problem;
        if (t->rings.empty())
            continue;
        const std::string d = RingsPath(m, t->rings);
        // Ids must be unique in the whole document, hence a counter owned by the caller and
        // carried from face to face.
        const std::string clip = "tile-clip-" + std::to_string(++*clipCounter);
        // The clip path needs its own even-odd rule; the fill rule of the visible path does not
        // apply to it, and grid lines could run across the holes.
        doc.Defs("<clipPath id=\"" + clip + "\"><path d=\"" + d + "\" clip-rule=\"evenodd\"/></clipPath>");
        doc.Line("<path class=\"tile\" d=\"" + d + "\"/>");
        // The grid of tiles starts at the frame's origin and covers the outline's box.
        Box own;
        // This tile's own extent, in metres; the grid covers only that and not the whole panel.
        for (const auto& ring : t->rings)
            for (Vec2 p : ring)
                own.Add(p);
        // Guards the divisions below against zero, negative, infinite or NaN sizes.
        const bool sized = t->a > 0.0 && t->b > 0.0 && std::isfinite(t->a) && std::isfinite(t->b);
        // Counts the grid cells needed, from the multiple of A at or before the left edge to the
        // one at or after the right. With a = 0.3 and an outline from 0.1 to 1.05 that is 4 - 0 =
        // 4.
        const double columns = sized ? std::ceil(own.maxX / t->a) - std::floor(own.minX / t->a) : 0.0;
        const double rows = sized ? std::ceil(own.maxY / t->b) - std::floor(own.minY / t->b) : 0.0;
        // Has to be decided before the loops, which append text for every line.
        if (!sized || columns > options.maxGridLines || rows > options.maxGridLines) {
            notes += (notes.empty() ? "" : "; ") + std::string("tile grid too fine to draw");
        } else {
            std::string grid;
            // Lines sit at whole multiples of A from the frame's origin and not from the outline's
            // edge, so neighbouring tiles of equal size line up. In the example above k runs from
            // 0 to 4; the line at 1.2 m lies outside and is clipped away.
            for (double k = std::floor(own.minX / t->a); k <= std::ceil(own.maxX / t->a); k += 1.0) {
                const double x = m.X(k * t->a);
                grid += "M" + Num(x) + "," + Num(m.Y(own.maxY)) + " V" + Num(m.Y(own.minY)) + " ";
            }
            for (double k = std::floor(own.minY / t->b); k <= std::ceil(own.maxY / t->b); k += 1.0) {
                const double y = m.Y(k * t->b);
                grid += "M" + Num(m.X(own.minX)) + "," + Num(y) + " H" + Num(m.X(own.maxX)) + " ";
            }
            doc.Line("<path class=\"grid\" clip-path=\"url(#" + clip + ")\" d=\"" + grid + "\"/>");
        }
        // Drawn over the grid, and also when the grid was left out.
        doc.Line("<path class=\"outline\" d=\"" + d + "\"/>");
    }
    double height = kTitleHeight + m.Height() + kMargin;
    // The notes go into the bottom margin, 6 px above its end. The height grows only after they
    // are placed, which leaves extra space before the next panel.
    if (!notes.empty()) {
        doc.Text(kMargin, top + height - 6.0, notes, "note");
        height += 8.0;
    }
    doc.Line("</g>");
    return height;
}

}  // namespace

// Each input character is replaced once, so the ampersands of the inserted entities are not
// escaped again. Bytes of multi-byte UTF-8 characters pass through unchanged; the unsigned cast
// keeps them from counting as negative and being taken for control characters.
std::string XmlEscape(const std::string& text)
{
    std::string out;
    out.reserve(text.size());
    for (char c : text) {
        switch (c) {
        case '&': out += "&amp;"; break;
        case '<': out += "&lt;"; break;
        case '>': out += "&gt;"; break;
        case '"': out += "&quot;"; break;
        case '\'': out += "&apos;"; break;
        default:
            // Control characters are not allowed in XML 1.0 text.
            if (static_cast<unsigned char>(c) < 0x20 && c != '\n' && c != '\t')
                out += ' ';
            else
                out += c;
        }
    }
    return out;
}

std::string WriteProjectSvg(const Project& project, const std::vector<TileShape>& tiles, const SvgOptions& options)
{
    Document doc;
    // top is the y where the next panel starts; width grows to the widest panel.
    double top = 0.0, width = 0.0;
    if (!options.title.empty()) {
        doc.Text(kMargin, 20.0, options.title, "title");
        top = 30.0;
    }
    bool drewPlan = false;
    for (const Story& story : project.Stories()) {
        // Pointers into the caller's vector, used only during this call.
        std::vector<const TileShape*> onStory;
        for (const TileShape& t : tiles)
            if (t.story == story.index)
                onStory.push_back(&t);
        bool any = !onStory.empty();
        for (const GS::Guid& g : project.Elements())
            any = any || StoryOf(project.Find(g)->data) == story.index;
        // An empty project still shows its ground floor.
        const bool last = &story == &project.Stories().back();
        // A story with nothing on it is skipped, unless it is the last in the list and no plan has
        // been drawn yet. Three empty stories thus give one plan, that of the last.
        if (!any && !(last && !drewPlan))
            continue;
        double w = 0.0;
        top += DrawPlan(doc, project, story.index, onStory, options, top, &w);
        width = std::max(width, w);
        drewPlan = true;
    }
    // Distinct face keys in order of first appearance, which a sorted set would lose: B, A, B
    // gives B, then A.
    std::vector<std::string> faces;
    for (const TileShape& t : tiles)
        if (std::find(faces.begin(), faces.end(), t.face) == faces.end())
            faces.push_back(t.face);
    int clips = 0;
    for (const std::string& face : faces) {
        std::vector<const TileShape*> group;
        for (const TileShape& t : tiles)
            if (t.face == face)
                group.push_back(&t);
        double w = 0.0;
        top += DrawFace(doc, group, options, top, &clips, &w);
        width = std::max(width, w);
    }
    // Titles are not measured; about 9 px a character at their size keeps the longest one inside.
    std::size_t longest = options.title.size();
    for (const TileShape& t : tiles)
        longest = std::max(longest, t.faceLabel.size());
    // A longest title of 30 bytes asks for 48 + 270 = 318 px. The length is in bytes, so accented
    // text only gets more room. The 200 px here and the 60 px height below are the page's minimum
    // size.
    width = std::max({width, 200.0, 2 * kMargin + 9.0 * static_cast<double>(longest)});
    return doc.Finish(width, std::max(top, 60.0), options.title.empty() ? "Project" : options.title);
}

}  // namespace host::svg
