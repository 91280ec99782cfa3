#include "platform/render/ShadowMap.h"

#include <gtest/gtest.h>

#include <cmath>

namespace engine {
namespace {

// Where POINT lands in the box's clip space (-1..1 inside on every axis).
Vec3 InBox(const ShadowFit& fit, const Vec3& point) {
    const Vec4 clip = fit.lightViewProjection * Vec4(point, 1.0f);
    return Vec3(clip) / clip.w;
}

bool Inside(const Vec3& p) { return std::abs(p.x) <= 1 && std::abs(p.y) <= 1 && p.z >= -1 && p.z <= 1; }

const Vec3 kSun = glm::normalize(Vec3(0.4f, -0.77f, 0.5f));

TEST(ShadowMap, TheBoxHoldsTheGroundRoundTheEyeAndTheCastersAboveIt) {
    struct Case {
        Vec3 eye, light;
    };
    const Case cases[] = {{{0, 3, -26}, kSun},
                          {{312.5f, 40, -1870.25f}, kSun},
                          {{5, 2, 5}, {0, -1, 0}},  // straight down: no up vector to borrow from the light
                          {{5, 2, 5}, glm::normalize(Vec3(1, -0.05f, 0))}};  // a low evening sun
    for (const Case& c : cases) {
        const ShadowFit fit = FitShadow(c.eye, c.light, 50, 1024);
        EXPECT_FLOAT_EQ(fit.texelMetres, 100.0f / 1024.0f);
        for (const Vec3 offset : {Vec3(0), Vec3(40, -3, 0), Vec3(-30, -3, 30), Vec3(0, -3, -40), Vec3(0, 30, 0)}) {
            const Vec3 p = InBox(fit, c.eye + offset);
            EXPECT_TRUE(Inside(p)) << "eye " << c.eye.x << "," << c.eye.z << " offset " << offset.x << ","
                                   << offset.y << "," << offset.z << " lands at " << p.x << "," << p.y << "," << p.z;
        }
        // A rooftop 70 m up towards the sun, off the square, still casts into it.
        EXPECT_GE(InBox(fit, c.eye - c.light * 70.0f).z, -1.0f);
    }
}

TEST(ShadowMap, TheBoxStaysPutWhileTheEyeMovesWithinAStepAndMovesByWholeTexels) {
    const Vec3 eye(10.3f, 2.0f, -4.7f);
    const ShadowFit fit = FitShadow(eye, kSun, 50, 1024);
    EXPECT_GT(fit.stepMetres, fit.texelMetres);
    // The eye lies within half a step of the snapped centre on each axis of the light's plane.
    EXPECT_LT(glm::length(fit.centre - eye), fit.stepMetres);
    int moved = 0;
    ShadowFit last = fit;
    for (int i = 1; i <= 600; ++i) {
        const ShadowFit next = FitShadow(eye + Vec3(0.05f * float(i), 0, 0), kSun, 50, 1024);
        if (SameShadowBox(next, last)) continue;
        ++moved;
        // A point on the ground keeps its place on the map's texel grid: the box moved by whole texels.
        const Vec3 ground(3, 0, 7);
        const Vec2 before = Vec2(InBox(last, ground)) * 512.0f, after = Vec2(InBox(next, ground)) * 512.0f;
        const Vec2 shift = after - before;
        EXPECT_NEAR(shift.x, std::round(shift.x), 0.05f);
        EXPECT_NEAR(shift.y, std::round(shift.y), 0.05f);
        last = next;
    }
    // Thirty metres in steps of five centimetres: the box moves a few times, not at every step.
    EXPECT_GE(moved, 1);
    EXPECT_LE(moved, 3 * (int(std::ceil(30.0f / fit.stepMetres)) + 1));
    EXPECT_TRUE(SameShadowBox(FitShadow(eye, kSun, 50, 1024), fit));
    EXPECT_FALSE(SameShadowBox(FitShadow(eye, kSun, 70, 1024), fit));
    EXPECT_FALSE(SameShadowBox(FitShadow(eye, glm::normalize(kSun + Vec3(0.01f, 0, 0)), 50, 1024), fit));
}

// A moving map gets back from the still one only the texels its casters may have written: every
// corner of a caster's box must fall inside its square, or a shadow would stay behind where the
// caster was.
TEST(ShadowMap, ACastersTexelsHoldEveryCornerOfItsBoxAndStayOnTheMap) {
    struct Case {
        const char* name;
        Vec3 low, high;
        bool onMap;
    };
    const Vec3 eye{312.5f, 2, -1870.25f};
    const Case cases[] = {{"a car by the eye", eye + Vec3(-1, -2, -2), eye + Vec3(1, -0.5f, 2), true},
                          {"a bus across the box's edge", eye + Vec3(45, -2, -4), eye + Vec3(60, 2, 4), true},
                          {"a van far off the map", eye + Vec3(400, -2, 400), eye + Vec3(404, 1, 402), false}};
    const int resolution = 1024;
    const ShadowFit fit = FitShadow(eye, kSun, 50, resolution);
    for (const Case& c : cases) {
        const TexelRect rect = CasterTexels(fit, resolution, c.low, c.high);
        EXPECT_EQ(!rect.Empty(), c.onMap) << c.name;
        EXPECT_GE(rect.x0, 0) << c.name;
        EXPECT_GE(rect.y0, 0) << c.name;
        EXPECT_LE(rect.x1, resolution) << c.name;
        EXPECT_LE(rect.y1, resolution) << c.name;
        if (!c.onMap) continue;
        for (int corner = 0; corner < 8; ++corner) {
            const Vec3 point((corner & 1) ? c.high.x : c.low.x, (corner & 2) ? c.high.y : c.low.y,
                             (corner & 4) ? c.high.z : c.low.z);
            const Vec3 at = InBox(fit, point);
            const float x = (at.x * 0.5f + 0.5f) * float(resolution), y = (at.y * 0.5f + 0.5f) * float(resolution);
            if (x < 0 || y < 0 || x >= float(resolution) || y >= float(resolution)) continue;  // off the map
            EXPECT_TRUE(x >= float(rect.x0) && x < float(rect.x1) && y >= float(rect.y0) && y < float(rect.y1))
                << c.name << " corner " << corner << " at texel " << x << "," << y;
        }
    }
    // A caster a few metres across covers a few dozen texels, not the map.
    const TexelRect car = CasterTexels(fit, resolution, cases[0].low, cases[0].high);
    EXPECT_LT((car.x1 - car.x0) * (car.y1 - car.y0), resolution * resolution / 100);
}

}  // namespace
}  // namespace engine
