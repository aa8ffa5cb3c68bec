#pragma once

// The modules of the face's plates, each by its one key: the control table files its
// controls under it (moduleControls), the layout puts them on their plate by it and
// places each by its position under it.
namespace vesk::tolvane::modules
{

inline constexpr const char* striker = "STRIKER";
inline constexpr const char* bodyA = "BODY A";
inline constexpr const char* wire = "WIRE";
inline constexpr const char* damper = "DAMPER";
inline constexpr const char* pad = "PAD";
inline constexpr const char* caseSpace = "CASE SPACE"; // the CASE plate's upper row
inline constexpr const char* caseEcho = "CASE ECHO";   // and its lower one
inline constexpr const char* play = "PLAY";

} // namespace vesk::tolvane::modules
