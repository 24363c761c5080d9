// What the keys do on a radio group and a scroll bar, the same for both back
// ends. Each back end only names its key events as TKey; the arithmetic of
// steps, ends and wrap-around lives here once.
#pragma once

#include <algorithm>
#include <cstddef>
#include <optional>
#include <vector>

namespace toolkit {

enum class TKey { Other, Left, Right, Up, Down, PageUp, PageDown, Home, End };

// How far an arrow key walks a radio group: Down and Right to the next
// button, Up and Left to the previous one; 0 for any other key.
constexpr int GroupStep(TKey key)
{
    switch (key) {
    case TKey::Down:
    case TKey::Right:
        return 1;
    case TKey::Up:
    case TKey::Left:
        return -1;
    default:
        return 0;
    }
}

// The index `step` places from `here` in a ring of `count` entries.
constexpr std::size_t WrappedIndex(std::size_t here, int step, std::size_t count)
{
    const auto n = static_cast<long long>(count);
    const long long to = (static_cast<long long>(here) + step) % n;
    return static_cast<std::size_t>(to < 0 ? to + n : to);
}

// The button `step` places from `here` in `group` (the buttons that can take
// the focus, `here` among them, in creation order), wrapping around; nullptr
// when `here` is alone or not in the group.
template <class Button>
Button* GroupNeighbour(const std::vector<Button*>& group, const Button* here, int step)
{
    const auto at = std::find(group.begin(), group.end(), here);
    if (group.size() < 2 || at == group.end())
        return nullptr;
    return group[WrappedIndex(std::size_t(at - group.begin()), step, group.size())];
}

// Where a key moves a scroll bar, clamped to min .. max: Left and Up toward
// min by the small change, Right and Down toward max, Page Up and Page Down
// by the large change, Home and End to the ends. Nothing for any other key.
constexpr std::optional<int> ScrollTarget(TKey key, int position, int min, int max, int smallChange,
                                          int largeChange)
{
    int target = position;
    switch (key) {
    case TKey::Left:
    case TKey::Up:
        target = position - smallChange;
        break;
    case TKey::Right:
    case TKey::Down:
        target = position + smallChange;
        break;
    case TKey::PageUp:
        target = position - largeChange;
        break;
    case TKey::PageDown:
        target = position + largeChange;
        break;
    case TKey::Home:
        target = min;
        break;
    case TKey::End:
        target = max;
        break;
    default:
        return std::nullopt;
    }
    return std::clamp(target, min, std::max(min, max));
}

}  // namespace toolkit
