// Rigid-body physics of the engine layer (Bullet stays behind this header).
//
// Components: RigidBody (mass, forces, velocity, sleep), Collider (box,
// sphere or capsule; solid or trigger), ConfigurableJoint (ball anchor with an
// angular spring drive towards a target rotation). A body's world pose feeds
// its object's transform after every world step; a transform moved by game
// code (its own or a parent's) moves the body there before the next step.
//
// A collider belongs to the nearest RigidBody on its object or above it;
// without one it is static (it may still be moved by code). A body's centre of
// mass and inertia come from its colliders, its mass spread over them by
// volume. Colliders on hidden objects take no part.
//
// Collisions: layers from content with pairs that never touch; bodies linked
// by joints, directly or through others, never touch each other (a fighter's
// own parts). Friction and bounciness of two colliders combine as their mean.
// Contacts that begin (closer than 1 cm) and trigger volumes that are entered
// are told, once per touching pair of colliders, to the components of the
// collider's object and of its body's object, on both sides, after the world
// step in which they begin; a body's object hears one of a step's new pairs
// with another body (a fist that meets two of a torso's colliders at once is
// one touch of the torso, and a touch of each collider). Trigger volumes are looked into only where a
// component on one of those objects overrides onTriggerEnter (enabled or
// not): a pair nobody hears costs nothing past the broadphase, and a handler
// added while its collider already overlaps a trigger hears that entry at
// the next step.
//
// Each physics step is one internal step (ceil(scale) internal steps above
// time scale 1, so an internal step never grows) of 10 solver iterations,
// the joint rows warm-started from the step before.
#pragma once

#include <limits>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "platform/core/object.h"
#include "platform/core/reflect.h"

namespace rr {

class RigidBody;
class Collider;
namespace physics {
class World;
}

// The largest values content may give the physics, each past the fighters'
// and the arenas' own by far and well below the first value that breaks
// the simulation (measured; the content guide says how each was found). A
// body's state that still stops being finite stops the run (the guard
// below).
struct PhysicsLimits {
  // kg. A 0.11 m ball of 3e7 kg sinks through the ring's floor; 1e23 kg is
  // no longer finite. The fighters' parts weigh 1.2 to 10 kg.
  static constexpr float kMaxMass = 1e6f;
  // m: box sizes, radii, capsule heights, and offsets in a body's own frame
  // (collider centres, joint anchors). A capsule 5e4 m long breaks the
  // step; the largest collider of the arenas is a 30 m floor.
  static constexpr float kMaxSize = 1e3f;
  // Each number of a direction (a joint's axes), normalised where it is
  // used: squaring it must stay a float (an axis of 1e21 breaks the joint).
  static constexpr float kMaxDirection = 1e6f;
  // m/s², each axis of the world's gravity: at -700 the fighters fall
  // through the ring's floor (-3e38 is no longer finite); the game's is -9.81.
  static constexpr float kMaxGravity = 100;
};

// How a push acts: a continuous force (scaled by mass and step time), an
// impulse (mass-dependent), or a velocity change (mass-independent).
enum class ForceMode { Force, Impulse, VelocityChange, Acceleration };

struct JointDrive {
  float positionSpring = 0;
  float positionDamper = 0;
  float maximumForce = std::numeric_limits<float>::infinity();
  bool operator==(const JointDrive& o) const {
    return positionSpring == o.positionSpring && positionDamper == o.positionDamper && maximumForce == o.maximumForce;
  }
};

struct ContactPoint {
  Vec3 point;
  Vec3 normal;  // from the other collider towards this one
};

// Told to a component when one of its object's colliders starts touching
// another collider. Reported once per touching pair, when it begins.
struct Collision {
  SceneObject* other = nullptr;  // object of the other collider
  Collider* otherCollider = nullptr;
  RigidBody* otherBody = nullptr;
  Collider* thisCollider = nullptr;
  std::vector<ContactPoint> contacts;
  const std::string& otherTag() const { return other->tag; }
  int otherLayer() const { return other->layer(); }
};

// Content fields: mass, drag, angularDrag, useGravity, isKinematic.
class RigidBody : public Component {
 public:
  float mass = 1;
  float drag = 0;
  float angularDrag = 0.05f;
  bool useGravity = true;
  bool isKinematic = false;

  RigidBody();
  RigidBody(const RigidBody& o);
  ~RigidBody() override;

  // Ignored while the time scale is 0 (a paused game), so pushes made
  // every frame do not pile up until it goes on.
  void addForce(Vec3 f, ForceMode mode = ForceMode::Force);
  void addTorque(Vec3 t, ForceMode mode = ForceMode::Force);
  Vec3 velocity() const;
  void setVelocity(Vec3 v);
  Vec3 angularVelocity() const;
  void setAngularVelocity(Vec3 w);
  void setMass(float m);
  void sleep();
  void wakeUp();
  bool isSleeping() const;
  Vec3 position() const;  // world pose of the body's object
  Quat rotation() const;
  Vec3 worldCenterOfMass() const;
  // Moves the body (and its object) at once, keeping its velocity.
  void teleport(Vec3 position, Quat rotation);

  void onCreate() override;
  void onEnable() override;
  void onDisable() override;
  void onDestroy() override;
  static void reflect(Reflect<RigidBody>& r);

  struct Impl;  // the Bullet side, in physics/internal/world.h

 private:
  friend class physics::World;
  Impl* impl() const { return impl_.get(); }
  std::unique_ptr<Impl> impl_;
};

enum class ColliderShape { Box, Sphere, Capsule };

// Content fields: shape ("box" | "sphere" | "capsule"), center, size, radius,
// height, direction, friction, bounciness, isTrigger. Sizes scale with the
// object.
class Collider : public Component {
 public:
  ColliderShape shape = ColliderShape::Box;
  Vec3 center;          // in the object's frame
  Vec3 size{1, 1, 1};   // box
  float radius = 0.5f;  // sphere, capsule
  float height = 2;     // capsule, end to end
  int direction = 1;    // capsule axis: 0 x, 1 y, 2 z
  float friction = 0.6f;
  float bounciness = 0;

  Collider();
  Collider(const Collider& o);
  ~Collider() override;

  bool isTrigger() const { return isTrigger_; }
  // Switches at run time: a trigger stops pushing and reports trigger-enters.
  void setTrigger(bool on);
  RigidBody* attachedBody() const;

  void onCreate() override;
  void onEnable() override;
  void onDisable() override;
  void onDestroy() override;
  static void reflect(Reflect<Collider>& r);

  struct Impl;  // the Bullet side, in physics/internal/world.h

 private:
  friend class physics::World;
  Impl* impl() const { return impl_.get(); }
  bool isTrigger_ = false;
  std::unique_ptr<Impl> impl_;
};

// A ball joint whose angular X and YZ drives pull the child towards a target
// rotation. The joint frame is given by `axis` (drive X) and `secondaryAxis`
// in the child's frame; the target rotation is kept with the raw components
// the game writes and normalised only for the solver.
//
// The connected body's joint frame is fixed when the joint is built (its
// first physics step after it is enabled) so that the pose the bodies are in
// then is the joint rotation `startRotation` (identity unless content says
// otherwise). A target rotation q then asks for the child's joint frame to be
// the connected body's joint frame turned by q about its own axes: the x
// component of q turns about `axis`.
//
// Content fields: connectedBody, anchor, axis, secondaryAxis, targetRotation,
// angularXDrive, angularYZDrive ({"spring", "damper", "maxForce"}),
// lockPosition, startRotation, linearLimitAxis, linearLimit.
class ConfigurableJoint : public Component {
 public:
  RigidBody* connectedBody = nullptr;  // none: against the world
  Vec3 anchor;                         // in the child's frame
  Vec3 axis{1, 0, 0};
  Vec3 secondaryAxis{0, 1, 0};
  JointDrive angularXDrive;
  JointDrive angularYZDrive;
  // The anchor holds the two bodies together (a ball joint). Off: only the
  // angular drive acts and the body moves freely (a fighter's root against
  // the world).
  bool lockPosition = true;
  Quat startRotation;
  // A band across one world direction, for a joint against the world: the
  // anchor moves freely except along `linearLimitAxis`, where it stays
  // within `linearLimit` metres of where it was when the joint was built (a
  // fighter's root held on the ring's line). Negative: no band.
  Vec3 linearLimitAxis{0, 0, 1};
  float linearLimit = -1;

  ConfigurableJoint();
  ConfigurableJoint(const ConfigurableJoint& o);
  ~ConfigurableJoint() override;

  Quat targetRotation() const { return target_; }
  // Keeps q as written; a changed target wakes the two bodies.
  void setTargetRotation(Quat q);
  // Sets the same drive as angular X and angular YZ drive.
  void setDrive(const JointDrive& d);
  // Rotation (degrees) between the child's joint frame and where the target
  // asks it to be; 0 when the joint is not built.
  float angleToTarget() const;

  void onCreate() override;
  void onEnable() override;
  void onDisable() override;
  void onDestroy() override;
  static void reflect(Reflect<ConfigurableJoint>& r);

  struct Impl;  // the Bullet side, in physics/internal/world.h

 private:
  friend class physics::World;
  Impl* impl() const { return impl_.get(); }
  Quat target_;
  std::unique_ptr<Impl> impl_;
};

// Content values: "box" | "sphere" | "capsule".
template <>
struct FieldCodec<ColliderShape> {
  static const char* kind() { return "a shape name (box, sphere, capsule)"; }
  static void read(ColliderShape& out, const ContentValue& v, LoadContext&);
};
// Content values: {"spring": k, "damper": d, "maxForce": f}; a missing
// maxForce (or "inf") is unlimited, missing spring or damper are 0.
template <>
struct FieldCodec<JointDrive> {
  static const char* kind() { return "a drive {\"spring\", \"damper\", \"maxForce\"}"; }
  static void read(JointDrive& out, const ContentValue& v, LoadContext&);
};

// Layer collision matrix and world settings, from content.
struct PhysicsSettings {
  Vec3 gravity{0, -9.81f, 0};
  int internalSteps = 1;  // per physics step at time scale 1
  int solverIterations = 10;
  // Pairs of layer names that never collide.
  std::vector<std::pair<std::string, std::string>> ignoredLayerPairs;
};

// Creates the world, hooks it into the engine (with the guard below after
// every world step) and registers the components.
void startPhysics(const PhysicsSettings& settings);
void stopPhysics();
void registerPhysicsComponents();

// The guard: a body whose state (position, rotation, velocity, angular
// velocity) is no longer finite stops the run. Thrown by the engine's world
// step (one pass over the bodies); the message names the body's object by
// its path ("Red/Head": the fighter and its part) and what went wrong.
class NonFiniteStateError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};
void checkPhysicsStateFinite();
// The first body of the world with a non-finite state (and which part of
// it, when `what` is given), or null.
const RigidBody* firstNonFiniteBody(const char** what = nullptr);
// True when no body of the world holds a non-finite state.
bool physicsStateFinite();
// Counts of what the running world holds (bodies, solid and trigger
// colliders, joints built, pairs of collision objects the last step's
// narrowphase looked at); zeros when no world runs.
struct PhysicsStats {
  int bodies = 0, awakeBodies = 0, colliders = 0, joints = 0, narrowphasePairs = 0;
};
PhysicsStats physicsStats();

}  // namespace rr
