// What a scene shows: primitive meshes with colours, cameras, lights,
// particle effects and a simple animation player. These components hold the
// designer values and the play state; the window's renderer draws them, and
// headless runs keep the same state without drawing.
#pragma once

#include <string>
#include <vector>

#include "platform/core/object.h"
#include "platform/core/reflect.h"

namespace rr {

struct Color {
  float r = 1, g = 1, b = 1, a = 1;
};
template <>
struct FieldCodec<Color> {
  static const char* kind() { return "a colour [r, g, b] or [r, g, b, a]"; }
  static void read(Color& out, const ContentValue& v, LoadContext&);
};

class MeshRenderer : public Component {
 public:
  std::string shape = "box";  // box, sphere, capsule, cylinder, plane
  Vec3 center;                // offset of the shape in the object's own axes
  Vec3 size{1, 1, 1};         // box: full extents; plane: x by z, facing the object's +y
  float radius = 0.5f;        // sphere, capsule, cylinder
  float height = 2;           // capsule (end to end, caps included), cylinder
  int direction = 1;          // capsule / cylinder axis: 0 x, 1 y, 2 z
  Color color;                // alpha below 1 draws see-through (no outline, no shadow under 0.5)
  bool castShadows = true;
  bool unlit = false;   // the colour as it is, without light (screens, signs)
  std::string texture;  // "" or the name of a render target (in-scene screens)
  static void reflect(Reflect<MeshRenderer>& r);
};

class Camera : public Component {
 public:
  float fieldOfView = 30;  // vertical, degrees
  // The narrowest picture (width ÷ height) `fieldOfView` is made for: in a
  // narrower window (a phone held upright) the vertical field widens so
  // that the view keeps the width it has at this shape, and what a
  // landscape window shows side by side stays in view. 0: never widened.
  float fitAspect = 0;
  // The vertical field of view drawn in a picture of `aspect` (width ÷ height).
  float fieldOfViewFor(float aspect) const;
  float nearClip = 0.1f;
  float farClip = 200;
  bool isMain = true;        // main() and the window show the first main camera without a target
  std::string renderTarget;  // "" draws to the window; else a named texture
  int targetWidth = 512, targetHeight = 288;
  Color background{0.55f, 0.75f, 0.95f, 1};  // the sky behind everything
  // Below the horizon, the ground instead of the sky (a floor that costs no
  // meshes): off while its alpha is 0.
  Color ground{0, 0, 0, 0};
  // The camera the window shows: the first enabled main camera that draws to
  // the window (a render-to-texture camera only if there is no other).
  static Camera* main();
  static void reflect(Reflect<Camera>& r);
};

class Light : public Component {
 public:
  // directional (shines along the object's forward, +z), spot (from the
  // object's position along its forward, a cone of spotAngle) or point.
  std::string kind = "directional";
  Color color;
  float intensity = 1;
  float range = 20;      // spot and point: metres the light reaches
  float spotAngle = 40;  // degrees, the whole cone
  bool shadows = false;  // directional: casts the shadow map
  static void reflect(Reflect<Light>& r);
};

class ParticleSystem : public Component {
 public:
  std::string effect = "sparks";  // sparks, blood, stars, confetti
  Color color;
  int count = 40;
  float duration = 1;
  bool loop = false;
  bool playOnAwake = false;

  void play();
  void stop();
  bool isPlaying() const;
  // Play state for the renderer: real time of the last play, stopped flag.
  double startedAt() const { return startedAt_; }
  uint64_t playCount() const { return plays_; }

  void onEnable() override;
  static void reflect(Reflect<ParticleSystem>& r);

 private:
  bool playing_ = false;
  double startedAt_ = 0;
  uint64_t plays_ = 0;
};

// Plays a clip of key frames on the object's local transform.
class Animation : public Component {
 public:
  struct Key {
    float time = 0;
    Vec3 position;
    Quat rotation;
    Vec3 scale{1, 1, 1};
  };
  std::vector<Key> keys;
  bool playOnAwake = false;
  bool loop = false;

  void play();
  bool isPlaying() const { return playing_; }
  void onEnable() override;
  void onFrame() override;
  static void reflect(Reflect<Animation>& r);

 private:
  bool playing_ = false;
  float t_ = 0;
};
template <>
struct FieldCodec<Animation::Key> {
  static const char* kind() { return "a key {time, position, rotation, scale}"; }
  static void read(Animation::Key& out, const ContentValue& v, LoadContext& ctx);
};

void registerRenderComponents();

}  // namespace rr
