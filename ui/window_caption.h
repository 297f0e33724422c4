#pragma once
// The caption of the main window.  The program's message box and error
// dialog carry it too, so that every window of the program is named alike.

inline constexpr char window_caption[] = "Расчёт отопления (by quorv.zenal)";
