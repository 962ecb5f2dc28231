// The five start switches of a document calculator: how a new window starts ("Last entered calculation" or
// "Defaults") and, under Defaults, where the defaults come from (local, global, the publisher's). One record,
// one reader and one writer for every calculator's settings section.
#pragma once

#include <string>

struct TStartSwitches {
    bool LastCalc = true;  // "Last entered calculation"
    bool Defaults = false;
    bool Local = false;
    bool Global = false;
    bool Publishers = true;

    bool operator==(const TStartSwitches&) const = default;
};

// The settings keys the switches are stored under. The fixed-income calculators keep their own names, which
// stored settings files hold.
struct TStartSwitchKeys {
    const char* LastCalc = "DefaultLastenteredcalculation";
    const char* Defaults = "DefaultDefaults";
    const char* Local = "DefaultLocal";
    const char* Global = "DefaultGlobal";
    const char* Publishers = "DefaultPublishers";
};

// The keys without the "Default" prefix, as the amortization and MACRS sections hold them.
inline constexpr TStartSwitchKeys kUnprefixedStartSwitchKeys{"Lastenteredcalculation", "Defaults", "Local", "Global",
                                                             "Publishers"};

// Each pair of choices holds exactly one: a settings file that says otherwise (edited by hand, damaged) starts
// from the default choice of that group.
inline TStartSwitches ConsistentStartSwitches(TStartSwitches s)
{
    const TStartSwitches def;
    if (s.LastCalc == s.Defaults) {
        s.LastCalc = def.LastCalc;
        s.Defaults = def.Defaults;
    }
    if (int(s.Local) + int(s.Global) + int(s.Publishers) != 1) {
        s.Local = def.Local;
        s.Global = def.Global;
        s.Publishers = def.Publishers;
    }
    return s;
}

// The records of the advisers and the net worth calculator name the switches after their settings keys
// (DefaultLastenteredcalculation, DefaultDefaults, DefaultLocal, DefaultGlobal, DefaultPublishers), as their
// documents store them: the switches such a record holds, and the switches put into it.
template <class Rec>
TStartSwitches StartSwitchesOf(const Rec& r)
{
    return {r.DefaultLastenteredcalculation, r.DefaultDefaults, r.DefaultLocal, r.DefaultGlobal, r.DefaultPublishers};
}
template <class Rec>
void SetStartSwitches(Rec& r, const TStartSwitches& s)
{
    r.DefaultLastenteredcalculation = s.LastCalc;
    r.DefaultDefaults = s.Defaults;
    r.DefaultLocal = s.Local;
    r.DefaultGlobal = s.Global;
    r.DefaultPublishers = s.Publishers;
}

// Store: anything with ReadBool/WriteBool(section, key, value) - the program's store or a buffer's settings
// interface. A missing key keeps the value held.
template <class Store>
void WriteStartSwitches(Store& store, const std::string& section, const TStartSwitches& s,
                        const TStartSwitchKeys& keys = {})
{
    store.WriteBool(section, keys.LastCalc, s.LastCalc);
    store.WriteBool(section, keys.Defaults, s.Defaults);
    store.WriteBool(section, keys.Local, s.Local);
    store.WriteBool(section, keys.Global, s.Global);
    store.WriteBool(section, keys.Publishers, s.Publishers);
}

template <class Store>
void ReadStartSwitches(Store& store, const std::string& section, TStartSwitches& s, const TStartSwitchKeys& keys = {})
{
    TStartSwitches read;
    read.LastCalc = store.ReadBool(section, keys.LastCalc, s.LastCalc);
    read.Defaults = store.ReadBool(section, keys.Defaults, s.Defaults);
    read.Local = store.ReadBool(section, keys.Local, s.Local);
    read.Global = store.ReadBool(section, keys.Global, s.Global);
    read.Publishers = store.ReadBool(section, keys.Publishers, s.Publishers);
    s = ConsistentStartSwitches(read);
}
