// Draws a hand-made UI list in a 1600x720 window, so the 1280x720 reference sits between two bars,
// and saves it as a PNG for render_pixel_check: plain and sprite rects, the three fills, and texts
// in two alignments. Usage: render_ui_screenshot OUT.png TEXTUREFOLDER
#include "platform/core/World.h"
#include "platform/engine/Engine.h"
#include "platform/render/Renderer.h"
#include "platform/render/Window.h"

#include <cstdio>

using namespace engine;

namespace {

UiDrawItem Rect(Vec2 min, Vec2 max, Color color, FillMethod fill = FillMethod::None, float amount = 1) {
    UiDrawItem item;
    item.rect = {min, max};
    item.color = color;
    item.fillMethod = fill;
    item.fillAmount = amount;
    return item;
}

UiDrawItem Words(Vec2 min, Vec2 max, const char* text, TextAnchor alignment) {
    UiDrawItem item;
    item.kind = UiDrawItem::Kind::Text;
    item.rect = {min, max};
    item.text = text;
    item.fontSize = 80;
    item.alignment = alignment;
    return item;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 3) {
        std::fprintf(stderr, "usage: render_ui_screenshot OUT.png TEXTUREFOLDER\n");
        return 2;
    }
    std::string error;
    auto window = Window::Open({"ui", 1600, 720, false}, error);
    if (!window) {
        std::fprintf(stderr, "render_ui_screenshot: %s\n", error.c_str());
        return 2;
    }
    // Nothing in the world: the UI over the empty sky, drawn by hand rather than by a frame.
    Engine engine({.input = false, .clicks = false, .physics = false, .audio = false, .window = window.get(),
                   .textures = argv[2]});
    Renderer* renderer = engine.GetRenderer();
    if (!renderer) {
        std::fprintf(stderr, "render_ui_screenshot: %s\n", engine.Error().c_str());
        return 2;
    }
    UiDrawItem sprite = Rect({100, 100}, {300, 300}, {1, 1, 1, 1});
    sprite.sprite = "sign.png";
    const std::vector<UiDrawItem> items{
        Rect({0, 0}, {1280, 720}, {0.2f, 0.25f, 0.3f, 1}),
        Rect({100, 500}, {500, 600}, {0.1f, 0.8f, 0.2f, 1}, FillMethod::Horizontal, 0.5f),
        Rect({600, 400}, {800, 600}, {0.95f, 0.85f, 0.1f, 1}, FillMethod::Radial360, 0.25f),
        Rect({900, 400}, {1000, 600}, {0.9f, 0.1f, 0.1f, 1}, FillMethod::Vertical, 0.3f),
        // Half see-through: blended over the background, not replacing it.
        Rect({1050, 400}, {1250, 600}, {1, 1, 1, 0.5f}),
        sprite,
        // A full block glyph, so that its pixels can be told from the background.
        Words({600, 100}, {1000, 300}, "\xe2\x96\x88\xe2\x96\x88", TextAnchor::MiddleCenter),
        Words({1050, 100}, {1250, 300}, "\xe2\x96\x88", TextAnchor::LowerRight),
    };
    World& world = engine.GetWorld();
    for (int frame = 0; frame < 3; ++frame) {
        renderer->DrawScene(world);
        renderer->DrawUi(items);
        if (frame == 2 && !window->SaveScreenshot(argv[1], error)) {
            std::fprintf(stderr, "render_ui_screenshot: %s\n", error.c_str());
            return 1;
        }
        window->Present();
    }
    return 0;
}
