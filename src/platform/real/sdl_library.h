// The few functions of SDL2 the speaker uses, loaded at the first tone rather than when the
// program starts: loading SDL and the libraries it needs costs several milliseconds that the
// first frame should not wait for, and a computer without SDL runs silently.
#pragma once

#include <SDL.h>

namespace bravello {

struct SdlLibrary {
  decltype(&::SDL_SetHint) SetHint;
  decltype(&::SDL_InitSubSystem) InitSubSystem;
  decltype(&::SDL_QuitSubSystem) QuitSubSystem;
  decltype(&::SDL_OpenAudioDevice) OpenAudioDevice;
  decltype(&::SDL_PauseAudioDevice) PauseAudioDevice;
  decltype(&::SDL_CloseAudioDevice) CloseAudioDevice;
  decltype(&::SDL_TLSCleanup) TLSCleanup;
  decltype(&::SDL_Quit) Quit;
};

// The library, loaded once; nullptr when it is not installed.
const SdlLibrary* LoadSdl();

}  // namespace bravello
