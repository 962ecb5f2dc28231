// A settings store for buffer tests: values and texts by key (the section is not kept), and the keys in
// the order they were written.
#pragma once

#include <map>
#include <string>
#include <vector>

#include "calculators/single_screen/single_screen_buffer.h"

// Keeps settings in memory for tests. Floats, integers and flags share one map of doubles while
// strings have their own, so a number written as one kind can be read as another, but not as a
// string. Reading a key that was never stored gives the caller's default, and each write adds its
// key to the written list, repeats included.
struct KeyStore : ISSSettings {
    std::map<std::string, double> v;
    std::map<std::string, std::string> texts;
    std::vector<std::string> written;

    double ReadFloat(const std::string&, const std::string& k, double d) override { return v.count(k) ? v[k] : d; }
    int ReadInteger(const std::string&, const std::string& k, int d) override
    {
        // The cast drops the fraction, so a stored 2.9 reads as 2.
        return v.count(k) ? static_cast<int>(v[k]) : d;
    }
    bool ReadBool(const std::string&, const std::string& k, bool d) override { return v.count(k) ? v[k] != 0 : d; }
    std::string ReadString(const std::string&, const std::string& k, const std::string& d) override
    {
        return texts.count(k) ? texts[k] : d;
    }
    void WriteFloat(const std::string&, const std::string& k, double x) override { Write(k, x); }
    void WriteInteger(const std::string&, const std::string& k, int x) override { Write(k, x); }
    void WriteBool(const std::string&, const std::string& k, bool x) override { Write(k, x); }
    void WriteString(const std::string&, const std::string& k, const std::string& x) override
    {
        texts[k] = x;
        written.push_back(k);
    }

private:
    // Integers and flags arrive widened to double; true is kept as 1.
    void Write(const std::string& k, double x)
    {
        v[k] = x;
        written.push_back(k);
    }
};
