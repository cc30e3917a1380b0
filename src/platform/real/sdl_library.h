// The few functions of SDL2 the speaker uses, loaded when the speaker starts rather than when
// the program does: loading SDL and the libraries it needs costs several milliseconds that
// the first frame should not wait for, and a computer without SDL runs silently.
#pragma once

#include <SDL.h>

namespace bravello {

struct SdlLibrary {
  decltype(&::SDL_SetHint) SetHint;
  decltype(&::SDL_InitSubSystem) InitSubSystem;
  decltype(&::SDL_OpenAudioDevice) OpenAudioDevice;
  decltype(&::SDL_PauseAudioDevice) PauseAudioDevice;
  decltype(&::SDL_LockAudioDevice) LockAudioDevice;
  decltype(&::SDL_UnlockAudioDevice) UnlockAudioDevice;
  decltype(&::SDL_CloseAudioDevice) CloseAudioDevice;
  decltype(&::SDL_TLSCleanup) TLSCleanup;
  decltype(&::SDL_Quit) Quit;
};

// The library, loaded once; nullptr when it is not installed.
const SdlLibrary* LoadSdl();

}  // namespace bravello
