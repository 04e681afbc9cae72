// Designer-bound events: calls read from content, checked when the scene
// loads, and made on pointer events.
#include <filesystem>
#include <fstream>

#include "app/runtime.h"
#include "ui_fixture.h"

namespace rr::test {
namespace {

namespace fs = std::filesystem;

// Counts its calls, so a test can tell how often a binding fired and on which instance. The
// counters start at zero for each new component.
class BindTarget : public Component {
 public:
  int pings = 0, pongs = 0;
  void ping() { ++pings; }
  void pong() { ++pongs; }
  // The strings given here are the names a binding's "operation" is matched against. A method left
  // out, or a name such as "pang", cannot be bound.
  static void reflect(Reflect<BindTarget>& r) { r.method("ping", &BindTarget::ping).method("pong", &BindTarget::pong); }
};

// A content folder of one scene (and one prefab) written by the test.
class BindingContent : public ::testing::Test {
 protected:
  fs::path dir;
  // The process id in the folder name keeps test processes running side by side apart. The tests
  // within one process share the path, which works because TearDown deletes the folder after each.
  // The component type is registered before any scene is loaded, since bindings are checked
  // against it by name.
  void SetUp() override {
    registerComponent<BindTarget>("BindTarget");
    dir = fs::temp_directory_path() / ("rr_ui_binding_" + std::to_string(::getpid()));
    fs::create_directories(dir / "scenes");
    fs::create_directories(dir / "prefabs");
    write("build.json", R"({"scenes": ["Main"], "layers": ["Default"]})");
    // A panel prefab whose button calls an object inside the prefab.
    write("prefabs/panel.json", R"({
      "name": "Panel",
      "components": [{"type": "UiTransform", "fields": {"anchorMin": [0, 0], "anchorMax": [1, 1], "size": [0, 0]}}],
      "children": [
        {"name": "Inner", "components": [{"type": "BindTarget"}]},
        {"name": "Knob",
         "components": [
           {"type": "UiTransform", "fields": {"anchorMin": [0, 0], "anchorMax": [0, 0], "pivot": [0, 0],
                                              "position": [400, 0], "size": [100, 100]}},
           {"type": "UiImage"},
           {"type": "UiEventTrigger", "fields": {"pointerDown": [{"object": "Inner", "component": "BindTarget", "operation": "ping"}]}}
         ]}
      ]})");
  }
  void TearDown() override {
    UiSystem::get().reset();
    fs::remove_all(dir);
  }
  // The temporary stream closes at the end of the statement, so the text is on disk before a
  // Runtime reads it. An existing file is replaced, and the subfolder must already exist.
  void write(const std::string& name, const std::string& text) { std::ofstream(dir / name) << text; }
  // The argument is pasted unescaped as the last entry of the button's component list, so it must
  // be one complete JSON object without a trailing comma. The button covers 0 to 100 on both axes,
  // clear of the prefab's knob, which starts at x = 400.
  void scene(const std::string& button) {
    write("scenes/Main.json", R"({"objects": [
      {"name": "Target", "components": [{"type": "BindTarget"}]},
      {"name": "Canvas", "components": [{"type": "Canvas"}], "children": [
        {"prefab": "panel"},
        {"name": "Button", "components": [
          {"type": "UiTransform", "fields": {"anchorMin": [0, 0], "anchorMax": [0, 0], "pivot": [0, 0], "size": [100, 100]}},
          {"type": "UiImage"},
          )" + button + R"(
        ]}
      ]}
    ]})");
  }
  RunOptions options() {
    RunOptions o;
    o.contentDir = dir.string();
    o.scene = "Main";
    return o;
  }
};

TEST_F(BindingContent, PointerEventsCallTheBoundOperations) {
  // The target is written once with a leading slash and once without. Both spellings must find the
  // same root object, so one press gives two pings.
  scene(R"({"type": "UiEventTrigger", "fields": {
      "pointerDown": [{"object": "/Target", "component": "BindTarget", "operation": "ping"},
                      {"object": "Target", "component": "BindTarget", "operation": "ping"}],
      "pointerUp": [{"object": "Target", "component": "BindTarget", "operation": "pong"}]}})");
  Runtime rt(options());
  UiSystem::get().reset();
  rt.frame();
  auto* target = Engine::get().findByPath("Target")->getComponent<BindTarget>();
  auto* inner = Engine::get().findByPath("Canvas/Panel/Inner")->getComponent<BindTarget>();
  UiSystem::get().pointerDown(1, 50, 50);
  rt.frame();
  EXPECT_EQ(target->pings, 2);
  EXPECT_EQ(target->pongs, 0);
  UiSystem::get().pointerUp(1, 50, 50);
  UiSystem::get().pointerDown(2, 450, 50);  // the prefab's button calls into the prefab
  rt.frame();
  EXPECT_EQ(target->pongs, 1);
  EXPECT_EQ(inner->pings, 1);

  // A bound object that is removed is skipped, not called.
  Engine::get().destroy(Engine::get().findByPath("Target"));
  rt.frame();
  UiSystem::get().pointerDown(3, 50, 50);
  rt.frame();
  // The button still registers the press, which shows that the pointer hit it and that the removed
  // target alone did not upset the event.
  EXPECT_EQ(UiSystem::get().pressedBy(3), Engine::get().findByPath("Canvas/Button"));
}

TEST_F(BindingContent, BadBindingsStopTheLoadNamingTheField) {
  // A call as written in the content, and a fragment the load error must contain.
  struct Case {
    const char* call;
    const char* says;
  } cases[] = {
      {R"({"object": "Target", "component": "BindTarget", "operation": "pang"})", "BindTarget has no operation 'pang'"},
      {R"({"object": "Target", "component": "NoSuchClass", "operation": "ping"})",
       "unknown component class 'NoSuchClass'"},
      {R"({"object": "Canvas", "component": "BindTarget", "operation": "ping"})", "object 'Canvas' has no BindTarget"},
      {R"({"object": "Nobody", "component": "BindTarget", "operation": "ping"})", "no object 'Nobody'"},
      {R"({"object": "Target", "component": "BindTarget"})", "a call needs \"operation\""},
      {R"({"object": "Target", "component": "BindTarget", "operation": "ping", "when": 1})", "no key \"when\""},
      {R"("Target.ping")", "expected a call"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.call);
    // The closing text ends the call list, the fields and the component in turn. Each pass
    // overwrites Main.json, so a case sees only its own binding.
    scene(std::string(R"({"type": "UiEventTrigger", "fields": {"pointerClick": [)") + c.call + "]}}");
    try {
      // The constructor itself has to throw: no frame is run and no pointer event is sent, so a
      // bad call is found before anyone clicks.
      Runtime rt(options());
      ADD_FAILURE() << "loaded";
    } catch (const std::runtime_error& e) {
      std::string msg = e.what();
      // The message must lead to the mistake in four steps: the scene file, the object's path, the
      // component with its field, and the reason.
      EXPECT_NE(msg.find("Main.json"), std::string::npos) << msg;
      EXPECT_NE(msg.find("Canvas/Button"), std::string::npos) << msg;
      EXPECT_NE(msg.find("UiEventTrigger.pointerClick"), std::string::npos) << msg;
      EXPECT_NE(msg.find(c.says), std::string::npos) << msg;
    }
  }
}

TEST(UiEventCalls, ListenersAndCopies) {
  Engine::get().reset();
  registerComponent<BindTarget>("BindTarget");
  SceneObject& o = Engine::get().createObject("T");
  auto* t = static_cast<BindTarget*>(o.addComponent("BindTarget"));
  UiEvent ev;
  ev.calls.push_back(UiCall(o, "BindTarget", "ping"));
  ev.calls.push_back(UiCall(o, "BindTarget", "nothing"));  // unknown at call time: warned, skipped
  int heard = 0;
  ev.addListener([&] {
    ++heard;
    ev.removeAllListeners();  // a listener may change the event it is called from
  });
  ev.invoke();
  // The first invoke removed the listener but left the bound calls, so this one raises pings to 2
  // while heard stays at 1.
  ev.invoke();
  EXPECT_EQ(t->pings, 2);
  EXPECT_EQ(heard, 1);
  UiEvent copy = ev;
  copy.addListener([&] { ++heard; });
  EXPECT_EQ(ev.listenerCount(), 0u);  // copies take the bound calls only
  // The copy brings its own ping and its own new listener, so pings goes from 2 to 3 and heard
  // from 1 to 2.
  copy.invoke();
  EXPECT_EQ(t->pings, 3);
  EXPECT_EQ(heard, 2);
  Engine::get().reset();
  EXPECT_EQ(ev.calls[0].target(), nullptr);
  ev.invoke();  // the object is gone: nothing is called
}

TEST(UiEventCalls, CopiesCallIntoTheirOwnTree) {
  Engine::get().reset();
  registerUiComponents();
  registerComponent<BindTarget>("BindTarget");
  SceneObject& outside = Engine::get().createObject("Outside");
  auto* out = static_cast<BindTarget*>(outside.addComponent("BindTarget"));
  SceneObject& panel = Engine::get().createObject("Panel");
  SceneObject& inner = Engine::get().createObject("Inner", &panel.transform());
  auto* in = static_cast<BindTarget*>(inner.addComponent("BindTarget"));
  auto* trig = static_cast<UiEventTrigger*>(panel.addComponent("UiEventTrigger"));
  // One call points inside the panel and one outside it. Copying the panel must redirect the first
  // to the copied child and leave the second on the shared object.
  trig->pointerDown.calls = {UiCall(inner, "BindTarget", "ping"), UiCall(outside, "BindTarget", "ping")};
  Engine::get().activatePending();

  SceneObject& copy = Engine::get().instantiate(panel, {}, {});
  auto* copyTrig = copy.getComponent<UiEventTrigger>();
  auto* copyIn = copy.transform().find("Inner")->object().getComponent<BindTarget>();
  // Calling the handler directly leaves out hit testing, so the panel needs neither a size nor an
  // image.
  copyTrig->onPointerDown(PointerEvent{});
  EXPECT_EQ(copyIn->pings, 1);
  EXPECT_EQ(in->pings, 0);
  EXPECT_EQ(out->pings, 1);
  trig->onPointerDown(PointerEvent{});  // the original still calls its own
  EXPECT_EQ(in->pings, 1);
  EXPECT_EQ(copyIn->pings, 1);
  Engine::get().reset();
}

}  // namespace
}  // namespace rr::test
