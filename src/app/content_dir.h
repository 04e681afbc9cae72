// Where the game's content is: the folder given with --content, else the
// first of these that holds a build.json, found from where the program
// itself is (so a moved or installed copy runs):
//   <program's folder>/content                  a copy with its content beside it
//   <program's folder>/../share/ragdoll-ring/content   installed (bin/ and share/)
//   <program's folder>/../content               the program built in a clone's build/
//   the clone's content folder the program was built from
// None of them: an error that names where it looked and --content.
#pragma once

#include <string>
#include <vector>

namespace rr {

// The folders looked in, in order, for a program at `programPath`.
std::vector<std::string> contentCandidates(const std::string& programPath);
// The content folder for the run; throws std::runtime_error when none is found.
std::string findContentDir(const std::string& given);
// The running program's own path ("" when it cannot be told).
std::string programPath();

}  // namespace rr
