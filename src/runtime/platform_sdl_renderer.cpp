// Choosing SDL's renderer for a window, and the memory canvas SDL's software
// renderer draws into (headless runs, and windows without a GPU).
#include <SDL.h>

#include <cstdlib>
#include <cstring>
#include <filesystem>

#include "runtime/platform.h"
#include "runtime/platform_sdl_internal.h"

namespace rt {
namespace sdl {
static_assert(sizeof(Vertex) == sizeof(SDL_Vertex), "Vertex must match SDL_Vertex");

namespace {
// Whether the renderer is a GL that rasterises on the CPU (Mesa's llvmpipe and
// its kin, as on machines without a GPU). Through it every frame is filled in
// software a second time, by threads that cost more to wake than they save.
bool onSoftwareGl(SDL_Renderer* r) {
    SDL_RendererInfo info;
    if (SDL_GetRendererInfo(r, &info) != 0 || std::strncmp(info.name, "opengl", 6) != 0)
        return false;
#if defined(_WIN32) && !defined(_WIN64)
    using GetString = const unsigned char*(__stdcall*)(unsigned);
#else
    using GetString = const unsigned char* (*)(unsigned);
#endif
    auto getString = reinterpret_cast<GetString>(SDL_GL_GetProcAddress("glGetString"));
    const unsigned kGlRenderer = 0x1F01;
    const char* name = getString ? reinterpret_cast<const char*>(getString(kGlRenderer)) : nullptr;
    if (!name) return false;
    for (const char* soft : {"llvmpipe", "softpipe", "Software Rasterizer", "SWR"})
        if (std::strstr(name, soft)) return true;
    return false;
}

// A machine with no GPU device at all, where GL could only be a software one.
// Not even tried there: starting it costs 65 MB and a fifth of a second.
bool noGpuDevice() {
#if defined(__linux__)
    std::error_code ec;
    for (const auto& e : std::filesystem::directory_iterator("/dev/dri", ec)) {
        const std::string name = e.path().filename().string();
        if (name.rfind("renderD", 0) == 0 || name.rfind("card", 0) == 0) return false;
    }
    return !std::filesystem::exists("/dev/nvidiactl", ec);
#else
    return false;
#endif
}

// The plain window framebuffer a software-drawn canvas is shown in, not one
// made of a renderer of SDL's own.
void useSoftwareFramebuffer() {
    SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
}

bool isSoftware(SDL_Renderer* r) {
    SDL_RendererInfo info;
    return SDL_GetRendererInfo(r, &info) == 0 && (info.flags & SDL_RENDERER_SOFTWARE);
}

}  // namespace

SDL_Renderer* createRenderer(SDL_Window* w, bool& software) {
    software = false;
    const char* asked = std::getenv("SDL_RENDER_DRIVER");
    const bool ours = !(asked && *asked);  // a driver named there is used as it is
    if ((ours && noGpuDevice()) || (!ours && std::strcmp(asked, "software") == 0)) {
        useSoftwareFramebuffer();
        software = true;
        return nullptr;
    }
    // In step with the display where it offers that; the pacer keeps the game's own time.
    SDL_Renderer* r = SDL_CreateRenderer(w, -1, SDL_RENDERER_PRESENTVSYNC);
    if (!r) r = SDL_CreateRenderer(w, -1, 0);
    if (!r || !(isSoftware(r) || (ours && onSoftwareGl(r)))) return r;
    // The same pixels for a fifth of the CPU.
    SDL_DestroyRenderer(r);
    useSoftwareFramebuffer();
    software = true;
    return nullptr;
}

SdlRenderer* createCanvasRenderer(int w, int h, Uint32 format, std::string& error, bool ownCopies) {
    SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, format);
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
    return new SdlRenderer(r, s, ownCopies);
}

}  // namespace sdl

Renderer* platform_create_surface_renderer(int w, int h, std::string& error, SurfaceCopies copies) {
    return sdl::createCanvasRenderer(w, h, sdl::kSoftwareCanvasFormat, error,
                                     copies == SurfaceCopies::Own);
}

void platform_destroy_renderer(Renderer* r) {
    delete r;
}

}  // namespace rt
