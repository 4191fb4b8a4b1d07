// Asset manifests and image headers: the first byte picks sprites.txt,
// fonts.txt or a PNG file; any bytes give entries or a clean error.
#include <string>
#include <string_view>
#include <vector>

#include "fuzz_check.h"
#include "runtime/assets.h"

// Feeds one parser per input and checks both outcomes: accepted data must keep the limits below,
// and refused data must come with a printable message.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    // Without a first byte there is nothing to pick a parser with, and size - 1 below would wrap
    // around.
    if (size == 0) return 0;
    const std::string_view text(reinterpret_cast<const char*>(data + 1), size - 1);
    std::string err;
    // The remainder gives every byte value a target: 3 picks sprites, 4 fonts and 5 the PNG check.
    switch (data[0] % 3) {
        case 0: {
            std::vector<rt::SpriteEntry> out;
            // Accepted input returns from inside its case; a refusal breaks out to the shared
            // message checks after the switch.
            if (rt::parse_sprite_manifest(text, "sprites.txt", out, err)) {
                for (const rt::SpriteEntry& e : out) {
                    fuzz::check(e.frames >= 1, "a sprite without frames", e.name);
                    fuzz::check(e.file.find('/') == std::string::npos, "a file outside the folder",
                                e.file);
                    // Origins and masks are subtracted from each other in every collision test.
                    for (int v :
                         {e.xorigin, e.yorigin, e.maskLeft, e.maskTop, e.maskRight, e.maskBottom})
                        fuzz::check(v >= -65536 && v <= 65536, "an offset out of range", e.name);
                    fuzz::check(e.maskLeft <= e.maskRight && e.maskTop <= e.maskBottom,
                                "a mask inside out", e.name);
                }
                return 0;
            }
            break;
        }
        case 1: {
            std::vector<rt::FontEntry> out;
            if (rt::parse_font_manifest(text, "fonts.txt", out, err)) {
                // Unlike the sprite manifest, a font manifest without entries must be refused.
                fuzz::check(!out.empty(), "no fonts accepted", "");
                for (const rt::FontEntry& e : out)
                    fuzz::check(e.size >= 1 && e.size <= 256, "a bad font size", e.name);
                return 0;
            }
            break;
        }
        default: {
            int w = 0, h = 0;
            if (rt::check_png(text, w, h, err)) {
                // Each side may reach 8192, but the area is limited too: 8192 by 2048 is exactly
                // 4096 by 4096 pixels and passes, 8192 by 2049 does not.
                fuzz::check(
                    w >= 1 && h >= 1 && w <= 8192 && h <= 8192 && long(w) * h <= 4096L * 4096L,
                    "an image size passed the check", std::to_string(w) + "x" + std::to_string(h));
                return 0;
            }
            break;
        }
    }
    fuzz::check(!err.empty(), "a refusal without a message", "");
    fuzz::checkPrintable(err);
    return 0;
}
