#ifdef BRAVELLO_HAVE_SDL2
#include "platform/real/sdl_library.h"

#include <dlfcn.h>

#include <mutex>

namespace bravello {

namespace {

template <typename F>
bool Resolve(void* handle, const char* name, F& f) {
  f = reinterpret_cast<F>(::dlsym(handle, name));
  return f != nullptr;
}

}  // namespace

const SdlLibrary* LoadSdl() {
  static SdlLibrary sdl{};
  static const SdlLibrary* loaded = nullptr;
  static std::once_flag once;
  std::call_once(once, [] {
    void* h = ::dlopen("libSDL2-2.0.so.0", RTLD_NOW | RTLD_LOCAL);
    if (h == nullptr) return;
    bool all = Resolve(h, "SDL_SetHint", sdl.SetHint) &&
               Resolve(h, "SDL_InitSubSystem", sdl.InitSubSystem) &&
               Resolve(h, "SDL_QuitSubSystem", sdl.QuitSubSystem) &&
               Resolve(h, "SDL_OpenAudioDevice", sdl.OpenAudioDevice) &&
               Resolve(h, "SDL_PauseAudioDevice", sdl.PauseAudioDevice) &&
               Resolve(h, "SDL_CloseAudioDevice", sdl.CloseAudioDevice) &&
               Resolve(h, "SDL_TLSCleanup", sdl.TLSCleanup) && Resolve(h, "SDL_Quit", sdl.Quit);
    if (all) loaded = &sdl;
  });
  return loaded;
}

}  // namespace bravello

#endif
