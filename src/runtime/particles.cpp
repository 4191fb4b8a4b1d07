// Particle systems and types: flat per-system arrays of plain particles,
// aged once per step and drawn as textured quads of the shape's sprite.
#include "runtime/particles.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <memory>

#include "runtime/assets.h"
#include "runtime/draw.h"
#include "runtime/random.h"

namespace rt {
namespace {

constexpr double kPi = 3.14159265358979323846;
constexpr float kDegToRad = static_cast<float>(kPi / 180.0);
constexpr float kTwoPi = static_cast<float>(2.0 * kPi);
// One full wobble every 16 steps.
constexpr float kWiggleRate = kTwoPi / 16.0f;
// Relies on pt_shape_snow being the last enumerator; a shape added after it would fall outside the
// shape table and be refused by part_type_shape.
constexpr int kShapeCount = pt_shape_snow + 1;
// Small enough for a 32-bit int, so a rounded life cannot overflow and the age has room to count
// up to it.
constexpr int kLifeCap = 1000000000;

// min and max bound the random value a particle gets at birth, incr is added to that value on each
// aging update, and wiggle is the height of a sine added when the value is read, not stored.
struct Range {
    double min = 0, max = 0, incr = 0, wiggle = 0;
};

// Particles hold a handle to their type and look it up again on update and draw, so changes to
// colour, alpha, scale, incr or wiggle reach living particles, while min, max and life count only
// at birth.
struct ParticleType {
    int shape = pt_shape_pixel;
    Range size{1, 1, 0, 0};
    double xscale = 1, yscale = 1;
    int colourStages = 1;
    Color colour[3] = {c_white, c_white, c_white};
    int alphaStages = 1;
    double alpha[3] = {1, 1, 1};
    Range speed, direction, orientation;
    bool relative = false;
    bool additive = false;
    double lifeMin = 100, lifeMax = 100;

    // Decides whether a birth draws a random phase. Particles born while this is false keep phase
    // 0, so if a wiggle is set later, those born together wobble in step.
    bool anyWiggle() const {
        return size.wiggle != 0 || speed.wiggle != 0 || direction.wiggle != 0 ||
               orientation.wiggle != 0;
    }
    // Velocity never changes after birth, so the cached one stays right.
    bool steadyMotion() const {
        return speed.incr == 0 && speed.wiggle == 0 && direction.incr == 0 && direction.wiggle == 0;
    }
    // Likewise for the drawn angle.
    bool steadyAngle() const {
        // A relative angle includes the direction, so it can be cached only while the motion is
        // steady too. A changing speed alone also fails this test, which costs extra turn() calls
        // but gives the same angle.
        return orientation.incr == 0 && orientation.wiggle == 0 && (!relative || steadyMotion());
    }
};

// vx, vy, cosA and sinA are derived from the other fields and the type. Code that changes speed,
// direction, orientation, phase or age must follow with aim() and turn() unless the type is
// steady.
struct Particle {
    float x, y;
    float vx, vy;                               // the move of the next update
    float size, speed, direction, orientation;  // without wiggle
    float phase;                                // wiggle phase, radians
    float cosA, sinA;                           // of the drawn angle, kept current by the update
    int age, life;
    int type;    // type handle
    bool fresh;  // born since the last update, which must not age it
};

// parts stays in birth order, which the draw relies on, so removals must keep the order of the
// rest.
struct System {
    double depth = 0;
    std::vector<Particle> parts;
};

// Handles count up and are never reused within a game, so a stale handle finds nothing.
template <class T>
struct Pool {
    int base = 0;  // handle of slots[0]
    std::vector<std::unique_ptr<T>> slots;
    int live = 0;

    // Null for a negative handle, one not yet given out, or one whose slot remove() has emptied.
    // After two adds and remove(0), get(0) is null and get(1) still finds its object.
    T* get(int h) const {
        long i = static_cast<long>(h) - base;
        if (i < 0 || i >= static_cast<long>(slots.size())) return nullptr;
        return slots[static_cast<std::size_t>(i)].get();
    }
    // The slot list only grows until reset(), which is what keeps old handles from being given out
    // again. Objects sit behind unique_ptr, so their addresses hold when the list reallocates.
    int add() {
        slots.push_back(std::make_unique<T>());
        live += 1;
        return base + static_cast<int>(slots.size()) - 1;
    }
    // A second removal of the same handle returns false and leaves live alone, so the count drops
    // once per object.
    bool remove(int h) {
        if (!get(h)) return false;
        slots[static_cast<std::size_t>(h - base)].reset();
        live -= 1;
        return true;
    }
    // A new game numbers its handles from the start, as a fresh process does.
    void reset() {
        base = 0;
        slots.clear();
        live = 0;
    }
};

struct ShapeTex {
    int page = -1;
    float u0 = 0, v0 = 0, u1 = 0, v1 = 0;
    float l = 0, t = 0, r = 0, b = 0;  // quad edges in pixels around the particle
    bool round = false;                // looks the same at any angle
};

// The one shared state behind the functions here. liveSystems must list exactly the handles whose
// system exists, because the loops over it use the looked-up pointer without a null check.
struct Engine {
    Pool<System> systems;
    Pool<ParticleType> types;
    std::vector<int> liveSystems;  // creation order
    std::array<ShapeTex, kShapeCount> shapes{};
    int shapesForSpriteCount = -1;  // the sprite table the shape cache was built from
};

Engine& E() {
    static Engine e;
    return e;
}

bool finite(double v) {
    return std::isfinite(v);
}
bool finite(double a, double b) {
    return std::isfinite(a) && std::isfinite(b);
}

ParticleType* typeOf(int type) {
    return E().types.get(type);
}

// Equal bounds draw no random number, so a fixed setting does not advance the random sequence.
float pick(double a, double b) {
    return static_cast<float>(a == b ? a : random_range(a, b));
}

// Clamping comes before rounding so the result fits an int and is at least one step: 0.2 gives 1,
// 2.5 gives 3, and 5e12 gives the cap.
int lifeSteps(double v) {
    return static_cast<int>(std::lround(std::clamp(v, 1.0, static_cast<double>(kLifeCap))));
}

// Worked out from the age each time, so it does not build up in the stored value. With amount 2,
// phase 0 and offset 0, age 4 is a quarter turn and gives 2, and age 12 gives -2. Callers pass
// different offsets so that size, speed, direction and angle do not peak together.
float wiggle(double amount, const Particle& p, float offset) {
    if (amount == 0) return 0;
    return static_cast<float>(amount) *
           std::sin(p.phase + offset + static_cast<float>(p.age) * kWiggleRate);
}

float currentDirection(const Particle& p, const ParticleType& t) {
    return p.direction + wiggle(t.direction.wiggle, p, 2);
}

float currentSpeed(const Particle& p, const ParticleType& t) {
    // Held at 0 so that a wiggle larger than the speed stops the particle for a moment and does
    // not throw it backwards.
    return std::max(0.0f, p.speed + wiggle(t.speed.wiggle, p, 1));
}

float currentSize(const Particle& p, const ParticleType& t) {
    return std::max(0.0f, p.size + wiggle(t.size.wiggle, p, 0));
}

// In relative mode the direction's own wiggle turns the sprite as well. An orientation of 10 on a
// particle heading 90 draws at 100 degrees.
float currentAngle(const Particle& p, const ParticleType& t) {
    float a = p.orientation + wiggle(t.orientation.wiggle, p, 3);
    return t.relative ? a + currentDirection(p, t) : a;
}

// 0 at birth, 1 on the last frame the particle is drawn.
double lifeFraction(const Particle& p) {
    // A life of 1 would divide by zero below. With life 5 the ages 0 to 4 give 0, 0.25, 0.5, 0.75
    // and 1.
    if (p.life <= 1) return 0;
    return std::clamp(static_cast<double>(p.age) / (p.life - 1), 0.0, 1.0);
}

// Mixes the three 8-bit channels separately, so none carries into its neighbour. f must lie in
// 0..1. A channel going from 0 to 255 at f 0.5 gives 127.5, plus the half, so 128.
Color mixColour(Color a, Color b, double f) {
    auto ch = [&](int shift) {
        int ca = (a >> shift) & 255, cb = (b >> shift) & 255;
        // Never negative, so truncating after adding a half rounds.
        return static_cast<int>(ca + (cb - ca) * f + 0.5) << shift;
    };
    return ch(0) | ch(8) | ch(16);
}

Color colourAt(const ParticleType& t, double f) {
    if (t.colourStages == 1) return t.colour[0];
    if (t.colourStages == 2) return mixColour(t.colour[0], t.colour[1], f);
    // Each half of the life covers one pair of colours. At f 0.75 the second pair is mixed at 0.5,
    // and at f 0.5 exactly the middle colour shows unmixed.
    return f < 0.5 ? mixColour(t.colour[0], t.colour[1], f * 2)
                   : mixColour(t.colour[1], t.colour[2], f * 2 - 1);
}

double alphaAt(const ParticleType& t, double f) {
    double a;
    if (t.alphaStages == 1) {
        a = t.alpha[0];
    } else {
        if (t.alphaStages == 2)
            a = t.alpha[0] + (t.alpha[1] - t.alpha[0]) * f;
        else if (f < 0.5)
            a = t.alpha[0] + (t.alpha[1] - t.alpha[0]) * f * 2;
        else
            a = t.alpha[1] + (t.alpha[2] - t.alpha[1]) * (f * 2 - 1);
    }
    // The setters accept any finite alpha, so the limit is applied after mixing. Going from 2 to 0
    // therefore stays fully opaque for the first half of the life and fades over the second.
    return std::clamp(a, 0.0, 1.0);
}

// Reads the age through the wiggles, so in an update it must run after the age and the stored
// speed and direction have changed. Speed 2 at 90 degrees gives a move of about (0, -2).
void aim(Particle& p, const ParticleType& t) {
    float s = currentSpeed(p, t);
    float d = currentDirection(p, t) * kDegToRad;
    p.vx = s * std::cos(d);
    p.vy = -s * std::sin(d);  // 90 degrees is up, and screen y grows downwards
}

void turn(Particle& p, const ParticleType& t) {
    float a = currentAngle(p, t) * kDegToRad;
    p.cosA = std::cos(a);
    p.sinA = std::sin(a);
}

// After a type's motion or orientation settings change, its particles' caches follow.
void retouch(int type) {
    // The update skips aim() and turn() for steady types, so without this pass living particles
    // would keep the velocity and angle of the old settings, for example frozen in mid-wobble once
    // a wiggle is set to 0. It visits the particles of all live systems, so the cost grows with
    // their number.
    const ParticleType* t = E().types.get(type);
    if (!t) return;
    for (int h : E().liveSystems)
        for (Particle& p : E().systems.get(h)->parts)
            if (p.type == type) {
                aim(p, *t);
                turn(p, *t);
            }
}

// Several shapes share a sprite. Those mapped to the same name differ at most in whether they are
// drawn turned, which resolveShapes() decides by shape.
const char* shapeSprite(int shape) {
    switch (shape) {
        case pt_shape_pixel:
            return "spr_pt_pixel";
        case pt_shape_disk:
        case pt_shape_circle:
        case pt_shape_ring:
        case pt_shape_snow:
            return "spr_pt_disk";
        case pt_shape_square:
        case pt_shape_line:
            return "spr_pt_square";
        case pt_shape_star:
        case pt_shape_flare:
        case pt_shape_spark:
            return "spr_pt_spark";
        case pt_shape_explosion:
        case pt_shape_smoke:
            return "spr_pt_smoke";
        case pt_shape_sphere:
        case pt_shape_cloud:
            return "spr_pt_cloud";
        default:
            return "spr_pt_pixel";
    }
}

// Built again when the sprite table changes (assets loaded after the first draw).
void resolveShapes() {
    Engine& e = E();
    if (e.shapesForSpriteCount == sprite_count()) return;
    e.shapesForSpriteCount = sprite_count();
    // Turns page pixels into texture coordinates, taking a page as 2048 pixels on each side: a
    // frame at px 512 starts at u 0.25.
    const float inv = 1.0f / 2048.0f;
    for (int s = 0; s < kShapeCount; ++s) {
        ShapeTex& tex = e.shapes[s];
        const Sprite* spr = sprite_get(sprite_find(shapeSprite(s)));
        tex.round = s == pt_shape_disk || s == pt_shape_circle || s == pt_shape_ring ||
                    s == pt_shape_snow || s == pt_shape_sphere || s == pt_shape_cloud;
        if (spr && !spr->frames.empty()) {
            // Only the first frame is used, so an animated sprite would show as a still.
            const SpriteFrame& f = spr->frames[0];
            tex.page = f.page;
            tex.u0 = f.px * inv;
            tex.v0 = f.py * inv;
            tex.u1 = (f.px + spr->width) * inv;
            tex.v1 = (f.py + spr->height) * inv;
            // Shapes are centred on the particle whatever the sprite's origin.
            tex.r = spr->width * 0.5f;
            // Half the size on either side of the centre: a sprite 64 pixels wide runs from -32 to
            // 32 before the particle's size and the type's scale are applied.
            tex.b = spr->height * 0.5f;
            tex.l = -tex.r;
            tex.t = -tex.b;
        } else {
            // Without the sprite, a one-pixel square of the white texel.
            float u, v;
            atlas_white_texel(tex.page, u, v);
            // All four corners get the same texture point, so the quad is one flat colour whatever
            // its size.
            tex.u0 = tex.u1 = u;
            tex.v0 = tex.v1 = v;
            tex.l = tex.t = -0.5f;
            tex.r = tex.b = 0.5f;
        }
    }
}

void drawParticle(const Particle& p, const ParticleType& t) {
    float size = currentSize(p, t);
    const double f = lifeFraction(p);
    double alpha = alphaAt(t, f);
    // Written as negated comparisons so that a NaN is skipped too. The position is checked because
    // adding up moves can overflow a float even when the inputs were finite.
    if (!(size > 0) || !(alpha > 0) || !finite(p.x, p.y)) return;
    const ShapeTex& tex = E().shapes[t.shape];
    // A negative scale swaps the quad's edges and so mirrors the sprite.
    float sx = size * static_cast<float>(t.xscale), sy = size * static_cast<float>(t.yscale);
    float l = tex.l * sx, r = tex.r * sx, top = tex.t * sy, b = tex.b * sy;
    // A round shape is drawn unturned: a renderer copies an upright quad
    // straight, where a turned one is rasterised pixel by pixel.
    const float c = tex.round ? 1.0f : p.cosA, s = tex.round ? 0.0f : p.sinA;
    // Counter-clockwise on screen, as sprites turn.
    auto px = [&](float lx, float ly) { return p.x + lx * c + ly * s; };
    // At 90 degrees c is 0 and s is 1, so a corner 10 pixels to the right lands 10 pixels above
    // the particle, where y is smaller.
    auto py = [&](float lx, float ly) { return p.y - lx * s + ly * c; };
    // Corners run top left, top right, bottom right, bottom left. The texture coordinates below
    // must keep the same order or the sprite is twisted.
    const float xy[8] = {px(l, top), py(l, top), px(r, top), py(r, top),
                         px(r, b),   py(r, b),   px(l, b),   py(l, b)};
    const float uv[8] = {tex.u0, tex.v0, tex.u1, tex.v0, tex.u1, tex.v1, tex.u0, tex.v1};
    draw_quad(tex.page, xy, uv, colourAt(t, f), alpha);
}

// remove_if keeps the survivors in their order, so the draw order of other types does not change.
void purgeType(int type) {
    for (int h : E().liveSystems) {
        System* s = E().systems.get(h);
        auto& v = s->parts;
        v.erase(std::remove_if(v.begin(), v.end(),
                               [type](const Particle& p) { return p.type == type; }),
                v.end());
    }
}

}  // namespace

// ---- Systems ----------------------------------------------------------------

int part_system_create() {
    Engine& e = E();
    int h = e.systems.add();
    // Room for the first 256 particles up front, so a small burst causes no reallocation.
    e.systems.get(h)->parts.reserve(256);
    e.liveSystems.push_back(h);
    return h;
}

void part_system_destroy(int sys) {
    Engine& e = E();
    // Returning here for a dead handle also guarantees that the search below finds its entry;
    // erasing the end iterator would be undefined.
    if (!e.systems.remove(sys)) return;
    e.liveSystems.erase(std::find(e.liveSystems.begin(), e.liveSystems.end(), sys));
}

bool part_system_exists(int sys) {
    return E().systems.get(sys) != nullptr;
}

void part_system_depth(int sys, double depth) {
    System* s = E().systems.get(sys);
    if (s && finite(depth)) s->depth = depth;
}

// A dead handle reads as 0, the same as a live system at the default depth; part_system_exists()
// tells them apart.
double part_system_get_depth(int sys) {
    System* s = E().systems.get(sys);
    return s ? s->depth : 0;
}

// ---- Types ------------------------------------------------------------------

int part_type_create() {
    // A new type can be emitted at once: a white, opaque pixel of size 1 that stands still for 100
    // steps.
    return E().types.add();
}

void part_type_destroy(int type) {
    if (!E().types.get(type)) return;
    // Particles cannot outlive the settings they are drawn by.
    purgeType(type);
    E().types.remove(type);
}

bool part_type_exists(int type) {
    return typeOf(type) != nullptr;
}

void part_type_shape(int type, int shape) {
    ParticleType* t = typeOf(type);
    // The range check matters because drawParticle() indexes the shape table with this value
    // unchecked.
    if (t && shape >= 0 && shape < kShapeCount) t->shape = shape;
}

namespace {
// Takes all four values or none, so one NaN or infinity leaves the old range whole. A null range
// stands for an unknown type, which lets callers skip their own check.
void setRange(Range* r, double min, double max, double incr, double wiggle) {
    if (!r || !finite(min, max) || !finite(incr, wiggle)) return;
    *r = {min, max, incr, wiggle};
}
}  // namespace

// No retouch() is needed, since size is not cached: living particles keep their stored size and
// follow the new incr and wiggle.
void part_type_size(int type, double min, double max, double incr, double wiggle) {
    ParticleType* t = typeOf(type);
    setRange(t ? &t->size : nullptr, min, max, incr, wiggle);
}

void part_type_scale(int type, double xs, double ys) {
    ParticleType* t = typeOf(type);
    if (!t || !finite(xs, ys)) return;
    t->xscale = xs;
    t->yscale = ys;
}

void part_type_color1(int type, int c) {
    ParticleType* t = typeOf(type);
    if (!t) return;
    t->colourStages = 1;
    // Keeps the low 24 bits, the three channels that mixColour() works on. Entries beyond
    // colourStages keep old values but are not read.
    t->colour[0] = c & 0xFFFFFF;
}

void part_type_color2(int type, int c1, int c2) {
    ParticleType* t = typeOf(type);
    if (!t) return;
    t->colourStages = 2;
    t->colour[0] = c1 & 0xFFFFFF;
    t->colour[1] = c2 & 0xFFFFFF;
}

void part_type_color3(int type, int c1, int c2, int c3) {
    ParticleType* t = typeOf(type);
    if (!t) return;
    t->colourStages = 3;
    t->colour[0] = c1 & 0xFFFFFF;
    t->colour[1] = c2 & 0xFFFFFF;
    t->colour[2] = c3 & 0xFFFFFF;
}

void part_type_alpha1(int type, double a) {
    ParticleType* t = typeOf(type);
    if (!t || !finite(a)) return;
    t->alphaStages = 1;
    t->alpha[0] = a;
}

void part_type_alpha2(int type, double a1, double a2) {
    ParticleType* t = typeOf(type);
    if (!t || !finite(a1, a2)) return;
    t->alphaStages = 2;
    t->alpha[0] = a1;
    t->alpha[1] = a2;
}

void part_type_alpha3(int type, double a1, double a2, double a3) {
    ParticleType* t = typeOf(type);
    if (!t || !finite(a1, a2) || !finite(a3)) return;
    t->alphaStages = 3;
    t->alpha[0] = a1;
    t->alpha[1] = a2;
    t->alpha[2] = a3;
}

// The new min and max apply to later births only; living particles keep their stored speed and
// take up the new incr and wiggle. If the values are refused, the retouch just recomputes the same
// caches.
void part_type_speed(int type, double min, double max, double incr, double wiggle) {
    ParticleType* t = typeOf(type);
    setRange(t ? &t->speed : nullptr, min, max, incr, wiggle);
    retouch(type);
}

void part_type_direction(int type, double min, double max, double incr, double wiggle) {
    ParticleType* t = typeOf(type);
    setRange(t ? &t->direction : nullptr, min, max, incr, wiggle);
    retouch(type);
}

void part_type_orientation(int type, double min, double max, double incr, double wiggle,
                           bool relative) {
    ParticleType* t = typeOf(type);
    // Checked here and not left to setRange() so that relative changes only together with an
    // accepted range.
    if (!t || !finite(min, max) || !finite(incr, wiggle)) return;
    t->orientation = {min, max, incr, wiggle};
    t->relative = relative;
    retouch(type);
}

// Read at draw time, so living particles move to the other blending pass on the next draw.
void part_type_blend(int type, bool additive) {
    ParticleType* t = typeOf(type);
    if (t) t->additive = additive;
}

void part_type_life(int type, double min, double max) {
    ParticleType* t = typeOf(type);
    if (!t || !finite(min, max)) return;
    // Fractions are kept here and rounded by lifeSteps() at emission; particles already born keep
    // the life they drew.
    t->lifeMin = min;
    t->lifeMax = max;
}

// ---- Particles --------------------------------------------------------------

void part_particles_create(int sys, double x, double y, int type, int count) {
    System* s = E().systems.get(sys);
    const ParticleType* t = typeOf(type);
    if (!s || !t || count <= 0 || !finite(x, y)) return;
    // With 199990 particles held, a request for 50 adds 10; with the system full, room is 0 and
    // the loop does not run.
    const int room = kMaxParticlesPerSystem - static_cast<int>(s->parts.size());
    count = std::min(count, room);
    const int lifeLo = lifeSteps(t->lifeMin), lifeHi = lifeSteps(t->lifeMax);
    const bool wiggles = t->anyWiggle();
    for (int i = 0; i < count; ++i) {
        Particle p{};
        p.x = static_cast<float>(x);
        p.y = static_cast<float>(y);
        // The random draws come in a fixed order: life, size, speed, direction, orientation,
        // phase. Reordering them would give different particles from the same random sequence.
        p.life = lifeLo == lifeHi ? lifeLo : irandom_range(lifeLo, lifeHi);
        p.size = pick(t->size.min, t->size.max);
        p.speed = pick(t->speed.min, t->speed.max);
        p.direction = pick(t->direction.min, t->direction.max);
        p.orientation = pick(t->orientation.min, t->orientation.max);
        p.phase = wiggles ? static_cast<float>(random(kTwoPi)) : 0.0f;
        p.type = type;
        p.fresh = true;
        // Must follow the fields above, phase included, since both caches are computed from them.
        // They are needed even on the first draw, which happens without an aging update.
        aim(p, *t);
        turn(p, *t);
        s->parts.push_back(p);
    }
}

void part_particles_clear(int sys) {
    if (System* s = E().systems.get(sys)) s->parts.clear();  // keeps the capacity
}

int part_particles_count(int sys) {
    System* s = E().systems.get(sys);
    return s ? static_cast<int>(s->parts.size()) : 0;
}

void particles_update_all() {
    Engine& e = E();
    for (int h : e.liveSystems) {
        std::vector<Particle>& v = e.systems.get(h)->parts;
        const std::size_t n = v.size();
        // w is where the next survivor goes and r the one being read. If the second of five
        // particles dies, the later three each move down one place and the list shrinks to four.
        std::size_t w = 0;
        int lastType = -1;
        const ParticleType* t = nullptr;
        bool steady = true, steadyAngle = true;
        // In-place compaction keeps birth order, which is draw order.
        for (std::size_t r = 0; r < n; ++r) {
            // Move first, then change it in place: reading a particle just written field by
            // field stalls on store forwarding.
            if (w != r) v[w] = v[r];
            Particle& p = v[w];
            // A new particle passes its first update untouched, so it is first drawn at its birth
            // position with age 0.
            if (p.fresh) {
                p.fresh = false;
            } else {
                // Leaving without advancing w lets the next survivor overwrite this slot, which is
                // how a dead particle is removed.
                if (++p.age >= p.life) continue;
                // Particles of one type tend to come in runs, so the lookup and the steady tests
                // are repeated only when the type changes. Handles start at 0, so -1 forces the
                // first lookup.
                if (p.type != lastType) {
                    lastType = p.type;
                    t = e.types.get(p.type);
                    steady = t && t->steadyMotion();
                    steadyAngle = t && t->steadyAngle();
                }
                if (!t) continue;
                // Moves by the velocity cached before this update; the changes below take effect
                // in the next move.
                p.x += p.vx;
                p.y += p.vy;
                // A particle shrunk to 0 is no longer drawn but still counts towards the system's
                // limit until its life ends.
                if (t->size.incr != 0)
                    p.size = std::max(0.0f, p.size + static_cast<float>(t->size.incr));
                // fmod keeps the angle small, so long-lived particles do not lose float precision.
                // It keeps the sign: 350 plus 20 gives 10, and -350 minus 20 gives -10.
                if (t->orientation.incr != 0)
                    p.orientation =
                        std::fmod(p.orientation + static_cast<float>(t->orientation.incr), 360.0f);
                if (!steady) {
                    p.speed = std::max(0.0f, p.speed + static_cast<float>(t->speed.incr));
                    if (t->direction.incr != 0)
                        p.direction =
                            std::fmod(p.direction + static_cast<float>(t->direction.incr), 360.0f);
                    aim(p, *t);
                }
                // Runs after the direction has changed, because a relative angle depends on it.
                if (!steadyAngle) turn(p, *t);
            }
            ++w;
        }
        // Cuts off the leftover copies past the last survivor and keeps the capacity for later
        // bursts.
        v.resize(w);
    }
}

void particles_draw_system(int sys) {
    Engine& e = E();
    System* s = e.systems.get(sys);
    // Drawing particles changes nothing but pixels, so without a renderer they are not visited.
    if (!s || s->parts.empty() || atlas_page_count() == 0 || !draw_takes_geometry()) return;
    resolveShapes();
    // The caller's blend mode is put back after the passes, so what is drawn next is not affected.
    const int saved = gpu_get_blendmode();
    // Normal particles first, additive ones over them: one blend switch per system.
    bool anyAdditive = false;
    for (int pass = 0; pass < 2; ++pass) {
        if (pass == 1 && !anyAdditive) break;
        gpu_set_blendmode(pass == 0 ? bm_normal : bm_add);
        int lastType = -1;
        const ParticleType* t = nullptr;
        for (const Particle& p : s->parts) {
            if (p.type != lastType) {
                lastType = p.type;
                t = e.types.get(p.type);
            }
            if (!t) continue;
            // The first pass draws the normal particles and notes whether it skipped additive
            // ones; the second does the reverse and runs only if it did. Within a pass birth order
            // holds, but an old additive particle still lands over a newer normal one.
            if (t->additive != (pass == 1)) {
                anyAdditive = anyAdditive || t->additive;
                continue;
            }
            drawParticle(p, *t);
        }
    }
    gpu_set_blendmode(saved);
}

int particles_system_count() {
    return static_cast<int>(E().liveSystems.size());
}

// Positions shift when a system is destroyed: with handles 0, 1 and 2 live, destroying 1 makes
// position 1 give 2. Out of range gives -1, which is not a valid handle.
int particles_system_at(int i) {
    const std::vector<int>& live = E().liveSystems;
    return i >= 0 && i < static_cast<int>(live.size()) ? live[i] : -1;
}

// The shape cache is kept, since it depends on the sprite table and not on the game. Numbering
// restarts, so a handle saved from before may match a new object and must be dropped.
void particles_reset_all() {
    Engine& e = E();
    e.systems.reset();
    e.types.reset();
    e.liveSystems.clear();
}

int particles_live_handles() {
    return E().systems.live + E().types.live;
}

// Uses the same helpers as drawParticle(), so the values agree with the draw. It also lists
// particles the draw skips, such as those of size 0, and its birth order does not show the split
// into normal and additive passes.
std::vector<ParticleInfo> part_debug_particles(int sys) {
    std::vector<ParticleInfo> out;
    System* s = E().systems.get(sys);
    if (!s) return out;
    out.reserve(s->parts.size());
    for (const Particle& p : s->parts) {
        const ParticleType* t = typeOf(p.type);
        if (!t) continue;
        ParticleInfo i;
        i.x = p.x;
        i.y = p.y;
        i.size = currentSize(p, *t);
        i.xscale = i.size * t->xscale;
        i.yscale = i.size * t->yscale;
        i.speed = currentSpeed(p, *t);
        i.direction = currentDirection(p, *t);
        i.angle = currentAngle(p, *t);
        i.colour = colourAt(*t, lifeFraction(p));
        i.alpha = alphaAt(*t, lifeFraction(p));
        i.age = p.age;
        i.life = p.life;
        i.type = p.type;
        i.additive = t->additive;
        out.push_back(i);
    }
    return out;
}

}  // namespace rt
