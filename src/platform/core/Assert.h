#pragma once
// ENGINE_ASSERT(cond, "message"): a programmer error. Debug builds stop at once; release builds
// log the failed condition with its place and go on, so a player's run is not ended by it.
#include "platform/core/Log.h"

#include <cstdlib>

#ifdef NDEBUG
#define ENGINE_ASSERT(cond, message)                                                                 \
    do {                                                                                             \
        if (!(cond)) ::engine::Log::Error("[assert] ", __FILE__, ":", __LINE__, ": ", #cond, ": ", message); \
    } while (false)
#else
#define ENGINE_ASSERT(cond, message)                                                                 \
    do {                                                                                             \
        if (!(cond)) {                                                                               \
            ::engine::Log::Error("[assert] ", __FILE__, ":", __LINE__, ": ", #cond, ": ", message);  \
            std::abort();                                                                            \
        }                                                                                            \
    } while (false)
#endif
