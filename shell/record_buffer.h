// A document calculator's buffer made from field lists: the record a window shows, its options, and where
// each is kept. One field list per record serves every place the record goes:
//  - the document: the kind's Fields(io, r) on the record frame (documents/document_read_write.h);
//  - the last calculation: the same kind of list under the buffer's settings section, through the settings
//    writer and reader below, which take the document writer's calls (num, text, date);
//  - the options: a list of the option keys, the five start switches among them as one call (switches).
// A buffer on it writes only its own: Calculate, its local and global defaults and its texts.
#pragma once

#include <cmath>
#include <concepts>
#include <cstdint>
#include <cstdio>
#include <limits>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "documents/document_frame.h"
#include "documents/document_read_write.h"
#include "platform/codec.h"
#include "platform/coded_exception.h"
#include "platform/text_format.h"
#include "shell/app_info_xml.h"
#include "shell/document_buffer.h"
#include "shell/start_switches.h"
#include "shell/stored_number.h"

// How a settings section keeps its dates: the suite's "MM/DD/YYYY", or "YYYY-MM-DD" (the fixed-income
// calculators', whose reader takes the suite's form too).
enum class TSettingsDates { MonthDayYear, Iso };

namespace settings_dates {
inline std::string IsoText(double day)
{
    const platform::text::CivilDate d = platform::text::decodeDate(day);
    char text[16];
    std::snprintf(text, sizeof text, "%04d-%02d-%02d", d.year, d.month, d.day);
    return text;
}
inline std::optional<TDateTime> IsoValue(const std::string& text)
{
    int y = 0, m = 0, d = 0;
    char tail = 0;
    if (std::sscanf(text.c_str(), "%4d-%2d-%2d%c", &y, &m, &d, &tail) != 3)
        return std::nullopt;
    return platform::text::encodeDate(y, m, d);
}
}  // namespace settings_dates

// Writes each field under its key in one settings section: reals as reals, whole numbers and choices as
// integers, texts and dates as texts (a day that is none has no ISO text, and its key is left as it is).
class TSettingsWriter {
public:
    TSettingsWriter(ISSSettings& store, std::string section, TSettingsDates dates = TSettingsDates::MonthDayYear)
        : store_(store), section_(std::move(section)), dates_(dates)
    {
    }

    void text(const char* key, const std::string& v, std::size_t = 0) { store_.WriteString(section_, key, v); }
    void textOrKeep(const char* key, const std::string& v, std::size_t width = 0) { text(key, v, width); }
    void num(const char* key, double v) { store_.WriteFloat(section_, key, v); }
    void num(const char* key, float v) { store_.WriteFloat(section_, key, static_cast<double>(v)); }
    void num(const char* key, long double v) { store_.WriteFloat(section_, key, static_cast<double>(v)); }
    void num(const char* key, std::int32_t v) { store_.WriteInteger(section_, key, v); }
    void num(const char* key, std::int16_t v) { store_.WriteInteger(section_, key, v); }
    void num(const char* key, std::int8_t v) { store_.WriteInteger(section_, key, v); }
    void num(const char* key, bool v) { store_.WriteBool(section_, key, v); }
    void date(const char* key, double v)
    {
        if (dates_ == TSettingsDates::MonthDayYear)
            store_.WriteString(section_, key, SettingsDateText(std::floor(v)));
        else if (std::isfinite(v))
            store_.WriteString(section_, key, settings_dates::IsoText(v));
    }
    void choice(const char* key, std::int32_t v, const std::vector<std::string>&) { num(key, v); }
    void switches(const TStartSwitches& s, const TStartSwitchKeys& keys = {}) { WriteStartSwitches(store_, section_, s, keys); }
    // The switches of a record that names them after their keys (StartSwitchesOf).
    template <class R>
    void namedSwitches(const R& r)
    {
        switches(StartSwitchesOf(r));
    }

private:
    ISSSettings& store_;
    std::string section_;
    TSettingsDates dates_;
};

// Thrown by a refusing settings reader for a stored value its field cannot take.
struct TStoredValueRefused {
    std::string key;
};

// Reads each field from its key in one settings section; a missing key keeps the field. A stored value
// the field cannot take (not finite, beyond the field's type, a choice outside its list, a text that is no
// date) ends the read where refusing (the last calculation, read into a copy), and keeps the field where
// not (the options, each taken only when the calculator can use it).
class TSettingsReader {
public:
    TSettingsReader(ISSSettings& store, std::string section, bool refusing,
                    TSettingsDates dates = TSettingsDates::MonthDayYear)
        : store_(store), section_(std::move(section)), refusing_(refusing), dates_(dates)
    {
    }

    // A text is cut to its field's width in characters (0: no width).
    void text(const char* key, std::string& v, std::size_t width = 0)
    {
        const std::string read = store_.ReadString(section_, key, v);
        v = width ? platform::text::utf8Left(read, width) : read;
    }
    void textOrKeep(const char* key, std::string& v, std::size_t width = 0)
    {
        std::string read = v;
        text(key, read, width);
        if (!read.empty())
            v = std::move(read);
    }
    void num(const char* key, double& v) { real(key, v); }
    void num(const char* key, long double& v) { real(key, v); }
    void num(const char* key, float& v) { real(key, v); }
    void num(const char* key, std::int32_t& v) { v = store_.ReadInteger(section_, key, v); }
    void num(const char* key, std::int16_t& v) { whole(key, v); }
    void num(const char* key, std::int8_t& v) { whole(key, v); }
    void num(const char* key, bool& v) { v = store_.ReadBool(section_, key, v); }
    void date(const char* key, double& v)
    {
        if (dates_ == TSettingsDates::Iso) {
            const std::string t = store_.ReadString(section_, key, "");
            if (const auto day = settings_dates::IsoValue(t))
                v = *day;
            else if (const auto older = SettingsDateValue(t))
                v = *older;
            else if (!t.empty())
                refuse(key);
            return;
        }
        if (const auto day = SettingsDateValue(store_.ReadString(section_, key, SettingsDateText(std::floor(v)))))
            v = *day;
        else
            refuse(key);
    }
    void choice(const char* key, std::int32_t& v, const std::vector<std::string>& names)
    {
        take(key, v, store_.ReadInteger(section_, key, v), {0, static_cast<double>(names.size()) - 1});
    }
    void switches(TStartSwitches& s, const TStartSwitchKeys& keys = {}) { ReadStartSwitches(store_, section_, s, keys); }
    template <class R>
    void namedSwitches(R& r)
    {
        TStartSwitches s = StartSwitchesOf(r);
        switches(s);
        SetStartSwitches(r, s);
    }

private:
    template <class T>
    void real(const char* key, T& v)
    {
        take(key, v, store_.ReadFloat(section_, key, static_cast<double>(v)));
    }
    template <class T>
    void whole(const char* key, T& v)
    {
        take(key, v, store_.ReadInteger(section_, key, v));
    }
    template <class T>
    void take(const char* key, T& v, double read, TStoredBounds<T> bounds = {})
    {
        if (StoredNumberFits<T>(read, bounds))
            v = static_cast<T>(read);
        else
            refuse(key);
    }
    void refuse(const char* key) const
    {
        if (refusing_)
            throw TStoredValueRefused{key};
    }

    ISSSettings& store_;
    std::string section_;
    bool refusing_;
    TSettingsDates dates_;
};

// The document frame a buffer keeps its inputs on: SaveToFile writes the inputs the buffer holds, and LoadFromFile
// reads a file into a copy of them, which the buffer takes only when the whole file was read. Derived gives
//   DocumentValues() const                                        the inputs it holds, as Values;
//   either  using Kind = <document kind>;   (kRootTag, kInfo and Fields(io, r), documents/document_read_write.h)
//   or      void WriteDocument(const std::string&, const Values&) const and
//           bool ReadDocument(const std::string&, Values&)   for documents of another frame or an older form
//                                                            (either may be static);
//   void SetTransferRec(const Values&);      takes what was read;
// and where it has them:
//   void CheckValues(const Values&) const;   raises for inputs the calculator cannot take (a stored or read
//                                            document's; the inputs stay as they were)
//   [[noreturn]] static void RaiseUnreadable();   what a stored value it cannot take raises (a range error
//                                                 when not given).
template <class Derived, class Values>
class TRecordDocument {
public:
    // The writer's error passes through.
    void SaveToFile(const std::string& fileName) const
    {
        if constexpr (requires { typename Derived::Kind; }) {
            TDocumentReadWrite rw;
            docframe::SaveRecordKind<typename Derived::Kind>(rw, fileName, self().DocumentValues());
        } else {
            self().WriteDocument(fileName, self().DocumentValues());
        }
    }
    // False for a file of another kind, or one whose inputs the calculator cannot take (where CheckValues
    // raises, its raise); the inputs change only when the whole file was taken.
    bool LoadFromFile(const std::string& fileName)
    {
        Values v = self().DocumentValues();
        bool read = false;
        if constexpr (requires { typename Derived::Kind; }) {
            TDocumentReadWrite rw;
            read = docframe::LoadRecordKind<typename Derived::Kind>(rw, fileName, v);
        } else {
            read = self().ReadDocument(fileName, v);
        }
        if (!read)
            return false;
        take(v);
        return true;
    }

protected:
    // Checked first, then taken through the buffer's own SetTransferRec.
    void take(const Values& v)
    {
        if constexpr (requires(const Derived& d) { d.CheckValues(v); })
            self().CheckValues(v);
        self().SetTransferRec(v);
    }
    [[noreturn]] static void raiseUnreadable()
    {
        if constexpr (requires { Derived::RaiseUnreadable(); }) {
            Derived::RaiseUnreadable();
            throw TStoredValueRefused{};  // not reached: RaiseUnreadable raises
        } else {
            RaiseRangeError();
        }
    }

private:
    const Derived& self() const { return static_cast<const Derived&>(*this); }
    Derived& self() { return static_cast<Derived&>(*this); }
};

// The record buffer: the records, their settings and their documents (TRecordDocument, whose Values are the
// inputs the buffer holds). Derived (the calculator's buffer) gives:
//   static const char* const kSection;                           the settings section (its row's: RowSection)
//   template <class IO, class O> void OptionFields(IO&, O&) const;     the options' keys, switches(o.Switches)
//                                                                       among them (may be static)
//   its documents as TRecordDocument asks (Kind, or WriteDocument and ReadDocument), with CheckValues and
//   RaiseUnreadable where it has them;
//   void ApplyLocalDefaults();           the Options page's defaults over the publisher's inputs;
// and where it has them:
//   template <class IO, class R> void LastCalcFields(IO&, R&) const;   the last calculation's keys, where they
//                                        are not its document's (Kind::Fields)
//   void SetTransferRec(const Values&);  where Rec holds more than Values (a narrative), the inputs alone;
//   void ApplyGlobalDefaults();          the suite's defaults ("CommonProperties"), where it takes any;
//   void StartFrom(const Derived&);      what a window opened beside the one that calculated last takes of it
//                                        (its inputs: SetTransferRec(other.DocumentValues())); nothing when
//                                        not given.
// Values are the inputs stored and read; Rec is the record the buffer holds (Values, or Values and what the
// calculation adds). The records start value-initialised; a buffer whose publisher's values are others
// gives its own InitTransferRec / InitOptionsRec.
template <class Derived, class Values, class OptionValues, class Record = Values>
class TRecordBuffer : public TBufferSettings, public TRecordDocument<Derived, Values> {
public:
    const Record& TransferRec() const { return rec_; }
    // The record and options the window fills and shows.
    Record& Rec() { return rec_; }
    OptionValues& Options() { return options_; }
    void SetTransferRec(const Values& v) { static_cast<Values&>(rec_) = v; }
    const Values& DocumentValues() const { return rec_; }
    const OptionValues& OptionsRec() const { return options_; }
    void SetOptionsRec(const OptionValues& o) { options_ = o; }
    TStartSwitches Switches() const { return options_.Switches; }
    void SetSwitches(const TStartSwitches& s) { options_.Switches = s; }
    void InitTransferRec() { rec_ = Record{}; }
    void InitOptionsRec() { options_ = OptionValues{}; }
    void SetTitle(std::string title) { title_ = std::move(title); }
    const std::string& Title() const { return title_; }

    void SaveOptions() const
    {
        TSettingsWriter w(settings(), Derived::kSection);
        self().OptionFields(w, options_);
    }
    void LoadOptions()
    {
        OptionValues o = options_;
        TSettingsReader r(settings(), Derived::kSection, false);
        self().OptionFields(r, o);
        options_ = o;
    }
    void ApplyGlobalDefaults() {}
    void StartFrom(const Derived&) {}

    void SaveLastCalc() const
    {
        TSettingsWriter w(settings(), Derived::kSection);
        lastCalcFields(w, static_cast<const Values&>(rec_));
    }
    // Raises (RaiseUnreadable) for a stored value the calculator cannot take; the inputs then stay as they were.
    void LoadLastCalc()
    {
        Values v = rec_;
        try {
            TSettingsReader r(settings(), Derived::kSection, true);
            lastCalcFields(r, v);
        } catch (const TStoredValueRefused&) {
            this->raiseUnreadable();
        }
        this->take(v);
    }

    // settings: where the last calculation and the options are kept (null: the program's store).
    TRecordBuffer() = default;
    explicit TRecordBuffer(ISSSettings* settings) : TBufferSettings(settings) {}

protected:
    Record rec_{};
    OptionValues options_{};
    std::string title_;

private:
    const Derived& self() const { return static_cast<const Derived&>(*this); }
    Derived& self() { return static_cast<Derived&>(*this); }
    // The last calculation's keys are the document's where the buffer names none of its own.
    template <class IO, class V>
    void lastCalcFields(IO& io, V& v) const
    {
        if constexpr (requires { self().LastCalcFields(io, v); })
            self().LastCalcFields(io, v);
        else
            Derived::Kind::Fields(io, v);
    }
};
