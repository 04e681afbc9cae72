// JavaScript the web build links in (--js-library). SDL's web audio calls
// emscripten's autoResumeAudioContext and dynCall from its own inline
// JavaScript, which does not pull them into the build: they come in as the
// dependencies of this empty function, which the build includes by name.
mergeInto(LibraryManager.library, {
  rr_sdl_helpers__deps: ["$autoResumeAudioContext", "$dynCall"],
  rr_sdl_helpers: function () {},
});
