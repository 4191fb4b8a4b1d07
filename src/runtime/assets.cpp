// Sprite and font manifests, and the atlas that holds every frame and glyph.
#include "runtime/assets.h"

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <unordered_map>

#include "build_info.h"
#include "runtime/platform.h"

namespace rt {
namespace {

constexpr int kPageSize = 2048;
constexpr int kPad = 1;

struct Page {
    std::vector<std::uint32_t> pixels;
    int shelfX = 0, shelfY = 0, shelfH = 0;
};

struct Store {
    bool loaded = false;
    std::vector<Sprite> sprites;
    std::unordered_map<std::string, int> spriteByName;
    std::vector<Font> fonts;
    std::unordered_map<std::string, int> fontByName;
    int defaultFont = -1;
    std::vector<Page> pages;
    int whitePage = 0, whiteX = 0, whiteY = 0;
};

Store& S() {
    static Store s;
    return s;
}

struct PendingImage {
    int w, h;
    const std::uint32_t* src;  // source pixels with row stride srcStride
    int srcStride;
    int* outPage;
    int* outX;
    int* outY;
};

// Shelf packing, tallest first, so pages stay dense.
bool pack(std::vector<PendingImage>& items, std::string& error) {
    std::stable_sort(items.begin(), items.end(),
                     [](const PendingImage& a, const PendingImage& b) { return a.h > b.h; });
    Store& s = S();
    for (PendingImage& it : items) {
        int w = it.w + 2 * kPad, h = it.h + 2 * kPad;
        if (w > kPageSize || h > kPageSize) {
            error = "image too large for the atlas (" + std::to_string(it.w) + "x" +
                    std::to_string(it.h) + ")";
            return false;
        }
        if (s.pages.empty()) s.pages.push_back({std::vector<std::uint32_t>(kPageSize * kPageSize, 0)});
        Page* p = &s.pages.back();
        if (p->shelfX + w > kPageSize) {
            p->shelfY += p->shelfH;
            p->shelfX = 0;
            p->shelfH = 0;
        }
        if (p->shelfY + h > kPageSize) {
            s.pages.push_back({std::vector<std::uint32_t>(kPageSize * kPageSize, 0)});
            p = &s.pages.back();
        }
        int px = p->shelfX + kPad, py = p->shelfY + kPad;
        for (int row = 0; row < it.h; ++row)
            std::copy_n(it.src + row * it.srcStride, it.w, p->pixels.data() + (py + row) * kPageSize + px);
        p->shelfX += w;
        p->shelfH = std::max(p->shelfH, h);
        *it.outPage = static_cast<int>(s.pages.size() - 1);
        *it.outX = px;
        *it.outY = py;
    }
    return true;
}

std::vector<std::string> manifestLines(const std::string& path, std::string& error) {
    std::vector<std::string> lines;
    std::ifstream in(path);
    if (!in) {
        error = "cannot read " + path;
        return lines;
    }
    std::string line;
    while (std::getline(in, line)) {
        auto start = line.find_first_not_of(" \t\r");
        if (start == std::string::npos || line[start] == '#') {
            lines.emplace_back();
            continue;
        }
        lines.push_back(line);
    }
    return lines;
}

bool parseInt(const std::string& t, int& out) {
    try {
        std::size_t used = 0;
        out = std::stoi(t, &used);
        return used == t.size();
    } catch (...) {
        return false;
    }
}

}  // namespace

bool assets_loaded() { return S().loaded; }

std::string assets_find_dir(const char* argv0, std::string& error) {
    namespace fs = std::filesystem;
    std::error_code ec;
    auto holdsAssets = [&](const fs::path& d) { return fs::is_regular_file(d / "sprites" / "sprites.txt", ec); };
    // An explicit override is the only place looked at: falling back would hide a typo.
    if (const char* env = std::getenv("NIGHTACRE_DATA_DIR"); env && *env) {
        if (holdsAssets(env)) return env;
        error = std::string("NIGHTACRE_DATA_DIR is ") + env + ", which holds no game assets (no sprites/sprites.txt)";
        return {};
    }
    // The running executable's own folder; argv[0] only when the system cannot tell.
    fs::path dir = platform_executable_dir();
    if (dir.empty()) dir = fs::weakly_canonical(fs::path(argv0 ? argv0 : "."), ec).parent_path();
    if (!dir.empty() && !dir.has_filename()) dir = dir.parent_path();  // "bin/" -> "bin"
    std::vector<fs::path> searched{dir / "assets"};
    fs::path installed = (dir / NA_ASSETS_FROM_BINARY).lexically_normal();
    if (installed != searched.front()) searched.push_back(installed);
    for (const fs::path& candidate : searched)
        if (holdsAssets(candidate)) return candidate.string();
    error = "cannot find the game's assets (sprites/sprites.txt); looked in";
    for (std::size_t i = 0; i < searched.size(); ++i) error += (i ? " and " : " ") + searched[i].string();
    error += "; set NIGHTACRE_DATA_DIR to the asset folder";
    return {};
}

bool assets_load(const std::string& assetDir, std::string& error) {
    Store& s = S();
    if (s.loaded) return true;
    std::vector<std::vector<std::uint32_t>> images;  // keeps decoded pixels alive until packed
    std::vector<std::pair<int, int>> imageSize;
    std::vector<PendingImage> pending;

    const std::string spritePath = assetDir + "/sprites/sprites.txt";
    std::vector<std::string> lines = manifestLines(spritePath, error);
    if (!error.empty()) return false;
    // First pass: decode, so the pending list can point at stable buffers.
    struct Row {
        Sprite spr;
        std::size_t image;
    };
    std::vector<Row> rows;
    for (std::size_t n = 0; n < lines.size(); ++n) {
        if (lines[n].empty()) continue;
        std::istringstream ss(lines[n]);
        std::vector<std::string> f;
        for (std::string t; ss >> t;) f.push_back(t);
        auto bad = [&](const std::string& why) {
            error = spritePath + ":" + std::to_string(n + 1) + ": " + why;
            return false;
        };
        if (f.size() != 9) return bad("expected 9 fields, found " + std::to_string(f.size()));
        Sprite spr;
        spr.name = f[0];
        int frames = 0;
        if (!parseInt(f[2], frames) || frames < 1) return bad("bad frame count");
        if (!parseInt(f[3], spr.xorigin) || !parseInt(f[4], spr.yorigin)) return bad("bad origin");
        std::vector<std::uint32_t> px;
        int w = 0, h = 0;
        std::string imgErr;
        if (!platform_load_image(assetDir + "/sprites/" + f[1], w, h, px, imgErr)) return bad(imgErr);
        if (w % frames != 0) return bad("image width " + std::to_string(w) + " is not a multiple of the frame count");
        spr.width = w / frames;
        spr.height = h;
        if (f[5] == "-") {
            spr.maskLeft = 0;
            spr.maskTop = 0;
            spr.maskRight = spr.width - 1;
            spr.maskBottom = spr.height - 1;
        } else if (!parseInt(f[5], spr.maskLeft) || !parseInt(f[6], spr.maskTop) ||
                   !parseInt(f[7], spr.maskRight) || !parseInt(f[8], spr.maskBottom)) {
            return bad("bad mask");
        }
        spr.frames.resize(frames);
        images.push_back(std::move(px));
        imageSize.push_back({w, h});
        if (s.spriteByName.count(spr.name)) return bad("sprite " + spr.name + " listed twice");
        s.spriteByName[spr.name] = static_cast<int>(rows.size());
        rows.push_back({std::move(spr), images.size() - 1});
    }
    s.sprites.reserve(rows.size());
    for (Row& r : rows) s.sprites.push_back(std::move(r.spr));
    for (std::size_t i = 0; i < rows.size(); ++i) {
        Sprite& spr = s.sprites[i];
        const std::vector<std::uint32_t>& px = images[rows[i].image];
        int stride = imageSize[rows[i].image].first;
        for (std::size_t f = 0; f < spr.frames.size(); ++f)
            pending.push_back({spr.width, spr.height, px.data() + f * spr.width, stride,
                               &spr.frames[f].page, &spr.frames[f].px, &spr.frames[f].py});
    }

    const std::string fontPath = assetDir + "/fonts/fonts.txt";
    lines = manifestLines(fontPath, error);
    if (!error.empty()) return false;
    std::vector<std::vector<RasterGlyph>> raster;
    for (std::size_t n = 0; n < lines.size(); ++n) {
        if (lines[n].empty()) continue;
        std::istringstream ss(lines[n]);
        std::vector<std::string> f;
        for (std::string t; ss >> t;) f.push_back(t);
        if (f.size() != 3 || !parseInt(f[2], s.fonts.emplace_back().size)) {
            error = fontPath + ":" + std::to_string(n + 1) + ": expected: name file size";
            return false;
        }
        Font& font = s.fonts.back();
        font.name = f[0];
        std::string ferr;
        raster.emplace_back();
        if (!platform_load_font(assetDir + "/fonts/" + f[1], font.size, font.lineHeight, font.ascent,
                                raster.back(), ferr)) {
            error = fontPath + ":" + std::to_string(n + 1) + ": " + ferr;
            return false;
        }
        s.fontByName[font.name] = static_cast<int>(s.fonts.size() - 1);
    }
    if (s.fonts.empty()) {
        error = fontPath + ": no fonts listed";
        return false;
    }
    for (std::size_t fi = 0; fi < s.fonts.size(); ++fi) {
        Font& font = s.fonts[fi];
        for (int c = 32; c < 127 && c < static_cast<int>(raster[fi].size()); ++c) {
            RasterGlyph& g = raster[fi][c];
            Glyph& out = font.glyphs[c];
            out.w = g.w;
            out.h = g.h;
            out.advance = g.advance;
            out.xoff = g.xoff;
            if (g.w > 0 && g.h > 0)
                pending.push_back({g.w, g.h, g.rgba.data(), g.w, &out.page, &out.px, &out.py});
        }
    }
    auto it = s.fontByName.find("fnt_default");
    s.defaultFont = it == s.fontByName.end() ? 0 : it->second;

    static const std::vector<std::uint32_t> white(16, 0xFFFFFFFFu);
    pending.push_back({4, 4, white.data(), 4, &s.whitePage, &s.whiteX, &s.whiteY});
    if (!pack(pending, error)) return false;
    s.loaded = true;
    return true;
}

int sprite_find(std::string_view name) {
    auto it = S().spriteByName.find(std::string(name));
    return it == S().spriteByName.end() ? -1 : it->second;
}
const Sprite* sprite_get(int sprite) {
    return sprite >= 0 && sprite < sprite_count() ? &S().sprites[sprite] : nullptr;
}
int sprite_count() { return static_cast<int>(S().sprites.size()); }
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
    auto it = S().fontByName.find(std::string(name));
    return it == S().fontByName.end() ? -1 : it->second;
}
const Font* font_get(int font) {
    Store& s = S();
    if (font < 0 || font >= static_cast<int>(s.fonts.size())) font = s.defaultFont;
    return font >= 0 && font < static_cast<int>(s.fonts.size()) ? &s.fonts[font] : nullptr;
}
int font_default() { return S().defaultFont; }

int atlas_page_count() { return static_cast<int>(S().pages.size()); }
void atlas_page_pixels(int page, int& w, int& h, const std::uint32_t*& rgba) {
    w = h = kPageSize;
    rgba = S().pages[page].pixels.data();
}
void atlas_white_texel(int& page, float& u, float& v) {
    page = S().whitePage;
    u = (S().whiteX + 2.0f) / kPageSize;
    v = (S().whiteY + 2.0f) / kPageSize;
}

}  // namespace rt
