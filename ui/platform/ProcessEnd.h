#pragma once

namespace ui {

// Ends the process at once with `exitCode`, after flushing the C library's streams: no
// destructors and no exit handlers run, and on Windows no library's detach code either, which
// could wait for a lock that an abandoned thread holds.
[[noreturn]] void EndProcessAtOnce(int exitCode);

} // namespace ui
