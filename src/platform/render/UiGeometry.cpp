/*
 * Works out vertices, line breaks and draw-list savings from the values passed in, keeping no
 * state between calls. FillTriangles describes a fill inside a 0..1 square and maps its points
 * through At, which makes position and texture coordinate agree; RotateAbout can turn such
 * vertices afterwards. LayoutLines splits a text into lines, whose number and measured widths are
 * what LinePosition needs to place each one. MergeScreenFills rewrites a draw list in a single
 * pass, front to back of the vector, so the order of the items is the order of drawing.
 */
#include "platform/render/UiGeometry.h"

#include <algorithm>
#include <cmath>

namespace engine {
namespace {

constexpr float kPi = 3.14159265358979f;

// Where a ray from the centre of the unit square at ANGLE (radians clockwise from straight up)
// leaves the square.
Vec2 SquareEdge(float angle) {
    // Sine in x and cosine in y make angle 0 point straight up and growing angles turn clockwise.
    const Vec2 direction{std::sin(angle), std::cos(angle)};
    // Stretches the larger component to 0.5, which lands on the outline: at 45 degrees both are
    // 0.707, reach is 0.707 and the point is the corner (1, 1). The larger one is at least 0.707,
    // so this cannot divide by zero.
    const float reach = 0.5f / std::max(std::abs(direction.x), std::abs(direction.y));
    return Vec2(0.5f, 0.5f) + direction * reach;
}

UiVertex At(const UiRect& rect, Vec2 uv) { return {rect.min + rect.Size() * uv, uv}; }

void Quad(std::vector<UiVertex>& out, const UiRect& rect, Vec2 uvMin, Vec2 uvMax) {
    const UiVertex a = At(rect, uvMin), b = At(rect, {uvMax.x, uvMin.y});
    const UiVertex c = At(rect, uvMax), d = At(rect, {uvMin.x, uvMax.y});
    // Both triangles share the diagonal a-c and run counter-clockwise with y up. The radial fan
    // below runs clockwise, so face culling would drop one of the two kinds.
    out.insert(out.end(), {a, b, c, a, c, d});
}

// Both helpers need the enum to count row by row from the upper left: value 5 gives 5 % 3 = 2
// (right) and 5 / 3 = 1 (middle).
int HorizontalIndex(TextAnchor a) { return static_cast<int>(a) % 3; }  // 0 left, 1 centre, 2 right
int VerticalIndex(TextAnchor a) { return static_cast<int>(a) / 3; }    // 0 upper, 1 middle, 2 lower

}  // namespace

std::vector<UiVertex> FillTriangles(const UiRect& rect, FillMethod method, float amount) {
    std::vector<UiVertex> out;
    const float t = std::clamp(amount, 0.0f, 1.0f);
    // An image that is not filled shows whole, whatever its fill amount says.
    if (method == FillMethod::None) {
        Quad(out, rect, {0, 0}, {1, 1});
        return out;
    }
    if (t <= 0) return out;
    switch (method) {
        // The same uv limits set size and texture range: t = 0.25 on a rect 200 wide gives a quad
        // 50 wide showing u from 0 to 0.25.
        case FillMethod::Horizontal: Quad(out, rect, {0, 0}, {t, 1}); break;
        case FillMethod::Vertical: Quad(out, rect, {0, 0}, {1, t}); break;
        case FillMethod::Radial360: {
            // A fan from the centre through the square's corners that the sweep passes, so that the
            // edge of the fill is a straight cut and the rect's outline is kept.
            const float sweep = t * 2 * kPi;
            // Half a fill sweeps pi, passing the corners at 0.25 pi and 0.75 pi: angles 0, 0.25
            // pi, 0.75 pi and pi, so three triangles. A whole one gives five.
            std::vector<float> angles{0};
            for (float corner : {0.25f, 0.75f, 1.25f, 1.75f}) {
                // Strictly less, because a sweep that ends on a corner adds that angle itself
                // below; twice would make a triangle without area.
                if (corner * kPi < sweep) angles.push_back(corner * kPi);
            }
            angles.push_back(sweep);
            const UiVertex centre = At(rect, {0.5f, 0.5f});
            for (std::size_t i = 0; i + 1 < angles.size(); ++i) {
                out.insert(out.end(), {centre, At(rect, SquareEdge(angles[i])), At(rect, SquareEdge(angles[i + 1]))});
            }
            break;
        }
        case FillMethod::None: break;
    }
    return out;
}

// Gives at least one line, even for an empty text. With a width of 4 and one unit per character,
// "a bb ccc" becomes "a bb" and "ccc".
std::vector<std::string> LayoutLines(std::string_view text, bool wordWrap, float width,
                                     const std::function<float(std::string_view)>& measure) {
    std::vector<std::string> lines;
    std::size_t start = 0;
    while (true) {
        const std::size_t end = text.find('\n', start);
        const std::string_view paragraph = text.substr(start, end == std::string_view::npos ? end : end - start);
        // A paragraph that fits is kept untouched, runs of spaces included; only a wrapped one is
        // rebuilt with single spaces.
        if (!wordWrap || measure(paragraph) <= width) {
            lines.emplace_back(paragraph);
        } else {
            std::string line;
            std::size_t at = 0;
            // After the last word at becomes size + 1, which ends the loop; at == size is still a
            // valid, empty word after a trailing space.
            while (at <= paragraph.size()) {
                std::size_t space = paragraph.find(' ', at);
                if (space == std::string_view::npos) space = paragraph.size();
                const std::string_view word = paragraph.substr(at, space - at);
                at = space + 1;
                if (word.empty()) continue;
                std::string longer = line.empty() ? std::string(word) : line + " " + std::string(word);
                if (line.empty() || measure(longer) <= width) {
                    line = std::move(longer);
                } else {
                    lines.push_back(std::move(line));
                    line = std::string(word);
                }
            }
            lines.push_back(std::move(line));
        }
        if (end == std::string_view::npos) break;
        start = end + 1;
    }
    return lines;
}

// Example: rect from y 0 to 100, two lines of 20, middle: top is (0 + 100 + 40) / 2 = 70, so the
// lines start at 50 and 30. Nothing is clipped; a block taller than the rect sticks out.
Vec2 LinePosition(const UiRect& rect, TextAnchor alignment, float lineWidth, float lineHeight, int index, int count) {
    const float blockHeight = lineHeight * float(count);
    float top = rect.max.y;
    if (VerticalIndex(alignment) == 1) top = (rect.min.y + rect.max.y + blockHeight) * 0.5f;
    if (VerticalIndex(alignment) == 2) top = rect.min.y + blockHeight;
    float left = rect.min.x;
    if (HorizontalIndex(alignment) == 1) left = (rect.min.x + rect.max.x - lineWidth) * 0.5f;
    if (HorizontalIndex(alignment) == 2) left = rect.max.x - lineWidth;
    return {left, top - lineHeight * float(index + 1)};
}

void RotateAbout(std::vector<UiVertex>& vertices, float degrees, Vec2 pivot) {
    if (degrees == 0) return;
    const float radians = glm::radians(degrees);
    const float c = std::cos(radians), s = std::sin(radians);
    for (UiVertex& v : vertices) {
        const Vec2 d = v.position - pivot;
        v.position = pivot + Vec2(d.x * c - d.y * s, d.x * s + d.y * c);
    }
}

namespace {

bool IsScreenFill(const UiDrawItem& item) {
    // The alpha test also keeps the division in MergeScreenFills away from zero. A rect may reach
    // beyond the screen, but the clip must be exactly the whole of it.
    return item.kind == UiDrawItem::Kind::Rect && item.sprite.empty() && item.rotation == 0 && item.color.a > 0 &&
           (item.fillMethod == FillMethod::None || item.fillAmount >= 1.0f) && item.clip == kReferenceRect &&
           glm::all(glm::lessThanEqual(item.rect.min, kReferenceRect.min)) &&
           glm::all(glm::greaterThanEqual(item.rect.max, kReferenceRect.max));
}

}  // namespace

bool MergeScreenFills(std::vector<UiDrawItem>& items) {
    bool covered = false;
    std::vector<UiDrawItem> kept;
    kept.reserve(items.size());
    for (UiDrawItem& item : items) {
        if (!IsScreenFill(item)) {
            kept.push_back(std::move(item));
            continue;
        }
        if (item.color.a >= 1.0f) {
            covered = true;
            kept.clear();
            kept.push_back(std::move(item));
            continue;
        }
        // Only a direct neighbour may merge: anything drawn between the two is tinted by the upper
        // fill but not by the lower.
        if (!kept.empty() && IsScreenFill(kept.back())) {
            // Over a pixel P the pair gives top*a2 + (under*a1 + P*(1-a1))*(1-a2).
            UiDrawItem& under = kept.back();
            const float a1 = under.color.a, a2 = item.color.a;
            const float alpha = 1.0f - (1.0f - a1) * (1.0f - a2);
            // Divided by alpha because the colour is stored unmultiplied. White at 0.5 over black
            // at 0.5 gives alpha 0.75 and colour 0.5 / 0.75 = 0.67.
            const auto mix = [&](float c1, float c2) { return (c2 * a2 + c1 * a1 * (1.0f - a2)) / alpha; };
            under.color = {mix(under.color.r, item.color.r), mix(under.color.g, item.color.g),
                           mix(under.color.b, item.color.b), alpha};
            continue;
        }
        kept.push_back(std::move(item));
    }
    items = std::move(kept);
    return covered;
}

}  // namespace engine
