// The unique ids by which the host finds the add-on's two tile library parts in the loaded libraries.
// Each is the part's main guid in braces, a hyphen, and its revision guid (all zeros) in braces, whose
// first hyphen is a blank: the form the library's part files carry. These are persistent identities of
// the shipped parts: never change them.
#pragma once

// The part that draws a tile on a wall face.
constexpr const char* WallTilePartId = "{4F6B2C8E-91D3-4A57-B0E2-7C19D5A3E864}-{00000000 0000-0000-0000-000000000000}";

// The part that draws a tile on a slab's top.
constexpr const char* SlabTilePartId = "{A2E7D915-3C48-4B6F-8D21-E5F09B7C4A36}-{00000000 0000-0000-0000-000000000000}";
