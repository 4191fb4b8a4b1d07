#pragma once
// Where tests put the files they write. Test programs run side by side (one
// process per test, and two builds at once), so no two may share a name.
#include <filesystem>
#include <string>

namespace test {

// A folder of this process's own under the system's temporary folder, made on
// first use and removed when the process ends.
const std::filesystem::path& scratch_dir();
std::string scratch_path(const std::string& name);

// Pictures kept for a person to look at after the run: the build's test-shots/.
std::string shot_path(const std::string& name);

}  // namespace test
