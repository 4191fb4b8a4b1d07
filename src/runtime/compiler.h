#pragma once
// Hints that only some compilers spell the same way.
#if defined(_MSC_VER) && !defined(__clang__)
#define NA_NOINLINE __declspec(noinline)
#else
#define NA_NOINLINE [[gnu::noinline]]
#endif
