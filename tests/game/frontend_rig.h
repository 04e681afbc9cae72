// A small world built in code for the front end's unit tests: preferences in
// memory, the advertising service writing its requests to a kept event
// stream, warnings collected, and scene loads recorded by name; a scene
// with a builder here gets its objects made by it when it loads.
#pragma once

#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "app/register.h"
#include "frame/prefkeys.h"
#include "frontend/DontDestroy.h"
#include "match/timeControl.h"
#include "matchstate/match_state.h"
#include "platform/audio/audio.h"
#include "platform/core/engine.h"
#include "platform/core/time.h"
#include "platform/input/input.h"
#include "platform/log/events.h"
#include "platform/log/log.h"
#include "platform/prefs/prefs.h"
#include "platform/services/ads.h"
#include "platform/ui/ui.h"

namespace rr::test {

struct FrontRig {
  std::ostringstream events;
  std::vector<std::string> loads;
  std::vector<std::string> warnings;
  std::map<std::string, std::function<void(Engine&)>> builders;

  explicit FrontRig(std::string firstScene = "1_mainMenu") {
    registerGameComponents();
    Engine& e = Engine::get();
    e.reset();
    Input::reset();
    UiSystem::get().reset();
    Prefs::get().openInMemory();
    AdService::select("none");
    events::setStream(&events);
    log::setSink([this](log::Level l, std::string_view line) {
      if (l == log::Level::Warning) warnings.emplace_back(line);
    });
    MatchState::isGamePaused = false;
    e.setBuildOrder(
        {"Intro", "1_mainMenu", "LoadingScene", "3_singlePlayer", "2_twoPlayer", "WinnerScene", "mainmenu"});
    e.setSceneLoader([this](Engine& eng, const std::string& name) {
      loads.push_back(name);
      if (auto it = builders.find(name); it != builders.end()) it->second(eng);
    });
    // The active scene's name, as a launch into it would set it.
    e.loadSceneNow(firstScene);
    loads.clear();
  }
  ~FrontRig() {
    Engine::get().reset();
    Input::reset();
    UiSystem::get().reset();
    events::setStream(nullptr);
    log::setSink({});
    AdService::select("demo");
    MatchState::isGamePaused = false;
  }
  FrontRig(const FrontRig&) = delete;
  FrontRig& operator=(const FrontRig&) = delete;

  static SceneObject& make(const std::string& name, SceneObject* parent = nullptr) {
    return Engine::get().createObject(name, parent ? &parent->transform() : nullptr);
  }
  static SceneObject& hidden(const std::string& name) {
    SceneObject& o = make(name);
    o.setActive(false);
    return o;
  }
  // Makes what was created so far live (creation steps); the first frame
  // comes with the next tick.
  static void live() { Engine::get().activatePending(); }
  static void tick(int n = 1) {
    for (int i = 0; i < n; ++i) Engine::get().runTick();
  }
  // Ticks until game time has gone `s` further (real time when the time
  // scale is 0 would never get there: use tick()).
  static void runFor(double s) {
    const double end = Time::timeAsDouble() + s - 1e-9;
    while (Time::timeAsDouble() < end) Engine::get().runTick();
  }
  static void runReal(double s) {
    const double end = Time::realtimeAsDouble() + s - 1e-9;
    while (Time::realtimeAsDouble() < end) Engine::get().runTick();
  }
  int count(const std::string& needle) const {
    const std::string s = events.str();
    int n = 0;
    for (size_t at = s.find(needle); at != std::string::npos; at = s.find(needle, at + 1)) ++n;
    return n;
  }
};

}  // namespace rr::test
