#pragma once
// The plain geometry behind UI drawing, kept apart from OpenGL and SDL so that it is tested
// headless: which triangles a filled image covers, and where the lines of a text go.
//
// Rules it keeps (all in reference pixels, origin bottom-left, y up):
//  - an image without a fill method shows whole; fills show AMOUNT (clamped to 0..1) of the rect: horizontal from the left edge, vertical from
//    the bottom edge, radial-360 clockwise from the top centre, as a fan round the rect's centre;
//    texture coordinates run 0..1 over the whole rect, so a filled sprite is cut, not squeezed;
//  - text breaks at every '\n'; with word wrap, also between words so that no line is wider than
//    the rect (a word wider than the rect keeps a line of its own); spaces at a wrap are dropped;
//  - lines are one line height apart; the block of lines sits at the top, middle or bottom of the
//    rect and each line at its left, centre or right, by the nine alignments;
//  - a plain fill over the whole screen costs a fill of every pixel: an opaque one hides all that
//    is drawn before it, so that is dropped, and translucent ones stacked straight on each other
//    are drawn as one of the colour they add up to.
#include "platform/core/Math.h"
#include "platform/ui/UiDraw.h"

#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

struct UiVertex {
    Vec2 position;
    Vec2 uv;
};

// Triangles, three vertices each; none for an empty fill.
std::vector<UiVertex> FillTriangles(const UiRect& rect, FillMethod method, float amount);

// Turns VERTICES by DEGREES counter-clockwise about PIVOT (the steering wheel turning).
void RotateAbout(std::vector<UiVertex>& vertices, float degrees, Vec2 pivot);

// Drops what full-screen opaque fills hide and merges stacked translucent ones, in place; true
// when an opaque fill covers the whole screen, so nothing under the UI need be drawn.
bool MergeScreenFills(std::vector<UiDrawItem>& items);

// MEASURE gives the width of a run of text in the same units as WIDTH.
std::vector<std::string> LayoutLines(std::string_view text, bool wordWrap, float width,
                                     const std::function<float(std::string_view)>& measure);

// The bottom-left corner of line INDEX (of COUNT, each LINEHEIGHT tall) that is LINEWIDTH wide.
Vec2 LinePosition(const UiRect& rect, TextAnchor alignment, float lineWidth, float lineHeight, int index, int count);

}  // namespace engine
