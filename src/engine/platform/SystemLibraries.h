#pragma once
// The system libraries under the window. When the display goes away (the X server quits or its
// connection breaks) Xlib cannot carry on, so the game says so in one line and ends; every setting
// and the player's progress are committed when written, so nothing is lost.
namespace engine {

// Installs the handler once the window is open (SDL has loaded Xlib by then). Does nothing on a
// display that is not X11. The handler prints "<program>: <message>" and ends the process with
// exitCode.
void OnDisplayLost(const char* program, const char* message, int exitCode);

// Keeps the system libraries that SDL and the sound library load behind our back (D-Bus, Xlib,
// the sound servers' clients) loaded until the process ends. They are unloaded when the video or
// the sound device closes, and the memory they keep until exit would then show up as leaks of an
// unknown library under the leak checker, hiding ours among theirs.
void KeepSystemLibrariesLoaded();

}  // namespace engine
