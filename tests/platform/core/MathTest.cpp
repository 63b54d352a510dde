#include "platform/core/Math.h"

#include <gtest/gtest.h>

#include <cstring>
#include <random>

namespace platform {
namespace {

// Transforms chain their world matrices with the affine product: it must give the full product's
// bits, signed zeros included, or a world pose would drift from what it was.
TEST(MathTest, AffineProductHasTheFullProductsBits) {
    std::mt19937 rng(7);
    std::uniform_real_distribution<float> any(-5, 5);
    std::uniform_int_distribution<int> pick(0, 3);
    // Some components exactly 0 or -0, as turns about one axis and flat scales give.
    auto value = [&] {
        switch (pick(rng)) {
        case 0:
            return 0.0f;
        case 1:
            return -0.0f;
        default:
            return any(rng);
        }
    };
    auto trs = [&] {
        Quat q{value(), value(), value(), value()};
        if (q.x == 0 && q.y == 0 && q.z == 0 && q.w == 0) q.w = 1;
        return Mat4::TRS({value(), value(), value()}, q.Normalized(), {value(), value(), value()});
    };
    for (int i = 0; i < 2000; ++i) {
        const Mat4 a = trs(), b = trs();
        const Mat4 full = a * b;
        const Mat4 affine = Mat4::MultiplyAffine(a, b);
        ASSERT_EQ(std::memcmp(full.m, affine.m, sizeof(full.m)), 0) << "case " << i;
        // And again on a product, as the third level of a hierarchy is made.
        const Mat4 c = trs();
        const Mat4 full2 = full * c;
        const Mat4 affine2 = Mat4::MultiplyAffine(affine, c);
        ASSERT_EQ(std::memcmp(full2.m, affine2.m, sizeof(full2.m)), 0) << "case " << i;
    }
}

} // namespace
} // namespace platform
