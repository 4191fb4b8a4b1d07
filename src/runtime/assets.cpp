// Sprite and font manifests, and the atlas that holds every frame and glyph.
#include "runtime/assets.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <unordered_map>

#include "build_info.h"
#include "runtime/files.h"
#include "runtime/paths.h"
#include "runtime/platform.h"
#include "runtime/strings.h"

namespace rt {
namespace {

// Turns the sprite and font manifests of an asset folder into a process-wide store of sprites,
// fonts and shared atlas pages. assets_load parses each manifest, checks images before decoding
// them, and queues every frame and drawn glyph with pixels as a PendingImage; pack then copies the
// pixels into pages and writes each position back through the pointers in the queue. The lookups
// further down read the finished store by index or name. Before a successful load they see an
// empty one, so names give -1 and sprite sizes give 0.
constexpr int kPageSize = 2048;
// Empty pixels on each of the four sides of an image, so a 32x32 frame takes a 34x34 cell.
constexpr int kPad = 1;
// Limits the width of a whole strip, not of one frame; it also caps the frame count in the sprite
// manifest, since a frame is at least one pixel wide.
constexpr int kMaxImageSide = 8192;
constexpr long kMaxImagePixels = 4096L * 4096L;  // 64 MB decoded, far above any sprite sheet
constexpr int kMaxFontSize = 256;
// All sprite frames and glyphs together, with their padding: some 20 times what the game uses.
constexpr int kMaxAtlasPages = 8;
// 8 * 2048 * 2048 = 33,554,432 pixels, the area budget that assets_load holds the sprites to
// before it decodes them.
constexpr long long kMaxAtlasPixels =
    static_cast<long long>(kMaxAtlasPages) * kPageSize * kPageSize;
// Origins and masks are frame pixels; this leaves room for any frame and keeps their sums far from
// overflow.
constexpr int kMaxSpriteOffset = 1 << 16;

// One atlas page and its packing cursor. Images go left to right on the current shelf; shelfX and
// shelfY are where the next padded cell starts, and shelfH is the height of the tallest cell on
// the shelf.
struct Page {
    std::vector<std::uint32_t> pixels;
    int shelfX = 0, shelfY = 0, shelfH = 0;
};

// Everything a load produces. Sprite and font numbers are indices into the two vectors, and the
// name maps hold those same indices, so neither vector may be reordered once the maps are filled.
struct Store {
    bool loaded = false;
    std::vector<Sprite> sprites;
    std::unordered_map<std::string, int> spriteByName;
    std::vector<Font> fonts;
    std::unordered_map<std::string, int> fontByName;
    // Stays -1 until a load succeeds, which is how font_get can tell that there is no font to fall
    // back on.
    int defaultFont = -1;
    std::vector<Page> pages;
    int whitePage = 0, whiteX = 0, whiteY = 0;
};

// Built on the first call and shared by all callers; assets_load replaces its contents in one
// move.
Store& assetStore() {
    static Store s;
    return s;
}

// One image waiting for a place in the atlas. It owns nothing: the source pixels and the three
// output addresses must stay valid and unmoved until pack has run.
struct PendingImage {
    int w, h;
    const std::uint32_t* src;  // source pixels with row stride srcStride
    int srcStride;
    int* outPage;
    int* outX;
    int* outY;
};

// Shelf packing, tallest first, so pages stay dense.
bool pack(Store& s, std::vector<PendingImage>& items, std::string& error) {
    // Reordering the queue is harmless because each result goes out through the item's own
    // pointers. The stable sort keeps equal heights in queue order, so the same assets give the
    // same layout.
    std::stable_sort(items.begin(), items.end(),
                     [](const PendingImage& a, const PendingImage& b) { return a.h > b.h; });
    auto newPage = [&] {
        // Checked before the page is added, so the count reaches kMaxAtlasPages and never passes
        // it.
        if (s.pages.size() >= kMaxAtlasPages) {
            error = "the sprites and fonts need more than the " + std::to_string(kMaxAtlasPages) +
                    " atlas pages of " + std::to_string(kPageSize) + "x" +
                    std::to_string(kPageSize) + " pixels the game allows";
            return false;
        }
        // Pages start as all zeros, and since pack writes only inside the padding, the borders
        // around images stay transparent.
        s.pages.push_back({std::vector<std::uint32_t>(kPageSize * kPageSize, 0)});
        return true;
    };
    for (PendingImage& it : items) {
        int w = it.w + 2 * kPad, h = it.h + 2 * kPad;
        // Without this check an oversized image would fail to fit even a new page, and the copy
        // below would run outside the page.
        if (w > kPageSize || h > kPageSize) {  // sprites are checked as they load; this is a glyph
            error = "a glyph of " + std::to_string(it.w) + "x" + std::to_string(it.h) +
                    " pixels is larger than an atlas page";
            return false;
        }
        if (s.pages.empty() && !newPage()) return false;
        Page* p = &s.pages.back();
        // Starts a new shelf below the current one when the row is full. With 34-pixel cells, 60
        // of them end at 2040; the 61st would end at 2074, so it goes to x 0 and shelfY grows by
        // 34.
        if (p->shelfX + w > kPageSize) {
            p->shelfY += p->shelfH;
            p->shelfX = 0;
            p->shelfH = 0;
        }
        // Only the last page is ever filled, so space left on earlier pages is not used again. The
        // new page starts with its cursor at 0, where any cell that passed the size check fits.
        if (p->shelfY + h > kPageSize) {
            if (!newPage()) return false;
            // push_back may have moved the pages, so the old pointer must not be used after
            // newPage.
            p = &s.pages.back();
        }
        // The position reported is that of the image itself, inside its padding; whoever draws it
        // needs no knowledge of kPad.
        int px = p->shelfX + kPad, py = p->shelfY + kPad;
        for (int row = 0; row < it.h; ++row)
            std::copy_n(it.src + row * it.srcStride, it.w,
                        p->pixels.data() + (py + row) * kPageSize + px);
        p->shelfX += w;
        // With the tallest images first, the first cell on a shelf sets its height and later ones
        // fit under it.
        p->shelfH = std::max(p->shelfH, h);
        *it.outPage = static_cast<int>(s.pages.size() - 1);
        *it.outX = px;
        *it.outY = py;
    }
    return true;
}

// Splits a manifest into lines of blank-separated fields; comments and blank lines give no fields.
std::vector<std::vector<std::string>> manifestFields(std::string_view text) {
    // A byte order mark left in place would stick to the first field and make its name invalid.
    text = without_bom(text);
    std::vector<std::vector<std::string>> lines;
    std::size_t pos = 0;
    while (pos <= text.size()) {
        std::size_t nl = text.find('\n', pos);
        if (nl == std::string_view::npos) nl = text.size();
        std::string_view line = text.substr(pos, nl - pos);
        pos = nl + 1;
        // An entry is added even for a blank or comment line, so index + 1 is the line number that
        // parseManifest reports.
        std::vector<std::string>& f = lines.emplace_back();
        std::size_t i = 0;
        while (i < line.size()) {
            while (i < line.size() && (line[i] == ' ' || line[i] == '\t' || line[i] == '\r')) ++i;
            if (i == line.size()) break;
            // A # starts a comment only as the first character of the first field; later in a line
            // it is ordinary text.
            if (f.empty() && line[i] == '#') break;
            std::size_t j = i;
            while (j < line.size() && line[j] != ' ' && line[j] != '\t' && line[j] != '\r') ++j;
            f.emplace_back(line.substr(i, j - i));
            i = j;
        }
        // The last line has no newline after it, so nl was set to the end of the text and the loop
        // stops here.
        if (nl == text.size()) break;
    }
    return lines;
}

// Accepts a token only when all of it is a decimal integer that fits an int: "12px", "+5", an
// empty string and an overflowing number all fail. A minus sign is allowed.
bool parseInt(const std::string& t, int& out) {
    const char* end = t.data() + t.size();
    auto [p, ec] = std::from_chars(t.data(), end, out);
    return !t.empty() && ec == std::errc{} && p == end;
}

// Names are 1 to 64 ASCII letters, digits or underscores.
bool isName(const std::string& n) {
    if (n.empty() || n.size() > 64) return false;
    for (char c : n)
        if (!((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') ||
              c == '_'))
            return false;
    return true;
}

// A file beside the manifest: a plain name, never a path out of the folder.
bool isFileName(const std::string& n) {
    if (n.empty() || n.size() > 128 || n == "." || n == "..") return false;
    for (char c : n) {
        // The cast matters where char is signed: bytes from 0x80 up would be negative, and
        // comparing them as unsigned makes the range test reject them as intended.
        const auto u = static_cast<unsigned char>(c);
        if (u < 0x20 || u >= 0x7f || c == '/' || c == '\\') return false;
    }
    return true;
}

// Reads a big-endian number, the byte order PNG uses: 00 00 00 0D gives 13. Each byte is widened
// to unsigned before the shift, as shifting a promoted int by 24 could reach its sign bit.
std::uint32_t be32(const unsigned char* p) {
    return (std::uint32_t(p[0]) << 24) | (std::uint32_t(p[1]) << 16) | (std::uint32_t(p[2]) << 8) |
           p[3];
}

// The CRC-32 that PNG chunks carry, taken a byte at a time. The table is built on the first call
// and holds the effect of eight single-bit steps for each byte value.
std::uint32_t crc32(const unsigned char* p, std::size_t n) {
    static const auto table = [] {
        std::array<std::uint32_t, 256> t{};
        for (std::uint32_t i = 0; i < 256; ++i) {
            std::uint32_t c = i;
            for (int k = 0; k < 8; ++k) c = c & 1 ? 0xEDB88320u ^ (c >> 1) : c >> 1;
            t[i] = c;
        }
        return t;
    }();
    std::uint32_t c = 0xFFFFFFFFu;
    for (std::size_t i = 0; i < n; ++i) c = table[(c ^ p[i]) & 255] ^ (c >> 8);
    return c ^ 0xFFFFFFFFu;
}

}  // namespace

bool assets_loaded() {
    return assetStore().loaded;
}

// Tests each candidate for sprites/sprites.txt alone; a folder lacking its fonts is still returned
// here and fails later in assets_load.
std::string assets_find_dir(const char* argv0, std::string& error) {
    namespace fs = std::filesystem;
    std::error_code ec;
    // The error_code overload makes a missing or unreadable folder count as "no" instead of
    // throwing, so the search can go on.
    auto holdsAssets = [&](const fs::path& d) {
        return fs::is_regular_file(d / "sprites" / "sprites.txt", ec);
    };
    // An explicit override is the only place looked at: falling back would hide a typo.
    if (const std::string env = env_utf8("NIGHTACRE_DATA_DIR"); !env.empty()) {
        if (holdsAssets(path_from_utf8(env))) return env;
        error = std::string("NIGHTACRE_DATA_DIR is ") + env +
                ", which holds no game assets (no sprites/sprites.txt)";
        return {};
    }
    // The running executable's own folder; argv[0] only when the system cannot tell.
    fs::path dir = path_from_utf8(platform_executable_dir());
    if (dir.empty())
        dir = fs::weakly_canonical(path_from_utf8(argv0 ? argv0 : "."), ec).parent_path();
    if (!dir.empty() && !dir.has_filename()) dir = dir.parent_path();  // "bin/" -> "bin"
    std::vector<fs::path> searched{dir / "assets"};
    // Normalising removes steps such as ".." so that the comparison below can spot the same folder
    // and not search or report it twice.
    fs::path installed = (dir / path_from_utf8(NA_ASSETS_FROM_BINARY)).lexically_normal();
    if (installed != searched.front()) searched.push_back(installed);
    for (const fs::path& candidate : searched)
        if (holdsAssets(candidate)) return path_to_utf8(candidate);
    error = "cannot find the game's assets (sprites/sprites.txt); looked in";
    for (std::size_t i = 0; i < searched.size(); ++i)
        error += (i ? " and " : " ") + path_to_utf8(searched[i]);
#ifdef _WIN32
    // A player's words: the folder came apart, or an unzip left part of it behind.
    error +=
        ". Install the game again, or unzip the whole nightacre folder again, so that the "
        "assets folder stays beside nightacre.exe";
#else
    error += "; set NIGHTACRE_DATA_DIR to the asset folder";
#endif
    return {};
}

// Walks the chunks from the signature to IEND without decompressing anything. w and h are set as
// soon as the header passes, so they mean something only when the result is true. Bytes after IEND
// are not looked at.
bool check_png(std::string_view bytes, int& w, int& h, std::string& error) {
    static const unsigned char kSignature[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n'};
    const auto* p = reinterpret_cast<const unsigned char*>(bytes.data());
    const std::size_t n = bytes.size();
    if (n < 8 || std::memcmp(p, kSignature, 8) != 0) {
        error = "not a PNG image";
        return false;
    }
    bool sawHeader = false, sawData = false;
    // A chunk is a 4-byte length, a 4-byte type, the data and a 4-byte checksum: 12 bytes plus the
    // data. The 13-byte header chunk starts at 8, so the next one starts at 33.
    for (std::size_t at = 8;;) {
        // The subtraction cannot wrap, because the length check below keeps each step from going
        // past the end. A file that ends without IEND is caught here.
        if (n - at < 12) {
            error = "damaged PNG: cut off at byte " + std::to_string(at);
            return false;
        }
        const std::uint32_t len = be32(p + at);
        const std::string type(reinterpret_cast<const char*>(p + at + 4), 4);
        // Compares by subtracting from what is left, since adding a huge length to the offset
        // could overflow.
        if (len > n - at - 12) {
            error = "damaged PNG: chunk " + rt::printable(type) + " runs past the end of the file";
            return false;
        }
        // The checksum covers the type and the data but not the length, hence len + 4 bytes
        // starting at the type; the stored value follows the data.
        if (crc32(p + at + 4, len + 4) != be32(p + at + 8 + len)) {
            error = "damaged PNG: chunk " + rt::printable(type) + " fails its checksum";
            return false;
        }
        if (!sawHeader) {
            if (type != "IHDR" || len != 13) {
                error = "damaged PNG: no header chunk first";
                return false;
            }
            const std::uint32_t cw = be32(p + at + 8), ch = be32(p + at + 12);
            // The side limits come first, so the product is at most 8192 * 8192 and fits a 32-bit
            // long. 8192x2048 is exactly the pixel limit and passes; 8192x4096 fails.
            if (cw == 0 || ch == 0 || cw > kMaxImageSide || ch > kMaxImageSide ||
                static_cast<long>(cw) * static_cast<long>(ch) > kMaxImagePixels) {
                error = "image of " + std::to_string(cw) + "x" + std::to_string(ch) +
                        " pixels is larger than the game allows (" + std::to_string(kMaxImageSide) +
                        " a side, " + std::to_string(kMaxImagePixels) + " in all)";
                return false;
            }
            w = static_cast<int>(cw);
            h = static_cast<int>(ch);
            sawHeader = true;
        } else if (type == "IDAT") {
            sawData = true;
        } else if (type == "IEND") {
            if (!sawData) {
                error = "damaged PNG: no image data";
                return false;
            }
            return true;
        }
        // Chunks of other types are stepped over once their bounds and checksum have passed.
        at += 12 + len;
    }
}

namespace {
// What every manifest shares: an entry a line (blank lines skipped) starting
// with its name and its file, each name once; `row` reads the rest of the
// fields into the entry, or says why not. An error names the file and the line.
template <class Entry, class WrongCount, class Row>
bool parseManifest(std::string_view text, const std::string& path, const char* kind,
                   std::size_t minFields, std::size_t maxFields, WrongCount wrongCount, Row row,
                   std::vector<Entry>& out, std::string& error) {
    // On failure the list keeps the entries read before the bad line, so callers must use it only
    // when the result is true.
    out.clear();
    std::unordered_map<std::string, bool> seen;
    const auto lines = manifestFields(text);
    for (std::size_t n = 0; n < lines.size(); ++n) {
        const std::vector<std::string>& f = lines[n];
        if (f.empty()) continue;
        auto bad = [&](const std::string& why) {
            error = path + ":" + std::to_string(n + 1) + ": " + why;
            return false;
        };
        // Comes before any indexing: minFields must be at least 2 for the name and file here, and
        // `row` relies on the same limits for the fields it reads.
        if (f.size() < minFields || f.size() > maxFields) return bad(wrongCount(f.size()));
        Entry e;
        e.line = static_cast<int>(n + 1);
        e.name = f[0];
        e.file = f[1];
        if (!isName(e.name))
            return bad(std::string("bad ") + kind + " name " + rt::printable(e.name));
        if (!isFileName(e.file)) return bad("bad file name " + rt::printable(e.file));
        std::string why;
        if (!row(f, e, why)) return bad(why);
        // emplace leaves an existing key alone and returns false, which marks the duplicate. This
        // runs after `row`, so a repeated line that is also malformed is reported for its fields.
        if (!seen.emplace(e.name, true).second)
            return bad(std::string(kind) + " " + e.name + " listed twice");
        out.push_back(std::move(e));
    }
    return true;
}
}  // namespace

// A manifest without entries is accepted here, unlike the font one.
bool parse_sprite_manifest(std::string_view text, const std::string& path,
                           std::vector<SpriteEntry>& out, std::string& error) {
    auto wrongCount = [](std::size_t n) { return "expected 9 fields, found " + std::to_string(n); };
    auto row = [](const std::vector<std::string>& f, SpriteEntry& e, std::string& why) {
        if (!parseInt(f[2], e.frames) || e.frames < 1 || e.frames > kMaxImageSide) {
            why = "bad frame count " + rt::printable(f[2]);
            return false;
        }
        // Both ends are allowed, so -65536 and 65536 pass. Keeping to this range lets assets_load
        // subtract origins from mask edges as plain ints.
        auto offset = [](const std::string& t, int& v) {
            return parseInt(t, v) && v >= -kMaxSpriteOffset && v <= kMaxSpriteOffset;
        };
        const std::string range = " (whole numbers from " + std::to_string(-kMaxSpriteOffset) +
                                  " to " + std::to_string(kMaxSpriteOffset) + ")";
        if (!offset(f[3], e.xorigin) || !offset(f[4], e.yorigin)) {
            why = "bad origin " + rt::printable(f[3]) + " " + rt::printable(f[4]) + range;
            return false;
        }
        // A dash in the first mask field means the whole frame, and then all four must be dashes.
        // The edges are filled in by assets_load, because the frame size is not known until the
        // image has been read.
        if (f[5] == "-") {
            if (f[6] != "-" || f[7] != "-" || f[8] != "-") {
                why = "a whole-frame mask is written - - - -";
                return false;
            }
            e.fullMask = true;
        } else if (!offset(f[5], e.maskLeft) || !offset(f[6], e.maskTop) ||
                   !offset(f[7], e.maskRight) || !offset(f[8], e.maskBottom)) {
            why = "bad mask" + range;
            return false;
        } else if (e.maskLeft > e.maskRight || e.maskTop > e.maskBottom) {
            why = "bad mask: its left and top edges come after its right and bottom ones";
            return false;
        }
        return true;
    };
    return parseManifest(text, path, "sprite", 9, 9, wrongCount, row, out, error);
}

bool parse_font_manifest(std::string_view text, const std::string& path,
                         std::vector<FontEntry>& out, std::string& error) {
    auto wrongCount = [](std::size_t) {
        return std::string("expected: name file pixel_size [fallback_file]");
    };
    auto row = [](const std::vector<std::string>& f, FontEntry& e, std::string& why) {
        // parseManifest has already limited the line to three or four fields, so a fourth can only
        // be the fallback.
        if (f.size() == 4) {
            e.fallback = f[3];
            if (!isFileName(e.fallback)) {
                why = "bad fallback file name " + rt::printable(e.fallback);
                return false;
            }
        }
        if (parseInt(f[2], e.size) && e.size >= 1 && e.size <= kMaxFontSize) return true;
        why = "pixel_size " + rt::printable(f[2]) + " is not a whole number from 1 to " +
              std::to_string(kMaxFontSize);
        return false;
    };
    if (!parseManifest(text, path, "font", 3, 4, wrongCount, row, out, error)) return false;
    // assets_load falls back to font 0 as the default, which needs at least one font to exist.
    if (out.empty()) {
        error = path + ": no fonts listed";
        return false;
    }
    return true;
}

// Sprites are read first, then fonts, and both are packed together. Once a load has succeeded,
// later calls return true at once and ignore assetDir.
bool assets_load(const std::string& assetDir, std::string& error) {
    if (assetStore().loaded) return true;
    // Built aside and kept only when everything loaded, so a failure leaves nothing half-done.
    Store s;
    std::vector<std::vector<std::uint32_t>> images;  // keeps decoded pixels alive until packed
    std::vector<int> imageStride;
    std::vector<PendingImage> pending;
    std::string text;

    const std::string spritePath = assetDir + "/sprites/sprites.txt";
    std::vector<SpriteEntry> spriteList;
    if (!file_read(spritePath, kMaxManifestBytes, text, error) ||
        !parse_sprite_manifest(text, spritePath, spriteList, error))
        return false;
    s.sprites.reserve(spriteList.size());
    long long atlasPixels = 0;  // the frames so far with their padding, counted before decoding
    for (const SpriteEntry& e : spriteList) {
        auto bad = [&](const std::string& why) {
            error = spritePath + ":" + std::to_string(e.line) + ": " + why;
            return false;
        };
        const std::string file = assetDir + "/sprites/" + e.file;
        std::string bytes, imgErr;
        int w = 0, h = 0;
        // The file on disk may be no larger than the largest allowed image is when decoded at 4
        // bytes a pixel.
        if (!file_read(file, std::size_t(kMaxImagePixels) * 4, bytes, imgErr)) return bad(imgErr);
        if (!check_png(bytes, w, h, imgErr)) return bad(file + ": " + imgErr);
        // A strip holds its frames side by side at equal width: 128 pixels with 4 frames gives 32
        // each, while 130 is refused. The parser guarantees a frame count of at least 1, so the
        // division is valid.
        if (w % e.frames != 0)
            return bad(file + ": image width " + std::to_string(w) +
                       " is not a multiple of the frame count " + std::to_string(e.frames));
        const int frameW = w / e.frames;
        if (frameW + 2 * kPad > kPageSize || h + 2 * kPad > kPageSize)
            return bad(file + ": frames of " + std::to_string(frameW) + "x" + std::to_string(h) +
                       " pixels do not fit an atlas page (" + std::to_string(kPageSize - 2 * kPad) +
                       "x" + std::to_string(kPageSize - 2 * kPad) + " at most)");
        // Four 32x32 frames add 34 * 34 * 4 = 4624 pixels. This counts area alone and leaves out
        // glyphs and the gaps on shelves, so pack can still run out of pages later.
        atlasPixels += static_cast<long long>(frameW + 2 * kPad) * (h + 2 * kPad) * e.frames;
        if (atlasPixels > kMaxAtlasPixels)
            return bad(file + ": the sprites up to here need more than the " +
                       std::to_string(kMaxAtlasPages) + " atlas pages of " +
                       std::to_string(kPageSize) + "x" + std::to_string(kPageSize) +
                       " pixels the game allows");
        std::vector<std::uint32_t> px;
        int dw = 0, dh = 0;
        if (!platform_load_image(file, bytes, dw, dh, px, imgErr)) return bad(imgErr);
        // The limits above were checked against the header's size, and the frame pointers below
        // are computed from it, so the decoded pixels must match it.
        if (dw != w || dh != h) return bad(file + ": decoded to another size than its header says");
        Sprite spr;
        spr.name = e.name;
        spr.width = w / e.frames;
        spr.height = h;
        spr.xorigin = e.xorigin;
        spr.yorigin = e.yorigin;
        if (e.fullMask) {
            spr.maskLeft = 0;
            spr.maskTop = 0;
            spr.maskRight = spr.width - 1;
            spr.maskBottom = spr.height - 1;
        } else {
            spr.maskLeft = e.maskLeft;
            spr.maskTop = e.maskTop;
            spr.maskRight = e.maskRight;
            spr.maskBottom = e.maskBottom;
        }
        spr.maskFromLeft = spr.maskLeft - spr.xorigin;
        spr.maskFromTop = spr.maskTop - spr.yorigin;
        // The inclusive edge gets 1 added to reach past the last pixel. A full mask on a 32-wide
        // frame with xorigin 16 gives -16 and 31 + 1 - 16 = 16, a span of 32.
        spr.maskFromRight = spr.maskRight + 1 - spr.xorigin;
        spr.maskFromBottom = spr.maskBottom + 1 - spr.yorigin;
        spr.frames.resize(e.frames);
        // Taken before the push_back, so the size is the index this sprite is about to get.
        s.spriteByName[spr.name] = static_cast<int>(s.sprites.size());
        s.sprites.push_back(std::move(spr));
        images.push_back(std::move(px));
        imageStride.push_back(w);
    }
    // sprites, images and imageStride were appended together, so one index serves all three. Frame
    // f starts f * width pixels into the first row, and the stride is the full strip width: with
    // 32-pixel frames, frame 2 starts at column 64.
    for (std::size_t i = 0; i < s.sprites.size(); ++i) {
        Sprite& spr = s.sprites[i];
        for (std::size_t f = 0; f < spr.frames.size(); ++f)
            pending.push_back({spr.width, spr.height, images[i].data() + f * spr.width,
                               imageStride[i], &spr.frames[f].page, &spr.frames[f].px,
                               &spr.frames[f].py});
    }

    const std::string fontPath = assetDir + "/fonts/fonts.txt";
    std::vector<FontEntry> fontList;
    if (!file_read(fontPath, kMaxManifestBytes, text, error) ||
        !parse_font_manifest(text, fontPath, fontList, error))
        return false;
    std::vector<std::vector<RasterGlyph>> raster;
    s.fonts.reserve(fontList.size());
    for (const FontEntry& e : fontList) {
        Font& font = s.fonts.emplace_back();
        font.name = e.name;
        font.size = e.size;
        std::string ferr, bytes, fallbackBytes;
        // Added for each font, in step with s.fonts, so the loop below can pair them by index.
        raster.emplace_back();
        const std::string file = assetDir + "/fonts/" + e.file;
        const std::string fallback = e.fallback.empty() ? "" : assetDir + "/fonts/" + e.fallback;
        if (!file_read(file, kMaxFontBytes, bytes, ferr) ||
            (!fallback.empty() && !file_read(fallback, kMaxFontBytes, fallbackBytes, ferr)) ||
            !platform_load_font(file, bytes, font.size, fallback, fallbackBytes, font.lineHeight,
                                font.ascent, raster.back(), ferr)) {
            error = fontPath + ":" + std::to_string(e.line) + ": " + ferr;
            return false;
        }
        s.fontByName[font.name] = static_cast<int>(s.fonts.size() - 1);
    }
    // Glyphs sit inside the Font object itself, so their addresses can be queued only now that
    // s.fonts has stopped growing. The raster bitmaps must likewise stay alive until pack has
    // copied them.
    for (std::size_t fi = 0; fi < s.fonts.size(); ++fi) {
        Font& font = s.fonts[fi];
        for (std::size_t c = 32; c < kGlyphCount && c < raster[fi].size(); ++c) {
            RasterGlyph& g = raster[fi][c];
            // The glyph keeps its zero advance, which font_glyph takes as "not drawn" for code
            // points from 128 up.
            if (!g.drawn) continue;
            Glyph& out = font.glyphs[c];
            out.w = g.w;
            out.h = g.h;
            out.advance = g.advance;
            out.xoff = g.xoff;
            out.yoff = g.yoff;
            // A glyph without pixels, as a space may be, keeps its advance but takes no room in
            // the atlas.
            if (g.w > 0 && g.h > 0)
                pending.push_back({g.w, g.h, g.rgba.data(), g.w, &out.page, &out.px, &out.py});
        }
    }
    auto it = s.fontByName.find("fnt_default");
    s.defaultFont = it == s.fontByName.end() ? 0 : it->second;

    static const std::vector<std::uint32_t> white(16, 0xFFFFFFFFu);
    // A small white block goes through the same packing, so untextured shapes can be drawn from an
    // atlas page too.
    pending.push_back({4, 4, white.data(), 4, &s.whitePage, &s.whiteX, &s.whiteY});
    if (!pack(s, pending, error)) return false;
    s.loaded = true;
    // pack has already written through every queued pointer, so moving the store is fine now. The
    // sprite pointer and count for the inline sprite_get are taken after the move, from the store
    // that lasts.
    assetStore() = std::move(s);
    detail::gSprites = assetStore().sprites.data();
    detail::gSpriteCount = static_cast<int>(assetStore().sprites.size());
    return true;
}

int sprite_find(std::string_view name) {
    auto it = assetStore().spriteByName.find(std::string(name));
    return it == assetStore().spriteByName.end() ? -1 : it->second;
}
int sprite_count() {
    return static_cast<int>(assetStore().sprites.size());
}
int sprite_get_number(int sprite) {
    const Sprite* s = sprite_get(sprite);
    return s ? static_cast<int>(s->frames.size()) : 0;
}
int sprite_get_width(int sprite) {
    const Sprite* s = sprite_get(sprite);
    return s ? s->width : 0;
}
int sprite_get_height(int sprite) {
    const Sprite* s = sprite_get(sprite);
    return s ? s->height : 0;
}
std::string sprite_get_name(int sprite) {
    const Sprite* s = sprite_get(sprite);
    return s ? s->name : std::string("noone");
}

int font_find(std::string_view name) {
    auto it = assetStore().fontByName.find(std::string(name));
    return it == assetStore().fontByName.end() ? -1 : it->second;
}
// Any number out of range, not just -1, gives the default font. The result is null only while no
// fonts are loaded.
const Font* font_get(int font) {
    Store& s = assetStore();
    if (font < 0 || font >= static_cast<int>(s.fonts.size())) font = s.defaultFont;
    return font >= 0 && font < static_cast<int>(s.fonts.size()) ? &s.fonts[font] : nullptr;
}
const Glyph& font_glyph(const Font& f, char32_t c) {
    // ASCII is returned as it stands, even with a zero advance; this also means '?' itself needs
    // no further substitute.
    if (c < 128) return f.glyphs[c];
    const Glyph& unknown = f.glyphs[static_cast<std::size_t>('?')];
    const Glyph& g = c < kGlyphCount ? f.glyphs[c] : unknown;
    return g.advance > 0 ? g : unknown;
}

int font_default() {
    return assetStore().defaultFont;
}

int atlas_page_count() {
    return static_cast<int>(assetStore().pages.size());
}
// `page` must be from 0 to atlas_page_count() - 1. The pixels still belong to the store, so the
// caller must not free them.
void atlas_page_pixels(int page, int& w, int& h, const std::uint32_t*& rgba) {
    w = h = kPageSize;
    rgba = assetStore().pages[page].pixels.data();
}
// Points at the middle of the 4x4 white block, two pixels in from each edge, so that linear
// filtering blends white with white. With whiteX at 1, u is 3 / 2048.
void atlas_white_texel(int& page, float& u, float& v) {
    page = assetStore().whitePage;
    u = (assetStore().whiteX + 2.0f) / kPageSize;
    v = (assetStore().whiteY + 2.0f) / kPageSize;
}

}  // namespace rt
