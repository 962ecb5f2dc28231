// The buffer side of a document calculator window: what the window base (shell/document_calculator.h)
// asks of a calculator's buffer, under one set of names, and the settings store every such buffer keeps its
// last calculation and options in.
#pragma once

#include <concepts>
#include <string>

#include "shell/app_info_settings.h"
#include "shell/start_switches.h"

// The store a buffer's last calculation and options go to: the one it was given (a test's map), else the
// program's.
class TBufferSettings {
public:
    TBufferSettings() = default;
    explicit TBufferSettings(ISSSettings* settings) : settings_(settings) {}

protected:
    ISSSettings& settings() const
    {
        static TAppInfoSettings program;
        return settings_ ? *settings_ : program;
    }

private:
    ISSSettings* settings_ = nullptr;
};

// A document calculator's buffer:
//  - options: LoadOptions / SaveOptions under its settings section, and the five start switches they hold
//    (Switches, SetSwitches);
//  - the last calculation: LoadLastCalc (a stored value it cannot take raises, the record as it was) and
//    SaveLastCalc;
//  - documents: SaveToFile (the writer's error passes through, or it answers false) and LoadFromFile (false or a raise, the record
//    as it was, for a file it does not take);
//  - the start values: InitTransferRec and InitOptionsRec (the publisher's), ApplyLocalDefaults and
//    ApplyGlobalDefaults (the Options page's and the suite's defaults), and where a new window takes
//    something of another window's last calculation, StartFrom(other buffer);
//  - SetTitle: the window's caption, which its texts and printouts carry.
template <class B>
concept DocumentBuffer = std::default_initializable<B> &&
                         requires(B& b, const B& held, const std::string& path, const TStartSwitches& s) {
                             b.LoadOptions();
                             held.SaveOptions();
                             { held.Switches() } -> std::same_as<TStartSwitches>;
                             b.SetSwitches(s);
                             b.LoadLastCalc();
                             held.SaveLastCalc();
                             held.SaveToFile(path);
                             { b.LoadFromFile(path) } -> std::convertible_to<bool>;
                             b.InitTransferRec();
                             b.InitOptionsRec();
                             b.ApplyLocalDefaults();
                             b.ApplyGlobalDefaults();
                             b.SetTitle(path);
                         };
