// A small fight scene built in code for the match controller's unit tests:
// "GameControl" with Red and Blue (bare fighters: no body parts), their
// energy bars (whole-number sliders 0..99), health bars, five stars a side,
// the texts, two bodies whose distance the zoom reads, and a main camera.
// Preferences live in memory; the event stream is kept; a scene load is
// recorded by name and loads nothing.
#pragma once

#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

#include "app/runtime.h"
#include "engine_test_access.h"
#include "fighter/TovController.h"
#include "frame/prefkeys.h"
#include "match/gamecontrol.h"
#include "platform/audio/audio.h"
#include "platform/core/engine.h"
#include "platform/core/time.h"
#include "platform/input/input.h"
#include "platform/log/events.h"
#include "platform/physics/physics.h"
#include "platform/render/components.h"
#include "platform/services/ads.h"
#include "platform/ui/ui.h"

namespace rr::test {

struct MatchRig {
  gamecontrol* gc = nullptr;
  TovController* red = nullptr;
  TovController* blue = nullptr;
  UiSlider* redEnergy = nullptr;
  UiSlider* blueEnergy = nullptr;
  UiImage* redHealth = nullptr;
  UiImage* blueHealth = nullptr;
  UiText* fightNumber = nullptr;
  UiText* winText = nullptr;
  std::vector<SceneObject*> redStars, blueStars;
  SceneObject* body1 = nullptr;
  SceneObject* body2 = nullptr;
  Camera* cam = nullptr;
  Collider* redLeftFist = nullptr;
  Collider* redRightFist = nullptr;
  AudioSource* redEnergySound = nullptr;
  AudioClip* energyOk = nullptr;
  std::ostringstream events;
  std::vector<std::string> loads;

  // `mode` is stored as "whatplayer" and set on the controller.
  explicit MatchRig(int mode = 2) {
    registerGameComponents();  // delayed calls go by the registered names
    Engine& e = Engine::get();
    e.reset();
    stopPhysics();
    Input::reset();
    Prefs::get().openInMemory();
    AdService::select("none");
    events::setStream(&events);
    startPhysics(PhysicsSettings{});
    prefkeys::whatplayer.write(mode);
    e.setBuildOrder({"3_singlePlayer", "2_twoPlayer", "WinnerScene"});
    e.setSceneLoader([this](Engine&, const std::string& name) { loads.push_back(name); });

    SceneObject& g = e.createObject("GameControl");
    gc = g.addComponent<gamecontrol>();
    gc->whatPlayer = mode;
    red = e.createObject("Red").addComponent<TovController>();
    red->playerint = 1;
    blue = e.createObject("Blue").addComponent<TovController>();
    blue->playerint = 2;
    gc->tovPlayer1 = red;
    gc->tovPlayer2 = blue;

    auto slider = [&](const char* name) {
      UiSlider* s = e.createObject(name).addComponent<UiSlider>();
      s->minValue = 0;
      s->maxValue = 99;
      s->wholeNumbers = true;
      return s;
    };
    gc->slider1 = redEnergy = slider("RedEnergy");
    gc->slider2 = blueEnergy = slider("BlueEnergy");
    gc->health1Slider = redHealth = e.createObject("RedHealth").addComponent<UiImage>();
    gc->health2Slider = blueHealth = e.createObject("BlueHealth").addComponent<UiImage>();
    gc->Rountext = fightNumber = e.createObject("FightNumber").addComponent<UiText>();
    gc->winText = winText = e.createObject("WinText").addComponent<UiText>();
    for (int k = 0; k < 5; ++k) {
      SceneObject& r = e.createObject("RedStar" + std::to_string(k + 1));
      SceneObject& b = e.createObject("BlueStar" + std::to_string(k + 1));
      r.setActive(false);
      b.setActive(false);
      redStars.push_back(&r);
      blueStars.push_back(&b);
    }
    gc->StarfullRed = redStars;
    gc->StarfullBlue = blueStars;

    body1 = &e.createObject("Tov_BodyP1");
    body2 = &e.createObject("Tov_BodyP2");
    cam = e.createObject("Camera").addComponent<Camera>();
    cam->fieldOfView = 30;
    gc->mainCam = cam;

    SceneObject& fists = e.createObject("RedFists");
    fists.addComponent<RigidBody>();
    redLeftFist = fists.addComponent<Collider>();
    redRightFist = fists.addComponent<Collider>();
    red->LeftHandCol = redLeftFist;
    red->RightHandCol = redRightFist;
    energyOk = &AudioClip::add("test_energy_ok", std::vector<float>(441, 0.0f));
    red->energySource = redEnergySound = e.createObject("RedEnergySound").addComponent<AudioSource>();
    red->energyOk = energyOk;
    e.activatePending();
    setFrameTime(1.0f / 60);
  }
  ~MatchRig() {
    Engine::get().reset();
    stopPhysics();
    Input::reset();
    events::setStream(nullptr);
    AdService::select("demo");
  }
  MatchRig(const MatchRig&) = delete;
  MatchRig& operator=(const MatchRig&) = delete;

  static void setFrameTime(float dt) { EngineTestAccess::setDeltaTime(dt); }
  // Puts the two bodies `d` apart along the ring.
  void setDistance(float d) {
    body1->transform().setPosition({-d / 2, 1.4f, 0});
    body2->transform().setPosition({d / 2, 1.4f, 0});
  }
  // Game ticks until `seconds` of game time have passed.
  static void runFor(double seconds) {
    const double end = Time::timeAsDouble() + seconds - 1e-9;
    while (Time::timeAsDouble() < end) Engine::get().runTick();
  }
  int countEvents(const std::string& needle) const {
    const std::string s = events.str();
    int n = 0;
    for (size_t at = s.find(needle); at != std::string::npos; at = s.find(needle, at + 1)) ++n;
    return n;
  }
  static int shown(const std::vector<SceneObject*>& row) {
    int n = 0;
    for (auto* o : row) n += o->activeSelf();
    return n;
  }
};

}  // namespace rr::test
