// Put in front of emscripten's loader (ragdoll-ring.js): what the page and
// node need before the game's main() runs.
//
// In a browser the preferences folder /data is kept in IndexedDB: it is read
// in before main() starts, and every file the game writes there (it writes
// the preferences atomically, see src/platform/files/files.cpp) asks for
// Module.rrPersist(), which copies the folder back, one sync at a time; a
// write that comes during a sync is taken by one more sync right after it.
// Module.rrDownload(path) offers a file of the game's (an F12 screenshot) as
// a download and removes it from the page's memory.
// Under node (the CI's headless fights) neither applies: preferences of an
// autoplay run stay in memory.

Module["preRun"] = Module["preRun"] || [];
Module["preRun"].push(function () {
  if (ENVIRONMENT_IS_NODE) return;
  FS.mkdir("/data");
  FS.mount(IDBFS, {}, "/data");
  addRunDependency("rr-data");
  FS.syncfs(true, function (err) {
    // A browser that keeps nothing (private windows of some) still plays,
    // with the defaults, and says so once.
    if (err) console.warn("ragdoll-ring: the browser keeps no preferences (" + err + "): playing with the defaults");
    Module["rrDataReady"] = !err;
    removeRunDependency("rr-data");
  });
});

(function () {
  var syncing = false;
  var again = false;
  function done(err) {
    if (err) console.warn("ragdoll-ring: the preferences could not be kept in the browser (" + err + ")");
    if (again) {
      again = false;
      FS.syncfs(false, done);
    } else {
      syncing = false;
      if (Module["onPersisted"]) Module["onPersisted"](!err);
    }
  }
  Module["rrPersist"] = function () {
    if (ENVIRONMENT_IS_NODE || !Module["rrDataReady"]) return;
    if (syncing) {
      again = true;
      return;
    }
    syncing = true;
    FS.syncfs(false, done);
  };
})();

Module["rrDownload"] = function (path) {
  if (ENVIRONMENT_IS_NODE) return;
  try {
    var bytes = FS.readFile(path);
    var url = URL.createObjectURL(new Blob([bytes], { type: "image/png" }));
    var a = document.createElement("a");
    a.href = url;
    a.download = path.substring(path.lastIndexOf("/") + 1);
    document.body.appendChild(a);
    a.click();
    a.remove();
    setTimeout(function () {
      URL.revokeObjectURL(url);
    }, 10000);
    FS.unlink(path);
  } catch (e) {
    console.warn("ragdoll-ring: cannot offer " + path + " as a download (" + e + ")");
  }
};
