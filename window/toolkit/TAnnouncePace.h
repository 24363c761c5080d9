// The pace of polite announcements of a value that changes quickly, as a
// reading does while a scroll bar is dragged: the first at once, then at
// most one every GapMs with the newest text, and the last one always, so
// that a listener hears where the drag ended without a flood in between.
#pragma once

namespace toolkit {

struct TAnnouncePace {
    static constexpr int GapMs = 500;

    // How long after `nowMs` a text given then is to be said: 0 for at once.
    // `lastSaidMs` is when the last one was said, negative for never.
    static constexpr int DelayMs(long long lastSaidMs, long long nowMs)
    {
        if (lastSaidMs < 0)
            return 0;
        const long long wait = lastSaidMs + GapMs - nowMs;
        return wait > 0 ? int(wait) : 0;
    }
};

}  // namespace toolkit
