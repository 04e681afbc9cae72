// Cost of loading a scene as it grows: the time per object must stay flat
// (the loader's cost is linear in what a file asks it to build). Each shape
// is timed at several sizes; compare the per-object figures of one run.
//
//   flat       N top objects, each referring to the object before it
//   same_name  N top objects of one name, each referring to "Twin/Child"
//              (every top object of a name is searched for the path)
//   wide       one object with N children, each referring to its neighbour
//   prefabs    N instances of a prefab of 10 objects with references inside,
//              each instance overriding a reference field
//   deep       chains of prefabs 30 deep, N / 30 of them
#include <benchmark/benchmark.h>

#include <stdlib.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "platform/content/loader.h"
#include "platform/core/engine.h"
#include "platform/core/reflect.h"

namespace {

using namespace rr;
namespace fs = std::filesystem;

class Linked : public Component {
 public:
  SceneObject* other = nullptr;
  std::vector<SceneObject*> list;
  static void reflect(Reflect<Linked>& r) { r.field("other", &Linked::other).field("list", &Linked::list); }
};

std::string folder() {
  static std::string dir = [] {
    char tmpl[] = "/tmp/rr-bench-load-XXXXXX";
    if (!mkdtemp(tmpl)) std::abort();
    fs::create_directories(std::string(tmpl) + "/scenes");
    fs::create_directories(std::string(tmpl) + "/prefabs");
    std::ofstream(std::string(tmpl) + "/build.json") << R"({"scenes": ["S"], "layers": ["Default"]})";
    return std::string(tmpl);
  }();
  return dir;
}

std::string linked(const std::string& ref) {
  return R"("components": [{"type": "Linked", "fields": {"other": ")" + ref + R"("}}])";
}

std::string sceneOf(const std::string& shape, int n) {
  std::string o;
  auto add = [&](const std::string& item) { o += (o.empty() ? "" : ",\n") + item; };
  if (shape == "flat") {
    for (int i = 0; i < n; ++i)
      add(R"({"name": "O)" + std::to_string(i) + R"(", )" + linked("O" + std::to_string(i > 0 ? i - 1 : 0)) + "}");
  } else if (shape == "same_name") {
    for (int i = 0; i < n; ++i)
      add(R"({"name": "Twin", "children": [{"name": "Child"}], )" + linked("Twin/Child") + "}");
  } else if (shape == "wide") {
    std::string kids;
    for (int i = 0; i < n; ++i)
      kids += std::string(i ? "," : "") + R"({"name": "K)" + std::to_string(i) + R"(", )" +
              linked("/Root/K" + std::to_string(i > 0 ? i - 1 : 0)) + "}";
    add(R"({"name": "Root", "children": [)" + kids + "]}");
  } else if (shape == "prefabs") {
    for (int i = 0; i < n / 10; ++i)
      add(R"({"prefab": "ten", "name": "P)" + std::to_string(i) +
          R"(", "override": {".": {"components": {"Linked": {"other": "P)" + std::to_string(i) + R"(/A"}}}}})");
  } else if (shape == "deep") {
    for (int i = 0; i < n / 30; ++i) add(R"({"prefab": "d0"})");
  }
  return "{\"objects\": [\n" + o + "\n]}";
}

void writePrefabs() {
  std::string kids;
  for (int i = 0; i < 9; ++i)
    kids += std::string(i ? "," : "") + R"({"name": "C)" + std::to_string(i) + R"(", )" +
            linked(i ? "C" + std::to_string(i - 1) : ".") + "}";
  std::ofstream(folder() + "/prefabs/ten.json") << R"({"name": "Ten", "components": [{"type": "Linked"}],
      "children": [{"name": "A"},)" + kids + "]}";
  for (int i = 0; i < 30; ++i)
    std::ofstream(folder() + "/prefabs/d" + std::to_string(i) + ".json")
        << R"({"name": "D", )" << linked(".")
        << (i + 1 < 30 ? R"(, "children": [{"prefab": "d)" + std::to_string(i + 1) + R"("}])" : std::string()) << "}";
}

void load(benchmark::State& state, const std::string& shape) {
  static bool registered = [] {
    registerComponent<Linked>("Linked");
    writePrefabs();
    return true;
  }();
  (void)registered;
  const int n = static_cast<int>(state.range(0));
  std::ofstream(folder() + "/scenes/S.json") << sceneOf(shape, n);
  Engine& e = Engine::get();
  for (auto _ : state) {
    ContentLibrary lib(folder());
    lib.loadScene(e, "S");
    benchmark::DoNotOptimize(e.roots().size());
    state.PauseTiming();  // clearing the scene away is not the loader's cost
    e.reset();
    state.ResumeTiming();
  }
  // Seconds per object, shown in the benchmark's time unit's terms.
  state.counters["per_object"] = benchmark::Counter(
      static_cast<double>(n), benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}

void BM_Flat(benchmark::State& s) { load(s, "flat"); }
void BM_SameName(benchmark::State& s) { load(s, "same_name"); }
void BM_Wide(benchmark::State& s) { load(s, "wide"); }
void BM_Prefabs(benchmark::State& s) { load(s, "prefabs"); }
void BM_Deep(benchmark::State& s) { load(s, "deep"); }

BENCHMARK(BM_Flat)->Arg(1000)->Arg(4000)->Arg(16000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SameName)->Arg(1000)->Arg(4000)->Arg(9000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Wide)->Arg(1000)->Arg(4000)->Arg(16000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Prefabs)->Arg(1000)->Arg(4000)->Arg(16000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Deep)->Arg(900)->Arg(3600)->Arg(15000)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
