// Small value types shared by the whole engine: vectors, colours, rectangles and the 2D
// affine transform that scene objects compose from their local position, rotation and scale.
#pragma once

#include <cmath>

namespace koma::engine {

struct Vec2 {
  float x = 0, y = 0;
  friend bool operator==(const Vec2&, const Vec2&) = default;
  Vec2 operator+(Vec2 o) const { return {x + o.x, y + o.y}; }
  Vec2 operator-(Vec2 o) const { return {x - o.x, y - o.y}; }
  Vec2 operator*(float s) const { return {x * s, y * s}; }
};

struct Vec3 {
  float x = 0, y = 0, z = 0;
  friend bool operator==(const Vec3&, const Vec3&) = default;
  Vec3 operator+(Vec3 o) const { return {x + o.x, y + o.y, z + o.z}; }
  Vec3 operator-(Vec3 o) const { return {x - o.x, y - o.y, z - o.z}; }
  Vec3 operator*(float s) const { return {x * s, y * s, z * s}; }
  float Length() const { return std::sqrt(x * x + y * y + z * z); }
};

// Colour with straight (not premultiplied) alpha, each channel 0..1.
struct Color {
  float r = 1, g = 1, b = 1, a = 1;
  friend bool operator==(const Color&, const Color&) = default;
  Color operator*(Color o) const { return {r * o.r, g * o.g, b * o.b, a * o.a}; }
};

// Rectangle: x, y of its corner, then width and height.
struct Rect {
  float x = 0, y = 0, width = 0, height = 0;
  friend bool operator==(const Rect&, const Rect&) = default;
  bool Contains(Vec2 p) const { return p.x >= x && p.y >= y && p.x < x + width && p.y < y + height; }
};

struct IntSize {
  int width = 0, height = 0;
  friend bool operator==(const IntSize&, const IntSize&) = default;
};

// Row-major 2x3 affine transform: [a b tx; c d ty].
struct Affine2D {
  float a = 1, b = 0, tx = 0;
  float c = 0, d = 1, ty = 0;

  // A turn about z only, as 2D drawing knows it.
  static Affine2D FromTRS(Vec3 position, float rotationDegrees, Vec3 scale) {
    return FromTRS(position, Vec3{0, 0, rotationDegrees}, scale);
  }
  // Euler angles in degrees, applied z first, then x, then y; the 3D turn is projected onto
  // the drawing plane, so a half turn about y mirrors left and right.
  static Affine2D FromTRS(Vec3 position, Vec3 eulerDegrees, Vec3 scale) {
    constexpr float kRad = 3.14159265358979f / 180.0f;
    const float cx = std::cos(eulerDegrees.x * kRad), sx = std::sin(eulerDegrees.x * kRad);
    const float cy = std::cos(eulerDegrees.y * kRad), sy = std::sin(eulerDegrees.y * kRad);
    const float cz = std::cos(eulerDegrees.z * kRad), sz = std::sin(eulerDegrees.z * kRad);
    const float a = cy * cz + sy * sx * sz, b = -cy * sz + sy * sx * cz;
    const float c = cx * sz, d = cx * cz;
    return {a * scale.x, b * scale.y, position.x, c * scale.x, d * scale.y, position.y};
  }
  Affine2D operator*(const Affine2D& o) const {  // this applied after o
    return {a * o.a + b * o.c, a * o.b + b * o.d, a * o.tx + b * o.ty + tx,
            c * o.a + d * o.c, c * o.b + d * o.d, c * o.tx + d * o.ty + ty};
  }
  Vec2 Apply(Vec2 p) const { return {a * p.x + b * p.y + tx, c * p.x + d * p.y + ty}; }
};

}  // namespace koma::engine
