/*
 * Scalar, vector and rotation helpers built on glm, taking and returning angles in degrees and
 * converting to radians inside. They keep no state of their own; SmoothDamp reads and updates a
 * velocity that the caller must keep between calls. Small length thresholds catch degenerate
 * vectors before they are divided by. Euler and EulerAngles are a pair and must agree on the z, x,
 * y order.
 */
#include "engine/core/Math.h"

#include <fmt/format.h>

#include <algorithm>
#include <cmath>

namespace engine {

Color Color::Lerp(const Color& a, const Color& b, float t) {
    t = Mathf::Clamp01(t);
    return {a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t,
            a.a + (b.a - a.a) * t};
}

namespace Mathf {

// The upper bound is applied last, so max wins if min is larger than max.
float Clamp(float value, float min, float max) { return std::min(std::max(value, min), max); }
float Clamp01(float value) { return Clamp(value, 0.0f, 1.0f); }
float Lerp(float a, float b, float t) { return a + (b - a) * Clamp01(t); }
float LerpUnclamped(float a, float b, float t) { return a + (b - a) * t; }

float InverseLerp(float a, float b, float value) {
    // Equal ends would divide by zero. Reversed ends work: a 20, b 10 and value 15 give -5 / -10 =
    // 0.5.
    if (a == b) return 0.0f;
    return Clamp01((value - a) / (b - a));
}

float SmoothStep01(float t) {
    t = Clamp01(t);
    return t * t * (3.0f - 2.0f * t);
}

float MoveTowards(float current, float target, float maxDelta) {
    // Snapping prevents overshoot: from 9 toward 10 with a step of 3 the result is 10, not 12.
    if (std::fabs(target - current) <= maxDelta) return target;
    return current + std::copysign(maxDelta, target - current);
}

bool Approximately(float a, float b) {
    // The tolerance grows with the values, about 0.001 near 1000. The tiny floor lets two zeros
    // pass the strict comparison.
    return std::fabs(b - a) < std::max(1e-6f * std::max(std::fabs(a), std::fabs(b)), 1e-30f);
}

float Repeat(float t, float length) {
    // Floor rounds down, so negatives wrap upward: -30 with length 360 gives -30 + 360 = 330. The
    // clamp catches rounding just outside the range.
    return Clamp(t - std::floor(t / length) * length, 0.0f, length);
}

float DeltaAngle(float current, float target) {
    float delta = Repeat(target - current, 360.0f);
    // From 10 to 350 the wrapped difference is 340, which becomes -20, the shorter way round.
    if (delta > 180.0f) delta -= 360.0f;
    return delta;
}

float SmoothDamp(float current, float target, float& velocity, float smoothTime, float deltaTime,
                 float maxSpeed) {
    // The usual critically damped spring, integrated with a cheap exponential approximation.
    smoothTime = std::max(0.0001f, smoothTime);
    float omega = 2.0f / smoothTime;
    float x = omega * deltaTime;
    // Stands in for exp(-x): at x = 1 it gives 1 / 2.715, about 0.3683, against 0.3679.
    float decay = 1.0f / (1.0f + x + 0.48f * x * x + 0.235f * x * x * x);
    float change = current - target;
    float originalTarget = target;
    // Speed is limited by shortening the distance: maxSpeed 10 and smoothTime 0.5 treat a target
    // 20 away as if it were 5 away.
    float maxChange = maxSpeed * smoothTime;
    change = Clamp(change, -maxChange, maxChange);
    target = current - change;
    float temp = (velocity + omega * change) * deltaTime;
    velocity = (velocity - omega * temp) * decay;
    float output = target + (change + temp) * decay;
    // Never overshoot the target.
    if ((originalTarget - current > 0.0f) == (output > originalTarget)) {
        output = originalTarget;
        // Output now equals the target, so velocity becomes 0 and the next call starts from rest.
        velocity = deltaTime > 0 ? (output - originalTarget) / deltaTime : 0.0f;
    }
    return output;
}

}  // namespace Mathf

Vector3 Lerp(const Vector3& a, const Vector3& b, float t) {
    return a + (b - a) * Mathf::Clamp01(t);
}

Vector3 MoveTowards(const Vector3& current, const Vector3& target, float maxDistance) {
    Vector3 toTarget = target - current;
    float distance = glm::length(toTarget);
    // The separate zero test matters when maxDistance is negative, where the first test fails and
    // the division would be by zero.
    if (distance <= maxDistance || distance == 0.0f) return target;
    return current + toTarget / distance * maxDistance;
}

Vector3 SmoothDamp(const Vector3& current, const Vector3& target, Vector3& velocity,
                   float smoothTime, float deltaTime, float maxSpeed) {
    smoothTime = std::max(0.0001f, smoothTime);
    float omega = 2.0f / smoothTime;
    float x = omega * deltaTime;
    float decay = 1.0f / (1.0f + x + 0.48f * x * x + 0.235f * x * x * x);
    // Limits the length of the whole offset, not each axis, so the direction of travel is kept.
    Vector3 change = ClampMagnitude(current - target, maxSpeed * smoothTime);
    Vector3 clampedTarget = current - change;
    Vector3 temp = (velocity + omega * change) * deltaTime;
    velocity = (velocity - omega * temp) * decay;
    Vector3 output = clampedTarget + (change + temp) * decay;
    // A positive dot product means the output lies beyond the target as seen from current.
    if (glm::dot(target - current, output - target) > 0.0f) {
        output = target;
        velocity = Vec3::zero;
    }
    return output;
}

Vector3 ClampMagnitude(const Vector3& v, float maxLength) {
    float length = glm::length(v);
    if (length <= maxLength || length == 0.0f) return v;
    return v / length * maxLength;
}

Vector3 ProjectOnPlane(const Vector3& v, const Vector3& planeNormal) {
    float squared = glm::dot(planeNormal, planeNormal);
    if (squared < 1e-15f) return v;
    // Dividing by the squared length means the normal need not be a unit vector: (1, 1, 0) with
    // normal (0, 2, 0) loses (0, 1, 0) and leaves (1, 0, 0).
    return v - planeNormal * (glm::dot(v, planeNormal) / squared);
}

float Angle(const Vector3& from, const Vector3& to) {
    float denominator = std::sqrt(glm::dot(from, from) * glm::dot(to, to));
    if (denominator < 1e-15f) return 0.0f;
    // Rounding can push the ratio slightly past 1, where acos returns NaN.
    float cosine = Mathf::Clamp(glm::dot(from, to) / denominator, -1.0f, 1.0f);
    return std::acos(cosine) * Mathf::Rad2Deg;
}

float SignedAngle(const Vector3& from, const Vector3& to, const Vector3& axis) {
    float unsignedAngle = Angle(from, to);
    // From forward to right about up is +90, and the reverse is -90. A zero product counts as
    // positive.
    float sign = glm::dot(axis, glm::cross(from, to)) < 0.0f ? -1.0f : 1.0f;
    return unsignedAngle * sign;
}

Quaternion AngleAxis(float degrees, const Vector3& axis) {
    float length = glm::length(axis);
    if (length < 1e-12f) return kIdentityRotation;
    return glm::angleAxis(degrees * Mathf::Deg2Rad, axis / length);
}

Quaternion Euler(const Vector3& degrees) {
    Quaternion aboutZ = AngleAxis(degrees.z, Vec3::forward);
    Quaternion aboutX = AngleAxis(degrees.x, Vec3::right);
    Quaternion aboutY = AngleAxis(degrees.y, Vec3::up);
    // Quaternion products apply right to left, so the z turn acts first.
    return aboutY * aboutX * aboutZ;
}

namespace {
float WrapDegrees(float degrees) {
    float wrapped = std::fmod(degrees, 360.0f);
    if (wrapped < 0.0f) wrapped += 360.0f;
    // Adding 360 to a tiny negative can round to exactly 360, which this turns into 0.
    if (wrapped >= 360.0f) wrapped -= 360.0f;
    return wrapped;
}
}  // namespace

Vector3 EulerAngles(const Quaternion& rotation) {
    // For R = Ry * Rx * Rz: R[1][2] = -sin x, R[0][2] = sin y cos x, R[2][2] = cos y cos x,
    // R[1][0] = sin z cos x, R[1][1] = cos z cos x (row, column).
    glm::mat3 m = glm::mat3_cast(glm::normalize(rotation));
    // glm indexes matrices by column first, so the arguments are swapped here.
    auto at = [&](int row, int column) { return m[column][row]; };
    float sinX = Mathf::Clamp(-at(1, 2), -1.0f, 1.0f);
    float x = std::asin(sinX);
    float y, z;
    // Near 90 degrees cos x approaches zero, and both arguments of these atan2 calls vanish with
    // it.
    if (std::fabs(sinX) < 0.99999f) {
        y = std::atan2(at(0, 2), at(2, 2));
        z = std::atan2(at(1, 0), at(1, 1));
    } else {
        // Looking straight up or down: heading and roll share one axis; put it all in heading.
        y = std::atan2(-at(2, 0), at(0, 0));
        z = 0.0f;
    }
    return {WrapDegrees(x * Mathf::Rad2Deg), WrapDegrees(y * Mathf::Rad2Deg),
            WrapDegrees(z * Mathf::Rad2Deg)};
}

Quaternion LookRotation(const Vector3& forward, const Vector3& up) {
    float length = glm::length(forward);
    if (length < 1e-12f) return kIdentityRotation;
    Vector3 z = forward / length;
    Vector3 x = glm::cross(up, z);
    if (glm::length(x) < 1e-6f) {
        // Up and forward are parallel: pick any right that is perpendicular to forward.
        x = glm::cross(std::fabs(z.y) < 0.9f ? Vec3::up : Vec3::right, z);
    }
    x = glm::normalize(x);
    // Recomputes up perpendicular to the other two; the caller's up only chose the plane.
    Vector3 y = glm::cross(z, x);
    return glm::normalize(glm::quat_cast(glm::mat3(x, y, z)));
}

Quaternion Slerp(const Quaternion& a, const Quaternion& b, float t) {
    return glm::normalize(glm::slerp(a, b, Mathf::Clamp01(t)));
}

Quaternion Nlerp(const Quaternion& a, const Quaternion& b, float t) {
    t = Mathf::Clamp01(t);
    // q and -q are the same rotation; blending toward the one nearer a is the shorter way.
    Quaternion to = glm::dot(a, b) < 0.0f ? -b : b;
    Quaternion blended = a * (1.0f - t) + to * t;
    return glm::normalize(blended);
}

float Angle(const Quaternion& a, const Quaternion& b) {
    float dot = std::fabs(glm::dot(glm::normalize(a), glm::normalize(b)));
    // The dot product is the cosine of half the angle, hence the doubling. The absolute value
    // above makes q and -q count as equal.
    return std::acos(std::min(dot, 1.0f)) * 2.0f * Mathf::Rad2Deg;
}

Quaternion RotateTowards(const Quaternion& from, const Quaternion& to, float maxDegrees) {
    float angle = Angle(from, to);
    if (angle == 0.0f) return to;
    // With 90 degrees to go and 30 allowed, t is 1/3; the cap stops at the target.
    return Slerp(from, to, std::min(1.0f, maxDegrees / angle));
}

Quaternion FromToRotation(const Vector3& from, const Vector3& to) {
    if (glm::length(from) < 1e-12f || glm::length(to) < 1e-12f) return kIdentityRotation;
    Vector3 a = glm::normalize(from), b = glm::normalize(to);
    float cosine = glm::dot(a, b);
    // As the directions become opposite, s below approaches zero and the divisions by it break
    // down.
    if (cosine < -0.999999f) {
        // Opposite directions: half a turn about any axis perpendicular to both.
        Vector3 axis = glm::cross(Vec3::right, a);
        if (glm::length(axis) < 1e-6f) axis = glm::cross(Vec3::up, a);
        return glm::angleAxis(Mathf::PI, glm::normalize(axis));
    }
    Vector3 axis = glm::cross(a, b);
    // s is twice the cosine of the half angle, so s / 2 is w and the cross product over s is the
    // vector part. At a right angle s is 1.414 and w 0.707.
    float s = std::sqrt((1.0f + cosine) * 2.0f);
    return glm::normalize(Quaternion(s * 0.5f, axis.x / s, axis.y / s, axis.z / s));
}

std::string ToString(const Vector3& v) { return fmt::format("({:.2f}, {:.2f}, {:.2f})", v.x, v.y, v.z); }

}  // namespace engine
