#pragma once
// Vectors, rotations and the scalar helpers the game uses. The engine's axes: Y up, Z forward,
// X right (left-handed); Euler angles are degrees, applied about z, then x, then y.

#include <glm/glm.hpp>
#include <glm/gtc/matrix_transform.hpp>
#include <glm/gtc/quaternion.hpp>

#include <string>

namespace engine {

using Vector2 = glm::vec2;
using Vector3 = glm::vec3;
using Vector4 = glm::vec4;
using Quaternion = glm::quat;  // glm's constructor order is (w, x, y, z)

struct Color {
    float r = 1, g = 1, b = 1, a = 1;
    bool operator==(const Color&) const = default;
    static Color Lerp(const Color& a, const Color& b, float t);
};

namespace Vec3 {
inline constexpr Vector3 zero{0, 0, 0};
inline constexpr Vector3 one{1, 1, 1};
inline constexpr Vector3 right{1, 0, 0};
inline constexpr Vector3 up{0, 1, 0};
inline constexpr Vector3 forward{0, 0, 1};
}  // namespace Vec3

inline const Quaternion kIdentityRotation{1, 0, 0, 0};

namespace Mathf {
inline constexpr float PI = 3.14159265358979323846f;
inline constexpr float Deg2Rad = PI / 180.0f;
inline constexpr float Rad2Deg = 180.0f / PI;

float Clamp(float value, float min, float max);
float Clamp01(float value);
// lerp(a, b, t) = a + (b - a) * t with t clamped to 0..1.
float Lerp(float a, float b, float t);
// a + (b - a) * t for any t: past 1 it overshoots b, below 0 it moves away from it.
float LerpUnclamped(float a, float b, float t);
float InverseLerp(float a, float b, float value);
// smoothstep(t) = 3t^2 - 2t^3 on t clamped to 0..1.
float SmoothStep01(float t);
float MoveTowards(float current, float target, float maxDelta);
bool Approximately(float a, float b);
float Repeat(float t, float length);
// Signed shortest difference between two angles in degrees, in -180..180.
float DeltaAngle(float current, float target);
// Critically damped approach toward target; velocity is the caller's state.
float SmoothDamp(float current, float target, float& velocity, float smoothTime, float deltaTime,
                 float maxSpeed = 1e30f);
}  // namespace Mathf

Vector3 Lerp(const Vector3& a, const Vector3& b, float t);
Vector3 MoveTowards(const Vector3& current, const Vector3& target, float maxDistance);
Vector3 SmoothDamp(const Vector3& current, const Vector3& target, Vector3& velocity,
                   float smoothTime, float deltaTime, float maxSpeed = 1e30f);
Vector3 ClampMagnitude(const Vector3& v, float maxLength);
Vector3 ProjectOnPlane(const Vector3& v, const Vector3& planeNormal);
// Angle in degrees between two directions, 0..180.
float Angle(const Vector3& from, const Vector3& to);
float SignedAngle(const Vector3& from, const Vector3& to, const Vector3& axis);

// Rotation from Euler angles in degrees: about z, then x, then y.
Quaternion Euler(const Vector3& degrees);
inline Quaternion Euler(float x, float y, float z) { return Euler(Vector3{x, y, z}); }
// The Euler angles (degrees, each in 0..360) that Euler() turns back into this rotation.
Vector3 EulerAngles(const Quaternion& rotation);
Quaternion AngleAxis(float degrees, const Vector3& axis);
// Rotation whose forward is `forward` and whose up is as close to `up` as it can be.
Quaternion LookRotation(const Vector3& forward, const Vector3& up = Vec3::up);
Quaternion Slerp(const Quaternion& a, const Quaternion& b, float t);
// The components blended with t clamped to 0..1, then normalised: cheaper than Slerp, and as
// good for the small steps of an animation that eases toward its target. Takes the shorter
// way round, as Slerp does.
Quaternion Nlerp(const Quaternion& a, const Quaternion& b, float t);
Quaternion RotateTowards(const Quaternion& from, const Quaternion& to, float maxDegrees);
float Angle(const Quaternion& a, const Quaternion& b);
Quaternion FromToRotation(const Vector3& from, const Vector3& to);

// A half line: from `origin` along `direction` (unit length).
struct Ray {
    Vector3 origin{0, 0, 0};
    Vector3 direction{0, 0, 1};
    Vector3 GetPoint(float distance) const { return origin + direction * distance; }
};

std::string ToString(const Vector3& v);

}  // namespace engine
