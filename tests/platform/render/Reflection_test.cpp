// The mirrors' geometry: which plane a mirror's face lies in, and the reflection in it.
#include "platform/render/Reflection.h"

#include "platform/render/Batching.h"
#include "platform/render/Screen.h"

#include <glm/gtc/matrix_transform.hpp>
#include <gtest/gtest.h>

namespace engine {
namespace {

void ExpectNear(const Vec3& a, const Vec3& b, const char* what) {
    EXPECT_NEAR(a.x, b.x, 1e-4) << what;
    EXPECT_NEAR(a.y, b.y, 1e-4) << what;
    EXPECT_NEAR(a.z, b.z, 1e-4) << what;
}

Bounds UnitBox() {
    Bounds box;
    box.Add({-0.5f, -0.5f, -0.5f});
    box.Add({0.5f, 0.5f, 0.5f});
    return box;
}

TEST(ReflectionTest, AFloorMirrorsInItsTopFace) {
    // The wash bay's floor: a thin box 7 x 0.01 x 18 whose middle stands at y = 0.075.
    const Mat4 model = glm::scale(glm::translate(Mat4(1.0f), {-150, 0.075f, 153}), {7, 0.01f, 18});
    const Vec4 plane = Reflection::PlaneOf(UnitBox(), {0, 1, 0}, model);
    ExpectNear(Vec3(plane), {0, 1, 0}, "normal");
    EXPECT_NEAR(plane.w, 0.08f, 1e-5);
}

TEST(ReflectionTest, AShopWindowTurnedAboutFacesTheStreetItLooksOn) {
    // A window's front (-Z in its own space) on a building turned half round faces +Z.
    const Mat4 model = glm::scale(glm::rotate(glm::translate(Mat4(1.0f), {10, 1.4f, 30}), glm::radians(180.0f), {0, 1, 0}),
                                  {4.4f, 2, 0.2f});
    const Vec4 plane = Reflection::PlaneOf(UnitBox(), {0, 0, -1}, model);
    ExpectNear(Vec3(plane), {0, 0, 1}, "normal");
    EXPECT_NEAR(plane.w, 30.1f, 1e-4);
}

TEST(ReflectionTest, TheReflectionSwapsSidesKeepsThePlaneAndUndoesItself) {
    const Vec4 plane(glm::normalize(Vec3(1, 1, 0)), 2.0f);
    const Mat4 reflect = Reflection::ReflectionMatrix(plane);
    const Vec3 onPlane = Vec3(plane) * 2.0f + Vec3(0, 0, 5);
    ExpectNear(Vec3(reflect * Vec4(onPlane, 1)), onPlane, "a point on the plane stays");
    const Vec3 above = onPlane + Vec3(plane) * 3.0f;
    ExpectNear(Vec3(reflect * Vec4(above, 1)), onPlane - Vec3(plane) * 3.0f, "a point in front goes as far behind");
    const Mat4 twice = reflect * reflect;
    ExpectNear(Vec3(twice * Vec4(7, -3, 2, 1)), {7, -3, 2}, "twice is no reflection");
    EXPECT_NEAR(glm::determinant(Mat4(reflect)), -1.0f, 1e-5) << "it turns windings over";
}

TEST(ReflectionTest, OnlyHighQualityMirrorsAtAQuarterOfThePixels) {
    EXPECT_FLOAT_EQ(SettingsForQuality(6).reflectionScale, 0.5f);
    EXPECT_FLOAT_EQ(SettingsForQuality(3).reflectionScale, 0.0f);
    EXPECT_FLOAT_EQ(SettingsForQuality(1).reflectionScale, 0.0f);
}

}  // namespace
}  // namespace engine
