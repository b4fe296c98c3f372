#pragma once

// The window is a module of its own (dotfont-window), loaded only to show it:
// the command line runs with Qt Core alone, loading no GUI library.

// The module's file name, looked for where ModulePaths says.
inline constexpr const char* WindowModuleName = "dotfont-window.so";

// Runs the wizard in its window; returns the exit status.
extern "C" [[gnu::visibility("default")]] int DotfontRunWindow(int argc, char** argv);

// The command line's runs that draw glyphs from an installed family (--make,
// a text queue's glyph bank, a sample text), which need Qt's fonts.
extern "C" [[gnu::visibility("default")]] int DotfontRunWithFonts(int argc, char** argv);

// Calls one of the functions above in the loaded module; when it cannot be
// loaded, says why on stderr and returns the status 1.
int RunInWindowModule(const char* function, int argc, char** argv);
