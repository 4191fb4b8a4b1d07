#pragma once
// Sprites and fonts, loaded once per process from the asset folder next to
// the executable. Pixels live in atlas pages in memory, uploaded to whichever
// renderer draws them.
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "runtime/values.h"

namespace rt {

struct SpriteFrame {
    int page = 0;
    int px = 0, py = 0;  // top-left in the atlas page
};

struct Sprite {
    std::string name;
    int width = 0, height = 0;  // one frame
    int xorigin = 0, yorigin = 0;
    int maskLeft = 0, maskTop = 0, maskRight = 0, maskBottom = 0;  // inclusive, frame pixels
    // The mask's edges from the origin, right and bottom past the last pixel:
    // worked out once, as every collision test needs them.
    double maskFromLeft = 0, maskFromTop = 0, maskFromRight = 0, maskFromBottom = 0;
    std::vector<SpriteFrame> frames;
};

// Text is UTF-8; a font holds ASCII, Latin-1 and Latin Extended-A, so names and
// paths in most European languages show as written. Anything else shows as '?'.
constexpr char32_t kGlyphCount = 0x180;

struct Glyph {
    int page = 0, px = 0, py = 0, w = 0, h = 0;
    int advance = 0, xoff = 0;  // xoff: where the bitmap starts relative to the pen
    int yoff = 0;               // a fallback face's glyph, moved onto the face's baseline
};

struct Font {
    std::string name;
    int size = 0;
    int lineHeight = 0;
    int ascent = 0;
    Glyph glyphs[kGlyphCount];
};
// The glyph that stands for code point `c`: below 128 the face's own (as ever),
// above it '?' where neither the face nor its fallback draws it.
const Glyph& font_glyph(const Font& f, char32_t c);

// The manifests, one entry a line: sprites.txt "name file frames xorig yorig
// (mask_l mask_t mask_r mask_b | - - - -)", fonts.txt "name file pixel_size
// [fallback_file]".
// Errors name the file and the line.
struct SpriteEntry {
    std::string name, file;
    int frames = 1, xorigin = 0, yorigin = 0;
    bool fullMask = false;  // "-": the whole frame
    int maskLeft = 0, maskTop = 0, maskRight = 0, maskBottom = 0;
    int line = 0;
};
struct FontEntry {
    std::string name, file;
    std::string fallback;  // optional: the characters beyond ASCII the face lacks
    int size = 0;
    int line = 0;
};
bool parse_sprite_manifest(std::string_view text, const std::string& path,
                           std::vector<SpriteEntry>& out, std::string& error);
bool parse_font_manifest(std::string_view text, const std::string& path,
                         std::vector<FontEntry>& out, std::string& error);
// Checks a PNG file's structure, checksums and size before anything is decoded;
// sets w and h from its header.
bool check_png(std::string_view bytes, int& w, int& h, std::string& error);

// Loads sprites.txt and fonts.txt under `assetDir`; error names the file.
bool assets_load(const std::string& assetDir, std::string& error);
bool assets_loaded();
// The asset folder: $NIGHTACRE_DATA_DIR when set; otherwise assets/ beside the
// executable (a build tree, the Windows folder) or the installed data folder
// relative to it. Empty, with every place searched in `error`, when none has them.
std::string assets_find_dir(const char* argv0, std::string& error);

int sprite_find(std::string_view name);  // -1 if unknown
namespace detail {
// The loaded sprites, read by sprite_get inline: every draw and collision looks one up.
inline const Sprite* gSprites = nullptr;
inline int gSpriteCount = 0;
}  // namespace detail
inline const Sprite* sprite_get(int sprite) {
    return sprite >= 0 && sprite < detail::gSpriteCount ? detail::gSprites + sprite : nullptr;
}
int sprite_count();
int sprite_get_number(int sprite);
int sprite_get_width(int sprite);
int sprite_get_height(int sprite);
std::string sprite_get_name(int sprite);

int font_find(std::string_view name);  // -1 if unknown
const Font* font_get(int font);        // -1: the default font
int font_default();

// Atlas pages for the renderers, and the white texel for untextured shapes.
int atlas_page_count();
void atlas_page_pixels(int page, int& w, int& h, const std::uint32_t*& rgba);
void atlas_white_texel(int& page, float& u, float& v);

}  // namespace rt
