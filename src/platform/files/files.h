// Reading and writing whole files the safe way, for everything the game
// loads (content, preferences) and everything it promises to keep
// (preferences, screenshots, recordings).
//
//   std::string text, why;
//   if (!files::readRegularFile(path, 8 << 20, text, why)) fail(path + ": " + why);
//   if (!files::writeFileAtomically(path, data, why)) warn(path + ": " + why);
//
// A read takes only a regular file of bounded size: a folder, a FIFO or a
// device in its place is an error at once (never a wait in open(), never an
// endless read). A write goes to a new file beside the target, created
// exclusively (an existing name there, a planted link too, is never
// followed), written and synced to the end, then renamed over the target:
// a crash at any moment leaves the old file or the new one, and every
// failure on the way is reported.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace rr::files {

// The whole of a regular file of at most `maxBytes` into `out`. False, with
// a short reason ("no such file", "is a folder, not a file", "is larger than
// 8388608 bytes", ...) in `error`, otherwise.
bool readRegularFile(const std::string& path, size_t maxBytes, std::string& out, std::string& error);

// Replaces `path` with `data` (permissions 0644). False, with the step that
// failed and why in `error` ("cannot write: No space left on device"); the
// old file is then kept as it was.
bool writeFileAtomically(const std::string& path, std::string_view data, std::string& error);

// Removes the temporary files a write killed half-way left beside `path`.
void removeLeftoverTemporaries(const std::string& path);

}  // namespace rr::files
