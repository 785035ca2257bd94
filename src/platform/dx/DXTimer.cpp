// The timer: one tick per Interval at most, from the application's idle
// processing; late ticks are never made up.
#include <algorithm>
#include <limits>

#include "platform/dx/DXComponents.h"
#include "platform/vcl/Application.h"

namespace dx {

TDXTimer::TDXTimer(vcl::TApplication& app) : app_(app) { app_.RegisterTimer(this); }

TDXTimer::~TDXTimer() { app_.UnregisterTimer(this); }

// The timer counts whole milliseconds, as the system's multimedia clock
// does: a tick that wakes a little late within its millisecond does not push
// every later tick back, so the rate stays at one per Interval instead of
// drifting by the wake-up delay of each sleep.
namespace {
int64_t Millis(int64_t micros) { return micros / 1000; }
}  // namespace

void TDXTimer::SetEnabled(bool value) {
    if (value == enabled_) return;
    enabled_ = value;
    if (enabled_) lastTick_ = Millis(app_.Backend().NowMicroseconds());
}

int64_t TDXTimer::DoIdle(int64_t nowMicros) {
    if (!enabled_) return -1;
    if (ActiveOnly && !app_.Backend().IsActive()) return -1;
    const int64_t interval = std::max(Interval, 1);
    const int64_t now = Millis(nowMicros);
    if (now - lastTick_ < interval) return (lastTick_ + interval) * 1000;

    const int64_t lag =
        std::clamp<int64_t>((now - lastTick_) / interval, 1, std::numeric_limits<int32_t>::max());
    // The clock restarts from now: time lost before this tick is dropped.
    // It is set before the event so that a failing tick does not repeat at once.
    lastTick_ = now;
    if (OnTimer) OnTimer(int32_t(lag));
    return enabled_ ? (lastTick_ + interval) * 1000 : -1;
}

}  // namespace dx
