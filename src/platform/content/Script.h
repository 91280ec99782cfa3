#pragma once
// Scenario scripts: a text that plays the game headless and checks it, naming behaviours by their
// registered type and field names (docs/scenario-scripts.md has the grammar and the path rules).
//
// The whole script is read and its paths are checked against the type registry before the first
// frame, so a malformed line stops the run before anything happens. Set-up lines (pref, dt,
// scene) come first; the first line that acts loads the first scene and runs one frame. Time only
// moves on wait, waitfor and scene lines, by whole frames of the script's frame time. The log is
// captured from the start of the run; scripted keys and touches go to InputQueue::Scripted().
#include <ostream>
#include <string_view>

namespace engine {
class World;
}

namespace engine::script {

// Runs the script in TEXT (NAME is used in messages) against WORLD, whose scenes are registered already.
// Writes failures to OUT. Returns 0 when every expectation held, 1 on the first that failed
// (printing the line number, the line, the expected and the seen value), 2 on a malformed script (printing the line number and why).
int Run(std::string_view text, std::string_view name, World& world, std::ostream& out);

}  // namespace engine::script
