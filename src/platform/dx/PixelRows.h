// Row kernels of the drawing code, written on four pixels at a time with
// the compiler's vector extension, so that they run at the same speed
// whatever the auto-vectoriser decides, and compiled optimised even in an
// unoptimised build (GCC), so that a mirrored row costs what a plain one
// does at every optimisation level: the colour-keyed copy, its mirrored
// form and the doubling of a row.
#pragma once

#include <cstddef>
#include <cstdint>

#if defined(__GNUC__) && !defined(__clang__)
#define VIRNALO_ROW_KERNEL [[gnu::optimize("O2")]] inline
#else
#define VIRNALO_ROW_KERNEL inline
#endif

namespace dx::rows {

// Four pixels; loads and stores of it need no alignment.
typedef uint32_t Pixels4 __attribute__((vector_size(16), aligned(4), may_alias));

[[gnu::always_inline]] inline Pixels4 Load(const uint32_t* p) {
    return *reinterpret_cast<const Pixels4*>(p);
}
[[gnu::always_inline]] inline void Store(uint32_t* p, Pixels4 v) {
    *reinterpret_cast<Pixels4*>(p) = v;
}
[[gnu::always_inline]] inline Pixels4 Reversed(Pixels4 v) {
    return __builtin_shufflevector(v, v, 3, 2, 1, 0);
}

// to[i] = from[i] for i in [0, n), leaving out pixels equal to `key`.
VIRNALO_ROW_KERNEL void CopyKeyed(uint32_t* __restrict to, const uint32_t* __restrict from, int n,
                                  uint32_t key) {
    const Pixels4 k = {key, key, key, key};
    int i = 0;
    for (; i + 4 <= n; i += 4) {
        const Pixels4 p = Load(from + i);
        const Pixels4 keep = p == k;  // all ones where the key shows
        Store(to + i, (Load(to + i) & keep) | (p & ~keep));
    }
    for (; i < n; ++i)
        if (from[i] != key) to[i] = from[i];
}

// to[i] = last[-i] for i in [0, n): the row mirrored.
VIRNALO_ROW_KERNEL void CopyMirrored(uint32_t* __restrict to, const uint32_t* __restrict last,
                                     int n) {
    int i = 0;
    for (; i + 4 <= n; i += 4) Store(to + i, Reversed(Load(last - i - 3)));
    for (; i < n; ++i) to[i] = last[-i];
}

// to[i] = last[-i] for i in [0, n), leaving out pixels equal to `key`.
VIRNALO_ROW_KERNEL void CopyMirroredKeyed(uint32_t* __restrict to, const uint32_t* __restrict last,
                                          int n, uint32_t key) {
    const Pixels4 k = {key, key, key, key};
    int i = 0;
    for (; i + 4 <= n; i += 4) {
        const Pixels4 p = Reversed(Load(last - i - 3));
        const Pixels4 keep = p == k;
        Store(to + i, (Load(to + i) & keep) | (p & ~keep));
    }
    for (; i < n; ++i)
        if (last[-i] != key) to[i] = last[-i];
}

// to[2i] = to[2i + 1] = from[i] for i in [0, n): the row at twice the width.
VIRNALO_ROW_KERNEL void Doubled(uint32_t* __restrict to, const uint32_t* __restrict from, int n) {
    int i = 0;
    for (; i + 4 <= n; i += 4) {
        const Pixels4 p = Load(from + i);
        Store(to + 2 * i, __builtin_shufflevector(p, p, 0, 0, 1, 1));
        Store(to + 2 * i + 4, __builtin_shufflevector(p, p, 2, 2, 3, 3));
    }
    for (; i < n; ++i) to[2 * i] = to[2 * i + 1] = from[i];
}

// Doubled() into two rows at once; neither may overlap `from`.
VIRNALO_ROW_KERNEL void DoubledTwice(uint32_t* __restrict upper, uint32_t* __restrict lower,
                                     const uint32_t* __restrict from, int n) {
    int i = 0;
    for (; i + 4 <= n; i += 4) {
        const Pixels4 p = Load(from + i);
        const Pixels4 a = __builtin_shufflevector(p, p, 0, 0, 1, 1);
        const Pixels4 b = __builtin_shufflevector(p, p, 2, 2, 3, 3);
        Store(upper + 2 * i, a);
        Store(upper + 2 * i + 4, b);
        Store(lower + 2 * i, a);
        Store(lower + 2 * i + 4, b);
    }
    for (; i < n; ++i) upper[2 * i] = upper[2 * i + 1] = lower[2 * i] = lower[2 * i + 1] = from[i];
}

}  // namespace dx::rows
