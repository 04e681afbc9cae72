// The reflection registry and the scene/prefab loader: values of every kind,
// references, prefab overrides, and errors that name file, object and field.
#include <sys/stat.h>

#include <filesystem>
#include <fstream>
#include <map>

#include "core_support.h"
#include "frame/names.h"
#include "platform/audio/audio.h"
#include "platform/content/loader.h"

namespace rr::test {
namespace {

namespace fs = std::filesystem;
using Files = std::map<std::string, std::string>;
using Lines = std::vector<std::string>;

// File texts that stand for something other than a file in its place.
const std::string kFolder = "<a folder>";
// Opening a FIFO that nobody writes to blocks, so a loader that opened it before looking at its
// type would hang the test instead of failing it.
const std::string kFifo = "<a FIFO>";
// Reading the device reaches no end of file, so the loader has to refuse it by its type; waiting
// for a size limit or for the end would not show that.
const std::string kEndlessDevice = "<a link to /dev/zero>";

// A component with a field of every kind content can set.
class Fields : public Component {
 public:
  // The plain defaults differ from the values the loading test writes, such as true for the flag
  // and 7 for the whole number, so a field the loader skipped shows up as a failure.
  bool flag = false;
  int whole = 0;
  float number = 0;
  std::string text;
  Vec3 vec;
  // Content may write a rotation in two ways: four raw numbers [x, y, z, w], or an object with
  // "euler" and three angles in degrees. Three bare numbers are an error.
  Quat rot;
  // Content gives a path and the field receives what its type asks for: the found object's
  // Transform here, its Probe for the next field. An object that lacks the Probe is an error, not
  // a null.
  Transform* place = nullptr;
  Probe* probe = nullptr;
  AudioClip* sound = nullptr;
  std::vector<SceneObject*> list;
  // The length is part of the type, so content must give exactly three elements; [1, 2] is refused
  // with a message that says how many are wanted.
  std::array<float, 3> triple{};
  // Fields with a range.
  float weight = 1;         // > 0
  // The defaults of the ranged fields all lie inside their ranges, so a range error in a test can
  // come from nothing but the value the test wrote.
  float share = 0.5f;       // 0 to 1
  int slots = 3;            // at least 1
  Vec3 extent{1, 1, 1};     // each > 0
  // Its limits come from two separate calls in reflect(), and the second must add to the first: 0
  // breaks the lower one and 100.5 the upper one, and both messages name the two limits together.
  float force = 1;          // > 0 and at most 100
  float reach = 0;          // -5 to 5, its bounds given upper first
  std::string mode = "on";  // "on" or "off"
  // Counts the calls of hit(), which is how the registry test sees that a call by name reached
  // this very component.
  int hits = 0;
  void hit() { ++hits; }
  // Answers yes or no and nothing more. The wording a user reads comes from the text passed beside
  // it to check(), so the two must be changed together.
  static bool onOrOff(const std::string& m) { return m == "on" || m == "off"; }

  // Content can reach a field or method by the name given here. A range call such as positive() or
  // atMost() belongs to the field named just before it, so moving a line in this chain can
  // silently put a limit on another field.
  static void reflect(Reflect<Fields>& r) {
    r.field("flag", &Fields::flag)
        .field("whole", &Fields::whole)
        .field("number", &Fields::number)
        .field("text", &Fields::text)
        .field("vec", &Fields::vec)
        .field("rot", &Fields::rot)
        .field("place", &Fields::place)
        .field("probe", &Fields::probe)
        .field("sound", &Fields::sound)
        .field("list", &Fields::list)
        .field("triple", &Fields::triple)
        .field("weight", &Fields::weight)
        .positive()
        .field("share", &Fields::share)
        .range(0, 1)
        .field("slots", &Fields::slots)
        .atLeast(1)
        .field("extent", &Fields::extent)
        .positive()
        .field("force", &Fields::force)
        .positive()
        .atMost(100)
        .field("reach", &Fields::reach)
        .atMost(5)
        .atLeast(-5)
        .field("mode", &Fields::mode)
        .check(onOrOff, "\"on\" or \"off\"")
        .method("hit", &Fields::hit);
  }
};

// Gives each test a content folder of its own that already loads without error. A test then
// replaces just the files it is about, and whatever goes wrong can be traced to those.
class ContentTest : public CoreTest {
 protected:
  void SetUp() override {
    CoreTest::SetUp();
    // Scenes refer to the class by this name, so it has to be registered before the first load.
    registerComponent<Fields>("Fields");
    // A reference to a sound must name a known clip. This one is 441 silent samples, a stand-alone
    // entry that tests can name without building the game's sounds.
    AudioClip::add("thump", std::vector<float>(441, 0.0f));
    // mkdtemp writes the chosen name over the six X characters, so this must be a writable array
    // and not a pointer to a literal. A unique name keeps tests that run at the same time apart.
    char tmpl[] = "/tmp/rr-content-XXXXXX";
    // A failure here leaves SetUp at once. Going on with an empty `dir` would aim the paths below
    // at the root of the file system.
    ASSERT_NE(mkdtemp(tmpl), nullptr);
    dir = tmpl;
    fs::create_directories(dir + "/scenes");
    fs::create_directories(dir + "/prefabs");
    // The smallest valid pair: build settings that list scene S, and an S with no objects. Cases
    // that replace one of the two files rely on the other staying valid.
    write("build.json", R"({"scenes": ["S"], "layers": ["Default", "Ground", "Player_1"]})");
    write("scenes/S.json", R"({"objects": []})");
    // load() drops the settings that loadBuild() returns, so the engine gets its layers here. Keep
    // the names the same as in build.json above.
    engine().setLayers({"Default", "Ground", "Player_1"});
  }
  // remove_all deletes a symbolic link itself and does not follow it, so a case that linked to
  // /dev/zero leaves the device alone.
  void TearDown() override {
    CoreTest::TearDown();
    fs::remove_all(dir);
  }
  // Puts one entry into the content folder, with `name` relative to it. The function must return
  // void, because ASSERT_EQ leaves it with a plain return.
  void write(const std::string& name, const std::string& text) {
    std::string path = dir + "/" + name;
    // An earlier call may have left a folder, FIFO or link under this name. Without the removal a
    // second mkfifo or create_symlink would fail, and opening a leftover FIFO for writing would
    // block.
    fs::remove_all(path);
    // The three marker texts are compared as a whole; any other text, even an empty one, becomes
    // the content of a regular file.
    if (text == kFolder) fs::create_directories(path);
    else if (text == kFifo) ASSERT_EQ(mkfifo(path.c_str(), 0644), 0);
    else if (text == kEndlessDevice) fs::create_symlink("/dev/zero", path);
    else std::ofstream(path) << text;
  }
  // Loads scenes/S.json into the engine; returns the error message, empty when none.
  // `prefetch`: its files read and parsed beside the start first, as a
  // windowed run does.
  std::string load(const Files& files, bool prefetch = false) {
    // The files go on top of what the folder already holds, so those of an earlier load in the
    // same test stay unless they are named again.
    for (auto& [n, t] : files) write(n, t);
    // A new library for each call means that nothing kept inside an earlier one can answer for a
    // file that has just been rewritten.
    ContentLibrary lib(dir);
    try {
      // The returned settings are not used, but the call matters: errors in build.json are thrown
      // here, before the scene is loaded.
      lib.loadBuild();
      if (prefetch) lib.prefetchScene("S");
      lib.loadScene(engine(), "S");
    } catch (const ContentError& e) {
      // Only ContentError becomes a message. An exception of another type leaves load() and fails
      // the test, so the tests also pin down which type the loader throws.
      return e.what();
    }
    return {};
  }
  // Has no slash at its end; callers add "/scenes" and the like themselves.
  std::string dir;
};

// Looks at the registry directly, without a scene file: the same names serve for finding a class,
// its fields and its methods, and for creating components.
TEST_F(ContentTest, TheRegistryKnowsFieldsWithTheirKindsAndOperationsByName) {
  const TypeInfo* t = Registry::get().find("Fields");
  ASSERT_NE(t, nullptr);
  EXPECT_EQ(t->name, "Fields");
  // Looking up by C++ type must give the same entry, not an equal copy, so the pointers are
  // compared.
  EXPECT_EQ(Registry::get().find(typeid(Fields)), t);
  EXPECT_EQ(Registry::get().find("fields"), nullptr) << "class names are case-sensitive";
  // These texts are what a loader message prints after "expected", as in "expected an integer" in
  // the cases further down. Changing the wording of a kind changes those messages as well.
  struct Kind {
    const char* field;
    const char* kind;
  } kinds[] = {{"flag", "a boolean"},          {"whole", "an integer"},       {"number", "a number"},
               {"text", "a string"},           {"vec", "a vector [x, y, z]"}, {"place", "an object path"},
               {"probe", "an object path"},    {"sound", "a sound name"},     {"list", "a list"},
               {"triple", "a fixed-size list"}};
  for (auto& k : kinds) {
    const FieldInfo* f = t->field(k.field);
    // Stops the test on an unknown field, since the next line reads through the pointer.
    ASSERT_NE(f, nullptr) << k.field;
    EXPECT_EQ(f->kind, k.kind) << k.field;
  }
  EXPECT_EQ(t->field("nope"), nullptr);
  // `remap` is set for fields that point into the scene, including those that do so through a
  // list, and is empty for a plain value such as a number.
  EXPECT_TRUE(static_cast<bool>(t->field("place")->remap)) << "references follow copies";
  EXPECT_TRUE(static_cast<bool>(t->field("list")->remap));
  EXPECT_FALSE(static_cast<bool>(t->field("whole")->remap));
  EXPECT_TRUE(t->hasMethod("hit"));
  EXPECT_FALSE(t->hasMethod("Hit"));
  // create() gives a component that belongs to no object yet; the unique_ptr owns it until the
  // test ends. The cast checks its real class, because the pointer's own type says no more than
  // Component.
  std::unique_ptr<Component> c = t->create();
  ASSERT_NE(dynamic_cast<Fields*>(c.get()), nullptr);
  SceneObject& o = engine().createObject("O");
  Component* added = o.addComponent("Fields");
  // call() reports whether the name was found, and the counter read next proves that the method
  // ran on this instance.
  EXPECT_TRUE(added->call("hit"));
  EXPECT_EQ(static_cast<Fields*>(added)->hits, 1);
  EXPECT_EQ(o.getComponent("Fields"), added);
  // Asking for an unknown class from code is an invalid_argument, whereas the same mistake in a
  // scene file comes out as a ContentError with the file and object in it.
  EXPECT_THROW(o.addComponent("NoSuchClass"), std::invalid_argument);
  auto names = Registry::get().names();
  EXPECT_NE(std::find(names.begin(), names.end(), "Fields"), names.end());
}

// One scene goes through all the steps together: plain values, references by path, a prefab
// instance with renames and overrides, then activation. The objects refer to others written later
// in the file, so references can be resolved only once all objects exist.
TEST_F(ContentTest, AScenesValuesReferencesAndPrefabsLoad) {
  std::string err = load({
      {"prefabs/body.json", R"(
        // a prefab: one object with children; its paths use its own names
        {"name": "Body", "tag": "Player", "layer": "Player_1",
         "components": [{"type": "Fields", "fields": {"place": "Head", "probe": ".", "list": [".", "Head"]}},
                        {"type": "Probe"}],
         "children": [{"name": "Head", "position": [0, 1.7, 0], "components": [{"type": "Probe"}]}]})"},
      {"scenes/S.json", R"(
        /* block comments
           are allowed */
        {"objects": [
          {"name": "A", "position": [1, 2, 3], "rotation": [0.5, 0.5, 0.5, 2], "scale": [2, 2, 2],
           "tag": "Thing", "layer": "Ground",
           "components": [
             {"type": "Fields", "fields": {
                "flag": true, "whole": 7, "number": 2.5, "text": "hello", "vec": [1, 2, 3],
                "rot": {"euler": [0, 90, 0]}, "place": "A/Child", "probe": "/B", "sound": "thump",
                "list": ["B", "/A/Child", null], "triple": [1, 2, 3.5]}},
             {"type": "Probe", "enabled": false}],
           "children": [{"name": "Child", "active": false}]},
          {"name": "B", "components": [{"type": "Probe", "fields": {"count": 3, "target": "Red/Tov_Head"}}]},
          {"prefab": "body", "name": "Red", "position": [-1, 0, 0], "rotation": {"euler": [0, 90, 0]},
           "override": {
             ".": {"components": {"Fields": {"number": 9}}, "add": [{"type": "Probe", "fields": {"count": 4}}]},
             "Head": {"name": "Tov_Head", "tag": "redHand"}}}
        ]})"},
  });
  // Compared with an empty text instead of a flag, so a failure prints the loader's message.
  ASSERT_EQ(err, "");
  SceneObject* a = engine().findByPath("A");
  ASSERT_NE(a, nullptr);
  EXPECT_TRUE(a->transform().localPosition.exactlyEquals({1, 2, 3}));
  // The four numbers have a length of about 2.18 (the root of 0.75 + 4), so a loader that
  // normalised rotations would change them and fail here.
  EXPECT_TRUE(a->transform().localRotation.exactlyEquals(Quat(0.5f, 0.5f, 0.5f, 2))) << "raw rotation as written";
  EXPECT_TRUE(a->transform().localScale.exactlyEquals({2, 2, 2}));
  EXPECT_EQ(a->tag, "Thing");
  EXPECT_EQ(a->layerName(), "Ground");
  Fields* f = a->getComponent<Fields>();
  ASSERT_NE(f, nullptr);
  EXPECT_TRUE(f->flag);
  EXPECT_EQ(f->whole, 7);
  EXPECT_EQ(f->number, 2.5f);
  EXPECT_EQ(f->text, "hello");
  EXPECT_TRUE(f->vec.exactlyEquals({1, 2, 3}));
  // Angles go through sine and cosine on the way to a quaternion, so the result is compared by the
  // angle between the two and not number by number.
  EXPECT_LT(angle(f->rot, Quat::euler(0, 90, 0)), 1e-3f);
  SceneObject* child = engine().findByPath("A/Child");
  ASSERT_NE(child, nullptr);
  EXPECT_FALSE(child->activeSelf());
  // The path starts at the scene's top level, not at the object that holds the field, which is why
  // A has to write "A/Child" for its own child.
  EXPECT_EQ(f->place, &child->transform());
  // Written as "/B" and resolved like "B": the leading slash makes no difference in a scene. B
  // comes after A in the file, so this is also a reference forward.
  EXPECT_EQ(f->probe, engine().findByPath("B")->getComponent<Probe>());
  EXPECT_EQ(f->sound, AudioClip::find("thump"));
  // A null in the list keeps its place as an empty entry, so later positions do not shift.
  EXPECT_EQ(f->list, (std::vector<SceneObject*>{engine().findByPath("B"), child, nullptr}));
  EXPECT_EQ(f->triple, (std::array<float, 3>{1, 2, 3.5f}));
  EXPECT_FALSE(a->getComponent<Probe>()->enabled());

  // The prefab instance: renamed head, its own references resolved with the
  // prefab's names, overrides merged into the first component of the class.
  SceneObject* red = engine().findByPath("Red");
  ASSERT_NE(red, nullptr);
  // The tag and layer come from the prefab, because the instance gives neither; its own name,
  // position and rotation replace the prefab's.
  EXPECT_EQ(red->tag, "Player");
  EXPECT_EQ(red->layerName(), "Player_1");
  EXPECT_EQ(red->transform().localPosition, (Vec3{-1, 0, 0}));
  SceneObject* head = engine().findByPath("Red/Tov_Head");
  ASSERT_NE(head, nullptr);
  // The override finds the part under its prefab name "Head" and then renames it. The position
  // checked next was not overridden, so the prefab's value must remain.
  EXPECT_EQ(head->tag, "redHand");
  EXPECT_EQ(head->transform().localPosition, (Vec3{0, 1.7f, 0}));
  Fields* rf = red->getComponent<Fields>();
  EXPECT_EQ(rf->place, &head->transform()) << "a prefab path uses the prefab's own names";
  // Inside a prefab "." means the prefab's root. Red ends up with two Probes, and the reference
  // has to land on the prefab's own one, which comes first, not on the one the override adds.
  EXPECT_EQ(rf->probe, red->getComponent<Probe>());
  EXPECT_EQ(rf->list, (std::vector<SceneObject*>{red, head}));
  EXPECT_EQ(rf->number, 9.0f);
  // Two components come from the prefab, Fields and Probe, and the override adds one more at the
  // end, so the added Probe with count 4 sits at index 2.
  ASSERT_EQ(red->components().size(), 3u);
  EXPECT_EQ(static_cast<Probe*>(red->components()[2].get())->count, 4);
  Probe* bp = engine().findByPath("B")->getComponent<Probe>();
  EXPECT_EQ(bp->count, 3);
  EXPECT_EQ(bp->target, head) << "a scene path uses the names after renames";

  EXPECT_TRUE(journal().empty()) << "loading sets values; creation steps come when the scene goes live";
  // Up to here the objects hold their values but have not gone live; this call runs the creation
  // steps that write the journal lines checked below.
  engine().activatePending();
  EXPECT_EQ(linesOf("Child").size(), 0u) << "hidden";
  EXPECT_EQ(linesOf("A"), (Lines{"A:create@0"})) << "a disabled component is created, not enabled";
}

// One way to break the content: the files that replace the valid defaults, and the texts the error
// must contain. A text starting with "DIR/" stands for the test's folder, whose name is not known
// yet when the table is built.
struct Bad {
  // Also becomes the end of the test's name, so it has to be unique and hold just letters, digits
  // and underscores.
  const char* name;
  Files files;
  std::vector<std::string> mentions;  // parts the message must hold
};
// Test names in CTest show the case, not its bytes.
void PrintTo(const Bad& c, std::ostream* os) { *os << c.name; }

// Every row of the table below runs through both parameterised tests, so a new row checks the
// direct load and the prefetched one.
class LoaderErrors : public ContentTest, public ::testing::WithParamInterface<Bad> {};

// Checks the form of the message first, one short line, and then each expected part separately, so
// the wording between the parts may change freely.
TEST_P(LoaderErrors, NameTheFileTheObjectAndTheField) {
  const Bad& c = GetParam();
  std::string err = load(c.files);
  // Stops here when the content loaded after all, since the checks of the message would then add
  // nothing but noise.
  ASSERT_NE(err, "") << "must not load";
  EXPECT_EQ(err.find('\n'), std::string::npos) << "one line: " << err;
  EXPECT_LT(err.size(), 700u) << "a short line, whatever the file holds: " << err.substr(0, 2000);
  for (const std::string& m : c.mentions) {
    std::string want = m;
    // Matches "DIR/" at the very start only. substr(3) drops the three letters and keeps the
    // slash, so "DIR/scenes/S.json" becomes the folder's path followed by "/scenes/S.json".
    if (want.rfind("DIR/", 0) == 0) want = dir + want.substr(3);
    EXPECT_NE(err.find(want), std::string::npos) << "\"" << want << "\" missing in: " << err;
  }
}

// The same message when the files were read and parsed beside the start.
TEST_P(LoaderErrors, AreTheSameWhenTheFilesWereReadBeforehand) {
  const Bad& c = GetParam();
  // Both loads run in one test because the messages contain the folder's name, which differs
  // between tests. load() writes the files again and uses a new library, so the second run reads
  // everything afresh.
  std::string direct = load(c.files);
  EXPECT_EQ(load(c.files, /*prefetch=*/true), direct);
}

// The text goes between the brackets as it is, so the caller puts the commas between several
// objects, and can pass broken JSON on purpose.
std::string scene(const std::string& objects) { return "{\"objects\": [" + objects + "]}"; }
// Wraps field text into a scene with one object that has one Fields component. For object A and
// the text "flag": 1 the result sets Fields.flag to 1 on A, with the quotes around the key
// supplied by the caller.
std::string fieldsOn(const std::string& obj, const std::string& fields) {
  return scene(R"({"name": ")" + obj + R"(", "components": [{"type": "Fields", "fields": {)" + fields + "}}]}");
}
// The expected parts use this wherever the error has to name the scene file; the test swaps in the
// real folder.
const std::string kScene = "DIR/scenes/S.json";

// A value nested n lists deep.
std::string nested(int n) {
  // nested(3) gives [[[]]]. The round brackets matter: with braces the string would be built from
  // a list of two characters, not from a count and a character.
  return std::string(static_cast<size_t>(n), '[') + std::string(static_cast<size_t>(n), ']');
}
// An object with children n deep.
std::string childrenNested(int n) {
  // childrenNested(2) gives an object whose child has a child, the innermost being an empty
  // object. It is built with loops, so 20000 levels cost the helper no stack; any trouble with the
  // depth is the loader's to handle.
  std::string o;
  for (int i = 0; i < n; ++i) o += "{\"children\": [";
  o += "{}";
  for (int i = 0; i < n; ++i) o += "]}";
  return o;
}
// Prefabs p0 ... p{n-1}, each holding the next; the scene holds p0.
Files prefabChain(int n) {
  // Each file is shallow, so the limit on nesting within one file's text is not what stops the
  // chain. The depth appears when the prefabs are put into each other: 40 of them pass the limit
  // of 32 object levels. The last prefab has no children, which ends the chain.
  Files f;
  for (int i = 0; i < n; ++i)
    f["prefabs/p" + std::to_string(i) + ".json"] =
        "{\"name\": \"P\"" +
        (i + 1 < n ? ", \"children\": [{\"prefab\": \"p" + std::to_string(i + 1) + "\"}]" : std::string()) + "}";
  f["scenes/S.json"] = scene(R"({"prefab": "p0"})");
  return f;
}
// A scene with `copies` instances of a prefab "wide" of `children` children.
Files widePrefab(int children, int copies) {
  // An instance counts its root too, so 200 children make 201 objects. 101 instances are 20301
  // objects, just past the limit of 20000, although the files themselves stay small.
  std::string kids, inst;
  for (int i = 0; i < children; ++i) kids += std::string(i ? "," : "") + "{}";
  for (int i = 0; i < copies; ++i) inst += std::string(i ? "," : "") + R"({"prefab": "wide"})";
  return {{"prefabs/wide.json", "{\"name\": \"W\", \"children\": [" + kids + "]}"}, {"scenes/S.json", scene(inst)}};
}
// A scene with `copies` instances of a prefab of about `bytes` bytes.
Files bigPrefab(size_t bytes, int copies) {
  // The prefab file of about 1048576 bytes is well within the limit for one file. What passes the
  // limit is the use of it: 70 instances come to over 73400320 bytes, against 67108864 allowed.
  std::string inst;
  for (int i = 0; i < copies; ++i) inst += std::string(i ? "," : "") + R"({"prefab": "big"})";
  return {{"prefabs/big.json", "{\"name\": \"B\", \"tag\": \"" + std::string(bytes, 't') + "\"}"},
          {"scenes/S.json", scene(inst)}};
}
// layers(65) names L0 to L64, one more than the 64 that are allowed.
std::string layers(int n) {
  std::string l;
  for (int i = 0; i < n; ++i) l += std::string(i ? "," : "") + "\"L" + std::to_string(i) + "\"";
  return R"({"scenes": ["S"], "layers": [)" + l + "]}";
}

// Some values sit between two limits on purpose. 3000000000 is a valid JSON integer but above
// 2147483647. 1e39 fits a double but not a float, so the field check refuses it, while 1e400 fits
// neither and the parser refuses it. The oversized scene is 9437184 spaces before valid JSON, so
// nothing but its size, against 8388608 allowed, can be the reason. Rows with very long names and
// values check that messages are cut short.
INSTANTIATE_TEST_SUITE_P(
    Core, LoaderErrors,
    ::testing::Values(
        Bad{"unknown_component_class",
            {{"scenes/S.json", scene(R"({"name": "A", "components": [{"type": "Nope"}]})")}},
            {kScene, "object 'A'", "unknown component class 'Nope'"}},
        Bad{"unknown_field",
            {{"scenes/S.json", fieldsOn("A", R"("nope": 1)")}},
            {kScene, "object 'A'", "field 'Fields.nope'", "no such field"}},
        Bad{"text_for_an_integer",
            {{"scenes/S.json", fieldsOn("A", R"("whole": "7")")}},
            {kScene, "object 'A'", "field 'Fields.whole'", "expected an integer", "a string"}},
        Bad{"fraction_for_an_integer",
            {{"scenes/S.json", fieldsOn("A", R"("whole": 1.5)")}},
            {"field 'Fields.whole'", "expected an integer"}},
        Bad{"integer_out_of_range",
            {{"scenes/S.json", fieldsOn("A", R"("whole": 3000000000)")}},
            {"field 'Fields.whole'", "out of range"}},
        Bad{"boolean_for_a_number",
            {{"scenes/S.json", fieldsOn("A", R"("number": true)")}},
            {"field 'Fields.number'", "expected a number"}},
        Bad{"number_for_a_boolean",
            {{"scenes/S.json", fieldsOn("A", R"("flag": 1)")}},
            {"field 'Fields.flag'", "expected a boolean"}},
        Bad{"number_for_a_string",
            {{"scenes/S.json", fieldsOn("A", R"("text": 5)")}},
            {"field 'Fields.text'", "expected a string"}},
        Bad{"short_vector",
            {{"scenes/S.json", fieldsOn("A", R"("vec": [1, 2])")}},
            {"field 'Fields.vec'", "[x, y, z]"}},
        Bad{"short_rotation",
            {{"scenes/S.json", fieldsOn("A", R"("rot": [1, 2, 3])")}},
            {"field 'Fields.rot'", "[x, y, z, w]"}},
        Bad{"wrong_list_length",
            {{"scenes/S.json", fieldsOn("A", R"("triple": [1, 2])")}},
            {"field 'Fields.triple'", "3 elements"}},
        Bad{"bad_reference_path",
            {{"scenes/S.json", fieldsOn("A", R"("place": "A/Nobody")")}},
            {kScene, "object 'A'", "field 'Fields.place'", "no object 'A/Nobody'"}},
        Bad{"reference_in_a_list",
            {{"scenes/S.json", fieldsOn("A", R"("list": ["A", "Ghost"])")}},
            {"field 'Fields.list'", "no object 'Ghost'"}},
        Bad{"reference_to_an_object_without_the_class",
            {{"scenes/S.json", fieldsOn("A", R"("probe": "A")")}},
            {"field 'Fields.probe'", "object 'A' has no Probe"}},
        Bad{"unknown_sound",
            {{"scenes/S.json", fieldsOn("A", R"("sound": "kaboom")")}},
            {"field 'Fields.sound'", "unknown sound 'kaboom'"}},
        Bad{"unknown_prefab",
            {{"scenes/S.json", scene(R"({"prefab": "ghost", "name": "Red"})")}},
            {kScene, "object 'Red'", "unknown prefab 'ghost'"}},
        Bad{"unknown_layer",
            {{"scenes/S.json", scene(R"({"name": "A", "layer": "Lava"})")}},
            {kScene, "object 'A'", "\"layer\"", "unknown layer 'Lava'"}},
        Bad{"malformed_json",
            {{"scenes/S.json", "{\"objects\": [ {\"name\": \"A\",, } ]}"}},
            {kScene, "parse error", "line 1"}},
        Bad{"misspelt_object_key",
            {{"scenes/S.json", scene(R"({"name": "A", "positon": [0, 0, 0]})")}},
            {kScene, "object 'A'", "unknown key \"positon\""}},
        Bad{"misspelt_component_key",
            {{"scenes/S.json", scene(R"({"name": "A", "components": [{"type": "Fields", "feilds": {}}]})")}},
            {"object 'A'", "Fields", "unknown key \"feilds\""}},
        Bad{"name_not_a_string",
            {{"scenes/S.json", scene(R"({"name": 5})")}},
            {kScene, "\"name\"", "expected a string"}},
        Bad{"active_not_a_boolean",
            {{"scenes/S.json", scene(R"({"name": "A", "active": "yes"})")}},
            {"object 'A'", "\"active\"", "true or false"}},
        Bad{"no_objects_list", {{"scenes/S.json", R"({"objets": []})"}}, {kScene, "\"objects\""}},
        Bad{"error_inside_a_prefab",
            {{"prefabs/p.json",
              R"({"name": "P", "children": [{"name": "Arm", "components": [{"type": "Fields", "fields": {"whole": "x"}}]}]})"},
             {"scenes/S.json", scene(R"({"prefab": "p", "name": "Red"})")}},
            {"DIR/prefabs/p.json", "object 'P/Arm'", "field 'Fields.whole'"}},
        Bad{"bad_path_inside_a_prefab",
            {{"prefabs/p.json", R"({"name": "P", "components": [{"type": "Fields", "fields": {"place": "Leg"}}]})"},
             {"scenes/S.json", scene(R"({"prefab": "p", "name": "Red"})")}},
            {"DIR/prefabs/p.json", "object 'P'", "field 'Fields.place'", "no object 'Leg' inside the prefab"}},
        Bad{"override_of_a_missing_part",
            {{"prefabs/p.json", R"({"name": "P"})"},
             {"scenes/S.json", scene(R"({"prefab": "p", "name": "Red", "override": {"Nope": {"tag": "x"}}})")}},
            {kScene, "object 'Red'", "no object 'Nope'"}},
        Bad{"override_of_a_missing_component",
            {{"prefabs/p.json", R"({"name": "P"})"},
             {"scenes/S.json",
              scene(R"({"prefab": "p", "name": "Red", "override": {".": {"components": {"Fields": {"whole": 1}}}}})")}},
            {kScene, "no component 'Fields'"}},
        Bad{"prefab_containing_itself",
            {{"prefabs/p.json", R"({"name": "P", "children": [{"prefab": "p"}]})"},
             {"scenes/S.json", scene(R"({"prefab": "p"})")}},
            {"contains itself"}},
        Bad{"variant_of_itself",
            {{"prefabs/v.json", R"({"variantOf": "w"})"},
             {"prefabs/w.json", R"({"variantOf": "v"})"},
             {"scenes/S.json", scene(R"({"prefab": "v"})")}},
            {"DIR/prefabs/", "a variant of itself"}},
        Bad{"variant_of_a_missing_prefab",
            {{"prefabs/v.json", R"({"variantOf": "ghost"})"}, {"scenes/S.json", scene(R"({"prefab": "v"})")}},
            {"DIR/prefabs/v.json", "\"variantOf\"", "unknown prefab 'ghost'"}},
        Bad{"variant_removing_a_missing_component",
            {{"prefabs/p.json", R"({"name": "P", "children": [{"name": "Arm"}]})"},
             {"prefabs/v.json", R"({"variantOf": "p", "override": {"Arm": {"remove": ["Fields"]}}})"},
             {"scenes/S.json", scene(R"({"prefab": "v"})")}},
            {"DIR/prefabs/v.json", "override 'Arm'", "no component 'Fields' to remove"}},
        Bad{"variant_override_of_a_missing_part",
            {{"prefabs/p.json", R"({"name": "P"})"},
             {"prefabs/v.json", R"({"variantOf": "p", "override": {"Leg": {"tag": "x"}}})"},
             {"scenes/S.json", scene(R"({"prefab": "v"})")}},
            {"DIR/prefabs/v.json", "prefab 'p' has no object 'Leg'"}},
        // The base's own references name its parts: a variant does not rename them.
        Bad{"variant_renaming_a_part",
            {{"prefabs/p.json", R"({"name": "P", "children": [{"name": "Arm"}]})"},
             {"prefabs/v.json", R"({"variantOf": "p", "override": {"Arm": {"name": "Leg"}}})"},
             {"scenes/S.json", scene(R"({"prefab": "v"})")}},
            {"DIR/prefabs/v.json", "override 'Arm'", "unknown key \"name\""}},
        Bad{"build_order_names_a_missing_scene",
            {{"build.json", R"({"scenes": ["S", "Gone"], "layers": ["Default"]})"}},
            {"DIR/build.json", "scene 'Gone'"}},
        Bad{"ignore_pair_with_an_unknown_layer",
            {{"build.json", R"({"scenes": ["S"], "layers": ["Default"], "ignoreCollisions": [["Default", "Lava"]]})"}},
            {"DIR/build.json", "unknown layer 'Lava'"}},
        Bad{"misspelt_build_key",
            {{"build.json", R"({"scenes": ["S"], "layers": ["Default"], "gravity": [0, 0, 0]})"}},
            {"DIR/build.json", "unknown key \"gravity\""}},
        // Numbers that would turn into something else than written.
        Bad{"float_past_the_float_range",
            {{"scenes/S.json", fieldsOn("A", R"("number": 1e39)")}},
            {kScene, "object 'A'", "field 'Fields.number'", "out of range"}},
        Bad{"position_past_the_float_range",
            {{"scenes/S.json", scene(R"({"name": "A", "position": [0, -1e39, 0]})")}},
            {kScene, "object 'A'", "\"position\"", "out of range"}},
        Bad{"gravity_past_the_float_range",
            {{"build.json", R"({"scenes": ["S"], "layers": ["Default"], "physics": {"gravity": [0, -1e39, 0]}})"}},
            {"DIR/build.json", "\"gravity\"", "out of range"}},
        Bad{"number_too_large_for_a_double",
            {{"scenes/S.json", fieldsOn("A", R"("number": 1e400)")}},
            {kScene, "number overflow"}},
        Bad{"largest_unsigned_for_an_integer",
            {{"scenes/S.json", fieldsOn("A", R"("whole": 18446744073709551615)")}},
            {"field 'Fields.whole'", "out of range"}},
        Bad{"huge_whole_float_for_an_integer",
            {{"scenes/S.json", fieldsOn("A", R"("whole": 1e300)")}},
            {"field 'Fields.whole'", "out of range"}},
        // A field's own range.
        Bad{"zero_for_a_positive_field",
            {{"scenes/S.json", fieldsOn("A", R"("weight": 0)")}},
            {kScene, "object 'A'", "field 'Fields.weight'", "0 is out of range", "must be > 0"}},
        Bad{"above_a_fields_range",
            {{"scenes/S.json", fieldsOn("A", R"("share": 1.5)")}},
            {"field 'Fields.share'", "must be from 0 to 1"}},
        Bad{"below_a_fields_least",
            {{"scenes/S.json", fieldsOn("A", R"("slots": 0)")}},
            {"field 'Fields.slots'", "must be at least 1"}},
        // A lower and an upper bound given one after the other hold both.
        Bad{"past_a_positive_fields_most",
            {{"scenes/S.json", fieldsOn("A", R"("force": 100.5)")}},
            {"field 'Fields.force'", "100.5 is out of range", "must be > 0 and at most 100"}},
        Bad{"zero_for_a_positive_field_with_a_most",
            {{"scenes/S.json", fieldsOn("A", R"("force": 0)")}},
            {"field 'Fields.force'", "must be > 0 and at most 100"}},
        Bad{"below_bounds_given_upper_first",
            {{"scenes/S.json", fieldsOn("A", R"("reach": -5.5)")}},
            {"field 'Fields.reach'", "must be from -5 to 5"}},
        Bad{"above_bounds_given_upper_first",
            {{"scenes/S.json", fieldsOn("A", R"("reach": 6)")}},
            {"field 'Fields.reach'", "must be from -5 to 5"}},
        Bad{"one_flat_side_of_a_vector",
            {{"scenes/S.json", fieldsOn("A", R"("extent": [1, 0, 1])")}},
            {"field 'Fields.extent'", "must be > 0"}},
        Bad{"a_value_the_field_does_not_know",
            {{"scenes/S.json", fieldsOn("A", R"("mode": "maybe")")}},
            {"field 'Fields.mode'", "expected \"on\" or \"off\"", "maybe"}},
        Bad{"rotation_of_all_zeros",
            {{"scenes/S.json", scene(R"({"name": "A", "rotation": [0, 0, 0, 0]})")}},
            {"object 'A'", "\"rotation\"", "all zeros"}},
        Bad{"scale_of_zero",
            {{"scenes/S.json", scene(R"({"name": "A", "scale": [1, 0, 1]})")}},
            {"object 'A'", "\"scale\"", "must be > 0"}},
        // Files that ask for more than a scene may build.
        Bad{"value_nested_very_deep",
            {{"scenes/S.json", fieldsOn("A", "\"vec\": " + nested(100000))}},
            {kScene, "nested deeper than 64 levels"}},
        Bad{"children_nested_very_deep",
            {{"scenes/S.json", "{\"objects\": [" + childrenNested(20000) + "]}"}},
            {kScene, "nested deeper than 64 levels"}},
        Bad{"objects_nested_very_deep_through_prefabs",
            prefabChain(40),
            {"object 'P/P/P", "nested deeper than 32 levels"}},
        Bad{"prefab_instances_past_the_object_limit", widePrefab(200, 101), {kScene, "more than 20000 objects"}},
        Bad{"prefab_instances_past_the_content_limit",
            bigPrefab(1 << 20, 70),
            {kScene, "more than 67108864 bytes of content"}},
        Bad{"more_layers_than_the_physics_keeps",
            {{"build.json", layers(65)}},
            {"DIR/build.json", "more than 64 layers"}},
        // Messages stay one short line whatever the file holds.
        Bad{"megabyte_long_field_name",
            {{"scenes/S.json", fieldsOn("A", "\"" + std::string(1 << 20, 'k') + "\": 1")}},
            {"object 'A'", "field 'Fields.kkkk", "no such field"}},
        Bad{"megabyte_long_object_name",
            {{"scenes/S.json",
              scene("{\"name\": \"" + std::string(1 << 20, 'n') + "\", \"components\": [{\"type\": \"Nope\"}]}")}},
            {kScene, "object '...nnnn", "unknown component class 'Nope'"}},
        Bad{"megabyte_long_value",
            {{"scenes/S.json", fieldsOn("A", "\"vec\": \"" + std::string(1 << 20, 'v') + "\"")}},
            {"field 'Fields.vec'", "vvvv...\""}},
        // Something else than a file where one should be.
        Bad{"a_folder_for_the_scene", {{"scenes/S.json", kFolder}}, {kScene, "is a folder, not a file"}},
        Bad{"a_fifo_for_the_scene", {{"scenes/S.json", kFifo}}, {kScene, "is not a regular file"}},
        Bad{"an_endless_device_for_the_build_settings",
            {{"build.json", kEndlessDevice}},
            {"DIR/build.json", "is not a regular file"}},
        Bad{"a_fifo_for_a_prefab",
            {{"prefabs/p.json", kFifo}, {"scenes/S.json", scene(R"({"prefab": "p"})")}},
            {"DIR/prefabs/p.json", "is not a regular file"}},
        Bad{"a_scene_file_past_the_size_limit",
            {{"scenes/S.json", std::string(9 << 20, ' ') + R"({"objects": []})"}},
            {kScene, "is larger than 8388608 bytes"}}),
    [](const auto& info) { return std::string(info.param.name); });

// Covers settings of the form OBJECT/PATH:Component.field=VALUE, applied one at a time to a scene
// that is already loaded. They go through the same kind and range checks as values in a file.
TEST_F(ContentTest, SetOverridesAFieldOfALoadedObject) {
  ASSERT_EQ(load({{"scenes/S.json", scene(R"({"name": "A", "children": [{"name": "Kid"}],
                                               "components": [{"type": "Fields"}, {"type": "Probe"}]})")}}),
            "");
  // Stays valid through the whole test, because the scene is loaded once and each setting writes
  // into this same component.
  Fields* f = engine().findByPath("A")->getComponent<Fields>();
  // The check is a function so that it reads the field after the setting was applied, not while
  // the table is being filled. The two text rows show that a string may be given bare or in JSON
  // quotes, and that the quotes do not end up in the value.
  struct Ok {
    const char* setting;
    std::function<bool()> check;
  } oks[] = {
      {"A:Fields.whole=12", [&] { return f->whole == 12; }},
      {"A:Fields.number=-0.5", [&] { return f->number == -0.5f; }},
      {"A:Fields.flag=true", [&] { return f->flag; }},
      {"A:Fields.text=plain words", [&] { return f->text == "plain words"; }},
      {"A:Fields.text=\"quoted\"", [&] { return f->text == "quoted"; }},
      {"A:Fields.vec=[1,2,3]",
       [&] {
         return f->vec.exactlyEquals({1, 2, 3});
       }},
      {"A:Fields.place=A/Kid", [&] { return f->place == &engine().findByPath("A/Kid")->transform(); }},
  };
  for (auto& o : oks) {
    ContentLibrary::applySet(engine(), o.setting);
    EXPECT_TRUE(o.check()) << o.setting;
  }
  // Each row is a setting and a part of its error. The wording can differ from a scene file's:
  // 1e400 is "expected a number" here, but a "number overflow" in a file.
  const char* bad[][2] = {
      {"A:Fields.whole", "expected OBJECT/PATH:Component.field=VALUE"},
      {"Nobody:Fields.whole=1", "no object 'Nobody'"},
      {"A/Kid:Fields.whole=1", "has no Fields"},
      {"A:Fields.nope=1", "no field 'nope'"},
      {"A:Fields.whole=abc", "expected an integer"},
      {"A:Fields.place=Ghost", "no object 'Ghost'"},
      {"A:Fields.number=1e39", "out of range"},
      {"A:Fields.number=1e400", "expected a number"},
      {"A:Fields.whole=18446744073709551615", "out of range"},
      {"A:Fields.weight=0", "must be > 0"},
      {"A:Fields.extent=[1,-1,1]", "must be > 0"},
      {"A:Fields.mode=maybe", "expected \"on\" or \"off\""},
  };
  // 2 differs both from the default of 1 and from the refused values, so a field that was reset
  // shows as clearly as one that was written. The refused extent [1,-1,1] begins with a valid 1,
  // so a write that stopped halfway would show too.
  f->weight = 2;
  f->extent = {2, 2, 2};
  for (auto& b : bad) {
    try {
      ContentLibrary::applySet(engine(), b[0]);
      // Reached only if applySet() did not throw, that is, if a bad setting was taken.
      ADD_FAILURE() << b[0] << " was accepted";
    } catch (const ContentError& e) {
      EXPECT_NE(std::string(e.what()).find(b[1]), std::string::npos) << e.what();
      // The message must also repeat the setting as it was typed, so that a user who gave several
      // can tell which one failed.
      EXPECT_NE(std::string(e.what()).find(b[0]), std::string::npos) << e.what();
    }
  }
  EXPECT_EQ(f->weight, 2.0f) << "a value out of range leaves the field as it was";
  EXPECT_TRUE(f->extent.exactlyEquals({2, 2, 2}));
  // A value nested past the limit is refused before anything reads it.
  try {
    ContentLibrary::applySet(engine(), "A:Fields.vec=" + nested(100000));
    ADD_FAILURE() << "a value nested 100000 deep was accepted";
  } catch (const ContentError& e) {
    EXPECT_NE(std::string(e.what()).find("nested deeper than 64 levels"), std::string::npos) << e.what();
    // The setting itself is over 200000 characters long, so unlike the short ones above it cannot
    // be repeated in full; the message has to cut it.
    EXPECT_LT(std::string(e.what()).size(), 500u);
  }
}

// The game's own build settings keep the contract with the code: the scene
// names in their order, the main menu at position 1, the named layers.
TEST(GameContent, TheBuildOrderAndLayersHoldEveryNameTheCodeUses) {
  BuildSettings b = ContentLibrary(RR_CONTENT_DIR).loadBuild();
  // Guards the lines below, which index the list and step to begin() + 6; a shorter list would be
  // read past its end.
  ASSERT_GE(b.scenes.size(), 6u);
  EXPECT_EQ(b.scenes[names::kMainMenuBuildIndex], names::kSceneMainMenu);
  // Takes positions 1 to 5. The scene at position 0 and any after position 5 are left free.
  std::vector<std::string> order(b.scenes.begin() + 1, b.scenes.begin() + 6);
  EXPECT_EQ(order, (std::vector<std::string>{names::kSceneMainMenu, names::kSceneLoading, names::kSceneSinglePlayer,
                                             names::kSceneTwoPlayer, names::kSceneWinner}));
  // Layers are looked up by name, so their order does not matter and others may be added.
  for (const char* layer :
       {names::kLayerGround, names::kLayerOut, names::kLayerBackforce, names::kLayerFootBack, names::kLayerPlayer1})
    EXPECT_NE(std::find(b.layers.begin(), b.layers.end(), layer), b.layers.end()) << layer;
}

// The prefab's list has three entries and the instance's has one. A leftover reference to the
// third entry would therefore point outside the new list's storage, which is what makes the
// lengths matter. The prefab writes "A" in its own names, the instance writes "P/B" from the
// scene's top level.
TEST_F(ContentTest, AnInstanceThatOverridesItsPrefabsReferenceListGetsOnlyItsOwnList) {
  // The prefab fills the list first; the instance's override reads it again.
  // Only the second list may land, and nothing may be written into the first
  // list's storage after it was replaced.
  ASSERT_EQ(load({{"prefabs/pair.json", R"({"name": "Pair",
                     "components": [{"type": "Fields", "fields": {"list": ["A", "B", "A"]}}],
                     "children": [{"name": "A"}, {"name": "B"}]})"},
                  {"scenes/S.json", R"({"objects": [
                     {"prefab": "pair", "name": "P",
                      "override": {".": {"components": {"Fields": {"list": ["P/B"]}}}}}]})"}}),
            "");
  SceneObject* p = engine().findByPath("P");
  ASSERT_NE(p, nullptr);
  auto* f = p->getComponent<Fields>();
  // Must stop the test if the list is empty, because the next line reads its first entry.
  ASSERT_EQ(f->list.size(), 1u);
  EXPECT_EQ(f->list[0], engine().findByPath("P/B"));
}

// Values are laid over each other in three layers: the base prefab, the variant's edits, then the
// instance's override. Red is built from the base and Blue from the variant in one scene, so an
// edit that leaked into the shared base would show on one of them.
TEST_F(ContentTest, APrefabVariantBuildsAsTheBaseWithItsEditsInTheBasesOwnNames) {
  ASSERT_EQ(load({{"prefabs/body.json", R"({"name": "Body",
                     "components": [{"type": "Probe", "fields": {"count": 1}}, {"type": "Fields", "fields": {"whole": 2}}],
                     "children": [{"name": "Arm", "components": [{"type": "Fields", "fields": {"whole": 3, "place": "."}}]},
                                  {"name": "Leg"}]})"},
                  {"prefabs/bot.json", R"({"variantOf": "body", "tag": "Enemy",
                     "override": {
                       ".": {"remove": ["Probe"], "add": [{"type": "Probe", "fields": {"count": 7, "target": "Leg"}}]},
                       "Arm": {"position": [0, 2, 0], "components": {"Fields": {"number": 1.5}}}}})"},
                  {"scenes/S.json", R"({"objects": [
                     {"prefab": "body", "name": "Red"},
                     {"prefab": "bot", "name": "Blue", "override": {"Arm": {"components": {"Fields": {"whole": 9}}}}}]})"}}),
            "");
  // The base is untouched by its variant.
  SceneObject* red = engine().findByPath("Red");
  ASSERT_NE(red, nullptr);
  // Still the base's Probe with count 1 and its Fields; the variant's removal and its new Probe
  // with count 7 must not reach Red.
  EXPECT_EQ(red->components().size(), 2u);
  EXPECT_EQ(red->getComponent<Probe>()->count, 1);
  // The variant: the removed class gone, the added one last, fields merged,
  // references in the base's names resolved, and an instance override on top.
  SceneObject* blue = engine().findByPath("Blue");
  ASSERT_NE(blue, nullptr);
  EXPECT_EQ(blue->tag, "Enemy");
  // The base has a Probe and then Fields. Removing the Probe and adding a new one leaves Fields at
  // index 0 and the new Probe at index 1, which the casts below confirm.
  ASSERT_EQ(blue->components().size(), 2u);
  EXPECT_NE(dynamic_cast<Fields*>(blue->components()[0].get()), nullptr);
  auto* probe = dynamic_cast<Probe*>(blue->components()[1].get());
  ASSERT_NE(probe, nullptr);
  EXPECT_EQ(probe->count, 7);
  // The variant writes "Leg" as the base does, and it resolves to the part of this instance, not
  // to the Leg under Red.
  EXPECT_EQ(probe->target, engine().findByPath("Blue/Leg"));
  SceneObject* arm = engine().findByPath("Blue/Arm");
  ASSERT_NE(arm, nullptr);
  EXPECT_EQ(arm->transform().localPosition, (Vec3{0, 2, 0}));
  auto* f = arm->getComponent<Fields>();
  // The base gives 3 and the instance 9, so the instance wins. The next value, 1.5, comes from the
  // variant and must survive, because an override changes just the fields it names.
  EXPECT_EQ(f->whole, 9);
  EXPECT_EQ(f->number, 1.5f);
  // The Arm's "." means the root of the prefab, not the Arm that holds the field, so the reference
  // leads to Blue.
  EXPECT_EQ(f->place, &blue->transform());
}

}  // namespace
}  // namespace rr::test
