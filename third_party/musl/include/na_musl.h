/* The functions of this folder as the game calls them (C and C++). */
#ifndef NA_MUSL_H
#define NA_MUSL_H

#ifdef __cplusplus
extern "C" {
#endif

void na_musl_sincos(double x, double *sin, double *cos);
double na_musl_atan2(double y, double x);
double na_musl_hypot(double x, double y);

#ifdef __cplusplus
}
#endif

#endif
