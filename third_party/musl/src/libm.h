/* The few pieces of musl's internal src/internal/libm.h that the files in this
 * folder use, and the names they are built under: the game links them beside
 * the platform's C library, so every exported name carries the na_musl_ prefix
 * and nothing here replaces or clashes with the platform's own functions. */
#ifndef NA_MUSL_LIBM_H
#define NA_MUSL_LIBM_H

#include <float.h>
#include <math.h>
#include <stdint.h>

#define sincos na_musl_sincos
#define atan na_musl_atan
#define atan2 na_musl_atan2
#define hypot na_musl_hypot
#define __sin na_musl_k_sin
#define __cos na_musl_k_cos
#define __rem_pio2 na_musl_rem_pio2
#define __rem_pio2_large na_musl_rem_pio2_large

#include "na_musl.h"

double atan(double);
int __rem_pio2_large(double *, double *, int, int, int);
int __rem_pio2(double, double *);
double __sin(double, double, int);
double __cos(double, double);

#ifdef __GNUC__
#define predict_true(x) __builtin_expect(!!(x), 1)
#define predict_false(x) __builtin_expect(x, 0)
#else
#define predict_true(x) (x)
#define predict_false(x) (x)
#endif

static inline void fp_force_evalf(float x) { volatile float y; y = x; }
static inline void fp_force_eval(double x) { volatile double y; y = x; }
static inline void fp_force_evall(long double x) { volatile long double y; y = x; }
#define FORCE_EVAL(x) do {                        \
	if (sizeof(x) == sizeof(float)) {         \
		fp_force_evalf(x);                \
	} else if (sizeof(x) == sizeof(double)) { \
		fp_force_eval(x);                 \
	} else {                                  \
		fp_force_evall(x);                \
	}                                         \
} while(0)

#define asuint64(f) ((union{double _f; uint64_t _i;}){f})._i
#define asdouble(i) ((union{uint64_t _i; double _f;}){i})._f

#define EXTRACT_WORDS(hi,lo,d)                    \
do {                                              \
  uint64_t __u = asuint64(d);                     \
  (hi) = __u >> 32;                               \
  (lo) = (uint32_t)__u;                           \
} while (0)
#define GET_HIGH_WORD(hi,d)                       \
do {                                              \
  (hi) = asuint64(d) >> 32;                       \
} while (0)
#define GET_LOW_WORD(lo,d)                        \
do {                                              \
  (lo) = (uint32_t)asuint64(d);                   \
} while (0)
#define INSERT_WORDS(d,hi,lo)                     \
do {                                              \
  (d) = asdouble(((uint64_t)(hi)<<32) | (uint32_t)(lo)); \
} while (0)
#define SET_HIGH_WORD(d,hi)                       \
  INSERT_WORDS(d, hi, (uint32_t)asuint64(d))
#define SET_LOW_WORD(d,lo)                        \
  INSERT_WORDS(d, asuint64(d)>>32, lo)

#endif
