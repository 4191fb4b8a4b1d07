#pragma once
// Draw scripts in two parts, as a Draw event is (Instance::drawKeep and
// drawPaint): the keep part changes what drawing changes in the game and runs
// every frame, seen or not; the paint part only paints, reading its self as
// const, and runs only while a renderer takes vertices. A drawer that runs its
// scripts in passes (the farm's draw controller: every keep in depth order, then
// every paint) takes the parts; the script itself runs both, so it can be run
// as any script (and named in dumps as any script is).
//
//   void keepPlant(obj_plant& p);          // the fruit's colour and shake
//   void paintPlant(const obj_plant& p);   // soil, body, fruit
//   NA_DRAW_SCRIPT(scr_draw_plant, obj_plant, keepPlant, paintPlant)
//   NA_PAINT_SCRIPT(scr_draw_water, obj_item_water, paintWater)   // keeps nothing
#include "runtime/runtime.h"
#include "runtime/vars.h"

namespace rt {

struct DrawParts {
    Script keep = nullptr;   // nullptr: keeps nothing
    Script paint = nullptr;  // nullptr: paints nothing
};
bool draw_script_register(Script script, DrawParts parts);

namespace detail {
DrawParts lookUpDrawParts(Script script);
// The last answer: one script (the plants') draws most world objects.
inline Script gLastDrawScript = nullptr;
inline DrawParts gLastDrawParts;
}  // namespace detail

// A script's parts. A script never registered as a draw script is all keep: it
// runs every frame, and paints nothing apart. Asked twice per world object a frame.
inline DrawParts draw_script_parts(Script script) {
    if (script && script == detail::gLastDrawScript) return detail::gLastDrawParts;
    return detail::lookUpDrawParts(script);
}
// Runs both parts with the current self, the paint only while the frame is seen.
void draw_in_parts(DrawParts parts);

namespace detail {
template <class T, void (*Keep)(T&)>
void keepSelf() {
    if (T* s = self_as<T>()) Keep(*s);
}
template <class T, void (*Paint)(const T&)>
void paintSelf() {
    if (const T* s = self_as<T>()) Paint(*s);
}
}  // namespace detail

}  // namespace rt

#define NA_DRAW_SCRIPT_PARTS_(fn, keepPart, paintPart)          \
    void fn() {                                                 \
        ::rt::draw_in_parts({keepPart, paintPart});             \
    }                                                           \
    NA_SCRIPT(fn)                                               \
    namespace {                                                 \
    [[maybe_unused]] const bool naDrawParts_##fn =              \
        ::rt::draw_script_register(&fn, {keepPart, paintPart}); \
    }
#define NA_DRAW_SCRIPT(fn, T, keep, paint)                        \
    NA_DRAW_SCRIPT_PARTS_(fn, (&::rt::detail::keepSelf<T, keep>), \
                          (&::rt::detail::paintSelf<T, paint>))
#define NA_PAINT_SCRIPT(fn, T, paint) \
    NA_DRAW_SCRIPT_PARTS_(fn, nullptr, (&::rt::detail::paintSelf<T, paint>))
