// The SDL backend: window, input, renderers, image and font decoding.
#include <SDL.h>
#include <SDL_image.h>
#include <SDL_ttf.h>

#include <cmath>
#include <cstring>
#include <set>

#include "runtime/platform.h"

namespace rt {
namespace {

static_assert(sizeof(Vertex) == sizeof(SDL_Vertex), "Vertex must match SDL_Vertex");

class SdlRenderer final : public Renderer {
public:
    SdlRenderer(SDL_Renderer* r, SDL_Surface* surface) : r_(r), surface_(surface) {}
    ~SdlRenderer() override {
        for (SDL_Texture* t : pages_)
            if (t) SDL_DestroyTexture(t);
        SDL_DestroyRenderer(r_);
        if (surface_) SDL_FreeSurface(surface_);
    }
    void setPage(int page, int w, int h, const std::uint32_t* rgba) override {
        if (page < 0) return;
        if (static_cast<int>(pages_.size()) <= page) pages_.resize(page + 1, nullptr);
        SDL_Texture*& t = pages_[page];
        int tw = 0, th = 0;
        if (t && (SDL_QueryTexture(t, nullptr, nullptr, &tw, &th) != 0 || tw != w || th != h)) {
            // A page of another size: the old texture would be read or written past its end.
            SDL_DestroyTexture(t);
            t = nullptr;
        }
        if (!t) t = SDL_CreateTexture(r_, SDL_PIXELFORMAT_RGBA32, SDL_TEXTUREACCESS_STATIC, w, h);
        if (t) SDL_UpdateTexture(t, nullptr, rgba, w * 4);
    }
    bool hasPage(int page) const override {
        return page >= 0 && page < static_cast<int>(pages_.size()) && pages_[page];
    }
    void beginFrame(std::uint32_t rgb) override {
        SDL_SetRenderDrawColor(r_, rgb & 255, (rgb >> 8) & 255, (rgb >> 16) & 255, 255);
        SDL_RenderClear(r_);
    }
    bool beginCoveredFrame(std::uint32_t rgb) override {
        if (!letterboxed()) return false;
        beginFrame(rgb);  // the bars around the canvas are drawn by nobody else
        return true;
    }
    void drawTriangles(int page, BlendMode blend, const Vertex* v, int nv, const int* idx,
                       int ni) override {
        if (!hasPage(page)) return;
        SDL_Texture* t = pages_[page];
        SDL_SetTextureBlendMode(t, blend == BlendMode::Add      ? SDL_BLENDMODE_ADD
                                   : blend == BlendMode::Opaque ? SDL_BLENDMODE_NONE
                                                                : SDL_BLENDMODE_BLEND);
        SDL_RenderGeometry(r_, t, reinterpret_cast<const SDL_Vertex*>(v), nv, idx, ni);
    }
    void canvasSize(int& w, int& h) const override {
        if (surface_) {
            w = surface_->w;
            h = surface_->h;
            return;
        }
        SDL_RenderGetLogicalSize(r_, &w, &h);
        if (w <= 0 || h <= 0) SDL_GetRendererOutputSize(r_, &w, &h);
    }
    void endFrame() override {
        if (surface_) SDL_RenderFlush(r_);
    }
    bool readPixels(int& w, int& h, std::vector<std::uint32_t>& rgba) override {
        if (surface_) {
            w = surface_->w;
            h = surface_->h;
            rgba.resize(static_cast<std::size_t>(w) * h);
            for (int y = 0; y < h; ++y)
                std::memcpy(rgba.data() + y * w, static_cast<char*>(surface_->pixels) + y * surface_->pitch, w * 4);
            return true;
        }
        SDL_RenderGetLogicalSize(r_, &w, &h);
        int ow, oh;
        SDL_GetRendererOutputSize(r_, &ow, &oh);
        w = ow;
        h = oh;
        rgba.resize(static_cast<std::size_t>(w) * h);
        return SDL_RenderReadPixels(r_, nullptr, SDL_PIXELFORMAT_RGBA32, rgba.data(), w * 4) == 0;
    }
    SDL_Renderer* sdl() { return r_; }

private:
    // Whether the canvas, scaled into the window, leaves part of the window uncovered.
    bool letterboxed() const {
        if (surface_) return false;
        int ow = 0, oh = 0;
        if (SDL_GetRendererOutputSize(r_, &ow, &oh) != 0) return true;
        SDL_Rect vp;
        float sx = 1, sy = 1;
        SDL_RenderGetViewport(r_, &vp);
        SDL_RenderGetScale(r_, &sx, &sy);
        return std::lround(vp.x * sx) > 0 || std::lround(vp.y * sy) > 0 || std::lround(vp.w * sx) < ow ||
               std::lround(vp.h * sy) < oh;
    }

    SDL_Renderer* r_;
    SDL_Surface* surface_;
    std::vector<SDL_Texture*> pages_;
};

int keyCode(SDL_Keycode k) {
    if (k >= SDLK_a && k <= SDLK_z) return 'A' + (k - SDLK_a);
    if (k >= SDLK_0 && k <= SDLK_9) return '0' + (k - SDLK_0);
    if (k >= SDLK_F1 && k <= SDLK_F12) return 112 + (k - SDLK_F1);
    switch (k) {
        case SDLK_SPACE: return 32;
        case SDLK_ESCAPE: return 27;
        case SDLK_RETURN: case SDLK_KP_ENTER: return 13;
        case SDLK_TAB: return 9;
        case SDLK_BACKSPACE: return 8;
        case SDLK_LEFT: return 37;
        case SDLK_UP: return 38;
        case SDLK_RIGHT: return 39;
        case SDLK_DOWN: return 40;
        case SDLK_LSHIFT: case SDLK_RSHIFT: return 16;
        case SDLK_LCTRL: case SDLK_RCTRL: return 17;
        case SDLK_LALT: case SDLK_RALT: return 18;
        default: return -1;
    }
}

int buttonCode(Uint8 b) {
    switch (b) {
        case SDL_BUTTON_LEFT: return mb_left;
        case SDL_BUTTON_RIGHT: return mb_right;
        case SDL_BUTTON_MIDDLE: return mb_middle;
        default: return -1;
    }
}

class SdlWindow final : public PlatformWindow {
public:
    SdlWindow(SDL_Window* w, SdlRenderer* r, bool full)
        : w_(w), r_(r), full_(full), obeyGame_(full) {}
    ~SdlWindow() override {
        delete r_;
        SDL_DestroyWindow(w_);
    }
    void setFullscreen(bool full) override {
        // A window opened on request stays a window until the player presses Alt+Enter.
        if (obeyGame_) switchFullscreen(full);
    }
    void switchFullscreen(bool full) {
        if (full == full_) return;
        if (SDL_SetWindowFullscreen(w_, full ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0) == 0) full_ = full;
        if (!full_) {
            SDL_SetWindowSize(w_, 960, 512);
            SDL_SetWindowPosition(w_, SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED);
        }
        updateGrab();
    }
    bool fullscreen() const override { return full_; }
    void setCursorVisible(bool visible) override { SDL_ShowCursor(visible ? SDL_ENABLE : SDL_DISABLE); }
    bool pollEvents(std::vector<InputEvent>& out) override {
        SDL_Event e;
        bool open = true;
        while (SDL_PollEvent(&e)) {
            switch (e.type) {
                case SDL_QUIT: open = false; break;
                case SDL_KEYDOWN:
                case SDL_KEYUP: {
                    if (e.key.repeat) break;
                    bool down = e.type == SDL_KEYDOWN;
                    if (down && e.key.keysym.sym == SDLK_RETURN && (e.key.keysym.mod & KMOD_ALT)) {
                        switchFullscreen(!full_);
                        break;
                    }
                    int code = keyCode(e.key.keysym.sym);
                    if (code < 0) break;
                    if (down) heldKeys_.insert(code); else heldKeys_.erase(code);
                    out.push_back({InputEvent::Kind::Key, code, down, 0, 0});
                    break;
                }
                case SDL_MOUSEMOTION:
                    out.push_back({InputEvent::Kind::Mouse, 0, false, double(e.motion.x), double(e.motion.y)});
                    break;
                case SDL_MOUSEBUTTONDOWN:
                case SDL_MOUSEBUTTONUP: {
                    int b = buttonCode(e.button.button);
                    if (b < 0) break;
                    bool down = e.type == SDL_MOUSEBUTTONDOWN;
                    if (down) heldButtons_.insert(b); else heldButtons_.erase(b);
                    out.push_back({InputEvent::Kind::Mouse, 0, false, double(e.button.x), double(e.button.y)});
                    out.push_back({InputEvent::Kind::Button, b, down, 0, 0});
                    break;
                }
                case SDL_WINDOWEVENT:
                    if (e.window.event == SDL_WINDOWEVENT_FOCUS_LOST) {
                        // Nothing stays held while the window is away.
                        for (int k : heldKeys_) out.push_back({InputEvent::Kind::Key, k, false, 0, 0});
                        for (int b : heldButtons_) out.push_back({InputEvent::Kind::Button, b, false, 0, 0});
                        heldKeys_.clear();
                        heldButtons_.clear();
                        focused_ = false;
                        updateGrab();
                    } else if (e.window.event == SDL_WINDOWEVENT_FOCUS_GAINED) {
                        focused_ = true;
                        updateGrab();
                    }
                    break;
                default: break;
            }
        }
        return open;
    }
    Renderer& renderer() override { return *r_; }
    void present() override { SDL_RenderPresent(r_->sdl()); }

private:
    void updateGrab() { SDL_SetWindowGrab(w_, full_ && focused_ ? SDL_TRUE : SDL_FALSE); }

    SDL_Window* w_;
    SdlRenderer* r_;
    bool full_;
    bool obeyGame_;
    bool focused_ = true;
    std::set<int> heldKeys_, heldButtons_;
};

bool gVideo = false;
bool gTtf = false;

bool ensureTtf(std::string& error) {
    if (gTtf) return true;
    if (TTF_Init() != 0) {
        error = std::string("cannot start the font renderer: ") + TTF_GetError();
        return false;
    }
    gTtf = true;
    return true;
}

}  // namespace

bool platform_init_video(std::string& error) {
    if (gVideo) return true;
    SDL_SetHint(SDL_HINT_WINDOWS_DPI_AWARENESS, "permonitorv2");
    SDL_SetHint(SDL_HINT_RENDER_SCALE_QUALITY, "0");
    SDL_SetHint(SDL_HINT_RENDER_BATCHING, "1");
    if (SDL_InitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) {
        error = std::string("cannot open the display: ") + SDL_GetError();
        return false;
    }
    gVideo = true;
    return true;
}

PlatformWindow* platform_create_window(const WindowOptions& opt, std::string& error) {
    if (!platform_init_video(error)) return nullptr;
    Uint32 flags = SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI;
    if (opt.fullscreen) flags |= SDL_WINDOW_FULLSCREEN_DESKTOP;
    int x = SDL_WINDOWPOS_CENTERED, y = SDL_WINDOWPOS_CENTERED, w0 = opt.width, h0 = opt.height;
    SDL_DisplayMode desktop;
    if (opt.fullscreen && SDL_GetDesktopDisplayMode(0, &desktop) == 0) {
        // Sized to the desktop from the start, so it covers the screen even where no
        // window manager resizes it.
        x = y = 0;
        w0 = desktop.w;
        h0 = desktop.h;
    }
    SDL_Window* w = SDL_CreateWindow(opt.title.c_str(), x, y, w0, h0, flags);
    if (!w) {
        error = std::string("cannot open a window: ") + SDL_GetError();
        return nullptr;
    }
    // In step with the display where it offers that; the pacer keeps the game's own time.
    SDL_Renderer* r = SDL_CreateRenderer(w, -1, SDL_RENDERER_PRESENTVSYNC);
    if (!r) r = SDL_CreateRenderer(w, -1, 0);
    if (!r) {
        error = std::string("cannot create a renderer: ") + SDL_GetError();
        SDL_DestroyWindow(w);
        return nullptr;
    }
    SDL_RenderSetLogicalSize(r, opt.width, opt.height);
    auto* win = new SdlWindow(w, new SdlRenderer(r, nullptr), opt.fullscreen);
    win->setCursorVisible(false);
    return win;
}

void platform_destroy_window(PlatformWindow* w) { delete w; }

Renderer* platform_create_surface_renderer(int w, int h, std::string& error) {
    SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_RGBA32);
    if (!s) {
        error = std::string("cannot create a drawing surface: ") + SDL_GetError();
        return nullptr;
    }
    SDL_Renderer* r = SDL_CreateSoftwareRenderer(s);
    if (!r) {
        error = std::string("cannot create a software renderer: ") + SDL_GetError();
        SDL_FreeSurface(s);
        return nullptr;
    }
    return new SdlRenderer(r, s);
}

void platform_destroy_renderer(Renderer* r) { delete r; }

bool platform_write_png(const std::string& path, int w, int h, const std::vector<std::uint32_t>& rgba,
                        std::string& error) {
    SDL_Surface* s = SDL_CreateRGBSurfaceWithFormatFrom(const_cast<std::uint32_t*>(rgba.data()), w, h, 32,
                                                        w * 4, SDL_PIXELFORMAT_RGBA32);
    if (!s) {
        error = SDL_GetError();
        return false;
    }
    // Screenshots are opaque, whatever alpha the drawing left behind.
    SDL_Surface* opaque = SDL_ConvertSurfaceFormat(s, SDL_PIXELFORMAT_RGB24, 0);
    SDL_FreeSurface(s);
    if (!opaque) {
        error = SDL_GetError();
        return false;
    }
    int rc = IMG_SavePNG(opaque, path.c_str());
    SDL_FreeSurface(opaque);
    if (rc != 0) {
        error = "cannot write " + path + ": " + IMG_GetError();
        return false;
    }
    return true;
}

bool platform_load_image(const std::string& path, int& w, int& h, std::vector<std::uint32_t>& rgba,
                         std::string& error) {
    SDL_Surface* raw = IMG_Load(path.c_str());
    if (!raw) {
        error = "cannot load " + path + ": " + IMG_GetError();
        return false;
    }
    SDL_Surface* s = SDL_ConvertSurfaceFormat(raw, SDL_PIXELFORMAT_RGBA32, 0);
    SDL_FreeSurface(raw);
    if (!s) {
        error = "cannot convert " + path + ": " + SDL_GetError();
        return false;
    }
    w = s->w;
    h = s->h;
    rgba.resize(static_cast<std::size_t>(w) * h);
    for (int y = 0; y < h; ++y)
        std::memcpy(rgba.data() + y * w, static_cast<char*>(s->pixels) + y * s->pitch, w * 4);
    SDL_FreeSurface(s);
    return true;
}

bool platform_load_font(const std::string& path, int size, int& lineHeight, int& ascent,
                        std::vector<RasterGlyph>& glyphs, std::string& error) {
    if (!ensureTtf(error)) return false;
    TTF_Font* f = TTF_OpenFont(path.c_str(), size);
    if (!f) {
        error = "cannot load " + path + ": " + TTF_GetError();
        return false;
    }
    TTF_SetFontHinting(f, TTF_HINTING_MONO);
    lineHeight = TTF_FontLineSkip(f);
    ascent = TTF_FontAscent(f);
    glyphs.assign(128, RasterGlyph{});
    const SDL_Color white{255, 255, 255, 255};
    for (int c = 32; c < 127; ++c) {
        RasterGlyph& g = glyphs[c];
        int minx, maxx, miny, maxy, adv;
        if (TTF_GlyphMetrics(f, static_cast<Uint16>(c), &minx, &maxx, &miny, &maxy, &adv) != 0) continue;
        g.advance = adv;
        if (c == ' ') continue;
        // Solid rendering: crisp pixels, no smoothing.
        SDL_Surface* s = TTF_RenderGlyph_Solid(f, static_cast<Uint16>(c), white);
        if (!s) continue;
        g.w = s->w;
        g.h = s->h;
        g.rgba.assign(static_cast<std::size_t>(g.w) * g.h, 0);
        SDL_LockSurface(s);
        for (int y = 0; y < g.h; ++y) {
            const Uint8* row = static_cast<const Uint8*>(s->pixels) + y * s->pitch;
            for (int x = 0; x < g.w; ++x)
                if (row[x] != 0) g.rgba[y * g.w + x] = 0xFFFFFFFFu;
        }
        SDL_UnlockSurface(s);
        SDL_FreeSurface(s);
    }
    TTF_CloseFont(f);
    return true;
}

double platform_seconds() {
    return static_cast<double>(SDL_GetPerformanceCounter()) / static_cast<double>(SDL_GetPerformanceFrequency());
}

std::string platform_executable_dir() {
    char* p = SDL_GetBasePath();
    if (!p) return {};
    std::string dir = p;
    SDL_free(p);
    return dir;
}

void platform_sleep(double seconds) {
    if (seconds > 0) SDL_Delay(static_cast<Uint32>(std::ceil(seconds * 1000)));
}

void platform_quit() {
    if (gTtf) TTF_Quit();
    gTtf = false;
    gVideo = false;
    SDL_Quit();
}

}  // namespace rt
