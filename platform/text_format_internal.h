// Small text helpers the number and date text of text_format share; not part of its interface.
#pragma once

#include <algorithm>
#include <array>
#include <cctype>
#include <cstddef>
#include <string>
#include <string_view>

namespace platform::text::detail {

inline std::string_view trimmed(std::string_view t)
{
    while (!t.empty() && std::isspace(static_cast<unsigned char>(t.front())))
        t.remove_prefix(1);
    while (!t.empty() && std::isspace(static_cast<unsigned char>(t.back())))
        t.remove_suffix(1);
    return t;
}

inline std::string lower(std::string_view t)
{
    std::string s(t);
    for (char& c : s)
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return s;
}

// The last few things a thread made from a text (a number mask parsed, a date pattern split), made again only
// for a text not among them: a grid formats thousands of values with one or two. What get() returns stays
// valid until N other texts have been made since.
template <class Entry, std::size_t N = 4>
class RecentlyMade {
public:
    template <class Make>
    const Entry& get(std::string_view key, Make make)
    {
        for (std::size_t i = 0; i < used_; ++i)
            if (keys_[i] == key)
                return entries_[i];
        const std::size_t slot = next_;
        next_ = (next_ + 1) % N;
        used_ = std::max(used_, slot + 1);
        keys_[slot] = key;
        entries_[slot] = make(key);
        return entries_[slot];
    }

private:
    std::array<std::string, N> keys_;
    std::array<Entry, N> entries_;
    std::size_t next_ = 0, used_ = 0;
};

}  // namespace platform::text::detail
