#pragma once
// The count-up the coin counters share: one line of text counts an amount up from 0 in a given
// number of equal whole steps (a tick each, `rate` seconds of scaled time apart), then lands on
// the exact amount, so 250 in three steps shows 83, 166, 249 and then 250.
#include "platform/assets/Assets.h"
#include "platform/audio/AudioSource.h"
#include "platform/core/Object.h"
#include "platform/core/Routine.h"
#include "platform/ui/Widgets.h"

namespace game {

struct CoinCountLine {
    engine::Ref<engine::AudioSource> source;  // ticks on it, and it is stopped when the line ends
    engine::Ref<engine::AudioClip> tick;
    engine::Ref<engine::Text> text;
};

// TEMPMONEY is the counter's own field, kept up to date with what the line shows; it must outlive
// the routine (the counter that owns both does).
engine::Routine CountUpLine(CoinCountLine line, int amount, int steps, float rate, int& tempMoney);

}  // namespace game
