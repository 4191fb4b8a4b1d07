// The fuzz targets parse text only; nothing here is ever decoded or opened.
#include <cstdlib>

#include "runtime/platform.h"

namespace rt {
bool platform_load_image(const std::string&, std::string_view, int&, int&,
                         std::vector<std::uint32_t>&, std::string& error) {
    error = "no decoding in the fuzz build";
    return false;
}
bool platform_load_font(const std::string&, std::string_view, int, const std::string&,
                        std::string_view, int&, int&, std::vector<RasterGlyph>&,
                        std::string& error) {
    error = "no fonts in the fuzz build";
    return false;
}
std::string platform_executable_dir() {
    return {};
}
}  // namespace rt
