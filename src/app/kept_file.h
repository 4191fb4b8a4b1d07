#pragma once
// The small text files a player keeps (settings, records), changed in place:
// each write reads the file again under its lock and changes only the lines
// this game means to change, so two games beside each other lose nothing.
#include <functional>
#include <string>
#include <string_view>

#include "runtime/keyed_text.h"

namespace app {

// Under the lock, reads `path` again (a missing file is an empty one), lets
// `change` edit it, and writes it back aside and renamed, unless `change`
// returns false (nothing to write). A file that is not
// one of `header`'s is kept beside as PATH.damaged, said, and begun afresh.
// Makes the folder. False, with why, when it cannot be read or written.
bool update_kept_file(const std::string& path, std::string_view header, std::size_t maxBytes,
                      const std::function<bool(rt::KeyedText&)>& change, std::string& error);

// The file another game's writes wait on: ".NAME.lock" beside it.
std::string lock_path_for(const std::string& path);

}  // namespace app
