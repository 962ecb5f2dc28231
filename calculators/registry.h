// The bridge between the shell's menu table and the calculator windows: the shell knows a calculator only
// by its class name, and this fills in how each built one is made.
#pragma once

// Puts the factory of every built calculator window into the registry's table. The program's entry point
// calls it once, before the main window is made; calling it again changes nothing.
void RegisterCalculators();
