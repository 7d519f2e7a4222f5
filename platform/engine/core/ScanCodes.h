#pragma once
// Key codes: the engine reports keys as DirectInput scan codes (1 Escape, 2..11 the digits
// 1..9 and 0, 14 Backspace, 28 Enter, 57 Space, 200/203/205/208 the arrows, ...), mapped from
// SDL scancodes by one table.
namespace tvcore {

// The DirectInput scan code of an SDL scancode, 0 for keys without one.
int DikFromSdlScancode(int sdlScancode);
// The SDL scancode of a DirectInput scan code, 0 (SDL_SCANCODE_UNKNOWN) when there is none.
int SdlScancodeFromDik(int dik);

}  // namespace tvcore
