/*
 * Converts quaternions to Euler angles and builds, multiplies and inverts 4x4 matrices. Matrices
 * are stored column by column, with the translation in m[12] to m[14], and they multiply column
 * vectors, so in a product the right-hand matrix acts first. The projection and view builders
 * share one convention: the camera looks down its negative z axis, and depth comes out from -1 at
 * the near plane to 1 at the far one.
 */
#include "platform/core/Math.h"

namespace platform {

Vec3 Quat::EulerAngles() const {
    // Inverse of Euler(): rotation order z, x, y.
    float sinx = 2.0f * (w * x - y * z);
    // Rounding can push the value slightly past 1, where asin returns NaN.
    sinx = std::clamp(sinx, -1.0f, 1.0f);
    float ex = std::asin(sinx);
    float ey, ez;
    // Close to 90 degrees of pitch (from about 89.2), y and z turn about the same axis and cannot
    // be told apart. The other branch puts the whole turn into y and leaves z at 0.
    if (std::abs(sinx) < 0.9999f) {
        ey = std::atan2(2.0f * (w * y + x * z), 1.0f - 2.0f * (x * x + y * y));
        ez = std::atan2(2.0f * (w * z + x * y), 1.0f - 2.0f * (x * x + z * z));
    } else {
        ey = std::atan2(-2.0f * (x * z - w * y), 1.0f - 2.0f * (y * y + z * z));
        ez = 0;
    }
    // Brings negative angles into the positive range: -30 becomes 330. A pitch below the horizon
    // therefore reads as 270 to 360.
    auto wrap = [](float deg) { return deg < 0 ? deg + 360.0f : deg; };
    return {wrap(ex * Rad2Deg), wrap(ey * Rad2Deg), wrap(ez * Rad2Deg)};
}

// Each of the first three columns is an axis scaled and then rotated, so a point is scaled,
// rotated and finally moved. With no rotation, scale 2 and t = (5, 0, 0), the point (1, 0, 0) goes
// to (7, 0, 0).
Mat4 Mat4::TRS(Vec3 t, Quat r, Vec3 s) {
    Mat4 out;
    Vec3 cx = r * Vec3{s.x, 0, 0};
    Vec3 cy = r * Vec3{0, s.y, 0};
    Vec3 cz = r * Vec3{0, 0, s.z};
    out.m[0] = cx.x, out.m[1] = cx.y, out.m[2] = cx.z, out.m[3] = 0;
    out.m[4] = cy.x, out.m[5] = cy.y, out.m[6] = cy.z, out.m[7] = 0;
    out.m[8] = cz.x, out.m[9] = cz.y, out.m[10] = cz.z, out.m[11] = 0;
    out.m[12] = t.x, out.m[13] = t.y, out.m[14] = t.z, out.m[15] = 1;
    return out;
}

// Needs a nonzero aspect and n different from f, since both are divided by. With n = 1 and f = 3
// the depth row is -2z - 3 and w is -z: z = -1 gives -1 / 1 = -1, and z = -3 gives 3 / 3 = 1.
Mat4 Mat4::Perspective(float fovYDegrees, float aspect, float n, float f) {
    Mat4 out;
    float t = 1.0f / std::tan(fovYDegrees * Deg2Rad * 0.5f);
    for (float& v : out.m)
        v = 0;
    out.At(0, 0) = t / aspect;
    out.At(1, 1) = t;
    out.At(2, 2) = -(f + n) / (f - n);
    out.At(2, 3) = -2.0f * f * n / (f - n);
    out.At(3, 2) = -1.0f;
    return out;
}

// Sets the scale and offset entries and leaves the rest at the default, so it relies on a default
// Mat4 being the identity. With l = 0 and r = 800, x = 0 maps to -1 and x = 800 to 1.
Mat4 Mat4::Orthographic(float l, float r, float b, float t, float n, float f) {
    Mat4 out;
    out.At(0, 0) = 2.0f / (r - l);
    out.At(1, 1) = 2.0f / (t - b);
    out.At(2, 2) = -2.0f / (f - n);
    out.At(0, 3) = -(r + l) / (r - l);
    out.At(1, 3) = -(t + b) / (t - b);
    out.At(2, 3) = -(f + n) / (f - n);
    return out;
}

// The rows are the camera's side, up and backward axes, and the last column brings the eye to the
// origin. The target must differ from the eye, and up must not be parallel to the view direction,
// or the cross product has no direction. From eye (0, 0, 5) towards the origin, the origin ends at
// z = -5.
Mat4 Mat4::LookAt(Vec3 eye, Vec3 target, Vec3 up) {
    Vec3 f = (target - eye).Normalized();
    Vec3 s = Vec3::Cross(f, up).Normalized();
    Vec3 u = Vec3::Cross(s, f);
    Mat4 out;
    out.At(0, 0) = s.x, out.At(0, 1) = s.y, out.At(0, 2) = s.z;
    out.At(1, 0) = u.x, out.At(1, 1) = u.y, out.At(1, 2) = u.z;
    out.At(2, 0) = -f.x, out.At(2, 1) = -f.y, out.At(2, 2) = -f.z;
    out.At(0, 3) = -Vec3::Dot(s, eye);
    out.At(1, 3) = -Vec3::Dot(u, eye);
    out.At(2, 3) = Vec3::Dot(f, eye);
    return out;
}

Mat4 Mat4::operator*(const Mat4& o) const {
    Mat4 out;
    for (int c = 0; c < 4; ++c)
        for (int r = 0; r < 4; ++r) {
            float sum = 0;
            for (int k = 0; k < 4; ++k)
                sum += At(r, k) * o.At(k, c);
            out.At(r, c) = sum;
        }
    return out;
}

// Both inputs must have the bottom row 0, 0, 0, 1. Nothing checks this, so projection matrices
// need the full operator*.
Mat4 Mat4::MultiplyAffine(const Mat4& a, const Mat4& b) {
    // The full product sums from 0 in order k = 0..3. Adding a(r, 3) * b(3, c) = +-0 leaves a sum
    // that cannot be -0 as it was, and the leading 0 + turns a -0 first product into +0, as there.
    Mat4 out;
    const float* x = a.m;
    for (int c = 0; c < 4; ++c) {
        const float* y = b.m + c * 4;
        for (int r = 0; r < 3; ++r)
            out.m[c * 4 + r] = 0.0f + x[r] * y[0] + x[4 + r] * y[1] + x[8 + r] * y[2];
    }
    // b's last column has w = 1, so a's translation is added once, to that column alone.
    out.m[12] += x[12];
    out.m[13] += x[13];
    out.m[14] += x[14];
    out.m[3] = out.m[7] = out.m[11] = 0;
    out.m[15] = 1;
    return out;
}

Vec4 Mat4::operator*(Vec4 v) const {
    return {At(0, 0) * v.x + At(0, 1) * v.y + At(0, 2) * v.z + At(0, 3) * v.w,
            At(1, 0) * v.x + At(1, 1) * v.y + At(1, 2) * v.z + At(1, 3) * v.w,
            At(2, 0) * v.x + At(2, 1) * v.y + At(2, 2) * v.z + At(2, 3) * v.w,
            At(3, 0) * v.x + At(3, 1) * v.y + At(3, 2) * v.z + At(3, 3) * v.w};
}

Vec3 Mat4::MultiplyPoint(Vec3 p) const {
    Vec4 r = *this * Vec4{p.x, p.y, p.z, 1};
    // The division by w makes projections work; a w near 0 is replaced by 1 to avoid infinite
    // results.
    float w = std::abs(r.w) > 1e-12f ? r.w : 1.0f;
    return {r.x / w, r.y / w, r.z / w};
}

Vec3 Mat4::MultiplyVector(Vec3 v) const {
    // With w = 0 the translation column drops out, so directions are rotated and scaled but not
    // moved.
    Vec4 r = *this * Vec4{v.x, v.y, v.z, 0};
    return {r.x, r.y, r.z};
}

Mat4 Mat4::Inverse() const {
    // Cofactor expansion; fine for the few inversions a frame needs.
    const float* a = m;
    float inv[16];
    // inv receives the cofactors already transposed, so dividing by the determinant is all that
    // remains.
    inv[0] = a[5] * a[10] * a[15] - a[5] * a[11] * a[14] - a[9] * a[6] * a[15] + a[9] * a[7] * a[14] +
             a[13] * a[6] * a[11] - a[13] * a[7] * a[10];
    inv[4] = -a[4] * a[10] * a[15] + a[4] * a[11] * a[14] + a[8] * a[6] * a[15] - a[8] * a[7] * a[14] -
             a[12] * a[6] * a[11] + a[12] * a[7] * a[10];
    inv[8] = a[4] * a[9] * a[15] - a[4] * a[11] * a[13] - a[8] * a[5] * a[15] + a[8] * a[7] * a[13] +
             a[12] * a[5] * a[11] - a[12] * a[7] * a[9];
    inv[12] = -a[4] * a[9] * a[14] + a[4] * a[10] * a[13] + a[8] * a[5] * a[14] - a[8] * a[6] * a[13] -
              a[12] * a[5] * a[10] + a[12] * a[6] * a[9];
    inv[1] = -a[1] * a[10] * a[15] + a[1] * a[11] * a[14] + a[9] * a[2] * a[15] - a[9] * a[3] * a[14] -
             a[13] * a[2] * a[11] + a[13] * a[3] * a[10];
    inv[5] = a[0] * a[10] * a[15] - a[0] * a[11] * a[14] - a[8] * a[2] * a[15] + a[8] * a[3] * a[14] +
             a[12] * a[2] * a[11] - a[12] * a[3] * a[10];
    inv[9] = -a[0] * a[9] * a[15] + a[0] * a[11] * a[13] + a[8] * a[1] * a[15] - a[8] * a[3] * a[13] -
             a[12] * a[1] * a[11] + a[12] * a[3] * a[9];
    inv[13] = a[0] * a[9] * a[14] - a[0] * a[10] * a[13] - a[8] * a[1] * a[14] + a[8] * a[2] * a[13] +
              a[12] * a[1] * a[10] - a[12] * a[2] * a[9];
    inv[2] = a[1] * a[6] * a[15] - a[1] * a[7] * a[14] - a[5] * a[2] * a[15] + a[5] * a[3] * a[14] +
             a[13] * a[2] * a[7] - a[13] * a[3] * a[6];
    inv[6] = -a[0] * a[6] * a[15] + a[0] * a[7] * a[14] + a[4] * a[2] * a[15] - a[4] * a[3] * a[14] -
             a[12] * a[2] * a[7] + a[12] * a[3] * a[6];
    inv[10] = a[0] * a[5] * a[15] - a[0] * a[7] * a[13] - a[4] * a[1] * a[15] + a[4] * a[3] * a[13] +
              a[12] * a[1] * a[7] - a[12] * a[3] * a[5];
    inv[14] = -a[0] * a[5] * a[14] + a[0] * a[6] * a[13] + a[4] * a[1] * a[14] - a[4] * a[2] * a[13] -
              a[12] * a[1] * a[6] + a[12] * a[2] * a[5];
    inv[3] = -a[1] * a[6] * a[11] + a[1] * a[7] * a[10] + a[5] * a[2] * a[11] - a[5] * a[3] * a[10] -
             a[9] * a[2] * a[7] + a[9] * a[3] * a[6];
    inv[7] = a[0] * a[6] * a[11] - a[0] * a[7] * a[10] - a[4] * a[2] * a[11] + a[4] * a[3] * a[10] +
             a[8] * a[2] * a[7] - a[8] * a[3] * a[6];
    inv[11] = -a[0] * a[5] * a[11] + a[0] * a[7] * a[9] + a[4] * a[1] * a[11] - a[4] * a[3] * a[9] -
              a[8] * a[1] * a[7] + a[8] * a[3] * a[5];
    inv[15] = a[0] * a[5] * a[10] - a[0] * a[6] * a[9] - a[4] * a[1] * a[10] + a[4] * a[2] * a[9] +
              a[8] * a[1] * a[6] - a[8] * a[2] * a[5];
    // Expands along one line of the matrix, reusing four cofactors computed above.
    float det = a[0] * inv[0] + a[1] * inv[4] + a[2] * inv[8] + a[3] * inv[12];
    Mat4 out;
    // A matrix that counts as singular yields the default Mat4, with no error to the caller. The
    // limit is absolute: a uniform scale of 1e-7 has determinant 1e-21 and falls under it.
    if (std::abs(det) < 1e-20f) return out;
    for (int i = 0; i < 16; ++i)
        out.m[i] = inv[i] / det;
    return out;
}

} // namespace platform
