#pragma once
// Backslash paths relative to the program folder or to the current directory.
// Each component is matched case-insensitively when the exact name does not exist.
#include <string>
#include <string_view>

namespace rt {

// The folder of the running executable, with a trailing '/'. Tests may replace it.
const std::string& ProgramFolder();
void SetProgramFolder(const std::string& folder);

// Resolves a relative backslash path (e.g. "Graphics\i_spec7.dds") against the program
// folder. Components that do not exist with their exact name are looked up
// case-insensitively in their parent folder; a component that matches nothing is kept as
// written (so a file about to be created gets the name the caller gave). Returns a native path.
std::string ProgramPath(std::string_view relPath);
// The same against the current directory.
std::string CurrentPath(std::string_view relPath);
// The same against any base folder (native path).
std::string ResolvePath(const std::string& baseFolder, std::string_view relPath);

// A name read from a data file that the code puts into a path must be one path component:
// no '/' or '\\', not empty, not "." or "..". Anything else raises EInOutError "File not found".
void CheckPathComponent(std::string_view name);

}  // namespace rt
