#pragma once
// The About box's texts, the same in every front end: written once and kept
// for the whole run.

namespace play {

inline constexpr const char* kAboutCaption = "About Velmora";
inline constexpr const char* kAboutVersion = "Velmora 9.4 - Pogo version";
// The stop key of a first start, named where the user looks for help.
inline constexpr const char* kStopKeyNotice = "Ctrl+Alt+S stops AutoPlay and Play Hint.";
inline constexpr const char* kLegalNotice = "Copyright (C) the Velmora developers.\n"
                                            "Provided as is, without warranty of any kind.";
inline constexpr const char* kProtectionWarning =
    "This program is protected by copyright law. You may use it and pass it on unchanged; "
    "selling it or passing on changed copies needs the developers' permission.";
inline constexpr const char* kTrademarkNotice =
    "Pogo and the names of the other game sites mentioned in this program are trademarks "
    "of their owners. They are used only to say which games the program works with. "
    "Velmora is not affiliated with, sponsored by or endorsed by any of them.";

} // namespace play
