/*
 * Feeds every random call from one generator built on first use, so a seed fixes the whole
 * sequence and one extra draw shifts all that follow. Reals scale 53 random bits; integers and
 * choices go through below(). A forced seed is only stored and takes effect at the next
 * randomize().
 */
#include "runtime/random.h"

#include <chrono>
#include <cmath>

namespace rt {
namespace {

std::uint64_t splitmix64(std::uint64_t& s) {
    std::uint64_t z = (s += 0x9E3779B97F4A7C15ull);
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
    return z ^ (z >> 31);
}

// k must stay within 1..63, since 0 would shift by the full 64 bits, which is undefined.
std::uint64_t rotl(std::uint64_t x, int k) {
    return (x << k) | (x >> (64 - k));
}

// xoshiro256**: small, fast and the same on every platform.
struct Generator {
    // An all-zero state would yield zeros for good, so gen() reseeds before the first draw.
    std::uint64_t s[4] = {};
    std::uint64_t seed = 0;
    bool forced = false;
    std::uint64_t forcedSeed = 0;

    void reseed(std::uint64_t v) {
        seed = v;
        std::uint64_t sm = v;
        for (auto& w : s) w = splitmix64(sm);  // splitmix never yields four zero words
    }

    std::uint64_t next() {
        const std::uint64_t result = rotl(s[1] * 5, 7) * 9;
        const std::uint64_t t = s[1] << 17;
        s[2] ^= s[0];
        s[3] ^= s[1];
        s[1] ^= s[2];
        s[0] ^= s[3];
        s[2] ^= t;
        s[3] = rotl(s[3], 45);
        return result;
    }

    // [0, 1) with 53 random bits.
    double unit() { return static_cast<double>(next() >> 11) * 0x1.0p-53; }

    // 0..span-1, without modulo bias.
    std::uint64_t below(std::uint64_t span) {
        // For span 10 the limit is 6: dropping 0..5 leaves a multiple of 10 values, so each
        // remainder is equally likely. span must not be 0.
        const std::uint64_t limit = -span % span;  // 2^64 mod span: values below it are rejected
        for (;;) {
            const std::uint64_t r = next();
            if (r >= limit) return r % span;
        }
    }
};

Generator& gen() {
    static Generator g = [] {
        Generator x;
        x.reseed(0);
        return x;
    }();
    return g;
}

}  // namespace

void random_set_seed(std::uint64_t seed) {
    gen().reseed(seed);
}
std::uint64_t random_get_seed() {
    return gen().seed;
}

void randomize() {
    Generator& g = gen();
    if (g.forced) {
        g.reseed(g.forcedSeed);
        return;
    }
    std::uint64_t t =
        static_cast<std::uint64_t>(std::chrono::system_clock::now().time_since_epoch().count());
    t ^= static_cast<std::uint64_t>(std::chrono::steady_clock::now().time_since_epoch().count())
         << 1;
    g.reseed(splitmix64(t));  // the seed is kept, so a recording can replay this run
}

void random_force_seed(bool forced, std::uint64_t seed) {
    gen().forced = forced;
    gen().forcedSeed = seed;
}

// A zero or NaN n takes no draw; a negative n gives results in (n, 0].
double random(double n) {
    if (!(n == n) || n == 0) return 0;  // NaN or 0
    const double r = n * gen().unit();
    // Rounding can land on n itself for some n; the range is half-open.
    return r == n ? std::nextafter(n, 0.0) : r;
}

double random_range(double a, double b) {
    if (a == b) return a;
    const double r = a + (b - a) * gen().unit();
    return r == b ? std::nextafter(b, a) : r;
}

int irandom(int n) {
    return n >= 0 ? irandom_range(0, n) : irandom_range(n, 0);
}

int irandom_range(int a, int b) {
    // The bounds widen to long long so that hi - lo cannot overflow over the full int range. For
    // (5, 2), lo is 2 and span is 4, so offsets 0..3 give 2..5.
    const long long lo = a < b ? a : b;
    const long long hi = a < b ? b : a;
    const auto span = static_cast<std::uint64_t>(hi - lo) + 1;  // at most 2^32
    return static_cast<int>(lo + static_cast<long long>(gen().below(span)));
}

// An empty list gives 0 and takes no draw.
double choose(std::initializer_list<double> options) {
    if (options.size() == 0) return 0;
    return options.begin()[gen().below(options.size())];
}

int choose(std::initializer_list<int> options) {
    return choose(std::span<const int>(options.begin(), options.size()));
}

int choose(std::span<const int> options) {
    if (options.empty()) return 0;
    return options[gen().below(options.size())];
}

}  // namespace rt
