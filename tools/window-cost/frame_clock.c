// Preloaded into the game (tools/window-cost/run): times every frame shown
// and the process's CPU over them, from outside the game, so that any build
// can be measured the same way. Hooks the two calls that show a frame, which
// the game makes from its main thread: the work of a frame is that thread's
// CPU time from one to the next, whatever else the machine runs.
#define _GNU_SOURCE
#include <dlfcn.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <time.h>

static double clockOf(clockid_t id) {
    struct timespec t;
    clock_gettime(id, &t);
    return (double)t.tv_sec + (double)t.tv_nsec * 1e-9;
}

// Frames shown before the count starts (start-up, the first room), and the
// frames in each reported stretch; 0: one report at the end.
static long gSkip = -1, gEvery = 0;
static long gFrames = 0;
static double gLast = 0, gLastCpu = 0, gFromWall = 0, gFromCpu = 0;
static double* gGaps = NULL;
static double* gWork = NULL;  // the main thread's CPU time per frame
static double gLastThreadCpu = 0;
static long gCount = 0, gCap = 0;
static FILE* gOut = NULL;

static int byValue(const void* a, const void* b) {
    double x = *(const double*)a, y = *(const double*)b;
    return x < y ? -1 : x > y;
}

static void report(const char* what) {
    if (gCount == 0) return;
    // Up to the last frame shown: the shutdown after it is no part of the count.
    const double wall = gLast - gFromWall;
    const double cpu = gLastCpu - gFromCpu;
    qsort(gGaps, (size_t)gCount, sizeof(double), byValue);
    qsort(gWork, (size_t)gCount, sizeof(double), byValue);
    long over = 0;
    for (long i = 0; i < gCount; ++i) over += gGaps[i] > 0.018;
    const long p99 = (long)(0.99 * (double)(gCount - 1) + 0.5);
    fprintf(gOut,
            "frame-clock %s frames %ld from %ld seconds %.2f fps %.2f cores %.4f "
            "gap_ms p50 %.2f p99 %.2f max %.2f over_18ms %ld work_ms p50 %.2f p99 %.2f max %.2f\n",
            what, gCount, gFrames - gCount, wall, (double)gCount / wall, cpu / wall,
            gGaps[gCount / 2] * 1e3, gGaps[p99] * 1e3, gGaps[gCount - 1] * 1e3, over,
            gWork[gCount / 2] * 1e3, gWork[p99] * 1e3, gWork[gCount - 1] * 1e3);
    fflush(gOut);
}

static void restart(double now, double cpu) {
    gCount = 0;
    gFromWall = now;
    gFromCpu = cpu;
}

static void shown(void) {
    const double now = clockOf(CLOCK_MONOTONIC), cpu = clockOf(CLOCK_PROCESS_CPUTIME_ID);
    const double threadCpu = clockOf(CLOCK_THREAD_CPUTIME_ID);
    if (gSkip < 0) {
        const char* s = getenv("FRAME_CLOCK_SKIP");
        const char* e = getenv("FRAME_CLOCK_EVERY");
        const char* o = getenv("FRAME_CLOCK_OUT");
        gSkip = s ? atol(s) : 60;
        gEvery = e ? atol(e) : 0;
        gOut = o && *o ? fopen(o, "a") : NULL;
        if (!gOut) gOut = stderr;
    }
    ++gFrames;
    if (gFrames <= gSkip + 1) {  // the first counted gap starts at the last skipped frame
        gLast = now;
        gLastCpu = cpu;
        gLastThreadCpu = threadCpu;
        restart(now, cpu);
        return;
    }
    if (gCount == gCap) {
        gCap = gCap ? 2 * gCap : 4096;
        gGaps = realloc(gGaps, (size_t)gCap * sizeof(double));
        gWork = realloc(gWork, (size_t)gCap * sizeof(double));
        if (!gGaps || !gWork) abort();
    }
    gWork[gCount] = threadCpu - gLastThreadCpu;
    gLastThreadCpu = threadCpu;
    gGaps[gCount++] = now - gLast;
    gLast = now;
    gLastCpu = cpu;
    if (gEvery > 0 && gCount == gEvery) {
        report("stretch");
        restart(now, cpu);
    }
}

int SDL_UpdateWindowSurface(void* window) {
    static int (*real)(void*) = NULL;
    if (!real) real = (int (*)(void*))dlsym(RTLD_NEXT, "SDL_UpdateWindowSurface");
    const int r = real(window);
    shown();
    return r;
}

void SDL_RenderPresent(void* renderer) {
    static void (*real)(void*) = NULL;
    if (!real) real = (void (*)(void*))dlsym(RTLD_NEXT, "SDL_RenderPresent");
    real(renderer);
    shown();
}

__attribute__((destructor)) static void atEnd(void) {
    if (gOut) report(gEvery > 0 ? "rest" : "all");
}
