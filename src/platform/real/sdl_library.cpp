/*
 * Fills a table of SDL2 function pointers from the shared library at run time. The && chain stops
 * at the first name that fails to resolve, so the callback returns true only when every lookup
 * succeeded.
 */
#ifdef BRAVELLO_HAVE_SDL2
#include "platform/real/sdl_library.h"

#include "platform/real/loaded_library.h"

namespace bravello {

const SdlLibrary* LoadSdl() {
  return LoadLibraryOnce<SdlLibrary>("libSDL2-2.0.so.0", [](void* h, SdlLibrary& sdl) {
    return Resolve(h, "SDL_SetHint", sdl.SetHint) &&
           Resolve(h, "SDL_InitSubSystem", sdl.InitSubSystem) &&
           Resolve(h, "SDL_QuitSubSystem", sdl.QuitSubSystem) &&
           Resolve(h, "SDL_OpenAudioDevice", sdl.OpenAudioDevice) &&
           Resolve(h, "SDL_PauseAudioDevice", sdl.PauseAudioDevice) &&
           Resolve(h, "SDL_CloseAudioDevice", sdl.CloseAudioDevice) &&
           Resolve(h, "SDL_TLSCleanup", sdl.TLSCleanup) && Resolve(h, "SDL_Quit", sdl.Quit);
  });
}

}  // namespace bravello

#endif
