// A number read from the settings, as the field it goes to takes it. The store answers only finite numbers, but
// a text edited by hand can hold any of them: 1e308 does not fit a 32-bit float (the cast is undefined), 70 is no
// index of an eleven-item list, -99,999 no rate a field takes. Every reader of a stored number goes through here,
// so that a reading its field cannot hold falls back as a key never stored does: the field keeps its value.
#pragma once

#include <cmath>
#include <limits>
#include <string>
#include <type_traits>

// The bounds of a field of type T: its type's (a long double field's are a double's, which is what the store
// reads), narrowed to [lo, hi] where the field takes less.
template <class T>
struct TStoredBounds {
    using Limits = std::numeric_limits<std::conditional_t<std::is_same_v<T, long double>, double, T>>;
    double lo = static_cast<double>(Limits::lowest());
    double hi = static_cast<double>(Limits::max());
};

// Whether a field of type T takes the reading: finite and within its bounds.
template <class T>
bool StoredNumberFits(double read, TStoredBounds<T> bounds = {})
{
    return std::isfinite(read) && read >= bounds.lo && read <= bounds.hi;
}

// The reading where the field takes it, else the field's current value.
template <class T>
T StoredNumber(double read, T current, TStoredBounds<T> bounds = {})
{
    return StoredNumberFits<T>(read, bounds) ? static_cast<T>(read) : current;
}

// An index into a list of `count` items, else the current one.
template <class T>
T StoredIndex(double read, T current, int count)
{
    return StoredNumber<T>(read, current, {0, static_cast<double>(count - 1)});
}

// The key's number into the field where the field takes it; a key missing, or holding what the field cannot
// take, leaves the field as it is. Store: the program's store or a buffer's settings interface.
template <class Store, class T>
void ReadStoredNumber(Store& store, const std::string& section, const std::string& key, T& field,
                      TStoredBounds<T> bounds = {})
{
    if constexpr (std::is_floating_point_v<T>)
        field = StoredNumber<T>(store.ReadFloat(section, key, static_cast<double>(field)), field, bounds);
    else
        field = StoredNumber<T>(store.ReadInteger(section, key, static_cast<int>(field)), field, bounds);
}

// A stored count once more: it stays at the largest an int holds (a file edited to hold it counts no further).
inline int CountedOnceMore(int count) { return count < std::numeric_limits<int>::max() ? count + 1 : count; }
