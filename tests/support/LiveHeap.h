#pragma once

#include <QtGlobal>

#include <malloc.h>

#if defined(__SANITIZE_ADDRESS__)
#define MP_LIVE_HEAP_ASAN 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define MP_LIVE_HEAP_ASAN 1
#endif
#endif

#ifdef MP_LIVE_HEAP_ASAN
extern "C" size_t __sanitizer_get_current_allocated_bytes();
#endif

// The bytes the program holds on the heap now, in KB: freed blocks are not
// counted (nor the sanitizer's quarantine), unlike the resident size.
inline qint64 liveHeapKb()
{
#ifdef MP_LIVE_HEAP_ASAN
    return qint64(__sanitizer_get_current_allocated_bytes() / 1024);
#else
    const struct mallinfo2 info = mallinfo2();
    return qint64((info.uordblks + info.hblkhd) / 1024);
#endif
}
