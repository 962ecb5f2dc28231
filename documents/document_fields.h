// The typed accessors shared by every document kind: one writer and one reader that a kind's field
// list drives, so that a kind's element names and order stand in one place for its save and its load.
#pragma once

#include <cmath>
#include <cstdint>
#include <limits>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include <pugixml.hpp>

#include "core/common_classes.h"
#include "platform/text_format.h"

namespace docfields {

// Ends a load: a missing, empty or unconvertible value, or a count beyond its bound.
struct ReadFailure {};

// The element whose value ended the last document read on this thread, for a message that names it; empty
// when the read named none. Each read of a file starts by clearing it.
const std::string& RefusedElement();
void ClearRefusal();
// Notes the element and ends the load.
[[noreturn]] void Refuse(const char* element);

// The form every document is written in, whatever the user's settings: the United States one.
const platform::text::FormatSettings& fixedForm();

// The text without the blanks and control characters around it.
std::string_view trim(std::string_view text);
// A whole number in decimal digits with an optional sign; nothing for anything else.
std::optional<long long> parseInt(std::string_view text);

// The general text of a real in the fixed form; NaN and infinities keep their own tokens.
std::string realText(double value);
// MM/dd/yyyy of the date part; a day number outside the calendar is written as day 0.
std::string dateText(TDateTime date);
// The fixed form first, then the user's settings; the writer's "NAN", "INF" and "-INF" read back.
std::optional<double> parseReal(std::string_view text, const platform::text::FormatSettings& user);
// The fixed month-first form first, then the user's date order and separator.
std::optional<TDateTime> parseDate(std::string_view text, const platform::text::FormatSettings& user);

// Appends one child element per field, in call order.
class Writer {
public:
    explicit Writer(pugi::xml_node parent) : parent_(parent) {}
    // A text is stored cut to its field's width (0: no width).
    void text(const char* name, const std::string& value, std::size_t width = 0)
    {
        put(name, width ? ShortString(value, width) : value);
    }
    void textOrKeep(const char* name, const std::string& value, std::size_t width = 0) { text(name, value, width); }
    // A text the reader requires to be there: no text at all is written as one blank, which the document
    // keeps as a character reference (blanks alone as plain text would read back as nothing).
    void requiredText(const char* name, const std::string& value, std::size_t width = 0)
    {
        const std::string t = width ? ShortString(value, width) : value;
        put(name, t.empty() ? std::string(" ") : t);
    }
    void num(const char* name, double v) { put(name, realText(v)); }
    void num(const char* name, float v) { put(name, realText(static_cast<double>(v))); }
    void num(const char* name, long double v) { put(name, realText(static_cast<double>(v))); }
    void num(const char* name, std::int32_t v) { put(name, std::to_string(v)); }
    void num(const char* name, std::int16_t v) { put(name, std::to_string(v)); }
    void num(const char* name, std::int8_t v) { put(name, std::to_string(v)); }
    void num(const char* name, bool v) { put(name, v ? "True" : "False"); }
    void date(const char* name, double v) { put(name, dateText(v)); }
    // A list's index, written as a whole number.
    void choice(const char* name, std::int32_t v, const std::vector<std::string>&) { num(name, v); }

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
    Reader(pugi::xml_node parent, const platform::text::FormatSettings& format) : parent_(parent), format_(format) {}
    void text(const char* name, std::string& value, std::size_t width) { value = ShortString(raw(name), width); }
    void textOrKeep(const char* name, std::string& value, std::size_t width)
    {
        std::string t = raw(name);
        if (!t.empty())
            value = ShortString(t, width);
    }
    void num(const char* name, double& v) { v = real(name); }
    void num(const char* name, float& v)
    {
        const double d = real(name);
        if (std::isfinite(d) && std::fabs(d) > std::numeric_limits<float>::max())
            Refuse(name);
        v = static_cast<float>(d);
    }
    void num(const char* name, long double& v) { v = real(name); }
    void num(const char* name, std::int32_t& v) { v = ranged<std::int32_t>(name); }
    void num(const char* name, std::int16_t& v) { v = ranged<std::int16_t>(name); }
    void num(const char* name, std::int8_t& v) { v = ranged<std::int8_t>(name); }
    void num(const char* name, bool& v)
    {
        const std::string text = raw(name);
        const std::string_view t = trim(text);
        if (t != "True" && t != "False")
            Refuse(name);
        v = t == "True";
    }
    void date(const char* name, double& v)
    {
        auto d = parseDate(raw(name), format_);
        if (!d)
            Refuse(name);
        v = *d;
    }
    // A list's index: one outside the list refuses the file, as the list could not show it.
    void choice(const char* name, std::int32_t& v, const std::vector<std::string>& names)
    {
        const std::int32_t index = ranged<std::int32_t>(name);
        if (index < 0 || static_cast<std::size_t>(index) >= names.size())
            Refuse(name);
        v = index;
    }

    double real(const char* name) const
    {
        auto v = parseReal(raw(name), format_);
        if (!v)
            Refuse(name);
        return *v;
    }
    long long integer(const char* name) const
    {
        auto v = parseInt(raw(name));
        if (!v)
            Refuse(name);
        return *v;
    }
    std::string raw(const char* name) const { return parent_.child(name).text().get(); }

private:
    // Numbers from files are range-checked: a value the field cannot hold refuses the file.
    template <class T>
    T ranged(const char* name) const
    {
        long long v = integer(name);
        if (v < std::numeric_limits<T>::min() || v > std::numeric_limits<T>::max())
            Refuse(name);
        return static_cast<T>(v);
    }

    pugi::xml_node parent_;
    const platform::text::FormatSettings& format_;
};

// Reads `fields` (a kind's field list) from `parent` into a copy of `target`, which takes the copy only
// when every field was read; raises ReadFailure as the reader does.
template <class R, class Fields>
void readInto(pugi::xml_node parent, const platform::text::FormatSettings& format, R& target, Fields fields)
{
    R read = target;
    Reader r(parent, format);
    fields(r, read);
    target = std::move(read);
}

}  // namespace docfields
