// Private to kxwinapi: how the message queue reaches the input, timer and
// clock units.
#pragma once

#include <cstdint>
#include <string>

#include "winapi/Messages.h"
#include "winapi/Timers.h"

namespace kxwm {

// `hwnd` passes the GetMessage/PeekMessage window filter.
bool matchesWindowFilter(HWND hwnd, HWND filter);
void setMessageTimeAndPos(DWORD time, POINT pos);

// Input: routes waiting mouse and keyboard input into messages and takes
// the first that passes the filters.
bool takeInputMessage(MSG* out, HWND filter, UINT first, UINT last, bool remove);
// The characters a WM_KEYDOWN makes (its MSG::lPrivate names them); taken
// once.
std::u32string takeKeyText(DWORD id);

// Timers: the first due timer that passes the filters, as WM_TIMER; taking
// it schedules the next tick.
bool takeTimerMessage(MSG* out, HWND filter, UINT first, UINT last, bool remove);
bool timerHasProc(HWND hwnd, UINT_PTR id, TIMERPROC proc);
// Moves timers along when the clock changes between real and manual time.
void shiftTimers(std::int64_t delta);

// Manual clock: sets the time (never backwards).
void AdvanceManualClockTo(std::uint64_t ms);

}  // namespace kxwm
