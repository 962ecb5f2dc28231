// The typed accessors shared by every document kind: one writer and one reader that a kind's field
// list drives, so that a kind's element names and order stand in one place for its save and its load.
#pragma once

#include <cmath>
#include <cstdint>
#include <limits>
#include <string>

#include <pugixml.hpp>

#include "documents/document_text.h"

namespace docfields {

// Ends a load: a missing, empty or unconvertible value, or a count beyond its bound.
struct ReadFailure {};

// Appends one child element per field, in call order.
class Writer {
public:
    explicit Writer(pugi::xml_node parent) : parent_(parent) {}
    // A text is stored cut to its field's width (0: no width).
    void text(const char* name, const std::string& value, std::size_t width = 0)
    {
        put(name, width ? doctext::cut(value, width) : value);
    }
    void textOrKeep(const char* name, const std::string& value, std::size_t width = 0) { text(name, value, width); }
    void num(const char* name, double v) { put(name, doctext::floatText(v)); }
    void num(const char* name, float v) { put(name, doctext::floatText(static_cast<double>(v))); }
    void num(const char* name, long double v) { put(name, doctext::floatText(static_cast<double>(v))); }
    void num(const char* name, std::int32_t v) { put(name, doctext::intText(v)); }
    void num(const char* name, std::int16_t v) { put(name, doctext::intText(v)); }
    void num(const char* name, std::int8_t v) { put(name, doctext::intText(v)); }
    void num(const char* name, bool v) { put(name, doctext::boolText(v)); }
    void date(const char* name, double v) { put(name, doctext::dateText(v)); }

private:
    void put(const char* name, const std::string& value)
    {
        parent_.append_child(name).text().set(value.c_str());
    }
    pugi::xml_node parent_;
};

// Reads each field from the first child of its name; the file's order of elements is free.
class Reader {
public:
    Reader(pugi::xml_node parent, const TDocumentFormat& format) : parent_(parent), format_(format) {}
    void text(const char* name, std::string& value, std::size_t width) { value = doctext::cut(raw(name), width); }
    void textOrKeep(const char* name, std::string& value, std::size_t width)
    {
        std::string t = raw(name);
        if (!t.empty())
            value = doctext::cut(t, width);
    }
    void num(const char* name, double& v) { v = real(name); }
    void num(const char* name, float& v) { v = narrow(real(name)); }
    void num(const char* name, long double& v) { v = real(name); }
    void num(const char* name, std::int32_t& v) { v = ranged<std::int32_t>(name); }
    void num(const char* name, std::int16_t& v) { v = ranged<std::int16_t>(name); }
    void num(const char* name, std::int8_t& v) { v = ranged<std::int8_t>(name); }
    void num(const char* name, bool& v)
    {
        auto b = doctext::parseBool(raw(name));
        if (!b)
            throw ReadFailure{};
        v = *b;
    }
    void date(const char* name, double& v)
    {
        auto d = doctext::parseDate(raw(name), format_);
        if (!d)
            throw ReadFailure{};
        v = *d;
    }

    double real(const char* name) const
    {
        auto v = doctext::parseFloat(raw(name), format_);
        if (!v)
            throw ReadFailure{};
        return *v;
    }
    long long integer(const char* name) const
    {
        auto v = doctext::parseInt(raw(name));
        if (!v)
            throw ReadFailure{};
        return *v;
    }
    std::string raw(const char* name) const { return parent_.child(name).text().get(); }

    static float narrow(double v)
    {
        if (std::isfinite(v) && std::fabs(v) > std::numeric_limits<float>::max())
            throw ReadFailure{};
        return static_cast<float>(v);
    }

private:
    // Numbers from files are range-checked: a value the field cannot hold refuses the file.
    template <class T>
    T ranged(const char* name) const
    {
        long long v = integer(name);
        if (v < std::numeric_limits<T>::min() || v > std::numeric_limits<T>::max())
            throw ReadFailure{};
        return static_cast<T>(v);
    }

    pugi::xml_node parent_;
    const TDocumentFormat& format_;
};

}  // namespace docfields
