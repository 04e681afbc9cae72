// Components added from content and their fields read, the sounds and
// references fields name, and --set overrides of one field.
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "platform/audio/audio.h"
#include "platform/content/internal/library.h"

namespace rr {

using namespace content;

// Turns content JSON into live components. addComponents checks a list entry by entry, creates
// each component through its registered type and passes its "fields" to setFields, where each
// field's own reader takes its value. Readers call back into the loader: a sound name is looked up
// at once, but an object path is only queued, stamped with the file, object, field and read number
// current at that moment, for resolving later. applySet reads a single field of an existing object
// and resolves its references before it returns.
void ContentLibrary::Impl::resolveObject(const std::string& path, std::function<void(SceneObject*)> set) {
  refs.push_back({path, base, std::move(set), readingFile, readingObject, readingComponent, readingField, reads});
}
AudioClip* ContentLibrary::Impl::clip(const std::string& name) {
  AudioClip* c = AudioClip::find(name);
  if (!c) throw ContentError("unknown sound '" + clipText(name) + "'");
  return c;
}

void ContentLibrary::Impl::setFields(Component& c, const json& fields, SceneObject& o, const std::string& file) {
  if (!fields.is_object())
    throw ContentError(objWhere(file, o) + ": \"fields\" of " + c.type().name + " must be an object");
  for (auto it = fields.begin(); it != fields.end(); ++it) {
    const FieldInfo* f = c.type().field(it.key());
    auto at = [&] { return objWhere(file, o) + ": field '" + c.type().name + "." + clipText(it.key()) + "'"; };
    if (!f) throw ContentError(at() + ": no such field");
    // Numbered before the read, so references queued by it carry the same number. If a prefab's
    // value is read 5 and an instance's override read 9, this holds 9 and references stamped 5 can
    // be told apart as stale.
    lastRead[{&c, f}] = ++reads;
    // Queued references copy these pointers, not what they point to, so `file` must outlive the
    // resolving of the references.
    readingFile = &file;
    readingObject = &o;
    readingComponent = &c;
    readingField = f;
    try {
      f->read(c, ContentValue(&it.value()), *this);
    } catch (const ContentError& e) {
      throw ContentError(at() + ": " + e.what());
    } catch (const json::exception& e) {
      // A value of the wrong JSON type ends up here and leaves as a ContentError, so it names the
      // file, object and field like other content errors.
      throw ContentError(at() + ": " + jsonMessage(e));
    }
    readingComponent = nullptr;
    readingField = nullptr;
  }
}

void ContentLibrary::Impl::addComponents(SceneObject& o, const json& list, const std::string& file) {
  if (!list.is_array()) throw ContentError(objWhere(file, o) + ": \"components\" must be a list");
  // Charges the whole list to the budget before the first component is created.
  spend(0, list.size(), 0);
  for (const json& cj : list) {
    if (!cj.is_object() || !cj.contains("type") || !cj["type"].is_string())
      throw ContentError(objWhere(file, o) + ": a component needs a \"type\" (its class name)");
    std::string type = cj["type"].get<std::string>();
    const TypeInfo* t = Registry::get().find(type);
    if (!t || !t->create) throw ContentError(objWhere(file, o) + ": unknown component class '" + clipText(type) + "'");
    checkKeys(cj, {"type", "enabled", "fields"}, [&] { return objWhere(file, o) + ": component " + type; });
    Component* c = o.addComponent(t->create());
    if (cj.contains("enabled")) {
      try {
        c->setEnabled(needBool(cj["enabled"], "enabled"));
      } catch (const ContentError& e) {
        throw ContentError(objWhere(file, o) + ": component " + clipText(type) + ": " + e.what());
      }
    }
    if (cj.contains("fields")) setFields(*c, cj["fields"], o, file);
  }
}

void ContentLibrary::applySet(Engine& engine, const std::string& entry) {
  const std::string shown = "--set " + clipText(entry, 200);
  auto colon = entry.find(':');
  auto eq = entry.find('=', colon == std::string::npos ? 0 : colon);
  auto dot = colon == std::string::npos ? std::string::npos : entry.find('.', colon);
  // A dot past the '=' belongs to the value, so "A:B=1.5" is refused for lacking a field name.
  if (colon == std::string::npos || eq == std::string::npos || dot == std::string::npos || dot > eq)
    throw ContentError(shown + ": expected OBJECT/PATH:Component.field=VALUE");
  // For "A/B:Mover.speed=1.5" the colon is at 3, the dot at 9 and the '=' at 15, giving "A/B",
  // "Mover", "speed" and "1.5". Later '=' signs stay in the value.
  std::string path = entry.substr(0, colon);
  std::string cls = entry.substr(colon + 1, dot - colon - 1);
  std::string field = entry.substr(dot + 1, eq - dot - 1);
  std::string value = entry.substr(eq + 1);
  SceneObject* o = engine.findByPath(path);
  if (!o) throw ContentError(shown + ": no object '" + clipText(path) + "'");
  Component* c = o->getComponent(cls);
  if (!c) throw ContentError(shown + ": object '" + clipText(path) + "' has no " + clipText(cls));
  const FieldInfo* f = c->type().field(field);
  if (!f) throw ContentError(shown + ": " + clipText(cls) + " has no field '" + clipText(field) + "'");
  // VALUE is JSON when it reads as JSON, else a plain string; nested no
  // deeper than a content file may be.
  json v;
  try {
    v = parseText(value);
  } catch (const ContentError& e) {
    // Caught ahead of the fallback below, so text the parser refuses by its own rules is reported
    // and not taken as a string.
    throw ContentError(shown + ": " + e.what());
  } catch (const json::exception&) {
    v = value;
  }
  struct SetContext : LoadContext {
    std::vector<std::pair<std::string, std::function<void(SceneObject*)>>> refs;
    void resolveObject(const std::string& p, std::function<void(SceneObject*)> set) override {
      refs.push_back({p, std::move(set)});
    }
    AudioClip* clip(const std::string& name) override {
      AudioClip* a = AudioClip::find(name);
      if (!a) throw ContentError("unknown sound '" + clipText(name) + "'");
      return a;
    }
  } ctx;
  try {
    f->read(*c, ContentValue(&v), ctx);
    // Runs once the read has returned, since the context only collected the paths.
    for (auto& [p, set] : ctx.refs) {
      SceneObject* target = engine.findByPath(p);
      if (!target) throw ContentError("no object '" + clipText(p) + "'");
      set(target);
    }
  } catch (const ContentError& e) {
    throw ContentError(shown + ": " + e.what());
  }
}

}  // namespace rr
